// Several monitors: the simulated system's model of them, and the program on them.
#include <gtest/gtest.h>

#include <stdexcept>

#include "backend/headless/Headless.h"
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

class MonitorModel : public ::testing::Test {
protected:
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

TEST_F(MonitorModel, TheSingleScreenArrangementIsOneMonitor) {
    sys.os.screen = {1280, 1024};
    sys.os.workArea = TRect{0, 0, 1280, 984};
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
    DisplayWatcher* w = nullptr;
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
}

TEST_F(MonitorModel, ChangesAreAnnouncedToEveryTopLevelWindow) {
    DisplayWatcher *shown = nullptr, *hidden = nullptr;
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

}  // namespace
