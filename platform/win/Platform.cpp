// The Windows platform services: the data folder search, the presets
// folder inside it, the common file dialogs, the shell and the settings in
// the product's registry key.
#include "Platform.h"

#include "CFrame.h"
#include "DataFolder.h"
#include "WebAddress.h"
#include "WinCalls.h"

#include <cstring>

namespace {

const size_t kDialogBuffer = 1024;

// The editor's window owns a dialog: the top-level window its frame lies
// in, so the dialog stays above the host's window and blocks it.
HWND ownerOf(CFrame* frame)
{
    // A null frame or a window that no longer exists gives a dialog without an owner.
    HWND window = frame ? static_cast<HWND>(frame->getSystemWindow()) : nullptr;
    return window && IsWindow(window) ? GetAncestor(window, GA_ROOT) : nullptr;
}

// Returns the chosen path, or an empty string both when the user cancels and when the dialog
// fails.
std::string fileDialog(bool save, const char* initialDir, CFrame* frame)
{
    // The dialog structure keeps only a pointer to this text, so it must live until the call
    // returns. Without an initialDir the presets folder is looked up, and that first search may
    // show message boxes of its own.
    const std::string start = initialDir && *initialDir ? std::string(initialDir) : Platform::getPresetsDirectory();
    // The dialog also reads this buffer, as the file name to show first, so it must start out
    // empty.
    char path[kDialogBuffer] = "";
    OPENFILENAMEA dialog;
    memset(&dialog, 0, sizeof dialog);
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = ownerOf(frame);
    // The filter list ends with two zeros: the one written here and the literal's own terminator.
    dialog.lpstrFilter = "Tessarine_Preset (*.xml)\0*.xml\0";
    dialog.nFilterIndex = 1;
    dialog.lpstrFile = path;
    dialog.nMaxFile = kDialogBuffer;
    dialog.lpstrInitialDir = start.c_str();
    dialog.lpstrTitle = save ? "Save Tessarine_Preset" : "Load Tessarine_Preset";
    dialog.lpstrDefExt = "xml";
    // The current directory belongs to the whole host process, so the dialog is asked not to
    // change it.
    dialog.Flags = OFN_PATHMUSTEXIST | OFN_NOCHANGEDIR | (save ? OFN_OVERWRITEPROMPT : OFN_FILEMUSTEXIST);
    const BOOL chosen = save ? winCalls().getSaveFileName(&dialog) : winCalls().getOpenFileName(&dialog);
    path[kDialogBuffer - 1] = '\0';
    return chosen ? std::string(path) : std::string();
}

bool shellAction(const char* verb, const char* target)
{
    const HINSTANCE result = winCalls().shellExecute(nullptr, verb, target, nullptr, nullptr, SW_SHOWNORMAL);
    // ShellExecute returns a status dressed as a handle: values above 32 mean success, the rest
    // are error codes.
    return reinterpret_cast<INT_PTR>(result) > 32;
}

} // namespace

void Platform::init() {}

// Each folder is searched once, by the first caller; callers on other
// threads meanwhile wait for that search instead of reading a path half
// written (a function-level static is initialised exactly once).
std::string Platform::getAppDataDirectory()
{
    static const std::string path = searchedFolder("");
    return path;
}

std::string Platform::getPresetsDirectory()
{
    static const std::string path = searchedFolder("Presets\\");
    return path;
}

std::string Platform::getPresetFileNameForSaving(const char* initialDir, CFrame* frame)
{
    return fileDialog(true, initialDir, frame);
}

std::string Platform::getPresetFileNameForLoading(const char* initialDir, CFrame* frame)
{
    return fileDialog(false, initialDir, frame);
}

bool Platform::launchBrowser(const char* address)
{
    // The address test comes first because the shell's "open" would start a program or document
    // just as readily as a web page.
    return isWebAddress(address) && shellAction("open", address);
}

bool Platform::exploreDirectory(const char* path)
{
    if (!path || !*path)
        return false;
    const DWORD attributes = GetFileAttributesA(path);
    // INVALID_FILE_ATTRIBUTES has all bits set, the directory bit included, so it must be ruled
    // out before that bit is tested.
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) && shellAction("explore", path);
}

bool Platform::readSetting(const char* name, std::string& value)
{
    HKEY key;
    if (!name || RegOpenKeyExA(HKEY_CURRENT_USER, kProductKey, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return false;
    char text[256];
    // The text comes back as stored, with no %NAME% expanded, although writeSetting uses the
    // expandable type. On failure value keeps what the caller put there.
    const bool ok = readRegistryString(key, name, text);
    RegCloseKey(key);
    if (ok)
        value = text;
    return ok;
}

std::string Platform::settingPlace(const char* name)
{
    return std::string("the registry value ") + name + " under HKEY_CURRENT_USER\\" + kProductKey;
}

bool Platform::writeSetting(const char* name, const std::string& value)
{
    HKEY key;
    // At most 255 characters are accepted, which with the final zero fill the 256 bytes
    // readSetting can take back. An inner zero would cut the text short on reading.
    if (!name || value.size() >= 256 || value.find('\0') != std::string::npos
        || RegCreateKeyExA(HKEY_CURRENT_USER, kProductKey, 0, nullptr, 0, KEY_READ | KEY_WRITE, nullptr, &key, nullptr)
               != ERROR_SUCCESS)
        return false;
    const bool ok = RegSetValueExA(key, name, 0, REG_EXPAND_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                                   static_cast<DWORD>(value.size() + 1))
                    == ERROR_SUCCESS;
    RegFlushKey(key);
    RegCloseKey(key);
    return ok;
}
