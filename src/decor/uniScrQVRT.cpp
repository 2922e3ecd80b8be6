/*
 * Covers the monitors with black and moves a title across the primary one until a key, a click or
 * a pointer movement closes it all. Each timer tick shifts and recolours the title; when it has
 * left the screen it re-enters at a new height, the coloured lines are redrawn around it and a tip
 * is written. The covers of the other monitors pass their mouse input to the main window, whose
 * closing also closes them. Title colour, direction and pointer start are globals filled in
 * FormCreate.
 */
#include "uniScrQVRT.h"

#include <cstdlib>

#include "settings/uniSetup.h"

int16_t TitleColor[3] = {};
int16_t TitleColorStep[3] = {};
bool MovingRight = false;
TPoint StartCursorPos;
TfrmScrQVRT* frmScrQVRT = nullptr;
TfrmScrCover* frmScrCover = nullptr;

namespace {
constexpr int TitleStep = 50;
// Slack in pixels on each axis, because Windows can send a mouse move without the mouse having
// moved.
constexpr int CursorTolerance = 2;
}  // namespace

TfrmScrQVRT::TfrmScrQVRT() : TForm("frmScrQVRT") {
    SetBorderStyle(bsNone);
    SetColor(clBlack);
    SetKeyPreview(true);
    SetTakeKeyboardOnShow(true);
    TFont title("隶书", -32, clWhite);
    title.SetCharset(GB2312_CHARSET);
    Label1.Font() = title;
    Label1.SetColor(clBlack);
    Label1.SetCaption("欢迎使用Quorvel");
    OnCreate = Bind(this, &TfrmScrQVRT::FormCreate);
    OnPaint = Bind(this, &TfrmScrQVRT::FormPaint);
    OnMouseDown = Bind(this, &TfrmScrQVRT::FormMouseDown);
    OnMouseMove = Bind(this, &TfrmScrQVRT::FormMouseMove);
    OnKeyDown = Bind(this, &TfrmScrQVRT::FormKeyDown);
    OnClose = Bind(this, &TfrmScrQVRT::FormClose);
    // Copies the handler, so OnMouseDown must be assigned before this line.
    Label1.OnMouseDown = OnMouseDown;
    // A movement over the title counts as one over the window.
    Label1.OnMouseMove = [this](TObject* sender, TShiftState shift, int x, int y) {
        FormMouseMove(sender, shift, x + Label1.Left(), y + Label1.Top());
    };
    Timer1.SetOnTimer(Bind(this, &TfrmScrQVRT::Timer1Timer));
}

void TfrmScrQVRT::CreateParams(TCreateParams& params) {
    TForm::CreateParams(params);
    params.ExStyle |= WS_EX_TOPMOST;
    params.WndParent = os().GetDesktopWindow();
}

// The screensaver covers the primary monitor, and a black cover each other one.
void TfrmScrQVRT::FormCreate(TObject*) {
    SetBounds(0, 0, Screen->Width(), Screen->Height());
    SetWindowState(wsMaximized);
    for (TfrmScrCover* cover : CoverOtherMonitors(frmScrCover)) cover->Show();
    Application->Randomize();
    const int increment = frmSetup->ScreenFontIncrement();
    Label1.Font().SetSize(Label1.Font().Size() + increment);
    Canvas().Font.SetSize(10 + increment);
    MovingRight = Application->Random(2) == 0;
    for (int i = 0; i < 3; ++i) {
        TitleColor[i] = static_cast<int16_t>(Application->Random(256));
        // The 5 lasts only until the value is first at 50 or below, or at 255 or above; from then
        // on the timer steps by 3 either way.
        TitleColorStep[i] = 5;
    }
    Label1.SetLeft(Application->Random(Width()));
    Label1.SetTop(Application->Random(Height() - Label1.Height()));
    StartCursorPos = os().GetCursorPos();
}

void TfrmScrQVRT::FormPaint(TObject*) {
    // At 1024 pixels of width a is 11 and n falls in 12 to 22; at 1920 a is 20 and n falls in 21
    // to 40.
    const auto a = static_cast<uint8_t>(Screen->Width() / 1024.0 * 11);
    const auto n = static_cast<uint8_t>(a + Application->Random(a) + 1);
    TCanvas& c = Canvas();
    c.Pen.Width = 1;
    for (int i = 0; i < n; ++i) {
        const int r = Application->Random(156), g = Application->Random(156), b = Application->Random(156);
        c.Pen.Color = RGB(r, g, b);
        const int x = Application->Random(Width());
        // The lines leave the title's band free.
        c.MoveTo(x, 0);
        c.LineTo(x, Label1.Top());
        c.MoveTo(x, Label1.Top() + Label1.Height());
        c.LineTo(x, Height());
    }
}

void TfrmScrQVRT::Timer1Timer(TObject*) {
    Label1.SetLeft(Label1.Left() + (MovingRight ? TitleStep : -TitleStep));
    for (int i = 0; i < 3; ++i) {
        TitleColor[i] = static_cast<int16_t>(TitleColor[i] + TitleColorStep[i]);
        if (TitleColor[i] >= 255)
            TitleColorStep[i] = -3;
        else if (TitleColor[i] <= 50)
            TitleColorStep[i] = 3;
    }
    Label1.Font().SetColor(RGB(TitleColor[0], TitleColor[1], TitleColor[2]));
    bool wrapped = false;
    if (MovingRight && Label1.Left() >= Width()) {
        Label1.SetLeft(-Label1.Width());
        wrapped = true;
    } else if (!MovingRight && Label1.Left() <= -Label1.Width()) {
        Label1.SetLeft(Width());
        wrapped = true;
    }
    // Between wraps the tick ends here, without new lines or a new tip.
    if (!wrapped) return;
    Label1.SetTop(Application->Random(Height() - Label1.Height()));
    // Repaint comes first: it draws the lines for the new title band, and after DrawTip it would
    // wipe the tip.
    Repaint();
    DrawTip();
}

std::string TfrmScrQVRT::RandomTip() {
    static const char* const tips[] = {
        "智能计算休息周期，功能强大。", "灵活的休息模式可供选择，满足不同需求。", "界面丰富且简洁易用。",
        "更方便的电源管理，节能环保！", "更丰富的屏保管理功能！", "绿色软件，无需安装。",
        "绿色和健康是软件的主基调。", "Quorvel软件 - 打造优秀的软件产品！", "Quorvel软件由Quorvel开发组制作。"};
    const TComboBox& actions = frmSetup->cbbHotKeyAction;
    // Values 0 to 8 pick a fixed tip, higher ones a hot key action drawn afresh below. With 6
    // actions k runs from 0 to 14. With none it stays below 9, so no item of an empty list is
    // asked for.
    const auto k = static_cast<uint8_t>(Application->Random(actions.ItemCount() + 9));
    if (k < 9) return tips[k];
    return "小提示：快捷键 " + actions.Items()[static_cast<size_t>(Application->Random(actions.ItemCount()))];
}

void TfrmScrQVRT::DrawTip() {
    TCanvas& c = Canvas();
    const int r = Application->Random(256), g = Application->Random(256), b = Application->Random(256);
    c.Font.SetColor(RGB(r, g, b));
    const std::string tip = RandomTip();
    const int y = Application->Random(Height() - c.TextHeight(tip));
    const int x = Application->Random(Width() - c.TextWidth(tip));
    c.Brush.Style = TBrushStyle::Clear;
    c.TextOut(x, y, tip);
}

void TfrmScrQVRT::FormMouseDown(TObject*, TMouseButton, TShiftState, int, int) { Close(); }

// Compares with the start position, not the last one, so slow drift adds up: from x 500, 502 still
// repaints and 503 closes. The start is in screen coordinates; x and y match them because the
// borderless window begins at (0, 0).
void TfrmScrQVRT::FormMouseMove(TObject*, TShiftState, int x, int y) {
    if (std::abs(x - StartCursorPos.x) <= CursorTolerance && std::abs(y - StartCursorPos.y) <= CursorTolerance)
        Repaint();
    else
        Close();
}

void TfrmScrQVRT::FormKeyDown(TObject*, uint16_t&, TShiftState) { Close(); }

void TfrmScrQVRT::FormClose(TObject*, TCloseAction& action) {
    CloseCovers<TfrmScrCover>();
    action = caFree;
}

// Monitors were plugged in, removed or changed while the screensaver runs.
bool TfrmScrQVRT::HandleMessage(TMessage& m) {
    if (m.Msg == wm::DisplayChange && !Released())
        for (TfrmScrCover* cover : CoverOtherMonitors(frmScrCover)) cover->Show();
    return TForm::HandleMessage(m);
}

// ---------------------------------------------------------------- the covers of the other monitors

TfrmScrCover::TfrmScrCover() : TMonitorCover("frmScrCover") {
    SetColor(clBlack);
    OnMouseDown = Bind(this, &TfrmScrCover::FormMouseDown);
    OnMouseMove = Bind(this, &TfrmScrCover::FormMouseMove);
}

void TfrmScrCover::FormMouseDown(TObject*, TMouseButton, TShiftState, int, int) {
    if (frmScrQVRT) frmScrQVRT->Close();
}

// A movement here is one of the pointer on the screen: the screensaver measures it from its start.
void TfrmScrCover::FormMouseMove(TObject* sender, TShiftState shift, int x, int y) {
    // A cover at Left 1920 reports x 100 as 2020, the screen coordinate the start was stored in,
    // so a pointer resting on this monitor doesn't end the screensaver.
    if (frmScrQVRT)
        frmScrQVRT->FormMouseMove(sender, shift, x + Left() - frmScrQVRT->Left(), y + Top() - frmScrQVRT->Top());
}
