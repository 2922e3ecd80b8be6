// The main window's activity history: recording events, trimming it, and its lines of text.
#include <algorithm>

#include "stats/DayBook.h"
#include "stats/uniStat.h"
#include "toolkit/SysUtils.h"
#include "unitFrmMain.h"

namespace {
// The events the history keeps in memory, weeks of them; the program runs for months.
constexpr size_t MaxHistoryEvents = 2000;
}  // namespace

void TfrmMain::RecordActivity(Record what, uint8_t kind, uint8_t value) {
    uint32_t time = 0;
    if (what == Record::NewEventAtLastInput)
        os().GetLastInputInfo(time);
    else
        time = os().GetTickCount();
    if (what == Record::NewCycle) History.emplace_back();
    ActivityCycle& cycle = History.back();
    if (what != Record::CloseLast) {
        cycle.push_back({kind, time, 0, value});
        TrimHistory();
        return;
    }
    const int index = FindLastEvent(cycle, kind);
    if (index < 0) return;
    ActivityEvent& event = cycle[static_cast<size_t>(index)];
    event.EndTick = kind == ActivityKind::IdleStretch ? event.StartTick + IdleMinutes * MinuteMs : time;
}

std::string TfrmMain::AppendHistoryLine(uint8_t kind, uint32_t startTick, uint32_t endTick, uint8_t value) {
    std::string tail;
    if (endTick != 0)
        tail = " 至 " + DropSeconds(DateTimeToStr(TickToClock(endTick))) + ", 约" +
               DropSeconds(DurationToStr(TicksToDateTime(endTick - startTick)));
    else if (value != 0)
        tail = ", 约" + IntToStr(value) + " 分钟";
    const std::string line = ActivityKindText(kind) + ": " + DropSeconds(DateTimeToStr(TickToClock(startTick))) + tail;
    if (frmStat) frmStat->Memo1.Append(line);
    return line;
}

// Beyond its limit the history forgets its oldest events, down to three quarters of the limit. It
// keeps the first cycle, whose first event is the program's start, and the last two, which hold
// the last break and the cycle now; a cycle that alone grows past the limit (weeks without a
// break) forgets its oldest events. What the forgotten events add to their days' totals is kept,
// so that the day file and the statistics keep their figures.
void TfrmMain::TrimHistory() {
    size_t events = 0;
    for (const ActivityCycle& c : History) events += c.size();
    if (events <= MaxHistoryEvents) return;
    const std::vector<DayRecord> before = RunDays(RunTimeline());
    const uint32_t start = History.front().front().StartTick;
    constexpr size_t kept = MaxHistoryEvents * 3 / 4;
    uint32_t forgottenFrom = 0, forgottenTo = 0;  // the ticks of the events forgotten, from the start
    while (events > kept && History.size() > 3) {
        if (forgottenTo == 0) forgottenFrom = History[1].front().StartTick - start;
        forgottenTo = History[2].front().StartTick - start;
        events -= History[1].size();
        History.erase(History.begin() + 1);
    }
    ActivityCycle& now = History.back();
    const size_t first = History.size() == 1 ? 1 : 0;  // the program's start stays
    const size_t excess = events > kept ? std::min(events - kept, now.size() - first - 1) : 0;
    if (excess > 0) {
        if (forgottenTo == 0) forgottenFrom = now[first].StartTick - start;
        forgottenTo = now[first + excess].StartTick - start;
        now.erase(now.begin() + static_cast<std::ptrdiff_t>(first), now.begin() + static_cast<std::ptrdiff_t>(first + excess));
    }
    std::erase_if(Postponements, [&](uint32_t tick) {
        return tick - start >= forgottenFrom && tick - start < forgottenTo;
    });
    const std::vector<DayRecord> after = RunDays(RunTimeline());
    for (const DayRecord& b : before)
        for (const DayRecord& a : after)
            if (a.Day == b.Day && a.Totals != b.Totals) AddToDay(DayFile.Forgotten, b.Day, b.Totals - a.Totals);
}
