// Answers a message window as a user does, on the display in DISPLAY: waits
// for the window with the caption as its title, reads what it shows, and
// clicks its OK button (at the bottom, in the middle). Uses xdotool.
#pragma once

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

namespace testsupport {

struct SeenMessage {
    bool found = false;
    std::string title;
    int width = 0, height = 0;
    // Dark (text) pixels in each band of 18 rows from the top margin, one
    // band per line of text.
    std::vector<int> inkPerLine;
    bool closed = false;
};

inline std::string commandOutput(const std::string& command)
{
    std::string out;
    if (FILE* p = popen(command.c_str(), "r")) {
        char buf[256];
        while (fgets(buf, sizeof buf, p))
            out += buf;
        pclose(p);
    }
    return out;
}

// Waits up to `seconds` for a window titled exactly `caption`.
inline SeenMessage answerMessage(const std::string& caption, int lines = 1, int seconds = 20)
{
    SeenMessage seen;
    std::string pattern = "^";
    for (char c : caption) {
        if (std::string("\\^$.|?*+()[]{}'").find(c) != std::string::npos)
            pattern += c == '\'' ? std::string(".") : std::string("\\") + c;
        else
            pattern += c;
    }
    pattern += "$";
    Window win = 0;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (!win && std::chrono::steady_clock::now() < until) {
        const std::string ids = commandOutput("xdotool search --onlyvisible --name '" + pattern + "' 2>/dev/null");
        win = (Window)strtoul(ids.c_str(), nullptr, 10);
        if (!win)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    if (!win)
        return seen;
    seen.found = true;
    Display* d = XOpenDisplay(nullptr);
    if (!d)
        return seen;
    char* name = nullptr;
    if (XFetchName(d, win, &name) && name) {
        seen.title = name;
        XFree(name);
    }
    XWindowAttributes a;
    XGetWindowAttributes(d, win, &a);
    seen.width = a.width;
    seen.height = a.height;
    // What it shows, once it has drawn its text.
    seen.inkPerLine.assign((size_t)lines, 0);
    for (int tries = 0; tries < 100; ++tries) {
        XImage* image = XGetImage(d, win, 0, 0, (unsigned)a.width, (unsigned)a.height, AllPlanes, ZPixmap);
        if (image) {
            for (int l = 0; l < lines; ++l) {
                int ink = 0;
                for (int y = 16 + 18 * l; y < 16 + 18 * (l + 1) && y < a.height; ++y)
                    for (int x = 0; x < a.width; ++x)
                        ink += (XGetPixel(image, x, y) & 0xff) < 100;
                seen.inkPerLine[(size_t)l] = ink;
            }
            XDestroyImage(image);
        }
        if (seen.inkPerLine[0] > 0)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    XCloseDisplay(d);
    const std::string id = std::to_string(win);
    const std::string click = "xdotool mousemove --window " + id + " " + std::to_string(a.width / 2) + " " +
                              std::to_string(a.height - 27) + " click 1";
    seen.closed = std::system(click.c_str()) == 0;
    return seen;
}

} // namespace testsupport
