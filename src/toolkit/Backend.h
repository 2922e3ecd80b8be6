// The interface between the portable toolkit and a backend that puts it on a screen.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "Graphics.h"
#include "Types.h"
#include "Win32Numbers.h"

class TWinControl;
class TForm;
class TTimer;
class TPopupMenu;

// Which part of a control's state changed, so that a peer can mirror it.
enum class Prop {
    Bounds,
    Visible,
    Enabled,
    Caption,  // caption or text
    Font,
    Color,
    Checked,
    Items,
    ItemIndex,
    Range,
    Position,
    ReadOnly,
    ActivePage,
    TabVisible,
    WindowState,
    Alpha,
    ExStyle,
    Picture,
    HintText,
    Hint,
};

// A backend's counterpart of a windowed control or form.
class WindowPeer {
public:
    virtual ~WindowPeer() = default;
    virtual WindowHandle Handle() const = 0;
    virtual void Sync(Prop what) = 0;
    virtual void Invalidate() = 0;  // repaint soon
    virtual void InvalidateRect(const TRect& rect) = 0;  // repaint that part soon
    virtual void Update() = 0;      // repaint now
    // The keyboard focus to this window.
    virtual void SetFocus() = 0;
    // Forms only.
    virtual void ShowWindow(int command) = 0;
    // To the top of the z-order, activated unless activate is false.
    virtual void BringToFront(bool activate) = 0;
    virtual bool AnimateWindow(uint32_t milliseconds, uint32_t flags) = 0;
    virtual CanvasTarget* Canvas() = 0;  // drawing straight onto the window
    virtual intptr_t DefaultMessage(unsigned msg, uintptr_t wParam, intptr_t lParam) = 0;
};

class Backend {
public:
    virtual ~Backend() = default;

    virtual std::unique_ptr<WindowPeer> CreatePeer(TWinControl* control) = 0;
    virtual TSize TextExtent(const TFont& font, const std::string& text) = 0;
    // Thickness of the form's frame on each side (left, top with the caption, right, bottom).
    virtual TRect FrameExtents(const TForm* form) = 0;
    // The timer's interval or enabled state changed: (re)start or stop it.
    virtual void TimerChanged(TTimer* timer) = 0;
    virtual void TimerDestroyed(TTimer* timer) = 0;
    virtual int MessageBox(TForm* owner, const std::string& text, const std::string& caption, unsigned flags) = 0;
    virtual bool ExecuteFontDialog(TFont& font) = 0;
    virtual void PopupMenu(TPopupMenu* menu, int x, int y) = 0;
    virtual std::string LoadResource(const std::string& name) = 0;

    // The message loop.
    virtual void Run() = 0;
    virtual void Terminate() = 0;
    virtual void ProcessMessages() = 0;
    // Ask for the application's idle processing (freeing released forms) soon.
    virtual void RequestIdle() = 0;

    // The application's own hidden top-level window.
    virtual WindowHandle ApplicationHandle() = 0;
    virtual void ShowApplicationWindow(int command) = 0;
    virtual void SetApplicationExStyle(uint32_t exStyle) = 0;
};

Backend& backend();
void SetBackend(Backend* instance);
