// Times full paints of every break background with the real GDI and prints milliseconds per paint
// (on the clock and of processor time) to bench-paint.txt in the current directory, and how the
// countdown's seconds come while the window paints: when each second arrived after the one before,
// and how long the window then took to paint. Run under Wine by tests/bench/paint-under-wine.sh.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "app/Program.h"
#include "app/unitFrmMain.h"
#include "breakscreen/Transparent_Window.h"
#include "settings/uniSetup.h"
// The Windows headers come after the program's own.
#include "backend/win32/Win32Api.h"
#include "backend/win32/Win32Main.h"

namespace {

constexpr int Paints = 20;

double Milliseconds(const LARGE_INTEGER& from, const LARGE_INTEGER& to) {
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    return (to.QuadPart - from.QuadPart) * 1000.0 / frequency.QuadPart;
}

double Now() {
    static LARGE_INTEGER start = [] {
        LARGE_INTEGER t;
        QueryPerformanceCounter(&t);
        return t;
    }();
    LARGE_INTEGER t;
    QueryPerformanceCounter(&t);
    return Milliseconds(start, t);
}

// The processor time of this thread so far: unlike the time on the clock, it does not grow when other
// programs keep the processor busy (in steps of the system's clock tick, 10 to 16 ms).
double ProcessorMilliseconds() {
    FILETIME created, ended, kernel, user;
    GetThreadTimes(GetCurrentThread(), &created, &ended, &kernel, &user);
    const auto ticks = [](const FILETIME& t) { return (static_cast<uint64_t>(t.dwHighDateTime) << 32) | t.dwLowDateTime; };
    return (ticks(kernel) + ticks(user)) / 10000.0;
}

// Runs the open demonstration break to its end as the message loop does and prints, for each of
// its seconds, how long after the one before it came and how long the window took to paint after it.
void TimeCountdown(FILE* out) {
    std::vector<double> ticks, painted;
    int remaining = TWForm->Remaining();
    while (TWForm) {
        MSG msg;
        if (!PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (ticks.size() > painted.size()) painted.push_back(Now());  // nothing left to do: painted
            Application->FreeReleasedForms();
            if (TWForm) WaitMessage();
            continue;
        }
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
        if (TWForm && TWForm->Remaining() != remaining) {
            remaining = TWForm->Remaining();
            ticks.push_back(Now());
        }
    }
    std::string line = "    countdown seconds:";
    for (size_t i = 0; i < ticks.size(); ++i) {
        char part[64];
        if (i > 0) std::snprintf(part, sizeof part, " +%.0f ms", ticks[i] - ticks[i - 1]);
        else std::snprintf(part, sizeof part, " first");
        line += part;
        if (i < painted.size()) {
            std::snprintf(part, sizeof part, " (painted in %.1f ms)", painted[i] - ticks[i]);
            line += part;
        }
    }
    std::fprintf(out, "%s\n", line.c_str());
}

int Bench() {
    if (!CreateProgramWindows()) return 1;
    FILE* out = std::fopen("bench-paint.txt", "w");
    if (!out) return 1;
    frmSetup->cbxUseMoiseEffect.SetChecked(false);
    for (int background = 0; background < 14; ++background) {
        frmSetup->cbbBreakInterface.SetItemIndex(background);
        frmMain->DemoBreak();
        Application->ProcessMessages();
        LARGE_INTEGER start, end;
        const double cpuStart = ProcessorMilliseconds();
        QueryPerformanceCounter(&start);
        for (int i = 0; i < Paints; ++i) TWForm->Repaint();
        QueryPerformanceCounter(&end);
        const double cpu = ProcessorMilliseconds() - cpuStart;
        std::fprintf(out, "background %2d at %dx%d: %6.2f ms per paint, %6.2f ms of processor time\n", background,
                     Screen->Width(), Screen->Height(), Milliseconds(start, end) / Paints, cpu / Paints);
        TimeCountdown(out);
    }
    std::fclose(out);
    EndProgram();
    return 0;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) { return RunOnWindows(Bench); }
