// The checks of the Windows test programs (GoogleTest is not built for
// this target): every failed check is printed, the last line says
// "N passed, M failed", and the program exits with 1 when a check failed.
#pragma once

#include <cstdio>
#include <string>

namespace WinCheck {
inline int passed = 0;
inline int failed = 0;
inline const char* test = "";

inline void check(bool ok, const char* what, const char* file, int line, const std::string& detail = std::string())
{
    if (ok) {
        ++passed;
        return;
    }
    ++failed;
    printf("FAILED %s (%s:%d): %s%s\n", test, file, line, what, detail.c_str());
}

struct Test {
    const char* name;
    void (*run)();
};

// Runs the tests in order and gives the program's exit code.
template <size_t N>
int runAll(const Test (&tests)[N])
{
    for (const Test& t : tests) {
        test = t.name;
        t.run();
    }
    printf("%d passed, %d failed\n", passed, failed);
    fflush(stdout);
    return failed ? 1 : 0;
}
} // namespace WinCheck

#define CHECK(condition) WinCheck::check((condition), #condition, __FILE__, __LINE__)
#define CHECK_EQ(actual, expected)                                                                       \
    do {                                                                                                 \
        const std::string a_ = (actual), e_ = (expected);                                                \
        WinCheck::check(a_ == e_, #actual " == " #expected, __FILE__, __LINE__,                          \
                        "\n    got \"" + a_ + "\"\n    want \"" + e_ + "\"");                            \
    } while (0)
