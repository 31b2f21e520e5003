// A message with one OK button, with the signature the Windows system call
// has; each platform provides its own body.
#pragma once

#if defined(_WIN32)
// The Windows code calls the system's ANSI functions with char texts.
#if defined(UNICODE) || defined(_UNICODE)
#error "Build the Windows code without UNICODE: it uses the ANSI system calls"
#endif
#include <windows.h>
// Not the system's macro for MessageBoxA: the plug-in's messages go through
// the platform's table of system calls (WinCalls), where tests record them.
#undef MessageBox
int MessageBox(HWND owner, const char* text, const char* caption, UINT type);
// The type of a box that reports an error: it carries the error icon.
constexpr UINT kErrorBox = MB_OK | MB_ICONERROR;
#else
#include <functional>
#include <string>

int MessageBox(int owner, const char* text, const char* caption, int type);
// The type of a box that reports an error (the Windows value with its error
// icon); these systems show every box alike and pass the type on.
constexpr int kErrorBox = 0x10;

namespace MessageBoxRecorder {
// Tests install a recorder that receives every call instead of the default
// output; passing an empty function restores the default.
using Hook = std::function<void(const std::string& text, const std::string& caption, int type)>;
void install(Hook hook);
} // namespace MessageBoxRecorder

namespace MessageBoxOwner {
// A window of the widget kit open on the calling thread (an editor's frame):
// a message asked for on that thread is shown above it, on its display
// connection, and the window is redrawn afterwards. Elsewhere, and with no
// such window, the message gets a window of its own on the display; with no
// display, or with TESSARINE_MESSAGES=stderr in the environment (hosts and
// tools that must never wait for a user), it goes to standard error.
struct Window {
    void* display;        // the window's connection (an X Display*)
    unsigned long window; // its X window
    void (*redraw)(void* context);
    void* context;        // identifies the window for remove
};
void add(const Window& owner);
void remove(void* context);
} // namespace MessageBoxOwner
#endif
