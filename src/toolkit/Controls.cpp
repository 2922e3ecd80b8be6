#include "Controls.h"

#include <algorithm>

#include "Forms.h"
#include "SysUtils.h"

// ---------------------------------------------------------------- TControl

TControl::TControl(TWinControl* parent, const std::string& name) : TComponent(name), parent_(parent) {
    if (parent_) {
        parent_->children_.push_back(this);
        font_ = parent_->Font();
    }
    font_.OnChange = [this] { FontChanged(); };
}

TControl::~TControl() {
    if (parent_) {
        auto& c = parent_->children_;
        c.erase(std::remove(c.begin(), c.end(), this), c.end());
        if (parent_->mouseCapture_ == this) parent_->mouseCapture_ = nullptr;
        if (parent_->mouseOver_ == this) parent_->mouseOver_ = nullptr;
        if (!IsWindowed() && visible_) parent_->InvalidateRect(bounds_);
        TWinControl* root = parent_;
        while (root->parent_) root = root->parent_;
        if (root->activeControl_ == this) root->activeControl_ = nullptr;
    }
}

TForm* TControl::Form() const {
    const TControl* c = this;
    while (c) {
        if (auto* f = dynamic_cast<const TForm*>(c)) return const_cast<TForm*>(f);
        c = c->parent_;
    }
    return nullptr;
}

void TControl::Changed(Prop what) {
    if (IsWindowed()) {
        auto* self = static_cast<TWinControl*>(this);
        if (self->Peer()) self->Peer()->Sync(what);
    } else if (parent_) {
        // A control without a window repaints just its place on the parent.
        parent_->InvalidateRect(bounds_);
    }
}

void TControl::SetBounds(int left, int top, int width, int height) {
    const TRect r{left, top, left + width, top + height};
    if (r == bounds_) return;
    if (!IsWindowed() && parent_) parent_->InvalidateRect(bounds_);  // the old place
    bounds_ = r;
    Changed(Prop::Bounds);
}

void TControl::SetVisible(bool visible) {
    if (visible == visible_) return;
    visible_ = visible;
    Changed(Prop::Visible);
    if (IsWindowed()) static_cast<TWinControl*>(this)->UpdateShowing();
}

void TControl::SetEnabled(bool enabled) {
    if (enabled == enabled_) return;
    enabled_ = enabled;
    EnabledChanged();
}

// The controls inside a container that was enabled or disabled look and act with it.
void TControl::EnabledChanged() {
    Changed(Prop::Enabled);
    if (IsWindowed())
        for (TControl* c : static_cast<TWinControl*>(this)->children_) c->EnabledChanged();
}

void TControl::SetAlignClient(bool on) {
    alignClient_ = on;
    if (on && parent_) {
        const TRect r = parent_->ClientRect();
        SetBounds(r.left, r.top, r.Width(), r.Height());
    }
}

bool TControl::EnabledWithParents() const {
    for (const TControl* c = this; c; c = c->parent_)
        if (!c->enabled_) return false;
    return true;
}

bool TControl::Showing() const {
    for (const TControl* c = this; c; c = c->parent_)
        if (!c->visible_) return false;
    return true;
}

void TControl::SetHint(const std::string& hint) {
    if (hint == hint_) return;
    hint_ = hint;
    Changed(Prop::Hint);
}

void TControl::SetCaption(const std::string& caption) {
    if (caption == caption_) return;
    caption_ = caption;
    Changed(Prop::Caption);
}

TColor TControl::Color() const { return parentColor_ && parent_ ? parent_->Color() : color_; }

void TControl::SetColor(TColor color) {
    parentColor_ = false;
    if (color == color_) return;
    color_ = color;
    Changed(Prop::Color);
    if (IsWindowed())
        for (TControl* c : static_cast<TWinControl*>(this)->children_)
            if (c->parentColor_) c->Changed(Prop::Color);
}

void TControl::SetParentColor(bool parentColor) {
    parentColor_ = parentColor;
    Changed(Prop::Color);
}

void TControl::FontChanged() {
    // A font of another scale (the design's, a setting's) takes the control's, at the same size in points.
    if (font_.PixelsPerInch() != CurrentPPI()) {
        font_.ScaleForPPI(CurrentPPI());  // comes back here
        return;
    }
    if (!inheritingFont_) parentFont_ = false;
    Changed(Prop::Font);
}

int TControl::CurrentPPI() const {
    const TForm* form = Form();
    return form ? form->PixelsPerInch() : ScreenPixelsPerInch;
}

int TControl::ScaleValue(int value) const { return MulDivRound(value, CurrentPPI(), ScreenPixelsPerInch); }

void TControl::ChangeScale(int toPPI, int fromPPI) {
    if (ScalesBounds())
        SetBounds(MulDivRound(Left(), toPPI, fromPPI), MulDivRound(Top(), toPPI, fromPPI),
                  MulDivRound(Width(), toPPI, fromPPI), MulDivRound(Height(), toPPI, fromPPI));
    const bool parentFont = parentFont_;
    font_.ScaleForPPI(toPPI);
    parentFont_ = parentFont;
}

void TControl::ParentFontChanged(const TFont& font) {
    if (!parentFont_) return;
    inheritingFont_ = true;
    font_ = font;
    inheritingFont_ = false;
}

void TControl::Paint(TCanvas&) {}

void TControl::Click() {
    if (OnClick) OnClick(this);
}

void TControl::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    if (OnMouseDown) OnMouseDown(this, button, shift, x, y);
}

void TControl::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
    if (OnMouseUp) OnMouseUp(this, button, shift, x, y);
}

void TControl::MouseMove(TShiftState shift, int x, int y) {
    if (OnMouseMove) OnMouseMove(this, shift, x, y);
}

void TControl::MouseLeave() {
    if (OnMouseLeave) OnMouseLeave(this);
}

// ---------------------------------------------------------------- TWinControl

TWinControl::TWinControl(TWinControl* parent, const std::string& name) : TControl(parent, name) {}

TWinControl::~TWinControl() { peer_.reset(); }

WindowHandle TWinControl::Handle() {
    HandleNeeded();
    return peer_->Handle();
}

void TWinControl::HandleNeeded() {
    if (peer_) return;
    if (parent_) {
        parent_->HandleNeeded();
        if (peer_) return;  // the parent made the children's windows too
    }
    CreatePeers();
}

void TWinControl::CreatePeers() {
    peer_ = backend().CreatePeer(this);
    for (TControl* c : children_)
        if (c->IsWindowed()) static_cast<TWinControl*>(c)->CreatePeers();
}

void TWinControl::DestroyHandle() {
    for (TControl* c : children_)
        if (c->IsWindowed()) static_cast<TWinControl*>(c)->DestroyHandle();
    peer_.reset();
}

void TWinControl::SetBounds(int left, int top, int width, int height) {
    TControl::SetBounds(left, top, width, height);
    const TRect r = ClientRect();
    for (TControl* c : children_)
        if (c->AlignClient()) c->SetBounds(r.left, r.top, r.Width(), r.Height());
}

void TWinControl::ChangeScale(int toPPI, int fromPPI) {
    TControl::ChangeScale(toPPI, fromPPI);
    for (TControl* c : children_) c->ChangeScale(toPPI, fromPPI);
}

void TWinControl::Invalidate() {
    if (peer_) peer_->Invalidate();
}

void TWinControl::InvalidateRect(const TRect& rect) {
    if (peer_) peer_->InvalidateRect(rect);
}

void TWinControl::Repaint() {
    if (peer_) peer_->Update();
}

void TWinControl::PaintControls(TCanvas& canvas) {
    for (TControl* c : children_) {
        if (c->IsWindowed() || !c->Visible()) continue;
        c->Paint(canvas);
    }
}

namespace {

TControl* GraphicChildAt(const std::vector<TControl*>& children, int x, int y) {
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        TControl* c = *it;
        if (!c->IsWindowed() && c->Visible() && c->Enabled() && c->BoundsRect().Contains(x, y)) return c;
    }
    return nullptr;
}

}  // namespace

void TWinControl::HandleMouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    TControl* c = GraphicChildAt(children_, x, y);
    mouseCapture_ = c ? c : this;
    if (c)
        c->MouseDown(button, shift, x - c->Left(), y - c->Top());
    else
        MouseDown(button, shift, x, y);
}

void TWinControl::HandleMouseUp(TMouseButton button, TShiftState shift, int x, int y) {
    // A click is a press and a release on the same control: a release alone (the press went to
    // a window that has gone since) clicks nothing.
    TControl* pressed = mouseCapture_;
    mouseCapture_ = nullptr;
    TControl* target = pressed ? pressed : GraphicChildAt(children_, x, y);
    if (!target) target = this;
    if (target == this) {
        MouseUp(button, shift, x, y);
        if (button == mbLeft && pressed) Click();
        return;
    }
    const bool inside = target->BoundsRect().Contains(x, y);
    target->MouseUp(button, shift, x - target->Left(), y - target->Top());
    if (button == mbLeft && inside && pressed) target->Click();
}

void TWinControl::HandleMouseMove(TShiftState shift, int x, int y) {
    TControl* c = mouseCapture_ ? mouseCapture_ : GraphicChildAt(children_, x, y);
    if (!c) c = this;
    if (c != mouseOver_) {
        if (mouseOver_ && mouseOver_ != this) mouseOver_->MouseLeave();
        mouseOver_ = c;
    }
    if (c != this)
        c->MouseMove(shift, x - c->Left(), y - c->Top());
    else
        MouseMove(shift, x, y);
}

void TWinControl::HandleMouseLeave() {
    if (mouseOver_ && mouseOver_ != this) mouseOver_->MouseLeave();
    mouseOver_ = nullptr;
    MouseLeave();
}

bool TWinControl::KeyDown(uint16_t key, TShiftState shift) {
    TForm* form = Form();
    if (form && form != this && form->KeyPreview() && form->OnKeyDown) form->OnKeyDown(form, key, shift);
    if (key != 0 && OnKeyDown) OnKeyDown(this, key, shift);
    if (key == VK_TAB && form && !(shift & (ssCtrl | ssAlt))) {
        // Tab moves the focus to the next control, Shift+Tab to the one before.
        if (TWinControl* next = form->FindNextControl(this == form ? nullptr : this, !(shift & ssShift)))
            next->SetFocus();
        return true;
    }
    return key == 0;
}

bool TWinControl::CanFocus() const {
    const TForm* form = Form();
    return form && form->IsWindowVisible() && Showing() && EnabledWithParents();
}

void TWinControl::SetFocus() {
    if (TForm* form = Form()) form->SetActiveControl(this == form ? nullptr : this);
}

bool TWinControl::Focused() const {
    const TForm* form = Form();
    return form && form->Active() && (form == this ? form->ActiveControl() == nullptr : form->ActiveControl() == this);
}

void TWinControl::UpdateShowing() {
    const bool now = Showing();
    if (now != showing_) {
        showing_ = now;
        ShowingChanged(now);
    }
    for (TControl* c : children_)
        if (c->IsWindowed()) static_cast<TWinControl*>(c)->UpdateShowing();
}

void TWinControl::ShowingChanged(bool) {}

void TWinControl::FontChanged() {
    TControl::FontChanged();
    SetFontOfChildren();
}

void TWinControl::SetFontOfChildren() {
    for (TControl* c : children_) c->ParentFontChanged(font_);
}

// ---------------------------------------------------------------- TLabel

TLabel::TLabel(TWinControl* parent, const std::string& name) : TControl(parent, name) { parentColor_ = true; }

void TLabel::SetCaption(const std::string& caption) {
    TControl::SetCaption(caption);
    AdjustSize();
}

void TLabel::SetAutoSize(bool autoSize) {
    autoSize_ = autoSize;
    AdjustSize();
}

void TLabel::SetTransparent(bool transparent) {
    transparent_ = transparent;
    Changed(Prop::Color);
}

void TLabel::SetAlignment(TAlignment alignment) {
    alignment_ = alignment;
    Changed(Prop::Caption);
}

void TLabel::FontChanged() {
    TControl::FontChanged();
    AdjustSize();
}

void TLabel::ChangeScale(int toPPI, int fromPPI) {
    TControl::ChangeScale(toPPI, fromPPI);
    AdjustSize();
}

void TLabel::AdjustSize() {
    if (!autoSize_) return;
    const TSize s = backend().TextExtent(font_, caption_.empty() ? std::string(" ") : caption_);
    SetBounds(Left(), Top(), caption_.empty() ? 0 : s.cx, s.cy);
}

void TLabel::Paint(TCanvas& canvas) {
    const TRect r = BoundsRect();
    if (!transparent_) {
        canvas.Brush.Color = Color();
        canvas.Brush.Style = TBrushStyle::Solid;
        canvas.FillRect(r);
    }
    canvas.Font = font_;
    if (greysWithParent_ ? !EnabledWithParents() : !Enabled()) canvas.Font.SetColor(clGray);
    canvas.Brush.Style = TBrushStyle::Clear;
    int x = r.left;
    if (alignment_ != taLeftJustify) {
        const int w = canvas.TextWidth(caption_);
        x = alignment_ == taCenter ? r.left + (r.Width() - w) / 2 : r.right - w;
    }
    canvas.TextOut(x, r.top, caption_);
}

// ---------------------------------------------------------------- TImage, TBevel

TImage::TImage(TWinControl* parent, const std::string& name) : TControl(parent, name) {}

void TImage::SetPicture(const TPicture& picture) {
    picture_.Assign(picture);
    FitPicture();
    Changed(Prop::Picture);
}

TSize TImage::ShownSize() const { return {ScaleValue(picture_.Width()), ScaleValue(picture_.Height())}; }

void TImage::FitPicture() {
    if (autoSize_ && !picture_.Empty()) SetBounds(Left(), Top(), ShownSize().cx, ShownSize().cy);
}

void TImage::ChangeScale(int toPPI, int fromPPI) {
    TControl::ChangeScale(toPPI, fromPPI);
    FitPicture();
}

void TImage::SetStretch(bool stretch) {
    stretch_ = stretch;
    Changed(Prop::Picture);
}

void TImage::SetAutoSize(bool autoSize) {
    autoSize_ = autoSize;
    FitPicture();
}

void TImage::Paint(TCanvas& canvas) {
    if (picture_.Empty()) return;
    const TRect r = BoundsRect();
    if (stretch_) {
        canvas.StretchDraw(r, picture_);
        return;
    }
    const TSize size = ShownSize();
    int x = r.left, y = r.top;
    if (center_) {
        x += (r.Width() - size.cx) / 2;
        y += (r.Height() - size.cy) / 2;
    }
    canvas.StretchDraw({x, y, x + size.cx, y + size.cy}, picture_);
}

namespace {

// Draws onto another target, shifted: a paint box's own coordinates on its parent's surface.
class OffsetTarget : public CanvasTarget {
public:
    OffsetTarget(CanvasTarget& target, int dx, int dy) : target_(target), dx_(dx), dy_(dy) {}
    void MoveTo(int x, int y) override { target_.MoveTo(x + dx_, y + dy_); }
    void LineTo(int x, int y, const TPen& pen) override { target_.LineTo(x + dx_, y + dy_, pen); }
    void Ellipse(const TRect& box, const TPen& pen, const TBrush& brush) override {
        target_.Ellipse(Shift(box), pen, brush);
    }
    void Rectangle(const TRect& box, const TPen& pen, const TBrush& brush) override {
        target_.Rectangle(Shift(box), pen, brush);
    }
    void FillRect(const TRect& box, TColor color) override { target_.FillRect(Shift(box), color); }
    void TextOut(int x, int y, const std::string& text, const TFont& font, TColor background) override {
        target_.TextOut(x + dx_, y + dy_, text, font, background);
    }
    void StretchDraw(const TRect& box, const TPicture& picture) override { target_.StretchDraw(Shift(box), picture); }

private:
    TRect Shift(const TRect& r) const { return {r.left + dx_, r.top + dy_, r.right + dx_, r.bottom + dy_}; }
    CanvasTarget& target_;
    int dx_, dy_;
};

}  // namespace

TPaintBox::TPaintBox(TWinControl* parent, const std::string& name) : TControl(parent, name) { parentColor_ = true; }

void TPaintBox::Paint(TCanvas& canvas) {
    if (!OnPaint || !canvas.Target()) return;
    OffsetTarget shifted(*canvas.Target(), Left(), Top());
    canvas_.SetTarget(&shifted);
    canvas_.SetPixelsPerInch(CurrentPPI());
    canvas_.Font = font_;
    OnPaint(this);
    canvas_.SetTarget(nullptr);
}

void TPaintBox::Invalidate() {
    if (parent_) parent_->InvalidateRect(bounds_);
}

TBevel::TBevel(TWinControl* parent, const std::string& name) : TControl(parent, name) {}

void TBevel::Paint(TCanvas& canvas) {
    const TRect r = BoundsRect();
    const TColor shadow = clGray, light = clWhite;
    canvas.Pen.Width = 1;
    canvas.Pen.Style = TPenStyle::Solid;
    auto line = [&](TColor c, int x1, int y1, int x2, int y2) {
        canvas.Pen.Color = c;
        canvas.MoveTo(x1, y1);
        canvas.LineTo(x2, y2);
    };
    switch (shape_) {
        case bsLeftLine:
            line(shadow, r.left, r.top, r.left, r.bottom);
            line(light, r.left + 1, r.top, r.left + 1, r.bottom);
            break;
        case bsTopLine:
            line(shadow, r.left, r.top, r.right, r.top);
            line(light, r.left, r.top + 1, r.right, r.top + 1);
            break;
        case bsFrame:
        case bsBox:
            line(shadow, r.left, r.top, r.right - 1, r.top);
            line(shadow, r.left, r.top, r.left, r.bottom - 1);
            line(shadow, r.left + 1, r.bottom - 2, r.right - 1, r.bottom - 2);
            line(shadow, r.right - 2, r.top + 1, r.right - 2, r.bottom - 1);
            line(light, r.left + 1, r.top + 1, r.right - 2, r.top + 1);
            line(light, r.left + 1, r.top + 1, r.left + 1, r.bottom - 2);
            line(light, r.left, r.bottom - 1, r.right, r.bottom - 1);
            line(light, r.right - 1, r.top, r.right - 1, r.bottom);
            break;
    }
}

// ---------------------------------------------------------------- buttons, check boxes, containers

TButton::TButton(TWinControl* parent, const std::string& name) : TWinControl(parent, name) { tabStop_ = true; }

TSpeedButton::TSpeedButton(TWinControl* parent, const std::string& name) : TButton(parent, name) { tabStop_ = false; }

TCheckBox::TCheckBox(TWinControl* parent, const std::string& name) : TWinControl(parent, name) {
    parentColor_ = true;
    tabStop_ = true;
}

void TCheckBox::SetChecked(bool checked) {
    if (checked == checked_) return;
    checked_ = checked;
    Changed(Prop::Checked);
    TControl::Click();
}

void TCheckBox::Click() { SetChecked(!checked_); }

TGroupBox::TGroupBox(TWinControl* parent, const std::string& name) : TWinControl(parent, name) {
    parentColor_ = true;
}

TPanel::TPanel(TWinControl* parent, const std::string& name) : TWinControl(parent, name) { parentColor_ = true; }

// ---------------------------------------------------------------- lists

void TListControl::SetItems(const std::vector<std::string>& items) {
    items_ = items;
    itemIndex_ = -1;
    Changed(Prop::Items);
}

void TListControl::AddItem(const std::string& item) {
    items_.push_back(item);
    Changed(Prop::Items);
}

void TListControl::ClearItems() {
    items_.clear();
    itemIndex_ = -1;
    Changed(Prop::Items);
}

TRadioGroup::TRadioGroup(TWinControl* parent, const std::string& name) : TListControl(parent, name) {
    parentColor_ = true;
    tabStop_ = true;
}

void TRadioGroup::SetItemIndex(int index) {
    index = std::clamp(index, -1, ItemCount() - 1);
    if (index == itemIndex_) return;
    itemIndex_ = index;
    Changed(Prop::ItemIndex);
}

void TRadioGroup::UserSelect(int index) {
    if (!EnabledWithParents()) return;
    if (index < 0 || index >= ItemCount()) return;
    SetItemIndex(index);
    Click();
}

TComboBox::TComboBox(TWinControl* parent, const std::string& name) : TListControl(parent, name) {
    color_ = clWindow;
    tabStop_ = true;
}

void TComboBox::SetItemIndex(int index) {
    if (index < -1 || index >= ItemCount()) index = -1;
    itemIndex_ = index;
    caption_ = index >= 0 ? items_[static_cast<size_t>(index)] : std::string();
    Changed(Prop::ItemIndex);
}

void TComboBox::SetText(const std::string& text) {
    const auto it = std::find(items_.begin(), items_.end(), text);
    if (it != items_.end()) {
        SetItemIndex(static_cast<int>(it - items_.begin()));
    } else if (style_ == csDropDown) {
        itemIndex_ = -1;
        caption_ = text;
        Changed(Prop::Caption);
    }
}

void TComboBox::SetReadOnly(bool readOnly) {
    readOnly_ = readOnly;
    Changed(Prop::ReadOnly);
}

void TComboBox::UserSelect(int index) {
    if (readOnly_ || !EnabledWithParents()) return;
    if (index < 0 || index >= ItemCount()) return;
    SetItemIndex(index);
    if (OnSelect)
        OnSelect(this);
    else if (OnChange)
        OnChange(this);
}

void TComboBox::UserType(const std::string& text) {
    if (readOnly_ || style_ == csDropDownList || !EnabledWithParents()) return;
    const auto it = std::find(items_.begin(), items_.end(), text);
    itemIndex_ = it != items_.end() ? static_cast<int>(it - items_.begin()) : -1;
    caption_ = text;
    Changed(Prop::Caption);
    if (OnChange) OnChange(this);
}

// ---------------------------------------------------------------- edits

TEdit::TEdit(TWinControl* parent, const std::string& name) : TWinControl(parent, name) {
    color_ = clWindow;
    tabStop_ = true;
}

void TEdit::ChangeScale(int toPPI, int fromPPI) {
    TWinControl::ChangeScale(toPPI, fromPPI);
    if (upDown_)
        upDown_->SetBounds(Left() + Width(), Top(), MulDivRound(upDown_->Width(), toPPI, fromPPI), Height());
}

void TEdit::SetReadOnly(bool readOnly) {
    readOnly_ = readOnly;
    Changed(Prop::ReadOnly);
}

void TEdit::UserType(const std::string& text) {
    if (readOnly_ || !EnabledWithParents()) return;
    SetCaption(text);
    if (OnChange) OnChange(this);
}

void TEdit::UserEditingDone(const std::string& text) {
    if (upDown_)
        upDown_->UserType(text);
    else if (OnEditingDone && !readOnly_ && EnabledWithParents())
        OnEditingDone(this);
}

TMemo::TMemo(TWinControl* parent, const std::string& name) : TWinControl(parent, name) {
    color_ = clWindow;
    tabStop_ = true;
}

void TMemo::Append(const std::string& line) {
    lines_.push_back(line);
    Changed(Prop::Items);
}

void TMemo::Clear() {
    lines_.clear();
    topLine_ = 0;
    Changed(Prop::Items);
}

void TMemo::ScrollToBottom() {
    topLine_ = lines_.empty() ? 0 : static_cast<int>(lines_.size()) - 1;
    Changed(Prop::Position);
}

// ---------------------------------------------------------------- numbers

void TRangeControl::SetRange(int min, int max) {
    min_ = min;
    max_ = max;
    Changed(Prop::Range);
    SetPosition(position_);
}

int TRangeControl::Clamp(int v) const { return std::clamp(v, min_, std::max(min_, max_)); }

bool TRangeControl::MovePosition(int v) {
    v = Clamp(v);
    if (v == position_) return false;
    position_ = v;
    Changed(Prop::Position);
    return true;
}

TUpDown::TUpDown(TWinControl* parent, const std::string& name) : TRangeControl(parent, name) {}

void TUpDown::SetPosition(int v) {
    MovePosition(v);
    ShowPosition();
}

void TUpDown::SetAssociate(TEdit* edit) {
    if (associate_) associate_->upDown_ = nullptr;
    associate_ = edit;
    if (edit) edit->upDown_ = this;
    if (edit) SetBounds(edit->Left() + edit->Width(), edit->Top(), 17, edit->Height());
    ShowPosition();
}

void TUpDown::ShowPosition() {
    if (associate_) associate_->SetText(IntToStr(Position()));
}

void TUpDown::UserClick(TUDBtnType button) {
    if (!EnabledWithParents()) return;
    SetPosition(Position() + (button == btNext ? increment_ : -increment_));
    if (OnClick) OnClick(this, button);
}

void TUpDown::UserType(const std::string& text) {
    if (!EnabledWithParents()) return;
    int v = 0;
    if (TryStrToInt(text, v) && v >= Min() && v <= Max() && text == IntToStr(v)) {
        SetPosition(v);
        return;
    }
    ShowPosition();  // not taken: the previous value stands
}

TScrollBar::TScrollBar(TWinControl* parent, const std::string& name) : TRangeControl(parent, name) { tabStop_ = true; }

void TScrollBar::SetPosition(int v) {
    if (MovePosition(v) && OnChange) OnChange(this);
}

void TScrollBar::UserScroll(TScrollCode code, int trackPosition) {
    if (!EnabledWithParents()) return;
    int p = Position();
    switch (code) {
        case scLineUp: p -= smallChange_; break;
        case scLineDown: p += smallChange_; break;
        case scPageUp: p -= largeChange_; break;
        case scPageDown: p += largeChange_; break;
        case scPosition:
        case scTrack: p = trackPosition; break;
        case scTop: p = Min(); break;
        case scBottom: p = Max(); break;
        case scEndScroll: break;
    }
    p = Clamp(p);
    if (OnScroll) OnScroll(this, code, p);
    SetPosition(p);
}

// ---------------------------------------------------------------- pages

namespace {
bool Contains(const TWinControl& container, const TControl* control) {
    for (const TControl* c = control; c; c = c->Parent())
        if (c == &container) return true;
    return false;
}
}  // namespace

TTabSheet::TTabSheet(TPageControl* pageControl, const std::string& name, const std::string& caption)
    : TWinControl(pageControl, name), pageControl_(pageControl) {
    caption_ = caption;
    parentColor_ = true;
    pageIndex_ = pageControl->AddPage(this);
}

void TTabSheet::SetTabVisible(bool visible) {
    tabVisible_ = visible;
    pageControl_->Changed(Prop::TabVisible);
}

void TTabSheet::ShowingChanged(bool showing) {
    if (showing && OnShow) OnShow(this);
}

TPageControl::TPageControl(TWinControl* parent, const std::string& name) : TWinControl(parent, name) { tabStop_ = true; }

int TPageControl::AddPage(TTabSheet* page) {
    pages_.push_back(page);
    page->SetBounds(PageRect().left, PageRect().top, PageRect().Width(), PageRect().Height());
    const bool first = pages_.size() == 1;
    page->visible_ = first;
    if (first) activePage_ = 0;
    return static_cast<int>(pages_.size()) - 1;
}

TRect TPageControl::PageRect() const {
    if (pageRect_.Width() > 0) return pageRect_;
    // Without a backend's word: a row of tabs 24 pixels high, a frame of 4 pixels round the page
    // (at 100 %).
    const int frame = ScaleValue(4), top = ScaleValue(28);
    return {frame, top, std::max(frame, Width() - frame), std::max(top, Height() - frame)};
}

void TPageControl::SetPageRect(const TRect& rect) {
    pageRect_ = rect;
    for (TTabSheet* p : pages_) p->SetBounds(rect.left, rect.top, rect.Width(), rect.Height());
}

void TPageControl::SetBounds(int left, int top, int width, int height) {
    if (TRect{left, top, left + width, top + height} == BoundsRect()) return;
    pageRect_ = {};  // a backend tells the new one while the window changes
    TWinControl::SetBounds(left, top, width, height);
    const TRect r = PageRect();
    for (TTabSheet* p : pages_) p->SetBounds(r.left, r.top, r.Width(), r.Height());
}

void TPageControl::SetActivePageIndex(int index) {
    if (index < 0 || index >= PageCount() || index == activePage_) return;
    TForm* form = Form();
    const bool focusOnPage = form && activePage_ >= 0 && Contains(*pages_[static_cast<size_t>(activePage_)], form->ActiveControl());
    activePage_ = index;
    for (TTabSheet* p : pages_) {
        p->visible_ = p->PageIndex() == index;
        p->Changed(Prop::Visible);
    }
    Changed(Prop::ActivePage);
    UpdateShowing();
    // The focus does not stay behind on a page that went: the tabs take it.
    if (focusOnPage) SetFocus();
}

// ---------------------------------------------------------------- colours

TColorBox::TColorBox(TWinControl* parent, const std::string& name) : TWinControl(parent, name) { tabStop_ = true; }

void TColorBox::SetSelected(TColor color) {
    if (color == selected_) return;
    selected_ = color;
    Changed(Prop::Color);
}
