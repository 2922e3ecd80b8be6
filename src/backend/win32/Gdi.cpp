#include "Gdi.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "Late.h"

namespace {

int liveGdiObjects = 0;

// Selects an object into a device context for the lifetime of the guard.
class Selection {
public:
    Selection(HDC dc, HGDIOBJ object) : dc_(dc), old_(SelectObject(dc, object)) {}
    ~Selection() { SelectObject(dc_, old_); }
    Selection(const Selection&) = delete;
    Selection& operator=(const Selection&) = delete;

private:
    HDC dc_;
    HGDIOBJ old_;
};

// The picture decoded by OLE, which holds the bitmap; null when it cannot be decoded.
IPicture* DecodePicture(const std::string& bytes) {
    static const auto streamOn = LateBound<decltype(&CreateStreamOnHGlobal)>(L"ole32.dll", "CreateStreamOnHGlobal");
    static const auto load = LateBound<decltype(&OleLoadPicture)>(L"oleaut32.dll", "OleLoadPicture");
    if (!UseCom() || !streamOn || !load) return nullptr;
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
    if (!memory) return nullptr;
    void* data = GlobalLock(memory);
    std::copy(bytes.begin(), bytes.end(), static_cast<char*>(data));
    GlobalUnlock(memory);
    IStream* stream = nullptr;
    if (FAILED(streamOn(memory, TRUE, &stream))) {
        GlobalFree(memory);
        return nullptr;
    }
    IPicture* picture = nullptr;
    if (FAILED(load(stream, static_cast<LONG>(bytes.size()), FALSE, IID_IPicture, reinterpret_cast<void**>(&picture))))
        picture = nullptr;
    stream->Release();
    return picture;
}

}  // namespace

// ---------------------------------------------------------------- objects

int LiveGdiObjects() { return liveGdiObjects; }

template <class Handle>
Handle Counted(Handle made) {
    if (made) ++liveGdiObjects;
    return made;
}
template HFONT Counted(HFONT);
template HPEN Counted(HPEN);
template HBITMAP Counted(HBITMAP);
template HDC Counted(HDC);

void DeleteCounted(HGDIOBJ object) {
    if (object && DeleteObject(object)) --liveGdiObjects;
}

void DeleteCountedDc(HDC dc) {
    if (dc && DeleteDC(dc)) --liveGdiObjects;
}

HBRUSH DcBrush(HDC dc, TColor color) {
    SetDCBrushColor(dc, ToColorRef(color));
    return static_cast<HBRUSH>(GetStockObject(DC_BRUSH));
}

namespace {

HBITMAP TopDownBitmap(HDC like, int width, int height, uint32_t*& pixels) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(like, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    pixels = static_cast<uint32_t*>(bits);
    return bitmap;
}

}  // namespace

MemoryBitmap::MemoryBitmap(HDC like, int width, int height)
    : dc_(Counted(CreateCompatibleDC(like))),
      bitmap_(Counted(TopDownBitmap(like, std::max(width, 1), std::max(height, 1), pixels_))),
      old_(SelectObject(dc_, bitmap_)),
      count_(pixels_ ? static_cast<size_t>(std::max(width, 1)) * static_cast<size_t>(std::max(height, 1)) : 0) {}

void MemoryBitmap::SetAlpha(bool keyed, COLORREF key) {
    GdiFlush();  // drawing may still be queued
    // A pixel of the bitmap is 0x00RRGGBB; a colour reference is 0x00BBGGRR.
    const uint32_t keyPixel = GetRValue(key) << 16 | GetGValue(key) << 8 | GetBValue(key);
    for (size_t i = 0; i < count_; ++i) {
        const uint32_t rgb = pixels_[i] & 0x00FFFFFFu;
        pixels_[i] = keyed && rgb == keyPixel ? 0 : rgb | 0xFF000000u;
    }
}

MemoryBitmap::~MemoryBitmap() {
    SelectObject(dc_, old_);
    DeleteCounted(bitmap_);
    DeleteCountedDc(dc_);
}

// ---------------------------------------------------------------- cache

GdiCache::~GdiCache() {
    for (auto& [key, font] : fonts_) DeleteCounted(font);
    for (auto& [hash, decoded] : pictures_) {
        if (!decoded.picture) continue;
        decoded.picture->Release();
        --liveGdiObjects;
    }
}

HFONT GdiCache::Font(const TFont& font) {
    const FontKey key{font.Name(), font.Height(), font.Style(), font.Charset()};
    HFONT& cached = fonts_[key];
    if (!cached) {
        const unsigned style = font.Style();
        cached = Counted(CreateFontW(font.Height(), 0, 0, 0, (style & fsBold) ? FW_BOLD : FW_NORMAL,
                                     (style & fsItalic) != 0, (style & fsUnderline) != 0, (style & fsStrikeOut) != 0,
                                     static_cast<DWORD>(font.Charset()), OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                                     DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, Widen(font.Name()).c_str()));
    }
    return cached;
}

HBITMAP GdiCache::Bitmap(const TPicture& picture, HWND user) {
    const std::string& bytes = picture.Data();
    const auto [it, added] = pictures_.emplace(std::hash<std::string>{}(bytes), Decoded{nullptr, {}});
    if (added && (it->second.picture = DecodePicture(bytes))) ++liveGdiObjects;  // the picture's bitmap
    it->second.users.insert(user);
    OLE_HANDLE handle = 0;
    if (!it->second.picture || FAILED(it->second.picture->get_Handle(&handle))) return nullptr;
    return reinterpret_cast<HBITMAP>(static_cast<uintptr_t>(handle));
}

void GdiCache::ReleasePictures(HWND user) {
    for (auto it = pictures_.begin(); it != pictures_.end();) {
        it->second.users.erase(user);
        if (!it->second.users.empty()) {
            ++it;
            continue;
        }
        if (it->second.picture) {
            it->second.picture->Release();
            --liveGdiObjects;
        }
        it = pictures_.erase(it);
    }
}

// ---------------------------------------------------------------- device context target

// A plain pen one pixel wide is the device context's own, in the pen's colour; other pens are made
// for the drawing and deleted after it.
template <class F>
void GdiTarget::WithPenAndBrush(const TPen& pen, const TBrush& brush, F draw) {
    const bool plain = pen.Style == TPenStyle::Solid && pen.Width == 1;
    HPEN made = nullptr;
    if (plain)
        SetDCPenColor(dc_, ToColorRef(pen.Color));
    else
        made = Counted(CreatePen(pen.Style == TPenStyle::InsideFrame ? PS_INSIDEFRAME : PS_SOLID, pen.Width,
                                 ToColorRef(pen.Color)));
    HGDIOBJ hbrush = brush.Style == TBrushStyle::Clear ? GetStockObject(HOLLOW_BRUSH) : DcBrush(dc_, brush.Color);
    {
        Selection penSelection(dc_, plain ? GetStockObject(DC_PEN) : made);
        Selection brushSelection(dc_, hbrush);
        draw();
    }
    DeleteCounted(made);
}

void GdiTarget::LineTo(int x, int y, const TPen& pen) {
    WithPenAndBrush(pen, TBrush{clNone, TBrushStyle::Clear}, [&] {
        MoveToEx(dc_, pos_.x, pos_.y, nullptr);
        ::LineTo(dc_, x, y);
    });
    pos_ = {x, y};
}

void GdiTarget::Ellipse(const TRect& box, const TPen& pen, const TBrush& brush) {
    if (DrawCircleOutline(box, pen, brush)) return;
    WithPenAndBrush(pen, brush, [&] { ::Ellipse(dc_, box.left, box.top, box.right, box.bottom); });
}

bool GdiTarget::DrawCircleOutline(const TRect& box, const TPen& pen, const TBrush& brush) {
    constexpr int SmallRadius = 24;  // below this GDI's ellipse is quick and exact
    constexpr double Sagitta = 0.25;  // the most an edge of the polygon strays from the circle, in pixels
    if (brush.Style != TBrushStyle::Clear || pen.Width != 1 || box.Width() != box.Height() ||
        box.Width() < 2 * SmallRadius)
        return false;
    // The circle inside the box, whose right and bottom edges GDI leaves out.
    const double radius = (box.Width() - 1) / 2.0;
    const double cx = box.left + radius, cy = box.top + radius;
    // A circle whose outline misses the part being painted (a ripple around it or beyond it, when
    // only a label changed) costs nothing.
    RECT clip;
    if (GetClipBox(dc_, &clip) == NULLREGION) return true;
    const double nearX = std::max({clip.left - cx, 0.0, cx - clip.right});
    const double nearY = std::max({clip.top - cy, 0.0, cy - clip.bottom});
    const double farX = std::max(std::abs(cx - clip.left), std::abs(cx - clip.right));
    const double farY = std::max(std::abs(cy - clip.top), std::abs(cy - clip.bottom));
    if (radius + 1 < std::hypot(nearX, nearY) || radius - 1 > std::hypot(farX, farY)) return true;
    const double edge = std::sqrt(8 * radius * Sagitta);
    const int segments = static_cast<int>(2 * 3.141592653589793 * radius / edge) + 1;
    std::vector<POINT> points(static_cast<size_t>(segments) + 1);
    for (int i = 0; i <= segments; ++i) {
        const double angle = 2 * 3.141592653589793 * i / segments;
        points[static_cast<size_t>(i)] = {static_cast<LONG>(std::lround(cx + radius * std::cos(angle))),
                                          static_cast<LONG>(std::lround(cy + radius * std::sin(angle)))};
    }
    WithPenAndBrush(pen, brush, [&] { ::Polyline(dc_, points.data(), static_cast<int>(points.size())); });
    return true;
}

void GdiTarget::Rectangle(const TRect& box, const TPen& pen, const TBrush& brush) {
    WithPenAndBrush(pen, brush, [&] { ::Rectangle(dc_, box.left, box.top, box.right, box.bottom); });
}

void GdiTarget::FillRect(const TRect& box, TColor color) {
    const RECT r{box.left, box.top, box.right, box.bottom};
    ::FillRect(dc_, &r, DcBrush(dc_, color));
}

void GdiTarget::TextOut(int x, int y, const std::string& text, const TFont& font, TColor background) {
    Selection fontSelection(dc_, cache_.Font(font));
    SetTextColor(dc_, ToColorRef(font.Color()));
    if (background == clNone) {
        SetBkMode(dc_, TRANSPARENT);
    } else {
        SetBkMode(dc_, OPAQUE);
        SetBkColor(dc_, ToColorRef(background));
    }
    const std::wstring wide = Widen(text);
    TextOutW(dc_, x, y, wide.c_str(), static_cast<int>(wide.size()));
}

void GdiTarget::StretchDraw(const TRect& box, const TPicture& picture) {
    const RECT place{box.left, box.top, box.right, box.bottom};
    if (!RectVisible(dc_, &place)) return;  // outside the part being painted: not even decoded
    HBITMAP bitmap = cache_.Bitmap(picture, user_);
    if (!bitmap) return;
    BITMAP info{};
    GetObjectW(bitmap, sizeof(info), &info);
    HDC source = Counted(CreateCompatibleDC(dc_));
    {
        Selection bitmapSelection(source, bitmap);
        SetStretchBltMode(dc_, HALFTONE);
        SetBrushOrgEx(dc_, 0, 0, nullptr);
        StretchBlt(dc_, box.left, box.top, box.Width(), box.Height(), source, 0, 0, info.bmWidth, info.bmHeight, SRCCOPY);
    }
    DeleteCountedDc(source);
}

// ---------------------------------------------------------------- window target

template <class F>
void WindowDcTarget::Draw(F draw) {
    HDC dc = GetDC(hwnd_);
    GdiTarget target(dc, cache_, TopLevelOf(hwnd_));
    target.MoveTo(pos_.x, pos_.y);
    draw(target);
    pos_ = target.Position();
    ReleaseDC(hwnd_, dc);
}

void WindowDcTarget::LineTo(int x, int y, const TPen& pen) {
    Draw([&](GdiTarget& t) { t.LineTo(x, y, pen); });
}

void WindowDcTarget::Ellipse(const TRect& box, const TPen& pen, const TBrush& brush) {
    Draw([&](GdiTarget& t) { t.Ellipse(box, pen, brush); });
}

void WindowDcTarget::Rectangle(const TRect& box, const TPen& pen, const TBrush& brush) {
    Draw([&](GdiTarget& t) { t.Rectangle(box, pen, brush); });
}

void WindowDcTarget::FillRect(const TRect& box, TColor color) {
    Draw([&](GdiTarget& t) { t.FillRect(box, color); });
}

void WindowDcTarget::TextOut(int x, int y, const std::string& text, const TFont& font, TColor background) {
    Draw([&](GdiTarget& t) { t.TextOut(x, y, text, font, background); });
}

void WindowDcTarget::StretchDraw(const TRect& box, const TPicture& picture) {
    Draw([&](GdiTarget& t) { t.StretchDraw(box, picture); });
}
