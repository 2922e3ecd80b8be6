// The simulated system's monitors, by Windows' rules ("Multiple Display Monitors", "The Virtual
// Screen"): one primary at 0,0, the others anywhere around it (left of or above it at negative
// coordinates), each with its own work area and display scale; a window belongs to the monitor
// that holds most of it, else to none, the primary or the nearest as the caller asks
// ("MonitorFromRect function (winuser.h)"). A change is announced as Windows does: WM_DPICHANGED
// to each window whose monitor has another scale now ("WM_DPICHANGED message"), then
// WM_DISPLAYCHANGE to every top-level window ("WM_DISPLAYCHANGE message").
#include <algorithm>
#include <stdexcept>

#include "Headless.h"

namespace {

constexpr MonitorHandle FirstMonitorHandle = 0x65530;

int64_t OverlapArea(const TRect& a, const TRect& b) {
    const int64_t w = std::min(a.right, b.right) - std::max(a.left, b.left);
    const int64_t h = std::min(a.bottom, b.bottom) - std::max(a.top, b.top);
    return w > 0 && h > 0 ? w * h : 0;
}

// Square of the distance between two rectangles that do not meet.
int64_t DistanceSquared(const TRect& a, const TRect& b) {
    const int64_t dx = std::max({0, b.left - a.right + 1, a.left - b.right + 1});
    const int64_t dy = std::max({0, b.top - a.bottom + 1, a.top - b.bottom + 1});
    return dx * dx + dy * dy;
}

}  // namespace

TRect HeadlessOs::PrimaryWorkArea() const {
    return display.workArea ? *display.workArea : TRect{0, 0, display.screen.cx, display.screen.cy - 30};
}

std::vector<HeadlessOs::Monitor> HeadlessOs::Monitors() const {
    const Monitor primary{{0, 0, display.screen.cx, display.screen.cy}, PrimaryWorkArea(), true, display.dpi};
    if (monitors_.empty()) return {primary};
    std::vector<Monitor> all = monitors_;
    for (Monitor& m : all)
        if (m.primary) m = primary;
    return all;
}

void HeadlessOs::SetMonitors(const std::vector<Monitor>& monitors) {
    const auto primaries = std::count_if(monitors.begin(), monitors.end(), [](const Monitor& m) { return m.primary; });
    const auto primary = std::find_if(monitors.begin(), monitors.end(), [](const Monitor& m) { return m.primary; });
    if (primaries != 1 || primary->rect.left != 0 || primary->rect.top != 0)
        throw std::invalid_argument("one primary monitor, at 0,0");
    display.screen = {primary->rect.Width(), primary->rect.Height()};
    display.workArea = primary->work;
    display.dpi = primary->dpi;
    monitors_ = monitors;
    const std::vector<WindowHandle> topLevel = backend_->TopLevelWindows();
    for (WindowHandle window : topLevel) backend_->FollowMonitorScale(window);
    const intptr_t size = (display.screen.cy & 0xFFFF) << 16 | (display.screen.cx & 0xFFFF);
    for (WindowHandle window : topLevel)
        if (TForm* form = backend_->FormOfHandle(window)) form->Perform(wm::DisplayChange, 32, size);
}

int HeadlessOs::GetSystemMetrics(int index) {
    TRect all = Monitors()[0].rect;
    for (const Monitor& m : Monitors())
        all = {std::min(all.left, m.rect.left), std::min(all.top, m.rect.top), std::max(all.right, m.rect.right),
               std::max(all.bottom, m.rect.bottom)};
    switch (index) {
        case SM_CXSCREEN: return display.screen.cx;
        case SM_CYSCREEN: return display.screen.cy;
        case SM_XVIRTUALSCREEN: return all.left;
        case SM_YVIRTUALSCREEN: return all.top;
        case SM_CXVIRTUALSCREEN: return all.Width();
        case SM_CYVIRTUALSCREEN: return all.Height();
        case SM_CMONITORS: return static_cast<int>(Monitors().size());
        default: return 0;
    }
}

std::vector<MonitorHandle> HeadlessOs::EnumDisplayMonitors() {
    std::vector<MonitorHandle> handles;
    for (size_t i = 0; i < Monitors().size(); ++i) handles.push_back(FirstMonitorHandle + i);
    return handles;
}

bool HeadlessOs::GetMonitorInfo(MonitorHandle monitor, MonitorInfo& info) {
    const std::vector<Monitor> all = Monitors();
    if (monitor < FirstMonitorHandle || monitor - FirstMonitorHandle >= all.size()) return false;
    const Monitor& m = all[monitor - FirstMonitorHandle];
    info = {m.rect, m.work, m.primary ? MONITORINFOF_PRIMARY : 0};
    return true;
}

int HeadlessOs::GetDpiForMonitor(MonitorHandle monitor) {
    const std::vector<Monitor> all = Monitors();
    if (monitor < FirstMonitorHandle || monitor - FirstMonitorHandle >= all.size()) return 0;
    return all[monitor - FirstMonitorHandle].dpi;
}

int HeadlessOs::GetDpiForWindow(WindowHandle window) {
    if (const int own = backend_->DpiOf(window)) return own;
    if (!External(window)) return 0;
    return GetDpiForMonitor(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST));
}

// The monitor that holds most of the rectangle; when none holds any of it, none, the primary
// or the nearest, as the flags say.
MonitorHandle HeadlessOs::MonitorFromRect(const TRect& rect, uint32_t flags) const {
    const std::vector<Monitor> all = Monitors();
    size_t best = 0;
    int64_t bestArea = 0;
    for (size_t i = 0; i < all.size(); ++i)
        if (const int64_t area = OverlapArea(rect, all[i].rect); area > bestArea) {
            best = i;
            bestArea = area;
        }
    if (bestArea > 0) return FirstMonitorHandle + best;
    switch (flags) {
        case MONITOR_DEFAULTTONULL: return 0;
        case MONITOR_DEFAULTTOPRIMARY:
            best = static_cast<size_t>(std::find_if(all.begin(), all.end(), [](const Monitor& m) { return m.primary; }) -
                                       all.begin());
            break;
        default:
            for (size_t i = 1; i < all.size(); ++i)
                if (DistanceSquared(rect, all[i].rect) < DistanceSquared(rect, all[best].rect)) best = i;
            break;
    }
    return FirstMonitorHandle + best;
}

MonitorHandle HeadlessOs::MonitorFromWindow(WindowHandle window, uint32_t flags) {
    return MonitorFromRect(backend_->RectOf(window), flags);
}

MonitorHandle HeadlessOs::MonitorFromPoint(TPoint point, uint32_t flags) {
    return MonitorFromRect({point.x, point.y, point.x + 1, point.y + 1}, flags);
}
