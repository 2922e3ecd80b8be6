/*
 * Puts the toolkit's controls on real windows. The constructor registers the window classes and
 * makes two windows of its own: a service window that receives timer ticks and idle requests, and
 * an application window that popup menus belong to and that passes a close on to the main form.
 * CreatePeer picks the peer for a control, lets it create its window and then pushes the remaining
 * properties into it. Run and ProcessMessages dispatch the messages that drive all this, and forms
 * released meanwhile are freed after a timer tick or on the idle message.
 */
#include "Win32Backend.h"

#include "Late.h"

namespace {

// Posted by RequestIdle and handled in ServiceProc; the WM_APP range is free for a program's own
// messages.
constexpr UINT IdleMessage = WM_APP + 1;
constexpr const wchar_t* ServiceClass = L"QuorvelService";
constexpr const wchar_t* ApplicationClass = L"TApplication";

HINSTANCE Instance() { return GetModuleHandleW(nullptr); }

// Keeps no record of names itself: the constructor calls it once for each fixed class, and
// RegisterFormClass checks its set first.
void RegisterClassOnce(const wchar_t* name, WNDPROC proc, bool withIcon) {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof(wc);
    // A change of width or height repaints the whole client area, not only the newly uncovered
    // strip.
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = proc;
    wc.hInstance = Instance();
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    if (withIcon) {
        wc.hIcon = LoadIconW(Instance(), L"MAINICON");
        wc.hIconSm = static_cast<HICON>(LoadImageW(Instance(), L"MAINICON", IMAGE_ICON, GetSystemMetrics(SM_CXSMICON),
                                                   GetSystemMetrics(SM_CYSMICON), 0));
    }
    wc.lpszClassName = name;
    RegisterClassExW(&wc);
}

// The first cast that succeeds decides, so a class derived from another one in this list must be
// tested before its base.
std::unique_ptr<Win32Peer> MakePeer(Win32Backend& b, TWinControl* c) {
    if (auto* form = dynamic_cast<TForm*>(c)) return std::make_unique<FormPeer>(b, form);
    if (dynamic_cast<TCheckBox*>(c)) return std::make_unique<CheckBoxPeer>(b, c);
    if (dynamic_cast<TButton*>(c)) return std::make_unique<ButtonPeer>(b, c);
    if (dynamic_cast<TEdit*>(c)) return std::make_unique<EditPeer>(b, c);
    if (dynamic_cast<TMemo*>(c)) return std::make_unique<MemoPeer>(b, c);
    if (dynamic_cast<TComboBox*>(c)) return std::make_unique<ComboBoxPeer>(b, c);
    if (dynamic_cast<TColorBox*>(c)) return std::make_unique<ColorBoxPeer>(b, c);
    if (dynamic_cast<TUpDown*>(c)) return std::make_unique<UpDownPeer>(b, c);
    if (dynamic_cast<TScrollBar*>(c)) return std::make_unique<ScrollBarPeer>(b, c);
    if (dynamic_cast<TProgressBar*>(c)) return std::make_unique<ProgressBarPeer>(b, c);
    if (dynamic_cast<TPageControl*>(c)) return std::make_unique<PageControlPeer>(b, c);
    if (dynamic_cast<TTabSheet*>(c)) return std::make_unique<TabSheetPeer>(b, c);
    if (dynamic_cast<TRadioGroup*>(c)) return std::make_unique<RadioGroupPeer>(b, c);
    if (dynamic_cast<TGroupBox*>(c)) return std::make_unique<ContainerPeer>(b, c, true);
    return std::make_unique<ContainerPeer>(b, c);  // panels and other plain containers
}

// A popup menu of the items; the items that can be chosen are numbered from 1 in commands.
HMENU BuildMenu(const TMenuItem& parent, std::vector<TMenuItem*>& commands) {
    HMENU menu = CreatePopupMenu();
    for (TMenuItem* item : parent.Items()) {
        // Hidden items and separators take no number, so the numbers follow the commands list and
        // not the positions in the menu.
        if (!item->Visible()) continue;
        if (item->IsSeparator()) {
            AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
            continue;
        }
        UINT flags = MF_STRING | (item->Checked() ? MF_CHECKED : 0) | (item->Enabled() ? 0 : MF_GRAYED);
        UINT_PTR id;
        if (!item->Items().empty()) {
            flags |= MF_POPUP;
            // For a submenu the id parameter carries the menu's handle. The recursion appends to
            // the same list, so the numbering runs on through all levels.
            id = reinterpret_cast<UINT_PTR>(BuildMenu(*item, commands));
        } else {
            commands.push_back(item);
            // The number is the list's size after the push, which keeps 0 free for "nothing
            // chosen". With Open, Recent (A, B) and Exit, the commands become Open 1, A 2, B 3 and
            // Exit 4, while Recent itself gets none.
            id = commands.size();
        }
        AppendMenuW(menu, flags, id, Widen(item->Caption()).c_str());
    }
    return menu;
}

}  // namespace

Win32Backend::Win32Backend() {
    measureDc_ = CreateCompatibleDC(nullptr);
    RegisterClassOnce(ContainerClass, OwnWindowProc, false);
    RegisterClassOnce(ServiceClass, ServiceProc, false);
    RegisterClassOnce(ApplicationClass, ApplicationProc, true);
    serviceWindow_ = CreateWindowExW(0, ServiceClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, Instance(), nullptr);
    // Set only once the window exists: messages sent during its creation find a null pointer in
    // ServiceProc and go to the default handling.
    SetWindowLongPtrW(serviceWindow_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    // Made with no size and without WS_VISIBLE, so it stays hidden until ShowApplicationWindow is
    // called.
    appWindow_ = CreateWindowExW(WS_EX_TOOLWINDOW, ApplicationClass, L"Quorvel",
                                 WS_POPUP | WS_CAPTION | WS_CLIPSIBLINGS | WS_SYSMENU | WS_MINIMIZEBOX,
                                 GetSystemMetrics(SM_CXSCREEN) / 2, GetSystemMetrics(SM_CYSCREEN) / 2, 0, 0, nullptr,
                                 nullptr, Instance(), nullptr);
}

// The members are destroyed after this body, so cache_ still holds the tooltip's font while the
// tooltip window goes away.
Win32Backend::~Win32Backend() {
    if (toolTip_) DestroyWindow(toolTip_);
    DestroyWindow(appWindow_);
    DestroyWindow(serviceWindow_);
    DeleteDC(measureDc_);
}

// ---------------------------------------------------------------- peers

std::unique_ptr<WindowPeer> Win32Backend::CreatePeer(TWinControl* control) {
    std::unique_ptr<Win32Peer> peer = MakePeer(*this, control);
    peer->Create();
    // Caption, bounds, visibility and enabled state came with the window; the rest follows.
    for (Prop p : {Prop::Font, Prop::Checked, Prop::Items, Prop::ItemIndex, Prop::Range, Prop::Position,
                   Prop::ReadOnly, Prop::TabVisible, Prop::ActivePage, Prop::Color, Prop::Alpha, Prop::ExStyle,
                   Prop::Hint})
        peer->Sync(p);
    return peer;
}

// Null for a window that no peer has passed to Remember, or that has been forgotten since.
Win32Peer* Win32Backend::PeerOf(HWND hwnd) const {
    const auto it = peers_.find(hwnd);
    return it == peers_.end() ? nullptr : it->second;
}

void Win32Backend::RegisterFormClass(const std::wstring& name) {
    // The insertion succeeds only for a name not seen before, so further forms of the same class
    // skip the registration.
    if (formClasses_.insert(name).second) RegisterClassOnce(name.c_str(), OwnWindowProc, true);
}

void Win32Backend::SetToolTip(HWND window, const std::string& text) {
    // Without a tooltip control no hint was ever set, so there is nothing to remove and no need to
    // make the control.
    if (text.empty() && !toolTip_) return;
    if (!toolTip_) {
        UseCommonControls();
        // TTS_ALWAYSTIP: a hint shows over a window that is not active too.
        toolTip_ = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX,
                                   CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr,
                                   Instance(), nullptr);
        SendMessageW(toolTip_, TTM_SETMAXTIPWIDTH, 0, 320);   // long hints wrap
        SendMessageW(toolTip_, TTM_SETDELAYTIME, TTDT_AUTOPOP, 20000);
        // Tahoma with the Chinese of its linked fonts, measured and drawn alike.
        SendMessageW(toolTip_, WM_SETFONT, reinterpret_cast<WPARAM>(cache_.Font(TFont("Tahoma", -12))), FALSE);
    }
    // TOOLINFOW wants a writable pointer, and the text must stay alive until the messages below
    // have been sent.
    std::wstring wide = Widen(text);
    TOOLINFOW info{};
    info.cbSize = sizeof(info);
    // The tool is identified by its window handle instead of a number, and the tooltip watches
    // that window's mouse messages itself, so nobody has to relay them.
    info.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    info.hwnd = GetParent(window);
    info.uId = reinterpret_cast<UINT_PTR>(window);
    info.lpszText = wide.data();
    // Removing the tool first lets the method be called again and again: a new text replaces the
    // old one, and an empty text leaves the window without a hint.
    SendMessageW(toolTip_, TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&info));
    if (!text.empty()) SendMessageW(toolTip_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&info));
}

TSize Win32Backend::TextExtent(const TFont& font, const std::string& text) {
    const std::wstring wide = Widen(text);
    HGDIOBJ old = SelectObject(measureDc_, cache_.Font(font));
    SIZE size{};
    GetTextExtentPoint32W(measureDc_, wide.c_str(), static_cast<int>(wide.size()), &size);
    // The measuring context is shared by all calls, so the cached font must not stay selected in
    // it; Windows cannot delete a font that is still selected.
    SelectObject(measureDc_, old);
    return {size.cx, size.cy};
}

// The frame of the window as it was made, whose creation parameters may have added styles that
// change it (a tool window's small caption), or before that the frame its border style gives.
TRect Win32Backend::FrameExtents(const TForm* form) {
    auto [style, exStyle] = FormPeer::BorderStyles(form);
    if (const WindowPeer* peer = form->Peer()) {
        const HWND hwnd = ToHwnd(peer->Handle());
        style = static_cast<DWORD>(GetWindowLongPtrW(hwnd, GWL_STYLE));
        exStyle = static_cast<DWORD>(GetWindowLongPtrW(hwnd, GWL_EXSTYLE));
    }
    // An empty client rectangle grows outwards by the frame, so left and top come back negative
    // and the four edges give the frame's thickness directly.
    RECT r{0, 0, 0, 0};
    // The frame at the form's scale where the system can tell it (Windows 10), else at the system's.
    using Function = BOOL(WINAPI*)(RECT*, DWORD, BOOL, DWORD, UINT);
    static const auto adjustForDpi = LateBound<Function>(L"user32.dll", "AdjustWindowRectExForDpi");
    // The older call also serves when the newer one is there but fails.
    if (!adjustForDpi || !adjustForDpi(&r, style, FALSE, exStyle, static_cast<UINT>(form->PixelsPerInch())))
        AdjustWindowRectEx(&r, style, FALSE, exStyle);
    const int b = form->BorderWidth();
    // A grown rectangle of -8, -31, 8, 8 and a border width of 2 give 10, 33, 10, 10: left, top,
    // right and bottom, all positive.
    return {b - r.left, b - r.top, r.right + b, r.bottom + b};
}

// ---------------------------------------------------------------- timers and idle processing

void Win32Backend::TimerChanged(TTimer* timer) {
    // A known timer keeps its id, as emplace changes nothing then; only a new one uses up
    // nextTimerId_. The maps hold plain pointers, so TimerDestroyed must be called before a
    // timer's memory goes.
    const auto [it, added] = timerIds_.emplace(timer, nextTimerId_);
    if (added) timers_[nextTimerId_++] = timer;
    // Stopping before starting makes a changed interval count from now. A timer that is not
    // running stays in the maps with its id, ready to be started again.
    KillTimer(serviceWindow_, it->second);
    if (timer->Running()) SetTimer(serviceWindow_, it->second, timer->Interval(), nullptr);
}

// A tick already in the queue may still arrive after this. TimerFired then finds no entry and
// drops it, and since ids are not reused it cannot reach another timer.
void Win32Backend::TimerDestroyed(TTimer* timer) {
    const auto it = timerIds_.find(timer);
    if (it == timerIds_.end()) return;
    KillTimer(serviceWindow_, it->second);
    timers_.erase(it->second);
    timerIds_.erase(it);
}

void Win32Backend::TimerFired(UINT_PTR id) {
    const auto it = timers_.find(id);
    if (it == timers_.end()) return;
    // The handler may destroy its own timer, which erases the map entry, so the iterator must not
    // be used after this call.
    it->second->Fire();
    // Forms released by the handler are freed only now, when its code is no longer running.
    if (Application) Application->FreeReleasedForms();
}

void Win32Backend::RequestIdle() {
    // At most one idle message is under way; further requests until it arrives are covered by it.
    if (idlePosted_) return;
    idlePosted_ = true;
    PostMessageW(serviceWindow_, IdleMessage, 0, 0);
}

LRESULT CALLBACK Win32Backend::ServiceProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    auto* self = reinterpret_cast<Win32Backend*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (self && msg == WM_TIMER) {
        self->TimerFired(wParam);
        return 0;
    }
    if (self && msg == IdleMessage) {
        // Cleared before the work, so that a request made while forms are being freed posts a new
        // message instead of being lost.
        self->idlePosted_ = false;
        if (Application) Application->FreeReleasedForms();
        return 0;
    }
    return DefWindowProcW(hwnd, msg, wParam, lParam);
}

// ---------------------------------------------------------------- message loop

void Win32Backend::Run() {
    MSG msg;
    // GetMessageW returns 0 for WM_QUIT and -1 for an error; testing for more than 0 ends the loop
    // on both.
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

// Only asks for the end: it returns at once, and Run stops when it reaches the quit message.
void Win32Backend::Terminate() { PostQuitMessage(0); }

// Handles what is waiting and returns without waiting for more, so long work can keep the windows
// responding. Handlers run inside this call and may re-enter the caller's code.
void Win32Backend::ProcessMessages() {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        // PeekMessageW has already taken the message from the queue; if it were not posted again,
        // Run would never see it.
        if (msg.message == WM_QUIT) {
            PostQuitMessage(static_cast<int>(msg.wParam));  // left for the main loop
            return;
        }
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

// ---------------------------------------------------------------- dialogs, menus, resources

int Win32Backend::MessageBox(TForm* owner, const std::string& text, const std::string& caption, unsigned flags) {
    return MessageBoxW(owner ? ToHwnd(owner->Handle()) : nullptr, Widen(text).c_str(), Widen(caption).c_str(), flags);
}

// The font passed in sets the dialog's first choice and is replaced only when the user accepts; on
// cancel, or when the dialog function cannot be found, it keeps its value.
bool Win32Backend::ExecuteFontDialog(TFont& font) {
    LOGFONTW lf{};
    lf.lfHeight = font.Height();
    lf.lfWeight = (font.Style() & fsBold) ? FW_BOLD : FW_NORMAL;
    lf.lfItalic = (font.Style() & fsItalic) != 0;
    lf.lfUnderline = (font.Style() & fsUnderline) != 0;
    lf.lfStrikeOut = (font.Style() & fsStrikeOut) != 0;
    lf.lfCharSet = static_cast<BYTE>(font.Charset());
    // Cut to 31 characters, one less than the field holds, so the zero already in lf stays behind
    // the name as its terminator.
    const std::wstring face = Widen(font.Name()).substr(0, LF_FACESIZE - 1);
    face.copy(lf.lfFaceName, face.size());
    CHOOSEFONTW cf{};
    cf.lStructSize = sizeof(cf);
    cf.hwndOwner = GetActiveWindow();
    cf.lpLogFont = &lf;
    cf.Flags = CF_SCREENFONTS | CF_EFFECTS | CF_INITTOLOGFONTSTRUCT;
    cf.rgbColors = ToColorRef(font.Color());
    static const auto chooseFont = LateBound<decltype(&ChooseFontW)>(L"comdlg32.dll", "ChooseFontW");
    if (!chooseFont || !chooseFont(&cf)) return false;
    const auto bit = [](bool on, TFontStyle style) { return on ? static_cast<unsigned>(style) : 0u; };
    // Weights from 700 up count as bold, so a semibold 600 comes back as a normal style.
    const unsigned style = bit(lf.lfWeight >= FW_BOLD, fsBold) | bit(lf.lfItalic, fsItalic) |
                           bit(lf.lfUnderline, fsUnderline) | bit(lf.lfStrikeOut, fsStrikeOut);
    TFont chosen(Narrow(lf.lfFaceName), lf.lfHeight, static_cast<TColor>(cf.rgbColors), style);
    chosen.SetCharset(lf.lfCharSet);
    font = chosen;
    return true;
}

void Win32Backend::PopupMenu(TPopupMenu* menu, int x, int y) {
    std::vector<TMenuItem*> commands;
    HMENU popup = BuildMenu(menu->Root(), commands);
    ::SetForegroundWindow(appWindow_);
    // With TPM_RETURNCMD the chosen number is returned instead of being sent as a message, and 0
    // means the menu was dismissed. The window was brought to the foreground first because
    // otherwise a click elsewhere would not close the menu.
    const int chosen = TrackPopupMenu(popup, TPM_RETURNCMD | TPM_RIGHTBUTTON, x, y, 0, appWindow_, nullptr);
    PostMessageW(appWindow_, WM_NULL, 0, 0);  // lets the menu close properly
    DestroyMenu(popup);
    // Numbers start at 1 and the list at 0, so number 3 is commands[2]. The click comes after the
    // menu is destroyed, so the handler is free to change the items or open another menu.
    if (chosen > 0) commands[static_cast<size_t>(chosen) - 1]->Click();
}

std::string Win32Backend::LoadResource(const std::string& name) {
    HRSRC info = FindResourceW(nullptr, Widen(name).c_str(), MAKEINTRESOURCEW(10));  // RT_RCDATA
    if (!info) return {};
    HGLOBAL data = ::LoadResource(nullptr, info);
    const auto* bytes = static_cast<const char*>(LockResource(data));
    // The resource's memory belongs to the loaded module and is not freed here; the bytes are
    // copied with their exact size, zeros included.
    return bytes ? std::string(bytes, SizeofResource(nullptr, info)) : std::string();
}

// ---------------------------------------------------------------- the application window

LRESULT CALLBACK Win32Backend::ApplicationProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_CLOSE) {
        // Closing the program's own window closes its main form, which decides.
        if (Application && Application->MainForm()) Application->MainForm()->Close();
        // The default handling would destroy the application window, so the message stops here
        // even when there is no main form.
        return 0;
    }
    return DefWindowProcW(hwnd, msg, wParam, lParam);
}

void Win32Backend::ShowApplicationWindow(int command) { ::ShowWindow(appWindow_, command); }

void Win32Backend::SetApplicationExStyle(uint32_t exStyle) {
    // Replaces the whole set of extended styles, including the WS_EX_TOOLWINDOW given at creation,
    // so callers must pass every style they want to keep.
    SetWindowLongPtrW(appWindow_, GWL_EXSTYLE, static_cast<LONG_PTR>(exStyle));
}
