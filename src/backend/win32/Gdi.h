// Drawing with GDI: the cached fonts, brushes and decoded pictures, and canvas targets over a device context.
#pragma once

#include <algorithm>
#include <map>
#include <tuple>

#include "Win32Api.h"

// The GDI objects the program keeps for its lifetime: one per font, colour and picture used.
class GdiCache {
public:
    GdiCache() = default;
    ~GdiCache();
    GdiCache(const GdiCache&) = delete;
    GdiCache& operator=(const GdiCache&) = delete;

    HFONT Font(const TFont& font);
    HBRUSH Brush(TColor color);  // a solid brush of the colour (system colours resolved)
    // The picture decoded once per distinct picture data; null when it cannot be decoded.
    HBITMAP Bitmap(const TPicture& picture);

private:
    using FontKey = std::tuple<std::string, int, unsigned, int>;
    std::map<FontKey, HFONT> fonts_;
    std::map<TColor, HBRUSH> brushes_;
    std::map<size_t, IPicture*> pictures_;  // by a hash of the picture's bytes
};

// A canvas target drawing onto a device context.
class GdiTarget : public CanvasTarget {
public:
    GdiTarget(HDC dc, GdiCache& cache) : dc_(dc), cache_(cache) {}
    void MoveTo(int x, int y) override { pos_ = {x, y}; }
    void LineTo(int x, int y, const TPen& pen) override;
    void Ellipse(const TRect& box, const TPen& pen, const TBrush& brush) override;
    void Rectangle(const TRect& box, const TPen& pen, const TBrush& brush) override;
    void FillRect(const TRect& box, TColor color) override;
    void TextOut(int x, int y, const std::string& text, const TFont& font, TColor background) override;
    void StretchDraw(const TRect& box, const TPicture& picture) override;

    TPoint Position() const { return pos_; }

private:
    template <class F>
    void WithPenAndBrush(const TPen& pen, const TBrush& brush, F draw);
    // A large thin circle outline as a fine polygon: many times faster than GDI's own ellipse.
    bool DrawCircleOutline(const TRect& box, const TPen& pen, const TBrush& brush);

    HDC dc_;
    GdiCache& cache_;
    TPoint pos_;
};

// A canvas target drawing straight onto a window outside painting: a device context per call.
class WindowDcTarget : public CanvasTarget {
public:
    WindowDcTarget(HWND hwnd, GdiCache& cache) : hwnd_(hwnd), cache_(cache) {}
    void MoveTo(int x, int y) override { pos_ = {x, y}; }
    void LineTo(int x, int y, const TPen& pen) override;
    void Ellipse(const TRect& box, const TPen& pen, const TBrush& brush) override;
    void Rectangle(const TRect& box, const TPen& pen, const TBrush& brush) override;
    void FillRect(const TRect& box, TColor color) override;
    void TextOut(int x, int y, const std::string& text, const TFont& font, TColor background) override;
    void StretchDraw(const TRect& box, const TPicture& picture) override;

private:
    template <class F>
    void Draw(F draw);

    HWND hwnd_;
    GdiCache& cache_;
    TPoint pos_;
};

// Paints a window through a memory bitmap copied to the screen in one piece.
template <class F>
void PaintBuffered(HWND hwnd, GdiCache& cache, F paint) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    RECT client;
    GetClientRect(hwnd, &client);
    HDC memory = CreateCompatibleDC(dc);
    HBITMAP bitmap = CreateCompatibleBitmap(dc, std::max<LONG>(client.right, 1), std::max<LONG>(client.bottom, 1));
    HGDIOBJ old = SelectObject(memory, bitmap);
    {
        GdiTarget target(memory, cache);
        paint(memory, target);
    }
    BitBlt(dc, 0, 0, client.right, client.bottom, memory, 0, 0, SRCCOPY);
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
    EndPaint(hwnd, &ps);
}

inline COLORREF ToColorRef(TColor color) { return static_cast<COLORREF>(ColorToRGB(color)); }
