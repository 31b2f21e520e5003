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

// One statement, as GTEST_SKIP is: a skip, or under CI a fatal failure.
#define SKIP_UNLESS_CI(reason)                                                                                       \
    return ::testing::internal::AssertHelper(testsupport::inCi() ? ::testing::TestPartResult::kFatalFailure          \
                                                                 : ::testing::TestPartResult::kSkip,                  \
                                             __FILE__, __LINE__,                                                      \
                                             testsupport::inCi() ? "CI installs what this test needs" : "Skipped") = \
        ::testing::Message() << reason
