#include "uniRemindWindowCenter.h"

#include "app/unitFrmMain.h"
#include "settings/uniSetup.h"
#include "toolkit/SysUtils.h"

TfrmRemindWindowCenter* frmRemindWindowCenter = nullptr;

namespace {
void DesignLabel(TLabel& label, int left, int top, int height, TColor color, const std::string& caption) {
    label.Font() = TFont("宋体", -height, color);
    label.SetBounds(left, top, 0, 0);
    label.SetCaption(caption);
}
}  // namespace

TfrmRemindWindowCenter::TfrmRemindWindowCenter() : TForm("frmRemindWindowCenter") {
    SetCaption("frmRemindWindowCenter");
    SetBorderStyle(bsNone);
    SetShowWithoutActivation(true);
    SetClientSize(319, 197);
    SetBounds(326, 229, Width(), Height());
    DesignLabel(Label1, 120, 32, 21, clRed, "Quorvel定时提醒");
    Label1.SetColor(clGreen);
    imgAlarm.SetBounds(48, 32, 50, 50);
    imgAlarm.SetStretch(true);
    imgAlarm.Picture().LoadFromResource("ALARM");
    DesignLabel(Label2, 132, 72, 16, clBlue, "闹钟提醒时间：");
    DesignLabel(Label3, 132, 104, 24, clWhite, "00:00:00");
    DesignLabel(Label4, 56, 152, 16, clBlack, "提醒内容：");
    for (TLabel* l : {&Label2, &Label3, &Label4}) l->SetTransparent(true);
    edtRemindContent.SetBounds(136, 150, 129, 19);
    edtRemindContent.SetFlat(true);
    edtRemindContent.SetTabStop(false);
    edtRemindContent.SetText("在这里显示提醒内容！");
    OnCreate = Bind(this, &TfrmRemindWindowCenter::FormCreate);
    OnPaint = Bind(this, &TfrmRemindWindowCenter::FormPaint);
    OnClick = Bind(this, &TfrmRemindWindowCenter::FormClick);
    OnClose = Bind(this, &TfrmRemindWindowCenter::FormClose);
    tmrAutoClose.SetOnTimer(Bind(this, &TfrmRemindWindowCenter::tmrAutoCloseTimer));
}

void TfrmRemindWindowCenter::CreateParams(TCreateParams& params) {
    TForm::CreateParams(params);
    params.ExStyle |= WS_EX_TOOLWINDOW | WS_EX_TOPMOST;
    params.WndParent = os().GetDesktopWindow();
    SetColor(frmMain->NoticeReason == NoticeKind::Chime ? frmSetup->clbRemindHourWindowColorMain.Selected()
                                                        : frmSetup->clbRemindOnceWindowColorMain.Selected());
}

void TfrmRemindWindowCenter::FormCreate(TObject*) {
    const NoticeKind reason = frmMain->NoticeReason;
    chime_ = reason == NoticeKind::Chime;
    frmSetup->cbbZoomRateRemindCenterWindowSelect(nullptr);
    if (frmSetup->updFontAdjustOfRemindCenterWindow.Position() != 0) ApplyFontAdjust();
    if (frmSetup->cbbZoomRateRemindCenterWindow.ItemIndex() != 0) ApplyZoom();
    KeepWithin(MonitorWorkArea());
    AnimateWindow(500, AW_CENTER);
    if (chime_) {
        Label2.SetCaption("现在时间是：");
        tmrAutoClose.SetInterval(6000);
        tmrAutoClose.SetEnabled(true);
    } else {
        Label2.SetCaption("提醒时间已到");
    }
    Label3.SetCaption(FormatDateTime("hh:mm:00", os().Now()));
    if (chime_) edtRemindContent.SetText("报时！");
    if (reason == NoticeKind::OneShotReminder1) edtRemindContent.SetText(frmSetup->cbxContentOfRemindOnce1.Text());
    if (reason == NoticeKind::OneShotReminder2) edtRemindContent.SetText(frmSetup->cbxContentOfRemindOnce2.Text());
}

void TfrmRemindWindowCenter::ApplyFontAdjust() {
    const int a = frmSetup->updFontAdjustOfRemindCenterWindow.Position();
    for (TControl* c : std::initializer_list<TControl*>{&Label1, &Label2, &Label3, &Label4, &edtRemindContent})
        AdjustFontSize(*c, a);
}

void TfrmRemindWindowCenter::ApplyZoom() {
    const double f = ZoomFactor(frmSetup->scbZoomRateRemindCenterWindow.Position());
    ZoomWindow(*this, f, Screen->WorkAreaRect());
    ZoomControl(imgAlarm, f, true);
    ZoomControl(edtRemindContent, f, true);
    for (TLabel* l : {&Label1, &Label2, &Label3, &Label4}) ZoomControl(*l, f, false);
}

void TfrmRemindWindowCenter::FormPaint(TObject*) {
    TCanvas& c = Canvas();
    c.Pen.Color = chime_ ? frmSetup->clbRemindHourWindowColorBorder.Selected()
                         : frmSetup->clbRemindOnceWindowColorBorder.Selected();
    c.Pen.Width = 2;
    c.Pen.Style = TPenStyle::InsideFrame;
    const int w = Width(), h = Height();
    c.MoveTo(5, 5);
    c.LineTo(5, h - 5);
    c.LineTo(w - 5, h - 5);
    c.LineTo(w - 5, 5);
    c.LineTo(5, 5);
}

void TfrmRemindWindowCenter::FormClick(TObject*) { Close(); }
void TfrmRemindWindowCenter::tmrAutoCloseTimer(TObject*) { Close(); }
void TfrmRemindWindowCenter::FormClose(TObject*, TCloseAction& action) { action = caFree; }
