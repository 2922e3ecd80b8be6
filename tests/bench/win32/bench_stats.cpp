// Times the statistics with the real GDI and prints milliseconds to bench-stats.txt in the current
// directory: the strip of a day of 2,000 events (rebuilt from the history, and painted) and the
// 30-day chart from a day file of 400 days (read, and painted). Run under Wine by
// tests/bench/stats-under-wine.sh.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "app/Program.h"
#include "app/unitFrmMain.h"
#include "settings/uniSetup.h"
#include "stats/DayBook.h"
#include "stats/uniDayChart.h"
#include "stats/uniStat.h"
// The Windows headers come after the program's own.
#include "backend/win32/Win32Backend.h"
#include "backend/win32/Win32Main.h"

namespace {

constexpr int Runs = 50;
constexpr int Events = 2000;

double Milliseconds(const LARGE_INTEGER& from, const LARGE_INTEGER& to) {
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    return (to.QuadPart - from.QuadPart) * 1000.0 / frequency.QuadPart;
}

// The median and the best of the runs' times, as "median / best ms": on a busy machine the best
// is the nearer to what the work itself costs.
template <class F>
std::string TimePerRun(F run) {
    std::vector<double> times;
    for (int i = 0; i < Runs; ++i) {
        LARGE_INTEGER start, end;
        QueryPerformanceCounter(&start);
        run();
        QueryPerformanceCounter(&end);
        times.push_back(Milliseconds(start, end));
    }
    std::sort(times.begin(), times.end());
    char text[64];
    std::snprintf(text, sizeof text, "%7.3f / %7.3f ms", times[times.size() / 2], times.front());
    return text;
}

// A working day in cycles of eight events each, ending now: work, an idle stretch credited back,
// the screensaver, a countdown with an extension, a scheduled break, and the next cycle.
uint32_t FillHistory(uint32_t span) {
    const uint32_t now = GetTickCount();
    const uint32_t start = now - span;
    const int cycles = Events / 8;
    const uint32_t cycle = span / cycles;
    auto at = [&](int c, double part) { return start + static_cast<uint32_t>(c * static_cast<double>(cycle) + part * cycle); };
    std::vector<ActivityCycle>& history = frmMain->History;
    history = {{{ActivityKind::ProgramStart, start, 0, 0}}};
    for (int c = 0; c < cycles; ++c) {
        ActivityCycle& events = history.back();
        events.push_back({ActivityKind::IdleStretch, at(c, 0.2), at(c, 0.3), 0});
        events.push_back({ActivityKind::IdleCredit, at(c, 0.31), 0, 2});
        events.push_back({ActivityKind::AutoScreenSaver, at(c, 0.25), 0, 0});
        events.push_back({ActivityKind::Countdown, at(c, 0.8), 0, 0});
        events.push_back({ActivityKind::ExtensionRequest, at(c, 0.81), 0, 1});
        events.push_back({ActivityKind::ScheduledBreak, at(c, 0.85), at(c, 0.95), 0});
        events.push_back({ActivityKind::IdleReset, at(c, 0.96), 0, 0});
        history.push_back({{ActivityKind::NewCycle, at(c, 1.0), 0, 0}});
    }
    return start;
}

// Paints a control without a window into a memory bitmap of its size, as a paint of its window would.
std::string PaintTime(TControl& control) {
    GdiCache& cache = static_cast<Win32Backend&>(backend()).Cache();
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, control.Left() + control.Width(), control.Top() + control.Height());
    HGDIOBJ old = SelectObject(memory, bitmap);
    GdiTarget target(memory, cache, ToHwnd(control.Form()->Handle()));  // the pictures drawn are its form's
    TCanvas canvas;
    canvas.SetTarget(&target);
    const std::string ms = TimePerRun([&] { control.Paint(canvas); });
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    return ms;
}

int Bench() {
    if (!CreateProgramWindows()) return 1;
    FILE* out = std::fopen("bench-stats.txt", "w");
    if (!out) return 1;
    frmMain->DetectPauseTimer.SetEnabled(false);
    // A day of ten hours, or what there is of today when less (the strip starts at midnight).
    const TDateParts now = DecodeDateTime(os().Now());
    const uint32_t sinceMidnight = static_cast<uint32_t>(((now.hour * 60 + now.minute) * 60 + now.second) * 1000);
    const uint32_t span = std::clamp<uint32_t>(sinceMidnight, 1800000, 36000000);
    FillHistory(span);
    frmMain->NStatClick(nullptr);
    Application->ProcessMessages();
    std::fprintf(out, "strip of a day of %d events over %.1f hours: %zu segments (median / best of %d)\n", Events,
                 span / 3600000.0, frmStat->DaySegments().size(), Runs);
    std::fprintf(out, "  rebuilt from the history, with the figures: %s\n",
                 TimePerRun([] { frmStat->RefreshTimerTimer(nullptr); }).c_str());
    std::fprintf(out, "  painted:                                    %s\n", PaintTime(frmStat->pbxDayStrip).c_str());

    std::vector<DayRecord> days;
    for (int i = 0; i < KeptDayCount; ++i) {
        DayTotals t;
        t.WorkedMinutes = 200 + i % 7 * 40;
        t.BreaksDue = 8;
        t.ScheduledBreaks = 7;
        t.ManualBreaks = i % 3;
        t.BreakMinutes = 45;
        t.IdleMinutes = 30;
        t.LongestStretch = 70;
        days.push_back({Today() - i, t});
    }
    const std::string file = FormatDayFile(days);
    os().WriteFile(frmSetup->DataFiles.PathOf(DayFileName), file);
    // The chart alone: a run that has just started.
    frmMain->History = {{{ActivityKind::ProgramStart, GetTickCount(), 0, 0}}};
    frmStat->btnDayRecordsClick(nullptr);
    Application->ProcessMessages();
    std::fprintf(out, "30-day chart from a day file of %d days (%zu bytes)\n", KeptDayCount, file.size());
    std::fprintf(out, "  the file read, with the run's days:         %s\n", TimePerRun([] { KeptDays(); }).c_str());
    std::fprintf(out, "  painted:                                    %s\n", PaintTime(frmDayChart->pbxChart).c_str());
    std::fclose(out);
    EndProgram();
    return 0;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) { return RunOnWindows(Bench); }
