// System libraries that only some commands or windows need (the font dialog, COM with OLE pictures
// and the shell's automation object, the common controls, the visual styles) are loaded at their first use, not at
// start: a program that waits in the tray all day does not carry them, and its tray icon comes
// sooner.
#pragma once

#include "Win32Api.h"

#include <uxtheme.h>

// The function of that name in the library, loading the library if it is not loaded yet; null when
// either is missing. Keep the result (a static at the call site): each call loads the library once more.
template <class F>
F LateBound(const wchar_t* library, const char* name) {
    HMODULE module = LoadLibraryW(library);
    if (!module) return nullptr;
    return reinterpret_cast<F>(reinterpret_cast<void (*)()>(GetProcAddress(module, name)));
}

// COM and OLE on the program's thread, started at the first call; false when they cannot start.
bool UseCom();
// Ends COM at the end of the program when UseCom started it.
void EndCom();

// The common controls' window classes, registered before the first standard control is made.
void UseCommonControls();

// The visual styles' drawing functions, loaded at the first call; null when the library or one of
// them is missing.
struct ThemeCalls {
    decltype(&OpenThemeData) open;
    decltype(&CloseThemeData) close;
    decltype(&IsThemeBackgroundPartiallyTransparent) partlyTransparent;
    decltype(&DrawThemeParentBackground) drawParent;
    decltype(&DrawThemeBackground) draw;
    decltype(&GetThemeBackgroundContentRect) contentRect;
};
const ThemeCalls* UseThemes();
