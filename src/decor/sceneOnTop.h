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
};

extern TSOTForm* SOTForm;
