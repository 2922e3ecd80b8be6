// Drawing with GDI: the fonts kept for the controls, decoded pictures kept while a window shows
// them, canvas targets over a device context, and a count of the GDI objects the backend holds.
#pragma once

#include <algorithm>
#include <map>
#include <set>
#include <tuple>

#include "Win32Api.h"

// Every GDI object that the backend makes (fonts, pens, bitmaps, memory device contexts, decoded
// pictures) is counted from its making to its deletion, so that a benchmark can show that windows
// opened and closed leave none behind where the system cannot tell (GetGuiResources is missing
// under some Windows layers). Colours need no objects: they use the device context's own brush.
int LiveGdiObjects();
template <class Handle>
Handle Counted(Handle made);  // made, counted when it is not null
void DeleteCounted(HGDIOBJ object);
void DeleteCountedDc(HDC dc);

// The device context's own brush in that colour, for filling: no object is made.
HBRUSH DcBrush(HDC dc, TColor color);

// A 32-bit bitmap of the size (at least 1 × 1) selected into a memory device context of its own;
// both are deleted with the value.
class MemoryBitmap {
public:
    MemoryBitmap(HDC like, int width, int height);
    ~MemoryBitmap();
    MemoryBitmap(const MemoryBitmap&) = delete;
    MemoryBitmap& operator=(const MemoryBitmap&) = delete;
    HDC Dc() const { return dc_; }
    // Every pixel opaque (GDI drawing leaves the alpha bytes at 0); with keyed, the pixels of the key
    // colour wholly transparent instead (premultiplied: black with alpha 0).
    void SetAlpha(bool keyed, COLORREF key);

private:
    uint32_t* pixels_ = nullptr;  // first: the making of the bitmap sets it
    HDC dc_;
    HBITMAP bitmap_;
    HGDIOBJ old_;
    size_t count_;
};

class GdiCache {
public:
    GdiCache() = default;
    ~GdiCache();
    GdiCache(const GdiCache&) = delete;
    GdiCache& operator=(const GdiCache&) = delete;

    // The font, kept for the program's lifetime: controls hold on to the fonts they are given.
    HFONT Font(const TFont& font);
    // The picture decoded for the top-level window `user`, which keeps it decoded while it shows:
    // once per distinct picture data, null when it cannot be decoded.
    HBITMAP Bitmap(const TPicture& picture, HWND user);
    // The window shows nothing any more (it was hidden or destroyed): the pictures that no other
    // window shows are released.
    void ReleasePictures(HWND user);

private:
    struct Decoded {
        IPicture* picture;
        std::set<HWND> users;
    };
    using FontKey = std::tuple<std::string, int, unsigned, int>;
    std::map<FontKey, HFONT> fonts_;
    std::map<size_t, Decoded> pictures_;  // by a hash of the picture's bytes
};

// A canvas target drawing onto a device context, for the top-level window `user`, which keeps the
// pictures drawn decoded while it shows.
class GdiTarget : public CanvasTarget {
public:
    GdiTarget(HDC dc, GdiCache& cache, HWND user) : dc_(dc), cache_(cache), user_(user) {}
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
    HWND user_;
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

// The top-level window that a window belongs to: the one that keeps pictures decoded for it.
inline HWND TopLevelOf(HWND hwnd) { return GetAncestor(hwnd, GA_ROOT); }

// Paints the part of a window that needs it through a memory bitmap of that part's size, copied to
// the screen in one piece. paint draws in the window's client coordinates; what falls outside the
// part is clipped away.
template <class F>
void PaintBuffered(HWND hwnd, GdiCache& cache, F paint) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    const RECT& part = ps.rcPaint;
    if (part.right > part.left && part.bottom > part.top) {
        const MemoryBitmap memory(dc, part.right - part.left, part.bottom - part.top);
        SetViewportOrgEx(memory.Dc(), -part.left, -part.top, nullptr);
        GdiTarget target(memory.Dc(), cache, TopLevelOf(hwnd));
        paint(memory.Dc(), target);
        SetViewportOrgEx(memory.Dc(), 0, 0, nullptr);
        BitBlt(dc, part.left, part.top, part.right - part.left, part.bottom - part.top, memory.Dc(), 0, 0, SRCCOPY);
    }
    EndPaint(hwnd, &ps);
}

// Paints the part of a window that needs it straight onto the window. For a layered window: the
// system draws it from a copy of its own once painting is done, so a buffer of ours would only be a
// second copy of the window's pixels (33 MB on a 3840 × 2160 screen) and cost its time.
template <class F>
void PaintStraight(HWND hwnd, GdiCache& cache, F paint) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    {
        GdiTarget target(dc, cache, TopLevelOf(hwnd));
        paint(dc, target);
    }
    EndPaint(hwnd, &ps);
}

inline COLORREF ToColorRef(TColor color) { return static_cast<COLORREF>(ColorToRGB(color)); }
