// Fuzzes the day file's reader and writer directly, thousands of inputs a second. Each input is
// used twice:
// - as a file: its records must be exactly those its format gives (DayFileOracle.h): real dates of
//   their range, newest first, each once, at most the kept days; written out, they read back the same;
// - as the choices of a generator that writes a file from random days: it must read back to exactly
//   those days.
#include <cstdint>
#include <string>
#include <string_view>

#include "DayFileOracle.h"

namespace {

void Check(const std::string& what, std::string_view file, const std::vector<DayRecord>& records,
           const std::vector<DayRecord>& expected) {
    if (records != expected)
        Fail(what + " reads as\n" + dayfile::Listing(records) + "instead of\n" + dayfile::Listing(expected) + "from\n" +
             std::string(file.substr(0, 4096)));
    static const int32_t first = dayfile::DayNumber(1900, 1, 1), last = dayfile::DayNumber(9999, 12, 31);
    if (records.size() > dayfile::Kept) Fail(what + ": more days than are kept");
    for (size_t i = 0; i < records.size(); ++i) {
        if (records[i].Day < first || records[i].Day > last) Fail(what + ": a day out of range: " + std::to_string(records[i].Day));
        if (i > 0 && records[i].Day >= records[i - 1].Day) Fail(what + ": days not newest first, or twice");
    }
    const std::string written = FormatDayFile(records);
    if (ParseDayFile(written) != records || dayfile::Read(written) != records)
        Fail(what + ": the records written do not read back:\n" + written.substr(0, 4096));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view file(reinterpret_cast<const char*>(data), size);
    Check("the file", file, ParseDayFile(file), dayfile::Read(file));

    Choices choices(data, size);
    const dayfile::Generated generated = dayfile::Generate(choices);
    Check("a generated file", generated.file, ParseDayFile(generated.file), generated.records);
    return 0;
}
