// libFuzzer target: the skin reader on any bytes read as a layout, over a
// skin folder with a few bitmaps, opened headless, given parameter changes
// and an idle, then closed. Messages are swallowed; nothing may crash, leak
// or read out of bounds.
#include <cairo.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include "CFrame.h"
#include "CPlectrane.h"
#include "CSkinHelper.h"
#include "MessageBox.h"
#include "xmlGuiEditor.h"
#include "xmlReader.h"

namespace {

std::string g_data;
CPlectrane* g_plug = nullptr;
xmlGuiEditor* g_editor = nullptr;

void writePng(const std::string& path, int w, int h)
{
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_surface_write_to_png(s, path.c_str());
    cairo_surface_destroy(s);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    char dir[] = "/tmp/tessarine-fuzz-skin-XXXXXX";
    if (!mkdtemp(dir))
        abort();
    g_data = std::string(dir) + "/";
    const std::string skin = g_data + "s/";
    if (system(("mkdir -p '" + skin + "'").c_str()) != 0)
        abort();
    const struct {
        const char* name;
        int w, h;
    } bitmaps[] = {{"back.png", 64, 48}, {"strip.png", 8, 80}, {"onoff.png", 8, 16}, {"five.png", 8, 40},
                   {"handle.png", 4, 4}, {"pop.png", 10, 10}, {"meter.png", 8, 20}};
    for (const auto& b : bitmaps)
        writePng(skin + b.name, b.w, b.h);
    // The folder counts as a skin only with a layout file in it.
    if (FILE* f = fopen((skin + "skin.xml").c_str(), "w"))
        fclose(f);
    MessageBoxRecorder::install([](const std::string&, const std::string&, int) {});
    g_plug = new CPlectrane(nullptr);
    g_editor = new xmlGuiEditor(g_plug);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    xmltag_tag* tree = readXMLMemory(data, size);
    if (!tree)
        return 0;
    {
        CSkinHelper helper(kHeadlessWindow, false, g_data, 1);
        g_editor->openSkin(kHeadlessWindow, tree, helper);
    }
    for (int id = 0; id <= 182; id += 7)
        g_editor->setParameter(id, 0.5f);
    g_editor->setParamDirty(1);
    g_editor->idle();
    g_editor->close();
    freeTag(tree);
    return 0;
}
