// Files, folders and registry values the Windows test programs set up.
#pragma once

#include <windows.h>

#include <cstdio>
#include <string>

inline const char* const kShellFolders = "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";

// Creates every missing folder of a path that starts with a drive ("C:\\").
inline void makeFolder(const std::string& path)
{
    for (size_t i = 3; i <= path.size(); ++i)
        if (i == path.size() || path[i] == '\\')
            CreateDirectoryA(path.substr(0, i).c_str(), nullptr);
}

inline void makeFile(const std::string& path)
{
    makeFolder(path.substr(0, path.rfind('\\')));
    FILE* f = fopen(path.c_str(), "wb");
    if (f) {
        fputs("x", f);
        fclose(f);
    }
}

// Calls visit(name, isFolder) for each entry of a folder (ending in a
// backslash), "." and ".." left out.
template <class Visit>
inline void forEachEntry(const std::string& folder, Visit visit)
{
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((folder + "*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return;
    do {
        const std::string name = found.cFileName;
        if (name != "." && name != "..")
            visit(name, (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0);
    } while (FindNextFileA(search, &found));
    FindClose(search);
}

// Copies every file and folder inside `from` into `to` (both ending in a
// backslash), leaving out the files whose names end in `skipped`.
inline void copyFolder(const std::string& from, const std::string& to, const std::string& skipped = "")
{
    makeFolder(to.substr(0, to.size() - 1));
    forEachEntry(from, [&](const std::string& name, bool isFolder) {
        if (isFolder)
            copyFolder(from + name + "\\", to + name + "\\", skipped);
        else if (skipped.empty() || name.size() < skipped.size()
                 || name.compare(name.size() - skipped.size(), skipped.size(), skipped) != 0)
            CopyFileA((from + name).c_str(), (to + name).c_str(), FALSE);
    });
}

// Removes a folder (ending in a backslash) with everything in it.
inline void removeFolder(const std::string& folder)
{
    forEachEntry(folder, [&](const std::string& name, bool isFolder) {
        if (isFolder)
            removeFolder(folder + name + "\\");
        else
            DeleteFileA((folder + name).c_str());
    });
    RemoveDirectoryA(folder.c_str());
}

inline void setString(HKEY root, const char* keyName, const char* name, const std::string& value, DWORD type = REG_SZ)
{
    HKEY key;
    if (RegCreateKeyExA(root, keyName, 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr) == ERROR_SUCCESS) {
        RegSetValueExA(key, name, 0, type, reinterpret_cast<const BYTE*>(value.c_str()), static_cast<DWORD>(value.size() + 1));
        RegCloseKey(key);
    }
}

inline void setDword(const char* keyName, const char* name, DWORD value)
{
    HKEY key;
    if (RegCreateKeyExA(HKEY_CURRENT_USER, keyName, 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr) == ERROR_SUCCESS) {
        RegSetValueExA(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
        RegCloseKey(key);
    }
}

// A registry value of the current user's, kept at construction and put
// back (or removed again) at destruction.
class SavedValue {
public:
    SavedValue(const char* keyName, const char* name) : keyName(keyName), name(name)
    {
        char text[1024];
        DWORD size = sizeof text;
        had = RegGetValueA(HKEY_CURRENT_USER, keyName, name, RRF_RT_REG_SZ | RRF_RT_REG_EXPAND_SZ | RRF_NOEXPAND,
                           &type, text, &size) == ERROR_SUCCESS;
        if (had)
            value = text;
    }
    ~SavedValue();

private:
    const char* keyName;
    const char* name;
    bool had = false;
    DWORD type = REG_SZ;
    std::string value;
};

inline void deleteValue(const char* keyName, const char* name)
{
    HKEY key;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, keyName, 0, KEY_WRITE, &key) == ERROR_SUCCESS) {
        RegDeleteValueA(key, name);
        RegCloseKey(key);
    }
}


inline SavedValue::~SavedValue()
{
    if (had)
        setString(HKEY_CURRENT_USER, keyName, name, value, type);
    else
        deleteValue(keyName, name);
}
