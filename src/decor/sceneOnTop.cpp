#include "sceneOnTop.h"

#include "settings/uniSetup.h"
#include "toolkit/Os.h"

TSOTForm* SOTForm = nullptr;
TSOTCover* SOTCover = nullptr;

namespace {

// Shown faint over everything; mouse input passes through the picture to the windows beneath.
void ShowFaint(TForm& form) {
    form.SetAlphaBlend(true);
    form.SetAlphaBlendValue(50);
    form.Show();
    form.SetExtraExStyle(WS_EX_LAYERED | WS_EX_TRANSPARENT);
}

}  // namespace

TSOTForm::TSOTForm() : TForm("SOTForm") {
    SetBorderStyle(bsNone);
    SetColor(clBlack);
    SetShowWithoutActivation(true);
    Image1.SetStretch(true);
    OnCreate = Bind(this, &TSOTForm::FormCreate);
    OnClose = Bind(this, &TSOTForm::FormClose);
}

void TSOTForm::CreateParams(TCreateParams& params) {
    TForm::CreateParams(params);
    params.ExStyle |= WS_EX_TOPMOST | WS_EX_TOOLWINDOW;
    params.WndParent = os().GetDesktopWindow();
}

// The scene lies over the primary monitor, and a cover with the same picture over each other one.
void TSOTForm::FormCreate(TObject*) {
    SetBounds(0, 0, Screen->Width(), Screen->Height());
    Image1.SetBounds(0, 0, Width(), Height());
    Image1.SetPicture(frmSetup->imgScreenShadow.Picture());
    ShowFaint(*this);
    CoverOtherMonitors();
}

void TSOTForm::CoverOtherMonitors() {
    for (TSOTCover* cover : ::CoverOtherMonitors(SOTCover))
        if (!cover->IsWindowVisible()) ShowFaint(*cover);
}

void TSOTForm::ComeForward() {
    BringToFront();
    for (TSOTCover* cover : OpenForms<TSOTCover>()) cover->BringToFront();
}

// Monitors were plugged in, removed or changed.
bool TSOTForm::HandleMessage(TMessage& m) {
    if (m.Msg == wm::DisplayChange && !Released()) {
        SetBounds(0, 0, Screen->Width(), Screen->Height());
        Image1.SetBounds(0, 0, Width(), Height());
        CoverOtherMonitors();
    }
    return TForm::HandleMessage(m);
}

void TSOTForm::FormClose(TObject*, TCloseAction& action) {
    CloseCovers<TSOTCover>();
    action = caFree;
}

// ---------------------------------------------------------------- the covers of the other monitors

TSOTCover::TSOTCover() : TMonitorCover("SOTCover") {
    SetColor(clBlack);
    OnPaint = Bind(this, &TSOTCover::FormPaint);
}

void TSOTCover::FormPaint(TObject*) {
    if (SOTForm) Canvas().StretchDraw({0, 0, ClientWidth(), ClientHeight()}, SOTForm->Image1.Picture());
}
