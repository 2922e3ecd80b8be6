/*
 * Shows one line of text in a borderless topmost window that closes when its timer fires. Painting
 * draws whatever Text holds at that moment, so Text should be set before the window is shown.
 */
#include "uniShowDetail.h"

#include "toolkit/Os.h"

TfrmShowDetail* frmShowDetail = nullptr;

TfrmShowDetail::TfrmShowDetail() : TForm("frmShowDetail") {
    SetBorderStyle(bsNone);
    SetShowWithoutActivation(true);
    Font() = TFont("宋体", -12);
    Canvas().Font = Font();
    OnPaint = Bind(this, &TfrmShowDetail::FormPaint);
    OnClose = Bind(this, &TfrmShowDetail::FormClose);
    Timer1.SetOnTimer(Bind(this, &TfrmShowDetail::Timer1Timer));
}

void TfrmShowDetail::CreateParams(TCreateParams& params) {
    TForm::CreateParams(params);
    params.ExStyle |= WS_EX_TOPMOST;
    params.WndParent = os().GetDesktopWindow();
}

void TfrmShowDetail::DrawText() {
    TCanvas& c = Canvas();
    c.Font.SetColor(clBlack);
    // Clear leaves the window behind the letters unfilled.
    c.Brush.Style = TBrushStyle::Clear;
    c.TextOut(ScaleValue(10), ScaleValue(5), Text);
}

void TfrmShowDetail::FormPaint(TObject*) { DrawText(); }
void TfrmShowDetail::Timer1Timer(TObject*) { Close(); }
// Closing frees the form, so no pointer to it may be used afterwards.
void TfrmShowDetail::FormClose(TObject*, TCloseAction& action) { action = caFree; }
