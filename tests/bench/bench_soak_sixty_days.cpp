// Sixty virtual days of a user's life with the program (tests/unit/SoakLife.h), across the wrap of
// the tick count, with the program's state checked after every step. Prints what happened, how
// the history grew, the faults found and the wall time.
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

    std::printf("virtual days: %d (seed %u), tick count wrapped: %s\n", f.days, seed, f.tickCountWrapped ? "yes" : "no");
    std::printf("breaks: %d scheduled, %d at once; %d demonstrations, %d extensions asked, %d postponements\n",
                f.scheduledBreaks, f.manualBreaks, f.demonstrations, f.extensions, f.postponements);
    std::printf("suspensions: %d, log-offs: %d, program starts: %d, settings changed: %d, presentations: %d\n",
                f.suspensions, f.logOffs, f.starts, f.settingsChanges, f.presentations);
    std::printf("events recorded: %zu; largest history: %zu events; most forms: %zu, most timers: %zu\n", f.events,
                f.largestHistory, f.mostForms, f.mostTimers);
    std::printf("history at the end of each day (events):");
    for (size_t day = 0; day < f.historyAtDayEnd.size(); ++day)
        std::printf("%s%zu", day % 10 == 0 ? "\n  " : " ", f.historyAtDayEnd[day]);
    std::printf("\nfaults: %zu\n", f.faults.size());
    for (size_t i = 0; i < f.faults.size() && i < 20; ++i) std::printf("  %s\n", f.faults[i].c_str());
    std::printf("wall time: %.2f s\n", seconds);
    return f.faults.empty() ? 0 : 1;
}
