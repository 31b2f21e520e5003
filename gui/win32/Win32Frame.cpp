/*
 * Hosts a kit frame in a child window of the host's window and translates between Windows messages
 * and the frame's calls. CPlatformFrame::create registers the window class, makes the window and
 * wraps it in a Win32Frame, whose constructor routes the window's messages to windowProc and on to
 * handle. Input goes from there to the frame with kit button and key codes, while painting takes
 * the other way: the frame's finished picture is copied to the window by present. The count of
 * open frames, shared by creation and destruction, decides when the class is registered and
 * removed, and is not guarded by a lock.
 */
#include "Win32Frame.h"
#include "CBitmap.h"
#include "CFrame.h"
#include "Win32PopupMenu.h"

#include <windowsx.h>

#include <cstdint>

namespace {
const wchar_t* const kClassName = L"TessarineFrame";
int g_windows = 0; // frames open in this module: the class lives while any does

// The module this code is linked into (the plug-in DLL, or a test program).
HINSTANCE thisModule()
{
    HMODULE module = nullptr;
    // The address of a function in this code identifies the module, where GetModuleHandle(nullptr)
    // would give the host's executable. The reference count stays unchanged, so the handle needs
    // no FreeLibrary.
    GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<LPCWSTR>(&thisModule), &module);
    return module;
}
} // namespace

// Gives null when the parent is no window, GDI+ cannot start or the window cannot be made.
// Otherwise the caller owns the returned frame.
CPlatformFrame* CPlatformFrame::create(CFrame* frame, void* parent, const CRect& size)
{
    HWND parentWindow = static_cast<HWND>(parent);
    if (!IsWindow(parentWindow) || !GdiplusSession::start())
        return nullptr;
    HINSTANCE module = thisModule();
    // The first frame registers the class for all later ones. The result is not looked at here:
    // without a class, CreateWindowExW fails below.
    if (g_windows == 0) {
        WNDCLASSW c = {};
        c.style = CS_DBLCLKS;
        c.lpfnWndProc = DefWindowProcW; // the frame's own procedure takes over once it exists
        c.hInstance = module;
        c.hCursor = LoadCursor(nullptr, IDC_ARROW);
        c.lpszClassName = kClassName;
        RegisterClassW(&c);
    }
    HWND window = CreateWindowExW(0, kClassName, L"", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, 0, 0,
                                  size.width() > 0 ? (int)size.width() : 1, size.height() > 0 ? (int)size.height() : 1,
                                  parentWindow, nullptr, module, nullptr);
    if (!window) {
        // The class is taken back only if no other frame is open, since g_windows counts a frame
        // only from its constructor on.
        if (g_windows == 0)
            UnregisterClassW(kClassName, module);
        return nullptr;
    }
    return new Win32Frame(frame, window);
}

Win32Frame::Win32Frame(CFrame* frame, HWND window) : frame(frame), window(window)
{
    ++g_windows;
    // The pointer is stored before the procedure is switched, so windowProc can find its object
    // from the first message it gets.
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Win32Frame::windowProc));
}

Win32Frame::~Win32Frame()
{
    // DestroyWindow sends messages such as WM_DESTROY while it runs. With the pointer cleared
    // first, windowProc gives them to the default procedure and not to an object that is being
    // destroyed.
    SetWindowLongPtrW(window, GWLP_USERDATA, 0);
    DestroyWindow(window);
    // A class can be unregistered only when none of its windows exist, so this comes after
    // DestroyWindow.
    if (--g_windows == 0)
        UnregisterClassW(kClassName, thisModule());
}

LRESULT CALLBACK Win32Frame::windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    Win32Frame* self = reinterpret_cast<Win32Frame*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (!self)
        return DefWindowProcW(window, message, wParam, lParam);
    return self->handle(message, wParam, lParam);
}

long Win32Frame::buttonsFromKeys(WPARAM keys)
{
    long b = 0;
    if (keys & MK_LBUTTON)
        b |= kLButton;
    if (keys & MK_MBUTTON)
        b |= kMButton;
    if (keys & MK_RBUTTON)
        b |= kRButton;
    if (keys & MK_SHIFT)
        b |= kShift;
    if (keys & MK_CONTROL)
        b |= kControl;
    // The MK_ flags of a mouse message have no bit for Alt, so it is asked from the keyboard
    // state, where a negative value means the key is down.
    if (GetKeyState(VK_MENU) < 0)
        b |= kAlt;
    return b;
}

namespace {
long buttonOf(UINT message)
{
    switch (message) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
        return kLButton;
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
    case WM_MBUTTONDBLCLK:
        return kMButton;
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_RBUTTONDBLCLK:
        return kRButton;
    default:
        return 0;
    }
}

// The kit's key code of a key-down or key-up message; false for keys it
// has no code for (characters come with WM_CHAR).
bool virtualKey(WPARAM key, VstKeyCode& code)
{
    code = VstKeyCode{0, 0, 0};
    switch (key) {
    case VK_BACK: code.virt = VKEY_BACK; break;
    case VK_TAB: code.virt = VKEY_TAB; break;
    case VK_RETURN: code.virt = VKEY_RETURN; break;
    case VK_ESCAPE: code.virt = VKEY_ESCAPE; break;
    case VK_PRIOR: code.virt = VKEY_PAGEUP; break;
    case VK_NEXT: code.virt = VKEY_PAGEDOWN; break;
    case VK_END: code.virt = VKEY_END; break;
    case VK_HOME: code.virt = VKEY_HOME; break;
    case VK_LEFT: code.virt = VKEY_LEFT; break;
    case VK_UP: code.virt = VKEY_UP; break;
    case VK_RIGHT: code.virt = VKEY_RIGHT; break;
    case VK_DOWN: code.virt = VKEY_DOWN; break;
    case VK_INSERT: code.virt = VKEY_INSERT; break;
    case VK_DELETE: code.virt = VKEY_DELETE; break;
    default: return false;
    }
    return true;
}

// Adds to the modifiers already in code. GetKeyState gives the state that belongs to the message
// being handled, not that of the moment.
void addModifiers(VstKeyCode& code)
{
    if (GetKeyState(VK_SHIFT) < 0)
        code.modifier |= MODIFIER_SHIFT;
    if (GetKeyState(VK_MENU) < 0)
        code.modifier |= MODIFIER_ALTERNATE;
    if (GetKeyState(VK_CONTROL) < 0)
        code.modifier |= MODIFIER_CONTROL;
}
} // namespace

LRESULT Win32Frame::handle(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_PAINT: {
        PAINTSTRUCT paint;
        // BeginPaint marks the window as painted, without which WM_PAINT would come again and
        // again. The pair is closed at once because present draws through a device context of its
        // own; the rectangle stays readable in paint.
        BeginPaint(window, &paint);
        EndPaint(window, &paint);
        const RECT& r = paint.rcPaint;
        present(frame->getPicture(), CRect(r.left, r.top, r.right, r.bottom));
        return 0;
    }
    case WM_ERASEBKGND:
        return 1; // the picture covers everything
    case WM_LBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_MBUTTONDBLCLK:
    case WM_RBUTTONDBLCLK: {
        // The focus brings later key messages to this window, and the capture keeps mouse messages
        // coming while a drag leaves it.
        SetFocus(window);
        SetCapture(window);
        CPoint where(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
        frame->onMouseDown(where, buttonsFromKeys(wParam) | buttonOf(message));
        return 0;
    }
    case WM_LBUTTONUP:
    case WM_MBUTTONUP:
    case WM_RBUTTONUP: {
        // On a button-up message wParam holds the buttons still down, so the capture lasts until
        // the last of them is released.
        if (!(wParam & (MK_LBUTTON | MK_MBUTTON | MK_RBUTTON)))
            ReleaseCapture();
        CPoint where(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
        // Only the released button is reported, along with the modifiers: letting go of the left
        // button while the right one is held gives kLButton and no kRButton.
        frame->onMouseUp(where, (buttonsFromKeys(wParam) & ~(kLButton | kMButton | kRButton)) | buttonOf(message));
        return 0;
    }
    case WM_MOUSEMOVE: {
        // The GET_ macros keep the sign, which matters during a capture: a pointer left of or
        // above the window has negative coordinates.
        CPoint where(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
        frame->onMouseMoved(where, buttonsFromKeys(wParam));
        return 0;
    }
    case WM_MOUSEWHEEL: {
        POINT p = {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        // Unlike the other mouse messages used here, WM_MOUSEWHEEL carries screen coordinates.
        ScreenToClient(window, &p);
        // WHEEL_DELTA is 120, one notch: 120 gives 1, -240 gives -2, and a finer wheel sending 60
        // gives 0.5.
        const float distance = (float)GET_WHEEL_DELTA_WPARAM(wParam) / (float)WHEEL_DELTA;
        frame->onWheel(CPoint(p.x, p.y), distance, buttonsFromKeys(GET_KEYSTATE_WPARAM(wParam)));
        return 0;
    }
    case WM_KEYDOWN:
    case WM_KEYUP: {
        VstKeyCode code;
        if (!virtualKey(wParam, code))
            break;
        addModifiers(code);
        if (message == WM_KEYDOWN)
            frame->onKeyDown(code);
        else
            frame->onKeyUp(code);
        return 0;
    }
    case WM_CHAR: {
        // Only printable ASCII, 32 to 126, is passed on as characters; Return, Tab and the like
        // were already sent by WM_KEYDOWN and would otherwise arrive twice.
        if (wParam < 32 || wParam >= 127)
            return 0; // control characters came as keys
        // A space carries both its character and a virtual key; other characters have a virtual
        // key of 0. No onKeyUp follows for a key sent this way.
        VstKeyCode code{(VstInt32)wParam, (unsigned char)(wParam == ' ' ? VKEY_SPACE : 0), 0};
        addModifiers(code);
        frame->onKeyDown(code);
        return 0;
    }
    case WM_GETDLGCODE:
        return DLGC_WANTALLKEYS; // arrows, Tab and Return belong to the editor
    default:
        break;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

void Win32Frame::processEvents()
{
    // A host with a message loop has delivered everything already; for one
    // without, the frame's own messages are read here.
    MSG msg;
    // The window filter leaves messages for the host's other windows in the queue. Messages are
    // taken from the calling thread's queue, so this must run on the thread that created the
    // window.
    while (PeekMessageW(&msg, window, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

void Win32Frame::present(CBitmap* picture, const CRect& rect)
{
    Gdiplus::Bitmap* bitmap = picture ? static_cast<Gdiplus::Bitmap*>(picture->getPlatformSurface()) : nullptr;
    if (!bitmap || rect.isEmpty())
        return;
    // The inner block ends the life of the Graphics before the device context it draws on is
    // released.
    HDC dc = GetDC(window);
    {
        Gdiplus::Graphics g(dc);
        // Copying replaces the window's pixels instead of blending with what an earlier paint left
        // there.
        g.SetCompositingMode(Gdiplus::CompositingModeSourceCopy);
        g.SetInterpolationMode(Gdiplus::InterpolationModeNearestNeighbor);
        g.SetPixelOffsetMode(Gdiplus::PixelOffsetModeHalf);
        // Source and destination are the same rectangle: the picture lies 1:1 on the window, and
        // only the changed part is copied.
        g.DrawImage(bitmap, Gdiplus::Rect((INT)rect.left, (INT)rect.top, (INT)rect.width(), (INT)rect.height()),
                    (INT)rect.left, (INT)rect.top, (INT)rect.width(), (INT)rect.height(), Gdiplus::UnitPixel);
    }
    ReleaseDC(window, dc);
}

bool Win32Frame::getMouse(CPoint& where, long& buttons)
{
    POINT p;
    if (!GetCursorPos(&p) || !ScreenToClient(window, &p))
        return false;
    where = CPoint(p.x, p.y);
    WPARAM keys = 0;
    // GetAsyncKeyState tells of the physical buttons, mouse messages of the logical ones. With
    // swapped buttons the logical left is therefore read from VK_RBUTTON, so both ways report the
    // same kit button.
    const bool swapped = GetSystemMetrics(SM_SWAPBUTTON) != 0;
    if (GetAsyncKeyState(swapped ? VK_RBUTTON : VK_LBUTTON) < 0)
        keys |= MK_LBUTTON;
    if (GetAsyncKeyState(VK_MBUTTON) < 0)
        keys |= MK_MBUTTON;
    if (GetAsyncKeyState(swapped ? VK_LBUTTON : VK_RBUTTON) < 0)
        keys |= MK_RBUTTON;
    if (GetKeyState(VK_SHIFT) < 0)
        keys |= MK_SHIFT;
    if (GetKeyState(VK_CONTROL) < 0)
        keys |= MK_CONTROL;
    buttons = buttonsFromKeys(keys);
    return true;
}

bool Win32Frame::popupMenu(COptionMenu* menu, const CRect& where, COptionMenu*& chosen, long& index)
{
    if (!menu)
        return false;
    Win32Menu system(menu);
    // The menu's top-left corner goes to the bottom-left corner of the given rectangle, so it
    // opens beneath it.
    POINT p = {(LONG)where.left, (LONG)where.bottom};
    ClientToScreen(window, &p);
    return system.track(window, p, chosen, index);
}

void Win32Frame::setSize(CCoord width, CCoord height)
{
    // An empty size is ignored and the window keeps its old one.
    if (width <= 0 || height <= 0)
        return;
    SetWindowPos(window, nullptr, 0, 0, (int)width, (int)height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}
