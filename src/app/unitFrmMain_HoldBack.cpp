// A due break waits while the user is in a call, runs a program they named, or runs a full-screen
// program: one wait, a minute at a time, bounded by the user's limit whatever holds it.
#include "settings/uniSetup.h"
#include "toolkit/SysUtils.h"
#include "unitFrmMain.h"

namespace {

// Windows keeps, per user, which programs use the microphone and the camera: the packaged apps'
// keys directly below the device's, the desktop programs' below "NonPackaged", named with the
// program's path with '\' as '#'.
const char* const ConsentStore = "Software\\Microsoft\\Windows\\CurrentVersion\\CapabilityAccessManager\\ConsentStore\\";
const char* const DesktopPrograms = "NonPackaged";

// The program has started using the device and not stopped.
bool InUse(const std::string& key) {
    uint64_t start = 0, stop = 0;
    return os().RegQueryValueEx(RegRoot::CurrentUser, key, "LastUsedTimeStart", start) && start != 0 &&
           os().RegQueryValueEx(RegRoot::CurrentUser, key, "LastUsedTimeStop", stop) && stop == 0;
}

// The device's entry of this program, which never counts.
std::string OwnEntry() {
    std::string entry = os().GetModuleFileName();
    for (char& c : entry)
        if (c == '\\') c = '#';
    return UpperCase(entry);
}

bool DeviceInUse(const std::string& device) {
    const std::string store = ConsentStore + device;
    std::vector<std::string> apps, programs;
    os().RegEnumKeyEx(RegRoot::CurrentUser, store, apps);
    for (const std::string& app : apps)
        if (UpperCase(app) != UpperCase(DesktopPrograms) && InUse(store + "\\" + app)) return true;
    const std::string desktop = store + "\\" + DesktopPrograms;
    os().RegEnumKeyEx(RegRoot::CurrentUser, desktop, programs);
    const std::string own = OwnEntry();
    for (const std::string& program : programs)
        if (UpperCase(program) != own && InUse(desktop + "\\" + program)) return true;
    return false;
}

uint8_t HoldBackKind(HoldBackCause cause) {
    switch (cause) {
        case HoldBackCause::Call: return ActivityKind::CallHoldBack;
        case HoldBackCause::NamedProgram: return ActivityKind::NamedProgramHoldBack;
        default: return ActivityKind::FullScreenHoldBack;
    }
}

}  // namespace

std::string HoldBackCauseText(HoldBackCause cause) {
    switch (cause) {
        case HoldBackCause::Call: return "通话中";
        case HoldBackCause::NamedProgram: return "指定程序运行中";
        case HoldBackCause::FullScreen: return "全屏程序运行中";
        default: return "";
    }
}

// Older Windows has no such keys: no call is ever seen there.
bool TfrmMain::CallInProgress() const { return DeviceInUse("microphone") || DeviceInUse("webcam"); }

// A program of the user's list runs in the user's session; the snapshot lists every session's.
bool TfrmMain::NamedProgramRunning() const {
    const std::vector<std::string>& named = frmSetup->DelayBreakPrograms;
    if (named.empty()) return false;
    uint32_t ownSession = 0;
    if (!os().ProcessIdToSessionId(os().GetCurrentProcessId(), ownSession)) return false;
    for (const ProcessEntry& process : os().ProcessList()) {
        if (process.processId == os().GetCurrentProcessId()) continue;
        const std::string name = UpperCase(process.exeFile);
        bool listed = false;
        for (const std::string& n : named) listed = listed || UpperCase(n) == name;
        uint32_t session = 0;
        if (listed && os().ProcessIdToSessionId(process.processId, session) && session == ownSession) return true;
    }
    return false;
}

// What holds the due break back now. The cause that holds it goes on holding it while it lasts, so
// that each stretch of the wait is one event.
HoldBackCause TfrmMain::HoldBackCauseNow() const {
    const TfrmSetup& s = *frmSetup;
    const auto holds = [&](HoldBackCause cause) {
        switch (cause) {
            case HoldBackCause::Call: return s.cbxDelayBreakForCall.Checked() && CallInProgress();
            case HoldBackCause::NamedProgram: return NamedProgramRunning();
            case HoldBackCause::FullScreen: return s.cbxDelayBreakForFullScreen.Checked() && FullScreenProgramRunning();
            default: return false;
        }
    };
    if (HeldBackBy != HoldBackCause::None && holds(HeldBackBy)) return HeldBackBy;
    for (HoldBackCause cause : {HoldBackCause::Call, HoldBackCause::NamedProgram, HoldBackCause::FullScreen})
        if (holds(cause)) return cause;
    return HoldBackCause::None;
}

// Asked only when the break falls due: at the minute tick, when the countdown runs out, when a
// postponed break comes back. It waits one more minute, as it does while the user is away, unless
// the wait has reached the user's limit; no countdown or break window opens over the program.
bool TfrmMain::HoldBreakBack() {
    const int limit = frmSetup->updMaxFullScreenDelay.Position();
    const HoldBackCause cause = HeldBackMinutes < limit ? HoldBackCauseNow() : HoldBackCause::None;
    if (cause != HeldBackBy) {
        EndHoldBack();
        if (cause != HoldBackCause::None) RecordActivity(Record::NewEvent, HoldBackKind(cause));
        HeldBackBy = cause;
    }
    if (cause == HoldBackCause::None) return false;
    ++HeldBackMinutes;
    const int event = FindLastEvent(History.back(), HoldBackKind(cause));
    if (event >= 0) ++History.back()[static_cast<size_t>(event)].Value;
    // The last minute the wait may take, then the countdown's minute when it is still to come.
    const bool countdownToCome = BreakStage == CycleStage::Working && !CountdownDone;
    HeldBackUntilTick = os().GetTickCount() + static_cast<uint32_t>(limit - HeldBackMinutes + 1 + countdownToCome) * MinuteMs;
    SetTrayTip(HoldBackCauseText(cause) + "，休息推迟，最晚 " + DropSeconds(TimeToStr(DueTickToClock(HeldBackUntilTick))));
    return true;
}

// The stretch of the wait ends; its minutes still count toward the limit.
void TfrmMain::EndHoldBack() {
    if (HeldBackBy == HoldBackCause::None) return;
    RecordActivity(Record::CloseLast, HoldBackKind(HeldBackBy));
    HeldBackBy = HoldBackCause::None;
    SetTrayTip("");
}

// A new cycle: the next break may wait the whole limit again.
void TfrmMain::ResetHoldBack() {
    EndHoldBack();
    HeldBackMinutes = 0;
    CountdownDone = false;
}

// The countdown ran out while something holds the break back: the countdown goes and the break waits
// at the minute ticks as a due break does; when the wait ends the break window opens at once.
bool TfrmMain::WaitAfterCountdown() {
    CountdownDone = true;
    if (!HoldBreakBack()) return false;
    BreakStage = CycleStage::Working;
    StartCycle(1);
    RestartMinuteTimer();
    NBreakNow.SetEnabled(true);
    NBreakDemo.SetEnabled(true);
    frmSetup->btnPreviewBreakForm.SetEnabled(true);
    return true;
}

// What 最新提示... says holds breaks back: the wait's cause, or a call or a named program that
// would hold the next break.
HoldBackCause TfrmMain::NoticeHoldBackCause() const {
    if (HeldBackBy != HoldBackCause::None) return HeldBackBy;
    if (frmSetup->cbxDelayBreakForCall.Checked() && CallInProgress()) return HoldBackCause::Call;
    if (NamedProgramRunning()) return HoldBackCause::NamedProgram;
    return HoldBackCause::None;
}
