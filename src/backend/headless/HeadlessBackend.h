// The headless backend: the toolkit's windows without a screen, in virtual time. It keeps the
// windows as the system keeps them (their z-order, the active window, the focus) and delivers the
// user's input as Windows does; HeadlessWindows and HeadlessInput describe those rules.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "../../toolkit/Backend.h"
#include "../../toolkit/Forms.h"
#include "HeadlessOs.h"
#include "RecordingCanvas.h"

struct MessageBoxCall {
    std::string owner;  // component name of the owner form, empty for none
    std::string text, caption;
    unsigned flags = 0;
    int answer = 0;
};

class HeadlessPeer;

class HeadlessBackend : public Backend {
public:
    explicit HeadlessBackend(HeadlessOs& os) : os_(os) {}

    // ---- arrangements and observations for tests
    std::deque<int> messageBoxAnswers;  // answers for the next boxes; else the first button
    std::vector<MessageBoxCall> messageBoxes;
    std::function<void(const MessageBoxCall&)> onMessageBox;  // runs while the box is open
    // Runs when one of the program's windows shows or hides, and when it is destroyed (no form
    // then): lets a test follow the windows as they come and go, at the moment they do.
    std::function<void(WindowHandle window, const TForm* form, bool visible)> onWindowShown;
    std::optional<TFont> fontDialogChoice;  // what the font dialog confirms; cancelled when empty
    std::vector<std::string> popups;        // menus popped up, as "name@x,y"
    std::vector<std::string> windowCalls;   // show, hide and animation commands on windows
    bool terminated = false;
    // Width of a Latin character (a blank, a digit) in per cent of the font's pixel height: about
    // half in the usual Chinese fonts, a third or less in some fonts a system may substitute.
    int narrowCharPercent = 50;

    // Advances virtual time, firing due timers in order, then handles what they posted.
    void Advance(uint64_t milliseconds);
    void AdvanceMinutes(uint64_t minutes) { Advance(minutes * 60000); }
    // The machine sleeps: time passes without timers; each due timer fires once on wake-up.
    void Suspend(uint64_t milliseconds);
    // Paints every visible form that needs it and delivers posted messages.
    void Pump();
    // Windows announces a change of its settings (WM_SETTINGCHANGE, sent to every top-level
    // window, hidden ones too); area names what changed, "Policy" after a policy refresh.
    void BroadcastSettingChange(const std::string& area);
    // What a form last painted, and what was drawn on it outside painting since then.
    RecordingCanvas& LastPaint(TForm* form);
    RecordingCanvas& DirectDrawing(TForm* form);
    // The form's hint text as its tooltip beside the pointer shows it; empty when none shows.
    std::string TrackingTip(TForm* form);
    // Where that tooltip shows on the screen: its text in the tooltip's font with a margin, at the
    // place the form asks for beside the pointer; empty when none shows.
    TRect TrackingTipRect(TForm* form);
    // The parameters a form's window was made with.
    const TCreateParams& CreateParamsOf(TForm* form);
    size_t TimerFires() const { return timerFires_; }
    size_t TimerCount() const { return timers_.size(); }  // the timers that exist, running or not
    uint32_t appExStyle = 0;

    // ---- Backend
    std::unique_ptr<WindowPeer> CreatePeer(TWinControl* control) override;
    TSize TextExtent(const TFont& font, const std::string& text) override;
    TRect FrameExtents(const TForm* form) override;
    void TimerChanged(TTimer* timer) override;
    void TimerDestroyed(TTimer* timer) override { timers_.erase(timer); }
    int MessageBox(TForm* owner, const std::string& text, const std::string& caption, unsigned flags) override;
    bool ExecuteFontDialog(TFont& font) override;
    void PopupMenu(TPopupMenu* menu, int x, int y) override;
    std::string LoadResource(const std::string& name) override;
    void Run() override {}
    void Terminate() override { terminated = true; }
    void ProcessMessages() override { Pump(); }
    void RequestIdle() override {}
    WindowHandle ApplicationHandle() override { return ApplicationWindow; }
    void ShowApplicationWindow(int command) override;
    void SetApplicationExStyle(uint32_t exStyle) override { appExStyle = exStyle; }

    // For the simulated system.
    static constexpr WindowHandle ApplicationWindow = 0x100;  // the application's hidden window
    // The windows of the program's forms, as the system sends a broadcast to top-level windows.
    std::vector<WindowHandle> TopLevelWindows() const;
    TForm* FormOfHandle(WindowHandle handle) const;
    TWinControl* ControlOfHandle(WindowHandle handle) const;
    void Post(WindowHandle window, unsigned msg, uintptr_t wParam, intptr_t lParam);
    HeadlessOs& Os() { return os_; }

    // ---- the windows on the screen as the system keeps them: their z-order, the foreground
    // window that gets the keyboard, and the control with the focus.
    // Whether the user's last input went to this program (or the user has just started it): the
    // foreground lock lets a program take the foreground from another program's window only then.
    bool inputToThisProgram = true;
    WindowHandle Foreground() const { return foreground_; }
    // The control of this program that has the keyboard focus; none while another program has it.
    TWinControl* FocusedControl() const;
    // The shown top-level windows from the front: top-most ones first, each band in z-order.
    std::vector<WindowHandle> ZOrder() const;
    // The window the mouse reaches at a screen point (click-through windows let it pass).
    WindowHandle WindowAt(TPoint point) const;
    bool IsOwnWindow(WindowHandle window) const;
    // Whether the handle names a window: one of the program's, or another program's not closed.
    bool Exists(WindowHandle window) const;
    // Every top-level window, shown or not, from the front: top-most ones first, each band in z-order.
    std::vector<WindowHandle> Stack() const;
    uint32_t ExStyleOf(WindowHandle window) const;
    TRect RectOf(WindowHandle window) const;
    // The display scale Windows gave one of the program's windows (0 for another window).
    int DpiOf(WindowHandle window) const;
    // Windows' rule for a window's scale: that of the monitor holding most of it. A window of the
    // program that now lies on a monitor of another scale is told so (WM_DPICHANGED) with the
    // rectangle Windows suggests there: the same top left, the size scaled.
    void FollowMonitorScale(WindowHandle window);
    uint32_t ThreadOf(WindowHandle window) const;
    // A program of this process asks for the foreground (SetForegroundWindow, showing, activating).
    bool RequestForeground(WindowHandle window);
    bool AttachInput(uint32_t thread, bool on);
    // Whether the program's thread waits in an activation for a program that does not respond (it
    // asked for the foreground while its input was joined to that program's thread): while it
    // does, no timer fires and no message is handled.
    bool Frozen() const;
    // The user brings a window to the front: always granted.
    void UserActivates(WindowHandle window);
    // A shown top-level window hides or goes: the activation passes on when it had it.
    void TopLevelHidden(WindowHandle window);
    // Input as Windows delivers it: keys to the foreground window's focused control, the mouse
    // to the window under the point (or the one that got the button press).
    void DeliverKey(uint16_t key, TShiftState shift);
    void DeliverText(const std::string& text);
    void DeliverMouse(TPoint point, TMouseButton button, int kind);  // kind: 0 move, 1 press, 2 release
    // The screen point of a position inside a control.
    TPoint ScreenPoint(const TControl& control, int x, int y) const;
    // The tooltip showing: the hint of the window under the pointer once the pointer has rested
    // there for the tooltip's delay; empty for none.
    std::string ToolTip() const;
    static constexpr uint64_t ToolTipDelay = 500;

private:
    friend class HeadlessPeer;
    bool MayTakeForeground() const;
    void Activate(WindowHandle window);
    void ActivateNext(bool topMost, int64_t raised);
    int64_t RaisedOf(WindowHandle window) const;
    bool CanActivate(WindowHandle window) const;
    bool IsTopMost(WindowHandle window) const;
    bool IsShown(WindowHandle window) const;
    WindowHandle HungPartner() const;
    // The rule of AttachThreadInput's users: no input stays joined once the program is back in its
    // message loop. Throws where one does, which fails the test that got there.
    void CheckNothingAttached() const;
    void Raise(WindowHandle window);
    void MoveFocus(WindowHandle window);
    // A window shown or brought to the front: to the top of its band, and activated when asked.
    void ToFront(WindowHandle window, bool activate);
    void FocusRequested(WindowHandle window, TWinControl* control);
    void NativeMouse(TWinControl* target, int kind, TMouseButton button, int x, int y);
    void PointerOver(TWinControl* target);
    void ContextMenu(TWinControl* target, int x, int y, TPoint screen);
    void PeerGone(WindowHandle window, bool topLevel);
    TWinControl* ChildAt(TWinControl* container, int& x, int& y) const;
    TPoint ClientOrigin(const TForm* form) const;
    struct TimerState {
        uint64_t due;
        uint64_t order;
    };
    struct Posted {
        WindowHandle window;
        unsigned msg;
        uintptr_t wParam;
        intptr_t lParam;
    };
    HeadlessPeer* PeerOf(TForm* form);

    HeadlessOs& os_;
    std::map<const TTimer*, TimerState> timers_;
    uint64_t timerOrder_ = 0;
    size_t timerFires_ = 0;
    std::deque<Posted> posted_;
    std::map<WindowHandle, HeadlessPeer*> peers_;
    WindowHandle nextHandle_ = 0x20000;
    std::map<WindowHandle, int64_t> raised_;  // when each window last came to the front (or went to the back)
    int64_t raiseCount_ = 0;
    WindowHandle foreground_ = 0;
    WindowHandle focus_ = 0;
    std::set<uint32_t> attached_;  // the threads the program's thread shares its input state with
    WindowHandle waitingFor_ = 0;  // the window of a program that does not respond the thread waits for
    TWinControl* mouseTarget_ = nullptr;  // the control that got the button press, until the release
    uint64_t mouseRestsSince_ = 0;
    WindowHandle mouseWindow_ = 0;
    WindowHandle pointerWindow_ = 0;  // the window the pointer was last over
};

