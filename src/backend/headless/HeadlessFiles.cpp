// Files and directories with their rights ("File Security and Access Rights"): a file is made or
// replaced only in a directory that exists and that this user may write (a standard account may
// not write the Windows directory or its system directory). "MoveFileExW function (winbase.h)"
// replaces a file in one step; "GetTempFileNameW function (fileapi.h)" makes an empty file of a new
// name; "GetWindowsDirectoryW function (sysinfoapi.h)" and "GetSystemDirectoryW function
// (sysinfoapi.h)" answer with the size they need when the buffer is too small. A test may make a
// file unreadable, a write stop halfway (a full disk) or a move fail.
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

bool SamePath(const std::string& a, const std::string& b) {
    auto trimmed = [](std::string p) {
        while (p.size() > 3 && p.back() == '\\') p.pop_back();
        return UpperCase(p);
    };
    return trimmed(a) == trimmed(b);
}

bool Among(const std::set<std::string>& paths, const std::string& path) {
    return std::any_of(paths.begin(), paths.end(), [&](const std::string& p) { return SamePath(p, path); });
}

}  // namespace

std::string HeadlessOs::FolderOf(const std::string& name) const {
    const size_t slash = name.rfind('\\');
    return slash == std::string::npos ? files.currentDirectory : name.substr(0, slash);
}

FileResult HeadlessOs::RefusedWrite(const std::string& name) const {
    const std::string folder = FolderOf(name);
    if (!Among(files.folders, folder)) return {3, "I/O error 3"};
    if (Among(files.readOnlyFolders, folder)) return {5, "I/O error 5"};
    return {};
}

std::string HeadlessOs::SHGetFolderPath(int csidl) {
    Record("SHGetFolderPath", {IntToStr(csidl)});
    return csidl == CSIDL_APPDATA ? files.appDataFolder : std::string();
}

bool HeadlessOs::CreateDirectory(const std::string& path) {
    Record("CreateDirectory", {path});
    if (Among(files.folders, path) || !RefusedWrite(path).ok()) return false;
    files.folders.insert(path);
    return true;
}

std::string HeadlessOs::GetTempFileName(const std::string& directory, const std::string& prefix) {
    Record("GetTempFileName", {directory, prefix});
    const std::string name = directory + "\\" + prefix + IntToStr(++tempFiles_) + ".tmp";
    if (!RefusedWrite(name).ok()) return {};
    files.contents[name] = "";
    return name;
}

std::string HeadlessOs::GetFullPathName(const std::string& name) {
    const bool full = name.size() >= 2 && (name[1] == ':' || name.compare(0, 2, "\\\\") == 0);
    return full ? name : files.currentDirectory + "\\" + name;
}

bool HeadlessOs::FileExists(const std::string& name) { return files.contents.count(name) != 0; }

FileResult HeadlessOs::ReadFile(const std::string& name, std::string& content, size_t maxBytes) {
    Record("ReadFile", {name});
    if (files.unreadable.count(name)) return {5, "I/O error 5"};
    const auto it = files.contents.find(name);
    if (it == files.contents.end()) return {2, "I/O error 2"};
    content = it->second.substr(0, maxBytes);
    files.bytesRead += content.size();
    return {};
}

FileResult HeadlessOs::WriteFile(const std::string& name, const std::string& content) {
    Record("WriteFile", {name});
    if (FileResult refused = RefusedWrite(name); !refused.ok()) return refused;
    if (files.failWrites) {
        files.contents[name] = content.substr(0, content.size() / 2);
        return {112, "I/O error 112"};
    }
    files.contents[name] = content;
    return {};
}

FileResult HeadlessOs::MoveFileEx(const std::string& source, const std::string& target) {
    Record("MoveFileEx", {source, target});
    const auto it = files.contents.find(source);
    if (files.failMoves || it == files.contents.end()) return {5, "I/O error 5"};
    if (FileResult refused = RefusedWrite(target); !refused.ok()) return refused;
    files.contents[target] = it->second;
    files.contents.erase(it);
    return {};
}

void HeadlessOs::DeleteFile(const std::string& name) {
    Record("DeleteFile", {name});
    if (RefusedWrite(name).ok()) files.contents.erase(name);
}

FileResult HeadlessOs::CopyFile(const std::string& source, const std::string& target) {
    Record("CopyFile", {source, target});
    if (files.unreadable.count(source)) return {5, "I/O error 5"};
    const auto it = files.contents.find(source);
    if (it == files.contents.end()) return {2, "I/O error 2"};
    if (FileResult refused = RefusedWrite(target); !refused.ok()) return refused;
    if (files.failWrites) return {112, "I/O error 112"};
    files.contents[target] = it->second;
    return {};
}
