// The corner notice: next break time, minutes left, chimes and reminders, for ten seconds.
#pragma once

#include <string>
#include <vector>

#include "toolkit/Forms.h"

class TfrmHintSmallWindow : public TForm {
public:
    TfrmHintSmallWindow();
    TTimer Timer1{"Timer1", 10000, false};

    void CreateParams(TCreateParams& params) override;
    void FormCreate(TObject* sender);
    void FormShow(TObject* sender);
    void FormPaint(TObject* sender);
    void FormClick(TObject* sender);
    void Timer1Timer(TObject* sender);
    void FormClose(TObject* sender, TCloseAction& action);

    // The three lines as shown, fixed when the notice is shown, and the notes below them.
    std::string Title, Caption2, Value;
    std::vector<std::string> Notes;

private:
    // Draws the lines; the bottom of the last one.
    int DrawLines();
};

extern TfrmHintSmallWindow* frmHintSmallWindow;
