#include "uniPopInfo.h"

#include "toolkit/Os.h"

std::string PopNoticeText;
TColor PopNoticeWindowColor = clBtnFace;
TColor PopNoticeLabelColor = clBtnFace;
TfrmPopHint* frmPopHint = nullptr;

TfrmPopHint::TfrmPopHint() : TForm("frmPopHint") {
    SetCaption("Quorvel软件提示");
    SetBorderStyle(bsDialog);
    SetShowWithoutActivation(true);
    SetClientSize(226, 129);
    SetBounds(138, 90, Width(), Height());
    lblInfo.Font() = TFont("宋体", -21, clRed, fsBold);
    lblInfo.SetCaption("屏幕保护已启用！");
    OnCreate = Bind(this, &TfrmPopHint::FormCreate);
    OnClose = Bind(this, &TfrmPopHint::FormClose);
    Timer1.SetOnTimer(Bind(this, &TfrmPopHint::Timer1Timer));
}

void TfrmPopHint::CreateParams(TCreateParams& params) {
    TForm::CreateParams(params);
    params.ExStyle |= WS_EX_TOOLWINDOW | WS_EX_TOPMOST;
    params.WndParent = os().GetDesktopWindow();
}

void TfrmPopHint::FormCreate(TObject*) {
    lblInfo.SetCaption(PopNoticeText);
    lblInfo.SetBounds((Width() - lblInfo.Width()) / 2, (ClientHeight() - lblInfo.Height()) / 2, lblInfo.Width(),
                      lblInfo.Height());
    SetColor(PopNoticeWindowColor);
    lblInfo.SetColor(PopNoticeLabelColor);
    KeepWithin(MonitorWorkArea());
}

void TfrmPopHint::Timer1Timer(TObject*) { Close(); }

void TfrmPopHint::FormClose(TObject*, TCloseAction& action) { action = caFree; }
