// The catalogue of screensavers: the built-in one and those installed in the system.
#include <map>

#include "decor/sceneOnTop.h"
#include "decor/uniScrQVRT.h"
#include "toolkit/SysUtils.h"
#include "uniSetup.h"

// Looks the name up without its last extension and in lower case: "SSPIPES.SCR" is found as
// "sspipes". An unknown file shows that lower-case base name.
std::string SCRDisplayName(const std::string& fileName) {
    static const std::map<std::string, std::string> names = {
        {"logon", "WINDOWS XP"},   {"scrnsave", "空白"},      {"ss3dfo", "三维飞行物"},
        {"ssbezier", "贝塞尔曲线"}, {"ssflwbox", "三维花盒"},   {"ssmyst", "变幻线"},
        {"ssmarque", "字幕"},       {"ssmypics", "图片收藏幻片"}, {"sspipes", "三维管道"},
        {"ssstars", "飞越星空"},    {"sstext3d", "三维文字"},
    };
    const size_t dot = fileName.rfind('.');
    const std::string base = LowerCase(dot == std::string::npos ? fileName : fileName.substr(0, dot));
    const auto it = names.find(base);
    return it == names.end() ? base : it->second;
}

// The Windows directory comes before the system directory. The configuration file saves the chosen
// entry by its index, so another order would make a saved number mean another screensaver.
void TfrmSetup::AddSysSCR() {
    for (const std::string& directory : {SystemDirectoryPath(&Os::GetWindowsDirectory),
                                         SystemDirectoryPath(&Os::GetSystemDirectory)})
        if (!directory.empty()) FindAllFileInADirectory(directory);
}

void TfrmSetup::FindAllFileInADirectory(const std::string& directory) {
    for (const std::string& file : os().FindFiles(directory, "*.scr")) {
        // Both lists grow together, because the two change handlers below copy the index from one
        // to the other.
        cbbSCRSavers.AddItem(directory + "\\" + file);
        cbbSCRSaversName.AddItem(SCRDisplayName(file));
    }
}

// Entry 1 is the built-in screensaver, entries from 2 on are files, and entry 0 starts nothing.
void TfrmSetup::LaunchSCR(uint8_t entry) {
    if (entry == 1) {
        Application->CreateForm(frmScrQVRT);
        frmScrQVRT->Show();
        // After Show, so that this window ends up in front of the screensaver.
        if (cbxShowSOT.Checked() && SOTForm) SOTForm->ComeForward();
        return;
    }
    if (entry >= 2 && entry < cbbSCRSavers.ItemCount())
        os().ShellExecute(Handle(), "open", cbbSCRSavers.Items()[entry], "\"%1\" /S", "", SW_SHOWNORMAL);
}

// LoadConfig also calls this after setting the index, to bring the name list in step.
void TfrmSetup::cbbSCRSaversChange(TObject*) { cbbSCRSaversName.SetItemIndex(cbbSCRSavers.ItemIndex()); }
void TfrmSetup::cbbSCRSaversNameChange(TObject*) { cbbSCRSavers.SetItemIndex(cbbSCRSaversName.ItemIndex()); }

void TfrmSetup::btnSCRPreviewClick(TObject*) {
    const int selected = cbbSCRSavers.ItemIndex();
    // No selection is -1, which the cast would turn into 255, so it is excluded first.
    if (selected >= 0) LaunchSCR(static_cast<uint8_t>(selected));
}

// Only entries from 2 on have a file to open with "config"; entry 0 or no selection does nothing.
void TfrmSetup::btnSCRSetupClick(TObject*) {
    const int selected = cbbSCRSavers.ItemIndex();
    if (selected >= 2)
        os().ShellExecute(Handle(), "config", cbbSCRSavers.Items()[static_cast<size_t>(selected)], "\"%1\"", "",
                          SW_SHOWNORMAL);
    else if (selected == 1)
        Application->MessageBox("此屏幕保护程序没有可供设置的选项。", "Quorvel屏保提示", MB_OK, this);
}
