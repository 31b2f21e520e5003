// The main of every test program: the plug-in installs its factory data and
// reads its presets under the XDG folders, so each test process gets folders
// of its own, removed when it ends; nothing of the user's is touched.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ftw.h>
#include <string>
#include <unistd.h>

namespace {

int removeEntry(const char* path, const struct stat*, int, struct FTW*)
{
    return ::remove(path);
}

} // namespace

int main(int argc, char** argv)
{
    char dir[] = "/tmp/tessarine-test-XXXXXX";
    const bool own = mkdtemp(dir) != nullptr;
    if (own) {
        setenv("XDG_DATA_HOME", (std::string(dir) + "/data").c_str(), 1);
        setenv("XDG_CONFIG_HOME", (std::string(dir) + "/config").c_str(), 1);
        setenv("TESSARINE_TEST_HOME", dir, 1);
    }
    // A test never waits for a click: the plug-in's messages go to standard
    // error unless a test of the message window asks for the window.
    setenv("TESSARINE_MESSAGES", "stderr", 0);
    ::testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    if (own)
        nftw(dir, removeEntry, 16, FTW_DEPTH | FTW_PHYS);
    return result;
}
