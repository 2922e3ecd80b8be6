// Screen-size scaling and the zoom groups of the countdown, corner and centre windows.
#include "toolkit/SysUtils.h"
#include "uniSetup.h"

namespace {

constexpr int DesignSize = 0, AutoZoom = 1;

// The slider position that a zoom choice gives: 0 for the design size, the screen's
// ratio to 800 × 600 for the automatic choice, unchanged for a choice of one's own.
void ApplyZoomChoice(const TComboBox& choice, TScrollBar& slider, double screenRatio) {
    if (choice.ItemIndex() == DesignSize) slider.SetPosition(0);
    if (choice.ItemIndex() == AutoZoom) slider.SetPosition(static_cast<int>(Round(screenRatio * 100)));
}

// The percent label and the font adjustment that follow a slider's position.
void FollowSlider(const TScrollBar& slider, TLabel& percent, TUpDown& fontAdjust, bool rangeFollows) {
    const int p = slider.Position();
    percent.SetCaption(IntToStr(p) + "%");
    if (rangeFollows) {
        fontAdjust.SetMin(p / 10 - 3);
        fontAdjust.SetMax(p / 10 + 3);
    }
    fontAdjust.SetPosition(p / 10);
}

constexpr int CustomZoom = 2;

}  // namespace

int ZoomValue(int value, double factor) { return static_cast<int>(Round(value * factor)); }
double ZoomFactor(int percent) { return percent / 100.0 + 1; }

void ZoomWindow(TForm& form, double factor, const TRect& area) {
    const int height = ZoomValue(form.Height(), factor);
    const int width = ZoomValue(form.Width(), factor);
    form.SetBounds(area.left + (area.Width() - width) / 2, area.top + (area.Height() - height) / 2, width, height);
}

void ZoomControl(TControl& c, double factor, bool withSize) {
    const int width = withSize ? ZoomValue(c.Width(), factor) : c.Width();
    const int height = withSize ? ZoomValue(c.Height(), factor) : c.Height();
    c.SetBounds(ZoomValue(c.Left(), factor), ZoomValue(c.Top(), factor), width, height);
}

void AdjustFontSize(TControl& c, int points) { c.Font().SetSize(c.Font().Size() + points); }

namespace {

// The design's measure of a screen of width × height pixels against a reference size (0 and 0:
// 800 × 600), and its font increment in points.
double SizeRatio(int screenWidth, int screenHeight, int width, int height) {
    if (width == 0 && height == 0) {
        width = 800;
        height = 600;
    }
    const uint16_t s = static_cast<uint16_t>((screenWidth + screenHeight) / 2);
    const uint16_t r = static_cast<uint16_t>((width + height) / 2);
    return static_cast<double>(s) / r - 1;
}

int FontIncrement(double ratio) { return static_cast<int>(Round(ratio * 100) / 10); }

}  // namespace

double TfrmSetup::ScreenSizeRatio(int width, int height) const {
    // The screen in 96-DPI pixels, the unit of the design: the display scale is applied by the
    // toolkit already and does not multiply with this one.
    const int dpi = Screen->PixelsPerInch();
    return SizeRatio(MulDivRound(Screen->Width(), ScreenPixelsPerInch, dpi),
                     MulDivRound(Screen->Height(), ScreenPixelsPerInch, dpi), width, height);
}

int TfrmSetup::ScreenFontIncrement() const { return FontIncrement(ScreenSizeRatio(800, 600)); }

int TfrmSetup::ScreenFontIncrementAt100() const {
    return FontIncrement(SizeRatio(Screen->Width(), Screen->Height(), 800, 600));
}

void TfrmSetup::cbbZoomRate1Select(TObject*) { ApplyZoomChoice(cbbZoomRate1, ScrollBar1, ScreenSizeRatio(800, 600)); }
void TfrmSetup::cbbZoomRate2Select(TObject*) { ApplyZoomChoice(cbbZoomRate2, ScrollBar2, ScreenSizeRatio(800, 600)); }
void TfrmSetup::cbbZoomRateRemindCenterWindowSelect(TObject*) {
    ApplyZoomChoice(cbbZoomRateRemindCenterWindow, scbZoomRateRemindCenterWindow, ScreenSizeRatio(800, 600));
}

void TfrmSetup::ScrollBar1Change(TObject*) { FollowSlider(ScrollBar1, lblZoomRate1, updFontAdjust1, true); }
void TfrmSetup::ScrollBar2Change(TObject*) { FollowSlider(ScrollBar2, lblZoomRate2, updFontAdjust2, false); }
void TfrmSetup::scbZoomRateRemindCenterWindowChange(TObject*) {
    FollowSlider(scbZoomRateRemindCenterWindow, lblZoomRateCenterWindow, updFontAdjustOfRemindCenterWindow, true);
}

void TfrmSetup::ScrollBar1Scroll(TObject*, TScrollCode, int&) { cbbZoomRate1.SetItemIndex(CustomZoom); }
void TfrmSetup::ScrollBar2Scroll(TObject*, TScrollCode, int&) { cbbZoomRate2.SetItemIndex(CustomZoom); }
void TfrmSetup::scbZoomRateRemindCenterWindowScroll(TObject*, TScrollCode, int&) {
    cbbZoomRateRemindCenterWindow.SetItemIndex(CustomZoom);
}

void TfrmSetup::tshInterfaceHintFormShow(TObject*) {
    cbbZoomRate1Select(nullptr);
    cbbZoomRate2Select(nullptr);
}

void TfrmSetup::TabSheet5Show(TObject*) { cbbZoomRateRemindCenterWindowSelect(nullptr); }
