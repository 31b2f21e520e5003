// Helpers of the skin tests: a data folder made by the test, with skin
// folders, layout files and PNG bitmaps written into it.
#pragma once

#include <cairo.h>
#include <gtest/gtest.h>

#include "MessageBox.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace skintest {

// A fresh folder under the test process's own temporary folder, removed
// with its content at the end of the scope. path() ends in "/".
class DataFolder {
public:
    DataFolder()
    {
        const char* home = getenv("TESSARINE_TEST_HOME");
        std::string pattern = std::string(home ? home : "/tmp") + "/skins-XXXXXX";
        char* made = mkdtemp(pattern.data());
        path_ = made ? std::string(made) + "/" : std::string();
    }
    ~DataFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    DataFolder(const DataFolder&) = delete;
    DataFolder& operator=(const DataFolder&) = delete;

    const std::string& path() const { return path_; }

    // Writes text to a file at a path relative to the folder, making the
    // folders on the way.
    std::string write(const std::string& relative, const std::string& text) const
    {
        const std::string full = path_ + relative;
        std::filesystem::create_directories(std::filesystem::path(full).parent_path());
        std::ofstream(full, std::ios::binary) << text;
        return full;
    }
    // A skin folder holding a skin.xml with the given text.
    void skin(const std::string& name, const std::string& layout = "<GUI></GUI>") const
    {
        write(name + "/skin.xml", layout);
    }
    void folder(const std::string& relative) const { std::filesystem::create_directories(path_ + relative); }

private:
    std::string path_;
};

// Writes a PNG of w x h pixels of one opaque colour (0xRRGGBB).
inline void writePng(const std::string& path, int w, int h, unsigned rgb = 0x808080)
{
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_t* cr = cairo_create(s);
    cairo_set_source_rgb(cr, ((rgb >> 16) & 255) / 255.0, ((rgb >> 8) & 255) / 255.0, (rgb & 255) / 255.0);
    cairo_paint(cr);
    cairo_destroy(cr);
    ASSERT_EQ(cairo_surface_write_to_png(s, path.c_str()), CAIRO_STATUS_SUCCESS);
    cairo_surface_destroy(s);
}

// Records every message box shown while it lives, as "caption|text", and
// the type of each in `types`.
class Messages {
public:
    Messages()
    {
        MessageBoxRecorder::install([this](const std::string& text, const std::string& caption, int type) {
            shown.push_back(caption + "|" + text);
            types.push_back(type);
        });
    }
    ~Messages() { MessageBoxRecorder::install(nullptr); }
    Messages(const Messages&) = delete;
    Messages& operator=(const Messages&) = delete;

    // The messages so far, and forgets them.
    std::vector<std::string> take()
    {
        std::vector<std::string> out;
        out.swap(shown);
        types.clear();
        return out;
    }
    std::vector<std::string> shown;
    std::vector<int> types;
};

} // namespace skintest
