// Directories and files. A file name without a directory is in the current directory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Outcome of a file operation: empty error text means success.
struct FileResult {
    int code = 0;
    std::string error;
    bool ok() const { return code == 0; }
};

class OsFiles {
public:
    virtual ~OsFiles() = default;

    // The Windows and system directories, asked for with a buffer of size characters (its
    // terminator included): the directory and its length, or, when the buffer is too small, an
    // empty path and the size it needs; 0 when the call fails.
    virtual uint32_t GetWindowsDirectory(std::string& path, uint32_t size) = 0;
    virtual uint32_t GetSystemDirectory(std::string& path, uint32_t size) = 0;
    virtual std::string GetCurrentDirectory() = 0;
    virtual std::string SHGetFolderPath(int csidl) = 0;  // "" when the folder is unknown
    virtual bool CreateDirectory(const std::string& path) = 0;
    // Makes a new file of that name that the system deletes as soon as it is closed (CreateFile
    // with CREATE_NEW and FILE_FLAG_DELETE_ON_CLOSE, which asks for the right to delete it), and
    // closes it: nothing stays, even when the process ends on the way. Fails with ERROR_FILE_EXISTS
    // when the name is taken, and when this user may not make files there or not delete them.
    virtual FileResult CreateFileDeleteOnClose(const std::string& name) = 0;
    virtual std::vector<std::string> FindFiles(const std::string& directory, const std::string& pattern) = 0;
    virtual std::string GetModuleFileName() = 0;
    // The user's folder for temporary files, with a trailing backslash (GetTempPath).
    virtual std::string GetTempPath() = 0;
    // The full path of a file name, a bare or relative one taken in the current directory.
    virtual std::string GetFullPathName(const std::string& name) = 0;
    virtual bool FileExists(const std::string& name) = 0;
    // Reads the file's first maxBytes bytes at most (all of it when it is shorter).
    virtual FileResult ReadFile(const std::string& name, std::string& content, size_t maxBytes) = 0;
    virtual FileResult WriteFile(const std::string& name, const std::string& content) = 0;
    // Replaces target by source in one step (MoveFileEx with replace and write-through).
    virtual FileResult MoveFileEx(const std::string& source, const std::string& target) = 0;
    virtual void DeleteFile(const std::string& name) = 0;
    // Copies a file, replacing target when it exists (CopyFile).
    virtual FileResult CopyFile(const std::string& source, const std::string& target) = 0;
};

// Writes a whole file so that a failure or a crash while writing leaves the previous content
// intact: the content goes to a temporary file beside it, which then replaces it in one step.
FileResult ReplaceFileContent(const std::string& name, const std::string& content);

// A directory of the system (&Os::GetWindowsDirectory or &Os::GetSystemDirectory), asked for with a
// buffer large enough for any path: the usual size first, then the size the system names. Empty
// when the system cannot say.
std::string SystemDirectoryPath(uint32_t (OsFiles::*query)(std::string&, uint32_t));
// The full path of a program of the system directory (notepad.exe, calc.exe, rundll32.exe), so that
// the shell starts the system's own and never a file of that name in the working directory. Empty
// when the system cannot name its directory.
std::string SystemProgramPath(const std::string& fileName);
