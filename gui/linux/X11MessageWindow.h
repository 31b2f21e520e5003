// The kit's modal message window. Frames with an X window register here;
// a message asked for on the thread that opened such a frame (the host's
// user-interface thread) is shown in a small window with an OK button, and
// the call returns when the user closes it. Anywhere else nothing is shown
// and the caller falls back to standard error.
#pragma once

#include <X11/Xlib.h>

class CFrame;
class X11Frame;

namespace X11MessageWindow {
void registerFrame(CFrame* frame, X11Frame* window);
void unregisterFrame(CFrame* frame);
// True when the message was shown.
bool show(const char* text, const char* caption);
} // namespace X11MessageWindow
