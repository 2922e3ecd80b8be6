// Autostart on an administrator's account and a standard one (whose registry refuses writes under
// HKLM\Software), for a portable copy and the installed one: every Run value written is the quoted
// full path, an old unquoted one is the program's own, the installed copy writes no per-user value,
// a value that cannot be removed is switched off for this user, and the switch shows what Windows
// will do at this user's next log-on.
#include "ProgramFixture.h"

namespace {

// Windows starts what the HKLM Run key names for every user who logs on, and what the HKCU one
// names for that user alone. The StartupApproved keys hold, under the same value name, whether
// such an entry is switched on or off.
const std::string RunKey = "Software\\microsoft\\Windows\\CurrentVersion\\Run";
const std::string MachineRun = "HKLM\\" + RunKey, UserRun = "HKCU\\" + RunKey;
const std::string UserApproved = "HKCU\\Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\StartupApproved\\Run";
const std::string MachineApproved = "HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\StartupApproved\\Run";
// Both paths contain a space, which is why the quotes matter: without them Windows may read D:\My
// Tools\quorvel.exe as the program D:\My with an argument.
const std::string InstalledExe = "C:\\Program Files\\Quorvel\\quorvel.exe", PortableExe = "D:\\My Tools\\quorvel.exe";
const std::string Installed = "\"" + InstalledExe + "\"", Portable = "\"" + PortableExe + "\"";
const std::string OtherPath = "C:\\old\\quorvel.exe";
// The restriction reaches the keys below the one named, so the machine's Run key refuses writes
// while everything under HKCU stays writable.
const std::set<std::string> StandardAccount = {"HKLM\\Software"};

enum class Copy { Portable, Installed };

// Sets up the account and the place the program runs from. It must be called before the windows
// are created, because the start itself already repairs, writes or removes Run values. What tells
// the two copies apart is the module's path and the InstallFolder value, which a portable copy
// does not get.
void Arrange(HeadlessSystem& s, Copy copy, const std::set<std::string>& restricted) {
    s.registry.restrictedKeys = restricted;
    if (copy == Copy::Portable) {
        s.files.moduleFileName = PortableExe;
        s.files.folders.insert("D:\\My Tools");
        return;
    }
    s.files.moduleFileName = InstalledExe;
    s.files.folders.insert("C:\\Program Files\\Quorvel");
    s.registry.keys["HKLM\\Software\\Quorvel"]["InstallFolder"] = "C:\\Program Files\\Quorvel\\";
}

// The Run value under a key, "" when there is none.
std::string Value(HeadlessSystem& s, const std::string& key) {
    // Indexing adds an empty key when there is none, so a test that compares the whole registry
    // before and after must not call this in between.
    const auto& values = s.registry.keys[key];
    // A value that exists with an empty text gives the same result as a missing one.
    return values.count("Quorvel") ? values.at("Quorvel").text : std::string();
}

// This user's StartupApproved value of the program; empty when there is none.
std::vector<uint8_t> Approval(HeadlessSystem& s) {
    const auto& values = s.registry.keys[UserApproved];
    return values.count("Quorvel") ? values.at("Quorvel").bytes : std::vector<uint8_t>{};
}

// The twelve bytes of a switched-off entry: 03 and three zeros, then the moment as a 64-bit file
// time, lowest byte first. A file time of 0x1234 gives 03 00 00 00 34 12 00 00 00 00 00 00.
std::vector<uint8_t> ApprovedOff(uint64_t fileTime) {
    std::vector<uint8_t> bytes = {0x03, 0, 0, 0};
    for (int i = 0; i < 8; ++i) bytes.push_back(static_cast<uint8_t>(fileTime >> (8 * i)));
    return bytes;
}
// The same length with 02 in front and no time, so switching on must also clear the time that
// switching off wrote.
const std::vector<uint8_t> ApprovedOn = {0x02, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};

// A test that tells one story uses the fixture's sys. A test with a table or a loop builds its own
// system and application for each round, so that no registry value or message box is carried over
// to the next.
class AutoStart : public ProgramTest {
protected:
    // The user clicks the switch in the settings window and answers its question.
    void SwitchAutoStart(int answer) {
        // The answer has to be in place before the click, and assigning the list drops any answer
        // left over from an earlier one.
        sys.backend.messageBoxAnswers = {answer};
        ClickInSettings(frmSetup->cbxEnableStartUpWithSys);
    }
    bool Switch() const { return frmSetup->cbxEnableStartUpWithSys.Checked(); }
};

// Nothing is clicked here: each case is one start of the program, with the Run values before it
// and those expected after it.
TEST_F(AutoStart, EveryValueWrittenIsTheQuotedPathAndAnOldUnquotedOneIsOurs) {
    struct Case {
        const char* name;
        Copy copy;
        std::set<std::string> restricted;
        std::string machineBefore, userBefore;
        std::string machineAfter, userAfter;
        bool switchOn;
    };
    // On a standard account the machine's value decides whether a portable copy needs one of its
    // own. If it holds this copy's path, even unquoted, it stays as it is and no user value is
    // added; if it names C:\old\quorvel.exe, it stays too, but the quoted path goes under HKCU.
    // The installed copy never falls back on HKCU, so without the installer's value its switch is
    // off.
    const Case cases[] = {
        {"portable, an administrator", Copy::Portable, {}, "", "", Portable, "", true},
        {"portable, an administrator, the old unquoted value", Copy::Portable, {}, PortableExe, "", Portable, "", true},
        {"portable, an administrator, another path", Copy::Portable, {}, OtherPath, "", Portable, "", true},
        {"portable, a standard account", Copy::Portable, StandardAccount, "", "", "", Portable, true},
        {"portable, a standard account, its old unquoted value", Copy::Portable, StandardAccount, "", PortableExe, "",
         Portable, true},
        {"portable, a standard account, the machine's old unquoted value starts it", Copy::Portable, StandardAccount,
         PortableExe, "", PortableExe, "", true},
        {"portable, a standard account, the machine's value names another path", Copy::Portable, StandardAccount,
         OtherPath, "", OtherPath, Portable, true},
        {"portable, both Run keys refuse", Copy::Portable, {"HKLM\\Software", "HKCU\\Software"}, "", "", "", "", false},
        {"installed, an administrator, the installer's value", Copy::Installed, {}, Installed, "", Installed, "", true},
        {"installed, an administrator, the old unquoted value", Copy::Installed, {}, InstalledExe, "", Installed, "",
         true},
        {"installed, a standard account, the installer's value", Copy::Installed, StandardAccount, Installed, "",
         Installed, "", true},
        {"installed, a standard account, without the installer's value", Copy::Installed, StandardAccount, "", "", "",
         "", false},
        {"installed, a standard account, a per-user value of an older version", Copy::Installed, StandardAccount,
         Installed, InstalledExe, Installed, "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The system is declared before the application, so it is destroyed after it.
        HeadlessSystem local;
        TApplication localApp;
        Arrange(local, c.copy, c.restricted);
        // An empty text in the table means no value at all; assigning it would create an empty
        // value instead.
        if (!c.machineBefore.empty()) local.registry.keys[MachineRun]["Quorvel"] = c.machineBefore;
        if (!c.userBefore.empty()) local.registry.keys[UserRun]["Quorvel"] = c.userBefore;
        // A failure here leaves the whole test, not just this case, since the checks below need
        // the settings window.
        ASSERT_TRUE(CreateProgramWindows());
        EXPECT_EQ(Value(local, MachineRun), c.machineAfter);
        EXPECT_EQ(Value(local, UserRun), c.userAfter);
        EXPECT_EQ(frmSetup->cbxEnableStartUpWithSys.Checked(), c.switchOn) << "what Windows does at the next log-on";
        EXPECT_EQ(local.backend.messageBoxes.size(), 1u) << "the welcome box only: no question, no error";
        // The windows go while their system still exists, and the next case creates its own.
        localApp.DestroyForms();
    }
}

TEST_F(AutoStart, AnAdministratorSwitchingItOffRemovesBothValues) {
    Arrange(sys, Copy::Installed, {});
    sys.registry.keys[UserRun]["Quorvel"] = InstalledExe;  // left by an older version on a standard account
    sys.registry.keys[MachineRun]["Quorvel"] = Installed;
    Start();
    ASSERT_EQ(Value(sys, UserRun), "") << "beside the machine's value it would start the program twice";
    // The start has just removed the user's value, so it is put back for the click to find both.
    // It now names a portable copy's path, not the running one, and must go all the same.
    sys.registry.keys[UserRun]["Quorvel"] = PortableExe;
    SwitchAutoStart(IDYES);
    EXPECT_EQ(Value(sys, MachineRun), "");
    EXPECT_EQ(Value(sys, UserRun), "");
    EXPECT_TRUE(Approval(sys).empty()) << "nothing to switch off";
    EXPECT_FALSE(Switch());
    SwitchAutoStart(IDOK);
    EXPECT_EQ(Value(sys, MachineRun), Installed);
    EXPECT_TRUE(Switch());
}

// A standard account cannot remove the machine's value: the program switches it off for this user
// as Windows' own list of start-up programs does, and on again.
TEST_F(AutoStart, AValueThatCannotBeRemovedIsSwitchedOffForThisUser) {
    for (const Copy copy : {Copy::Installed, Copy::Portable}) {
        SCOPED_TRACE(copy == Copy::Installed ? "the installed copy" : "a portable copy");
        HeadlessSystem local;
        TApplication localApp;
        Arrange(local, copy, StandardAccount);
        // The portable copy meets its old unquoted path, which it cannot rewrite on this account;
        // the value must therefore come through both clicks unchanged.
        const std::string machine = copy == Copy::Installed ? Installed : PortableExe;
        local.registry.keys[MachineRun]["Quorvel"] = machine;
        ASSERT_TRUE(CreateProgramWindows());
        TCheckBox& autoStart = frmSetup->cbxEnableStartUpWithSys;
        ASSERT_TRUE(autoStart.Checked());
        EXPECT_TRUE(Approval(local).empty()) << "a missing value means on";

        // Moves the clock away from the start, so that the time stored below can only be that of
        // the click.
        local.backend.Advance(3600000);
        local.backend.messageBoxAnswers = {IDYES};
        autoStart.Click();
        EXPECT_EQ(Value(local, MachineRun), machine);
        // The expected time is read after the click, so nothing may advance the clock between the
        // two.
        EXPECT_EQ(Approval(local), ApprovedOff(local.os.GetSystemTimeAsFileTime())) << "03, and when";
        EXPECT_EQ(Value(local, UserRun), "");
        EXPECT_FALSE(autoStart.Checked()) << "Windows will not start it at the next log-on";

        autoStart.Click();
        EXPECT_EQ(Approval(local), ApprovedOn);
        EXPECT_EQ(Value(local, UserRun), "") << "the machine's value starts it";
        EXPECT_TRUE(autoStart.Checked());
        localApp.DestroyForms();
    }
}

TEST_F(AutoStart, TheSwitchShowsWhatWindowsDoesAtTheNextLogOn) {
    struct Case {
        const char* name;
        std::string machine, user;
        std::vector<uint8_t> userApproval, machineApproval;
        bool switchOn;
    };
    const std::vector<uint8_t> none;
    const std::vector<uint8_t> off = {0x03, 0, 0, 0, 0x10, 0x20, 0x30, 0x40, 0x50, 0x60, 0xD9, 0x01};
    // Starts with 07 instead of 03 and must count as off too; a program that looked for 03 alone
    // would show the switch on.
    const std::vector<uint8_t> offOfAnotherKind = {0x07, 0, 0, 0, 0x10, 0x20, 0x30, 0x40, 0x50, 0x60, 0xD9, 0x01};
    // An approval left empty is not written, which means on. The third case has its off entry
    // under HKLM only, so looking at this user's approvals alone would give the wrong answer.
    const Case cases[] = {
        {"the machine's value", Installed, "", none, none, true},
        {"the machine's value, switched on", Installed, "", ApprovedOn, none, true},
        {"the machine's value, switched off for every user", Installed, "", none, off, false},
        {"the user's value", "", Portable, none, none, true},
        {"the user's value, switched off for this user", "", Portable, offOfAnotherKind, none, false},
        {"no value", "", "", none, none, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HeadlessSystem local;
        TApplication localApp;
        // Neither Run key may be written: the start changes nothing.
        local.registry.restrictedKeys = {"HKLM\\Software", "HKCU\\Software"};
        if (!c.machine.empty()) local.registry.keys[MachineRun]["Quorvel"] = c.machine;
        if (!c.user.empty()) local.registry.keys[UserRun]["Quorvel"] = c.user;
        if (!c.userApproval.empty()) local.registry.keys[UserApproved]["Quorvel"] = RegValue::Binary(c.userApproval);
        if (!c.machineApproval.empty())
            local.registry.keys[MachineApproved]["Quorvel"] = RegValue::Binary(c.machineApproval);
        ASSERT_TRUE(CreateProgramWindows());
        EXPECT_EQ(frmSetup->cbxEnableStartUpWithSys.Checked(), c.switchOn);
        localApp.DestroyForms();
    }
}

TEST_F(AutoStart, OnAStandardAccountAPortableCopyWorksOnTheUsersValue) {
    Arrange(sys, Copy::Portable, StandardAccount);
    Start();
    ASSERT_EQ(Value(sys, UserRun), Portable);
    // Answering no must leave both the value and the switch as they were. Only the yes below
    // removes the value, which this account can do under HKCU, so no approval entry is needed.
    SwitchAutoStart(IDNO);
    EXPECT_TRUE(Switch());
    EXPECT_EQ(Value(sys, UserRun), Portable);
    SwitchAutoStart(IDYES);
    EXPECT_EQ(Value(sys, UserRun), "");
    EXPECT_TRUE(Approval(sys).empty()) << "removed, nothing to switch off";
    EXPECT_FALSE(Switch());
    SwitchAutoStart(IDOK);
    EXPECT_EQ(Value(sys, UserRun), Portable);
    EXPECT_EQ(Value(sys, MachineRun), "");
}

// An account that may open neither Run key with full access (both read as usual): the switch
// changes no value, asks only what it always asks, and shows what the keys hold.
TEST_F(AutoStart, WhenTheRegistryRefusesTheRunKeysNothingIsWrittenOrRemovedAndNothingIsShown) {
    struct Case {
        const char* name;
        std::string machineValue;  // set by an administrator before, "" for none
    };
    const Case cases[] = {{"no value", ""}, {"the machine's value", Installed}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HeadlessSystem local;
        TApplication localApp;
        // The second restriction covers this user's StartupApproved key as well, so the machine's
        // value cannot be switched off for the user either.
        local.registry.restrictedKeys = {"HKLM\\Software", "HKCU\\Software"};
        if (!c.machineValue.empty()) local.registry.keys[MachineRun]["Quorvel"] = c.machineValue;
        // A copy taken before the windows are created, so that a write during the start would show
        // up as well as one made by a click.
        const auto registryBefore = local.registry.keys;
        ASSERT_TRUE(CreateProgramWindows());
        TCheckBox& autoStart = frmSetup->cbxEnableStartUpWithSys;
        const bool exists = !c.machineValue.empty();
        EXPECT_EQ(autoStart.Checked(), exists);

        // Three clicks, each question answered yes.
        for (int click = 0; click < 3; ++click) {
            local.backend.messageBoxAnswers = {IDYES};
            autoStart.Click();
            EXPECT_EQ(autoStart.Checked(), exists) << "click " << click << ": the switch shows what the keys hold";
        }
        EXPECT_EQ(local.registry.keys, registryBefore);
        // The two known boxes may appear any number of times, and neither is required; any other
        // text fails the test.
        for (const MessageBoxCall& b : local.backend.messageBoxes) {
            const bool welcome = b.caption == "welcome!", question = b.text == "你真要取消开机自动运行吗？";
            EXPECT_TRUE(welcome || question) << "no other message: " << b.text;
        }
        localApp.DestroyForms();
    }
}

// The administrator's policy, on a standard account with the installer's value: switched off for
// the user when the policy says off, on again when it says on.
TEST_F(AutoStart, ThePolicyActsOnTheInstallersValueToo) {
    Arrange(sys, Copy::Installed, StandardAccount);
    sys.registry.keys[MachineRun]["Quorvel"] = Installed;
    sys.registry.keys["HKLM\\Software\\Policies\\Quorvel"]["AutoStart"] = RegValue::Dword(0);
    Start();
    EXPECT_FALSE(Switch());
    // Only the first byte is compared, as the time is not the point here; at() makes a missing
    // entry fail the test instead of reading past the end.
    EXPECT_EQ(Approval(sys).at(0), 0x03);
    EXPECT_EQ(Value(sys, MachineRun), Installed);
    sys.registry.keys["HKLM\\Software\\Policies\\Quorvel"]["AutoStart"] = RegValue::Dword(1);
    // Windows announces a policy refresh with this setting-change message, so the new policy has
    // to take effect in the running program, without a restart or a click.
    sys.backend.BroadcastSettingChange("Policy");
    EXPECT_TRUE(Switch());
    EXPECT_EQ(Approval(sys), ApprovedOn);
    EXPECT_EQ(Value(sys, UserRun), "");
}

}  // namespace
