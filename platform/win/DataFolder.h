// The search for the plug-in's data folder: beside the DLL, in the folder
// the registry names, under the user's documents or application-data
// folder. The folder ends in a backslash.
#pragma once

#include <windows.h>

// The product's registry key under HKEY_CURRENT_USER.
extern const char* const kProductKey;

// Reads a string value (REG_SZ or REG_EXPAND_SZ) of at most 255 characters
// into out (256 bytes); a longer value, one of another type or a missing
// one gives false and leaves out empty.
bool readRegistryString(HKEY key, const char* name, char* out);

// name is the product name; out has room for 256 bytes and holds the folder
// found (or, after false, the DLL's folder, which may be empty when the
// DLL's path could not be read).
bool findDataFolder(const char* name, char* out);
