// Settings an administrator sets: policy values under HKLM\Software\Policies\Quorvel override the
// user's, locked ones are greyed with a note, and the user's file keeps the user's own values.
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>

#include "ProgramFixture.h"

namespace {

const std::string PolicyKeyName = "HKLM\\Software\\Policies\\Quorvel";
const std::string RunKeyName = "HKLM\\Software\\microsoft\\Windows\\CurrentVersion\\Run";
// The user's own choices: the plan "*青少年方案(标准)" and the free mode.
const std::string UserFile = "warning\r\n[0] 1\r\n[1] 0 30\r\n";
using Values = std::map<std::string, RegValue>;

// The value line [n] the settings file would get now.
std::string SavedLine(int n) {
    std::istringstream text(frmSetup->ConfigText());
    std::string line;
    for (int i = 0; i <= n + 1 && std::getline(text, line); ++i) {
    }
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return line;
}

// Which of the three settings are greyed, each with its note showing exactly then.
struct Locks {
    bool plan, mode, autoStart;
    bool operator==(const Locks&) const = default;
};
std::ostream& operator<<(std::ostream& out, const Locks& l) {
    return out << "plan " << l.plan << ", mode " << l.mode << ", autostart " << l.autoStart;
}
Locks Locked() {
    TfrmSetup& s = *frmSetup;
    EXPECT_EQ(s.cbxBreakPlanPreSet.Enabled(), s.btnApplyBreakPlanNow.Enabled());
    EXPECT_EQ(s.lblBreakPlanPolicy.Visible(), !s.cbxBreakPlanPreSet.Enabled());
    EXPECT_EQ(s.lblBreakModePolicy.Visible(), !s.rbxSelectBreakMode.Enabled());
    EXPECT_EQ(s.lblAutoStartPolicy.Visible(), !s.cbxEnableStartUpWithSys.Enabled());
    return {!s.cbxBreakPlanPreSet.Enabled(), !s.rbxSelectBreakMode.Enabled(), !s.cbxEnableStartUpWithSys.Enabled()};
}

class Policy : public ProgramTest {
protected:
    void SetUp() override {
        ProgramTest::SetUp();
        sys.files.contents[ProgramFolder + "qv10cfg"] = UserFile;
    }
    void SetPolicy(const Values& values) { sys.registry.keys[PolicyKeyName] = {values.begin(), values.end()}; }
    void AnnouncePolicy() { sys.backend.BroadcastSettingChange("Policy"); }
    bool AutoStartValue() { return sys.registry.keys[RunKeyName].count("Quorvel") != 0; }
};

// The program started on a system of its own, with the user's file, an autostart value and a policy.
struct ProgramWithPolicy : ProgramOnItsOwnSystem {
    explicit ProgramWithPolicy(const Values& policy) {
        sys.files.contents[ProgramFolder + "qv10cfg"] = UserFile;
        sys.registry.keys[RunKeyName]["Quorvel"] = "C:\\Program Files\\Quorvel\\quorvel.exe";
        sys.registry.keys[PolicyKeyName] = {policy.begin(), policy.end()};
        Start();
    }
    bool AutoStartValue() { return sys.registry.keys[RunKeyName].count("Quorvel") != 0; }
    size_t Asked() const { return MessageBoxesWith("你真要取消开机自动运行吗？"); }
};

TEST(PolicyAtStart, EachValueAndItsAbsence) {
    struct Case {
        const char* name;
        Values values;
        int plan, mode;
        bool autoStart;
        Locks locks;
    };
    const RegValue on = RegValue::Dword(1), off = RegValue::Dword(0);
    const Case cases[] = {
        {"no policy", {}, 1, 0, true, {false, false, false}},
        {"the lock alone", {{"LockSettings", on}}, 1, 0, true, {false, false, false}},
        {"plan, locked", {{"BreakPlan", RegValue::Dword(4)}, {"LockSettings", on}}, 4, 0, true, {true, false, false}},
        {"mode, locked", {{"BreakMode", RegValue::Dword(3)}, {"LockSettings", on}}, 1, 3, true, {false, true, false}},
        {"autostart off, locked", {{"AutoStart", off}, {"LockSettings", on}}, 1, 0, false, {false, false, true}},
        {"autostart on, locked", {{"AutoStart", on}, {"LockSettings", on}}, 1, 0, true, {false, false, true}},
        {"all, not locked",
         {{"BreakPlan", RegValue::Dword(0)}, {"BreakMode", RegValue::Dword(2)}, {"AutoStart", off}, {"LockSettings", off}},
         0, 2, false, {false, false, false}},
    };
    const int intervals[] = {30, 40, 50, 30, 40, 50};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProgramWithPolicy program(c.values);
        TfrmSetup& s = *frmSetup;
        EXPECT_EQ(s.cbxBreakPlanPreSet.ItemIndex(), c.plan);
        EXPECT_EQ(s.ActivePlanIndex, c.plan) << "the plan in force from the start";
        EXPECT_EQ(frmMain->CycleMinutes, intervals[c.plan] - 1);
        EXPECT_EQ(s.rbxSelectBreakMode.ItemIndex(), c.mode);
        EXPECT_EQ(s.cbxEnableStartUpWithSys.Checked(), c.autoStart);
        EXPECT_EQ(program.AutoStartValue(), c.autoStart);
        EXPECT_EQ(program.Asked(), 0u) << "nobody is asked about the administrator's choice";
        EXPECT_EQ(Locked(), c.locks);
        EXPECT_EQ(SavedLine(0), "[0] 1") << "the user's own plan stays in the file";
        EXPECT_EQ(SavedLine(1), "[1] 0 30") << "the user's own mode stays in the file";
    }
}

// The colour a label is drawn in.
TColor PaintedColor(const TLabel& label) {
    RecordingCanvas drawn;
    TCanvas canvas;
    canvas.SetTarget(&drawn);
    const_cast<TLabel&>(label).Paint(canvas);
    const auto texts = drawn.Of(DrawOp::Text);
    return texts.empty() ? clNone : texts[0].color;
}

// The administrator's notes keep their colour beside what they lock, in the disabled mode group
// too, and the note of the autostart switch stands apart from the next switch, which is disabled
// for a reason of its own; the red note that asks for "立即生效" is greyed while its button is.
TEST(PolicyAtStart, TheNotesReadAsWhatTheyLock) {
    const RegValue on = RegValue::Dword(1);
    {
        ProgramWithPolicy program(
            {{"BreakPlan", RegValue::Dword(4)}, {"BreakMode", RegValue::Dword(3)}, {"AutoStart", on}, {"LockSettings", on}});
        TfrmSetup& s = *frmSetup;
        ASSERT_EQ(Locked(), (Locks{true, true, true}));
        for (TLabel* note : {&s.lblBreakPlanPolicy, &s.lblBreakModePolicy, &s.lblAutoStartPolicy})
            EXPECT_EQ(PaintedColor(*note), clTeal) << note->Name();
        EXPECT_EQ(PaintedColor(s.lblPlanNote), clGray);
        const TLabel& note = s.lblAutoStartPolicy;
        EXPECT_GE(note.Left(), s.cbxEnableStartUpWithSys.BoundsRect().right);
        EXPECT_GE(s.cbxShowWelcomeOnStart.Left() - note.BoundsRect().right, 2 * s.Font().PixelHeight())
            << "two characters clear of the welcome switch";
    }
    ProgramWithPolicy unlocked({});
    EXPECT_EQ(PaintedColor(frmSetup->lblPlanNote), clRed);
}

TEST(PolicyAtStart, ValuesOutOfRangeOrOfAnotherTypeAreIgnored) {
    const RegValue lock = RegValue::Dword(1);
    const std::pair<const char*, Values> cases[] = {
        {"plan 6", {{"BreakPlan", RegValue::Dword(6)}, {"LockSettings", lock}}},
        {"mode 4", {{"BreakMode", RegValue::Dword(4)}, {"LockSettings", lock}}},
        {"a huge mode", {{"BreakMode", RegValue::Dword(0xFFFFFFFF)}, {"LockSettings", lock}}},
        {"autostart 2", {{"AutoStart", RegValue::Dword(2)}, {"LockSettings", lock}}},
        {"plan as text", {{"BreakPlan", "4"}, {"LockSettings", lock}}},
    };
    for (const auto& [name, values] : cases) {
        SCOPED_TRACE(name);
        ProgramWithPolicy program(values);
        EXPECT_EQ(frmSetup->ActivePlanIndex, 1);
        EXPECT_EQ(frmSetup->rbxSelectBreakMode.ItemIndex(), 0);
        EXPECT_TRUE(frmSetup->cbxEnableStartUpWithSys.Checked());
        EXPECT_TRUE(program.AutoStartValue());
        EXPECT_EQ(Locked(), (Locks{false, false, false}));
    }
    // A lock out of range locks nothing; the value it would lock still overrides.
    ProgramWithPolicy program({{"BreakPlan", RegValue::Dword(3)}, {"LockSettings", RegValue::Dword(2)}});
    EXPECT_EQ(frmSetup->ActivePlanIndex, 3);
    EXPECT_EQ(Locked(), (Locks{false, false, false}));
}

TEST_F(Policy, WithoutTheLockTheUserMayChooseAndTheFileKeepsTheChoice) {
    SetPolicy({{"BreakPlan", RegValue::Dword(4)}, {"BreakMode", RegValue::Dword(3)}});
    Start();
    TfrmSetup& s = *frmSetup;
    EXPECT_EQ(SavedLine(0), "[0] 1");
    s.cbxBreakPlanPreSet.UserSelect(0);
    ClickInSettings(s.btnApplyBreakPlanNow);
    s.rbxSelectBreakMode.UserSelect(2);
    EXPECT_EQ(s.ActivePlanIndex, 0);
    EXPECT_EQ(SavedLine(0), "[0] 0");
    EXPECT_EQ(SavedLine(1), "[1] 2 30");

    AnnouncePolicy();
    EXPECT_EQ(s.cbxBreakPlanPreSet.ItemIndex(), 0) << "the same policy again leaves the user's choice for the session";
    EXPECT_EQ(s.rbxSelectBreakMode.ItemIndex(), 2);

    SetPolicy({{"BreakPlan", RegValue::Dword(4)}, {"BreakMode", RegValue::Dword(3)}, {"LockSettings", RegValue::Dword(1)}});
    AnnouncePolicy();
    EXPECT_EQ(s.ActivePlanIndex, 4) << "a lock makes the administrator's values hold";
    EXPECT_EQ(s.rbxSelectBreakMode.ItemIndex(), 3);
    EXPECT_EQ(Locked(), (Locks{true, true, false}));
    EXPECT_EQ(SavedLine(0), "[0] 0") << "the user's latest own choice";
    EXPECT_EQ(SavedLine(1), "[1] 2 30");
}

TEST_F(Policy, APolicyChangeWhileTheSettingsWindowIsOpen) {
    Start();
    TfrmSetup& s = *frmSetup;
    frmMain->NSetup.Click();
    ASSERT_TRUE(s.IsWindowVisible());

    SetPolicy({{"BreakPlan", RegValue::Dword(5)}, {"BreakMode", RegValue::Dword(2)}, {"AutoStart", RegValue::Dword(0)},
               {"LockSettings", RegValue::Dword(1)}});
    sys.backend.BroadcastSettingChange("intl");
    EXPECT_EQ(s.ActivePlanIndex, 1) << "another setting changed: the policy is not read";

    AnnouncePolicy();
    EXPECT_TRUE(s.IsWindowVisible());
    EXPECT_EQ(Locked(), (Locks{true, true, true}));
    EXPECT_EQ(s.lblBreakPlanPolicy.Caption(), "由管理员设置");
    EXPECT_EQ(s.cbxBreakPlanPreSet.ItemIndex(), 5);
    EXPECT_EQ(s.PlanInForce(), (BreakPlan{50, 5, 3, 3, 3, -1, 12, 7, 7})) << "in force at once";
    EXPECT_EQ(s.updBreakInterval.Position(), 50) << "the page shows the plan";
    EXPECT_TRUE(s.grpInterfereMode.Visible());
    EXPECT_FALSE(s.grpFreeMode.Visible());
    EXPECT_FALSE(AutoStartValue());
    EXPECT_EQ(MessageBoxesWith("你真要取消开机自动运行吗？"), 0u);

    SetPolicy({{"BreakPlan", RegValue::Dword(5)}, {"BreakMode", RegValue::Dword(3)}, {"AutoStart", RegValue::Dword(0)},
               {"LockSettings", RegValue::Dword(1)}});
    AnnouncePolicy();
    EXPECT_EQ(s.rbxSelectBreakMode.ItemIndex(), 3);
    EXPECT_TRUE(s.grpForceMode.Visible());

    sys.registry.keys.erase(PolicyKeyName);
    AnnouncePolicy();
    EXPECT_EQ(Locked(), (Locks{false, false, false}));
    EXPECT_EQ(s.cbxBreakPlanPreSet.ItemIndex(), 1) << "the user's own values come back";
    EXPECT_EQ(s.ActivePlanIndex, 1);
    EXPECT_EQ(s.rbxSelectBreakMode.ItemIndex(), 0);
    EXPECT_TRUE(s.grpFreeMode.Visible());
    EXPECT_TRUE(s.cbxEnableStartUpWithSys.Checked());
    EXPECT_TRUE(AutoStartValue());
    EXPECT_EQ(SavedLine(0), "[0] 1");
    EXPECT_EQ(SavedLine(1), "[1] 0 30");
}

TEST_F(Policy, LockedControlsRefuseTheUsersInput) {
    SetPolicy({{"BreakPlan", RegValue::Dword(4)}, {"AutoStart", RegValue::Dword(1)}, {"LockSettings", RegValue::Dword(1)}});
    Start();
    Advance(5000);  // the welcome picture, on top of everything, has gone
    TfrmSetup& s = *frmSetup;
    frmMain->NSetup.Click();
    ASSERT_EQ(s.PageControl1.ActivePageIndex(), 7);
    sys.Click(s.cbxEnableStartUpWithSys);
    EXPECT_TRUE(s.cbxEnableStartUpWithSys.Checked());
    EXPECT_TRUE(AutoStartValue());
    s.PageControl1.SetActivePageIndex(0);
    sys.Click(s.cbxBreakPlanPreSet);
    sys.Type("*儿童方案(标准)");
    EXPECT_EQ(s.cbxBreakPlanPreSet.ItemIndex(), 4);

    // The same input reaches them once the lock is gone.
    SetPolicy({{"BreakPlan", RegValue::Dword(4)}, {"AutoStart", RegValue::Dword(1)}});
    AnnouncePolicy();
    sys.Click(s.cbxBreakPlanPreSet);
    sys.Type("*儿童方案(标准)");
    EXPECT_EQ(s.cbxBreakPlanPreSet.ItemIndex(), 0);
    s.PageControl1.SetActivePageIndex(7);
    sys.backend.messageBoxAnswers = {IDYES};
    sys.Click(s.cbxEnableStartUpWithSys);
    EXPECT_FALSE(s.cbxEnableStartUpWithSys.Checked());
    EXPECT_EQ(MessageBoxesWith("你真要取消开机自动运行吗？"), 1u);
    EXPECT_FALSE(AutoStartValue());
}

TEST_F(Policy, AUserWhoSwitchedAutostartOffGetsItBackOffWhenThePolicyGoes) {
    Start();
    sys.backend.messageBoxAnswers = {IDYES};
    ClickInSettings(frmSetup->cbxEnableStartUpWithSys);
    ASSERT_FALSE(AutoStartValue());

    SetPolicy({{"AutoStart", RegValue::Dword(1)}, {"LockSettings", RegValue::Dword(1)}});
    AnnouncePolicy();
    EXPECT_TRUE(AutoStartValue());
    EXPECT_TRUE(frmSetup->cbxEnableStartUpWithSys.Checked());

    sys.registry.keys.erase(PolicyKeyName);
    AnnouncePolicy();
    EXPECT_FALSE(frmSetup->cbxEnableStartUpWithSys.Checked());
    EXPECT_FALSE(AutoStartValue());
    EXPECT_EQ(MessageBoxesWith("你真要取消开机自动运行吗？"), 1u) << "asked only when the user switched it off";
}

// The administrative template in packaging/policy names exactly the values the program reads, under
// its key, with the values each setting accepts.
std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::set<std::string> Matches(const std::string& text, const std::string& pattern) {
    std::set<std::string> found;
    const std::regex re(pattern);
    for (auto it = std::sregex_iterator(text.begin(), text.end(), re); it != std::sregex_iterator(); ++it)
        found.insert((*it)[1]);
    return found;
}

TEST(PolicyTemplate, NamesExactlyTheValuesTheProgramReads) {
    const std::string admx = ReadText(QUORVEL_SOURCE_DIR "/packaging/policy/quorvel.admx");
    ASSERT_FALSE(admx.empty());
    EXPECT_EQ(Matches(admx, "valueName=\"([^\"]*)\""),
              std::set<std::string>(PolicyValueNames.begin(), PolicyValueNames.end()));
    EXPECT_EQ(Matches(admx, "key=\"([^\"]*)\""), std::set<std::string>{"Software\\Policies\\Quorvel"});
    EXPECT_EQ(Matches(admx, "class=\"([^\"]*)\""), std::set<std::string>{"Machine"});

    // The choices of the plan and the mode: one decimal value per preset and per mode.
    HeadlessSystem sys;
    TApplication app;
    TfrmSetup setup;
    const std::pair<const char*, int> lists[] = {{"BreakPlan", setup.cbxBreakPlanPreSet.ItemCount()},
                                                 {"BreakMode", static_cast<int>(setup.rbxSelectBreakMode.Items().size())}};
    for (const auto& [name, count] : lists) {
        const size_t start = admx.find(std::string("valueName=\"") + name + "\"");
        ASSERT_NE(start, std::string::npos) << name;
        const std::string list = admx.substr(start, admx.find("</enum>", start) - start);
        std::set<std::string> expected;
        for (int i = 0; i < count; ++i) expected.insert(std::to_string(i));
        EXPECT_EQ(Matches(list, "<decimal value=\"([0-9]+)\""), expected) << name;
    }

    // Each language names every text and presentation the template uses; the Chinese one names the
    // presets and the modes as the settings window does.
    const std::set<std::string> strings = Matches(admx, "\\$\\(string\\.([A-Za-z0-9_]+)\\)");
    const std::set<std::string> presentations = Matches(admx, "\\$\\(presentation\\.([A-Za-z0-9_]+)\\)");
    for (const char* language : {"zh-CN", "en-US"}) {
        SCOPED_TRACE(language);
        const std::string adml = ReadText(QUORVEL_SOURCE_DIR "/packaging/policy/" + std::string(language) + "/quorvel.adml");
        ASSERT_FALSE(adml.empty());
        EXPECT_EQ(Matches(adml, "<string id=\"([A-Za-z0-9_]+)\""), strings);
        EXPECT_EQ(Matches(adml, "<presentation id=\"([A-Za-z0-9_]+)\""), presentations);
    }
    const std::string chinese = ReadText(QUORVEL_SOURCE_DIR "/packaging/policy/zh-CN/quorvel.adml");
    for (const std::string& preset : setup.cbxBreakPlanPreSet.Items()) EXPECT_NE(chinese.find(">" + preset + "<"), std::string::npos) << preset;
}

}  // namespace
