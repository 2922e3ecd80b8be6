// Opens and closes the program's windows many times with the real windows and GDI, and prints what
// the process holds before and after to bench-cycles.txt in the current directory: private memory,
// the GDI objects the backend holds (counted by the backend itself) and the windows of the process,
// and the system's own GDI and USER counts where the system gives them. The first opening of every
// window fills the caches that the program keeps for its lifetime (fonts); the counts are taken
// after it. Run under Wine by tests/bench/cycles-under-wine.sh.
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "app/Program.h"
#include "app/unitFrmMain.h"
#include "about/uniAboutQV.h"
#include "breakscreen/Transparent_Window.h"
#include "countdown/uniBreakHint.h"
#include "countdown/uniShowDetail.h"
#include "decor/uniScrQVRT.h"
#include "notices/uniHintSmallWindow.h"
#include "notices/uniPopInfo.h"
#include "notices/uniRemindWindowCenter.h"
#include "settings/uniSetup.h"
#include "stats/uniStat.h"
// The Windows headers come after the program's own.
#include "backend/win32/Gdi.h"
#include "backend/win32/Win32Api.h"
#include "backend/win32/Win32Main.h"
#include <psapi.h>

namespace {

constexpr int DemoBreaks = 500;
constexpr int Openings = 200;

FILE* out = nullptr;

// Lets the windows paint and the closed forms go.
void Settle() {
    Application->ProcessMessages();
    Application->FreeReleasedForms();
    Application->ProcessMessages();
}

// Fires the timer, as its period runs out, while it runs and its form is there (a hundred times at most).
template <class Form>
void RunOut(Form*& form, TTimer Form::*timer) {
    for (int i = 0; form && (form->*timer).Running() && i < 100; ++i) {
        (form->*timer).Fire();
        Settle();
    }
}

// Private dirty memory in kB as Linux counts it, where the process can read that (under Wine).
long PrivateDirtyKb() {
    FILE* rollup = std::fopen("Z:\\proc\\self\\smaps_rollup", "r");
    if (!rollup) return -1;
    char line[256];
    long kb = -1;
    while (std::fgets(line, sizeof line, rollup))
        if (std::sscanf(line, "Private_Dirty: %ld kB", &kb) == 1) break;
    std::fclose(rollup);
    return kb;
}

// The windows of this process: top-level ones, hidden or not, with their children, and message-only ones.
int OwnWindows() {
    int count = 0;
    EnumWindows([](HWND hwnd, LPARAM c) -> BOOL {
        DWORD pid = 0;
        GetWindowThreadProcessId(hwnd, &pid);
        if (pid != GetCurrentProcessId()) return TRUE;
        int children = 0;
        EnumChildWindows(hwnd, [](HWND, LPARAM n) -> BOOL { return ++*reinterpret_cast<int*>(n), TRUE; },
                         reinterpret_cast<LPARAM>(&children));
        *reinterpret_cast<int*>(c) += 1 + children;
        return TRUE;
    }, reinterpret_cast<LPARAM>(&count));
    for (HWND hwnd = nullptr; (hwnd = FindWindowExW(HWND_MESSAGE, hwnd, nullptr, nullptr));) {
        DWORD pid = 0;
        GetWindowThreadProcessId(hwnd, &pid);
        if (pid == GetCurrentProcessId()) ++count;
    }
    return count;
}

struct Figures {
    long privateDirtyKb, privateUsageKb;
    int gdi, windows;
    DWORD systemGdi, systemUser;
};

Figures Take() {
    Settle();
    PROCESS_MEMORY_COUNTERS_EX memory{};
    memory.cb = sizeof(memory);
    GetProcessMemoryInfo(GetCurrentProcess(), reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&memory), sizeof(memory));
    return {PrivateDirtyKb(), static_cast<long>(memory.PrivateUsage / 1024), LiveGdiObjects(), OwnWindows(),
            GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS), GetGuiResources(GetCurrentProcess(), GR_USEROBJECTS)};
}

void Print(const char* when, const Figures& f) {
    std::fprintf(out, "%-36s private dirty %6ld kB, private (system) %6ld kB, GDI objects %3d, windows %3d", when,
                 f.privateDirtyKb, f.privateUsageKb, f.gdi, f.windows);
    if (f.systemGdi || f.systemUser)
        std::fprintf(out, ", system GDI %lu USER %lu", static_cast<unsigned long>(f.systemGdi),
                     static_cast<unsigned long>(f.systemUser));
    std::fprintf(out, "\n");
    std::fflush(out);
}

void Compare(const char* what, const Figures& before, const Figures& after) {
    const long memory = after.privateDirtyKb >= 0 ? after.privateDirtyKb - before.privateDirtyKb
                                                  : after.privateUsageKb - before.privateUsageKb;
    std::fprintf(out, "  %s: private memory %+ld kB (goal within 1024), GDI objects %+d, windows %+d (goal 0)\n", what,
                 memory, after.gdi - before.gdi, after.windows - before.windows);
    std::fflush(out);
}

// One demonstration break with the background given, run to its end without waiting for the clock.
void DemoBreak(int background) {
    frmSetup->cbbBreakInterface.SetItemIndex(background);
    frmMain->DemoBreak();
    Settle();
    RunOut(TWForm, &TTWForm::CreateAnimateTimer);  // the fade-in, then the countdown
    RunOut(TWForm, &TTWForm::TrackingTimer);
}

// Each window once: opened as the program opens it and closed as it closes.
const std::vector<std::pair<const char*, std::function<void()>>>& Windows() {
    static const std::vector<std::pair<const char*, std::function<void()>>> windows = {
        {"welcome", [] {
             os().SendMessage(frmMain->Handle(), wm::TrayCallback, 0, wm::LButtonUp);
             Settle();
             frmMain->CloseAnimateTimer.Fire();
         }},
        {"about", [] {
             frmMain->NAboutHelpClick(nullptr);
             Settle();
             frmAboutHelp->Close();
         }},
        {"settings", [] {
             frmMain->NSetupClick(nullptr);
             Settle();
             frmSetup->Close();
         }},
        {"statistics", [] {
             frmMain->NStatClick(nullptr);
             Settle();
             if (frmStat) frmStat->Close();
         }},
        {"corner notice", [] {
             frmMain->NHintSmallWindowClick(nullptr);
             Settle();
             RunOut(frmHintSmallWindow, &TfrmHintSmallWindow::Timer1);
         }},
        {"centre reminder", [] {
             frmMain->NoticeReason = NoticeKind::Chime;
             frmSetup->cbbSelectRemindHourWindow.SetItemIndex(1);
             frmMain->ShowReminderWindow(frmSetup->cbbSelectRemindHourWindow);
             Settle();
             if (frmRemindWindowCenter) frmRemindWindowCenter->Close();
         }},
        {"pop-up notice", [] {
             frmMain->ShowPopNotice(clTeal, clLime, "屏幕保护已启用！");
             Settle();
             RunOut(frmPopHint, &TfrmPopHint::Timer1);
         }},
        {"countdown and details balloon", [] {
             frmMain->DemoHint();
             Settle();
             if (frmBreakHint) frmBreakHint->btnDetailsClick(nullptr);
             Settle();
             RunOut(frmShowDetail, &TfrmShowDetail::Timer1);
             RunOut(frmBreakHint, &TfrmBreakHint::Timer1);
         }},
        {"built-in screensaver", [] {
             frmSetup->LaunchSCR(1);
             Settle();
             if (frmScrQVRT) frmScrQVRT->Close();
         }},
        {"desktop picture and scene", [] {
             frmSetup->cbxShowDesktopDeco.SetChecked(false);
             frmSetup->cbxShowSOT.SetChecked(false);
             Settle();
             frmSetup->cbxShowDesktopDeco.SetChecked(true);
             frmSetup->cbxShowSOT.SetChecked(true);
         }},
    };
    return windows;
}

int Bench() {
    if (!CreateProgramWindows()) return 1;
    out = std::fopen("bench-cycles.txt", "w");
    if (!out) return 1;
    std::fprintf(out, "screen %dx%d\n", Screen->Width(), Screen->Height());
    frmSetup->cbxUseMoiseEffect.SetChecked(false);
    frmMain->DetectPauseTimer.SetEnabled(false);  // no scheduled notice or break in between
    Print("started", Take());
    frmMain->CloseAnimateTimer.Fire();
    for (int background = 0; background < 14; ++background) DemoBreak(background);
    for (const auto& [name, open] : Windows()) open();
    const Figures start = Take();
    Print("after one of each", start);

    for (int i = 0; i < DemoBreaks; ++i) DemoBreak(i % 14);
    const Figures afterBreaks = Take();
    Print("after 500 demonstration breaks", afterBreaks);
    Compare("demonstration breaks", start, afterBreaks);

    Figures before = afterBreaks;
    for (const auto& [name, open] : Windows()) {
        for (int i = 0; i < Openings; ++i) open();
        const Figures after = Take();
        Print((std::string("after 200 openings: ") + name).c_str(), after);
        Compare(name, before, after);
        before = after;
    }
    Compare("all windows", afterBreaks, before);
    Compare("everything", start, before);
    std::fclose(out);
    EndProgram();
    return 0;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) { return RunOnWindows(Bench); }
