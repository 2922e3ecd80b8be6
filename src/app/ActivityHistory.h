// What the activity history is made of: the kinds of event and their texts, an event, a cycle of
// events, and the helpers that turn tick counts into clock times and durations for display. The
// main window keeps the history and records into it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "toolkit/Types.h"

// Milliseconds of the tick count in a minute.
constexpr uint32_t MinuteMs = 60000;

// Codes of the events in the history.
namespace ActivityKind {
constexpr uint8_t ProgramStart = 0;
constexpr uint8_t NewCycle = 1;
constexpr uint8_t AnyBreak = 2;       // close selector: the last event of kind 11 or 12
constexpr uint8_t NoRecord = 3;       // demonstrations record nothing
constexpr uint8_t ExtensionRequest = 4;
constexpr uint8_t IdleCredit = 5;
constexpr uint8_t IdleReset = 6;
constexpr uint8_t CreditReset = 7;
constexpr uint8_t IdleStretch = 8;
constexpr uint8_t PreBreakNotice = 9;
constexpr uint8_t Countdown = 10;
constexpr uint8_t ScheduledBreak = 11;
constexpr uint8_t ManualBreak = 12;
constexpr uint8_t AutoScreenSaver = 13;
constexpr uint8_t ManualScreenSaver = 14;
constexpr uint8_t DisplayOff = 15;
constexpr uint8_t AnyPowerEvent = 16;  // close selector: the last event of a kind from 17 to 28
constexpr uint8_t OutsideSuspend = 17;
constexpr uint8_t OutsideSuspendFailed = 18;
constexpr uint8_t AutoStandBy = 19;
constexpr uint8_t AutoStandByFailed = 20;
constexpr uint8_t ManualStandBy = 21;
constexpr uint8_t ManualStandByFailed = 22;
constexpr uint8_t AutoHibernate = 25;
constexpr uint8_t AutoHibernateFailed = 26;
constexpr uint8_t ManualHibernate = 27;
constexpr uint8_t ManualHibernateFailed = 28;
constexpr uint8_t FullScreenHoldBack = 29;  // a due break waits while a full-screen program runs; closed when it ends
}  // namespace ActivityKind

// A break (kind 11 or 12), and a power event (kinds 17 to 28): what the close selectors pick.
constexpr bool IsBreakKind(uint8_t kind) {
    return kind == ActivityKind::ScheduledBreak || kind == ActivityKind::ManualBreak;
}
constexpr bool IsPowerEventKind(uint8_t kind) {
    return kind >= ActivityKind::OutsideSuspend && kind <= ActivityKind::ManualHibernateFailed;
}

struct ActivityEvent {
    uint8_t Kind = 0;
    uint32_t StartTick = 0;
    uint32_t EndTick = 0;  // 0 while open, or for events without an end
    uint8_t Value = 0;     // minutes that belong to the event
};
using ActivityCycle = std::vector<ActivityEvent>;

// What the main window's RecordActivity writes into the history.
enum class Record : uint8_t {
    NewEvent,             // an event of the current cycle that starts now
    NewEventAtLastInput,  // an event that starts at the user's last input: an idle stretch
    NewCycle,             // a new cycle and its first event, which starts now
    CloseLast,            // the end of the current cycle's last event of the kind (or of a close selector's kinds)
};

std::string ActivityKindText(uint8_t kind);
// The index of the cycle's last event of the kind, or of the kinds a close selector picks; −1 for none.
int FindLastEvent(const ActivityCycle& cycle, uint8_t kind);
// A duration in milliseconds as a date-time value, whole seconds only.
TDateTime TicksToDateTime(uint64_t milliseconds);
// The wall-clock date and time of a tick-count value of the history, which is always in the past:
// the tick count's difference from now is taken modulo 2^32, whatever its size.
TDateTime TickToClock(uint32_t tick);
// The wall-clock date and time of a tick count up to 24.8 days ahead or behind (a break due).
TDateTime DueTickToClock(uint32_t tick);
// A date or time text without its last three characters (the seconds and their separator).
std::string DropSeconds(const std::string& text);
