#include "DynamicLibrary.h"

#include <dlfcn.h>

void* DynamicLibrary::open(const std::string& path, std::string* error)
{
    void* library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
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
