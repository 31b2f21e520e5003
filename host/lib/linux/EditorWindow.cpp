/*
 * Gives the editor a plain X11 window as its parent and can save the window's visible part as a
 * PNG through cairo. A null display marks the headless state, whether asked for or caused by a
 * missing X server, and the methods test it before they touch the window. X errors arrive through
 * a process-wide handler that counts them, and the count is read through xErrorCount.
 */
#include "EditorWindow.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <cairo.h>

#include <algorithm>
#include <atomic>
#include <cstdio>

namespace {
std::atomic<int32_t> g_xErrors{0};
bool g_handlerInstalled = false;

// Takes the place of Xlib's default handler, which ends the process. The error is printed and
// counted, and the program goes on; Xlib ignores the returned value.
int countError(Display* display, XErrorEvent* error)
{
    char text[128] = {0};
    XGetErrorText(display, error->error_code, text, sizeof text - 1);
    fprintf(stderr, "tessarine-host: X error: %s (request %d)\n", text, (int)error->request_code);
    g_xErrors.fetch_add(1);
    return 0;
}

// The position of a colour mask's lowest bit and its width, for reading a
// channel out of an image pixel of any visual.
unsigned channel(unsigned long pixel, unsigned long mask)
{
    // Without this test the loop below would look for a set bit in an empty mask and find none.
    if (!mask)
        return 0;
    int shift = 0;
    while (!((mask >> shift) & 1))
        ++shift;
    const unsigned long max = mask >> shift;
    // Scales the channel to 0..255 whatever its width: for the mask 0xF800 shift is 11 and max is
    // 31, so a field of 16 becomes 16 * 255 / 31 = 131.
    return (unsigned)(((pixel & mask) >> shift) * 255 / max);
}
} // namespace

void* EditorWindow::headlessParent()
{
    return reinterpret_cast<void*>(~uintptr_t(0));
}

int32_t EditorWindow::xErrorCount()
{
    return g_xErrors.load();
}

EditorWindow::EditorWindow(int32_t width, int32_t height, bool headless) : width(width), height(height)
{
    if (headless)
        return;
    // A display that cannot be opened is no error here: the object is then headless, and the
    // caller can tell by isHeadless.
    display = XOpenDisplay(nullptr);
    if (!display)
        return;
    if (!g_handlerInstalled) {
        XSetErrorHandler(&countError);
        g_handlerInstalled = true;
    }
    const int screen = DefaultScreen(display);
    // X refuses a window of zero width or height, so a size of 0 or less becomes 1.
    window = XCreateSimpleWindow(display, RootWindow(display, screen), 0, 0, (unsigned)(width > 0 ? width : 1),
                                 (unsigned)(height > 0 ? height : 1), 0, BlackPixel(display, screen),
                                 WhitePixel(display, screen));
    XStoreName(display, window, "tessarine-host");
    XSelectInput(display, window, StructureNotifyMask);
    XMapWindow(display, window);
    // Without a window manager the window is mapped at once; with one, the
    // editor may be opened before it is shown, as in any host.
    XSync(display, False);
}

EditorWindow::~EditorWindow()
{
    if (!display)
        return;
    XDestroyWindow(display, window);
    // Waits until the server has handled the destruction, so that an error from it still reaches
    // the handler before the connection closes.
    XSync(display, False);
    XCloseDisplay(display);
}

void* EditorWindow::parent() const
{
    // The pointer carries the window's X id itself, not an address.
    return display ? reinterpret_cast<void*>((uintptr_t)window) : headlessParent();
}

void EditorWindow::pump()
{
    if (!display)
        return;
    // Takes the events of this connection off the queue and drops them. XPending also flushes
    // requests that still wait to be sent.
    while (XPending(display)) {
        XEvent event;
        XNextEvent(display, &event);
    }
}

bool EditorWindow::writePng(const std::string& path, std::string* error)
{
    if (!display) {
        *error = "the editor is headless: it shows nothing";
        return false;
    }
    XSync(display, False);
    // The server hands out only what lies on the screen: the picture is the
    // part of the window that does.
    int x0 = 0, y0 = 0;
    Window child;
    const int screen = DefaultScreen(display);
    XTranslateCoordinates(display, window, RootWindow(display, screen), 0, 0, &x0, &y0, &child);
    // On a screen 1920 wide, a window of width 800 at x 1400 shows 520 columns. Asking XGetImage
    // for more than lies on the screen would be an X error.
    const int32_t shownWidth = std::min<int32_t>(width, DisplayWidth(display, screen) - x0);
    const int32_t shownHeight = std::min<int32_t>(height, DisplayHeight(display, screen) - y0);
    // Only the right and bottom edges are cut; a window that starts left of or above the screen is
    // refused, so the picture can start at the window's own 0, 0.
    if (x0 < 0 || y0 < 0 || shownWidth <= 0 || shownHeight <= 0) {
        *error = "the window does not lie on the screen";
        return false;
    }
    if (shownWidth < width || shownHeight < height)
        fprintf(stderr, "tessarine-host: only %d x %d of the %d x %d window lie on the screen\n", shownWidth,
                shownHeight, width, height);
    XImage* image =
        XGetImage(display, window, 0, 0, (unsigned)shownWidth, (unsigned)shownHeight, AllPlanes, ZPixmap);
    if (!image) {
        *error = "cannot read the window's picture";
        return false;
    }
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, shownWidth, shownHeight);
    unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    for (int32_t y = 0; y < shownHeight; ++y) {
        // Rows are found by cairo's stride, which may be larger than the width times four. An
        // RGB24 pixel is a 32-bit word with red in bits 16 to 23.
        uint32_t* row = reinterpret_cast<uint32_t*>(data + y * stride);
        for (int32_t x = 0; x < shownWidth; ++x) {
            const unsigned long px = XGetPixel(image, x, y);
            row[x] = (channel(px, image->red_mask) << 16) | (channel(px, image->green_mask) << 8) |
                     channel(px, image->blue_mask);
        }
    }
    XDestroyImage(image);
    // The pixels were written behind cairo's back, so it has to be told before it uses the surface
    // again.
    cairo_surface_mark_dirty(surface);
    const cairo_status_t status = cairo_surface_write_to_png(surface, path.c_str());
    cairo_surface_destroy(surface);
    if (status != CAIRO_STATUS_SUCCESS) {
        *error = "cannot write " + path + ": " + cairo_status_to_string(status);
        return false;
    }
    return true;
}
