/*
 * Loads a plug-in DLL, looks up its exports and unloads it through the Win32 loader, and turns a
 * failed load into the system's message or, without one, the error number.
 */
#include "DynamicLibrary.h"

#include <windows.h>

void* DynamicLibrary::open(const std::string& path, std::string* error)
{
    HMODULE library = LoadLibraryA(path.c_str());
    if (!library && error) {
        char text[256] = "";
        const DWORD code = GetLastError();
        // Inserts are ignored because some system texts hold placeholders such as %1 and no
        // arguments are passed for them.
        if (!FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code, 0, text,
                            sizeof text, nullptr))
            text[0] = '\0';
        // The system's text ends in a line break.
        std::string reason = text;
        while (!reason.empty() && (reason.back() == '\n' || reason.back() == '\r' || reason.back() == ' '))
            reason.pop_back();
        *error = reason.empty() ? "error " + std::to_string(code) : reason;
    }
    return library;
}

void* DynamicLibrary::symbol(void* library, const char* name)
{
    return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(library), name));
}

void DynamicLibrary::close(void* library)
{
    FreeLibrary(static_cast<HMODULE>(library));
}
