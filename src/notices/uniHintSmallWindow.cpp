/*
 * Shows a small notice in the bottom right corner of the work area, then closes it by timer. The
 * main window's NoticeReason steers it twice, for the background colour while the window is
 * created and for the texts when it is shown, so it has to be set beforehand and stay unchanged
 * until then. FormShow fills Title, Caption2, Value and Notes; DrawLines draws them and also
 * measures the height they need.
 */
#include "uniHintSmallWindow.h"

#include "app/unitFrmMain.h"
#include "settings/uniSetup.h"
#include "toolkit/SysUtils.h"

TfrmHintSmallWindow* frmHintSmallWindow = nullptr;

TfrmHintSmallWindow::TfrmHintSmallWindow() : TForm("frmHintSmallWindow") {
    SetCaption("HintSmallWindowForm");
    SetBorderStyle(bsNone);
    SetClientSize(119, 106);
    SetAlphaBlend(true);
    SetAlphaBlendValue(250);
    SetShowWithoutActivation(true);
    Font() = TFont("宋体", -12);
    OnCreate = Bind(this, &TfrmHintSmallWindow::FormCreate);
    OnShow = Bind(this, &TfrmHintSmallWindow::FormShow);
    OnPaint = Bind(this, &TfrmHintSmallWindow::FormPaint);
    OnClick = Bind(this, &TfrmHintSmallWindow::FormClick);
    OnClose = Bind(this, &TfrmHintSmallWindow::FormClose);
    Timer1.SetOnTimer(Bind(this, &TfrmHintSmallWindow::Timer1Timer));
}

void TfrmHintSmallWindow::CreateParams(TCreateParams& params) {
    TForm::CreateParams(params);
    params.ExStyle |= WS_EX_TOOLWINDOW | WS_EX_TOPMOST;
    params.WndParent = os().GetDesktopWindow();
    switch (frmMain->NoticeReason) {
        case NoticeKind::NextBreak:
        case NoticeKind::MinutesLeft: SetColor(frmSetup->clbHintSmallWindowColorMain.Selected()); break;
        case NoticeKind::Chime: SetColor(frmSetup->clbRemindHourWindowColorMain.Selected()); break;
        case NoticeKind::OneShotReminder1:
        case NoticeKind::OneShotReminder2: SetColor(frmSetup->clbRemindOnceWindowColorMain.Selected()); break;
    }
}

void TfrmHintSmallWindow::FormCreate(TObject*) {
    frmSetup->cbbZoomRate2Select(nullptr);
    // Index 0 leaves the designed size; any other scales it by the scroll bar's factor.
    if (frmSetup->cbbZoomRate2.ItemIndex() != 0) {
        const double f = ZoomFactor(frmSetup->ScrollBar2.Position());
        const int height = ZoomValue(Height(), f);
        const int width = ZoomValue(Width(), f);
        SetBounds(Left(), Top(), width, height);
    }
    const TRect work = Screen->WorkAreaRect();
    // Placed after scaling, since the corner position depends on the final width and height.
    SetBounds(work.right - Width(), work.bottom - Height(), Width(), Height());
    AnimateWindow(2500, AW_VER_NEGATIVE);
}

void TfrmHintSmallWindow::FormShow(TObject*) {
    const auto lines = [this](const char* title, const char* caption, const std::string& value) {
        Title = title;
        Caption2 = caption;
        Value = value;
    };
    // Only one case below sets notes, so older ones must go first.
    Notes.clear();
    switch (frmMain->NoticeReason) {
        case NoticeKind::NextBreak:
            // For a break held back the notice shows the latest time, HeldBackUntilTick turned
            // into clock time, instead of the due time.
            if (frmMain->HeldBackBy != HoldBackCause::None)
                lines("Quorvel休息提示", "最晚休息时间", TimeToStr(DueTickToClock(frmMain->HeldBackUntilTick)));
            else
                lines("Quorvel休息提示", "下次休息时间", TimeToStr(frmMain->BreakDueTime()));
            if (frmMain->NoticeHoldBack != HoldBackCause::None)
                Notes = {HoldBackCauseText(frmMain->NoticeHoldBack), "休息将等它结束"};
            break;
        case NoticeKind::MinutesLeft:
            lines("Quorvel休息提示", "离休息还剩下", IntToStr(frmMain->MinutesLeft()) + " 分钟");
            break;
        case NoticeKind::Chime: lines("Quorvel定时提示", "现在时间是：", FormatDateTime("hh:mm:00", os().Now())); break;
        case NoticeKind::OneShotReminder1:
        case NoticeKind::OneShotReminder2:
            lines("Quorvel定时提示", "提醒时间已到", FormatDateTime("hh:mm:00", os().Now()));
            break;
    }
    // Notes below the lines make the window taller; it stays in its corner.
    const int height = DrawLines() + ScaleValue(ZoomValue(12, ZoomFactor(frmSetup->ScrollBar2.Position())));
    // Only notes make the window grow, and only past its present height. The bottom edge is
    // anchored, so the added height extends it upwards.
    if (!Notes.empty() && height > ClientHeight()) {
        const TRect work = Screen->WorkAreaRect();
        SetClientSize(ClientWidth(), height);
        SetBounds(work.right - Width(), work.bottom - Height(), Width(), Height());
    }
    // The tick closes the notice, so the timer is enabled once text and size are settled.
    Timer1.SetEnabled(true);
}

// The lines are drawn when the notice is shown and again whenever the window repaints.
void TfrmHintSmallWindow::FormPaint(TObject*) {
    // Title is empty until FormShow, and a paint that comes earlier draws no lines.
    if (!Title.empty()) DrawLines();
}

// Each line starts where the previous one ended plus a gap, and the return value is the bottom of
// the last one. With no scaling and a title 14 high, the caption starts at 20 + 14 + 12 = 46.
int TfrmHintSmallWindow::DrawLines() {
    const double f = ZoomFactor(frmSetup->ScrollBar2.Position());
    const int a = frmSetup->updFontAdjust2.Position();
    TCanvas& c = Canvas();
    auto line = [&](const std::string& text, int size, TColor color, TColor background, int y) {
        // Starting from the form's font keeps the size and colour of the previous line from
        // carrying over.
        c.Font = Font();
        c.Font.SetSize(size);
        c.Font.SetColor(color);
        c.Brush.Style = TBrushStyle::Solid;
        c.Brush.Color = background;
        c.TextOut((Width() - c.TextWidth(text)) / 2, y, text);
        return c.TextHeight(text);
    };
    int y = ScaleValue(ZoomValue(20, f));
    y += line(Title, 10 + a, clWindowText, clYellow, y) + ScaleValue(ZoomValue(12, f));
    y += line(Caption2, 9 + a, clWindowText, Color(), y) + ScaleValue(ZoomValue(10, f));
    y += line(Value, 16 + a, clRed, Color(), y);
    for (const std::string& note : Notes) {
        y += ScaleValue(ZoomValue(4, f));
        y += line(note, 9 + a, clWindowText, Color(), y);
    }
    return y;
}

void TfrmHintSmallWindow::FormClick(TObject*) { frmMain->NStatClick(nullptr); }

void TfrmHintSmallWindow::Timer1Timer(TObject*) { Close(); }

void TfrmHintSmallWindow::FormClose(TObject*, TCloseAction& action) { action = caFree; }
