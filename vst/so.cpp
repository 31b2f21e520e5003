// Entry point of the Linux shared-object plug-in.
#include "PluginEntry.h"

#define VST_EXPORT extern "C" __attribute__((visibility("default")))

VST_EXPORT AEffect* VSTPluginMain(audioMasterCallback audioMaster)
{
    return pluginEntry(audioMaster);
}
