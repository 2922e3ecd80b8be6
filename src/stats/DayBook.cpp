/*
 * Merges this run's totals with the day file. The history in frmMain gives a timeline, the
 * timeline gives a record a day, and AddRun puts those records into the days ReadDayFile found.
 * frmMain->DayFile.Written holds the run's part as last written, so that repeated saving counts it
 * once. SaveDayFile writes the result back; KeptDays only returns it.
 */
#include "DayBook.h"

#include <cmath>

#include "app/unitFrmMain.h"
#include "settings/uniSetup.h"

namespace {

void ShowFailureOnce(const std::string& text, unsigned icon = MB_ICONERROR) {
    DayFileState& state = frmMain->DayFile;
    if (state.FailureShown) return;
    state.FailureShown = true;
    ReportFileProblem(text, icon);
}

// The file's days; false when it exists but cannot be read.
bool ReadDayFile(std::vector<DayRecord>& days) {
    days.clear();
    const std::string path = frmSetup->DataFiles.FileToRead(DayFileName);
    if (!os().FileExists(path)) return true;
    std::string bytes;
    const FileResult result = os().ReadFile(path, bytes, DayFileReadLimit);
    if (!result.ok()) {
        ShowFailureOnce(std::string("无法读取每日记录文件 ") + DayFileName + "：" + result.error);
        return false;
    }
    // The newest days come first; a line cut off by the limit is not taken.
    if (bytes.size() == DayFileReadLimit) bytes.erase(bytes.rfind('\n') + 1);
    days = ParseDayFile(bytes);
    return true;
}

// The file's days with the run's: what the run wrote before is taken out and its totals now put in.
void AddRun(std::vector<DayRecord>& days, const std::vector<DayRecord>& run) {
    const std::vector<DayRecord>& written = frmMain->DayFile.Written;
    for (const DayRecord& r : run) {
        DayTotals before;
        for (const DayRecord& w : written)
            if (w.Day == r.Day) before = w.Totals;
        DayTotals inFile;
        for (const DayRecord& d : days)
            if (d.Day == r.Day) inFile = d.Totals;
        std::erase_if(days, [&](const DayRecord& d) { return d.Day == r.Day; });
        // The old record had to go first, since AddToDay would add to it. With 100 minutes in the
        // file, 30 of them written by this run, and 45 worked by now, the day gets 100 - 30 + 45 =
        // 115.
        AddToDay(days, r.Day, (inFile - before) + r.Totals);
    }
}

}  // namespace

DayTimeline RunTimeline() { return DayTimeline(frmMain->History, frmMain->Postponements, os().GetTickCount()); }

int32_t Today() { return static_cast<int32_t>(std::floor(os().Now())); }

int64_t TodayStart(const DayTimeline& timeline) {
    return std::max<int64_t>(0, timeline.Now() - MillisecondsOfDay(os().Now()));
}

std::vector<DayRecord> RunDays(const DayTimeline& timeline) {
    std::vector<DayRecord> days;
    int32_t day = Today();
    int64_t end = timeline.Now();
    // Walks back from now by midnights until the start is passed: 26 hours into a run, at 10:00,
    // today is 16 h to 26 h and yesterday -8 h to 16 h, which Totals cuts at 0.
    for (int64_t start = end - MillisecondsOfDay(os().Now()); end > 0; end = start, start -= DayMilliseconds, --day)
        days.push_back({day, timeline.Totals(start, end)});
    for (const DayRecord& forgotten : frmMain->DayFile.Forgotten) AddToDay(days, forgotten.Day, forgotten.Totals);
    return days;
}

void SaveDayFile() {
    std::vector<DayRecord> days;
    // Going on would replace the unread days with this run's alone.
    if (!ReadDayFile(days)) return;
    const std::vector<DayRecord> run = RunDays(RunTimeline());
    AddRun(days, run);
    const std::string text = FormatDayFile(KeepRecentDays(days, Today()));
    const DataFileSave save = frmSetup->DataFiles.Save(
        DayFileName, "每日记录文件", [&](const std::string& path) { return ReplaceFileContent(path, text); });
    if (!save.Problem.empty()) ShowFailureOnce(save.Problem, save.Icon);
    // Only a finished save moves the baseline; otherwise the next AddRun would subtract minutes
    // the file never got.
    if (save.Saved) frmMain->DayFile.Written = run;
}

std::vector<DayRecord> KeptDays() {
    std::vector<DayRecord> days;
    // After a failed read the list is empty, and the run's own days are still returned.
    ReadDayFile(days);
    AddRun(days, RunDays(RunTimeline()));
    return KeepRecentDays(days, Today());
}
