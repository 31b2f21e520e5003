// Shared helpers of the kit's tests: bitmaps made here (written as PNG files
// and loaded back), a recording view, and a leak check.
#pragma once

#include "AudioEffectX.h"
#include "vstgui.h"

#include <gtest/gtest.h>

#if defined(_WIN32)
#include "win32/Gdiplus.h"
#elif defined(TESSARINE_COCOA_KIT)
#include "cocoa/CocoaSurface.h"
#else
#include <cairo.h>
#endif
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace guitest {

// A PNG file of w x h pixels whose colour comes from paint(x, y); loaded
// into a new bitmap (the caller forgets it).
#if defined(_WIN32)
inline CBitmap* makeBitmap(int w, int h, const std::function<CColor(int, int)>& paint)
{
    // The pixels go straight into a GDI+ bitmap, which the kit writes as
    // PNG and loads back.
    CBitmap source(w, h);
    Gdiplus::Bitmap* bitmap = static_cast<Gdiplus::Bitmap*>(source.getPlatformSurface());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            CColor c = paint(x, y);
            bitmap->SetPixel(x, y, Gdiplus::Color(c.alpha, c.red, c.green, c.blue));
        }
    char folder[MAX_PATH], path[MAX_PATH];
    GetTempPathA(MAX_PATH, folder);
    GetTempFileNameA(folder, "tgu", 0, path);
    EXPECT_TRUE(source.writeToPath(path));
    CBitmap* b = new CBitmap();
    EXPECT_TRUE(b->loadFromPath(path));
    DeleteFileA(path);
    return b;
}
#elif defined(TESSARINE_COCOA_KIT)
inline CBitmap* makeBitmap(int w, int h, const std::function<CColor(int, int)>& paint)
{
    // The pixels go straight into the Cocoa backend's pixel store, which
    // the kit writes as PNG and loads back.
    CBitmap source(w, h);
    CocoaSurface* surface = static_cast<CocoaSurface*>(source.getPlatformSurface());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            CColor c = paint(x, y);
            uint32_t a = c.alpha;
            surface->setArgbAt(x, y, (a << 24) | ((c.red * a / 255) << 16) | ((c.green * a / 255) << 8) |
                                         (c.blue * a / 255));
        }
    char path[] = "/tmp/tessarine-gui-XXXXXX";
    int fd = mkstemp(path);
    close(fd);
    EXPECT_TRUE(source.writeToPath(path));
    CBitmap* b = new CBitmap();
    EXPECT_TRUE(b->loadFromPath(path));
    unlink(path);
    return b;
}
#else
inline CBitmap* makeBitmap(int w, int h, const std::function<CColor(int, int)>& paint)
{
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    unsigned char* data = cairo_image_surface_get_data(s);
    const int stride = cairo_image_surface_get_stride(s);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            CColor c = paint(x, y);
            uint32_t a = c.alpha;
            uint32_t px = (a << 24) | ((c.red * a / 255) << 16) | ((c.green * a / 255) << 8) | (c.blue * a / 255);
            reinterpret_cast<uint32_t*>(data + y * stride)[x] = px;
        }
    cairo_surface_mark_dirty(s);
    char path[] = "/tmp/tessarine-gui-XXXXXX";
    int fd = mkstemp(path);
    close(fd);
    cairo_surface_write_to_png(s, path);
    cairo_surface_destroy(s);
    CBitmap* b = new CBitmap();
    EXPECT_TRUE(b->loadFromPath(path));
    unlink(path);
    return b;
}
#endif

inline CBitmap* solidBitmap(int w, int h, CColor c)
{
    return makeBitmap(w, h, [c](int, int) { return c; });
}

// A vertical strip of n images of w x h, image i filled with colours[i].
inline CBitmap* stripBitmap(int w, int h, const std::vector<CColor>& colours)
{
    return makeBitmap(w, h * (int)colours.size(), [&](int, int y) { return colours[(size_t)(y / h)]; });
}

inline CColor pixel(CFrame* frame, CCoord x, CCoord y)
{
    CColor c{0, 0, 0, 0};
    frame->getPixel(x, y, c);
    return c;
}

inline bool same(CColor a, CColor b, int tolerance = 2)
{
    return std::abs(a.red - b.red) <= tolerance && std::abs(a.green - b.green) <= tolerance &&
           std::abs(a.blue - b.blue) <= tolerance && std::abs(a.alpha - b.alpha) <= tolerance;
}

inline ::testing::AssertionResult colorIs(CColor a, CColor e)
{
    if (same(a, e))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got " << int(a.red) << "," << int(a.green) << "," << int(a.blue) << ","
                                         << int(a.alpha) << " want " << int(e.red) << "," << int(e.green) << ","
                                         << int(e.blue) << "," << int(e.alpha);
}

#define EXPECT_COLOR(actual, expected) EXPECT_TRUE(guitest::colorIs((actual), (expected)))

// A view that fills itself with a colour and records what reaches it.
class RecordingView : public CView {
public:
    RecordingView(const CRect& r, CColor colour, std::vector<std::string>* log, const char* name,
                  CMouseEventResult answer = kMouseEventHandled)
        : CView(r), colour(colour), log(log), name(name), answer(answer)
    {
    }
    void draw(CDrawContext* c) override
    {
        ++draws;
        c->setFillColor(colour);
        // Paints more than its own rectangle: the frame must clip it.
        CRect big = size;
        big.inset(-5, -5);
        c->fillRect(big);
        setDirty(false);
    }
    CMouseEventResult onMouseDown(CPoint& where, const long& buttons) override
    {
        record("down", where, buttons);
        if (onDown)
            onDown(this);
        return answer;
    }
    CMouseEventResult onMouseUp(CPoint& where, const long& buttons) override
    {
        record("up", where, buttons);
        return kMouseEventHandled;
    }
    CMouseEventResult onMouseMoved(CPoint& where, const long& buttons) override
    {
        record("moved", where, buttons);
        return kMouseEventHandled;
    }
    long onKeyDown(VstKeyCode& key) override
    {
        if (log)
            log->push_back(std::string(name) + ":key " + std::to_string(key.character));
        return 1;
    }
    void record(const char* what, const CPoint&, long)
    {
        if (log)
            log->push_back(std::string(name) + ":" + what);
    }

    CColor colour;
    std::vector<std::string>* log;
    const char* name;
    CMouseEventResult answer;
    int draws = 0;
    std::function<void(RecordingView*)> onDown;
};

// Counts kit objects alive around a scenario.
class LeakCheck {
public:
    LeakCheck() : before(CBaseObject::getLiveObjectCount()) {}
    ~LeakCheck() { EXPECT_EQ(CBaseObject::getLiveObjectCount(), before) << "kit objects leaked"; }

private:
    long before;
};

// Mouse gestures sent to a frame as the window backend would.
struct Mouse {
    CFrame* frame;
    void down(CCoord x, CCoord y, long buttons = kLButton)
    {
        CPoint p(x, y);
        frame->onMouseDown(p, buttons);
    }
    void move(CCoord x, CCoord y, long buttons = kLButton)
    {
        CPoint p(x, y);
        frame->onMouseMoved(p, buttons);
    }
    void up(CCoord x, CCoord y)
    {
        CPoint p(x, y);
        frame->onMouseUp(p, kLButton);
    }
    void click(CCoord x, CCoord y, long buttons = kLButton)
    {
        down(x, y, buttons);
        up(x, y);
    }
};

} // namespace guitest
