// The countdown before a break, with requests for more working time.
#pragma once

#include <cstdint>

#include "toolkit/Forms.h"

extern bool HintCanClose;        // set just before the window closes itself
extern bool HintZoomApplied;     // the window was scaled: no resizing any more
// Unsigned 16 bits: at most 65535 seconds, a little over 18 hours. Counting down from 0 would wrap
// to 65535, so test for 0 before subtracting.
extern uint16_t HintSecondsLeft;
// One byte each for this and the next counter: 255 is the largest value, and adding past it wraps,
// so 250 + 10 gives 4.
extern uint8_t GrantedMinutes;
extern uint8_t GrantedRequests;

// The flags and counters above are globals, not members: they outlive a window, and a second one
// would share them.
class TfrmBreakHint : public TForm {
public:
    TfrmBreakHint();
    TBevel Bevel1{this, "Bevel1"};
    TBevel Bevel2{this, "Bevel2"};
    TImage Image1{this, "Image1"};
    TLabel lblTimeRemain{this, "lblTimeRemain"};
    TLabel Label2{this, "Label2"};
    TEdit edtMins{this, "edtMins"};
    TUpDown UpDown1{this, "UpDown1"};
    TLabel Label3{this, "Label3"};
    TLabel lblStatus{this, "lblStatus"};
    TButton btnDetails{this, "btnDetails"};
    TCheckBox cbxToggleDesktop{this, "cbxToggleDesktop"};
    TButton btnApplyMins{this, "btnApplyMins"};
    TButton btnBreak{this, "btnBreak"};
    TTimer Timer1{"Timer1", 1000, true};

    void CreateParams(TCreateParams& params) override;
    void FormCreate(TObject* sender);
    void Timer1Timer(TObject* sender);
    void UpDown1Click(TObject* sender, TUDBtnType button);
    void btnApplyMinsClick(TObject* sender);
    void btnBreakClick(TObject* sender);
    void btnDetailsClick(TObject* sender);
    void cbxToggleDesktopClick(TObject* sender);
    // The answer goes back through canClose: the handler keeps the window open by setting it to
    // false.
    void FormCloseQuery(TObject* sender, bool& canClose);
    void FormCanResize(TObject* sender, int& newWidth, int& newHeight, bool& resize);
    void FormClose(TObject* sender, TCloseAction& action);

protected:
    bool HandleMessage(TMessage& message) override;

private:
    void ApplyFontAdjust();
    void ApplyZoom();
    void CloseDetailBalloons();
    std::string DetailsText() const;
};

extern TfrmBreakHint* frmBreakHint;
