// The Linux message box as a user meets it: a window of its own with the
// caption as its title, the text line by line and OK, whenever an X display
// can be reached; standard error when there is none, or when the
// environment asks for it.
#include "MessageBox.h"
#include "support/CiSkip.h"
#include "support/MessageWindow.h"
#include "support/VirtualDisplay.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <thread>

#if defined(__SANITIZE_ADDRESS__)
// Fontconfig keeps its font caches for the life of the process (the message
// window draws its text through it); the plug-in and the kit tell the leak
// checker the same.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
#endif

namespace {

// The environment of one case, put back afterwards.
struct Environment {
    explicit Environment(const char* messages)
    {
        if (messages)
            setenv("TESSARINE_MESSAGES", messages, 1);
        else
            unsetenv("TESSARINE_MESSAGES");
    }
    ~Environment() { setenv("TESSARINE_MESSAGES", "stderr", 1); }
};

} // namespace

TEST(MessageBoxWindow, ShowsTheCaptionAndEveryLineAndClosesWithOk)
{
    testsupport::VirtualDisplay server;
    if (!server.start())
        SKIP_UNLESS_CI("no X display and no Xvfb");
    if (!testsupport::onPath("xdotool"))
        SKIP_UNLESS_CI("xdotool is not installed");
    Environment shown(nullptr);
    struct Case {
        const char* what;
        std::string text, caption;
        int lines;
    };
    const Case cases[] = {
        {"a path", "/home/user/Kestrune Data/Tessarine/skin/skin.xml", "Missing file", 1},
        {"two lines, and a text with a format's percent", "100% wide\nsecond line", "<GUI> node missing", 2},
    };
    int narrow = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::SeenMessage seen;
        std::thread user([&] { seen = testsupport::answerMessage(c.caption, c.lines); });
        EXPECT_EQ(MessageBox(0, c.text.c_str(), c.caption.c_str(), 0), 1);
        user.join();
        ASSERT_TRUE(seen.found);
        EXPECT_EQ(seen.title, c.caption);
        for (int l = 0; l < c.lines; ++l)
            EXPECT_GT(seen.inkPerLine[(size_t)l], 20) << "line " << l << " is drawn";
        EXPECT_TRUE(seen.closed);
        if (!narrow)
            narrow = seen.width;
    }
    // The window is as wide as its longest line.
    const std::string wide(120, 'W');
    testsupport::SeenMessage seen;
    std::thread user([&] { seen = testsupport::answerMessage("wide"); });
    MessageBox(0, wide.c_str(), "wide", 0);
    user.join();
    EXPECT_GT(seen.width, narrow);
}

TEST(MessageBoxWindow, GoesToStandardErrorWithoutADisplayOrWhenAsked)
{
    testsupport::VirtualDisplay server;
    const bool haveDisplay = server.start();
    struct Case {
        const char* what;
        const char* display;  // null: none
        const char* messages; // TESSARINE_MESSAGES
    };
    const Case cases[] = {
        {"no display", nullptr, nullptr},
        {"a display that cannot be reached", ":99999", nullptr},
        {"a display, and the environment asks for standard error", "", "stderr"},
    };
    const std::string own = getenv("DISPLAY") ? getenv("DISPLAY") : "";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.display && !*c.display && !haveDisplay)
            continue;
        Environment env(c.messages);
        if (!c.display)
            unsetenv("DISPLAY");
        else if (*c.display)
            setenv("DISPLAY", c.display, 1);
        testing::internal::CaptureStderr();
        EXPECT_EQ(MessageBox(0, "50% of /a/b", "Missing file", 0), 1);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "Tessarine: Missing file: 50% of /a/b\n");
        if (!own.empty())
            setenv("DISPLAY", own.c_str(), 1);
    }
}
