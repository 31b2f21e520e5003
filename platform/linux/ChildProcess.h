// Runs a program from an argument array (never through a shell): waiting
// for it, optionally collecting what it writes to standard output, or
// starting it on its own.
#pragma once

#include <string>
#include <vector>

namespace ChildProcess {
// argv[0] must be an absolute path. Standard input is /dev/null. Returns the
// exit status, or -1 when the program could not be started or was killed.
int run(const std::vector<std::string>& argv, std::string* output = nullptr);

// Starts the program (argv[0] an absolute path, standard input /dev/null)
// and returns at once, without waiting for it: it runs in a session of its
// own and is nobody's child to wait for, so it may stay open as long as it
// likes. False, with the system's reason in error, when it could not be
// started.
bool start(const std::vector<std::string>& argv, std::string* error = nullptr);

// The absolute path of an executable named name in the absolute entries of
// searchPath (a PATH-like list), or an empty string.
std::string find(const std::string& name, const std::string& searchPath);
} // namespace ChildProcess
