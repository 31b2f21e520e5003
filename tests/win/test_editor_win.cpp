// The editor of the Windows DLLs and the preset files it reads and writes,
// as a Windows host and a Windows user see them:
//   test_editor_win.exe FOLDER DOCS PICTURES [GoogleTest flags]
// FOLDER is the build's Tessarine folder with both DLLs, DOCS the folder of
// the editor's pictures drawn on Linux, PICTURES where the pictures drawn
// here are written (test artefacts). The editor tests need a window (wine
// on a display) and are skipped without one; the preset file tests run
// anywhere.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "CBitmap.h"
#include "CPlectrane.h"
#include "CSkinHelper.h"
#include "EditorWindow.h"
#include "ParamId.h"
#include "PluginHost.h"
#include "PresetActions.h"
#include "PresetFile.h"
#include "StartedPlugin.h"
#include "WinCalls.h"
#include "support/DragAutomation.h"
#include "support/EditorPictures.h"
#include "WinFiles.h"
#include "win32/Gdiplus.h"

namespace {

std::string g_folder;   // ending in a backslash
std::string g_docs;     // ending in a backslash
std::string g_pictures; // ending in a backslash

const char* const kDlls[] = {"tessarine_vst.dll", "tessarine_vst_alt.dll"};
const char* const kProductKey = "Software\\Kestrune\\Tessarine";

std::string temporaryFolder(const char* name)
{
    char base[MAX_PATH];
    GetTempPathA(MAX_PATH, base);
    const std::string folder = std::string(base) + name + "-" + std::to_string(GetCurrentProcessId()) + "\\";
    makeFolder(folder.substr(0, folder.size() - 1));
    return folder;
}

std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string lowerCase(std::string text)
{
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = (char)(c - 'A' + 'a');
    return text;
}

std::vector<std::string> filesIn(const std::string& folder)
{
    std::vector<std::string> names;
    forEachEntry(folder, [&](const std::string& name, bool isFolder) {
        if (!isFolder)
            names.push_back(name);
    });
    return names;
}

ProgramRecord programWith(float first)
{
    ProgramRecord record{};
    for (int32_t id = 0; id < ParamIds::kHostCount; id++)
        record.values[id] = (first + (float)id) / 256.f;
    for (MidiLink& link : record.links)
        link = {MidiLink::kNone, 0, 127};
    return record;
}

// The preset writer on Windows: the link block is written as the bytes it
// is, never through text mode (bytes 10, 13 and 26 would be changed or end
// the file), and a save over an existing file replaces it whole unless it
// cannot be replaced or is marked read-only.
TEST(WindowsPresetFile, ValuesAndEveryLinkByteSurviveAWriteAndARead)
{
    const std::string folder = temporaryFolder("tessarine-presets");
    const std::string path = folder + "Links.xml";
    ProgramRecord record = programWith(1.f);
    // Sources and ranges whose little-endian bytes are line ends, the
    // end-of-file mark and negative numbers.
    record.links[0] = {10, 13, 26};
    record.links[1] = {13, 10, 127};
    record.links[2] = {MidiLink::kVelocity, 0, 10};
    record.links[ParamIds::kHostCount - 1] = {26, 26, 13};
    std::string error;
    ASSERT_TRUE(PresetFile::write(path.c_str(), record, "Links", record.links, &error)) << error;

    const std::string bytes = readFile(path);
    EXPECT_EQ(bytes.size(), PresetFile::xmlText(record, "Links").size() + PresetFile::kLinkBlockBytes);
    EXPECT_EQ(bytes.compare(0, 12, "<SETTINGS>\r\n"), 0) << "Windows preset files have Windows line ends";

    const PresetFile::Content read = PresetFile::read(path.c_str());
    ASSERT_EQ(read.error, PresetFile::Error::None) << read.messageText;
    EXPECT_STREQ(read.name, "Links");
    ASSERT_EQ(read.valueCount, ParamIds::kHostCount);
    for (int32_t id = 0; id < ParamIds::kHostCount; id++)
        EXPECT_NEAR(read.values[id], record.values[id], 1e-6f) << "id " << id;
    ASSERT_TRUE(read.hasLinks);
    for (int32_t id = 0; id < ParamIds::kHostCount; id++) {
        EXPECT_EQ(read.links[id].source, record.links[id].source) << "id " << id;
        EXPECT_EQ(read.links[id].min, record.links[id].min) << "id " << id;
        EXPECT_EQ(read.links[id].max, record.links[id].max) << "id " << id;
    }
    DeleteFileA(path.c_str());
    RemoveDirectoryA(folder.c_str());
}

TEST(WindowsPresetFile, ASaveOverAnExistingFileReplacesItAndLeavesNothingBeside)
{
    const std::string folder = temporaryFolder("tessarine-presets");
    const std::string path = folder + "Twice.xml";
    const ProgramRecord first = programWith(1.f), second = programWith(9.f);
    std::string error;
    ASSERT_TRUE(PresetFile::write(path.c_str(), first, "First", first.links, &error)) << error;
    ASSERT_TRUE(PresetFile::write(path.c_str(), second, "Second", second.links, &error)) << error;
    const PresetFile::Content read = PresetFile::read(path.c_str());
    ASSERT_EQ(read.error, PresetFile::Error::None) << read.messageText;
    EXPECT_STREQ(read.name, "Second");
    EXPECT_NEAR(read.values[0], second.values[0], 1e-6f);
    EXPECT_EQ(filesIn(folder), std::vector<std::string>{"Twice.xml"});

    // A file that cannot be replaced (held open without sharing) keeps its
    // contents, the save says so, and its temporary file is gone.
    HANDLE held = CreateFileA(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    EXPECT_FALSE(PresetFile::write(path.c_str(), first, "First", first.links, &error));
    EXPECT_FALSE(error.empty());
    CloseHandle(held);
    EXPECT_STREQ(PresetFile::read(path.c_str()).name, "Second");
    EXPECT_EQ(filesIn(folder), std::vector<std::string>{"Twice.xml"});

    // A file marked read-only is refused the same way and keeps its mark.
    ASSERT_TRUE(SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_READONLY));
    EXPECT_FALSE(PresetFile::write(path.c_str(), first, "First", first.links, &error));
    EXPECT_STREQ(PresetFile::read(path.c_str()).name, "Second");
    EXPECT_NE(GetFileAttributesA(path.c_str()) & FILE_ATTRIBUTE_READONLY, 0u);
    EXPECT_EQ(filesIn(folder), std::vector<std::string>{"Twice.xml"});
    SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
    DeleteFileA(path.c_str());
    RemoveDirectoryA(folder.c_str());
}

// The save action on Windows, with the file dialog and the message boxes
// answered here: a chosen path longer than the system's 260 characters is
// refused with a warning before anything is written; a shorter one is saved.
std::string g_saveAnswer;
std::vector<std::string> g_boxesShown;

BOOL WINAPI answerSave(LPOPENFILENAMEA dialog)
{
    snprintf(dialog->lpstrFile, dialog->nMaxFile, "%s", g_saveAnswer.c_str());
    return TRUE;
}

int WINAPI recordBox(HWND, LPCSTR text, LPCSTR caption, UINT)
{
    g_boxesShown.push_back(std::string(caption ? caption : "") + "|" + (text ? text : ""));
    return IDOK;
}

TEST(WindowsPresetSave, APathLongerThan260CharactersIsRefused)
{
    WinCalls& calls = winCalls();
    const WinCalls system = calls;
    calls.messageBox = recordBox;
    calls.getSaveFileName = answerSave;
    CPlectrane plug(nullptr);
    const std::string folder = temporaryFolder("tessarine-save");
    // A path of the given length: a folder of a's, then "\\Long.xml".
    auto pathOf = [&](size_t length) { return folder + std::string(length - folder.size() - 9, 'a') + "\\Long.xml"; };
    const struct {
        size_t length;
        bool refused;
    } cases[] = {{261, true}, {400, true}, {260, false}};
    for (const auto& c : cases) {
        g_boxesShown.clear();
        g_saveAnswer = pathOf(c.length);
        ASSERT_EQ(g_saveAnswer.size(), c.length);
        savePresetAction(plug, nullptr);
        const bool refused = !g_boxesShown.empty() && g_boxesShown[0] == "Warning|Path too long!";
        EXPECT_EQ(refused, c.refused) << c.length;
        if (c.refused) {
            EXPECT_EQ(g_boxesShown.size(), 1u) << c.length;
        }
    }
    g_boxesShown.clear();
    g_saveAnswer = folder + "Saved.xml";
    EXPECT_EQ(savePresetAction(plug, nullptr), SaveOutcome::kDone);
    EXPECT_TRUE(g_boxesShown.empty());
    EXPECT_EQ(filesIn(folder), std::vector<std::string>{"Saved.xml"});
    DeleteFileA((folder + "Saved.xml").c_str());
    RemoveDirectoryA(folder.c_str());
    calls = system;
}

// The skin reader on Windows: a skin's paths end in the system's
// separator, and a bitmap name reaches no file outside its skin's folder
// by a backslash, a drive or an absolute path.
TEST(WindowsSkinFolder, BitmapNamesThatLeaveTheSkinFolderAreRefused)
{
    CSkinHelper helper(nullptr, false, g_folder, 2);
    EXPECT_EQ(std::string(helper.xmlPath), g_folder + "Slate\\skin.xml");
    EXPECT_NE(helper.loadBitmap("knob.png"), nullptr);
    const std::string outside = g_folder + "Compact\\knob.png"; // exists
    for (const std::string& name :
         {std::string("..\\Compact\\knob.png"), std::string("sub\\..\\..\\Compact\\knob.png"),
          std::string("../Compact\\knob.png"), outside, outside.substr(2), outside.substr(0, 2) + "..\\Compact\\knob.png",
          std::string("knob.png:stream")})
        EXPECT_EQ(helper.loadBitmap(name.c_str()), nullptr) << name;
    EXPECT_EQ(helper.bitmapCache.count(), 1);
}

using editorPictures::Box;
using editorPictures::differingShare;

// A picture's pixels, read with GDI+.
editorPictures::Pixels pixelsOf(const std::string& path)
{
    editorPictures::Pixels pixels;
    const std::wstring wide(path.begin(), path.end());
    Gdiplus::Bitmap bitmap(wide.c_str());
    if (bitmap.GetLastStatus() != Gdiplus::Ok)
        return pixels;
    Gdiplus::Rect all(0, 0, (INT)bitmap.GetWidth(), (INT)bitmap.GetHeight());
    Gdiplus::BitmapData data;
    if (bitmap.LockBits(&all, Gdiplus::ImageLockModeRead, PixelFormat32bppARGB, &data) != Gdiplus::Ok)
        return pixels;
    pixels.width = all.Width;
    pixels.height = all.Height;
    pixels.argb.resize((size_t)pixels.width * pixels.height);
    for (int y = 0; y < pixels.height; y++)
        memcpy(&pixels.argb[(size_t)y * pixels.width], static_cast<const char*>(data.Scan0) + (ptrdiff_t)y * data.Stride,
               (size_t)pixels.width * 4);
    bitmap.UnlockBits(&data);
    return pixels;
}

// The factory skins' controls, read from their skin files.
Box knobOf(const std::string& skin, int id) { return editorPictures::knobIn(readFile(g_folder + skin + "\\skin.xml"), id); }
Box selectorOf(const std::string& skin) { return editorPictures::selectorIn(readFile(g_folder + skin + "\\skin.xml")); }

struct WindowsEditor : ::testing::Test {
    void SetUp() override
    {
        HWND probe = CreateWindowExW(0, L"STATIC", L"probe", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr,
                                     GetModuleHandleW(nullptr), nullptr);
        if (!probe)
            GTEST_SKIP() << "no window can be made here (no display)";
        DestroyWindow(probe);
        ASSERT_TRUE(GdiplusSession::start());
        deleteValue(kProductKey, "skin"); // a new user's: the default skin
    }
    void TearDown() override { deleteValue(kProductKey, "skin"); }

    static std::unique_ptr<PluginHost> load(const char* dll)
    {
        std::string error;
        auto host = startedPlugin(g_folder + dll, &error);
        EXPECT_TRUE(host) << error;
        return host;
    }
    // Idles the open editor as a host does between its messages.
    static void idle(PluginHost& host, EditorWindow& window, int times)
    {
        for (int i = 0; i < times; i++) {
            window.pump();
            host.idleEditor();
            Sleep(10);
        }
        window.pump();
    }
    // Opens the editor of a DLL in a window, idles it, writes its picture
    // and compares it with the picture drawn on Linux.
    void showsAsOnLinux(const char* dll, const char* skin, int width, int height)
    {
        auto host = load(dll);
        ASSERT_TRUE(host && host->hasEditor());
        int32_t w = 0, h = 0;
        ASSERT_TRUE(host->editorRect(&w, &h));
        EXPECT_EQ(w, width);
        EXPECT_EQ(h, height);
        EditorWindow window(w, h, false);
        ASSERT_FALSE(window.isHeadless());
        ASSERT_TRUE(host->openEditor(window.parent()));
        idle(*host, window, 20);
        const std::string picture = g_pictures + std::string(dll).substr(0, std::string(dll).rfind('.')) + "-" +
                                    skin + ".png";
        std::string error;
        ASSERT_TRUE(window.writePng(picture, &error)) << error;
        host->closeEditor();
        // GDI+ and cairo draw text and edges apart: only a few pixels may
        // differ, and by little.
        const editorPictures::Pixels shown = pixelsOf(picture), drawnOnLinux = pixelsOf(g_docs + "skin-" + lowerCase(skin) + ".png");
        ASSERT_EQ(shown.width, width);
        EXPECT_LT(differingShare(shown, drawnOnLinux, 32), 0.005) << dll << " on " << skin << ": " << picture;
    }
};

TEST_F(WindowsEditor, EachDllShowsTheDefaultSkinAsOnLinux)
{
    for (const char* dll : kDlls)
        showsAsOnLinux(dll, "Slate", 1040, 660);
}

TEST_F(WindowsEditor, TheSkinSettingInTheRegistryChoosesTheCompactSkin)
{
    // Skins are numbered in the order of their names: "Compact" is 1.
    setString(HKEY_CURRENT_USER, kProductKey, "skin", "1");
    showsAsOnLinux("tessarine_vst.dll", "Compact", 832, 528);
}

// A knob dragged with the mouse, as the system sends the messages to the
// editor's window, automates its parameter.
TEST_F(WindowsEditor, ADraggedKnobAutomatesItsParameter)
{
    auto host = load("tessarine_vst.dll");
    ASSERT_TRUE(host);
    const Box knob = knobOf("Slate", ParamIds::kLfo1Rate);
    ASSERT_GE(knob.x, 0) << "no knob of the first LFO's rate in the skin";
    host->setParameter(ParamIds::kLfo1Rate, 0.1f);
    int32_t w = 0, h = 0;
    ASSERT_TRUE(host->editorRect(&w, &h));
    EditorWindow window(w, h, false);
    ASSERT_TRUE(host->openEditor(window.parent()));
    idle(*host, window, 5);
    HWND editor = FindWindowExW(static_cast<HWND>(window.parent()), nullptr, L"TessarineFrame", nullptr);
    ASSERT_NE(editor, nullptr);
    host->clearRecords();
    const int x = knob.x + knob.w / 2, y = knob.y + knob.h / 2;
    SendMessageW(editor, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
    for (int step = 1; step <= 4; step++)
        SendMessageW(editor, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(x + step * 5, y - step * 10));
    SendMessageW(editor, WM_LBUTTONUP, 0, MAKELPARAM(x + 20, y - 40));
    idle(*host, window, 3);
    host->closeEditor();
    expectDragAutomated(*host, ParamIds::kLfo1Rate);
}

// The skin selector, clicked while the editor is open, stores the next
// skin's number in the registry, shows that skin and asks the host for its
// size; the editor's window takes it.
TEST_F(WindowsEditor, TheSkinSelectorSwitchesSkinsAndTheWindowFollows)
{
    auto host = load("tessarine_vst.dll");
    ASSERT_TRUE(host);
    int32_t w = 0, h = 0;
    ASSERT_TRUE(host->editorRect(&w, &h));
    EditorWindow window(w, h, false);
    ASSERT_TRUE(host->openEditor(window.parent()));
    int resized = 0;
    for (const editorPictures::SelectorStep& step : editorPictures::kSelectorSteps) {
        SCOPED_TRACE(step.shown);
        idle(*host, window, 4);
        const Box selector = selectorOf(step.shown);
        ASSERT_GE(selector.x, 0);
        HWND editor = FindWindowExW(static_cast<HWND>(window.parent()), nullptr, L"TessarineFrame", nullptr);
        ASSERT_NE(editor, nullptr);
        const LPARAM at = MAKELPARAM(selector.x + selector.w / 2, selector.y + selector.h / 2);
        SendMessageW(editor, WM_LBUTTONDOWN, MK_LBUTTON, at);
        SendMessageW(editor, WM_LBUTTONUP, 0, at);
        for (int i = 0; i < 200 && host->snapshotState().sizeWindowCount == resized; i++)
            idle(*host, window, 1);
        const HostState seen = host->snapshotState();
        EXPECT_EQ(seen.sizeWindowCount, ++resized);
        EXPECT_EQ(seen.sizeWindowWidth, step.nextWidth);
        EXPECT_EQ(seen.sizeWindowHeight, step.nextHeight);
        ASSERT_TRUE(host->editorRect(&w, &h));
        EXPECT_EQ(w, step.nextWidth);
        EXPECT_EQ(h, step.nextHeight);
        editor = FindWindowExW(static_cast<HWND>(window.parent()), nullptr, L"TessarineFrame", nullptr);
        ASSERT_NE(editor, nullptr);
        RECT r{};
        GetClientRect(editor, &r);
        EXPECT_EQ(r.right - r.left, step.nextWidth);
        EXPECT_EQ(r.bottom - r.top, step.nextHeight);
        char text[16] = "";
        DWORD size = sizeof text, type = 0;
        EXPECT_EQ(RegGetValueA(HKEY_CURRENT_USER, kProductKey, "skin", RRF_RT_ANY | RRF_NOEXPAND, &type, text, &size),
                  ERROR_SUCCESS);
        EXPECT_STREQ(text, step.setting);
        EXPECT_EQ(type, (DWORD)REG_EXPAND_SZ);
    }
    host->closeEditor();
}

// Hosts open and close an editor many times in one session: each opening
// gives back the window, the GDI objects and the bitmaps it took.
TEST_F(WindowsEditor, OpeningAndClosingAHundredTimesKeepsNothing)
{
    auto host = load("tessarine_vst_alt.dll");
    ASSERT_TRUE(host);
    int32_t w = 0, h = 0;
    ASSERT_TRUE(host->editorRect(&w, &h));
    EditorWindow window(w, h, false);
    auto cycle = [&] {
        ASSERT_TRUE(host->openEditor(window.parent()));
        idle(*host, window, 2);
        host->closeEditor();
        window.pump();
    };
    cycle();
    const DWORD gdiObjects = GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS);
    for (int i = 0; i < 100; i++)
        cycle();
    EXPECT_EQ(FindWindowExW(static_cast<HWND>(window.parent()), nullptr, L"TessarineFrame", nullptr), nullptr);
    // Wine counts no GDI objects; where the system does, none may be left.
    if (gdiObjects) {
        EXPECT_LE(GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS), gdiObjects + 2);
    }
}

std::string withBackslash(std::string folder)
{
    if (!folder.empty() && folder.back() != '\\' && folder.back() != '/')
        folder += '\\';
    return folder;
}

} // namespace

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    if (argc != 4) {
        fprintf(stderr, "usage: test_editor_win.exe FOLDER DOCS PICTURES [GoogleTest flags]\n");
        return 2;
    }
    g_folder = withBackslash(argv[1]);
    g_docs = withBackslash(argv[2]);
    g_pictures = withBackslash(argv[3]);
    makeFolder(g_pictures.substr(0, g_pictures.size() - 1));
    return RUN_ALL_TESTS();
}
