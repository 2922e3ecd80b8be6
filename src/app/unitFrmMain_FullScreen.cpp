// Full-screen programs and presentations: a break that falls due while one runs waits.
#include "settings/uniSetup.h"
#include "unitFrmMain.h"

// A presentation, a full-screen video or game, as the shell sees it.
bool TfrmMain::FullScreenProgramRunning() const {
    switch (os().SHQueryUserNotificationState()) {
        case UserNotificationState::Busy:
        case UserNotificationState::RunningD3DFullScreen:
        case UserNotificationState::PresentationMode: return true;
        default: return false;
    }
}

// The due break waits one minute at a time, as it does while the user is away, up to the user's
// limit: no countdown opens over the program. The history holds one event for the whole wait.
bool TfrmMain::HoldBackForFullScreen() {
    const TfrmSetup& s = *frmSetup;
    if (!s.cbxDelayBreakForFullScreen.Checked() || HeldBackMinutes >= s.updMaxFullScreenDelay.Position() ||
        !FullScreenProgramRunning())
        return false;
    if (HeldBackMinutes == 0) RecordActivity(false, true, true, ActivityKind::FullScreenHoldBack, 0);
    ++HeldBackMinutes;
    const int event = FindLastEvent(History.size() - 1, ActivityKind::FullScreenHoldBack);
    if (event >= 0) History.back()[static_cast<size_t>(event)].Value = HeldBackMinutes;
    StartCycle(1);
    return true;
}

void TfrmMain::EndFullScreenHoldBack() {
    if (HeldBackMinutes == 0) return;
    RecordActivity(false, false, true, ActivityKind::FullScreenHoldBack, 0);
    HeldBackMinutes = 0;
}
