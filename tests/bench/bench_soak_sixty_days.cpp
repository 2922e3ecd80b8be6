// Sixty virtual days of a user's life with the program (tests/unit/SoakLife.h), across the wrap of
// the tick count, judged by a model of the design as its windows come and go. Prints what happened,
// how the history grew, the faults found (each kind once, with the first time) and the wall time.
//   bench_soak_sixty_days [DAYS] [SEED]
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "../unit/SoakLife.h"

int main(int argc, char** argv) {
    const int days = argc > 1 ? std::atoi(argv[1]) : 60;
    const uint32_t seed = argc > 2 ? static_cast<uint32_t>(std::strtoul(argv[2], nullptr, 10)) : 20261215u;
    // The tick count wraps on the 25th day.
    constexpr uint32_t startTick = static_cast<uint32_t>(0x100000000ull - 25ull * 86400000ull);

    const auto started = std::chrono::steady_clock::now();
    SoakLife life(seed, startTick);
    const SoakFigures& f = life.Live(days);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();

    std::printf("virtual days: %d (seed %u), tick count wrapped: %s, days with two monitors: %d\n", f.days, seed,
                f.tickCountWrapped ? "yes" : "no", f.twoMonitorDays);
    std::printf("breaks: %d scheduled, %d at once; %d extensions, %d postponements (%d in remind mode, %d wrong "
                "answers), %d interfere exits, %d tries in force mode\n",
                f.scheduledBreaks, f.manualBreaks, f.extensions, f.postponements, f.remindExits, f.wrongAnswers,
                f.interfereExits, f.forceTries);
    std::printf("demonstrations: %d (%d as a break fell due); 立即休息 during a countdown: %d, during a break: %d; "
                "input during a break: %d\n",
                f.demonstrations, f.demonstrationsAtDue, f.breakNowInCountdown, f.breakNowInBreak, f.inputInBreak);
    std::printf("suspensions: %d, log-offs: %d, program starts: %d, settings changed: %d (program list typed %d "
                "times)\n",
                f.suspensions, f.logOffs, f.starts, f.settingsChanges, f.programListChanges);
    std::printf("presentations: %d, calls: %d, programs run for a while: %d (%d of them named in the settings); breaks held back %d minutes (%d by a "
                "full-screen program, %d by a call, %d by a named program)\n",
                f.presentations, f.calls, f.programRuns, f.namedProgramRuns, f.heldBackMinutes, f.heldBackByFullScreen,
                f.heldBackByCall, f.heldBackByNamedProgram);
    std::printf("largest history: %zu events; most forms: %zu, most timers: %zu\n", f.largestHistory, f.mostForms,
                f.mostTimers);
    std::printf("history at the end of each day (events):");
    for (size_t day = 0; day < f.historyAtDayEnd.size(); ++day)
        std::printf("%s%zu", day % 10 == 0 ? "\n  " : " ", f.historyAtDayEnd[day]);
    std::printf("\nfaults: %zu kinds\n", f.faults.size());
    for (const std::string& fault : f.faults) std::printf("  %s\n", fault.c_str());
    if (!f.faults.empty()) std::printf("first fault after %.2f s\n", f.secondsToFirstFault);
    std::printf("wall time: %.2f s\n", seconds);
    return f.faults.empty() ? 0 : 1;
}
