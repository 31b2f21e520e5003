// The parts of bitmaps that every backend shares: sizes, the pixel cap,
// the colour key and the keyed copy. The pixel store, files and drawing are
// the backend's (linux/CairoBitmap.cpp, win32/GdiplusBitmap.cpp).
#include "CBitmap.h"
#include "CDrawContext.h"
#include "PngHeader.h"
#include "Premultiplied.h"

CBitmap::CBitmap() = default;

CBitmap::CBitmap(CFrame& /*frame*/, CCoord w, CCoord h) : CBitmap(w, h) {}

CBitmap::CBitmap(CCoord w, CCoord h) : surface(newSurface(w, h))
{
    if (surface) {
        width = w;
        height = h;
    }
}

CBitmap::~CBitmap() { release(); }

void CBitmap::release()
{
    dropKeyed();
    if (surface)
        deleteSurface(surface);
    surface = nullptr;
    width = height = 0;
}

void CBitmap::dropKeyed()
{
    if (keyed)
        deleteSurface(keyed);
    keyed = nullptr;
}

bool CBitmap::loadFromPath(const void* path)
{
    if (!path)
        return false;
    const char* file = static_cast<const char*>(path);
    uint32_t w = 0, h = 0;
    if (!pngSize(file, w, h) || (uint64_t)w * h > (uint64_t)kMaxPixels)
        return false;
    void* loaded = loadSurface(file, w, h);
    if (!loaded)
        return false;
    release();
    surface = loaded;
    width = w;
    height = h;
    return true;
}

bool CBitmap::writeToPath(const void* path) const
{
    if (!surface || !path)
        return false;
    return writeSurface(surface, static_cast<const char*>(path));
}

void CBitmap::setTransparentColor(const CColor color)
{
    transparentColor = color;
    hasTransparentColor = true;
    dropKeyed();
}

void CBitmap::setNoAlpha(bool state)
{
    noAlpha = state;
    dropKeyed();
}

uint32_t CBitmap::keyPixel(uint32_t pixel) const
{
    CColor c;
    unpremultiply(pixel, c);
    if (hasTransparentColor && c.alpha != 0 && c.red == transparentColor.red && c.green == transparentColor.green &&
        c.blue == transparentColor.blue)
        return 0;
    if (noAlpha && c.alpha != 0)
        return 0xFF000000u | ((uint32_t)c.red << 16) | ((uint32_t)c.green << 8) | c.blue;
    return pixel;
}

// The store to draw from: the pixels themselves, or a copy with the colour
// key removed (and the alpha made opaque for no-alpha bitmaps); the pixels
// themselves when no copy can be made.
void* CBitmap::drawableSurface()
{
    if (!surface)
        return nullptr;
    if (!hasTransparentColor && !noAlpha)
        return surface;
    if (!keyed)
        keyed = newKeyedSurface();
    return keyed ? keyed : surface;
}

void CBitmap::draw(CDrawContext* context, const CRect& rect, const CPoint& offset)
{
    drawAlphaBlend(context, rect, offset, 255);
}

void CBitmap::drawAlphaBlend(CDrawContext* context, const CRect& rect, const CPoint& offset, unsigned char alpha)
{
    if (!context || rect.isEmpty())
        return;
    void* source = drawableSurface();
    void* target = context->getPlatformContext();
    if (!source || !target)
        return;
    CRect destination = rect;
    destination.offset(context->offset.h, context->offset.v);
    paintSurface(source, target, destination, offset, alpha);
}

bool CBitmap::getPixel(CCoord x, CCoord y, CColor& color) const
{
    uint32_t pixel = 0;
    if (!surface || x < 0 || y < 0 || x >= width || y >= height || !readPixel(surface, x, y, pixel))
        return false;
    unpremultiply(pixel, color);
    return true;
}
