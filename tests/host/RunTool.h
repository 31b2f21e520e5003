// Runs the command-line tool beside the plug-in binary, as a user would.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

// Test processes run side by side (and other checkouts' too): every file
// carries the process id.
inline std::string tempPath(const std::string& name)
{
    return testing::TempDir() + "tessarine_tool_" + std::to_string((long)getpid()) + "_" + name;
}

inline std::string toolPath()
{
    std::string plugin = TESSARINE_PLUGIN_PATH;
    return plugin.substr(0, plugin.rfind('/') + 1) + "tessarine-host";
}

// Runs the tool, in `folder` when one is given and with the environment
// settings `environment` ("NAME=value ..."); returns its exit code and what
// it printed (standard output and standard error) in *out.
inline int runTool(const std::string& arguments, std::string* out = nullptr, const std::string& folder = "",
                   const std::string& environment = "")
{
    static std::atomic<int> runs{0};
    const std::string log = tempPath("tool" + std::to_string(runs++) + ".log");
    const std::string command = (folder.empty() ? "" : "cd '" + folder + "' && ") + environment + "'" + toolPath() +
                                "' " + arguments + " >'" + log + "' 2>&1";
    const int status = std::system(command.c_str());
    if (out) {
        std::ifstream in(log);
        std::stringstream s;
        s << in.rdbuf();
        *out = s.str();
    }
    std::remove(log.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

