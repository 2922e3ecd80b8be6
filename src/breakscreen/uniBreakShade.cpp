#include "uniBreakShade.h"

#include "Transparent_Window.h"

TfrmBreakShade* frmBreakShade = nullptr;

TfrmBreakShade::TfrmBreakShade() : TForm("frmBreakShade") {
    SetBorderStyle(bsNone);
    SetColor(clBlack);
    SetShowWithoutActivation(true);
    OnPaint = Bind(this, &TfrmBreakShade::FormPaint);
    OnClick = Bind(this, &TfrmBreakShade::FormClick);
    OnCloseQuery = Bind(this, &TfrmBreakShade::FormCloseQuery);
    OnClose = Bind(this, &TfrmBreakShade::FormClose);
}

void TfrmBreakShade::CreateParams(TCreateParams& params) {
    TForm::CreateParams(params);
    // Never active, not even when clicked: the break window keeps the keyboard.
    params.ExStyle |= WS_EX_TOPMOST | WS_EX_NOACTIVATE;
    params.WndParent = os().GetDesktopWindow();
}

bool TfrmBreakShade::HandleMessage(TMessage& m) { return AllowEndSession(m) || TForm::HandleMessage(m); }

void TfrmBreakShade::FormPaint(TObject*) {
    if (TWForm) TWForm->DrawPattern(*this);
}

// A click on any monitor counts as one on the break window: it ends a finished break.
void TfrmBreakShade::FormClick(TObject*) {
    if (TWForm) TWForm->FormClick(nullptr);
}

void TfrmBreakShade::FormCloseQuery(TObject*, bool& canClose) { canClose = ShadeCanClose; }

void TfrmBreakShade::FormClose(TObject*, TCloseAction& action) { action = caFree; }

void TfrmBreakShade::CloseShade() {
    ShadeCanClose = true;
    Close();
}

std::vector<TfrmBreakShade*> BreakShades() {
    std::vector<TfrmBreakShade*> shades;
    for (int i = 0; i < Application->FormCount(); ++i)
        if (auto* shade = dynamic_cast<TfrmBreakShade*>(Application->Forms(i)); shade && !shade->Released())
            shades.push_back(shade);
    return shades;
}
