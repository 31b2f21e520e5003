/*
 * Runs other programs by absolute path, with no shell in between, and looks such paths up in a
 * colon-separated list. run waits for the program and returns its exit code, collecting standard
 * output on request, while start detaches it and reports whether it could be executed. Both pass
 * on this process's environment and use /dev/null as standard input. find returns a path that
 * meets their demand for a leading slash, or an empty string, which both refuse.
 */
#include "ChildProcess.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

int ChildProcess::run(const std::vector<std::string>& argv, std::string* output)
{
    if (argv.empty() || argv[0].empty() || argv[0][0] != '/')
        return -1;
    std::vector<char*> args;
    // The pointers borrow the strings in argv, which outlive the call; the list ends with a null
    // pointer, as exec requires.
    for (const std::string& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);

    int pipeFds[2] = {-1, -1};
    // Both ends close on exec; the copy that dup2 makes as descriptor 1 does not carry that flag
    // and stays open in the program.
    if (output && pipe2(pipeFds, O_CLOEXEC) != 0)
        return -1;

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    if (output)
        posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 1);

    pid_t pid = -1;
    const int spawned = posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (output) {
        // End of file comes only once every write end is closed, so keeping this one would make
        // the loop below wait forever.
        close(pipeFds[1]);
        if (spawned == 0) {
            char buffer[4096];
            // Reads to the end before waitpid: a program that fills the pipe blocks until someone
            // reads, and would never exit.
            for (;;) {
                const ssize_t n = read(pipeFds[0], buffer, sizeof buffer);
                if (n > 0)
                    output->append(buffer, static_cast<size_t>(n));
                else if (n == 0 || errno != EINTR)
                    break;
            }
        }
        close(pipeFds[0]);
    }
    if (spawned != 0)
        return -1;

    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR)
            return -1;
    }
    // An exit code of 3 returns 3; death by a signal returns -1, the same as a failed start.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool ChildProcess::start(const std::vector<std::string>& argv, std::string* error)
{
    auto fail = [error](int reason) {
        if (error)
            *error = strerror(reason);
        return false;
    };
    if (argv.empty() || argv[0].empty() || argv[0][0] != '/')
        return fail(EINVAL);
    // Everything the children need is made before the fork: between fork
    // and exec they only make system calls.
    std::vector<char*> args;
    for (const std::string& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    const int input = open("/dev/null", O_RDONLY | O_CLOEXEC);
    if (input < 0)
        return fail(errno);
    // The program's start is reported through a pipe that closes on exec:
    // end of file means it runs, an errno value means it failed.
    int report[2];
    if (pipe2(report, O_CLOEXEC) != 0) {
        const int reason = errno;
        close(input);
        return fail(reason);
    }

    // Two forks: the middle process ends at once, so that the program is
    // handed to the system and leaves no child behind for this one.
    const pid_t middle = fork();
    if (middle == 0) {
        const pid_t program = fork();
        if (program == 0) {
            // A session of its own detaches the program from this one's terminal.
            setsid();
            dup2(input, 0);
            sigset_t none;
            sigemptyset(&none);
            // The signal mask and ignored signals survive exec, so both are reset for the program.
            sigprocmask(SIG_SETMASK, &none, nullptr);
            signal(SIGPIPE, SIG_DFL);
            signal(SIGCHLD, SIG_DFL);
            execve(args[0], args.data(), environ);
        }
        // Here in the program when exec failed, in the middle process when
        // the second fork did.
        if (program <= 0) {
            const int reason = errno;
            if (write(report[1], &reason, sizeof reason) < 0)
                _exit(127);
        }
        _exit(program > 0 ? 0 : 127);
    }
    // Saved first, since the close calls may change errno.
    const int forkError = middle < 0 ? errno : 0;
    close(report[1]);
    close(input);
    if (middle < 0) {
        close(report[0]);
        return fail(forkError);
    }
    int status = 0;
    // Reaps the middle process, which exits right after its fork, so the wait is short and no
    // zombie remains.
    while (waitpid(middle, &status, 0) < 0 && errno == EINTR) {
    }
    int reason = 0;
    ssize_t n;
    do {
        n = read(report[0], &reason, sizeof reason);
    } while (n < 0 && errno == EINTR);
    close(report[0]);
    if (n == static_cast<ssize_t>(sizeof reason))
        return fail(reason);
    return true;
}

std::string ChildProcess::find(const std::string& name, const std::string& searchPath)
{
    size_t start = 0;
    // For "/usr/bin:/bin" (size 13) the passes start at 0 and 9; the next start, 14, ends the
    // loop.
    while (start <= searchPath.size()) {
        size_t end = searchPath.find(':', start);
        if (end == std::string::npos)
            end = searchPath.size();
        const std::string dir = searchPath.substr(start, end - start);
        // Empty and relative entries are skipped, so the result never depends on the current
        // folder.
        if (!dir.empty() && dir[0] == '/') {
            const std::string candidate = dir + (dir.back() == '/' ? "" : "/") + name;
            struct stat st;
            if (stat(candidate.c_str(), &st) == 0 && S_ISREG(st.st_mode)
                && access(candidate.c_str(), X_OK) == 0)
                return candidate;
        }
        start = end + 1;
    }
    return std::string();
}
