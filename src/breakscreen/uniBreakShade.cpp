#include "uniBreakShade.h"

#include "Transparent_Window.h"

TfrmBreakShade* frmBreakShade = nullptr;

TfrmBreakShade::TfrmBreakShade() : TMonitorCover("frmBreakShade") {
    SetColor(clBlack);
    OnPaint = Bind(this, &TfrmBreakShade::FormPaint);
    OnClick = Bind(this, &TfrmBreakShade::FormClick);
}

void TfrmBreakShade::FormPaint(TObject*) {
    if (TWForm) TWForm->DrawPattern(*this);
}

// A click on any monitor counts as one on the break window: it ends a finished break.
void TfrmBreakShade::FormClick(TObject*) {
    if (TWForm) TWForm->FormClick(nullptr);
}
