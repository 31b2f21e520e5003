// The Windows platform services under test: the data folder search with
// the real registry, file search and module calls; message boxes, the shell
// and the file dialogs replaced by recorders.
#include "DataFolder.h"
#include "MessageBox.h"
#include "Platform.h"
#include "WinCalls.h"
#include "WinCheck.h"
#include "WinFiles.h"

#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

// Recorders of the calls that would block or start programs.
struct Box {
    std::string text, caption;
    UINT type;
};
// Filled by recordBox. resetRegistry() empties it, so a test's box count covers just the calls
// made since its last reset.
std::vector<Box> g_boxes;
std::vector<std::string> g_shell; // verb, then target
// ShellExecute reports success with a value above 32, so 42 plays a launch that worked.
// shellActions() changes it to play a failure.
INT_PTR g_shellResult = 42;
// A shallow copy of the last dialog request. Its pointers may outlive what they point at, so the
// tests read just its numbers and flags here and take the texts from the string copies below.
OPENFILENAMEA g_dialog;
std::string g_dialogTitle, g_dialogInitialDir, g_dialogFilter, g_dialogAnswer;

int WINAPI recordBox(HWND, LPCSTR text, LPCSTR caption, UINT type)
{
    g_boxes.push_back({text, caption, type});
    return IDOK;
}

// Each call adds two entries, the verb and then the target, so g_shell.size() is twice the number
// of launches.
HINSTANCE WINAPI recordShell(HWND, LPCSTR verb, LPCSTR target, LPCSTR parameters, LPCSTR folder, INT show)
{
    g_shell.push_back(verb);
    g_shell.push_back(target);
    CHECK(parameters == nullptr && folder == nullptr && show == SW_SHOWNORMAL);
    return reinterpret_cast<HINSTANCE>(g_shellResult);
}

BOOL WINAPI recordDialog(LPOPENFILENAMEA dialog)
{
    g_dialog = *dialog;
    g_dialogTitle = dialog->lpstrTitle ? dialog->lpstrTitle : "";
    g_dialogInitialDir = dialog->lpstrInitialDir ? dialog->lpstrInitialDir : "";
    // The filter is a pair of strings with a NUL between them, which a plain string copy would cut
    // at the first one. The length is first + 1 + second: 24 + 1 + 5 = 30 for the preset filter.
    g_dialogFilter = dialog->lpstrFilter ? std::string(dialog->lpstrFilter, strlen(dialog->lpstrFilter) + 1 + strlen(dialog->lpstrFilter + strlen(dialog->lpstrFilter) + 1)) : "";
    // An empty answer plays the user cancelling: FALSE, with the caller's file buffer left as it
    // was.
    if (g_dialogAnswer.empty())
        return FALSE;
    snprintf(dialog->lpstrFile, dialog->nMaxFile, "%s", g_dialogAnswer.c_str());
    return TRUE;
}

// The test's folders: a fresh folder under the temporary folder whose name
// has blanks, a quote and a leading "-".
std::string g_root;
// Ends in a backslash, set by main(). probe.dll has to lie in this folder, beside the test
// program.
std::string g_exeFolder;

bool productKeyExists()
{
    HKEY key;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, kProductKey, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return false;
    RegCloseKey(key);
    return true;
}

// Every search starts like this: no product key, fresh user folders in the
// test's folder, no data under either.
std::string g_docs, g_appData;

// The round number gives each call new folder names ("docs 1", "docs 2"), so data files made for
// an earlier search are not found by a later one. The folders are only named in the registry here;
// a test that needs one makes a file below it. The delete's result is ignored, as there may be no
// product key yet.
void resetRegistry()
{
    static int round = 0;
    ++round;
    g_docs = g_root + "docs " + std::to_string(round);
    g_appData = g_root + "appdata " + std::to_string(round);
    RegDeleteKeyA(HKEY_CURRENT_USER, kProductKey);
    setString(HKEY_CURRENT_USER, kShellFolders, "Personal", g_docs);
    setString(HKEY_CURRENT_USER, kShellFolders, "AppData", g_appData);
    g_boxes.clear();
    g_shell.clear();
}

// Loads a copy of the probe DLL from folder and makes it the plug-in's
// module; the returned handle is freed by the caller.
HMODULE loadProbeIn(const std::string& folder)
{
    // Counts over the whole run, so every copy has a file name of its own even when several
    // searches use the same folder.
    static int copies = 0;
    makeFolder(folder);
    // The name is appended directly, so folder must end in a backslash.
    const std::string copy = folder + "probe" + std::to_string(++copies) + ".dll";
    CopyFileA((g_exeFolder + "probe.dll").c_str(), copy.c_str(), FALSE);
    HMODULE module = LoadLibraryA(copy.c_str());
    setPlatformModule(module);
    return module;
}

// Runs one complete search as if the plug-in lay in dllFolder. The folder is returned even when
// the search reports false, because the failure cases check both; result is for the tests that
// need the flag.
std::string search(const std::string& dllFolder, bool* result = nullptr)
{
    HMODULE module = loadProbeIn(dllFolder);
    CHECK(module != nullptr);
    char out[256];
    // Filled with a non-zero byte so that a result without its terminating NUL, or a buffer left
    // unwritten, cannot pass for a correct or empty path.
    memset(out, 'z', sizeof out);
    const bool found = findDataFolder("Tessarine", out);
    if (result)
        *result = found;
    // The module is withdrawn before it is freed, so the platform code never holds a handle to an
    // unloaded DLL.
    setPlatformModule(nullptr);
    FreeLibrary(module);
    return out;
}

// The box expected first in each search from a DLL folder without the product name. It is compared
// character for character, double blank included.
const char* const kWarning = "Tessarine skins and presets not found in DLL location, now trying  ..My Documents\\Kestrune Data";
const char* const kKeyCaption = "[HKEY_CURRENT_USER\\Software\\Kestrune\\Tessarine]";

void dllFolderWithTheProductNameIsUsedSilently()
{
    resetRegistry();
    const std::string folder = g_root + "VST\\Tessarine Plug-in\\";
    CHECK_EQ(search(folder), folder);
    CHECK(g_boxes.empty());
}

void registryFolderGetsItsBackslash()
{
    resetRegistry();
    makeFile(g_root + "shared data\\skin\\skin.xml");
    // Stored without the last backslash. The result must have it, since callers append file and
    // folder names directly.
    setString(HKEY_CURRENT_USER, kProductKey, "DataPath", g_root + "shared data");
    bool found = false;
    CHECK_EQ(search(g_root + "VST\\", &found), g_root + "shared data\\");
    CHECK(found);
    CHECK(g_boxes.size() == 1);
    if (!g_boxes.empty()) {
        CHECK_EQ(g_boxes[0].text, kWarning);
        CHECK_EQ(g_boxes[0].caption, "Warning!");
        CHECK(g_boxes[0].type == MB_OK);
    }
}

void uselessDataPathDeletesTheProductKey()
{
    // Four readable values that name no data folder: a missing one, a relative one, a wildcard
    // that a file search would match, and an empty text.
    const std::string values[] = {g_root + "missing\\", "relative\\folder\\", g_root + "*", ""};
    for (const std::string& value : values) {
        resetRegistry();
        makeFile(g_docs + "\\Kestrune Data\\Tessarine\\sound wizard.xml");
        setString(HKEY_CURRENT_USER, kProductKey, "DataPath", value);
        // A second value in the key: the whole key has to go, not just its DataPath.
        setString(HKEY_CURRENT_USER, kProductKey, "skin", "3", REG_EXPAND_SZ);
        CHECK_EQ(search(g_root + "VST\\"), g_docs + "\\Kestrune Data\\Tessarine\\");
        CHECK(!productKeyExists());
        // The DLL folder warning comes first, then the two boxes about the key.
        CHECK(g_boxes.size() == 3);
        if (g_boxes.size() == 3) {
            CHECK_EQ(g_boxes[1].text, "Useless key found in Registry");
            CHECK_EQ(g_boxes[1].caption, kKeyCaption);
            CHECK_EQ(g_boxes[2].text, "Useless key deleted in Registry");
            CHECK_EQ(g_boxes[2].caption, kKeyCaption);
        }
    }
}

void unreadableDataPathKeepsTheKey()
{
    // Too long for its buffer, or no text at all: skipped, never cut short.
    for (int kind = 0; kind < 2; ++kind) {
        resetRegistry();
        if (kind == 0)
            setString(HKEY_CURRENT_USER, kProductKey, "DataPath", "C:\\" + std::string(300, 'a'));
        else
            setDword(kProductKey, "DataPath", 7);
        // No file was made under the documents folder, so the search ends at the application-data
        // folder. One box means the key was neither reported nor deleted, unlike a value that
        // could be read and led nowhere.
        CHECK_EQ(search(g_root + "VST\\"), g_appData + "\\Kestrune Data\\Tessarine\\");
        CHECK(productKeyExists());
        CHECK(g_boxes.size() == 1);
    }
}

void userFolderFallbacks()
{
    // Nothing under the documents folder: the application-data folder,
    // unchecked.
    resetRegistry();
    bool found = false;
    CHECK_EQ(search(g_root + "VST\\", &found), g_appData + "\\Kestrune Data\\Tessarine\\");
    CHECK(found);

    // No documents folder in the registry, or one too long to read: the
    // DLL's folder.
    resetRegistry();
    deleteValue(kShellFolders, "Personal");
    // The application-data folder is set but not used: without a readable documents folder the
    // search goes straight back to the DLL's folder and still reports success.
    CHECK_EQ(search(g_root + "VST\\", &found), g_root + "VST\\");
    CHECK(found);
    resetRegistry();
    setString(HKEY_CURRENT_USER, kShellFolders, "Personal", "C:\\" + std::string(260, 'p'));
    CHECK_EQ(search(g_root + "VST\\", &found), g_root + "VST\\");

    // Neither the documents data nor an application-data folder: false,
    // and the DLL's folder.
    resetRegistry();
    deleteValue(kShellFolders, "AppData");
    // The same folder as in the cases above, but with false: the flag alone tells a caller that
    // nothing was found.
    CHECK_EQ(search(g_root + "VST\\", &found), g_root + "VST\\");
    CHECK(!found);

    // An application-data folder too long for the buffer is refused.
    resetRegistry();
    // 243 characters here and 25 for "\Kestrune Data\Tessarine\" make 268, more than the 256 bytes
    // of the result.
    setString(HKEY_CURRENT_USER, kShellFolders, "AppData", "C:\\" + std::string(240, 'q'));
    CHECK_EQ(search(g_root + "VST\\", &found), g_root + "VST\\");
    CHECK(!found);
}

void unknownDllFolderMeansNoDataFolder()
{
    // The module path cannot be read, and no user folder helps: both folders
    // are empty, never the relative "Presets\".
    resetRegistry();
    deleteValue(kShellFolders, "Personal");
    // A handle that belongs to no loaded module, so asking for its path fails. It stays set for
    // both halves of this test.
    setPlatformModule(reinterpret_cast<HMODULE>(static_cast<INT_PTR>(-12345)));
    CHECK_EQ(searchedFolder(""), "");
    CHECK_EQ(searchedFolder("Presets\\"), "");
    // Two searches with two boxes each: the DLL folder warning, then the message checked below.
    CHECK(g_boxes.size() == 4);
    if (g_boxes.size() == 4) {
        CHECK_EQ(g_boxes[1].text, "Plugin Data not found!");
        CHECK_EQ(g_boxes[1].caption, "Hu?");
    }
    // A user folder still serves.
    resetRegistry();
    CHECK_EQ(searchedFolder("Presets\\"), g_appData + "\\Kestrune Data\\Tessarine\\Presets\\");
    setPlatformModule(nullptr);
}

void expandableDataPathIsExpandedBeforeItIsJudged()
{
    resetRegistry();
    makeFile(g_root + "expanded data\\skin\\skin.xml");
    // Without its backslash, because the registry text supplies one right after the variable.
    std::string root = g_root.substr(0, g_root.size() - 1);
    SetEnvironmentVariableA("TESSARINE_TEST_ROOT", root.c_str());
    setString(HKEY_CURRENT_USER, kProductKey, "DataPath", "%TESSARINE_TEST_ROOT%\\expanded data", REG_EXPAND_SZ);
    setString(HKEY_CURRENT_USER, kProductKey, "skin", "3", REG_EXPAND_SZ);
    CHECK_EQ(search(g_root + "VST\\"), g_root + "expanded data\\");
    CHECK(productKeyExists());
    CHECK(g_boxes.size() == 1);
    // Expanded beyond its buffer: skipped, the key kept.
    resetRegistry();
    // The stored text is just 35 characters and can be read; it is the expansion, over 300
    // characters, that does not fit.
    SetEnvironmentVariableA("TESSARINE_TEST_ROOT", (root + std::string(300, 'x')).c_str());
    setString(HKEY_CURRENT_USER, kProductKey, "DataPath", "%TESSARINE_TEST_ROOT%\\expanded data", REG_EXPAND_SZ);
    CHECK_EQ(search(g_root + "VST\\"), g_appData + "\\Kestrune Data\\Tessarine\\");
    CHECK(productKeyExists());
}

// A folder under the test's folder whose path, backslash included, has
// exactly length characters.
std::string folderOfLength(const char* stem, size_t length)
{
    // With a start of 61 characters and a length of 247, 185 letters and the backslash fill the
    // rest. The start must be shorter than length, or the unsigned subtraction wraps round.
    const std::string start = g_root + stem;
    return start + std::string(length - start.size() - 1, 'd') + "\\";
}

void dataFoldersLeaveRoomForThePresetsFolder()
{
    // The presets folder (the data folder + "Presets\") must fit 256 bytes:
    // a data folder of up to 247 characters.
    const struct {
        // "Presets\" adds 8 characters: 247 + 8 = 255 leaves one byte for the NUL, 248 + 8 = 256
        // does not. 253 would fit the buffer alone but not with the presets folder.
        size_t length;
        bool used;
    } cases[] = {{247, true}, {248, false}, {253, false}};
    for (const auto& c : cases) {
        resetRegistry();
        const std::string folder = folderOfLength("p", c.length);
        makeFile(folder + "x.xml");
        setString(HKEY_CURRENT_USER, kProductKey, "DataPath", folder);
        const std::string found = search(g_root + "VST\\");
        CHECK_EQ(found, c.used ? folder : g_appData + "\\Kestrune Data\\Tessarine\\");
        // A folder that is too long is passed over, not treated as useless, so the key stays in
        // every case.
        CHECK(productKeyExists());
        CHECK((found + "Presets\\").size() <= 255);
    }
    // The same for the application-data folder, which is used unchecked.
    const std::string tail = "\\Kestrune Data\\Tessarine\\";
    for (const auto& c : cases) {
        resetRegistry();
        // The tail has 25 characters. For 247 this makes 223 with the backslash, 222 once it is
        // taken off below, and 222 + 25 = 247 again for the finished path.
        const std::string appData = folderOfLength("a", c.length - tail.size() + 1);
        setString(HKEY_CURRENT_USER, kShellFolders, "AppData", appData.substr(0, appData.size() - 1));
        bool result = false;
        const std::string found = search(g_root + "VST\\", &result);
        CHECK_EQ(found, c.used ? appData.substr(0, appData.size() - 1) + tail : g_root + "VST\\");
        CHECK(result == c.used);
    }
}

void engineMessagesGoThroughTheRecorder()
{
    g_boxes.clear();
    MessageBox(0, "Can't load preset, wrong file size!", "Error!", 0);
    CHECK(g_boxes.size() == 1);
    if (!g_boxes.empty()) {
        CHECK_EQ(g_boxes[0].text, "Can't load preset, wrong file size!");
        CHECK_EQ(g_boxes[0].caption, "Error!");
        CHECK(g_boxes[0].type == MB_OK);
    }
}

void foldersAreSearchedOncePerOperation()
{
    resetRegistry();
    makeFile(g_docs + "\\Kestrune Data\\Tessarine\\sound wizard.xml");
    // Loaded directly, not through search(), since the module must stay set over all the calls
    // below.
    HMODULE module = loadProbeIn(g_root + "VST\\");
    const std::string data = g_docs + "\\Kestrune Data\\Tessarine\\";
    CHECK_EQ(Platform::getAppDataDirectory(), data);
    CHECK_EQ(Platform::getAppDataDirectory(), data);
    CHECK(g_boxes.size() == 1);
    CHECK_EQ(Platform::getPresetsDirectory(), data + "Presets\\");
    CHECK_EQ(Platform::getPresetsDirectory(), data + "Presets\\");
    // The presets folder makes one search of its own, and its repeat makes none.
    CHECK(g_boxes.size() == 2);
    setPlatformModule(nullptr);
    FreeLibrary(module);
}

void shellActions()
{
    g_shell.clear();
    // 33 is the lowest success and 32 the highest failure. The "%s" in the address must reach the
    // shell unchanged, not be taken as a format.
    g_shellResult = 33;
    CHECK(Platform::launchBrowser("https://example.org/?q=%s"));
    g_shellResult = 32;
    CHECK(!Platform::launchBrowser("http://example.org"));
    CHECK(g_shell.size() == 4);
    if (g_shell.size() == 4) {
        CHECK_EQ(g_shell[0], "open");
        CHECK_EQ(g_shell[1], "https://example.org/?q=%s");
    }
    // Back to success, so a refusal below can only come from a check made before the shell is
    // called; the empty record confirms it.
    g_shellResult = 42;
    g_shell.clear();
    for (const char* refused : {"file:///C:/Windows", "C:\\Windows\\notepad.exe", "javascript:x", "-x", ""})
        CHECK(!Platform::launchBrowser(refused));
    CHECK(!Platform::launchBrowser(nullptr));
    CHECK(!Platform::exploreDirectory((g_root + "missing").c_str()));
    makeFile(g_root + "a file.txt");
    CHECK(!Platform::exploreDirectory((g_root + "a file.txt").c_str()));
    CHECK(g_shell.empty());
    CHECK(Platform::exploreDirectory(g_root.c_str()));
    CHECK(g_shell.size() == 2 && g_shell[0] == "explore" && g_shell[1] == g_root);
}

void presetDialogs()
{
    g_dialogAnswer = "C:\\presets\\Soft Pad.xml";
    // Without a folder the dialog opens in the presets folder; the loading call below passes one,
    // which is used as given.
    CHECK_EQ(Platform::getPresetFileNameForSaving(nullptr, nullptr), "C:\\presets\\Soft Pad.xml");
    CHECK_EQ(g_dialogTitle, "Save Tessarine_Preset");
    CHECK_EQ(g_dialogInitialDir, Platform::getPresetsDirectory());
    // The explicit length keeps the part after the embedded NUL.
    CHECK_EQ(g_dialogFilter, std::string("Tessarine_Preset (*.xml)\0*.xml", 30));
    CHECK(g_dialog.nMaxFile == 1024 && (g_dialog.Flags & OFN_OVERWRITEPROMPT));
    CHECK_EQ(Platform::getPresetFileNameForLoading("D:\\mine\\", nullptr), "C:\\presets\\Soft Pad.xml");
    CHECK_EQ(g_dialogTitle, "Load Tessarine_Preset");
    CHECK_EQ(g_dialogInitialDir, "D:\\mine\\");
    CHECK(g_dialog.Flags & OFN_FILEMUSTEXIST);
    g_dialogAnswer.clear();
    CHECK_EQ(Platform::getPresetFileNameForLoading("", nullptr), "");
}

void settingsLiveInTheProductKey()
{
    resetRegistry();
    std::string value = "untouched";
    CHECK(!Platform::readSetting("skin", value));
    // A failed read must leave the caller's value alone, so a default set beforehand survives.
    CHECK_EQ(value, "untouched");
    CHECK(Platform::writeSetting("skin", "4"));
    CHECK(Platform::readSetting("skin", value));
    CHECK_EQ(value, "4");
    HKEY key;
    // Starts at 0, so the check below also fails when the key cannot be opened.
    DWORD type = 0;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, kProductKey, 0, KEY_READ, &key) == ERROR_SUCCESS) {
        RegQueryValueExA(key, "skin", nullptr, &type, nullptr, nullptr);
        RegCloseKey(key);
    }
    CHECK(type == REG_EXPAND_SZ);
    CHECK(!Platform::writeSetting("skin", std::string(256, '1')));
    CHECK(!Platform::readSetting(nullptr, value));
}

// A test runs only if it is listed here.
const WinCheck::Test kTests[] = {
    {"dllFolderWithTheProductNameIsUsedSilently", dllFolderWithTheProductNameIsUsedSilently},
    {"registryFolderGetsItsBackslash", registryFolderGetsItsBackslash},
    {"uselessDataPathDeletesTheProductKey", uselessDataPathDeletesTheProductKey},
    {"unreadableDataPathKeepsTheKey", unreadableDataPathKeepsTheKey},
    {"userFolderFallbacks", userFolderFallbacks},
    {"unknownDllFolderMeansNoDataFolder", unknownDllFolderMeansNoDataFolder},
    {"expandableDataPathIsExpandedBeforeItIsJudged", expandableDataPathIsExpandedBeforeItIsJudged},
    {"dataFoldersLeaveRoomForThePresetsFolder", dataFoldersLeaveRoomForThePresetsFolder},
    {"engineMessagesGoThroughTheRecorder", engineMessagesGoThroughTheRecorder},
    {"foldersAreSearchedOncePerOperation", foldersAreSearchedOncePerOperation},
    {"shellActions", shellActions},
    {"presetDialogs", presetDialogs},
    {"settingsLiveInTheProductKey", settingsLiveInTheProductKey},
};

} // namespace

int main()
{
    // A reference to the shared call table. The recorders go in before the first test, or a
    // message box would wait for a click.
    WinCalls& calls = winCalls();
    calls.messageBox = recordBox;
    calls.shellExecute = recordShell;
    calls.getOpenFileName = recordDialog;
    calls.getSaveFileName = recordDialog;

    char buffer[MAX_PATH];
    const DWORD length = GetModuleFileNameA(nullptr, buffer, MAX_PATH);
    g_exeFolder = std::string(buffer, length);
    // Keeps the backslash: "C:\t\a.exe" becomes "C:\t\".
    g_exeFolder.erase(g_exeFolder.rfind('\\') + 1);
    GetTempPathA(MAX_PATH, buffer);
    // GetTempPathA ends its result with a backslash. The process number keeps runs at the same
    // time apart.
    g_root = std::string(buffer) + "-tessarine 'test' " + std::to_string(GetCurrentProcessId()) + "\\";
    makeFolder(g_root.substr(0, g_root.size() - 1));

    return WinCheck::runAll(kTests);
}
