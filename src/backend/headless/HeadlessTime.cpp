// Virtual time and the messages it brings. The tick count starts where a test sets it and wraps
// round after 2^32 ms as "GetTickCount function (sysinfoapi.h)" describes, while
// "GetTickCount64 function (sysinfoapi.h)" does not; local time runs with it.
// Timers follow "SetTimer function (winuser.h)" and "WM_TIMER message": due timers fire in order,
// a timer's period starts again when it fires, and a timer that came due several times while the
// machine slept fires once on waking. WM_TIMER is a low-priority message, made only when no other
// message waits: posted messages are handled before the next timer.
#include "Headless.h"
#include "HeadlessPeer.h"

#include <algorithm>

#include "../../toolkit/SysUtils.h"

void HeadlessBackend::TimerChanged(TTimer* timer) {
    if (timer->Running())
        timers_[timer] = {os_.time.elapsed + timer->Interval(), ++timerOrder_};
    else
        timers_.erase(timer);
}

void HeadlessBackend::Advance(uint64_t milliseconds) {
    const uint64_t target = os_.time.elapsed + milliseconds;
    Pump();
    for (;;) {
        const TTimer* next = nullptr;
        TimerState best{};
        for (const auto& [t, s] : timers_)
            if (s.due <= target && (!next || s.due < best.due || (s.due == best.due && s.order < best.order))) {
                next = t;
                best = s;
            }
        if (!next) break;
        os_.time.elapsed = std::max(os_.time.elapsed, best.due);
        TTimer* timer = const_cast<TTimer*>(next);
        timers_[next] = {os_.time.elapsed + timer->Interval(), ++timerOrder_};
        ++timerFires_;
        timer->Fire();
        Pump();
    }
    os_.time.elapsed = target;
}

void HeadlessBackend::Suspend(uint64_t milliseconds) {
    os_.time.elapsed += milliseconds;
    for (auto& [t, s] : timers_) s.due = std::min(s.due, os_.time.elapsed);
}

void HeadlessBackend::Post(WindowHandle window, unsigned msg, uintptr_t wParam, intptr_t lParam) {
    posted_.push_back({window, msg, wParam, lParam});
}

void HeadlessBackend::Pump() {
    while (!posted_.empty()) {
        const Posted p = posted_.front();
        posted_.pop_front();
        if (TForm* f = FormOfHandle(p.window)) f->Perform(p.msg, p.wParam, p.lParam);
    }
    if (Application) Application->FreeReleasedForms();
    std::vector<HeadlessPeer*> toPaint;
    for (auto& [h, p] : peers_)
        if (p->form_ && p->dirty && p->form_->IsWindowVisible()) toPaint.push_back(p);
    for (HeadlessPeer* p : toPaint) p->Paint();
}

void HeadlessBackend::BroadcastSettingChange(const std::string& area) {
    if (!Application) return;
    for (WindowHandle window : TopLevelWindows())
        if (TForm* form = FormOfHandle(window)) form->SettingChange(area);  // a handler may have closed another
    Pump();
}

// ---------------------------------------------------------------- the clock of the system

TDateTime HeadlessOs::Now() { return time.startTime + static_cast<double>(time.elapsed) / 86400000.0; }

uint64_t HeadlessOs::GetSystemTimeAsFileTime() {
    constexpr double DaysFrom1601To1899 = 109205;  // 1 January 1601 to 30 December 1899
    return static_cast<uint64_t>((Now() + DaysFrom1601To1899) * 864000000000.0);
}

void HeadlessOs::Sleep(uint32_t milliseconds) {
    Record("Sleep", {IntToStr(milliseconds)});
    time.elapsed += milliseconds;
}
