// The plug-in binary loaded through the headless host, opened and rated.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "PluginHost.h"

// Any plug-in binary (the editions too), loaded, opened, rated and resumed.
inline std::unique_ptr<PluginHost> openBinary(const std::string& path, float rate = 44100.f, int32_t block = 512,
                                              const HostState& state = HostState())
{
    std::string error;
    auto host = PluginHost::load(path, &error, state);
    EXPECT_TRUE(host) << path << ": " << error;
    if (!host)
        return host;
    host->open();
    host->setSampleRate(rate);
    host->setBlockSize(block);
    host->resume();
    return host;
}

inline std::unique_ptr<PluginHost> openPlugin(float rate = 44100.f, int32_t block = 512,
                                              const HostState& state = HostState())
{
    return openBinary(TESSARINE_PLUGIN_PATH, rate, block, state);
}

class HostTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        host = openPlugin();
        ASSERT_TRUE(host);
    }
    std::unique_ptr<PluginHost> host;
};
