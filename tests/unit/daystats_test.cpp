// Today's strip and totals, the day file qv10hist and the 30-day chart.
#include <algorithm>
#include <cmath>

#include "ProgramFixture.h"
#include "breakscreen/Transparent_Window.h"
#include "stats/DayTimeline.h"
#include "stats/uniDayChart.h"
#include "stats/uniStat.h"
#include "toolkit/SysUtils.h"

namespace {

using K = SegmentKind;
// Marks an event without an end. Negative minutes are real times here (an idle stretch may start
// at -2), so the marker lies far outside them. Build turns it into an end tick of 0 and never
// converts it with TickAt.
constexpr double NoEnd = -1e9;

// An event at minutes after the program's start (negative: before it).
struct Ev {
    uint8_t kind;
    double start;
    double end = NoEnd;
};
struct Seg {
    K kind;
    // The kind number of the event the segment comes from. An interrupted event gets its number
    // back afterwards: when idle stretch 8 ends at minute 17, the segment that follows carries 0
    // again, the number that opened the cycle.
    uint8_t event;
    double start, end;
};

// Negative minutes and sums past 32 bits wrap modulo 2^32, just as the tick count does. With t0
// five minutes before the wrap, minute 5 gives tick 0 and minute 8 gives 180000.
uint32_t TickAt(uint32_t t0, double minutes) { return t0 + static_cast<uint32_t>(std::lround(minutes * 60000)); }

// Each inner list becomes one cycle, in the order given. An end tick of 0 means "no end", so a
// case must not let an event end exactly where the tick count wraps to 0.
std::vector<ActivityCycle> Build(uint32_t t0, const std::vector<std::vector<Ev>>& cycles) {
    std::vector<ActivityCycle> history;
    for (const auto& cycle : cycles) {
        history.emplace_back();
        for (const Ev& e : cycle)
            history.back().push_back({e.kind, TickAt(t0, e.start), e.end == NoEnd ? 0 : TickAt(t0, e.end), 0});
    }
    return history;
}

// Milliseconds since the program's start, in 64 bits. The ranges handed to Segments and Totals are
// counted this way and do not wrap, while events and segments hold 32-bit ticks.
int64_t Ms(double minutes) { return std::llround(minutes * 60000); }

// Each history goes through Build into a timeline without postponements, and the segments between
// two moments are compared whole: kind, event number and both ticks. A gap, an overlap or an extra
// segment therefore fails the case.
TEST(DayTimeline, EventsBecomeSegments) {
    struct Case {
        const char* name;
        uint32_t t0;
        std::vector<std::vector<Ev>> history;
        // Minutes since the start. A from above 0 stands for a midnight passed while the program
        // ran; now is both the timeline's present and the end of the range asked for.
        double from, now;
        std::vector<Seg> segments;
    };
    // Not every event makes a segment: 5 at minute 18 leaves the work from 17 to 49 in one piece,
    // and 4 at 49.5 does not split the countdown. A countdown has no end of its own and lasts
    // until the break starts, here from 49 to 52.
    const Case cases[] = {
        {"a working day: idle, countdown, breaks of both kinds",
         5000000,
         {{{0, 0}, {8, 10, 17}, {5, 18}, {10, 49}, {4, 49.5}, {11, 52, 57}}, {{1, 57}, {12, 80, 85}}, {{1, 85}}},
         0,
         100,
         {{K::Working, 0, 0, 10}, {K::Idle, 8, 10, 17}, {K::Working, 0, 17, 49}, {K::Countdown, 10, 49, 52},
          {K::ScheduledBreak, 11, 52, 57}, {K::Working, 1, 57, 80}, {K::ManualBreak, 12, 80, 85},
          {K::Working, 1, 85, 100}}},
        {"a day that began before midnight: the break across it is cut there; an idle stretch still open",
         5000000,
         {{{0, 0}, {10, 110}, {11, 113, 125}}, {{1, 125}, {8, 130}}},
         120,
         140,
         {{K::ScheduledBreak, 11, 120, 125}, {K::Working, 1, 125, 130}, {K::Idle, 8, 130, 140}}},
        {"a suspension while the screen was off, inside an idle stretch",
         5000000,
         {{{0, 0}, {8, 10, 50}, {13, 15}, {15, 20}, {19, 25, 35}, {6, 51}}},
         0,
         60,
         {{K::Working, 0, 0, 10}, {K::Idle, 8, 10, 15}, {K::ScreenSaver, 13, 15, 20}, {K::DisplayOff, 15, 20, 25},
          {K::Suspended, 19, 25, 35}, {K::DisplayOff, 15, 35, 50}, {K::Working, 0, 50, 60}}},
        {"across the wrap of the tick count, with an idle stretch from before the start",
         0xFFFFFFFFu - 5 * 60000 + 1,
         {{{0, 0}, {8, -2, 2}, {12, 3, 8}}, {{1, 8}}},
         0,
         20,
         {{K::Idle, 8, 0, 2}, {K::Working, 0, 2, 3}, {K::ManualBreak, 12, 3, 8}, {K::Working, 1, 8, 20}}},
        {"a break that is still on, after a countdown",
         5000000,
         {{{0, 0}, {10, 30}, {4, 30.5}, {11, 32}}},
         0,
         35,
         {{K::Working, 0, 0, 30}, {K::Countdown, 10, 30, 32}, {K::ScheduledBreak, 11, 32, 35}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const DayTimeline timeline(Build(c.t0, c.history), {}, TickAt(c.t0, c.now));
        std::vector<DaySegment> expected;
        // The expected ends go through the same TickAt as the events, so the case across the wrap
        // compares wrapped ticks with wrapped ticks.
        for (const Seg& s : c.segments) expected.push_back({s.kind, s.event, TickAt(c.t0, s.start), TickAt(c.t0, s.end)});
        EXPECT_EQ(timeline.Segments(Ms(c.from), Ms(c.now)), expected);
    }
}

// Uses the working day of the first segment case, so its figures can be checked against the
// segments listed there.
TEST(DayTimeline, TotalsOfADayAndOfItsParts) {
    const uint32_t t0 = 5000000;
    const DayTimeline day(
        Build(t0, {{{0, 0}, {8, 10, 17}, {5, 18}, {10, 49}, {4, 49.5}, {11, 52, 57}}, {{1, 57}, {12, 80, 85}}, {{1, 85}}}),
        {TickAt(t0, 53)}, TickAt(t0, 100));
    DayTotals expected;
    // Work of 10 + 32 + 23 + 15 minutes and the countdown's 3 make 83. The longest stretch of 52
    // runs from 0 to the break at 52, with the 7 idle minutes inside it.
    expected.WorkedMinutes = 83;  // idle stretches and breaks are not work; the countdown is
    expected.BreaksDue = 1;
    expected.ScheduledBreaks = 1;
    expected.ManualBreaks = 1;
    expected.BreakMinutes = 10;
    expected.Extensions = 1;
    expected.Postponements = 1;
    expected.IdleMinutes = 7;
    expected.LongestStretch = 52;  // a short idle stretch that was credited back is no break
    EXPECT_EQ(day.Totals(0, Ms(100)), expected);
    // The cut at minute 60 gives 48 and 35 worked minutes, which add up to 83. The longest
    // stretches are 52 and 20, and the sum must still say 52: adding two DayTotals takes the
    // larger stretch and sums the other fields.
    EXPECT_EQ(day.Totals(0, Ms(60)) + day.Totals(Ms(60), Ms(100)), expected) << "two days add up to the whole";

    // An idle stretch long enough to restart the cycle is a break from work.
    const DayTimeline away(Build(t0, {{{0, 0}, {8, 10, 50}, {13, 15}, {6, 51}}}), {}, TickAt(t0, 60));
    // Work lasts from 0 to 10 and from 50 to 60. The screensaver that starts at 15 is idle time
    // too, so all 40 minutes between count as idle. The stretch is 10 and not 60, because here the
    // idle time separates the two pieces of work.
    const DayTotals t = away.Totals(0, Ms(60));
    EXPECT_EQ(t.WorkedMinutes, 20u);
    EXPECT_EQ(t.IdleMinutes, 40u);
    EXPECT_EQ(t.LongestStretch, 10u);

    // A countdown and a postponement of this very moment (the minute tick as the session ends) count
    // in the day that runs; at a day's end they belong to the next day.
    const DayTimeline ending(Build(t0, {{{0, 0}, {10, 60}}}), {TickAt(t0, 60)}, TickAt(t0, 60));
    // The range reaches past the present moment, as it does for a day that is still running, so an
    // event at exactly minute 60 has to fall inside it.
    EXPECT_EQ(ending.Totals(0, Ms(24 * 60)).BreaksDue, 1u);
    EXPECT_EQ(ending.Totals(0, Ms(24 * 60)).Postponements, 1u);
    // Both ranges touch minute 60, where the countdown starts. A range that took in both of its
    // ends would give 2 here, one that left out both would give 0.
    EXPECT_EQ(ending.Totals(0, Ms(60)).BreaksDue + ending.Totals(Ms(60), Ms(24 * 60)).BreaksDue, 1u)
        << "counted once across a day's end";
}

TEST(DayFileText, DamagedLinesAreSkippedAndTheRestKept) {
    const std::string text =
        "\xEF\xBB\xBF# heading\r\n"
        "2026-12-15 410 8 7 1 40 2 1 34 95\r\n"
        "\r\n"
        "2026-12-14 300 6 5 0 25 0 0 12 80 and more\n"  // later columns are not read
        "2026-02-30 1 1 1 1 1 1 1 1 1\n"                 // no such date
        "2026-12-1 1 1 1 1 1 1 1 1 1\n"                  // not the date's form
        "2026-12-13 1 1 1 1 1 1 1 1\n"                   // a column short
        "2026-12-12 1 -1 1 1 1 1 1 1 1\n"                // a sign
        "2026-12-11 4294967296 1 1 1 1 1 1 1 1\n"        // beyond a count
        "2026-12-10 1 1 x 1 1 1 1 1 1\n"
        "2026-12-15 10 1 1 0 5 0 0 3 120\n"  // the same day again: added up
        "2026-12-09 4294967295 0 0 0 0 0 0 0 0\n"
        "2026-12-09 5 0 0 0 0 0 0 0 7";  // adds up without wrapping; no line end at the end
    // The values stand in the order of the file's columns and fill DayTotals by position: worked,
    // due, scheduled, manual, break minutes, extensions, postponements, idle, longest stretch. A
    // field moved in the struct would shift them.
    auto record = [](const char* date, std::vector<uint32_t> v) {
        DayRecord r;
        EXPECT_TRUE(ParseDayText(date, r.Day));
        r.Totals = {v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8]};
        return r;
    };
    // The two lines of 12-15 become one: 410 + 10 worked, 8 + 1 due, 40 + 5 break minutes, but the
    // larger of 95 and 120 as the longest stretch. On 12-09 the sum 4294967295 + 5 stops at the
    // largest 32-bit value.
    const std::vector<DayRecord> expected = {
        record("2026-12-15", {420, 9, 8, 1, 45, 2, 1, 37, 120}),
        record("2026-12-14", {300, 6, 5, 0, 25, 0, 0, 12, 80}),
        record("2026-12-09", {4294967295u, 0, 0, 0, 0, 0, 0, 0, 7}),
    };
    KeepAsSeed("damaged lines", text);
    const std::vector<DayRecord> records = ParseDayFile(text);
    EXPECT_EQ(records, expected);
    const std::string saved = FormatDayFile(records);
    EXPECT_EQ(ParseDayFile(saved), records) << "saving and reading again gives the same days";
    // The first line of a saved file is its heading, so the comparison starts after the first line
    // end. The day's line has 34 characters, and CR LF makes 36.
    EXPECT_EQ(saved.substr(saved.find('\n') + 1, 36), "2026-12-15 420 9 8 1 45 2 1 37 120\r\n");

    // 450 days in a row, newest first, from day 46000 down. The 400 that stay are 46000 to 45601.
    std::string many;
    for (int i = 0; i < 450; ++i) many += DayText(46000 - i) + " 1 0 0 0 0 0 0 0 0\n";
    const std::vector<DayRecord> kept = ParseDayFile(many);
    ASSERT_EQ(kept.size(), 400u);
    EXPECT_EQ(kept.front().Day, 46000);
    EXPECT_EQ(kept.back().Day, 46000 - 399);
}

// ---------------------------------------------------------------- the program's day file

class DayFile : public ProgramTest {
protected:
    // "立即休息" from the tray menu, its question answered, sat out to its end; the user comes back
    // (the screensaver that started meanwhile goes) and clicks the break window away.
    void TakeBreak() {
        // Counted before the click, because a test may take several breaks and the earlier
        // questions stay in the record. An ASSERT that fails in this helper ends only the helper;
        // the calling test goes on.
        const size_t asked = MessageBoxesWith("您确定要马上休息吗？");
        frmMain->NBreakNow.Click();
        ASSERT_EQ(MessageBoxesWith("您确定要马上休息吗？"), asked + 1);
        ASSERT_NE(TWForm, nullptr);
        // The break takes 5 minutes, and the 10 seconds more let it run out. The order after that
        // matters: the mouse movement ends the screensaver, and only then does the click reach the
        // break window.
        Advance(310000);
        sys.MouseMove(400, 400);
        sys.Click(500, 500);
        ASSERT_EQ(TWForm, nullptr);
    }
    // The program ends and starts again.
    void Restart() {
        // The forms go first, while their application object still exists, since the day file is
        // written as the run ends. The simulated system stays, so the next run finds the files and
        // the clock as this one left them.
        app->DestroyForms();
        app = std::make_unique<TApplication>();
        Start();
    }
    int32_t Day(const char* date) const {
        int32_t day = 0;
        // EXPECT and not ASSERT: the function returns a value, and googletest's ASSERT macros work
        // only in functions that return void.
        EXPECT_TRUE(ParseDayText(date, day));
        return day;
    }
    // A missing file and a file without a usable line both give an empty list, so tests check the
    // size before they rely on an entry.
    std::vector<DayRecord> Saved() const {
        const auto it = sys.files.contents.find(ProgramFolder + "qv10hist");
        return it == sys.files.contents.end() ? std::vector<DayRecord>{} : ParseDayFile(it->second);
    }
    // Without a line for the date the test is marked as failed and gets totals of zero, so the
    // comparisons that follow fail as well instead of stopping the program.
    DayTotals SavedOn(const char* date) const {
        for (const DayRecord& r : Saved())
            if (r.Day == Day(date)) return r.Totals;
        ADD_FAILURE() << "no line for " << date;
        return {};
    }
    // A day's line in the file's own form. Only the day and the worked minutes vary; each day adds
    // 5 breaks due, 4 taken, 20 break minutes and 10 idle ones, which the week and month sums of
    // the chart test build on.
    static std::string Line(int32_t day, uint32_t worked) { return DayText(day) + " " + IntToStr(worked) + " 5 4 0 20 0 0 10 90\r\n"; }
};

// Two runs share one date. Each save has to join the line already in the file with this run's own
// figures, without counting again what the same run saved earlier.
TEST_F(DayFile, RunsOfOneDayAddUpInItsLine) {
    Start();  // 2026-12-15 9:00
    Work(20);
    TakeBreak();  // 9:20 to 9:25:10
    ASSERT_EQ(Saved().size(), 1u) << "written when the break ended";
    EXPECT_TRUE(sys.os.Called("MoveFileEx(" + ProgramFolder + "qv10hist.tmp," + ProgramFolder + "qv10hist)")) << "written through a temporary file";
    DayTotals t = SavedOn("2026-12-15");
    EXPECT_EQ(t.ManualBreaks, 1u);
    EXPECT_EQ(t.BreakMinutes, 5u);
    EXPECT_EQ(t.WorkedMinutes, 20u);

    Work(10);
    Restart();  // the end of the first run writes it too
    // 20 minutes were saved at the break; the 10 worked after it reach the file only because the
    // run's end writes too.
    EXPECT_EQ(SavedOn("2026-12-15").WorkedMinutes, 30u);
    Work(15);
    TakeBreak();
    t = SavedOn("2026-12-15");
    EXPECT_EQ(t.WorkedMinutes, 45u);
    EXPECT_EQ(t.ManualBreaks, 2u);
    EXPECT_EQ(t.BreakMinutes, 10u);
    // The runs have stretches of 20, 10 and 15 minutes. The 10 before the restart and the 15 after
    // it are not joined to 25, so 20 remains.
    EXPECT_EQ(t.LongestStretch, 20u) << "the longest of the runs, not their sum";
    Work(5);
    app->DestroyForms();
    // The second run saved 15 minutes at its break and has 20 at its end. Added to the 45 in the
    // file that would give 65; its new total has to replace its old share, 30 + 20.
    EXPECT_EQ(SavedOn("2026-12-15").WorkedMinutes, 50u) << "what a run wrote before is not counted twice";
}

// Both faults get a system of their own, so the files and message boxes of one round do not reach
// the other.
TEST_F(DayFile, AFileThatCannotBeWrittenOrReadIsLeftAsItWasAndReportedOnce) {
    const std::string old = "2026-12-14 300 5 4 0 20 0 0 10 90\r\n";
    for (const bool unreadable : {false, true}) {
        SCOPED_TRACE(unreadable ? "the file cannot be read" : "the write stops half-way, as in a crash");
        ProgramOnItsOwnSystem program;
        program.sys.files.contents[ProgramFolder + "qv10hist"] = old;
        KeepAsSeed("a day", old);
        ASSERT_NO_FATAL_FAILURE(program.Start());
        // The fault begins only after the start. From here on each save fails, either while
        // reading the old days or while writing the new file.
        if (unreadable)
            program.sys.files.unreadable.insert(ProgramFolder + "qv10hist");
        else
            program.sys.files.failWrites = true;
        // Two breaks give two failed saves, which is what the single report is measured against.
        // The steps are those of TakeBreak, repeated because that helper acts on the fixture's
        // system and not on this program's.
        for (int i = 0; i < 2; ++i) {
            frmMain->NBreakNow.Click();
            program.Advance(310000);
            program.sys.MouseMove(400, 400);
            program.sys.Click(500, 500);
        }
        EXPECT_EQ(program.sys.files.contents.at(ProgramFolder + "qv10hist"), old) << "not replaced by this run's days alone";
        EXPECT_EQ(program.sys.files.contents.count(ProgramFolder + "qv10hist.tmp"), 0u);
        size_t boxes = 0;
        // The question before each break is a message box too, so only texts that name the file
        // count. The comparison adds 1 or 0.
        for (const MessageBoxCall& b : program.sys.backend.messageBoxes)
            boxes += b.text.find("qv10hist") != std::string::npos;
        EXPECT_EQ(boxes, 1u);

        // The fault is lifted before the program ends, so the last save succeeds. It must bring
        // both breaks whose saves failed and still keep the old day's 300 minutes. The newest day
        // stands first.
        program.sys.files.failWrites = false;
        program.sys.files.unreadable.clear();
        EndProgram();
        const std::vector<DayRecord> days = ParseDayFile(program.sys.files.contents.at(ProgramFolder + "qv10hist"));
        ASSERT_EQ(days.size(), 2u);
        EXPECT_EQ(days[0].Totals.ManualBreaks, 2u) << "nothing of the run is lost";
        EXPECT_EQ(days[1].Totals.WorkedMinutes, 300u);
    }
}

TEST_F(DayFile, OnlyTheLast400DaysAreKeptAndTheFileIsReadOnlyAsFarAsNeeded) {
    const int32_t today = Day("2026-12-15");
    std::string file;
    // Day 5 is left out here because its only line is the one that gets cut below; its presence in
    // the result would prove that the cut line was read.
    for (int back = 1; back <= 450; ++back)
        if (back != 5) file += Line(today - back, 100);
    file += "2026-13-01 1 1 1 1 1 1 1 1 1\r\n";  // damaged
    // The line of the day five days back ends just past the read limit: cut there, it would read
    // as a whole line with a longest stretch of 9 minutes instead of 90. It must not be taken.
    const std::string cut = Line(today - 5, 987654);
    // The cut line has to start so that all but its last three characters lie within the limit.
    // What can be read of it then ends in "10 9", which looks complete.
    const size_t cutAt = DayFileReadLimit - (cut.size() - 3);  // before "0\r\n"
    while (file.size() + 4 < cutAt) file += "# \r\n";
    // The loop stops at most four bytes short of the goal. The resize moves the end to two bytes
    // before it, and the line end that follows fills those two, so the cut line starts exactly at
    // cutAt.
    file.resize(cutAt - 2, '#');
    file += "\r\n" + cut + std::string(1 << 20, 'x');
    ASSERT_EQ(file.substr(DayFileReadLimit - 4, 5), "10 90") << "the limit falls between the 9 and the 0";
    sys.files.contents[ProgramFolder + "qv10hist"] = file;
    KeepAsSeed("450 days and a cut line", file.substr(0, DayFileReadLimit + 4096));
    Start();
    // Set to zero after the start, so the limit is checked against what is read from here on,
    // during the save after the break.
    sys.files.bytesRead = 0;
    TakeBreak();
    const std::vector<DayRecord> days = Saved();
    // The limit goes by date and not by the number of lines: today and the 399 days before it make
    // 400, less the missing fifth day. A count of lines would have let in the day 400 back.
    ASSERT_EQ(days.size(), 399u);
    EXPECT_EQ(days.front().Day, today);
    EXPECT_EQ(days.back().Day, today - 399);
    for (const DayRecord& d : days) EXPECT_NE(d.Day, today - 5) << "the cut line was taken";
    // 399 lines of about 35 bytes come to some 14000. The padding lines and the megabyte of filler
    // are not carried over into the new file.
    EXPECT_LT(sys.files.contents.at(ProgramFolder + "qv10hist").size(), 20000u);
    EXPECT_LE(sys.files.bytesRead, DayFileReadLimit) << "read once, up to the limit: the megabyte past it never";
}

// ---------------------------------------------------------------- the window

class Statistics : public DayFile {
protected:
    void SetUp() override {
        DayFile::SetUp();
        FormatSettings.ShortDateFormat = "yyyy-M-d";
        FormatSettings.LongTimeFormat = "H:mm:ss";
    }
    // Everything of the design's window keeps its place: the figures, the list at 64,216, 497 × 257;
    // the strip lies under the list, as wide as it, and the day's totals under the strip in the
    // columns of the figures, all in the client area.
    static void ExpectTodayUnderTheDesign(TfrmStat& s) {
        EXPECT_EQ(s.Label14.BoundsRect().left, 64);
        EXPECT_EQ(s.Label2.Top(), 136);
        EXPECT_EQ(s.Memo1.BoundsRect(), (TRect{64, 216, 64 + 497, 216 + 257}));
        const TRect strip = s.pbxDayStrip.BoundsRect();
        EXPECT_EQ(strip.left, 64);
        EXPECT_EQ(strip.right, 64 + 497);
        EXPECT_GE(strip.top, 216 + 257);
        for (TLabel* caption : {&s.Label7, &s.Label9, &s.Label11}) {
            EXPECT_EQ(caption->Left(), 64);
            EXPECT_GE(caption->Top(), strip.bottom);
        }
        for (TLabel* value : {&s.lblTodayBreakMins, &s.lblTodayPostponements, &s.lblTodayLongestStretch})
            EXPECT_EQ(value->Left(), 456);
        EXPECT_LE(s.Label11.Top() + s.Label11.Height(), s.ClientHeight());
    }
    // The pointer moved to a point of the statistics window's client area.
    std::string HintAt(int x, int y) {
        const TPoint p = sys.backend.ScreenPoint(*frmStat, x, y);
        sys.MouseMove(p.x, p.y);
        return sys.backend.TrackingTip(frmStat);
    }
};

TEST_F(Statistics, TheStripShowsTheDayAndTellsWhatEachPartWas) {
    Start();
    Work(20);
    TakeBreak();  // 9:20 to 9:25:10
    Work(10);     // 9:35:10
    frmMain->NStat.Click();
    TfrmStat& s = *frmStat;
    ExpectTodayUnderTheDesign(s);

    const uint32_t t0 = sys.time.startTick;
    const std::vector<DaySegment> expected = {{K::Working, 0, t0, t0 + 1200000},
                                              {K::ManualBreak, 12, t0 + 1200000, t0 + 1510000},
                                              {K::Working, 1, t0 + 1510000, sys.os.GetTickCount()}};
    // Three segments that meet without gaps; the last, still open, ends at the present tick
    // because the window was opened at this very moment.
    EXPECT_EQ(s.DaySegments(), expected);
    // The axis runs to the next planned break, 50 minutes after the break's end.
    EXPECT_EQ(s.AxisTo() - s.AxisFrom(), 1510000 + 3000000);
    sys.backend.Pump();
    std::vector<TRect> breaks;
    for (const DrawOp& op : sys.backend.LastPaint(&s).Of(DrawOp::FillRect))
        if (op.color == RGB(160, 80, 200)) breaks.push_back(op.rect);
    ASSERT_EQ(breaks.size(), 1u);
    // The strip, 497 px wide from 64, shows 9:00 to 10:15:10: the break of 9:20 to 9:25:10.
    const auto at = [](double minutes) { return 64 + 497 * minutes / (75 + 10 / 60.0); };
    EXPECT_NEAR(breaks[0].left, at(20), 1);
    EXPECT_NEAR(breaks[0].right, at(25 + 10 / 60.0), 1);
    std::vector<std::string> hours;
    for (const DrawOp& op : sys.backend.LastPaint(&s).Of(DrawOp::Text))
        if (op.rect.top == 481 + 25) hours.push_back(op.text);
    EXPECT_EQ(hours, (std::vector<std::string>{"9:00", "9:10", "9:20", "9:30", "9:40", "9:50", "10:00", "10:10"}));

    EXPECT_EQ(HintAt(213, 490), "手动强制休息: 9:20 至 9:25, 约0:05");
    EXPECT_EQ(HintAt(100, 490), "工作: 9:00 至 9:20, 约0:20");
    EXPECT_EQ(HintAt(558, 490), "下次计划休息时间：10:15");
    EXPECT_EQ(HintAt(400, 490), "") << "time still to come";
    EXPECT_EQ(HintAt(100, 515), "") << "the hour scale";
    // The tip is brought back first; after two empty answers, the empty one over the list would
    // otherwise show nothing about a tip being taken away.
    EXPECT_EQ(HintAt(213, 490), "手动强制休息: 9:20 至 9:25, 约0:05");
    EXPECT_EQ(HintAt(300, 300), "") << "the pointer went on to the list";

    EXPECT_EQ(s.lblTodayBreaks.Caption(), "1 (计划内 0 / 立即 1)");
    EXPECT_EQ(s.lblTodayBreakMins.Caption(), "5");
    EXPECT_EQ(s.lblTodayIdleMins.Caption(), "0");
    EXPECT_EQ(s.lblTodayLongestStretch.Caption(), "0:20");
    // The figures are renewed at intervals. After 65 seconds the open segment ends at the present
    // tick; 10 seconds later it lags by exactly those 10, until the button renews it.
    Advance(65000);
    EXPECT_EQ(s.DaySegments().back().EndTick, sys.os.GetTickCount()) << "refreshed with the figures";
    Advance(10000);
    EXPECT_EQ(s.DaySegments().back().EndTick, sys.os.GetTickCount() - 10000);
    sys.Click(s.btnRefresh);
    EXPECT_EQ(s.DaySegments().back().EndTick, sys.os.GetTickCount());
}

// The tooltip of the strip stays on the screen when the window sits low: where the work area ends
// below the pointer, it shows above the pointer instead.
TEST_F(Statistics, TheStripsTooltipStaysInTheWorkArea) {
    Start();
    Work(20);
    TakeBreak();
    frmMain->NStat.Click();
    TfrmStat& s = *frmStat;
    const TRect work = sys.os.GetWorkArea();
    // The height of the window's frame and caption above its client area, needed because SetBounds
    // takes outer coordinates while the strip's place is given in client ones.
    const int client = sys.backend.ScreenPoint(s, 0, 0).y - s.Top();
    // The user drags the window down until the strip's bar ends at the work area's bottom.
    const int stripTop = s.pbxDayStrip.Top(), top = work.bottom - client - stripTop - 20;
    s.SetBounds(s.Left(), top, s.Width(), s.Height());
    // Just inside the top and the bottom edge of the 20-pixel bar; at 19 the pointer is one pixel
    // above the end of the work area, where a tip below it has no room.
    for (const int y : {1, 19}) {
        SCOPED_TRACE(y);
        EXPECT_EQ(HintAt(100, stripTop + y), "工作: 9:00 至 9:20, 约0:20");
        const TRect tip = sys.backend.TrackingTipRect(&s);
        const TPoint pointer = sys.input.cursor;
        EXPECT_TRUE(tip.top >= work.top && tip.bottom <= work.bottom && tip.left >= work.left && tip.right <= work.right)
            << tip.left << "," << tip.top << "," << tip.right << "," << tip.bottom;
        EXPECT_LT(tip.bottom, pointer.y) << "above the pointer";
        EXPECT_GT(tip.top, pointer.y - 3 * tip.Height()) << "beside it, not far away";
    }
    // Higher up it shows below the pointer, clear of the cursor.
    s.SetBounds(s.Left(), work.top, s.Width(), s.Height());
    EXPECT_NE(HintAt(100, stripTop + 5), "");
    EXPECT_GT(sys.backend.TrackingTipRect(&s).top, sys.input.cursor.y);
}

// At 200 % on a 1920 × 1080 screen the window, twice its design size, would be taller than the work
// area: the history list gives up what the window lacks, and all of it lies in the work area.
TEST_F(Statistics, AtDoubleScaleTheWindowFitsASmallScreensWorkArea) {
    // The scale and the screen are set before Start, so the windows are created with them.
    sys.display.dpi = 192;
    sys.display.screen = {1920, 1080};
    sys.display.workArea = TRect{0, 0, 1920, 1000};  // the taskbar, 80 px at this scale
    Start();
    Work(10);
    frmMain->NStat.Click();
    TfrmStat& s = *frmStat;
    const TRect r = s.BoundsRect();
    EXPECT_TRUE(r.top >= 0 && r.bottom <= 1000) << r.top << " to " << r.bottom;
    EXPECT_EQ(s.ClientWidth(), 2 * 626);
    // The width stays at twice the design's; only the list's height gives way. The checks that
    // follow go down the window in order, list, strip, totals, so nothing may overlap or leave the
    // client area.
    EXPECT_LT(s.Memo1.Height(), 2 * 257) << "the list gave up height";
    EXPECT_GE(s.Memo1.Height(), 8 * s.Memo1.Font().PixelHeight()) << "a few lines still show";
    EXPECT_GE(s.pbxDayStrip.Top(), s.Memo1.Top() + s.Memo1.Height());
    EXPECT_GE(s.Label7.Top(), s.pbxDayStrip.Top() + s.pbxDayStrip.Height());
    EXPECT_LE(s.Label11.Top() + s.Label11.Height(), s.ClientHeight()) << "the totals' last row in the window";
}

// The hour scale at 200 %: the bar and the ticks twice as high, the labels in twice the font with
// room between them, inside the strip.
TEST_F(Statistics, AtDoubleScaleTheHourLabelsKeepApart) {
    sys.display.dpi = 192;
    sys.display.screen = {2048, 1536};
    Start();
    Work(20);
    TakeBreak();
    Work(10);
    frmMain->NStat.Click();
    TfrmStat& s = *frmStat;
    sys.backend.Pump();
    const TRect strip = s.pbxDayStrip.BoundsRect();
    const auto painted = sys.backend.LastPaint(&s);
    std::vector<TRect> labels;
    for (const DrawOp& op : painted.Of(DrawOp::Text))
        if (op.rect.top >= strip.top && op.rect.top < strip.bottom) {
            EXPECT_EQ(op.font.PixelHeight(), 22) << op.text;
            // At 100 % the labels stand 25 pixels under the strip's top: 20 for the bar, 4 for the
            // ticks and 1 between. Here each part is doubled.
            EXPECT_EQ(op.rect.top, strip.top + 40 + 8 + 2) << "under the bar and its ticks";
            // The right edge comes from the measured text and not from the rectangle of the
            // drawing call. Only left and right are used below, so the top serves as the bottom
            // too.
            const int width = sys.backend.TextExtent(op.font, op.text).cx;
            labels.push_back({op.rect.left, op.rect.top, op.rect.left + width, op.rect.top});
        }
    ASSERT_GE(labels.size(), 3u);
    // Sorted by position, so the check of neighbours does not depend on the order in which the
    // labels were painted.
    std::sort(labels.begin(), labels.end(), [](const TRect& a, const TRect& b) { return a.left < b.left; });
    EXPECT_GE(labels.front().left, strip.left);
    EXPECT_LE(labels.back().right, strip.right);
    for (size_t i = 1; i < labels.size(); ++i) EXPECT_GE(labels[i].left - labels[i - 1].right, 8) << i;
    bool bar = false;
    for (const DrawOp& op : painted.Of(DrawOp::FillRect)) bar = bar || op.rect == TRect{strip.left, strip.top, strip.right, strip.top + 40};
    EXPECT_TRUE(bar) << "the bar, 40 px high";
}

TEST_F(Statistics, TotalsDoNotWrapAfter255Breaks) {
    Start();
    // The cycles below are written straight into History. The expected 300 holds only if nothing
    // else is recorded as a break in the ten hours that follow.
    frmMain->DetectPauseTimer.SetEnabled(false);
    const uint32_t t0 = sys.time.startTick;
    for (int i = 0; i < 300; ++i) {
        // Fetched anew in each round: the push_back on History at the end of the round may move
        // the cycles in memory, after which this reference must not be used.
        ActivityCycle& cycle = frmMain->History.back();
        cycle.push_back({ActivityKind::Countdown, TickAt(t0, 2 * i + 0.5), 0, 0});
        // One minute of break in every two: round 0 from 0.5 to 1.5, round 299 from 598.5 to
        // 599.5, just inside the 600 minutes the clock is moved on. That gives 300 breaks and 300
        // break minutes.
        cycle.push_back({ActivityKind::ScheduledBreak, TickAt(t0, 2 * i + 0.5), TickAt(t0, 2 * i + 1.5), 0});
        frmMain->History.push_back({{ActivityKind::NewCycle, TickAt(t0, 2 * i + 1.5), 0, 0}});
        ++frmMain->CycleNumber;
    }
    Advance(600 * 60000);
    frmMain->NStat.Click();
    // 300 modulo 256 is 44. The old figure keeps its 8-bit count, while today's totals beside it
    // must show all 300.
    EXPECT_EQ(frmStat->lblBreakCount.Caption(), "44") << "the design's 8-bit count wraps";
    EXPECT_EQ(frmStat->lblTodayBreaks.Caption(), "300 (计划内 300 / 立即 0)");
    EXPECT_EQ(frmStat->lblTodayBreakMins.Caption(), "300");
}

TEST_F(Statistics, ThirtyDaysAsABarChartAndAMonthBack) {
    const int32_t today = Day("2026-12-15");
    std::string file;
    for (int32_t day = today - 1; day >= Day("2026-10-01"); --day) {
        // By this rule day number 0 is a Saturday: (0 + 12) % 7 = 5. Adding 12 instead of 5 keeps
        // the sum positive for negative day numbers as well, where % gives a negative rest.
        const int weekday = static_cast<int>((day % 7 + 12) % 7);  // Monday 0
        if (weekday < 5) file += Line(day, day == Day("2026-12-01") ? 480 : 240);
    }
    sys.files.contents[ProgramFolder + "qv10hist"] = file;
    KeepAsSeed("the weekdays of two months", file);
    Start();
    Work(30);
    frmMain->NStat.Click();
    sys.Click(frmStat->btnDayRecords);
    ASSERT_NE(frmDayChart, nullptr);
    TfrmDayChart& c = *frmDayChart;
    EXPECT_EQ(c.lblRange.Caption(), "2026-11-16 至 2026-12-15");
    EXPECT_FALSE(c.btnNextMonth.Enabled());
    // Monday's 240 minutes from the file and today's 30 from the running program make 4:30. The
    // breaks come from Monday's line alone.
    EXPECT_EQ(c.lblWeek.Caption(), "12-14 至 12-15 这一周：工作 4:30，已休息 4 次 / 应休息 5 次，休息 20 分钟，推迟 0 次，空闲 10 分钟")
        << "today's run is there before it is written";
    // December has ten weekdays before today: 480 for the 1st and nine times 240 make 44:00, and
    // today adds 0:30. Ten lines of 4 breaks out of 5 give 40 of 50.
    EXPECT_EQ(c.lblMonth.Caption(), "2026年12月：工作 44:30，已休息 40 次 / 应休息 50 次，休息 200 分钟，推迟 0 次，空闲 100 分钟");

    // Pumps the messages first, so a repaint caused by the last click is done before the newest
    // painting is read.
    auto painted = [&](TColor color) {
        sys.backend.Pump();
        std::vector<TRect> rects;
        for (const DrawOp& op : sys.backend.LastPaint(&c).Of(DrawOp::FillRect))
            if (op.color == color) rects.push_back(op.rect);
        return rects;
    };
    EXPECT_EQ(painted(RGB(236, 236, 236)).size(), 8u) << "the weekends shaded";
    const std::vector<TRect> worked = painted(RGB(120, 200, 120));
    // One bar for each of the 30 days, those of zero height included, so the index is the number
    // of days since 11-16: 15 is 12-01, 13 is 11-29 and 29 is today.
    ASSERT_EQ(worked.size(), 30u);
    // The chart's height less its bottom and top margins, 244 pixels for 480 minutes. Today's 30
    // minutes come to 15.25, drawn as 15.
    const int plot = 290 - 18 - 28;
    EXPECT_EQ(worked[15].Height(), plot) << "12-01, the longest day, fills the scale of 480 minutes";
    EXPECT_EQ(worked[14].Height(), plot / 2) << "a day of 240 minutes";
    EXPECT_EQ(worked[13].Height(), 0) << "a Sunday";
    EXPECT_EQ(worked[29].Height(), static_cast<int>(std::lround(30.0 * plot / 480))) << "today";

    sys.Click(c.btnPrevMonth);
    // Going back ends the range at the last day of the month before, still with 30 days. That is
    // why October, with 31 days, starts at the 2nd.
    EXPECT_EQ(c.lblRange.Caption(), "2026-11-01 至 2026-11-30");
    EXPECT_TRUE(c.btnNextMonth.Enabled());
    EXPECT_EQ(painted(RGB(236, 236, 236)).size(), 9u);
    // 15 bytes, not characters: six digits and three characters of three bytes each in UTF-8.
    EXPECT_EQ(c.lblMonth.Caption().substr(0, 15), "2026年11月：");
    sys.Click(c.btnPrevMonth);
    EXPECT_EQ(c.lblRange.Caption(), "2026-10-02 至 2026-10-31");
    sys.Click(c.btnNextMonth);
    sys.Click(c.btnNextMonth);
    // The second step forward ends at today and not at the end of December, so the range is the
    // one the window opened with.
    EXPECT_EQ(c.lblRange.Caption(), "2026-11-16 至 2026-12-15");
    sys.KeyPress(VK_ESCAPE);
    sys.backend.Pump();
    EXPECT_FALSE(FormOpen("frmDayChart"));
}

}  // namespace
