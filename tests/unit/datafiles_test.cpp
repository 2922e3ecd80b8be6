// Where the program keeps its files: one place for every kind of start, decided by the folder of
// the executable; files of the old place taken over; the write probe; the save at the end that falls
// back to the user's folder and tells of it at the next start.
#include "about/uniAboutQV.h"
#include "ProgramFixture.h"
#include "toolkit/SysUtils.h"

namespace {

const std::string UserFolder = "C:\\Users\\user\\AppData\\Roaming\\Quorvel";
const std::string SystemFolder = "C:\\WINDOWS\\system32";
const std::string ProgramFiles = "C:\\Program Files\\Quorvel";
const std::string PortableFolder = "D:\\Tools\\Quorvel";

std::string SettingsFile(const std::string& planLine) {
    const std::string warning =
        "\xC7\xEB\xCE\xF0\xC9\xC3\xD7\xD4\xB8\xFC\xB8\xC4\xCA\xFD\xBE\xDD\xA3\xAC\xD3\xC9\xB4\xCB\xD4\xEC\xB3\xC9\xB5"
        "\xC4\xC8\xED\xBC\xFE\xD4\xCB\xD0\xD0\xB4\xED\xCE\xF3\xA3\xAC\xBA\xF3\xB9\xFB\xD7\xD4\xB8\xBA\xA3\xA1";
    return warning + "\r\n" + planLine + "\r\n";
}

// A kind of copy of the program, on the simulated system.
enum class CopyKind { Portable, Installed, Unwritable };

std::string FolderOf(CopyKind copy) { return copy == CopyKind::Portable ? PortableFolder : ProgramFiles; }

void Arrange(HeadlessSystem& s, CopyKind copy) {
    const std::string folder = FolderOf(copy);
    s.files.moduleFileName = folder + "\\quorvel.exe";
    s.files.folders.insert({PortableFolder, ProgramFiles});
    // The installer records its folder (with a backslash at the end, as [INSTALLDIR] has it); an
    // administrator's account may write there all the same.
    if (copy == CopyKind::Installed) s.registry.keys["HKLM\\Software\\Quorvel"]["InstallFolder"] = ProgramFiles + "\\";
    if (copy == CopyKind::Unwritable) s.files.readOnlyFolders.insert(folder);
}

// The files of one name anywhere on the system.
std::vector<std::string> FilesNamed(const HeadlessSystem& s, const std::string& name) {
    std::vector<std::string> found;
    for (const auto& [path, content] : s.files.contents)
        if (UpperCase(path).ends_with("\\" + UpperCase(name))) found.push_back(path);
    return found;
}

size_t TemporaryFiles(const HeadlessSystem& s) {
    size_t n = 0;
    for (const auto& [path, content] : s.files.contents) n += UpperCase(path).ends_with(".TMP");
    return n;
}

size_t BoxesAbout(const HeadlessSystem& s, const std::string& text) {
    size_t n = 0;
    for (const MessageBoxCall& b : s.backend.messageBoxes) n += b.text.find(text) != std::string::npos;
    return n;
}

class DataFiles : public ProgramTest {};

// Double-click in the program's folder, the Run key at log-on (the system directory as working
// directory), the Start menu's shortcut (the installed folder as working directory): whatever the
// start, a copy keeps one settings file and one day file in one place, and finds them there.
TEST_F(DataFiles, OnePlaceForEveryKindOfStart) {
    struct Kind {
        const char* name;
        CopyKind copy;
        std::string place;
    };
    const Kind copies[] = {
        {"a portable copy", CopyKind::Portable, PortableFolder},
        {"the installed copy", CopyKind::Installed, UserFolder},
        {"a copy in a folder this user may not write", CopyKind::Unwritable, UserFolder},
    };
    const std::pair<const char*, std::string> starts[] = {
        {"double-click", ""}, {"at log-on", SystemFolder}, {"from the shortcut", ProgramFiles}};
    for (const Kind& k : copies) {
        SCOPED_TRACE(k.name);
        HeadlessSystem local;
        Arrange(local, k.copy);
        int plan = 0;
        for (const auto& [start, workingDirectory] : starts) {
            SCOPED_TRACE(start);
            local.files.currentDirectory = workingDirectory.empty() ? FolderOf(k.copy) : workingDirectory;
            TApplication run;
            ASSERT_TRUE(CreateProgramWindows());
            EXPECT_EQ(frmSetup->cbxBreakPlanPreSet.ItemIndex(), plan == 0 ? 2 : plan) << "what the last run saved";
            frmMain->NAboutHelp.Click();
            EXPECT_EQ(frmAboutHelp->lblDataFile.Caption(), k.place + "\\qv10cfg") << "the about window tells where";
            plan = plan == 4 ? 5 : 4;
            frmSetup->cbxBreakPlanPreSet.UserSelect(plan);
            ASSERT_TRUE(local.EndSession());
            ASSERT_EQ(Application->FormCount(), 0);
            EXPECT_EQ(FilesNamed(local, "qv10cfg"), std::vector<std::string>{k.place + "\\qv10cfg"});
            EXPECT_EQ(FilesNamed(local, "qv10hist"), std::vector<std::string>{k.place + "\\qv10hist"});
            EXPECT_EQ(TemporaryFiles(local), 0u);
        }
        EXPECT_EQ(local.backend.messageBoxes.size(), 3u) << "the welcome boxes only";
    }
}

// The program kept its files in the working directory when it could write there, else in the
// user's folder. A file found there, when the new place has none, is read and then saved in the new
// place; from then on the new place's is the one.
TEST_F(DataFiles, AFileWhereTheProgramKeptItBeforeIsTakenOverOnce) {
    struct Case {
        const char* name;
        CopyKind copy;
        std::string workingDirectory, oldPlace, newPlace;
    };
    const Case cases[] = {
        {"a portable copy started at log-on", CopyKind::Portable, SystemFolder, UserFolder, PortableFolder},
        {"the installed copy started from its shortcut by an administrator", CopyKind::Installed, ProgramFiles,
         ProgramFiles, UserFolder},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HeadlessSystem local;
        Arrange(local, c.copy);
        local.files.currentDirectory = c.workingDirectory;
        local.files.folders.insert(UserFolder);
        local.files.contents[c.oldPlace + "\\qv10cfg"] = SettingsFile("[0] 0");
        local.files.contents[c.oldPlace + "\\qv10hist"] = "2026-12-14 300 5 4 0 20 0 0 10 90\r\n";
        {
            TApplication run;
            ASSERT_TRUE(CreateProgramWindows());
            EXPECT_EQ(frmSetup->cbxBreakPlanPreSet.ItemIndex(), 0) << "read from the old place";
            Application->DestroyForms();
        }
        ASSERT_TRUE(local.files.contents.count(c.newPlace + "\\qv10cfg"));
        EXPECT_NE(local.files.contents.at(c.newPlace + "\\qv10cfg").find("\r\n[0] 0\r\n"), std::string::npos);
        ASSERT_TRUE(local.files.contents.count(c.newPlace + "\\qv10hist"));
        EXPECT_NE(local.files.contents.at(c.newPlace + "\\qv10hist").find("2026-12-14 300 5 4 0 20 0 0 10 90"), std::string::npos)
            << "the days kept before go on";

        // Once: a file that turns up in the old place later is not the user's settings.
        local.files.contents[c.oldPlace + "\\qv10cfg"] = SettingsFile("[0] 3");
        TApplication next;
        ASSERT_TRUE(CreateProgramWindows());
        EXPECT_EQ(frmSetup->cbxBreakPlanPreSet.ItemIndex(), 0);
        next.DestroyForms();
    }
}

// The installed copy finds a damaged settings file: its own, as a standard account that may write
// neither the system directory nor the program's folder at log-on, or one an administrator's start
// from the shortcut takes over from the program's folder. The damaged file is kept beside the
// per-user file, which is then written.
TEST_F(DataFiles, TheBackupOfADamagedFileLiesBesideThePerUserFile) {
    const std::string damaged = SettingsFile("[0] 4\r\n[1] 2 4S");
    struct Case {
        const char* name;
        std::string workingDirectory, damagedIn;
        std::set<std::string> readOnly;
    };
    const Case cases[] = {
        {"a standard account at log-on", SystemFolder, UserFolder, {ProgramFiles, SystemFolder, "C:\\WINDOWS"}},
        {"an administrator's start from the shortcut", ProgramFiles, ProgramFiles, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HeadlessSystem local;
        Arrange(local, CopyKind::Installed);
        local.files.readOnlyFolders = c.readOnly;
        local.files.currentDirectory = c.workingDirectory;
        local.files.folders.insert(UserFolder);
        local.files.contents[c.damagedIn + "\\qv10cfg"] = damaged;
        TApplication run;
        ASSERT_TRUE(CreateProgramWindows());
        const size_t boxes = local.backend.messageBoxes.size();
        ASSERT_TRUE(local.EndSession());
        ASSERT_TRUE(local.files.contents.count(UserFolder + "\\qv10cfg.bak"));
        EXPECT_EQ(local.files.contents.at(UserFolder + "\\qv10cfg.bak"), damaged) << "the file as it was";
        EXPECT_NE(local.files.contents.at(UserFolder + "\\qv10cfg").find("\r\n[0] 4\r\n[1] 2 30\r\n"),
                  std::string::npos)
            << "saved";
        EXPECT_EQ(local.backend.messageBoxes.size(), boxes) << "no failure to tell";
        EXPECT_FALSE(local.os.Called("WriteFile(" + SystemFolder)) << "nothing is made in the system directory";
    }
}

// The probe for a folder this user may write leaves no file behind; a folder in which files can be
// made but not deleted again is no place for the program's files.
TEST_F(DataFiles, TheWriteProbeLeavesNothingBehind) {
    const std::pair<const char*, bool> cases[] = {{"a folder of the user's", false},
                                                  {"a folder that lets files in but not out", true}};
    for (const auto& [name, createOnly] : cases) {
        SCOPED_TRACE(name);
        HeadlessSystem local;
        Arrange(local, CopyKind::Portable);
        if (createOnly) local.files.createOnlyFolders.insert(PortableFolder);
        for (const std::string& start : {PortableFolder, SystemFolder}) {
            local.files.currentDirectory = start;
            TApplication run;
            ASSERT_TRUE(CreateProgramWindows());
            ASSERT_TRUE(local.EndSession());
        }
        std::vector<std::string> inProgramFolder;
        for (const auto& [path, content] : local.files.contents)
            if (UpperCase(path).starts_with(UpperCase(PortableFolder))) inProgramFolder.push_back(path);
        const std::vector<std::string> programFiles = {PortableFolder + "\\qv10cfg", PortableFolder + "\\qv10hist"};
        EXPECT_EQ(inProgramFolder, createOnly ? std::vector<std::string>{} : programFiles);
        EXPECT_EQ(TemporaryFiles(local), 0u);
        EXPECT_EQ(FilesNamed(local, "qv10cfg"), std::vector<std::string>{(createOnly ? UserFolder : PortableFolder) + "\\qv10cfg"});
    }
}

// The program's folder refuses the save at the end (a stick pulled out, a share gone at log-off):
// the files go to the user's folder. While Windows ends the session nothing waits for the user: the
// next start tells, reads the settings from where they went, and saves them in their place again.
TEST_F(DataFiles, ASaveRefusedAtTheEndGoesToTheUsersFolderAndTheNextStartTells) {
    for (const bool logOff : {true, false}) {
        SCOPED_TRACE(logOff ? "at log-off" : "by the exit command");
        HeadlessSystem local;
        Arrange(local, CopyKind::Portable);
        local.files.currentDirectory = PortableFolder;
        local.files.contents[PortableFolder + "\\qv10cfg"] = SettingsFile("[0] 0");
        {
            TApplication run;
            ASSERT_TRUE(CreateProgramWindows());
            frmSetup->cbxBreakPlanPreSet.UserSelect(5);
            local.files.readOnlyFolders.insert(PortableFolder);
            const size_t boxes = local.backend.messageBoxes.size();
            if (logOff) {
                ASSERT_TRUE(local.EndSession());
            } else {
                frmSetup->cbxActionOnSelectTerminate.SetItemIndex(2);
                frmMain->NExit.Click();
                EndProgram();
            }
            EXPECT_EQ(local.backend.messageBoxes.size(), boxes + (logOff ? 0 : 2)) << "the settings and the day file";
        }
        ASSERT_TRUE(local.files.contents.count(UserFolder + "\\qv10cfg"));
        EXPECT_NE(local.files.contents.at(UserFolder + "\\qv10cfg").find("\r\n[0] 5\r\n"), std::string::npos);
        EXPECT_TRUE(local.files.contents.count(UserFolder + "\\qv10hist"));

        local.files.readOnlyFolders.clear();  // the folder is back
        const size_t before = local.backend.messageBoxes.size();
        {
            TApplication next;
            ASSERT_TRUE(CreateProgramWindows());
            EXPECT_EQ(frmSetup->cbxBreakPlanPreSet.ItemIndex(), 5) << "the settings saved instead";
            const size_t told = BoxesAbout(local, "已改为保存到 " + UserFolder + "\\qv10cfg");
            EXPECT_EQ(told, 1u) << "told once, at the end or at this start";
            EXPECT_EQ(local.backend.messageBoxes.size(), before + (logOff ? 2 : 1)) << "and the welcome box";
            next.DestroyForms();
        }
        EXPECT_NE(local.files.contents.at(PortableFolder + "\\qv10cfg").find("\r\n[0] 5\r\n"), std::string::npos)
            << "in its place again";
        TApplication third;
        ASSERT_TRUE(CreateProgramWindows());
        local.files.contents[UserFolder + "\\qv10cfg"] = SettingsFile("[0] 1");
        EXPECT_EQ(frmSetup->cbxBreakPlanPreSet.ItemIndex(), 5) << "the copy in the user's folder is no longer read";
        EXPECT_EQ(local.backend.messageBoxes.size(), before + (logOff ? 3 : 2)) << "nothing more to tell";
        third.DestroyForms();
    }
}

// No place at all takes the settings at log-off: the next start says so.
TEST_F(DataFiles, AFailureAtLogOffIsToldAtTheNextStart) {
    Arrange(sys, CopyKind::Portable);
    sys.files.currentDirectory = SystemFolder;
    Start();
    sys.files.readOnlyFolders = {PortableFolder, "C:\\Users\\user\\AppData\\Roaming", UserFolder};
    const size_t boxes = sys.backend.messageBoxes.size();
    ASSERT_TRUE(sys.EndSession());
    EXPECT_EQ(sys.backend.messageBoxes.size(), boxes) << "nothing holds up the log-off";
    sys.files.readOnlyFolders.clear();
    TApplication next;
    ASSERT_TRUE(CreateProgramWindows());
    EXPECT_EQ(BoxesAbout(sys, "无法保存设置文件 qv10cfg："), 1u);
    EXPECT_EQ(BoxesAbout(sys, "无法保存每日记录文件 qv10hist："), 1u);
    next.DestroyForms();
}

}  // namespace
