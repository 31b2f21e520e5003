// Entry point of the Windows plug-in DLL. dll.def exports it twice, as
// VSTPluginMain and as main, the name older hosts look for; nothing else
// leaves the DLL. The module handle is kept by the platform's DllMain.
#include "PluginEntry.h"

extern "C" AEffect* VSTPluginMain(audioMasterCallback audioMaster)
{
    return pluginEntry(audioMaster);
}
