// The break scheduler: one tick a minute counts work, watches idleness and opens the countdown.
#include <algorithm>

#include "breakscreen/Transparent_Window.h"
#include "countdown/uniBreakHint.h"
#include "notices/uniHintSmallWindow.h"
#include "notices/uniRemindWindowCenter.h"
#include "settings/uniSetup.h"
#include "stats/uniStat.h"
#include "toolkit/SysUtils.h"
#include "unitFrmMain.h"

uint32_t LastInputSeen = 0;
uint32_t LastActiveCheckTick = 0;
uint16_t LastCompensation = 0;
bool CompensationJustApplied = false;

namespace {

int Hour() { return DecodeDateTime(os().Now()).hour; }
int Minute() { return DecodeDateTime(os().Now()).minute; }

// Weight of an idle stretch of 1 to 4 minutes, by how intensively the user works.
constexpr double IdleFactors[3][4] = {
    {0.25, 0.45, 0.8, 1.0},
    {0.1, 0.3, 0.65, 0.9},
    {0.05, 0.15, 0.5, 0.8},
};

}  // namespace

void TfrmMain::OpenCornerNotice() {
    Application->CreateForm(frmHintSmallWindow);
    frmHintSmallWindow->Show();
}

void TfrmMain::OpenCentreReminder() {
    Application->CreateForm(frmRemindWindowCenter);
    frmRemindWindowCenter->Show();
}

void TfrmMain::DetectPauseTimerTimer(TObject*) {
    TfrmSetup& s = *frmSetup;
    if (s.cbxRemindOnce1.Checked() && Hour() == s.updHourOfRemindOnce1.Position() &&
        Minute() == s.updMinOfRemindOnce1.Position())
        ShowOneShotReminder(NoticeKind::OneShotReminder1);
    if (s.cbxRemindOnce2.Checked() && Hour() == s.updHourOfRemindOnce2.Position() &&
        Minute() == s.updMinOfRemindOnce2.Position())
        ShowOneShotReminder(NoticeKind::OneShotReminder2);
    if ((s.cbxRemindOnHour.Checked() && Minute() == 0) || (s.cbxRemindOnHalfHour.Checked() && Minute() == 30)) {
        NoticeReason = NoticeKind::Chime;
        if (s.cbbSelectRemindHourWindow.ItemIndex() == 0) OpenCornerNotice();
        if (s.cbbSelectRemindHourWindow.ItemIndex() == 1) OpenCentreReminder();
    }

    ++WorkedMinutes;
    const uint8_t left = MinutesLeft();
    if (BreakStage == CycleStage::Working) {
        if (WorkedMinutes == 1 && left >= 10) {
            NoticeReason = NoticeKind::NextBreak;
            if (LastCompensation >= 10) OpenCornerNotice();
        } else {
            NoticeReason = NoticeKind::MinutesLeft;
            if (left >= 2 && left <= 5) OpenCornerNotice();
        }
    }

    if (NoInputSinceLastCheck()) {
        ++IdleMinutes;
        if (IdleMinutes == 1 && BreakStage == CycleStage::Working)
            RecordActivity(Record::NewEventAtLastInput, ActivityKind::IdleStretch);
        if (IdleMinutes == s.updSCR.Position() && !ScreenSaverRunning()) NLaunchSelfSCRClick(nullptr);
        if (IdleMinutes == s.updShutDownDisplayer.Position() && s.cbxEnableShutDownDisplayer.Checked())
            ShutdownDisplayer();
        if (IdleMinutes == s.updLetSuspend.Position() && s.cbxEnableSuspend.Checked()) {
            if (s.cbbStandByOrSleep.ItemIndex() == 0) LetSysStandBy(false);
            if (s.cbbStandByOrSleep.ItemIndex() == 1) LetSysSleep(false);
        }
        // While the user stays away the break is held back one minute at a time.
        if (BreakStage == CycleStage::Working && WorkedMinutes == CycleMinutes) StartCycle(1);
        return;
    }

    const bool idleEventOpen = IdleMinutes != 0;
    IdleMinutes = static_cast<uint16_t>(IdleMinutes + MissedMinutes());
    if (IdleMinutes == 0) {
        if (BreakDue()) BreakTimerTimer();
        return;
    }
    if (idleEventOpen && BreakStage == CycleStage::Working)
        RecordActivity(Record::CloseLast, ActivityKind::IdleStretch);
    if (CycleMinutes != 0) {
        const int credit = IdleCompensation(IdleMinutes);
        LastCompensation = static_cast<uint16_t>(credit);
        if (credit == 0) {
            if (BreakDue()) BreakTimerTimer();
        } else if (IdleMinutes < s.PlanInForce().IdleMinsResetCycle) {
            StartCycle(CompensateIdle(false, static_cast<uint8_t>(credit)));
        } else {
            StartCycle(CompensateIdle(true, 0));
        }
    }
    IdleMinutes = 0;
}

// The cycle's minutes are used up. While a countdown or break window is open the minutes count
// on without a cycle, and their wrap at 256 must not start a break over the one that shows.
bool TfrmMain::BreakDue() const { return BreakStage == CycleStage::Working && WorkedMinutes == CycleMinutes; }

bool TfrmMain::CountdownOrBreakShowing() const {
    return BreakStage != CycleStage::Working || DemoHintMode || DemoBreakMode;
}

bool TfrmMain::NoInputSinceLastCheck() {
    uint32_t last = 0;
    os().GetLastInputInfo(last);
    if (last == LastInputSeen) return true;
    LastInputSeen = last;
    return false;
}

uint16_t TfrmMain::MissedMinutes() {
    const uint32_t now = os().GetTickCount();
    const auto m = static_cast<uint16_t>((now - LastActiveCheckTick) / MinuteMs);
    LastActiveCheckTick = now;
    if (m == 0) return 0;
    if (m > IdleMinutes) return static_cast<uint16_t>(m - IdleMinutes - 1);
    return 0;
}

int TfrmMain::IdleCompensation(uint16_t idle) const {
    const BreakPlan& plan = frmSetup->PlanInForce();
    if (idle >= plan.IdleMinsResetCycle) return plan.BreakInterval - 1;
    if (idle >= 1 && idle <= 4) {
        const int row = frmSetup->cbxFrequencyOfPCOperation.ItemIndex();
        if (row < 0 || row > 2) return 0;
        // The product keeps every bit of the stored factor until the final rounding.
        const long double product =
            static_cast<long double>(idle) * IdleFactors[row][idle - 1] * plan.ExtWorkMinsPerIdle;
        return static_cast<int>(Round(product));
    }
    return idle * plan.ExtWorkMinsPerIdle;
}

uint8_t TfrmMain::CompensateIdle(bool reset, uint8_t minutes) {
    const int cap = frmSetup->PlanInForce().BreakInterval - 1;
    // A cycle that starts again at full length ends a hold-back: the user has had a pause.
    if (reset) {
        EndFullScreenHoldBack();
        RecordActivity(Record::NewEvent, ActivityKind::IdleReset);
        return static_cast<uint8_t>(cap);
    }
    const int32_t elapsed = static_cast<int32_t>(os().GetTickCount() - CycleStartTick) / static_cast<int32_t>(MinuteMs);
    const int32_t next = CycleMinutes - elapsed + minutes;
    if (next <= cap) {
        RecordActivity(Record::NewEvent, ActivityKind::IdleCredit, minutes);
        CompensationJustApplied = true;
        // Nothing left of the cycle: the break is due, and the countdown opens at the next active tick.
        return static_cast<uint8_t>(std::max(next, 1));
    }
    EndFullScreenHoldBack();
    RecordActivity(Record::NewEvent, ActivityKind::CreditReset);
    return static_cast<uint8_t>(cap);
}

void TfrmMain::StartCycle(uint8_t minutes) {
    CycleMinutes = minutes;
    WorkedMinutes = 0;
    if (CompensationJustApplied)
        CompensationJustApplied = false;
    else
        LastCompensation = 999;
    if (minutes != 0) CycleStartTick = os().GetTickCount();
}

void TfrmMain::RestartMinuteTimer() {
    IdleMinutes = 0;
    os().GetLastInputInfo(LastInputSeen);
    LastActiveCheckTick = os().GetTickCount();
    DetectPauseTimer.SetInterval(MinuteMs);
    DetectPauseTimer.SetEnabled(true);
}

uint8_t TfrmMain::MinutesLeft() const { return static_cast<uint8_t>(CycleMinutes - WorkedMinutes); }

uint32_t TfrmMain::BreakDueTick() const { return CycleStartTick + (CycleMinutes + 1u) * MinuteMs; }

TDateTime TfrmMain::BreakDueTime() const { return DueTickToClock(BreakDueTick()); }

void TfrmMain::BreakTimerTimer() {
    // A demonstration showing now would take the real countdown and break for its own: the
    // scheduled break waits a minute, as it does while the user is away.
    if (DemoHintMode || DemoBreakMode) {
        StartCycle(1);
        return;
    }
    if (HoldBackForFullScreen()) return;
    NBreakNow.SetEnabled(false);
    NBreakDemo.SetEnabled(false);
    frmSetup->btnPreviewHintForm.SetEnabled(false);
    frmSetup->btnPreviewBreakForm.SetEnabled(false);
    BreakNow(BreakNowWindow::Countdown, ActivityKind::Countdown);
}

void TfrmMain::BreakNow(BreakNowWindow window, uint8_t kind) {
    if (kind != ActivityKind::NoRecord) {
        EndFullScreenHoldBack();
        RecordActivity(Record::NewEvent, kind);
    }
    if (window == BreakNowWindow::Break) {
        if (!DemoBreakMode) {
            BreakStage = CycleStage::BreakOpen;
            DetectPauseTimer.SetEnabled(false);
        }
        NBreakNow.SetEnabled(false);
        NBreakDemo.SetEnabled(false);
        frmSetup->btnPreviewBreakForm.SetEnabled(false);
        if (frmSetup->cbxToggleB4Break.Checked()) ToggleDesktop();
        Application->CreateForm(TWForm);
    } else {
        if (!DemoHintMode) {
            BreakStage = CycleStage::CountdownOpen;
            DetectPauseTimer.SetEnabled(false);
        }
        frmSetup->btnPreviewHintForm.SetEnabled(false);
        Application->CreateForm(frmBreakHint);
        frmBreakHint->Show();
    }
}

void TfrmMain::DemoBreak() {
    DemoBreakMode = true;
    BreakNow(BreakNowWindow::Break, ActivityKind::NoRecord);
}

void TfrmMain::DemoHint() {
    DemoHintMode = true;
    BreakNow(BreakNowWindow::Countdown, ActivityKind::NoRecord);
}

// One countdown and one break window at most: while one shows, or a demonstration does, the
// commands that open them do nothing (a demonstration would turn a real break into one of its own).
void TfrmMain::NBreakNowClick(TObject*) {
    if (CountdownOrBreakShowing()) return;
    if (Application->MessageBox("您确定要马上休息吗？", "Quorvel提示", MB_YESNO | MB_ICONQUESTION | MB_SYSTEMMODAL) !=
        IDYES)
        return;
    // The minute tick runs while the question is on the screen: the countdown may have opened meanwhile.
    if (CountdownOrBreakShowing()) return;
    BreakNow(BreakNowWindow::Break, ActivityKind::ManualBreak);
}

void TfrmMain::NBreakDemoClick(TObject*) {
    if (CountdownOrBreakShowing()) return;
    DemoHint();
    DemoBreakMode = true;
}

void TfrmMain::ShowOneShotReminder(NoticeKind reason) {
    NoticeReason = reason;
    if (frmSetup->cbbSelectRemindOnceWindow.ItemIndex() == 0) OpenCornerNotice();
    if (frmSetup->cbbSelectRemindOnceWindow.ItemIndex() == 1) OpenCentreReminder();
}

void TfrmMain::ToggleDesktop() { os().InvokeShellApplication("ToggleDesktop"); }

void TfrmMain::NHintSmallWindowClick(TObject*) {
    if (BreakStage != CycleStage::Working) return;
    if (TForm* open = Application->FindForm("frmHintSmallWindow")) {
        open->BringToFront();
        return;
    }
    NoticeReason = NoticeKind::NextBreak;
    OpenCornerNotice();
}

void TfrmMain::NStatClick(TObject*) { Application->ShowSingleForm(frmStat, "frmStat"); }
