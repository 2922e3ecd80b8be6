#include "uniStat.h"

#include <algorithm>
#include <cmath>

#include "app/unitFrmMain.h"
#include "stats/uniDayChart.h"
#include "toolkit/Layout.h"
#include "toolkit/SysUtils.h"

TfrmStat* frmStat = nullptr;

void PlaceFigure(TLabel& caption, TLabel& value, int left, int valueLeft, int top, const std::string& text,
                 const std::string& initial) {
    caption.Font() = TFont("Tahoma", -13);
    value.Font() = TFont("Tahoma", -13, clGreen);
    PlaceLabel(caption, left, top, text);
    PlaceLabel(value, valueLeft, top, initial);
}

namespace {

// The history list's design height, and the least it gives up to a small screen: a few lines.
constexpr int ListHeight = 257, LeastListHeight = 97;

std::string DaysAndTime(TDateTime duration) {
    return IntToStr(WholeDays(duration)) + "天 " + DropSeconds(DurationToStr(duration));
}
}  // namespace

int WholeDays(TDateTime duration) { return static_cast<int>(std::floor(duration)); }

TfrmStat::TfrmStat() : TForm("frmStat") {
    SetCaption("休息统计(参考)");
    SetBorderStyle(bsDialog);
    SetPosition(poScreenCenter);
    SetKeyPreview(true);
    Font() = TFont("Tahoma", -11);
    SetClientSize(626, 519);
    PlaceFigure(Label14, lblPCStart, 64, 176, 40, "开机时间：", "0:00:00");
    PlaceFigure(Label15, lblPCTimeUsed, 312, 456, 40, "开机运行总时间：", "0:00:00");
    PlaceFigure(Label1, lblAppStartTime, 64, 176, 72, "程序启动时间：", "0:00:00");
    PlaceFigure(Label5, lblAppTimeUsed, 312, 456, 72, "程序运行总时间：", "0:00:00");
    PlaceFigure(Label4, lblScheduleBreakPrev, 64, 176, 104, "上次休息时间：", "0:00:00");
    PlaceFigure(Label3, lblScheduleBreakNext, 312, 456, 104, "下次计划休息时间：", "0:00:00");
    PlaceFigure(Label2, lblBreakCount, 64, 176, 136, "总休息次数：", "0");
    // The Chinese texts of the list and its heading in "宋体": many systems draw Chinese in a
    // small or bold "Tahoma" badly.
    Label6.Font() = TFont("宋体", -12, clWindowText, fsBold);
    PlaceLabel(Label6, 64, 184, "历史记录：");
    PlaceButton(btnRefresh, 480, 184, 75, 25, "刷新");
    Memo1.Font() = TFont("宋体", -12);
    Memo1.SetBounds(64, 216, 497, ListHeight);
    Memo1.SetReadOnly(true);
    PlaceToday();
    OnCreate = Bind(this, &TfrmStat::FormCreate);
    OnScaleChanged = Bind(this, &TfrmStat::FormScaleChanged);
    OnShow = Bind(this, &TfrmStat::FormShow);
    OnKeyDown = Bind(this, &TfrmStat::FormKeyDown);
    OnClose = Bind(this, &TfrmStat::FormClose);
    btnRefresh.OnClick = Bind(this, &TfrmStat::btnRefreshClick);
    RefreshTimer.SetOnTimer(Bind(this, &TfrmStat::RefreshTimerTimer));
}

void TfrmStat::FormCreate(TObject*) { FitWorkArea(); }

// Moved to a monitor of another scale: the window fits that monitor's work area.
void TfrmStat::FormScaleChanged(TObject*) {
    if (!Visible()) return;
    FitWorkArea();
    KeepWithin(MonitorWorkArea());
}

// On a screen too small for the window at its scale (1920 × 1080 at 200 %), the history list gives
// up the height the window lacks, down to a few lines: it scrolls, and what lies under it moves up.
void TfrmStat::FitWorkArea() {
    const int available = MonitorWorkArea().Height() - (Height() - ClientHeight());
    const int full = ScaleValue(ListHeight);
    const int wanted = ClientHeight() + full - Memo1.Height();
    const int list = std::clamp(full - (wanted - available), std::min(ScaleValue(LeastListHeight), full), full);
    const int delta = list - Memo1.Height();
    if (delta == 0) return;
    const int below = Memo1.Top() + Memo1.Height();
    for (TControl* c : Controls())
        if (c->Top() >= below) c->SetTop(c->Top() + delta);
    Memo1.SetHeight(list);
    SetClientSize(ClientWidth(), ClientHeight() + delta);
}

// The computer's and the program's times from the 64-bit tick count, which does not wrap after
// 49.7 days as the 32-bit one does.
void TfrmStat::RefreshFigures() {
    const uint64_t t = os().GetTickCount64();
    const TDateTime now = os().Now();
    const auto& history = frmMain->History;
    const TDateTime up = TicksToDateTime(t), running = TicksToDateTime(t - frmMain->ProgramStartTick64);
    lblPCTimeUsed.SetCaption(DaysAndTime(up));
    lblPCStart.SetCaption(DropSeconds(DateTimeToStr(now - up)));
    lblAppStartTime.SetCaption(DropSeconds(DateTimeToStr(now - running)));
    lblAppTimeUsed.SetCaption(DaysAndTime(running));
    lblBreakCount.SetCaption(IntToStr(static_cast<uint8_t>(frmMain->CycleNumber - 1)));
    // The cycle before the current one ended with the last completed break.
    const int event = history.size() >= 2 ? FindLastEvent(history[history.size() - 2], ActivityKind::AnyBreak) : -1;
    if (frmMain->CycleNumber == 1 || event < 0)
        lblScheduleBreakPrev.SetCaption("无");
    else
        lblScheduleBreakPrev.SetCaption(DropSeconds(
            DateTimeToStr(TickToClock(history[history.size() - 2][static_cast<size_t>(event)].StartTick))));
    lblScheduleBreakNext.SetCaption(DropSeconds(TimeToStr(frmMain->BreakDueTime())));
}

void TfrmStat::FillHistory() {
    Memo1.Clear();
    for (const ActivityCycle& cycle : frmMain->History)
        for (const ActivityEvent& e : cycle) frmMain->AppendHistoryLine(e.Kind, e.StartTick, e.EndTick, e.Value);
    Memo1.ScrollToBottom();
}

void TfrmStat::FormShow(TObject*) {
    RefreshFigures();
    FillHistory();
    RefreshToday();
    RefreshTimer.SetEnabled(true);
}

void TfrmStat::FormKeyDown(TObject*, uint16_t& key, TShiftState) {
    if (key == VK_ESCAPE) Close();
}

void TfrmStat::FormClose(TObject*, TCloseAction& action) {
    RefreshTimer.SetEnabled(false);
    action = caFree;
}

void TfrmStat::RefreshTimerTimer(TObject*) {
    RefreshFigures();
    RefreshToday();
}

void TfrmStat::btnRefreshClick(TObject*) {
    RefreshFigures();
    FillHistory();
    RefreshToday();
}

void TfrmStat::btnDayRecordsClick(TObject*) { Application->ShowSingleForm(frmDayChart, "frmDayChart"); }
