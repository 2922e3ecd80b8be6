// Which window has the keyboard: the program's pictures and notices never take it from the user's
// window, the break window and the built-in screensaver take it when they appear and give it back.
#include <algorithm>
#include <functional>
#include <set>

#include "about/uniAboutQV.h"
#include "breakscreen/Transparent_Window.h"
#include "countdown/uniBreakHint.h"
#include "decor/sceneOnTop.h"
#include "decor/uniDesktopDeco.h"
#include "decor/uniScrQVRT.h"
#include "notices/uniRemindWindowCenter.h"
#include "ProgramFixture.h"
#include "stats/uniDayChart.h"
#include "stats/uniStat.h"
#include "toolkit/SysUtils.h"

namespace {

class Keyboard : public ProgramTest {
protected:
    WindowHandle editor = 0;

    // The user works in another program's window, then starts the program (the scene on, as by
    // default) and waits until the welcome picture has gone.
    void StartWhileTheUserWorksElsewhere() {
        editor = sys.OpenWindow({"Notepad", "notes.txt - 记事本", {0, 0, 1024, 738}});
        Start();
        Advance(4000);
        sys.KeyPress('a');
    }
    const std::vector<uint16_t>& EditorKeys() { return sys.os.External(editor)->keys; }
    WindowHandle HandleOf(TForm* form) { return form ? form->Handle() : 0; }
};

TEST_F(Keyboard, TheScenePictureNeverTakesTheKeyboard) {
    StartWhileTheUserWorksElsewhere();
    ASSERT_NE(SOTForm, nullptr);
    EXPECT_EQ(sys.backend.Foreground(), editor) << "back with the user's window once the welcome picture went";
    EXPECT_EQ(EditorKeys(), (std::vector<uint16_t>{'a'}));

    sys.Hotkey(MOD_WIN, 'X');  // off
    sys.Hotkey(MOD_WIN, 'X');  // on again: the hotkey lets the program take the foreground, and it does not
    ASSERT_NE(SOTForm, nullptr);
    EXPECT_EQ(sys.backend.Foreground(), editor);
    EXPECT_TRUE(sys.backend.CreateParamsOf(SOTForm).ExStyle & WS_EX_NOACTIVATE);
}

// While the user works in the settings window, neither opening nor bringing forward a picture or a
// notice takes the keyboard from it, and clicking one does not either.
TEST_F(Keyboard, NoticesAndPicturesLeaveTheKeyboardWhereItIs) {
    Start();
    TfrmSetup& s = *frmSetup;
    s.cbxShowSOT.SetChecked(false);
    s.cbxShowDesktopDeco.SetChecked(false);
    s.cbxRemindOnHalfHour.SetChecked(true);
    ShowSettingsPageOf(s.Button9);
    s.SetBounds(0, 0, s.Width(), s.Height());  // moved aside: the notices leave its buttons free
    const WindowHandle settings = s.Handle();
    ASSERT_EQ(sys.backend.Foreground(), settings);

    struct Case {
        const char* what;
        std::function<void()> open;
        std::function<TForm*()> window;
    };
    const Case cases[] = {
        {"corner notice, opened and brought forward", [&] { ClickInSettings(s.Button9), sys.Click(s.Button9); },
         [] { return Application->FindForm("frmHintSmallWindow"); }},
        // Before the centre window, which would cover its switch.
        {"scene picture", [&] { ClickInSettings(s.cbxShowSOT); }, [] { return Application->FindForm("SOTForm"); }},
        {"centre window, opened and brought forward",
         [&] { ClickInSettings(s.btnPreviewRemindCenterWindow), sys.Click(s.btnPreviewRemindCenterWindow); },
         [] { return Application->FindForm("frmRemindWindowCenter"); }},
        {"pop-up notice", [&] { sys.Hotkey(MOD_WIN, 'K'); }, [] { return Application->FindForm("frmPopHint"); }},
        {"desktop picture, opened and clicked",
         [&] {
             ClickInSettings(s.cbxShowDesktopDeco);
             sys.Click(*frmDesktopDeco);
         },
         [] { return Application->FindForm("frmDesktopDeco"); }},
    };
    for (const Case& c : cases) {
        c.open();
        ASSERT_NE(c.window(), nullptr) << c.what;
        EXPECT_TRUE(c.window()->IsWindowVisible()) << c.what;
        EXPECT_EQ(sys.backend.Foreground(), settings) << c.what;
        EXPECT_TRUE(sys.backend.CreateParamsOf(c.window()).ExStyle & WS_EX_NOACTIVATE) << c.what;
    }

    // The countdown comes while the user is in the settings window, and leaves the keyboard there;
    // the details balloon of the countdown the user clicked leaves it with the countdown.
    for (int minute = 0; minute < 60 && !frmBreakHint; ++minute) Work(1);
    ASSERT_NE(frmBreakHint, nullptr);
    EXPECT_EQ(sys.backend.Foreground(), settings) << "the countdown";
    sys.Click(frmBreakHint->btnDetails);
    ASSERT_TRUE(FormOpen("frmShowDetail"));
    EXPECT_EQ(sys.backend.Foreground(), frmBreakHint->Handle());
}

// The countdown comes up beside the user's work. Here the user works in the settings window, so
// that Windows would let the program take the keyboard: the keys still land where the user types.
// A click on the countdown makes it the window the keys go to; minimized with "我知道了", it comes
// back ten seconds before the break without taking them from the user again.
TEST_F(Keyboard, TheCountdownLeavesTheKeyboardWhereTheUserTypes) {
    Start();
    TfrmSetup& s = *frmSetup;
    ClickInSettings(s.edtSCR);
    for (int minute = 0; minute < 60 && !frmBreakHint; ++minute) Work(1);
    ASSERT_NE(frmBreakHint, nullptr);
    TfrmBreakHint& h = *frmBreakHint;
    EXPECT_TRUE(h.IsWindowVisible());
    sys.Type("7");
    sys.KeyPress(VK_RETURN);
    EXPECT_EQ(s.updSCR.Position(), 7) << "typed into the settings window";

    sys.Click(h.lblTimeRemain);
    EXPECT_EQ(sys.backend.Foreground(), h.Handle()) << "a click on the countdown";
    sys.KeyPress(VK_TAB);
    EXPECT_EQ(sys.backend.FocusedControl(), &h.btnDetails) << "the Tab key moves on from its first control";
    sys.Click(h.btnApplyMins);  // "我知道了"
    ASSERT_EQ(h.WindowState(), wsMinimized);
    sys.Click(s.edtSCR);
    ASSERT_EQ(sys.backend.Foreground(), s.Handle());
    while (HintSecondsLeft > 9) Advance(1000);
    EXPECT_EQ(h.WindowState(), wsNormal);
    EXPECT_TRUE(h.IsWindowVisible()) << "back ten seconds before the break";
    sys.Type("8");
    sys.KeyPress(VK_RETURN);
    EXPECT_EQ(s.updSCR.Position(), 8) << "typed into the settings window again";
}

TEST_F(Keyboard, TheBuiltInScreenSaverTakesTheKeyboardAndGivesItBack) {
    StartWhileTheUserWorksElsewhere();
    for (int minute = 0; minute < 3 && !frmScrQVRT; ++minute) Idle(1);
    ASSERT_NE(frmScrQVRT, nullptr) << "started after two idle minutes";
    ASSERT_FALSE(sys.backend.inputToThisProgram) << "the user's last input went to the editor: the lock is on";
    EXPECT_EQ(sys.backend.Foreground(), frmScrQVRT->Handle()) << "past the foreground lock";
    ASSERT_NE(SOTForm, nullptr);
    EXPECT_EQ(sys.backend.ZOrder().front(), SOTForm->Handle()) << "the scene lies over it";
    sys.KeyPress(VK_SHIFT);
    EXPECT_EQ(frmScrQVRT, nullptr) << "any key ends it";
    EXPECT_EQ(sys.backend.Foreground(), editor);
    sys.KeyPress('b');
    EXPECT_EQ(EditorKeys(), (std::vector<uint16_t>{'a', 'b'}));

    // Started with its hotkey, over the scene too.
    sys.Hotkey(MOD_WIN, 'S');
    ASSERT_NE(frmScrQVRT, nullptr);
    sys.KeyPress(VK_SPACE);
    EXPECT_EQ(frmScrQVRT, nullptr);
    EXPECT_EQ(sys.backend.Foreground(), editor);
}

// Another program's window comes to the front while the screensaver shows (a reminder of the
// user's calendar): when the screensaver ends, the keys go on landing in that window.
TEST_F(Keyboard, AWindowThatTookTheKeyboardMeanwhileKeepsIt) {
    StartWhileTheUserWorksElsewhere();
    sys.Hotkey(MOD_WIN, 'S');
    ASSERT_NE(frmScrQVRT, nullptr);
    ASSERT_EQ(sys.backend.Foreground(), frmScrQVRT->Handle());
    const WindowHandle reminder = sys.OpenWindow({"Reminder", "会议提醒", {300, 200, 700, 500}});
    sys.MouseMove(sys.input.cursor.x + 20, sys.input.cursor.y + 20);
    ASSERT_EQ(frmScrQVRT, nullptr) << "the movement ends the screensaver";
    EXPECT_EQ(sys.backend.Foreground(), reminder);
    sys.KeyPress('r');
    EXPECT_EQ(sys.os.External(reminder)->keys, (std::vector<uint16_t>{'r'}));
    EXPECT_EQ(EditorKeys(), (std::vector<uint16_t>{'a'}));
}

// Idle minutes start the screensaver during a break too. When it ends, the keyboard goes back to
// the break window: given to a presentation under it, which lies above other windows as the break
// window does, it would bring the presentation over the break window, and the user could not end
// the break.
TEST_F(Keyboard, AScreenSaverDuringABreakGivesTheKeyboardBackToTheBreakWindow) {
    ExternalWindow show{"screenClass", "季度报告", {0, 0, 1024, 768}};
    show.topMost = true;
    const WindowHandle presentation = sys.OpenWindow(show);
    Start();
    Advance(4000);
    ASSERT_TRUE(sys.ClickTrayIcon("Quorvel休息软件", mbRight));
    frmMain->NBreakNow.Click();  // "您确定要马上休息吗？" answered yes
    ASSERT_NE(TWForm, nullptr);
    for (int minute = 0; minute < 3 && !frmScrQVRT; ++minute) Idle(1);
    ASSERT_NE(frmScrQVRT, nullptr);
    sys.MouseMove(sys.input.cursor.x + 20, sys.input.cursor.y + 20);
    ASSERT_EQ(frmScrQVRT, nullptr);
    EXPECT_EQ(sys.backend.Foreground(), TWForm->Handle());
    EXPECT_EQ(sys.backend.WindowAt({8, 384}), TWForm->Handle()) << "the break window lies over the presentation";
    while (TWForm->Remaining() > 0) Advance(1000);
    ASSERT_NE(frmScrQVRT, nullptr) << "the idle minutes went on: the screensaver came again";
    sys.KeyPress(VK_SHIFT);
    ASSERT_EQ(frmScrQVRT, nullptr);
    EXPECT_EQ(sys.backend.Foreground(), TWForm->Handle());
    sys.KeyPress(VK_SPACE);
    EXPECT_EQ(TWForm, nullptr) << "the next key closes the break window at its end";
    EXPECT_EQ(sys.backend.Foreground(), presentation);
}

TEST_F(Keyboard, AMouseMovementOverTheTitleEndsTheScreenSaver) {
    sys.input.cursor = {400, 300};
    Start();
    sys.Hotkey(MOD_WIN, 'S');
    ASSERT_NE(frmScrQVRT, nullptr);
    TLabel& title = frmScrQVRT->Label1;
    title.SetBounds(380, 290, title.Width(), title.Height());  // under the cursor
    sys.MouseMove(402, 298);
    ASSERT_NE(frmScrQVRT, nullptr) << "two pixels are tolerated over the title too";
    sys.MouseMove(403, 300);
    EXPECT_EQ(frmScrQVRT, nullptr);
}

TEST_F(Keyboard, TheBreakWindowTakesTheKeyboardAndGivesItBack) {
    StartWhileTheUserWorksElsewhere();
    frmSetup->cbxEnableSelfSCR.SetChecked(false);
    frmSetup->rbxSelectBreakMode.SetItemIndex(0);  // free mode
    for (int minute = 0; minute < 60 && !frmBreakHint; ++minute) Work(1);
    ASSERT_NE(frmBreakHint, nullptr);
    EXPECT_EQ(sys.backend.Foreground(), editor) << "the countdown does not take the keyboard by force";
    for (int second = 0; second < 70 && !TWForm; ++second) Advance(1000);
    ASSERT_NE(TWForm, nullptr);
    EXPECT_EQ(sys.backend.Foreground(), TWForm->Handle()) << "the break window takes it";
    const size_t typed = EditorKeys().size();
    sys.KeyPress('c');
    EXPECT_EQ(EditorKeys().size(), typed) << "the user's window gets no keys during the break";

    // A postponement gives the keyboard back for its minutes; the window's return takes it again.
    for (int second = 0; second < 20 && !TWForm->imgUrgentExitIcon.Visible(); ++second) Advance(1000);
    TWForm->cbbRemindAgainAt.UserSelect(1);
    sys.Click(TWForm->imgUrgentExitIcon);
    EXPECT_FALSE(TWForm->IsWindowVisible());
    EXPECT_EQ(sys.backend.Foreground(), editor);
    sys.KeyPress('d');
    Advance(60000);
    EXPECT_EQ(sys.backend.Foreground(), TWForm->Handle());

    Advance(300000);
    ASSERT_EQ(TWForm->Remaining(), 0);
    sys.KeyPress(VK_SPACE);
    EXPECT_EQ(TWForm, nullptr) << "the first key at the end closes it";
    EXPECT_EQ(sys.backend.Foreground(), editor);
    sys.KeyPress('e');
    EXPECT_EQ(EditorKeys().back(), 'e');
}

// The keyboard goes back to the window of another program the user worked in last, also when the
// program's own windows had it in between: here the click on the notification icon gave it to the
// program's hidden window, which the tray menu pops up from. Windows that lie higher in the z-order
// but that nobody types into are passed over.
TEST_F(Keyboard, ABreakFromTheTrayMenuGivesTheKeyboardBackToTheUsersWindow) {
    StartWhileTheUserWorksElsewhere();
    frmSetup->cbxEnableSelfSCR.SetChecked(false);
    ExternalWindow taskbar{"Shell_TrayWnd", "", {0, 738, 1024, 768}}, minimized{"Mail", "收件箱"},
        hidden{"Helper", ""}, cloaked{"ApplicationFrameWindow", "设置"};
    taskbar.topMost = taskbar.toolWindow = true;
    minimized.minimized = true;
    hidden.visible = false;
    cloaked.cloaked = true;
    for (const ExternalWindow& w : {minimized, hidden, cloaked, taskbar}) sys.OpenWindow(w);
    ASSERT_TRUE(sys.ClickTrayIcon("Quorvel休息软件", mbRight));
    ASSERT_EQ(sys.backend.popups.size(), 1u) << "the tray menu";
    frmMain->NBreakNow.Click();  // "您确定要马上休息吗？" answered yes
    ASSERT_NE(TWForm, nullptr);
    while (TWForm->Remaining() > 0) Advance(1000);
    sys.KeyPress(VK_SPACE);
    ASSERT_EQ(TWForm, nullptr);
    EXPECT_EQ(sys.backend.Foreground(), editor);
    sys.KeyPress('z');
    EXPECT_EQ(EditorKeys().back(), 'z');

    // That window closed meanwhile (during a postponement): the keyboard goes where Windows passes it.
    frmSetup->rbxSelectBreakMode.SetItemIndex(0);  // free mode
    const WindowHandle browser = sys.OpenWindow({"Browser", "新标签页", {0, 0, 1024, 738}});
    ASSERT_TRUE(sys.ClickTrayIcon("Quorvel休息软件", mbRight));
    frmMain->NBreakNow.Click();
    ASSERT_NE(TWForm, nullptr);
    for (int second = 0; second < 20 && !TWForm->imgUrgentExitIcon.Visible(); ++second) Advance(1000);
    TWForm->cbbRemindAgainAt.UserSelect(1);
    sys.Click(TWForm->imgUrgentExitIcon);
    ASSERT_EQ(sys.backend.Foreground(), browser);
    sys.CloseWindow(browser);
    Advance(60000);
    while (TWForm->Remaining() > 0) Advance(1000);
    sys.KeyPress(VK_SPACE);
    ASSERT_EQ(TWForm, nullptr);
    EXPECT_EQ(sys.backend.Foreground(), editor);
}

// A program that has stopped responding keeps the keyboard: joined to its input, the program's
// request for the foreground would wait for it, and the break with it. The break counts down.
TEST_F(Keyboard, AHungProgramInFrontDoesNotHoldUpTheBreak) {
    StartWhileTheUserWorksElsewhere();
    frmSetup->cbxEnableSelfSCR.SetChecked(false);
    sys.os.External(editor)->hung = true;
    for (int minute = 0; minute < 60 && !frmBreakHint; ++minute) Work(1);
    for (int second = 0; second < 70 && !TWForm; ++second) Advance(1000);
    ASSERT_NE(TWForm, nullptr);
    EXPECT_TRUE(TWForm->IsWindowVisible());
    EXPECT_EQ(sys.backend.Foreground(), editor);
    Advance(310000);
    EXPECT_EQ(TWForm->Remaining(), 0) << "the countdown ran to its end";
}

// Started while the user works in another program, the program shows its welcome picture; when it
// goes, the user's window has the keyboard again. Under Wine, whose fallback activation would pick
// the scene picture (which never activates), too.
TEST_F(Keyboard, AfterTheWelcomePictureTheUsersWindowHasTheKeyboard) {
    for (const bool wine : {false, true}) {
        SCOPED_TRACE(wine ? "as Wine activates" : "as Windows activates");
        ProgramOnItsOwnSystem program;
        HeadlessSystem& local = program.sys;
        local.windows.fallbackIgnoresNoActivate = wine;
        const WindowHandle user = local.OpenWindow({"Notepad", "notes.txt - 记事本", {0, 0, 1024, 738}});
        local.backend.inputToThisProgram = true;  // the user starts the program from there
        ASSERT_NO_FATAL_FAILURE(program.Start());
        ASSERT_NE(SOTForm, nullptr);
        EXPECT_EQ(local.backend.Foreground(), frmMain->Handle()) << "the welcome picture";
        program.Advance(4000);
        ASSERT_FALSE(frmMain->IsWindowVisible());
        EXPECT_EQ(local.backend.Foreground(), user);
        local.KeyPress('k');
        EXPECT_EQ(local.os.External(user)->keys, (std::vector<uint16_t>{'k'}));
    }
}

}  // namespace

namespace {

// The controls the Tab key visits from the focused one until it is back there.
std::vector<TWinControl*> TabWalk(HeadlessSystem& sys, TShiftState shift = 0) {
    std::vector<TWinControl*> visited{sys.backend.FocusedControl()};
    for (int i = 0; i < 100; ++i) {
        sys.KeyPress(VK_TAB, shift);
        if (sys.backend.FocusedControl() == visited.front()) break;
        visited.push_back(sys.backend.FocusedControl());
    }
    return visited;
}

TEST_F(Keyboard, TabAndShiftTabMoveThroughTheSettingsWindow) {
    Start();
    TfrmSetup& s = *frmSetup;
    const auto roundThePage = [&] {
        const std::vector<TWinControl*> forwards = TabWalk(sys);
        ASSERT_GT(forwards.size(), 3u) << "the keyboard leaves the first control";
        const std::set<TWinControl*> distinct(forwards.begin(), forwards.end());
        EXPECT_EQ(distinct.size(), forwards.size()) << "round the page once, back to the start";
        for (TWinControl* c : forwards) EXPECT_TRUE(c->TabStop() && c->CanFocus()) << c->Name();
        std::vector<TWinControl*> backwards = TabWalk(sys, ssShift);
        std::reverse(backwards.begin() + 1, backwards.end());
        EXPECT_EQ(backwards, forwards) << "Shift+Tab goes the same way back";
    };
    ShowSettingsPageOf(s.cbxHarwareIsLaptop);
    EXPECT_EQ(sys.backend.FocusedControl(), &s.cbxActionOnSelectTerminate) << "the first control at the first showing";
    roundThePage();
    // Another page chosen: the focus, on the page that went, goes to the tabs; Tab leads into the page.
    ShowSettingsPageOf(s.edtSCR);
    EXPECT_EQ(sys.backend.FocusedControl(), &s.PageControl1);
    sys.KeyPress(VK_TAB);
    EXPECT_EQ(sys.backend.FocusedControl(), &s.cbxEnableSelfSCR);
    roundThePage();
    EXPECT_FALSE(s.PageControl1.TabStop()) << "the tabs are no stop";
    EXPECT_FALSE(s.cbxShowWelcomeOnStart.Enabled());

    // Enter and Esc keep their meanings: Enter takes the number typed, Esc closes the window.
    s.edtSCR.SetFocus();
    sys.Type("7");
    sys.KeyPress(VK_RETURN);
    EXPECT_EQ(s.updSCR.Position(), 7);
    sys.KeyPress(VK_ESCAPE);
    EXPECT_FALSE(s.Visible());
}

TEST_F(Keyboard, TabMovesThroughEveryWindowWithControls) {
    Start();
    Advance(4000);
    frmMain->NStat.Click();
    EXPECT_EQ(TabWalk(sys),
              (std::vector<TWinControl*>{&frmStat->btnRefresh, &frmStat->Memo1, &frmStat->btnDayRecords}));
    // The day chart from the keyboard: this month has no next month to step to.
    sys.KeyPress(VK_TAB, ssShift);
    sys.KeyPress(VK_SPACE);
    ASSERT_NE(frmDayChart, nullptr);
    EXPECT_EQ(TabWalk(sys), (std::vector<TWinControl*>{&frmDayChart->btnPrevMonth}));
    sys.KeyPress(VK_SPACE);
    EXPECT_EQ(TabWalk(sys), (std::vector<TWinControl*>{&frmDayChart->btnPrevMonth, &frmDayChart->btnNextMonth}));
    sys.KeyPress(VK_ESCAPE);
    sys.backend.Pump();
    EXPECT_FALSE(FormOpen("frmDayChart"));
    EXPECT_EQ(sys.backend.Foreground(), frmStat->Handle());
    sys.KeyPress(VK_ESCAPE);

    frmMain->NAboutHelp.Click();
    EXPECT_EQ(TabWalk(sys).size(), 2u) << "the pages and the button";

    frmMain->BreakTimerTimer();
    TfrmBreakHint& h = *frmBreakHint;
    sys.Click(h.Image1);  // it comes without the keyboard
    EXPECT_EQ(TabWalk(sys), (std::vector<TWinControl*>{&h.edtMins, &h.btnDetails, &h.cbxToggleDesktop,
                                                        &h.btnApplyMins, &h.btnBreak}));
    sys.KeyPress(VK_TAB, ssShift);
    sys.KeyPress(VK_TAB, ssShift);
    sys.KeyPress(VK_SPACE);  // "我知道了"
    EXPECT_EQ(h.WindowState(), wsMinimized);

    // The centre window's text box is no stop.
    frmMain->NoticeReason = NoticeKind::Chime;
    Application->CreateForm(frmRemindWindowCenter);
    EXPECT_FALSE(frmRemindWindowCenter->edtRemindContent.TabStop());
    EXPECT_EQ(frmRemindWindowCenter->FindNextControl(nullptr, true), nullptr);
}

// In remind mode the keys alone postpone a break: Tab to the choice and to the answer box.
TEST_F(Keyboard, TheBreakWindowsAnswerBoxGetsWhatIsTyped) {
    StartWhileTheUserWorksElsewhere();
    frmSetup->rbxSelectBreakMode.SetItemIndex(1);
    frmMain->BreakNow(BreakNowWindow::Break, ActivityKind::ManualBreak);
    for (int second = 0; second < 20 && !TWForm->edtExitPsw.Visible(); ++second) Advance(1000);
    sys.KeyPress(VK_TAB);
    ASSERT_EQ(sys.backend.FocusedControl(), &TWForm->cbbRemindAgainAt);
    TWForm->cbbRemindAgainAt.UserSelect(1);
    sys.KeyPress(VK_TAB);
    ASSERT_EQ(sys.backend.FocusedControl(), &TWForm->edtExitPsw);
    sys.Type(IntToStr(TWForm->UnlockAnswer));
    sys.Click(TWForm->imgUrgentExitIcon);
    EXPECT_FALSE(TWForm->IsWindowVisible()) << "postponed";
    EXPECT_EQ(sys.backend.Foreground(), editor);
}

// A control in a disabled group looks disabled and takes no input, from the mouse or otherwise.
TEST_F(Keyboard, ControlsInADisabledGroupLookDisabledAndTakeNoInput) {
    Start();
    TfrmSetup& s = *frmSetup;
    ShowSettingsPageOf(s.updBreakInterval);
    ASSERT_FALSE(s.grpBasic.Enabled()) << "a preset is selected";
    const int before = s.updBreakInterval.Position();
    const TPoint up = sys.backend.ScreenPoint(s.updBreakInterval, 5, 2);
    sys.Click(up.x, up.y);
    s.updBreakInterval.UserClick(btNext);
    s.edtBreakInterval.UserType("33");
    EXPECT_EQ(s.updBreakInterval.Position(), before);
    EXPECT_FALSE(s.edtBreakInterval.CanFocus());
    RecordingCanvas drawn;
    TCanvas canvas;
    canvas.SetTarget(&drawn);
    s.lblEvery.Paint(canvas);
    ASSERT_EQ(drawn.Of(DrawOp::Text).size(), 1u);
    EXPECT_EQ(drawn.Of(DrawOp::Text)[0].color, clGray);

    s.grpBasic.SetEnabled(true);  // as for a plan that is no preset
    sys.Click(up.x, up.y);
    EXPECT_EQ(s.updBreakInterval.Position(), before + 1);
    drawn.ops.clear();
    s.lblEvery.Paint(canvas);
    EXPECT_NE(drawn.Of(DrawOp::Text)[0].color, clGray);
}

TEST_F(Keyboard, HintsShowAsTooltips) {
    Start();
    TfrmSetup& s = *frmSetup;
    ShowSettingsPageOf(s.cbxShowSOT);
    const TPoint p = sys.backend.ScreenPoint(s.cbxShowSOT, 5, 5);
    sys.MouseMove(p.x, p.y);
    EXPECT_EQ(sys.backend.ToolTip(), "") << "not at once";
    Advance(HeadlessBackend::ToolTipDelay);
    EXPECT_EQ(sys.backend.ToolTip(), "快捷键 WIN+X");
    const TPoint q = sys.backend.ScreenPoint(s.cbxHarwareIsLaptop, 5, 5);
    sys.MouseMove(q.x, q.y);
    Advance(HeadlessBackend::ToolTipDelay);
    EXPECT_EQ(sys.backend.ToolTip(), "") << "a control without a hint";

    // A hint given later shows too.
    s.cbxHarwareIsLaptop.SetHint("笔记本电脑");
    sys.MouseMove(q.x, q.y + 1);
    Advance(HeadlessBackend::ToolTipDelay);
    EXPECT_EQ(sys.backend.ToolTip(), "笔记本电脑");
}

}  // namespace
