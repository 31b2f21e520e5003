// A host that loads the plug-in, opens its editor and unloads it again and
// again (a plug-in scan, a project reloaded): what each cycle leaves behind
// in the process is bounded. This program links neither cairo nor
// fontconfig, as many hosts do not, so the plug-in's own use of them is
// what is measured: their memory, and their font caches mapped from disk.
#include <gtest/gtest.h>

#include <dlfcn.h>
#include <unistd.h>

#include <cstdint>
#include <fstream>
#include <string>

#include "VstAbi.h"

namespace {

VstIntPtr VSTCALLBACK host(AEffect*, VstInt32 opcode, VstInt32, VstIntPtr, void*, float)
{
    return opcode == audioMasterVersion ? kVstVersion : 0;
}

// One cycle as a host runs it: load, open, the editor opened headless,
// idled and closed, close, unload.
void cycle()
{
    void* library = dlopen(TESSARINE_PLUGIN_PATH, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library, nullptr) << dlerror();
    using Entry = AEffect* (*)(audioMasterCallback);
    auto entry = reinterpret_cast<Entry>(dlsym(library, "VSTPluginMain"));
    ASSERT_NE(entry, nullptr);
    AEffect* effect = entry(&host);
    ASSERT_NE(effect, nullptr);
    effect->dispatcher(effect, effOpen, 0, 0, nullptr, 0.f);
    void* headless = reinterpret_cast<void*>(~uintptr_t(0));
    EXPECT_EQ(effect->dispatcher(effect, effEditOpen, 0, 0, headless, 0.f), 1);
    for (int i = 0; i < 3; i++)
        effect->dispatcher(effect, effEditIdle, 0, 0, nullptr, 0.f);
    effect->dispatcher(effect, effEditClose, 0, 0, nullptr, 0.f);
    effect->dispatcher(effect, effClose, 0, 0, nullptr, 0.f);
    dlclose(library);
}

long residentKiB()
{
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// Mappings of files (libraries, font caches); the allocators' anonymous
// ones are left to the resident size.
long fileMappings()
{
    std::ifstream maps("/proc/self/maps");
    long files = 0;
    for (std::string line; std::getline(maps, line);)
        files += line.find(" /") != std::string::npos;
    return files;
}

} // namespace

#if defined(__SANITIZE_ADDRESS__)
// What fontconfig keeps for the process's life, once the plug-in has
// loaded it, is not a leak of the plug-in's.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
#endif

TEST(Reload, AHundredLoadEditorAndUnloadCyclesLeaveNextToNothing)
{
    // The first cycles install the factory data and warm what stays for
    // the process's life (the C library's own caches).
    for (int i = 0; i < 5; i++)
        cycle();
    const long mapsBefore = fileMappings(), rssBefore = residentKiB();
    for (int i = 0; i < 100; i++)
        cycle();
    // Each cycle used to leave about 1.3 MB and a few font-cache mappings.
    EXPECT_LE(fileMappings() - mapsBefore, 10);
#ifndef TESSARINE_SANITIZED_BUILD // the sanitizers' quarantine keeps freed memory resident
    EXPECT_LE(residentKiB() - rssBefore, 8 * 1024);
#endif
}
