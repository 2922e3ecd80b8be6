// The control hierarchy: components, controls drawn by their parent, and windowed controls.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Backend.h"
#include "Graphics.h"
#include "Types.h"

class TObject {
public:
    virtual ~TObject() = default;
};

class TComponent : public TObject {
public:
    explicit TComponent(std::string name = {}) : name_(std::move(name)) {}
    const std::string& Name() const { return name_; }
    void SetName(const std::string& name) { name_ = name; }

private:
    std::string name_;
};

enum TMouseButton { mbLeft, mbRight, mbMiddle };
using TShiftState = unsigned;
constexpr TShiftState ssShift = 1, ssAlt = 2, ssCtrl = 4;

using TNotifyEvent = std::function<void(TObject* sender)>;
using TMouseEvent = std::function<void(TObject* sender, TMouseButton button, TShiftState shift, int x, int y)>;
using TMouseMoveEvent = std::function<void(TObject* sender, TShiftState shift, int x, int y)>;
using TKeyEvent = std::function<void(TObject* sender, uint16_t& key, TShiftState shift)>;

// Binds a handler method of a form to an event: Bind(this, &TfrmX::btnOkClick).
template <class F, class R, class... A>
std::function<R(A...)> Bind(F* self, R (F::*method)(A...)) {
    return [self, method](A... args) { return (self->*method)(std::forward<A>(args)...); };
}

class TWinControl;
class TForm;
class TPopupMenu;
class TUpDown;

enum TCursor { crDefault, crHandPoint };
enum TAlignment { taLeftJustify, taCenter, taRightJustify };

// Anything placed on a form.
class TControl : public TComponent {
public:
    TControl(TWinControl* parent, const std::string& name);
    ~TControl() override;
    TControl(const TControl&) = delete;
    TControl& operator=(const TControl&) = delete;

    TWinControl* Parent() const { return parent_; }
    TForm* Form() const;  // the form the control lies on (itself for a form)

    int Left() const { return bounds_.left; }
    int Top() const { return bounds_.top; }
    int Width() const { return bounds_.Width(); }
    int Height() const { return bounds_.Height(); }
    TRect BoundsRect() const { return bounds_; }
    virtual void SetBounds(int left, int top, int width, int height);
    void SetLeft(int v) { SetBounds(v, Top(), Width(), Height()); }
    void SetTop(int v) { SetBounds(Left(), v, Width(), Height()); }
    void SetWidth(int v) { SetBounds(Left(), Top(), v, Height()); }
    void SetHeight(int v) { SetBounds(Left(), Top(), Width(), v); }

    bool Visible() const { return visible_; }
    virtual void SetVisible(bool visible);
    void Show() { SetVisible(true); }
    void Hide() { SetVisible(false); }
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Enabled here and in all parents: a control in a disabled group takes no input.
    bool EnabledWithParents() const;
    // Visible here and in all parents.
    bool Showing() const;

    const std::string& Caption() const { return caption_; }
    virtual void SetCaption(const std::string& caption);

    TFont& Font() { return font_; }
    const TFont& Font() const { return font_; }

    // The display scale (dots per inch) the control's bounds and font are in: its form's. The
    // design's sizes are 96-DPI sizes; ScaleValue gives a design size in the control's pixels.
    int CurrentPPI() const;
    int ScaleValue(int value) const;
    // Scales the bounds and the font from one DPI to another, as the form's scale changes.
    virtual void ChangeScale(int toPPI, int fromPPI);
    TColor Color() const;
    void SetColor(TColor color);
    void SetParentColor(bool parentColor);
    TCursor Cursor() const { return cursor_; }
    void SetCursor(TCursor cursor) { cursor_ = cursor; }
    // Shown as a tooltip while the pointer rests on a control with a window of its own.
    const std::string& Hint() const { return hint_; }
    void SetHint(const std::string& hint);
    // Fills the parent's client area, following its size.
    bool AlignClient() const { return alignClient_; }
    void SetAlignClient(bool on);
    TPopupMenu* PopupMenu() const { return popupMenu_; }
    void SetPopupMenu(TPopupMenu* menu) { popupMenu_ = menu; }

    virtual bool IsWindowed() const { return false; }
    // Draws a control that has no window of its own onto its parent's surface.
    virtual void Paint(TCanvas& canvas);

    // Runs the click handler.
    virtual void Click();
    // Mouse input, in the control's own coordinates.
    virtual void MouseDown(TMouseButton button, TShiftState shift, int x, int y);
    virtual void MouseUp(TMouseButton button, TShiftState shift, int x, int y);
    virtual void MouseMove(TShiftState shift, int x, int y);
    // The mouse pointer has left the control.
    virtual void MouseLeave();

    TNotifyEvent OnClick;
    TMouseEvent OnMouseDown;
    TMouseEvent OnMouseUp;
    TMouseMoveEvent OnMouseMove;
    TNotifyEvent OnMouseLeave;

protected:
    void Changed(Prop what);
    void EnabledChanged();
    virtual void FontChanged();
    // Whether ChangeScale scales the control's bounds: not those of a control that something else
    // places (aligned to its parent's client area, a page of a page control, arrows joined to an
    // edit box) nor a form's, which keeps its client area.
    virtual bool ScalesBounds() const { return !alignClient_; }
    friend class TWinControl;
    friend class TPageControl;
    friend class TTabSheet;
    void ParentFontChanged(const TFont& font);

    TWinControl* parent_;
    TRect bounds_;
    bool visible_ = true;
    bool enabled_ = true;
    std::string caption_;
    TFont font_;
    bool parentFont_ = true;
    bool inheritingFont_ = false;
    TColor color_ = clBtnFace;
    bool parentColor_ = false;
    TCursor cursor_ = crDefault;
    std::string hint_;
    TPopupMenu* popupMenu_ = nullptr;
    bool alignClient_ = false;
};

// A control with a window of its own, and a container of controls.
class TWinControl : public TControl {
public:
    TWinControl(TWinControl* parent, const std::string& name);
    ~TWinControl() override;

    bool IsWindowed() const override { return true; }
    const std::vector<TControl*>& Controls() const { return children_; }

    // The backend window; made on first use together with those of the children.
    WindowHandle Handle();
    bool HandleAllocated() const { return peer_ != nullptr; }
    WindowPeer* Peer() const { return peer_.get(); }
    void HandleNeeded();
    void DestroyHandle();

    // Repaint the control's surface, or a part of it.
    void Invalidate();
    void InvalidateRect(const TRect& rect);
    void Repaint();

    // Draws the children that have no window of their own (called while painting).
    void PaintControls(TCanvas& canvas);
    // Mouse input arriving at this window, given first to the child without a window under the point.
    void HandleMouseDown(TMouseButton button, TShiftState shift, int x, int y);
    void HandleMouseUp(TMouseButton button, TShiftState shift, int x, int y);
    void HandleMouseMove(TShiftState shift, int x, int y);
    // The mouse pointer has left this window: the control it was over hears of it, then the window.
    void HandleMouseLeave();

    // A key pressed while this control has the focus; the form sees it first when it previews keys.
    // True when a handler used the key up (set it to 0): the control's own handling of it is skipped.
    bool KeyDown(uint16_t key, TShiftState shift = 0);
    TKeyEvent OnKeyDown;

    // The keyboard focus. A control can take it while it is showing on a shown form and enabled
    // with its parents; SetFocus gives it the focus when its form is the active window, else the
    // form gives it the focus when it is activated.
    bool CanFocus() const;
    void SetFocus();
    bool Focused() const;
    // Whether the Tab key stops at the control; each kind of control sets its default.
    bool TabStop() const { return tabStop_; }
    void SetTabStop(bool on) { tabStop_ = on; }

    // Re-evaluates which controls are showing and runs the handlers of those that became visible.
    void UpdateShowing();
    void SetBounds(int left, int top, int width, int height) override;
    // The area children are placed in, in the control's own coordinates.
    virtual TRect ClientRect() const { return {0, 0, Width(), Height()}; }
    // The control, then its children.
    void ChangeScale(int toPPI, int fromPPI) override;

protected:
    friend class TControl;
    virtual void ShowingChanged(bool showing);
    virtual void CreatePeers();
    void SetFontOfChildren();
    void FontChanged() override;

    std::vector<TControl*> children_;
    std::unique_ptr<WindowPeer> peer_;
    bool showing_ = false;
    bool tabStop_ = false;
    TWinControl* activeControl_ = nullptr;  // of a form: the control with the focus
    TControl* mouseCapture_ = nullptr;
    TControl* mouseOver_ = nullptr;  // the control without a window under the pointer, or this
};

// ---------------------------------------------------------------- standard controls

class TLabel : public TControl {
public:
    TLabel(TWinControl* parent, const std::string& name);
    void SetCaption(const std::string& caption) override;
    void SetAutoSize(bool autoSize);
    void SetTransparent(bool transparent);
    void SetAlignment(TAlignment alignment);
    // A note about its container (why the container is disabled) looks disabled only when it is
    // disabled itself, not with the container as the other labels in it do.
    void SetGreysWithParent(bool on) { greysWithParent_ = on; }
    void Paint(TCanvas& canvas) override;
    // Sizes the label to its text when it sizes itself.
    void AdjustSize();
    // A label that sizes itself takes the size of its text at the new scale: its text grew with
    // the font already, so its bounds are not scaled a second time.
    void ChangeScale(int toPPI, int fromPPI) override;

protected:
    void FontChanged() override;

private:
    bool autoSize_ = true;
    bool transparent_ = false;
    bool greysWithParent_ = true;
    TAlignment alignment_ = taLeftJustify;
};

class TImage : public TControl {
public:
    TImage(TWinControl* parent, const std::string& name);
    TPicture& Picture() { return picture_; }
    const TPicture& Picture() const { return picture_; }
    void SetPicture(const TPicture& picture);
    void SetStretch(bool stretch);
    void SetCenter(bool center) { center_ = center; }
    void SetAutoSize(bool autoSize);
    void Paint(TCanvas& canvas) override;
    void ChangeScale(int toPPI, int fromPPI) override;

private:
    // The picture's size on the screen: its pixels are 96-DPI pixels, stretched to the control's scale.
    TSize ShownSize() const;
    void FitPicture();
    TPicture picture_;
    bool stretch_ = false;
    bool center_ = false;
    bool autoSize_ = false;
};

// A surface the form draws itself: the paint handler draws on Canvas() in the box's own coordinates.
class TPaintBox : public TControl {
public:
    TPaintBox(TWinControl* parent, const std::string& name);
    // Draws only while the box paints.
    TCanvas& Canvas() { return canvas_; }
    void Paint(TCanvas& canvas) override;
    // Repaint the box soon.
    void Invalidate();

    TNotifyEvent OnPaint;

private:
    TCanvas canvas_;
};

enum TBevelShape { bsFrame, bsLeftLine, bsTopLine, bsBox };
class TBevel : public TControl {
public:
    TBevel(TWinControl* parent, const std::string& name);
    void SetShape(TBevelShape shape) { shape_ = shape; }
    void Paint(TCanvas& canvas) override;

private:
    TBevelShape shape_ = bsBox;
};

class TButton : public TWinControl {
public:
    TButton(TWinControl* parent, const std::string& name);
    bool Flat() const { return flat_; }
    void SetFlat(bool flat) { flat_ = flat; }

private:
    bool flat_ = false;
};

// A push button the Tab key passes by ("设置字体" and similar).
class TSpeedButton : public TButton {
public:
    TSpeedButton(TWinControl* parent, const std::string& name);
};

class TCheckBox : public TWinControl {
public:
    TCheckBox(TWinControl* parent, const std::string& name);
    bool Checked() const { return checked_; }
    // Runs the click handler when, and only when, the state changes.
    void SetChecked(bool checked);
    // A click by the user: the state flips.
    void Click() override;

private:
    bool checked_ = false;
};

class TGroupBox : public TWinControl {
public:
    TGroupBox(TWinControl* parent, const std::string& name);
};

// A plain container without a frame.
class TPanel : public TWinControl {
public:
    TPanel(TWinControl* parent, const std::string& name);
};

// A control with a list of texts and a selected index (−1 for none).
class TListControl : public TWinControl {
public:
    TListControl(TWinControl* parent, const std::string& name) : TWinControl(parent, name) {}
    const std::vector<std::string>& Items() const { return items_; }
    int ItemCount() const { return static_cast<int>(items_.size()); }
    void SetItems(const std::vector<std::string>& items);
    void AddItem(const std::string& item);
    void ClearItems();
    int ItemIndex() const { return itemIndex_; }

protected:
    std::vector<std::string> items_;
    int itemIndex_ = -1;
};

class TRadioGroup : public TListControl {
public:
    TRadioGroup(TWinControl* parent, const std::string& name);
    // Takes the nearest of −1 and the last index; runs no handler.
    void SetItemIndex(int index);
    // A choice by the user: selects and runs the click handler.
    void UserSelect(int index);
    int Columns() const { return columns_; }
    void SetColumns(int columns) { columns_ = columns; }

private:
    int columns_ = 1;
};

enum TComboBoxStyle { csDropDown, csDropDownList };
class TComboBox : public TListControl {
public:
    TComboBox(TWinControl* parent, const std::string& name);
    // An index outside the list leaves no entry selected; runs no handler.
    void SetItemIndex(int index);
    // The text shown: the selected entry, or what the user typed.
    const std::string& Text() const { return caption_; }
    void SetText(const std::string& text);
    TComboBoxStyle Style() const { return style_; }
    void SetStyle(TComboBoxStyle style) { style_ = style; }
    // A read-only list opens to show its entries, but takes no choice or text from the user.
    bool ReadOnly() const { return readOnly_; }
    void SetReadOnly(bool readOnly);
    // A choice from the list by the user: the select handler runs, or the change handler when there is none.
    void UserSelect(int index);
    // Text typed by the user: an entry of exactly that text is selected, else none; the change handler runs.
    void UserType(const std::string& text);

    TNotifyEvent OnChange;
    TNotifyEvent OnSelect;

private:
    TComboBoxStyle style_ = csDropDown;
    bool readOnly_ = false;
};

class TEdit : public TWinControl {
public:
    TEdit(TWinControl* parent, const std::string& name);
    const std::string& Text() const { return caption_; }
    void SetText(const std::string& text) { SetCaption(text); }
    bool ReadOnly() const { return readOnly_; }
    void SetReadOnly(bool readOnly);
    bool Flat() const { return flat_; }
    void SetFlat(bool flat) { flat_ = flat; }
    // Text typed by the user; ignored when the box is read-only.
    void UserType(const std::string& text);
    // The user is done with the text: the box lost the keyboard focus, or Enter was pressed in it.
    // A box joined to up-down arrows hands them the text; any other runs OnEditingDone.
    void UserEditingDone(const std::string& text);
    // The up-down arrows joined to the box, if any.
    TUpDown* UpDown() const { return upDown_; }
    // The arrows stay at the box's right edge.
    void ChangeScale(int toPPI, int fromPPI) override;

    TNotifyEvent OnChange;
    TNotifyEvent OnEditingDone;

private:
    friend class TUpDown;
    bool readOnly_ = false;
    bool flat_ = false;
    TUpDown* upDown_ = nullptr;
};

class TMemo : public TWinControl {
public:
    TMemo(TWinControl* parent, const std::string& name);
    const std::vector<std::string>& Lines() const { return lines_; }
    void Append(const std::string& line);
    void Clear();
    void SetReadOnly(bool readOnly) { readOnly_ = readOnly; }
    bool ReadOnly() const { return readOnly_; }
    // The line shown at the top of the box.
    int TopLine() const { return topLine_; }
    void ScrollToBottom();

private:
    std::vector<std::string> lines_;
    bool readOnly_ = false;
    int topLine_ = 0;
};

// A control holding a position in a closed range: the up-down number, the scroll bar, the progress bar.
class TRangeControl : public TWinControl {
public:
    using TWinControl::TWinControl;
    int Min() const { return min_; }
    int Max() const { return max_; }
    int Position() const { return position_; }
    void SetMin(int v) { SetRange(v, max_); }
    void SetMax(int v) { SetRange(min_, v); }
    // A new range; the position is brought into it as SetPosition does.
    void SetRange(int min, int max);
    // Brought into the range; each kind of control says what else a new position does.
    virtual void SetPosition(int v) { MovePosition(v); }

protected:
    // The nearest value of the range; with a maximum below the minimum, the minimum.
    int Clamp(int v) const;
    // Takes the nearest value of the range; true when the position changed.
    bool MovePosition(int v);

private:
    int min_ = 0, max_ = 100, position_ = 0;
};

enum TUDBtnType { btNext, btPrev };
using TUDClickEvent = std::function<void(TObject* sender, TUDBtnType button)>;

// Up and down arrows joined to an edit box: a number in a closed range.
class TUpDown : public TRangeControl {
public:
    TUpDown(TWinControl* parent, const std::string& name);
    int Increment() const { return increment_; }
    // Brought into the range and shown in the joined edit box; runs no handler.
    void SetPosition(int v) override;
    void SetIncrement(int v) { increment_ = v; }
    // Joins the edit box, placing the arrows at its right edge.
    void SetAssociate(TEdit* edit);
    // An arrow pressed by the user: moves by the increment within the range, then the click handler.
    void UserClick(TUDBtnType button);
    // Text typed into the joined edit box: taken only when it is a whole number inside the range.
    void UserType(const std::string& text);

    TUDClickEvent OnClick;

protected:
    bool ScalesBounds() const override { return associate_ == nullptr; }

private:
    void ShowPosition();
    int increment_ = 1;
    TEdit* associate_ = nullptr;
};

enum TScrollCode { scLineUp, scLineDown, scPageUp, scPageDown, scPosition, scTrack, scTop, scBottom, scEndScroll };
using TScrollEvent = std::function<void(TObject* sender, TScrollCode code, int& position)>;

class TScrollBar : public TRangeControl {
public:
    TScrollBar(TWinControl* parent, const std::string& name);
    // Brought into the range; runs the change handler when the position changes.
    void SetPosition(int v) override;
    void SetSmallChange(int v) { smallChange_ = v; }
    void SetLargeChange(int v) { largeChange_ = v; }
    int LargeChange() const { return largeChange_; }
    // A move by the user: the scroll handler, then the new position.
    void UserScroll(TScrollCode code, int trackPosition = 0);

    TNotifyEvent OnChange;
    TScrollEvent OnScroll;

private:
    int smallChange_ = 1, largeChange_ = 1;
};

// A bar filled up to its position; a position set from code runs nothing.
class TProgressBar : public TRangeControl {
public:
    using TRangeControl::TRangeControl;
};

class TPageControl;
class TTabSheet : public TWinControl {
public:
    TTabSheet(TPageControl* pageControl, const std::string& name, const std::string& caption);
    TPageControl* PageControl() const { return pageControl_; }
    int PageIndex() const { return pageIndex_; }
    bool TabVisible() const { return tabVisible_; }
    void SetTabVisible(bool visible);

    TNotifyEvent OnShow;

protected:
    void ShowingChanged(bool showing) override;
    bool ScalesBounds() const override { return false; }

private:
    TPageControl* pageControl_;
    int pageIndex_;
    bool tabVisible_ = true;
};

class TPageControl : public TWinControl {
public:
    TPageControl(TWinControl* parent, const std::string& name);
    int PageCount() const { return static_cast<int>(pages_.size()); }
    TTabSheet* Pages(int index) const { return pages_.at(static_cast<size_t>(index)); }
    int ActivePageIndex() const { return activePage_; }
    void SetActivePageIndex(int index);
    // The page area inside the tabs, in the control's coordinates; a backend that knows the
    // real height of its rows of tabs sets it.
    TRect PageRect() const;
    void SetPageRect(const TRect& rect);
    void SetBounds(int left, int top, int width, int height) override;

    TNotifyEvent OnChange;

private:
    friend class TTabSheet;
    int AddPage(TTabSheet* page);
    std::vector<TTabSheet*> pages_;
    int activePage_ = -1;
    TRect pageRect_;  // empty until a backend sets it
};

// A list of colours showing its selected colour.
class TColorBox : public TWinControl {
public:
    TColorBox(TWinControl* parent, const std::string& name);
    TColor Selected() const { return selected_; }
    void SetSelected(TColor color);

private:
    TColor selected_ = clBlack;
};
