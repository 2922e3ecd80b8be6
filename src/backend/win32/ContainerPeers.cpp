// Peers on the backend's own windows: containers that paint the controls without a window.
#include "Late.h"
#include "Peers.h"
#include "Win32Backend.h"

namespace {

TMouseButton ButtonOf(UINT msg) {
    switch (msg) {
        case WM_RBUTTONDOWN:
        case WM_RBUTTONUP: return mbRight;
        case WM_MBUTTONDOWN:
        case WM_MBUTTONUP: return mbMiddle;
        default: return mbLeft;
    }
}

TShiftState ShiftOf(WPARAM keys) {
    TShiftState shift = 0;
    if (keys & MK_SHIFT) shift |= ssShift;
    if (keys & MK_CONTROL) shift |= ssCtrl;
    if (GetKeyState(VK_MENU) < 0) shift |= ssAlt;
    return shift;
}

}  // namespace

// ---------------------------------------------------------------- containers

LRESULT ContainerPeer::WndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (hwnd != hwnd_) return Win32Peer::WndProc(hwnd, msg, wParam, lParam);  // a part, such as a radio button
    switch (msg) {
        case WM_PAINT: {
            const auto paint = [this](HDC dc, GdiTarget& target) { PaintContent(dc, target); };
            if (PaintsStraight())
                PaintStraight(hwnd_, backend_.Cache(), paint);
            else
                PaintBuffered(hwnd_, backend_.Cache(), paint);
            return 0;
        }
        case WM_ERASEBKGND: return 1;
        case WM_SETCURSOR:
            if (SetCursorShape(lParam)) return TRUE;
            break;
        case WM_CONTEXTMENU: {
            const POINT p = ContextMenuPoint(lParam);
            POINT client = p;
            ScreenToClient(hwnd_, &client);
            if (TPopupMenu* menu = ControlAt(client)->PopupMenu()) {
                menu->Popup(p.x, p.y);
                return 0;
            }
            break;
        }
        default: {
            LRESULT result = 0;
            if (Reflect(msg, wParam, lParam, result)) return result;
            Mouse(msg, wParam, lParam);
            break;
        }
    }
    return Win32Peer::WndProc(hwnd, msg, wParam, lParam);
}

bool ContainerPeer::Reflect(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    const auto child = reinterpret_cast<HWND>(lParam);
    switch (msg) {
        case WM_COMMAND: {
            if (!child) return false;
            Win32Peer* peer = backend_.PeerOf(child);
            return peer && peer->Command(child, HIWORD(wParam));
        }
        case WM_NOTIFY: {
            const auto& header = *reinterpret_cast<const NMHDR*>(lParam);
            Win32Peer* peer = backend_.PeerOf(header.hwndFrom);
            return peer && peer->Notify(header, result);
        }
        case WM_HSCROLL:
        case WM_VSCROLL: {
            Win32Peer* peer = child ? backend_.PeerOf(child) : nullptr;
            return peer && peer->Scroll(LOWORD(wParam));
        }
        case WM_CTLCOLORSTATIC:
        case WM_CTLCOLORBTN:
        case WM_CTLCOLOREDIT: {
            // A child without a peer takes its container's colours.
            Win32Peer* peer = backend_.PeerOf(child);
            result = reinterpret_cast<LRESULT>((peer ? peer : this)->CtlColor(reinterpret_cast<HDC>(wParam)));
            return true;
        }
        case WM_DRAWITEM: {
            const auto& item = *reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
            Win32Peer* peer = backend_.PeerOf(item.hwndItem);
            result = TRUE;
            return peer && peer->DrawItem(item);
        }
        default: return false;
    }
}

void ContainerPeer::Mouse(UINT msg, WPARAM wParam, LPARAM lParam) {
    const int x = static_cast<short>(LOWORD(lParam)), y = static_cast<short>(HIWORD(lParam));
    switch (msg) {
        case WM_LBUTTONDOWN:
        case WM_RBUTTONDOWN:
        case WM_MBUTTONDOWN:
            SetCapture(hwnd_);
            control_->HandleMouseDown(ButtonOf(msg), ShiftOf(wParam), x, y);
            break;
        case WM_LBUTTONUP:
        case WM_RBUTTONUP:
        case WM_MBUTTONUP:
            if ((wParam & (MK_LBUTTON | MK_RBUTTON | MK_MBUTTON)) == 0) ReleaseCapture();
            control_->HandleMouseUp(ButtonOf(msg), ShiftOf(wParam), x, y);
            break;
        case WM_MOUSEMOVE:
            if (!trackingLeave_) {
                // Windows tells of the pointer leaving only when asked, once per entry.
                TRACKMOUSEEVENT track{sizeof(track), TME_LEAVE, hwnd_, 0};
                trackingLeave_ = TrackMouseEvent(&track) != FALSE;
            }
            control_->HandleMouseMove(ShiftOf(wParam), x, y);
            break;
        case WM_MOUSELEAVE:
            trackingLeave_ = false;
            control_->HandleMouseLeave();
            break;
        default: break;
    }
}

TControl* ContainerPeer::ControlAt(POINT client) const {
    const auto& children = control_->Controls();
    for (auto it = children.rbegin(); it != children.rend(); ++it)
        if (!(*it)->IsWindowed() && (*it)->Visible() && (*it)->BoundsRect().Contains(client.x, client.y)) return *it;
    return control_;
}

bool ContainerPeer::SetCursorShape(LPARAM lParam) {
    if (LOWORD(lParam) != HTCLIENT) return false;
    POINT p;
    GetCursorPos(&p);
    ScreenToClient(hwnd_, &p);
    // A control without a window and without a cursor of its own shows the window's cursor.
    const TControl* under = ControlAt(p);
    if ((under->Cursor() != crDefault ? under->Cursor() : control_->Cursor()) != crHandPoint) return false;
    SetCursor(LoadCursorW(nullptr, IDC_HAND));
    return true;
}

int ContainerPeer::CaptionHeight() const { return backend_.TextExtent(control_->Font(), "国").cy; }

void ContainerPeer::PaintContent(HDC dc, GdiTarget& target) {
    RECT client;
    GetClientRect(hwnd_, &client);
    target.FillRect({0, 0, client.right, client.bottom}, control_->Color());
    if (framed_) DrawFrame(dc, target);
    TCanvas canvas;
    canvas.SetTarget(&target);
    control_->PaintControls(canvas);
}

void ContainerPeer::DrawFrame(HDC dc, GdiTarget& target) {
    RECT frame;
    GetClientRect(hwnd_, &frame);
    frame.top = CaptionHeight() / 2;
    DrawEdge(dc, &frame, EDGE_ETCHED, BF_RECT);
    if (control_->Caption().empty()) return;
    TFont font = control_->Font();
    if (!control_->EnabledWithParents()) font.SetColor(clGray);
    target.TextOut(8, 0, " " + control_->Caption() + " ", font, control_->Color());
}

// ---------------------------------------------------------------- pages and radio groups

void TabSheetPeer::SyncKind(Prop what) {
    // The caption is the page's tab.
    TPageControl* pages = static_cast<TTabSheet*>(control_)->PageControl();
    if (what == Prop::Caption && pages->Peer()) pages->Peer()->Sync(Prop::TabVisible);
}

void RadioGroupPeer::SyncKind(Prop what) {
    const auto* group = static_cast<TRadioGroup*>(control_);
    switch (what) {
        case Prop::Items: MakeButtons(); break;
        case Prop::Bounds:
        case Prop::Font: PlaceButtons(); break;
        case Prop::ItemIndex:
            for (size_t i = 0; i < buttons_.size(); ++i)
                SendMessageW(buttons_[i], BM_SETCHECK, static_cast<int>(i) == group->ItemIndex() ? BST_CHECKED : BST_UNCHECKED, 0);
            break;
        case Prop::Enabled:
            for (HWND button : buttons_) EnableWindow(button, group->EnabledWithParents());
            break;
        case Prop::Color:
            for (HWND button : buttons_) ::InvalidateRect(button, nullptr, TRUE);
            break;
        default: break;
    }
}

void RadioGroupPeer::MakeButtons() {
    for (HWND button : buttons_) DestroyWindow(button);
    buttons_.clear();
    const auto* group = static_cast<TRadioGroup*>(control_);
    UseCommonControls();
    for (const std::string& item : group->Items()) {
        // Each button is a part of the group: its keys, clicks and colours are the group's.
        HWND button = CreateWindowExW(WS_EX_NOPARENTNOTIFY, L"BUTTON", Widen(item).c_str(),
                                      WS_CHILD | WS_VISIBLE | BS_RADIOBUTTON | (group->EnabledWithParents() ? 0 : WS_DISABLED),
                                      0, 0, 0, 0, hwnd_, nullptr, GetModuleHandleW(nullptr), nullptr);
        AdoptPart(button);
        buttons_.push_back(button);
    }
    PlaceButtons();
    SyncKind(Prop::ItemIndex);
}

void RadioGroupPeer::PlaceButtons() {
    if (buttons_.empty()) return;
    const int count = static_cast<int>(buttons_.size());
    const int columns = std::max(1, static_cast<TRadioGroup*>(control_)->Columns());
    const int rows = (count + columns - 1) / columns;
    RECT client;
    GetClientRect(hwnd_, &client);
    const int textHeight = CaptionHeight();
    const int top = textHeight + 2;
    const int width = std::max(1, static_cast<int>(client.right) - 16) / columns;
    const int cellHeight = std::max(1, (static_cast<int>(client.bottom) - top - 4) / rows);
    const int buttonHeight = std::min(cellHeight, textHeight + 6);
    const auto font = reinterpret_cast<WPARAM>(backend_.Cache().Font(control_->Font()));
    for (int i = 0; i < count; ++i) {
        HWND button = buttons_[static_cast<size_t>(i)];
        SendMessageW(button, WM_SETFONT, font, FALSE);
        MoveWindow(button, 8 + i / rows * width, top + i % rows * cellHeight + (cellHeight - buttonHeight) / 2, width,
                   buttonHeight, TRUE);
    }
}

void RadioGroupPeer::SetFocus() {
    if (buttons_.empty()) return Win32Peer::SetFocus();
    const int chosen = static_cast<TRadioGroup*>(control_)->ItemIndex();
    ::SetFocus(buttons_[chosen >= 0 && chosen < static_cast<int>(buttons_.size()) ? static_cast<size_t>(chosen) : 0]);
}

bool RadioGroupPeer::Command(HWND from, int code) {
    const auto it = std::find(buttons_.begin(), buttons_.end(), from);
    if (code != BN_CLICKED || it == buttons_.end()) return false;
    static_cast<TRadioGroup*>(control_)->UserSelect(static_cast<int>(it - buttons_.begin()));
    return true;
}
