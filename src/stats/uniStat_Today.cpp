// The statistics window's today: the strip of the day under the history list, and the day's totals.
#include <algorithm>

#include "app/unitFrmMain.h"
#include "stats/DayBook.h"
#include "toolkit/Layout.h"
#include "toolkit/SysUtils.h"
#include "uniStat.h"

namespace {

// The strip lies under the list, as wide as it; its bar on top, the hour scale below. Sizes in
// 96-DPI pixels, grown with the window's scale.
constexpr int StripTop = 481, BarHeight = 20, ScaleTick = 4, StripHeight = 40;
// The room between two hour labels.
constexpr int LabelGap = 8;
// The totals: three rows in the columns of the figures above.
constexpr int TotalsTop = 529, TotalsRow = 24;
// The window grows by the strip and its totals.
constexpr int TodayHeight = 100;

TColor SegmentColor(SegmentKind kind) {
    switch (kind) {
        case SegmentKind::Working: return RGB(120, 200, 120);
        case SegmentKind::HeldBack: return RGB(230, 215, 80);
        case SegmentKind::Idle: return RGB(215, 215, 215);
        case SegmentKind::Countdown: return RGB(255, 170, 40);
        case SegmentKind::ScheduledBreak: return RGB(50, 110, 220);
        case SegmentKind::ManualBreak: return RGB(160, 80, 200);
        case SegmentKind::ScreenSaver: return RGB(60, 190, 200);
        case SegmentKind::DisplayOff: return RGB(100, 100, 100);
        case SegmentKind::Suspended: return RGB(30, 30, 50);
    }
    return clBlack;
}

std::string ClockText(TDateTime clock) { return DropSeconds(TimeToStr(clock)); }

std::string SegmentText(const DaySegment& s) {
    const std::string kind = s.Kind == SegmentKind::Working ? "工作" : ActivityKindText(s.EventKind);
    return kind + ": " + ClockText(TickToClock(s.StartTick)) + " 至 " + ClockText(TickToClock(s.EndTick)) + ", 约" +
           DropSeconds(DurationToStr(TicksToDateTime(s.EndTick - s.StartTick)));
}

}  // namespace

void TfrmStat::PlaceToday() {
    PlaceButton(btnDayRecords, 392, 184, 81, 25, "每日记录...");
    pbxDayStrip.SetBounds(Memo1.Left(), StripTop, Memo1.Width(), StripHeight);
    pbxDayStrip.Font() = TFont("Tahoma", -11, clWindowText);
    PlaceFigure(Label7, lblTodayBreaks, 64, 176, TotalsTop, "今日休息次数：", "0");
    PlaceFigure(Label8, lblTodayBreakMins, 312, 456, TotalsTop, "今日休息分钟：", "0");
    PlaceFigure(Label9, lblTodayExtensions, 64, 176, TotalsTop + TotalsRow, "申请延长次数：", "0");
    PlaceFigure(Label10, lblTodayPostponements, 312, 456, TotalsTop + TotalsRow, "推迟休息次数：", "0");
    PlaceFigure(Label11, lblTodayIdleMins, 64, 176, TotalsTop + 2 * TotalsRow, "今日空闲分钟：", "0");
    PlaceFigure(Label12, lblTodayLongestStretch, 312, 456, TotalsTop + 2 * TotalsRow, "最长连续工作：", "0:00");
    SetClientSize(ClientWidth(), ClientHeight() + TodayHeight);
    btnDayRecords.OnClick = Bind(this, &TfrmStat::btnDayRecordsClick);
    pbxDayStrip.OnPaint = Bind(this, &TfrmStat::pbxDayStripPaint);
    pbxDayStrip.OnMouseMove = Bind(this, &TfrmStat::pbxDayStripMouseMove);
    pbxDayStrip.OnMouseLeave = Bind(this, &TfrmStat::pbxDayStripMouseLeave);
}

void TfrmStat::RefreshToday() {
    const DayTimeline timeline = RunTimeline();
    startTick_ = timeline.Tick(0);
    now_ = timeline.Now();
    nowClock_ = os().Now();
    axisFrom_ = TodayStart(timeline);
    nextBreak_ = frmMain->BreakStage == CycleStage::Working ? timeline.Offset(frmMain->BreakDueTick()) : -1;
    // A day of a minute at least, so that the first moments of a run have room.
    axisTo_ = std::max({now_, nextBreak_, axisFrom_ + 60000});
    segments_ = timeline.Segments(axisFrom_, now_);
    LayOutStrip();

    const DayTotals t = timeline.Totals(axisFrom_, now_);
    lblTodayBreaks.SetCaption(IntToStr(t.BreaksTaken()) + " (计划内 " + IntToStr(t.ScheduledBreaks) + " / 立即 " +
                              IntToStr(t.ManualBreaks) + ")");
    lblTodayBreakMins.SetCaption(IntToStr(t.BreakMinutes));
    lblTodayExtensions.SetCaption(IntToStr(t.Extensions));
    lblTodayPostponements.SetCaption(IntToStr(t.Postponements));
    lblTodayIdleMins.SetCaption(IntToStr(t.IdleMinutes));
    lblTodayLongestStretch.SetCaption(HoursAndMinutes(t.LongestStretch));
    pbxDayStrip.Invalidate();
}

int TfrmStat::StripX(int64_t offset) const {
    const int64_t span = axisTo_ - axisFrom_;
    return static_cast<int>((std::clamp(offset, axisFrom_, axisTo_) - axisFrom_) * pbxDayStrip.Width() / span);
}

void TfrmStat::LayOutStrip() {
    // Later segments cover earlier ones where they share a column; a short one still takes two.
    const int width = pbxDayStrip.Width();
    pixels_.assign(static_cast<size_t>(width), -1);
    for (size_t i = 0; i < segments_.size(); ++i) {
        const int left = StripX(static_cast<uint32_t>(segments_[i].StartTick - startTick_));
        const int right = std::min(width, std::max(StripX(static_cast<uint32_t>(segments_[i].EndTick - startTick_)), left + 2));
        std::fill(pixels_.begin() + left, pixels_.begin() + right, static_cast<int>(i));
    }
}

void TfrmStat::pbxDayStripPaint(TObject*) {
    TCanvas& c = pbxDayStrip.Canvas();
    const int width = pbxDayStrip.Width(), barHeight = pbxDayStrip.ScaleValue(BarHeight);
    const int s1 = pbxDayStrip.ScaleValue(1), s4 = pbxDayStrip.ScaleValue(4);
    // The time still to come before the next break stays blank.
    c.Brush.Color = clWhite;
    c.FillRect({0, 0, width, barHeight});
    auto color = [&](int x) { return pixels_[x] < 0 ? clWhite : SegmentColor(segments_[pixels_[x]].Kind); };
    for (int x = 0, end = 0; x < width; x = end) {
        for (end = x + 1; end < width && color(end) == color(x);) ++end;
        c.Brush.Color = color(x);
        if (pixels_[x] >= 0) c.FillRect({x, 0, end, barHeight});
    }
    c.Pen.Color = clGray;
    c.Pen.Width = s1;
    c.Brush.Style = TBrushStyle::Clear;
    c.Rectangle(0, 0, width, barHeight);
    c.Brush.Style = TBrushStyle::Solid;
    const int now = std::min(StripX(now_), width - 1);
    c.Pen.Color = clBlack;
    c.MoveTo(now, 0);
    c.LineTo(now, barHeight);
    if (nextBreak_ >= 0) {
        const int mark = std::min(StripX(nextBreak_), width - 2);
        c.Brush.Color = clRed;
        c.FillRect({mark - s1, 0, mark + 2 * s1, barHeight});
        c.FillRect({mark - s4, 0, mark + s4 + s1, s4});
    }
    PaintHourScale(c, barHeight);
}

void TfrmStat::PaintHourScale(TCanvas& c, int top) {
    // Ticks at whole steps of the clock, as close as the labels allow; a label that would run into
    // the one before it (the first, kept inside the strip) is left out.
    static constexpr int Steps[] = {1, 2, 5, 10, 15, 30, 60, 120, 180, 240, 360, 720};
    const int width = pbxDayStrip.Width(), tick = pbxDayStrip.ScaleValue(ScaleTick);
    const int gap = pbxDayStrip.ScaleValue(LabelGap);
    const double pixelsPerMinute = 60000.0 * width / static_cast<double>(axisTo_ - axisFrom_);
    const int labelWidth = c.TextWidth(ClockText(0.5)) + gap;  // the widest: 12:00
    int step = Steps[std::size(Steps) - 1];
    for (int s : Steps)
        if (s * pixelsPerMinute >= labelWidth) {
            step = s;
            break;
        }
    const TDateTime fromClock = nowClock_ - static_cast<double>(now_ - axisFrom_) / DayMilliseconds;
    const int64_t firstMinute = (MillisecondsOfDay(fromClock) + 59999) / 60000;
    const int64_t firstTick = (firstMinute + step - 1) / step * step;  // minutes of the day
    const int64_t dayStart = axisFrom_ - MillisecondsOfDay(fromClock);  // the axis's midnight
    c.Pen.Color = clGray;
    c.Brush.Style = TBrushStyle::Clear;
    int freeFrom = 0;  // where the next label may begin
    for (int64_t minute = firstTick;; minute += step) {
        const int64_t at = dayStart + minute * 60000;
        if (at > axisTo_) break;
        const int x = StripX(at);
        c.MoveTo(x, top);
        c.LineTo(x, top + tick);
        const std::string label = ClockText(static_cast<double>(minute) / 1440);
        const int textWidth = c.TextWidth(label);
        const int textX = std::clamp(x - textWidth / 2, 0, width - textWidth);
        if (textX < freeFrom) continue;
        c.TextOut(textX, top + tick + pbxDayStrip.ScaleValue(1), label);
        freeFrom = textX + textWidth + gap;
    }
    c.Brush.Style = TBrushStyle::Solid;
}

std::string TfrmStat::StripHintAt(int x, int y) const {
    if (y < 0 || y >= pbxDayStrip.ScaleValue(BarHeight)) return "";
    if (nextBreak_ >= 0 && std::abs(x - StripX(nextBreak_)) <= pbxDayStrip.ScaleValue(4))
        return "下次计划休息时间：" + ClockText(frmMain->BreakDueTime());
    if (x < 0 || x >= static_cast<int>(pixels_.size()) || pixels_[x] < 0) return "";
    return SegmentText(segments_[pixels_[x]]);
}

void TfrmStat::pbxDayStripMouseMove(TObject*, TShiftState, int x, int y) { SetHintText(StripHintAt(x, y)); }

void TfrmStat::pbxDayStripMouseLeave(TObject*) { SetHintText(""); }
