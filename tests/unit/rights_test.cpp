// A standard account: the machine's Run key and the system's directories refuse writes. Autostart
// and the settings file find the places this user may write.
#include "about/uniAboutQV.h"
#include "toolkit/SysUtils.h"
#include "ProgramFixture.h"

namespace {

const std::string RunKey = "Software\\microsoft\\Windows\\CurrentVersion\\Run";
// Both paths are built from RunKey. Objects in one file are initialised in the order they are
// written, so RunKey has to stay above them.
const std::string MachineRun = "HKLM\\" + RunKey, UserRun = "HKCU\\" + RunKey;
const std::string Exe = "C:\\Program Files\\Quorvel\\quorvel.exe";

class Rights : public ProgramTest {
protected:
    // The Run value under a key, "" when there is none.
    std::string RunValue(const std::string& key) {
        // The lookup uses find because the index operator would create an empty key just by
        // reading, and the tests compare registry contents.
        const auto k = sys.registry.keys.find(key);
        if (k == sys.registry.keys.end() || !k->second.count("Quorvel")) return "";
        return k->second.at("Quorvel").text;
    }
    // The user clicks the switch in the settings window and answers its question.
    void SwitchAutoStart(int answer) {
        // The answer is queued before the click, since the question comes up while the click is
        // still being handled.
        sys.backend.messageBoxAnswers = {answer};
        ClickInSettings(frmSetup->cbxEnableStartUpWithSys);
    }
};

TEST_F(Rights, AutostartGoesWhereThisAccountMayWrite) {
    struct Case {
        const char* name;
        // A restriction covers the keys below it: naming HKLM\Software is enough to make the
        // machine's Run key refuse writes.
        std::set<std::string> restricted;
        std::string machineBefore, userBefore;
        std::string machineAfter, userAfter;
        bool switchOn;
    };
    // The machine's key is preferred. The user's key is written when the machine's refuses and
    // does not already start this program, so a stale path there stays and the user's key gets the
    // right one beside it. With both refusing, nothing is stored and the switch is off.
    const Case cases[] = {
        {"an administrator", {}, "", "", Exe, "", true},
        {"an administrator, an old path", {}, "C:\\old\\quorvel.exe", "", Exe, "", true},
        {"the registry refuses the machine's Run key", {"HKLM\\Software"}, "", "", "", Exe, true},
        {"the machine's value starts this program already", {"HKLM\\Software"}, Exe, "", Exe, "", true},
        {"the machine's value names another path", {"HKLM\\Software"}, "C:\\old\\quorvel.exe", "",
         "C:\\old\\quorvel.exe", Exe, true},
        {"both Run keys refuse", {"HKLM\\Software", "HKCU\\Software"}, "", "", "", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProgramOnItsOwnSystem program;
        program.sys.registry.restrictedKeys = c.restricted;
        // An empty text means no value at all, so the key is not touched; an empty value would be
        // something else for the program to find.
        if (!c.machineBefore.empty()) program.sys.registry.keys[MachineRun]["Quorvel"] = c.machineBefore;
        if (!c.userBefore.empty()) program.sys.registry.keys[UserRun]["Quorvel"] = c.userBefore;
        ASSERT_NO_FATAL_FAILURE(program.Start());
        auto value = [&](const std::string& key) {
            const auto& values = program.sys.registry.keys[key];
            return values.count("Quorvel") ? values.at("Quorvel").text : std::string();
        };
        EXPECT_EQ(value(MachineRun), c.machineAfter);
        EXPECT_EQ(value(UserRun), c.userAfter);
        EXPECT_EQ(frmSetup->cbxEnableStartUpWithSys.Checked(), c.switchOn) << "the switch shows whether a value exists";
        EXPECT_EQ(program.sys.backend.messageBoxes.size(), 1u) << "the welcome box only: no question, no error";
    }
}

TEST_F(Rights, SwitchingAutostartOffRemovesBothValues) {
    sys.registry.keys[UserRun]["Quorvel"] = Exe;  // left by a run on a standard account
    Start();
    // An administrator's start writes the machine's value while the user's older one is still
    // there. Both must exist at this point for the removal to be tested.
    ASSERT_EQ(RunValue(MachineRun), Exe);
    SwitchAutoStart(IDYES);
    EXPECT_EQ(RunValue(MachineRun), "");
    EXPECT_EQ(RunValue(UserRun), "");
    EXPECT_FALSE(frmSetup->cbxEnableStartUpWithSys.Checked());
    // Switching on again puts the value back into the machine's key, which this account may write.
    SwitchAutoStart(IDOK);
    EXPECT_EQ(RunValue(MachineRun), Exe);
    EXPECT_TRUE(frmSetup->cbxEnableStartUpWithSys.Checked());
}

TEST_F(Rights, OnAStandardAccountTheSwitchWorksOnTheUsersValue) {
    sys.registry.restrictedKeys = {"HKLM\\Software"};
    Start();
    ASSERT_EQ(RunValue(UserRun), Exe);
    // After a No the switch has to return to on, because the value behind it is still there.
    SwitchAutoStart(IDNO);
    EXPECT_TRUE(frmSetup->cbxEnableStartUpWithSys.Checked());
    EXPECT_EQ(RunValue(UserRun), Exe);
    SwitchAutoStart(IDYES);
    EXPECT_EQ(RunValue(UserRun), "");
    EXPECT_FALSE(frmSetup->cbxEnableStartUpWithSys.Checked());
    SwitchAutoStart(IDOK);
    EXPECT_EQ(RunValue(UserRun), Exe);
    EXPECT_EQ(RunValue(MachineRun), "");

    // A value the machine's key holds cannot be removed from this account: the switch says so.
    sys.registry.keys[MachineRun]["Quorvel"] = Exe;
    // The answer is yes and the user's value goes, but the machine's value would still start the
    // program. The switch therefore shows on, following the registry and not the click.
    SwitchAutoStart(IDYES);
    EXPECT_EQ(RunValue(UserRun), "");
    EXPECT_EQ(RunValue(MachineRun), Exe);
    EXPECT_TRUE(frmSetup->cbxEnableStartUpWithSys.Checked());
}

// An account that may open neither Run key with full access (both read as usual): the switch
// changes no value, asks only what it always asks, and shows what the keys hold.
TEST_F(Rights, WhenTheRegistryRefusesTheRunKeysNothingIsWrittenOrRemovedAndNothingIsShown) {
    struct Case {
        const char* name;
        std::string machineValue;  // set by an administrator before, "" for none
    };
    const Case cases[] = {{"no value", ""}, {"the machine's value", Exe}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProgramOnItsOwnSystem program;
        program.sys.registry.restrictedKeys = {"HKLM\\Software", "HKCU\\Software"};
        if (!c.machineValue.empty()) program.sys.registry.keys[MachineRun]["Quorvel"] = c.machineValue;
        // A copy of the whole registry is taken before the start, so the comparison at the end
        // covers the start as well as the three clicks.
        const auto registryBefore = program.sys.registry.keys;
        ASSERT_NO_FATAL_FAILURE(program.Start());
        TCheckBox& autoStart = frmSetup->cbxEnableStartUpWithSys;
        const bool exists = !c.machineValue.empty();
        EXPECT_EQ(autoStart.Checked(), exists);

        // Three clicks, each question answered yes.
        for (int click = 0; click < 3; ++click) {
            program.sys.backend.messageBoxAnswers = {IDYES};
            program.ClickInSettings(autoStart);
            // Neither direction works here: an existing value cannot be removed and a missing one
            // cannot be written. After each click the switch falls back to what it showed before.
            EXPECT_EQ(autoStart.Checked(), exists) << "click " << click << ": the switch shows what the keys hold";
        }
        EXPECT_EQ(program.sys.registry.keys, registryBefore);
        for (const MessageBoxCall& b : program.sys.backend.messageBoxes) {
            const bool welcome = b.caption == "welcome!", question = b.text == "你真要取消开机自动运行吗？";
            EXPECT_TRUE(welcome || question) << "no other message: " << b.text;
        }
        // With a value present the switch returns to on each time, so three clicks ask three
        // times. Without one each click tries to switch on, which asks nothing.
        EXPECT_EQ(program.MessageBoxesWith("你真要取消开机自动运行吗？"), exists ? 3u : 0u)
            << "each click on a switch that is on asks";
    }
}

// ---------------------------------------------------------------- where the settings file lives

const std::string PerUserFile = "C:\\Users\\user\\AppData\\Roaming\\Quorvel\\qv10cfg";

// Makes the contents of a settings file: the fixed warning line and one plan line, each ended by
// CR and LF. The number after [0] is the index of the chosen plan, so "[0] 5" brings up item 5.
std::string SettingsFile(const std::string& planLine) {
    const std::string warning =
        "\xC7\xEB\xCE\xF0\xC9\xC3\xD7\xD4\xB8\xFC\xB8\xC4\xCA\xFD\xBE\xDD\xA3\xAC\xD3\xC9\xB4\xCB\xD4\xEC\xB3\xC9\xB5"
        "\xC4\xC8\xED\xBC\xFE\xD4\xCB\xD0\xD0\xB4\xED\xCE\xF3\xA3\xAC\xBA\xF3\xB9\xFB\xD7\xD4\xB8\xBA\xA3\xA1";
    return warning + "\r\n" + planLine + "\r\n";
}

TEST_F(Rights, TheSettingsFileLivesInTheWorkingDirectoryOnlyWhenItIsOurs) {
    struct Case {
        const char* name;
        std::string workingDirectory;
        std::set<std::string> readOnly;
        // The bare name means the file lies in the working directory; the per-user file is known
        // by its full path.
        std::string file;  // the name the settings go to, "" for nowhere
        std::string shownPath;
    };
    // The third case writes the Windows directory in small letters with a backslash at the end, so
    // the comparison must not depend on the spelling. In the last case the about window still
    // names the per-user file although it cannot be written.
    const Case cases[] = {
        {"a directory of its own", "C:\\Quorvel", {}, "qv10cfg", "C:\\Quorvel\\qv10cfg"},
        {"the system directory, as at log-on", "C:\\WINDOWS\\system32", {}, PerUserFile, PerUserFile},
        {"the Windows directory, written otherwise", "c:\\windows\\", {}, PerUserFile, PerUserFile},
        {"a directory that refuses writes", "C:\\Quorvel", {"C:\\Quorvel"}, PerUserFile, PerUserFile},
        {"no place to write", "C:\\Quorvel", {"C:\\Quorvel", "C:\\Users\\user\\AppData\\Roaming"}, "",
         PerUserFile},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProgramOnItsOwnSystem program;
        program.SetWorkingDirectory(c.workingDirectory);
        program.sys.files.readOnlyFolders = c.readOnly;
        ASSERT_NO_FATAL_FAILURE(program.Start());
        frmMain->NAboutHelp.Click();
        EXPECT_EQ(frmAboutHelp->lblDataFile.Caption(), c.shownPath) << "the about window tells where";
        // Choosing plan 4 leaves a mark in the saved file, by which the search below recognises it
        // wherever it was written.
        frmSetup->cbxBreakPlanPreSet.UserSelect(4);
        // The end of a Windows session comes as two messages, the query and then the end with 1
        // for a session that really ends. The second one saves the data and closes the forms.
        frmMain->Perform(wm::QueryEndSession);
        frmMain->Perform(wm::EndSession, 1);
        ASSERT_EQ(Application->FormCount(), 0);

        size_t errors = 0, settingsErrors = 0;
        for (const MessageBoxCall& b : program.sys.backend.messageBoxes) {
            if (!(b.flags & MB_ICONERROR)) continue;
            ++errors;
            settingsErrors += b.text.find("qv10cfg") != std::string::npos;
        }
        EXPECT_EQ(settingsErrors, c.file.empty() ? 1u : 0u) << "an error only when no place can be written";
        // Two files are saved at the end, the settings and the day. With no writable place each
        // reports its own error, which makes two, one of them naming qv10cfg.
        EXPECT_EQ(errors, c.file.empty() ? 2u : 0u) << "no place either for the day file: its own error";
        // All files of the simulated disk are searched, so a second copy in another place fails
        // the comparison as well as a missing one.
        std::vector<std::string> settingsFiles;
        for (const auto& [name, content] : program.sys.files.contents)
            if (content.find("[0] 4\r\n") != std::string::npos) settingsFiles.push_back(name);
        EXPECT_EQ(settingsFiles, c.file.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.file});
        if (c.file.empty()) continue;
        // The name qv10cfg is cut off the end and qv10hist put in its place, which keeps the
        // folder: the bare name gives "qv10hist" and a full path gives the same folder with that
        // name.
        const std::string dayFile = c.file.substr(0, c.file.size() - std::string("qv10cfg").size()) + "qv10hist";
        EXPECT_EQ(program.sys.files.contents.count(dayFile), 1u) << "the day file beside the settings";

        // The next start reads them from there.
        program.app = std::make_unique<TApplication>();
        ASSERT_NO_FATAL_FAILURE(program.Start());
        EXPECT_EQ(frmSetup->cbxBreakPlanPreSet.ItemIndex(), 4);
    }
}

TEST_F(Rights, AFileInTheSystemDirectoryIsNotTheUsersSettings) {
    SetWorkingDirectory(sys.files.systemDirectory);
    sys.files.contents["qv10cfg"] = SettingsFile("[0] 0");  // in the working directory: C:\WINDOWS\system32
    // The folder and file of the user exist beforehand with another plan than the one in the
    // system directory, so the chosen index shows which file was read.
    sys.files.folders.insert("C:\\Users\\user\\AppData\\Roaming\\Quorvel");
    sys.files.contents[PerUserFile] = SettingsFile("[0] 5");
    Start();
    EXPECT_EQ(frmSetup->cbxBreakPlanPreSet.ItemIndex(), 5);
    frmMain->Perform(wm::QueryEndSession);
    frmMain->Perform(wm::EndSession, 1);  // the settings and the day are saved
    ASSERT_EQ(Application->FormCount(), 0);
    // A name without a backslash lies in the working directory, which is the system directory
    // here. The other names are compared in small letters against the start of the Windows path.
    std::vector<std::string> inTheSystemDirectory;
    for (const auto& [name, content] : sys.files.contents)
        if (name.find('\\') == std::string::npos || LowerCase(name).rfind("c:\\windows", 0) == 0)
            inTheSystemDirectory.push_back(name);
    EXPECT_EQ(inTheSystemDirectory, std::vector<std::string>{"qv10cfg"}) << "nothing is made in the system directory";
    EXPECT_EQ(sys.files.contents.at("qv10cfg"), SettingsFile("[0] 0")) << "nor changed";
    EXPECT_NE(sys.files.contents.at(PerUserFile).find("[0] 5\r\n"), std::string::npos);
}

}  // namespace
