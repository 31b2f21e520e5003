/*
 * Shows a modal message with an OK button for code on a thread that has a registered frame.
 * Registering a frame installs the presenter, which forwards to show(). That function picks the
 * calling thread's newest frame, creates a window sized to the text and reads events from that
 * frame's own display connection until the user closes the message. The frame list is shared
 * between threads under one mutex, released before this loop so that frames can still be
 * registered and unregistered while a message is up.
 */
#include "X11MessageWindow.h"
#include "CDrawContext.h"
#include "CFrame.h"
#include "MessageBox.h"
#include "X11Blit.h"
#include "X11Frame.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

#include <algorithm>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {
// Both pointers are borrowed and show() dereferences them, so a frame has to be unregistered
// before it or its window is destroyed. The thread is the one that called registerFrame.
struct Entry {
    CFrame* frame;
    X11Frame* window;
    std::thread::id thread;
};

std::mutex g_mutex;
std::vector<Entry> g_frames;

bool presenter(const char* text, const char* caption) { return X11MessageWindow::show(text, caption); }

std::vector<std::string> lines(const char* text)
{
    // Starting with one empty line keeps back() valid from the first character, and empty text
    // still yields a line. "a\r\nb" gives "a" and "b"; a trailing newline adds an empty last line.
    std::vector<std::string> out(1);
    for (const char* p = text; *p; ++p) {
        if (*p == '\n')
            out.emplace_back();
        else if (*p != '\r')
            out.back() += *p;
    }
    return out;
}

constexpr CCoord kLineHeight = 18;
constexpr CCoord kButtonW = 80, kButtonH = 26;

void paint(Display* d, Window win, CCoord w, CCoord h, const std::vector<std::string>& text, bool pressed)
{
    COffscreenContext c(nullptr, w, h, CColor{236, 236, 236, 255});
    c.setFont(kSystemFont, 13, kNormalFace);
    c.setFontColor(CColor{20, 20, 20, 255});
    for (size_t i = 0; i < text.size(); ++i)
        c.drawString(text[i].c_str(), CRect(16, 16 + (CCoord)i * kLineHeight, w - 16, 16 + (CCoord)(i + 1) * kLineHeight),
                     false, kLeftText);
    // Has to equal the rectangle show() tests clicks against. With two lines of text h is 16 + 36
    // + 24 + 26 + 14 = 116, so the button spans 76 to 102, 24 below the end of the text at 52.
    const CRect ok(w / 2 - kButtonW / 2, h - 14 - kButtonH, w / 2 + kButtonW / 2, h - 14);
    c.setFillColor(pressed ? CColor{190, 190, 190, 255} : CColor{250, 250, 250, 255});
    c.setFrameColor(CColor{90, 90, 90, 255});
    c.drawRect(ok, kDrawFilledAndStroked);
    c.setFont(kSystemFont, 13, kBoldFace);
    c.drawString("OK", ok);
    x11Blit(d, win, static_cast<cairo_surface_t*>(c.getBitmap()->getPlatformSurface()), CRect(0, 0, w, h));
}
} // namespace

void X11MessageWindow::registerFrame(CFrame* frame, X11Frame* window)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    g_frames.push_back({frame, window, std::this_thread::get_id()});
    MessageBoxPresenter::install(&presenter);
}

void X11MessageWindow::unregisterFrame(CFrame* frame)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    g_frames.erase(std::remove_if(g_frames.begin(), g_frames.end(), [frame](const Entry& e) { return e.frame == frame; }),
                   g_frames.end());
}

bool X11MessageWindow::show(const char* text, const char* caption)
{
    X11Frame* owner = nullptr;
    CFrame* frame = nullptr;
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        // Newest first: with several frames on one thread, the last one registered owns the
        // message.
        for (auto it = g_frames.rbegin(); it != g_frames.rend(); ++it)
            if (it->thread == std::this_thread::get_id()) {
                owner = it->window;
                frame = it->frame;
                break;
            }
    }
    if (!owner)
        return false;
    Display* d = owner->getDisplay();
    const int screen = DefaultScreen(d);
    const std::vector<std::string> text_ = lines(text ? text : "");
    COffscreenContext measure(nullptr, 1, 1, kTransparentCColor);
    measure.setFont(kSystemFont, 13, kNormalFace);
    // At least 260 wide, else the widest line plus the 16 pixels paint() leaves on each side: a
    // 400 pixel line gives 432. The measuring font has to match the one in paint().
    CCoord w = 260;
    for (const auto& l : text_)
        w = std::max(w, measure.getStringWidth(l.c_str()) + 32);
    w = std::min<CCoord>(w, DisplayWidth(d, screen));
    const CCoord h = 16 + (CCoord)text_.size() * kLineHeight + 24 + kButtonH + 14;
    const int x = (int)((DisplayWidth(d, screen) - w) / 2), y = (int)((DisplayHeight(d, screen) - h) / 2);

    XSetWindowAttributes a = {};
    a.background_pixel = WhitePixel(d, screen);
    a.event_mask = ExposureMask | ButtonPressMask | ButtonReleaseMask | KeyPressMask | StructureNotifyMask;
    Window win = XCreateWindow(d, RootWindow(d, screen), x, y, (unsigned)w, (unsigned)h, 0, CopyFromParent,
                               InputOutput, CopyFromParent, CWBackPixel | CWEventMask, &a);
    XStoreName(d, win, caption ? caption : "");
    // Above the window that holds the editor.
    Window root = 0, parent = owner->getWindow(), top = owner->getWindow();
    Window* kids = nullptr;
    unsigned count = 0;
    // Each round replaces parent with its own parent, so top ends as the ancestor directly below
    // the root window. XQueryTree also allocates a child list, which is freed unused.
    while (parent && parent != root && XQueryTree(d, parent, &root, &parent, &kids, &count)) {
        if (kids)
            XFree(kids);
        if (parent && parent != root)
            top = parent;
    }
    XSetTransientForHint(d, win, top);
    // With this protocol set, the window manager's close button arrives as a ClientMessage.
    // Without it the manager may cut the whole connection, which the frame's window shares.
    Atom wmDelete = XInternAtom(d, "WM_DELETE_WINDOW", False);
    XSetWMProtocols(d, win, &wmDelete, 1);
    XSizeHints hints = {};
    hints.flags = PPosition | PMinSize | PMaxSize;
    hints.x = x;
    hints.y = y;
    hints.min_width = hints.max_width = (int)w;
    hints.min_height = hints.max_height = (int)h;
    XSetWMNormalHints(d, win, &hints);
    XMapRaised(d, win);
    XFlush(d);

    const CRect ok(w / 2 - kButtonW / 2, h - 14 - kButtonH, w / 2 + kButtonW / 2, h - 14);
    bool done = false, pressed = false;
    while (!done) {
        XEvent e;
        XNextEvent(d, &e);
        if (e.xany.window != win)
            continue; // the editor waits until the message is closed
        switch (e.type) {
        case MapNotify:
            // Focus waits for MapNotify because the X server answers XSetInputFocus on a window
            // that is not viewable with an error.
            XSetInputFocus(d, win, RevertToParent, CurrentTime);
            break;
        case Expose:
            if (e.xexpose.count == 0)
                paint(d, win, w, h, text_, pressed);
            break;
        case ButtonPress:
            pressed = ok.pointInside(CPoint(e.xbutton.x, e.xbutton.y));
            paint(d, win, w, h, text_, pressed);
            break;
        case ButtonRelease:
            // Press and release must both fall on the button; dragging off it before letting go
            // cancels the click.
            if (pressed && ok.pointInside(CPoint(e.xbutton.x, e.xbutton.y)))
                done = true;
            pressed = false;
            paint(d, win, w, h, text_, pressed);
            break;
        case KeyPress: {
            const KeySym sym = XLookupKeysym(&e.xkey, 0);
            if (sym == XK_Return || sym == XK_KP_Enter || sym == XK_Escape || sym == XK_space)
                done = true;
            break;
        }
        case ClientMessage:
            if ((Atom)e.xclient.data.l[0] == wmDelete)
                done = true;
            break;
        default:
            break;
        }
    }
    XDestroyWindow(d, win);
    XFlush(d);
    // Events of the editor's window were passed over: show it whole again.
    if (frame)
        frame->invalid();
    owner->present(frame ? frame->getPicture() : nullptr, frame ? frame->getViewSize() : CRect());
    return true;
}
