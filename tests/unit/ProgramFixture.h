// A whole program on the headless backend, in virtual time.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <memory>

#include "app/Program.h"
#include "app/unitFrmMain.h"
#include "backend/headless/Headless.h"
#include "settings/uniSetup.h"

// The files of the tests' file tables are the fuzzers' first inputs: tests/fuzz/run.sh has them
// written into the folder QV_FUZZ_SEEDS names.
inline void KeepAsSeed(std::string name, const std::string& content) {
    const char* folder = std::getenv("QV_FUZZ_SEEDS");
    if (!folder) return;
    std::replace(name.begin(), name.end(), ' ', '-');
    std::ofstream(std::string(folder) + "/" + name, std::ios::binary) << content;
}

// The program on a simulated system of its own, started from its working directory (C:\Quorvel
// unless the test moves it): what every test of ProgramTest runs, and what a case of a table that
// needs a program of its own makes for itself:
//     ProgramOnItsOwnSystem program;
//     program.sys.files.contents["qv10cfg"] = ...;   // the system as the case has it
//     ASSERT_NO_FATAL_FAILURE(program.Start());
// The system takes over os() from any other until it goes; the program's windows go first.
struct ProgramOnItsOwnSystem {
    HeadlessSystem sys;
    std::unique_ptr<TApplication> app = std::make_unique<TApplication>();

    ProgramOnItsOwnSystem() { RestartRequested = false; }

    // The directory the program is started from, which exists.
    void SetWorkingDirectory(const std::string& directory) {
        sys.files.currentDirectory = directory;
        sys.files.folders.insert(directory);
    }
    // Starts the program as the entry does, up to the message loop.
    void Start() {
        ASSERT_TRUE(CreateProgramWindows());
        Application->Run();
        sys.backend.Pump();
    }

    void Advance(uint64_t ms) { sys.backend.Advance(ms); }
    // Minutes in which the user works: some input in the middle of each minute.
    void Work(int minutes) {
        for (int i = 0; i < minutes; ++i) {
            Advance(30000);
            sys.os.UserInput();
            Advance(30000);
        }
    }
    // Minutes without any input.
    void Idle(int minutes) { Advance(static_cast<uint64_t>(minutes) * 60000); }

    const ActivityCycle& CurrentCycle() const { return frmMain->History.back(); }
    std::vector<uint8_t> KindsOf(const ActivityCycle& cycle) const {
        std::vector<uint8_t> kinds;
        for (const ActivityEvent& e : cycle) kinds.push_back(e.Kind);
        return kinds;
    }
    bool FormOpen(const std::string& name) const { return Application->FindForm(name) != nullptr; }
    // The user opens the settings window from the tray menu, once the welcome picture over it has
    // gone, and picks the page that holds the control.
    void ShowSettingsPageOf(const TControl& control) {
        while (frmMain->IsWindowVisible()) Advance(500);
        frmMain->NSetup.Click();
        const TControl* c = &control;
        while (c && !dynamic_cast<const TTabSheet*>(c)) c = c->Parent();
        if (c) frmSetup->PageControl1.SetActivePageIndex(static_cast<const TTabSheet*>(c)->PageIndex());
    }
    // ... and clicks the control.
    void ClickInSettings(const TControl& control) {
        ShowSettingsPageOf(control);
        sys.Click(control);
    }
    // The notification area's icons, by their tips.
    std::vector<std::string> TrayIcons() const {
        std::vector<std::string> tips;
        for (const NotifyIconData& icon : sys.shell.trayIcons) tips.push_back(icon.tip);
        return tips;
    }
    size_t MessageBoxesWith(const std::string& text) const {
        size_t n = 0;
        for (const MessageBoxCall& b : sys.backend.messageBoxes) n += b.text == text;
        return n;
    }
};

class ProgramTest : public ::testing::Test, protected ProgramOnItsOwnSystem {};
