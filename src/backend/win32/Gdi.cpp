#include "Gdi.h"

#include <cmath>
#include <vector>

#include <functional>

namespace {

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

IPicture* DecodePicture(const std::string& bytes) {
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
    if (!memory) return nullptr;
    void* data = GlobalLock(memory);
    std::copy(bytes.begin(), bytes.end(), static_cast<char*>(data));
    GlobalUnlock(memory);
    IStream* stream = nullptr;
    if (FAILED(CreateStreamOnHGlobal(memory, TRUE, &stream))) {
        GlobalFree(memory);
        return nullptr;
    }
    IPicture* picture = nullptr;
    if (FAILED(OleLoadPicture(stream, static_cast<LONG>(bytes.size()), FALSE, IID_IPicture,
                              reinterpret_cast<void**>(&picture))))
        picture = nullptr;
    stream->Release();
    return picture;
}

}  // namespace

// ---------------------------------------------------------------- cache

GdiCache::~GdiCache() {
    for (auto& [key, font] : fonts_) DeleteObject(font);
    for (auto& [color, brush] : brushes_) DeleteObject(brush);
    for (auto& [hash, picture] : pictures_)
        if (picture) picture->Release();
}

HFONT GdiCache::Font(const TFont& font) {
    const FontKey key{font.Name(), font.Height(), font.Style(), font.Charset()};
    HFONT& cached = fonts_[key];
    if (!cached) {
        const unsigned style = font.Style();
        cached = CreateFontW(font.Height(), 0, 0, 0, (style & fsBold) ? FW_BOLD : FW_NORMAL, (style & fsItalic) != 0,
                             (style & fsUnderline) != 0, (style & fsStrikeOut) != 0, static_cast<DWORD>(font.Charset()),
                             OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE,
                             Widen(font.Name()).c_str());
    }
    return cached;
}

HBRUSH GdiCache::Brush(TColor color) {
    HBRUSH& cached = brushes_[ColorToRGB(color)];
    if (!cached) cached = CreateSolidBrush(ToColorRef(color));
    return cached;
}

HBITMAP GdiCache::Bitmap(const TPicture& picture) {
    const std::string& bytes = picture.Data();
    const auto [it, added] = pictures_.emplace(std::hash<std::string>{}(bytes), nullptr);
    if (added) it->second = DecodePicture(bytes);
    OLE_HANDLE handle = 0;
    if (!it->second || FAILED(it->second->get_Handle(&handle))) return nullptr;
    return reinterpret_cast<HBITMAP>(static_cast<uintptr_t>(handle));
}

// ---------------------------------------------------------------- device context target

template <class F>
void GdiTarget::WithPenAndBrush(const TPen& pen, const TBrush& brush, F draw) {
    HPEN hpen = CreatePen(pen.Style == TPenStyle::InsideFrame ? PS_INSIDEFRAME : PS_SOLID, pen.Width, ToColorRef(pen.Color));
    HGDIOBJ hbrush = brush.Style == TBrushStyle::Clear ? GetStockObject(HOLLOW_BRUSH) : cache_.Brush(brush.Color);
    {
        Selection penSelection(dc_, hpen);
        Selection brushSelection(dc_, hbrush);
        draw();
    }
    DeleteObject(hpen);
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
    ::FillRect(dc_, &r, cache_.Brush(color));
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
    HBITMAP bitmap = cache_.Bitmap(picture);
    if (!bitmap) return;
    BITMAP info{};
    GetObjectW(bitmap, sizeof(info), &info);
    HDC source = CreateCompatibleDC(dc_);
    {
        Selection bitmapSelection(source, bitmap);
        SetStretchBltMode(dc_, HALFTONE);
        SetBrushOrgEx(dc_, 0, 0, nullptr);
        StretchBlt(dc_, box.left, box.top, box.Width(), box.Height(), source, 0, 0, info.bmWidth, info.bmHeight, SRCCOPY);
    }
    DeleteDC(source);
}

// ---------------------------------------------------------------- window target

template <class F>
void WindowDcTarget::Draw(F draw) {
    HDC dc = GetDC(hwnd_);
    GdiTarget target(dc, cache_);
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
