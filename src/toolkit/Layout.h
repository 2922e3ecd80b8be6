// Short-hands for setting up the design properties of controls in a form's constructor.
#pragma once

#include <string>
#include <vector>

#include "Controls.h"

void PlaceLabel(TLabel& label, int left, int top, const std::string& caption);
void PlaceCheckBox(TCheckBox& box, int left, int top, int width, const std::string& caption, bool checked);
void PlaceButton(TButton& button, int left, int top, int width, int height, const std::string& caption);
void PlaceGroup(TWinControl& group, int left, int top, int width, int height, const std::string& caption);
// An edit box joined to its arrows: a number in [min, max] starting at position.
void PlaceNumber(TEdit& edit, TUpDown& upDown, int left, int top, int min, int max, int position, int increment = 1);
void PlaceChoice(TComboBox& box, int left, int top, int width, const std::vector<std::string>& items, int index,
                 TComboBoxStyle style = csDropDown);
// A colour box showing a colour; the colours of this program are shown, not chosen, when disabled.
void PlaceColor(TColorBox& box, int left, int top, int width, TColor color, bool enabled = true);
void PlaceSlider(TScrollBar& bar, int left, int top, int width, int min, int max, int position, int smallChange = 1,
                 int largeChange = 1);
