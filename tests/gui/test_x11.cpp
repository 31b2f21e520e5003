// The kit in a real X window: a virtual X server (started here when no
// display is set), a frame embedded in a parent window of the test, clicks
// sent through the server, a screenshot read back.
#include "GuiTestSupport.h"
#include "MessageBox.h"
#include "support/CiSkip.h"
#include "support/MessageWindow.h"
#include "support/VirtualDisplay.h"

#include <X11/Xlib.h>
#include <cairo-xlib.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <sys/wait.h>
#include <thread>

using namespace guitest;
using testsupport::VirtualDisplay;
using testsupport::onPath;

namespace {
const CColor kRed = {255, 0, 0, 255};
const CColor kGreen = {0, 200, 0, 255};

struct Listener : CControlListener {
    std::vector<float> values;
    void valueChanged(CControl* c) override { values.push_back(c->getValue()); }
};

struct X11Test : ::testing::Test {
    VirtualDisplay server;
    Display* display = nullptr;
    Window parent = 0;
    Listener listener;

    void SetUp() override
    {
        if (!server.start())
            SKIP_UNLESS_CI("no X display and no Xvfb");
        if (!onPath("xdotool"))
            SKIP_UNLESS_CI("xdotool is not installed");
        display = XOpenDisplay(nullptr);
        ASSERT_NE(display, nullptr);
        parent = XCreateSimpleWindow(display, DefaultRootWindow(display), 20, 30, 200, 100, 0, 0, 0);
        XMapWindow(display, parent);
        XSync(display, False);
    }
    void TearDown() override
    {
        if (display) {
            XDestroyWindow(display, parent);
            XCloseDisplay(display);
        }
    }
    // Runs the frame's idle until done() or a few seconds passed.
    template <class F> bool pump(CFrame* frame, F done)
    {
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(4);
        while (std::chrono::steady_clock::now() < until) {
            frame->idle();
            if (done())
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }
    // Lets the frame's window map and draw.
    void settle(CFrame* frame)
    {
        for (int i = 0; i < 20; ++i) {
            frame->idle();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
};
} // namespace

TEST_F(X11Test, AClickThroughTheServerChangesAControlAndIsShown)
{
    LeakCheck leaks;
    CFrame* frame = new CFrame(CRect(0, 0, 200, 100), (void*)(uintptr_t)parent, nullptr);
    ASSERT_FALSE(frame->isHeadless());
    CBitmap* images = stripBitmap(30, 30, {kRed, kGreen});
    auto* button = new COnOffButton(CRect(10, 10, 40, 40), &listener, 3, images);
    images->forget();
    frame->addView(button);
    settle(frame);
    // The parent lies at (20, 30) on the screen: the button's centre is at (45, 55).
    ASSERT_EQ(std::system("xdotool mousemove 45 55 click 1"), 0);
    EXPECT_TRUE(pump(frame, [&] { return button->getValue() == 1.f; }));
    frame->idle();
    XSync(display, False);

    // Screenshot of the parent window, with the embedded frame in it.
    cairo_surface_t* win = cairo_xlib_surface_create(display, parent, DefaultVisual(display, DefaultScreen(display)),
                                                     200, 100);
    cairo_surface_t* shot = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 200, 100);
    cairo_t* cr = cairo_create(shot);
    cairo_set_source_surface(cr, win, 0, 0);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_flush(shot);
    cairo_surface_write_to_png(shot, "gui-smoke.png");
    const uint32_t px = reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(shot) +
                                                    25 * cairo_image_surface_get_stride(shot))[25];
    EXPECT_EQ(px & 0xFFFFFF, 0x00C800u) << "the button shows on in the window";
    cairo_surface_destroy(shot);
    cairo_surface_destroy(win);
    delete frame;
}

TEST_F(X11Test, AMenuPopsUpInItsOwnWindowAndTakesAChoice)
{
    LeakCheck leaks;
    CFrame* frame = new CFrame(CRect(0, 0, 200, 100), (void*)(uintptr_t)parent, nullptr);
    auto* menu = new COptionMenu(CRect(50, 10, 150, 30), &listener, 7);
    menu->addEntry("zero");
    menu->addEntry("one");
    menu->addEntry("two");
    frame->addView(menu);
    settle(frame);
    // The menu opens below the control, at (70, 60) on the screen; its
    // second entry lies 19 to 37 pixels down.
    ASSERT_EQ(std::system("(xdotool mousemove 100 50 click 1; sleep 0.4; xdotool mousemove 100 88 click 1) &"), 0);
    EXPECT_TRUE(pump(frame, [&] { return !listener.values.empty(); }));
    EXPECT_EQ(menu->getLastResult(), 1);
    // The keyboard works too: down twice skips the title, then Return.
    menu->removeAllEntry();
    menu->addEntry("Title", -1, CMenuItem::kDisabled | CMenuItem::kTitle);
    menu->addEntry("first");
    menu->addEntry("second");
    listener.values.clear();
    ASSERT_EQ(std::system("(xdotool mousemove 100 50 click 1; sleep 0.4; xdotool key Down Down Return) &"), 0);
    EXPECT_TRUE(pump(frame, [&] { return !listener.values.empty(); }));
    EXPECT_EQ(menu->getLastResult(), 2);
    delete frame;
}

// On the editor's thread the message shows above the editor and the editor
// waits; on any other thread, or with no editor at all, it gets a window of
// its own. Each closes with its OK button.
TEST_F(X11Test, AMessageIsAModalWindowWithOrWithoutAnEditor)
{
    unsetenv("TESSARINE_MESSAGES");
    CFrame* frame = new CFrame(CRect(0, 0, 200, 100), (void*)(uintptr_t)parent, nullptr);
    settle(frame);
    testsupport::SeenMessage onEditor;
    std::thread user([&] { onEditor = testsupport::answerMessage("knob.png"); });
    MessageBox(0, "Bitmap not found", "knob.png", 0);
    user.join();
    EXPECT_TRUE(onEditor.found && onEditor.closed);
    EXPECT_GT(onEditor.inkPerLine[0], 0);
    testsupport::SeenMessage elsewhere;
    std::thread([&] {
        std::thread other([&] { elsewhere = testsupport::answerMessage("from another thread"); });
        MessageBox(0, "text", "from another thread", 0);
        other.join();
    }).join();
    EXPECT_TRUE(elsewhere.found && elsewhere.closed);
    delete frame;
    testsupport::SeenMessage noEditor;
    std::thread last([&] { noEditor = testsupport::answerMessage("no editor"); });
    MessageBox(0, "text", "no editor", 0);
    last.join();
    EXPECT_TRUE(noEditor.found && noEditor.closed);
    setenv("TESSARINE_MESSAGES", "stderr", 1);
}

TEST_F(X11Test, AParentWindowDestroyedBeforeTheFrameIsSurvived)
{
    LeakCheck leaks;
    CFrame* frame = new CFrame(CRect(0, 0, 200, 100), (void*)(uintptr_t)parent, nullptr);
    frame->addView(new CParamDisplay(CRect(0, 0, 50, 20)));
    settle(frame);
    XDestroyWindow(display, parent); // as a host may do before closing the editor
    XSync(display, False);
    parent = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 10, 10, 0, 0, 0);
    frame->invalid();
    settle(frame);
    delete frame; // its own window is gone already: the errors are ignored
    SUCCEED();
}
