// The six Windows-key shortcuts, the quick starts and the web pages of the menu.
#include "notices/uniHintSmallWindow.h"
#include "notices/uniRemindWindowCenter.h"
#include "settings/uniSetup.h"
#include "unitFrmMain.h"

namespace {

// The keys of hotkeys 1 to 6, in the order they are looked up (a letter's or digit's key is its character).
constexpr unsigned HotkeyKeys[6] = {'S', 'Z', 'C', '6', 'K', 'X'};

const char* const HelpPageFile = "quorvel-help.html";
const std::string SettingsFileMark = "{{settings-file}}";

// A text as it stands inside an HTML page.
std::string HtmlText(const std::string& text) {
    std::string html;
    for (const char c : text) {
        switch (c) {
            case '&': html += "&amp;"; break;
            case '<': html += "&lt;"; break;
            case '>': html += "&gt;"; break;
            case '"': html += "&quot;"; break;
            default: html += c;
        }
    }
    return html;
}

}  // namespace

void TfrmMain::RegisterHotkeys() {
    for (int n = 0; n < 6; ++n) {
        HotkeyDigits[n] = std::to_string(n + 1);
        HotkeyIds[n] = os().GlobalAddAtom("Hotkey_qvrt" + HotkeyDigits[n]);
        // A combination another program holds is silently missing.
        os().RegisterHotKey(Handle(), HotkeyIds[n], MOD_WIN, HotkeyKeys[n]);
    }
}

void TfrmMain::UnregisterHotkeys() {
    for (int n = 0; n < 6; ++n) {
        os().UnregisterHotKey(Handle(), HotkeyIds[n]);
        os().GlobalDeleteAtom(HotkeyIds[n]);
    }
}

void TfrmMain::Hotkey(TObject*, const THotkey& hotkey) {
    if (hotkey.Modifiers != MOD_WIN) return;
    switch (hotkey.Key) {
        case 'S': NLaunchSelfSCRClick(&NLaunchSelfSCR); break;
        case 'Z': OpenNotepad(); break;
        case 'C': OpenCalculator(); break;
        case '6': OpenControlPanel(); break;
        case 'K': NDisableSelfSCRClick(nullptr); break;
        case 'X': NShowSOTClick(nullptr); break;
        default: break;
    }
}

// The system's own programs, by their full path: a file of the same name in the working directory
// (Downloads, for a portable copy) is never started instead.
void TfrmMain::StartSystemProgram(const std::string& fileName, const std::string& parameters, int show) {
    const std::string path = SystemProgramPath(fileName);
    if (!path.empty()) os().ShellExecute(Handle(), "open", path, parameters, "", show);
}

void TfrmMain::OpenNotepad() { StartSystemProgram("notepad.exe", "", SW_SHOW); }
void TfrmMain::OpenCalculator() { StartSystemProgram("calc.exe", "", SW_SHOWNORMAL); }
void TfrmMain::OpenControlPanel() {
    StartSystemProgram("rundll32.exe", "Shell32.dll,Control_RunDLL Main.cpl", SW_SHOWNORMAL);
}
void TfrmMain::OpenPage(const std::string& address) { os().ShellExecute(Handle(), "", address, "", "", SW_SHOWNORMAL); }

void TfrmMain::ShowHelpPage() {
    std::string page = LoadResourceData("HELPPAGE");
    const std::string settingsFile = frmSetup->DataFiles.PathOf(ConfigFileName);
    const size_t mark = page.find(SettingsFileMark);
    if (mark != std::string::npos) page.replace(mark, SettingsFileMark.size(), HtmlText(settingsFile));
    const std::string path = os().GetTempPath() + HelpPageFile;
    const FileResult written = ReplaceFileContent(path, page);
    if (!written.ok()) {
        Application->MessageBox("无法写入帮助页面 " + path + "：" + written.error, "Quorvel提示", MB_OK | MB_ICONERROR);
        return;
    }
    OpenPage(path);
}

void TfrmMain::ShowReminderWindow(const TComboBox& choice) {
    const char* const names[] = {"frmHintSmallWindow", "frmRemindWindowCenter"};
    const int index = choice.ItemIndex();
    if (index < 0 || index > 1) return;
    if (TForm* open = Application->FindForm(names[index])) {
        open->BringToFront();
        return;
    }
    if (index == 0)
        OpenCornerNotice();
    else
        OpenCentreReminder();
}
