#include "ProcessLibraries.h"

#include <X11/Xlib.h>
#include <cairo.h>
#include <dlfcn.h>

#include <mutex>

namespace {
// Takes a reference on the library that defines symbol, never given back,
// and marks it not to be unloaded; the libraries it needs stay with it.
void keepLibraryOf(void* symbol)
{
    Dl_info info;
    if (dladdr(symbol, &info) && info.dli_fname)
        dlopen(info.dli_fname, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
}
} // namespace

void keepCairoLoaded()
{
    static std::once_flag once;
    std::call_once(once, [] { keepLibraryOf(reinterpret_cast<void*>(&cairo_create)); });
}

void keepXlibLoaded()
{
    static std::once_flag once;
    std::call_once(once, [] { keepLibraryOf(reinterpret_cast<void*>(&XOpenDisplay)); });
}
