// The statistics window: uptimes, breaks and the whole activity history.
#pragma once

#include "toolkit/Forms.h"

class TfrmStat : public TForm {
public:
    TfrmStat();
    TLabel Label14{this, "Label14"};
    TLabel lblPCStart{this, "lblPCStart"};
    TLabel Label15{this, "Label15"};
    TLabel lblPCTimeUsed{this, "lblPCTimeUsed"};
    TLabel Label1{this, "Label1"};
    TLabel lblAppStartTime{this, "lblAppStartTime"};
    TLabel Label5{this, "Label5"};
    TLabel lblAppTimeUsed{this, "lblAppTimeUsed"};
    TLabel Label4{this, "Label4"};
    TLabel lblScheduleBreakPrev{this, "lblScheduleBreakPrev"};
    TLabel Label3{this, "Label3"};
    TLabel lblScheduleBreakNext{this, "lblScheduleBreakNext"};
    TLabel Label2{this, "Label2"};
    TLabel lblBreakCount{this, "lblBreakCount"};
    TLabel Label6{this, "Label6"};
    TButton btnRefresh{this, "btnRefresh"};
    TMemo Memo1{this, "Memo1"};
    TTimer RefreshTimer{"RefreshTimer", 65000, false};

    void FormShow(TObject* sender);
    void FormKeyDown(TObject* sender, uint16_t& key, TShiftState shift);
    void FormClose(TObject* sender, TCloseAction& action);
    void RefreshTimerTimer(TObject* sender);
    void btnRefreshClick(TObject* sender);

private:
    void RefreshFigures();
    void FillHistory();
};

// The number of whole days in a duration.
int WholeDays(TDateTime duration);

extern TfrmStat* frmStat;
