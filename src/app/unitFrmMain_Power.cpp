// Display off, standby and hibernation, and the system's power broadcasts.
#include "breakscreen/Transparent_Window.h"
#include "settings/uniSetup.h"
#include "unitFrmMain.h"

bool SelfInitiatedPowerAction = false;

namespace {

struct SuspendTexts {
    const char* question;
    uint8_t manualKind, autoKind, manualFailed, autoFailed;
};
constexpr SuspendTexts StandBy{"系统正准备待机,要继续吗?", ActivityKind::ManualStandBy, ActivityKind::AutoStandBy,
                               ActivityKind::ManualStandByFailed, ActivityKind::AutoStandByFailed};
constexpr SuspendTexts Hibernate{"系统正准备休眠,要继续吗?", ActivityKind::ManualHibernate,
                                 ActivityKind::AutoHibernate, ActivityKind::ManualHibernateFailed,
                                 ActivityKind::AutoHibernateFailed};

bool AskYesNo(const std::string& question) {
    return Application->MessageBox(question, "Quorvel提示", MB_YESNO | MB_ICONQUESTION | MB_SYSTEMMODAL) == IDYES;
}

}  // namespace

void TfrmMain::ShutdownDisplayer() {
    RecordActivity(Record::NewEvent, ActivityKind::DisplayOff);
    os().SendMessage(Application->Handle(), wm::SysCommand, SC_MONITORPOWER, MonitorPowerOff);
}

void TfrmMain::LetSysStandBy(bool manual) { SuspendSystem(false, manual); }
void TfrmMain::LetSysSleep(bool manual) { SuspendSystem(true, manual); }

void TfrmMain::SuspendSystem(bool hibernate, bool manual) {
    const SuspendTexts& t = hibernate ? Hibernate : StandBy;
    if (manual && !AskYesNo(t.question)) return;
    RecordActivity(Record::NewEvent, manual ? t.manualKind : t.autoKind);
    bool done = false;
    if (EnabledDebugPrivilege(true)) {
        SelfInitiatedPowerAction = true;
        done = os().SetSystemPowerState(!hibernate, true);
    }
    if (!done) {
        RecordActivity(Record::NewEvent, manual ? t.manualFailed : t.autoFailed);
        SelfInitiatedPowerAction = false;
    }
}

bool TfrmMain::EnabledDebugPrivilege(bool enable) { return os().AdjustTokenPrivileges(enable); }

uint16_t TfrmMain::LastSuspendSeconds() const {
    const int index = FindLastEvent(History.back(), ActivityKind::AnyPowerEvent);
    if (index < 0) return 0;
    const ActivityEvent& e = History.back()[static_cast<size_t>(index)];
    return static_cast<uint16_t>((e.EndTick - e.StartTick) / 1000);
}

void TfrmMain::NSysShutdownInterfaceClick(TObject*) { os().InvokeShellApplication("ShutDownWindows"); }

void TfrmMain::PowerBroadcast(TObject*, TPowerEvent event, bool& allow) {
    switch (event) {
        case TPowerEvent::QuerySuspend:
            if (SelfInitiatedPowerAction) return;
            if (BreakStage == CycleStage::Working && !frmSetup->cbxHarwareIsLaptop.Checked() &&
                !AskYesNo("系统正准备挂机,要继续吗?")) {
                allow = false;
                return;
            }
            RecordActivity(Record::NewEvent, ActivityKind::OutsideSuspend);
            return;
        case TPowerEvent::QuerySuspendFailed:
            if (!SelfInitiatedPowerAction) RecordActivity(Record::NewEvent, ActivityKind::OutsideSuspendFailed);
            return;
        case TPowerEvent::ResumeSuspend:
            SelfInitiatedPowerAction = false;
            RecordActivity(Record::CloseLast, ActivityKind::AnyPowerEvent);
            if (BreakStage == CycleStage::CountdownOpen) {
                frmSetup->cbxActionOnSelectTerminate.SetItemIndex(1);
                NExitClick(nullptr);
            } else if (BreakStage == CycleStage::BreakOpen && TWForm &&
                       FindLastEvent(History.back(), ActivityKind::AnyPowerEvent) >= 0) {
                // The time spent asleep counts as break time.
                TWForm->ProgressBar1.SetPosition(TWForm->ProgressBar1.Position() - LastSuspendSeconds());
            }
            return;
        default:
            return;
    }
}
