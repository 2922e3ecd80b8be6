// The peers of the headless backend. Which show commands activate a window follows "ShowWindow
// function (winuser.h)" (SW_SHOWNOACTIVATE and SW_SHOWNA do not; SW_SHOW, SW_SHOWNORMAL,
// SW_SHOWMAXIMIZED and SW_RESTORE do) and "AnimateWindow function (winuser.h)" (AW_ACTIVATE).
#include "HeadlessPeer.h"

#include "../../toolkit/SysUtils.h"

// A control that is not a form leaves form_ null, which the other methods test before they touch
// activation or visibility.
HeadlessPeer::HeadlessPeer(HeadlessBackend& backend, TWinControl* control, WindowHandle handle)
    : backend_(backend), control_(control), handle_(handle) {
    form_ = dynamic_cast<TForm*>(control);
    if (form_) form_->CreateParams(params_);
}

// For a form becoming visible, the call is logged, the window marked for painting and the backend
// told of the new front window before onWindowShown runs, so the callback meets the finished
// state.
void HeadlessPeer::Sync(Prop what) {
    // Returns before dirty is set: a new tracking tip is no reason to repaint the form.
    if (what == Prop::HintText) {
        trackingTip = form_ ? form_->HintText() : std::string();
        return;
    }
    if (what == Prop::Hint) toolTip = control_->Hint();
    // A move leaves the content as it was, and visibility is settled below, for forms only.
    if (what != Prop::Visible && what != Prop::Position) dirty = true;
    if (form_ && what == Prop::Bounds) backend_.FollowMonitorScale(handle_);
    if (form_ && what == Prop::Visible) {
        backend_.windowCalls.push_back(form_->Name() + (form_->Visible() ? ".show" : ".hide"));
        dirty = form_->Visible();
        if (form_->Visible())
            backend_.ToFront(handle_, ShowActivates());
        else
            backend_.TopLevelHidden(handle_);
        if (backend_.onWindowShown) backend_.onWindowShown(handle_, form_, form_->Visible());
    }
    // A hidden form's state change activates nothing. For a form that shows inactive, wsMaximized
    // still activates, while wsNormal brings it forward without activation.
    if (form_ && what == Prop::WindowState && form_->IsWindowVisible()) {
        // Minimising activates another window; maximising activates this one, and so does restoring
        // unless the form shows inactive.
        if (form_->WindowState() == wsMinimized)
            backend_.TopLevelHidden(handle_);
        else
            backend_.ToFront(handle_, ShowActivates());
    }
}

void HeadlessPeer::ShowWindow(int command) {
    backend_.windowCalls.push_back(control_->Name() + ".ShowWindow(" + IntToStr(command) + ")");
    dirty = command != SW_HIDE;
    if (!form_) return;
    if (command == SW_HIDE)
        backend_.TopLevelHidden(handle_);
    else
        backend_.ToFront(handle_, command == SW_SHOWNORMAL || command == SW_SHOWMAXIMIZED || command == SW_SHOW ||
                                      command == SW_RESTORE);
}

void HeadlessPeer::BringToFront(bool activate) {
    backend_.windowCalls.push_back(control_->Name() + ".BringToFront");
    if (form_ && form_->IsWindowVisible()) backend_.ToFront(handle_, activate);
}

bool HeadlessPeer::AnimateWindow(uint32_t ms, uint32_t flags) {
    backend_.windowCalls.push_back(control_->Name() + ".AnimateWindow(" + IntToStr(ms) + "," + IntToStr(flags) + ")");
    // AW_HIDE takes precedence over AW_ACTIVATE. The duration is only logged, so the final state
    // holds at once.
    dirty = (flags & AW_HIDE) == 0;
    if (form_ && (flags & AW_HIDE))
        backend_.TopLevelHidden(handle_);
    else if (form_)
        backend_.ToFront(handle_, (flags & AW_ACTIVATE) != 0);
    return true;
}

void HeadlessPeer::Paint() {
    if (!form_ || !dirty || !form_->IsWindowVisible()) return;
    // Cleared before painting, so an Invalidate made by a paint handler survives for the next
    // Paint.
    dirty = false;
    lastPaint.ops.clear();
    // A repaint covers what was drawn straight on the window through Canvas().
    direct.ops.clear();
    form_->PaintTo(&lastPaint);
}

// Needs a form's peer. Layering is worked out at each call, so it follows AlphaBlend and
// TransparentColor after creation.
uint32_t HeadlessPeer::ExStyle() const {
    const bool layered = form_->AlphaBlend() || form_->TransparentColor();
    return params_.ExStyle | form_->ExtraExStyle() | (layered ? WS_EX_LAYERED : 0);
}

// ---------------------------------------------------------------- the backend's peers

std::unique_ptr<WindowPeer> HeadlessBackend::CreatePeer(TWinControl* control) {
    const WindowHandle h = nextHandle_;
    nextHandle_ += 4;
    auto peer = std::make_unique<HeadlessPeer>(*this, control, h);
    peer->toolTip = control->Hint();
    // The map only borrows the pointer; the caller owns the peer, whose destructor reports to
    // PeerGone.
    peers_[h] = peer.get();
    // A window is made at the scale of the monitor that holds it.
    if (peer->form_) peer->dpi = os_.GetDpiForMonitor(os_.MonitorFromWindow(h, MONITOR_DEFAULTTONEAREST));
    return peer;
}

// Creates the window if there is none yet, so even reading LastPaint can bring a handle into
// being.
HeadlessPeer* HeadlessBackend::PeerOf(TForm* form) {
    form->HandleNeeded();
    return static_cast<HeadlessPeer*>(form->Peer());
}

RecordingCanvas& HeadlessBackend::LastPaint(TForm* form) { return PeerOf(form)->lastPaint; }
RecordingCanvas& HeadlessBackend::DirectDrawing(TForm* form) { return PeerOf(form)->direct; }
const TCreateParams& HeadlessBackend::CreateParamsOf(TForm* form) { return PeerOf(form)->params_; }

// The stored text outlives hiding; it is merely not reported until the form is visible again.
std::string HeadlessBackend::TrackingTip(TForm* form) {
    const HeadlessPeer* peer = PeerOf(form);
    return form->IsWindowVisible() ? peer->trackingTip : std::string();
}

// A tracking tooltip with TTF_ABSOLUTE goes exactly where it is asked ("How to Implement Tracking
// Tooltips": the control does not change the location given), in the tooltip's font, Tahoma 8 points.
TRect HeadlessBackend::TrackingTipRect(TForm* form) {
    const std::string text = TrackingTip(form);
    if (text.empty()) return {};
    // 8 points at 96 dots per inch are 8 * 96 / 72 = 10.67, rounded to 11; the minus sign asks for
    // character height, not cell height.
    TFont font("Tahoma", -11);
    font.ScaleForPPI(form->PixelsPerInch());
    const TSize extent = TextExtent(font, text);
    const TSize tip{extent.cx + form->ScaleValue(8), extent.cy + form->ScaleValue(4)};
    const TPoint at = form->HintPlace(os_.input.cursor, tip);
    return {at.x, at.y, at.x + tip.cx, at.y + tip.cy};
}

// Null for an unknown handle and also for a control that is not a form.
TForm* HeadlessBackend::FormOfHandle(WindowHandle handle) const {
    const auto it = peers_.find(handle);
    return it == peers_.end() ? nullptr : it->second->form_;
}

TWinControl* HeadlessBackend::ControlOfHandle(WindowHandle handle) const {
    const auto it = peers_.find(handle);
    return it == peers_.end() ? nullptr : it->second->control_;
}

// A snapshot that leaves out forms without a handle instead of creating one. Handlers may close
// forms while a caller walks it, so each handle must be looked up again with FormOfHandle.
std::vector<WindowHandle> HeadlessBackend::TopLevelWindows() const {
    std::vector<WindowHandle> windows;
    if (Application)
        for (int i = 0; i < Application->FormCount(); ++i)
            if (TForm* f = Application->Forms(i); f->HandleAllocated()) windows.push_back(f->Handle());
    return windows;
}
