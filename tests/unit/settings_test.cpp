// The settings window: every setting with its range and default, the plans and the scaling.
#include <set>

#include "ProgramFixture.h"

namespace {

using Settings = ProgramTest;

// Each control is driven past both ends of its range. updBreakInterval starts at 50, is set to 160
// and must read 60, then to -70 and must read 30. Out-of-range values are thus expected to be
// clamped, not rejected.
TEST_F(Settings, NumbersStartAtTheirDefaultsAndStayInTheirRanges) {
    Start();
    // frmSetup is a global pointer, so the reference is bound after Start(), once the window
    // exists.
    TfrmSetup& s = *frmSetup;
    struct Case {
        const char* name;
        // Held by reference, so SetPosition in the loop moves the window's own control and not a
        // copy.
        TUpDown& number;
        int min, max, initial;
    };
    const Case cases[] = {
        {"updBreakInterval", s.updBreakInterval, 30, 60, 50},
        {"updBreakMins", s.updBreakMins, 3, 10, 5},
        {"updCanApplyMaxMins", s.updCanApplyMaxMins, 0, 5, 3},
        {"updCanApplyMaxTimes", s.updCanApplyMaxTimes, 1, 3, 3},
        {"updApplyOnceMaxMins", s.updApplyOnceMaxMins, 0, 3, 3},
        {"updAddBreak4ExtTime_SECperMIN", s.updAddBreak4ExtTime_SECperMIN, 6, 12, 6},
        {"updIdleMinsResetCycle", s.updIdleMinsResetCycle, 4, 10, 6},
        {"updExtWorkMinsPerIdle", s.updExtWorkMinsPerIdle, 6, 10, 8},
        {"updSCR", s.updSCR, 1, 20, 2},
        {"updShutDownDisplayer", s.updShutDownDisplayer, 5, 60, 10},
        {"updLetSuspend", s.updLetSuspend, 20, 100, 30},
        {"updHourOfRemindOnce1", s.updHourOfRemindOnce1, 0, 23, 0},
        {"updMinOfRemindOnce2", s.updMinOfRemindOnce2, 0, 59, 0},
        {"updFadeInSpeed", s.updFadeInSpeed, 1, 150, 32},
        {"UpdFadeInStep", s.UpdFadeInStep, 1, 36, 12},
        {"updTransparency", s.updTransparency, 100, 255, 200},
        {"updMoiseStrenth", s.updMoiseStrenth, 1, 217, 112},
        {"updFontAdjust2", s.updFontAdjust2, -15, 15, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.number.Position(), c.initial) << c.name;
        EXPECT_EQ(c.number.Min(), c.min) << c.name;
        EXPECT_EQ(c.number.Max(), c.max) << c.name;
        // The starting position is put back at the end of the pass, so a row that runs later
        // doesn't meet a control left at its lowest value. Some settings limit others: the fade-in
        // speed, for one, can lower the maximum of updMoiseStrenth, which has a row of its own
        // further down.
        const int kept = c.number.Position();
        c.number.SetPosition(c.max + 100);
        EXPECT_EQ(c.number.Position(), c.max) << c.name;
        c.number.SetPosition(c.min - 100);
        EXPECT_EQ(c.number.Position(), c.min) << c.name;
        c.number.SetPosition(kept);
    }
    EXPECT_EQ(s.updTransparency.Increment(), 5);
}

TEST_F(Settings, SwitchesChoicesAndSlidersStartAtTheirDefaults) {
    Start();
    TfrmSetup& s = *frmSetup;
    // Checked() is evaluated while the array is built, so these are snapshots of the state right
    // after Start(), each paired with a name for the failure message.
    const std::pair<const char*, bool> switches[] = {
        {"cbxEnableSelfSCR", s.cbxEnableSelfSCR.Checked()},
        {"cbxEnableShutDownDisplayer", s.cbxEnableShutDownDisplayer.Checked()},
        {"cbxEnableSuspend", s.cbxEnableSuspend.Checked()},
        {"cbxRemindOnHour", s.cbxRemindOnHour.Checked()},
        {"cbxShowSlogan", s.cbxShowSlogan.Checked()},
        {"cbxShowCurrentMode", s.cbxShowCurrentMode.Checked()},
        {"cbxShowPowerButton", s.cbxShowPowerButton.Checked()},
        {"cbxUseMoiseEffect", s.cbxUseMoiseEffect.Checked()},
        {"cbxEnableStartUpWithSys", s.cbxEnableStartUpWithSys.Checked()},
        {"cbxShowWelcomeOnStart", s.cbxShowWelcomeOnStart.Checked()},
        {"cbxShowDesktopDeco", s.cbxShowDesktopDeco.Checked()},
        {"cbxShowSOT", s.cbxShowSOT.Checked()},
    };
    for (const auto& [name, on] : switches) EXPECT_TRUE(on) << name;
    for (TCheckBox* off : {&s.cbxDisableKeyboard, &s.cbxHideCursor, &s.cbxRandomSCR, &s.cbxRemindOnHalfHour,
                           &s.cbxRemindOnce1, &s.cbxRemindOnce2, &s.cbxRandomInterface, &s.cbxToggleB4Break,
                           &s.cbxHarwareIsLaptop})
        EXPECT_FALSE(off->Checked()) << off->Name();

    // Item indexes count from zero. Index 2 of cbxBreakPlanPreSet is the preset with the 50-minute
    // interval, index 1 of rbxSelectBreakMode is the mode whose group is grpRemindMode, and index
    // 1 of the zoom selectors goes with percentages taken from the screen size.
    const std::pair<TListControl*, int> choices[] = {
        {&s.cbxBreakPlanPreSet, 2}, {&s.rbxSelectBreakMode, 1}, {&s.cbbSCRSavers, 1}, {&s.cbbSCRSaversName, 1},
        {&s.cbbStandByOrSleep, 0}, {&s.cbbSelectRemindHourWindow, 1}, {&s.cbbSelectRemindOnceWindow, 1},
        {&s.cbbBreakInterface, 0}, {&s.cbbSlogan, 3}, {&s.cbbZoomRate1, 1}, {&s.cbbZoomRate2, 1},
        {&s.cbbZoomRateRemindCenterWindow, 1}, {&s.cbxActionOnSelectTerminate, 0},
        {&s.cbxFrequencyOfPCOperation, 1},
    };
    for (const auto& [choice, index] : choices) EXPECT_EQ(choice->ItemIndex(), index) << choice->Name();
    EXPECT_EQ(s.cbbBreakInterface.ItemCount(), 14);
    EXPECT_EQ(s.cbbSlogan.ItemCount(), 10);
    // The blank at the end belongs to the text, so trimming the item would make this comparison
    // fail.
    EXPECT_EQ(s.cbbSlogan.Items()[2], "恒劳而知逸,请您注意休息! ");
    EXPECT_EQ(s.cbbHotKeyAction.ItemCount(), 7);
    EXPECT_EQ(s.cbxContentOfRemindOnce1.Text(), "在这里输入提醒内容。");

    EXPECT_EQ(s.scbInterfereIntensity.Position(), 30);
    EXPECT_EQ(s.scbInterfereIntensity.Min(), 15);
    EXPECT_EQ(s.scbInterfereIntensity.Max(), 45);
    // A page step of 15 from the default 30 lands exactly on an end of the range, 15 or 45.
    // OnlyTheSelectedModeGroupShows relies on that when it pages down once and expects 45.
    EXPECT_EQ(s.scbInterfereIntensity.LargeChange(), 15);
    EXPECT_EQ(s.scbMicroAdjust.Position(), 0);

    EXPECT_EQ(s.clbBreakHintColorMain.Selected(), clInactiveCaptionText);
    EXPECT_EQ(s.clbHintSmallWindowColorMain.Selected(), clActiveCaption);
    EXPECT_EQ(s.clbRemindHourWindowColorMain.Selected(), clGray);
    EXPECT_EQ(s.clbRemindOnceWindowColorBorder.Selected(), clYellow);

    const TFont& slogan = s.FontDialog1.Font();
    EXPECT_EQ(slogan.Name(), "楷体_GB2312");
    EXPECT_EQ(slogan.Size(), 24);
    // Size and height describe the same font: at 96 dots per inch, 24 points give 24 * 96 / 72 =
    // 32 pixels. The minus sign marks a character height without the internal leading.
    EXPECT_EQ(slogan.Height(), -32);
    EXPECT_EQ(slogan.Color(), clRed);
    EXPECT_EQ(slogan.Charset(), GB2312_CHARSET);
}

TEST_F(Settings, WhatTheUserCanChange) {
    Start();
    TfrmSetup& s = *frmSetup;
    EXPECT_FALSE(s.tshReminders.TabVisible());
    // The list type is spelled out because the elements are pointers to different control classes.
    // A bare braced list would give the compiler no common type to deduce.
    for (TControl* hidden : std::initializer_list<TControl*>{&s.updIdleMinsResetCycle, &s.updExtWorkMinsPerIdle,
                                                               &s.cbxFrequencyOfPCOperation, &s.grpFadeIn})
        EXPECT_FALSE(hidden->Visible()) << hidden->Name();
    EXPECT_TRUE(s.grpIdle.Visible()) << "the idle group shows its caption";
    for (TControl* disabled : std::initializer_list<TControl*>{&s.grpBasic, &s.grpExtension, &s.grpMicroAdjust,
                                                                 &s.cbxShowWelcomeOnStart, &s.clbBreakHintColorMain})
        EXPECT_FALSE(disabled->Enabled()) << disabled->Name();
    // The preset selector stays usable while the basic group is disabled, so the values of a plan
    // can still be changed by choosing another preset.
    EXPECT_TRUE(s.cbxBreakPlanPreSet.Enabled());
    EXPECT_EQ(s.PageControl1.PageCount(), 8);
    // Pages count from zero, so page 7 is the last of the eight.
    EXPECT_EQ(s.PageControl1.Pages(7)->Caption(), "综合/其它");
    EXPECT_EQ(s.ClientWidth(), 645);
    EXPECT_EQ(s.ClientHeight(), 447);
}

TEST_F(Settings, TheWindowHidesOnEscapeAndRefusesResizing) {
    Start();
    TfrmSetup& s = *frmSetup;
    frmMain->NSetup.Click();
    EXPECT_EQ(s.PageControl1.ActivePageIndex(), 7) << "page 7 at the first showing";
    // A refused request must also leave the size as it was, hence the width check that follows.
    EXPECT_FALSE(s.RequestResize(800, 600));
    EXPECT_EQ(s.ClientWidth(), 645);
    sys.KeyPress(VK_ESCAPE);
    EXPECT_FALSE(s.Visible());
    // The window is shown again before Close(). Escape has already hidden it, so without this step
    // the next visibility check would hold even if Close() did nothing.
    frmMain->NSetup.Click();
    s.Close();
    EXPECT_FALSE(s.Visible());
    EXPECT_NE(frmSetup, nullptr) << "closing only hides";
}

TEST_F(Settings, EachShowingPicksAShortcutToShow) {
    Start();
    // A set drops repeated captions, so its size is the number of different shortcuts seen over
    // the 40 showings.
    std::set<std::string> shown;
    for (int i = 0; i < 40; ++i) {
        // Hiding first makes each Show() a new showing, and the clock moves on in between.
        frmSetup->Hide();
        Advance(997);
        frmSetup->Show();
        EXPECT_EQ(frmSetup->lblHotKey.Caption(), frmSetup->cbbHotKeyAction.Text());
        shown.insert(frmSetup->lblHotKey.Caption());
    }
    // The selector has 7 entries. Asking for 4 different ones in 40 showings leaves room for
    // repeats but fails if the pick stays the same.
    EXPECT_GE(shown.size(), 4u);
}

TEST_F(Settings, SwitchHandlersRunOnEveryChangeAndOnlyThen) {
    Start();
    TfrmSetup& s = *frmSetup;
    ClickInSettings(s.cbxHarwareIsLaptop);
    s.cbxHarwareIsLaptop.SetChecked(true);  // no change
    sys.Click(s.cbxHarwareIsLaptop);
    // The switch starts unchecked. The first click checks it and brings one message,
    // SetChecked(true) changes nothing and brings none, and the second click unchecks it and
    // brings another. The count of 2 therefore covers both directions and the silent case.
    EXPECT_EQ(MessageBoxesWith("请您确保正确选择！台式机请不要勾选。"), 2u);

    // The on-top scene switch and its tray item always agree, whichever is used.
    frmMain->NShowSOT.Click();
    // Queued work is run before the checks, so that a form closed through the message queue is
    // gone by the time FormOpen looks for it.
    sys.backend.Pump();
    EXPECT_FALSE(s.cbxShowSOT.Checked());
    EXPECT_FALSE(frmMain->NShowSOT.Checked());
    EXPECT_FALSE(FormOpen("SOTForm"));
    sys.Click(s.cbxShowSOT);
    EXPECT_TRUE(frmMain->NShowSOT.Checked());
    EXPECT_TRUE(FormOpen("SOTForm"));
    // Counted while the scene form is open. If the handler ran again and opened a second form, the
    // count would differ even though FormOpen would still say true.
    const int forms = Application->FormCount();
    s.cbxShowSOT.SetChecked(true);
    EXPECT_EQ(Application->FormCount(), forms) << "setting the state it has runs nothing";

    frmMain->NDesktopDeco.Click();
    // The decoration starts switched on, so a single click on its menu item turns it off. The
    // queue is run before the form is looked for.
    sys.backend.Pump();
    EXPECT_FALSE(s.cbxShowDesktopDeco.Checked());
    EXPECT_FALSE(FormOpen("frmDesktopDeco"));
}

TEST_F(Settings, OnlyTheSelectedModeGroupShows) {
    Start();
    TfrmSetup& s = *frmSetup;
    // The order must match the items of rbxSelectBreakMode, because the loops below use one number
    // both as the item index and as the group's place in this array.
    TGroupBox* groups[] = {&s.grpFreeMode, &s.grpRemindMode, &s.grpInterfereMode, &s.grpForceMode};
    for (int mode = 0; mode < 4; ++mode) {
        s.rbxSelectBreakMode.UserSelect(mode);
        for (int g = 0; g < 4; ++g) EXPECT_EQ(groups[g]->Visible(), g == mode) << mode << " " << g;
    }
    // One page step takes the slider from its default 30 to 45, its maximum. The SetPosition call
    // further on checks that the label also follows a change made by code, not just one made by
    // the user.
    s.scbInterfereIntensity.UserScroll(scPageDown);
    EXPECT_EQ(s.lblInterfereIntensity.Caption(), "45秒");
    s.scbInterfereIntensity.SetPosition(15);
    EXPECT_EQ(s.lblInterfereIntensity.Caption(), "15秒");
}

TEST_F(Settings, FadeInSpeedLimitsTheWaveStrength) {
    Start();
    TfrmSetup& s = *frmSetup;
    s.updMoiseStrenth.SetPosition(250);
    EXPECT_EQ(s.updMoiseStrenth.Position(), 217);
    // Placed one below the maximum of 150, so that the user's click on the up button still has a
    // step to make.
    s.updFadeInSpeed.SetPosition(149);
    s.updFadeInSpeed.UserClick(btNext);
    // At full speed the strength may go no higher than 99. The position was 217, so lowering the
    // maximum has to pull it down too, and the edit box has to show the new number.
    EXPECT_EQ(s.updMoiseStrenth.Max(), 99);
    EXPECT_EQ(s.updMoiseStrenth.Position(), 99);
    EXPECT_EQ(s.edtMoiseStrenth.Text(), "99");
}

TEST_F(Settings, TheSloganFontComesFromTheFontDialog) {
    Start();
    TFont chosen("隶书", -40, clBlue);
    // This is the font the simulated dialog hands back when the button opens it. An empty choice
    // further down stands for a cancelled dialog, which must leave the font chosen before in
    // place.
    sys.backend.fontDialogChoice = chosen;
    ClickInSettings(frmSetup->SpeedButton1);
    EXPECT_EQ(frmSetup->FontDialog1.Font(), chosen);
    sys.backend.fontDialogChoice.reset();  // cancelled
    sys.Click(frmSetup->SpeedButton1);
    EXPECT_EQ(frmSetup->FontDialog1.Font(), chosen);
}

// ---------------------------------------------------------------- break plans

TEST_F(Settings, PresetsFillThePageAndStoreThePlans) {
    Start();
    TfrmSetup& s = *frmSetup;
    struct Case {
        int preset;
        int page[8];  // interval, break, max minutes, max times, per request, micro, seconds, multiplier
        // The stored plan can differ from the page. With a micro adjustment of -1 the seconds rise
        // by 6, the multiplier falls by 1 and the last value is 7 instead of 6: preset 3 shows 10
        // and 6 but is stored as 16 and 5. That 16 lies above the control's maximum of 12, so a
        // stored plan can't be read back from the page.
        BreakPlan plan;
    };
    const Case cases[] = {
        {0, {30, 5, 1, 3, 1, 0, 10, 6}, {30, 5, 1, 3, 1, 0, 10, 6, 6}},
        {1, {40, 5, 2, 3, 2, 0, 8, 7}, {40, 5, 2, 3, 2, 0, 8, 7, 6}},
        {2, {50, 5, 3, 3, 3, 0, 6, 8}, {50, 5, 3, 3, 3, 0, 6, 8, 6}},
        {3, {30, 5, 1, 3, 1, -1, 10, 6}, {30, 5, 1, 3, 1, -1, 16, 5, 7}},
        {4, {40, 5, 2, 3, 2, -1, 8, 7}, {40, 5, 2, 3, 2, -1, 14, 6, 7}},
        {5, {50, 5, 3, 3, 3, -1, 6, 8}, {50, 5, 3, 3, 3, -1, 12, 7, 7}},
    };
    for (const Case& c : cases) {
        s.cbxBreakPlanPreSet.UserSelect(c.preset);
        // The reading order must match the order of Case::page, since the two arrays are compared
        // place by place.
        const int page[8] = {s.updBreakInterval.Position(), s.updBreakMins.Position(),
                             s.updCanApplyMaxMins.Position(), s.updCanApplyMaxTimes.Position(),
                             s.updApplyOnceMaxMins.Position(), s.scbMicroAdjust.Position(),
                             s.updAddBreak4ExtTime_SECperMIN.Position(), s.updExtWorkMinsPerIdle.Position()};
        EXPECT_TRUE(std::equal(page, page + 8, c.page)) << "preset " << c.preset;
        // The limit for a single request follows the plan's maximum minutes. Preset 0 allows 1
        // minute, so the control can't go above 1 although its range at the start reaches 3.
        EXPECT_EQ(s.updApplyOnceMaxMins.Max(), c.page[2]) << "preset " << c.preset;
        EXPECT_EQ(s.updIdleMinsResetCycle.Position(), 6);
        // StoreBreakPlan writes to the place of the preset selected at that moment, so it has to
        // come after UserSelect. Six stores must leave six plans, with the preset number as index.
        s.StoreBreakPlan();
        EXPECT_EQ(s.BreakPlans.at(static_cast<size_t>(c.preset)), c.plan) << "preset " << c.preset;
    }
    EXPECT_EQ(s.BreakPlans.size(), 6u);
}

TEST_F(Settings, AChosenPlanTakesForceOnlyWhenAppliedNow) {
    Start();
    TfrmSetup& s = *frmSetup;
    EXPECT_EQ(s.ActivePlanIndex, 2);
    EXPECT_EQ(s.PlanInForce(), (BreakPlan{50, 5, 3, 3, 3, 0, 6, 8, 6}));
    s.cbxBreakPlanPreSet.UserSelect(5);
    EXPECT_EQ(s.ActivePlanIndex, 2) << "choosing changes the page, not the plan in force";

    // This text names no preset. Applying must then be refused with a message, and the plan in
    // force must stay as it was.
    s.cbxBreakPlanPreSet.UserType("我的方案");
    ClickInSettings(s.btnApplyBreakPlanNow);
    EXPECT_EQ(MessageBoxesWith("你还未选定方案！"), 1u);
    EXPECT_EQ(s.ActivePlanIndex, 2);
    s.cbxBreakPlanPreSet.UserType("");
    sys.Click(s.btnApplyBreakPlanNow);
    // The count runs over the whole test, so 2 means one more message, this time for the empty
    // text.
    EXPECT_EQ(MessageBoxesWith("你还未选定方案！"), 2u);

    s.cbxBreakPlanPreSet.UserSelect(5);
    sys.Click(s.btnApplyBreakPlanNow);
    EXPECT_EQ(s.ActivePlanIndex, 5);
    // The plan in force holds the adjusted values of preset 5, 12 seconds and multiplier 7, not
    // the 6 and 8 that the page shows.
    EXPECT_EQ(s.PlanInForce(), (BreakPlan{50, 5, 3, 3, 3, -1, 12, 7, 7}));
    EXPECT_EQ(sys.backend.messageBoxes.back().text, "当前设置已正式生效!");
    EXPECT_EQ(sys.backend.messageBoxes.back().caption, "提示");
    EXPECT_EQ(frmMain->CycleMinutes, 49) << "the running cycle keeps its length";
}

TEST_F(Settings, ATypedPresetNameIsThatPreset) {
    Start();
    TfrmSetup& s = *frmSetup;
    s.cbxBreakPlanPreSet.UserType("*儿童方案(加强)");
    EXPECT_EQ(s.updBreakInterval.Position(), 30) << "the page shows the preset typed";
    ClickInSettings(s.btnApplyBreakPlanNow);
    EXPECT_EQ(sys.backend.messageBoxes.back().text, "当前设置已正式生效!");
    EXPECT_EQ(s.ActivePlanIndex, 3);
    EXPECT_EQ(s.PlanInForce(), (BreakPlan{30, 5, 1, 3, 1, -1, 16, 5, 7}));
    // This text is just the beginning of the preset name typed above. A match on a prefix would
    // wrongly pick a preset, so the whole text has to agree.
    s.cbxBreakPlanPreSet.UserType("*儿童方案");
    EXPECT_EQ(s.updBreakInterval.Position(), 30) << "a text that names no preset changes nothing";
    EXPECT_FALSE(s.grpBasic.Enabled());
}

TEST_F(Settings, TheApplyButtonFitsItsCaptionAndTheBlankOfTheNote) {
    const std::string before = "*提示：当前方案将在下一休息周期生效或者点击", after = "后生效！";
    for (const int percent : {50, 34, 25}) {
        SCOPED_TRACE(std::to_string(percent) + "% wide blanks");
        // Each width gets a program of its own, and the width is set before Start(), so the
        // start-up already measures text with it.
        ProgramOnItsOwnSystem program;
        program.sys.backend.narrowCharPercent = percent;
        // A fatal failure inside Start() would only leave that function. This check ends the test
        // before frmSetup is used.
        ASSERT_NO_FATAL_FAILURE(program.Start());
        const TLabel& note = frmSetup->lblPlanNote;
        const TButton& button = frmSetup->btnApplyBreakPlanNow;
        EXPECT_EQ(button.Caption(), "立即生效");
        EXPECT_EQ(button.Font().Color(), clRed);
        EXPECT_TRUE(button.Font().Style() & fsBold);
        const std::string& caption = note.Caption();
        // This has to be an assertion that stops the test, because the substr call below subtracts
        // both lengths and would get a wrong or wrapped length from a caption of another shape.
        ASSERT_TRUE(caption.starts_with(before) && caption.ends_with(after)) << caption;
        const std::string blanks = caption.substr(before.size(), caption.size() - before.size() - after.size());
        EXPECT_EQ(blanks.find_first_not_of(' '), std::string::npos);
        // The exact number is checked for one width alone. Narrower blanks need more characters to
        // cover the same button, so the count varies with the font.
        if (percent == 50) {
            EXPECT_EQ(blanks.size(), 10u) << "the note as it reads with the usual fonts";
        }
        TCanvas measure;
        // TextWidth measures with the canvas's current font. The note's font is needed for the
        // position and the button's bold font for the caption, so the font is switched before the
        // last check.
        measure.Font = note.Font();
        EXPECT_EQ(button.Left(), note.Left() + measure.TextWidth(before)) << "over the blank";
        EXPECT_LE(button.Left() + button.Width(), note.Left() + measure.TextWidth(before + blanks)) << "and no further";
        measure.Font = button.Font();
        EXPECT_GE(button.Width(), measure.TextWidth(button.Caption()) + 16) << "the caption fits within the frame";
    }
}

TEST_F(Settings, ASelectorShowingNoEntryStoresNothing) {
    Start();
    TfrmSetup& s = *frmSetup;
    // A copy, so that a change to any stored plan shows up in the comparison.
    const std::vector<BreakPlan> before = s.BreakPlans;
    s.cbxBreakPlanPreSet.UserType("");
    // Called directly and not through the button, so the function itself has to cope with a
    // selector that shows no entry.
    s.MakeSelectedPlanActive();
    EXPECT_EQ(s.BreakPlans, before);
    EXPECT_EQ(s.ActivePlanIndex, 2);
}

// ---------------------------------------------------------------- scaling and zoom

using ScreenScaling = ProgramTest;

TEST_F(ScreenScaling, FontIncrementByScreenSize) {
    Start();
    // 800 by 600 is the base with increment 0. Smaller screens give a negative increment.
    const std::pair<TSize, int> cases[] = {
        {{800, 600}, 0}, {{1024, 768}, 2}, {{1280, 1024}, 6}, {{640, 480}, -2}, {{1920, 1080}, 11}};
    for (const auto& [screen, increment] : cases) {
        sys.display.screen = screen;
        EXPECT_EQ(frmSetup->ScreenFontIncrement(), increment) << screen.cx;
    }
    // The loop leaves the screen at 1920 by 1080, so it is set again before the ratios are
    // checked. Zero sizes stand for 800 by 600, and a size equal to the screen gives 0.0, so the
    // ratio is a relative difference and not a plain quotient.
    sys.display.screen = {1024, 768};
    EXPECT_DOUBLE_EQ(frmSetup->ScreenSizeRatio(0, 0), frmSetup->ScreenSizeRatio(800, 600));
    EXPECT_DOUBLE_EQ(frmSetup->ScreenSizeRatio(1024, 768), 0.0);
}

TEST_F(Settings, ZoomGroupsFollowTheScreen) {
    struct Case {
        TSize screen;
        int percent, adjust;
    };
    for (const Case c : {Case{{1024, 768}, 28, 2}, Case{{1920, 1080}, 100, 10}}) {
        sys.display.screen = c.screen;
        // The program starts once, with the first screen size already set. The second case changes
        // the screen under the running program, so the values must be worked out again when the
        // window is shown.
        if (!frmSetup) Start();
        TfrmSetup& s = *frmSetup;
        // Going to page 0 first makes the later switch to page 5 a real page change.
        s.PageControl1.SetActivePageIndex(0);
        s.Show();
        s.PageControl1.SetActivePageIndex(5);  // shows "倒计时提醒界面"
        EXPECT_EQ(s.ScrollBar1.Position(), c.percent);
        EXPECT_EQ(s.lblZoomRate1.Caption(), std::to_string(c.percent) + "%");
        // The font adjustment matches a tenth of the percentage with the fraction dropped: 28
        // gives 2 and 100 gives 10. The range is 3 to each side, so -1 to 5 and 7 to 13.
        EXPECT_EQ(s.updFontAdjust1.Position(), c.adjust);
        EXPECT_EQ(s.updFontAdjust1.Min(), c.adjust - 3);
        EXPECT_EQ(s.updFontAdjust1.Max(), c.adjust + 3);
        EXPECT_EQ(s.updFontAdjust2.Position(), c.adjust);
        EXPECT_EQ(s.updFontAdjust2.Min(), -15) << "the corner window keeps its range";
        s.PageControl1.SetActivePageIndex(6);
        EXPECT_EQ(s.scbZoomRateRemindCenterWindow.Position(), c.percent);
        EXPECT_EQ(s.updFontAdjustOfRemindCenterWindow.Max(), c.adjust + 3);
        s.Hide();
    }
}

TEST_F(Settings, MovingASliderMeansAZoomOfOnesOwn) {
    Start();
    TfrmSetup& s = *frmSetup;
    // Dragging the slider must switch the selector to index 2 by itself. The font adjustment
    // follows: 57 gives 5.
    s.ScrollBar1.UserScroll(scTrack, 57);
    EXPECT_EQ(s.cbbZoomRate1.ItemIndex(), 2);
    EXPECT_EQ(s.updFontAdjust1.Position(), 5);
    // The handler is called with a null sender, so it can't rely on that argument. With index 2
    // selected it must not overwrite the 57.
    s.cbbZoomRate1Select(nullptr);
    EXPECT_EQ(s.ScrollBar1.Position(), 57) << "a zoom of one's own is left alone";
    s.cbbZoomRate1.UserSelect(0);
    EXPECT_EQ(s.ScrollBar1.Position(), 0);
    EXPECT_EQ(s.lblZoomRate1.Caption(), "0%");
    EXPECT_EQ(s.updFontAdjust1.Position(), 0);
}

TEST(Zoom, ValuesRoundHalvesToEven) {
    // 50 percent is a factor of 1.5, so 319 becomes 478.5 and goes down to the even 478, where
    // rounding halves up would give 479. 197 becomes 295.5 and goes up to the even 296, which
    // cutting off the fraction would miss.
    EXPECT_EQ(ZoomValue(319, ZoomFactor(50)), 478);
    EXPECT_EQ(ZoomValue(197, ZoomFactor(50)), 296);
    EXPECT_EQ(ZoomValue(50, ZoomFactor(50)), 75);
    // Zero percent means no enlargement, so the value comes back unchanged.
    EXPECT_EQ(ZoomValue(496, ZoomFactor(0)), 496);
}

}  // namespace
