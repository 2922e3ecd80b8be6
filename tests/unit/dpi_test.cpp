// Display scales: the windows at 100, 125, 150 and 200 %, the break window on one screen at three
// scales, and a window moved between monitors of different scales.
//
// The expected sizes come from the design's sizes, which are 96-DPI sizes, by one rule: at a scale
// of dpi a size v is v × dpi / 96 to the nearest pixel, halves to even (Scale::S), each size on its
// own. A font keeps its size in points: h pixels at 96 DPI are S(h) pixels; points added to a font
// (an adjustment, a screen's font increment) are added to its size in points, and points and pixels
// turn into each other as the system's MulDiv does (pixels × 72 / dpi, halves away from zero). A
// window's outer size is its client area and its frame scaled apart. A zoom multiplies what the
// scale gave, to the nearest pixel, halves to even.
#include <gtest/gtest.h>

#include <cmath>

#include "ProgramFixture.h"
#include "breakscreen/Transparent_Window.h"
#include "countdown/uniBreakHint.h"
#include "notices/uniHintSmallWindow.h"
#include "notices/uniPopInfo.h"
#include "stats/uniDayChart.h"
#include "stats/uniStat.h"
#include "toolkit/SysUtils.h"

// Rectangles and sizes as the failures show them.
static void PrintTo(const TRect& r, std::ostream* os) {
    *os << "{" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << "}";
}
static void PrintTo(const TSize& s, std::ostream* os) { *os << "{" << s.cx << ", " << s.cy << "}"; }

namespace {

int HalvesToEven(double v) { return static_cast<int>(std::nearbyint(v)); }
int HalvesAway(double v) { return static_cast<int>(std::lround(v)); }

struct Scale {
    int dpi;
    int S(int v) const { return HalvesToEven(v * static_cast<double>(dpi) / 96); }
    TRect S(int left, int top, int width, int height) const {
        return {S(left), S(top), S(left) + S(width), S(top) + S(height)};
    }
    // A design font of h pixels with points added.
    int FontPlus(int h, int points) const {
        return HalvesAway((HalvesAway(S(h) * 72.0 / dpi) + points) * static_cast<double>(dpi) / 72);
    }
};

int Zoom(int v, double factor) { return HalvesToEven(v * factor); }

// ---------------------------------------------------------------- one 96-DPI screen at four scales

// The same 1024 × 768 screen in 96-DPI pixels at every scale: the screen-size zoom (28 %) and font
// increment (2 points) of the zoomed windows are the same at each, and only the display scale makes
// their sizes differ. The break window takes the font increment of the screen at 100 % (its pixels),
// by the design's rule ((W + H) / 2 / 700 − 1, in per cent, rounded, div 10).
struct Row {
    int dpi;
    TSize screen;
    int breakIncrement;
};
void PrintTo(const Row& r, std::ostream* os) { *os << r.dpi * 100 / 96 << "%"; }

constexpr double ScreenZoom = 1.28;  // the countdown's and the corner notice's on this screen

class AtScale : public ProgramTest, public ::testing::WithParamInterface<Row> {
protected:
    Scale s{GetParam().dpi};
    TSize screen = GetParam().screen;
    TRect work{0, 0, screen.cx, screen.cy - 30};  // the simulated system's taskbar, at the bottom

    // The width of a text in "宋体" of a pixel height, as the system measures it.
    int TextWidth(const std::string& text, int pixels) { return sys.backend.TextExtent(TFont("宋体", -pixels), text).cx; }

    void SetUp() override {
        ProgramTest::SetUp();
        sys.display.dpi = GetParam().dpi;
        sys.display.screen = screen;
        Start();
    }
};

TEST_P(AtScale, TheSettingsWindowAndItsLabelsGrowOnce) {
    EXPECT_EQ(frmSetup->ScreenFontIncrement(), 2) << "the screen is read in 96-DPI pixels";
    ShowSettingsPageOf(frmSetup->imgOfHintForm);
    EXPECT_EQ(frmSetup->PixelsPerInch(), s.dpi);
    EXPECT_EQ((TSize{frmSetup->ClientWidth(), frmSetup->ClientHeight()}), (TSize{s.S(645), s.S(447)}));
    EXPECT_EQ(frmSetup->imgOfHintForm.BoundsRect(), s.S(440, 20, 140, 156));
    EXPECT_EQ(frmSetup->PageControl1.Font().PixelHeight(), s.S(16));
    EXPECT_EQ(frmSetup->PageControl1.Font().Size(), 12) << "the same size in points";
    EXPECT_EQ(frmSetup->ScrollBar1.Position(), 28) << "the zoom does not multiply with the scale";
    // Labels that size themselves are as wide as their text in the page's 12-pixel font at this
    // scale, inside their groups ("基本设置", "省电设置"): scaled once, not a second time.
    for (TLabel* label : {&frmSetup->lblMinutesBreak, &frmSetup->lblShutDownDisplayer}) {
        EXPECT_EQ(label->Width(), TextWidth(label->Caption(), s.S(12))) << label->Name();
        EXPECT_LE(label->Left() + label->Width(), label->Parent()->Width()) << label->Name();
    }
    // Texts do not grow exactly with the scale: the button "立即生效" still lies on the blank of
    // the note, measured in the note's font at this scale.
    const TLabel& note = frmSetup->lblPlanNote;
    const std::string text = note.Caption();
    const auto textWidth = [&](const std::string& t) { return sys.backend.TextExtent(note.Font(), t).cx; };
    const TRect button = frmSetup->btnApplyBreakPlanNow.BoundsRect();
    EXPECT_GE(button.left, note.Left() + textWidth(text.substr(0, text.find(' '))));
    EXPECT_LE(button.right, note.Left() + textWidth(text.substr(0, text.rfind(' ') + 1)));
    EXPECT_GT(button.Width(), textWidth("立即生效"));
}

TEST_P(AtScale, TheCountdownIsZoomedForTheScreenAndItsTextsGrowWithTheZoom) {
    ClickInSettings(frmSetup->btnPreviewHintForm);
    ASSERT_NE(frmBreakHint, nullptr);
    TfrmBreakHint& h = *frmBreakHint;
    // Its design client area is 484 × 295: 496 × 330 less a sizeable frame (4 px, a 27-px caption)
    // and its 2-px inner border.
    const int width = Zoom(s.S(484) + 2 * (s.S(4) + s.S(2)), ScreenZoom);
    const int height = Zoom(s.S(295) + s.S(27) + s.S(4) + 2 * s.S(2), ScreenZoom);
    const int left = (screen.cx - width) / 2, top = (screen.cy - height) / 2;
    EXPECT_EQ(h.BoundsRect(), (TRect{left, top, left + width, top + height}));
    const auto zoomed = [](const TRect& r) {
        return TRect{Zoom(r.left, ScreenZoom), Zoom(r.top, ScreenZoom), Zoom(r.left, ScreenZoom) + Zoom(r.Width(), ScreenZoom),
                     Zoom(r.top, ScreenZoom) + Zoom(r.Height(), ScreenZoom)};
    };
    EXPECT_EQ(h.Image1.BoundsRect(), zoomed(s.S(24, 24, 209, 233)));
    // The zoom's font adjustment (2 points) grows every text, the buttons' and the check box's too.
    EXPECT_EQ(h.lblTimeRemain.Font().PixelHeight(), s.FontPlus(29, 2));
    for (TWinControl* c : std::initializer_list<TWinControl*>{&h.btnApplyMins, &h.btnBreak, &h.btnDetails,
                                                              &h.cbxToggleDesktop})
        EXPECT_EQ(c->Font().PixelHeight(), s.FontPlus(14, 2)) << c->Name();
    EXPECT_EQ(h.cbxToggleDesktop.BoundsRect(), zoomed(s.S(376, 205, 60, 17))) << "zoomed with its text";
    EXPECT_GE(h.btnApplyMins.Top() - h.cbxToggleDesktop.BoundsRect().bottom, s.S(2)) << "clear of the buttons";
}

TEST_P(AtScale, TheBreakWindowCoversThePixelsAndItsPartsGrow) {
    frmMain->NBreakNow.Click();
    ASSERT_NE(TWForm, nullptr);
    TTWForm& b = *TWForm;
    EXPECT_EQ(b.BoundsRect(), (TRect{0, 0, screen.cx, screen.cy})) << "every physical pixel";
    const int increment = GetParam().breakIncrement;
    EXPECT_EQ(b.lblBreakRemainSec.Font().PixelHeight(), s.FontPlus(11, increment));
    EXPECT_EQ(b.lblCurrentMode.Font().PixelHeight(), s.FontPlus(11, increment));
    EXPECT_EQ(b.lblCurrentMode.Width(), TextWidth(b.lblCurrentMode.Caption(), s.FontPlus(11, increment)));
    EXPECT_EQ(b.ProgressBar1.Height(), s.S(static_cast<int>(std::lround(screen.cx / 1024.0)) * 8));
    EXPECT_EQ(b.lblSlogan.Font().PixelHeight(), s.S(32)) << "the slogan's font, not enlarged by the screen";
    const TPicture& icon = b.imgShutDownIcon.Picture();
    EXPECT_EQ((TSize{b.imgShutDownIcon.Width(), b.imgShutDownIcon.Height()}), (TSize{s.S(icon.Width()), s.S(icon.Height())}));
    // The answer box and the list sit left of the exit icon, level with its bottom, 10 px apart.
    const int iconBottom = work.Height() * 95 / 100;
    const int listLeft = work.Width() * 95 / 100 - s.S(b.imgUrgentExitIcon.Picture().Width()) - s.S(10) - s.S(105);
    const int boxRight = listLeft - s.S(10);
    EXPECT_EQ(b.edtExitPsw.BoundsRect(), (TRect{boxRight - s.S(209), iconBottom - s.S(19), boxRight, iconBottom}));
    EXPECT_EQ(b.cbbRemindAgainAt.Left(), listLeft);
}

TEST_P(AtScale, TheCornerNoticeIsZoomedForTheScreenInTheWorkAreasCorner) {
    frmMain->NHintSmallWindow.Click();
    ASSERT_NE(frmHintSmallWindow, nullptr);
    const int width = Zoom(s.S(119), ScreenZoom), height = Zoom(s.S(106), ScreenZoom);
    EXPECT_EQ(frmHintSmallWindow->BoundsRect(), (TRect{work.right - width, work.bottom - height, work.right, work.bottom}));
}

// The pop-up notice is made a tool window, with a small caption: it keeps its design client area
// under it, and paints the whole of it in its colour.
TEST_P(AtScale, ThePopUpNoticeKeepsItsClientAreaUnderItsSmallCaption) {
    frmMain->NDisableSelfSCR.Click();
    ASSERT_NE(frmPopHint, nullptr);
    EXPECT_EQ((TSize{frmPopHint->ClientWidth(), frmPopHint->ClientHeight()}), (TSize{s.S(226), s.S(129)}));
    EXPECT_EQ(frmPopHint->Height(), s.S(129) + s.S(20) + s.S(3)) << "a caption of 20 px and a frame of 3 at 100 %";
    sys.backend.Pump();
    const auto fills = sys.backend.LastPaint(frmPopHint).Of(DrawOp::FillRect);
    ASSERT_FALSE(fills.empty());
    EXPECT_EQ(fills[0].rect, (TRect{0, 0, s.S(226), s.S(129)}));
    EXPECT_EQ(fills[0].color, clRed) << "the colour of 屏幕保护已禁用！";
}

TEST_P(AtScale, TheDayChartsTextsLegendAndMarginsGrow) {
    while (frmMain->IsWindowVisible()) Advance(500);  // the welcome picture goes
    frmMain->NStat.Click();
    sys.Click(frmStat->btnDayRecords);
    ASSERT_NE(frmDayChart, nullptr);
    TfrmDayChart& c = *frmDayChart;
    sys.backend.Pump();
    const RecordingCanvas& painted = sys.backend.LastPaint(&c);
    const TRect box = s.S(16, 44, 608, 290);
    ASSERT_EQ(c.pbxChart.BoundsRect(), box);
    const auto inChart = [&](const DrawOp& op) { return op.rect.top >= box.top && op.rect.top < box.bottom; };
    std::vector<DrawOp> legend, axis, boxes;
    for (const DrawOp& op : painted.Of(DrawOp::Text))
        if (inChart(op)) (op.font.Name() == "宋体" ? legend : axis).push_back(op);
    for (const DrawOp& op : painted.Of(DrawOp::Rectangle))
        if (inChart(op)) boxes.push_back(op);
    ASSERT_EQ(legend.size(), 4u);
    for (const DrawOp& op : legend) EXPECT_EQ(op.font.PixelHeight(), s.S(12)) << op.text;
    ASSERT_FALSE(axis.empty());
    for (const DrawOp& op : axis) EXPECT_EQ(op.font.PixelHeight(), s.S(11)) << op.text;
    // The legend's boxes, 12 px at 100 %, 4 px under the chart's top and 44 px from its left.
    ASSERT_EQ(boxes.size(), 4u);
    EXPECT_EQ(boxes[0].rect, (TRect{box.left + s.S(44), box.top + s.S(4), box.left + s.S(44) + s.S(12), box.top + s.S(16)}));
    for (size_t i = 0; i < 4; ++i) EXPECT_EQ(boxes[i].rect.Width(), s.S(12));
    // The plot inside its margins (44 left, 28 top, 36 right, 18 bottom): its base line.
    const TRect plot{box.left + s.S(44), box.top + s.S(28), box.right - s.S(36), box.bottom - s.S(18)};
    bool base = false;
    for (const DrawOp& op : painted.Of(DrawOp::Line))
        base = base || op.rect == TRect{plot.left, plot.bottom, plot.right, plot.bottom};
    EXPECT_TRUE(base) << "no base line from " << plot.left << "," << plot.bottom << " to " << plot.right;
}

// The screen-size rules take the screen in 96-DPI pixels: a 1920 × 1080 screen at 150 % counts as
// 1280 × 720, (1280 + 720) / 2 / 700 − 1 = 43 %.
TEST(ScreenSizeRules, ReadTheScreenIn96DpiPixels) {
    struct Case {
        TSize screen;
        int dpi;
        int fontIncrement, autoZoom;
    };
    const Case cases[] = {
        {{1920, 1080}, 96, 11, 100},  // 114 %, which the slider caps
        {{1920, 1080}, 144, 4, 43},
        {{2560, 1440}, 192, 4, 43},
        {{1280, 960}, 120, 2, 28},    // 1024 × 768
        {{1024, 768}, 120, 0, 2},     // 819 × 614: (819 + 614) / 2 = 716, 716 / 700 − 1 = 2 %
    };
    for (const Case& c : cases) {
        ProgramOnItsOwnSystem program;
        program.sys.display.screen = c.screen;
        program.sys.display.dpi = c.dpi;
        ASSERT_NO_FATAL_FAILURE(program.Start());
        frmMain->NBreakDemo.Click();  // the countdown takes its zoom from the screen when it opens
        ASSERT_NE(frmBreakHint, nullptr);
        EXPECT_EQ(frmSetup->ScreenFontIncrement(), c.fontIncrement) << c.screen.cx << " at " << c.dpi;
        EXPECT_EQ(frmSetup->ScrollBar1.Position(), c.autoZoom) << c.screen.cx << " at " << c.dpi;
    }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Scales, AtScale, ::testing::Values(
    Row{ 96, {1024, 768},  2},    // (1024 + 768) / 2 / 700 − 1 = 28 %
    Row{120, {1280, 960},  6},    // 60 %
    Row{144, {1536, 1152}, 9},    // 92 %
    Row{192, {2048, 1536}, 15})); // 156 %
// clang-format on

// ---------------------------------------------------------------- one screen at three scales

// On a 1920 × 1080 screen the break window at a larger scale is its look at 100 % grown by the
// scale, as the slogan and the icons always were: at 100 % its texts are 8 points plus the screen's
// 11 (the design's example), its progress bar 16 px high (1920 / 1024, rounded, × 8).
class BreakOnOneScreen : public ProgramTest, public ::testing::WithParamInterface<int> {
protected:
    Scale s{GetParam()};
    void SetUp() override {
        ProgramTest::SetUp();
        sys.display.dpi = GetParam();
        sys.display.screen = {1920, 1080};
        Start();
        frmSetup->cbxUseMoiseEffect.SetChecked(false);
    }
};

TEST_P(BreakOnOneScreen, EveryPartGrowsWithTheScale) {
    frmMain->NBreakNow.Click();
    ASSERT_NE(TWForm, nullptr);
    TTWForm& b = *TWForm;
    const int text = HalvesAway(19 * s.dpi / 72.0);  // 19 points
    EXPECT_EQ(b.lblCurrentMode.Font().PixelHeight(), text);
    EXPECT_EQ(b.lblBreakRemainSec.Font().PixelHeight(), text);
    EXPECT_EQ(b.ProgressBar1.Height(), s.S(16));
    EXPECT_EQ(b.lblSlogan.Font().PixelHeight(), s.S(32));
    EXPECT_EQ(b.imgShutDownIcon.Width(), s.S(b.imgShutDownIcon.Picture().Width()));
    Advance(8 * 119);  // the fade-in ends with "请您休息！"
    std::vector<DrawOp> message;
    for (const DrawOp& op : sys.backend.DirectDrawing(&b).Of(DrawOp::Text))
        if (op.text == "请您休息！") message.push_back(op);
    ASSERT_EQ(message.size(), 1u);
    EXPECT_EQ(message[0].font.PixelHeight(), text);
}

INSTANTIATE_TEST_SUITE_P(Scales, BreakOnOneScreen, ::testing::Values(96, 144, 192),
                         [](const auto& info) { return std::to_string(info.param * 100 / 96); });

// A break background at 200 % looks as at 100 %: as many lines, twice as far apart and twice as wide.
class BreakAtDoubleScale : public ProgramTest {
protected:
    void SetUp() override {
        ProgramTest::SetUp();
        sys.display.dpi = 192;
        sys.display.screen = {2048, 1536};
        Start();
        frmSetup->cbxUseMoiseEffect.SetChecked(false);
    }
};

TEST_F(BreakAtDoubleScale, PatternsKeepTheirLookWithWiderLines) {
    const std::pair<int, size_t> cases[] = {{2, 128}, {3, 96}, {4, 2 * 65 + 2 * 43}, {5, 4 * 103}, {6, 128 + 96}};
    for (const auto& [background, lines] : cases) {
        frmSetup->cbbBreakInterface.SetItemIndex(background);
        frmMain->BreakNow(BreakNowWindow::Break, ActivityKind::ManualBreak);
        ASSERT_NE(TWForm, nullptr);
        Advance(8 * 119);  // the fade-in
        TWForm->Repaint();
        const auto drawn = sys.backend.LastPaint(TWForm).Of(DrawOp::Line);
        EXPECT_EQ(drawn.size(), lines) << "background " << background;
        for (const DrawOp& op : drawn) ASSERT_EQ(op.penWidth, 2) << "background " << background;
        if (background == 3) {
            EXPECT_EQ(drawn[0].rect.top, 4);
            EXPECT_EQ(drawn[1].rect.top, 20);
        }
        Advance(300000);
        sys.KeyPress(VK_SPACE);  // ends the screensaver of the idle break,
        sys.KeyPress(VK_SPACE);  // then the break
        ASSERT_EQ(TWForm, nullptr);
    }
}

// ---------------------------------------------------------------- monitors of different scales

// A primary at 100 % and, right of it, a monitor at 150 %.
const std::vector<HeadlessOs::Monitor> MixedScales = {
    {{0, 0, 1024, 768}, {0, 0, 1024, 738}, true, 96},
    {{1024, 0, 2944, 1080}, {1024, 0, 2944, 1050}, false, 144},
};

class MovedBetweenMonitors : public ProgramTest {
protected:
    void SetUp() override {
        ProgramTest::SetUp();
        sys.os.SetMonitors(MixedScales);
        Start();
        ShowSettingsPageOf(frmSetup->imgOfHintForm);
    }
    void MoveSettingsTo(int left, int top) {
        frmSetup->SetBounds(left, top, frmSetup->Width(), frmSetup->Height());
    }
};

TEST_F(MovedBetweenMonitors, TheWindowTakesTheScaleOfTheMonitorThatHoldsMostOfIt) {
    const TSize client{frmSetup->ClientWidth(), frmSetup->ClientHeight()};
    const TRect picture = frmSetup->imgOfHintForm.BoundsRect();
    ASSERT_EQ(client, (TSize{645, 447}));

    MoveSettingsTo(1100, 50);
    EXPECT_EQ(sys.os.GetDpiForWindow(frmSetup->Handle()), 144);
    EXPECT_EQ(frmSetup->PixelsPerInch(), 144);
    EXPECT_EQ(frmSetup->Left(), 1100) << "the rectangle the system suggests keeps the top left";
    EXPECT_EQ((TSize{frmSetup->ClientWidth(), frmSetup->ClientHeight()}), (TSize{968, 670})) << "halves to even";
    EXPECT_EQ(frmSetup->imgOfHintForm.BoundsRect(), (TRect{660, 30, 660 + 210, 30 + 234}));
    EXPECT_EQ(frmSetup->PageControl1.Font().PixelHeight(), 24);
    EXPECT_EQ(frmSetup->lblMinutesBreak.Width(), 4 * 18) << "four characters of the page's font, 18 px now";

    MoveSettingsTo(200, 50);
    EXPECT_EQ(frmSetup->PixelsPerInch(), 96);
    EXPECT_EQ((TSize{frmSetup->ClientWidth(), frmSetup->ClientHeight()}), client) << "back to the design's size";
    EXPECT_EQ(frmSetup->imgOfHintForm.BoundsRect(), picture);
    EXPECT_EQ(frmSetup->lblMinutesBreak.Width(), 4 * 12);
    MoveSettingsTo(1024 - 400, 50);
    EXPECT_EQ(frmSetup->PixelsPerInch(), 96) << "mostly still on the primary";
}

TEST_F(MovedBetweenMonitors, AChangedScaleIsAnnouncedToTheWindowsOnThatMonitor) {
    frmMain->BreakNow(BreakNowWindow::Break, ActivityKind::ManualBreak);
    ASSERT_NE(TWForm, nullptr);
    std::vector<HeadlessOs::Monitor> changed = MixedScales;
    changed[0].dpi = 120;
    sys.os.SetMonitors(changed);
    EXPECT_EQ(frmSetup->PixelsPerInch(), 120);
    EXPECT_EQ(frmSetup->PageControl1.Font().PixelHeight(), 20);
    EXPECT_EQ(TWForm->PixelsPerInch(), 120);
    EXPECT_EQ(TWForm->BoundsRect(), (TRect{0, 0, 1024, 768})) << "the break still covers its monitor";
    EXPECT_EQ(TWForm->edtExitPsw.Width(), 261);
}

}  // namespace
