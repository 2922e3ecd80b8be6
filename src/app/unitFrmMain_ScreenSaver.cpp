// Screensavers started on idle or by command, and the idle screensaver switch.
#include "notices/uniPopInfo.h"
#include "settings/uniSetup.h"
#include "toolkit/SysUtils.h"
#include "unitFrmMain.h"

void TfrmMain::NLaunchSelfSCRClick(TObject* sender) {
    const bool byCommand = sender != nullptr;
    TfrmSetup& s = *frmSetup;
    if (!s.cbxEnableSelfSCR.Checked() && !byCommand) return;
    const int count = s.cbbSCRSavers.ItemCount();
    if (count < 2) {
        if (byCommand)
            Application->MessageBox("对不起,没有屏幕保护程序可以调用!", "提示", MB_OK | MB_SYSTEMMODAL, frmSetup);
        return;
    }
    if (s.cbxRandomSCR.Checked()) {
        Application->Randomize();
        s.cbbSCRSavers.SetItemIndex(1 + Application->Random(count - 1));
        s.cbbSCRSaversChange(nullptr);
        LaunchScreenSaverItem(s.cbbSCRSavers.ItemIndex(), !byCommand);
        return;
    }
    if (s.cbbSCRSavers.ItemIndex() > 0) {
        LaunchScreenSaverItem(s.cbbSCRSavers.ItemIndex(), !byCommand);
        return;
    }
    if (byCommand)
        Application->MessageBox("对不起,你没有选择一个屏幕保护程序!", "Quorvel提示", MB_OK | MB_SYSTEMMODAL, frmSetup);
}

void TfrmMain::LaunchScreenSaverItem(int index, bool automatic) {
    RecordActivity(Record::NewEvent, automatic ? ActivityKind::AutoScreenSaver : ActivityKind::ManualScreenSaver);
    frmSetup->LaunchSCR(static_cast<uint8_t>(index));
}

void TfrmMain::NDisableSelfSCRClick(TObject* sender) {
    const bool fromSettings = sender == &frmSetup->cbxEnableSelfSCR;
    if (!fromSettings) NDisableSelfSCR.SetChecked(!NDisableSelfSCR.Checked());
    NDisableSelfSCR.SetCaption(NDisableSelfSCR.Checked() ? "已禁用,点击启用" : "已启用,点击禁用");
    if (!fromSettings) frmSetup->cbxEnableSelfSCR.SetChecked(!NDisableSelfSCR.Checked());
    if (NDisableSelfSCR.Checked())
        ShowPopNotice(clTeal, clRed, "屏幕保护已禁用！");
    else
        ShowPopNotice(clTeal, clLime, "屏幕保护已启用！");
}

bool TfrmMain::ScreenSaverRunning() const {
    return ProcessWithExtensionRunning(".scr") || FormExists("frmScrQVRT");
}

bool TfrmMain::ProcessWithExtensionRunning(const std::string& extension) const {
    const std::string wanted = UpperCase(extension);
    for (const ProcessEntry& process : os().ProcessList()) {
        const std::string file = process.exeFile.substr(0, MAX_PATH);  // the snapshot keeps a name of MAX_PATH characters
        const size_t dot = file.rfind('.');
        if (dot != std::string::npos && UpperCase(file.substr(dot)) == wanted) return true;
    }
    return false;
}

void TfrmMain::ShowPopNotice(TColor labelColor, TColor windowColor, const std::string& text) {
    PopNoticeLabelColor = labelColor;
    PopNoticeWindowColor = windowColor;
    PopNoticeText = text;
    if (FormExists("frmPopHint") && frmPopHint) {
        frmPopHint->FormCreate(nullptr);
        return;
    }
    Application->CreateForm(frmPopHint);
    frmPopHint->Show();
}
