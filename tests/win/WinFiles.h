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

inline void deleteValue(const char* keyName, const char* name)
{
    HKEY key;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, keyName, 0, KEY_WRITE, &key) == ERROR_SUCCESS) {
        RegDeleteValueA(key, name);
        RegCloseKey(key);
    }
}

