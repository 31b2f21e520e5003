/*
 * Holds the process-wide, replaceable table of system calls and the DLL's module handle, null
 * until set.
 */
#include "WinCalls.h"

#include <shellapi.h>

namespace {
HMODULE g_module = nullptr;
}

WinCalls& winCalls()
{
    static WinCalls calls = {MessageBoxA, ShellExecuteA, GetOpenFileNameA, GetSaveFileNameA};
    return calls;
}

void setPlatformModule(HMODULE module)
{
    g_module = module;
}

HMODULE platformModule()
{
    return g_module;
}
