// The break window: its countdown, modes and ways out, backgrounds and fade-in.
#include <cmath>
#include <set>

#include "breakscreen/Transparent_Window.h"
#include "decor/uniScrQVRT.h"
#include "ProgramFixture.h"
#include "toolkit/SysUtils.h"

namespace {

// Drives the break window on a simulated system: the tests open it, move the clock, click and
// type, then read the form's controls, the recorded paint operations and the activity history. One
// helper starts a real break and runs the fade-in to its end, so the tests that use it begin with
// the full countdown ahead. Demonstrations go through DemoBreak instead and leave cycle and
// history alone. TWForm turns null once the window has closed, while a postponed window stays
// alive and is merely invisible, so the tests check the pointer and Visible separately.
class BreakWindow : public ProgramTest {
protected:
    // The value holds for the default smoothness and transparency: the opacity runs 1, 26, 51 and
    // so on to 176, and the eighth timer shot starts the countdown. A test that changes the fade
    // settings has to find the end another way.
    static constexpr uint64_t FadeMs = 8 * 119;  // eight steps of 119 ms with the default settings

    // Start must have run before frmSetup is used. The wave effect is switched off because it
    // gives the fade-in steps random lengths, and FadeMs would then miss the end of the fade-in.
    void SetUp() override {
        ProgramTest::SetUp();
        Start();
        frmSetup->cbxUseMoiseEffect.SetChecked(false);
    }
    // Returns void because the ASSERT macros leave a function by a plain return. No second has
    // been counted when it ends, so a Seconds(5) after it means exactly five ticks.
    void OpenBreak(uint8_t kind = ActivityKind::ManualBreak) {
        frmMain->BreakNow(BreakNowWindow::Break, kind);
        ASSERT_NE(TWForm, nullptr);
        Advance(FadeMs);
        ASSERT_TRUE(TWForm->TrackingTimer.Enabled()) << "the countdown starts when the fade-in ends";
    }
    void Seconds(int n) { Advance(static_cast<uint64_t>(n) * 1000); }
    void SetMode(int mode) { frmSetup->rbxSelectBreakMode.SetItemIndex(mode); }
    // One visible control is enough for true, so an EXPECT_FALSE on the result proves that the
    // three are hidden together.
    bool WayOutShown() const {
        return TWForm->imgUrgentExitIcon.Visible() || TWForm->cbbRemindAgainAt.Visible() ||
               TWForm->edtExitPsw.Visible();
    }
    // The end message as the window last painted it.
    std::vector<DrawOp> PaintedEndMessages() {
        // Looks at the last paint, not at the DirectDrawing record that Drawn reads, so a message
        // drawn outside the paint does not count here.
        std::vector<DrawOp> texts = sys.backend.LastPaint(TWForm).Of(DrawOp::Text);
        std::erase_if(texts, [](const DrawOp& op) { return op.text != "结束休息,点击返回！"; });
        return texts;
    }
    std::vector<std::string> Drawn() {
        std::vector<std::string> texts;
        for (const DrawOp& op : sys.backend.DirectDrawing(TWForm).Of(DrawOp::Text)) texts.push_back(op.text);
        return texts;
    }
};

TEST_F(BreakWindow, AWholeCycleFromStartToTheNextCycle) {
    // These are the 49 CycleMinutes of the default plan. The 61 seconds after them cover the last
    // minute, which the history below shows as a countdown, and one second more.
    Work(49);
    Advance(61000);
    ASSERT_NE(TWForm, nullptr);
    EXPECT_EQ(TWForm->BoundsRect(), (TRect{0, 0, 1024, 768}));
    EXPECT_EQ(TWForm->ProgressBar1.Max(), 300);
    EXPECT_TRUE(sys.backend.CreateParamsOf(TWForm).ExStyle & WS_EX_TOPMOST);
    EXPECT_EQ(sys.backend.CreateParamsOf(TWForm).WndParent, sys.os.GetDesktopWindow());
    // The countdown takes 300 seconds; the three seconds before it leave room for the fade-in of
    // 952 ms.
    Advance(3000 + 300000);
    EXPECT_EQ(TWForm->Remaining(), 0);
    EXPECT_EQ(PaintedEndMessages().size(), 1u);
    EXPECT_NE(TWForm, nullptr) << "a real break waits for the user";
    ASSERT_NE(frmScrQVRT, nullptr) << "the screensaver started in the idle break";
    sys.Click(500, 500);
    EXPECT_EQ(frmScrQVRT, nullptr) << "the user's first click ends the screensaver";
    EXPECT_NE(TWForm, nullptr) << "and only the screensaver";
    sys.Click(500, 500);
    EXPECT_EQ(TWForm, nullptr);

    ASSERT_EQ(frmMain->History.size(), 2u);
    const ActivityCycle& first = frmMain->History[0];
    // Idle actions go on during a break: the screensaver started after two idle minutes.
    EXPECT_EQ(KindsOf(first), (std::vector<uint8_t>{0, ActivityKind::Countdown, ActivityKind::ScheduledBreak,
                                                    ActivityKind::AutoScreenSaver}));
    // No Advance lies between the closing click and this check, so the two ticks can be compared
    // for equality.
    EXPECT_EQ(first[2].EndTick, sys.os.GetTickCount()) << "the break is closed at its end";
    EXPECT_EQ(KindsOf(CurrentCycle()), (std::vector<uint8_t>{ActivityKind::NewCycle}));
    EXPECT_EQ(frmMain->CycleNumber, 2);
    EXPECT_EQ(frmMain->BreakStage, CycleStage::Working);
    EXPECT_EQ(frmMain->CycleMinutes, 49);
    EXPECT_TRUE(frmMain->NBreakNow.Enabled());
    EXPECT_TRUE(frmSetup->btnPreviewBreakForm.Enabled());
    Work(1);
    EXPECT_TRUE(FormOpen("frmHintSmallWindow")) << "the next cycle runs";
}

TEST_F(BreakWindow, TheEndMessageSurvivesARepaint) {
    for (const int background : {0, 1, 2, 9}) {
        SCOPED_TRACE(background);
        frmSetup->cbbBreakInterface.SetItemIndex(background);
        OpenBreak();
        Seconds(300);
        ASSERT_EQ(TWForm->Remaining(), 0);
        // Invalidate only marks the window for painting. Pump lets the paint run, so that
        // LastPaint holds a new picture and not the one from the end of the countdown.
        TWForm->Invalidate();  // a screensaver or another window passed over it
        sys.backend.Pump();
        const std::vector<DrawOp> texts = PaintedEndMessages();
        ASSERT_EQ(texts.size(), 1u) << "the message is part of what the window paints";
        EXPECT_EQ(texts[0].color, clYellow);
        EXPECT_EQ((TPoint{texts[0].rect.left, texts[0].rect.top}), TWForm->MessagePosition());
        sys.KeyPress(VK_SPACE);
    }
}

// A plan picked in the settings waits for the end of a real break. Plan 0 is picked while 2 is in
// force; the demonstration leaves 2 standing, and after the real break 0 is active with 29
// minutes, one less than its interval.
TEST_F(BreakWindow, ANewPlanTakesForceAtTheEndOfARealBreakOnly) {
    frmSetup->cbxBreakPlanPreSet.UserSelect(0);
    ClickInSettings(frmSetup->btnPreviewBreakForm);
    Advance(FadeMs + 4000);
    EXPECT_EQ(TWForm, nullptr) << "the demonstration closed itself";
    EXPECT_EQ(frmSetup->ActivePlanIndex, 2);
    OpenBreak();
    Seconds(300);
    ASSERT_NE(frmScrQVRT, nullptr) << "the screensaver started in the idle break";
    sys.KeyPress(VK_RETURN);  // the user is back: the first key ends the screensaver,
    ASSERT_EQ(frmScrQVRT, nullptr);
    EXPECT_EQ(sys.backend.Foreground(), TWForm->Handle()) << "which gives the keyboard back to the break";
    sys.KeyPress(VK_RETURN);  // the second the break
    EXPECT_EQ(TWForm, nullptr);
    EXPECT_EQ(frmSetup->ActivePlanIndex, 0);
    EXPECT_EQ(frmMain->CycleMinutes, 29);
}

TEST_F(BreakWindow, ADemonstrationCountsThreeSecondsAndClosesItself) {
    const size_t events = CurrentCycle().size();
    frmMain->DemoBreak();
    EXPECT_EQ(frmMain->BreakStage, CycleStage::Working);
    Advance(FadeMs);
    std::vector<std::string> shown{TWForm->lblBreakRemainSec.Caption()};
    for (int i = 0; i < 2; ++i) {
        Seconds(1);
        shown.push_back(TWForm->lblBreakRemainSec.Caption());
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"3", "2", "1"}));
    // The third second is split into 999 ms and 1 ms to pin the closing to the moment at which the
    // count reaches 0.
    Advance(999);
    EXPECT_NE(TWForm, nullptr);
    Advance(1);
    EXPECT_EQ(TWForm, nullptr) << "at 0 it closes itself without a click";
    EXPECT_FALSE(frmMain->DemoBreakMode);
    EXPECT_EQ(CurrentCycle().size(), events);
    EXPECT_EQ(frmMain->CycleNumber, 1);
    EXPECT_TRUE(frmMain->DetectPauseTimer.Enabled());
}

// Plan 0 has a break of 300 seconds and adds 10 for each extension minute: 300 + 4 * 10 = 340.
TEST_F(BreakWindow, ExtensionMinutesLengthenTheBreak) {
    frmSetup->cbxBreakPlanPreSet.UserSelect(0);  // 10 seconds per minute
    // Picking a plan does not put it in force before a real break has ended, so the test does that
    // by hand.
    frmSetup->MakeSelectedPlanActive();
    frmMain->ExtensionMinutes = 4;
    OpenBreak();
    EXPECT_EQ(TWForm->ProgressBar1.Max(), 340);
    EXPECT_EQ(TWForm->lblBreakRemainSec.Caption(), "340");
}

// Follows the countdown through two postponements. Five ticks leave 295; two minutes away add 20,
// which makes 315 and is cut to 300. Thirty more ticks leave 270, and one minute away adds 10,
// which gives 280 without reaching the cap.
TEST_F(BreakWindow, FreeModePostponement) {
    SetMode(0);
    OpenBreak();
    Seconds(4);
    EXPECT_FALSE(WayOutShown());
    Seconds(1);
    EXPECT_TRUE(TWForm->imgUrgentExitIcon.Visible());
    EXPECT_TRUE(TWForm->cbbRemindAgainAt.Visible());
    EXPECT_FALSE(TWForm->edtExitPsw.Visible());
    sys.Click(TWForm->imgUrgentExitIcon);
    EXPECT_TRUE(TWForm->Visible()) << "nothing without a choice";
    TWForm->cbbRemindAgainAt.UserSelect(2);
    sys.Click(TWForm->imgUrgentExitIcon);
    EXPECT_FALSE(TWForm->Visible());
    EXPECT_EQ(TWForm->InterfereControlTimer.Interval(), 120000u);
    Advance(119999);
    EXPECT_FALSE(TWForm->Visible());
    EXPECT_EQ(TWForm->Remaining(), 295) << "the countdown pauses while hidden";
    Advance(1);
    EXPECT_TRUE(TWForm->Visible());
    EXPECT_EQ(TWForm->Remaining(), 300) << "20 seconds more, capped at the full length";
    EXPECT_EQ(TWForm->cbbRemindAgainAt.ItemIndex(), 0);
    EXPECT_FALSE(WayOutShown());
    // Longer than the five ticks for which the way out stays hidden after a return, so the next
    // postponement is possible.
    Seconds(30);
    TWForm->cbbRemindAgainAt.UserSelect(1);
    sys.Click(TWForm->imgUrgentExitIcon);
    Advance(60000);
    EXPECT_EQ(TWForm->Remaining(), 280);
    Seconds(4);
    EXPECT_FALSE(WayOutShown()) << "hidden again for five ticks";
    EXPECT_EQ(frmMain->Postponements.size(), 2u) << "kept for the day's totals";
}

TEST_F(BreakWindow, NeverRemindEndsTheBreakAsFinished) {
    SetMode(0);
    OpenBreak();
    Seconds(5);
    TWForm->cbbRemindAgainAt.UserSelect(6);
    sys.Click(TWForm->imgUrgentExitIcon);
    EXPECT_EQ(TWForm, nullptr);
    EXPECT_EQ(frmMain->CycleNumber, 2);
    EXPECT_EQ(KindsOf(CurrentCycle()), (std::vector<uint8_t>{ActivityKind::NewCycle}));
    EXPECT_TRUE(frmMain->Postponements.empty()) << "an end, not a postponement";
}

TEST_F(BreakWindow, RemindModeAsksForASum) {
    SetMode(1);
    OpenBreak();
    EXPECT_EQ(TWForm->edtExitPsw.Text(), "请选择分钟数，然后输入解锁密码！");
    Seconds(5);
    EXPECT_TRUE(TWForm->edtExitPsw.Visible());
    for (int k = 1; k <= 6; ++k) {
        TWForm->cbbRemindAgainAt.UserSelect(k);
        // Both addends have k digits: for k = 3 the bounds are 100 and 1000, so they must lie in
        // 100 to 999.
        const int low = k == 1 ? 1 : static_cast<int>(std::pow(10, k - 1));
        for (int addend : {TWForm->UnlockAddend1, TWForm->UnlockAddend2}) {
            EXPECT_GE(addend, low) << k;
            EXPECT_LT(addend, low * 10) << k;
        }
        EXPECT_EQ(TWForm->edtExitPsw.Text(), "请输入正确结果：" + IntToStr(TWForm->UnlockAddend1) + " + " +
                                                 IntToStr(TWForm->UnlockAddend2) + "=");
    }
    TWForm->cbbRemindAgainAt.UserSelect(3);
    const std::string question = TWForm->UnlockQuestion;
    sys.Click(TWForm->edtExitPsw);
    EXPECT_EQ(TWForm->edtExitPsw.Text(), "");
    sys.Type(IntToStr(TWForm->UnlockAnswer + 1));
    TWForm->imgUrgentExitIconClick(nullptr);
    EXPECT_TRUE(TWForm->Visible());
    EXPECT_EQ(TWForm->edtExitPsw.Text(), question) << "a wrong sum puts the question back";

    // The question is typed in front of the sum, so the check has to find the answer behind it and
    // not just read a bare number.
    sys.Type(question + IntToStr(TWForm->UnlockAnswer));
    TWForm->imgUrgentExitIconClick(nullptr);
    EXPECT_FALSE(TWForm->Visible()) << "the answer typed after the question is taken";
    EXPECT_EQ(TWForm->InterfereControlTimer.Interval(), 180000u);
    Advance(180000);
    EXPECT_EQ(TWForm->edtExitPsw.Text(), "请选择分钟数，然后输入解锁密码！");

    Seconds(5);
    TWForm->cbbRemindAgainAt.UserSelect(6);
    sys.Click(TWForm->edtExitPsw);
    sys.Type(IntToStr(TWForm->UnlockAnswer));
    TWForm->imgUrgentExitIconClick(nullptr);
    sys.backend.Pump();
    EXPECT_EQ(TWForm, nullptr) << "\"不再提醒\" with six-digit numbers ends the break";
    EXPECT_EQ(frmMain->CycleNumber, 2);
}

// Here the icon comes after ten ticks, not five, and without a choice of minutes. At that point
// 290 seconds are left; 30 seconds away would make 320, so the cap gives 300.
TEST_F(BreakWindow, InterfereModeSendsTheWindowAwayForAFewSeconds) {
    SetMode(2);
    OpenBreak();
    Seconds(9);
    EXPECT_FALSE(TWForm->imgUrgentExitIcon.Visible());
    Seconds(1);
    EXPECT_TRUE(TWForm->imgUrgentExitIcon.Visible());
    EXPECT_FALSE(TWForm->cbbRemindAgainAt.Visible());
    TWForm->imgUrgentExitIconClick(nullptr);
    EXPECT_FALSE(TWForm->Visible());
    Seconds(30);
    EXPECT_TRUE(TWForm->Visible());
    EXPECT_EQ(TWForm->Remaining(), 300) << "the seconds away are added back, never beyond the full length";
}

// Both locks must go when the countdown reaches 0, not when the window closes: the break then
// waits for a key or a click, which blocked input could not deliver.
TEST_F(BreakWindow, ForceModeOffersNoWayOutAndReleasesItsLocks) {
    SetMode(3);
    frmSetup->cbxDisableKeyboard.SetChecked(true);
    frmSetup->cbxHideCursor.SetChecked(true);
    OpenBreak();
    EXPECT_TRUE(sys.input.blocked);
    EXPECT_EQ(sys.input.cursorCount, -1);
    for (int s = 0; s < 300; ++s) {
        Seconds(1);
        ASSERT_FALSE(WayOutShown()) << s;
    }
    EXPECT_FALSE(sys.input.blocked);
    EXPECT_EQ(sys.input.cursorCount, 0);
    // ShowCursor changes a counter, so one hiding call needs exactly one showing call; a second
    // would leave the count at 1.
    EXPECT_EQ(sys.os.CountCalls("ShowCursor(1)"), 1u);
}

// The window has to undo the locks it took, whatever the settings say by then. Mode and keyboard
// option change while the input is blocked, and the log-off must still release it.
TEST_F(BreakWindow, LocksAreReleasedByAnyEndEvenAfterTheModeChanged) {
    SetMode(3);
    frmSetup->cbxDisableKeyboard.SetChecked(true);
    OpenBreak();
    EXPECT_TRUE(sys.input.blocked);
    SetMode(0);
    frmSetup->cbxDisableKeyboard.SetChecked(false);
    // Windows first asks with the query message, where 1 means agreed, and then sends the end
    // message, whose parameter 1 says that the session really ends.
    EXPECT_EQ(TWForm->Perform(wm::QueryEndSession), 1) << "a log-off is let through";
    TWForm->Perform(wm::EndSession, 1);
    EXPECT_FALSE(sys.input.blocked);
    EXPECT_EQ(sys.input.cursorCount, 0) << "the cursor was never hidden, so it is not shown twice";
    EXPECT_EQ(Application->FormCount(), 0);
}

TEST_F(BreakWindow, NothingClosesItBeforeTheEnd) {
    OpenBreak();
    TWForm->Close();  // Alt+F4
    sys.KeyPress(VK_ESCAPE);
    sys.Click(10, 500);
    ASSERT_NE(TWForm, nullptr);
    Seconds(296);
    TWForm->cbbRemindAgainAt.UserSelect(1);
    TWForm->imgUrgentExitIconClick(nullptr);  // four seconds left: no postponement any more
    EXPECT_TRUE(TWForm->Visible());
    Seconds(4);
    sys.Click(10, 500);  // the user is back: the click ends the screensaver of the idle break
    ASSERT_NE(TWForm, nullptr);
    // A click on the answer box gives it the focus and leaves the break open, unlike a click on
    // the window itself.
    sys.Click(TWForm->edtExitPsw);
    EXPECT_TRUE(TWForm->edtExitPsw.Focused());
    sys.KeyPress('A');  // a key typed into the answer box reaches the window
    EXPECT_EQ(TWForm, nullptr);
}

// The opacity starts at 1 and grows by 37 less the smoothness while it stays within the
// transparency setting. With 12 the step is 25, and 176 + 25 = 201 passes 200; with 1 it is 36,
// and 73 + 36 = 109 passes 100; with 36 it is 1, which gives the 255 values from 1 to 255.
TEST_F(BreakWindow, TheFadeIn) {
    struct Case {
        int transparency, smoothness;
        std::vector<int> steps;
    };
    const Case cases[] = {
        {200, 12, {1, 26, 51, 76, 101, 126, 151, 176}},
        {100, 1, {1, 37, 73}},
        {255, 36, {}},
    };
    for (const Case& c : cases) {
        frmSetup->updTransparency.SetPosition(c.transparency);
        frmSetup->UpdFadeInStep.SetPosition(c.smoothness);
        frmMain->DemoBreak();
        std::vector<int> steps{TWForm->AlphaBlendValue()};
        while (!TWForm->TrackingTimer.Enabled()) {
            TWForm->CreateAnimateTimerTimer(nullptr);
            steps.push_back(TWForm->AlphaBlendValue());
        }
        // The shot that starts the countdown was recorded too, but its value is no step of the
        // fade-in.
        steps.pop_back();
        if (c.smoothness == 36) {
            EXPECT_EQ(steps.size(), 255u);
            EXPECT_EQ(TWForm->AlphaBlendValue(), 255);
        } else {
            EXPECT_EQ(steps, c.steps);
        }
        EXPECT_FALSE(TWForm->CreateAnimateTimer.Enabled());
        EXPECT_EQ(Drawn(), (std::vector<std::string>{"请您休息！"}));
        EXPECT_EQ(sys.backend.DirectDrawing(TWForm).Of(DrawOp::Text)[0].color, clYellow);
        Seconds(4);
    }
}

// Before the first shot the interval is the plain 119 ms. Afterwards it must lie in 119 to 230,
// that is 119 plus 0 to 111, which goes with the default strength of 112.
TEST_F(BreakWindow, WavesOfTheFadeInLastRandomLengths) {
    frmSetup->cbxUseMoiseEffect.SetChecked(true);
    frmMain->DemoBreak();
    EXPECT_EQ(TWForm->CreateAnimateTimer.Interval(), 119u);
    std::set<uint32_t> lengths;
    while (!TWForm->TrackingTimer.Enabled()) {
        TWForm->CreateAnimateTimerTimer(nullptr);
        lengths.insert(TWForm->CreateAnimateTimer.Interval());
    }
    for (uint32_t ms : lengths) {
        EXPECT_GE(ms, 119u);
        EXPECT_LE(ms, 230u);
    }
    EXPECT_GT(lengths.size(), 2u);
}

TEST_F(BreakWindow, LayoutOnTheScreen) {
    OpenBreak();
    EXPECT_EQ(TWForm->ProgressBar1.BoundsRect(), (TRect{20, 20, 1004, 28}));
    EXPECT_EQ(TWForm->lblBreakRemainSec.Left(), 28);
    EXPECT_EQ(TWForm->lblBreakRemainSec.Top(), 48);
    EXPECT_EQ(TWForm->lblCurrentMode.Caption(), "[ 提醒模式 ]");
    EXPECT_EQ(TWForm->lblCurrentMode.Left(), (1024 - TWForm->lblCurrentMode.Width()) / 2);
    EXPECT_EQ(TWForm->MessagePosition(), (TPoint{110, 110}));
    // Icons by the work area (the screen less a 30-pixel taskbar here).
    EXPECT_EQ(TWForm->imgShutDownIcon.Left(), 51);
    // The work area is 738 pixels high. 701 is 95 % of it and 51 is 5 % of 1024, both cut to whole
    // pixels; the 972 below is 95 % of 1024.
    EXPECT_EQ(TWForm->imgShutDownIcon.Top() + TWForm->imgShutDownIcon.Height(), 701);
    EXPECT_EQ(TWForm->imgShutDownIcon.Width(), 33);
    EXPECT_EQ(TWForm->imgUrgentExitIcon.Left() + TWForm->imgUrgentExitIcon.Width(), 972);
    EXPECT_EQ(TWForm->cbbRemindAgainAt.Left(), TWForm->imgUrgentExitIcon.Left() - 105 - 10);
    EXPECT_EQ(TWForm->edtExitPsw.Left(), TWForm->cbbRemindAgainAt.Left() - 209 - 10);
    EXPECT_EQ(TWForm->cbbRemindAgainAt.Top() + TWForm->cbbRemindAgainAt.Height(), 701);
    EXPECT_EQ(TWForm->lblBreakRemainSec.Font().Size(), 8 + 2) << "fonts grow with the screen";
    EXPECT_EQ(TWForm->lblSlogan.Font(), frmSetup->FontDialog1.Font()) << "the slogan keeps the chosen font";
    EXPECT_EQ(TWForm->lblSlogan.Left(), (1024 - TWForm->lblSlogan.Width()) / 2);
    frmSetup->cbxShowCurrentMode.SetChecked(false);
    frmSetup->cbxShowPowerButton.SetChecked(false);
}

TEST_F(BreakWindow, TheSloganClickedAwayStaysAway) {
    OpenBreak();
    EXPECT_TRUE(TWForm->lblSlogan.Visible());
    const auto& lines = frmSetup->cbbSlogan.Items();
    EXPECT_NE(std::find(lines.begin(), lines.end(), TWForm->lblSlogan.Caption()), lines.end());
    sys.Click(TWForm->lblSlogan);
    EXPECT_FALSE(TWForm->lblSlogan.Visible());
    EXPECT_FALSE(frmSetup->cbxShowSlogan.Checked());
    Seconds(300);
    sys.KeyPress(VK_SPACE);
    OpenBreak();
    EXPECT_FALSE(TWForm->lblSlogan.Visible());
}

// ---------------------------------------------------------------- backgrounds

TEST_F(BreakWindow, RandomBackgroundsNeverPickTheLastAndAreWrittenBack) {
    frmSetup->cbxRandomInterface.SetChecked(true);
    std::set<int> seen;
    for (int i = 0; i < 150; ++i) {
        Advance(7);
        frmMain->DemoBreak();
        seen.insert(TWForm->Background());
        EXPECT_EQ(frmSetup->cbbBreakInterface.ItemIndex(), TWForm->Background());
        // Ends the fade-in at once, so 150 rounds stay short. The four seconds after it let the
        // demonstration count down and close.
        TWForm->FadeInFinished();
        Seconds(4);
    }
    EXPECT_EQ(seen.count(13), 0u);
    // Thirteen backgrounds, 0 to 12, can be drawn. Asking for twelve leaves room for one that
    // chance has passed over.
    EXPECT_GE(seen.size(), 12u);
}

TEST_F(BreakWindow, PlainBackgroundsDrawNothing) {
    // With -1 no entry is chosen, and the window must look as it does for entry 0.
    for (int background : {-1, 0, 1}) {
        frmSetup->cbbBreakInterface.SetItemIndex(background);
        OpenBreak();
        TWForm->Repaint();
        const RecordingCanvas& paint = sys.backend.LastPaint(TWForm);
        EXPECT_EQ(paint.Count(DrawOp::Line) + paint.Count(DrawOp::Ellipse), 0u) << background;
        const TColor c = TWForm->Color();
        if (background == 1) {
            EXPECT_LT(c & 0xFF, 50);
            EXPECT_LT(c >> 8 & 0xFF, 50);
            EXPECT_LT(c >> 16 & 0xFF, 50);
        } else {
            EXPECT_EQ(c, clBlack);
        }
        Seconds(300);
        sys.KeyPress(VK_SPACE);
    }
}

TEST_F(BreakWindow, PatternsAreDrawnAfreshAtEveryPaint) {
    struct Case {
        int background;
        // Background 2 has its lines at x = 2, 10 and so on to 1018, which makes 128; background 3
        // at y = 2 to 762, which makes 96. Background 4 has 65 stops across, 0 to 1024, and 43
        // down, 0 to 756, with two rays each: 216.
        size_t lines, ellipses;
    };
    const Case cases[] = {
        {2, 128, 0},                // a line every 8 pixels from x = 2
        {3, 96, 0},                 // a line every 8 pixels from y = 2
        {4, 2 * 65 + 2 * 43, 0},    // rays to every 16th pixel across, every 18th down
        {5, 4 * 103, 0},            // four lines every 10 pixels
        {6, 128 + 96, 0},
        {9, 0, 160},
    };
    for (const Case& c : cases) {
        frmSetup->cbbBreakInterface.SetItemIndex(c.background);
        OpenBreak();
        TWForm->Repaint();
        // A copy, not a reference, because the second Repaint replaces what LastPaint holds and
        // the two pictures are compared below.
        const auto first = sys.backend.LastPaint(TWForm).ops;
        const RecordingCanvas& paint = sys.backend.LastPaint(TWForm);
        EXPECT_EQ(paint.Count(DrawOp::Line), c.lines) << c.background;
        EXPECT_EQ(paint.Count(DrawOp::Ellipse), c.ellipses) << c.background;
        for (const DrawOp& op : paint.ops)
            if (op.kind == DrawOp::Line || op.kind == DrawOp::Ellipse) {
                EXPECT_EQ(op.penWidth, 1);
                if (c.background != 2) {
                    EXPECT_LT(op.color & 0xFF, 75) << c.background;
                }
            }
        Advance(5);
        TWForm->Repaint();
        bool differs = false;
        const auto& second = sys.backend.LastPaint(TWForm).ops;
        for (size_t i = 0; i < std::min(first.size(), second.size()); ++i)
            differs |= first[i].color != second[i].color || first[i].rect != second[i].rect;
        EXPECT_TRUE(differs) << "new colours at every paint, background " << c.background;
        Seconds(300);
        sys.KeyPress(VK_SPACE);
    }
}

TEST_F(BreakWindow, RaysRunFromTheCentreToTheEdges) {
    frmSetup->cbbBreakInterface.SetItemIndex(4);
    OpenBreak();
    TWForm->Repaint();
    const auto lines = sys.backend.LastPaint(TWForm).Of(DrawOp::Line);
    ASSERT_EQ(lines.size(), 216u);
    for (const DrawOp& l : lines) {
        EXPECT_EQ(l.rect.left, 512);
        EXPECT_EQ(l.rect.top, 384);
    }
    EXPECT_EQ(lines[0].rect, (TRect{512, 384, 0, 0}));
    EXPECT_EQ(lines[1].rect, (TRect{512, 384, 0, 768}));
    EXPECT_EQ(lines[128].rect, (TRect{512, 384, 1024, 0}));
    EXPECT_EQ(lines[130].rect, (TRect{512, 384, 0, 0}));
    EXPECT_EQ(lines[131].rect, (TRect{512, 384, 1024, 0}));
    EXPECT_EQ(lines[215].rect, (TRect{512, 384, 1024, 756}));
}

TEST_F(BreakWindow, SpotlightsFromEachSide) {
    const std::pair<int, TPoint> cases[] = {{10, {10, 384}}, {11, {1014, 384}}, {12, {512, 10}}, {13, {512, 758}}};
    for (const auto& [background, origin] : cases) {
        frmSetup->cbbBreakInterface.SetItemIndex(background);
        OpenBreak();
        TWForm->Repaint();
        const auto lines = sys.backend.LastPaint(TWForm).Of(DrawOp::Line);
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ((TPoint{lines[0].rect.left, lines[0].rect.top}), origin) << background;
        Seconds(300);
        sys.KeyPress(VK_SPACE);
    }
}

TEST_F(BreakWindow, WavesReachTheFarthestCorner) {
    frmSetup->cbbBreakInterface.SetItemIndex(8);
    OpenBreak();
    TWForm->Repaint();
    const auto circles = sys.backend.LastPaint(TWForm).Of(DrawOp::Ellipse);
    // Split into the three sets of rings by their centres.
    std::vector<std::vector<DrawOp>> sets;
    for (const DrawOp& c : circles) {
        const TPoint centre{(c.rect.left + c.rect.right) / 2, (c.rect.top + c.rect.bottom) / 2};
        // A ring opens a new set when its centre differs from that of the current set, so the
        // rings have to arrive set by set. The test for empty comes first because back() needs an
        // element.
        if (sets.empty() || (sets.back()[0].rect.left + sets.back()[0].rect.right) / 2 != centre.x ||
            (sets.back()[0].rect.top + sets.back()[0].rect.bottom) / 2 != centre.y)
            sets.emplace_back();
        sets.back().push_back(c);
    }
    ASSERT_EQ(sets.size(), 3u);
    const int spacing[] = {8, 32, 72};
    for (size_t i = 0; i < 3; ++i) {
        const auto& rings = sets[i];
        EXPECT_EQ(rings[0].rect.Width() / 2, 2);
        if (rings.size() > 1) {
            EXPECT_EQ((rings[1].rect.Width() - rings[0].rect.Width()) / 2, spacing[i]);
        }
        const int x = (rings[0].rect.left + rings[0].rect.right) / 2, y = (rings[0].rect.top + rings[0].rect.bottom) / 2;
        // The farthest corner lies on the longer side in both directions. For a centre at (512,
        // 384) the reach is 640; with a spacing of 72 the radii run 2, 74 and so on to 578, and
        // the next, 650, would pass it.
        const double dx = std::max(x, 1024 - x), dy = std::max(y, 768 - y);
        const int reach = static_cast<int>(std::lround(std::sqrt(dx * dx + dy * dy)));
        const int last = rings.back().rect.Width() / 2;
        EXPECT_LE(last, reach);
        EXPECT_GT(last + spacing[i], reach);
        // A filled ellipse would cover the smaller rings drawn before it.
        EXPECT_EQ(rings[0].brush, TBrushStyle::Clear);
    }
}

}  // namespace
