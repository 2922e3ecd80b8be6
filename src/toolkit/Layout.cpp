#include "Layout.h"

namespace {
constexpr int EditHeight = 20;
constexpr int EditWidth = 36;
constexpr int CheckHeight = 20;
constexpr int SliderHeight = 17;
}  // namespace

void PlaceLabel(TLabel& label, int left, int top, const std::string& caption) {
    label.SetBounds(left, top, label.Width(), label.Height());
    label.SetCaption(caption);
}

void PlaceCheckBox(TCheckBox& box, int left, int top, int width, const std::string& caption, bool checked) {
    box.SetBounds(left, top, width, CheckHeight);
    box.SetCaption(caption);
    box.SetChecked(checked);
}

void PlaceButton(TButton& button, int left, int top, int width, int height, const std::string& caption) {
    button.SetBounds(left, top, width, height);
    button.SetCaption(caption);
}

void PlaceGroup(TWinControl& group, int left, int top, int width, int height, const std::string& caption) {
    group.SetBounds(left, top, width, height);
    group.SetCaption(caption);
}

void PlaceNumber(TEdit& edit, TUpDown& upDown, int left, int top, int min, int max, int position, int increment) {
    edit.SetBounds(left, top, EditWidth, EditHeight);
    upDown.SetMin(min);
    upDown.SetMax(max);
    upDown.SetIncrement(increment);
    upDown.SetPosition(position);
    upDown.SetAssociate(&edit);
}

void PlaceChoice(TComboBox& box, int left, int top, int width, const std::vector<std::string>& items, int index,
                 TComboBoxStyle style) {
    box.SetBounds(left, top, width, EditHeight);
    box.SetStyle(style);
    box.SetItems(items);
    box.SetItemIndex(index);
}

void PlaceColor(TColorBox& box, int left, int top, int width, TColor color, bool enabled) {
    box.SetBounds(left, top, width, EditHeight);
    box.SetSelected(color);
    box.SetEnabled(enabled);
}

void PlaceSlider(TScrollBar& bar, int left, int top, int width, int min, int max, int position, int smallChange,
                 int largeChange) {
    bar.SetBounds(left, top, width, SliderHeight);
    bar.SetRange(min, max);
    bar.SetPosition(position);
    bar.SetSmallChange(smallChange);
    bar.SetLargeChange(largeChange);
}
