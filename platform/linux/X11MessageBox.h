// The message window of the Linux build: the caption as its title, the text
// line by line and one OK button, modal on the calling thread until the user
// closes it (OK, Return, Escape, Space or the window manager's close).
#pragma once

#include "MessageBox.h"

namespace X11MessageBox {
// Over the owner when one is given (on its connection, whose other events
// wait until the message is closed; the owner is redrawn afterwards), else on
// a connection of its own to the display in DISPLAY. False when no display
// can be reached: nothing was shown.
bool show(const char* text, const char* caption, const MessageBoxOwner::Window* owner);
} // namespace X11MessageBox
