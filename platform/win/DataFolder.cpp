#include "DataFolder.h"

#include "WinCalls.h"

#include <cstdio>
#include <cstring>
#include <string>

const char* const kProductKey = "Software\\Kestrune\\Tessarine";

namespace {

const size_t kValueSize = 256; // registry values and found folders
// The longest data folder, backslash included, that leaves room for the
// presets folder (the data folder + "Presets\") in kValueSize bytes.
const size_t kMaxDataFolder = kValueSize - 1 - 8;
const char* const kShellFolders = "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";
const char* const kKeyCaption = "[HKEY_CURRENT_USER\\Software\\Kestrune\\Tessarine]";

void message(const char* text, const char* caption)
{
    winCalls().messageBox(nullptr, text, caption, MB_OK);
}

bool copyOut(const std::string& folder, char* out)
{
    if (folder.size() > kMaxDataFolder)
        return false;
    memcpy(out, folder.c_str(), folder.size() + 1);
    return true;
}

// True when a search for pattern finds any entry; the search is closed.
bool findsAnything(const std::string& pattern)
{
    if (pattern.size() >= MAX_PATH)
        return false;
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA(pattern.c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return false;
    FindClose(search);
    return true;
}

// A drive folder ("C:\...") or a network share ("\\server\..."), with no
// wildcard in it.
bool isAbsoluteFolder(const std::string& path)
{
    if (path.find_first_of("*?") != std::string::npos)
        return false;
    const bool drive = path.size() >= 3 && isalpha(static_cast<unsigned char>(path[0])) && path[1] == ':'
                       && (path[2] == '\\' || path[2] == '/');
    const bool share = path.size() >= 3 && path[0] == '\\' && path[1] == '\\';
    return drive || share;
}

// The DLL's folder, backslash included; empty when the module's path
// cannot be read or does not fit.
std::string moduleFolder()
{
    char path[MAX_PATH];
    const DWORD length = GetModuleFileNameA(platformModule(), path, MAX_PATH);
    if (length == 0 || length >= MAX_PATH)
        return std::string();
    const char* slash = strrchr(path, '\\');
    return slash ? std::string(path, static_cast<size_t>(slash - path) + 1) : std::string();
}

// The folder a "DataPath" value names, when it holds anything; a value that
// names nothing usable removes the product's key after telling the user.
bool tryRegistryFolder(char* out)
{
    HKEY key;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, kProductKey, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return false;
    char value[kValueSize];
    const bool readable = readRegistryFolder(key, "DataPath", value);
    RegCloseKey(key);
    if (!readable)
        return false;

    std::string folder = value;
    if (!folder.empty() && folder.back() != '\\')
        folder += '\\';
    // Too long to hold the presets folder: skipped like a value too long to
    // read, the key kept.
    if (folder.size() > kMaxDataFolder)
        return false;
    if (isAbsoluteFolder(folder) && findsAnything(folder + "*"))
        return copyOut(folder, out);

    message("Useless key found in Registry", kKeyCaption);
    if (RegOpenKeyExA(HKEY_CURRENT_USER, kProductKey, 0, KEY_WRITE, &key) == ERROR_SUCCESS) {
        if (RegDeleteKeyA(HKEY_CURRENT_USER, kProductKey) == ERROR_SUCCESS)
            message("Useless key deleted in Registry", kKeyCaption);
        RegCloseKey(key);
    }
    return false;
}

} // namespace

bool readRegistryString(HKEY key, const char* name, char* out, DWORD* valueType)
{
    out[0] = '\0';
    DWORD type = 0;
    DWORD size = kValueSize;
    if (RegQueryValueExA(key, name, nullptr, &type, reinterpret_cast<BYTE*>(out), &size) != ERROR_SUCCESS
        || (type != REG_SZ && type != REG_EXPAND_SZ) || size > kValueSize) {
        out[0] = '\0';
        return false;
    }
    if (valueType)
        *valueType = type;
    // The stored text need not end in a zero: add one where there is room.
    if (size > 0 && out[size - 1] == '\0')
        return true;
    if (size >= kValueSize) {
        out[0] = '\0';
        return false;
    }
    out[size] = '\0';
    return true;
}

bool readRegistryFolder(HKEY key, const char* name, char* out)
{
    DWORD type = 0;
    if (!readRegistryString(key, name, out, &type))
        return false;
    if (type != REG_EXPAND_SZ)
        return true;
    char expanded[kValueSize];
    const DWORD needed = ExpandEnvironmentStringsA(out, expanded, kValueSize);
    if (needed == 0 || needed > kValueSize) {
        out[0] = '\0';
        return false;
    }
    memcpy(out, expanded, needed);
    return true;
}

bool findDataFolder(const char* name, char* out)
{
    const std::string dllFolder = moduleFolder();
    out[0] = '\0';
    const bool dllFolderFits = copyOut(dllFolder, out);
    if (dllFolderFits && strstr(out, name))
        return true;
    auto useDllFolder = [&] {
        if (!copyOut(dllFolder, out))
            out[0] = '\0';
        return dllFolderFits && !dllFolder.empty();
    };

    message((std::string(name) + " skins and presets not found in DLL location, now trying  ..My Documents\\Kestrune Data").c_str(),
            "Warning!");

    if (tryRegistryFolder(out))
        return true;

    HKEY key;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, kShellFolders, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return useDllFolder();
    char personal[kValueSize];
    char appData[kValueSize];
    const bool hasPersonal = readRegistryFolder(key, "Personal", personal);
    const bool hasAppData = readRegistryFolder(key, "AppData", appData);
    if (!hasPersonal) {
        RegCloseKey(key);
        return useDllFolder();
    }
    const std::string documents = std::string(personal) + "\\Kestrune Data\\" + name + "\\";
    if (findsAnything(documents + "*") && copyOut(documents, out)) {
        RegCloseKey(key);
        return true;
    }
    RegCloseKey(key);
    if (hasAppData && copyOut(std::string(appData) + "\\Kestrune Data\\" + name + "\\", out))
        return true;
    useDllFolder();
    return false;
}

std::string searchedFolder(const char* suffix)
{
    char folder[256];
    if (!findDataFolder("Tessarine", folder))
        message("Plugin Data not found!", "Hu?");
    // Without any folder (the DLL's own unknown) there is none: a suffix
    // alone would make a relative path.
    return folder[0] ? std::string(folder) + suffix : std::string();
}
