// Bitmaps as GDI+ bitmaps of 32-bit premultiplied ARGB, the same pixel
// format whatever the file held.
#include "CBitmap.h"
#include "CoveredPart.h"
#include "Gdiplus.h"

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

using namespace Gdiplus;

namespace {
// Surfaces travel through the kit as void*, and the cast back is unchecked, so a pointer given
// here must have come from a Bitmap*.
Bitmap* B(void* p) { return static_cast<Bitmap*>(p); }

Bitmap* newBitmap(CCoord width, CCoord height)
{
    // The session has to be running before a GDI+ object is built, so the check comes ahead of the
    // constructor. An empty size also gives null.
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
    // LockBits converts to the format asked for, so a bitmap stored in another format, as one
    // opened from a file may be, still arrives as premultiplied 32-bit pixels. When the lock
    // fails, the vector is left untouched.
    const UINT w = b->GetWidth(), h = b->GetHeight();
    Rect all(0, 0, (INT)w, (INT)h);
    BitmapData data;
    if (b->LockBits(&all, ImageLockModeRead, PixelFormat32bppPARGB, &data) != Ok)
        return false;
    pixels.resize((size_t)w * h);
    // Copied row by row because Stride is the distance between rows in bytes: it may exceed w * 4
    // and is negative for a bottom-up bitmap, hence the signed offset.
    for (UINT y = 0; y < h; ++y)
        memcpy(&pixels[(size_t)y * w], static_cast<const unsigned char*>(data.Scan0) + (ptrdiff_t)y * data.Stride,
               (size_t)w * 4);
    b->UnlockBits(&data);
    return true;
}

Bitmap* bitmapOfPixels(UINT w, UINT h, const std::vector<uint32_t>& pixels)
{
    // The pixels must hold at least w * h entries in the layout readPixels produces. The caller
    // owns the result.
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
    // The buffer is sized in bytes, not as count records, because GDI+ puts the strings that
    // MimeType points to behind the array. It must therefore outlive the search below.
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

void* CBitmap::newSurface(CCoord width, CCoord height) { return newBitmap(width, height); }

// The cast matters: deleting through void* would not run the Bitmap destructor. A null surface is
// harmless.
void CBitmap::deleteSurface(void* surface) { delete B(surface); }

void* CBitmap::loadSurface(const char* path, uint32_t width, uint32_t height)
{
    if (!GdiplusSession::start())
        return nullptr;
    // Read into a bitmap of our own format: the file is let go at once, and
    // a resolution stored in the file changes nothing.
    std::vector<uint32_t> pixels;
    {
        // GDI+ keeps the file open while this object lives, so the inner block ends before the
        // copy is built.
        Bitmap file(widen(path).c_str());
        // The size must match exactly, since the copy below takes its row length and row count
        // from width and height, not from the file.
        if (file.GetLastStatus() != Ok || file.GetWidth() != width || file.GetHeight() != height ||
            !readPixels(&file, pixels))
            return nullptr;
    }
    return bitmapOfPixels(width, height, pixels);
}

bool CBitmap::writeSurface(void* surface, const char* path)
{
    CLSID png;
    if (!pngEncoder(png))
        return false;
    return B(surface)->Save(widen(path).c_str(), &png, nullptr) == Ok;
}

void* CBitmap::newKeyedSurface() const
{
    std::vector<uint32_t> pixels;
    if (!readPixels(B(surface), pixels))
        return nullptr;
    // Only the copied pixels are changed; the bitmap's own surface stays as it was.
    for (uint32_t& px : pixels)
        px = keyPixel(px);
    return bitmapOfPixels((UINT)width, (UINT)height, pixels);
}

void CBitmap::paintSurface(void* source, void* context, const CRect& destination, const CPoint& offset,
                           unsigned char alpha) const
{
    Graphics* g = static_cast<Graphics*>(context);
    CRect part = destination;
    CPoint from = offset;
    if (!coveredPart(width, height, part, from))
        return;
    const CCoord sx = from.h, sy = from.v, dx = part.left, dy = part.top, w = part.width(), h = part.height();
    ImageAttributes attributes;
    // Scales alpha alone: with alpha 128 the factor is about 0.5, so a pixel of alpha 200 is drawn
    // with about 100. At 255 the matrix is skipped.
    ColorMatrix fade = {{{1, 0, 0, 0, 0}, {0, 1, 0, 0, 0}, {0, 0, 1, 0, 0}, {0, 0, 0, alpha / 255.f, 0}, {0, 0, 0, 0, 1}}};
    if (alpha != 255)
        attributes.SetColorMatrix(&fade);
    const CompositingMode mode = g->GetCompositingMode();
    g->SetCompositingMode(CompositingModeSourceOver);
    g->SetInterpolationMode(InterpolationModeNearestNeighbor);
    // Source and destination share w and h, so pixels are copied one to one, without scaling.
    g->DrawImage(B(source), Rect((INT)dx, (INT)dy, (INT)w, (INT)h), (INT)sx, (INT)sy, (INT)w, (INT)h, UnitPixel,
                 alpha != 255 ? &attributes : nullptr);
    g->SetCompositingMode(mode);
}

bool CBitmap::readPixel(void* surface, CCoord x, CCoord y, uint32_t& pixel)
{
    Rect one((INT)x, (INT)y, 1, 1);
    BitmapData data;
    if (B(surface)->LockBits(&one, ImageLockModeRead, PixelFormat32bppPARGB, &data) != Ok)
        return false;
    // Scan0 points at the first pixel of the locked rectangle, which is already (x, y), so no
    // offset is added.
    pixel = *static_cast<const uint32_t*>(data.Scan0);
    B(surface)->UnlockBits(&data);
    return true;
}
