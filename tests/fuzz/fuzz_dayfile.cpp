// Fuzzes the reading of the day file qv10hist. The input is the file the program finds when it
// starts; the program starts on the headless system and ends, adding its run to the file.
// Checked: the saved file holds at most the kept days, each a real date and none twice, newest
// first; it reads back to the same text; and a second run on it saves it unchanged (the save is a
// fixed point).
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/Program.h"
#include "app/unitFrmMain.h"
#include "backend/headless/Headless.h"
#include "stats/DayRecords.h"

namespace {

[[noreturn]] void Fail(const std::string& what) {
    std::fprintf(stderr, "check failed: %s\n", what.c_str());
    std::abort();
}

// Starts the program with `file` as its day file, ends it, and gives the day file it saved.
std::string StartAndEnd(const std::string& file) {
    HeadlessSystem sys;
    TApplication app;
    sys.files.contents[ProgramFolder + "qv10hist"] = file;
    if (!CreateProgramWindows()) Fail("the program did not start");
    app.Run();
    sys.backend.Pump();
    app.DestroyForms();
    const auto saved = sys.files.contents.find(ProgramFolder + "qv10hist");
    if (saved == sys.files.contents.end()) Fail("no day file saved");
    return saved->second;
}

void CheckDays(const std::string& saved) {
    const std::vector<DayRecord> days = ParseDayFile(saved);
    if (days.size() > static_cast<size_t>(KeptDayCount)) Fail("more days than are kept");
    for (size_t i = 0; i < days.size(); ++i) {
        int32_t day = 0;
        if (!ParseDayText(DayText(days[i].Day), day) || day != days[i].Day) Fail("no date: " + DayText(days[i].Day));
        if (i > 0 && days[i].Day >= days[i - 1].Day) Fail("days not newest first, or twice:\n" + saved);
    }
    if (FormatDayFile(days) != saved) Fail("the saved file does not read back to its own text:\n" + saved);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string first = StartAndEnd(std::string(reinterpret_cast<const char*>(data), size));
    CheckDays(first);
    const std::string second = StartAndEnd(first);
    if (second != first) Fail("a second run changed the saved file:\n" + first + "---\n" + second);
    return 0;
}
