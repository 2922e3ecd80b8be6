// Simulates a year of working days with random input on the headless backend and prints how long
// that took and how often timers woke the program up per working hour.
#include <chrono>
#include <cstdio>
#include <random>

#include "app/Program.h"
#include "app/unitFrmMain.h"
#include "backend/headless/Headless.h"
#include "breakscreen/Transparent_Window.h"
#include "settings/uniSetup.h"

int main() {
    constexpr int WorkingDays = 250;
    constexpr int MinutesPerDay = 8 * 60;
    HeadlessSystem sys;
    TApplication app;
    if (!CreateProgramWindows()) return 1;
    app.Run();

    std::mt19937 random(20261215);
    std::uniform_int_distribution<int> second(1, 59);
    std::bernoulli_distribution startsPause(0.04);
    std::geometric_distribution<int> pauseLength(0.25);

    const auto started = std::chrono::steady_clock::now();
    uint64_t workingMs = 0, workingWakeUps = 0, breaks = 0;
    for (int day = 0; day < WorkingDays; ++day) {
        int pause = 0;
        for (int minute = 0; minute < MinutesPerDay; ++minute) {
            if (pause == 0 && startsPause(random)) pause = 1 + pauseLength(random);
            const bool working = frmMain->BreakStage == CycleStage::Working;
            const size_t wakeUpsBefore = sys.backend.TimerFires();
            const int inputAt = second(random);
            sys.backend.Advance(static_cast<uint64_t>(inputAt) * 1000);
            if (pause == 0) sys.os.UserInput();
            sys.backend.Advance(static_cast<uint64_t>(60 - inputAt) * 1000);
            if (pause > 0) --pause;
            if (working && frmMain->BreakStage == CycleStage::Working) {
                workingMs += 60000;
                workingWakeUps += sys.backend.TimerFires() - wakeUpsBefore;
            }
            // The user comes back to a finished break and presses a key.
            if (TWForm && TWForm->Remaining() == 0) {
                TWForm->KeyDown(32);
                sys.backend.Pump();
                ++breaks;
            }
        }
        sys.backend.Suspend(16 * 3600000ull);  // the machine sleeps overnight
        sys.os.UserInput();
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    const double hours = workingMs / 3600000.0;
    std::printf("simulated: %d working days of %d hours, %llu breaks taken\n", WorkingDays, MinutesPerDay / 60,
                static_cast<unsigned long long>(breaks));
    std::printf("wall time: %.2f s\n", seconds);
    std::printf("timer wake-ups per working hour: %.1f (all timers, notices included)\n", workingWakeUps / hours);
    app.DestroyForms();
    return 0;
}
