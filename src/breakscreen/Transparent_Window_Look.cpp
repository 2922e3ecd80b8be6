// The break window's look: fourteen backgrounds, the fade-in and the slogan line.
#include <algorithm>
#include <cmath>

#include "Transparent_Window.h"
#include "settings/uniSetup.h"
#include "toolkit/SysUtils.h"

namespace {
// The values are the item indexes of cbbBreakInterface. Their order matters: the first two are
// plain colours, and FormPaint treats everything from Raster on as a pattern to be drawn.
enum Background { Black = 0, PlainColour = 1, Raster, Blinds, CentreLight, Mesh, Grid, OneWave, ManyWaves, Bubbles };
// Values 10 to 13 are lights from the left, right, top and bottom, in the order of the origins in
// DrawSpotlight.
constexpr int SpotlightFirst = 10, LastBackground = 13;
}  // namespace

void TTWForm::ChooseBackground() {
    // A random draw changes the selection in the settings box itself. With fourteen items
    // Random(13) gives 0 to 12.
    TComboBox& choice = frmSetup->cbbBreakInterface;
    // The last background (light from the bottom) is never drawn at random.
    if (frmSetup->cbxRandomInterface.Checked()) choice.SetItemIndex(Application->Random(choice.ItemCount() - 1));
    background_ = choice.ItemIndex();
    // A plain colour is set once, here, so that the random one does not change with each paint.
    // Patterns wait for FormPaint.
    if (background_ == Black || background_ == PlainColour) SetBreakInterface();
}

TColor TTWForm::DarkRandomColor() {
    // Drawn one after another in a declaration, which fixes their order; as arguments of one call
    // their order would be open in C++. Each channel is 0 to 74, dark enough for a break.
    const int r = Application->Random(75), g = Application->Random(75), b = Application->Random(75);
    return RGB(r, g, b);
}

void TTWForm::SetBreakInterface() {
    switch (background_) {
        case Black: SetColor(clBlack); break;
        case PlainColour: {
            const int r = Application->Random(50), g = Application->Random(50), b = Application->Random(50);
            SetColor(RGB(r, g, b));
            break;
        }
        default: DrawPattern(*this); break;
    }
}

// The shades call this too, so every monitor gets the same kind of pattern, drawn anew to its own
// size. For the plain colours it draws nothing, as a shade has its colour from FollowShades.
void TTWForm::DrawPattern(TForm& on) {
    switch (background_) {
        case Raster: DrawColorRaster(on); break;
        case Blinds: DrawBlinds(on); break;
        case CentreLight: DrawSpotlight(on, 4); break;
        case Mesh: DrawDiagonalMesh(on); break;
        case Grid: DrawSquareGrid(on); break;
        case OneWave: DrawWaves(on, 1); break;
        case ManyWaves: DrawWaves(on, 3); break;
        case Bubbles: DrawBubbles(on); break;
        default:
            // The check keeps the index into the origins within 0 to 3; background 12, for
            // example, becomes origin 2, the top.
            if (background_ >= SpotlightFirst && background_ <= LastBackground)
                DrawSpotlight(on, background_ - SpotlightFirst);
            break;
    }
}

void TTWForm::FormPaint(TObject*) {
    // The pattern comes first, as it would otherwise run across the message. It is random, so each
    // paint gives a different picture.
    if (background_ >= Raster) SetBreakInterface();
    // Once the countdown is over the message stays, whatever passes over the window.
    if (countdownOver_) DrawMessage("结束休息,点击返回！");
}

namespace {
void Line(TCanvas& c, int x1, int y1, int x2, int y2) {
    c.MoveTo(x1, y1);
    c.LineTo(x2, y2);
}
}  // namespace

void TTWForm::DrawColorRaster(TForm& on) {
    Application->Randomize();
    TCanvas& c = on.Canvas();
    c.Pen.Width = on.ScaleValue(1);
    // At 100 % the lines stand at 2, 10, 18 and so on, each in a colour of its own; DrawBlinds
    // uses one colour for all.
    for (int x = on.ScaleValue(2); x < on.Width(); x += on.ScaleValue(8)) {
        const int r = Application->Random(255), g = Application->Random(255), b = Application->Random(255);
        c.Pen.Color = RGB(r, g, b);
        Line(c, x, 0, x, on.Height());
    }
}

void TTWForm::DrawBlinds(TForm& on) {
    Application->Randomize();
    TCanvas& c = on.Canvas();
    c.Pen.Width = on.ScaleValue(1);
    c.Pen.Color = DarkRandomColor();
    for (int y = on.ScaleValue(2); y < on.Height(); y += on.ScaleValue(8)) Line(c, 0, y, on.Width(), y);
}

void TTWForm::DrawSpotlight(TForm& on, int origin) {
    Application->Randomize();
    TCanvas& c = on.Canvas();
    c.Brush.Style = TBrushStyle::Clear;
    const int W = on.Width(), H = on.Height();
    const int edge = on.ScaleValue(10);
    // The order is fixed by the callers: left, right, top, bottom, and the centre as index 4.
    const TPoint origins[] = {{edge, H / 2}, {W - edge, H / 2}, {W / 2, edge}, {W / 2, H - edge}, {W / 2, H / 2}};
    c.Pen.Width = on.ScaleValue(1);
    c.Pen.Color = DarkRandomColor();
    DrawRays(on, origins[origin].x, origins[origin].y, on.ScaleValue(16), on.ScaleValue(18));
}

void TTWForm::DrawRays(TForm& on, int x, int y, int xStep, int yStep) {
    TCanvas& c = on.Canvas();
    const int W = on.Width(), H = on.Height();
    // The rays end at even steps along the four edges, not at even angles. On 1920 by 1080 at 100
    // % that is 121 ends on the top and bottom edges and 61 on the left and right.
    for (int tx = 0; tx <= W; tx += xStep) {
        Line(c, x, y, tx, 0);
        Line(c, x, y, tx, H);
    }
    for (int ty = 0; ty <= H; ty += yStep) {
        Line(c, x, y, 0, ty);
        Line(c, x, y, W, ty);
    }
}

void TTWForm::DrawDiagonalMesh(TForm& on) {
    Application->Randomize();
    TCanvas& c = on.Canvas();
    const int W = on.Width();
    c.Pen.Width = on.ScaleValue(1);
    c.Pen.Color = DarkRandomColor();
    // A lattice at 45 degrees over a square of side W anchored at the top left.
    for (int s = 0; s <= W; s += on.ScaleValue(10)) {
        // The first two lines fall to the right, on either side of the main diagonal, and the last
        // two to the left, on either side of the other. With W = 1920 and s = 100 the first runs
        // from (100, 0) to (1920, 1820).
        Line(c, s, 0, W, W - s);
        Line(c, 0, s, W - s, W);
        Line(c, W - s, 0, 0, W - s);
        Line(c, W, s, s, W);
    }
}

void TTWForm::DrawSquareGrid(TForm& on) {
    Application->Randomize();
    TCanvas& c = on.Canvas();
    const int W = on.Width(), H = on.Height();
    c.Pen.Width = on.ScaleValue(1);
    c.Pen.Color = DarkRandomColor();
    for (int s = on.ScaleValue(2); s <= W; s += on.ScaleValue(8)) {
        Line(c, s, 0, s, H);
        // One loop serves both directions; on 1920 by 1080 at 100 % the upright lines go on to
        // 1914 while the level ones stop at 1074.
        if (s <= H) Line(c, 0, s, W, s);
    }
}

void TTWForm::DrawWaves(TForm& on, int sources) {
    Application->Randomize();
    TCanvas& c = on.Canvas();
    c.Brush.Style = TBrushStyle::Clear;
    c.Pen.Width = on.ScaleValue(1);
    for (int i = 1; i <= sources; ++i) {
        // Each further source is brighter and wider spaced: the channels are 15 to 44, 15 to 74
        // and 15 to 104, and the rings 8, 32 and 72 apart at 100 %.
        const int m = 30 * i;
        const int r = Application->Random(m) + 15, g = Application->Random(m) + 15, b = Application->Random(m) + 15;
        c.Pen.Color = RGB(r, g, b);
        const int x = Application->Random(on.Width());
        const int y = Application->Random(on.Height());
        DrawRipples(on, x, y, on.ScaleValue(8 * i * i));
    }
}

void TTWForm::DrawRipples(TForm& on, int x, int y, int step) {
    TCanvas& c = on.Canvas();
    // The distances to the farther sides, so reach is the way to the farthest corner and the rings
    // fill the whole form. From (500, 300) on 1920 by 1080 they are 1420 and 780, which makes
    // 1620.
    const double dx = std::max(x, on.Width() - x), dy = std::max(y, on.Height() - y);
    const int reach = static_cast<int>(Round(std::sqrt(dx * dx + dy * dy)));
    for (int r = on.ScaleValue(2); r <= reach; r += step) c.Ellipse(x - r, y - r, x + r, y + r);
}

void TTWForm::DrawBubbles(TForm& on) {
    Application->Randomize();
    TCanvas& c = on.Canvas();
    c.Brush.Style = TBrushStyle::Clear;
    c.Pen.Width = on.ScaleValue(1);
    for (int i = 0; i < 160; ++i) {
        c.Pen.Color = DarkRandomColor();
        const int x = Application->Random(on.Width());
        const int y = Application->Random(on.Height());
        // The radius is 6 to 45 at 100 %, scaled after the draw. Centres may lie near an edge, so
        // some bubbles are cut off.
        const int r = on.ScaleValue(Application->Random(40) + 6);
        c.Ellipse(x - r, y - r, x + r, y + r);
    }
}

void TTWForm::CreateAnimateTimerTimer(TObject*) {
    const int step = 37 - frmSetup->UpdFadeInStep.Position();
    // Stops before a step would pass the chosen opacity, which also keeps the cast below in range.
    // With step 10 and a target of 200 the opacity goes 1, 11, up to 191 and ends there.
    if (frmSetup->updTransparency.Position() - step < AlphaBlendValue()) {
        FadeInFinished();
        return;
    }
    SetAlphaBlendValue(static_cast<uint8_t>(AlphaBlendValue() + step));
    FollowShades();
    if (frmSetup->cbxUseMoiseEffect.Checked()) {
        // Steps of random length: the fade comes in waves.
        Application->Randomize();
        // With speed 100 and strength 50 the next step comes after 51 to 100 ms.
        CreateAnimateTimer.SetInterval(static_cast<uint32_t>(151 - frmSetup->updFadeInSpeed.Position() +
                                                             Application->Random(frmSetup->updMoiseStrenth.Position())));
    }
}

void TTWForm::PlaceSlogan() {
    const std::vector<std::string>& lines = frmSetup->cbbSlogan.Items();
    // The font and the text come before CentreSlogan, which works from the size of the label. An
    // empty list gives an empty text and no random index.
    lblSlogan.Font() = frmSetup->FontDialog1.Font();
    lblSlogan.SetCaption(lines.empty() ? std::string() : lines[static_cast<size_t>(Application->Random(
                                                             static_cast<int>(lines.size())))]);
    CentreSlogan();
    lblSlogan.SetVisible(frmSetup->cbxShowSlogan.Checked());
}

void TTWForm::CentreSlogan() {
    // Kept apart from the choice of the text so that CoverMonitors can centre the same line again
    // on a changed screen.
    lblSlogan.SetBounds((Width() - lblSlogan.Width()) / 2, (Height() - lblSlogan.Height()) / 2, lblSlogan.Width(),
                        lblSlogan.Height());
}

void TTWForm::lblSloganClick(TObject*) {
    lblSlogan.SetVisible(!lblSlogan.Visible());
    // The choice goes back into the settings, so PlaceSlogan keeps a line clicked away hidden in
    // the next break.
    frmSetup->cbxShowSlogan.SetChecked(lblSlogan.Visible());
}
