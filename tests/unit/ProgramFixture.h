// A whole program on the headless backend, in virtual time.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "app/Program.h"
#include "app/unitFrmMain.h"
#include "backend/headless/Headless.h"
#include "settings/uniSetup.h"

class ProgramTest : public ::testing::Test {
protected:
    HeadlessSystem sys;
    std::unique_ptr<TApplication> app = std::make_unique<TApplication>();

    void SetUp() override { RestartRequested = false; }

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
    size_t MessageBoxesWith(const std::string& text) const {
        size_t n = 0;
        for (const MessageBoxCall& b : sys.backend.messageBoxes) n += b.text == text;
        return n;
    }
};
