// The details balloon of the countdown window: how much extension was requested and is left.
#pragma once

#include "toolkit/Forms.h"

class TfrmShowDetail : public TForm {
public:
    TfrmShowDetail();
    TTimer Timer1{"Timer1", 8000, true};
    std::string Text;  // the line the balloon shows

    void CreateParams(TCreateParams& params) override;
    void FormPaint(TObject* sender);
    void Timer1Timer(TObject* sender);
    void FormClose(TObject* sender, TCloseAction& action);
    // Draws the text in black at (10, 5).
    void DrawText();
};

constexpr int ShowDetailMinWidth = 240;

extern TfrmShowDetail* frmShowDetail;
