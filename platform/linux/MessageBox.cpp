// On Linux a message never blocks the caller: hosts scan plug-ins without a
// display and may call from any thread. The caption and text go to standard
// error as they are (never as a format).
#include "MessageBox.h"

#include <cstdio>
#include <mutex>

namespace {
std::mutex g_hookMutex;
MessageBoxRecorder::Hook g_hook;
} // namespace

void MessageBoxRecorder::install(Hook hook)
{
    std::lock_guard<std::mutex> lock(g_hookMutex);
    g_hook = std::move(hook);
}

int MessageBox(int /*owner*/, const char* text, const char* caption, int type)
{
    const char* t = text ? text : "";
    const char* c = caption ? caption : "";
    {
        std::lock_guard<std::mutex> lock(g_hookMutex);
        if (g_hook) {
            g_hook(t, c, type);
            return 1;
        }
    }
    fprintf(stderr, "Tessarine: %s: %s\n", c, t);
    return 1;
}
