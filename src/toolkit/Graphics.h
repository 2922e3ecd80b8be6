// Fonts, pens, brushes, pictures and the drawing surface.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "Types.h"
#include "Win32Numbers.h"

constexpr int ScreenPixelsPerInch = 96;

enum TFontStyle : unsigned { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };

// A font. Height is in pixels (negative: character height without internal leading,
// as the system takes it) of the font's display scale, PixelsPerInch: 96 for the design's fonts and
// the settings', a window's DPI for the fonts of its controls. Size is in points.
class TFont {
public:
    TFont() = default;
    TFont(const std::string& name, int height, TColor color = clWindowText, unsigned style = 0);
    TFont(const TFont& other);
    TFont& operator=(const TFont& other);  // assigns the properties and reports a change

    const std::string& Name() const { return name_; }
    int Height() const { return height_; }
    int Size() const;
    TColor Color() const { return color_; }
    unsigned Style() const { return style_; }
    int Charset() const { return charset_; }
    int PixelHeight() const { return height_ < 0 ? -height_ : height_; }
    int PixelsPerInch() const { return ppi_; }

    void SetName(const std::string& name);
    void SetHeight(int height);
    void SetSize(int points);
    void SetColor(TColor color);
    void SetStyle(unsigned style);
    void SetCharset(int charset);
    // The same font in the pixels of another display scale: the height scaled (halves to even), the
    // size in points kept.
    void ScaleForPPI(int ppi);

    bool operator==(const TFont& o) const {
        return name_ == o.name_ && height_ == o.height_ && color_ == o.color_ && style_ == o.style_ &&
               charset_ == o.charset_ && ppi_ == o.ppi_;
    }

    std::function<void()> OnChange;  // not copied

private:
    void Changed();
    std::string name_ = "Tahoma";
    int height_ = -11;
    TColor color_ = clWindowText;
    unsigned style_ = 0;
    int charset_ = DEFAULT_CHARSET;
    int ppi_ = ScreenPixelsPerInch;
};

enum class TPenStyle { Solid, InsideFrame };
struct TPen {
    TColor Color = clBlack;
    int Width = 1;
    TPenStyle Style = TPenStyle::Solid;
};

enum class TBrushStyle { Solid, Clear };
struct TBrush {
    TColor Color = clWhite;
    TBrushStyle Style = TBrushStyle::Solid;
};

// A picture held as its encoded bytes (JPEG or BMP) with its size in pixels.
class TPicture {
public:
    bool Empty() const { return !data_ || data_->empty(); }
    int Width() const { return width_; }
    int Height() const { return height_; }
    const std::string& Data() const;
    // Takes encoded bytes; the size is read from the JPEG or BMP header.
    void LoadFromData(std::string bytes);
    // A picture built into the program under that resource name.
    void LoadFromResource(const std::string& name);
    void Assign(const TPicture& other) { data_ = other.data_, width_ = other.width_, height_ = other.height_; }
    bool SameAs(const TPicture& other) const { return data_ == other.data_; }

private:
    std::shared_ptr<const std::string> data_;
    int width_ = 0, height_ = 0;
};

// Where a canvas draws: a real device context or the headless recorder.
class CanvasTarget {
public:
    virtual ~CanvasTarget() = default;
    virtual void MoveTo(int x, int y) = 0;
    virtual void LineTo(int x, int y, const TPen& pen) = 0;
    virtual void Ellipse(const TRect& box, const TPen& pen, const TBrush& brush) = 0;
    virtual void Rectangle(const TRect& box, const TPen& pen, const TBrush& brush) = 0;
    virtual void FillRect(const TRect& box, TColor color) = 0;
    // Text with an opaque background when background is not clNone.
    virtual void TextOut(int x, int y, const std::string& text, const TFont& font, TColor background) = 0;
    virtual void StretchDraw(const TRect& box, const TPicture& picture) = 0;
};

// The drawing surface of a form: pen, brush and font state over a target.
class TCanvas {
public:
    TCanvas();
    TCanvas(const TCanvas&) = delete;
    TCanvas& operator=(const TCanvas&) = delete;

    TPen Pen;
    TBrush Brush;
    TFont Font;

    // The display scale of the surface: a font of another scale given to the canvas (the design's)
    // takes this one, at the same size in points. 0, as made: fonts are drawn as given.
    int PixelsPerInch() const { return ppi_; }
    void SetPixelsPerInch(int ppi);

    void MoveTo(int x, int y);
    void LineTo(int x, int y);
    void Ellipse(int x1, int y1, int x2, int y2);
    void Rectangle(int x1, int y1, int x2, int y2);
    void FillRect(const TRect& rect);  // in the brush colour
    void TextOut(int x, int y, const std::string& text);  // background from the brush unless clear
    void StretchDraw(const TRect& rect, const TPicture& picture);
    int TextWidth(const std::string& text) const;
    int TextHeight(const std::string& text) const;

    // The target drawing goes to; a canvas without one draws nothing.
    void SetTarget(CanvasTarget* target) { target_ = target; }
    CanvasTarget* Target() const { return target_; }

private:
    void FontChanged();
    CanvasTarget* target_ = nullptr;
    int ppi_ = 0;
};

// Colour value of a colour with the system colours resolved.
TColor ColorToRGB(TColor color);
