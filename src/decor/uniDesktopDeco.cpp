/*
 * Places a picture at the right edge of the desktop, sized to the screen and kept at the bottom of
 * the window order. Creation takes the picture from the settings window, computes the size and
 * then uses the menu's position handler for the first placement. The left button drags it, and the
 * popup menu flips its corner, opens the settings or hides it through the main window.
 */
#include "uniDesktopDeco.h"

#include "app/unitFrmMain.h"
#include "settings/uniSetup.h"

int32_t DragStartX = 0, DragStartY = 0;
TfrmDesktopDeco* frmDesktopDeco = nullptr;

TfrmDesktopDeco::TfrmDesktopDeco() : TForm("frmDesktopDeco") {
    SetBorderStyle(bsNone);
    SetColor(clWhite);
    SetTransparentColor(true, clWhite);
    SetShowWithoutActivation(true);
    Image1.SetAlignClient(true);
    Image1.SetStretch(true);
    Image1.SetPopupMenu(&PopupMenu1);
    OnCreate = Bind(this, &TfrmDesktopDeco::FormCreate);
    OnShow = Bind(this, &TfrmDesktopDeco::FormShow);
    OnClose = Bind(this, &TfrmDesktopDeco::FormClose);
    Image1.OnMouseDown = Bind(this, &TfrmDesktopDeco::Image1MouseDown);
    Image1.OnMouseUp = Bind(this, &TfrmDesktopDeco::Image1MouseUp);
    NSetPosition.OnClick = Bind(this, &TfrmDesktopDeco::NSetPositionClick);
    NSetup.OnClick = Bind(this, &TfrmDesktopDeco::NSetupClick);
    NHide.OnClick = Bind(this, &TfrmDesktopDeco::NHideClick);
}

void TfrmDesktopDeco::CreateParams(TCreateParams& params) {
    TForm::CreateParams(params);
    const std::string shell = "Program Manager";
    params.WndParent = os().FindWindow(nullptr, &shell);
}

void TfrmDesktopDeco::WindowPosChanging(WindowHandle& insertAfter) { insertAfter = BottomOfZOrder; }

void TfrmDesktopDeco::FormCreate(TObject*) {
    Image1.SetPicture(frmSetup->imgDesktopDeco.Picture());
    const TPicture& picture = Image1.Picture();
    const int width = static_cast<int>(Screen->Width() / 1024.0 * 250);
    // At 1920 pixels of screen width the picture becomes 468 wide, and one of 500 by 250 gets a
    // height of 234. Without a picture width the height is 0, which avoids a division by zero.
    const int height = picture.Width() > 0 ? static_cast<int>(static_cast<double>(picture.Height()) / picture.Width() * width) : 0;
    SetBounds(Left(), Top(), width, height);
    // With 0 the handler below takes its first branch, so the picture starts at the top right and
    // AtTop ends as 1.
    AtTop = 0;
    NSetPositionClick(nullptr);
}

void TfrmDesktopDeco::FormShow(TObject*) { Application->ShowWindow(SW_HIDE); }

void TfrmDesktopDeco::NSetPositionClick(TObject*) {
    const TRect work = Screen->WorkAreaRect();
    const int left = work.right - Width() - 10;
    if (AtTop == 0) {
        SetBounds(left, work.top + 25, Width(), Height());
        AtTop = 1;
        NSetPosition.SetCaption("置底");
    } else {
        SetBounds(left, work.bottom - Height() - 10, Width(), Height());
        AtTop = 0;
        NSetPosition.SetCaption("置顶");
    }
}

void TfrmDesktopDeco::Image1MouseDown(TObject*, TMouseButton button, TShiftState, int x, int y) {
    if (button != mbLeft) return;
    DragStartX = x;
    DragStartY = y;
}

void TfrmDesktopDeco::Image1MouseUp(TObject*, TMouseButton button, TShiftState, int x, int y) {
    if (button != mbLeft) return;
    // The window moves once, on release. x and y are relative to the picture, so a press at (30,
    // 20) and a release at (130, 50) shift it by 100 and 30.
    SetBounds(Left() + x - DragStartX, Top() + y - DragStartY, Width(), Height());
}

void TfrmDesktopDeco::NSetupClick(TObject*) {
    frmSetup->PageControl1.SetActivePageIndex(7);
    frmSetup->Show();
    frmSetup->SetWindowState(wsNormal);
}

void TfrmDesktopDeco::NHideClick(TObject*) { frmMain->NDesktopDecoClick(nullptr); }

void TfrmDesktopDeco::FormClose(TObject*, TCloseAction& action) { action = caFree; }
