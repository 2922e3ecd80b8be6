// The days kept, as a bar chart of thirty days: worked minutes and breaks taken against breaks due.
#pragma once

#include <vector>

#include "stats/DayRecords.h"
#include "toolkit/Forms.h"

class TfrmDayChart : public TForm {
public:
    static constexpr int ShownDays = 30;

    TfrmDayChart();
    TButton btnPrevMonth{this, "btnPrevMonth"};
    TLabel lblRange{this, "lblRange"};
    TButton btnNextMonth{this, "btnNextMonth"};
    TPaintBox pbxChart{this, "pbxChart"};
    TLabel lblWeek{this, "lblWeek"};
    TLabel lblMonth{this, "lblMonth"};

    void FormShow(TObject* sender);
    void FormKeyDown(TObject* sender, uint16_t& key, TShiftState shift);
    void FormClose(TObject* sender, TCloseAction& action);
    void btnPrevMonthClick(TObject* sender);
    void btnNextMonthClick(TObject* sender);
    void pbxChartPaint(TObject* sender);

    // The last day shown: today, or the end of a month stepped back to.
    int32_t LastDay() const { return lastDay_; }

private:
    void ShowDays(int32_t lastDay);
    DayTotals TotalsOf(int32_t day) const;
    DayTotals TotalsBetween(int32_t first, int32_t last) const;
    // Where the bars are drawn in the chart.
    TRect PlotRect() const;
    void PaintLegend(TCanvas& canvas);
    void PaintBars(TCanvas& canvas, const TRect& plot);

    std::vector<DayRecord> days_;
    int32_t today_ = 0, lastDay_ = 0;
};

extern TfrmDayChart* frmDayChart;
