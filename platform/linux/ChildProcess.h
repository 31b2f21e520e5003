// Runs a program from an argument array (never through a shell) and waits
// for it; optionally collects what it writes to standard output.
#pragma once

#include <string>
#include <vector>

namespace ChildProcess {
// argv[0] must be an absolute path. Standard input is /dev/null. Returns the
// exit status, or -1 when the program could not be started or was killed.
int run(const std::vector<std::string>& argv, std::string* output = nullptr);

// The absolute path of an executable named name in the absolute entries of
// searchPath (a PATH-like list), or an empty string.
std::string find(const std::string& name, const std::string& searchPath);
} // namespace ChildProcess
