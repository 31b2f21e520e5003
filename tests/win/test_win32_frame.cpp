// The kit in a real Win32 window: a frame embedded as the child of a
// parent window of the test, messages sent to it as the system sends them,
// and what it shows read back from the window. Skipped where no window can
// be made (wine without a display).
#include "EditorWindow.h"
#include "GuiTestSupport.h"
#include "Platform.h"
#include "WinCalls.h"
#include "win32/Win32Frame.h"
#include "win32/Win32PopupMenu.h"

using namespace guitest;

namespace {
const CColor kRed = {255, 0, 0, 255};

// Keeps each notified value in order, so a test that compares the whole vector also fails on a
// surplus notification, not just on a wrong value.
struct Listener : CControlListener {
    std::vector<float> values;
    void valueChanged(CControl* c) override { values.push_back(c->getValue()); }
};

// Each test gets a fresh parent window. The tests close their frame with forget() themselves,
// before TearDown destroys the parent.
struct Win32Test : ::testing::Test {
    HWND parent = nullptr;

    void SetUp() override
    {
        // STATIC is a window class the system predefines, so nothing has to be registered. The 300
        // by 200 is the outer size, caption and borders included. WS_VISIBLE matters because a
        // child window shows only while its parent does.
        parent = CreateWindowExW(0, L"STATIC", L"host", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 200, nullptr,
                                 nullptr, GetModuleHandleW(nullptr), nullptr);
        // Skipping in SetUp leaves out the test body, but TearDown still runs, which is why it
        // checks parent for null.
        if (!parent)
            GTEST_SKIP() << "no window can be made here (no display)";
    }
    void TearDown() override
    {
        if (parent)
            DestroyWindow(parent);
    }
    // Searches the direct children by class name alone and gives null when there is none, so
    // callers assert the result before using it.
    static HWND child(HWND parent) { return FindWindowExW(parent, nullptr, L"TessarineFrame", nullptr); }
    static SIZE clientSize(HWND window)
    {
        RECT r{};
        GetClientRect(window, &r);
        return SIZE{r.right - r.left, r.bottom - r.top};
    }
};

TEST_F(Win32Test, TheFrameIsAChildWindowThatFollowsItsSize)
{
    LeakCheck leaks;
    CFrame* frame = new CFrame(CRect(0, 0, 120, 80), parent, nullptr);
    ASSERT_FALSE(frame->isHeadless());
    HWND window = child(parent);
    ASSERT_NE(window, nullptr);
    // The cast is unchecked and holds only for a frame with a real window, hence the isHeadless()
    // assertion before it.
    EXPECT_EQ(window, static_cast<Win32Frame*>(frame->getPlatformFrame())->getWindow());
    EXPECT_EQ(clientSize(window).cx, 120);
    EXPECT_EQ(clientSize(window).cy, 80);
    // After the host agreed to a new size the child window takes it.
    EXPECT_TRUE(frame->setSize(200, 150));
    // No messages are pumped after setSize(), so the child must have its new size by the time that
    // call returns.
    EXPECT_EQ(clientSize(window).cx, 200);
    EXPECT_EQ(clientSize(window).cy, 150);
    frame->forget();
    EXPECT_FALSE(IsWindow(window)) << "closing the frame removes its window";
}

TEST_F(Win32Test, MouseAndKeyMessagesReachTheViews)
{
    LeakCheck leaks;
    Listener listener;
    CFrame* frame = new CFrame(CRect(0, 0, 120, 80), parent, nullptr);
    CBitmap* images = stripBitmap(20, 20, {kRed, CColor{0, 0, 255, 255}});
    frame->addView(new COnOffButton(CRect(0, 0, 20, 20), &listener, 7, images));
    // Gives up the test's own reference. The button still needs the images for the click further
    // down, so it has to hold one itself.
    images->forget();
    std::vector<std::string> log;
    // Covers x from 40 to 119, so the click at (60, 10) lands here and the one at (10, 10) on the
    // button.
    auto* view = new RecordingView(CRect(40, 0, 120, 80), CColor{0, 255, 0, 255}, &log, "view");
    // A key message carries no position. The expected log has it arrive at this view, the one
    // clicked just before.
    view->setWantsFocus(true);
    frame->addView(view);
    HWND window = child(parent);
    ASSERT_NE(window, nullptr);

    // SendMessageW returns only after the window procedure has handled the message, so the log can
    // be read without a message loop. MAKELPARAM packs x into the low word and y into the high
    // word, in client coordinates.
    SendMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(60, 10));
    SendMessageW(window, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(61, 11));
    SendMessageW(window, WM_LBUTTONUP, 0, MAKELPARAM(61, 11));
    SendMessageW(window, WM_CHAR, 'a', 0);
    const std::vector<std::string> expected = {"view:down", "view:moved", "view:up", "view:key 97"};
    EXPECT_EQ(log, expected);

    // A click on the button switches it and tells the listener.
    SendMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 10));
    SendMessageW(window, WM_LBUTTONUP, 0, MAKELPARAM(10, 10));
    // Press and release together must give exactly one notification.
    EXPECT_EQ(listener.values, std::vector<float>{1.f});
    frame->forget();
}

// A global, because the dialog hook is a plain function pointer and cannot carry state of its own.
HWND g_dialogOwner = nullptr;

// Takes the place of the system dialog, which would wait for a user. FALSE is what the real call
// returns on cancel, and the tests expect an empty file name for it.
BOOL WINAPI recordDialog(LPOPENFILENAMEA dialog)
{
    g_dialogOwner = dialog->hwndOwner;
    return FALSE;
}

TEST_F(Win32Test, PresetDialogsBelongToTheEditorsWindow)
{
    LeakCheck leaks;
    WinCalls& calls = winCalls();
    // A copy of the whole table, put back at the end. The checks in between are all EXPECT, which
    // carries on after a failure; an ASSERT would return early and leave recordDialog installed
    // for later tests.
    const WinCalls keep = calls;
    calls.getSaveFileName = recordDialog;
    calls.getOpenFileName = recordDialog;
    CFrame* frame = new CFrame(CRect(0, 0, 50, 50), parent, nullptr);
    g_dialogOwner = nullptr;
    EXPECT_EQ(Platform::getPresetFileNameForSaving("C:\\", frame), "");
    EXPECT_EQ(g_dialogOwner, parent);
    g_dialogOwner = nullptr;
    EXPECT_EQ(Platform::getPresetFileNameForLoading("C:\\", frame), "");
    EXPECT_EQ(g_dialogOwner, parent);
    frame->forget();
    // A frame without a window (or no frame) gives the dialog no owner.
    CFrame* headless = new CFrame(CRect(0, 0, 50, 50), kHeadlessWindow, nullptr);
    // Starts from a non-null value, so the null expected below can only come from the call itself.
    // The cases above start from null for the same reason.
    g_dialogOwner = parent;
    Platform::getPresetFileNameForSaving("C:\\", headless);
    EXPECT_EQ(g_dialogOwner, nullptr);
    headless->forget();
    calls = keep;
}

// The headless host's window for an editor: a frame opened in it shows in
// the PNG file the host writes.
TEST_F(Win32Test, TheHostsEditorWindowWritesWhatItShows)
{
    LeakCheck leaks;
    EditorWindow window(120, 80, false);
    ASSERT_FALSE(window.isHeadless());
    CFrame* frame = new CFrame(CRect(0, 0, 120, 80), window.parent(), nullptr);
    frame->addView(new RecordingView(CRect(0, 0, 60, 80), kRed, nullptr, "left"));
    frame->idle();
    window.pump();
    char folder[MAX_PATH];
    // The returned path ends in a backslash, so the file name is appended directly.
    GetTempPathA(MAX_PATH, folder);
    const std::string path = std::string(folder) + "tessarine-editor-window.png";
    std::string error;
    // Written while the frame is still open, since closing it removes the window whose picture is
    // wanted.
    ASSERT_TRUE(window.writePng(path, &error)) << error;
    frame->forget();
    CBitmap* shown = new CBitmap();
    ASSERT_TRUE(shown->loadFromPath(path.c_str()));
    CColor left{}, right{};
    // The red view covers x from 0 to 59, so x = 20 lies inside it and x = 100 in the uncovered
    // part.
    shown->getPixel(20, 40, left);
    shown->getPixel(100, 40, right);
    EXPECT_COLOR(left, kRed);
    EXPECT_FALSE(same(right, kRed));
    shown->forget();
    DeleteFileA(path.c_str());
    EXPECT_FALSE(EditorWindow(10, 10, true).writePng(path, &error));
}

TEST_F(Win32Test, TheWindowShowsTheFramesPicture)
{
    LeakCheck leaks;
    CFrame* frame = new CFrame(CRect(0, 0, 120, 80), parent, nullptr);
    frame->addView(new RecordingView(CRect(0, 0, 60, 80), kRed, nullptr, "left"));
    frame->idle();
    HWND window = child(parent);
    ASSERT_NE(window, nullptr);
    // Sends any pending WM_PAINT straight to the window procedure, so the picture is drawn before
    // the pixel is read.
    UpdateWindow(window);
    HDC dc = GetDC(window);
    const COLORREF left = GetPixel(dc, 20, 40);
    ReleaseDC(window, dc);
    EXPECT_EQ(left, RGB(255, 0, 0));
    frame->forget();
}
} // namespace

// The system menu built for a kit menu: titles and disabled entries greyed,
// separators, checks, submenus, and each command naming its entry.
TEST(Win32Menu, MirrorsTheKitMenuAndNamesTheChoices)
{
    LeakCheck leaks;
    Listener listener;
    // Menu building needs no visible window, so this is a plain TEST on a headless frame and is
    // not skipped with the fixture's tests.
    CFrame* frame = new CFrame(CRect(0, 0, 100, 100), kHeadlessWindow, nullptr);
    COptionMenu* menu = new COptionMenu(CRect(0, 0, 60, 20), &listener, 1, nullptr, nullptr, kCheckStyle);
    frame->addView(menu);
    COptionMenu* sub = new COptionMenu(CRect(), &listener, 2, nullptr, nullptr, kCheckStyle);
    menu->addEntry("Presets", -1, CMenuItem::kTitle | CMenuItem::kDisabled);
    menu->addEntry("First");
    menu->addEntry("-", -1, CMenuItem::kSeparator);
    menu->addEntry(sub, "More");
    sub->addEntry("Deep");
    sub->addEntry("Off", -1, CMenuItem::kDisabled);
    sub->forget();
    // Selects the entry at index 1, "First". The title counts as index 0, and the check mark is
    // expected at position 1 below.
    menu->setValue(1.f);
    {
        // The inner scope destroys the system menu before the frame, and with it the kit menu it
        // was built from, is released.
        Win32Menu system(menu);
        HMENU top = system.handle;
        ASSERT_EQ(GetMenuItemCount(top), 4);
        EXPECT_TRUE(GetMenuState(top, 0, MF_BYPOSITION) & MF_GRAYED);
        EXPECT_FALSE(GetMenuState(top, 1, MF_BYPOSITION) & MF_GRAYED);
        EXPECT_TRUE(GetMenuState(top, 2, MF_BYPOSITION) & MF_SEPARATOR);
        HMENU inner = GetSubMenu(top, 3);
        ASSERT_NE(inner, nullptr);
        ASSERT_EQ(GetMenuItemCount(inner), 2);
        EXPECT_TRUE(GetMenuState(inner, 1, MF_BYPOSITION) & MF_GRAYED);
        wchar_t text[32] = {};
        GetMenuStringW(inner, 0, text, 32, MF_BYPOSITION);
        EXPECT_STREQ(text, L"Deep");
        // Each entry's command leads back to its menu and index.
        const UINT deep = GetMenuItemID(inner, 0);
        // Command numbers start at 1, so number n belongs to choices[n - 1]. The range is asserted
        // first because the lookups below are unchecked.
        ASSERT_GE(deep, 1u);
        ASSERT_LE(deep, system.choices.size());
        EXPECT_EQ(system.choices[deep - 1].menu, sub);
        EXPECT_EQ(system.choices[deep - 1].index, 0);
        const UINT first = GetMenuItemID(top, 1);
        EXPECT_EQ(system.choices[first - 1].menu, menu);
        EXPECT_EQ(system.choices[first - 1].index, 1);
        // The cast turns the flag bit into true or false; the raw MF_CHECKED value, 8, would not
        // compare equal to true.
        EXPECT_EQ((bool)(GetMenuState(top, 1, MF_BYPOSITION) & MF_CHECKED), menu->isEntryShownChecked(1));
    }
    frame->forget();
}
