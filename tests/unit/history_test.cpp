// The activity history and its time helpers.
#include <functional>

#include "ProgramFixture.h"
#include "stats/DayBook.h"
#include "stats/uniStat.h"
#include "toolkit/SysUtils.h"

namespace {

using History = ProgramTest;

TEST_F(History, TheFirstCycleStartsWithTheProgram) {
    Start();
    ASSERT_EQ(frmMain->History.size(), 1u);
    ASSERT_EQ(CurrentCycle().size(), 1u);
    EXPECT_EQ(CurrentCycle()[0].Kind, ActivityKind::ProgramStart);
    EXPECT_EQ(CurrentCycle()[0].StartTick, sys.time.startTick);
    EXPECT_EQ(frmMain->CycleNumber, 1);
}

TEST_F(History, RecordingAndClosingEvents) {
    Start();
    TfrmMain& m = *frmMain;
    // The timer would add events of its own while the test lets time pass, and the indexes below
    // would shift.
    m.DetectPauseTimer.SetEnabled(false);  // only this test's events
    sys.input.lastTick = sys.os.GetTickCount() - 90000;
    m.RecordActivity(Record::NewEventAtLastInput, ActivityKind::IdleStretch);
    EXPECT_EQ(CurrentCycle().back().StartTick, sys.input.lastTick) << "an idle stretch starts at the last input";
    Idle(9);
    // The stretch began 90 seconds before it was recorded and 9 more minutes have passed, so the
    // clock would give 10.5 minutes. The expected end is 7 minutes after the start, from this
    // counter.
    m.IdleMinutes = 7;
    m.RecordActivity(Record::CloseLast, ActivityKind::IdleStretch);
    EXPECT_EQ(CurrentCycle().back().EndTick, CurrentCycle().back().StartTick + 7 * 60000u)
        << "its end follows the counted minutes, not the closing tick";

    // The cycle now holds the program start at 0, the idle stretch at 1, this break at 2 and the
    // extension request at 3. Closing by the break selector has to pass over the newer request and
    // reach index 2.
    m.RecordActivity(Record::NewEvent, ActivityKind::ManualBreak);
    m.RecordActivity(Record::NewEvent, ActivityKind::ExtensionRequest, 2);
    Idle(1);
    m.RecordActivity(Record::CloseLast, ActivityKind::AnyBreak);
    EXPECT_EQ(CurrentCycle()[2].EndTick, sys.os.GetTickCount()) << "selector 2 closes the break";
    EXPECT_EQ(CurrentCycle()[3].EndTick, 0u);

    const size_t before = CurrentCycle().size();
    // Closing without a matching event changes nothing and adds nothing; the search reports the
    // same case as -1.
    m.RecordActivity(Record::CloseLast, ActivityKind::AnyPowerEvent);  // none in this cycle
    EXPECT_EQ(CurrentCycle().size(), before);
    EXPECT_EQ(FindLastEvent(m.History[0], ActivityKind::AnyPowerEvent), -1);

    m.RecordActivity(Record::NewCycle, ActivityKind::NewCycle);
    EXPECT_EQ(m.History.size(), 2u);
    // A new cycle leaves the earlier one as it was, so the break keeps its index there.
    EXPECT_EQ(FindLastEvent(m.History[0], ActivityKind::AnyBreak), 2);
}

TEST_F(History, SelectorsMatchTheirGroups) {
    Start();
    TfrmMain& m = *frmMain;
    // The program start has index 0, so these four events get 1 to 4. A failed hibernation belongs
    // to the power events, but switching the display off does not: that selector stops at 3, while
    // the exact kind finds 4.
    for (uint8_t kind : {ActivityKind::ScheduledBreak, ActivityKind::OutsideSuspend, ActivityKind::ManualHibernateFailed,
                         ActivityKind::DisplayOff})
        m.RecordActivity(Record::NewEvent, kind);
    EXPECT_EQ(FindLastEvent(m.History[0], ActivityKind::AnyBreak), 1);
    EXPECT_EQ(FindLastEvent(m.History[0], ActivityKind::AnyPowerEvent), 3);
    EXPECT_EQ(FindLastEvent(m.History[0], ActivityKind::DisplayOff), 4);
}

// The program runs for months: the history keeps its recent events within a limit, and what the
// statistics show of it stays.
TEST_F(History, MonthsOfRunningKeepTheHistoryWithinItsLimit) {
    struct Case {
        const char* name;
        std::function<void(TfrmMain&)> record;  // one step of the months
        int steps;
        uint32_t breaks;
    };
    // Each step records at least two events, so 1500 steps make 3000 or more. That is above the
    // limit of 2000, and both cases force old events to be forgotten, one across many cycles and
    // the other within a single cycle.
    const Case cases[] = {
        {"a break every 20 minutes",
         [](TfrmMain& m) {
             m.RecordActivity(Record::NewEvent, ActivityKind::Countdown);
             m.RecordActivity(Record::NewEvent, ActivityKind::ScheduledBreak);
             m.RecordActivity(Record::CloseLast, ActivityKind::AnyBreak);
             m.RecordActivity(Record::NewCycle, ActivityKind::NewCycle);
             ++m.CycleNumber;
         },
         1500, 1500},
        {"weeks without a break",
         [](TfrmMain& m) {
             m.RecordActivity(Record::NewEvent, ActivityKind::IdleStretch);
             m.RecordActivity(Record::NewEvent, ActivityKind::IdleCredit, 1);
         },
         1500, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProgramOnItsOwnSystem program;
        ASSERT_NO_FATAL_FAILURE(program.Start());
        TfrmMain& m = *frmMain;
        m.DetectPauseTimer.SetEnabled(false);  // only this test's events
        for (int step = 0; step < c.steps; ++step) {
            // Time passes before the recording, so the newest event carries the current tick when
            // the loop ends.
            program.Advance(20 * 60000);
            c.record(m);
        }
        size_t events = 0;
        for (const ActivityCycle& cycle : m.History) events += cycle.size();
        EXPECT_LE(events, 2000u);
        EXPECT_GE(events, 1500u) << "the recent events stay";
        // The program start is the oldest event, yet it must outlive the forgotten ones.
        EXPECT_EQ(m.History.front().front().Kind, ActivityKind::ProgramStart);
        EXPECT_EQ(m.History.back().back().StartTick, program.sys.os.GetTickCount()) << "the last event stays";
        // Taken before the extra minute, because the last break started at this moment and the
        // statistics are compared with it below.
        const TDateTime lastEvent = program.sys.os.Now();
        program.Advance(60000);  // the statistics a minute later

        m.NStat.Click();
        const TDateTime started = TickToClock(program.sys.time.startTick);
        EXPECT_EQ(frmStat->lblAppStartTime.Caption(), DropSeconds(DateTimeToStr(started)));
        // 1500 steps of 20 minutes are 30000 minutes, or 20 days and 20 hours; the minute added
        // above makes 20:01.
        EXPECT_EQ(frmStat->lblAppTimeUsed.Caption(), "20天 20:01");
        // The case without breaks never opens a second cycle, so it has no previous break to
        // compare.
        if (m.History.size() > 1) {
            EXPECT_EQ(frmStat->lblScheduleBreakPrev.Caption(), DropSeconds(DateTimeToStr(lastEvent)))
                << "the last break";
        }
        EXPECT_EQ(frmStat->Memo1.Lines().size(), events);
        // The days' totals keep what the forgotten events added to them.
        uint32_t due = 0, taken = 0;
        // At two or more events for each break, 2000 kept events can hold no more than 1000
        // breaks. A total of 1500 therefore has to include breaks whose events are gone.
        for (const DayRecord& day : RunDays(RunTimeline())) {
            due += day.Totals.BreaksDue;
            taken += day.Totals.ScheduledBreaks;
        }
        EXPECT_EQ(due, c.breaks);
        EXPECT_EQ(taken, c.breaks);
    }
}

TEST(ActivityKinds, Texts) {
    EXPECT_EQ(ActivityKindText(0), "程序开始运行");
    EXPECT_EQ(ActivityKindText(6), "空闲超时,休息重新计时");
    EXPECT_EQ(ActivityKindText(7), ActivityKindText(6));
    EXPECT_EQ(ActivityKindText(12), "手动强制休息");
    EXPECT_EQ(ActivityKindText(28), "手动休眠,失败");
    EXPECT_EQ(ActivityKindText(29), "全屏程序运行,推迟休息") << "added after the first version's kinds";
    // Numbers without a text, inside the range or far beyond it, give an empty string. The cast
    // prints the number, since a uint8_t would be streamed as a character.
    for (uint8_t none : {2, 3, 16, 30, 200}) EXPECT_EQ(ActivityKindText(none), "") << int(none);
}

TEST(TimeHelpers, DurationsKeepWholeSecondsAndWholeDays) {
    // One day, one hour, one minute, one second and a half. The half second is dropped, not
    // rounded, just as 999 ms give 0.
    const uint32_t ms = 86400000u + 3600000u + 60000u + 1000u + 500u;
    EXPECT_DOUBLE_EQ(TicksToDateTime(ms), 1 + 1 / 24.0 + 1 / 1440.0 + 1 / 86400.0);
    EXPECT_DOUBLE_EQ(TicksToDateTime(999), 0.0);
    // The format settings are global and outlast this test, so the changed ones are set again
    // before it ends.
    FormatSettings.LongTimeFormat = "H:mm:ss";
    EXPECT_EQ(DropSeconds(TimeToStr(TicksToDateTime(65 * 60000))), "1:05");
    // 25 hours are one day and one hour, and TimeToStr shows only the part after the whole day.
    EXPECT_EQ(DropSeconds(TimeToStr(TicksToDateTime(25 * 3600000u))), "1:00") << "the time of day only";
    EXPECT_EQ(DropSeconds("12:34:56"), "12:34");
    EXPECT_EQ(DropSeconds("2026/12/15 9:05:33"), "2026/12/15 9:05");
    EXPECT_EQ(DropSeconds("12时05分30秒"), "12时05分");
    FormatSettings.LongTimeFormat = "h:mm:ss tt";
    EXPECT_EQ(DropSeconds("12/15/2026 8:19:13 AM"), "12/15/2026 8:19 AM") << "a 12-hour clock keeps its marker";
    // The marker is a setting, so DropSeconds must keep whatever text stands there and not just AM
    // or PM.
    FormatSettings.TimePMString = "下午";
    EXPECT_EQ(TimeToStr(0.75), "6:00:00 下午");
    EXPECT_EQ(DropSeconds(TimeToStr(0.75)), "6:00 下午");
    FormatSettings.TimePMString = "PM";
    FormatSettings.LongTimeFormat = "H:mm:ss";
    // A text too short to hold seconds gives an empty string.
    EXPECT_EQ(DropSeconds("ab"), "");
    FormatSettings.LongTimeFormat = "h:mm:ss tt";
    // As a clock time in this format, 13 hours and 5 minutes would read 1:05:00 PM.
    EXPECT_EQ(DurationToStr(TicksToDateTime(13 * 3600000 + 5 * 60000)), "13:05:00") << "a duration is no clock time";
    FormatSettings.LongTimeFormat = "H:mm:ss";
}

TEST_F(History, TickToClockAcrossTheWrapOfTheTickCount) {
    FormatSettings.ShortDateFormat = "yyyy-M-d";
    FormatSettings.LongTimeFormat = "H:mm:ss";
    // The start tick has to be set before Start, because the program takes its start time from it.
    sys.time.startTick = 0xFFFFFFFFu - 30000;  // 30 seconds before the wrap, at 9:00
    Start();
    Idle(3);  // now past the wrap
    // The count is now 149999: 180000 ms after the start, of which 30001 led up to the wrap. Tick
    // 0 is thus 149.999 seconds back and gives -149, as durations keep whole seconds only.
    const uint32_t now = sys.os.GetTickCount();
    // Seconds from now: negative in the past.
    const std::pair<uint32_t, double> cases[] = {
        {0xFFFFFFFFu - 10000, -160}, {now - 10000, -10}, {now, 0}, {0, -149}};
    // The difference is in days, and 86400 turns it into seconds.
    for (const auto& [tick, seconds] : cases)
        EXPECT_NEAR((TickToClock(tick) - sys.os.Now()) * 86400, seconds, 1e-6) << tick;
    // A due tick may lie on either side of now, so this function keeps the sign. TickToClock takes
    // a tick as past and would put this one weeks back.
    EXPECT_NEAR((DueTickToClock(now + 600000) - sys.os.Now()) * 86400, 600, 1e-6) << "a break due is ahead";
    EXPECT_NEAR((DueTickToClock(now - 60000) - sys.os.Now()) * 86400, -60, 1e-6);
    frmMain->NStat.Click();
    EXPECT_EQ(frmStat->lblAppStartTime.Caption(), "2026-12-15 9:00") << "the start before the wrap";
    EXPECT_EQ(frmStat->lblAppTimeUsed.Caption(), "0天 0:03");
}

// After 30 days of uptime (normal with fast start-up) a tick of the history may lie more than 2^31 ms
// back; after 60 days the 32-bit tick count has wrapped since the computer started. Every time of the
// history is in the past, and the computer's and the program's times count from the 64-bit tick count.
TEST_F(History, TimesAfter30And60DaysOfUptime) {
    FormatSettings.ShortDateFormat = "yyyy-M-d";
    FormatSettings.LongTimeFormat = "H:mm:ss";
    constexpr uint64_t Day = 86400000;
    struct Case {
        uint64_t uptimeAtStart;  // ms the computer had run when the program started
        const char* pcStart;     // the program starts 2026-12-15 9:00
        const char* pcTimeUsed;  // 26 days later
    };
    const Case cases[] = {
        {30 * Day, "2026-11-15 9:00", "56天 0:00"},
        {60 * Day + 3600000, "2026-10-16 8:00", "86天 1:00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pcStart);
        HeadlessSystem local;
        TApplication localApp;
        // Moves the tick count before the windows are created. 60 days are beyond the 49.7 days
        // that 32 bits can hold, so the second case starts with a count that has already wrapped.
        local.time.startTick = c.uptimeAtStart;
        // The last input gets the same moved tick, so the program starts without idle time.
        local.input.lastTick = local.os.GetTickCount();
        ASSERT_TRUE(CreateProgramWindows());
        TfrmMain& m = *frmMain;
        // Otherwise the 26 days without input would record idle events of their own.
        m.DetectPauseTimer.SetEnabled(false);
        const uint32_t started = local.os.GetTickCount();
        m.RecordActivity(Record::NewEvent, ActivityKind::ExtensionRequest, 3);
        // A signed 32-bit difference would turn negative after 24.8 days and put the events below
        // in the future.
        local.backend.Advance(26 * Day);  // 2^31 ms is 24.8 days
        m.NStat.Click();
        EXPECT_EQ(frmStat->lblPCStart.Caption(), c.pcStart);
        EXPECT_EQ(frmStat->lblPCTimeUsed.Caption(), c.pcTimeUsed);
        EXPECT_EQ(frmStat->lblAppStartTime.Caption(), "2026-12-15 9:00");
        EXPECT_EQ(frmStat->lblAppTimeUsed.Caption(), "26天 0:00");
        EXPECT_EQ(m.AppendHistoryLine(ActivityKind::ExtensionRequest, started, 0, 3),
                  "申请延长工作时间: 2026-12-15 9:00, 约3 分钟")
            << "26 days back, not a date ahead";
        EXPECT_EQ(frmStat->Memo1.Lines().front(), "程序开始运行: 2026-12-15 9:00");
        // Destroys the windows while the application and the system they use still exist; both go
        // at the end of this round.
        localApp.DestroyForms();
    }
}

TEST_F(History, LinesOfTheStatisticsList) {
    FormatSettings.ShortDateFormat = "yyyy-M-d";
    FormatSettings.LongTimeFormat = "H:mm:ss";
    Start();  // 2026-12-15 9:00:00
    TfrmMain& m = *frmMain;
    const uint32_t t0 = sys.os.GetTickCount();
    // Moves the clock past the latest tick used below, 10:05, because the history reads its ticks
    // as past times.
    Idle(90);  // 10:30
    struct Case {
        uint8_t kind;
        uint32_t start, end;
        uint8_t value;
        std::string line;
    };
    // An end of 0 leaves out the end time and the duration. The extension request shows its value
    // as minutes instead, and the break of 65 minutes shows 1:05 from its two ticks.
    const Case cases[] = {
        {0, t0, 0, 0, "程序开始运行: 2026-12-15 9:00"},
        {4, t0 + 600000, 0, 3, "申请延长工作时间: 2026-12-15 9:10, 约3 分钟"},
        {11, t0, t0 + 65 * 60000, 0, "计划内强制休息: 2026-12-15 9:00 至 2026-12-15 10:05, 约1:05"},
        {7, t0, 0, 0, "空闲超时,休息重新计时: 2026-12-15 9:00"},
    };
    for (const Case& c : cases) EXPECT_EQ(m.AppendHistoryLine(c.kind, c.start, c.end, c.value), c.line);
}

}  // namespace
