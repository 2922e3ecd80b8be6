#include "DataFiles.h"

#include "settings/uniSetup.h"
#include "toolkit/Forms.h"
#include "toolkit/SysUtils.h"

namespace {

// What the end of a session could not show, until the next start shows it.
constexpr const char* KeptProblemsValue = "FileProblems";
// Write probes made before the program finds a free name.
constexpr int ProbeNames = 10;

bool SameFolder(std::string a, std::string b) {
    for (std::string* p : {&a, &b})
        while (p->size() > 3 && p->back() == '\\') p->pop_back();
    return UpperCase(a) == UpperCase(b);
}

std::string FolderOf(const std::string& path) {
    const size_t slash = path.rfind('\\');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

// Whether this user may make and delete files in the folder: a file is made there that the system
// deletes as it is closed, so nothing stays.
bool CanWriteIn(const std::string& folder) {
    const std::string name = folder + "\\qv" + IntToStr(os().GetCurrentProcessId()) + "-";
    for (int n = 0; n < ProbeNames; ++n) {
        const FileResult made = os().CreateFileDeleteOnClose(name + IntToStr(n) + ".tmp");
        if (made.code != ERROR_FILE_EXISTS) return made.ok();
    }
    return false;
}

// <application data>\Quorvel, "" when the system cannot name the user's folder.
std::string UserFolder() {
    const std::string appData = os().SHGetFolderPath(CSIDL_APPDATA);
    return appData.empty() ? std::string() : appData + "\\" + DataFolderName;
}

bool IsInstallFolder(const std::string& folder) {
    std::string installed;
    return os().RegQueryValueEx(RegRoot::LocalMachine, ProgramKey, InstallFolderValue, installed) &&
           SameFolder(installed, folder);
}

// Where the program kept its files before it went by the folder of its executable: the working
// directory when it was not the Windows or system directory and this user could write it, otherwise
// the user's folder.
std::string OldPlace() {
    const std::string directory = os().GetCurrentDirectory();
    if (directory.empty() || SameFolder(directory, SystemDirectoryPath(&Os::GetWindowsDirectory)) ||
        SameFolder(directory, SystemDirectoryPath(&Os::GetSystemDirectory)) || !CanWriteIn(directory))
        return UserFolder();
    return directory;
}

}  // namespace

DataPlace DataPlace::Find() {
    const std::string exeFolder = FolderOf(os().GetModuleFileName());
    const bool installed = exeFolder.empty() || IsInstallFolder(exeFolder) || !CanWriteIn(exeFolder);
    const std::string user = UserFolder();
    if (!installed || user.empty()) return {exeFolder, installed};
    os().CreateDirectory(user);  // fails harmlessly when the folder is there
    return {user, true};
}

std::string DataPlace::PathOf(const std::string& fileName) const { return Folder + "\\" + fileName; }

std::string DataPlace::FileToRead(const std::string& fileName) const {
    std::string savedInstead;
    if (os().RegQueryValueEx(RegRoot::CurrentUser, ProgramKey, fileName, savedInstead) && os().FileExists(savedInstead))
        return savedInstead;
    const std::string path = PathOf(fileName);
    if (os().FileExists(path)) return path;
    const std::string old = OldPlace();
    if (!old.empty() && !SameFolder(old, Folder) && os().FileExists(old + "\\" + fileName)) return old + "\\" + fileName;
    return path;
}

DataFileSave DataPlace::Save(const std::string& fileName, const std::string& what,
                             const std::function<FileResult(const std::string& path)>& write) const {
    const FileResult here = write(PathOf(fileName));
    std::string savedInstead;
    const bool noted = os().RegQueryValueEx(RegRoot::CurrentUser, ProgramKey, fileName, savedInstead);
    if (here.ok()) {
        if (noted) os().RegDeleteValue(RegRoot::CurrentUser, ProgramKey, fileName);
        return {true, "", 0};
    }
    const std::string user = UserFolder();
    if (!user.empty() && !SameFolder(user, Folder)) {
        os().CreateDirectory(user);
        const std::string instead = user + "\\" + fileName;
        if (write(instead).ok()) {
            os().RegSetValueEx(RegRoot::CurrentUser, ProgramKey, fileName, instead);
            return {true,
                    "无法保存" + what + " " + fileName + " 到 " + Folder + "：" + here.error + "\n已改为保存到 " + instead + "。",
                    MB_ICONWARNING};
        }
    }
    return {false, "无法保存" + what + " " + fileName + "：" + here.error, MB_ICONERROR};
}

void ReportFileProblem(const std::string& text, unsigned icon) {
    if (!Application->SessionEnding()) {
        Application->MessageBox(text, "Quorvel提示", MB_OK | icon | MB_SYSTEMMODAL);
        return;
    }
    std::string kept;
    os().RegQueryValueEx(RegRoot::CurrentUser, ProgramKey, KeptProblemsValue, kept);
    os().RegSetValueEx(RegRoot::CurrentUser, ProgramKey, KeptProblemsValue, kept + (kept.empty() ? "" : "\n") + text);
}

void ShowKeptFileProblems() {
    std::string kept;
    if (!os().RegQueryValueEx(RegRoot::CurrentUser, ProgramKey, KeptProblemsValue, kept)) return;
    os().RegDeleteValue(RegRoot::CurrentUser, ProgramKey, KeptProblemsValue);
    Application->MessageBox("Quorvel上次随注销、关机或更新结束时：\n" + kept, "Quorvel提示",
                            MB_OK | MB_ICONWARNING | MB_SYSTEMMODAL);
}
