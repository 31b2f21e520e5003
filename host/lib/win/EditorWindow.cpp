// The Windows body: a top-level window of the editor's size at the top-left
// corner of the screen; its picture is read back from the window and
// written with GDI+'s PNG encoder. Windows reports no X errors.
#include "EditorWindow.h"

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <algorithm>
using std::max;
using std::min;
#include <gdiplus.h>

#include <vector>

namespace {
HWND H(void* p) { return static_cast<HWND>(p); }

// Asks for the size of the encoder list, then for the list, and searches it by MIME type. clsid is
// set only when true is returned.
bool pngEncoder(CLSID& clsid)
{
    UINT count = 0, bytes = 0;
    if (Gdiplus::GetImageEncodersSize(&count, &bytes) != Gdiplus::Ok || bytes == 0)
        return false;
    // The buffer is sized in bytes, not in entries, because the strings that the entries point to
    // lie behind them in the same block. The class id is copied out before the buffer goes.
    std::vector<unsigned char> storage(bytes);
    auto* codecs = reinterpret_cast<Gdiplus::ImageCodecInfo*>(storage.data());
    if (Gdiplus::GetImageEncoders(count, bytes, codecs) != Gdiplus::Ok)
        return false;
    for (UINT i = 0; i < count; ++i)
        if (codecs[i].MimeType && wcscmp(codecs[i].MimeType, L"image/png") == 0) {
            clsid = codecs[i].Clsid;
            return true;
        }
    return false;
}
} // namespace

void* EditorWindow::headlessParent()
{
    return reinterpret_cast<void*>(~uintptr_t(0));
}

int32_t EditorWindow::xErrorCount()
{
    return 0;
}

EditorWindow::EditorWindow(int32_t width, int32_t height, bool headless) : width(width), height(height)
{
    if (headless)
        return;
    // The client area gets the editor's size.
    RECT r = {0, 0, width > 0 ? width : 1, height > 0 ? height : 1};
    const DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
    // Grows the rectangle outwards by the frame and caption, so left and top turn negative. The
    // window's size is therefore taken as the differences below.
    AdjustWindowRect(&r, style, FALSE);
    // If the window cannot be created, display is null and the object counts as headless.
    display = CreateWindowExW(0, L"STATIC", L"tessarine-host", style | WS_VISIBLE, 0, 0, r.right - r.left,
                              r.bottom - r.top, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
}

EditorWindow::~EditorWindow()
{
    if (display)
        DestroyWindow(H(display));
}

void* EditorWindow::parent() const
{
    return display ? display : headlessParent();
}

void EditorWindow::pump()
{
    // The host's message loop: the editor's own window gets its messages.
    MSG msg;
    // The null window handle takes in all windows of this thread, including child windows the
    // plug-in creates on it. The loop ends when the queue is empty and does not wait.
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

bool EditorWindow::writePng(const std::string& path, std::string* error)
{
    if (!display) {
        *error = "the editor is headless: it shows nothing";
        return false;
    }
    Gdiplus::GdiplusStartupInput input;
    ULONG_PTR token = 0;
    if (Gdiplus::GdiplusStartup(&token, &input, nullptr) != Gdiplus::Ok) {
        *error = "GDI+ does not start";
        return false;
    }
    HWND window = H(display);
    // Makes the window and its children paint at once, before the copy; otherwise the picture
    // could miss drawing that is still pending.
    RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    HDC screen = GetDC(window);
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
    HGDIOBJ old = SelectObject(memory, bitmap);
    const bool copied = BitBlt(memory, 0, 0, width, height, screen, 0, 0, SRCCOPY) != 0;
    // The bitmap has to leave the device context before GDI+ reads it and before it can be
    // deleted.
    SelectObject(memory, old);
    DeleteDC(memory);
    ReleaseDC(window, screen);
    bool ok = false;
    CLSID png;
    // The failures below set the message and fall through, so the bitmap and GDI+ are released on
    // one common path.
    if (!copied)
        *error = "cannot read the window's picture";
    else if (!pngEncoder(png))
        *error = "GDI+ has no PNG encoder";
    else {
        // This block ends the life of picture before GdiplusShutdown; a GDI+ object must not
        // outlive the library's session.
        Gdiplus::Bitmap picture(bitmap, nullptr);
        const std::wstring wide(path.begin(), path.end());
        ok = picture.Save(wide.c_str(), &png, nullptr) == Gdiplus::Ok;
        if (!ok)
            *error = "cannot write " + path;
    }
    DeleteObject(bitmap);
    Gdiplus::GdiplusShutdown(token);
    return ok;
}
