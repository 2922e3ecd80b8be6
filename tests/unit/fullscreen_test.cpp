// A break that falls due while a full-screen program or a presentation runs.
#include "ProgramFixture.h"

namespace {

// Tick counts are in milliseconds, so a difference of two ticks can be compared with a multiple of
// this.
constexpr uint32_t Minute = 60000;

class FullScreen : public ProgramTest {
protected:
    // The standard adult plan: the countdown opens at the 49th active tick.
    void WorkUntilTheBreakIsDue() { Work(49); }
    // Filters the current cycle in the order of recording and returns copies. A kept result does
    // not follow later changes to an event, so the tests call this again after more work.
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
    // Each state gets a program and a system of its own, otherwise a hold-back or an open
    // countdown would carry over into the next case.
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.state));
        ProgramOnItsOwnSystem program;
        // A fatal failure inside Start would only return from Start. The wrapper ends the test
        // too, before it goes on with a program that is not running.
        ASSERT_NO_FATAL_FAILURE(program.Start());
        program.sys.shell.notificationState = c.state;
        program.Work(49);
        EXPECT_EQ(Application->FindForm("frmBreakHint") == nullptr, c.held);
    }
}

// Another program's window of that class over that rectangle.
ExternalWindow Window(const std::string& className, const TRect& rect) {
    // Fields not set here keep their defaults. The cases set maximized, process or ownProcess on
    // the returned copy where they matter.
    ExternalWindow w;
    w.className = className;
    w.rect = rect;
    return w;
}

TEST_F(FullScreen, AForegroundWindowOfAnotherProgramOverItsWholeMonitor) {
    // The second monitor lies to the left of the primary one, so its x coordinates run from -1280
    // to 0.
    const TRect primary{0, 0, 1024, 768}, second{-1280, 0, 0, 1024};
    struct Case {
        const char* name;
        std::vector<ExternalWindow> opened;  // one after the other: the last has the keyboard
        bool twoMonitors, held;
    };
    const ExternalWindow player = Window("VideoPlayer", primary);
    // The rectangle reaches 8 pixels past the 1024 by 768 monitor on each side, so it covers the
    // monitor completely. The maximized flag has to keep it from counting as full-screen.
    ExternalWindow maximized = Window("Editor", {-8, -8, 1032, 776});
    maximized.maximized = true;
    ExternalWindow desktop = Window("Progman", primary), wallpaper = Window("WorkerW", primary);
    desktop.process = wallpaper.process = 0x2F00;  // the shell's
    ExternalWindow ours = Window("Ours", primary);
    ours.ownProcess = true;
    // The window over half of each monitor is 1152 by 768, at least as large as the primary
    // monitor, yet it covers neither one whole. Comparing sizes would hold the break back wrongly;
    // the edges have to be compared with one monitor.
    const Case cases[] = {
        {"a borderless window over the monitor", {player}, false, true},
        {"larger than the monitor", {Window("Game", {-4, -4, 1030, 772})}, false, true},
        {"over the work area only", {Window("Editor", {0, 0, 1024, 738})}, false, false},
        {"maximized where the taskbar hides itself", {maximized}, false, false},
        {"the shell's desktop", {desktop}, false, false},
        {"another window of the shell", {desktop, wallpaper}, false, false},
        {"a window of this program", {ours}, false, false},
        {"behind the window the user works in", {player, Window("Editor", {100, 100, 600, 500})}, false, false},
        {"over the second monitor", {Window("Slides", second)}, true, true},
        {"over half of each monitor", {Window("Slides", {-640, 0, 512, 768})}, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProgramOnItsOwnSystem program;
        if (c.twoMonitors)
            program.sys.os.SetMonitors({{primary, {0, 0, 1024, 738}, true}, {second, {-1280, 0, 0, 1024}, false}});
        ASSERT_NO_FATAL_FAILURE(program.Start());
        // The order matters: with the player opened first and the editor second, the editor is in
        // front and the player no longer holds the break back.
        for (const ExternalWindow& w : c.opened) program.sys.OpenWindow(w);
        program.Work(49);
        EXPECT_EQ(Application->FindForm("frmBreakHint") == nullptr, c.held);
    }
}

TEST_F(FullScreen, APresentationThatEndsMidWayHoldsTheBreakBackUntilItEnds) {
    Start();
    Work(47);
    // The presentation begins after tick 47, so it is already running when the break falls due on
    // the second of the next two ticks.
    sys.shell.notificationState = UserNotificationState::PresentationMode;
    Work(2);
    EXPECT_FALSE(FormOpen("frmBreakHint")) << "no countdown over the presentation";
    ASSERT_EQ(HoldBacks().size(), 1u);
    // An end tick of 0 marks an event that is still open.
    EXPECT_EQ(HoldBacks()[0].EndTick, 0u);
    Work(3);
    EXPECT_FALSE(FormOpen("frmBreakHint"));
    ASSERT_EQ(HoldBacks().size(), 1u) << "one event for the whole wait";
    // The tick on which the break fell due counts as the first minute: ticks 49, 50, 51 and 52
    // make 4.
    EXPECT_EQ(HoldBacks()[0].Value, 4u) << "minutes held back so far";
    // With position 0, rfind looks only at the start of the line, so a result of 0 means that the
    // line begins with this text.
    EXPECT_EQ(frmMain->AppendHistoryLine(ActivityKind::FullScreenHoldBack, HoldBacks()[0].StartTick, 0, 4)
                  .rfind("全屏程序运行,推迟休息: ", 0),
              0u);

    sys.shell.notificationState = UserNotificationState::AcceptsNotifications;
    Work(1);
    EXPECT_TRUE(FormOpen("frmBreakHint")) << "the break comes as usual once the presentation ends";
    const ActivityEvent held = HoldBacks().at(0);
    // The wait opened at tick 49 and closed at tick 53, which is 4 minutes.
    EXPECT_EQ(held.EndTick - held.StartTick, 4 * Minute);
    const std::vector<uint8_t> kinds = KindsOf(CurrentCycle());
    // The wait and the countdown are neighbours: the ticks in between recorded no event of their
    // own.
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
    // The break is due at tick 49 and still held at tick 53, four minutes late. Tick 54 reaches
    // the limit of 5 although the shell still reports Busy.
    Work(4);
    EXPECT_FALSE(FormOpen("frmBreakHint"));
    Work(1);
    EXPECT_TRUE(FormOpen("frmBreakHint")) << "five minutes late, the full-screen program notwithstanding";
    const ActivityEvent held = HoldBacks().at(0);
    EXPECT_EQ(held.EndTick - held.StartTick, 5 * Minute);
}

TEST_F(FullScreen, SwitchedOffTheBreakDoesNotWait) {
    Start();
    // The switch is on by default, so one click turns it off.
    frmSetup->cbxDelayBreakForFullScreen.Click();
    EXPECT_FALSE(frmSetup->updMaxFullScreenDelay.Enabled()) << "the limit goes grey with its switch";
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
    // The restart after the pause leaves the ended wait in the cycle that HoldBacks reads, so it
    // is still found here.
    ASSERT_EQ(HoldBacks().size(), 1u);
    EXPECT_NE(HoldBacks()[0].EndTick, 0u) << "the wait ended with the pause";
    // The tick of the return restarts the count and is not part of it. After these 48 ticks, the
    // first of the next five is the 49th and opens the new wait; the other four are held, and one
    // more reaches the full 5 minutes.
    Work(48);
    Work(5);
    EXPECT_FALSE(FormOpen("frmBreakHint")) << "a new wait of up to five minutes";
    Work(1);
    EXPECT_TRUE(FormOpen("frmBreakHint"));
}

// The two values go at the end of the last value line, where a reader of the first version
// ignores them; its files leave them at their defaults.
TEST_F(FullScreen, TheSettingsAreStoredAtTheEndOfTheLastLine) {
    const std::string warning =
        "\xC7\xEB\xCE\xF0\xC9\xC3\xD7\xD4\xB8\xFC\xB8\xC4\xCA\xFD\xBE\xDD\xA3\xAC\xD3\xC9\xB4\xCB\xD4\xEC\xB3\xC9\xB5"
        "\xC4\xC8\xED\xBC\xFE\xD4\xCB\xD0\xD0\xB4\xED\xCE\xF3\xA3\xAC\xBA\xF3\xB9\xFB\xD7\xD4\xB8\xBA\xA3\xA1";
    const std::string lines = "[0] 2\r\n[1] 1 30\r\n[2] 2 1 TRUE 10 TRUE 30 FALSE 0\r\n[3] FALSE\r\n"
                              "[4] 0 FALSE TRUE 24 3 32 12 200 112\r\n[5] 0 0\r\n[6] 0\r\n";
    struct Case {
        const char* lastLine;
        bool on;
        int limit;
        const char* written;
    };
    // Missing values give the defaults, on and 30 minutes. A limit outside 5 to 120 is moved to
    // the nearer bound, so 200 becomes 120 and 1 becomes 5, and a lower-case true is read and
    // written back as TRUE.
    const Case cases[] = {
        {"[7] TRUE FALSE", true, 30, "[7] TRUE FALSE TRUE 30"},
        {"[7] TRUE FALSE FALSE 90", false, 90, "[7] TRUE FALSE FALSE 90"},
        {"[7] FALSE TRUE true 200", true, 120, "[7] FALSE TRUE TRUE 120"},
        {"[7] TRUE FALSE TRUE 1", true, 5, "[7] TRUE FALSE TRUE 5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lastLine);
        ProgramOnItsOwnSystem program;
        // The file has to be there before Start, which loads the settings from it.
        program.sys.files.contents[ProgramFolder + "qv10cfg"] = warning + "\r\n" + lines + c.lastLine + "\r\n";
        ASSERT_NO_FATAL_FAILURE(program.Start());
        EXPECT_EQ(frmSetup->cbxDelayBreakForFullScreen.Checked(), c.on);
        EXPECT_EQ(frmSetup->updMaxFullScreenDelay.Position(), c.limit);
        EXPECT_EQ(frmSetup->updMaxFullScreenDelay.Enabled(), c.on);
        // The controls are checked while the program runs; the file is compared after its end,
        // when the corrected values have been written. The other lines must come back unchanged.
        EndProgram();
        EXPECT_EQ(program.sys.files.contents.at(ProgramFolder + "qv10cfg"), warning + "\r\n" + lines + c.written + "\r\n");
    }
}

}  // namespace
