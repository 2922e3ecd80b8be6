#include "RecordingCanvas.h"

#include <algorithm>

namespace {
DrawOp Op(DrawOp::Kind kind, const TRect& rect, TColor color = clBlack) {
    DrawOp op;
    op.kind = kind;
    op.rect = rect;
    op.color = color;
    return op;
}
}  // namespace

void RecordingCanvas::LineTo(int x, int y, const TPen& pen) {
    DrawOp op = Op(DrawOp::Line, {pos_.x, pos_.y, x, y}, pen.Color);
    op.penWidth = pen.Width;
    ops.push_back(std::move(op));
    pos_ = {x, y};
}

void RecordingCanvas::Shape(DrawOp::Kind kind, const TRect& box, const TPen& pen, const TBrush& brush) {
    DrawOp op = Op(kind, box, pen.Color);
    op.brush = brush.Style;
    op.penWidth = pen.Width;
    ops.push_back(std::move(op));
}

void RecordingCanvas::Ellipse(const TRect& box, const TPen& pen, const TBrush& brush) {
    Shape(DrawOp::Ellipse, box, pen, brush);
}

void RecordingCanvas::Rectangle(const TRect& box, const TPen& pen, const TBrush& brush) {
    Shape(DrawOp::Rectangle, box, pen, brush);
}

void RecordingCanvas::FillRect(const TRect& box, TColor color) { ops.push_back(Op(DrawOp::FillRect, box, color)); }

void RecordingCanvas::TextOut(int x, int y, const std::string& text, const TFont& font, TColor background) {
    DrawOp op = Op(DrawOp::Text, {x, y, x, y}, font.Color());
    op.text = text;
    op.font = font;
    op.background = background;
    ops.push_back(std::move(op));
}

void RecordingCanvas::StretchDraw(const TRect& box, const TPicture&) { ops.push_back(Op(DrawOp::Picture, box)); }

size_t RecordingCanvas::Count(DrawOp::Kind kind) const {
    return static_cast<size_t>(std::count_if(ops.begin(), ops.end(), [&](const DrawOp& o) { return o.kind == kind; }));
}

std::vector<DrawOp> RecordingCanvas::Of(DrawOp::Kind kind) const {
    std::vector<DrawOp> out;
    for (const DrawOp& o : ops)
        if (o.kind == kind) out.push_back(o);
    return out;
}
