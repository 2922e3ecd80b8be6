// Display scales: the windows at 100, 125, 150 and 200 %, and a window moved between monitors of
// different scales.
#include <gtest/gtest.h>

#include "ProgramFixture.h"
#include "breakscreen/Transparent_Window.h"
#include "countdown/uniBreakHint.h"
#include "notices/uniHintSmallWindow.h"
#include "toolkit/SysUtils.h"

// Rectangles and sizes as the failures show them.
static void PrintTo(const TRect& r, std::ostream* os) {
    *os << "{" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << "}";
}
static void PrintTo(const TSize& s, std::ostream* os) { *os << "{" << s.cx << ", " << s.cy << "}"; }

namespace {

// The same 1024 × 768 screen in 96-DPI pixels at every scale: the screen-size zoom (28 %) and font
// increment (2 points) are the same at each, and only the display scale makes the sizes differ.
// Each row is the 100 % row times the scale, rounded halves to even at each step (the client area
// and the frame apart, then the zoom), which leaves some sizes a pixel from the plain product.
struct Scale {
    int dpi;
    TSize screen;
    // settings window
    TSize setupClient;
    TRect setupPicture;   // imgOfHintForm, in its group
    int setupTabFont;     // pixel height of the page control's bold font
    // countdown, zoomed for the screen
    TRect countdown;
    TRect countdownPicture;  // Image1
    int countdownTimeFont;   // lblTimeRemain
    // break window
    int breakTimeFont;  // lblBreakRemainSec, with the screen's font increment
    TRect breakPassword;
    int breakGap;  // between the password box and the remind-again list
    // corner notice, zoomed for the screen
    TRect corner;
};
void PrintTo(const Scale& s, std::ostream* os) { *os << s.dpi * 100 / 96 << "%"; }

class AtScale : public ProgramTest, public ::testing::WithParamInterface<Scale> {
protected:
    void SetUp() override {
        ProgramTest::SetUp();
        sys.display.dpi = GetParam().dpi;
        sys.display.screen = GetParam().screen;
        Start();
    }
};

TEST_P(AtScale, WindowsControlsAndFontsGrowWithTheScale) {
    const Scale& s = GetParam();
    EXPECT_EQ(frmSetup->ScreenFontIncrement(), 2) << "the screen is read in 96-DPI pixels";

    ShowSettingsPageOf(frmSetup->imgOfHintForm);
    EXPECT_EQ(frmSetup->PixelsPerInch(), s.dpi);
    EXPECT_EQ((TSize{frmSetup->ClientWidth(), frmSetup->ClientHeight()}), s.setupClient);
    EXPECT_EQ(frmSetup->imgOfHintForm.BoundsRect(), s.setupPicture);
    EXPECT_EQ(frmSetup->PageControl1.Font().PixelHeight(), s.setupTabFont);
    EXPECT_EQ(frmSetup->PageControl1.Font().Size(), 12) << "the same size in points";
    EXPECT_EQ(frmSetup->ScrollBar1.Position(), 28) << "the zoom does not multiply with the scale";
    // Texts do not grow exactly with the scale: the button "立即生效" still lies on the blank of
    // the note, measured in the note's font at this scale.
    const TLabel& note = frmSetup->lblPlanNote;
    const std::string text = note.Caption();
    const auto textWidth = [&](const std::string& t) { return sys.backend.TextExtent(note.Font(), t).cx; };
    const TRect button = frmSetup->btnApplyBreakPlanNow.BoundsRect();
    EXPECT_GE(button.left, note.Left() + textWidth(text.substr(0, text.find(' '))));
    EXPECT_LE(button.right, note.Left() + textWidth(text.substr(0, text.rfind(' ') + 1)));
    EXPECT_GT(button.Width(), textWidth("立即生效"));

    frmMain->BreakTimerTimer();
    ASSERT_NE(frmBreakHint, nullptr);
    EXPECT_EQ(frmBreakHint->BoundsRect(), s.countdown);
    EXPECT_EQ(frmBreakHint->Image1.BoundsRect(), s.countdownPicture);
    EXPECT_EQ(frmBreakHint->lblTimeRemain.Font().PixelHeight(), s.countdownTimeFont);
    sys.Click(frmBreakHint->btnBreak);

    ASSERT_NE(TWForm, nullptr);
    EXPECT_EQ(TWForm->BoundsRect(), (TRect{0, 0, s.screen.cx, s.screen.cy})) << "every physical pixel";
    EXPECT_EQ(TWForm->lblBreakRemainSec.Font().PixelHeight(), s.breakTimeFont);
    EXPECT_EQ(TWForm->edtExitPsw.BoundsRect(), s.breakPassword);
    EXPECT_EQ(TWForm->cbbRemindAgainAt.Left() - TWForm->edtExitPsw.BoundsRect().right, s.breakGap);

    frmMain->NoticeReason = NoticeKind::NextBreak;
    Application->CreateForm(frmHintSmallWindow);
    EXPECT_EQ(frmHintSmallWindow->BoundsRect(), s.corner);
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
        frmSetup->cbbZoomRate1Select(nullptr);
        EXPECT_EQ(frmSetup->ScreenFontIncrement(), c.fontIncrement) << c.screen.cx << " at " << c.dpi;
        EXPECT_EQ(frmSetup->ScrollBar1.Position(), c.autoZoom) << c.screen.cx << " at " << c.dpi;
    }
}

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

    MoveSettingsTo(200, 50);
    EXPECT_EQ(frmSetup->PixelsPerInch(), 96);
    EXPECT_EQ((TSize{frmSetup->ClientWidth(), frmSetup->ClientHeight()}), client) << "back to the design's size";
    EXPECT_EQ(frmSetup->imgOfHintForm.BoundsRect(), picture);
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

// clang-format off
INSTANTIATE_TEST_SUITE_P(Scales, AtScale, ::testing::Values(
    //    dpi  screen        settings:  client    picture               tab font
    //    countdown: bounds                 picture              font   break: font  password               gap
    //    corner notice
    Scale{ 96, {1024, 768},  {645, 447},  {440, 20, 580, 176},  16,
          {194, 173, 829, 595},    {31, 31, 299, 329},  32,   13, {605, 682, 814, 701},     10,
          {872, 602, 1024, 738}},
    Scale{120, {1280, 960},  {806, 559},  {550, 25, 725, 220},  20,
          {244, 216, 1036, 743},   {38, 38, 372, 410},  40,   17, {759, 859, 1020, 883},    12,
          {1089, 761, 1280, 930}},
    Scale{144, {1536, 1152}, {968, 670},  {660, 30, 870, 264},  24,
          {292, 260, 1244, 892},   {46, 46, 448, 494},  48,   20, {907, 1037, 1221, 1065},  15,
          {1308, 918, 1536, 1122}},
    Scale{192, {2048, 1536}, {1290, 894}, {880, 40, 1160, 352}, 32,
          {389, 345, 1659, 1190},  {61, 61, 596, 657},  64,   27, {1211, 1392, 1629, 1430}, 20,
          {1743, 1235, 2048, 1506}}));
// clang-format on

}  // namespace
