// Several monitors: the simulated system's model of them, and the program on them.
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

#include "ProgramFixture.h"
#include "backend/headless/Headless.h"
#include "breakscreen/Transparent_Window.h"
#include "countdown/uniBreakHint.h"
#include "decor/sceneOnTop.h"
#include "decor/uniDesktopDeco.h"
#include "decor/uniScrQVRT.h"
#include "notices/uniHintSmallWindow.h"
#include "notices/uniPopInfo.h"
#include "notices/uniRemindWindowCenter.h"
#include "toolkit/Forms.h"

namespace {

using Monitor = HeadlessOs::Monitor;

// A primary of 1920 × 1080 with its taskbar at the top, a 1280 × 1024 monitor left of it (taskbar
// none, its top above the primary's) and an 800 × 600 one right of it, lower down, with a bar on
// its right edge.
const std::vector<Monitor> ThreeMonitors = {
    {{-1280, -200, 0, 824}, {-1280, -200, 0, 824}, false},
    {{0, 0, 1920, 1080}, {0, 40, 1920, 1080}, true},
    {{1920, 300, 2720, 900}, {1920, 300, 2680, 900}, false},
};

// A top-level window that notes the display changes it is told of.
class DisplayWatcher : public TForm {
public:
    DisplayWatcher() : TForm("frmWatcher") {}
    std::vector<intptr_t> changes;

protected:
    bool HandleMessage(TMessage& m) override {
        if (m.Msg == wm::DisplayChange) changes.push_back(m.LParam);
        return TForm::HandleMessage(m);
    }
};

class MonitorModel : public ::testing::Test {
protected:
    // The forms' instance pointers outlive the application, which clears them as it frees the forms.
    DisplayWatcher *w = nullptr, *shown = nullptr, *hidden = nullptr;
    HeadlessSystem sys;
    TApplication app;

    MonitorInfo Info(MonitorHandle m) {
        MonitorInfo info;
        EXPECT_TRUE(sys.os.GetMonitorInfo(m, info));
        return info;
    }
    TRect VirtualScreen() {
        const int x = sys.os.GetSystemMetrics(SM_XVIRTUALSCREEN), y = sys.os.GetSystemMetrics(SM_YVIRTUALSCREEN);
        return {x, y, x + sys.os.GetSystemMetrics(SM_CXVIRTUALSCREEN), y + sys.os.GetSystemMetrics(SM_CYVIRTUALSCREEN)};
    }
};

TEST_F(MonitorModel, TheSingleScreenArrangementIsOneMonitor) {
    sys.display.screen = {1280, 1024};
    sys.display.workArea = TRect{0, 0, 1280, 984};
    const auto monitors = sys.os.EnumDisplayMonitors();
    ASSERT_EQ(monitors.size(), 1u);
    const MonitorInfo info = Info(monitors[0]);
    EXPECT_EQ(info.rcMonitor, (TRect{0, 0, 1280, 1024}));
    EXPECT_EQ(info.rcWork, (TRect{0, 0, 1280, 984}));
    EXPECT_EQ(info.dwFlags, MONITORINFOF_PRIMARY);
    EXPECT_EQ(VirtualScreen(), (TRect{0, 0, 1280, 1024}));
    EXPECT_EQ(sys.os.GetSystemMetrics(SM_CMONITORS), 1);
    EXPECT_EQ(sys.os.MonitorFromPoint({5000, 5000}, MONITOR_DEFAULTTONULL), 0u);
    EXPECT_EQ(sys.os.MonitorFromPoint({5000, 5000}, MONITOR_DEFAULTTONEAREST), monitors[0]);
}

TEST_F(MonitorModel, MonitorsAroundThePrimary) {
    sys.os.SetMonitors(ThreeMonitors);
    const auto monitors = sys.os.EnumDisplayMonitors();
    ASSERT_EQ(monitors.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        const MonitorInfo info = Info(monitors[i]);
        EXPECT_EQ(info.rcMonitor, ThreeMonitors[i].rect) << i;
        EXPECT_EQ(info.rcWork, ThreeMonitors[i].work) << i;
        EXPECT_EQ(info.dwFlags, i == 1 ? MONITORINFOF_PRIMARY : 0) << i;
    }
    // The screen size, the work area and the screen metrics are the primary's.
    EXPECT_EQ(sys.os.GetScreenSize(), (TSize{1920, 1080}));
    EXPECT_EQ(sys.os.GetWorkArea(), (TRect{0, 40, 1920, 1080}));
    EXPECT_EQ(sys.os.GetSystemMetrics(SM_CXSCREEN), 1920);
    EXPECT_EQ(Screen->WorkAreaRect(), (TRect{0, 40, 1920, 1080}));
    // The virtual screen holds them all.
    EXPECT_EQ(VirtualScreen(), (TRect{-1280, -200, 2720, 1080}));
    EXPECT_EQ(sys.os.GetSystemMetrics(SM_CMONITORS), 3);
    const auto seen = Screen->Monitors();
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].BoundsRect, ThreeMonitors[0].rect);
    EXPECT_TRUE(seen[1].Primary);
    EXPECT_EQ(seen[2].WorkareaRect, ThreeMonitors[2].work);

    struct Case {
        TPoint point;
        MonitorHandle null, primary, nearest;
    };
    const MonitorHandle left = monitors[0], main = monitors[1], right = monitors[2];
    const Case cases[] = {
        {{-1, 0}, left, left, left},
        {{-1280, -200}, left, left, left},
        {{0, 0}, main, main, main},
        {{1919, 1079}, main, main, main},
        {{1920, 300}, right, right, right},
        {{-1281, 0}, 0, main, left},   // beyond the left edge
        {{2500, 200}, 0, main, right},  // above the right monitor
        {{100, 1200}, 0, main, main},   // below the primary
    };
    for (const Case& c : cases) {
        EXPECT_EQ(sys.os.MonitorFromPoint(c.point, MONITOR_DEFAULTTONULL), c.null) << c.point.x << "," << c.point.y;
        EXPECT_EQ(sys.os.MonitorFromPoint(c.point, MONITOR_DEFAULTTOPRIMARY), c.primary) << c.point.x;
        EXPECT_EQ(sys.os.MonitorFromPoint(c.point, MONITOR_DEFAULTTONEAREST), c.nearest) << c.point.x;
    }

    // A window belongs to the monitor that holds most of it.
    app.CreateForm(w);
    w->HandleNeeded();
    w->SetBounds(-300, 100, 400, 300);  // three quarters on the left monitor
    EXPECT_EQ(sys.os.MonitorFromWindow(w->Handle(), MONITOR_DEFAULTTONULL), left);
    w->SetBounds(-100, 100, 400, 300);
    EXPECT_EQ(sys.os.MonitorFromWindow(w->Handle(), MONITOR_DEFAULTTONULL), main);
    w->SetBounds(3000, 500, 100, 100);  // off every monitor
    EXPECT_EQ(sys.os.MonitorFromWindow(w->Handle(), MONITOR_DEFAULTTONULL), 0u);
    EXPECT_EQ(sys.os.MonitorFromWindow(w->Handle(), MONITOR_DEFAULTTOPRIMARY), main);
    EXPECT_EQ(sys.os.MonitorFromWindow(w->Handle(), MONITOR_DEFAULTTONEAREST), right);
    const WindowHandle editor = sys.OpenWindow({"Notepad", "notes.txt - 记事本", {2000, 400, 2600, 800}});
    EXPECT_EQ(sys.os.MonitorFromWindow(editor, MONITOR_DEFAULTTONULL), right) << "another program's window";
}

TEST_F(MonitorModel, ChangesAreAnnouncedToEveryTopLevelWindow) {
    app.CreateForm(shown);
    app.CreateForm(hidden);
    shown->Show();
    hidden->HandleNeeded();
    sys.os.SetMonitors(ThreeMonitors);
    const intptr_t primarySize = 1080 << 16 | 1920;
    EXPECT_EQ(shown->changes, (std::vector<intptr_t>{primarySize}));
    EXPECT_EQ(hidden->changes, (std::vector<intptr_t>{primarySize}));

    // The monitor on the left is unplugged: the virtual screen shrinks.
    sys.os.SetMonitors({ThreeMonitors[1], ThreeMonitors[2]});
    EXPECT_EQ(shown->changes.size(), 2u);
    EXPECT_EQ(VirtualScreen(), (TRect{0, 0, 2720, 1080}));
    EXPECT_EQ(sys.os.EnumDisplayMonitors().size(), 2u);
    MonitorInfo gone;
    EXPECT_FALSE(sys.os.GetMonitorInfo(sys.os.EnumDisplayMonitors().back() + 1, gone));

    // Windows keeps the primary at 0,0, and there is always exactly one.
    EXPECT_THROW(sys.os.SetMonitors({{{-800, 0, 0, 600}, {-800, 0, 0, 600}, true}}), std::invalid_argument);
    EXPECT_THROW(sys.os.SetMonitors({ThreeMonitors[0], ThreeMonitors[2]}), std::invalid_argument);
    EXPECT_EQ(shown->changes.size(), 2u) << "a refused arrangement announces nothing";
}

// ---------------------------------------------------------------- the program's windows on the primary

// A 1024 × 768 primary with its taskbar on one edge, and a monitor left of it and higher up. The
// taskbar at the top is three rows high, as a user may make it: the pop-up notice's design place
// (138, 90) lies under it, as under the one on the left.
struct Taskbar {
    const char* edge;
    TRect work;
};
void PrintTo(const Taskbar& t, std::ostream* os) { *os << t.edge; }
const Monitor LeftOfPrimary{{-1280, -256, 0, 768}, {-1280, -256, 0, 728}, false};

class OnThePrimaryWorkArea : public ProgramTest, public ::testing::WithParamInterface<Taskbar> {
protected:
    TRect work = GetParam().work;
    void SetUp() override {
        ProgramTest::SetUp();
        sys.os.SetMonitors({LeftOfPrimary, {{0, 0, 1024, 768}, work, true}});
        Start();
    }
    // The rectangle of the size of r centred in the work area.
    TRect CentredInWork(const TRect& r) const {
        const int left = work.left + (work.Width() - r.Width()) / 2, top = work.top + (work.Height() - r.Height()) / 2;
        return {left, top, left + r.Width(), top + r.Height()};
    }
    void ExpectInside(TForm* form) const {
        const TRect r = form->BoundsRect();
        EXPECT_TRUE(r.left >= work.left && r.top >= work.top && r.right <= work.right && r.bottom <= work.bottom)
            << form->Name() << " at " << r.left << "," << r.top << "," << r.right << "," << r.bottom;
    }
};

TEST_P(OnThePrimaryWorkArea, WindowsArePlacedOnTheWorkAreaWhereverTheTaskbarIs) {
    // The welcome window, centred in the work area.
    EXPECT_EQ(frmMain->BoundsRect(), CentredInWork(frmMain->BoundsRect()));

    // The corner notice, in the work area's bottom right corner, at design size and zoomed.
    for (int zoom : {0, 1}) {
        frmSetup->cbbZoomRate2.SetItemIndex(zoom);
        Application->CreateForm(frmHintSmallWindow);
        frmHintSmallWindow->Show();
        EXPECT_EQ(frmHintSmallWindow->Left() + frmHintSmallWindow->Width(), work.right) << zoom;
        EXPECT_EQ(frmHintSmallWindow->Top() + frmHintSmallWindow->Height(), work.bottom) << zoom;
        frmHintSmallWindow->Close();
    }

    // The centre reminder at its design place, and zoomed, centred in the work area.
    frmMain->NoticeReason = NoticeKind::Chime;
    frmSetup->cbbZoomRateRemindCenterWindow.SetItemIndex(0);
    Application->CreateForm(frmRemindWindowCenter);
    ExpectInside(frmRemindWindowCenter);
    frmRemindWindowCenter->Close();
    frmSetup->cbbZoomRateRemindCenterWindow.SetItemIndex(2);
    frmSetup->scbZoomRateRemindCenterWindow.SetPosition(50);
    Application->CreateForm(frmRemindWindowCenter);
    EXPECT_EQ(frmRemindWindowCenter->BoundsRect(), CentredInWork(frmRemindWindowCenter->BoundsRect()));
    frmRemindWindowCenter->Close();

    // The pop-up notice at its design place, never under the taskbar.
    frmMain->ShowPopNotice(clTeal, clRed, "屏幕保护已禁用！");
    ASSERT_NE(frmPopHint, nullptr);
    EXPECT_EQ(frmPopHint->Left(), std::max(138, work.left));
    EXPECT_EQ(frmPopHint->Top(), std::max(90, work.top));

    // The desktop picture at the top right of the work area, then at the bottom right.
    ASSERT_NE(frmDesktopDeco, nullptr);
    EXPECT_EQ(frmDesktopDeco->Left() + frmDesktopDeco->Width(), work.right - 10);
    EXPECT_EQ(frmDesktopDeco->Top(), work.top + 25);
    frmDesktopDeco->NSetPosition.Click();
    EXPECT_EQ(frmDesktopDeco->Top() + frmDesktopDeco->Height(), work.bottom - 10);

    // The zoomed countdown, centred on the screen as long as that keeps it off the taskbar.
    frmMain->BreakTimerTimer();
    ASSERT_NE(frmBreakHint, nullptr);
    EXPECT_EQ(frmBreakHint->Width(), 635);
    ExpectInside(frmBreakHint);
    EXPECT_EQ(frmBreakHint->Top(), std::max(173, work.top));
    EXPECT_EQ(frmBreakHint->Left(), std::max(194, work.left));
    sys.backend.Pump();
    for (TForm* f : {static_cast<TForm*>(frmMain), static_cast<TForm*>(frmPopHint)}) ExpectInside(f);
}

INSTANTIATE_TEST_SUITE_P(Taskbars, OnThePrimaryWorkArea,
                         ::testing::Values(Taskbar{"bottom", {0, 0, 1024, 728}}, Taskbar{"top", {0, 120, 1024, 768}},
                                           Taskbar{"left", {200, 0, 1024, 768}},
                                           Taskbar{"right", {0, 0, 964, 768}}),
                         [](const auto& info) { return std::string(info.param.edge); });

// ---------------------------------------------------------------- the break on every monitor

struct Arrangement {
    const char* name;
    std::vector<Monitor> monitors;
    // From the design's layout on the primary's work area: the power icon 5 % in from its left,
    // the icons' bottoms at 95 % of its height.
    int powerIconLeft, iconsBottom;
    // The rays from the centre on each other monitor, left to right: to points 16 px apart along the
    // top and bottom edges and 18 px apart along the left and right ones, both ends included.
    std::vector<size_t> rays;
};

void PrintTo(const Arrangement& a, std::ostream* os) { *os << a.name; }

class BreakOnMonitors : public ProgramTest, public ::testing::WithParamInterface<Arrangement> {
protected:
    static constexpr uint64_t FadeMs = 8 * 119;
    std::vector<Monitor> monitors = GetParam().monitors;

    void SetUp() override {
        ProgramTest::SetUp();
        sys.os.SetMonitors(monitors);
        Start();
        frmSetup->cbxUseMoiseEffect.SetChecked(false);
        frmSetup->updSCR.SetPosition(20);  // no idle screensaver in the break
    }
    // The shades open now, made by the break window.
    std::vector<TForm*> Shades() const {
        std::vector<TForm*> shades;
        for (int i = 0; i < Application->FormCount(); ++i)
            if (Application->Forms(i)->Name() == "frmBreakShade" && !Application->Forms(i)->Released())
                shades.push_back(Application->Forms(i));
        return shades;
    }
    std::vector<TRect> ShadeRects() const {
        std::vector<TRect> rects;
        for (TForm* s : Shades()) rects.push_back(s->BoundsRect());
        std::sort(rects.begin(), rects.end(), [](const TRect& a, const TRect& b) { return a.left < b.left; });
        return rects;
    }
    std::vector<TRect> OtherMonitors() const {
        std::vector<TRect> rects;
        for (const Monitor& m : sys.os.Monitors())
            if (!m.primary) rects.push_back(m.rect);
        std::sort(rects.begin(), rects.end(), [](const TRect& a, const TRect& b) { return a.left < b.left; });
        return rects;
    }
    TRect Primary() const { return {0, 0, sys.display.screen.cx, sys.display.screen.cy}; }
    // The window the mouse reaches in the middle of a form.
    WindowHandle AtMiddleOf(const TForm* form) const {
        const TRect r = form->BoundsRect();
        return sys.backend.WindowAt({(r.left + r.right) / 2, (r.top + r.bottom) / 2});
    }
    // Every shade shows (or not) with the break window's colour and opacity, over its monitor above
    // the other windows, and never has the keyboard.
    void ExpectShadesFollow(bool shown) {
        sys.backend.Pump();  // the shades no longer needed are gone
        ASSERT_EQ(ShadeRects(), OtherMonitors());
        for (TForm* s : Shades()) {
            EXPECT_EQ(s->IsWindowVisible(), shown);
            EXPECT_EQ(s->Color(), TWForm->Color());
            EXPECT_TRUE(s->AlphaBlend());
            EXPECT_EQ(s->AlphaBlendValue(), TWForm->AlphaBlendValue());
            EXPECT_EQ(AtMiddleOf(s) == s->Handle(), shown) << "over its monitor while it shows";
            EXPECT_NE(sys.backend.Foreground(), s->Handle());
        }
    }
    template <class T>
    std::vector<TRect> CoverRects() const {
        std::vector<TRect> rects;
        for (T* c : OpenForms<T>()) rects.push_back(c->BoundsRect());
        std::sort(rects.begin(), rects.end(), [](const TRect& a, const TRect& b) { return a.left < b.left; });
        return rects;
    }
    void Seconds(int n) { Advance(static_cast<uint64_t>(n) * 1000); }
    // The user clicks in the middle of a monitor.
    void ClickOn(const TForm* shade) {
        const TRect r = shade->BoundsRect();
        sys.Click((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    }
};

// A 1024 × 768 primary with a 1280 × 1024 monitor left of it and higher up; a 1920 × 1080 primary
// with its taskbar at the top between a monitor on the left and a smaller one on the right.
INSTANTIATE_TEST_SUITE_P(Monitors, BreakOnMonitors,
                         ::testing::Values(Arrangement{"Two",
                                                       {LeftOfPrimary, {{0, 0, 1024, 768}, {0, 0, 1024, 738}, true}},
                                                       51,    // 1024 × 5 %; 738 × 95 % = 701.1
                                                       701,
                                                       {276}},  // 1280 × 1024: 2 × 81 + 2 × 57
                                           Arrangement{"Three", ThreeMonitors,
                                                       96,     // 1920 × 5 %; 40 + 1040 × 95 % = 1028
                                                       1028,
                                                       {276, 170}}),  // 800 × 600: 2 × 51 + 2 × 34
                         [](const auto& info) { return std::string(info.param.name); });

TEST_P(BreakOnMonitors, TheShadeCoversEveryOtherMonitorAndClosesWithTheBreak) {
    frmSetup->cbbBreakInterface.SetItemIndex(4);  // rays from the centre
    // The user works in an editor on the monitor left of the primary.
    const TRect left = OtherMonitors().front();
    const TPoint inEditor{left.left + 100, left.top + 100};
    const WindowHandle editor = sys.OpenWindow({"Notepad", "notes.txt - 记事本", left});
    frmMain->BreakNow(BreakNowWindow::Break, ActivityKind::ManualBreak);
    ASSERT_NE(TWForm, nullptr);
    EXPECT_EQ(TWForm->BoundsRect(), Primary()) << "the countdown and the ways out stay on the primary";
    EXPECT_EQ(TWForm->imgShutDownIcon.Left(), GetParam().powerIconLeft);
    EXPECT_EQ(TWForm->imgUrgentExitIcon.Top() + TWForm->imgUrgentExitIcon.Height(), GetParam().iconsBottom);
    ExpectShadesFollow(true);
    Advance(FadeMs / 2);
    ExpectShadesFollow(true);
    Advance(FadeMs / 2);
    EXPECT_EQ(TWForm->AlphaBlendValue(), 176);
    ExpectShadesFollow(true);
    const TForm* over = sys.backend.FormOfHandle(sys.backend.WindowAt(inEditor));
    EXPECT_TRUE(over && over->Name() == "frmBreakShade") << "the editor lies under the shade";

    // Each shade draws the break window's background to its own size.
    std::vector<TForm*> shades = Shades();
    std::sort(shades.begin(), shades.end(), [](const TForm* a, const TForm* b) { return a->Left() < b->Left(); });
    ASSERT_EQ(shades.size(), GetParam().rays.size());
    for (size_t i = 0; i < shades.size(); ++i) {
        TForm* s = shades[i];
        s->Repaint();
        const auto lines = sys.backend.LastPaint(s).Of(DrawOp::Line);
        const int w = s->Width(), h = s->Height();
        ASSERT_EQ(lines.size(), GetParam().rays[i]) << w << "x" << h;
        EXPECT_EQ(lines[0].rect, (TRect{w / 2, h / 2, 0, 0})) << "from the middle to the top left corner";
        EXPECT_EQ(sys.backend.LastPaint(s).Of(DrawOp::Text).size(), 0u) << "no text on the shades";
    }

    Seconds(300);
    sys.Click(10, 500);
    EXPECT_EQ(TWForm, nullptr);
    EXPECT_TRUE(Shades().empty()) << "the shades close with the break";
    EXPECT_EQ(sys.backend.WindowAt(inEditor), editor);

    frmMain->DemoBreak();
    ExpectShadesFollow(true);
    Advance(FadeMs + 4000);
    EXPECT_EQ(TWForm, nullptr);
    EXPECT_TRUE(Shades().empty()) << "and with a demonstration";
}

TEST_P(BreakOnMonitors, AShadeLocksLikeTheBreakWindowAndEndsItLikeAClick) {
    frmSetup->rbxSelectBreakMode.SetItemIndex(3);  // force mode, the cursor hidden
    frmSetup->cbxHideCursor.SetChecked(true);
    frmMain->BreakNow(BreakNowWindow::Break, ActivityKind::ManualBreak);
    Advance(FadeMs);
    EXPECT_EQ(sys.input.cursorCount, -1);
    for (TForm* s : Shades()) {
        s->Close();  // a close message
        ClickOn(s);
        EXPECT_EQ(sys.backend.Foreground(), TWForm->Handle()) << "a click on a shade leaves the keyboard alone";
        sys.KeyPress(VK_ESCAPE);
    }
    ASSERT_NE(TWForm, nullptr) << "nothing on another monitor ends the break early";
    ExpectShadesFollow(true);
    Seconds(300);
    EXPECT_EQ(sys.input.cursorCount, 0);
    ASSERT_FALSE(Shades().empty());
    ClickOn(Shades().back());
    EXPECT_EQ(TWForm, nullptr) << "after the end a click on any monitor closes the break";
    EXPECT_TRUE(Shades().empty());
    EXPECT_EQ(frmMain->BreakStage, CycleStage::Working);

    frmMain->BreakNow(BreakNowWindow::Break, ActivityKind::ManualBreak);
    Advance(FadeMs);
    ASSERT_FALSE(Shades().empty());
    ClickOn(Shades().front());
    Seconds(300);
    ASSERT_NE(TWForm, nullptr);
    sys.KeyPress(VK_RETURN);
    EXPECT_EQ(TWForm, nullptr) << "and the first key, wherever the mouse was last";
    EXPECT_TRUE(Shades().empty());
}

TEST_P(BreakOnMonitors, AMonitorPluggedInOrOutDuringABreakReLaysTheShade) {
    frmSetup->rbxSelectBreakMode.SetItemIndex(0);
    frmMain->BreakNow(BreakNowWindow::Break, ActivityKind::ManualBreak);
    Advance(FadeMs);

    // Another monitor below the primary is plugged in.
    std::vector<Monitor> more = monitors;
    more.push_back({{0, 1080, 1024, 1848}, {0, 1080, 1024, 1848}, false});
    sys.os.SetMonitors(more);
    ExpectShadesFollow(true);
    EXPECT_EQ(Shades().size(), monitors.size());

    // The break is postponed: the shade goes with it, and a change meanwhile keeps it hidden.
    Seconds(5);
    TWForm->cbbRemindAgainAt.UserSelect(1);
    sys.Click(TWForm->imgUrgentExitIcon);
    ASSERT_FALSE(TWForm->Visible());
    ExpectShadesFollow(false);
    sys.os.SetMonitors(monitors);
    ExpectShadesFollow(false);
    Advance(60000);
    ASSERT_TRUE(TWForm->Visible());
    ExpectShadesFollow(true);

    // The monitors left of the primary are unplugged and the primary gets a new resolution.
    std::vector<Monitor> fewer;
    for (const Monitor& m : monitors)
        if (m.rect.left >= 0) fewer.push_back(m);
    for (Monitor& m : fewer)
        if (m.primary) m = {{0, 0, 1280, 1024}, {0, 0, 1280, 984}, true};
    sys.os.SetMonitors(fewer);
    ExpectShadesFollow(true);
    EXPECT_EQ(TWForm->BoundsRect(), (TRect{0, 0, 1280, 1024}));
    EXPECT_EQ(TWForm->ProgressBar1.BoundsRect(), (TRect{25, 27, 1255, 35}));
    EXPECT_EQ(TWForm->lblCurrentMode.Left(), (1280 - TWForm->lblCurrentMode.Width()) / 2);
    EXPECT_EQ(TWForm->imgUrgentExitIcon.Top() + TWForm->imgUrgentExitIcon.Height(), 984 * 95 / 100);

    // A change that comes while the finished break is closing leaves no shade behind.
    Seconds(300);
    sys.backend.DeliverKey(VK_SPACE, 0);  // the key closes the break; the change comes before the freeing
    sys.os.SetMonitors(more);
    sys.backend.Pump();
    EXPECT_EQ(TWForm, nullptr);
    EXPECT_TRUE(Shades().empty());
}

// The built-in screensaver is black on every monitor: the other ones are no use meanwhile, and
// input there ends it as on the primary.
TEST_P(BreakOnMonitors, TheScreensaverCoversEveryMonitorAndInputOnAnyEndsIt) {
    const TRect left = OtherMonitors().front();
    const TPoint inEditor{left.left + 100, left.top + 100};
    const WindowHandle editor = sys.OpenWindow({"Notepad", "notes.txt - 记事本", left});
    for (const bool click : {true, false}) {
        SCOPED_TRACE(click ? "a click" : "a movement of the pointer");
        frmMain->NLaunchSelfSCR.Click();
        ASSERT_NE(frmScrQVRT, nullptr);
        EXPECT_EQ(frmScrQVRT->BoundsRect(), Primary());
        ASSERT_EQ(CoverRects<TfrmScrCover>(), OtherMonitors());
        for (TfrmScrCover* c : OpenForms<TfrmScrCover>()) {
            EXPECT_EQ(c->Color(), clBlack);
            EXPECT_EQ(AtMiddleOf(c), c->Handle()) << "over the windows of its monitor";
        }
        EXPECT_EQ(sys.backend.Foreground(), frmScrQVRT->Handle()) << "the screensaver keeps the keyboard";
        Advance(1000);
        ASSERT_NE(frmScrQVRT, nullptr);
        const TPoint at = sys.input.cursor;  // where it started: a movement of three pixels ends it
        if (click)
            sys.Click(inEditor.x, inEditor.y);
        else
            sys.MouseMove(at.x + 3, at.y);
        sys.backend.Pump();
        EXPECT_EQ(frmScrQVRT, nullptr);
        EXPECT_TRUE(OpenForms<TfrmScrCover>().empty()) << "the covers go with it";
        EXPECT_EQ(sys.backend.WindowAt(inEditor), editor);
    }

    // A monitor plugged in while it runs is covered too; the key that ends it ends the covers.
    frmMain->NLaunchSelfSCR.Click();
    std::vector<Monitor> more = monitors;
    more.push_back({{0, 1080, 1024, 1848}, {0, 1080, 1024, 1848}, false});
    sys.os.SetMonitors(more);
    EXPECT_EQ(CoverRects<TfrmScrCover>(), OtherMonitors());
    sys.KeyPress(VK_SPACE);
    sys.backend.Pump();
    EXPECT_EQ(frmScrQVRT, nullptr);
    EXPECT_TRUE(OpenForms<TfrmScrCover>().empty());
}

// The faint scene lies over every monitor, its picture stretched to each, and lets the mouse through.
TEST_P(BreakOnMonitors, TheSceneLiesOverEveryMonitor) {
    const TRect left = OtherMonitors().front();
    const TPoint inEditor{left.left + 100, left.top + 100};
    const WindowHandle editor = sys.OpenWindow({"Notepad", "notes.txt - 记事本", left});
    ASSERT_NE(SOTForm, nullptr) << "on by default";
    ASSERT_EQ(CoverRects<TSOTCover>(), OtherMonitors());
    for (TSOTCover* c : OpenForms<TSOTCover>()) {
        EXPECT_TRUE(c->IsWindowVisible());
        EXPECT_EQ(c->AlphaBlendValue(), SOTForm->AlphaBlendValue());
        c->Repaint();
        const auto pictures = sys.backend.LastPaint(c).Of(DrawOp::Picture);
        ASSERT_EQ(pictures.size(), 1u);
        EXPECT_EQ(pictures[0].rect, (TRect{0, 0, c->Width(), c->Height()}));
    }
    sys.Click(inEditor.x, inEditor.y);
    EXPECT_EQ(sys.backend.Foreground(), editor) << "the click went through the scene to the editor";

    // Over the built-in screensaver too, on every monitor.
    frmMain->NLaunchSelfSCR.Click();
    ASSERT_NE(frmScrQVRT, nullptr);
    const auto z = sys.backend.ZOrder();
    const auto before = [&](WindowHandle a, WindowHandle b) { return std::find(z.begin(), z.end(), a) < std::find(z.begin(), z.end(), b); };
    for (TSOTCover* scene : OpenForms<TSOTCover>())
        for (TfrmScrCover* black : OpenForms<TfrmScrCover>())
            if (scene->BoundsRect() == black->BoundsRect()) {
                EXPECT_TRUE(before(scene->Handle(), black->Handle())) << "the scene over the screensaver's black";
            }
    sys.KeyPress(VK_SPACE);

    sys.os.SetMonitors({*std::find_if(monitors.begin(), monitors.end(), [](const Monitor& m) { return m.primary; })});
    EXPECT_TRUE(OpenForms<TSOTCover>().empty()) << "no monitor left to cover";
    sys.os.SetMonitors(monitors);
    EXPECT_EQ(CoverRects<TSOTCover>(), OtherMonitors());
    frmMain->NShowSOT.Click();  // switched off
    sys.backend.Pump();
    EXPECT_EQ(SOTForm, nullptr);
    EXPECT_TRUE(OpenForms<TSOTCover>().empty());
}

// A window the user moved to another monitor keeps its place there: the pop-up notice, shown again
// while it is open, is moved only as far as that monitor's work area asks.
TEST(RememberedPlaces, AreKeptOnTheNearestMonitorsWorkArea) {
    ProgramOnItsOwnSystem program;
    program.sys.os.SetMonitors({LeftOfPrimary, {{0, 0, 1024, 768}, {0, 0, 1024, 738}, true}});
    ASSERT_NO_FATAL_FAILURE(program.Start());
    frmMain->NDisableSelfSCR.Click();
    ASSERT_NE(frmPopHint, nullptr);
    EXPECT_EQ(frmPopHint->Left(), 138);
    // Dragged onto the left monitor, its bottom under that monitor's taskbar.
    const int height = frmPopHint->Height();
    frmPopHint->SetBounds(-1100, 700, frmPopHint->Width(), height);
    frmMain->NDisableSelfSCR.Click();  // switched on again within its three seconds
    ASSERT_NE(frmPopHint, nullptr);
    EXPECT_EQ(frmPopHint->Caption(), "Quorvel软件提示");
    EXPECT_EQ(frmPopHint->BoundsRect(), (TRect{-1100, 728 - height, -1100 + frmPopHint->Width(), 728}));
}

}  // namespace
