// The system calls of the Windows services that block or start other
// programs (message boxes, the shell, the file dialogs) go through this
// table, so that tests can put recorders in their place. The module handle
// is the plug-in DLL's, kept by DllMain.
#pragma once

#include <windows.h>
#include <commdlg.h>

struct WinCalls {
    int(WINAPI* messageBox)(HWND, LPCSTR, LPCSTR, UINT);
    HINSTANCE(WINAPI* shellExecute)(HWND, LPCSTR, LPCSTR, LPCSTR, LPCSTR, INT);
    BOOL(WINAPI* getOpenFileName)(LPOPENFILENAMEA);
    BOOL(WINAPI* getSaveFileName)(LPOPENFILENAMEA);
};

// The calls in use; the real ones unless a test replaced them.
WinCalls& winCalls();

void setPlatformModule(HMODULE module);
HMODULE platformModule();
