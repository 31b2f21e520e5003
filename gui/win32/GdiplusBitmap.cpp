// Bitmaps as GDI+ bitmaps of 32-bit premultiplied ARGB, the same pixel
// format whatever the file held.
#include "CBitmap.h"
#include "CDrawContext.h"
#include "Premultiplied.h"
#include "Gdiplus.h"
#include "PngHeader.h"

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

using namespace Gdiplus;

namespace {
Bitmap* B(void* p) { return static_cast<Bitmap*>(p); }

Bitmap* newBitmap(CCoord width, CCoord height)
{
    if (width <= 0 || height <= 0 || !GdiplusSession::start())
        return nullptr;
    Bitmap* b = new Bitmap((INT)width, (INT)height, PixelFormat32bppPARGB);
    if (b->GetLastStatus() != Ok) {
        delete b;
        return nullptr;
    }
    // New GDI+ bitmaps are transparent black already; cleared to be sure.
    Graphics g(b);
    g.Clear(Color(0, 0, 0, 0));
    return b;
}

// The premultiplied pixels of a bitmap, row after row (width x height).
bool readPixels(Bitmap* b, std::vector<uint32_t>& pixels)
{
    const UINT w = b->GetWidth(), h = b->GetHeight();
    Rect all(0, 0, (INT)w, (INT)h);
    BitmapData data;
    if (b->LockBits(&all, ImageLockModeRead, PixelFormat32bppPARGB, &data) != Ok)
        return false;
    pixels.resize((size_t)w * h);
    for (UINT y = 0; y < h; ++y)
        memcpy(&pixels[(size_t)y * w], static_cast<const unsigned char*>(data.Scan0) + (ptrdiff_t)y * data.Stride,
               (size_t)w * 4);
    b->UnlockBits(&data);
    return true;
}

Bitmap* bitmapOfPixels(UINT w, UINT h, const std::vector<uint32_t>& pixels)
{
    Bitmap* b = newBitmap(w, h);
    if (!b)
        return nullptr;
    Rect all(0, 0, (INT)w, (INT)h);
    BitmapData data;
    if (b->LockBits(&all, ImageLockModeWrite, PixelFormat32bppPARGB, &data) != Ok) {
        delete b;
        return nullptr;
    }
    for (UINT y = 0; y < h; ++y)
        memcpy(static_cast<unsigned char*>(data.Scan0) + (ptrdiff_t)y * data.Stride, &pixels[(size_t)y * w],
               (size_t)w * 4);
    b->UnlockBits(&data);
    return b;
}

bool pngEncoder(CLSID& clsid)
{
    UINT count = 0, bytes = 0;
    if (GetImageEncodersSize(&count, &bytes) != Ok || bytes == 0)
        return false;
    std::vector<unsigned char> storage(bytes);
    ImageCodecInfo* codecs = reinterpret_cast<ImageCodecInfo*>(storage.data());
    if (GetImageEncoders(count, bytes, codecs) != Ok)
        return false;
    for (UINT i = 0; i < count; ++i)
        if (codecs[i].MimeType && wcscmp(codecs[i].MimeType, L"image/png") == 0) {
            clsid = codecs[i].Clsid;
            return true;
        }
    return false;
}
} // namespace

CBitmap::CBitmap(CCoord w, CCoord h)
{
    surface = newBitmap(w, h);
    if (surface) {
        width = w;
        height = h;
    }
}

void CBitmap::release()
{
    delete B(keyed);
    delete B(surface);
    keyed = surface = nullptr;
    width = height = 0;
}

bool CBitmap::loadFromPath(const void* path)
{
    if (!path || !GdiplusSession::start())
        return false;
    uint32_t w = 0, h = 0;
    if (!pngSize(static_cast<const char*>(path), w, h) || (uint64_t)w * h > (uint64_t)kMaxPixels)
        return false;
    // Read into a bitmap of our own format: the file is let go at once, and
    // a resolution stored in the file changes nothing.
    std::vector<uint32_t> pixels;
    {
        Bitmap file(widen(static_cast<const char*>(path)).c_str());
        if (file.GetLastStatus() != Ok || file.GetWidth() != w || file.GetHeight() != h || !readPixels(&file, pixels))
            return false;
    }
    Bitmap* b = bitmapOfPixels(w, h, pixels);
    if (!b)
        return false;
    release();
    surface = b;
    width = w;
    height = h;
    return true;
}

bool CBitmap::writeToPath(const void* path) const
{
    CLSID png;
    if (!surface || !path || !pngEncoder(png))
        return false;
    return B(surface)->Save(widen(static_cast<const char*>(path)).c_str(), &png, nullptr) == Ok;
}

void CBitmap::setTransparentColor(const CColor color)
{
    transparentColor = color;
    hasTransparentColor = true;
    delete B(keyed);
    keyed = nullptr;
}

void CBitmap::setNoAlpha(bool state)
{
    noAlpha = state;
    delete B(keyed);
    keyed = nullptr;
}

// The bitmap to draw from: the pixels themselves, or a copy with the
// colour key removed (and the alpha made opaque for no-alpha bitmaps).
void* CBitmap::drawableSurface()
{
    if (!surface)
        return nullptr;
    if (!hasTransparentColor && !noAlpha)
        return surface;
    if (keyed)
        return keyed;
    std::vector<uint32_t> pixels;
    if (!readPixels(B(surface), pixels))
        return surface;
    for (uint32_t& px : pixels) {
        CColor c;
        unpremultiply(px, c);
        if (hasTransparentColor && c.alpha != 0 && c.red == transparentColor.red && c.green == transparentColor.green
            && c.blue == transparentColor.blue)
            px = 0;
        else if (noAlpha && c.alpha != 0)
            px = 0xFF000000u | ((uint32_t)c.red << 16) | ((uint32_t)c.green << 8) | c.blue;
    }
    keyed = bitmapOfPixels((UINT)width, (UINT)height, pixels);
    return keyed ? keyed : surface;
}

void CBitmap::drawAlphaBlend(CDrawContext* context, const CRect& rect, const CPoint& offset, unsigned char alpha)
{
    if (!context || rect.isEmpty())
        return;
    Bitmap* source = B(drawableSurface());
    Graphics* g = static_cast<Graphics*>(context->getPlatformContext());
    if (!source || !g)
        return;
    // Only the part of rect that the bitmap covers is drawn: GDI+ would
    // smear the edge pixels over the rest.
    CCoord sx = offset.h, sy = offset.v;
    CCoord dx = rect.left + context->offset.h, dy = rect.top + context->offset.v;
    CCoord w = rect.width(), h = rect.height();
    if (sx < 0) {
        dx -= sx;
        w += sx;
        sx = 0;
    }
    if (sy < 0) {
        dy -= sy;
        h += sy;
        sy = 0;
    }
    w = std::min(w, width - sx);
    h = std::min(h, height - sy);
    if (w <= 0 || h <= 0)
        return;
    ImageAttributes attributes;
    ColorMatrix fade = {{{1, 0, 0, 0, 0}, {0, 1, 0, 0, 0}, {0, 0, 1, 0, 0}, {0, 0, 0, alpha / 255.f, 0}, {0, 0, 0, 0, 1}}};
    if (alpha != 255)
        attributes.SetColorMatrix(&fade);
    const CompositingMode mode = g->GetCompositingMode();
    g->SetCompositingMode(CompositingModeSourceOver);
    g->SetInterpolationMode(InterpolationModeNearestNeighbor);
    g->DrawImage(source, Rect((INT)dx, (INT)dy, (INT)w, (INT)h), (INT)sx, (INT)sy, (INT)w, (INT)h, UnitPixel,
                 alpha != 255 ? &attributes : nullptr);
    g->SetCompositingMode(mode);
}

bool CBitmap::getPixel(CCoord x, CCoord y, CColor& color) const
{
    if (!surface || x < 0 || y < 0 || x >= width || y >= height)
        return false;
    Rect one((INT)x, (INT)y, 1, 1);
    BitmapData data;
    if (B(surface)->LockBits(&one, ImageLockModeRead, PixelFormat32bppPARGB, &data) != Ok)
        return false;
    const uint32_t px = *static_cast<const uint32_t*>(data.Scan0);
    B(surface)->UnlockBits(&data);
    unpremultiply(px, color);
    return true;
}
