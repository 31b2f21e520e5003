// The plug-in's messages on Windows: the system's message box, through the
// table of system calls.
#include "MessageBox.h"

#include "WinCalls.h"

int MessageBox(HWND owner, const char* text, const char* caption, UINT type)
{
    return winCalls().messageBox(owner, text ? text : "", caption ? caption : "", type);
}
