// Autostart: the value "Quorvel" of a Run key, always the program's quoted full path (unquoted, a
// path with blanks would start C:\Program.exe). A portable copy writes the machine's Run key where
// this account may, otherwise the user's; the installed copy writes only the machine's, which the
// installer writes too and removes with the program. A value that cannot be removed is switched off
// for this user as Windows' own list of start-up programs does it (Windows 8 and later).
#include "toolkit/SysUtils.h"
#include "uniSetup.h"

namespace {

const char* const RunKey = "Software\\microsoft\\Windows\\CurrentVersion\\Run";
// Whether Windows starts a Run value at log-on: a 12-byte binary value of the same name, whose first
// byte has bit 0 set when the value is switched off (02 on, 03 off), followed by the FILETIME of the
// switching off (zero when on). A missing value means on.
const char* const StartupApprovedKey = "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\StartupApproved\\Run";
const char* const RunValue = "Quorvel";
constexpr uint8_t ApprovedOn = 0x02, ApprovedOff = 0x03;

std::string QuotedPath() {
    std::string quoted(1, '"');
    return quoted.append(os().GetModuleFileName()).append(1, '"');
}

// A Run value starts this program: its quoted path, or the same path without quotes as older
// versions wrote it (names compare without case, as Windows compares them).
bool NamesThisProgram(std::string value) {
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
    return UpperCase(value) == UpperCase(os().GetModuleFileName());
}

bool RunValueIn(RegRoot root, std::string& value) { return os().RegQueryValueEx(root, RunKey, RunValue, value); }

bool SwitchedOff(RegRoot root) {
    std::vector<uint8_t> approved;
    return os().RegQueryValueEx(root, StartupApprovedKey, RunValue, approved) && !approved.empty() &&
           (approved[0] & 1) != 0;
}

// Switches the Run values on or off for this user. Switching on writes only over a value that says
// off; a missing value means on already.
void ApproveForUser(bool on) {
    if (on && !SwitchedOff(RegRoot::CurrentUser)) return;
    std::vector<uint8_t> approved(12, 0);
    approved[0] = on ? ApprovedOn : ApprovedOff;
    if (!on) {
        const uint64_t now = os().GetSystemTimeAsFileTime();
        for (int i = 0; i < 8; ++i) approved[4 + static_cast<size_t>(i)] = static_cast<uint8_t>(now >> (8 * i));
    }
    os().RegSetValueEx(RegRoot::CurrentUser, StartupApprovedKey, RunValue, approved);
}

// Writes the quoted path unless the value holds it already.
void WriteRunValue(RegRoot root) {
    std::string current;
    if (!RunValueIn(root, current) || current != QuotedPath()) os().RegSetValueEx(root, RunKey, RunValue, QuotedPath());
}

}  // namespace

// The machine's Run key where this account may open it with full access (an administrator). Else a
// portable copy writes the user's own, unless the machine's value starts this program already; the
// installed copy leaves it to the machine's value. A per-user value of this program beside the
// machine's would start it twice, and outlive the installed program: it goes.
void TfrmSetup::EnableAutoStart() {
    std::string machine;
    if (os().RegCreateKeyEx(RegRoot::LocalMachine, RunKey)) {
        WriteRunValue(RegRoot::LocalMachine);
    } else if (!DataFiles.InstalledCopy && !(RunValueIn(RegRoot::LocalMachine, machine) && NamesThisProgram(machine)) &&
               os().RegCreateKeyEx(RegRoot::CurrentUser, RunKey)) {
        WriteRunValue(RegRoot::CurrentUser);
    }
    std::string user;
    if (DataFiles.InstalledCopy && RunValueIn(RegRoot::LocalMachine, machine) && NamesThisProgram(machine) &&
        RunValueIn(RegRoot::CurrentUser, user) && NamesThisProgram(user) && os().RegOpenKeyEx(RegRoot::CurrentUser, RunKey))
        os().RegDeleteValue(RegRoot::CurrentUser, RunKey, RunValue);
    ApproveForUser(true);
}

// Removes both values where this account may; a value that stays is switched off for this user.
void TfrmSetup::DisableAutoStart() {
    bool stays = false;
    for (const RegRoot root : {RegRoot::LocalMachine, RegRoot::CurrentUser}) {
        std::string current;
        if (!RunValueIn(root, current)) continue;
        stays = !(os().RegOpenKeyEx(root, RunKey) && os().RegDeleteValue(root, RunKey, RunValue)) || stays;
    }
    if (stays) ApproveForUser(false);
}

// What Windows does at this user's next log-on: it starts a Run value that is not switched off, for
// this user or (the machine's value) for every user.
bool TfrmSetup::WindowsStartsProgram() {
    if (SwitchedOff(RegRoot::CurrentUser)) return false;
    std::string value;
    return (RunValueIn(RegRoot::LocalMachine, value) && !SwitchedOff(RegRoot::LocalMachine)) ||
           RunValueIn(RegRoot::CurrentUser, value);
}

void TfrmSetup::ShowAutoStartState() {
    showingAutoStartState_ = true;
    cbxEnableStartUpWithSys.SetChecked(WindowsStartsProgram());
    showingAutoStartState_ = false;
}

void TfrmSetup::cbxEnableStartUpWithSysClick(TObject*) {
    if (showingAutoStartState_) return;
    if (cbxEnableStartUpWithSys.Checked()) {
        EnableAutoStart();
    } else if (!ApplyingPolicy &&  // when the administrator switches it off, nobody is asked
               Application->MessageDlg("你真要取消开机自动运行吗？", mtConfirmation, MB_YESNO) == IDNO) {
        cbxEnableStartUpWithSys.SetChecked(true);  // runs this handler again, which enables autostart
        return;
    } else {
        DisableAutoStart();
    }
    ShowAutoStartState();
}
