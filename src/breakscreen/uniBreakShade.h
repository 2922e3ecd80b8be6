// The break window's shade over a monitor other than the primary: the break's background and
// transparency without its controls, so that the break covers the whole desktop.
#pragma once

#include <vector>

#include "toolkit/Forms.h"

class TfrmBreakShade : public TForm {
public:
    TfrmBreakShade();
    // Set just before the break window closes the shade; other close requests are refused.
    bool ShadeCanClose = false;

    void CreateParams(TCreateParams& params) override;
    void FormPaint(TObject* sender);
    void FormClick(TObject* sender);
    void FormCloseQuery(TObject* sender, bool& canClose);
    void FormClose(TObject* sender, TCloseAction& action);
    void CloseShade();

protected:
    bool HandleMessage(TMessage& message) override;
};

// The shade made last; the break window makes one for each monitor but the primary.
extern TfrmBreakShade* frmBreakShade;
// The shades open now.
std::vector<TfrmBreakShade*> BreakShades();
