// A brief notice: one line of text for three seconds.
#pragma once

#include <string>

#include "toolkit/Forms.h"

extern std::string PopNoticeText;
extern TColor PopNoticeWindowColor;
extern TColor PopNoticeLabelColor;

class TfrmPopHint : public TForm {
public:
    TfrmPopHint();
    TLabel lblInfo{this, "lblInfo"};
    TTimer Timer1{"Timer1", 3000, true};

    void CreateParams(TCreateParams& params) override;
    void FormCreate(TObject* sender);
    void Timer1Timer(TObject* sender);
    void FormClose(TObject* sender, TCloseAction& action);
};

extern TfrmPopHint* frmPopHint;
