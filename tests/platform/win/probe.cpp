// An empty DLL: the tests copy it into folders and load it there, so that
// the data folder search reads a real module path.
#include <windows.h>

extern "C" __declspec(dllexport) int tessarineProbe()
{
    return 1;
}
