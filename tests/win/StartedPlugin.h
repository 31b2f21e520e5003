// A plug-in DLL loaded and started as a host starts it before it plays:
// opened, at 44.1 kHz with 512-frame blocks, resumed.
#pragma once

#include <memory>
#include <string>

#include "PluginHost.h"

inline std::unique_ptr<PluginHost> startedPlugin(const std::string& path, std::string* error)
{
    auto host = PluginHost::load(path, error);
    if (host) {
        host->open();
        host->setSampleRate(44100.f);
        host->setBlockSize(512);
        host->resume();
    }
    return host;
}
