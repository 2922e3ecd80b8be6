// Settings an administrator sets for every user of the machine: the policy values override the
// user's, and while they are locked the window shows them greyed with a note. The user's own values
// stay in the configuration file, so that they come back when the policy goes.
#include "toolkit/Layout.h"
#include "toolkit/SysUtils.h"
#include "uniSetup.h"

namespace {

// The largest valid value of each policy value, in the order of PolicyValueNames.
constexpr std::array<uint32_t, PolicySettingCount + 1> PolicyMaxima = {5, 3, 1, 1};
constexpr size_t LockValue = PolicySettingCount;
const char* const PolicyNoteText = "由管理员设置";

std::optional<int> ReadPolicyValue(size_t index) {
    uint32_t value = 0;
    if (!os().RegQueryValueEx(RegRoot::LocalMachine, PolicyKey, PolicyValueNames[index], value) ||
        value > PolicyMaxima[index])
        return std::nullopt;
    return static_cast<int>(value);
}

}  // namespace

AdminPolicy ReadAdminPolicy() {
    AdminPolicy policy;
    for (size_t i = 0; i < policy.Values.size(); ++i) policy.Values[i] = ReadPolicyValue(i);
    policy.Locked = ReadPolicyValue(LockValue) == 1;
    return policy;
}

void TfrmSetup::LayoutPolicyNotes() {
    PlaceLabel(lblBreakPlanPolicy, cbxBreakPlanPreSet.Left() + cbxBreakPlanPreSet.Width() + 12, 18, PolicyNoteText);
    // In the group's caption line, at its right end.
    PlaceLabel(lblBreakModePolicy, 0, 0, PolicyNoteText);
    lblBreakModePolicy.SetLeft(rbxSelectBreakMode.Width() - lblBreakModePolicy.Width() - 12);
    PlaceLabel(lblAutoStartPolicy, cbxEnableStartUpWithSys.Left() + cbxEnableStartUpWithSys.Width() + 4,
               cbxEnableStartUpWithSys.Top() + 4, PolicyNoteText);
    for (int s = 0; s < PolicySettingCount; ++s) {
        TLabel& note = PolicyNote(static_cast<TPolicySetting>(s));
        note.Font().SetColor(clTeal);
        note.SetGreysWithParent(false);  // it tells why the controls beside it are locked
        note.SetVisible(false);
    }
}

void TfrmSetup::ApplyPolicy(const AdminPolicy& policy) {
    ApplyingPolicy = true;
    for (int i = 0; i < PolicySettingCount; ++i) {
        const auto setting = static_cast<TPolicySetting>(i);
        const std::optional<int>& value = policy.Values[i];
        const bool locked = value && policy.Locked;
        if (value != Policy.Values[i] || locked) {
            const int own = UserValue(setting);
            UserPolicyValues[i] = own;
            SetPolicySettingValue(setting, value.value_or(own));
        }
        for (TControl* control : PolicyControls(setting)) control->SetEnabled(!locked);
        PolicyNote(setting).SetVisible(locked);
    }
    Policy = policy;
    ApplyingPolicy = false;
}

int TfrmSetup::UserValue(TPolicySetting setting) const {
    const int current = PolicySettingValue(setting);
    const std::optional<int>& held = Policy.Values[setting];
    return held && current == *held ? UserPolicyValues[setting] : current;
}

void TfrmSetup::FormSettingChange(TObject*, const std::string& area) {
    if (LowerCase(area) == "policy") ApplyPolicy(ReadAdminPolicy());
}

int TfrmSetup::PolicySettingValue(TPolicySetting setting) const {
    switch (setting) {
        case psBreakPlan: return cbxBreakPlanPreSet.ItemIndex();
        case psBreakMode: return rbxSelectBreakMode.ItemIndex();
        default: return cbxEnableStartUpWithSys.Checked() ? 1 : 0;
    }
}

void TfrmSetup::SetPolicySettingValue(TPolicySetting setting, int value) {
    if (value == PolicySettingValue(setting)) return;
    switch (setting) {
        case psBreakPlan:
            // The plan is in force at once, as with "立即生效".
            cbxBreakPlanPreSet.SetItemIndex(value);
            cbxBreakPlanPreSetSelect(nullptr);
            MakeSelectedPlanActive();
            break;
        case psBreakMode:
            rbxSelectBreakMode.SetItemIndex(value);
            rbxSelectBreakModeClick(nullptr);
            break;
        default:
            cbxEnableStartUpWithSys.SetChecked(value != 0);  // its handler writes or removes the value
            break;
    }
}

std::vector<TControl*> TfrmSetup::PolicyControls(TPolicySetting setting) {
    switch (setting) {
        case psBreakPlan: return {&cbxBreakPlanPreSet, &btnApplyBreakPlanNow, &lblPlanNote};  // the note asks for the button
        case psBreakMode: return {&rbxSelectBreakMode};
        default: return {&cbxEnableStartUpWithSys};
    }
}

TLabel& TfrmSetup::PolicyNote(TPolicySetting setting) {
    switch (setting) {
        case psBreakPlan: return lblBreakPlanPolicy;
        case psBreakMode: return lblBreakModePolicy;
        default: return lblAutoStartPolicy;
    }
}
