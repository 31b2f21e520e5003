// A skin that cannot be read, met through the binary as a user meets it:
// the editor's window says which skin could not be read, why, and how to
// choose another (never a blank window), and the reader's message is a
// window of its own, shown before the editor exists.
#include <gtest/gtest.h>

#include <cairo.h>

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "RunTool.h"
#include "support/CiSkip.h"
#include "support/MessageWindow.h"
#include "support/VirtualDisplay.h"

namespace {

std::string skinFolder(const std::string& skin)
{
    return std::string(getenv("XDG_DATA_HOME")) + "/Kestrune Data/Tessarine/" + skin + "/";
}

void writeFile(const std::string& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

void chooseSkin(int number)
{
    const std::string folder = std::string(getenv("XDG_CONFIG_HOME")) + "/Kestrune";
    ASSERT_EQ(std::system(("mkdir -p '" + folder + "'").c_str()), 0);
    writeFile(folder + "/Tessarine.conf", "skin=" + std::to_string(number) + "\n");
}

// The picture's pixels, 0xRRGGBB, row by row.
struct Picture {
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;

    explicit Picture(const std::string& png)
    {
        cairo_surface_t* s = cairo_image_surface_create_from_png(png.c_str());
        if (cairo_surface_status(s) == CAIRO_STATUS_SUCCESS) {
            cairo_surface_flush(s);
            width = cairo_image_surface_get_width(s);
            height = cairo_image_surface_get_height(s);
            const int stride = cairo_image_surface_get_stride(s);
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x)
                    pixels.push_back(
                        reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(s) + y * stride)[x] & 0xffffff);
        }
        cairo_surface_destroy(s);
    }
    uint32_t at(int x, int y) const { return pixels[(size_t)y * (size_t)width + (size_t)x]; }
    // Pixels of rows [top, bottom) that are bright like text.
    int brightIn(int top, int bottom) const
    {
        int n = 0;
        for (int y = top; y < bottom && y < height; ++y)
            for (int x = 0; x < width; ++x)
                n += ((at(x, y) >> 16) & 0xff) > 180 && ((at(x, y) >> 8) & 0xff) > 150;
        return n;
    }
    // Rows [top, bottom) differ from the other picture's.
    bool differsIn(const Picture& other, int top, int bottom) const
    {
        for (int y = top; y < bottom && y < height; ++y)
            for (int x = 0; x < width; ++x)
                if (at(x, y) != other.at(x, y))
                    return true;
        return false;
    }
};

// The editor's lines: a title, then from 54 pixels down one line each 22
// pixels (the skin's path, the reason, a blank, then how to choose another).
constexpr int kTitleTop = 24, kLinesTop = 54, kLine = 22;

struct UnreadSkinTest : ::testing::Test {
    testsupport::VirtualDisplay server;
    std::string plugin = "'" + std::string(TESSARINE_PLUGIN_PATH) + "'";

    void SetUp() override
    {
        if (!server.start())
            SKIP_UNLESS_CI("no X display and no Xvfb");
        // The factory skins installed, as after the first use.
        std::string out;
        ASSERT_EQ(runTool("info " + plugin, &out), 0) << out;
    }
    void TearDown() override
    {
        unlink((std::string(getenv("XDG_CONFIG_HOME")) + "/Kestrune/Tessarine.conf").c_str());
    }
};

} // namespace

TEST_F(UnreadSkinTest, TheEditorSaysWhichSkinCouldNotBeReadWhyAndHowToChooseAnother)
{
    struct Case {
        const char* what;
        const char* layout;
        const char* message; // what the reader tells on standard error
    };
    const Case cases[] = {
        {"not XML", "<GUI><background", "Tessarine: Missing file: "},
        {"another root element", "<SKIN><background filename=\"back.png\"/></SKIN>", "Tessarine: XML error: <GUI> node missing"},
        {"no background", "<GUI><knob x=\"1\" y=\"1\" w=\"9\" h=\"9\" id=\"1\"/></GUI>",
         "Element knob comes before the background"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<Picture> pictures;
        for (const char* skin : {"Compact", "Slate"}) {
            writeFile(skinFolder(skin) + "skin.xml", c.layout);
            chooseSkin(std::string(skin) == "Compact" ? 1 : 2);
            const std::string png = tempPath("unread.png");
            std::string out;
            // The editor reports to the host that it did not open, and shows why.
            EXPECT_NE(runTool("editor " + plugin + " '" + png + "' --idle 3", &out), 0) << out;
            EXPECT_NE(out.find("the editor did not open"), std::string::npos) << out;
            EXPECT_NE(out.find(c.message), std::string::npos) << out;
            pictures.emplace_back(png);
            std::remove(png.c_str());
        }
        const Picture& p = pictures[0];
        ASSERT_EQ(p.width, 771) << "the size before a skin sets one";
        ASSERT_EQ(p.height, 500);
        // Not the host's white: the editor's own background behind its text.
        int white = 0;
        for (uint32_t px : p.pixels)
            white += px == 0xffffff;
        EXPECT_LT(white, (int)p.pixels.size() / 100);
        EXPECT_GT(p.brightIn(kTitleTop, kTitleTop + kLine), 50) << "the title";
        for (int line : {0, 1, 3, 4, 5}) // line 2 is blank
            EXPECT_GT(p.brightIn(kLinesTop + line * kLine, kLinesTop + (line + 1) * kLine), 50) << "line " << line;
        // The path names the skin that could not be read; the other lines
        // are the same for both skins.
        EXPECT_TRUE(p.differsIn(pictures[1], kLinesTop, kLinesTop + kLine));
        EXPECT_FALSE(p.differsIn(pictures[1], kLinesTop + kLine, kLinesTop + 2 * kLine));
    }
}

// With messages asked for as windows, the reader's message shows while the
// plug-in is constructed and again when the editor opens; each closes with
// OK and the host goes on.
TEST_F(UnreadSkinTest, TheReadersMessageIsAWindowBeforeTheEditorExists)
{
    if (!testsupport::onPath("xdotool"))
        SKIP_UNLESS_CI("xdotool is not installed");
    writeFile(skinFolder("Slate") + "skin.xml", "<GUI><background");
    std::atomic<bool> ended{false};
    std::vector<testsupport::SeenMessage> seen;
    std::thread user([&] {
        while (!ended) {
            testsupport::SeenMessage m = testsupport::answerMessage("Missing file", 1, 1);
            if (m.found)
                seen.push_back(m);
        }
    });
    setenv("TESSARINE_MESSAGES", "window", 1);
    std::string out;
    runTool("editor " + plugin + " --idle 2", &out);
    setenv("TESSARINE_MESSAGES", "stderr", 1);
    ended = true;
    user.join();
    EXPECT_NE(out.find("the editor did not open"), std::string::npos) << "the host went on: " << out;
    EXPECT_EQ(out.find("Tessarine: Missing file"), std::string::npos) << "shown, not written: " << out;
    ASSERT_GE(seen.size(), 2u) << "at construction and at open";
    for (const testsupport::SeenMessage& m : seen) {
        EXPECT_EQ(m.title, "Missing file");
        EXPECT_GT(m.inkPerLine[0], 20) << "the path is drawn";
        EXPECT_TRUE(m.closed);
    }
}
