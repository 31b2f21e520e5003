// Keeps the DLL's module handle: the data folder search starts in the
// DLL's own folder.
#include "WinCalls.h"

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID /*reserved*/)
{
    if (reason == DLL_PROCESS_ATTACH)
        setPlatformModule(instance);
    return TRUE;
}
