// On Linux a message blocks only in the widget kit's window, on the thread of
// an open editor window; hosts scan plug-ins without a display and may call
// from any thread, so otherwise the caption and text go to standard
// error as they are (never as a format).
#include "MessageBox.h"

#include <cstdio>
#include <mutex>

namespace {
std::mutex g_hookMutex;
MessageBoxRecorder::Hook g_hook;
MessageBoxPresenter::Presenter g_presenter = nullptr;
} // namespace

void MessageBoxPresenter::install(Presenter presenter)
{
    std::lock_guard<std::mutex> lock(g_hookMutex);
    g_presenter = presenter;
}

void MessageBoxRecorder::install(Hook hook)
{
    std::lock_guard<std::mutex> lock(g_hookMutex);
    g_hook = std::move(hook);
}

int MessageBox(int /*owner*/, const char* text, const char* caption, int type)
{
    const char* t = text ? text : "";
    const char* c = caption ? caption : "";
    MessageBoxPresenter::Presenter presenter = nullptr;
    {
        std::lock_guard<std::mutex> lock(g_hookMutex);
        if (g_hook) {
            g_hook(t, c, type);
            return 1;
        }
        presenter = g_presenter;
    }
    // Outside the lock: the window waits for the user.
    if (presenter && presenter(t, c))
        return 1;
    fprintf(stderr, "Tessarine: %s: %s\n", c, t);
    return 1;
}
