#include "sceneOnTop.h"

#include "settings/uniSetup.h"
#include "toolkit/Os.h"

TSOTForm* SOTForm = nullptr;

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

void TSOTForm::FormCreate(TObject*) {
    SetBounds(0, 0, Screen->Width(), Screen->Height());
    Image1.SetBounds(0, 0, Width(), Height());
    Image1.SetPicture(frmSetup->imgScreenShadow.Picture());
    SetAlphaBlend(true);
    SetAlphaBlendValue(50);
    Show();
    // Mouse input passes through the picture to the windows beneath.
    SetExtraExStyle(WS_EX_LAYERED | WS_EX_TRANSPARENT);
}

void TSOTForm::FormClose(TObject*, TCloseAction& action) { action = caFree; }
