/*
 * Keeps a font's size in step with a display scale, reads the dimensions of picture data from its
 * header, and passes drawing calls on to whatever target the canvas has. A font reports changes
 * through OnChange, which the canvas takes in its constructor, so a font altered or assigned there
 * is rescaled to the canvas's own scale. Drawing without a target does nothing, while text is
 * measured by the backend and needs no target.
 */
#include "Graphics.h"

#include <map>

#include "Backend.h"
#include "Os.h"

namespace {

// a × b / c rounded to the nearest integer, halves away from zero (as the system's MulDiv).
int MulDiv(int a, int b, int c) {
    const long long p = static_cast<long long>(a) * b;
    // Division truncates towards zero, so half of c is first added with the sign of p; c must be
    // positive. For -13 × 72 / 96, (-936 - 48) / 96 gives -10.
    const long long q = (p >= 0 ? p + c / 2 : p - c / 2) / c;
    return static_cast<int>(q);
}

}  // namespace

TFont::TFont(const std::string& name, int height, TColor color, unsigned style)
    : name_(name), height_(height), color_(color), style_(style) {}

// OnChange is left out, so a copy does not notify the owner of the original.
TFont::TFont(const TFont& o)
    : name_(o.name_), height_(o.height_), color_(o.color_), style_(o.style_), charset_(o.charset_), ppi_(o.ppi_) {}

TFont& TFont::operator=(const TFont& o) {
    // An equal font raises no change event. Otherwise all fields are set before the single event,
    // so the handler never sees a height paired with the wrong scale.
    if (this == &o || *this == o) return *this;
    name_ = o.name_;
    height_ = o.height_;
    color_ = o.color_;
    style_ = o.style_;
    charset_ = o.charset_;
    ppi_ = o.ppi_;
    Changed();
    return *this;
}

int TFont::Size() const { return -MulDiv(height_, 72, ppi_); }

void TFont::Changed() {
    if (OnChange) OnChange();
}

void TFont::SetName(const std::string& name) {
    if (name == name_) return;
    name_ = name;
    Changed();
}

void TFont::SetHeight(int height) {
    if (height == height_) return;
    height_ = height;
    Changed();
}

// Heights set from points are negative: 10 points at 96 per inch become -13, which Size() turns
// back into 10.
void TFont::SetSize(int points) { SetHeight(-MulDiv(points, ppi_, 72)); }

void TFont::SetColor(TColor color) {
    if (color == color_) return;
    color_ = color;
    Changed();
}

void TFont::SetStyle(unsigned style) {
    if (style == style_) return;
    style_ = style;
    Changed();
}

void TFont::SetCharset(int charset) {
    if (charset == charset_) return;
    charset_ = charset;
    Changed();
}

void TFont::ScaleForPPI(int ppi) {
    if (ppi <= 0 || ppi == ppi_) return;
    height_ = MulDivRound(height_, ppi, ppi_);
    // Must be set before Changed(): the canvas's handler compares this scale with its own and
    // would otherwise scale again.
    ppi_ = ppi;
    Changed();
}

// ---------------------------------------------------------------- pictures

namespace {

bool JpegSize(const std::string& d, int& w, int& h) {
    if (d.size() < 4 || static_cast<unsigned char>(d[0]) != 0xFF || static_cast<unsigned char>(d[1]) != 0xD8)
        return false;
    size_t i = 2;
    auto byte = [&](size_t k) { return static_cast<unsigned>(static_cast<unsigned char>(d[k])); };
    // The bound keeps the furthest read, byte i + 8, inside the data.
    while (i + 9 < d.size()) {
        if (byte(i) != 0xFF) return false;
        const unsigned marker = byte(i + 1);
        const size_t length = byte(i + 2) << 8 | byte(i + 3);
        // C4, C8 and CC lie in the range of the frame markers but carry no picture size.
        const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame) {
            h = static_cast<int>(byte(i + 5) << 8 | byte(i + 6));
            w = static_cast<int>(byte(i + 7) << 8 | byte(i + 8));
            return true;
        }
        // The stored length counts its own two bytes but not the marker's: a segment at 2 with
        // length 16 leads to 20.
        i += 2 + length;
    }
    return false;
}

bool BmpSize(const std::string& d, int& w, int& h) {
    if (d.size() < 26 || d[0] != 'B' || d[1] != 'M') return false;
    auto le32 = [&](size_t k) {
        return static_cast<int32_t>(static_cast<uint32_t>(static_cast<unsigned char>(d[k])) |
                                    static_cast<uint32_t>(static_cast<unsigned char>(d[k + 1])) << 8 |
                                    static_cast<uint32_t>(static_cast<unsigned char>(d[k + 2])) << 16 |
                                    static_cast<uint32_t>(static_cast<unsigned char>(d[k + 3])) << 24);
    };
    w = le32(18);
    h = le32(22);
    // A negative height marks rows stored from the top down; only the magnitude is wanted.
    if (h < 0) h = -h;
    return true;
}

const std::string& EmptyBytes() {
    static const std::string empty;
    return empty;
}

}  // namespace

const std::string& TPicture::Data() const { return data_ ? *data_ : EmptyBytes(); }

void TPicture::LoadFromData(std::string bytes) {
    // Neither reader touches the size when it fails, so data of another format keeps 0 by 0,
    // though its bytes are still stored.
    width_ = height_ = 0;
    if (!JpegSize(bytes, width_, height_)) BmpSize(bytes, width_, height_);
    data_ = std::make_shared<const std::string>(std::move(bytes));
}

void TPicture::LoadFromResource(const std::string& name) {
    // The program's built-in pictures are loaded once and shared by every window that shows them.
    static std::map<std::string, TPicture> cache;
    auto it = cache.find(name);
    if (it == cache.end()) {
        TPicture loaded;
        loaded.LoadFromData(backend().LoadResource(name));
        it = cache.emplace(name, loaded).first;
    }
    Assign(it->second);
}

// ---------------------------------------------------------------- canvas

TCanvas::TCanvas() { Font.OnChange = [this] { FontChanged(); }; }

void TCanvas::SetPixelsPerInch(int ppi) {
    ppi_ = ppi;
    FontChanged();
}

void TCanvas::FontChanged() {
    if (ppi_ > 0 && Font.PixelsPerInch() != ppi_) Font.ScaleForPPI(ppi_);  // comes back here
}

void TCanvas::MoveTo(int x, int y) {
    // The pen position lives in the target, so a move made without one is lost.
    if (target_) target_->MoveTo(x, y);
}

void TCanvas::LineTo(int x, int y) {
    if (target_) target_->LineTo(x, y, Pen);
}

void TCanvas::Ellipse(int x1, int y1, int x2, int y2) {
    if (target_) target_->Ellipse({x1, y1, x2, y2}, Pen, Brush);
}

void TCanvas::Rectangle(int x1, int y1, int x2, int y2) {
    if (target_) target_->Rectangle({x1, y1, x2, y2}, Pen, Brush);
}

void TCanvas::FillRect(const TRect& rect) {
    if (target_) target_->FillRect(rect, Brush.Color);
}

void TCanvas::TextOut(int x, int y, const std::string& text) {
    if (target_) target_->TextOut(x, y, text, Font, Brush.Style == TBrushStyle::Clear ? clNone : Brush.Color);
}

void TCanvas::StretchDraw(const TRect& rect, const TPicture& picture) {
    if (target_ && !picture.Empty()) target_->StretchDraw(rect, picture);
}

int TCanvas::TextWidth(const std::string& text) const { return backend().TextExtent(Font, text).cx; }
int TCanvas::TextHeight(const std::string& text) const { return backend().TextExtent(Font, text).cy; }

TColor ColorToRGB(TColor color) {
    // The low byte of a system colour is its index in the system's table.
    if (IsSystemColor(color)) return os().GetSysColor(color & 0xFF);
    return color;
}
