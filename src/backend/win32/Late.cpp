#include "Late.h"

namespace {

bool comStarted = false;

}  // namespace

bool UseCom() {
    if (comStarted) return true;
    static const auto initialize = LateBound<decltype(&OleInitialize)>(L"ole32.dll", "OleInitialize");
    comStarted = initialize && SUCCEEDED(initialize(nullptr));
    return comStarted;
}

void EndCom() {
    if (!comStarted) return;
    static const auto uninitialize = LateBound<decltype(&OleUninitialize)>(L"ole32.dll", "OleUninitialize");
    uninitialize();
    comStarted = false;
}

void UseCommonControls() {
    static bool registered = false;
    if (registered) return;
    registered = true;
    static const auto initialize = LateBound<decltype(&InitCommonControlsEx)>(L"comctl32.dll", "InitCommonControlsEx");
    INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_STANDARD_CLASSES | ICC_UPDOWN_CLASS | ICC_PROGRESS_CLASS |
                                                        ICC_TAB_CLASSES | ICC_BAR_CLASSES};
    if (initialize) initialize(&controls);
}

const ThemeCalls* UseThemes() {
    static const ThemeCalls calls{
        LateBound<decltype(&OpenThemeData)>(L"uxtheme.dll", "OpenThemeData"),
        LateBound<decltype(&CloseThemeData)>(L"uxtheme.dll", "CloseThemeData"),
        LateBound<decltype(&IsThemeBackgroundPartiallyTransparent)>(L"uxtheme.dll", "IsThemeBackgroundPartiallyTransparent"),
        LateBound<decltype(&DrawThemeParentBackground)>(L"uxtheme.dll", "DrawThemeParentBackground"),
        LateBound<decltype(&DrawThemeBackground)>(L"uxtheme.dll", "DrawThemeBackground"),
        LateBound<decltype(&GetThemeBackgroundContentRect)>(L"uxtheme.dll", "GetThemeBackgroundContentRect"),
    };
    static const bool complete = calls.open && calls.close && calls.partlyTransparent && calls.drawParent &&
                                 calls.draw && calls.contentRect;
    return complete ? &calls : nullptr;
}
