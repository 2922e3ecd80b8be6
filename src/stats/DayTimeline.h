// The day as a picture: the activity history laid out on one time axis, cut into what the time
// was spent on, and a day's totals taken from it.
#pragma once

#include <cstdint>
#include <vector>

#include "app/ActivityHistory.h"
#include "stats/DayRecords.h"

constexpr int64_t DayMilliseconds = 86400000;

// What a stretch of time was spent on; a later kind covers an earlier one where both happened.
// A wait of a due break (HeldBack) is time at work.
enum class SegmentKind : uint8_t {
    Working,
    HeldBack,
    Idle,
    Countdown,
    ScheduledBreak,
    ManualBreak,
    ScreenSaver,
    DisplayOff,
    Suspended
};

struct DaySegment {
    SegmentKind Kind = SegmentKind::Working;
    uint8_t EventKind = 0;  // the kind of the history's event it comes from
    uint32_t StartTick = 0, EndTick = 0;
    bool operator==(const DaySegment&) const = default;
};

// The history on one axis of milliseconds since the program started. Ticks are taken modulo 2^32
// from the program's start, so that a run of up to 49.7 days lies right across a wrap of the tick
// count; ticks just before the start (the last input before it) are negative.
class DayTimeline {
public:
    DayTimeline(const std::vector<ActivityCycle>& history, const std::vector<uint32_t>& postponements,
                uint32_t nowTick);

    int64_t Now() const { return now_; }
    int64_t Offset(uint32_t tick) const;
    uint32_t Tick(int64_t offset) const { return static_cast<uint32_t>(startTick_ + static_cast<uint64_t>(offset)); }

    // What the time between two offsets (cut to the run) was spent on, in order, without gaps.
    std::vector<DaySegment> Segments(int64_t from, int64_t to) const;
    // The totals of the time between two offsets.
    DayTotals Totals(int64_t from, int64_t to) const;

private:
    struct Span {
        SegmentKind kind;
        uint8_t eventKind;
        int64_t from, to;
        bool rest;  // a break from work: a break, a suspension, or an idle stretch that restarted the cycle
    };
    struct Moment {
        uint8_t kind;
        int64_t at;
    };
    struct Edge {  // where a span begins or ends
        int64_t at;
        bool opens;
        size_t span;
    };
    struct Event {
        const ActivityEvent* event;
        int64_t at;
        size_t cycle;
    };
    void AddSpans(const std::vector<Event>& events, size_t cycles);
    int64_t IdleEnd(const std::vector<Event>& events, size_t index, bool& rest) const;
    int64_t CountdownEnd(const std::vector<Event>& events, size_t index) const;
    int64_t IdleEndAround(const std::vector<Span>& idle, int64_t at) const;
    void AddSpan(SegmentKind kind, uint8_t eventKind, int64_t from, int64_t to, bool rest = false);

    uint32_t startTick_;
    int64_t now_;
    std::vector<Span> spans_;
    std::vector<Edge> edges_;  // of every span, in the order of time
    std::vector<Moment> moments_;
    std::vector<int64_t> postponements_;
};

// Milliseconds from midnight to the date-time value's time of day.
int64_t MillisecondsOfDay(TDateTime time);
