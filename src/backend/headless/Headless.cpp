/*
 * Simulates a windowing system and the operating system under it in memory, so that a toolkit's
 * forms run without a screen and their effects can be inspected. HeadlessSystem joins two halves
 * that refer to each other: the backend keeps window peers, stacking order, foreground, focus,
 * timers and posted messages, and the OS side keeps files, registry, hotkeys, tray icons, external
 * windows and a log of calls. User input enters through HeadlessSystem, is routed by the backend
 * to a control or an external window, and is followed by Pump, which dispatches posted messages,
 * frees released forms and then paints dirty forms into recording canvases. The clock is simulated
 * too: Advance moves it from one due timer to the next, while Suspend and Sleep just move it on.
 */
#include "Headless.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "../../toolkit/SysUtils.h"

#ifndef QUORVEL_ASSET_DIR
// A build can set its own directory. This fallback is relative, so LoadResource then depends on
// the working directory of the process.
#define QUORVEL_ASSET_DIR "assets"
#endif

// ---------------------------------------------------------------- recording canvas

namespace {
// Fills what the recorded operations have in common. Callers add pen width, brush, text or font
// afterwards, and whatever they leave alone keeps the defaults of DrawOp.
DrawOp Op(DrawOp::Kind kind, const TRect& rect, TColor color = clBlack) {
    DrawOp op;
    op.kind = kind;
    op.rect = rect;
    op.color = color;
    return op;
}
}  // namespace

// The rectangle holds the two end points, not a box: its right may be less than its left. The line
// starts at the pen position and moves it, so a run of calls records a connected outline.
void RecordingCanvas::LineTo(int x, int y, const TPen& pen) {
    DrawOp op = Op(DrawOp::Line, {pos_.x, pos_.y, x, y}, pen.Color);
    op.penWidth = pen.Width;
    ops.push_back(op);
    pos_ = {x, y};
}

void RecordingCanvas::Ellipse(const TRect& box, const TPen& pen, const TBrush& brush) {
    DrawOp op = Op(DrawOp::Ellipse, box, pen.Color);
    op.brush = brush.Style;
    op.penWidth = pen.Width;
    ops.push_back(op);
}

void RecordingCanvas::Rectangle(const TRect& box, const TPen& pen, const TBrush& brush) {
    DrawOp op = Op(DrawOp::Rectangle, box, pen.Color);
    op.brush = brush.Style;
    op.penWidth = pen.Width;
    ops.push_back(op);
}

void RecordingCanvas::FillRect(const TRect& box, TColor color) { ops.push_back(Op(DrawOp::FillRect, box, color)); }

// The rectangle is just the anchor point, with no width or height. The extent of the text is not
// measured here.
void RecordingCanvas::TextOut(int x, int y, const std::string& text, const TFont& font, TColor background) {
    DrawOp op = Op(DrawOp::Text, {x, y, x, y}, font.Color());
    op.text = text;
    op.font = font;
    op.background = background;
    ops.push_back(op);
}

// Records where a picture went, but not which picture it was.
void RecordingCanvas::StretchDraw(const TRect& box, const TPicture&) { ops.push_back(Op(DrawOp::Picture, box)); }

size_t RecordingCanvas::Count(DrawOp::Kind kind) const {
    return static_cast<size_t>(std::count_if(ops.begin(), ops.end(), [&](const DrawOp& o) { return o.kind == kind; }));
}

// Returns copies in drawing order, so the result stays usable after the next repaint has cleared
// ops.
std::vector<DrawOp> RecordingCanvas::Of(DrawOp::Kind kind) const {
    std::vector<DrawOp> out;
    for (const DrawOp& o : ops)
        if (o.kind == kind) out.push_back(o);
    return out;
}

// ---------------------------------------------------------------- peers

class HeadlessPeer : public WindowPeer {
public:
    HeadlessPeer(HeadlessBackend& backend, TWinControl* control, WindowHandle handle)
        : backend_(backend), control_(control), handle_(handle) {
        // Stays null for a control that is not a form. Such a peer is not painted and takes no
        // part in stacking or activation; it serves for focus, mouse and tooltips.
        form_ = dynamic_cast<TForm*>(control);
        // Asked once, when the window is made. ExStyle() later combines these stored styles with
        // the ones the form reports at that moment.
        if (form_) form_->CreateParams(params_);
    }
    // Runs while the members still exist: PeerGone reads params_ and control_ through the raw
    // pointer in peers_ before it removes the entry.
    ~HeadlessPeer() override { backend_.PeerGone(handle_, form_ != nullptr); }

    WindowHandle Handle() const override { return handle_; }
    void Sync(Prop what) override {
        // The tracking tooltip is a window of its own beside the pointer, so a new text leaves the
        // form clean.
        if (what == Prop::HintText) {
            trackingTip = form_ ? form_->HintText() : std::string();
            return;
        }
        if (what == Prop::Hint) toolTip = control_->Hint();
        // Moving a window does not change its content. Visibility is left out as well, because the
        // branch for forms below sets dirty itself.
        if (what != Prop::Visible && what != Prop::Position) dirty = true;
        // New bounds can put the form on a monitor of another scale.
        if (form_ && what == Prop::Bounds) backend_.FollowMonitorScale(handle_);
        if (form_ && what == Prop::Visible) {
            backend_.windowCalls.push_back(form_->Name() + (form_->Visible() ? ".show" : ".hide"));
            // Showing asks for a full paint, and hiding drops one that was still pending.
            dirty = form_->Visible();
            if (form_->Visible())
                backend_.TopLevelShown(handle_, ShowActivates());
            else
                backend_.TopLevelHidden(handle_);
        }
        // The state of a hidden form can change without touching the activation; it counts once
        // the form is shown.
        if (form_ && what == Prop::WindowState && form_->IsWindowVisible()) {
            // Minimising activates another window; restoring or maximising activates this one.
            if (form_->WindowState() == wsMinimized)
                backend_.TopLevelHidden(handle_);
            else
                backend_.TopLevelShown(handle_, true);
        }
    }
    void Invalidate() override { dirty = true; }
    void InvalidateRect(const TRect&) override { dirty = true; }
    // Paints at once instead of waiting for Pump. If the form is not visible, Paint returns early
    // and dirty stays set, so the drawing is made up for later.
    void Update() override {
        dirty = true;
        Paint();
    }
    void SetFocus() override { backend_.FocusRequested(handle_, control_); }
    void ShowWindow(int command) override {
        // Logged before the test for a form, so calls on child controls show up in windowCalls
        // too.
        backend_.windowCalls.push_back(control_->Name() + ".ShowWindow(" + IntToStr(command) + ")");
        dirty = command != SW_HIDE;
        if (!form_) return;
        // Besides SW_HIDE, four commands activate the window. Other ones, such as
        // SW_SHOWNOACTIVATE, raise it and leave the foreground where it is.
        if (command == SW_HIDE)
            backend_.TopLevelHidden(handle_);
        else
            backend_.TopLevelShown(handle_, command == SW_SHOWNORMAL || command == SW_SHOWMAXIMIZED ||
                                                command == SW_SHOW || command == SW_RESTORE);
    }
    void BringToFront(bool activate) override {
        backend_.windowCalls.push_back(control_->Name() + ".BringToFront");
        if (form_ && form_->IsWindowVisible()) backend_.BroughtToFront(handle_, activate);
    }
    // The animation takes no simulated time: the duration is logged and the final state is entered
    // at once, hidden with AW_HIDE, else shown and activated if AW_ACTIVATE is set.
    bool AnimateWindow(uint32_t ms, uint32_t flags) override {
        backend_.windowCalls.push_back(control_->Name() + ".AnimateWindow(" + IntToStr(ms) + "," + IntToStr(flags) + ")");
        dirty = (flags & AW_HIDE) == 0;
        if (form_ && (flags & AW_HIDE))
            backend_.TopLevelHidden(handle_);
        else if (form_)
            backend_.TopLevelShown(handle_, (flags & AW_ACTIVATE) != 0);
        return true;
    }
    CanvasTarget* Canvas() override { return &direct; }
    // There is no default window procedure behind a peer, so a message handed on to the system
    // ends here with 0.
    intptr_t DefaultMessage(unsigned, uintptr_t, intptr_t) override { return 0; }

    void Paint() {
        if (!form_ || !dirty || !form_->IsWindowVisible()) return;
        // Cleared before PaintTo, so that an Invalidate from within a paint handler survives and
        // leads to another paint.
        dirty = false;
        lastPaint.ops.clear();
        // A repaint covers what was drawn straight onto the window, so the direct drawing starts
        // afresh as well.
        direct.ops.clear();
        form_->PaintTo(&lastPaint);
    }

    // The show command the win32 backend gives a form becoming visible activates it unless the
    // form shows without activation in its normal state.
    bool ShowActivates() const { return !(form_->WindowState() == wsNormal && form_->ShowWithoutActivation()); }
    // The extended style the window has now.
    uint32_t ExStyle() const {
        // Alpha blending and a transparent colour both need a layered window on Windows. The bit
        // is worked out on each call, so it follows changes made after the window was created.
        const bool layered = form_->AlphaBlend() || form_->TransparentColor();
        return params_.ExStyle | form_->ExtraExStyle() | (layered ? WS_EX_LAYERED : 0);
    }

    HeadlessBackend& backend_;
    TWinControl* control_;
    TForm* form_ = nullptr;
    WindowHandle handle_;
    TCreateParams params_;
    int dpi = 0;  // of a form's window: the scale Windows gave it
    // A new window has not been painted yet, so it begins dirty and gets its first paint once it
    // is visible.
    bool dirty = true;
    // lastPaint holds the operations of the latest Paint, and direct those made through Canvas()
    // since then.
    RecordingCanvas lastPaint, direct;
    std::string trackingTip;  // the tracking tooltip shown beside the pointer
    std::string toolTip;  // the tooltip registered for the window
};

// The caller owns the peer, while peers_ keeps a raw pointer that the peer's destructor takes out
// again through PeerGone. Handles grow in steps of 4, as real window handles are multiples of 4.
std::unique_ptr<WindowPeer> HeadlessBackend::CreatePeer(TWinControl* control) {
    const WindowHandle h = nextHandle_;
    nextHandle_ += 4;
    auto peer = std::make_unique<HeadlessPeer>(*this, control, h);
    // Takes over a hint that was set before the window existed; later changes arrive through Sync.
    peer->toolTip = control->Hint();
    // From here on FormOfHandle and RectOf can resolve the handle, which is the one thing the
    // monitor query below is given.
    peers_[h] = peer.get();
    // A window is made at the scale of the monitor that holds it.
    if (peer->form_) peer->dpi = os_.GetDpiForMonitor(os_.MonitorFromWindow(h, MONITOR_DEFAULTTONEAREST));
    return peer;
}

// Creates the window if the form has none yet, so the accessors below that go through here have
// this side effect too. The cast relies on the form's peer having come from CreatePeer.
HeadlessPeer* HeadlessBackend::PeerOf(TForm* form) {
    form->HandleNeeded();
    return static_cast<HeadlessPeer*>(form->Peer());
}

RecordingCanvas& HeadlessBackend::LastPaint(TForm* form) { return PeerOf(form)->lastPaint; }
RecordingCanvas& HeadlessBackend::DirectDrawing(TForm* form) { return PeerOf(form)->direct; }
const TCreateParams& HeadlessBackend::CreateParamsOf(TForm* form) { return PeerOf(form)->params_; }

std::string HeadlessBackend::TrackingTip(TForm* form) {
    const HeadlessPeer* peer = PeerOf(form);
    // The peer keeps the text while the form is hidden, but a hidden form shows no tip.
    return form->IsWindowVisible() ? peer->trackingTip : std::string();
}

// Gives null for an unknown or destroyed window, an external one and the window of a plain
// control. Callers hold on to handles and look them up here again after running handlers, which
// may have destroyed the form.
TForm* HeadlessBackend::FormOfHandle(WindowHandle handle) const {
    const auto it = peers_.find(handle);
    return it == peers_.end() ? nullptr : it->second->form_;
}

TWinControl* HeadlessBackend::ControlOfHandle(WindowHandle handle) const {
    const auto it = peers_.find(handle);
    return it == peers_.end() ? nullptr : it->second->control_;
}

// ---------------------------------------------------------------- text, frames, dialogs

TSize HeadlessBackend::TextExtent(const TFont& font, const std::string& text) {
    // A fixed metric: narrow characters take a part of the pixel height, others the whole.
    const int h = font.PixelHeight();
    int width = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        // The share is rounded up: with a height of 13 and 50 percent, (650 + 99) / 100 gives 7.
        // Outside ASCII, the first byte of a UTF-8 sequence counts a full height and continuation
        // bytes (10xxxxxx) count nothing, so a character of three bytes is measured once.
        if (c < 0x80)
            width += (h * narrowCharPercent + 99) / 100;
        else if ((c & 0xC0) != 0x80)
            width += h;
    }
    // Bold adds one pixel per character, not per byte.
    if (font.Style() & fsBold) width += static_cast<int>(Utf8Length(text));
    // A line is a sixth higher than the font, rounded down: 13 gives 13 + 2 = 15.
    return {width, h + h / 6};
}

TRect HeadlessBackend::FrameExtents(const TForm* form) {
    TRect frame;  // at 100 %; the frame and the caption grow with the window's scale
    switch (form->BorderStyle()) {
        case bsNone: frame = {0, 0, 0, 0}; break;
        case bsSizeable: frame = {4, 27, 4, 4}; break;
        case bsToolWindow: frame = {3, 20, 3, 3}; break;
        case bsSingle:
        case bsDialog: frame = {3, 25, 3, 3}; break;
    }
    const int b = form->BorderWidth();
    // The border width is added after scaling and is not scaled itself. At 120 pixels per inch a
    // sizeable frame of 4 and 27 becomes 5 and 34; with bsNone just the border width remains.
    const auto scaled = [form, b](int side) { return MulDivRound(side, form->PixelsPerInch(), 96) + b; };
    return {scaled(frame.left), scaled(frame.top), scaled(frame.right), scaled(frame.bottom)};
}

int HeadlessBackend::MessageBox(TForm* owner, const std::string& text, const std::string& caption, unsigned flags) {
    MessageBoxCall call{owner ? owner->Name() : std::string(), text, caption, flags, 0};
    // Prepared answers are used up in order, one per box. Once they run out, a Yes/No box is
    // answered with Yes and others with OK; the low four bits of the flags hold the button set.
    if (!messageBoxAnswers.empty()) {
        call.answer = messageBoxAnswers.front();
        messageBoxAnswers.pop_front();
    } else {
        call.answer = (flags & 0xF) == MB_YESNO ? IDYES : IDOK;
    }
    // Stored before the callback runs, so the callback finds this box in the list, and boxes it
    // opens itself come after it.
    messageBoxes.push_back(call);
    if (onMessageBox) onMessageBox(call);
    return call.answer;
}

bool HeadlessBackend::ExecuteFontDialog(TFont& font) {
    windowCalls.push_back("FontDialog");
    // Without a prepared choice the dialog counts as cancelled and the font stays as it was. A
    // choice is not used up: it serves later calls too.
    if (!fontDialogChoice) return false;
    font = *fontDialogChoice;
    return true;
}

// Records the name and position; no item is chosen and the call returns at once.
void HeadlessBackend::PopupMenu(TPopupMenu* menu, int x, int y) {
    popups.push_back(menu->Name() + "@" + IntToStr(x) + "," + IntToStr(y));
}

// The first extension for which a file opens wins, so a .jpg hides a .bmp of the same name. The
// name is lowered to fit the asset files on case-sensitive systems, and the result is empty if
// none opens.
std::string HeadlessBackend::LoadResource(const std::string& name) {
    for (const char* ext : {".jpg", ".bmp", ".ico", ".html"}) {
        std::ifstream in(std::string(QUORVEL_ASSET_DIR) + "/" + LowerCase(name) + ext, std::ios::binary);
        if (in) return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    return {};
}

void HeadlessBackend::ShowApplicationWindow(int command) {
    windowCalls.push_back("Application.ShowWindow(" + IntToStr(command) + ")");
}

// ---------------------------------------------------------------- time and messages

void HeadlessBackend::TimerChanged(TTimer* timer) {
    // Starting counts the interval from the present time, and a second start replaces the old due
    // time. The growing order number lets timers that are due together fire in the order they were
    // started.
    if (timer->Running())
        timers_[timer] = {os_.elapsed + timer->Interval(), ++timerOrder_};
    else
        timers_.erase(timer);
}

// Steps from one due timer to the next instead of jumping to the end, so handlers see the time at
// which they were due. A timer of 300 ms started at 0 fires at 300, 600 and 900 during
// Advance(1000) and is then due at 1200.
void HeadlessBackend::Advance(uint64_t milliseconds) {
    const uint64_t target = os_.elapsed + milliseconds;
    // Messages posted earlier are handled at the present time, before the clock moves, and may
    // still start or stop timers.
    Pump();
    for (;;) {
        // The search begins again in each round, because Fire and Pump may have added, restarted
        // or stopped timers.
        const TTimer* next = nullptr;
        TimerState best{};
        for (const auto& [t, s] : timers_)
            if (s.due <= target && (!next || s.due < best.due || (s.due == best.due && s.order < best.order))) {
                next = t;
                best = s;
            }
        if (!next) break;
        // A timer can be overdue after Sleep or Suspend. It then fires at the present time, and
        // the clock is not turned back to its due time.
        os_.elapsed = std::max(os_.elapsed, best.due);
        TTimer* timer = const_cast<TTimer*>(next);
        // Rescheduled before Fire, so that a handler that stops or restarts its timer has the last
        // word through TimerChanged. The next period counts from now: periods missed while overdue
        // are not made up. The new order number puts the timer behind others due at the same time.
        timers_[next] = {os_.elapsed + timer->Interval(), ++timerOrder_};
        ++timerFires_;
        timer->Fire();
        Pump();
    }
    os_.elapsed = target;
}

void HeadlessBackend::Suspend(uint64_t milliseconds) {
    os_.elapsed += milliseconds;
    // After the wake-up each timer is due. Suspending 5000 ms at 1000 gives 6000: a timer due at
    // 1300 keeps that time, one due at 9000 is pulled forward to 6000. They fire at the next
    // Advance, even one of 0 ms, and not here.
    for (auto& [t, s] : timers_) s.due = std::min(s.due, os_.elapsed);
}

void HeadlessBackend::Post(WindowHandle window, unsigned msg, uintptr_t wParam, intptr_t lParam) {
    posted_.push_back({window, msg, wParam, lParam});
}

// Empties the message queue, frees released forms and paints, in that order, so one paint shows
// the outcome of the whole batch of messages.
void HeadlessBackend::Pump() {
    while (!posted_.empty()) {
        // Copied and taken off the queue before it is handled, since a handler may post more or
        // call Pump again. Messages posted meanwhile are handled in this same loop.
        const Posted p = posted_.front();
        posted_.pop_front();
        // A message for a window that has gone in the meantime, or for one that is not a form, is
        // dropped.
        if (TForm* f = FormOfHandle(p.window)) f->Perform(p.msg, p.wParam, p.lParam);
    }
    // Must come before the list below is built, which would otherwise hold pointers to forms freed
    // here.
    if (Application) Application->FreeReleasedForms();
    // Collected first, because painting may create windows and so change peers_ during the walk.
    // Paint tests dirty and visibility again, so a form dealt with in the meantime is skipped.
    std::vector<HeadlessPeer*> toPaint;
    for (auto& [h, p] : peers_)
        if (p->form_ && p->dirty && p->form_->IsWindowVisible()) toPaint.push_back(p);
    for (HeadlessPeer* p : toPaint) p->Paint();
}

void HeadlessBackend::BroadcastSettingChange(const std::string& area) {
    if (!Application) return;
    // Taken as a list beforehand, since a handler may change the application's forms. Forms
    // without a window hear nothing, as a broadcast goes to windows.
    std::vector<WindowHandle> topLevel;
    for (int i = 0; i < Application->FormCount(); ++i)
        if (Application->Forms(i)->HandleAllocated()) topLevel.push_back(Application->Forms(i)->Handle());
    for (WindowHandle window : topLevel)
        if (TForm* form = FormOfHandle(window)) form->SettingChange(area);  // a handler may have closed another
    Pump();
}

// ---------------------------------------------------------------- windows on the screen

namespace {

// HeadlessSystem passes these kinds to DeliverMouse as plain 0, 1 and 2, so the values have to
// stay in step with it.
constexpr int MouseMoved = 0, MousePressed = 1, MouseReleased = 2;

// The controls that are standard controls of the system on Windows; the others are windows of the
// toolkit's own class, which pass the mouse on to the toolkit.
bool IsStandardControl(const TWinControl* c) {
    // The casts accept derived classes as well, so a class built on TButton is still treated as a
    // system button.
    return dynamic_cast<const TButton*>(c) || dynamic_cast<const TCheckBox*>(c) || dynamic_cast<const TEdit*>(c) ||
           dynamic_cast<const TMemo*>(c) || dynamic_cast<const TComboBox*>(c) || dynamic_cast<const TColorBox*>(c) ||
           dynamic_cast<const TUpDown*>(c) || dynamic_cast<const TScrollBar*>(c) ||
           dynamic_cast<const TProgressBar*>(c) || dynamic_cast<const TPageControl*>(c);
}

// Standard controls that take the focus when clicked.
bool TakesFocusOnClick(const TWinControl* c) {
    return IsStandardControl(c) && !dynamic_cast<const TUpDown*>(c) && !dynamic_cast<const TProgressBar*>(c);
}

}  // namespace

bool HeadlessBackend::IsOwnWindow(WindowHandle window) const {
    if (window == 0) return false;
    if (window == 0x100 || peers_.count(window)) return true;
    // An external window can be marked as belonging to this process: it then counts as the
    // program's own, although no peer stands behind it.
    const ExternalWindow* w = os_.External(window);
    return w && w->ownProcess;
}

// Gives each external window of another process a thread of its own, derived from its handle: the
// third one lies 8 above the first and gets 0x3008. An unknown window yields 0.
uint32_t HeadlessBackend::ThreadOf(WindowHandle window) const {
    if (window == 0x100 || peers_.count(window)) return HeadlessOs::ThisThread;
    if (const ExternalWindow* w = os_.External(window))
        return w->ownProcess ? HeadlessOs::ThisThread : 0x3000 + static_cast<uint32_t>(window - HeadlessOs::ExternalHandle(0));
    return 0;
}

// Of an external window just the topmost flag is known, so it does not count as layered or as
// refusing activation. Control windows and unknown handles have no extended style.
uint32_t HeadlessBackend::ExStyleOf(WindowHandle window) const {
    const auto it = peers_.find(window);
    if (it != peers_.end() && it->second->form_) return it->second->ExStyle();
    const ExternalWindow* w = os_.External(window);
    return w && w->topMost ? WS_EX_TOPMOST : 0;
}

bool HeadlessBackend::IsTopMost(WindowHandle window) const { return (ExStyleOf(window) & WS_EX_TOPMOST) != 0; }

// A minimised form is still visible to the toolkit but counts as not shown here, which keeps it
// out of ZOrder, mouse hits and activation.
bool HeadlessBackend::IsShown(WindowHandle window) const {
    if (const TForm* f = FormOfHandle(window)) return f->IsWindowVisible() && f->WindowState() != wsMinimized;
    const ExternalWindow* w = os_.External(window);
    return w && w->visible;
}

// Unknown windows give an empty rectangle, so GetWindowRect checks for existence before it asks.
TRect HeadlessBackend::RectOf(WindowHandle window) const {
    if (const TForm* f = FormOfHandle(window)) return f->BoundsRect();
    const ExternalWindow* w = os_.External(window);
    return w ? w->rect : TRect{};
}

int HeadlessBackend::DpiOf(WindowHandle window) const {
    const auto it = peers_.find(window);
    return it != peers_.end() && it->second->form_ ? it->second->dpi : 0;
}

void HeadlessBackend::FollowMonitorScale(WindowHandle window) {
    const auto it = peers_.find(window);
    if (it == peers_.end() || !it->second->form_) return;
    HeadlessPeer& peer = *it->second;
    const int dpi = os_.GetDpiForMonitor(os_.MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST));
    // Ends the recursion too: the form may take the suggested bounds while it handles the message,
    // which leads back here through Sync.
    if (dpi == peer.dpi) return;
    const int old = peer.dpi;
    // Stored before the message goes out, so that a nested call compares against the new scale.
    peer.dpi = dpi;
    const TRect r = peer.form_->BoundsRect();
    // The top left corner stays and the size follows the scale: 400 by 300 going from 96 to 144
    // becomes 600 by 450.
    TRect suggested{r.left, r.top, r.left + MulDivRound(r.Width(), dpi, old), r.top + MulDivRound(r.Height(), dpi, old)};
    // As with WM_DPICHANGED, both words of wParam carry the scale: 144 gives 0x00900090. The
    // pointer in lParam leads to a local variable and is valid just for the duration of the call.
    peer.form_->Perform(wm::DpiChanged, static_cast<uintptr_t>(dpi << 16 | dpi), reinterpret_cast<intptr_t>(&suggested));
}

// Lists forms and external windows from top to bottom, hidden ones included; ZOrder filters those
// out.
std::vector<WindowHandle> HeadlessBackend::Stack() const {
    std::vector<WindowHandle> all;
    for (const auto& [h, p] : peers_)
        if (p->form_) all.push_back(h);
    for (size_t i = 0; i < os_.externalWindows.size(); ++i) all.push_back(HeadlessOs::ExternalHandle(i));
    // A window that was not raised counts as 0, which is below those raised and above those sent
    // to the bottom, as these have negative numbers.
    auto raised = [this](WindowHandle h) {
        const auto it = raised_.find(h);
        return it == raised_.end() ? 0 : it->second;
    };
    // Topmost windows form a band above the others, whatever was raised last. The sort is stable,
    // so windows with equal numbers keep the order in which they were collected.
    std::stable_sort(all.begin(), all.end(), [&](WindowHandle a, WindowHandle b) {
        if (IsTopMost(a) != IsTopMost(b)) return IsTopMost(a);
        return raised(a) > raised(b);
    });
    return all;
}

std::vector<WindowHandle> HeadlessBackend::ZOrder() const {
    std::vector<WindowHandle> shown;
    for (WindowHandle h : Stack())
        if (IsShown(h)) shown.push_back(h);
    return shown;
}

// Searches from the top and tests the whole window rectangle, frame included. Yields 0 where no
// window lies under the point.
WindowHandle HeadlessBackend::WindowAt(TPoint point) const {
    for (WindowHandle h : ZOrder()) {
        // Both styles are needed for the mouse to pass: a window that is merely layered still
        // catches it.
        const uint32_t ex = ExStyleOf(h);
        if ((ex & WS_EX_LAYERED) && (ex & WS_EX_TRANSPARENT)) continue;  // the mouse passes through
        if (RectOf(h).Contains(point.x, point.y)) return h;
    }
    return 0;
}

void HeadlessBackend::Raise(WindowHandle window) {
    WindowHandle after = 0;  // the top
    // The form may change its place before it is set, for example to stay at the bottom. External
    // windows are not asked.
    if (TForm* f = FormOfHandle(window)) f->WindowPosChanging(after);
    // One counter serves both ends: after 5 raises, the next gives 6 for the top or -6 for the
    // bottom. The latest window thus ends up outermost on either side.
    raised_[window] = after == BottomOfZOrder ? -(++raiseCount_) : ++raiseCount_;
}

// Filters the windows that ActivateNext may choose from. Activate itself does not ask this.
bool HeadlessBackend::CanActivate(WindowHandle window) const {
    return IsShown(window) && !(ExStyleOf(window) & WS_EX_NOACTIVATE);
}

// Models the foreground lock of Windows. A program may take the foreground if there is no
// foreground window, if it owns that window, if it had the last input, or if its input is attached
// to the thread of the foreground window.
bool HeadlessBackend::MayTakeForeground() const {
    return foreground_ == 0 || IsOwnWindow(foreground_) || inputToThisProgram ||
           (attachedThread_ != 0 && attachedThread_ == ThreadOf(foreground_));
}

void HeadlessBackend::Activate(WindowHandle window) {
    // Comes before the early return, so activating the window that is already active still brings
    // it to the top.
    if (window != 0) Raise(window);
    if (window == foreground_) return;
    const WindowHandle old = foreground_;
    // Changed before the notifications, so handlers that ask for the foreground window get the new
    // one.
    foreground_ = window;
    // Drops the focus before the old form hears of its deactivation, so an edit box with up-down
    // arrows has handed over its text by then.
    MoveFocus(0);
    if (TForm* f = FormOfHandle(old)) f->Activated(false);
    // Looked up just now, because a handler of the deactivation may have destroyed the window.
    if (TForm* f = FormOfHandle(window)) {
        if (!f->Activated(true)) MoveFocus(window);  // no control takes it: the window itself has the focus
    }
}

// The program's own wish to be in front. A refusal shows as a FlashWindow entry, like the flashing
// taskbar button on Windows, and leaves the foreground alone.
bool HeadlessBackend::RequestForeground(WindowHandle window) {
    if (!MayTakeForeground()) {
        windowCalls.push_back("FlashWindow(" + IntToStr(static_cast<int64_t>(window)) + ")");
        return false;
    }
    Activate(window);
    return true;
}

void HeadlessBackend::UserActivates(WindowHandle window) {
    // Input follows the user: after activating a window of another program, later requests from
    // this one are refused unless another ground in MayTakeForeground holds.
    inputToThisProgram = IsOwnWindow(window);
    Activate(window);
}

// One attachment is kept at a time, and a newer one replaces it. Attaching to thread 0 or to the
// own thread is refused, and detaching a thread that is not attached changes nothing but still
// succeeds.
bool HeadlessBackend::AttachInput(uint32_t thread, bool on) {
    if (thread == 0 || thread == HeadlessOs::ThisThread) return false;
    if (on)
        attachedThread_ = thread;
    else if (attachedThread_ == thread)
        attachedThread_ = 0;
    return true;
}

int64_t HeadlessBackend::RaisedOf(WindowHandle window) const {
    const auto it = raised_.find(window);
    return it == raised_.end() ? 0 : it->second;
}

// Windows gives the activation to the next window below the place of the one that goes, else to
// the first one from the top.
void HeadlessBackend::ActivateNext(bool topMost, int64_t raised) {
    // Takes the band and number of the going window instead of its handle, as PeerGone has already
    // erased it. For a normal window numbered 7, one numbered 4 is below, while one numbered 9 and
    // the topmost ones are not; for a topmost window, the normal ones are all below.
    const auto below = [&](WindowHandle h) { return IsTopMost(h) != topMost ? topMost : RaisedOf(h) < raised; };
    const std::vector<WindowHandle> stack = Stack();
    WindowHandle next = 0;
    for (WindowHandle h : stack)
        if (!next && CanActivate(h) && below(h)) next = h;
    for (WindowHandle h : stack)
        if (!next && CanActivate(h)) next = h;
    if (next) {
        Activate(next);
        return;
    }
    // Nothing can be activated, so there is no foreground window afterwards. In this state
    // MayTakeForeground lets a later request through.
    const WindowHandle old = foreground_;
    foreground_ = 0;
    MoveFocus(0);
    if (TForm* f = FormOfHandle(old)) f->Activated(false);
}

// The window is raised even if the activation is refused, so it can lie on top without being
// active.
void HeadlessBackend::TopLevelShown(WindowHandle window, bool activate) {
    Raise(window);
    if (activate) RequestForeground(window);
}

void HeadlessBackend::TopLevelHidden(WindowHandle window) {
    // Hiding a window that is not active leaves the activation where it is.
    if (window == foreground_) ActivateNext(IsTopMost(window), RaisedOf(window));
}

void HeadlessBackend::BroughtToFront(WindowHandle window, bool activate) {
    Raise(window);
    if (activate) RequestForeground(window);
}

void HeadlessBackend::PeerGone(WindowHandle window, bool topLevel) {
    const auto it = peers_.find(window);
    if (it == peers_.end()) return;
    // Read from the stored parameters and not through ExStyle(), which would call into a form that
    // may be half destroyed.
    const bool topMost = (it->second->params_.ExStyle & WS_EX_TOPMOST) != 0;
    // The control may be going between a press and its release; without this, the release would be
    // delivered through a dangling pointer.
    if (it->second->control_ == mouseTarget_) mouseTarget_ = nullptr;
    if (pointerWindow_ == window) pointerWindow_ = 0;
    // Erased before the activation moves on, so that Stack no longer lists this window and
    // handlers cannot reach its peer.
    peers_.erase(it);
    if (focus_ == window) focus_ = 0;  // no hand-over from a control that is going
    if (!topLevel) return;
    if (mouseWindow_ == window) mouseWindow_ = 0;
    // Needed by ActivateNext for the old place in the stack, and so read before the entry is
    // erased.
    const int64_t raised = RaisedOf(window);
    raised_.erase(window);
    if (foreground_ != window) return;
    foreground_ = 0;  // the form is going: it hears nothing more
    ActivateNext(topMost, raised);
}

void HeadlessBackend::MoveFocus(WindowHandle window) {
    if (window == focus_) return;
    // An edit box joined to up-down arrows hands them its text when it loses the focus.
    if (auto* edit = dynamic_cast<TEdit*>(ControlOfHandle(focus_)); edit && edit->UpDown())
        edit->UpDown()->UserType(edit->Text());
    // Set after the hand-over, so up-down handlers still find the edit box focused, and before
    // FocusMoved, which can then rely on the new state. With window 0 there is no form to tell.
    focus_ = window;
    TWinControl* control = ControlOfHandle(window);
    if (TForm* form = control ? control->Form() : nullptr) form->FocusMoved(control);
}

void HeadlessBackend::FocusRequested(WindowHandle window, TWinControl* control) {
    // The focus goes only to a window of the active window of the program.
    TForm* form = control->Form();
    if (form && form->HandleAllocated() && form->Handle() == foreground_) MoveFocus(window);
}

TWinControl* HeadlessBackend::FocusedControl() const {
    return IsOwnWindow(foreground_) ? ControlOfHandle(focus_) : nullptr;
}

TPoint HeadlessBackend::ClientOrigin(const TForm* form) const {
    // The cast is needed because FrameExtents is not const, although it just reads the form.
    const TRect frame = const_cast<HeadlessBackend*>(this)->FrameExtents(form);
    return {form->Left() + frame.left, form->Top() + frame.top};
}

TPoint HeadlessBackend::ScreenPoint(const TControl& control, int x, int y) const {
    const TForm* form = control.Form();
    TPoint p{x, y};
    // Adds up the offsets below the form, whose own position comes in through ClientOrigin. A
    // button at (10,20) in a panel at (5,5), on a bsSingle form at (100,100) with 96 pixels per
    // inch and no border width, starts at (15,25) + (103,125) = (118,150).
    for (const TControl* c = &control; c && c != form; c = c->Parent()) {
        p.x += c->Left();
        p.y += c->Top();
    }
    const TPoint origin = form ? ClientOrigin(form) : TPoint{};
    return {p.x + origin.x, p.y + origin.y};
}

// The innermost enabled, visible window under a point of the container; the point becomes the
// window's own. A disabled window lets the mouse through to its parent, as on Windows.
TWinControl* HeadlessBackend::ChildAt(TWinControl* container, int& x, int& y) const {
    const auto& children = container->Controls();
    // Later children lie above earlier ones, so the search runs from the back.
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        TControl* c = *it;
        // Controls without a window are passed over, since their parent's window gets the mouse
        // for them.
        if (!c->IsWindowed() || !c->Visible() || !c->Enabled() || !c->BoundsRect().Contains(x, y)) continue;
        x -= c->Left();
        y -= c->Top();
        return ChildAt(static_cast<TWinControl*>(c), x, y);
    }
    return container;
}

void HeadlessBackend::DeliverKey(uint16_t key, TShiftState shift) {
    // For a window of another program the key is just noted, with no shift state.
    if (ExternalWindow* w = os_.External(foreground_)) {
        w->keys.push_back(key);
        return;
    }
    TForm* form = FormOfHandle(foreground_);
    if (!form) return;
    TWinControl* target = ControlOfHandle(focus_);
    // With no focus, or with one that lies in another form, the form itself takes the key.
    if (!target || target->Form() != form) target = form;
    auto* edit = dynamic_cast<TEdit*>(target);
    // Enter commits the typed number before KeyDown, so a handler for Enter already finds the new
    // position.
    if (key == VK_RETURN && edit && edit->UpDown()) edit->UpDown()->UserType(edit->Text());
    // A true result means the key is dealt with, which also keeps the space bar from clicking.
    if (target->KeyDown(key, shift)) return;
    // The standard controls' own handling: the space bar presses a button or a check box.
    if (key == VK_SPACE && (dynamic_cast<TButton*>(target) || dynamic_cast<TCheckBox*>(target))) target->Click();
}

// Text reaches an edit box or a combo box that has the focus and is dropped otherwise.
void HeadlessBackend::DeliverText(const std::string& text) {
    TWinControl* target = FocusedControl();
    if (auto* edit = dynamic_cast<TEdit*>(target))
        edit->UserType(text);
    else if (auto* combo = dynamic_cast<TComboBox*>(target))
        combo->UserType(text);
}

void HeadlessBackend::DeliverMouse(TPoint point, TMouseButton button, int kind) {
    // Cursor, idle time and tooltip delay are updated first, so that handlers called below see
    // this input as already made.
    os_.cursor = point;
    os_.lastInput = os_.GetTickCount();
    mouseRestsSince_ = os_.elapsed;
    // A release goes to the window that got the press: it holds the mouse until then.
    const WindowHandle window = kind == MouseReleased && mouseWindow_ ? mouseWindow_ : WindowAt(point);
    // Even a plain move over one of the program's windows counts as input to the program, and lets
    // it take the foreground later.
    inputToThisProgram = IsOwnWindow(window);
    if (kind == MousePressed && window && !(ExStyleOf(window) & WS_EX_NOACTIVATE)) UserActivates(window);
    // Looked up after the activation, whose handlers may have closed the form; there is then no
    // target.
    TForm* form = FormOfHandle(window);
    TWinControl* target = nullptr;
    int x = 0, y = 0;
    // The point is taken relative to the control that got the press, so it may be negative or
    // beyond its size. NativeMouse uses that to tell a release outside a button.
    if (kind == MouseReleased && mouseTarget_) {
        target = mouseTarget_;
        const TPoint origin = ScreenPoint(*target, 0, 0);
        x = point.x - origin.x;
        y = point.y - origin.y;
    } else if (form) {
        const TPoint origin = ClientOrigin(form);
        x = point.x - origin.x;
        y = point.y - origin.y;
        // A point on the frame or caption has no target: a press there activates the form and
        // reaches no control.
        if (x >= 0 && y >= 0 && x < form->ClientWidth() && y < form->ClientHeight()) target = ChildAt(form, x, y);
    }
    // A press takes hold of the mouse, a release lets it go and a move changes nothing. This is
    // set before the handlers run, so that PeerGone can clear it if one of them destroys the
    // control.
    mouseWindow_ = kind == MousePressed ? window : kind == MouseReleased ? 0 : mouseWindow_;
    mouseTarget_ = kind == MousePressed ? target : kind == MouseReleased ? nullptr : mouseTarget_;
    PointerOver(target);
    if (!target) return;
    // Standard controls react by themselves, while the toolkit's own windows get the raw event to
    // handle.
    if (IsStandardControl(target)) {
        NativeMouse(target, kind, button, x, y);
    } else if (kind == MouseMoved) {
        target->HandleMouseMove(0, x, y);
    } else if (kind == MousePressed) {
        target->HandleMouseDown(button, 0, x, y);
    } else {
        target->HandleMouseUp(button, 0, x, y);
    }
    // Comes after the release was handled, in the order Windows uses.
    if (kind == MouseReleased && button == mbRight) ContextMenu(target, x, y, point);
}

std::string HeadlessBackend::ToolTip() const {
    // Presses, releases and moves restart the wait, since DeliverMouse notes the time for each of
    // them.
    if (os_.elapsed < mouseRestsSince_ + ToolTipDelay) return {};
    const TForm* form = FormOfHandle(WindowAt(os_.cursor));
    if (!form) return {};
    const TPoint origin = ClientOrigin(form);
    int x = os_.cursor.x - origin.x, y = os_.cursor.y - origin.y;
    if (x < 0 || y < 0 || x >= form->ClientWidth() || y >= form->ClientHeight()) return {};
    const TWinControl* c = ChildAt(const_cast<TForm*>(form), x, y);
    // Where no child lies under the pointer, ChildAt gives the form itself, so its own hint is
    // shown. A disabled control yields to its parent's hint in the same way.
    return c->Peer() ? static_cast<const HeadlessPeer*>(c->Peer())->toolTip : std::string();
}

// What the standard controls do with the mouse themselves.
void HeadlessBackend::PointerOver(TWinControl* target) {
    // The window the pointer leaves hears of it (WM_MOUSELEAVE), as the toolkit's windows ask.
    const WindowHandle window = target ? target->Handle() : 0;
    if (window == pointerWindow_) return;
    // Found by handle and not by a stored pointer, so a control that was destroyed under the
    // pointer gives null.
    TWinControl* left = ControlOfHandle(pointerWindow_);
    pointerWindow_ = window;
    if (left && !IsStandardControl(left)) left->HandleMouseLeave();
}

void HeadlessBackend::NativeMouse(TWinControl* target, int kind, TMouseButton button, int x, int y) {
    // Other buttons and plain moves do nothing to a standard control here.
    if (button != mbLeft || kind == MouseMoved) return;
    const bool inside = x >= 0 && y >= 0 && x < target->Width() && y < target->Height();
    if (kind == MousePressed) {
        TForm* form = target->Form();
        // Controls of a window that never activates do not take the focus either.
        if (TakesFocusOnClick(target) && form && form->Handle() == foreground_) MoveFocus(target->Handle());
        // The upper half counts up and the lower half down: with a height of 20, y = 9 gives
        // btNext and y = 10 gives btPrev. The arrows act on the press, not on the release.
        if (auto* upDown = dynamic_cast<TUpDown*>(target)) upDown->UserClick(y < target->Height() / 2 ? btNext : btPrev);
        return;
    }
    // An edit box is clicked wherever the button is released, but a button or check box needs the
    // release inside it, so dragging off cancels the click.
    if (dynamic_cast<TEdit*>(target))
        target->Click();
    else if (inside && (dynamic_cast<TButton*>(target) || dynamic_cast<TCheckBox*>(target)))
        target->Click();
}

// The right button's release asks for a context menu: the one of the control without a window under
// the point, else of the window or the nearest of its parents that has one.
void HeadlessBackend::ContextMenu(TWinControl* target, int x, int y, TPoint screen) {
    TControl* c = target;
    const auto& children = target->Controls();
    // Starts at the topmost child. Unlike in ChildAt, a disabled control still counts here.
    for (auto it = children.rbegin(); it != children.rend(); ++it)
        if (!(*it)->IsWindowed() && (*it)->Visible() && (*it)->BoundsRect().Contains(x, y)) {
            c = *it;
            break;
        }
    for (; c; c = c->Parent())
        if (TPopupMenu* menu = c->PopupMenu()) {
            menu->Popup(screen.x, screen.y);
            return;
        }
}

// ---------------------------------------------------------------- the simulated system

std::string CallRecord::Text() const {
    // Renders a call as Sleep(500) or RegisterHotKey(1,2,65). The search methods below match
    // prefixes of this form, so RegisterHotKey(1, with its comma finds id 1 but not id 10.
    std::string s = name + "(";
    for (size_t i = 0; i < args.size(); ++i) s += (i ? "," : "") + args[i];
    return s + ")";
}

void HeadlessOs::Record(const std::string& name, std::vector<std::string> args) {
    calls.push_back({name, std::move(args)});
}

bool HeadlessOs::Called(const std::string& prefix) const { return CountCalls(prefix) > 0; }

size_t HeadlessOs::CountCalls(const std::string& prefix) const {
    // With position 0, rfind tests for a beginning and does not search further. An empty prefix
    // matches each call.
    return static_cast<size_t>(std::count_if(calls.begin(), calls.end(),
                                             [&](const CallRecord& c) { return c.Text().rfind(prefix, 0) == 0; }));
}

std::vector<std::string> HeadlessOs::CallTexts(const std::string& prefix) const {
    std::vector<std::string> out;
    for (const CallRecord& c : calls)
        if (c.Text().rfind(prefix, 0) == 0) out.push_back(c.Text());
    return out;
}

bool HeadlessOs::GetLastInputInfo(uint32_t& time) {
    time = lastInput;
    return true;
}

// A TDateTime counts in days and a day has 86400000 ms, so 21600000 ms of elapsed time add 0.25, a
// quarter of a day.
TDateTime HeadlessOs::Now() { return startTime + static_cast<double>(elapsed) / 86400000.0; }

void HeadlessOs::Sleep(uint32_t milliseconds) {
    Record("Sleep", {IntToStr(milliseconds)});
    // Moves the clock without firing timers or handling messages, as the thread would be blocked.
    // Timers that became overdue fire at the next Advance.
    elapsed += milliseconds;
}

// Unless a work area is set, the bottom 30 rows are kept free: a screen 768 high leaves 738.
TRect HeadlessOs::GetWorkArea() { return workArea ? *workArea : TRect{0, 0, screen.cx, screen.cy - 30}; }

// The values have blue in the high byte and red in the low one, as COLORREF does: 0xD1B499 is red
// 0x99, green 0xB4 and blue 0xD1.
TColor HeadlessOs::GetSysColor(int index) {
    switch (index) {
        case 2: return 0xD1B499;   // active caption
        case 5: return clWhite;    // window
        case 8: return clBlack;    // window text
        case 15: return 0xC8D0D4;  // button face
        case 19: return 0x4D3800;  // inactive caption text
        default: return clGray;
    }
}

// A null class name or title matches whatever the window has. The program's forms are searched
// before external windows.
WindowHandle HeadlessOs::FindWindow(const std::string* className, const std::string* title) {
    Record("FindWindow", {className ? *className : "", title ? *title : ""});
    if (Application)
        for (int i = 0; i < Application->FormCount(); ++i) {
            TForm* f = Application->Forms(i);
            // Has to come before CreateParamsOf, which would create the missing window and so make
            // the search change what it looks at.
            if (!f->HandleAllocated()) continue;
            if (className && backend_->CreateParamsOf(f).WinClassName != *className) continue;
            if (title && f->Caption() != *title) continue;
            return f->Handle();
        }
    for (size_t i = 0; i < externalWindows.size(); ++i) {
        const ExternalWindow& w = externalWindows[i];
        if ((!className || w.className == *className) && (!title || w.title == *title)) return ExternalHandle(i);
    }
    return 0;
}

// Succeeds for unknown windows too, since the message is not resolved before Pump. The log leaves
// out wParam and lParam.
bool HeadlessOs::PostMessage(WindowHandle window, unsigned msg, uintptr_t wParam, intptr_t lParam) {
    Record("PostMessage", {IntToStr(static_cast<int64_t>(window)), IntToStr(msg)});
    backend_->Post(window, msg, wParam, lParam);
    return true;
}

intptr_t HeadlessOs::SendMessage(WindowHandle window, unsigned msg, uintptr_t wParam, intptr_t lParam) {
    Record("SendMessage", {IntToStr(static_cast<int64_t>(window)), IntToStr(msg), IntToStr(static_cast<int64_t>(wParam)),
                           IntToStr(lParam)});
    // Handled at once, ahead of messages still waiting in the queue. External windows do not react
    // and give 0.
    if (TForm* f = backend_->FormOfHandle(window)) return f->Perform(msg, wParam, lParam);
    return 0;
}

WindowHandle HeadlessOs::GetForegroundWindow() { return backend_->Foreground(); }

bool HeadlessOs::SetForegroundWindow(WindowHandle window) {
    Record("SetForegroundWindow", {IntToStr(static_cast<int64_t>(window))});
    return backend_->RequestForeground(window);
}

uint32_t HeadlessOs::GetWindowThreadProcessId(WindowHandle window, uint32_t* processId) {
    const uint32_t thread = backend_->ThreadOf(window);
    const ExternalWindow* w = External(window);
    // An external window without a process of its own gets one derived from its thread: 0x3008
    // gives 0x2008. An unknown window gives 0, and processId may be null if just the thread is
    // wanted.
    if (processId)
        *processId = thread == 0                ? 0
                     : w && w->process          ? w->process
                     : thread == ThisThread     ? ThisProcess
                                                : thread - 0x1000;
    return thread;
}

bool HeadlessOs::AttachThreadInput(uint32_t attach, uint32_t attachTo, bool on) {
    Record("AttachThreadInput", {IntToStr(attach), IntToStr(attachTo), on ? "1" : "0"});
    // The attaching side has to be the program's own thread; AttachInput judges the other side.
    return attach == ThisThread && backend_->AttachInput(attachTo, on);
}

bool HeadlessOs::GetWindowRect(WindowHandle window, TRect& rect) {
    if (!backend_->FormOfHandle(window) && !External(window)) return false;
    rect = backend_->RectOf(window);
    return true;
}

bool HeadlessOs::IsZoomed(WindowHandle window) {
    if (const TForm* f = backend_->FormOfHandle(window)) return f->WindowState() == wsMaximized;
    const ExternalWindow* w = External(window);
    return w && w->maximized;
}

WindowHandle HeadlessOs::GetShellWindow() {
    // The shell's desktop window has the class Progman on Windows, so a shell exists here once an
    // external window of that class does.
    for (size_t i = 0; i < externalWindows.size(); ++i)
        if (externalWindows[i].className == "Progman") return ExternalHandle(i);
    return 0;
}

// Turns a handle back into an index: 8 above the first handle is index 2, and an offset that is no
// multiple of 4 belongs to no window. The pointer leads into the container, so it should not be
// kept while windows are being added.
ExternalWindow* HeadlessOs::External(WindowHandle window) {
    const WindowHandle first = ExternalHandle(0);
    if (window < first || (window - first) % 4 != 0) return nullptr;
    const size_t index = (window - first) / 4;
    return index < externalWindows.size() ? &externalWindows[index] : nullptr;
}

void HeadlessOs::UserInput() {
    lastInput = GetTickCount();
    // Keyboard input goes to the foreground window, so that window decides whose input it was.
    backend_->inputToThisProgram = backend_->IsOwnWindow(backend_->Foreground());
}

unsigned HeadlessOs::RegisterWindowMessage(const std::string& name) {
    Record("RegisterWindowMessage", {name});
    return MessageNumber(name);
}

// Names are compared without case, as Windows does. Kept apart from RegisterWindowMessage so that
// internal use leaves no entry in the call log.
unsigned HeadlessOs::MessageNumber(const std::string& name) {
    for (const auto& [n, number] : registeredMessages)
        if (UpperCase(n) == UpperCase(name)) return number;
    // Numbers follow the count of known names: the first is 0xC100, the next 0xC101. They lie in
    // the range Windows reserves for registered messages, 0xC000 to 0xFFFF.
    const unsigned number = 0xC100u + static_cast<unsigned>(registeredMessages.size());
    registeredMessages[name] = number;
    return number;
}

bool HeadlessOs::ChangeWindowMessageFilterEx(WindowHandle window, unsigned msg) {
    Record("ChangeWindowMessageFilterEx", {IntToStr(static_cast<int64_t>(window)), IntToStr(msg)});
    return true;
}

bool HeadlessOs::Shell_NotifyIcon(uint32_t message, const NotifyIconData& data) {
    Record("Shell_NotifyIcon", {IntToStr(message), IntToStr(data.uID), data.tip});
    // An icon is known by its window and id: it is added once, and only an existing one is
    // modified or deleted.
    const auto icon = trayIcons.find(data.uID);
    const bool exists = icon != trayIcons.end() && icon->second.hWnd == data.hWnd;
    switch (message) {
        case NIM_ADD:
            // Adding also fails while no shell is running; RestartShell makes it possible again.
            if (!shellRunning || exists) return false;
            trayIcons[data.uID] = data;
            return true;
        case NIM_MODIFY:
            if (exists) icon->second = data;
            return exists;
        case NIM_DELETE:
            if (exists) trayIcons.erase(icon);
            return exists;
        default: return false;
    }
}

// Acts like a restart of the taskbar: the icons are gone, and forms with a window are told so that
// they can add theirs again. The message is posted, so they hear of it at the next Pump.
void HeadlessOs::RestartShell() {
    trayIcons.clear();
    shellRunning = true;
    const unsigned taskbarCreated = MessageNumber("TaskbarCreated");
    if (Application)
        for (int i = 0; i < Application->FormCount(); ++i)
            if (TForm* f = Application->Forms(i); f->HandleAllocated()) backend_->Post(f->Handle(), taskbarCreated, 0, 0);
}

uintptr_t HeadlessOs::CreateMutex(const std::string& name) {
    Record("CreateMutex", {name});
    // The handle leads to a name, and ownership is kept by that name, so several handles can stand
    // for one mutex.
    const uintptr_t handle = 0x7000 + 4 * (mutexHandles_.size() + 1);
    mutexHandles_[handle] = name;
    return handle;
}

uint32_t HeadlessOs::WaitForSingleObject(uintptr_t handle, uint32_t milliseconds) {
    Record("WaitForSingleObject", {IntToStr(static_cast<int64_t>(handle)), IntToStr(milliseconds)});
    const std::string name = mutexHandles_.at(handle);
    // Nothing blocks: if the mutex is held elsewhere, the other holder's last action runs and the
    // mutex then counts as released. The timeout is just logged. An unknown or closed handle makes
    // at() throw.
    if (const auto held = mutexesHeldElsewhere.find(name); held != mutexesHeldElsewhere.end()) {
        // Copied, because erasing the entry destroys the function. The entry goes before the call,
        // so a wait made from within it does not meet the same holder again.
        const std::function<void()> beforeRelease = held->second;
        mutexesHeldElsewhere.erase(held);
        if (beforeRelease) beforeRelease();
    }
    ownedMutexes.insert(name);
    return WAIT_OBJECT_0;
}

void HeadlessOs::ReleaseMutex(uintptr_t handle) {
    // The handle still has to be open, as at() throws otherwise; ReleaseMutex therefore comes
    // before CloseHandle.
    Record("ReleaseMutex", {mutexHandles_.at(handle)});
    ownedMutexes.erase(mutexHandles_.at(handle));
}

void HeadlessOs::CloseHandle(uintptr_t handle) {
    Record("CloseHandle", {IntToStr(static_cast<int64_t>(handle))});
    mutexHandles_.erase(handle);
}

uint16_t HeadlessOs::GlobalAddAtom(const std::string& name) {
    // A known name gives its existing atom again, without a new entry in the log.
    for (const auto& [a, n] : atoms)
        if (n == name) return a;
    const uint16_t atom = static_cast<uint16_t>(0xC000 + atoms.size() + 1);
    atoms[atom] = name;
    Record("GlobalAddAtom", {name});
    return atom;
}

void HeadlessOs::GlobalDeleteAtom(uint16_t atom) {
    Record("GlobalDeleteAtom", {IntToStr(atom)});
    atoms.erase(atom);
}

bool HeadlessOs::RegisterHotKey(WindowHandle window, int id, unsigned modifiers, unsigned key) {
    Record("RegisterHotKey", {IntToStr(id), IntToStr(modifiers), IntToStr(key)});
    // A key taken by another program is refused whatever the modifiers are.
    if (takenHotkeys.count(key)) return false;
    // Registering an id again replaces its earlier combination and window.
    hotkeys[id] = {modifiers, key};
    hotkeyWindows[id] = window;
    return true;
}

bool HeadlessOs::UnregisterHotKey(WindowHandle, int id) {
    Record("UnregisterHotKey", {IntToStr(id)});
    hotkeyWindows.erase(id);
    return hotkeys.erase(id) != 0;
}

bool HeadlessOs::AdjustTokenPrivileges(bool enable) {
    Record("AdjustTokenPrivileges", {enable ? "1" : "0"});
    return privilegeResult;
}

bool HeadlessOs::SetSystemPowerState(bool suspend, bool force) {
    Record("SetSystemPowerState", {suspend ? "1" : "0", force ? "1" : "0"});
    // The outcome is set beforehand. Time does not pass here; Suspend on the backend simulates
    // that.
    return powerStateResult;
}

void HeadlessOs::ShellExecute(WindowHandle, const std::string& verb, const std::string& file,
                              const std::string& parameters, const std::string& directory, int show) {
    Record("ShellExecute", {verb, file, parameters, directory, IntToStr(show)});
}

void HeadlessOs::InvokeShellApplication(const std::string& method) { Record("InvokeShellApplication", {method}); }

std::string HeadlessOs::RegKeyName(RegRoot root, const std::string& path) {
    return (root == RegRoot::LocalMachine ? "HKLM\\" : "HKCU\\") + path;
}

bool HeadlessOs::KeyRestricted(const std::string& key) const {
    const std::string k = UpperCase(key);
    for (const std::string& restricted : restrictedKeys) {
        const std::string r = UpperCase(restricted);
        // The backslash is added before the comparison so that restricting HKLM\Software\A covers
        // HKLM\Software\A\B but not HKLM\Software\AB.
        if (k == r || k.rfind(r + "\\", 0) == 0) return true;
    }
    return false;
}

// Full access is refused on a restricted key whether it exists or not.
bool HeadlessOs::RegCreateKeyEx(RegRoot root, const std::string& path) {
    const std::string key = RegKeyName(root, path);
    Record("RegCreateKeyEx", {key});
    if (KeyRestricted(key)) return false;
    // The index operator adds an empty key if there is none and leaves existing values alone.
    registry[key];
    return true;
}

bool HeadlessOs::RegOpenKeyEx(RegRoot root, const std::string& path) {
    const std::string key = RegKeyName(root, path);
    Record("RegOpenKeyEx", {key});
    return !KeyRestricted(key) && registry.count(key) != 0;
}

RegValue RegValue::Dword(uint32_t value) {
    RegValue v;
    v.type = RegDword;
    v.number = value;
    return v;
}

std::ostream& operator<<(std::ostream& out, const RegValue& value) {
    if (value.type == RegValue::RegDword) return out << "dword:" << value.number;
    return out << '"' << value.text << '"';
}

// Reading needs read access only, which every key grants.
const RegValue* HeadlessOs::FindRegValue(RegRoot root, const std::string& path, const std::string& name) const {
    // The result points into the registry map and stays valid until that value is removed. Null
    // covers a missing key as well as a missing value.
    const auto k = registry.find(RegKeyName(root, path));
    if (k == registry.end()) return nullptr;
    const auto v = k->second.find(name);
    return v == k->second.end() ? nullptr : &v->second;
}

bool HeadlessOs::RegQueryValueEx(RegRoot root, const std::string& path, const std::string& name, std::string& value) {
    const RegValue* v = FindRegValue(root, path, name);
    // A value of the other type counts as not found, and the caller's variable keeps its content.
    // The overload for numbers does the same.
    if (!v || v->type != RegValue::RegSz) return false;
    value = v->text;
    return true;
}

bool HeadlessOs::RegQueryValueEx(RegRoot root, const std::string& path, const std::string& name, uint32_t& value) {
    const RegValue* v = FindRegValue(root, path, name);
    if (!v || v->type != RegValue::RegDword) return false;
    value = v->number;
    return true;
}

bool HeadlessOs::RegSetValueEx(RegRoot root, const std::string& path, const std::string& name,
                               const std::string& value) {
    const std::string key = RegKeyName(root, path);
    Record("RegSetValueEx", {key, name, value});
    if (KeyRestricted(key)) return false;
    // Also creates the key if it does not exist yet, so no earlier RegCreateKeyEx is needed.
    registry[key][name] = value;
    return true;
}

bool HeadlessOs::RegDeleteValue(RegRoot root, const std::string& path, const std::string& name) {
    const std::string key = RegKeyName(root, path);
    Record("RegDeleteValue", {key, name});
    if (KeyRestricted(key)) return false;
    return registry[key].erase(name) != 0;
}

void HeadlessOs::SetScreenSaveActive(bool active, bool updateProfile) {
    Record("SetScreenSaveActive", {active ? "1" : "0", updateProfile ? "1" : "0"});
    screenSaveActive = active;
}

bool HeadlessOs::BlockInput(bool block) {
    Record("BlockInput", {block ? "1" : "0"});
    inputBlocked = block;
    return true;
}

int HeadlessOs::ShowCursor(bool show) {
    Record("ShowCursor", {show ? "1" : "0"});
    // A counter, not a switch, as on Windows: two hides need two shows before the cursor is back.
    cursorCount += show ? 1 : -1;
    return cursorCount;
}

void HeadlessOs::keybd_event(int virtualKey, bool keyUp) {
    // The key is noted in the log and not delivered to a window.
    Record("keybd_event", {IntToStr(virtualKey), keyUp ? "up" : "down"});
}

namespace {
// A path handed out in a buffer of size characters, as Windows does.
uint32_t PathInBuffer(const std::string& value, std::string& path, uint32_t size) {
    const auto length = static_cast<uint32_t>(Utf8Length(value));
    path.clear();
    // Follows the Windows convention: on success the length without the closing zero, else the
    // size needed with it. A path of 10 characters fits a size of 11 and returns 10; with a size
    // of 10 it returns 11 and leaves the path empty.
    if (length + 1 > size) return length + 1;
    path = value;
    return length;
}
}  // namespace

uint32_t HeadlessOs::GetWindowsDirectory(std::string& path, uint32_t size) {
    Record("GetWindowsDirectory", {IntToStr(size)});
    return PathInBuffer(windowsDirectory, path, size);
}

uint32_t HeadlessOs::GetSystemDirectory(std::string& path, uint32_t size) {
    Record("GetSystemDirectory", {IntToStr(size)});
    return PathInBuffer(systemDirectory, path, size);
}

std::vector<std::string> HeadlessOs::FindFiles(const std::string& directory, const std::string& pattern) {
    Record("FindFiles", {directory, pattern});
    std::vector<std::string> out;
    const auto it = directories.find(directory);
    if (it == directories.end()) return out;
    // Just the part of the pattern from its first dot is compared, without case, so *.bmp finds
    // a.BMP. The pattern must contain a dot, or substr throws.
    const std::string ext = UpperCase(pattern.substr(pattern.find('.')));
    for (const std::string& f : it->second) {
        const size_t dot = f.rfind('.');
        if (dot != std::string::npos && UpperCase(f.substr(dot)) == ext) out.push_back(f);
    }
    return out;
}

namespace {

bool SamePath(const std::string& a, const std::string& b) {
    auto trimmed = [](std::string p) {
        while (p.size() > 3 && p.back() == '\\') p.pop_back();
        return UpperCase(p);
    };
    return trimmed(a) == trimmed(b);
}

// Goes through the set one by one, because a lookup in it would miss paths that differ in case or
// in a trailing backslash.
bool Among(const std::set<std::string>& paths, const std::string& path) {
    return std::any_of(paths.begin(), paths.end(), [&](const std::string& p) { return SamePath(p, path); });
}

}  // namespace

// A bare file name belongs to the current directory.
std::string HeadlessOs::FolderOf(const std::string& name) const {
    const size_t slash = name.rfind('\\');
    return slash == std::string::npos ? currentDirectory : name.substr(0, slash);
}

FileResult HeadlessOs::RefusedWrite(const std::string& name) const {
    const std::string folder = FolderOf(name);
    // Win32 codes: 3 is a path that was not found, 5 is access denied. A missing folder is
    // reported ahead of a write-protected one, and the empty result means the write may go on.
    if (!Among(folders, folder)) return {3, "I/O error 3"};
    if (Among(readOnlyFolders, folder)) return {5, "I/O error 5"};
    return {};
}

std::string HeadlessOs::SHGetFolderPath(int csidl) {
    Record("SHGetFolderPath", {IntToStr(csidl)});
    return csidl == CSIDL_APPDATA ? appDataFolder : std::string();
}

bool HeadlessOs::CreateDirectory(const std::string& path) {
    Record("CreateDirectory", {path});
    // Makes one level: the parent has to exist and be writable, and a folder that already exists
    // counts as a failure.
    if (Among(folders, path) || !RefusedWrite(path).ok()) return false;
    folders.insert(path);
    return true;
}

std::string HeadlessOs::GetTempFileName(const std::string& directory, const std::string& prefix) {
    Record("GetTempFileName", {directory, prefix});
    // The counter also moves on when the file is refused, so a later attempt gets another name.
    const std::string name = directory + "\\" + prefix + IntToStr(++tempFiles_) + ".tmp";
    if (!RefusedWrite(name).ok()) return {};
    // The file is created empty, as on Windows, which reserves the name.
    files[name] = "";
    return name;
}

std::string HeadlessOs::GetFullPathName(const std::string& name) {
    // A drive letter or two leading backslashes make a path full. Other names go behind the
    // current directory, and dots in them are not resolved.
    const bool full = name.size() >= 2 && (name[1] == ':' || name.compare(0, 2, "\\\\") == 0);
    return full ? name : currentDirectory + "\\" + name;
}

bool HeadlessOs::FileExists(const std::string& name) { return files.count(name) != 0; }

FileResult HeadlessOs::ReadFile(const std::string& name, std::string& content, size_t maxBytes) {
    Record("ReadFile", {name});
    // Tested before existence, so a name listed as unreadable gives 5 even without a file, where a
    // missing one gives 2. On failure the caller's content is left alone.
    if (unreadableFiles.count(name)) return {5, "I/O error 5"};
    const auto it = files.find(name);
    if (it == files.end()) return {2, "I/O error 2"};
    // Hands out at most maxBytes from the start, and bytesRead counts what was handed out, not the
    // size of the file.
    content = it->second.substr(0, maxBytes);
    bytesRead += content.size();
    return {};
}

FileResult HeadlessOs::WriteFile(const std::string& name, const std::string& content) {
    Record("WriteFile", {name});
    if (FileResult refused = RefusedWrite(name); !refused.ok()) return refused;
    if (failWrites) {
        // Acts like a disk that runs full halfway: of 10 bytes the first 5 are stored, the
        // previous content is lost, and 112 (disk full) is returned.
        files[name] = content.substr(0, content.size() / 2);
        return {112, "I/O error 112"};
    }
    files[name] = content;
    return {};
}

FileResult HeadlessOs::MoveFileEx(const std::string& source, const std::string& target) {
    Record("MoveFileEx", {source, target});
    const auto it = files.find(source);
    // Fails before anything is touched, so source and target keep their content. A move that
    // succeeds replaces an existing target.
    if (failMoves || it == files.end()) return {5, "I/O error 5"};
    if (FileResult refused = RefusedWrite(target); !refused.ok()) return refused;
    files[target] = it->second;
    files.erase(it);
    return {};
}

void HeadlessOs::DeleteFile(const std::string& name) {
    Record("DeleteFile", {name});
    // A refused deletion is silent: the file stays, and just the log shows the attempt.
    if (RefusedWrite(name).ok()) files.erase(name);
}

FileResult HeadlessOs::CopyFile(const std::string& source, const std::string& target) {
    Record("CopyFile", {source, target});
    if (unreadableFiles.count(source)) return {5, "I/O error 5"};
    const auto it = files.find(source);
    if (it == files.end()) return {2, "I/O error 2"};
    if (FileResult refused = RefusedWrite(target); !refused.ok()) return refused;
    // Unlike WriteFile, a failed copy leaves the target untouched.
    if (failWrites) return {112, "I/O error 112"};
    files[target] = it->second;
    return {};
}

// ---------------------------------------------------------------- installation

HeadlessSystem::HeadlessSystem() : backend(os) {
    // The backend was built on the OS, and here the OS gets its way back. Both are installed for
    // the toolkit at the end, once they are joined and their clocks are set.
    os.AttachBackend(&backend);
    // A fixed start makes dates and times repeatable from run to run.
    os.startTime = EncodeDateTime({2026, 12, 15, 9, 0, 0, 0});
    os.lastInput = os.startTick;
    SetOs(&os);
    SetBackend(&backend);
}

HeadlessSystem::~HeadlessSystem() {
    // Takes the pointers back before the members are destroyed. Windows have to be gone by then,
    // since each peer reports to the backend from its destructor.
    SetOs(nullptr);
    SetBackend(nullptr);
}

// ---------------------------------------------------------------- the user's input

void HeadlessSystem::KeyPress(uint16_t key, TShiftState shift) {
    // Comes before the delivery, so that the input is credited to the window in front at the time
    // of the key and not to one the handler brings up.
    os.UserInput();
    backend.DeliverKey(key, shift);
    backend.Pump();
}

void HeadlessSystem::Hotkey(unsigned modifiers, unsigned key) {
    // Does not go through UserInput, because a hotkey belongs to the program that registered it
    // even when another window is in front.
    os.lastInput = os.GetTickCount();
    for (const auto& [id, hotkey] : os.hotkeys)
        if (hotkey == std::make_pair(modifiers, key)) {
            // The program that gets a hotkey has the user's last input.
            backend.inputToThisProgram = true;
            // Packed as in WM_HOTKEY, with the key in the high word and the modifiers in the low
            // one: key 65 with modifier 2 gives 0x00410002.
            backend.Post(os.hotkeyWindows[id], wm::Hotkey, static_cast<uintptr_t>(id),
                         static_cast<intptr_t>(key << 16 | modifiers));
            backend.Pump();
            // Leaves the loop right after Pump, since the handler may have changed the hotkeys
            // being walked through.
            return;
        }
    backend.DeliverKey(static_cast<uint16_t>(key), 0);  // not a hotkey: an ordinary key
    backend.Pump();
}

void HeadlessSystem::Type(const std::string& text) {
    os.UserInput();
    backend.DeliverText(text);
    backend.Pump();
}

void HeadlessSystem::MouseMove(int x, int y) {
    // The button has no effect on a move.
    backend.DeliverMouse({x, y}, mbLeft, 0);
    backend.Pump();
}

void HeadlessSystem::MouseDown(int x, int y, TMouseButton button) {
    backend.DeliverMouse({x, y}, button, 1);
    backend.Pump();
}

void HeadlessSystem::MouseUp(int x, int y, TMouseButton button) {
    backend.DeliverMouse({x, y}, button, 2);
    backend.Pump();
}

void HeadlessSystem::Click(int x, int y, TMouseButton button) {
    // MouseDown ends with a Pump, so messages, freed forms and painting caused by the press are
    // done before the release. If the press destroyed the control, PeerGone has let go of it.
    MouseDown(x, y, button);
    MouseUp(x, y, button);
}

void HeadlessSystem::Click(const TControl& control, TMouseButton button) {
    // The centre is worked out once, before the press, so the release comes at the same spot on
    // the screen even if the press moves the control.
    const TPoint p = backend.ScreenPoint(control, control.Width() / 2, control.Height() / 2);
    Click(p.x, p.y, button);
}

WindowHandle HeadlessSystem::OpenWindow(const ExternalWindow& window) {
    os.externalWindows.push_back(window);
    const WindowHandle handle = HeadlessOs::ExternalHandle(os.externalWindows.size() - 1);
    // Opening a window is the user's act and is not refused. A form that loses the activation
    // hears of it at once, but messages it posts wait for the next Pump.
    backend.UserActivates(handle);
    return handle;
}
