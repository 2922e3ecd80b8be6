// Where the program keeps its files qv10cfg, qv10cfg.bak and qv10hist: one place for every kind of
// start, decided from the folder of the executable, never from the working directory. A portable
// copy (a folder this user may write, not the installer's) keeps them beside the executable; the
// installed copy (the folder the installer recorded, or any folder this user may not write) keeps
// them in <application data>\Quorvel. What a failure at the end of a session could not say waits
// for the next start.
#pragma once

#include <functional>
#include <string>

#include "toolkit/OsFiles.h"

// The key of the program's own values, under HKEY_LOCAL_MACHINE (the installer's) and
// HKEY_CURRENT_USER (the user's).
constexpr const char* ProgramKey = "Software\\Quorvel";
// The folder the installer put the program in, written by its Registry table and removed with it.
constexpr const char* InstallFolderValue = "InstallFolder";

// How a save went: where the file went, and what the user is to be told (nothing when it went
// where it belongs).
struct DataFileSave {
    bool Saved = false;
    std::string Problem;
    unsigned Icon = 0;  // MB_ICONWARNING when the file went to the user's folder instead, else MB_ICONERROR
};

class DataPlace {
public:
    std::string Folder;          // where this run reads and writes its files, without a backslash at the end
    bool InstalledCopy = false;  // the installer's folder, or one this user may not write

    // Decides the place at start: one probe that leaves nothing behind.
    static DataPlace Find();
    std::string PathOf(const std::string& fileName) const;
    // The file to read: the copy saved elsewhere when this place refused it last time; this
    // place's; or, when it has none, the one found where the program kept its files before it went
    // by its own folder, which the next save takes over.
    std::string FileToRead(const std::string& fileName) const;
    // Writes a file (write makes it under the full name given): here, or when that fails in the
    // user's folder, which the next start then reads. what names the file for the user.
    DataFileSave Save(const std::string& fileName, const std::string& what,
                      const std::function<FileResult(const std::string& path)>& write) const;
};

// Shows a problem with the program's files in a message box; while Windows ends the session nobody
// may be kept waiting, and it is kept for the next start instead.
void ReportFileProblem(const std::string& text, unsigned icon);
// Shows what the end of the last session could not.
void ShowKeptFileProblems();
