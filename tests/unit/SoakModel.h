// A model of the break cycle as the program's design describes it, written apart from the program
// and fed only with what the user and the system do (input, suspensions, the plan and settings the
// user chose) and with the windows the program shows, never with what the program recorded. The
// soak (SoakLife.h) holds the program to it:
// - CycleModel runs the scheduler's minute tick: worked minutes, idle minutes credited back or
//   restarting the cycle by the plan in force at that moment, a due break held back one minute at
//   a time while the user is away, a demonstration shows or something holds it back (a full-screen
//   program, a call, a program the user named, up to the user's limit), and tells at which tick the
//   countdown must open; a postponed break falls due again in the same way, its wait and the due
//   break's bounded together by the limit until the break ends;
// - BreakClock follows a break window's seconds, as far as they can be known from outside (the
//   fade-in's length is not), through postponements, returns and suspensions;
// - DayCounts are a day's totals as the day file must give them.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>

namespace soak {

constexpr uint64_t Second = 1000, Minute = 60000;

// A plan in force: the numbers of a preset after its micro-adjustment.
struct Plan {
    int interval, breakMinutes, extensionMinutes, extensionRequests, minutesPerRequest, secondsPerExtensionMinute,
        idleMultiplier, idleReset;
};
// The six presets: standard and reinforced plans for children, teenagers and adults.
constexpr Plan Plans[6] = {
    {30, 5, 1, 3, 1, 10, 6, 6}, {40, 5, 2, 3, 2, 8, 7, 6},   {50, 5, 3, 3, 3, 6, 8, 6},
    {30, 5, 1, 3, 1, 16, 5, 7}, {40, 5, 2, 3, 2, 14, 6, 7}, {50, 5, 3, 3, 3, 12, 7, 7},
};
// The weight of an idle stretch of 1 to 4 minutes by how intensively the user works.
constexpr double IdleWeights[3][4] = {{0.25, 0.45, 0.8, 1.0}, {0.1, 0.3, 0.65, 0.9}, {0.05, 0.15, 0.5, 0.8}};

// What a tick needs to know of the world at its moment.
struct TickWorld {
    int plan = 2;            // the plan in force (the model's own, by the user's choices)
    int frequency = 1;       // "我操作电脑的情形"
    bool demonstration = false;  // a demonstration shows
    // The user's settings: a full-screen program and a call may hold a due break back, and any wait
    // lasts at most this many minutes.
    bool holdForFullScreen = true, holdForCall = true;
    int holdBackLimit = 30;
    // What runs now: a full-screen program has the keyboard, a program uses the microphone or the
    // camera, a program of the user's list runs.
    bool fullScreen = false, call = false, namedProgram = false;
};

// What holds a due break back.
enum class Hold { None, FullScreen, Call, NamedProgram };

class CycleModel {
public:
    enum class Stage { Working, CountdownDue, Countdown, Break };

    Stage stage() const { return stage_; }
    bool TimerRuns() const { return timerRuns_; }
    uint64_t NextTick() const { return nextTick_; }
    // A tick at this moment comes after the input at the same moment (the first one after a wake-up).
    bool TickAfterInput() const { return tickAfterInput_; }
    uint64_t CountdownDueAt() const { return dueAt_; }
    int HeldBack() const { return heldBack_; }
    // What held the break back at the last tick, if anything did.
    Hold HeldBy() const { return heldBy_; }

    // When the countdown opens if the user works on and nothing holds it back; 0 when no cycle runs.
    uint64_t CountdownIfWorking() const {
        if (stage_ != Stage::Working || !timerRuns_ || cycle_ == 0) return 0;
        const int ticks = static_cast<uint8_t>(cycle_ - worked_);
        return nextTick_ + static_cast<uint64_t>(ticks == 0 ? 255 : ticks - 1) * Minute;
    }

    void Input(uint64_t at) { lastInput_ = at; }

    // The settings window's creation: the first cycle, and the minute tick started.
    void ProgramStarted(uint64_t now, const Plan& plan) {
        stage_ = Stage::Working;
        heldBack_ = 0;
        returnWaits_ = false;
        StartCycle(plan.interval - 1, now);
        RestartMinuteTimer(now, true);
    }
    void ProgramEnded() { timerRuns_ = false; }

    // The countdown opened at the tick that found it due, or at another moment the model had not
    // foreseen (the model follows the program from there, the fault reported).
    void CountdownOpened() {
        stage_ = Stage::Countdown;
        timerRuns_ = false;
    }
    // A real break window opened: the tick runs on with no cycle.
    void BreakOpened(uint64_t now) {
        stage_ = Stage::Break;
        timerRuns_ = false;
        StartCycle(0, now);
        RestartMinuteTimer(now, true);
    }
    // The break window closed: a new cycle of the plan now in force; the tick keeps its period.
    void BreakClosed(uint64_t now, const Plan& plan) {
        stage_ = Stage::Working;
        heldBack_ = 0;
        returnWaits_ = false;
        StartCycle(plan.interval - 1, now);
        RestartMinuteTimer(now, !timerRuns_);
    }
    // The machine slept until `wake`: the tick comes once, on waking (the headless system wakes
    // every timer then, also one whose period had not run out).
    void Woke(uint64_t wake) {
        if (timerRuns_) {
            nextTick_ = wake;
            tickAfterInput_ = true;
        }
    }

    // A postponed break falls due again: it waits, as a due break does, while something holds it
    // back within the limit, which bounds the whole wait of the break. True when it waits.
    bool ReturnWaits(const TickWorld& world) {
        const Hold hold = heldBack_ < world.holdBackLimit ? Holding(world) : Hold::None;
        returnWaits_ = hold != Hold::None;
        if (returnWaits_) {
            ++heldBack_;
            heldBy_ = lastHold_ = hold;
        }
        return returnWaits_;
    }
    // The last tick found the wait of a postponed break over: it comes back now.
    bool ReturnDue() const { return returnDue_; }

    // One minute tick, at NextTick(). True when the countdown is due now.
    bool Tick(const TickWorld& world) {
        const uint64_t now = nextTick_;
        nextTick_ = now + Minute;
        tickAfterInput_ = false;
        heldBy_ = Hold::None;
        worked_ = static_cast<uint8_t>(worked_ + 1);
        returnDue_ = stage_ == Stage::Break && returnWaits_ && !ReturnWaits(world);
        const Plan& plan = Plans[world.plan];
        if (lastInput_ == lastInputSeen_) {
            idle_ = static_cast<uint16_t>(idle_ + 1);
            // While the user stays away the break is held back a minute at a time.
            if (stage_ == Stage::Working && worked_ == cycle_) StartCycle(1, now);
            return false;
        }
        lastInputSeen_ = lastInput_;
        idle_ = static_cast<uint16_t>(idle_ + MissedMinutes(now));
        bool due = idle_ == 0 && Due();
        if (idle_ != 0 && cycle_ != 0) {
            const int credit = Credit(world);
            if (credit == 0)
                due = Due();
            else
                StartCycle(Compensate(idle_ >= plan.idleReset, credit, plan, now), now);
        }
        if (idle_ != 0) idle_ = 0;
        return due && BreakComes(world, now);
    }

private:
    bool Due() const { return stage_ == Stage::Working && worked_ == cycle_; }

    // The due break comes now, or waits a minute: while a demonstration shows, or while something
    // holds it back within the user's limit.
    bool BreakComes(const TickWorld& world, uint64_t now) {
        const Hold hold = heldBack_ < world.holdBackLimit ? Holding(world) : Hold::None;
        if (world.demonstration || hold != Hold::None) {
            if (!world.demonstration) {
                ++heldBack_;
                heldBy_ = lastHold_ = hold;
            }
            StartCycle(1, now);
            return false;
        }
        stage_ = Stage::CountdownDue;
        dueAt_ = now;
        timerRuns_ = false;
        return true;
    }

    // A full-screen program or a call while the user lets it, a program of the user's list while it
    // runs. Which one, when several do, matters only to the figures: the one that held the break
    // back before goes on holding it while it lasts.
    Hold Holding(const TickWorld& world) const {
        const auto holds = [&](Hold hold) {
            switch (hold) {
                case Hold::FullScreen: return world.holdForFullScreen && world.fullScreen;
                case Hold::Call: return world.holdForCall && world.call;
                case Hold::NamedProgram: return world.namedProgram;
                default: return false;
            }
        };
        if (holds(lastHold_)) return lastHold_;
        for (Hold hold : {Hold::Call, Hold::NamedProgram, Hold::FullScreen})
            if (holds(hold)) return hold;
        return Hold::None;
    }

    int Credit(const TickWorld& world) const {
        const Plan& plan = Plans[world.plan];
        if (idle_ >= plan.idleReset) return plan.interval - 1;
        if (idle_ >= 1 && idle_ <= 4) {
            if (world.frequency < 0 || world.frequency > 2) return 0;
            const long double product = static_cast<long double>(idle_) * IdleWeights[world.frequency][idle_ - 1] *
                                        plan.idleMultiplier;
            return static_cast<int>(std::nearbyint(product));  // to the nearest, halves to even
        }
        return idle_ * plan.idleMultiplier;
    }

    // The cycle's new length after an idle stretch: what is left of it by the clock with the credit,
    // or a full cycle when the stretch reached the reset or the credit would pass a full cycle.
    int Compensate(bool reset, int credit, const Plan& plan, uint64_t now) {
        const int cap = plan.interval - 1;
        if (!reset) {
            const int elapsed = static_cast<int>((now - cycleStart_) / Minute);
            const int next = cycle_ - elapsed + credit;
            if (next <= cap) return std::max(next, 1);
        }
        heldBack_ = 0;
        return cap;
    }

    uint16_t MissedMinutes(uint64_t now) {
        const auto m = static_cast<uint16_t>((now - lastActiveCheck_) / Minute);
        lastActiveCheck_ = now;
        return m > idle_ ? static_cast<uint16_t>(m - idle_ - 1) : 0;
    }

    void StartCycle(int minutes, uint64_t now) {
        cycle_ = static_cast<uint8_t>(minutes);
        worked_ = 0;
        if (minutes != 0) cycleStart_ = now;
    }

    // A timer that is started anew fires a minute later; one that runs keeps its period.
    void RestartMinuteTimer(uint64_t now, bool fresh) {
        idle_ = 0;
        lastInputSeen_ = lastInput_;
        lastActiveCheck_ = now;
        if (fresh) nextTick_ = now + Minute;
        timerRuns_ = true;
    }

    Stage stage_ = Stage::Working;
    bool timerRuns_ = false;
    bool tickAfterInput_ = false;
    uint64_t nextTick_ = 0;
    uint8_t worked_ = 0, cycle_ = 0;
    uint16_t idle_ = 0;
    uint64_t cycleStart_ = 0, lastActiveCheck_ = 0;
    uint64_t lastInput_ = 0, lastInputSeen_ = 0;
    uint64_t dueAt_ = 0;
    int heldBack_ = 0;
    Hold heldBy_ = Hold::None, lastHold_ = Hold::None;
    bool returnWaits_ = false, returnDue_ = false;  // a postponed break waits to come back
};

// A break window's remaining seconds as they can be known from outside: its countdown starts when
// the fade-in ends, at most `fadeIn` after the window showed, and goes down a second a second while
// it shows; it stops while the window is away after a postponement or a dismissal, and comes back
// with the seconds the design adds; the seconds the machine slept are taken off.
class BreakClock {
public:
    void Open(uint64_t now, int seconds, uint64_t fadeIn) {
        full_ = seconds;
        lo_ = hi_ = seconds;
        fromLo_ = now;
        fromHi_ = now + fadeIn;
        away_ = false;
    }

    // The remaining seconds now lie in [Least(now), Most(now)].
    int Least(uint64_t now) const { return away_ ? lo_ : std::max(0, lo_ - Ticks(now, fromLo_)); }
    int Most(uint64_t now) const { return away_ ? hi_ : std::max(0, hi_ - Ticks(now, fromHi_)); }
    bool Away() const { return away_; }
    uint64_t BackAt() const { return backAt_; }
    uint64_t EarliestBack() const { return earliestBack_; }
    // The earliest and the latest moment at which the countdown reaches 0, while it counts.
    uint64_t EarliestEnd() const { return away_ ? UINT64_MAX : fromLo_ + static_cast<uint64_t>(lo_) * Second; }
    uint64_t LatestEnd() const { return away_ ? UINT64_MAX : fromHi_ + static_cast<uint64_t>(hi_) * Second; }

    // The window goes away for `ms` and comes back with `add` seconds more (within the break's length).
    void GoAway(uint64_t now, uint64_t ms, int add) {
        Freeze(now);
        away_ = true;
        backAt_ = earliestBack_ = now + ms;
        add_ = add;
    }
    // Its return waits, until ReturnsAt.
    void ReturnWaits() { backAt_ = earliestBack_ = UINT64_MAX / 2; }
    void ReturnsAt(uint64_t at) { backAt_ = earliestBack_ = at; }
    void ComeBack(uint64_t now) {
        lo_ = std::min(full_, lo_ + add_);
        hi_ = std::min(full_, hi_ + add_);
        fromLo_ = fromHi_ = now;
        away_ = false;
    }
    // The machine slept from `from` to `to`: those seconds are taken off; on waking the countdown's
    // tick that fell due comes at once, and its period starts again there.
    void Slept(uint64_t from, uint64_t to, uint64_t fadeIn) {
        const bool away = away_;
        Freeze(from);
        const int slept = static_cast<int>((to - from) / Second);
        lo_ = std::max(0, lo_ - slept - 1);
        hi_ = std::max(0, hi_ - slept);
        if (away) {
            // Its return fell due in the sleep: it comes on waking. One that was not due yet has
            // been seen back on waking too, which is not settled: it may come from then on.
            earliestBack_ = to;
            backAt_ = std::max(backAt_, to);
            return;
        }
        away_ = false;
        fromLo_ = to;
        fromHi_ = to + Second + fadeIn;
    }

private:
    static int Ticks(uint64_t now, uint64_t from) { return now > from ? static_cast<int>((now - from) / Second) : 0; }
    void Freeze(uint64_t now) {
        const int lo = Least(now), hi = Most(now);
        lo_ = lo;
        hi_ = hi;
        fromLo_ = fromHi_ = now;
    }

    int full_ = 0, lo_ = 0, hi_ = 0, add_ = 0;
    uint64_t fromLo_ = 0, fromHi_ = 0, backAt_ = 0, earliestBack_ = 0;
    bool away_ = false;
};

// A day's totals as the day file must give them: the breaks the plan asked for (countdowns), those
// taken (scheduled or at once), extensions granted, postponements, and the break minutes (rounded
// for each run of the program, as each run adds its own).
struct DayCounts {
    uint32_t due = 0, scheduled = 0, manual = 0, extensions = 0, postponements = 0, breakMinutes = 0;
};

class DayBook {
public:
    DayCounts& On(int32_t day) { return days_[day]; }
    // Time of a real break window (from its opening to its close) that fell on a day.
    void BreakTime(int32_t day, uint64_t ms) { runBreakMs_[day] += ms; }
    // A run of the program ended: its break minutes go into its days, rounded.
    void RunEnded() {
        for (const auto& [day, ms] : runBreakMs_)
            days_[day].breakMinutes += static_cast<uint32_t>(std::nearbyint(static_cast<double>(ms) / Minute));
        runBreakMs_.clear();
    }
    const std::map<int32_t, DayCounts>& Days() const { return days_; }

private:
    std::map<int32_t, DayCounts> days_;
    std::map<int32_t, uint64_t> runBreakMs_;
};

}  // namespace soak
