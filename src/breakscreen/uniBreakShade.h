// The break window's shade over a monitor other than the primary: the break's background and
// transparency without its controls, so that the break covers the whole desktop.
#pragma once

#include "toolkit/Forms.h"

class TfrmBreakShade : public TMonitorCover {
public:
    TfrmBreakShade();
    void FormPaint(TObject* sender);
    void FormClick(TObject* sender);
};

// The shade made last; the break window makes one for each monitor but the primary.
extern TfrmBreakShade* frmBreakShade;
