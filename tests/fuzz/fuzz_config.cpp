// Fuzzes the reading of the settings file qv10cfg by the whole program. The input is the file the
// program finds when it starts; the program starts on the headless system, reads it, and saves it
// again when it ends. Checked: the settings after the start are exactly those the file's format
// gives (ConfigOracle.h), with the plan it names in force and the scheduler's first cycle of that
// plan; the saved file is the settings in force, reads without an error, and reads back to the same
// settings. fuzz_config_reader checks the reader itself, many times faster.
#include <cstdint>
#include <string>

#include "ConfigOracle.h"
#include "app/Program.h"

namespace {

struct Reading {
    std::string settings;  // the settings in force after the reading, as the file would hold them
    std::string saved;     // the file the program saved when it ended
};

// Starts the program with `file` as its settings file, checks what it read against what the file
// gives, and ends it.
Reading StartAndEnd(const std::string& what, const std::string& file, const config::Expected& expected) {
    HeadlessSystem sys;
    TApplication app;
    sys.files.contents[ProgramFolder + ConfigFileName] = file;
    if (!CreateProgramWindows()) Fail("the program did not start");
    app.Run();
    sys.backend.Pump();
    config::CheckReading(what, file, expected, *frmSetup, config::BoxesWith(sys, config::LaptopReminder),
                         config::ErrorBoxes(sys));
    if (frmMain->CycleMinutes != frmSetup->PlanInForce().BreakInterval - 1)
        Fail(what + ": the first cycle is not the plan's:\n" + file);
    Reading reading;
    reading.settings = frmSetup->ConfigText();
    app.DestroyForms();
    const auto saved = sys.files.contents.find(ProgramFolder + ConfigFileName);
    if (saved == sys.files.contents.end()) Fail("no file saved");
    reading.saved = saved->second;
    return reading;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string file(reinterpret_cast<const char*>(data), size);
    config::Expected expected = config::Read(file);
    const Reading first = StartAndEnd("the file", file, expected);
    if (first.saved != first.settings) Fail("the saved file is not the settings in force");
    expected.errorBox = false;
    const Reading second = StartAndEnd("the saved file", first.saved, expected);
    if (second.settings != first.settings)
        Fail("the saved file reads back to other settings:\n" + first.settings + "---\n" + second.settings);
    return 0;
}
