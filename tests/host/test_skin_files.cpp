// What a host sees when a skin names something that is not a regular file
// as a bitmap: a FIFO without a writer, a device, a folder. The plug-in's
// constructor (which reads the background for the editor's size) and
// effEditOpen (which reads every bitmap) return as for a missing file.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cairo.h>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <string>

#include "EditorWindow.h"
#include "HostFixture.h"
#include "Platform.h"

namespace {

// A skin that sorts before the factory skins, so it is skin 1, chosen
// through the setting; removed with the setting at the end.
class FirstSkin {
public:
    FirstSkin() : folder(Platform::getAppDataDirectory() + "0 odd files/")
    {
        std::filesystem::create_directories(folder);
        cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 120, 80);
        cairo_surface_write_to_png(s, (folder + "back.png").c_str());
        cairo_surface_destroy(s);
        Platform::writeSetting("skin", "1");
    }
    ~FirstSkin()
    {
        std::filesystem::remove_all(folder);
        Platform::writeSetting("skin", "");
    }
    void layout(const std::string& background, const std::string& knob) const
    {
        std::ofstream(folder + "skin.xml") << "<GUI><background filename=\"" << background
                                           << "\"/><knob x=\"0\" y=\"0\" w=\"20\" h=\"20\" id=\"1\" bitmap_handle=\""
                                           << knob << "\"/></GUI>";
    }
    std::string fifo(const std::string& name) const
    {
        const std::string path = folder + name;
        EXPECT_EQ(mkfifo(path.c_str(), 0600), 0);
        return path;
    }
    const std::string folder;
};

// Runs a call that must not wait on the FIFO. A call that does is let go
// after two seconds by opening the FIFO's other end (again for each open
// that waits), and counts as a hang.
template <class Call>
bool returnsWithoutWaiting(const std::string& fifo, Call call)
{
    auto done = std::async(std::launch::async, call);
    const bool waited = done.wait_for(std::chrono::seconds(2)) == std::future_status::timeout;
    while (done.wait_for(std::chrono::milliseconds(50)) == std::future_status::timeout)
        close(open(fifo.c_str(), O_WRONLY | O_NONBLOCK));
    done.get();
    return !waited;
}

} // namespace

TEST(SkinFiles, AFifoAsTheBackgroundLeavesTheConstructorFree)
{
    FirstSkin skin;
    const std::string fifo = skin.fifo("pipe.png");
    skin.layout("pipe.png", "back.png");
    std::unique_ptr<PluginHost> host;
    EXPECT_TRUE(returnsWithoutWaiting(fifo, [&] { host = openPlugin(); }));
    ASSERT_TRUE(host);
    // No background, no frame: the editor refuses to open and the plug-in
    // still plays its part for the host.
    bool opened = true;
    EXPECT_TRUE(returnsWithoutWaiting(fifo, [&] { opened = host->openEditor(EditorWindow::headlessParent()); }));
    EXPECT_FALSE(opened);
    host->closeEditor();
}

TEST(SkinFiles, WhatIsNotARegularFileAsAKnobBitmapLeavesTheEditorOpen)
{
    FirstSkin skin;
    const std::string fifo = skin.fifo("pipe.png");
    std::filesystem::create_directories(skin.folder + "folder.png");
    std::filesystem::create_symlink("/dev/zero", skin.folder + "device.png");
    for (const std::string knob : {"pipe.png", "folder.png", "device.png"}) {
        skin.layout("back.png", knob);
        auto host = openPlugin();
        ASSERT_TRUE(host);
        bool opened = false;
        EXPECT_TRUE(returnsWithoutWaiting(fifo, [&] { opened = host->openEditor(EditorWindow::headlessParent()); }))
            << knob;
        EXPECT_TRUE(opened) << knob;
        host->idleEditor();
        host->closeEditor();
    }
}
