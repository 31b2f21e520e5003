// The plug-in's editor through the binary interface, as a host shows it:
// announced in the flags, sized, opened headless and in an X window of the
// host, idled and closed many times over (the sanitizer build's leak
// checker and the X error count catch what a cycle leaves behind), and its
// picture written by the command-line tool.
#include <gtest/gtest.h>

#include <cairo.h>

#include <string>
#include <vector>

#include "EditorWindow.h"
#include "support/CiSkip.h"
#include "HostFixture.h"
#include "RunTool.h"
#include "support/VirtualDisplay.h"

namespace {

// Opens, idles and closes the editor `cycles` times in the window, with a
// parameter change from the host while it is open.
void cycleEditor(PluginHost& host, EditorWindow& window, int cycles)
{
    for (int i = 0; i < cycles; i++) {
        ASSERT_TRUE(host.openEditor(window.parent())) << "cycle " << i;
        host.idleEditor();
        host.setParameter(0, (float)(i % 10) / 10.f);
        host.idleEditor();
        window.pump();
        host.closeEditor();
    }
}

} // namespace

TEST(Editor, EveryBinaryAnnouncesAnEditorAndOpensItHeadless)
{
    const std::vector<std::string> binaries = {TESSARINE_PLUGIN_PATH,
                                               std::string(TESSARINE_EDITIONS_DIR) + "/tessarine_edition2.so",
                                               std::string(TESSARINE_EDITIONS_DIR) + "/tessarine_edition3.so"};
    for (const std::string& path : binaries) {
        auto host = openBinary(path);
        ASSERT_TRUE(host);
        EXPECT_TRUE(host->hasEditor()) << path;
        int32_t width = 0, height = 0;
        ASSERT_TRUE(host->editorRect(&width, &height)) << path;
        EXPECT_GT(width, 0);
        EXPECT_GT(height, 0);
        EditorWindow window(width, height, true);
        cycleEditor(*host, window, 3);
    }
}

// A host may hand no parent at all; the editor then draws without a window
// too. Either way a hundred cycles leave nothing behind.
TEST(Editor, OpensAndClosesAHundredTimesHeadless)
{
    auto host = openBinary(TESSARINE_PLUGIN_PATH);
    ASSERT_TRUE(host);
    EditorWindow window(771, 500, true);
    cycleEditor(*host, window, 100);
    for (int i = 0; i < 100; i++) {
        ASSERT_TRUE(host->openEditor(nullptr));
        host->idleEditor();
        host->closeEditor();
    }
    // Closed: idle and close again do nothing harmful.
    host->idleEditor();
    host->closeEditor();
}

TEST(Editor, OpensAndClosesAHundredTimesInAnXWindowWithoutAnXError)
{
    testsupport::VirtualDisplay server;
    if (!server.start())
        SKIP_UNLESS_CI("no X display and no Xvfb");
    auto host = openBinary(TESSARINE_PLUGIN_PATH);
    ASSERT_TRUE(host);
    int32_t width = 0, height = 0;
    ASSERT_TRUE(host->editorRect(&width, &height));
    const int32_t errorsBefore = EditorWindow::xErrorCount();
    {
        EditorWindow window(width, height, false);
        ASSERT_FALSE(window.isHeadless());
        cycleEditor(*host, window, 100);
    }
    EXPECT_EQ(EditorWindow::xErrorCount(), errorsBefore);
    // The tool sees the kit's own X errors too (they are reported on
    // standard error), and its exit tells of any leak in the sanitizer build.
    std::string out;
    EXPECT_EQ(runTool("editor '" + std::string(TESSARINE_PLUGIN_PATH) + "' --cycles 100 --idle 2", &out), 0) << out;
    EXPECT_EQ(out.find("X error"), std::string::npos) << out;
}

// The tool opens the editor in its window and writes what the window shows:
// the editor's size, covered by the editor (the host's own window is white).
TEST(Editor, TheToolWritesWhatTheEditorShows)
{
    testsupport::VirtualDisplay server;
    if (!server.start())
        SKIP_UNLESS_CI("no X display and no Xvfb");
    const std::string png = tempPath("editor.png");
    std::string out;
    ASSERT_EQ(runTool("editor '" + std::string(TESSARINE_PLUGIN_PATH) + "' '" + png + "' --cycles 3", &out), 0)
        << out;
    EXPECT_EQ(out.find("X error"), std::string::npos) << out;
    cairo_surface_t* picture = cairo_image_surface_create_from_png(png.c_str());
    ASSERT_EQ(cairo_surface_status(picture), CAIRO_STATUS_SUCCESS);
    auto host = openBinary(TESSARINE_PLUGIN_PATH);
    int32_t width = 0, height = 0;
    ASSERT_TRUE(host && host->editorRect(&width, &height));
    EXPECT_EQ(cairo_image_surface_get_width(picture), width);
    EXPECT_EQ(cairo_image_surface_get_height(picture), height);
    cairo_surface_flush(picture);
    const unsigned char* data = cairo_image_surface_get_data(picture);
    const int stride = cairo_image_surface_get_stride(picture);
    // The editor draws some white text of its own; the host's white shows
    // as more than a trace.
    int hostWhite = 0, samples = 0;
    for (int y = 0; y < height; y += 7)
        for (int x = 0; x < width; x += 7, ++samples)
            hostWhite += (reinterpret_cast<const uint32_t*>(data + y * stride)[x] & 0xffffff) == 0xffffff;
    EXPECT_LT(hostWhite, samples / 200);
    cairo_surface_destroy(picture);
    std::remove(png.c_str());
}

TEST(Editor, TheToolRefusesAPictureHeadlessAndRunsWithoutOne)
{
    const std::string plugin = "'" + std::string(TESSARINE_PLUGIN_PATH) + "'";
    std::string out;
    EXPECT_NE(runTool("editor " + plugin + " " + tempPath("none.png") + " --headless", &out), 0);
    EXPECT_NE(out.find("headless"), std::string::npos) << out;
    EXPECT_EQ(runTool("editor " + plugin + " --headless --cycles 2 --idle 2", &out), 0) << out;
    EXPECT_NE(runTool("editor " + plugin + " --cycles 0", &out), 0);
}

// A host may end the plug-in while its editor is open: the editor goes with
// it, in a window as well as headless.
TEST(Editor, ThePlugInEndedWithItsEditorOpenTakesTheEditorAlong)
{
    testsupport::VirtualDisplay server;
    const bool windowed = server.start();
    for (bool headless : {true, false}) {
        if (!headless && !windowed)
            continue;
        auto host = openBinary(TESSARINE_PLUGIN_PATH);
        ASSERT_TRUE(host);
        EditorWindow window(771, 500, headless);
        ASSERT_TRUE(host->openEditor(window.parent()));
        host->idleEditor();
        host.reset();
        window.pump();
    }
}
