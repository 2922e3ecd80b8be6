// Fuzzes the reading of the day file qv10hist by the whole program. The input is the file the
// program finds when it starts; the program starts on the headless system and ends at once, saving
// the file again. Checked: the saved file holds exactly the days the file's format gives
// (DayFileOracle.h) of the part the program reads (64 KiB, without a line the limit cuts), with
// the days older than the kept ones gone; it is written in the program's own
// form; and a second run on it saves it unchanged. fuzz_dayfile_reader checks the reader itself,
// many times faster.
#include <cmath>
#include <cstdint>
#include <string>

#include "DayFileOracle.h"
#include "app/Program.h"
#include "app/unitFrmMain.h"
#include "backend/headless/Headless.h"

namespace {

// Starts the program with `file` as its day file, ends it, and gives the day file it saved and the
// day it ran on.
std::string StartAndEnd(const std::string& file, int32_t& today) {
    HeadlessSystem sys;
    TApplication app;
    sys.files.contents[ProgramFolder + DayFileName] = file;
    if (!CreateProgramWindows()) Fail("the program did not start");
    app.Run();
    sys.backend.Pump();
    today = static_cast<int32_t>(std::floor(sys.os.Now()));
    app.DestroyForms();
    const auto saved = sys.files.contents.find(ProgramFolder + DayFileName);
    if (saved == sys.files.contents.end()) Fail("no day file saved");
    return saved->second;
}

// The days the program should save: those of the part of the file it reads, without the days that
// are no longer kept. The run lasts no time, so it adds no day.
std::vector<DayRecord> ExpectedDays(const std::string& file, int32_t today) {
    std::string read = file.substr(0, DayFileReadLimit);
    if (read.size() == DayFileReadLimit) read.erase(read.rfind('\n') + 1);
    std::vector<DayRecord> days = dayfile::Read(read);
    std::erase_if(days, [&](const DayRecord& d) { return d.Day <= today - static_cast<int32_t>(dayfile::Kept); });
    if (days.size() > dayfile::Kept) days.resize(dayfile::Kept);
    return days;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string file(reinterpret_cast<const char*>(data), size);
    int32_t today = 0;
    const std::string first = StartAndEnd(file, today);
    const std::vector<DayRecord> expected = ExpectedDays(file, today);
    if (dayfile::Read(first) != expected)
        Fail("the saved file holds\n" + dayfile::Listing(dayfile::Read(first)) + "instead of\n" + dayfile::Listing(expected));
    if (FormatDayFile(ParseDayFile(first)) != first) Fail("the saved file is not in the program's form:\n" + first);
    const std::string second = StartAndEnd(first, today);
    if (second != first) Fail("a second run changed the saved file:\n" + first + "---\n" + second);
    return 0;
}
