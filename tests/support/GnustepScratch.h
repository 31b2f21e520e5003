// GNUstep reads its configuration once, from the environment the process
// started with. A test program that touches the user's domain (Library and
// defaults) first makes a scratch folder with a configuration whose user
// domain lies inside it, runs itself again in a child process started with
// that configuration, and removes the folder afterwards. In the child,
// TESSARINE_COCOA_SCRATCH names the folder.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <ftw.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace gnustepScratch {

inline int removeEntry(const char* path, const struct stat*, int, struct FTW*) { return ::remove(path); }

// The scratch folder of the child process; empty in the parent.
inline std::string folder()
{
    const char* dir = getenv("TESSARINE_COCOA_SCRATCH");
    return dir ? dir : "";
}

// In the parent: runs the program again in a scratch domain and returns its
// exit status. In the child: returns -1, and the program runs its tests.
inline int runInScratchDomain(char** argv)
{
    if (!folder().empty())
        return -1;
    char dir[] = "/tmp/tessarine-cocoa-XXXXXX";
    if (!mkdtemp(dir)) {
        perror("mkdtemp");
        return 1;
    }
    const std::string scratch = dir;
    const char* system = getenv("GNUSTEP_CONFIG_FILE");
    std::ifstream in(system ? system : "/etc/GNUstep/GNUstep.conf");
    std::ostringstream config;
    config << in.rdbuf() << "\nGNUSTEP_USER_DIR_LIBRARY=\"" << scratch << "/home dir/Library\"\n"
           << "GNUSTEP_USER_DEFAULTS_DIR=\"" << scratch << "/Defaults\"\n";
    const std::string configFile = scratch + "/GNUstep.conf";
    std::ofstream(configFile) << config.str();

    const pid_t child = fork();
    if (child == 0) {
        setenv("GNUSTEP_CONFIG_FILE", configFile.c_str(), 1);
        setenv("TESSARINE_COCOA_SCRATCH", scratch.c_str(), 1);
        execv("/proc/self/exe", argv);
        perror("execv");
        _exit(127);
    }
    int status = 0;
    const bool waited = child > 0 && waitpid(child, &status, 0) == child;
    nftw(scratch.c_str(), removeEntry, 16, FTW_DEPTH | FTW_PHYS);
    if (!waited || !WIFEXITED(status)) {
        fprintf(stderr, "the test process did not finish\n");
        return 1;
    }
    return WEXITSTATUS(status);
}

} // namespace gnustepScratch
