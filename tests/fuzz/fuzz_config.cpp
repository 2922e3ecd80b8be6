// Fuzzes the reading of the settings file qv10cfg. The input is the file the program finds when it
// starts; the program starts on the headless system, reads it, and saves it again when it ends.
// Checked: every setting read lies inside its control's range, the saved file reads without an
// error, and it reads back to exactly the settings of the first read (the save is a fixed point).
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/Program.h"
#include "app/unitFrmMain.h"
#include "backend/headless/Headless.h"
#include "settings/uniSetup.h"

namespace {

[[noreturn]] void Fail(const std::string& what) {
    std::fprintf(stderr, "check failed: %s\n", what.c_str());
    std::abort();
}

void CheckRange(const std::string& name, int value, int min, int max) {
    if (value < min || value > max)
        Fail(name + " is " + std::to_string(value) + ", outside " + std::to_string(min) + ".." + std::to_string(max));
}

// Every numeric control of a window and of the groups and pages inside it holds a value in its range.
void CheckRanges(const TWinControl& parent) {
    for (const TControl* c : parent.Controls()) {
        if (auto* upDown = dynamic_cast<const TUpDown*>(c))
            CheckRange(c->Name(), upDown->Position(), upDown->Min(), upDown->Max());
        else if (auto* bar = dynamic_cast<const TScrollBar*>(c))
            CheckRange(c->Name(), bar->Position(), bar->Min(), bar->Max());
        else if (auto* list = dynamic_cast<const TListControl*>(c))
            CheckRange(c->Name(), list->ItemIndex(), -1, list->ItemCount() - 1);
        if (auto* container = dynamic_cast<const TWinControl*>(c)) CheckRanges(*container);
    }
}

struct Reading {
    std::string settings;  // the settings in force after the reading, as the file would hold them
    std::string saved;     // the file the program saved when it ended
    bool errors = false;   // an error box was shown
};

// Starts the program with `file` as its settings file, takes what it read, and ends it.
Reading StartAndEnd(const std::string& file) {
    HeadlessSystem sys;
    TApplication app;
    sys.files.contents[ProgramFolder + "qv10cfg"] = file;
    if (!CreateProgramWindows()) Fail("the program did not start");
    app.Run();
    sys.backend.Pump();
    Reading reading;
    reading.settings = frmSetup->ConfigText();
    CheckRanges(*frmSetup);
    CheckRange("the slogan font size", frmSetup->FontDialog1.Font().Size(), 6, 144);
    CheckRange("the minutes of the cycle", frmMain->CycleMinutes, 1, frmSetup->PlanInForce().BreakInterval - 1);
    for (const MessageBoxCall& box : sys.backend.messageBoxes) reading.errors |= (box.flags & MB_ICONERROR) != 0;
    app.DestroyForms();
    const auto saved = sys.files.contents.find(ProgramFolder + "qv10cfg");
    if (saved == sys.files.contents.end()) Fail("no file saved");
    reading.saved = saved->second;
    return reading;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const Reading first = StartAndEnd(std::string(reinterpret_cast<const char*>(data), size));
    if (first.saved != first.settings) Fail("the saved file is not the settings in force");
    const Reading second = StartAndEnd(first.saved);
    if (second.errors) Fail("the saved file reads with an error:\n" + first.saved);
    if (second.settings != first.settings)
        Fail("the saved file reads back to other settings:\n" + first.settings + "---\n" + second.settings);
    return 0;
}
