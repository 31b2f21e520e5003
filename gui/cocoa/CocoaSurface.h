// A bitmap's pixel store on Cocoa: 32-bit premultiplied RGBA pixels in an
// NSBitmapImageRep, top row first, and, once something draws into it, an
// NSImage canvas that the drawing contexts focus. What was drawn is read
// back into the pixels when they are asked for.
#pragma once

#import <AppKit/AppKit.h>

#include <cstdint>

struct CocoaSurface {
    int width = 0;
    int height = 0;
    NSBitmapImageRep* pixels = nil; // the truth while pixelsStale is false
    NSImage* canvas = nil;          // made for the first context, then the truth
    NSImage* shown = nil;           // the pixels wrapped for drawing, while there is no canvas
    bool pixelsStale = false;

    static CocoaSurface* make(int width, int height);
    ~CocoaSurface();

    // The pixels as they are now (read back from the canvas when it was
    // drawn into since).
    NSBitmapImageRep* currentPixels();
    // The image to draw this surface from.
    NSImage* drawable();
    // The canvas, made from the pixels when there is none yet.
    NSImage* focusCanvas();

    // A pixel as 0xAARRGGBB, premultiplied, and back.
    uint32_t argbAt(int x, int y);
    void setArgbAt(int x, int y, uint32_t argb);
};

// The canvas of a surface focused for the scope of a drawing call, its
// clip set, in Cocoa's coordinates (origin at the bottom left).
class CanvasFocus {
public:
    CanvasFocus(CocoaSurface* surface, NSRect clip, bool antialias);
    ~CanvasFocus();
    CanvasFocus(const CanvasFocus&) = delete;
    CanvasFocus& operator=(const CanvasFocus&) = delete;
    bool ok() const { return image_ != nil; }

private:
    CocoaSurface* surface_;
    NSImage* image_ = nil;
};
