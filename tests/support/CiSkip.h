// A test that cannot run here because something CI installs is missing (an
// X server, xdotool, a tool, a locale) skips on a developer's machine; with
// CI=true in the environment, as CI runs, the same lack fails the test, so
// a run never passes by skipping. Skips for what the processor lacks are
// plain GTEST_SKIP.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

namespace testsupport {
inline bool inCi()
{
    const char* ci = getenv("CI");
    return ci && strcmp(ci, "true") == 0;
}
} // namespace testsupport

#define SKIP_UNLESS_CI(reason)                                                                                       \
    if (testsupport::inCi())                                                                                           \
        GTEST_FAIL() << "CI installs what this test needs: " << reason;                                                \
    else                                                                                                               \
        GTEST_SKIP() << reason
