// A break that falls due while a full-screen program or a presentation runs.
#include <algorithm>

#include "ProgramFixture.h"

namespace {

constexpr uint32_t Minute = 60000;

class FullScreen : public ProgramTest {
protected:
    // The standard adult plan: the countdown opens at the 49th active tick.
    void WorkUntilTheBreakIsDue() { Work(49); }
    std::vector<ActivityEvent> HoldBacks() const {
        std::vector<ActivityEvent> found;
        for (const ActivityEvent& e : CurrentCycle())
            if (e.Kind == ActivityKind::FullScreenHoldBack) found.push_back(e);
        return found;
    }
};

TEST_F(FullScreen, WhatTheShellReportsDecidesTheHoldBack) {
    struct Case {
        UserNotificationState state;
        bool held;
    };
    const Case cases[] = {
        {UserNotificationState::Busy, true},
        {UserNotificationState::RunningD3DFullScreen, true},
        {UserNotificationState::PresentationMode, true},
        {UserNotificationState::AcceptsNotifications, false},
        {UserNotificationState::NotPresent, false},
        {UserNotificationState::QuietTime, false},
        {UserNotificationState::App, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.state));
        ProgramOnItsOwnSystem program;
        ASSERT_NO_FATAL_FAILURE(program.Start());
        program.sys.shell.notificationState = c.state;
        program.Work(49);
        EXPECT_EQ(Application->FindForm("frmBreakHint") == nullptr, c.held);
    }
}

// Another program's window of that class over that rectangle.
ExternalWindow Window(const std::string& className, const TRect& rect) {
    ExternalWindow w;
    w.className = className;
    w.rect = rect;
    return w;
}

// An ordinary window of Windows 10 and 11 over that rectangle: its resize borders, 7 pixels on the
// left, the right and the bottom, are invisible.
ExternalWindow Framed(const std::string& className, const TRect& rect) {
    ExternalWindow w = Window(className, rect);
    w.invisibleBorder = 7;
    return w;
}

// What counts is the window as it shows: its visible frame over the whole monitor.
TEST_F(FullScreen, AForegroundWindowOfAnotherProgramOverItsWholeMonitor) {
    const TRect primary{0, 0, 1024, 768}, second{-1280, 0, 0, 1024};
    struct Case {
        const char* name;
        std::vector<ExternalWindow> opened;  // one after the other: the last has the keyboard
        bool twoMonitors, held;
        bool dwm = true;  // the desktop window manager answers
    };
    const ExternalWindow player = Window("VideoPlayer", primary);
    ExternalWindow maximized = Framed("Editor", {-8, -8, 1032, 776});
    maximized.maximized = true;
    ExternalWindow desktop = Window("Progman", primary), wallpaper = Window("WorkerW", primary);
    desktop.process = wallpaper.process = 0x2F00;  // the shell's
    ExternalWindow ours = Window("Ours", primary);
    ours.ownProcess = true;
    const Case cases[] = {
        {"a borderless window over the monitor", {player}, false, true},
        {"... where the desktop window manager does not answer", {player}, false, true, false},
        {"larger than the monitor", {Window("Game", {-4, -4, 1030, 772})}, false, true},
        {"an ordinary window stretched to the edges, its invisible borders beyond them",
         {Framed("Editor", {-3, 0, 1027, 771})}, false, false},
        {"an ordinary window whose visible frame covers the monitor", {Framed("Game", {-7, 0, 1031, 775})}, false, true},
        {"over the work area only", {Window("Editor", {0, 0, 1024, 738})}, false, false},
        {"maximized where the taskbar hides itself", {maximized}, false, false},
        {"the shell's desktop", {desktop}, false, false},
        {"another window of the shell", {desktop, wallpaper}, false, false},
        {"a window of this program", {ours}, false, false},
        {"behind the window the user works in", {player, Window("Editor", {100, 100, 600, 500})}, false, false},
        {"over the second monitor", {Window("Slides", second)}, true, true},
        {"an ordinary window stretched over the second monitor", {Framed("Editor", {-1283, 0, 3, 1027})}, true, false},
        {"over half of each monitor", {Window("Slides", {-640, 0, 512, 768})}, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProgramOnItsOwnSystem program;
        program.sys.display.dwm = c.dwm;
        if (c.twoMonitors)
            program.sys.os.SetMonitors({{primary, {0, 0, 1024, 738}, true}, {second, {-1280, 0, 0, 1024}, false}});
        ASSERT_NO_FATAL_FAILURE(program.Start());
        for (const ExternalWindow& w : c.opened) program.sys.OpenWindow(w);
        program.Work(49);
        EXPECT_EQ(Application->FindForm("frmBreakHint") == nullptr, c.held);
    }
}

TEST_F(FullScreen, APresentationThatEndsMidWayHoldsTheBreakBackUntilItEnds) {
    Start();
    Work(47);
    sys.shell.notificationState = UserNotificationState::PresentationMode;
    Work(2);
    EXPECT_FALSE(FormOpen("frmBreakHint")) << "no countdown over the presentation";
    ASSERT_EQ(HoldBacks().size(), 1u);
    EXPECT_EQ(HoldBacks()[0].EndTick, 0u);
    Work(3);
    EXPECT_FALSE(FormOpen("frmBreakHint"));
    ASSERT_EQ(HoldBacks().size(), 1u) << "one event for the whole wait";
    EXPECT_EQ(HoldBacks()[0].Value, 4u) << "minutes held back so far";
    EXPECT_EQ(frmMain->AppendHistoryLine(ActivityKind::FullScreenHoldBack, HoldBacks()[0].StartTick, 0, 4)
                  .rfind("全屏程序运行,推迟休息: ", 0),
              0u);

    sys.shell.notificationState = UserNotificationState::AcceptsNotifications;
    Work(1);
    EXPECT_TRUE(FormOpen("frmBreakHint")) << "the break comes as usual once the presentation ends";
    const ActivityEvent held = HoldBacks().at(0);
    EXPECT_EQ(held.EndTick - held.StartTick, 4 * Minute);
    const std::vector<uint8_t> kinds = KindsOf(CurrentCycle());
    EXPECT_EQ(std::vector<uint8_t>(kinds.end() - 2, kinds.end()),
              (std::vector<uint8_t>{ActivityKind::FullScreenHoldBack, ActivityKind::Countdown}));
    EXPECT_NE(frmMain->AppendHistoryLine(held.Kind, held.StartTick, held.EndTick, held.Value).find(", 约0:04"),
              std::string::npos);
    Advance(Minute + 1000);  // the countdown's sixty seconds run out
    EXPECT_TRUE(FormOpen("TWForm"));
}

TEST_F(FullScreen, TheBreakComesAtTheUsersLimit) {
    Start();
    frmSetup->updMaxFullScreenDelay.UserType("5");
    sys.shell.notificationState = UserNotificationState::Busy;
    WorkUntilTheBreakIsDue();
    Work(4);
    EXPECT_FALSE(FormOpen("frmBreakHint"));
    Work(1);
    EXPECT_TRUE(FormOpen("frmBreakHint")) << "five minutes late, the full-screen program notwithstanding";
    const ActivityEvent held = HoldBacks().at(0);
    EXPECT_EQ(held.EndTick - held.StartTick, 5 * Minute);
}

TEST_F(FullScreen, SwitchedOffTheBreakDoesNotWait) {
    Start();
    frmSetup->cbxDelayBreakForFullScreen.Click();
    sys.shell.notificationState = UserNotificationState::RunningD3DFullScreen;
    WorkUntilTheBreakIsDue();
    EXPECT_TRUE(FormOpen("frmBreakHint"));
    EXPECT_TRUE(HoldBacks().empty());
}

TEST_F(FullScreen, APauseDuringTheHoldBackEndsItAndTheNextBreakMayWaitAsLong) {
    Start();
    frmSetup->updMaxFullScreenDelay.UserType("5");
    sys.shell.notificationState = UserNotificationState::PresentationMode;
    WorkUntilTheBreakIsDue();
    Work(2);
    Idle(7);
    Work(1);  // back after a pause long enough to restart the cycle
    ASSERT_EQ(HoldBacks().size(), 1u);
    EXPECT_NE(HoldBacks()[0].EndTick, 0u) << "the wait ended with the pause";
    Work(48);
    Work(5);
    EXPECT_FALSE(FormOpen("frmBreakHint")) << "a new wait of up to five minutes";
    Work(1);
    EXPECT_TRUE(FormOpen("frmBreakHint"));
}

// The hold-back's values go at the end of the last value line, where a reader of the first version
// ignores them; its files leave them at their defaults. The list of programs comes last, each name's
// blanks and characters beyond ASCII written as '%' and hexadecimal digits, and is left out when empty.
TEST_F(FullScreen, TheSettingsAreStoredAtTheEndOfTheLastLine) {
    const std::string warning =
        "\xC7\xEB\xCE\xF0\xC9\xC3\xD7\xD4\xB8\xFC\xB8\xC4\xCA\xFD\xBE\xDD\xA3\xAC\xD3\xC9\xB4\xCB\xD4\xEC\xB3\xC9\xB5"
        "\xC4\xC8\xED\xBC\xFE\xD4\xCB\xD0\xD0\xB4\xED\xCE\xF3\xA3\xAC\xBA\xF3\xB9\xFB\xD7\xD4\xB8\xBA\xA3\xA1";
    const std::string lines = "[0] 2\r\n[1] 1 30\r\n[2] 2 1 TRUE 10 TRUE 30 FALSE 0\r\n[3] FALSE\r\n"
                              "[4] 0 FALSE TRUE 24 3 32 12 200 112\r\n[5] 0 0\r\n[6] 0\r\n";
    struct Case {
        std::string lastLine;
        bool fullScreen;
        int limit;
        bool call;
        std::vector<std::string> programs;
        std::string written;
        bool errorBox = false;
    };
    const Case cases[] = {
        {"[7] TRUE FALSE", true, 30, true, {}, "[7] TRUE FALSE TRUE 30 TRUE"},
        {"[7] TRUE FALSE FALSE 90", false, 90, true, {}, "[7] TRUE FALSE FALSE 90 TRUE"},
        {"[7] FALSE TRUE true 200 false", true, 120, false, {}, "[7] FALSE TRUE TRUE 120 FALSE"},
        {"[7] TRUE FALSE TRUE 1 TRUE meeting.exe;Notes%20Pad.exe;%E4%BC%9A%E8%AE%AE.exe", true, 5, true,
         {"meeting.exe", "Notes Pad.exe", "会议.exe"}, "[7] TRUE FALSE TRUE 5 TRUE meeting.exe;Notes%20Pad.exe;%E4%BC%9A%E8%AE%AE.exe"},
        {"[7] TRUE FALSE TRUE 30 TRUE 100%25.exe;a%3bb.exe", true, 30, true, {"100%.exe", "a", "b.exe"},
         "[7] TRUE FALSE TRUE 30 TRUE 100%25.exe;a;b.exe"},
        {"[7] TRUE FALSE TRUE 30 TRUE C:%5Cx%5Cmeeting.exe", true, 30, true, {}, "[7] TRUE FALSE TRUE 30 TRUE", true},
        {"[7] TRUE FALSE TRUE 30 TRUE meeting.exe%2", true, 30, true, {}, "[7] TRUE FALSE TRUE 30 TRUE", true},
        {"[7] TRUE FALSE TRUE 30 TRUE " + std::string(300, 'n') + ".exe;" + std::string(260, 'm'), true, 30, true,
         {}, "[7] TRUE FALSE TRUE 30 TRUE", true},
        {"[7] TRUE FALSE TRUE 30 TRUE " + std::string(250, 'n') + ".exe;" + std::string(260, 'm'), true, 30, true,
         {std::string(250, 'n') + ".exe", std::string(260, 'm')},
         "[7] TRUE FALSE TRUE 30 TRUE " + std::string(250, 'n') + ".exe;" + std::string(260, 'm')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lastLine.substr(0, 80));
        ProgramOnItsOwnSystem program;
        program.sys.files.contents[ProgramFolder + "qv10cfg"] = warning + "\r\n" + lines + c.lastLine + "\r\n";
        ASSERT_NO_FATAL_FAILURE(program.Start());
        EXPECT_EQ(frmSetup->cbxDelayBreakForFullScreen.Checked(), c.fullScreen);
        EXPECT_EQ(frmSetup->updMaxFullScreenDelay.Position(), c.limit);
        EXPECT_EQ(frmSetup->cbxDelayBreakForCall.Checked(), c.call);
        EXPECT_EQ(frmSetup->DelayBreakPrograms, c.programs);
        EXPECT_EQ(frmSetup->edtDelayBreakPrograms.Text(), ProgramListText(c.programs));
        const auto& boxes = program.sys.backend.messageBoxes;
        EXPECT_EQ(std::count_if(boxes.begin(), boxes.end(),
                                [](const MessageBoxCall& b) { return b.text.find("qv10cfg") != std::string::npos; }),
                  c.errorBox ? 1 : 0);
        EndProgram();
        EXPECT_EQ(program.sys.files.contents.at(ProgramFolder + "qv10cfg"), warning + "\r\n" + lines + c.written + "\r\n");
    }
}

}  // namespace
