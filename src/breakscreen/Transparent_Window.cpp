// The break window's life, countdown, modes and ways out.
#include "Transparent_Window.h"

#include "app/unitFrmMain.h"
#include "breakscreen/uniBreakShade.h"
#include "settings/uniSetup.h"
#include "stats/DayBook.h"
#include "toolkit/SysUtils.h"

// FormCloseQuery hands this on as its answer, so a close asked for while it is false is turned
// down. It outlives the window, which is why FormCreate clears it for each new break.
bool BreakCanClose = false;
uint8_t ShownSeconds = 0;
TTWForm* TWForm = nullptr;

namespace {

// The values are the item indexes of rbxSelectBreakMode, and FormShow also uses them to index its
// mode names, so the three orders must stay the same.
enum Mode { Free = 0, Remind = 1, Interfere = 2, Force = 3 };
// In ticks of TrackingTimer: Free and Remind modes keep their ways out hidden until the fifth
// tick.
constexpr int WayOutDelay = 5;
// The index of the last item of cbbRemindAgainAt. Items 1 to 5 double as the number of minutes,
// and item 0 means that nothing is chosen.
constexpr int NeverRemind = 6;
const char* const UnlockPrompt = "请选择分钟数，然后输入解锁密码！";

// Read anew at each call, so a change of the setting during a break takes effect at the next tick
// or click.
int BreakMode() { return frmSetup->rbxSelectBreakMode.ItemIndex(); }

}  // namespace

TTWForm::TTWForm() : TForm("TWForm") {
    SetBorderStyle(bsNone);
    SetColor(clBlack);
    SetKeyPreview(true);
    SetTakeKeyboardOnShow(true);
    Canvas().Font = TFont("Tahoma", -11, clWindowText);

    ProgressBar1.SetMax(0);
    lblBreakRemainSec.Font() = TFont("Tahoma", -11, clWhite);
    lblBreakRemainSec.SetColor(clBlack);
    lblBreakRemainSec.SetCaption("剩余X秒数");
    TFont songTi("宋体", -11, clWhite);
    songTi.SetCharset(GB2312_CHARSET);
    lblCurrentMode.Font() = songTi;
    lblCurrentMode.SetColor(clBlack);
    lblCurrentMode.SetCaption("[ 当前模式 ]");
    TPicture icon;
    icon.LoadFromResource("SHUTDOWNICON");
    imgShutDownIcon.SetAutoSize(true);
    imgShutDownIcon.SetPicture(icon);
    icon.LoadFromResource("EXITICON");
    imgUrgentExitIcon.SetAutoSize(true);
    imgUrgentExitIcon.SetPicture(icon);
    imgUrgentExitIcon.SetVisible(false);
    // Only the width and height count here, as for edtExitPsw below; PlaceControls moves both
    // boxes and keeps these sizes.
    cbbRemindAgainAt.SetBounds(0, 0, 105, 21);
    cbbRemindAgainAt.SetStyle(csDropDownList);
    cbbRemindAgainAt.SetItems({"<请选择...>", "1分钟后再提醒", "2分钟后再提醒", "3分钟后再提醒", "4分钟后再提醒",
                               "5分钟后再提醒", "不再提醒"});
    cbbRemindAgainAt.SetItemIndex(0);
    cbbRemindAgainAt.SetVisible(false);
    edtExitPsw.SetBounds(0, 0, 209, 19);
    edtExitPsw.SetFlat(true);
    edtExitPsw.SetText(UnlockPrompt);
    edtExitPsw.SetVisible(false);

    OnCreate = Bind(this, &TTWForm::FormCreate);
    OnShow = Bind(this, &TTWForm::FormShow);
    OnHide = Bind(this, &TTWForm::FormHide);
    OnClick = Bind(this, &TTWForm::FormClick);
    OnKeyDown = Bind(this, &TTWForm::FormKeyDown);
    OnClose = Bind(this, &TTWForm::FormClose);
    OnCloseQuery = Bind(this, &TTWForm::FormCloseQuery);
    OnDestroy = Bind(this, &TTWForm::FormDestroy);
    OnPaint = Bind(this, &TTWForm::FormPaint);
    CreateAnimateTimer.SetOnTimer(Bind(this, &TTWForm::CreateAnimateTimerTimer));
    TrackingTimer.SetOnTimer(Bind(this, &TTWForm::TrackingTimerTimer));
    InterfereControlTimer.SetOnTimer(Bind(this, &TTWForm::InterfereControlTimerTimer));
    imgUrgentExitIcon.OnClick = Bind(this, &TTWForm::imgUrgentExitIconClick);
    imgShutDownIcon.OnClick = Bind(this, &TTWForm::imgShutDownIconClick);
    cbbRemindAgainAt.OnSelect = Bind(this, &TTWForm::cbbRemindAgainAtSelect);
    edtExitPsw.OnClick = Bind(this, &TTWForm::edtExitPswClick);
    lblSlogan.OnClick = Bind(this, &TTWForm::lblSloganClick);
}

void TTWForm::CreateParams(TCreateParams& params) {
    TForm::CreateParams(params);
    // Set after the base has filled in its parameters, so that the base cannot overwrite the
    // topmost bit or the desktop as parent.
    params.ExStyle |= WS_EX_TOPMOST;
    params.WndParent = os().GetDesktopWindow();
}

bool TTWForm::HandleMessage(TMessage& m) {
    // A released form has already closed its shades in FormClose, and covering the monitors again
    // would open new ones behind it.
    if (m.Msg == wm::DisplayChange && !Released()) CoverMonitors();
    return AllowEndSession(m) || TForm::HandleMessage(m);
}

// The window covers the primary monitor, where the countdown and the ways out are; a shade
// covers each other monitor.
void TTWForm::FormCreate(TObject*) {
    SetBounds(0, 0, Screen->Width(), Screen->Height());
    BreakCanClose = false;
    Application->Randomize();
    ChooseBackground();
    // The opacity is down to 1 of 255 before Show, so the window first appears all but invisible
    // and CreateAnimateTimer can fade it in.
    SetAlphaBlend(true);
    SetAlphaBlendValue(1);
    // The window is still hidden here, so the shades stay hidden too until Show brings FormShow to
    // run FollowShades again. The colour must be chosen by now, since the shades copy it.
    ShadeOtherMonitors();
    Show();
    BringToFront();
    // A higher speed gives a shorter interval: position 100 makes a fade step every 51 ms.
    CreateAnimateTimer.SetInterval(151 - frmSetup->updFadeInSpeed.Position());
    CreateAnimateTimer.SetEnabled(true);
    LayOut();
    imgShutDownIcon.SetVisible(frmSetup->cbxShowPowerButton.Checked());
    const BreakPlan& plan = frmSetup->PlanInForce();
    // In seconds. A break of 5 minutes with 10 extra seconds per extension minute, after 3 such
    // minutes, lasts 5 * 60 + 10 * 3 = 330 seconds; a demo lasts 3.
    const int length = frmMain->DemoBreakMode
                           ? 3
                           : plan.BreakMins * 60 + plan.AddBreak4ExtTime_SECperMIN * frmMain->ExtensionMinutes;
    ProgressBar1.SetMax(length);
    ProgressBar1.SetPosition(length);
    lblBreakRemainSec.SetCaption(IntToStr(length));
    ShownSeconds = 0;
    // The countdown waits for FadeInFinished, so the time of the fade is not taken from the break.
    TrackingTimer.SetEnabled(false);
    // A demo leaves the cycle of the main window alone, just as FormClose skips FinishRealBreak
    // for it.
    if (!frmMain->DemoBreakMode) {
        frmMain->StartCycle(0);
        frmMain->RestartMinuteTimer();
    }
}

// The window is laid out in proportion to its screen, and drawn at a larger display scale as it is
// at 100 % on that screen, grown by the scale: its fonts take the font increment of the screen at
// 100 % (in points, which grow with the scale), its fixed sizes are 96-DPI sizes.
void TTWForm::LayOut() {
    // Each call adds the increment to the present sizes, so this may run only once for a window;
    // CoverMonitors therefore repeats the placing but not the fonts. The fonts come before
    // PlaceControls, which centres lblCurrentMode by its width.
    const int increment = frmSetup->ScreenFontIncrementAt100();
    for (TFont* font : {&Canvas().Font, &lblBreakRemainSec.Font(), &lblCurrentMode.Font()})
        font->SetSize(font->Size() + increment);
    PlaceControls();
    PlaceSlogan();
}

// The icons go by the work area, wherever the taskbar is, the rest by the whole screen.
void TTWForm::PlaceControls() {
    const int W = Screen->Width(), H = Screen->Height();
    const TRect work = Screen->WorkAreaRect();
    // The factor is 20 / 1024: the bar stays 20 pixels from both sides of a screen 1024 wide, and
    // 38 (37.5 rounded) from those of one 1920 wide. Its height below grows in whole steps of 8,
    // so these two screens get 8 and 16 at 100 %.
    const int barLeft = static_cast<int>(Round(W * 0.01953125));
    ProgressBar1.SetBounds(barLeft, static_cast<int>(Round(H * 20.0L / 768)), W - 2 * barLeft,
                           ScaleValue(static_cast<int>(Round(W / 1024.0)) * 8));
    const int labelTop = static_cast<int>(Round(H * 0.0625));
    lblBreakRemainSec.SetBounds(static_cast<int>(Round(W * 0.02734375)), labelTop, lblBreakRemainSec.Width(),
                                lblBreakRemainSec.Height());
    lblCurrentMode.SetBounds((W - lblCurrentMode.Width()) / 2, labelTop, lblCurrentMode.Width(),
                             lblCurrentMode.Height());
    // The common bottom edge of both icons and both boxes. The product comes before the division
    // because 95 / 100 is 0 in integers; a work area 1040 high gives 988.
    const int iconBottom = work.top + work.Height() * 95 / 100;
    imgShutDownIcon.SetBounds(work.left + work.Width() * 5 / 100, iconBottom - imgShutDownIcon.Height(),
                              imgShutDownIcon.Width(), imgShutDownIcon.Height());
    imgUrgentExitIcon.SetBounds(work.left + work.Width() * 95 / 100 - imgUrgentExitIcon.Width(),
                                iconBottom - imgUrgentExitIcon.Height(), imgUrgentExitIcon.Width(),
                                imgUrgentExitIcon.Height());
    const int gap = ScaleValue(10);
    // The lower right row is built from right to left: this box needs the place of the exit icon,
    // and edtExitPsw needs the place of this box, so the order of the calls matters.
    cbbRemindAgainAt.SetBounds(imgUrgentExitIcon.Left() - cbbRemindAgainAt.Width() - gap,
                               iconBottom - cbbRemindAgainAt.Height(), cbbRemindAgainAt.Width(),
                               cbbRemindAgainAt.Height());
    edtExitPsw.SetBounds(cbbRemindAgainAt.Left() - edtExitPsw.Width() - gap, iconBottom - edtExitPsw.Height(),
                         edtExitPsw.Width(), edtExitPsw.Height());
}

// Monitors were plugged in, removed or changed during the break.
void TTWForm::CoverMonitors() {
    SetBounds(0, 0, Screen->Width(), Screen->Height());
    PlaceControls();
    // Not PlaceSlogan, which would draw another line at random in the middle of the break.
    CentreSlogan();
    ShadeOtherMonitors();
}

void TTWForm::ShadeOtherMonitors() {
    CoverOtherMonitors(frmBreakShade);
    // A new shade starts out black and knows nothing of the fade, so it must take over the present
    // look at once.
    FollowShades();
}

// The shades take the window's colour and opacity, and show while it shows.
void TTWForm::FollowShades() {
    // A shade has no fade of its own. CreateAnimateTimerTimer runs this after each step of the
    // opacity, which keeps all monitors equally dark.
    for (TfrmBreakShade* shade : OpenForms<TfrmBreakShade>()) {
        shade->SetColor(Color());
        shade->SetAlphaBlend(true);
        shade->SetAlphaBlendValue(AlphaBlendValue());
        shade->SetVisible(Visible());
    }
}

void TTWForm::CloseShades() { CloseCovers<TfrmBreakShade>(); }

// In proportion to a screen of 1024 by 768, where it is (110, 110); 1920 by 1080 gives (206, 155).
TPoint TTWForm::MessagePosition() const {
    return {static_cast<int>(Round(Screen->Width() * 0.107421875)),
            static_cast<int>(Round(Screen->Height() * 110.0L / 768))};
}

void TTWForm::FormShow(TObject*) {
    // FormShow also runs when ComeBack shows the window again, so an earlier choice of minutes
    // does not carry over.
    cbbRemindAgainAt.SetItemIndex(0);
    // In Remind mode this puts the prompt back in place of the old sum. UnlockAnswer keeps its
    // value, but no answer is accepted while item 0 is selected.
    cbbRemindAgainAtSelect(nullptr);
    static const char* const modeNames[] = {"[ 自由模式 ]", "[ 提醒模式 ]", "[ 干扰模式 ]", "[ 强制模式 ]"};
    const int mode = BreakMode();
    // The range check guards the array index below: ItemIndex is -1 when no mode is selected.
    if (frmSetup->cbxShowCurrentMode.Checked() && mode >= 0 && mode <= 3) {
        lblCurrentMode.SetCaption(modeNames[mode]);
        lblCurrentMode.Show();
    } else {
        lblCurrentMode.Hide();
    }
    FollowShades();
}

void TTWForm::FormHide(TObject*) {
    // Hidden rather than closed, so that FormShow can bring the same shades back after a
    // postponement.
    for (TfrmBreakShade* shade : OpenForms<TfrmBreakShade>()) shade->Hide();
}

void TTWForm::DrawMessage(const std::string& text) {
    const TPoint p = MessagePosition();
    // With a clear brush the text is drawn without a filled box behind it.
    Canvas().Brush.Style = TBrushStyle::Clear;
    Canvas().TextOut(p.x, p.y, text);
}

void TTWForm::FadeInFinished() {
    CreateAnimateTimer.SetEnabled(false);
    TrackingTimer.SetInterval(1000);
    TrackingTimer.SetEnabled(true);
    // The colour stays on the canvas, so the closing message that FormPaint draws later is yellow
    // as well.
    Canvas().Font.SetColor(clYellow);
    DrawMessage("请您休息！");
    if (BreakMode() != Force) return;
    if (frmSetup->cbxHideCursor.Checked()) {
        // Windows keeps a display count for the cursor, so each hiding needs exactly one showing;
        // cursorHidden_ remembers that one is owed.
        os().ShowCursor(false);
        cursorHidden_ = true;
    }
    if (frmSetup->cbxDisableKeyboard.Checked()) HoldInput();
}

// Windows blocks the input only for an elevated program; for any other (every ordinary start on a
// machine with user account control) low-level hooks of the keyboard and the mouse hold every key
// and click back from every window until the locks are released. Ctrl+Alt+Del stays with Windows.
void TTWForm::HoldInput() {
    inputBlocked_ = os().BlockInput(true);
    if (inputBlocked_) return;
    // A refused hook comes back as 0 and is not stored, so ReleaseLocks unhooks only what was
    // really set.
    for (const int kind : {WH_KEYBOARD_LL, WH_MOUSE_LL})
        if (const uintptr_t hook = os().SetWindowsHookEx(kind)) inputHooks_.push_back(hook);
}

// Releases exactly the locks this window applied, whatever the mode setting says by now.
void TTWForm::ReleaseLocks() {
    // The end of the countdown, FormClose and FormDestroy all come here. Clearing the flags and
    // the list makes a second call do nothing, where another ShowCursor(true) would upset the
    // display count.
    if (cursorHidden_) os().ShowCursor(true);
    if (inputBlocked_) os().BlockInput(false);
    for (const uintptr_t hook : inputHooks_) os().UnhookWindowsHookEx(hook);
    inputHooks_.clear();
    cursorHidden_ = inputBlocked_ = false;
}

void TTWForm::TrackingTimerTimer(TObject*) {
    // The position of the bar is the remaining time itself; Remaining() reads it, and no other
    // counter exists.
    ProgressBar1.SetPosition(ProgressBar1.Position() - 1);
    ++ShownSeconds;
    const bool afterDelay = ShownSeconds >= WayOutDelay;
    switch (BreakMode()) {
        case Free:
            imgUrgentExitIcon.SetVisible(afterDelay);
            cbbRemindAgainAt.SetVisible(afterDelay);
            edtExitPsw.SetVisible(false);
            break;
        case Remind:
            imgUrgentExitIcon.SetVisible(afterDelay);
            cbbRemindAgainAt.SetVisible(afterDelay);
            edtExitPsw.SetVisible(afterDelay);
            break;
        case Interfere:
            // Integer division: intensity 30 shows the icon from the tenth tick, and one below 3
            // from the first.
            imgUrgentExitIcon.SetVisible(ShownSeconds >= frmSetup->scbInterfereIntensity.Position() / 3);
            cbbRemindAgainAt.SetVisible(false);
            edtExitPsw.SetVisible(false);
            break;
        // Nothing is done to imgUrgentExitIcon here, so it stays hidden as the constructor left
        // it.
        case Force:
            cbbRemindAgainAt.SetVisible(false);
            edtExitPsw.SetVisible(false);
            break;
    }
    lblBreakRemainSec.SetCaption(IntToStr(Remaining()));
    if (Remaining() != ProgressBar1.Min()) return;
    TrackingTimer.SetEnabled(false);
    // Must be set before Repaint, because FormPaint draws the closing message only when it is
    // true.
    countdownOver_ = true;
    Repaint();  // a new pattern, with the message telling the user how to go back
    // The window of a real break stays open until a click or a key, so both must work again from
    // here on; a demo closes by itself.
    ReleaseLocks();
    if (frmMain->DemoBreakMode) {
        BreakCanClose = true;
        Close();
    }
}

void TTWForm::FormClick(TObject*) {
    // Clicks, keys and clicks on a shade all end up here, and none has an effect while time
    // remains.
    if (Remaining() > ProgressBar1.Min()) return;
    BreakCanClose = true;
    Close();
}

void TTWForm::FormKeyDown(TObject*, uint16_t&, TShiftState) { FormClick(nullptr); }

void TTWForm::Postpone(int item) {
    Hide();
    // The remaining time stands still while the window is hidden; ComeBack starts the timer again.
    TrackingTimer.SetEnabled(false);
    // Closing goes through FormClose, so a real break given up this way still counts as finished
    // and starts the next cycle.
    if (item == NeverRemind) {
        BreakCanClose = true;
        Close();
        return;
    }
    frmMain->Postponements.push_back(os().GetTickCount());
    // Tells a break put off by minutes from one sent away in Interfere mode; only the first can be
    // held back when it falls due.
    postponed_ = true;
    InterfereControlTimer.SetInterval(static_cast<uint32_t>(item) * 60000);
    InterfereControlTimer.SetEnabled(true);
}

void TTWForm::imgUrgentExitIconClick(TObject*) {
    // In the last five seconds nothing can be put off any more: the icon acts like a click on the
    // window, which closes it only once the countdown is over.
    if (Remaining() <= 5) {
        FormClick(nullptr);
        return;
    }
    const int item = cbbRemindAgainAt.ItemIndex();
    switch (BreakMode()) {
        case Free:
            if (item > 0) Postpone(item);
            break;
        case Remind: {
            const std::string answer = IntToStr(UnlockAnswer);
            const std::string typed = edtExitPsw.Text();
            // The box shows the question, so the sum may be typed after it or alone: for 12 + 34
            // both "46" and the whole question ending in "=46" pass. Anything else, or no minutes
            // chosen, puts the question back.
            if (item > 0 && (typed == answer || typed == UnlockQuestion + answer))
                Postpone(item);
            else
                edtExitPsw.SetText(UnlockQuestion);
            break;
        }
        case Interfere:
            Hide();
            TrackingTimer.SetEnabled(false);
            // The window goes away for as many seconds as the intensity says, and ComeBack adds
            // the same number to the break.
            InterfereControlTimer.SetInterval(static_cast<uint32_t>(frmSetup->scbInterfereIntensity.Position()) * 1000);
            InterfereControlTimer.SetEnabled(true);
            break;
        default:
            break;
    }
}

void TTWForm::cbbRemindAgainAtSelect(TObject*) {
    if (BreakMode() != Remind) return;
    const int k = cbbRemindAgainAt.ItemIndex();
    if (k <= 0) {
        UnlockQuestion = UnlockPrompt;
    } else {
        // The loop makes a the smallest number of k digits: k = 3 gives 100, and adding
        // Random(900), 0 to 899, gives 100 to 999. The longest choice, k = 6, has sums up to
        // 1999998, well within int32_t.
        int a = 1;
        for (int i = 1; i < k; ++i) a *= 10;
        // Each addend has exactly k digits: the longer the postponement, the longer the sum.
        UnlockAddend1 = a + Application->Random(9 * a);
        UnlockAddend2 = a + Application->Random(9 * a);
        UnlockAnswer = UnlockAddend1 + UnlockAddend2;
        UnlockQuestion = "请输入正确结果：" + IntToStr(UnlockAddend1) + " + " + IntToStr(UnlockAddend2) + "=";
    }
    edtExitPsw.SetText(UnlockQuestion);
}

void TTWForm::edtExitPswClick(TObject*) { edtExitPsw.SetText(""); }

// A put-off break falls due again: it waits, as a due break does, while something holds breaks back.
void TTWForm::InterfereControlTimerTimer(TObject*) {
    // Makes the timer fire once. ReturnHeldBack also relies on it: postponed_ with the timer off
    // means that the break is due but waiting, so the early return below must leave postponed_
    // set.
    InterfereControlTimer.SetEnabled(false);
    if (postponed_ && !frmMain->DemoBreakMode && frmMain->HoldBreakBack()) return;
    ComeBack();
}

void TTWForm::ComeBack() {
    postponed_ = false;
    Show();
    // The timer is off, but its interval still tells how long the window was away.
    const uint32_t interval = InterfereControlTimer.Interval();
    const int mode = BreakMode();
    // Putting a break off costs 10 seconds per minute: with 200 of 300 seconds left, 3 minutes
    // make it 230. In Interfere mode the time away is added in full.
    if (mode == Free || mode == Remind)
        ProgressBar1.SetPosition(Remaining() + static_cast<int>(interval / 60000) * 10);
    else if (mode == Interfere)
        ProgressBar1.SetPosition(Remaining() + static_cast<int>(interval / 1000));
    // The wait for the ways out begins again, so they are hidden below until enough new ticks have
    // passed.
    ShownSeconds = 0;
    imgUrgentExitIcon.Hide();
    cbbRemindAgainAt.Hide();
    edtExitPsw.Hide();
    TrackingTimer.SetEnabled(true);
}

void TTWForm::imgShutDownIconClick(TObject*) { frmMain->NSysShutdownInterfaceClick(nullptr); }

void TTWForm::FormCloseQuery(TObject*, bool& canClose) { canClose = BreakCanClose; }

void TTWForm::FormClose(TObject*, TCloseAction& action) {
    frmMain->NBreakNow.SetEnabled(true);
    frmMain->NBreakDemo.SetEnabled(true);
    frmSetup->btnPreviewBreakForm.SetEnabled(true);
    ReleaseLocks();
    CloseShades();
    action = caFree;
    // The flag is cleared only here, at the end of the demo, because the countdown and the timers
    // ask for it until then. The return keeps a demo out of the records and the cycle count.
    if (frmMain->DemoBreakMode) {
        frmMain->DemoBreakMode = false;
        return;
    }
    FinishRealBreak();
}

void TTWForm::FinishRealBreak() {
    TfrmMain& m = *frmMain;
    m.RecordActivity(Record::CloseLast, ActivityKind::AnyBreak);
    m.ResetHoldBack();
    ++m.CycleNumber;
    // Done before StartCycle below, which takes its interval from PlanInForce.
    frmSetup->MakeSelectedPlanActive();
    m.BreakStage = CycleStage::Working;
    m.NoticeReason = NoticeKind::NextBreak;
    m.RecordActivity(Record::NewCycle, ActivityKind::NewCycle);
    m.ExtensionMinutes = 0;
    // A BreakInterval of 45 is passed on as 44. The cast leaves eight bits, so an interval above
    // 256 would be cut.
    m.StartCycle(static_cast<uint8_t>(frmSetup->PlanInForce().BreakInterval - 1));
    m.RestartMinuteTimer();
    // Last, after the old activity is closed and the new cycle recorded.
    SaveDayFile();
}

// Also at a log-off, when the window is destroyed without closing: no lock outlives it.
void TTWForm::FormDestroy(TObject*) { ReleaseLocks(); }
