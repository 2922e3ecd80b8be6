// The break scheduler, driven minute by minute in virtual time.
#include "breakscreen/Transparent_Window.h"
#include "countdown/uniBreakHint.h"
#include "notices/uniHintSmallWindow.h"
#include "notices/uniRemindWindowCenter.h"
#include "ProgramFixture.h"
#include "toolkit/SysUtils.h"

namespace {

class Scheduler : public ProgramTest {
protected:
    // How many corner notices slid in so far, and what the last one showed.
    size_t CornerNotices() const {
        // The recorded animation calls are counted and not the open windows, because a notice
        // closes itself after ten seconds and would be gone by the time a test looks.
        return static_cast<size_t>(std::count(sys.backend.windowCalls.begin(), sys.backend.windowCalls.end(),
                                              "frmHintSmallWindow.AnimateWindow(2500,8)"));
    }
    // Looks at the current cycle alone: events from before the last break belong to earlier
    // entries of the history.
    std::vector<ActivityEvent> EventsOf(uint8_t kind) const {
        std::vector<ActivityEvent> found;
        for (const ActivityEvent& e : CurrentCycle())
            if (e.Kind == kind) found.push_back(e);
        return found;
    }
};

TEST_F(Scheduler, AStandardCycleFromStartToTheBreak) {
    Start();
    EXPECT_EQ(frmMain->CycleMinutes, 49);
    EXPECT_TRUE(frmMain->DetectPauseTimer.Enabled());

    Work(1);
    EXPECT_EQ(CornerNotices(), 1u) << "the next break is announced at the first tick";
    ASSERT_NE(frmHintSmallWindow, nullptr);
    EXPECT_EQ(frmHintSmallWindow->Title, "Quorvel休息提示");
    EXPECT_EQ(frmHintSmallWindow->Caption2, "下次休息时间");
    // The start is at 9:00. The cycle takes 49 minutes and the countdown one more, which makes
    // 9:50.
    EXPECT_EQ(frmHintSmallWindow->Value, "9:50:00") << "the break window is due 50 minutes after the start";
    Advance(10000);
    EXPECT_FALSE(FormOpen("frmHintSmallWindow")) << "the notice closes itself after ten seconds";
    // The ten seconds above and the fifty below make up the second minute. The input between them
    // makes its tick an active one.
    sys.os.UserInput();
    Advance(50000);  // the second tick

    std::vector<std::string> minutesLeft;
    for (int tick = 3; tick <= 48; ++tick) {
        const size_t before = CornerNotices();
        Work(1);
        // The notice window is read when the count has grown, which means that it has just opened;
        // at other ticks it may be closed and its pointer null.
        if (CornerNotices() > before) minutesLeft.push_back(frmHintSmallWindow->Value);
    }
    // The minutes left are 49 minus the tick: ticks 44 to 47 give 5, 4, 3 and 2. Tick 48 leaves
    // one minute and shows no notice.
    EXPECT_EQ(minutesLeft, (std::vector<std::string>{"5 分钟", "4 分钟", "3 分钟", "2 分钟"}));
    EXPECT_FALSE(FormOpen("frmBreakHint"));

    Work(1);  // the 49th active tick
    EXPECT_TRUE(FormOpen("frmBreakHint"));
    EXPECT_EQ(frmMain->BreakStage, CycleStage::CountdownOpen);
    // The minute tick stands still during the countdown, and the commands that could open a second
    // countdown or break are disabled until it is over.
    EXPECT_FALSE(frmMain->DetectPauseTimer.Enabled());
    EXPECT_FALSE(frmMain->NBreakNow.Enabled());
    EXPECT_FALSE(frmMain->NBreakDemo.Enabled());
    EXPECT_FALSE(frmSetup->btnPreviewHintForm.Enabled());
    EXPECT_EQ(KindsOf(CurrentCycle()), (std::vector<uint8_t>{ActivityKind::ProgramStart, ActivityKind::Countdown}));

    frmMain->NHintSmallWindow.Click();
    // Five are the first announcement and the four notices of minutes left, so the click has added
    // none.
    EXPECT_EQ(CornerNotices(), 5u) << "\"最新提示...\" does nothing during a countdown";

    // The countdown lasts 60 seconds; the extra second lets the break window open after it.
    Advance(61000);
    EXPECT_FALSE(FormOpen("frmBreakHint"));
    EXPECT_TRUE(FormOpen("TWForm"));
    EXPECT_EQ(frmMain->BreakStage, CycleStage::BreakOpen);
    EXPECT_EQ(CurrentCycle().back().Kind, ActivityKind::ScheduledBreak);
    EXPECT_TRUE(frmMain->DetectPauseTimer.Enabled()) << "the minute tick goes on during the break";
    EXPECT_EQ(frmMain->CycleMinutes, 0);
}

struct IdleCase {
    // The row selects how often the user operates the computer. Each row has its own factors for 1
    // to 4 idle minutes, and the credit is idle minutes × factor × 8, rounded: row 0 with 3
    // minutes gives 3 × 0.8 × 8 = 19.2, so 19.
    int row;
    int idle;
    int credit;
};

TEST_F(Scheduler, ShortIdleStretchesAreCreditedByFrequency) {
    const IdleCase cases[] = {
        {0, 1, 2}, {0, 2, 7}, {0, 3, 19}, {0, 4, 32},  // 0.25 0.45 0.8 1.0 × 8
        {1, 1, 1}, {1, 2, 5}, {1, 3, 16}, {1, 4, 29},  // 0.1 0.3 0.65 0.9 × 8
        {2, 1, 0}, {2, 2, 2}, {2, 3, 12}, {2, 4, 26},  // 0.05 0.15 0.5 0.8 × 8
    };
    for (const IdleCase& c : cases) {
        SCOPED_TRACE("row " + std::to_string(c.row) + ", " + std::to_string(c.idle) + " idle minutes");
        ProgramOnItsOwnSystem program;
        ASSERT_NO_FATAL_FAILURE(program.Start());
        frmSetup->cbxFrequencyOfPCOperation.SetItemIndex(c.row);
        frmSetup->updSCR.SetPosition(20);  // no screensaver in the way
        program.Work(30);
        // The tick of the last input is kept before the idle minutes, since the idle event has to
        // begin there and not at the first tick that noticed the silence.
        const uint32_t lastInput = program.sys.input.lastTick;
        program.sys.backend.AdvanceMinutes(static_cast<uint64_t>(c.idle));
        EXPECT_EQ(frmMain->IdleMinutes, c.idle);
        program.Work(1);
        const ActivityCycle& cycle = frmMain->History.back();
        ASSERT_GE(cycle.size(), 2u);
        EXPECT_EQ(cycle[1].Kind, ActivityKind::IdleStretch);
        EXPECT_EQ(cycle[1].StartTick, lastInput);
        // The stretch ends after the whole idle minutes, before the minute of the return tick.
        EXPECT_EQ(cycle[1].EndTick, lastInput + c.idle * 60000u);
        EXPECT_EQ(frmMain->IdleMinutes, 0);
        if (c.credit == 0) {
            EXPECT_EQ(cycle.size(), 2u) << "no credit, no cycle restart";
            // The minutes simply run on: 1 × 0.05 × 8 = 0.4 rounds to 0, and 30 + 1 + 1 = 32
            // minutes stay counted as worked.
            EXPECT_EQ(frmMain->WorkedMinutes, 30 + c.idle + 1);
            continue;
        }
        ASSERT_EQ(cycle.size(), 3u);
        EXPECT_EQ(cycle[2].Kind, ActivityKind::IdleCredit);
        EXPECT_EQ(cycle[2].Value, c.credit);
        // For row 0 and 3 idle minutes, 34 minutes have gone, 15 are left, and the credit of 19
        // makes a new cycle of 34.
        EXPECT_EQ(frmMain->CycleMinutes, 49 - (30 + c.idle + 1) + c.credit) << "the minutes left plus the credit";
        EXPECT_EQ(frmMain->WorkedMinutes, 0);
    }
}

using IdleCompensation = ProgramTest;

TEST_F(IdleCompensation, RoundsTheExactProductHalvesToEven) {
    Start();
    struct Case {
        int row, idle, multiplier, credit;
    };
    // The factors are binary fractions, so a product that looks like a half may lie beside it. 2 ×
    // 0.45 × 5 is just above 4.5 and gives 5; 2 × 0.15 × 5 is just below 1.5 and gives 1. With
    // 0.25 the halves are exact and go to the even number: both 1.5 and 2.5 become 2.
    const Case cases[] = {{0, 2, 5, 5}, {1, 1, 5, 1}, {2, 1, 10, 1}, {2, 2, 5, 1}, {0, 1, 6, 2}, {0, 1, 10, 2},
                          {2, 1, 6, 0}, {1, 3, 8, 16}, {1, 5, 8, 40}};
    for (const Case& c : cases) {
        frmSetup->cbxFrequencyOfPCOperation.SetItemIndex(c.row);
        // The plan is changed in place, so the next call already uses the new multiplier without
        // going through the settings window.
        const_cast<BreakPlan&>(frmSetup->PlanInForce()).ExtWorkMinsPerIdle = static_cast<uint8_t>(c.multiplier);
        EXPECT_EQ(frmMain->IdleCompensation(static_cast<uint16_t>(c.idle)), c.credit)
            << c.idle << " × row " << c.row << " × " << c.multiplier;
    }
    // Six idle minutes no longer use the factors: the result is the length of the cycle, whatever
    // the row and the multiplier.
    EXPECT_EQ(frmMain->IdleCompensation(6), 49) << "at the reset threshold a full cycle";
}

TEST_F(Scheduler, ALongIdleStretchRestartsTheCycle) {
    Start();
    Work(30);
    Idle(6);
    Work(1);
    EXPECT_EQ(KindsOf(CurrentCycle()), (std::vector<uint8_t>{ActivityKind::ProgramStart, ActivityKind::IdleStretch,
                                                             ActivityKind::AutoScreenSaver, ActivityKind::IdleReset}));
    EXPECT_EQ(frmMain->CycleMinutes, 49);
    EXPECT_EQ(frmMain->WorkedMinutes, 0);
    // The tick that restarts the cycle does not open a notice itself; the announcement comes with
    // the tick after it.
    EXPECT_EQ(CornerNotices(), 1u);
    Work(1);
    EXPECT_EQ(CornerNotices(), 2u) << "an ordinary restart announces the next break";
}

TEST_F(Scheduler, ACreditBeyondAFullCycleRestartsIt) {
    Start();
    Work(2);
    Idle(4);  // 4 × 0.9 × 8 = 29 minutes, more than the cycle can hold
    Work(1);
    // 2 + 4 + 1 = 7 minutes have gone and 42 are left. With 29 credited that would be 71, so the
    // cycle starts again at 49 and the event says reset, not credit.
    EXPECT_EQ(CurrentCycle().back().Kind, ActivityKind::CreditReset);
    EXPECT_EQ(frmMain->CycleMinutes, 49);
}

TEST_F(Scheduler, ACreditBelowTenMinutesDoesNotAnnounceTheBreak) {
    Start();
    Work(20);
    Idle(2);  // 2 × 0.3 × 8 = 5
    Work(1);
    const size_t notices = CornerNotices();
    Work(1);
    EXPECT_EQ(CornerNotices(), notices);
    // After the credit of 5 the cycle has 31 minutes. The 21 worked ones leave 10 and the idle
    // ones 7, which stays above the notices for the last five minutes, so the one notice counted
    // below is the announcement.
    Work(20);
    Idle(3);  // 16 minutes
    Work(2);
    EXPECT_EQ(CornerNotices(), notices + 1);
}

// The first active tick after an idle stretch: the credit's place against a full cycle, and whether
// the next minute announces the next break (a credit of at least ten minutes does).
struct ReturnCase {
    const char* name;
    // The credit is idle × the row's factor × perIdleMinute, and worked is the number of active
    // minutes before the stretch.
    int row, perIdleMinute, worked, idle;
    uint8_t kind;
    int cycle;
    bool announced;
};

// GoogleTest finds this function through the type of the argument and prints the name in place of
// the raw bytes, so it has to stay in the same namespace as the type.
void PrintTo(const ReturnCase& c, std::ostream* out) { *out << c.name; }

class ReturnAfterIdle : public Scheduler, public ::testing::WithParamInterface<ReturnCase> {};

TEST_P(ReturnAfterIdle, CreditsOrRestartsTheCycle) {
    const ReturnCase& c = GetParam();
    Start();
    frmSetup->cbxFrequencyOfPCOperation.SetItemIndex(c.row);
    // The multiplier is set in the plan in force before any minute passes, so that the whole cycle
    // runs with it.
    frmSetup->BreakPlans[frmSetup->ActivePlanIndex].ExtWorkMinsPerIdle = static_cast<uint8_t>(c.perIdleMinute);
    Work(c.worked);
    Idle(c.idle);
    Work(1);
    EXPECT_EQ(CurrentCycle().back().Kind, c.kind);
    EXPECT_EQ(frmMain->CycleMinutes, c.cycle);
    // The count is taken after the return tick, so the difference belongs to the following minute
    // alone, where the announcement is due.
    const size_t notices = CornerNotices();
    Work(1);
    EXPECT_EQ(CornerNotices() - notices, c.announced ? 1u : 0u);
}

// The minutes used include the return tick. The four cases give 49 − 16 + 16 = 49, which just
// fits; 49 − 15 + 16 = 50, which is too much and resets; 49 − 22 + 10 = 37; and 49 − 22 + 9 = 36,
// one credited minute short of an announcement.
INSTANTIATE_TEST_SUITE_P(
    Scheduler, ReturnAfterIdle,
    ::testing::Values(
        // 16 minutes (3 × 0.65 × 8) after 16 of 49: exactly a full cycle again.
        ReturnCase{"CreditFillsTheCycleExactly", 1, 8, 12, 3, ActivityKind::IdleCredit, 49, true},
        ReturnCase{"CreditOneMinuteBeyondTheCycle", 1, 8, 11, 3, ActivityKind::CreditReset, 49, true},
        // 1 × 0.25 × 40 = 10 and 1 × 0.25 × 36 = 9, after 22 of 49 minutes.
        ReturnCase{"TenCreditedMinutesAnnounceTheBreak", 0, 40, 20, 1, ActivityKind::IdleCredit, 37, true},
        ReturnCase{"NineCreditedMinutesDoNot", 0, 36, 20, 1, ActivityKind::IdleCredit, 36, false}),
    [](const ::testing::TestParamInfo<ReturnCase>& info) { return std::string(info.param.name); });

TEST_F(Scheduler, AnIdleStretchInABreakLeavesTheEarlierIdleEventAlone) {
    Start();
    Work(10);
    Idle(3);
    Work(1);
    // The finished stretch is copied before the break, so its start and end can be compared after
    // the idle minute spent in it.
    const std::vector<ActivityEvent> before = EventsOf(ActivityKind::IdleStretch);
    ASSERT_EQ(before.size(), 1u);
    frmMain->BreakNow(BreakNowWindow::Break, ActivityKind::ManualBreak);
    Idle(1);
    Work(1);
    const std::vector<ActivityEvent> after = EventsOf(ActivityKind::IdleStretch);
    ASSERT_EQ(after.size(), 1u) << "no idle event is opened during a break";
    EXPECT_EQ(after[0].StartTick, before[0].StartTick);
    EXPECT_EQ(after[0].EndTick, before[0].EndTick) << "nor is the earlier one closed again";
}

TEST_F(Scheduler, TheBreakWaitsWhileTheUserIsAway) {
    Start();
    Work(48);
    Idle(3);
    EXPECT_FALSE(FormOpen("frmBreakHint"));
    // The cycle runs out while nobody is there. Each further idle tick starts a cycle of one
    // minute, which keeps the countdown from opening in an empty room.
    EXPECT_EQ(frmMain->CycleMinutes, 1) << "held back one minute at a time";
    EXPECT_EQ(frmMain->WorkedMinutes, 0);
    Work(1);  // back: 3 idle minutes credit 16
    EXPECT_EQ(CurrentCycle().back().Kind, ActivityKind::IdleCredit);
    // The return tick uses up the held minute and the credit is added: 1 − 1 + 16 = 16.
    EXPECT_EQ(frmMain->CycleMinutes, 16);
    EXPECT_FALSE(FormOpen("frmBreakHint"));
}

TEST_F(Scheduler, IdleActionsFireOnceAtTheirMinute) {
    // The running screensaver keeps the program from starting its own, and its capital suffix must
    // not hide it.
    sys.processes.running = {"explorer.exe", "BLANK.SCR"};  // a screensaver already runs
    Start();
    Work(1);
    // The 35 idle minutes run past the minute of each action. A count of one shows that it is tied
    // to its minute and not repeated at later ticks.
    Idle(35);
    const auto kinds = KindsOf(CurrentCycle());
    EXPECT_EQ(std::count(kinds.begin(), kinds.end(), ActivityKind::DisplayOff), 1);
    EXPECT_EQ(std::count(kinds.begin(), kinds.end(), ActivityKind::AutoStandBy), 1);
    EXPECT_EQ(std::count(kinds.begin(), kinds.end(), ActivityKind::AutoScreenSaver), 0);
    // 274 is WM_SYSCOMMAND, 61808 is SC_MONITORPOWER and 2 turns the display off.
    EXPECT_EQ(sys.os.CountCalls("SendMessage(256,274,61808,2)"), 1u) << "display off through the application window";
    EXPECT_EQ(sys.os.CountCalls("SetSystemPowerState(1,1)"), 1u);
    EXPECT_TRUE(sys.backend.messageBoxes.size() == 1u) << "the automatic standby asks nothing";
}

TEST_F(Scheduler, ASuspensionCountsAsIdleTime) {
    Start();
    Work(10);
    Advance(30000);
    sys.backend.Suspend(30 * 60000);
    sys.os.UserInput();
    // Advancing by nothing lets timers that fell due during the sleep run without adding time of
    // its own.
    Advance(0);
    EXPECT_EQ(KindsOf(CurrentCycle()), (std::vector<uint8_t>{ActivityKind::ProgramStart, ActivityKind::IdleReset}))
        << "no idle event, and the cycle restarts";
    EXPECT_EQ(frmMain->CycleMinutes, 49);
}

TEST_F(Scheduler, AChimeAndAPreBreakNoticeOnTheSameTick) {
    sys.time.startTime = EncodeDateTime({2026, 12, 15, 9, 14, 0, 0});
    Start();
    // The start at 9:14 puts tick 46 on the full hour while 49 − 46 = 3 minutes are left, so both
    // notices fall on one tick and neither may suppress the other.
    Work(46);  // 10:00, three minutes left
    EXPECT_TRUE(FormOpen("frmRemindWindowCenter"));
    EXPECT_EQ(frmRemindWindowCenter->Label2.Caption(), "现在时间是：");
    EXPECT_EQ(frmRemindWindowCenter->Label3.Caption(), "10:00:00");
    EXPECT_EQ(frmRemindWindowCenter->edtRemindContent.Text(), "报时！");
    EXPECT_EQ(frmRemindWindowCenter->Color(), clGray);
    ASSERT_TRUE(FormOpen("frmHintSmallWindow"));
    EXPECT_EQ(frmHintSmallWindow->Value, "3 分钟");
    EXPECT_EQ(frmMain->NoticeReason, NoticeKind::MinutesLeft);
    Advance(6000);
    EXPECT_FALSE(FormOpen("frmRemindWindowCenter")) << "a chime closes itself after six seconds";
}

// Which notice windows a tick at a clock minute opens, by the chime and reminder settings; one-shot
// reminder 2 is set for 11:15 when it is on.
struct ClockCase {
    const char* name;
    bool onHour, onHalfHour;
    // The window index is 0 for the corner, 1 for the centre and -1 for no choice, in which case
    // no chime appears. The same numbers select the window of the reminder.
    int chimeWindow;
    bool reminder2;
    int reminderWindow;
    int hour, minute;
    const char* opened;
};

void PrintTo(const ClockCase& c, std::ostream* out) { *out << c.name; }

class ClockNotices : public Scheduler, public ::testing::WithParamInterface<ClockCase> {
protected:
    // "corner" or "centre" and the texts of each open notice window.
    std::string OpenNotices() const {
        // The open forms are walked in their order and those of the two notice types described,
        // joined by "; ". An empty result means that no notice is open, and an unexpected extra
        // one shows up in the text.
        std::string seen;
        for (int i = 0; i < Application->FormCount(); ++i) {
            std::string line;
            if (auto* w = dynamic_cast<TfrmHintSmallWindow*>(Application->Forms(i)))
                line = "corner " + w->Title + " " + w->Caption2 + " " + w->Value;
            if (auto* w = dynamic_cast<TfrmRemindWindowCenter*>(Application->Forms(i)))
                line = "centre " + w->Label2.Caption() + " " + w->Label3.Caption() + " " + w->edtRemindContent.Text();
            if (!line.empty()) seen += (seen.empty() ? "" : "; ") + line;
        }
        return seen;
    }
};

TEST_P(ClockNotices, OpenAtTheirMinute) {
    const ClockCase& c = GetParam();
    // Two ticks: the first one's next-break notice has closed when the second one comes.
    const int start = c.hour * 60 + c.minute - 2;
    // The time is counted in minutes of the day: for 10:00 it is 600 − 2 = 598, which is 9:58. The
    // hour must be late enough for the result not to fall below zero.
    sys.time.startTime = EncodeDateTime({2026, 12, 15, start / 60, start % 60, 0, 0});
    Start();
    TfrmSetup& s = *frmSetup;
    s.cbxRemindOnHour.SetChecked(c.onHour);
    s.cbxRemindOnHalfHour.SetChecked(c.onHalfHour);
    s.cbbSelectRemindHourWindow.SetItemIndex(c.chimeWindow);
    s.cbxRemindOnce2.SetChecked(c.reminder2);
    // The time 11:15 is set in every case, also with the reminder off. The cases at 11:14 and
    // 12:15 show that hour and minute must both match.
    s.updHourOfRemindOnce2.SetPosition(11);
    s.updMinOfRemindOnce2.SetPosition(15);
    s.cbxContentOfRemindOnce2.UserType("取快递");
    s.cbbSelectRemindOnceWindow.SetItemIndex(c.reminderWindow);
    Idle(2);
    EXPECT_EQ(OpenNotices(), c.opened);
}

INSTANTIATE_TEST_SUITE_P(
    Scheduler, ClockNotices,
    ::testing::Values(
        ClockCase{"HourChimeInTheCorner", true, false, 0, false, 1, 10, 0, "corner Quorvel定时提示 现在时间是： 10:00:00"},
        ClockCase{"HalfHourChimeInTheCentre", false, true, 1, false, 1, 10, 30, "centre 现在时间是： 10:30:00 报时！"},
        ClockCase{"NoHalfHourChimeWhenOff", true, false, 1, false, 1, 10, 30, ""},
        ClockCase{"NoChimeWindowChosen", true, true, -1, false, 1, 10, 0, ""},
        ClockCase{"SecondReminderInTheCentre", false, false, 1, true, 1, 11, 15, "centre 提醒时间已到 11:15:00 取快递"},
        ClockCase{"SecondReminderInTheCorner", false, false, 1, true, 0, 11, 15, "corner Quorvel定时提示 提醒时间已到 11:15:00"},
        ClockCase{"SecondReminderNotAMinuteEarly", false, false, 1, true, 1, 11, 14, ""},
        ClockCase{"SecondReminderNotAtAnotherHour", false, false, 1, true, 1, 12, 15, ""}),
    [](const ::testing::TestParamInfo<ClockCase>& info) { return std::string(info.param.name); });

TEST_F(Scheduler, OneShotRemindersFireEveryDayWhileChecked) {
    Start();
    frmSetup->cbxRemindOnce1.SetChecked(true);
    frmSetup->updHourOfRemindOnce1.SetPosition(9);
    frmSetup->updMinOfRemindOnce1.SetPosition(5);
    frmSetup->cbxContentOfRemindOnce1.UserSelect(3);
    // From 9:00 two whole days pass 9:05 twice and end at 9:00, just before a third time.
    Idle(2 * 24 * 60);
    Advance(6000);  // the chime of the last tick has closed
    int reminders = 0;
    for (int i = 0; i < Application->FormCount(); ++i)
        if (auto* w = dynamic_cast<TfrmRemindWindowCenter*>(Application->Forms(i))) {
            // Chimes use the same window type, so the loop relies on them having closed; each
            // window still open has to be a reminder.
            EXPECT_EQ(w->Label2.Caption(), "提醒时间已到");
            EXPECT_EQ(w->Label3.Caption(), "09:05:00");
            EXPECT_EQ(w->edtRemindContent.Text(), "会议时间到了！");
            EXPECT_EQ(w->Color(), frmSetup->clbRemindOnceWindowColorMain.Selected());
            ++reminders;
        }
    EXPECT_EQ(reminders, 2) << "today and tomorrow; a reminder stays until clicked";
}

TEST_F(Scheduler, TheTickCountMayWrapInTheMiddleOfACycle) {
    // The 32-bit tick count goes back to zero five minutes after the start. Spans have to be taken
    // as unsigned differences, which stay right across the wrap, and not by comparing ticks.
    sys.time.startTick = 0xFFFFFFFFu - 5 * 60000;
    Start();
    Work(20);
    Idle(3);
    Work(1);
    EXPECT_EQ(CurrentCycle().back().Kind, ActivityKind::IdleCredit);
    // 24 minutes have gone and 3 idle ones credit 16, which leaves 41.
    EXPECT_EQ(frmMain->CycleMinutes, 49 - 24 + 16);
    Work(frmMain->CycleMinutes);
    EXPECT_TRUE(FormOpen("frmBreakHint"));
}

TEST_F(Scheduler, BreakingNowAsksFirst) {
    Start();
    // The one No is used up by the first click; the second is expected to be accepted.
    sys.backend.messageBoxAnswers = {IDNO};
    frmMain->NBreakNow.Click();
    EXPECT_FALSE(FormOpen("TWForm"));
    frmMain->NBreakNow.Click();
    EXPECT_EQ(sys.backend.messageBoxes.back().text, "您确定要马上休息吗？");
    EXPECT_TRUE(FormOpen("TWForm"));
    EXPECT_EQ(CurrentCycle().back().Kind, ActivityKind::ManualBreak);
    EXPECT_EQ(frmMain->BreakStage, CycleStage::BreakOpen);
}

TEST_F(Scheduler, ADemonstrationNeverTakesOverARealBreak) {
    Start();
    Work(48);
    // 57 seconds after tick 48 the demonstration starts, so tick 49, where the countdown is due,
    // comes three seconds into it.
    Advance(57000);
    sys.os.UserInput();
    frmMain->NBreakDemo.Click();  // a demonstration is on the screen when the cycle runs out
    Advance(3000);
    EXPECT_EQ(frmMain->BreakStage, CycleStage::Working);
    EXPECT_EQ(frmMain->CycleMinutes, 1) << "the scheduled break waits a minute";
    frmMain->NBreakNow.Click();
    // No question may appear: the command is ignored while the demonstration runs, and this
    // differs from asking and then doing nothing.
    EXPECT_EQ(MessageBoxesWith("您确定要马上休息吗？"), 0u);
    Advance(10000);  // the demonstration ends
    EXPECT_FALSE(FormOpen("TWForm"));
    // The ten seconds before and the fifty after make the next minute. The input makes its tick an
    // active one, which the postponed countdown needs.
    sys.os.UserInput();
    Advance(50000);
    EXPECT_TRUE(FormOpen("frmBreakHint"));
    EXPECT_EQ(frmMain->BreakStage, CycleStage::CountdownOpen);
    EXPECT_EQ(HintSecondsLeft, 60) << "a real countdown";
}

TEST_F(Scheduler, ACreditThatUsesUpTheCycleMakesTheBreakDueNow) {
    Start();
    Work(48);
    Advance(30000);
    // 30 + 130 seconds are 2 minutes and 40 seconds after minute 48, so 50 whole minutes have
    // gone, one more than the cycle has.
    sys.backend.Suspend(130000);  // the machine sleeps through the last minute of the cycle
    sys.os.UserInput();
    Advance(0);
    ASSERT_EQ(CurrentCycle().back().Kind, ActivityKind::IdleCredit) << "49 − 50 elapsed + 1 credited = 0 left";
    Work(1);
    EXPECT_TRUE(FormOpen("frmBreakHint")) << "the countdown opens at the next active tick";

    // Minutes left by the clock below zero: the break is just as due.
    frmMain->CycleMinutes = 5;
    // The cycle of 5 minutes is made to have begun 10 minutes ago, so the clock has it 5 minutes
    // overdue. Two idle minutes credit 2 × 0.3 × 8 = 4.8, rounded to 5, which leaves 0, and the
    // result must still be 1.
    frmMain->CycleStartTick = sys.os.GetTickCount() - 10 * 60000;
    EXPECT_EQ(frmMain->CompensateIdle(false, 2), 1);
    EXPECT_EQ(CurrentCycle().back().Kind, ActivityKind::IdleCredit);
}

TEST_F(Scheduler, NoCountdownOverABreakWindowLeftOpen) {
    // 257 minutes are more than five cycles of 49 and more than an 8-bit counter can hold. A
    // counter that wraps must not bring up a countdown beside the open break window.
    for (const bool away : {false, true}) {
        SCOPED_TRACE(away ? "the user away for 257 minutes" : "the user working beside the window");
        ProgramOnItsOwnSystem program;
        ASSERT_NO_FATAL_FAILURE(program.Start());
        frmSetup->updSCR.SetPosition(20);
        frmMain->BreakNow(BreakNowWindow::Break, ActivityKind::ManualBreak);
        if (away)
            program.Idle(257);
        else
            program.Work(257);
        // One more active tick follows, since the return of the user is the moment when idle time
        // is credited or the cycle reset.
        program.sys.os.UserInput();
        program.sys.backend.AdvanceMinutes(1);
        EXPECT_EQ(Application->FindForm("frmBreakHint"), nullptr);
        EXPECT_EQ(frmMain->BreakStage, CycleStage::BreakOpen);
        for (const ActivityEvent& e : frmMain->History.back()) {
            EXPECT_NE(e.Kind, ActivityKind::Countdown);
            EXPECT_NE(e.Kind, ActivityKind::IdleReset);
        }
    }
}

// ---------------------------------------------------------------- never two countdowns, never two break windows

// What shows when the user asks for another countdown or break.
enum class Showing { DemoCountdown, DemoBreak, TrayDemo, Countdown, Break, PostponedBreak };
// How the user (or the scheduler) asks.
enum class Opener { TrayDemo, BreakNow, PreviewBreak, PreviewCountdown, Hotkeys, SchedulerTick };

struct OpenerCase {
    Showing showing;
    Opener opener;
};

// The two tables must keep the order of the enumerators, whose values are the indices. The result,
// such as "Countdown_BreakNow", has to be unique and made of letters, digits and underscores to
// serve as a test name.
std::string Name(const ::testing::TestParamInfo<OpenerCase>& info) {
    static const char* const showing[] = {"DemoCountdown", "DemoBreak", "TrayDemo", "Countdown", "Break",
                                          "PostponedBreak"};
    static const char* const opener[] = {"TrayDemo", "BreakNow", "PreviewBreak", "PreviewCountdown", "Hotkeys",
                                         "SchedulerTick"};
    return std::string(showing[static_cast<int>(info.param.showing)]) + "_" +
           opener[static_cast<int>(info.param.opener)];
}

class AtMostOne : public Scheduler, public ::testing::WithParamInterface<OpenerCase> {
protected:
    size_t Open(const std::string& name) const {
        size_t n = 0;
        for (int i = 0; i < Application->FormCount(); ++i) {
            const TForm* f = Application->Forms(i);
            // A released form may still be in the list until its deletion is carried out, so it is
            // left out of the count.
            n += f->Name() == name && !f->Released();
        }
        return n;
    }
    void ExpectAtMostOne() {
        EXPECT_LE(Open("frmBreakHint"), 1u);
        EXPECT_LE(Open("TWForm"), 1u);
    }
    // Brings the program into the wanted state by the user's own ways. The real countdown is
    // reached by working the whole 49 minutes.
    void Show(Showing showing) {
        switch (showing) {
            case Showing::DemoCountdown: ClickInSettings(frmSetup->btnPreviewHintForm); break;
            case Showing::DemoBreak: ClickInSettings(frmSetup->btnPreviewBreakForm); break;
            case Showing::TrayDemo: frmMain->NBreakDemo.Click(); break;
            case Showing::Countdown: Work(49); break;
            case Showing::Break: frmMain->NBreakNow.Click(); break;
            case Showing::PostponedBreak:
                frmSetup->rbxSelectBreakMode.SetItemIndex(0);
                frmMain->NBreakNow.Click();
                Advance(10000);
                // A delay is chosen and the break left by its exit icon. The window is then hidden
                // but still exists, which makes this state different from having no break.
                TWForm->cbbRemindAgainAt.UserSelect(2);
                sys.Click(TWForm->imgUrgentExitIcon);
                // A fatal assertion ends this helper alone; the calling test goes on, and its loop
                // stops at the failure through HasFailure.
                ASSERT_FALSE(TWForm->Visible());
                break;
        }
    }
    void Ask(Opener opener) {
        switch (opener) {
            case Opener::TrayDemo: frmMain->NBreakDemo.Click(); break;
            case Opener::BreakNow: frmMain->NBreakNow.Click(); break;
            case Opener::PreviewBreak: ClickInSettings(frmSetup->btnPreviewBreakForm); break;
            case Opener::PreviewCountdown: ClickInSettings(frmSetup->btnPreviewHintForm); break;
            case Opener::Hotkeys:
                for (const unsigned key : {'S', 'Z', 'C', '6', 'K', 'X'}) sys.Hotkey(MOD_WIN, key);
                break;
            case Opener::SchedulerTick:
                // Sets the cycle one minute before its end, so that a single active tick makes the
                // countdown due in whatever state the program is.
                frmMain->WorkedMinutes = static_cast<uint8_t>(frmMain->CycleMinutes - 1);
                Work(1);
                break;
        }
    }
    // Tells the states that end in a counted break from the demonstrations, which leave no break
    // in the history.
    static bool Real(Showing s) {
        return s == Showing::Countdown || s == Showing::Break || s == Showing::PostponedBreak;
    }
};

TEST_P(AtMostOne, CountdownAndBreakWindowWhateverOpensThem) {
    const auto [showing, opener] = GetParam();
    Start();
    Show(showing);
    ExpectAtMostOne();
    Ask(opener);
    ExpectAtMostOne();
    // Everything runs out; the user keeps working and ends each break when it is over.
    for (int second = 0; second < 15 * 60 && !HasFailure(); ++second) {
        sys.os.UserInput();
        Advance(1000);
        ExpectAtMostOne();
        // A break at zero stays open until the user ends it, so the key is pressed as soon as
        // nothing remains.
        if (TWForm && TWForm->Visible() && TWForm->Remaining() == 0) sys.KeyPress(VK_SPACE);
    }
    // Messages still waiting are handled first, so that forms closed in the last second are really
    // gone before the final checks.
    sys.backend.Pump();
    EXPECT_EQ(Open("frmBreakHint") + Open("TWForm"), 0u);
    EXPECT_FALSE(frmMain->DemoHintMode);
    EXPECT_FALSE(frmMain->DemoBreakMode);
    EXPECT_EQ(frmMain->BreakStage, CycleStage::Working);
    size_t breaks = 0;
    for (const ActivityCycle& cycle : frmMain->History)
        for (const ActivityEvent& e : cycle)
            breaks += e.Kind == ActivityKind::ScheduledBreak || e.Kind == ActivityKind::ManualBreak;
    // A real state counts one break whatever is asked during it. Over a demonstration the
    // scheduler's tick also leads to one, which waits for the demonstration to end; any other
    // request there gives none.
    const size_t expected = Real(showing) || opener == Opener::SchedulerTick ? 1 : 0;
    EXPECT_EQ(breaks, expected) << "a break is counted once, a demonstration never";
    // The number starts at 1 and goes up by one with each counted break.
    EXPECT_EQ(frmMain->CycleNumber, 1 + expected);
}

// Six states and six requests give 36 pairs. The loops end at the last enumerator of each type, so
// one added after it needs a new bound here and a new name in the tables.
std::vector<OpenerCase> AllOpenerCases() {
    std::vector<OpenerCase> cases;
    for (int s = 0; s <= static_cast<int>(Showing::PostponedBreak); ++s)
        for (int o = 0; o <= static_cast<int>(Opener::SchedulerTick); ++o)
            cases.push_back({static_cast<Showing>(s), static_cast<Opener>(o)});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(EveryOpener, AtMostOne, ::testing::ValuesIn(AllOpenerCases()), Name);

TEST_F(Scheduler, BreakingNowAnsweredAfterTheCountdownOpenedDoesNothing) {
    Start();
    Work(48);
    // Ten seconds are left before the tick, and the message box hook lets twenty pass, so the tick
    // falls while the question is open.
    Advance(50000);
    sys.os.UserInput();
    // The minute tick comes while the question is on the screen: the countdown opens meanwhile.
    sys.backend.onMessageBox = [this](const MessageBoxCall&) { Advance(20000); };
    frmMain->NBreakNow.Click();
    // The hook is removed so that a later message box does not move the clock as well.
    sys.backend.onMessageBox = nullptr;
    EXPECT_TRUE(FormOpen("frmBreakHint"));
    EXPECT_FALSE(FormOpen("TWForm")) << "the answer Yes came too late";
    // The late answer must leave no trace in the log either: no manual break beside the countdown.
    EXPECT_EQ(KindsOf(CurrentCycle()), (std::vector<uint8_t>{ActivityKind::ProgramStart, ActivityKind::Countdown}));
}

TEST_F(Scheduler, MinimisingAllWindowsBeforeABreak) {
    Start();
    frmSetup->cbxToggleB4Break.SetChecked(true);
    frmMain->BreakNow(BreakNowWindow::Break, ActivityKind::ManualBreak);
    // The desktop is toggled through the shell's automation object, and the call has to be made
    // when the break begins, without waiting for a timer.
    EXPECT_TRUE(sys.os.Called("InvokeShellApplication(ToggleDesktop)"));
}

}  // namespace
