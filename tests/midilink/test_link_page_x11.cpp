// The link page in a real X window of the test's own virtual X server: a
// right click on a control opens it, clicks sent through the server reach
// its buttons and its fields, and typing through the server stores a link.
#include "LinkPageFixture.h"
#include "support/CiSkip.h"

#include <X11/Xlib.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <thread>

#include "support/VirtualDisplay.h"

namespace {

class LinkPageX11Test : public linktest::LinkPageTest {
protected:
    void SetUp() override
    {
        if (!server.start())
            SKIP_UNLESS_CI("no X display and no Xvfb");
        if (!testsupport::onPath("xdotool"))
            SKIP_UNLESS_CI("xdotool is not installed");
        display = XOpenDisplay(nullptr);
        ASSERT_NE(display, nullptr);
        // At the screen's corner, so screen and editor coordinates agree.
        parent = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, kWidth, kHeight, 0, 0, 0);
        XMapWindow(display, parent);
        XSync(display, False);
        LinkPageTest::SetUp();
    }
    void TearDown() override
    {
        if (!display)
            return;
        LinkPageTest::TearDown();
        XDestroyWindow(display, parent);
        XCloseDisplay(display);
    }
    // Runs the frame's idle until done() or a few seconds passed.
    bool pump(const std::function<bool()>& done)
    {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(4);
        while (std::chrono::steady_clock::now() < until) {
            frame()->idle();
            if (done())
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }
    void clickAt(const CRect& r)
    {
        const std::string command = "xdotool mousemove " + std::to_string((r.left + r.right) / 2) + " " +
                                    std::to_string((r.top + r.bottom) / 2) + " click 1";
        ASSERT_EQ(std::system(command.c_str()), 0);
    }

    testsupport::VirtualDisplay server;
    Display* display = nullptr;
    Window parent = 0;
};

} // namespace

TEST_F(LinkPageX11Test, ThePageTakesClicksAndKeysThroughTheServer)
{
    ASSERT_TRUE(open((void*)(uintptr_t)parent));
    ASSERT_FALSE(frame()->isHeadless());
    for (int n = 0; n < 20; ++n) { // maps and draws
        frame()->idle();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // A right click on the knob opens its page.
    ASSERT_EQ(std::system("xdotool mousemove 50 50 click 3"), 0);
    CMidiSplash* page = nullptr;
    ASSERT_TRUE(pump([&] {
        for (long i = 0; i < frame()->getNbViews() && !page; ++i)
            if (frame()->getView(i)->isTypeOf("CMidiSplash"))
                page = static_cast<CMidiSplash*>(frame()->getView(i));
        return page != nullptr;
    }));
    EXPECT_STREQ(page->getTitle(), "Master Gain");

    clickAt(page->getAllLinksRect());
    EXPECT_TRUE(pump([&] { return page->isOverview(); }));
    clickAt(CRect(300, 300, 301, 301));
    EXPECT_TRUE(pump([&] { return !page->isOverview(); }));

    clickAt(page->getCcEdit()->getViewSize());
    ASSERT_TRUE(pump([&] { return page->getCcEdit()->isEditing(); }));
    ASSERT_EQ(std::system("xdotool key BackSpace BackSpace BackSpace 1 1 Return"), 0);
    EXPECT_TRUE(pump([&] { return link(ParamIds::kMasterGain).source == 11; }));

    page->remember();
    clickAt(page->getOkRect());
    EXPECT_TRUE(pump([&] { return !frame()->isChild(page); }));
    page->forget();
}
