/*
 * Counts down the last minute before a break, grants extra minutes within the limits of the plan,
 * and then starts the break. Timer1 drives it all through HintSecondsLeft: a grant adds seconds to
 * that counter, and at zero the timer calls btnBreakClick with a null sender, which is how running
 * out of time is told from a click by the user. The counters and flags are globals that outlive
 * the window, so FormCreate must reset them. Closing works only after HintCanClose is set.
 */
#include "uniBreakHint.h"

#include <algorithm>

#include "app/unitFrmMain.h"
#include "settings/uniSetup.h"
#include "toolkit/Layout.h"
#include "toolkit/SysUtils.h"
#include "uniShowDetail.h"

bool HintCanClose = false;
bool HintZoomApplied = false;
uint16_t HintSecondsLeft = 0;
// The total over all requests of one hint; btnBreakClick passes it on, and the break may grow with
// it.
uint8_t GrantedMinutes = 0;
uint8_t GrantedRequests = 0;
TfrmBreakHint* frmBreakHint = nullptr;

namespace {

// These captions are also the state of btnApplyMins: its click handler compares the caption to
// decide what to do, so both must be set and tested through these constants.
const char* const Acknowledge = "我知道了";
const char* const Request = "申请延时";

// The negative height asks Windows for the height of the characters, not of the whole line cell.
TFont SongTi(int height, TColor color = clBlack, unsigned style = 0) {
    TFont font("宋体", -height, color, style);
    font.SetCharset(GB2312_CHARSET);
    return font;
}

// Looked up at each use, so the limits are those of the plan in force at that moment.
const BreakPlan& Plan() { return frmSetup->PlanInForce(); }

}  // namespace

TfrmBreakHint::TfrmBreakHint() : TForm("frmBreakHint") {
    SetCaption("休息倒计时提醒");
    SetBorderStyle(bsSizeable);
    SetBorderIconsSystemMenuOnly(true);
    SetBorderWidth(2);
    SetFormStyle(fsStayOnTop);
    // It comes while the user types elsewhere: the keys stay there until the user clicks it.
    SetShowInactive(true);
    SetPosition(poDesktopCenter);
    SetBounds(0, 0, 496, 330);
    Font() = SongTi(12);

    Bevel1.SetBounds(16, 16, 449, 249);
    Bevel1.SetShape(bsFrame);
    Bevel2.SetBounds(240, 16, 225, 249);
    Bevel2.SetShape(bsLeftLine);
    Image1.SetBounds(24, 24, 209, 233);
    Image1.SetStretch(true);
    lblTimeRemain.Font() = SongTi(29, clRed, fsBold);
    PlaceLabel(lblTimeRemain, 280, 48, "离休息还剩:");
    Label2.Font() = SongTi(16, clBlack, fsBold);
    PlaceLabel(Label2, 264, 104, "申请延长分钟数：");
    edtMins.Font() = SongTi(12, clBlack, fsBold);
    edtMins.SetBounds(395, 104, 25, 20);
    edtMins.SetReadOnly(true);
    // A first value only; FormCreate sets the maximum from the plan.
    UpDown1.SetMax(5);
    UpDown1.SetAssociate(&edtMins);
    Label3.Font() = SongTi(16, clBlack, fsBold);
    PlaceLabel(Label3, 264, 136, "当前状态：");
    lblStatus.Font() = SongTi(14, clRed, fsBold);
    lblStatus.SetColor(clCream);
    PlaceLabel(lblStatus, 272, 168, "  未可申请  ");
    btnDetails.Font() = SongTi(14);
    PlaceButton(btnDetails, 384, 161, 49, 25, "详细...");
    cbxToggleDesktop.Font() = SongTi(14);
    PlaceCheckBox(cbxToggleDesktop, 376, 205, 60, "刷屏", false);
    cbxToggleDesktop.SetHeight(17);  // clear of the buttons under it, at every zoom
    btnApplyMins.Font() = SongTi(14);
    PlaceButton(btnApplyMins, 272, 224, 75, 25, Acknowledge);
    btnBreak.Font() = SongTi(14);
    PlaceButton(btnBreak, 360, 224, 75, 25, "马上休息");

    OnCreate = Bind(this, &TfrmBreakHint::FormCreate);
    OnCloseQuery = Bind(this, &TfrmBreakHint::FormCloseQuery);
    OnCanResize = Bind(this, &TfrmBreakHint::FormCanResize);
    OnClose = Bind(this, &TfrmBreakHint::FormClose);
    Timer1.SetOnTimer(Bind(this, &TfrmBreakHint::Timer1Timer));
    UpDown1.OnClick = Bind(this, &TfrmBreakHint::UpDown1Click);
    btnApplyMins.OnClick = Bind(this, &TfrmBreakHint::btnApplyMinsClick);
    btnBreak.OnClick = Bind(this, &TfrmBreakHint::btnBreakClick);
    btnDetails.OnClick = Bind(this, &TfrmBreakHint::btnDetailsClick);
    cbxToggleDesktop.OnClick = Bind(this, &TfrmBreakHint::cbxToggleDesktopClick);
}

void TfrmBreakHint::CreateParams(TCreateParams& params) {
    TForm::CreateParams(params);
    params.ExStyle |= WS_EX_TOPMOST;
    params.WndParent = os().GetDesktopWindow();
}

bool TfrmBreakHint::HandleMessage(TMessage& m) { return AllowEndSession(m) || TForm::HandleMessage(m); }

void TfrmBreakHint::FormCreate(TObject*) {
    HintCanClose = false;
    HintZoomApplied = false;
    SetColor(frmSetup->clbBreakHintColorMain.Selected());
    frmSetup->cbbZoomRate1Select(nullptr);
    if (frmSetup->updFontAdjust1.Position() != 0) ApplyFontAdjust();
    // At index 0 the window keeps its design size and can still be resized, because
    // HintZoomApplied stays false.
    if (frmSetup->cbbZoomRate1.ItemIndex() != 0) ApplyZoom();
    Image1.SetPicture(frmSetup->imgOfHintForm.Picture());
    // The first tick of a real hint finds 60 and opens the request at once. A demo starts at 3 and
    // never meets 60 or 10, so it never opens it.
    HintSecondsLeft = frmMain->DemoHintMode ? 3 : 60;
    GrantedMinutes = 0;
    GrantedRequests = 0;
    cbxToggleDesktop.SetChecked(frmSetup->cbxToggleB4Break.Checked());
    UpDown1.SetEnabled(false);
    UpDown1.SetMin(0);
    // One request may not exceed the total: 5 minutes at once with 3 in all gives 3.
    UpDown1.SetMax(std::min(Plan().ApplyOnceMaxMins, Plan().CanApplyMaxMins));
    edtMins.SetText("0");
    lblTimeRemain.SetCaption("离休息还剩:");
    // Nothing is granted yet, so this is true only when the plan allows 0 requests or 0 minutes.
    const bool none = Plan().CanApplyMaxTimes == GrantedRequests || Plan().CanApplyMaxMins == GrantedMinutes;
    lblStatus.SetCaption(none ? "  不可申请  " : "  未可申请  ");
    Timer1.SetEnabled(true);
}

// The texts of the buttons and the check box grow with the others, so that the zoomed window is
// the design's window enlarged.
void TfrmBreakHint::ApplyFontAdjust() {
    const int a = frmSetup->updFontAdjust1.Position();
    for (TControl* c : std::initializer_list<TControl*>{&lblTimeRemain, &lblStatus, &edtMins, &Label2, &Label3,
                                                        &btnDetails, &btnApplyMins, &btnBreak, &cbxToggleDesktop})
        AdjustFontSize(*c, a);
}

void TfrmBreakHint::ApplyZoom() {
    const double f = ZoomFactor(frmSetup->ScrollBar1.Position());
    ZoomWindow(*this, f, {0, 0, Screen->Width(), Screen->Height()});
    for (TControl* c : std::initializer_list<TControl*>{&Image1, &btnApplyMins, &btnBreak, &btnDetails, &edtMins,
                                                        &Bevel1, &Bevel2, &UpDown1, &cbxToggleDesktop})
        ZoomControl(*c, f, true);
    for (TControl* c : std::initializer_list<TControl*>{&lblTimeRemain, &Label2, &Label3, &lblStatus})
        ZoomControl(*c, f, false);
    // Set only after the resizing above, which FormCanResize would otherwise be asked to refuse.
    HintZoomApplied = true;
}

void TfrmBreakHint::Timer1Timer(TObject*) {
    // Tested before the count goes down, so the unsigned counter cannot wrap, and "0" is shown for
    // one tick before the break.
    if (HintSecondsLeft == 0) {
        Timer1.SetEnabled(false);
        lblTimeRemain.SetCaption("休息时间已到!");
        btnBreakClick(nullptr);  // the time ran out
        return;
    }
    // Brings the window back for the last ten seconds if the user had minimized it.
    if (HintSecondsLeft == 10) SetWindowState(wsNormal);
    // Requests open only at these two marks while both limits leave room. A grant made with 40
    // seconds left brings the counter above 60 again, so the mark at 60 comes round once more.
    if (GrantedRequests < Plan().CanApplyMaxTimes && GrantedMinutes < Plan().CanApplyMaxMins &&
        (HintSecondsLeft == 60 || HintSecondsLeft == 10)) {
        UpDown1.SetEnabled(true);
        lblStatus.SetCaption("  可以申请  ");
    }
    --HintSecondsLeft;
    // Above a minute the time is split: 339 seconds read as 5 minutes and 39 seconds, while 60
    // still reads as 60 seconds.
    if (HintSecondsLeft <= 60)
        lblTimeRemain.SetCaption("还剩" + IntToStr(HintSecondsLeft) + "秒!");
    else
        lblTimeRemain.SetCaption("还剩" + IntToStr(HintSecondsLeft / 60) + "分" + IntToStr(HintSecondsLeft % 60) + "秒!");
}

void TfrmBreakHint::UpDown1Click(TObject*, TUDBtnType) {
    // With no minutes chosen the button only acknowledges. btnApplyMinsClick also calls this after
    // a grant, to bring that caption back.
    btnApplyMins.SetCaption(edtMins.Text() == "0" ? Acknowledge : Request);
}

void TfrmBreakHint::btnApplyMinsClick(TObject*) {
    // Acknowledging only minimizes the window; the countdown goes on.
    if (btnApplyMins.Caption() == Acknowledge) {
        CloseDetailBalloons();
        SetWindowState(wsMinimized);
        return;
    }
    if (frmMain->DemoHintMode) return;
    Timer1.SetEnabled(false);
    lblTimeRemain.SetCaption("离休息还剩:");
    const int m = StrToInt(edtMins.Text());
    frmMain->RecordActivity(Record::NewEvent, ActivityKind::ExtensionRequest, static_cast<uint8_t>(m));
    // With 40 seconds left, 3 minutes make it 220.
    HintSecondsLeft = static_cast<uint16_t>(HintSecondsLeft + m * 60);
    GrantedMinutes = static_cast<uint8_t>(GrantedMinutes + m);
    ++GrantedRequests;
    // Equality is enough, because the maximum of UpDown1 never lets one request pass the minutes
    // that remain.
    const bool limitReached = GrantedRequests == Plan().CanApplyMaxTimes || GrantedMinutes == Plan().CanApplyMaxMins;
    lblStatus.SetCaption(limitReached ? " 不可再申请 " : " 暂不可申请 ");
    // With 5 minutes at once, 8 in all and 5 granted, the next request can be 3 at most. The
    // control stays off until Timer1Timer reaches its next mark.
    UpDown1.SetMax(std::min<uint8_t>(Plan().ApplyOnceMaxMins, static_cast<uint8_t>(Plan().CanApplyMaxMins - GrantedMinutes)));
    UpDown1.SetPosition(0);
    UpDown1.SetEnabled(false);
    UpDown1Click(nullptr, btNext);
    Timer1.SetEnabled(true);
}

void TfrmBreakHint::btnBreakClick(TObject* sender) {
    Timer1.SetEnabled(false);
    // Must come before the break starts, since the break window works out its length from it.
    frmMain->ExtensionMinutes = GrantedMinutes;
    // A demo goes on to the demo of the break only if that was asked for too. Otherwise
    // WaitAfterCountdown is asked only when the time ran out; a click by the user starts the break
    // regardless.
    if (frmMain->DemoHintMode) {
        frmMain->DemoHintMode = false;
        if (frmMain->DemoBreakMode) frmMain->DemoBreak();
    } else if (sender || !frmMain->WaitAfterCountdown()) {
        // The user's own button, or the time ran out with nothing holding the break back.
        frmMain->BreakNow(BreakNowWindow::Break, sender ? ActivityKind::ManualBreak : ActivityKind::ScheduledBreak);
    }
    // Reached on each path, so the hint goes away even when the break itself has to wait.
    HintCanClose = true;
    CloseDetailBalloons();
    Close();
}

std::string TfrmBreakHint::DetailsText() const {
    const BreakPlan& p = Plan();
    // Minutes are tested before requests, so when both limits are reached the text speaks of the
    // minutes.
    if (p.CanApplyMaxMins == GrantedMinutes)
        return "你已申请 " + IntToStr(GrantedMinutes) + " 分钟,还可申请" + " 0 分钟!";
    if (p.CanApplyMaxTimes == GrantedRequests)
        return "你已申请 " + IntToStr(GrantedRequests) + " 次,还可申请" + " 0 次!";
    return "你已申请 " + IntToStr(GrantedMinutes) + " 分钟,还可申请 " + IntToStr(p.CanApplyMaxMins - GrantedMinutes) +
           " 分钟!" + "你已申请 " + IntToStr(GrantedRequests) + " 次,还可申请 " +
           IntToStr(p.CanApplyMaxTimes - GrantedRequests) + " 次!";
}

void TfrmBreakHint::btnDetailsClick(TObject*) {
    const std::string text = DetailsText();
    TfrmShowDetail* balloon = Application->CreateForm(frmShowDetail);
    balloon->Text = text;
    // Measured on the balloon's own canvas, as its font decides the size. The balloon is then
    // centred by the text, with its top one text height above nine tenths of the hint's height.
    const int w = balloon->Canvas().TextWidth(text);
    const int h = balloon->Canvas().TextHeight(text);
    balloon->SetBounds(Left() + (Width() - w) / 2, Top() + ZoomValue(Height(), 0.9) - h,
                       std::max(w + balloon->ScaleValue(20), balloon->ScaleValue(ShowDetailMinWidth)),
                       h + balloon->ScaleValue(10));
    balloon->SetColor(Color());
    balloon->Show();
    balloon->DrawText();
}

void TfrmBreakHint::CloseDetailBalloons() {
    // Each click on the details button makes another balloon and the global holds just one, so
    // they are found by name among all forms.
    for (int i = 0; i < Application->FormCount(); ++i) {
        TForm* f = Application->Forms(i);
        if (f->Name() == "frmShowDetail" && !f->Released()) f->Close();
    }
}

void TfrmBreakHint::cbxToggleDesktopClick(TObject*) {
    // Kept in the settings, from where FormCreate ticks the box of the next hint.
    frmSetup->cbxToggleB4Break.SetChecked(cbxToggleDesktop.Checked());
}

void TfrmBreakHint::FormCloseQuery(TObject*, bool& canClose) { canClose = HintCanClose; }

void TfrmBreakHint::FormCanResize(TObject*, int&, int&, bool& resize) {
    // The controls are zoomed to one fixed size, so a zoomed window may not change its own.
    if (HintZoomApplied) resize = false;
}

void TfrmBreakHint::FormClose(TObject*, TCloseAction& action) {
    frmSetup->btnPreviewHintForm.SetEnabled(true);
    action = caFree;
}
