#include "CocoaSurface.h"

#include <cstring>

// The kit manages its Cocoa objects by hand, as the platform body does.
#if __has_feature(objc_arc)
#error "the Cocoa backend is written for manual reference counting: build it without -fobjc-arc"
#endif

namespace {
NSBitmapImageRep* blankPixels(int width, int height)
{
    NSBitmapImageRep* rep = [[NSBitmapImageRep alloc] initWithBitmapDataPlanes:NULL
                                                                    pixelsWide:width
                                                                    pixelsHigh:height
                                                                 bitsPerSample:8
                                                               samplesPerPixel:4
                                                                      hasAlpha:YES
                                                                      isPlanar:NO
                                                                colorSpaceName:NSDeviceRGBColorSpace
                                                                   bytesPerRow:(NSInteger)width * 4
                                                                  bitsPerPixel:32];
    if (rep)
        memset([rep bitmapData], 0, (size_t)width * 4 * (size_t)height);
    return rep;
}

// A rep in the surface's own format: 8-bit premultiplied RGBA, rows of
// exactly width * 4 bytes.
bool ownFormat(NSBitmapImageRep* rep, int width, int height)
{
    return rep && [rep pixelsWide] == width && [rep pixelsHigh] == height && [rep bitsPerSample] == 8 &&
           [rep samplesPerPixel] == 4 && ![rep isPlanar] && [rep bytesPerRow] == (NSInteger)width * 4 &&
           ([rep bitmapFormat] & (NSAlphaFirstBitmapFormat | NSAlphaNonpremultipliedBitmapFormat)) == 0;
}

// The focused canvas's pixels, copied into a rep of the surface's format.
NSBitmapImageRep* readFocused(int width, int height)
{
    NSBitmapImageRep* read = [[NSBitmapImageRep alloc] initWithFocusedViewRect:NSMakeRect(0, 0, width, height)];
    if (ownFormat(read, width, height))
        return read;
    // Another layout: copied pixel by pixel through the rep's own reading.
    NSBitmapImageRep* rep = blankPixels(width, height);
    if (read && rep) {
        unsigned char* out = [rep bitmapData];
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                NSColor* c = [[read colorAtX:x y:y] colorUsingColorSpaceName:NSDeviceRGBColorSpace];
                const CGFloat a = c ? [c alphaComponent] : 0;
                unsigned char* px = out + ((size_t)y * width + x) * 4;
                px[0] = (unsigned char)(c ? [c redComponent] * a * 255 + 0.5 : 0);
                px[1] = (unsigned char)(c ? [c greenComponent] * a * 255 + 0.5 : 0);
                px[2] = (unsigned char)(c ? [c blueComponent] * a * 255 + 0.5 : 0);
                px[3] = (unsigned char)(a * 255 + 0.5);
            }
    }
    [read release];
    return rep;
}
} // namespace

CocoaSurface* CocoaSurface::make(int width, int height)
{
    if (width <= 0 || height <= 0)
        return nullptr;
    NSBitmapImageRep* rep = blankPixels(width, height);
    if (!rep)
        return nullptr;
    CocoaSurface* s = new CocoaSurface;
    s->width = width;
    s->height = height;
    s->pixels = rep;
    return s;
}

CocoaSurface::~CocoaSurface()
{
    [pixels release];
    [canvas release];
    [shown release];
}

NSBitmapImageRep* CocoaSurface::currentPixels()
{
    if (pixelsStale && canvas) {
        [canvas lockFocus];
        NSBitmapImageRep* read = readFocused(width, height);
        [canvas unlockFocus];
        if (read) {
            [pixels release];
            pixels = read;
        }
        pixelsStale = false;
    }
    return pixels;
}

NSImage* CocoaSurface::drawable()
{
    if (canvas)
        return canvas;
    if (!shown) {
        shown = [[NSImage alloc] initWithSize:NSMakeSize(width, height)];
        [shown addRepresentation:pixels];
    }
    return shown;
}

NSImage* CocoaSurface::focusCanvas()
{
    if (canvas)
        return canvas;
    NSImage* image = [[NSImage alloc] initWithSize:NSMakeSize(width, height)];
    const NSRect all = NSMakeRect(0, 0, width, height);
    [image lockFocus];
    NSRectFillUsingOperation(all, NSCompositeClear);
    [drawable() drawInRect:all fromRect:all operation:NSCompositeCopy fraction:1.0];
    [image unlockFocus];
    [shown release];
    shown = nil;
    canvas = image;
    return canvas;
}

uint32_t CocoaSurface::argbAt(int x, int y)
{
    const unsigned char* px = [currentPixels() bitmapData] + ((size_t)y * width + x) * 4;
    return (uint32_t)px[3] << 24 | (uint32_t)px[0] << 16 | (uint32_t)px[1] << 8 | px[2];
}

void CocoaSurface::setArgbAt(int x, int y, uint32_t argb)
{
    unsigned char* px = [currentPixels() bitmapData] + ((size_t)y * width + x) * 4;
    px[0] = (unsigned char)(argb >> 16);
    px[1] = (unsigned char)(argb >> 8);
    px[2] = (unsigned char)argb;
    px[3] = (unsigned char)(argb >> 24);
}

CanvasFocus::CanvasFocus(CocoaSurface* surface, NSRect clip, bool antialias) : surface_(surface)
{
    if (!surface)
        return;
    image_ = surface->focusCanvas();
    [image_ lockFocus];
    NSGraphicsContext* g = [NSGraphicsContext currentContext];
    [g saveGraphicsState];
    [g setShouldAntialias:antialias ? YES : NO];
    [g setImageInterpolation:NSImageInterpolationNone];
    [g setCompositingOperation:NSCompositeSourceOver];
    NSRectClip(clip);
}

CanvasFocus::~CanvasFocus()
{
    if (!image_)
        return;
    [[NSGraphicsContext currentContext] restoreGraphicsState];
    [image_ unlockFocus];
    surface_->pixelsStale = true;
}
