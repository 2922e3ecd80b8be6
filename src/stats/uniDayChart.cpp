/*
 * Draws a stretch of the kept days as bars, with the totals of the week and the month under them.
 * FormShow takes the days and today's date once; from then on ShowDays sets lastDay_, from which
 * the rest is counted back, rewrites the captions and invalidates the chart. Painting reads days_
 * and lastDay_, so both must be set before it. What is saved while the window is open does not
 * appear until it is shown again.
 */
#include "uniDayChart.h"

#include <algorithm>
#include <cmath>

#include "stats/DayBook.h"
#include "toolkit/Layout.h"
#include "toolkit/SysUtils.h"

TfrmDayChart* frmDayChart = nullptr;

namespace {

constexpr TColor WorkedColor = RGB(120, 200, 120), TakenColor = RGB(50, 110, 220), DueColor = RGB(180, 180, 180),
                 WeekendColor = RGB(236, 236, 236), GridColor = RGB(220, 220, 220);
constexpr int GridLines = 4;

int32_t FirstOfMonth(int32_t day) {
    const TDateParts p = DecodeDateTime(day);
    return static_cast<int32_t>(std::floor(EncodeDateTime({p.year, p.month, 1})));
}

// The first plus 31 days falls in the next month whatever the month's length: from 1 February 2026
// it is 4 March, and the day before 1 March is 28 February.
int32_t LastOfMonth(int32_t day) { return FirstOfMonth(FirstOfMonth(day) + 31) - 1; }

// Monday 0 to Sunday 6; day 0 of the date-time values was a Saturday.
int Weekday(int32_t day) { return static_cast<int>((day % 7 + 7 + 5) % 7); }

// The least multiple of step at or above value, and at least step.
uint32_t ScaleTop(uint32_t value, uint32_t step) { return std::max<uint32_t>(step, (value + step - 1) / step * step); }

std::string PeriodText(const DayTotals& t) {
    return "工作 " + HoursAndMinutes(t.WorkedMinutes) + "，已休息 " + IntToStr(t.BreaksTaken()) + " 次 / 应休息 " +
           IntToStr(t.BreaksDue) + " 次，休息 " + IntToStr(t.BreakMinutes) + " 分钟，推迟 " + IntToStr(t.Postponements) +
           " 次，空闲 " + IntToStr(t.IdleMinutes) + " 分钟";
}

}  // namespace

TfrmDayChart::TfrmDayChart() : TForm("frmDayChart") {
    SetCaption("每日记录");
    SetBorderStyle(bsDialog);
    SetPosition(poScreenCenter);
    // Lets the form see Escape before the button that has the focus.
    SetKeyPreview(true);
    Font() = TFont("Tahoma", -11);
    SetClientSize(640, 392);
    PlaceButton(btnPrevMonth, 16, 10, 80, 25, "< 上个月");
    PlaceButton(btnNextMonth, 544, 10, 80, 25, "下个月 >");
    for (TLabel* label : {&lblRange, &lblWeek, &lblMonth}) label->Font() = TFont("宋体", -12);
    lblRange.SetAutoSize(false);
    lblRange.SetAlignment(taCenter);
    lblRange.SetBounds(104, 16, 432, 14);
    pbxChart.SetBounds(16, 44, 608, 290);
    PlaceLabel(lblWeek, 16, 344, "");
    PlaceLabel(lblMonth, 16, 366, "");
    OnShow = Bind(this, &TfrmDayChart::FormShow);
    OnKeyDown = Bind(this, &TfrmDayChart::FormKeyDown);
    OnClose = Bind(this, &TfrmDayChart::FormClose);
    btnPrevMonth.OnClick = Bind(this, &TfrmDayChart::btnPrevMonthClick);
    btnNextMonth.OnClick = Bind(this, &TfrmDayChart::btnNextMonthClick);
    pbxChart.OnPaint = Bind(this, &TfrmDayChart::pbxChartPaint);
}

void TfrmDayChart::FormShow(TObject*) {
    days_ = KeptDays();
    today_ = Today();
    ShowDays(today_);
}

void TfrmDayChart::FormKeyDown(TObject*, uint16_t& key, TShiftState) {
    if (key == VK_ESCAPE) Close();
}

void TfrmDayChart::FormClose(TObject*, TCloseAction& action) { action = caFree; }

void TfrmDayChart::btnPrevMonthClick(TObject*) { ShowDays(FirstOfMonth(lastDay_) - 1); }

// Goes to the end of the following month but not past today: from 28 February, with today 15
// March, the 31 March it finds is cut to 15 March.
void TfrmDayChart::btnNextMonthClick(TObject*) { ShowDays(std::min(LastOfMonth(LastOfMonth(lastDay_) + 1), today_)); }

void TfrmDayChart::ShowDays(int32_t lastDay) {
    lastDay_ = lastDay;
    lblRange.SetCaption(DayText(lastDay - ShownDays + 1) + " 至 " + DayText(lastDay));
    btnNextMonth.SetEnabled(lastDay < today_);
    // The week stops at lastDay, not at Sunday: for a Wednesday, Weekday is 2 and three days are
    // added up.
    const int32_t monday = lastDay - Weekday(lastDay);
    lblWeek.SetCaption(DayText(monday).substr(5) + " 至 " + DayText(lastDay).substr(5) +
                       " 这一周：" + PeriodText(TotalsBetween(monday, lastDay)));
    const TDateParts month = DecodeDateTime(lastDay);
    lblMonth.SetCaption(IntToStr(month.year) + "年" + IntToStr(month.month) + "月：" +
                        PeriodText(TotalsBetween(FirstOfMonth(lastDay), lastDay)));
    pbxChart.Invalidate();
}

DayTotals TfrmDayChart::TotalsOf(int32_t day) const {
    for (const DayRecord& r : days_)
        if (r.Day == day) return r.Totals;
    // A day without a record counts as zeros and gets bars of no height.
    return {};
}

DayTotals TfrmDayChart::TotalsBetween(int32_t first, int32_t last) const {
    DayTotals sum;
    for (const DayRecord& r : days_)
        if (r.Day >= first && r.Day <= last) sum = sum + r.Totals;
    return sum;
}

// The chart's margins, legend and texts are 96-DPI sizes, grown with the window's scale.
void TfrmDayChart::pbxChartPaint(TObject*) {
    TCanvas& c = pbxChart.Canvas();
    c.Brush.Color = clWhite;
    c.FillRect({0, 0, pbxChart.Width(), pbxChart.Height()});
    PaintLegend(c);
    PaintBars(c, PlotRect());
}

TRect TfrmDayChart::PlotRect() const {
    const auto s = [this](int v) { return pbxChart.ScaleValue(v); };
    // The margins hold the texts drawn outside the plot: minutes at the left, breaks at the right,
    // the legend above and the dates below.
    return {s(44), s(28), pbxChart.Width() - s(36), pbxChart.Height() - s(18)};
}

void TfrmDayChart::PaintLegend(TCanvas& c) {
    struct Item {
        TColor color;
        const char* text;
    };
    static constexpr Item items[] = {
        {WorkedColor, "工作分钟"}, {TakenColor, "已休息次数"}, {DueColor, "应休息次数"}, {WeekendColor, "周末"}};
    const auto s = [this](int v) { return pbxChart.ScaleValue(v); };
    c.Font = TFont("宋体", -12);
    int x = s(44);
    for (const Item& item : items) {
        c.Brush.Color = item.color;
        c.Pen.Color = clGray;
        c.Rectangle(x, s(4), x + s(12), s(16));
        // A clear brush keeps the text from painting a background; the next colour box needs it
        // solid again.
        c.Brush.Style = TBrushStyle::Clear;
        c.TextOut(x + s(16), s(4), item.text);
        c.Brush.Style = TBrushStyle::Solid;
        x += s(16) + c.TextWidth(item.text) + s(20);
    }
}

// Paints from back to front, weekend bands and dates, then the grid, then the bars, so that no
// band hides a line or a bar.
void TfrmDayChart::PaintBars(TCanvas& c, const TRect& plot) {
    uint32_t mostMinutes = 0, mostBreaks = 0;
    for (int32_t day = lastDay_ - ShownDays + 1; day <= lastDay_; ++day) {
        const DayTotals t = TotalsOf(day);
        mostMinutes = std::max(mostMinutes, t.WorkedMinutes);
        mostBreaks = std::max({mostBreaks, t.BreaksTaken(), t.BreaksDue});
    }
    // Minutes on the left scale, breaks on the right, both in four steps.
    const uint32_t minutesTop = ScaleTop(mostMinutes, 60 * GridLines), breaksTop = ScaleTop(mostBreaks, GridLines);
    const auto s = [this](int v) { return pbxChart.ScaleValue(v); };
    // Kept as a fraction so that rounding does not add up over the days: at 17.6 pixels the edges
    // fall at 0, 18, 35 and 53, and one day's right edge is the next one's left.
    const double group = plot.Width() / static_cast<double>(ShownDays);
    // ScaleTop gives at least 240 minutes and 4 breaks, so top is not 0 even when nothing was
    // recorded. If the most is 300 minutes, top is 480, and 300 stands 150 pixels high in a plot
    // of 240.
    auto height = [&](uint32_t value, uint32_t top) {
        return static_cast<int>(std::lround(static_cast<double>(value) * plot.Height() / top));
    };
    c.Font = TFont("Tahoma", -11, clGray);
    c.Brush.Style = TBrushStyle::Clear;
    for (int32_t i = 0; i < ShownDays; ++i) {
        const int32_t day = lastDay_ - ShownDays + 1 + i;
        const int left = plot.left + static_cast<int>(std::lround(i * group));
        const int right = plot.left + static_cast<int>(std::lround((i + 1) * group));
        if (Weekday(day) >= 5) {
            c.Brush.Color = WeekendColor;
            c.FillRect({left, plot.top, right, plot.bottom});
        }
        const std::string date = IntToStr(DecodeDateTime(day).day);
        c.Brush.Style = TBrushStyle::Clear;
        c.TextOut((left + right - c.TextWidth(date)) / 2, plot.bottom + s(3), date);
    }
    for (int line = 0; line <= GridLines; ++line) {
        // Multiplying before dividing puts the last line exactly on plot.top, whatever the plot's
        // height.
        const int y = plot.bottom - line * plot.Height() / GridLines;
        c.Pen.Color = line == 0 ? clGray : GridColor;
        c.MoveTo(plot.left, y);
        c.LineTo(plot.right, y);
        // Both tops are multiples of GridLines, so these divisions leave no remainder: 480 gives
        // 0, 120, 240, 360 and 480.
        const std::string minutes = IntToStr(minutesTop / GridLines * line), breaks = IntToStr(breaksTop / GridLines * line);
        const int textTop = y - c.TextHeight(minutes) / 2;
        c.TextOut(plot.left - s(4) - c.TextWidth(minutes), textTop, minutes);
        c.TextOut(plot.right + s(4), textTop, breaks);
    }
    c.Brush.Style = TBrushStyle::Solid;
    for (int32_t i = 0; i < ShownDays; ++i) {
        const DayTotals t = TotalsOf(lastDay_ - ShownDays + 1 + i);
        const int left = plot.left + static_cast<int>(std::lround(i * group)) + s(2);
        // Half for the minutes and a quarter for each count of breaks, cut to whole pixels so that
        // the three stay within the group: 17.6 less 4 gives 6, 3 and 3.
        const int wide = static_cast<int>((group - s(4)) / 2), narrow = static_cast<int>((group - s(4)) / 4);
        c.Brush.Color = WorkedColor;
        c.FillRect({left, plot.bottom - height(t.WorkedMinutes, minutesTop), left + wide, plot.bottom});
        c.Brush.Color = TakenColor;
        c.FillRect({left + wide, plot.bottom - height(t.BreaksTaken(), breaksTop), left + wide + narrow, plot.bottom});
        c.Brush.Color = DueColor;
        c.FillRect({left + wide + narrow, plot.bottom - height(t.BreaksDue, breaksTop), left + wide + 2 * narrow,
                    plot.bottom});
    }
}
