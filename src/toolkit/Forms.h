// Forms, timers, menus, dialogs and the application object.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Controls.h"
#include "Os.h"

// ---------------------------------------------------------------- timer

class TTimer : public TComponent {
public:
    explicit TTimer(const std::string& name, uint32_t interval = 1000, bool enabled = true);
    ~TTimer() override;
    uint32_t Interval() const { return interval_; }
    bool Enabled() const { return enabled_; }
    // Setting a value the timer already has changes nothing; a stopped timer that is started
    // fires one full interval later; a new interval restarts the period of a running timer.
    void SetInterval(uint32_t interval);
    void SetEnabled(bool enabled);
    // True while the timer counts (enabled, with an interval and a handler).
    bool Running() const { return enabled_ && interval_ > 0 && static_cast<bool>(OnTimer); }
    // Called by the backend when the period has run out.
    void Fire();
    // The handler; a timer without one does not run.
    void SetOnTimer(TNotifyEvent handler);

private:
    TNotifyEvent OnTimer;
    uint32_t interval_;
    bool enabled_;
};

// ---------------------------------------------------------------- menus

class TMenuItem : public TComponent {
public:
    TMenuItem(TMenuItem* parentItem, const std::string& name, const std::string& caption);
    TMenuItem(const TMenuItem&) = delete;
    TMenuItem& operator=(const TMenuItem&) = delete;
    const std::string& Caption() const { return caption_; }
    void SetCaption(const std::string& caption) { caption_ = caption; }
    bool Checked() const { return checked_; }
    void SetChecked(bool checked) { checked_ = checked; }
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled) { enabled_ = enabled; }
    bool Visible() const { return visible_; }
    void SetVisible(bool visible) { visible_ = visible; }
    bool IsSeparator() const { return caption_ == "-"; }
    const std::vector<TMenuItem*>& Items() const { return items_; }
    // The user chose the item.
    void Click();

    TNotifyEvent OnClick;

private:
    std::string caption_;
    bool checked_ = false, enabled_ = true, visible_ = true;
    std::vector<TMenuItem*> items_;
};

class TPopupMenu : public TComponent {
public:
    explicit TPopupMenu(const std::string& name) : TComponent(name), root_(nullptr, name, "") {}
    TMenuItem& Root() { return root_; }
    // Shows the menu at a screen position and returns when it closes.
    void Popup(int x, int y);
    // The item with that component name, searched through the sub-menus.
    TMenuItem* Find(const std::string& name);

private:
    TMenuItem root_;
};

// ---------------------------------------------------------------- forms

// Where a window goes in the z-order to lie under all others.
constexpr WindowHandle BottomOfZOrder = 1;

enum TBorderStyle { bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow };
enum TFormStyle { fsNormal, fsStayOnTop };
enum TPosition { poDesigned, poScreenCenter, poDesktopCenter };
enum TWindowState { wsNormal, wsMinimized, wsMaximized };
enum TCloseAction { caNone, caHide, caFree, caMinimize };
using TCloseEvent = std::function<void(TObject* sender, TCloseAction& action)>;
using TCloseQueryEvent = std::function<void(TObject* sender, bool& canClose)>;
using TCanResizeEvent = std::function<void(TObject* sender, int& newWidth, int& newHeight, bool& resize)>;
using TSettingChangeEvent = std::function<void(TObject* sender, const std::string& area)>;

// A global hotkey the window registered was pressed (WM_HOTKEY): the id it was registered with, its
// modifiers (MOD_WIN and the like) and its key.
struct THotkey {
    int Id = 0;
    unsigned Modifiers = 0;
    unsigned Key = 0;
};
using THotkeyEvent = std::function<void(TObject* sender, const THotkey& hotkey)>;

// A power broadcast of the system (WM_POWERBROADCAST) and its event; others than these three come
// with their own PBT_ number. A handler refuses a suspension asked for by clearing allow.
enum class TPowerEvent : uintptr_t {
    QuerySuspend = PBT_APMQUERYSUSPEND,
    QuerySuspendFailed = PBT_APMQUERYSUSPENDFAILED,
    ResumeSuspend = PBT_APMRESUMESUSPEND,
};
using TPowerBroadcastEvent = std::function<void(TObject* sender, TPowerEvent event, bool& allow)>;

// The parameters a form's window is made with.
struct TCreateParams {
    std::string WinClassName;
    uint32_t Style = 0;
    uint32_t ExStyle = 0;
    WindowHandle WndParent = 0;
};

struct TMessage {
    unsigned Msg = 0;
    uintptr_t WParam = 0;
    intptr_t LParam = 0;
    intptr_t Result = 0;
};

class TForm : public TWinControl {
public:
    explicit TForm(const std::string& name);
    ~TForm() override;

    // Called once the form is constructed and registered: scales the design to the display scale of
    // the monitor the form lies on, then runs the creation handler.
    void DoCreate();
    // Called just before the form is destroyed: runs the destruction handler.
    void DoDestroy();

    void SetVisible(bool visible) override;
    void Show();  // visible and in front
    void Close();  // close query, then the close action
    void Release();  // freed once the current handler has returned
    bool Released() const { return released_; }
    void BringToFront();
    bool CloseQuery();
    // Moves the window as little as needed to lie within the area (a larger window keeps its
    // left and top edges in it): a window placed by design never opens under the taskbar.
    void KeepWithin(const TRect& area);
    // The work area of the window's monitor: the one that holds most of the window, else the
    // nearest. A window keeps its place there, on whichever monitor the user left it.
    TRect MonitorWorkArea();

    TWindowState WindowState() const { return windowState_; }
    void SetWindowState(TWindowState state);

    TBorderStyle BorderStyle() const { return borderStyle_; }
    void SetBorderStyle(TBorderStyle style) { borderStyle_ = style; }
    void SetFormStyle(TFormStyle style) { formStyle_ = style; }
    void SetPosition(TPosition position) { position_ = position; }
    bool KeyPreview() const { return keyPreview_; }
    void SetKeyPreview(bool preview) { keyPreview_ = preview; }
    // Width of an inner border between the frame and the client area, in pixels.
    int BorderWidth() const { return borderWidth_; }
    void SetBorderWidth(int width) { borderWidth_ = width; }
    bool BorderIconsSystemMenuOnly() const { return systemMenuOnly_; }
    void SetBorderIconsSystemMenuOnly(bool only) { systemMenuOnly_ = only; }

    // Layered window with constant alpha, or with a colour that is not drawn.
    bool AlphaBlend() const { return alphaBlend_; }
    uint8_t AlphaBlendValue() const { return alphaValue_; }
    void SetAlphaBlend(bool on);
    void SetAlphaBlendValue(uint8_t alpha);
    bool TransparentColor() const { return transparentColor_; }
    TColor TransparentColorValue() const { return transparentColorValue_; }
    void SetTransparentColor(bool on, TColor color);
    // Extended style bits added after the window exists (click-through and the like).
    uint32_t ExtraExStyle() const { return extraExStyle_; }
    void SetExtraExStyle(uint32_t exStyle);

    int ClientWidth() const;
    int ClientHeight() const;
    TRect ClientRect() const override { return {0, 0, ClientWidth(), ClientHeight()}; }
    void SetClientSize(int width, int height);

    TCanvas& Canvas();
    // Paints the whole surface: the paint handler, then the controls without a window.
    void PaintTo(CanvasTarget* target);

    // The display scale (dots per inch) of the form's bounds, fonts and controls: 96 for the design
    // until the form is scaled to its monitor's.
    int PixelsPerInch() const { return ppi_; }
    // Scales the form from its scale to another: the position and the client area, the inner
    // border, every control's bounds and font, the canvas's font.
    void ScaleForPPI(int ppi);

    // A window message: the program's own (tray, second instance) or the system's (log-off, scale,
    // hotkey, power broadcast), which the form turns into its events.
    intptr_t Perform(unsigned msg, uintptr_t wParam = 0, intptr_t lParam = 0);
    // Raw show command on the window, without the show and hide handlers; like the
    // animation below it leaves the Visible property as it is.
    void ShowWindow(int command);
    // Whether the window is on the screen now.
    bool IsWindowVisible() const { return windowShown_; }
    // A window not meant to be used, which never takes the keyboard from the user's window: shown
    // and brought to the front without activation, and not activated by a click (WS_EX_NOACTIVATE).
    bool ShowWithoutActivation() const { return noActivate_; }
    void SetShowWithoutActivation(bool on) { noActivate_ = on; }
    // A window that comes up beside the user's work and leaves the keyboard where it is: shown,
    // restored and brought to the front without activation; a click on it activates it as usual.
    void SetShowInactive(bool on) { showInactive_ = on; }
    // Whether showing, restoring or bringing the window to the front leaves the keyboard alone.
    bool ShowsInactive() const { return showInactive_ || noActivate_; }
    // A window that must hear every key: it takes the keyboard whenever it shows, from another
    // program's window too, and gives it back to the window of another program that had it last
    // when it hides or closes.
    void SetTakeKeyboardOnShow(bool on) { takeKeyboard_ = on; }

    // The keyboard focus inside the form: the control that has it while the window is active, and
    // gets it back when the window is activated again (none: the form itself). Before the user or
    // the program chose one, activation gives it to the first control the Tab key stops at.
    TWinControl* ActiveControl() const { return activeControl_; }
    void SetActiveControl(TWinControl* control);
    // Whether the window is the active window, the one that gets the keyboard.
    bool Active() const { return active_; }
    // From the backend: the window was activated (true: the form placed the focus) or deactivated.
    bool Activated(bool active);
    // From the backend: the system gave the focus to a control of the form (a click on it).
    void FocusMoved(TWinControl* control);
    // The control the Tab key goes to from `from` (the first one from none), forwards or backwards
    // in the order the controls were made, round the end; none when no control stops the key.
    TWinControl* FindNextControl(TWinControl* from, bool forward) const;
    // The window is about to move in the z-order; a form may change where it goes
    // (insertAfter: a window handle, or BottomOfZOrder).
    virtual void WindowPosChanging(WindowHandle& insertAfter) { (void)insertAfter; }
    bool AnimateWindow(uint32_t milliseconds, uint32_t flags);
    // The tooltip shown beside the mouse pointer over the window, empty for none; a form sets it
    // as the pointer moves over what it draws. A hidden form shows none.
    const std::string& HintText() const { return hintText_; }
    void SetHintText(const std::string& text);
    // Where the tooltip of the hint text goes, for the pointer at a screen point and a tip of a
    // size: below and right of the pointer, clear of the cursor's picture, or above the pointer where
    // the work area of the pointer's monitor ends first; never past that work area's edges.
    TPoint HintPlace(TPoint pointer, TSize tip) const;
    // Sends the form a size request: the resize handler may refuse it.
    bool RequestResize(int width, int height);
    // Windows announced a change of its settings (WM_SETTINGCHANGE) to every top-level window;
    // area names what changed, "Policy" after the policies were read again.
    void SettingChange(const std::string& area);

    virtual void CreateParams(TCreateParams& params);

    TNotifyEvent OnCreate;
    TNotifyEvent OnShow;
    TNotifyEvent OnHide;
    TNotifyEvent OnDestroy;
    TNotifyEvent OnPaint;
    // The form and its controls took another display scale: for layouts measured from texts, whose
    // widths do not grow exactly with the scale.
    TNotifyEvent OnScaleChanged;
    TCloseEvent OnClose;
    TCloseQueryEvent OnCloseQuery;
    TCanResizeEvent OnCanResize;
    TSettingChangeEvent OnSettingChange;
    // The system's messages to the window, as events: a hotkey it registered, a power broadcast.
    THotkeyEvent OnHotkey;
    TPowerBroadcastEvent OnPowerBroadcast;

    // Clears the form's global instance pointer; run when the form is destroyed.
    void SetForgetInstance(std::function<void()> forget) { forgetInstance_ = std::move(forget); }

protected:
    // A message for the form; return true when handled, with the result in the message.
    virtual bool HandleMessage(TMessage& message);
    // Brings the window to the foreground past the foreground lock; false when the system refused.
    bool TakeForeground();
    // Takes the keyboard from the window that had it (owner), to give it back when this one hides.
    void TakeKeyboard(WindowHandle owner);
    // Notes the window that has the keyboard now (the user's window of another program, or a window
    // of this program that shows), to give the keyboard back to it: while this window still has
    // the keyboard, and only when that window still exists and shows.
    void RememberKeyboardOwner();
    void GiveBackKeyboard();
    // For windows that refuse ordinary closing: answers the log-off query with 1, so that a log-off
    // or shutdown is never held up; true when the message was that query.
    static bool AllowEndSession(TMessage& message);
    void ApplyPosition();
    bool ScalesBounds() const override { return false; }
    // The window was made: Windows gave it the scale of the monitor it was made on.
    void CreatePeers() override;

private:
    // The window's scale changed: the form takes the bounds given (a window that covers its monitor
    // keeps covering it), then scales its content.
    void ChangeDpi(int ppi, TRect bounds);
    // The scale of everything but the form's own bounds.
    void SetScale(int ppi);
    bool CoversItsMonitor();
    int ppi_ = ScreenPixelsPerInch;
    TBorderStyle borderStyle_ = bsSizeable;
    TFormStyle formStyle_ = fsNormal;
    TPosition position_ = poDesigned;
    TWindowState windowState_ = wsNormal;
    bool keyPreview_ = false;
    bool systemMenuOnly_ = false;
    int borderWidth_ = 0;
    bool alphaBlend_ = false;
    uint8_t alphaValue_ = 255;
    bool transparentColor_ = false;
    TColor transparentColorValue_ = clWhite;
    uint32_t extraExStyle_ = 0;
    bool released_ = false;
    bool positioned_ = false;
    bool windowShown_ = false;
    bool noActivate_ = false;
    bool showInactive_ = false;
    bool active_ = false;
    bool takeKeyboard_ = false;
    WindowHandle keyboardOwner_ = 0;  // the window of another program that had the keyboard before this one
    TCanvas canvas_;
    std::string hintText_;
    std::function<void()> forgetInstance_;
};

// A window over a whole monitor other than the primary, for a full-screen window of the program on
// the primary: top-most, without a taskbar button, never active (the full-screen window keeps the
// keyboard), and closed only by that window.
class TMonitorCover : public TForm {
public:
    explicit TMonitorCover(const std::string& name);
    void CreateParams(TCreateParams& params) override;
    void CloseCover();

protected:
    bool HandleMessage(TMessage& message) override;

private:
    bool canClose_ = false;
};

// ---------------------------------------------------------------- dialogs

class TFontDialog : public TComponent {
public:
    explicit TFontDialog(const std::string& name) : TComponent(name) {}
    TFont& Font() { return font_; }
    const TFont& Font() const { return font_; }
    // Shows the dialog; a confirmed choice replaces the font.
    bool Execute();

private:
    TFont font_;
};

enum TMsgDlgType { mtWarning, mtError, mtInformation, mtConfirmation };

// The bytes of a resource built into the program; empty when there is none of that name.
std::string LoadResourceData(const std::string& name);

// ---------------------------------------------------------------- screen and application

// A monitor, in virtual-screen coordinates (the primary's top left is 0,0).
struct TMonitor {
    MonitorHandle Handle = 0;
    TRect BoundsRect;
    TRect WorkareaRect;  // less the taskbar, on whichever edge it is
    bool Primary = false;
    int PixelsPerInch = ScreenPixelsPerInch;
};

struct TScreen {
    // The primary monitor: its size, and its work area, which need not start at 0,0.
    int Width() const;
    int Height() const;
    TRect WorkAreaRect() const;
    // The primary monitor's display scale.
    int PixelsPerInch() const;
    // Every monitor, in the system's order.
    std::vector<TMonitor> Monitors() const;
};
extern TScreen* Screen;

class TApplication {
public:
    TApplication();
    ~TApplication();

    // Makes a form, points the global instance at it and runs its creation handler. The instance
    // pointer, cleared when the form is destroyed, must outlive the form. The first form made is
    // the main form.
    template <class T>
    T* CreateForm(T*& ref) {
        T* form = new T();
        ref = form;
        form->SetForgetInstance([&ref, form] {
            if (ref == form) ref = nullptr;
        });
        Register(form);
        form->DoCreate();
        return form;
    }

    // A window of which there is at most one: an open one is restored and brought to the front,
    // otherwise a new one is made and shown.
    template <class T>
    void ShowSingleForm(T*& ref, const std::string& name) {
        if (TForm* open = FindForm(name)) {
            open->SetWindowState(wsNormal);
            open->BringToFront();
            return;
        }
        CreateForm(ref);
        ref->Show();
    }

    int FormCount() const { return static_cast<int>(forms_.size()); }
    TForm* Forms(int index) const { return forms_.at(static_cast<size_t>(index)); }
    TForm* FindForm(const std::string& name) const;
    TForm* MainForm() const { return mainForm_; }

    void Run();
    void Terminate();
    bool Terminated() const { return terminated_; }
    void ProcessMessages();
    // Frees the forms that were released.
    void FreeReleasedForms();
    // Destroys every form, the last created first (the end of the program).
    void DestroyForms();
    // Whether Windows is ending the session (or closing the program for an update): from the
    // WM_ENDSESSION that ends the program, nothing may wait for the user.
    bool SessionEnding() const { return sessionEnding_; }
    void SetSessionEnding() { sessionEnding_ = true; }

    int MessageBox(const std::string& text, const std::string& caption, unsigned flags, TForm* owner = nullptr);
    int MessageDlg(const std::string& text, TMsgDlgType type, unsigned buttons);
    void ShowMessage(const std::string& text);

    // The program's one random generator.
    void Randomize();  // seeds from the clock
    int Random(int range);  // uniform 0 .. range − 1 (0 for a range of 0 or less)
    uint32_t RandSeed = 0;

    WindowHandle Handle();
    void ShowWindow(int command);
    void SetExStyle(uint32_t exStyle);
    std::string Title = "Quorvel";

private:
    void Register(TForm* form);
    void Unregister(TForm* form);
    friend class TForm;

    std::vector<TForm*> forms_;
    TForm* mainForm_ = nullptr;
    bool terminated_ = false;
    bool sessionEnding_ = false;
};
extern TApplication* Application;

// The open forms of a kind (not those released), in the order they were made.
template <class T>
std::vector<T*> OpenForms() {
    std::vector<T*> open;
    for (int i = 0; i < Application->FormCount(); ++i)
        if (auto* form = dynamic_cast<T*>(Application->Forms(i)); form && !form->Released()) open.push_back(form);
    return open;
}

// Lays one cover of a kind over each monitor but the primary, in the system's order: the open ones
// move there, more are made (through the instance pointer) and those left over are closed.
template <class T>
std::vector<T*> CoverOtherMonitors(T*& instance) {
    std::vector<T*> covers = OpenForms<T>();
    size_t used = 0;
    for (const TMonitor& m : Screen->Monitors()) {
        if (m.Primary) continue;
        if (used == covers.size()) covers.push_back(Application->CreateForm(instance));
        const TRect& r = m.BoundsRect;
        covers[used++]->SetBounds(r.left, r.top, r.Width(), r.Height());
    }
    for (size_t i = used; i < covers.size(); ++i) covers[i]->CloseCover();
    covers.resize(used);
    return covers;
}

// Closes the covers of a kind.
template <class T>
void CloseCovers() {
    for (T* cover : OpenForms<T>()) cover->CloseCover();
}
