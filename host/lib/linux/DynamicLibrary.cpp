#include "DynamicLibrary.h"

#include <dlfcn.h>

void* DynamicLibrary::open(const std::string& path, std::string* error)
{
    // dlopen looks a name without a slash up on the library search path; a
    // plug-in named on a command line is a file, so a plain name means the
    // file in the current folder.
    const std::string file = path.find('/') == std::string::npos ? "./" + path : path;
    void* library = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!library && error)
        *error = dlerror();
    return library;
}

void* DynamicLibrary::symbol(void* library, const char* name)
{
    return dlsym(library, name);
}

void DynamicLibrary::close(void* library)
{
    dlclose(library);
}
