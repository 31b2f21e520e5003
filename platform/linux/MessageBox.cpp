// On Linux a message is a modal window whenever an X display can be reached,
// with an editor's frame or without one (a skin's messages come before the
// frame exists). Without a display, or when the environment asks for it with
// TESSARINE_MESSAGES=stderr, the caption and text go to standard error as
// they are (never as a format).
#include "MessageBox.h"
#include "X11MessageBox.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

namespace {
struct Owner {
    MessageBoxOwner::Window window;
    std::thread::id thread;
};

std::mutex g_mutex;
MessageBoxRecorder::Hook g_hook;
std::vector<Owner> g_owners;

bool toStandardErrorOnly()
{
    const char* v = getenv("TESSARINE_MESSAGES");
    return v && strcmp(v, "stderr") == 0;
}
} // namespace

void MessageBoxOwner::add(const Window& owner)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    g_owners.push_back({owner, std::this_thread::get_id()});
}

void MessageBoxOwner::remove(void* context)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    g_owners.erase(std::remove_if(g_owners.begin(), g_owners.end(),
                                  [context](const Owner& o) { return o.window.context == context; }),
                   g_owners.end());
}

void MessageBoxRecorder::install(Hook hook)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    g_hook = std::move(hook);
}

int MessageBox(int /*owner*/, const char* text, const char* caption, int type)
{
    const char* t = text ? text : "";
    const char* c = caption ? caption : "";
    bool haveOwner = false;
    MessageBoxOwner::Window owner = {};
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        if (g_hook) {
            g_hook(t, c, type);
            return 1;
        }
        // The newest window of this thread.
        for (auto it = g_owners.rbegin(); it != g_owners.rend() && !haveOwner; ++it)
            if (it->thread == std::this_thread::get_id()) {
                owner = it->window;
                haveOwner = true;
            }
    }
    // Outside the lock: the window waits for the user.
    if (!toStandardErrorOnly() && X11MessageBox::show(t, c, haveOwner ? &owner : nullptr))
        return 1;
    fprintf(stderr, "Tessarine: %s: %s\n", c, t);
    return 1;
}
