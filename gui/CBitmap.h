// A picture in memory: loaded from a PNG file (with its alpha channel) or
// made empty for drawing into. Drawing composites it with its alpha; a
// transparent colour key makes every pixel of exactly that colour invisible,
// and the no-alpha setting treats the file's alpha as opaque.
#pragma once

#include "CBaseObject.h"
#include "CColor.h"
#include "CGeometry.h"

#include <cstdint>

class CDrawContext;
class CFrame;

class CBitmap : public CBaseObject {
public:
    CBitmap();                                        // empty, 0 x 0, to be loaded
    CBitmap(CFrame& frame, CCoord width, CCoord height); // transparent pixels
    CBitmap(CCoord width, CCoord height);
    ~CBitmap() override;

    // Loads a PNG file; on Linux the argument is a zero-terminated path.
    // Returns false and leaves the bitmap empty when the file cannot be read,
    // and, before anything is decoded, when its header gives more than
    // kMaxPixels pixels (64 MiB once decoded).
    bool loadFromPath(const void* path);
    static constexpr long kMaxPixels = 16L * 1024 * 1024;
    // Writes the bitmap to a PNG file (zero-terminated path); false when it
    // is empty or the file cannot be written.
    bool writeToPath(const void* path) const;
    bool isLoaded() const { return surface != nullptr; }

    CCoord getWidth() const { return width; }
    CCoord getHeight() const { return height; }

    // Draws the part of the bitmap that starts at offset into rect.
    void draw(CDrawContext* context, const CRect& rect, const CPoint& offset = CPoint(0, 0));
    void drawTransparent(CDrawContext* context, const CRect& rect, const CPoint& offset = CPoint(0, 0))
    {
        draw(context, rect, offset);
    }
    void drawAlphaBlend(CDrawContext* context, const CRect& rect, const CPoint& offset = CPoint(0, 0),
                        unsigned char alpha = 128);

    void setTransparentColor(const CColor color);
    CColor getTransparentColor() const { return transparentColor; }
    void setNoAlpha(bool state);
    bool getNoAlpha() const { return noAlpha; }

    // The pixel at (x, y), not premultiplied; false outside the bitmap.
    bool getPixel(CCoord x, CCoord y, CColor& color) const;

    // Backend access (the cairo image surface, the GDI+ bitmap).
    void* getPlatformSurface() const { return surface; }

private:
    // What a bitmap asks of its backend (linux/CairoBitmap.cpp,
    // win32/GdiplusBitmap.cpp): a store of 32-bit premultiplied ARGB pixels.
    // A store of width x height transparent pixels; null when none can be
    // made.
    static void* newSurface(CCoord width, CCoord height);
    // The PNG file at path, whose header gave width x height, decoded into
    // a new store; null when it cannot be read or decodes to another size.
    static void* loadSurface(const char* path, uint32_t width, uint32_t height);
    static bool writeSurface(void* surface, const char* path);
    static void deleteSurface(void* surface);
    // The premultiplied pixel at (x, y), a place inside the store; false
    // when it cannot be read.
    static bool readPixel(void* surface, CCoord x, CCoord y, uint32_t& pixel);
    // A copy of the pixels with keyPixel applied to each; null when none
    // can be made.
    void* newKeyedSurface() const;
    // Draws the part of source that starts at offset into destination
    // (pixels of the platform context, the context's offset added).
    void paintSurface(void* source, void* context, const CRect& destination, const CPoint& offset,
                      unsigned char alpha) const;

    // A premultiplied pixel as drawn: none for the colour key, opaque for
    // no-alpha bitmaps.
    uint32_t keyPixel(uint32_t pixel) const;
    void* drawableSurface();
    // The pixels changed, or how they are keyed: the keyed copy is made
    // again on the next draw.
    void dropKeyed();
    void release();

    void* surface = nullptr; // as loaded or drawn into
    void* keyed = nullptr;   // with the colour key and no-alpha applied, made on first draw
    CCoord width = 0;
    CCoord height = 0;
    CColor transparentColor = {0, 0, 0, 0};
    bool hasTransparentColor = false;
    bool noAlpha = false;
    friend class CDrawContext;
};

// Sets a bitmap member that holds its own reference: the new bitmap is
// remembered, the old one forgotten.
inline void setBitmapReference(CBitmap*& member, CBitmap* bitmap)
{
    if (bitmap)
        bitmap->remember();
    if (member)
        member->forget();
    member = bitmap;
}

// A bitmap member with a reference of its own, copied with a reference.
class CBitmapRef {
public:
    CBitmapRef(CBitmap* bitmap = nullptr) { set(bitmap); }
    CBitmapRef(const CBitmapRef& other) { set(other.bitmap); }
    CBitmapRef& operator=(const CBitmapRef& other)
    {
        set(other.bitmap);
        return *this;
    }
    ~CBitmapRef() { set(nullptr); }
    void set(CBitmap* b) { setBitmapReference(bitmap, b); }
    CBitmap* get() const { return bitmap; }
    operator CBitmap*() const { return bitmap; }
    CBitmap* operator->() const { return bitmap; }

private:
    CBitmap* bitmap = nullptr;
};
