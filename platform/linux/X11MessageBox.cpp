#include "X11MessageBox.h"
#include "X11PutPicture.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>
#include <cairo.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {
constexpr double kFontSize = 13, kLineHeight = 18, kMargin = 16;
constexpr int kButtonW = 80, kButtonH = 26, kButtonGap = 14, kMinWidth = 260;
const char* const kFont = "Sans";

struct Box {
    int w = 0, h = 0;
    std::vector<std::string> lines;

    int okLeft() const { return w / 2 - kButtonW / 2; }
    int okTop() const { return h - kButtonGap - kButtonH; }
    bool onOk(int x, int y) const { return x >= okLeft() && x < okLeft() + kButtonW && y >= okTop() && y < okTop() + kButtonH; }
};

std::vector<std::string> linesOf(const char* text)
{
    std::vector<std::string> out(1);
    for (const char* p = text; *p; ++p) {
        if (*p == '\n')
            out.emplace_back();
        else if (*p != '\r')
            out.back() += *p;
    }
    return out;
}

// Wide enough for the longest line, never wider than the screen.
Box measure(const char* text, int screenWidth)
{
    Box b;
    b.lines = linesOf(text);
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
    cairo_t* c = cairo_create(s);
    cairo_select_font_face(c, kFont, CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(c, kFontSize);
    double widest = 0;
    for (const std::string& l : b.lines) {
        cairo_text_extents_t e;
        cairo_text_extents(c, l.c_str(), &e);
        widest = std::max(widest, e.x_advance);
    }
    cairo_destroy(c);
    cairo_surface_destroy(s);
    b.w = std::min(std::max(kMinWidth, (int)(widest + 2 * kMargin + 1)), std::max(kMinWidth, screenWidth));
    b.h = (int)(kMargin + (double)b.lines.size() * kLineHeight + 24) + kButtonH + kButtonGap;
    return b;
}

void paint(Display* d, Window win, const Box& b, bool pressed)
{
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, b.w, b.h);
    cairo_t* c = cairo_create(s);
    cairo_set_source_rgb(c, 236 / 255.0, 236 / 255.0, 236 / 255.0);
    cairo_paint(c);
    cairo_select_font_face(c, kFont, CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(c, kFontSize);
    cairo_set_source_rgb(c, 20 / 255.0, 20 / 255.0, 20 / 255.0);
    for (size_t i = 0; i < b.lines.size(); ++i) {
        cairo_move_to(c, kMargin, kMargin + (double)i * kLineHeight + kFontSize);
        cairo_show_text(c, b.lines[i].c_str());
    }
    const double bx = b.okLeft() + 0.5, by = b.okTop() + 0.5;
    cairo_rectangle(c, bx, by, kButtonW - 1, kButtonH - 1);
    const double face = pressed ? 190 / 255.0 : 250 / 255.0;
    cairo_set_source_rgb(c, face, face, face);
    cairo_fill_preserve(c);
    cairo_set_source_rgb(c, 90 / 255.0, 90 / 255.0, 90 / 255.0);
    cairo_set_line_width(c, 1);
    cairo_stroke(c);
    cairo_select_font_face(c, kFont, CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_text_extents_t e;
    cairo_text_extents(c, "OK", &e);
    cairo_set_source_rgb(c, 20 / 255.0, 20 / 255.0, 20 / 255.0);
    cairo_move_to(c, b.okLeft() + (kButtonW - e.x_advance) / 2, b.okTop() + kButtonH / 2.0 + kFontSize / 2 - 2);
    cairo_show_text(c, "OK");
    cairo_destroy(c);
    x11PutPicture(d, win, s, 0, 0, b.w, b.h);
    cairo_surface_destroy(s);
    XFlush(d);
}

// The top-level window that holds the owner (a host's window, possibly
// from another process), which the message stays above.
Window topLevelOf(Display* d, Window w)
{
    Window root = 0, parent = w, top = w;
    Window* kids = nullptr;
    unsigned count = 0;
    while (parent && parent != root && XQueryTree(d, parent, &root, &parent, &kids, &count)) {
        if (kids)
            XFree(kids);
        if (parent && parent != root)
            top = parent;
    }
    return top;
}

Window createWindow(Display* d, const Box& b, const char* caption, Window owner)
{
    const int screen = DefaultScreen(d);
    const int x = (DisplayWidth(d, screen) - b.w) / 2, y = (DisplayHeight(d, screen) - b.h) / 2;
    XSetWindowAttributes a = {};
    a.background_pixel = WhitePixel(d, screen);
    a.event_mask = ExposureMask | ButtonPressMask | ButtonReleaseMask | KeyPressMask | StructureNotifyMask;
    Window win = XCreateWindow(d, RootWindow(d, screen), x, y, (unsigned)b.w, (unsigned)b.h, 0, CopyFromParent,
                               InputOutput, CopyFromParent, CWBackPixel | CWEventMask, &a);
    XStoreName(d, win, caption);
    XChangeProperty(d, win, XInternAtom(d, "_NET_WM_NAME", False), XInternAtom(d, "UTF8_STRING", False), 8,
                    PropModeReplace, reinterpret_cast<const unsigned char*>(caption), (int)strlen(caption));
    Atom dialog = XInternAtom(d, "_NET_WM_WINDOW_TYPE_DIALOG", False);
    XChangeProperty(d, win, XInternAtom(d, "_NET_WM_WINDOW_TYPE", False), XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&dialog), 1);
    if (owner)
        XSetTransientForHint(d, win, topLevelOf(d, owner));
    XSizeHints hints = {};
    hints.flags = PPosition | PMinSize | PMaxSize;
    hints.x = x;
    hints.y = y;
    hints.min_width = hints.max_width = b.w;
    hints.min_height = hints.max_height = b.h;
    XSetWMNormalHints(d, win, &hints);
    return win;
}

// Until the user closes the message. Events of other windows on this
// connection (an owner's) are passed over: the owner waits.
void runModal(Display* d, Window win, const Box& b)
{
    Atom wmDelete = XInternAtom(d, "WM_DELETE_WINDOW", False);
    XSetWMProtocols(d, win, &wmDelete, 1);
    XMapRaised(d, win);
    XFlush(d);
    bool done = false, pressed = false;
    while (!done) {
        XEvent e;
        XNextEvent(d, &e);
        if (e.xany.window != win)
            continue;
        switch (e.type) {
        case MapNotify:
            XSetInputFocus(d, win, RevertToParent, CurrentTime);
            break;
        case Expose:
            if (e.xexpose.count == 0)
                paint(d, win, b, pressed);
            break;
        case ButtonPress:
            pressed = b.onOk(e.xbutton.x, e.xbutton.y);
            paint(d, win, b, pressed);
            break;
        case ButtonRelease:
            done = pressed && b.onOk(e.xbutton.x, e.xbutton.y);
            pressed = false;
            paint(d, win, b, pressed);
            break;
        case KeyPress: {
            const KeySym sym = XLookupKeysym(&e.xkey, 0);
            done = sym == XK_Return || sym == XK_KP_Enter || sym == XK_Escape || sym == XK_space;
            break;
        }
        case ClientMessage:
            done = (Atom)e.xclient.data.l[0] == wmDelete;
            break;
        default:
            break;
        }
    }
    XDestroyWindow(d, win);
    XFlush(d);
}
} // namespace

bool X11MessageBox::show(const char* text, const char* caption, const MessageBoxOwner::Window* owner)
{
    Display* d = owner ? static_cast<Display*>(owner->display) : nullptr;
    const bool own = d == nullptr;
    if (own) {
        const char* name = getenv("DISPLAY");
        if (!name || !*name || !(d = XOpenDisplay(nullptr)))
            return false;
    }
    const Box box = measure(text, DisplayWidth(d, DefaultScreen(d)));
    runModal(d, createWindow(d, box, caption, owner ? (Window)owner->window : 0), box);
    if (own)
        XCloseDisplay(d);
    else if (owner->redraw)
        owner->redraw(owner->context);
    return true;
}
