// Opening the product editor on skins of many controls: knobs of every id
// with a tuning switch every 500 controls, read from
// memory, opened headless and closed. The time per control should stay the
// same from 2,500 to 20,000 controls (linear in the skin's size).
#include <benchmark/benchmark.h>

#include <cairo.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "CFrame.h"
#include "CPlectrane.h"
#include "CSkinHelper.h"
#include "ParamId.h"
#include "myEditor.h"
#include "xmlReader.h"

namespace {

VstIntPtr silentHost(AEffect*, VstInt32, VstInt32, VstIntPtr, void*, float) { return 0; }

void writePng(const std::string& path, int w, int h)
{
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_surface_write_to_png(s, path.c_str());
    cairo_surface_destroy(s);
}

// A skin folder with the bitmaps the layout names, removed at the end.
struct SkinFolder {
    std::string root;
    SkinFolder()
    {
        char pattern[] = "/tmp/tessarine-bench-XXXXXX";
        root = std::string(mkdtemp(pattern)) + "/";
        std::filesystem::create_directories(root + "s");
        std::ofstream(root + "s/skin.xml") << "<GUI/>"; // makes the folder a skin; the layout comes from memory
        writePng(root + "s/back.png", 771, 500);
        writePng(root + "s/strip.png", 20, 200);
        writePng(root + "s/switch.png", 20, 100);
    }
    ~SkinFolder() { std::filesystem::remove_all(root); }
};

std::string layout(int64_t controls)
{
    std::string xml = "<GUI><background filename=\"back.png\"/>";
    for (int64_t i = 0; i < controls; ++i) {
        const std::string at = "x=\"" + std::to_string(i % 700) + "\" y=\"" + std::to_string((i / 700) % 480) + "\"";
        if (i % 500 == 0) // a tuning switch, which the rules give the knob mode
            xml += "<vswitch " + at + " w=\"20\" h=\"20\" id=\"" + std::to_string(ParamIds::kStringCoarse) +
                   "\" entries=\"5\" bitmap_handle=\"switch.png\"/>";
        else
            xml += "<knob " + at + " w=\"20\" h=\"20\" id=\"" + std::to_string(i % 178) +
                   "\" stackbmp=\"y\" bitmap_handle=\"strip.png\"/>";
    }
    return xml + "</GUI>";
}

void BM_OpenSkinOfManyControls(benchmark::State& state)
{
    SkinFolder folder;
    CPlectrane plugin(&silentHost);
    auto* editor = new myEditor(&plugin);
    plugin.setEditorHooks(editor);
    const std::string xml = layout(state.range(0));
    std::unique_ptr<xmltag_tag, void (*)(xmltag_tag*)> tree(readXMLMemory(xml.data(), xml.size()), freeTag);
    for (auto _ : state) {
        CSkinHelper helper(kHeadlessWindow, false, folder.root, 1);
        benchmark::DoNotOptimize(editor->openSkin(kHeadlessWindow, tree.get(), helper));
        editor->close();
    }
    plugin.setEditorHooks(nullptr);
    delete editor;
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_OpenSkinOfManyControls)->Arg(2500)->Arg(10000)->Arg(20000)->Unit(benchmark::kMillisecond);

} // namespace
