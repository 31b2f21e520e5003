// The body of the plug-in's exported entry point, shared by the Linux and
// the Windows entry files: a host that answers no VST version gets nothing,
// and no exception leaves the plug-in.
#pragma once

#include "AudioEffect.h"

inline AEffect* pluginEntry(audioMasterCallback audioMaster)
{
    if (!audioMaster)
        return nullptr;
    if (audioMaster(nullptr, audioMasterVersion, 0, 0, nullptr, 0.f) == 0)
        return nullptr;
    try {
        AudioEffect* effect = createEffectInstance(audioMaster);
        return effect ? effect->getAeffect() : nullptr;
    } catch (...) {
        return nullptr;
    }
}
