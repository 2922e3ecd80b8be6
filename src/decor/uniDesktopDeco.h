// The status picture on the desktop, beneath all other windows, its white see-through.
#pragma once

#include <cstdint>

#include "toolkit/Forms.h"

extern int32_t DragStartX, DragStartY;

class TfrmDesktopDeco : public TForm {
public:
    TfrmDesktopDeco();
    TImage Image1{this, "Image1"};
    TPopupMenu PopupMenu1{"PopupMenu1"};
    TMenuItem NSetPosition{&PopupMenu1.Root(), "NSetPosition", "置顶"};
    TMenuItem NSetup{&PopupMenu1.Root(), "NSetup", "设置"};
    TMenuItem NHide{&PopupMenu1.Root(), "NHide", "隐藏"};
    uint8_t AtTop = 0;  // 1 while at the top right, 0 while at the bottom right

    void CreateParams(TCreateParams& params) override;
    // Whatever brings the window forward, it stays under all other windows.
    void WindowPosChanging(WindowHandle& insertAfter) override;
    void FormCreate(TObject* sender);
    void FormShow(TObject* sender);
    void FormClose(TObject* sender, TCloseAction& action);
    void Image1MouseDown(TObject* sender, TMouseButton button, TShiftState shift, int x, int y);
    void Image1MouseUp(TObject* sender, TMouseButton button, TShiftState shift, int x, int y);
    void NSetPositionClick(TObject* sender);
    void NSetupClick(TObject* sender);
    void NHideClick(TObject* sender);
};

extern TfrmDesktopDeco* frmDesktopDeco;
