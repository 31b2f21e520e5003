#include "Gdiplus.h"

#include "KitText.h"

#include <mutex>

bool GdiplusSession::start()
{
    // The library stays up until the process ends: a host may hand bitmaps
    // of one editor to the next, and shutting down while any lives crashes.
    static std::once_flag once;
    static bool started = false;
    std::call_once(once, [] {
        Gdiplus::GdiplusStartupInput input;
        ULONG_PTR token = 0;
        started = Gdiplus::GdiplusStartup(&token, &input, nullptr) == Gdiplus::Ok;
    });
    return started;
}

namespace {
std::wstring wideOf(UINT codePage, const char* text)
{
    if (!text || !*text)
        return std::wstring();
    const int n = MultiByteToWideChar(codePage, 0, text, -1, nullptr, 0);
    if (n <= 0)
        return std::wstring();
    std::wstring wide((size_t)n, L'\0');
    MultiByteToWideChar(codePage, 0, text, -1, &wide[0], n);
    wide.resize((size_t)n - 1);
    return wide;
}
} // namespace

std::wstring widen(const char* text)
{
    return wideOf(CP_ACP, text);
}

std::wstring widenKitText(const char* text)
{
    return text ? wideOf(CP_UTF8, validUtf8(text).c_str()) : std::wstring();
}
