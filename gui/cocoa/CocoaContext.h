// A drawing context's platform context on Cocoa: the target's surface and
// the clip, both in the target's pixels. Each drawing call focuses the
// target's canvas for its own scope (see CanvasFocus), so that contexts
// on several bitmaps may be used in turn.
#pragma once

#include "CGeometry.h"
#include "CocoaSurface.h"

struct CocoaContext {
    CocoaSurface* surface;
    CRect clip; // top-left origin, the target's pixels

    // A rectangle of the target in Cocoa's coordinates (bottom-left origin).
    NSRect box(double left, double top, double width, double height) const
    {
        return NSMakeRect(left, surface->height - top - height, width, height);
    }
    NSRect clipBox() const { return box(clip.left, clip.top, clip.width(), clip.height()); }
};

// Draws the part from (Cocoa coordinates of the image) into the w x h
// pixels at (x, y) of the context (top-left origin), at one pixel per pixel
// and with the given opacity.
void cocoaPaint(void* context, NSImage* image, NSRect from, CCoord x, CCoord y, CCoord w, CCoord h,
                unsigned char alpha);

// The font of a family, pixel size and style bits (CTxtFace); a
// metric-compatible family or the user's font where the system has no such
// family.
NSFont* cocoaFont(const char* family, double size, long style);
