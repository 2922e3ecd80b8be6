// The centre reminder: chimes and one-shot reminders in a framed window.
#pragma once

#include "toolkit/Forms.h"

class TfrmRemindWindowCenter : public TForm {
public:
    TfrmRemindWindowCenter();
    TLabel Label1{this, "Label1"};
    TImage imgAlarm{this, "imgAlarm"};
    TLabel Label2{this, "Label2"};
    TLabel Label3{this, "Label3"};
    TLabel Label4{this, "Label4"};
    TEdit edtRemindContent{this, "edtRemindContent"};
    TTimer tmrAutoClose{"tmrAutoClose", 1000, false};

    void CreateParams(TCreateParams& params) override;
    void FormCreate(TObject* sender);
    void FormPaint(TObject* sender);
    void FormClick(TObject* sender);
    void tmrAutoCloseTimer(TObject* sender);
    void FormClose(TObject* sender, TCloseAction& action);

private:
    void ApplyFontAdjust();
    void ApplyZoom();
    bool chime_ = false;  // opened for a chime rather than a one-shot reminder, which also picks the frame colour
};

extern TfrmRemindWindowCenter* frmRemindWindowCenter;
