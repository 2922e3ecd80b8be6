// The preset break plans and the plan in force.
#include "uniSetup.h"

namespace {

// The values a preset puts on the page, before StoreBreakPlan shifts some of them by microAdjust.
struct Preset {
    int interval, breakMins, canApplyMaxMins, microAdjust, addBreakSeconds, extWorkMinsPerIdle;
};

// Indexed by the selector's entry, so the rows must keep the order of its first entries. The last
// three differ from the first three only in microAdjust.
constexpr Preset Presets[] = {
    {30, 5, 1, 0, 10, 6}, {40, 5, 2, 0, 8, 7}, {50, 5, 3, 0, 6, 8},
    {30, 5, 1, -1, 10, 6}, {40, 5, 2, -1, 8, 7}, {50, 5, 3, -1, 6, 8},
};
constexpr int PresetCount = static_cast<int>(std::size(Presets));

}  // namespace

// An entry after the presets leaves the page's values as they are. Nothing is stored here; that is
// left to StoreBreakPlan.
void TfrmSetup::cbxBreakPlanPreSetSelect(TObject*) {
    const int selected = cbxBreakPlanPreSet.ItemIndex();
    if (selected >= 0 && selected < PresetCount) ApplyPresetValues(selected);
    UpdatePlanControls();
}

// The exact name of a preset typed into the selector chooses it as the list does, so that the
// page, and the plan stored from it, are that preset's.
void TfrmSetup::cbxBreakPlanPreSetChange(TObject*) {
    if (cbxBreakPlanPreSet.ItemIndex() >= 0) cbxBreakPlanPreSetSelect(nullptr);
}

void TfrmSetup::ApplyPresetValues(int preset) {
    const Preset& p = Presets[preset];
    updBreakInterval.SetPosition(p.interval);
    updBreakMins.SetPosition(p.breakMins);
    updCanApplyMaxMins.SetPosition(p.canApplyMaxMins);
    // Carries the position just set over to updApplyOnceMaxMins, so it must follow it: row 2 gives
    // 3 as both maximum and position.
    updCanApplyMaxMinsClick(nullptr, btNext);
    updCanApplyMaxTimes.SetPosition(3);
    scbMicroAdjust.SetPosition(p.microAdjust);
    updAddBreak4ExtTime_SECperMIN.SetPosition(p.addBreakSeconds);
    updExtWorkMinsPerIdle.SetPosition(p.extWorkMinsPerIdle);
    // Derived from the break length set above: 5 gives 6.
    updIdleMinsResetCycle.SetPosition(updBreakMins.Position() + 1);
}

void TfrmSetup::updCanApplyMaxMinsClick(TObject*, TUDBtnType) {
    updApplyOnceMaxMins.SetMax(updCanApplyMaxMins.Position());
    updApplyOnceMaxMins.SetPosition(updApplyOnceMaxMins.Max());
}

void TfrmSetup::StoreBreakPlan() {
    const int selected = cbxBreakPlanPreSet.ItemIndex();
    // Growing comes before the index check, so that a selected entry has its place in the list.
    if (BreakPlans.size() < static_cast<size_t>(cbxBreakPlanPreSet.ItemCount()))
        BreakPlans.resize(static_cast<size_t>(cbxBreakPlanPreSet.ItemCount()));
    // A selector showing no entry has no plan to store.
    if (selected < 0 || static_cast<size_t>(selected) >= BreakPlans.size()) return;
    const int m = scbMicroAdjust.Position();
    BreakPlan& plan = BreakPlans[static_cast<size_t>(selected)];
    plan.BreakInterval = static_cast<uint8_t>(updBreakInterval.Position());
    plan.BreakMins = static_cast<uint8_t>(updBreakMins.Position());
    plan.CanApplyMaxMins = static_cast<uint8_t>(updCanApplyMaxMins.Position());
    plan.CanApplyMaxTimes = static_cast<uint8_t>(updCanApplyMaxTimes.Position());
    plan.ApplyOnceMaxMins = static_cast<uint8_t>(updApplyOnceMaxMins.Position());
    plan.MicroAdjust = static_cast<int16_t>(m);
    // The shift goes into the stored plan only and the page keeps its values, so storing twice
    // does not add it twice. With row 3, m is -1: 6 + m stores 5, 6 - m stores 7 and 10 - 6 * m
    // stores 16.
    plan.ExtWorkMinsPerIdle = static_cast<uint8_t>(updExtWorkMinsPerIdle.Position() + m);
    plan.IdleMinsResetCycle = static_cast<uint8_t>(updIdleMinsResetCycle.Position() - m);
    plan.AddBreak4ExtTime_SECperMIN = static_cast<uint8_t>(updAddBreak4ExtTime_SECperMIN.Position() - 6 * m);
}

void TfrmSetup::MakeSelectedPlanActive() {
    const int selected = cbxBreakPlanPreSet.ItemIndex();
    // Stored first, so that the index set below points at a plan holding the page's values.
    StoreBreakPlan();
    // Without a selected entry the plan in force stays as it is.
    if (selected >= 0) ActivePlanIndex = static_cast<uint8_t>(selected);
}

void TfrmSetup::btnApplyBreakPlanNowClick(TObject*) {
    const int selected = cbxBreakPlanPreSet.ItemIndex();
    // The text may be typed and differ from the selected entry, so both must agree. The index is
    // tested before Items() is read with it.
    if (cbxBreakPlanPreSet.Text().empty() || selected < 0 ||
        cbxBreakPlanPreSet.Text() != cbxBreakPlanPreSet.Items()[static_cast<size_t>(selected)]) {
        Application->MessageDlg("你还未选定方案！", mtInformation, MB_OK);
        return;
    }
    MakeSelectedPlanActive();
    Application->MessageBox("当前设置已正式生效!", "提示", MB_OK);
}

void TfrmSetup::UpdatePlanControls() {
    const int selected = cbxBreakPlanPreSet.ItemIndex();
    // Presets are locked against editing; another entry, or none, leaves the groups enabled.
    const bool preset = selected >= 0 && selected < PresetCount;
    for (TGroupBox* group : {&grpBasic, &grpExtension, &grpIdle, &grpMicroAdjust}) group->SetEnabled(!preset);
}
