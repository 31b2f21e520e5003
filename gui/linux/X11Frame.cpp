/*
 * Runs an editor's child window on an X connection of its own. processEvents empties the
 * connection's queue, and handle turns the events into calls on the CFrame or, for an exposure,
 * copies the frame's picture to the window through present. X reports failed requests later and
 * through one handler for the whole process, so a connection is registered with that handler
 * before its window is created and taken off it just before it closes. The message box
 * registration lies inside that span, since it hands out the window and a pointer to this object.
 */
#include "X11Frame.h"
#include "CBitmap.h"
#include "CFrame.h"
#include "X11Blit.h"
#include "MessageBox.h"
#include "ProcessLibraries.h"

#include <X11/Xutil.h>
#include <X11/keysym.h>
#include <cairo.h>

#include <algorithm>
#include <cstdint>
#include <mutex>
#include <vector>
#include <cstdio>

namespace {
// X errors on the kit's own connections (a window the host destroyed before
// the editor closed, say) are reported on standard error and otherwise
// ignored: the default handler would end the host. Errors on other
// connections go to the handler that was there. Editors of two instances
// may run on two user-interface threads, so the list is guarded.
std::mutex g_displaysLock;
std::vector<Display*> g_displays;
// Valid while g_displays is not empty, and guarded by the same lock.
XErrorHandler g_previousHandler = nullptr;

int ignoreOwnErrors(Display* display, XErrorEvent* error)
{
    XErrorHandler previous;
    bool own;
    {
        // Both values are copied under the lock and used after it: the earlier handler is foreign
        // code and must not run while the lock is held.
        std::lock_guard<std::mutex> lock(g_displaysLock);
        previous = g_previousHandler;
        own = std::find(g_displays.begin(), g_displays.end(), display) != g_displays.end();
    }
    if (!own)
        return previous ? previous(display, error) : 0;
    char text[128] = {0};
    XGetErrorText(display, error->error_code, text, sizeof text - 1);
    fprintf(stderr, "Tessarine: X error ignored: %s (request %d)\n", text, (int)error->request_code);
    return 0;
}

void watchErrors(Display* display)
{
    std::lock_guard<std::mutex> lock(g_displaysLock);
    // Installed for the first connection only. Doing it again for a second one would store
    // ignoreOwnErrors as its own predecessor, and an error on a foreign connection would then call
    // it without end.
    if (g_displays.empty())
        g_previousHandler = XSetErrorHandler(&ignoreOwnErrors);
    g_displays.push_back(display);
}

void unwatchErrors(Display* display)
{
    XSync(display, False); // errors of this connection arrive while it is still known
    // Locked only after XSync: an error delivered there runs ignoreOwnErrors on this thread, which
    // takes the same non-recursive lock.
    std::lock_guard<std::mutex> lock(g_displaysLock);
    g_displays.erase(std::remove(g_displays.begin(), g_displays.end(), display), g_displays.end());
    if (g_displays.empty()) {
        // Xlib tells the current handler only by replacing it, hence the swap and, if it was not
        // ours, the swap back.
        XErrorHandler current = XSetErrorHandler(g_previousHandler);
        if (current != &ignoreOwnErrors)
            XSetErrorHandler(current); // someone installed theirs after ours: keep it
        g_previousHandler = nullptr;
    }
}
} // namespace

CPlatformFrame* CPlatformFrame::create(CFrame* frame, void* parent, const CRect& size)
{
    keepXlibLoaded();
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        fprintf(stderr, "Tessarine: no X display; the editor draws without a window\n");
        return nullptr;
    }
    // The frame owns the connection from here on; its destructor closes it.
    return new X11Frame(frame, display, (Window)(uintptr_t)parent, size);
}

X11Frame::X11Frame(CFrame* frame, Display* display, Window parent, const CRect& size)
    : frame(frame), display(display)
{
    // Must come before XCreateWindow: a parent that no longer exists shows up as an X error, not
    // as a return value.
    watchErrors(display);
    const int screen = DefaultScreen(display);
    XSetWindowAttributes attributes = {};
    attributes.background_pixel = BlackPixel(display, screen);
    attributes.event_mask = ExposureMask | ButtonPressMask | ButtonReleaseMask | PointerMotionMask | KeyPressMask |
                            KeyReleaseMask | StructureNotifyMask | FocusChangeMask;
    // X rejects a window of zero width or height, so each side is at least 1.
    window = XCreateWindow(display, parent, 0, 0, (unsigned)(size.width() > 0 ? size.width() : 1),
                           (unsigned)(size.height() > 0 ? size.height() : 1), 0, CopyFromParent, InputOutput,
                           CopyFromParent, CWBackPixel | CWEventMask, &attributes);
    XMapWindow(display, window);
    // Requests wait in Xlib's buffer until something sends them, and the next processEvents may be
    // some time away.
    XFlush(display);
    // A message asked for on this thread shows above the editor, and the
    // editor waits for it.
    MessageBoxOwner::add({display, window, &X11Frame::redrawAfterMessage, this});
}

void X11Frame::redrawAfterMessage(void* context)
{
    // Events of the editor's window were passed over: show it whole again.
    X11Frame* self = static_cast<X11Frame*>(context);
    self->frame->invalid();
    self->present(self->frame->getPicture(), self->frame->getViewSize());
}

X11Frame::~X11Frame()
{
    // First of all, so that no message can call redrawAfterMessage on a frame being destroyed. The
    // window goes before unwatchErrors, whose XSync then collects the error if the host had
    // already destroyed it.
    MessageBoxOwner::remove(this);
    if (window)
        XDestroyWindow(display, window);
    unwatchErrors(display);
    XCloseDisplay(display);
}

long X11Frame::buttonsFromState(unsigned int state)
{
    long b = 0;
    if (state & Button1Mask)
        b |= kLButton;
    if (state & Button2Mask)
        b |= kMButton;
    if (state & Button3Mask)
        b |= kRButton;
    if (state & ShiftMask)
        b |= kShift;
    if (state & ControlMask)
        b |= kControl;
    if (state & Mod1Mask)
        b |= kAlt;
    if (state & Mod4Mask)
        b |= kApple;
    return b;
}

namespace {
long buttonBit(unsigned int button)
{
    switch (button) {
    case Button1:
        return kLButton;
    case Button2:
        return kMButton;
    case Button3:
        return kRButton;
    default:
        // Further buttons, the releases of the wheel's 4 and 5 among them, give 0, which handle
        // ignores.
        return 0;
    }
}

bool translateKey(XKeyEvent& event, VstKeyCode& key)
{
    char text[8] = {0};
    KeySym sym = 0;
    const int n = XLookupString(&event, text, sizeof text, &sym, nullptr);
    key = VstKeyCode{0, 0, 0};
    // The key symbol decides first, because keys such as BackSpace and Return also yield a control
    // character as text.
    switch (sym) {
    case XK_BackSpace: key.virt = VKEY_BACK; break;
    case XK_Tab: key.virt = VKEY_TAB; break;
    case XK_Return: key.virt = VKEY_RETURN; break;
    case XK_KP_Enter: key.virt = VKEY_ENTER; break;
    case XK_Escape: key.virt = VKEY_ESCAPE; break;
    case XK_space: key.virt = VKEY_SPACE; key.character = ' '; break;
    case XK_Page_Up: key.virt = VKEY_PAGEUP; break;
    case XK_Page_Down: key.virt = VKEY_PAGEDOWN; break;
    case XK_End: key.virt = VKEY_END; break;
    case XK_Home: key.virt = VKEY_HOME; break;
    case XK_Left: key.virt = VKEY_LEFT; break;
    case XK_Up: key.virt = VKEY_UP; break;
    case XK_Right: key.virt = VKEY_RIGHT; break;
    case XK_Down: key.virt = VKEY_DOWN; break;
    case XK_Insert: key.virt = VKEY_INSERT; break;
    case XK_Delete: key.virt = VKEY_DELETE; break;
    default:
        if (n == 1 && (unsigned char)text[0] >= 32 && (unsigned char)text[0] < 127)
            key.character = text[0];
        break;
    }
    if (event.state & ShiftMask)
        key.modifier |= MODIFIER_SHIFT;
    if (event.state & Mod1Mask)
        key.modifier |= MODIFIER_ALTERNATE;
    if (event.state & ControlMask)
        key.modifier |= MODIFIER_CONTROL;
    if (event.state & Mod4Mask)
        key.modifier |= MODIFIER_COMMAND;
    // A lone Shift gives neither a virtual key nor a character, so handle passes nothing on for
    // it.
    return key.virt != 0 || key.character != 0;
}
} // namespace

void X11Frame::processEvents()
{
    // XPending also sends buffered requests, and its zero ends the loop before XNextEvent could
    // block the host's thread.
    while (XPending(display)) {
        XEvent event;
        XNextEvent(display, &event);
        if (event.type == MotionNotify) {
            // Only the latest position of a run of moves matters.
            while (XPending(display)) {
                XEvent next;
                XPeekEvent(display, &next);
                // Peeking leaves any other event in the queue, so the order is kept: moves A and
                // B, a press, then move C are handled as B, press, C.
                if (next.type != MotionNotify || next.xmotion.window != event.xmotion.window)
                    break;
                XNextEvent(display, &event);
            }
        }
        handle(event);
    }
}

void X11Frame::handle(XEvent& event)
{
    switch (event.type) {
    case Expose: {
        const XExposeEvent& e = event.xexpose;
        present(frame->getPicture(), CRect(e.x, e.y, e.x + e.width, e.y + e.height));
        break;
    }
    case ButtonPress: {
        const XButtonEvent& e = event.xbutton;
        // A click does not by itself give a child window the keyboard, so the focus is asked for.
        XSetInputFocus(display, window, RevertToParent, CurrentTime);
        CPoint where(e.x, e.y);
        // X reports each wheel step as a press of button 4 (up) or 5 (down).
        if (e.button == Button4 || e.button == Button5) {
            frame->onWheel(where, e.button == Button4 ? 1.f : -1.f, buttonsFromState(e.state));
            break;
        }
        const long bit = buttonBit(e.button);
        // The state in the event is from before the press, so the button just pressed is missing
        // from it and is added.
        if (bit)
            frame->onMouseDown(where, buttonsFromState(e.state) | bit);
        break;
    }
    case ButtonRelease: {
        const XButtonEvent& e = event.xbutton;
        const long bit = buttonBit(e.button);
        if (!bit)
            break;
        CPoint where(e.x, e.y);
        // Here the state still holds the released button and any others held down. The button bits
        // are replaced by the released one alone: letting go of the left button with the right
        // still down gives kLButton and the modifiers.
        frame->onMouseUp(where, (buttonsFromState(e.state) & ~(kLButton | kMButton | kRButton)) | bit);
        break;
    }
    case MotionNotify: {
        const XMotionEvent& e = event.xmotion;
        CPoint where(e.x, e.y);
        frame->onMouseMoved(where, buttonsFromState(e.state));
        break;
    }
    case KeyPress:
    case KeyRelease: {
        VstKeyCode key;
        if (translateKey(event.xkey, key)) {
            if (event.type == KeyPress)
                frame->onKeyDown(key);
            else
                frame->onKeyUp(key);
        }
        break;
    }
    default:
        break;
    }
}

void X11Frame::present(CBitmap* picture, const CRect& rect)
{
    if (picture)
        x11Blit(display, window, static_cast<cairo_surface_t*>(picture->getPlatformSurface()), rect);
}

bool X11Frame::getMouse(CPoint& where, long& buttons)
{
    Window root, child;
    int rx, ry, wx, wy;
    unsigned int mask;
    // Fails when the pointer is on another screen; where and buttons are then left as they were.
    // The position is relative to the window and may lie outside it.
    if (!XQueryPointer(display, window, &root, &child, &rx, &ry, &wx, &wy, &mask))
        return false;
    where = CPoint(wx, wy);
    buttons = buttonsFromState(mask);
    return true;
}

bool X11Frame::popupMenu(COptionMenu* menu, const CRect& where, COptionMenu*& chosen, long& index)
{
    const bool ok = x11PopupMenu(display, window, menu, where, chosen, index);
    // Exposures of the editor's window were passed over while the menu was up.
    frame->invalid();
    return ok;
}

void X11Frame::setSize(CCoord width, CCoord height)
{
    // X refuses a zero size, and a negative one would turn huge as unsigned; the window keeps its
    // size instead.
    if (width <= 0 || height <= 0)
        return;
    XResizeWindow(display, window, (unsigned)width, (unsigned)height);
    XFlush(display);
}
