// Times full paints of every break background with the real GDI and prints milliseconds per paint
// to bench-paint.txt in the current directory. Run under Wine by tests/bench/paint-under-wine.sh.
#include <cstdio>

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
        QueryPerformanceCounter(&start);
        for (int i = 0; i < Paints; ++i) TWForm->Repaint();
        QueryPerformanceCounter(&end);
        std::fprintf(out, "background %2d at %dx%d: %6.2f ms per paint\n", background, Screen->Width(),
                     Screen->Height(), Milliseconds(start, end) / Paints);
        BreakCanClose = true;
        TWForm->Close();
        Application->ProcessMessages();
    }
    std::fclose(out);
    EndProgram();
    return 0;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) { return RunOnWindows(Bench); }
