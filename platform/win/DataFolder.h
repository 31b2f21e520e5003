// The search for the plug-in's data folder: beside the DLL, in the folder
// the registry names, under the user's documents or application-data
// folder. The folder ends in a backslash.
#pragma once

#include <windows.h>

#include <string>

// The product's registry key under HKEY_CURRENT_USER.
extern const char* const kProductKey;

// Reads a string value (REG_SZ or REG_EXPAND_SZ) of at most 255 characters
// into out (256 bytes), as stored; a longer value, one of another type or a
// missing one gives false and leaves out empty. valueType, when given,
// receives the value's type.
bool readRegistryString(HKEY key, const char* name, char* out, DWORD* valueType = nullptr);

// The same for a folder path: a REG_EXPAND_SZ value has its environment
// variables expanded (false when the result does not fit).
bool readRegistryFolder(HKEY key, const char* name, char* out);

// name is the product name; out has room for 256 bytes and holds the folder
// found (or, after false, the DLL's folder, which may be empty when the
// DLL's path could not be read). Every folder it gives has at most 247
// characters, so that its "Presets\" subfolder fits 256 bytes too.
bool findDataFolder(const char* name, char* out);

// The data folder with suffix appended ("" or "Presets\"), after a search;
// "Plugin Data not found!" tells the user when the search found nothing.
// The folder operations run it once each, as each may be asked for first by
// a different part of the plug-in.
std::string searchedFolder(const char* suffix);
