// Loading a plug-in binary and finding its entry point: dlopen on Linux,
// LoadLibrary on Windows.
#pragma once

#include <string>

namespace DynamicLibrary {
// The loaded library, or null with the system's reason in *error.
void* open(const std::string& path, std::string* error);
// The address of an exported function, or null.
void* symbol(void* library, const char* name);
void close(void* library);
} // namespace DynamicLibrary
