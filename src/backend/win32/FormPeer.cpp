// The peer of a form: a top-level window of the class the form names.
#include <algorithm>

#include "Late.h"
#include "Peers.h"
#include "Win32Backend.h"

std::pair<DWORD, DWORD> FormPeer::BorderStyles(const TForm* form) {
    switch (form->BorderStyle()) {
        case bsNone: return {WS_POPUP, 0};
        case bsSingle: return {WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX, 0};  // the caption brings the fixed frame
        case bsSizeable:
            return {form->BorderIconsSystemMenuOnly() ? WS_CAPTION | WS_SYSMENU | WS_THICKFRAME : WS_OVERLAPPEDWINDOW, 0};
        case bsDialog: return {WS_CAPTION | WS_SYSMENU | WS_DLGFRAME, WS_EX_DLGMODALFRAME};
        case bsToolWindow: return {WS_CAPTION | WS_SYSMENU, WS_EX_TOOLWINDOW};
    }
    return {WS_POPUP, 0};
}

void FormPeer::Create() {
    TCreateParams params;
    std::tie(params.Style, params.ExStyle) = BorderStyles(form_);
    form_->CreateParams(params);
    const std::wstring className = Widen(params.WinClassName);
    backend_.RegisterFormClass(className);
    createdExStyle_ = params.ExStyle;
    const TRect b = form_->BoundsRect();
    CreateWindowExW(params.ExStyle, className.c_str(), Widen(form_->Caption()).c_str(), params.Style | WS_CLIPCHILDREN,
                    b.left, b.top, b.Width(), b.Height(), ToHwnd(params.WndParent), nullptr, GetModuleHandleW(nullptr),
                    this);
    backend_.Remember(hwnd_, this);
    TakeIcons(os().GetDpiForWindow(FromHwnd(hwnd_)));
}

void FormPeer::TakeIcons(int dpi) {
    // The metrics at a given scale exist from Windows 10 on; before, the system's scale is the only one.
    using Function = int(WINAPI*)(int, UINT);
    static const auto metricsForDpi = LateBound<Function>(L"user32.dll", "GetSystemMetricsForDpi");
    const auto metric = [dpi](int index) {
        return metricsForDpi ? metricsForDpi(index, static_cast<UINT>(dpi)) : GetSystemMetrics(index);
    };
    const auto icon = [](int width, int height) {
        return reinterpret_cast<LPARAM>(
            LoadImageW(GetModuleHandleW(nullptr), L"MAINICON", IMAGE_ICON, width, height, LR_SHARED));
    };
    SendMessageW(hwnd_, WM_SETICON, ICON_SMALL, icon(metric(SM_CXSMICON), metric(SM_CYSMICON)));
    SendMessageW(hwnd_, WM_SETICON, ICON_BIG, icon(metric(SM_CXICON), metric(SM_CYICON)));
}

FormPeer::~FormPeer() { backend_.Cache().ReleasePictures(hwnd_); }

LRESULT FormPeer::WndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        case WM_CLOSE:
            form_->Close();  // the form decides what closing means
            return 0;
        case WM_ACTIVATE: {
            // The form gives the focus back to its control; without one the window takes it.
            const bool active = LOWORD(wParam) != WA_INACTIVE && !HIWORD(wParam);
            if (form_->Peer() == this && form_->Activated(active)) return 0;
            break;
        }
        case WM_SIZING: return Sizing(wParam, *reinterpret_cast<RECT*>(lParam));
        case WM_DPICHANGED: TakeIcons(LOWORD(wParam)); break;  // the form scales itself on the message
        case WM_SETTINGCHANGE:
            form_->SettingChange(lParam ? Narrow(reinterpret_cast<const wchar_t*>(lParam)) : std::string());
            break;
        case WM_WINDOWPOSCHANGED:
            TakeBounds();
            // A hidden window shows no picture: the decoded ones it kept go.
            if (reinterpret_cast<const WINDOWPOS*>(lParam)->flags & SWP_HIDEWINDOW)
                backend_.Cache().ReleasePictures(hwnd_);
            break;
        case WM_PAINT:
            if (!PresentsWhole()) break;
            ValidateRect(hwnd_, nullptr);
            Present();
            return 0;
        case WM_NCCALCSIZE: {
            // The inner border lies between the frame and the client area.
            const LRESULT result = DefWindowProcW(hwnd, msg, wParam, lParam);
            if (const int b = form_->BorderWidth()) {
                RECT& client = wParam ? reinterpret_cast<NCCALCSIZE_PARAMS*>(lParam)->rgrc[0]
                                      : *reinterpret_cast<RECT*>(lParam);
                InflateRect(&client, -b, -b);
            }
            return result;
        }
        case WM_NCPAINT: {
            const LRESULT result = DefWindowProcW(hwnd, msg, wParam, lParam);
            if (form_->BorderWidth()) PaintInnerBorder();
            return result;
        }
        case WM_WINDOWPOSCHANGING: {
            // The form may send the window elsewhere in the z-order (the desktop picture: the bottom).
            auto* pos = reinterpret_cast<WINDOWPOS*>(lParam);
            WindowHandle after = reinterpret_cast<WindowHandle>(pos->hwndInsertAfter);
            form_->WindowPosChanging(after);
            if (after != reinterpret_cast<WindowHandle>(pos->hwndInsertAfter)) {
                pos->hwndInsertAfter = reinterpret_cast<HWND>(after);
                pos->flags &= ~static_cast<UINT>(SWP_NOZORDER);
            }
            break;
        }
        case WM_SYSCOMMAND: {
            const LRESULT result = CallDefault(hwnd, msg, wParam, lParam);
            const WPARAM command = wParam & 0xFFF0;
            if (command == SC_MINIMIZE || command == SC_RESTORE || command == SC_MAXIMIZE) TakeWindowState();
            return result;
        }
        case WM_MOUSEMOVE:
            if (tooltip_ && !form_->HintText().empty()) MoveHintToPointer();
            break;
        case WM_ENDSESSION: {
            const bool ending = wParam != 0;
            const LRESULT result = form_->Perform(msg, wParam, lParam);
            // The toolkit has destroyed every form, this peer with them: the process ends here.
            if (ending) ExitProcess(0);
            return result;
        }
        default: break;
    }
    return ContainerPeer::WndProc(hwnd, msg, wParam, lParam);
}

LRESULT FormPeer::CallDefault(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    // While the window is being made the form does not know its peer yet.
    if (form_->Peer() == this) return form_->Perform(msg, wParam, lParam);
    return DefWindowProcW(hwnd, msg, wParam, lParam);
}

void FormPeer::PaintContent(HDC, GdiTarget& target) { form_->PaintTo(&target); }

// ---------------------------------------------------------------- from the window to the form

void FormPeer::TakeBounds() {
    if (form_->Peer() != this || IsIconic(hwnd_)) return;
    RECT r;
    GetWindowRect(hwnd_, &r);
    form_->SetBounds(r.left, r.top, r.right - r.left, r.bottom - r.top);  // nothing happens when they agree
}

void FormPeer::TakeWindowState() {
    if (form_->Peer() != this) return;
    form_->SetWindowState(IsIconic(hwnd_) ? wsMinimized : IsZoomed(hwnd_) ? wsMaximized : wsNormal);
}

LRESULT FormPeer::Sizing(WPARAM edge, RECT& proposed) {
    if (!form_->OnCanResize) return TRUE;
    int width = proposed.right - proposed.left, height = proposed.bottom - proposed.top;
    bool resize = true;
    form_->OnCanResize(form_, width, height, resize);
    if (!resize) {
        GetWindowRect(hwnd_, &proposed);  // refused: the old size stays
        return TRUE;
    }
    // The handler may have changed the size: the dragged edges follow it.
    if (edge == WMSZ_LEFT || edge == WMSZ_TOPLEFT || edge == WMSZ_BOTTOMLEFT)
        proposed.left = proposed.right - width;
    else
        proposed.right = proposed.left + width;
    if (edge == WMSZ_TOP || edge == WMSZ_TOPLEFT || edge == WMSZ_TOPRIGHT)
        proposed.top = proposed.bottom - height;
    else
        proposed.bottom = proposed.top + height;
    return TRUE;
}

// ---------------------------------------------------------------- from the form to the window

void FormPeer::SyncBounds() {
    const TRect b = form_->BoundsRect();
    const RECT wanted{b.left, b.top, b.right, b.bottom};
    if (IsIconic(hwnd_) || IsZoomed(hwnd_)) {
        // The bounds are those of the normal window, shown again on restoring.
        WINDOWPLACEMENT placement{};
        placement.length = sizeof(placement);
        GetWindowPlacement(hwnd_, &placement);
        placement.rcNormalPosition = wanted;
        SetWindowPlacement(hwnd_, &placement);
        return;
    }
    RECT r;
    GetWindowRect(hwnd_, &r);
    if (EqualRect(&r, &wanted)) return;
    MoveWindow(hwnd_, b.left, b.top, b.Width(), b.Height(), TRUE);
}

// Fills the inner border in the form's colour.
void FormPeer::PaintInnerBorder() {
    RECT window, client;
    GetWindowRect(hwnd_, &window);
    GetClientRect(hwnd_, &client);
    MapWindowPoints(hwnd_, nullptr, reinterpret_cast<POINT*>(&client), 2);
    OffsetRect(&client, -window.left, -window.top);
    const int b = form_->BorderWidth();
    RECT band = client;
    InflateRect(&band, b, b);
    HDC dc = GetWindowDC(hwnd_);
    ExcludeClipRect(dc, client.left, client.top, client.right, client.bottom);
    ::FillRect(dc, &band, DcBrush(dc, form_->Color()));
    ReleaseDC(hwnd_, dc);
}

void FormPeer::SyncVisible() {
    if (!form_->Visible()) {
        ::ShowWindow(hwnd_, SW_HIDE);
        return;
    }
    // A whole-window layered form gets its content before it shows: the system then makes its
    // surface once, with the content.
    const bool whole = PresentsWhole();
    if (whole) Present();
    switch (form_->WindowState()) {
        case wsMaximized: ::ShowWindow(hwnd_, SW_SHOWMAXIMIZED); break;
        case wsMinimized: ::ShowWindow(hwnd_, SW_SHOWMINIMIZED); break;
        case wsNormal: ::ShowWindow(hwnd_, form_->ShowsInactive() ? SW_SHOWNOACTIVATE : SW_SHOWNORMAL); break;
    }
    if (whole) ValidateRect(hwnd_, nullptr);
}

void FormPeer::SyncKind(Prop what) {
    switch (what) {
        case Prop::WindowState: ApplyWindowState(); break;
        case Prop::Alpha: ApplyExStyle(true); break;
        case Prop::ExStyle: ApplyExStyle(false); break;
        case Prop::HintText: ShowHintText(); break;
        default: break;
    }
}

namespace {
// The one tool of a form's tooltip: tracked, placed by the form, the form's window itself.
TTTOOLINFOW HintTool(HWND form, std::wstring* text = nullptr) {
    TTTOOLINFOW tool{};
    tool.cbSize = sizeof(tool);
    tool.uFlags = TTF_TRACK | TTF_ABSOLUTE | TTF_IDISHWND | TTF_TRANSPARENT;
    tool.hwnd = form;
    tool.uId = reinterpret_cast<UINT_PTR>(form);
    tool.lpszText = text ? text->data() : nullptr;
    return tool;
}
}  // namespace

void FormPeer::ShowHintText() {
    std::wstring text = Widen(form_->HintText());
    if (text.empty()) {
        if (!tooltip_) return;
        TTTOOLINFOW tool = HintTool(hwnd_);
        SendMessageW(tooltip_, TTM_TRACKACTIVATE, FALSE, reinterpret_cast<LPARAM>(&tool));
        return;
    }
    if (!tooltip_) {
        // Owned by the form, so that it goes with it.
        UseCommonControls();
        tooltip_ = CreateWindowExW(WS_EX_TOPMOST | WS_EX_TRANSPARENT, TOOLTIPS_CLASSW, nullptr,
                                   WS_POPUP | TTS_NOPREFIX | TTS_ALWAYSTIP, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                                   CW_USEDEFAULT, hwnd_, nullptr, GetModuleHandleW(nullptr), nullptr);
        TTTOOLINFOW tool = HintTool(hwnd_, &text);
        SendMessageW(tooltip_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
    }
    TTTOOLINFOW tool = HintTool(hwnd_, &text);
    SendMessageW(tooltip_, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&tool));
    MoveHintToPointer();
    SendMessageW(tooltip_, TTM_TRACKACTIVATE, TRUE, reinterpret_cast<LPARAM>(&tool));
}

void FormPeer::MoveHintToPointer() {
    // The tip goes where the form says for its size, at the very place asked (TTF_ABSOLUTE).
    POINT p;
    if (!GetCursorPos(&p)) return;
    TTTOOLINFOW tool = HintTool(hwnd_);
    const auto size = static_cast<DWORD>(SendMessageW(tooltip_, TTM_GETBUBBLESIZE, 0, reinterpret_cast<LPARAM>(&tool)));
    const TPoint at = form_->HintPlace({p.x, p.y}, {LOWORD(size), HIWORD(size)});
    SendMessageW(tooltip_, TTM_TRACKPOSITION, 0, MAKELPARAM(at.x, at.y));
}

void FormPeer::ApplyWindowState() {
    if (!IsWindowVisible(hwnd_)) return;  // the state shows when the form does
    switch (form_->WindowState()) {
        case wsMinimized:
            if (!IsIconic(hwnd_)) ::ShowWindow(hwnd_, SW_MINIMIZE);
            break;
        case wsMaximized:
            if (!IsZoomed(hwnd_)) ::ShowWindow(hwnd_, SW_MAXIMIZE);
            break;
        case wsNormal:
            // SW_SHOWNOACTIVATE restores as SW_RESTORE does, without the activation.
            if (IsIconic(hwnd_) || IsZoomed(hwnd_)) ::ShowWindow(hwnd_, form_->ShowsInactive() ? SW_SHOWNOACTIVATE : SW_RESTORE);
            break;
    }
}

bool FormPeer::Layered() const {
    return form_->AlphaBlend() || form_->TransparentColor() || ((createdExStyle_ | form_->ExtraExStyle()) & WS_EX_LAYERED);
}

void FormPeer::ApplyExStyle(bool alphaChanged) {
    const uint32_t extra = form_->ExtraExStyle();
    const bool layered = Layered();
    const auto current = static_cast<DWORD>(GetWindowLongPtrW(hwnd_, GWL_EXSTYLE));
    const DWORD wanted = (current & ~(appliedExtra_ | WS_EX_LAYERED)) | createdExStyle_ | extra | (layered ? WS_EX_LAYERED : 0);
    appliedExtra_ = extra;
    if (wanted != current) {
        SetWindowLongPtrW(hwnd_, GWL_EXSTYLE, static_cast<LONG_PTR>(wanted));
        SetWindowPos(hwnd_, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    }
    if (!layered) return;
    if (PresentsWhole()) {
        // A window that has just become layered shows nothing until it is given its content.
        if (alphaChanged || !(current & WS_EX_LAYERED)) Present();
        return;
    }
    DWORD flags = (form_->AlphaBlend() ? LWA_ALPHA : 0) | (form_->TransparentColor() ? LWA_COLORKEY : 0);
    if (flags == 0) flags = LWA_ALPHA;  // layered by the extra style alone: fully opaque
    const BYTE alpha = form_->AlphaBlend() ? form_->AlphaBlendValue() : 255;
    SetLayeredWindowAttributes(hwnd_, ToColorRef(form_->TransparentColorValue()), alpha, flags);
}

// A layered borderless form made of its colour and windowless controls only (a picture over the
// screen or the desktop) is put on the screen whole with UpdateLayeredWindow: its content is drawn
// into a bitmap that the system takes over, so that the system's copy is the only one. Windows
// inside a form would not show that way, nor what a form draws on its canvas itself (outside
// painting too); such forms, and framed ones, keep the layered attributes and paint as usual.
bool FormPeer::PresentsWhole() const {
    if (!Layered() || form_->BorderStyle() != bsNone || form_->OnPaint) return false;
    const auto& children = form_->Controls();
    return std::none_of(children.begin(), children.end(), [](const TControl* c) { return c->IsWindowed(); });
}

void FormPeer::Present() {
    if (!form_->Visible() || form_->WindowState() == wsMinimized) return;  // drawn when it shows
    RECT r;
    GetWindowRect(hwnd_, &r);
    SIZE size{r.right - r.left, r.bottom - r.top};
    if (size.cx <= 0 || size.cy <= 0) return;
    HDC screen = GetDC(nullptr);
    {
        MemoryBitmap memory(screen, size.cx, size.cy);
        {
            GdiTarget target(memory.Dc(), backend_.Cache(), hwnd_);
            PaintContent(memory.Dc(), target);
        }
        // The colour key's pixels are see-through, the others opaque; the constant alpha applies to all.
        memory.SetAlpha(form_->TransparentColor(), ToColorRef(form_->TransparentColorValue()));
        POINT origin{0, 0};
        BLENDFUNCTION blend{AC_SRC_OVER, 0, form_->AlphaBlend() ? form_->AlphaBlendValue() : BYTE{255}, AC_SRC_ALPHA};
        UpdateLayeredWindow(hwnd_, nullptr, nullptr, &size, memory.Dc(), &origin, 0, &blend, ULW_ALPHA);
    }
    ReleaseDC(nullptr, screen);
    // The system holds the pixels now: the pictures drawn are not needed until the next change.
    backend_.Cache().ReleasePictures(hwnd_);
}
