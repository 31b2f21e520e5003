#include "SetupMenu.h"

#include <X11/Xlib.h>
#include <X11/keysym.h>

#include <atomic>
#include <chrono>
#include <set>
#include <thread>

#include "EditorWindow.h"
#include "PluginHost.h"

namespace SetupMenu {
namespace {
using Clock = std::chrono::steady_clock;
constexpr auto kPopupWait = std::chrono::seconds(5);

std::set<Window> topLevels(Display* d)
{
    Window root, parent, *children = nullptr;
    unsigned n = 0;
    std::set<Window> out;
    if (XQueryTree(d, DefaultRootWindow(d), &root, &parent, &children, &n)) {
        out.insert(children, children + n);
        XFree(children);
    }
    return out;
}

// A mapped override-redirect window that was not there before: the pop-up.
Window newPopup(Display* d, const std::set<Window>& before)
{
    for (Window w : topLevels(d)) {
        XWindowAttributes a;
        if (!before.count(w) && XGetWindowAttributes(d, w, &a) && a.override_redirect && a.map_state == IsViewable)
            return w;
    }
    return 0;
}

// The window's first child: the editor's frame.
Window frameOf(Display* d, Window parent)
{
    Window root, up, *children = nullptr, frame = 0;
    unsigned n = 0;
    if (XQueryTree(d, parent, &root, &up, &children, &n) && n > 0)
        frame = children[0];
    if (children)
        XFree(children);
    return frame;
}

// An event sent with an empty mask goes to the client that made the
// window: the editor, whose pop-up reads the keys its grab would get.
void send(Display* d, Window w, XEvent& e)
{
    XSendEvent(d, w, False, 0, &e);
    XFlush(d);
}

void pressKey(Display* d, Window w, KeySym sym)
{
    XEvent e{};
    e.xkey.type = KeyPress;
    e.xkey.display = d;
    e.xkey.window = w;
    e.xkey.root = DefaultRootWindow(d);
    e.xkey.keycode = XKeysymToKeycode(d, sym);
    e.xkey.same_screen = True;
    send(d, w, e);
}
} // namespace

bool choose(PluginHost& host, EditorWindow& window, int32_t x, int32_t y, int32_t entry, std::string* error)
{
    if (window.isHeadless()) {
        *error = "the setup menu needs the editor in a window on an X display";
        return false;
    }
    Display* d = XOpenDisplay(nullptr);
    if (!d) {
        *error = "cannot open the X display";
        return false;
    }
    const Window frame = frameOf(d, (Window)(uintptr_t)window.parent());
    const std::set<Window> before = topLevels(d);
    XEvent press{};
    press.xbutton.type = ButtonPress;
    press.xbutton.display = d;
    press.xbutton.window = frame;
    press.xbutton.root = DefaultRootWindow(d);
    press.xbutton.x = x;
    press.xbutton.y = y;
    press.xbutton.x_root = x;
    press.xbutton.y_root = y;
    press.xbutton.button = Button1;
    press.xbutton.same_screen = True;
    send(d, frame, press);

    // The pop-up runs inside the editor's idle call; the keys come from a
    // thread of their own once it shows. From the title, Down first lands
    // on entry 2 (the title and the line are passed over).
    std::atomic<bool> shown{false};
    std::thread keys([&] {
        const auto until = Clock::now() + kPopupWait;
        Window popup = 0;
        while (!popup && Clock::now() < until) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            popup = newPopup(d, before);
        }
        if (!popup)
            return;
        shown = true;
        for (int32_t i = 2; i <= entry; i++)
            pressKey(d, popup, XK_Down);
        pressKey(d, popup, XK_Return);
    });
    const auto until = Clock::now() + kPopupWait;
    while (!shown && Clock::now() < until) {
        host.idleEditor();
        window.pump();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    keys.join();
    for (int i = 0; i < 3; i++) {
        host.idleEditor();
        window.pump();
    }
    XCloseDisplay(d);
    if (!shown) {
        *error = "the setup menu did not open";
        return false;
    }
    return true;
}
} // namespace SetupMenu
