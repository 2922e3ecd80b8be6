#include "DayTimeline.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <set>

#include "toolkit/SysUtils.h"

namespace {

// Recorded while the user is away, inside an idle stretch.
bool HappensWhileIdle(uint8_t kind) {
    return kind >= ActivityKind::AutoScreenSaver && kind <= ActivityKind::ManualHibernateFailed;
}
// The power events that put the machine to sleep (the odd codes; the even ones are their failures).
bool IsSuspension(uint8_t kind) { return IsPowerEventKind(kind) && kind % 2 == 1; }

uint32_t Minutes(int64_t ms) { return static_cast<uint32_t>(Round(static_cast<double>(ms) / MinuteMs)); }

int64_t Overlap(int64_t from, int64_t to, int64_t a, int64_t b) { return std::max<int64_t>(0, std::min(to, b) - std::max(from, a)); }

}  // namespace

int64_t MillisecondsOfDay(TDateTime time) {
    const TDateParts p = DecodeDateTime(time);
    return ((p.hour * 60 + p.minute) * 60 + p.second) * 1000LL + p.msec;
}

DayTimeline::DayTimeline(const std::vector<ActivityCycle>& history, const std::vector<uint32_t>& postponements,
                         uint32_t nowTick)
    : startTick_(history.empty() || history.front().empty() ? nowTick : history.front().front().StartTick),
      now_(static_cast<uint32_t>(nowTick - startTick_)) {
    std::vector<Event> events;
    for (size_t c = 0; c < history.size(); ++c)
        for (const ActivityEvent& e : history[c]) events.push_back({&e, Offset(e.StartTick), c});
    for (uint32_t tick : postponements) postponements_.push_back(Offset(tick));
    AddSpans(events, history.size());
    for (size_t i = 0; i < spans_.size(); ++i) {
        edges_.push_back({spans_[i].from, true, i});
        edges_.push_back({spans_[i].to, false, i});
    }
    std::sort(edges_.begin(), edges_.end(), [](const Edge& a, const Edge& b) { return a.at < b.at; });
}

int64_t DayTimeline::Offset(uint32_t tick) const {
    const int64_t offset = static_cast<uint32_t>(tick - startTick_);
    // Far ahead of now: a tick from before the start.
    return offset > now_ + DayMilliseconds ? offset - (int64_t{1} << 32) : offset;
}

void DayTimeline::AddSpan(SegmentKind kind, uint8_t eventKind, int64_t from, int64_t to, bool rest) {
    if (to > from) spans_.push_back({kind, eventKind, from, to, rest});
}

void DayTimeline::AddSpans(const std::vector<Event>& events, size_t cycles) {
    // Each cycle is work from its first event to the next cycle's, or to now.
    std::vector<int64_t> cycleEnd(cycles, now_);
    for (size_t i = 1; i < events.size(); ++i)
        if (events[i].cycle != events[i - 1].cycle) cycleEnd[events[i - 1].cycle] = events[i].at;
    std::vector<size_t> whileIdle;
    for (size_t i = 0; i < events.size(); ++i) {
        const ActivityEvent& e = *events[i].event;
        const int64_t at = events[i].at;
        const bool first = i == 0 || events[i - 1].cycle != events[i].cycle;
        if (first) AddSpan(SegmentKind::Working, e.Kind, at, cycleEnd[events[i].cycle]);
        switch (e.Kind) {
            case ActivityKind::ExtensionRequest: moments_.push_back({e.Kind, at}); break;
            case ActivityKind::IdleStretch: {
                bool rest = false;
                const int64_t end = IdleEnd(events, i, rest);
                AddSpan(SegmentKind::Idle, e.Kind, at, end, rest);
                break;
            }
            case ActivityKind::Countdown:
                moments_.push_back({e.Kind, at});
                AddSpan(SegmentKind::Countdown, e.Kind, at, CountdownEnd(events, i));
                break;
            case ActivityKind::ScheduledBreak:
            case ActivityKind::ManualBreak:
                moments_.push_back({e.Kind, at});
                AddSpan(e.Kind == ActivityKind::ScheduledBreak ? SegmentKind::ScheduledBreak : SegmentKind::ManualBreak,
                        e.Kind, at, e.EndTick ? Offset(e.EndTick) : cycleEnd[events[i].cycle], true);
                break;
            case ActivityKind::FullScreenHoldBack:
            case ActivityKind::CallHoldBack:
            case ActivityKind::NamedProgramHoldBack:
                AddSpan(SegmentKind::HeldBack, e.Kind, at, e.EndTick ? Offset(e.EndTick) : cycleEnd[events[i].cycle]);
                break;
            case ActivityKind::AutoScreenSaver:
            case ActivityKind::ManualScreenSaver:
            case ActivityKind::DisplayOff: whileIdle.push_back(i); break;
            default:
                // A suspension that never saw its resume is left out: its length is unknown.
                if (IsSuspension(e.Kind) && e.EndTick) AddSpan(SegmentKind::Suspended, e.Kind, at, Offset(e.EndTick), true);
                break;
        }
    }
    // The screen stays dark or saved until the user comes back: the end of the idle stretch around it.
    std::vector<Span> idle;
    std::copy_if(spans_.begin(), spans_.end(), std::back_inserter(idle), [](const Span& s) { return s.kind == SegmentKind::Idle; });
    std::sort(idle.begin(), idle.end(), [](const Span& a, const Span& b) { return a.from < b.from; });
    for (size_t i : whileIdle) {
        const uint8_t kind = events[i].event->Kind;
        AddSpan(kind == ActivityKind::DisplayOff ? SegmentKind::DisplayOff : SegmentKind::ScreenSaver, kind, events[i].at,
                IdleEndAround(idle, events[i].at));
    }
}

int64_t DayTimeline::IdleEnd(const std::vector<Event>& events, size_t index, bool& rest) const {
    const ActivityEvent& idle = *events[index].event;
    const Event* next = nullptr;
    for (size_t j = index + 1; j < events.size() && !next; ++j)
        if (!HappensWhileIdle(events[j].event->Kind)) next = &events[j];
    // A stretch that restarted the cycle was a break; so is one that lasts until now.
    rest = next ? next->event->Kind == ActivityKind::IdleReset || next->event->Kind == ActivityKind::CreditReset
                : idle.EndTick == 0;
    if (idle.EndTick) return Offset(idle.EndTick);
    return next ? next->at : now_;  // not closed: a break came before the user's return was seen
}

int64_t DayTimeline::CountdownEnd(const std::vector<Event>& events, size_t index) const {
    // The break, or a wait when something held the break back as the countdown ran out.
    for (size_t j = index + 1; j < events.size(); ++j)
        if (IsBreakKind(events[j].event->Kind) || IsHoldBackKind(events[j].event->Kind)) return events[j].at;
    return now_;
}

int64_t DayTimeline::IdleEndAround(const std::vector<Span>& idle, int64_t at) const {
    // The last stretch that began by a minute after it (a screensaver started by hand begins the
    // idle stretch that follows), or the one before that.
    const auto after = std::upper_bound(idle.begin(), idle.end(), at + MinuteMs,
                                        [](int64_t t, const Span& s) { return t < s.from; });
    const size_t count = static_cast<size_t>(after - idle.begin());
    for (size_t back = 1; back <= std::min<size_t>(2, count); ++back)
        if (idle[count - back].to > at) return idle[count - back].to;
    return at;
}

std::vector<DaySegment> DayTimeline::Segments(int64_t from, int64_t to) const {
    from = std::max<int64_t>(from, 0);
    to = std::min(to, now_);
    // The span on top at each moment: the latest kind, and of one kind the latest recorded.
    std::set<std::pair<SegmentKind, size_t>> open;
    auto pass = [&](const Edge& edge) {
        const std::pair<SegmentKind, size_t> key{spans_[edge.span].kind, edge.span};
        if (edge.opens)
            open.insert(key);
        else
            open.erase(key);
    };
    size_t e = 0;
    for (; e < edges_.size() && edges_[e].at <= from; ++e) pass(edges_[e]);
    std::vector<DaySegment> segments;
    size_t previous = spans_.size();
    for (int64_t at = from; at < to;) {
        const int64_t next = e < edges_.size() ? std::min(edges_[e].at, to) : to;
        if (next > at && !open.empty()) {
            const size_t top = open.rbegin()->second;
            if (top == previous)
                segments.back().EndTick = Tick(next);
            else
                segments.push_back({spans_[top].kind, spans_[top].eventKind, Tick(at), Tick(next)});
            previous = top;
        }
        at = next;
        for (; e < edges_.size() && edges_[e].at == at; ++e) pass(edges_[e]);
    }
    return segments;
}

DayTotals DayTimeline::Totals(int64_t from, int64_t to) const {
    from = std::max<int64_t>(from, 0);
    to = std::min(to, now_);
    DayTotals t;
    if (to <= from) return t;
    // A moment belongs to the day it falls in; one of this very moment to the day that runs now.
    const auto inDay = [&](int64_t at) { return at >= from && (at < to || (at == now_ && to == now_)); };
    for (const Moment& m : moments_) {
        if (!inDay(m.at)) continue;
        switch (m.kind) {
            case ActivityKind::Countdown: ++t.BreaksDue; break;
            case ActivityKind::ScheduledBreak: ++t.ScheduledBreaks; break;
            case ActivityKind::ManualBreak: ++t.ManualBreaks; break;
            default: ++t.Extensions; break;
        }
    }
    for (int64_t p : postponements_) t.Postponements += inDay(p);
    int64_t breakMs = 0, idleMs = 0, workedMs = 0;
    std::vector<std::pair<int64_t, int64_t>> rests;
    for (const Span& s : spans_) {
        const int64_t part = Overlap(from, to, s.from, s.to);
        if (s.kind == SegmentKind::ScheduledBreak || s.kind == SegmentKind::ManualBreak) breakMs += part;
        if (s.kind == SegmentKind::Idle) idleMs += part;
        if (s.rest && part > 0) rests.emplace_back(std::max(from, s.from), std::min(to, s.to));
    }
    for (const DaySegment& s : Segments(from, to))
        if (s.Kind == SegmentKind::Working || s.Kind == SegmentKind::HeldBack || s.Kind == SegmentKind::Countdown)
            workedMs += Offset(s.EndTick) - Offset(s.StartTick);
    // The longest time between two breaks.
    std::sort(rests.begin(), rests.end());
    int64_t longest = 0, workFrom = from;
    for (const auto& [restFrom, restTo] : rests) {
        longest = std::max(longest, restFrom - workFrom);
        workFrom = std::max(workFrom, restTo);
    }
    longest = std::max(longest, to - workFrom);
    t.BreakMinutes = Minutes(breakMs);
    t.IdleMinutes = Minutes(idleMs);
    t.WorkedMinutes = Minutes(workedMs);
    t.LongestStretch = Minutes(longest);
    return t;
}
