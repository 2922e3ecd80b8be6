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
