// Files and directories with their rights ("File Security and Access Rights"): a file is made only
// in a directory that exists and that this user may write (a standard account may not write the
// Windows directory or its system directory); replacing, renaming or deleting one also needs the
// right to delete, which a folder may withhold while it lets files be added. Paths compare without
// case, and a name without a folder is in the current directory. "MoveFileExW function (winbase.h)"
// replaces a file in one step; "CreateFileW function (fileapi.h)" with FILE_FLAG_DELETE_ON_CLOSE
// asks for the right to delete the new file, which goes when its handle closes;
// "GetWindowsDirectoryW function (sysinfoapi.h)" and "GetSystemDirectoryW function (sysinfoapi.h)"
// answer with the size they need when the buffer is too small. A test may make a file unreadable, a
// write stop halfway (a full disk) or a move fail.
#include "Headless.h"

#include <algorithm>

#include "../../toolkit/SysUtils.h"

namespace {
// A path handed out in a buffer of size characters, as Windows does.
uint32_t PathInBuffer(const std::string& value, std::string& path, uint32_t size) {
    const auto length = static_cast<uint32_t>(Utf8Length(value));
    path.clear();
    if (length + 1 > size) return length + 1;
    path = value;
    return length;
}
}  // namespace

uint32_t HeadlessOs::GetWindowsDirectory(std::string& path, uint32_t size) {
    Record("GetWindowsDirectory", {IntToStr(size)});
    return PathInBuffer(files.windowsDirectory, path, size);
}

uint32_t HeadlessOs::GetSystemDirectory(std::string& path, uint32_t size) {
    Record("GetSystemDirectory", {IntToStr(size)});
    return PathInBuffer(files.systemDirectory, path, size);
}

std::vector<std::string> HeadlessOs::FindFiles(const std::string& directory, const std::string& pattern) {
    Record("FindFiles", {directory, pattern});
    std::vector<std::string> out;
    const auto it = files.listings.find(directory);
    if (it == files.listings.end()) return out;
    const std::string ext = UpperCase(pattern.substr(pattern.find('.')));
    for (const std::string& f : it->second) {
        const size_t dot = f.rfind('.');
        if (dot != std::string::npos && UpperCase(f.substr(dot)) == ext) out.push_back(f);
    }
    return out;
}

namespace {

std::string TrimmedUpper(std::string path) {
    while (path.size() > 3 && path.back() == '\\') path.pop_back();
    return UpperCase(path);
}

bool Among(const std::set<std::string>& paths, const std::string& path) {
    const std::string p = TrimmedUpper(path);
    return std::any_of(paths.begin(), paths.end(), [&](const std::string& q) { return TrimmedUpper(q) == p; });
}

}  // namespace

bool NoCaseLess::operator()(const std::string& a, const std::string& b) const { return UpperCase(a) < UpperCase(b); }

std::string HeadlessOs::FolderOf(const std::string& name) {
    const std::string full = GetFullPathName(name);
    return full.substr(0, full.rfind('\\'));
}

// Making a file needs the right to write its folder; replacing or removing one (and so renaming it)
// needs the right to delete, which a create-only folder withholds.
FileResult HeadlessOs::RefusedWrite(const std::string& name, bool replacing) {
    const std::string folder = FolderOf(name);
    if (!Among(files.folders, folder)) return {3, "I/O error 3"};
    if (Among(files.readOnlyFolders, folder)) return {5, "I/O error 5"};
    if (replacing && Among(files.createOnlyFolders, folder)) return {5, "I/O error 5"};
    return {};
}

std::string HeadlessOs::SHGetFolderPath(int csidl) {
    Record("SHGetFolderPath", {IntToStr(csidl)});
    return csidl == CSIDL_APPDATA ? files.appDataFolder : std::string();
}

bool HeadlessOs::CreateDirectory(const std::string& path) {
    Record("CreateDirectory", {path});
    if (Among(files.folders, path) || !RefusedWrite(path, false).ok()) return false;
    files.folders.insert(path);
    return true;
}

FileResult HeadlessOs::CreateFileDeleteOnClose(const std::string& name) {
    Record("CreateFileDeleteOnClose", {name});
    if (FileExists(name)) return {ERROR_FILE_EXISTS, "I/O error 80"};
    return RefusedWrite(name);  // the right to delete is asked for with the new file
}

std::string HeadlessOs::GetFullPathName(const std::string& name) {
    const bool full = name.size() >= 2 && (name[1] == ':' || name.compare(0, 2, "\\\\") == 0);
    return full ? name : files.currentDirectory + "\\" + name;
}

bool HeadlessOs::FileExists(const std::string& name) { return files.contents.count(GetFullPathName(name)) != 0; }

FileResult HeadlessOs::ReadFile(const std::string& name, std::string& content, size_t maxBytes) {
    Record("ReadFile", {name});
    const std::string full = GetFullPathName(name);
    if (files.unreadable.count(full)) return {5, "I/O error 5"};
    const auto it = files.contents.find(full);
    if (it == files.contents.end()) return {2, "I/O error 2"};
    content = it->second.substr(0, maxBytes);
    files.bytesRead += content.size();
    return {};
}

FileResult HeadlessOs::WriteFile(const std::string& name, const std::string& content) {
    Record("WriteFile", {name});
    const std::string full = GetFullPathName(name);
    if (FileResult refused = RefusedWrite(full, FileExists(full)); !refused.ok()) return refused;
    if (files.failWrites) {
        files.contents[full] = content.substr(0, content.size() / 2);
        return {112, "I/O error 112"};
    }
    files.contents[full] = content;
    return {};
}

FileResult HeadlessOs::MoveFileEx(const std::string& source, const std::string& target) {
    Record("MoveFileEx", {source, target});
    const auto it = files.contents.find(GetFullPathName(source));
    if (files.failMoves || it == files.contents.end()) return {5, "I/O error 5"};
    if (FileResult refused = RefusedWrite(source); !refused.ok()) return refused;
    if (FileResult refused = RefusedWrite(target, FileExists(target)); !refused.ok()) return refused;
    const std::string content = it->second;
    files.contents.erase(it);
    files.contents[GetFullPathName(target)] = content;
    return {};
}

void HeadlessOs::DeleteFile(const std::string& name) {
    Record("DeleteFile", {name});
    if (RefusedWrite(name).ok()) files.contents.erase(GetFullPathName(name));
}

FileResult HeadlessOs::CopyFile(const std::string& source, const std::string& target) {
    Record("CopyFile", {source, target});
    const std::string from = GetFullPathName(source);
    if (files.unreadable.count(from)) return {5, "I/O error 5"};
    const auto it = files.contents.find(from);
    if (it == files.contents.end()) return {2, "I/O error 2"};
    if (FileResult refused = RefusedWrite(target, FileExists(target)); !refused.ok()) return refused;
    if (files.failWrites) return {112, "I/O error 112"};
    files.contents[GetFullPathName(target)] = it->second;
    return {};
}
