// GDI+ for the kit's Win32 backend: the headers, and the one start-up of
// the library per module, made on first use (never inside DllMain, where
// GDI+ must not start).
#pragma once

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <algorithm>
using std::max;
using std::min;
#include <gdiplus.h>

#include <string>

namespace GdiplusSession {
// Starts GDI+ once; false when it cannot start (then nothing is drawn).
bool start();
} // namespace GdiplusSession

// A path or name in the system's code page as the wide text GDI+ takes.
std::wstring widen(const char* text);
// A text of the kit (UTF-8, or Latin-1 where it is no UTF-8) as wide text.
std::wstring widenKitText(const char* text);
