// Bitmaps on Cocoa: PNG files read with NSImage and written with
// NSBitmapImageRep, drawn with NSImage (see CocoaSurface.h).
#include "CBitmap.h"
#include "CocoaContext.h"
#include "CoveredPart.h"
#include "Premultiplied.h"
#include "RegularFile.h"

namespace {
CocoaSurface* S(void* p) { return static_cast<CocoaSurface*>(p); }

NSString* filePath(const char* path)
{
    return [[NSFileManager defaultManager] stringWithFileSystemRepresentation:path length:strlen(path)];
}

// The file's bytes, opened as every file the kit reads is (a regular file,
// never waiting on a FIFO that replaced it since its header was read); nil
// when it cannot be opened or read.
NSData* readRegularFile(const char* path)
{
    FILE* f = openRegularFileStream(path);
    if (!f)
        return nil;
    NSMutableData* data = [NSMutableData data];
    char chunk[65536];
    size_t n;
    while ((n = fread(chunk, 1, sizeof chunk, f)) > 0)
        [data appendBytes:chunk length:n];
    const bool failed = ferror(f) != 0;
    fclose(f);
    return failed ? nil : data;
}
} // namespace

void* CBitmap::newSurface(CCoord width, CCoord height) { return CocoaSurface::make((int)width, (int)height); }

void CBitmap::deleteSurface(void* surface) { delete S(surface); }

void* CBitmap::loadSurface(const char* path, uint32_t width, uint32_t height)
{
    NSAutoreleasePool* pool = [[NSAutoreleasePool alloc] init];
    CocoaSurface* s = nullptr;
    NSData* data = readRegularFile(path);
    NSBitmapImageRep* file = data ? [NSBitmapImageRep imageRepWithData:data] : nil;
    if (file && [file pixelsWide] == (NSInteger)width && [file pixelsHigh] == (NSInteger)height &&
        (s = CocoaSurface::make((int)width, (int)height))) {
        // Drawn pixel for pixel into a canvas of the kit's format, whatever
        // the file's format and resolution.
        NSImage* image = [[NSImage alloc] initWithSize:NSMakeSize(width, height)];
        [file setSize:NSMakeSize(width, height)];
        [image addRepresentation:file];
        const NSRect all = NSMakeRect(0, 0, width, height);
        {
            CanvasFocus focus(s, all, false);
            [image drawInRect:all fromRect:all operation:NSCompositeCopy fraction:1.0];
        }
        [image release];
        s->currentPixels();
        // The pixels are the truth from now on; the canvas is made again
        // when something draws into the bitmap.
        [s->canvas release];
        s->canvas = nil;
    }
    [pool release];
    return s;
}

bool CBitmap::writeSurface(void* surface, const char* path)
{
    // PNG files hold colours without the premultiplication: the file is
    // written from a copy in that format.
    CocoaSurface* s = S(surface);
    NSAutoreleasePool* pool = [[NSAutoreleasePool alloc] init];
    NSBitmapImageRep* file = [[[NSBitmapImageRep alloc] initWithBitmapDataPlanes:NULL
                                                                      pixelsWide:s->width
                                                                      pixelsHigh:s->height
                                                                   bitsPerSample:8
                                                                 samplesPerPixel:4
                                                                        hasAlpha:YES
                                                                        isPlanar:NO
                                                                  colorSpaceName:NSDeviceRGBColorSpace
                                                                    bitmapFormat:NSAlphaNonpremultipliedBitmapFormat
                                                                     bytesPerRow:(NSInteger)s->width * 4
                                                                    bitsPerPixel:32] autorelease];
    bool ok = file != nil;
    if (ok) {
        unsigned char* out = [file bitmapData];
        for (int y = 0; y < s->height; ++y)
            for (int x = 0; x < s->width; ++x, out += 4) {
                CColor c;
                unpremultiply(s->argbAt(x, y), c);
                out[0] = c.red;
                out[1] = c.green;
                out[2] = c.blue;
                out[3] = c.alpha;
            }
        NSData* png = [file representationUsingType:NSPNGFileType properties:@{}];
        ok = png && [png writeToFile:filePath(path) atomically:NO];
    }
    [pool release];
    return ok;
}

void* CBitmap::newKeyedSurface() const
{
    CocoaSurface* src = S(surface);
    CocoaSurface* dst = CocoaSurface::make((int)width, (int)height);
    if (!dst)
        return nullptr;
    for (int y = 0; y < (int)height; ++y)
        for (int x = 0; x < (int)width; ++x)
            dst->setArgbAt(x, y, keyPixel(src->argbAt(x, y)));
    return dst;
}

void CBitmap::paintSurface(void* source, void* context, const CRect& destination, const CPoint& offset,
                           unsigned char alpha) const
{
    CRect part = destination;
    CPoint from = offset;
    if (!coveredPart(width, height, part, from))
        return;
    const CCoord sx = from.h, sy = from.v, dx = part.left, dy = part.top, w = part.width(), h = part.height();
    cocoaPaint(context, S(source)->drawable(), NSMakeRect(sx, height - sy - h, w, h), dx, dy, w, h, alpha);
}

bool CBitmap::readPixel(void* surface, CCoord x, CCoord y, uint32_t& pixel)
{
    pixel = S(surface)->argbAt((int)x, (int)y);
    return true;
}
