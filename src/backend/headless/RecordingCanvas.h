// A drawing surface that draws nothing and keeps every primitive drawn on it, for tests to look at.
// It models no rule of Windows: the win32 backend's GDI canvas draws the same primitives.
#pragma once

#include <string>
#include <vector>

#include "../../toolkit/Graphics.h"

// One primitive drawn on a canvas.
struct DrawOp {
    enum Kind { Line, Ellipse, Rectangle, FillRect, Text, Picture } kind = Line;
    TRect rect;  // a line runs from (left, top) to (right, bottom)
    TColor color = clBlack;  // pen colour, fill colour or font colour
    std::string text;
    TFont font;
    TColor background = clNone;
    TBrushStyle brush = TBrushStyle::Solid;
    int penWidth = 1;
};

class RecordingCanvas : public CanvasTarget {
public:
    void MoveTo(int x, int y) override { pos_ = {x, y}; }
    void LineTo(int x, int y, const TPen& pen) override;
    void Ellipse(const TRect& box, const TPen& pen, const TBrush& brush) override;
    void Rectangle(const TRect& box, const TPen& pen, const TBrush& brush) override;
    void FillRect(const TRect& box, TColor color) override;
    void TextOut(int x, int y, const std::string& text, const TFont& font, TColor background) override;
    void StretchDraw(const TRect& box, const TPicture& picture) override;

    std::vector<DrawOp> ops;
    size_t Count(DrawOp::Kind kind) const;
    std::vector<DrawOp> Of(DrawOp::Kind kind) const;

private:
    // An outlined shape filled with the brush.
    void Shape(DrawOp::Kind kind, const TRect& box, const TPen& pen, const TBrush& brush);
    TPoint pos_;
};
