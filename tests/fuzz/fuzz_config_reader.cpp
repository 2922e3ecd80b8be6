// Fuzzes the settings reader on a program started once per process, thousands of inputs a second.
// Each input is read as the program reads qv10cfg when it starts, twice over:
// - as the file itself: the settings must be exactly those the file's format gives (ConfigOracle.h),
//   with the plan it names in force; the file the program would save then reads back to the same
//   settings without an error, and saves to the same text;
// - as the choices of a generator that writes a file from random settings: the settings read must
//   be exactly those written (or their bounds).
#include <cstdint>
#include <string>

#include "ConfigOracle.h"
#include "app/Program.h"

namespace {

// The program, started once; it ends with the process.
struct Program {
    HeadlessSystem sys;
    TApplication app;
    std::string defaults;  // the file of the default settings
    Program() {
        if (!CreateProgramWindows()) Fail("the program did not start");
        app.Run();
        sys.backend.Pump();
        defaults = frmSetup->ConfigText();
    }
};

Program& TheProgram() {
    static Program* program = new Program;
    return *program;
}

// The settings window reads `file` as it does when the program starts: its settings at their
// defaults, the wave strength read within the form's range, and the plan the file names put in
// force (the same steps as the window's creation, which fuzz_config runs whole).
void ReadAsAtStart(Program& p, const std::string& file) {
    TfrmSetup& s = *frmSetup;
    // The default file leaves the list of programs out (it is empty): the list starts empty.
    s.DelayBreakPrograms.clear();
    s.edtDelayBreakPrograms.SetText("");
    for (const std::string* content : {static_cast<const std::string*>(&p.defaults), &file}) {
        p.sys.backend.messageBoxes.clear();
        p.sys.files.contents[ProgramFolder + ConfigFileName] = *content;
        s.updMoiseStrenth.SetMax(150);
        s.LoadConfig();
    }
    if (s.cbxBreakPlanPreSet.ItemIndex() < 0) s.cbxBreakPlanPreSet.SetItemIndex(2);
    s.cbxBreakPlanPreSetSelect(nullptr);
    s.MakeSelectedPlanActive();
    s.updFadeInSpeedClick(nullptr, btNext);
    p.sys.backend.Pump();
}

void ReadAndCheck(Program& p, const std::string& what, const std::string& file, const config::Expected& expected) {
    ReadAsAtStart(p, file);
    config::CheckReading(what, file, expected, *frmSetup, config::BoxesWith(p.sys, config::LaptopReminder),
                         config::ErrorBoxes(p.sys));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Program& p = TheProgram();
    const std::string file(reinterpret_cast<const char*>(data), size);
    const config::Expected expected = config::Read(file);
    ReadAndCheck(p, "the file", file, expected);

    const std::string saved = frmSetup->ConfigText();
    config::Expected again = expected;
    again.errorBox = false;
    if (config::Read(saved).values != expected.values) Fail("the saved file holds other settings:\n" + saved);
    ReadAndCheck(p, "the saved file", saved, again);
    if (frmSetup->ConfigText() != saved) Fail("the saved file saves as another text:\n" + saved);

    Choices choices(data, size);
    const config::Generated generated = config::Generate(choices);
    ReadAndCheck(p, "a generated file", generated.file, generated.expected);
    return 0;
}
