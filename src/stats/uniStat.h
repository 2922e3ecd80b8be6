// The statistics window: uptimes, breaks and the whole activity history.
#pragma once

#include <vector>

#include "stats/DayTimeline.h"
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
    // Today: the strip under the list, and the day's totals.
    TButton btnDayRecords{this, "btnDayRecords"};
    TPaintBox pbxDayStrip{this, "pbxDayStrip"};
    TLabel Label7{this, "Label7"};
    TLabel lblTodayBreaks{this, "lblTodayBreaks"};
    TLabel Label8{this, "Label8"};
    TLabel lblTodayBreakMins{this, "lblTodayBreakMins"};
    TLabel Label9{this, "Label9"};
    TLabel lblTodayExtensions{this, "lblTodayExtensions"};
    TLabel Label10{this, "Label10"};
    TLabel lblTodayPostponements{this, "lblTodayPostponements"};
    TLabel Label11{this, "Label11"};
    TLabel lblTodayIdleMins{this, "lblTodayIdleMins"};
    TLabel Label12{this, "Label12"};
    TLabel lblTodayLongestStretch{this, "lblTodayLongestStretch"};

    void FormCreate(TObject* sender);
    void FormScaleChanged(TObject* sender);
    void FormShow(TObject* sender);
    void FormKeyDown(TObject* sender, uint16_t& key, TShiftState shift);
    void FormClose(TObject* sender, TCloseAction& action);
    void RefreshTimerTimer(TObject* sender);
    void btnRefreshClick(TObject* sender);
    void btnDayRecordsClick(TObject* sender);
    void pbxDayStripPaint(TObject* sender);
    void pbxDayStripMouseMove(TObject* sender, TShiftState shift, int x, int y);
    void pbxDayStripMouseLeave(TObject* sender);

    // The strip's time axis: milliseconds since the program started, from today's start to now or
    // to the next planned break when that is later.
    int64_t AxisFrom() const { return axisFrom_; }
    int64_t AxisTo() const { return axisTo_; }
    const std::vector<DaySegment>& DaySegments() const { return segments_; }
    // The tooltip for a point of the strip.
    std::string StripHintAt(int x, int y) const;

private:
    void FitWorkArea();
    void RefreshFigures();
    void FillHistory();
    void PlaceToday();
    void RefreshToday();
    int StripX(int64_t offset) const;
    void LayOutStrip();
    void PaintHourScale(TCanvas& canvas, int top);

    std::vector<DaySegment> segments_;
    std::vector<int> pixels_;    // the segment seen in each column of the strip, −1 for none
    uint32_t startTick_ = 0;     // the tick of offset 0
    int64_t axisFrom_ = 0, axisTo_ = 1, now_ = 0;
    int64_t nextBreak_ = -1;     // the next planned break, −1 for none
    TDateTime nowClock_ = 0;     // the clock time of now_
};

// The number of whole days in a duration.
int WholeDays(TDateTime duration);
// A caption and its value side by side, as the window shows its figures.
void PlaceFigure(TLabel& caption, TLabel& value, int left, int valueLeft, int top, const std::string& text,
                 const std::string& initial);

extern TfrmStat* frmStat;
