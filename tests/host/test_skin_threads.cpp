// Automation from a second thread, as a host's audio thread sends it, while
// the user-interface thread opens, idles, closes and switches the editor's
// skin a thousand times. Run under the sanitizers (the address sanitizer
// build of every test, and a thread sanitizer build of this one in CI).
#include <gtest/gtest.h>

#include <atomic>
#include <cairo.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "EditorWindow.h"
#include "HostFixture.h"
#include "Platform.h"

namespace {

// A small skin with a control of every kind the engine routes for each id
// from 0 to 177.
void writeSkin(const std::string& folder, int width, int height)
{
    std::filesystem::create_directories(folder);
    cairo_surface_t* back = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    cairo_surface_write_to_png(back, (folder + "back.png").c_str());
    cairo_surface_destroy(back);
    std::ofstream xml(folder + "skin.xml");
    xml << "<GUI><background filename=\"back.png\"/>";
    for (int id = 0; id <= 177; ++id) {
        const int x = (id % 20) * 10, y = (id / 20) * 10;
        if (id % 7 == 3)
            xml << "<optionmenu x=\"" << x << "\" y=\"" << y << "\" w=\"10\" h=\"10\" id=\"" << id
                << "\"><list><entry>a</entry><entry>b</entry><entry>c</entry></list></optionmenu>";
        else
            xml << "<knob x=\"" << x << "\" y=\"" << y << "\" w=\"10\" h=\"10\" id=\"" << id << "\"/>";
    }
    xml << "<autodisp x=\"0\" y=\"95\" w=\"60\" h=\"10\" id=\"900\" link=\"0\"/>"
           "<anydisp x=\"60\" y=\"95\" w=\"100\" h=\"10\"/><update src=\"1\" dst=\"900\"/></GUI>";
}

TEST(SkinThreads, AutomationFromAnotherThreadWhileTheEditorOpensClosesAndSwitchesSkins)
{
    const std::string data = Platform::getAppDataDirectory();
    writeSkin(data + "A/", 200, 110);
    writeSkin(data + "B/", 210, 120);
    ASSERT_TRUE(Platform::writeSetting("skin", "1"));
    struct Restore {
        std::string data;
        ~Restore()
        {
            std::filesystem::remove_all(data + "A/");
            std::filesystem::remove_all(data + "B/");
            Platform::writeSetting("skin", "");
        }
    } restore{data};

    auto host = openPlugin();
    ASSERT_TRUE(host);
    std::atomic<bool> stop{false};
    std::thread automation([&] {
        float v = 0.f;
        while (!stop.load()) {
            for (int id = 0; id <= 177; ++id)
                host->setParameter(id, v);
            v = v >= 1.f ? 0.f : v + 0.03f;
        }
    });
    int opened = 0;
    for (int i = 0; i < 1000; ++i) {
        if (i % 10 == 0)
            Platform::writeSetting("skin", (i / 10) % 2 ? "2" : "1");
        opened += host->openEditor(EditorWindow::headlessParent());
        host->idleEditor();
        host->idleEditor();
        host->closeEditor();
    }
    stop = true;
    automation.join();
    EXPECT_EQ(opened, 1000);
}

} // namespace
