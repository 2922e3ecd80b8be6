// The headless backend's counterpart of a windowed control or form: it keeps what the window
// would show (its last painting, its tooltips) and tells the backend when a form's window is shown,
// hidden, moved or brought to the front, with the activation the show command asks for.
#pragma once

#include <string>

#include "HeadlessBackend.h"

class HeadlessPeer : public WindowPeer {
public:
    HeadlessPeer(HeadlessBackend& backend, TWinControl* control, WindowHandle handle);
    ~HeadlessPeer() override { backend_.PeerGone(handle_, form_ != nullptr); }

    WindowHandle Handle() const override { return handle_; }
    void Sync(Prop what) override;
    void Invalidate() override { dirty = true; }
    void InvalidateRect(const TRect&) override { dirty = true; }
    void Update() override {
        dirty = true;
        Paint();
    }
    void SetFocus() override { backend_.FocusRequested(handle_, control_); }
    void ShowWindow(int command) override;
    void BringToFront(bool activate) override;
    bool AnimateWindow(uint32_t ms, uint32_t flags) override;
    CanvasTarget* Canvas() override { return &direct; }
    intptr_t DefaultMessage(unsigned, uintptr_t, intptr_t) override { return 0; }

    void Paint();
    // The show command the win32 backend gives a form becoming visible or restored activates it
    // unless the form shows inactive in its normal state.
    bool ShowActivates() const { return !(form_->WindowState() == wsNormal && form_->ShowsInactive()); }
    // The extended style the window has now.
    uint32_t ExStyle() const;

    HeadlessBackend& backend_;
    TWinControl* control_;
    TForm* form_ = nullptr;
    WindowHandle handle_;
    TCreateParams params_;
    int dpi = 0;  // of a form's window: the scale Windows gave it
    bool dirty = true;
    RecordingCanvas lastPaint, direct;
    std::string trackingTip;  // the tracking tooltip shown beside the pointer
    std::string toolTip;  // the tooltip registered for the window
};
