// The two plug-in DLLs driven as a Windows host drives them: loaded with
// LoadLibrary through the headless host and used only through their
// exports and effect records.
//   test_plugin_win.exe FOLDER DEMO.mid
// FOLDER is the build's Tessarine folder with both DLLs; DEMO.mid the demo
// phrase.
#include "MidiFile.h"
#include "MemorySink.h"
#include "ParamTable.h"
#include "PluginHost.h"
#include "Renderer.h"
#include "StartedPlugin.h"
#include "WinCheck.h"
#include "WinFiles.h"

#include <windows.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace {

std::string g_folder; // the build's Tessarine folder, ending in a backslash
std::string g_demo;
std::string g_root; // this run's own folder under the temporary folder

struct Edition {
    const char* file;
    int outputs;
    bool reloadsProgramZero;
};
const Edition kEditions[] = {{"tessarine_vst.dll", 2, true}, {"tessarine_vst_alt.dll", 3, false}};

std::unique_ptr<PluginHost> load(const std::string& path)
{
    std::string error;
    auto host = startedPlugin(path, &error);
    CHECK_EQ(error, "");
    return host;
}

void exportsAndIdentity()
{
    int32_t firstId = 0;
    for (const Edition& e : kEditions) {
        const std::string path = g_folder + e.file;
        HMODULE module = LoadLibraryA(path.c_str());
        CHECK(module != nullptr);
        if (!module)
            continue;
        // Older hosts look for main: the same entry point.
        FARPROC entry = GetProcAddress(module, "VSTPluginMain");
        CHECK(entry != nullptr);
        CHECK(GetProcAddress(module, "main") == entry);
        auto host = load(path);
        if (host) {
            const AEffect* effect = host->effect();
            CHECK(effect->numInputs == 0);
            CHECK(effect->numOutputs == e.outputs);
            CHECK(effect->numParams == 178 && effect->numPrograms == 512);
            CHECK((effect->flags & (effFlagsIsSynth | effFlagsCanReplacing | effFlagsProgramChunks))
                  == (effFlagsIsSynth | effFlagsCanReplacing | effFlagsProgramChunks));
            // The editions share their unique id.
            CHECK(effect->uniqueID != 0 && (firstId == 0 || effect->uniqueID == firstId));
            firstId = effect->uniqueID;
            CHECK_EQ(host->effectName(), "Tessarine");
            CHECK_EQ(host->vendorString(), "Kestrune");
            CHECK(host->category() == kPlugCategSynth);
            CHECK(host->canDo("receiveVstMidiEvent") == 1 && host->canDo("sendVstMidiEvent") == -1);
        }
        host.reset();
        FreeLibrary(module);
    }
}

void resumeKeepsOrReloadsTheProgram()
{
    for (const Edition& e : kEditions) {
        auto host = load(g_folder + e.file);
        if (!host)
            continue;
        host->setProgram(4);
        host->suspend();
        host->resume();
        CHECK(host->getProgram() == (e.reloadsProgramZero ? 0 : 4));
    }
}

void thirdOutputIsTheMeanInEveryOutputMode()
{
    MidiFile demo;
    std::string error;
    CHECK(readMidiFile(g_demo, &demo, &error));
    const struct {
        const char* name;
        float sectionOn, saturation;
    } modes[] = {{"output section off", 0.f, 0.f}, {"EQ and limiter", 1.f, 0.f}, {"saturation", 1.f, 1.f}};
    for (const auto& mode : modes) {
        auto host = load(g_folder + "tessarine_vst_alt.dll");
        if (!host)
            return;
        for (int id = 0; id < 178; id++)
            if (paramHasDefault(id))
                host->setParameter(id, paramDefault(id));
        const std::pair<int, float> patch[] = {{10, 0.8f}, {33, 0.7f}, {59, 0.8f}, {34, 0.2f}, {44, 0.9f},
                                               {177, mode.sectionOn}, {176, mode.saturation}};
        for (auto [id, v] : patch)
            host->setParameter(id, v);
        RenderOptions options;
        options.tailSeconds = 0.5;
        MemorySink sink(3);
        RenderStats stats;
        CHECK(renderMidi(*host, demo, options, sink, &stats, &error));
        size_t wrong = 0;
        double left = 0.0, right = 0.0;
        for (size_t i = 0; i + 2 < sink.samples.size(); i += 3) {
            const float l = sink.samples[i], r = sink.samples[i + 1];
            wrong += sink.samples[i + 2] != (l + r) * 0.5f;
            left += std::fabs(l);
            right += std::fabs(r);
        }
        WinCheck::check(wrong == 0 && left > 1.0 && right > 1.0 && left != right, mode.name, __FILE__, __LINE__,
                        ": " + std::to_string(wrong) + " frames off the mean");
    }
}

// The message boxes a DLL shows, caught by replacing its import of
// MessageBoxA: a host test sees them without a display and without a click.
struct Box {
    std::string text, caption;
    UINT type = MB_OK;
};
std::vector<Box> g_boxes;

int WINAPI recordBox(HWND, LPCSTR text, LPCSTR caption, UINT type)
{
    g_boxes.push_back({text ? text : "", caption ? caption : "", type});
    return IDOK;
}

bool replaceImport(HMODULE module, const char* dll, const char* function, const void* replacement)
{
    BYTE* base = reinterpret_cast<BYTE*>(module);
    const IMAGE_NT_HEADERS* nt =
        reinterpret_cast<const IMAGE_NT_HEADERS*>(base + reinterpret_cast<const IMAGE_DOS_HEADER*>(base)->e_lfanew);
    const IMAGE_DATA_DIRECTORY& imports = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    for (auto* d = reinterpret_cast<const IMAGE_IMPORT_DESCRIPTOR*>(base + imports.VirtualAddress); d->Name; ++d) {
        if (_stricmp(reinterpret_cast<const char*>(base + d->Name), dll) != 0)
            continue;
        auto* names = reinterpret_cast<const IMAGE_THUNK_DATA*>(base + d->OriginalFirstThunk);
        auto* slots = reinterpret_cast<IMAGE_THUNK_DATA*>(base + d->FirstThunk);
        for (; names->u1.AddressOfData; ++names, ++slots) {
            if (IMAGE_SNAP_BY_ORDINAL(names->u1.Ordinal))
                continue;
            auto* byName = reinterpret_cast<const IMAGE_IMPORT_BY_NAME*>(base + names->u1.AddressOfData);
            if (strcmp(reinterpret_cast<const char*>(byName->Name), function) != 0)
                continue;
            DWORD old;
            VirtualProtect(&slots->u1.Function, sizeof slots->u1.Function, PAGE_READWRITE, &old);
            slots->u1.Function = reinterpret_cast<ULONG_PTR>(replacement);
            VirtualProtect(&slots->u1.Function, sizeof slots->u1.Function, old, &old);
            return true;
        }
    }
    return false;
}

// Copies the DLL into folder (with the factory data, the skins and the
// presets in Presets\, beside it when asked), creates a plug-in from the
// copy and gives the boxes it showed.
std::vector<Box> boxesOfAPluginIn(const std::string& folder, bool withData)
{
    makeFolder(folder);
    const std::string copy = folder + "tessarine_vst.dll";
    CopyFileA((g_folder + "tessarine_vst.dll").c_str(), copy.c_str(), FALSE);
    if (withData)
        copyFolder(g_folder, folder, ".dll");
    g_boxes.clear();
    HMODULE module = LoadLibraryA(copy.c_str());
    CHECK(module != nullptr);
    if (!module)
        return {};
    CHECK(replaceImport(module, "user32.dll", "MessageBoxA", reinterpret_cast<const void*>(recordBox)));
    CHECK(load(copy) != nullptr);
    FreeLibrary(module);
    return g_boxes;
}

void dataFolderBesideTheDll()
{
    // Unpacked into the VST folder as shipped: the data is found silently.
    CHECK(boxesOfAPluginIn(g_root + "VstPlugins\\Tessarine\\", true).empty());

    // Elsewhere, with no data under the user's folders: the data folder
    // and the presets folder are each searched once, each search with its
    // warning and its "Hu?" box; the editor's box for its missing skin (it
    // looks in the DLL's folder) and the preset scan's box follow them.
    const std::string documents = g_root + "documents";
    // The user's folders are put back afterwards: wine's own programs need
    // them.
    const SavedValue personal(kShellFolders, "Personal"), appData(kShellFolders, "AppData");
    setString(HKEY_CURRENT_USER, kShellFolders, "Personal", documents);
    deleteValue(kShellFolders, "AppData");
    const std::vector<Box> boxes = boxesOfAPluginIn(g_root + "VstPlugins\\", false);
    // The skin loader's box reports an error with the error icon; the
    // others are plain.
    const Box warning = {"Tessarine skins and presets not found in DLL location, now trying  ..My Documents\\Kestrune Data",
                         "Warning!"};
    const Box notFound = {"Plugin Data not found!", "Hu?"};
    const Box expected[] = {
        warning, notFound, {g_root + "VstPlugins\\skin\\skin.xml", "Missing file", MB_OK | MB_ICONERROR},
        warning, notFound, {"No Presets folder!", "Hu!"},
    };
    CHECK(boxes.size() == 6);
    for (size_t i = 0; i < boxes.size() && i < 6; i++) {
        CHECK_EQ(boxes[i].text, expected[i].text);
        CHECK_EQ(boxes[i].caption, expected[i].caption);
        CHECK_EQ(std::to_string(boxes[i].type), std::to_string(expected[i].type));
    }

    // Elsewhere, with the data under the documents folder: only the
    // warnings of the two searches.
    copyFolder(g_folder, documents + "\\Kestrune Data\\Tessarine\\", ".dll");
    const std::vector<Box> found = boxesOfAPluginIn(g_root + "Other VST\\", false);
    CHECK(found.size() == 2);
    for (const Box& box : found)
        CHECK_EQ(box.caption, warning.caption);
}

const WinCheck::Test kTests[] = {
    {"exportsAndIdentity", exportsAndIdentity},
    {"resumeKeepsOrReloadsTheProgram", resumeKeepsOrReloadsTheProgram},
    {"thirdOutputIsTheMeanInEveryOutputMode", thirdOutputIsTheMeanInEveryOutputMode},
    {"dataFolderBesideTheDll", dataFolderBesideTheDll},
};

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        fputs("usage: test_plugin_win.exe FOLDER DEMO.mid\n", stderr);
        return 2;
    }
    g_folder = argv[1];
    if (!g_folder.empty() && g_folder.back() != '\\')
        g_folder += '\\';
    g_demo = argv[2];
    char buffer[MAX_PATH];
    GetTempPathA(MAX_PATH, buffer);
    g_root = std::string(buffer) + "tessarine plug-in test " + std::to_string(GetCurrentProcessId()) + "\\";
    removeFolder(g_root); // left by an earlier run with the same process id
    const int result = WinCheck::runAll(kTests);
    removeFolder(g_root);
    return result;
}
