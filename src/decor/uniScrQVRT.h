// The built-in screensaver: a title gliding across a black screen, with tips and lines.
#pragma once

#include <cstdint>

#include "toolkit/Forms.h"

extern int16_t TitleColor[3];
extern int16_t TitleColorStep[3];
extern bool MovingRight;
extern TPoint StartCursorPos;

class TfrmScrQVRT : public TForm {
public:
    TfrmScrQVRT();
    TLabel Label1{this, "Label1"};
    TTimer Timer1{"Timer1", 500, true};

    void CreateParams(TCreateParams& params) override;
    void FormCreate(TObject* sender);
    void FormPaint(TObject* sender);
    void Timer1Timer(TObject* sender);
    void FormMouseDown(TObject* sender, TMouseButton button, TShiftState shift, int x, int y);
    void FormMouseMove(TObject* sender, TShiftState shift, int x, int y);
    void FormKeyDown(TObject* sender, uint16_t& key, TShiftState shift);
    void FormClose(TObject* sender, TCloseAction& action);
    std::string RandomTip();
    void DrawTip();

protected:
    bool HandleMessage(TMessage& message) override;
};

// The screensaver's black over each monitor but the primary: the input there ends it as well.
class TfrmScrCover : public TMonitorCover {
public:
    TfrmScrCover();
    void FormMouseDown(TObject* sender, TMouseButton button, TShiftState shift, int x, int y);
    void FormMouseMove(TObject* sender, TShiftState shift, int x, int y);
};

extern TfrmScrQVRT* frmScrQVRT;
extern TfrmScrCover* frmScrCover;  // the cover made last
