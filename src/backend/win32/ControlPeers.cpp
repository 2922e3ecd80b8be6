// Peers on the system's standard controls.
#include "Late.h"
#include "Peers.h"
#include "Win32Backend.h"

#include <vsstyle.h>

namespace {

// Ties toolkit controls to the system's native controls, with the toolkit side holding the true
// state. Create makes the native window with styles taken from the control, and SyncKind then
// carries one changed property at a time from the control to the window. User actions travel the
// other way: Command, Notify, Scroll and the edit box's WndProc turn native messages into calls on
// the control, which may lead back to SyncKind. Buttons with a caption colour of their own and
// colour boxes also paint themselves in DrawItem. The casts are unchecked, so a peer must be
// paired with the control type it names.
template <class T>
T* As(TWinControl* control) {
    return static_cast<T*>(control);
}

// Only exact matches get a name; a colour one shade away from a listed one falls through to the
// last label.
std::string ColorName(TColor color) {
    static const std::pair<TColor, const char*> names[] = {
        {clBlack, "黑色"},  {clMaroon, "栗色"},   {clGreen, "绿色"}, {clOlive, "橄榄色"}, {clNavy, "藏青色"},
        {clPurple, "紫色"}, {clTeal, "青色"},     {clGray, "灰色"},  {clSilver, "银色"},  {clRed, "红色"},
        {clLime, "亮绿色"}, {clYellow, "黄色"},   {clBlue, "蓝色"},  {clFuchsia, "紫红色"}, {clAqua, "浅蓝色"},
        {clWhite, "白色"},  {clCream, "乳白色"},
    };
    for (const auto& [value, name] : names)
        if (value == color) return name;
    return "自定义";
}

}  // namespace

// ---------------------------------------------------------------- buttons

void ButtonPeer::Create() {
    // A push button draws its caption in the system's button text colour; a caption of another
    // colour ("立即生效" in red) needs a button that draws itself.
    const bool ownColour = ToColorRef(control_->Font().Color()) != GetSysColor(COLOR_BTNTEXT);
    // BS_OWNERDRAW makes the system ask for each painting, which DrawItem answers; a plain push
    // button paints itself.
    const DWORD kind = ownColour ? BS_OWNERDRAW : BS_PUSHBUTTON;
    CreateControl(L"BUTTON", kind | (As<TButton>(control_)->Flat() ? BS_FLAT : 0));
}

// The frame of the system's buttons, themed where a theme is active, with the caption in the
// button's own font and colour.
bool ButtonPeer::DrawItem(const DRAWITEMSTRUCT& item) {
    HDC dc = item.hDC;
    RECT frame = item.rcItem, content = item.rcItem;
    const bool pressed = (item.itemState & ODS_SELECTED) != 0;
    const bool disabled = (item.itemState & ODS_DISABLED) != 0;
    const bool focused = (item.itemState & ODS_FOCUS) != 0;
    // Both the theme calls and the theme handle may be null; either case falls back to the classic
    // frame below.
    const ThemeCalls* themes = UseThemes();
    if (HTHEME theme = themes ? themes->open(hwnd_, L"BUTTON") : nullptr) {
        // Disabled outranks pressed, and pressed outranks focused: a focused button held down is
        // drawn as PBS_PRESSED.
        const int state = disabled ? PBS_DISABLED : pressed ? PBS_PRESSED : focused ? PBS_DEFAULTED : PBS_NORMAL;
        // The parent's background has to go in first, or old pixels would show through the
        // see-through parts such as rounded corners.
        if (themes->partlyTransparent(theme, BP_PUSHBUTTON, state)) themes->drawParent(hwnd_, dc, &frame);
        themes->draw(theme, dc, BP_PUSHBUTTON, state, &frame, nullptr);
        themes->contentRect(theme, dc, BP_PUSHBUTTON, state, &frame, &content);
        themes->close(theme);
    } else {
        DrawFrameControl(dc, &frame, DFC_BUTTON, DFCS_BUTTONPUSH | (pressed ? DFCS_PUSHED : 0));
        // Keeps caption and focus rectangle off the classic edge: a 75 by 25 button leaves 3,3 to
        // 72,22, moved to 4,4 to 73,23 while pressed.
        InflateRect(&content, -3, -3);
        if (pressed) OffsetRect(&content, 1, 1);
    }
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, disabled ? GetSysColor(COLOR_GRAYTEXT) : ToColorRef(control_->Font().Color()));
    // The device context is the system's, so its old font is selected back after the text; the new
    // font comes from the cache and is not deleted here.
    const HGDIOBJ oldFont = SelectObject(dc, backend_.Cache().Font(control_->Font()));
    DrawTextW(dc, Widen(control_->Caption()).c_str(), -1, &content, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    SelectObject(dc, oldFont);
    if (focused && !(item.itemState & ODS_NOFOCUSRECT)) DrawFocusRect(dc, &content);
    return true;
}

bool ButtonPeer::Command(HWND, int code) {
    if (code != BN_CLICKED) return false;
    control_->Click();
    return true;
}

// BS_CHECKBOX, unlike BS_AUTOCHECKBOX, does not change its mark on a click, so the mark moves only
// when SyncKind sends BM_SETCHECK.
void CheckBoxPeer::Create() { CreateControl(L"BUTTON", BS_CHECKBOX); }

bool CheckBoxPeer::Command(HWND, int code) {
    if (code != BN_CLICKED) return false;
    control_->Click();  // the toolkit flips the state and shows it through Sync
    return true;
}

void CheckBoxPeer::SyncKind(Prop what) {
    if (what == Prop::Checked) Send(BM_SETCHECK, As<TCheckBox>(control_)->Checked() ? BST_CHECKED : BST_UNCHECKED);
}

// ---------------------------------------------------------------- edits

void EditPeer::Create() {
    const bool flat = As<TEdit>(control_)->Flat();
    // One border or the other, never both: a thin line when flat, the sunken client edge
    // otherwise.
    CreateControl(L"EDIT", ES_AUTOHSCROLL | (flat ? WS_BORDER : 0), flat ? 0 : WS_EX_CLIENTEDGE);
}

bool EditPeer::Command(HWND, int code) {
    if (code != EN_CHANGE) return false;
    // EN_CHANGE also arrives when the program sets the text; without this test such a write would
    // come back as typing by the user.
    if (!SettingText()) As<TEdit>(control_)->UserType(GetText());
    return true;
}

LRESULT EditPeer::WndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
            // In a window that never takes the keyboard the box does not take the focus either.
            if (control_->Form() && control_->Form()->ShowWithoutActivation()) return 0;
            break;
        case WM_LBUTTONUP: {
            // The native box finishes its own mouse handling, ending the selection drag, before
            // any click handler runs.
            const LRESULT result = Win32Peer::WndProc(hwnd, msg, wParam, lParam);
            control_->Click();
            return result;
        }
        // Leaving the box commits the text just as Return does below, so Return followed by a
        // change of focus reports twice.
        case WM_KILLFOCUS: As<TEdit>(control_)->UserEditingDone(GetText()); break;
        case WM_KEYDOWN:
            if (wParam == VK_RETURN) As<TEdit>(control_)->UserEditingDone(GetText());
            break;
        case WM_CHAR:
            if (wParam == '\r') return 0;  // a one-line box takes no line break
            break;
        default: break;
    }
    return Win32Peer::WndProc(hwnd, msg, wParam, lParam);
}

void EditPeer::SyncKind(Prop what) {
    if (what == Prop::ReadOnly) Send(EM_SETREADONLY, As<TEdit>(control_)->ReadOnly());
}

void MemoPeer::Create() { CreateControl(L"EDIT", ES_MULTILINE | ES_AUTOVSCROLL | WS_VSCROLL, WS_EX_CLIENTEDGE); }

void MemoPeer::SyncKind(Prop what) {
    auto* memo = As<TMemo>(control_);
    switch (what) {
        case Prop::Items: {
            std::string text;
            for (const std::string& line : memo->Lines()) text += (text.empty() ? "" : "\r\n") + line;
            SetText(text);
            break;
        }
        // Only the two ends are used: a TopLine of 0 shows the start, while 5 or 500 both show the
        // end.
        case Prop::Position: Send(WM_VSCROLL, memo->TopLine() > 0 ? SB_BOTTOM : SB_TOP); break;
        case Prop::ReadOnly: Send(EM_SETREADONLY, memo->ReadOnly()); break;
        default: break;
    }
}

// ---------------------------------------------------------------- lists

void ComboBoxPeer::Create() {
    const bool list = As<TComboBox>(control_)->Style() == csDropDownList;
    CreateControl(L"COMBOBOX", (list ? CBS_DROPDOWNLIST : CBS_DROPDOWN | CBS_AUTOHSCROLL) | WS_VSCROLL);
    COMBOBOXINFO info{};
    info.cbSize = sizeof(info);
    // Only the editable style has an edit field to adopt. GetComboBoxInfo fails unless cbSize is
    // filled in first.
    if (!list && GetComboBoxInfo(hwnd_, &info)) AdoptPart(info.hwndItem);  // keys typed go to the edit field
}

bool ComboBoxPeer::Command(HWND, int code) {
    auto* box = As<TComboBox>(control_);
    switch (code) {
        case CBN_SELCHANGE:
            // The native list has already moved its selection by now; the control learns of it
            // here and may keep another index.
            box->UserSelect(static_cast<int>(Send(CB_GETCURSEL)));
            // A choice the list refused (a read-only list) is put back.
            if (Send(CB_GETCURSEL) != box->ItemIndex()) SyncKind(Prop::ItemIndex);
            return true;
        case CBN_EDITCHANGE: box->UserType(GetText()); return true;
        default: return false;
    }
}

void ComboBoxPeer::SyncKind(Prop what) {
    auto* box = As<TComboBox>(control_);
    switch (what) {
        case Prop::Items:
            // Resetting also drops the native selection, so the index is sent again once the items
            // are back.
            Send(CB_RESETCONTENT);
            for (const std::string& item : box->Items())
                Send(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Widen(item).c_str()));
            SyncKind(Prop::ItemIndex);
            break;
        case Prop::ItemIndex:
            Send(CB_SETCURSEL, static_cast<WPARAM>(box->ItemIndex()));
            // Selecting -1 empties the edit field, so text that matches no item must be written
            // back afterwards.
            if (box->ItemIndex() < 0 && box->Style() == csDropDown) SetText(box->Text());
            break;
        default: break;
    }
}

void ColorBoxPeer::Create() {
    CreateControl(L"COMBOBOX", CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS | WS_VSCROLL);
    // Item -1 stands for the closed box's own field, not a list row. A control 23 high gets a
    // field of 17; at 6 or less the system's height stays.
    const int height = control_->Height() - 6;
    if (height > 0) Send(CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), height);
}

void ColorBoxPeer::SyncKind(Prop what) {
    if (what != Prop::Color) return;
    // The list never holds more than one entry, the current colour, which is why index 0 is the
    // one selected.
    Send(CB_RESETCONTENT);
    Send(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Widen(ColorName(As<TColorBox>(control_)->Selected())).c_str()));
    Send(CB_SETCURSEL, 0);
}

bool ColorBoxPeer::DrawItem(const DRAWITEMSTRUCT& item) {
    // An item of -1 means the box is empty: there is nothing to draw, but the request counts as
    // handled.
    if (item.itemID == static_cast<UINT>(-1)) return true;
    // The closed box keeps its normal colours even when selected; only a row in the dropped list
    // is highlighted.
    const bool selected = (item.itemState & ODS_SELECTED) && !(item.itemState & ODS_COMBOBOXEDIT);
    const bool disabled = (item.itemState & ODS_DISABLED) != 0;
    HDC dc = item.hDC;
    RECT r = item.rcItem;
    FillRect(dc, &r, GetSysColorBrush(selected ? COLOR_HIGHLIGHT : disabled ? COLOR_BTNFACE : COLOR_WINDOW));
    // The swatch is square: in a row 17 high starting at 0,0 its side is 13, it spans 2 to 15, and
    // the name starts at 19.
    const int side = r.bottom - r.top - 4;
    RECT swatch{r.left + 2, r.top + 2, r.left + 2 + side, r.bottom - 2};
    FillRect(dc, &swatch, DcBrush(dc, As<TColorBox>(control_)->Selected()));
    FrameRect(dc, &swatch, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    const std::string name = ColorName(As<TColorBox>(control_)->Selected());
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : disabled ? COLOR_GRAYTEXT : COLOR_WINDOWTEXT));
    RECT text{swatch.right + 4, r.top, r.right, r.bottom};
    DrawTextW(dc, Widen(name).c_str(), -1, &text, DT_SINGLELINE | DT_VCENTER | DT_LEFT);
    return true;
}

// ---------------------------------------------------------------- numbers

void UpDownPeer::Create() { CreateControl(UPDOWN_CLASSW, 0); }

bool UpDownPeer::Notify(const NMHDR& header, LRESULT& result) {
    if (header.code != UDN_DELTAPOS) return false;
    // NMHDR is the first member of NMUPDOWN, so the cast holds once the code has been checked.
    const auto& change = reinterpret_cast<const NMUPDOWN&>(header);
    // Only the sign counts: a change of 5 is still a single btNext.
    As<TUpDown>(control_)->UserClick(change.iDelta > 0 ? btNext : btPrev);
    result = 1;  // the toolkit owns the position: the control's own change is cancelled
    return true;
}

void UpDownPeer::SyncKind(Prop what) {
    auto* upDown = As<TUpDown>(control_);
    // The 32-bit messages carry limits that the older 16-bit ones would cut off.
    if (what == Prop::Range) Send(UDM_SETRANGE32, static_cast<WPARAM>(upDown->Min()), upDown->Max());
    if (what == Prop::Position) Send(UDM_SETPOS32, 0, upDown->Position());
}

void ScrollBarPeer::Create() { CreateControl(L"SCROLLBAR", SBS_HORZ); }

bool ScrollBarPeer::Scroll(int code) {
    // The accepted codes run from 0 to 8; the cast below needs TScrollCode to be numbered in the
    // same order.
    if (code < SB_LINELEFT || code > SB_ENDSCROLL) return false;
    SCROLLINFO info{};
    info.cbSize = sizeof(info);
    // The scroll message itself carries just 16 bits of the thumb's position; asking the control
    // gives all 32.
    info.fMask = SIF_TRACKPOS;
    GetScrollInfo(hwnd_, SB_CTL, &info);
    As<TScrollBar>(control_)->UserScroll(static_cast<TScrollCode>(code), info.nTrackPos);
    return true;
}

void ScrollBarPeer::SyncKind(Prop what) {
    auto* bar = As<TScrollBar>(control_);
    if (what == Prop::Range) SetScrollRange(hwnd_, SB_CTL, bar->Min(), bar->Max(), TRUE);
    if (what == Prop::Position) SetScrollPos(hwnd_, SB_CTL, bar->Position(), TRUE);
}

void ProgressBarPeer::Create() { CreateControl(PROGRESS_CLASSW, 0); }

void ProgressBarPeer::SyncKind(Prop what) {
    auto* bar = As<TProgressBar>(control_);
    if (what == Prop::Range) Send(PBM_SETRANGE32, static_cast<WPARAM>(bar->Min()), bar->Max());
    if (what == Prop::Position) Send(PBM_SETPOS, static_cast<WPARAM>(bar->Position()));
}

// ---------------------------------------------------------------- pages

void PageControlPeer::Create() { CreateControl(WC_TABCONTROLW, WS_CLIPCHILDREN | TCS_MULTILINE); }

// The pages take the area the tab control leaves below its rows of tabs.
void PageControlPeer::FitPages() {
    RECT r{};
    GetClientRect(hwnd_, &r);
    // FALSE turns the whole client area into the area left for a page. The result depends on the
    // rows of tabs, so tabs and font must be in place first.
    Send(TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&r));
    As<TPageControl>(control_)->SetPageRect({r.left, r.top, r.right, r.bottom});
}

bool PageControlPeer::Notify(const NMHDR& header, LRESULT& result) {
    if (header.code != TCN_SELCHANGE) return false;
    const int tab = static_cast<int>(Send(TCM_GETCURSEL));
    auto* pages = As<TPageControl>(control_);
    // Tab numbers skip hidden pages: with page 1 of three hidden, tabPages_ is {0, 2} and tab 1
    // leads to page 2.
    if (tab >= 0 && tab < static_cast<int>(tabPages_.size())) {
        pages->SetActivePageIndex(tabPages_[static_cast<size_t>(tab)]);
        if (pages->OnChange) pages->OnChange(pages);
    }
    result = 0;
    return true;
}

void PageControlPeer::SyncKind(Prop what) {
    // The order matters: the tabs decide how many rows there are, the rows decide the page area,
    // and rebuilding loses the selection that is restored last.
    if (what == Prop::TabVisible) ShowTabs();
    if (what == Prop::TabVisible || what == Prop::Font || what == Prop::Bounds) FitPages();
    if (what != Prop::TabVisible && what != Prop::ActivePage) return;
    const auto it = std::find(tabPages_.begin(), tabPages_.end(), As<TPageControl>(control_)->ActivePageIndex());
    // An active page without a visible tab leaves no tab selected. TCM_SETCURSEL sends no
    // TCN_SELCHANGE, so this does not loop back into Notify.
    Send(TCM_SETCURSEL, it == tabPages_.end() ? static_cast<WPARAM>(-1) : static_cast<WPARAM>(it - tabPages_.begin()));
}

void PageControlPeer::ShowTabs() {
    auto* pages = As<TPageControl>(control_);
    Send(TCM_DELETEALLITEMS);
    // Cleared together with the native tabs, since each entry must stay at the index of its tab.
    tabPages_.clear();
    for (int i = 0; i < pages->PageCount(); ++i) {
        if (!pages->Pages(i)->TabVisible()) continue;
        std::wstring caption = Widen(pages->Pages(i)->Caption());
        TCITEMW item{};
        item.mask = TCIF_TEXT;
        item.pszText = caption.data();
        // The size before push_back is the index of the new tab, so it is appended at the end.
        Send(TCM_INSERTITEMW, tabPages_.size(), reinterpret_cast<LPARAM>(&item));
        tabPages_.push_back(i);
    }
}
