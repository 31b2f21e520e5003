// The main of the Cocoa body's tests. GNUstep reads its configuration once,
// from the environment the process started with, so the main first makes a
// scratch folder with a configuration whose user domain (Library and
// defaults) lies inside it, runs the tests in a child process started with
// that configuration, and removes the folder afterwards. The child creates
// the shared application, as a host does before it opens a plug-in.
#import <AppKit/AppKit.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <ftw.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

int removeEntry(const char* path, const struct stat*, int, struct FTW*)
{
    return ::remove(path);
}

int runTests(int argc, char** argv)
{
    NSAutoreleasePool* pool = [[NSAutoreleasePool alloc] init];
    [NSApplication sharedApplication];
    ::testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    [pool release];
    return result;
}

} // namespace

int main(int argc, char** argv)
{
    if (getenv("TESSARINE_COCOA_SCRATCH"))
        return runTests(argc, argv);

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
