// The faint full-screen scene over everything, transparent to the mouse.
#pragma once

#include "toolkit/Forms.h"

class TSOTForm : public TForm {
public:
    TSOTForm();
    TImage Image1{this, "Image1"};

    void CreateParams(TCreateParams& params) override;
    void FormCreate(TObject* sender);
    void FormClose(TObject* sender, TCloseAction& action);
    // The scene comes over the windows shown since, on every monitor.
    void ComeForward();

protected:
    bool HandleMessage(TMessage& message) override;

private:
    void CoverOtherMonitors();
};

// The scene over each monitor but the primary: the same picture, stretched to that monitor.
class TSOTCover : public TMonitorCover {
public:
    TSOTCover();
    void FormPaint(TObject* sender);
};

extern TSOTForm* SOTForm;
extern TSOTCover* SOTCover;  // the cover made last
