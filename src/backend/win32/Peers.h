// The windows behind the toolkit's forms and windowed controls.
#pragma once

#include <memory>
#include <vector>

#include "Gdi.h"

class Win32Backend;

// A peer owns one window (and perhaps parts of it, such as a combo box's edit field) and mirrors
// its control's state onto it. Standard controls are subclassed; forms and containers are windows
// of the backend's own classes. Either way the messages arrive at WndProc.
class Win32Peer : public WindowPeer {
public:
    Win32Peer(Win32Backend& backend, TWinControl* control) : backend_(backend), control_(control) {}
    ~Win32Peer() override;
    Win32Peer(const Win32Peer&) = delete;
    Win32Peer& operator=(const Win32Peer&) = delete;

    // Makes the window; the backend then brings the control's whole state onto it through Sync.
    virtual void Create() = 0;

    WindowHandle Handle() const override { return FromHwnd(hwnd_); }
    void Sync(Prop what) override;
    void Invalidate() override;
    void InvalidateRect(const TRect& rect) override;
    void Update() override;
    void SetFocus() override;
    void ShowWindow(int command) override;
    void BringToFront(bool activate) override;
    bool AnimateWindow(uint32_t milliseconds, uint32_t flags) override;
    CanvasTarget* Canvas() override;
    intptr_t DefaultMessage(unsigned msg, uintptr_t wParam, intptr_t lParam) override;

    // A message for the peer's window or one of its parts.
    virtual LRESULT WndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
    // Notifications that the parent window passes on to the control that sent them;
    // a command names the window or part that sent it.
    virtual bool Command(HWND, int) { return false; }
    virtual bool Notify(const NMHDR&, LRESULT&) { return false; }
    virtual bool Scroll(int) { return false; }
    virtual bool DrawItem(const DRAWITEMSTRUCT&) { return false; }
    // Text and background colours of the control: its colour and its font's colour.
    virtual HBRUSH CtlColor(HDC dc);

    // The window of a backend class being made for this peer (WM_NCCREATE).
    void AttachOwn(HWND hwnd) { hwnd_ = hwnd; }
    // The window or one of its parts is being destroyed (WM_NCDESTROY).
    void Lost(HWND hwnd);

protected:
    virtual void SyncKind(Prop) {}
    virtual void SyncBounds();
    virtual void SyncVisible();
    virtual LRESULT CallDefault(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
    // Extra height below the control's bounds (the list of a combo box).
    virtual int ExtraHeight() const { return 0; }

    // A standard control of a system class, subclassed, with the control's caption, bounds and font.
    void CreateControl(const wchar_t* className, DWORD style, DWORD exStyle = 0);
    // A window of this backend's container class.
    void CreateContainer();
    // A further window of the control (subclassed and known to the backend as this peer).
    void AdoptPart(HWND part);
    HWND ParentHwnd() const;
    // The window and its parts.
    std::vector<HWND> Windows() const;
    // Sets the window text unless it shows that text already; no change notifications come back meanwhile.
    void SetText(const std::string& text);
    std::string GetText() const;
    bool SettingText() const { return settingText_; }
    LRESULT Send(UINT msg, WPARAM wParam = 0, LPARAM lParam = 0) const { return SendMessageW(hwnd_, msg, wParam, lParam); }

    Win32Backend& backend_;
    TWinControl* control_;
    HWND hwnd_ = nullptr;
    bool subclassed_ = false;

private:
    void Detach();
    std::vector<HWND> parts_;
    bool settingText_ = false;
    std::unique_ptr<WindowDcTarget> direct_;
};

// ---------------------------------------------------------------- standard controls

class ButtonPeer : public Win32Peer {
public:
    using Win32Peer::Win32Peer;
    void Create() override;
    bool Command(HWND from, int code) override;
    bool DrawItem(const DRAWITEMSTRUCT& item) override;
};

class CheckBoxPeer : public Win32Peer {
public:
    using Win32Peer::Win32Peer;
    void Create() override;
    bool Command(HWND from, int code) override;

protected:
    void SyncKind(Prop what) override;
};

class EditPeer : public Win32Peer {
public:
    using Win32Peer::Win32Peer;
    void Create() override;
    bool Command(HWND from, int code) override;
    LRESULT WndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) override;

protected:
    void SyncKind(Prop what) override;
};

class MemoPeer : public Win32Peer {
public:
    using Win32Peer::Win32Peer;
    void Create() override;

protected:
    void SyncKind(Prop what) override;
};

class ComboBoxPeer : public Win32Peer {
public:
    using Win32Peer::Win32Peer;
    void Create() override;
    bool Command(HWND from, int code) override;

protected:
    void SyncKind(Prop what) override;
    int ExtraHeight() const override { return 200; }
};

class ColorBoxPeer : public Win32Peer {
public:
    using Win32Peer::Win32Peer;
    void Create() override;
    bool DrawItem(const DRAWITEMSTRUCT& item) override;

protected:
    void SyncKind(Prop what) override;
    int ExtraHeight() const override { return 200; }
};

class UpDownPeer : public Win32Peer {
public:
    using Win32Peer::Win32Peer;
    void Create() override;
    bool Notify(const NMHDR& header, LRESULT& result) override;

protected:
    void SyncKind(Prop what) override;
};

class ScrollBarPeer : public Win32Peer {
public:
    using Win32Peer::Win32Peer;
    void Create() override;
    bool Scroll(int code) override;

protected:
    void SyncKind(Prop what) override;
};

class ProgressBarPeer : public Win32Peer {
public:
    using Win32Peer::Win32Peer;
    void Create() override;

protected:
    void SyncKind(Prop what) override;
};

class PageControlPeer : public Win32Peer {
public:
    using Win32Peer::Win32Peer;
    void Create() override;
    bool Notify(const NMHDR& header, LRESULT& result) override;

protected:
    void SyncKind(Prop what) override;

private:
    void ShowTabs();
    void FitPages();
    std::vector<int> tabPages_;  // page index of each tab shown
};

// ---------------------------------------------------------------- containers and forms

// A window of the backend's own class: it paints its background and the controls without a
// window, takes the mouse for them, and passes its children's notifications on.
class ContainerPeer : public Win32Peer {
public:
    ContainerPeer(Win32Backend& backend, TWinControl* control, bool framed = false)
        : Win32Peer(backend, control), framed_(framed) {}
    void Create() override { CreateContainer(); }
    LRESULT WndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) override;

protected:
    virtual void PaintContent(HDC dc, GdiTarget& target);
    // Whether the window paints straight onto itself, without a buffer of its own.
    virtual bool PaintsStraight() const { return false; }
    int CaptionHeight() const;

private:
    bool Reflect(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result);
    void Mouse(UINT msg, WPARAM wParam, LPARAM lParam);
    bool SetCursorShape(LPARAM lParam);
    TControl* ControlAt(POINT client) const;
    void DrawFrame(HDC dc, GdiTarget& target);
    bool framed_;
    bool trackingLeave_ = false;
};

class TabSheetPeer : public ContainerPeer {
public:
    using ContainerPeer::ContainerPeer;

protected:
    void SyncKind(Prop what) override;
};

class RadioGroupPeer : public ContainerPeer {
public:
    RadioGroupPeer(Win32Backend& backend, TWinControl* control) : ContainerPeer(backend, control, true) {}

    bool Command(HWND from, int code) override;
    // The focus goes to the chosen button, or to the first.
    void SetFocus() override;

protected:
    void SyncKind(Prop what) override;

private:
    void MakeButtons();
    void PlaceButtons();
    std::vector<HWND> buttons_;
};

class FormPeer : public ContainerPeer {
public:
    FormPeer(Win32Backend& backend, TForm* form) : ContainerPeer(backend, form), form_(form) {}
    ~FormPeer() override;
    void Create() override;
    LRESULT WndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) override;

    // Window style and extended style of a form's border style.
    static std::pair<DWORD, DWORD> BorderStyles(const TForm* form);

protected:
    void SyncKind(Prop what) override;
    void SyncBounds() override;
    void PaintInnerBorder();
    void SyncVisible() override;
    void PaintContent(HDC dc, GdiTarget& target) override;
    bool PaintsStraight() const override { return Layered(); }
    LRESULT CallDefault(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) override;

private:
    void TakeBounds();
    void TakeWindowState();
    // The program's icon in the caption and the task switcher, at the sizes of the window's scale.
    void TakeIcons(int dpi);
    // The form's hint text in a tooltip that follows the pointer.
    void ShowHintText();
    void MoveHintToPointer();
    HWND tooltip_ = nullptr;
    LRESULT Sizing(WPARAM edge, RECT& proposed);
    void ApplyExStyle(bool alphaChanged);
    bool Layered() const;
    bool PresentsWhole() const;
    void Present();
    void ApplyWindowState();
    TForm* form_;
    DWORD createdExStyle_ = 0;
    DWORD appliedExtra_ = 0;
};

// Shift, control and alt keys held now.
TShiftState CurrentShiftState();

// Where a context menu opens: the screen point of WM_CONTEXTMENU, or the cursor when the keyboard asked.
POINT ContextMenuPoint(LPARAM lParam);

// The window procedure of the backend's own window classes (forms and containers).
LRESULT CALLBACK OwnWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
