// A virtual X server of the test process (Xvfb on a display number it picks
// itself), or the display already set when Xvfb is not installed.
#pragma once

#include <X11/Xlib.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace testsupport {

inline bool onPath(const char* program)
{
    std::string cmd = std::string("command -v ") + program + " >/dev/null 2>&1";
    return std::system(cmd.c_str()) == 0;
}

class VirtualDisplay {
public:
    // A server of our own when Xvfb is there (a desktop's window manager
    // would move the test's windows); else the display already set. With
    // exported false, DISPLAY stays as it was and name() gives the server
    // to hand to a child process (several servers side by side).
    bool start(bool exported = true)
    {
        if (!onPath("Xvfb")) {
            const char* d = getenv("DISPLAY");
            Display* probe = d && *d ? XOpenDisplay(nullptr) : nullptr;
            if (probe)
                XCloseDisplay(probe);
            return probe != nullptr;
        }
        int fds[2];
        if (pipe(fds) != 0)
            return false;
        pid = fork();
        if (pid == 0) {
            close(fds[0]);
            const std::string fd = std::to_string(fds[1]);
            freopen("/dev/null", "w", stdout);
            freopen("/dev/null", "w", stderr);
            // -noreset: by default the server resets when its last client
            // goes, and a connection made during the reset (the next
            // message box of a test) is refused.
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24", "-nolisten", "tcp",
                   "-noreset", (char*)nullptr);
            _exit(127);
        }
        close(fds[1]);
        char buf[32] = {0};
        ssize_t n = 0, got = 0;
        while (got < (ssize_t)sizeof buf - 1 && (n = read(fds[0], buf + got, sizeof buf - 1 - (size_t)got)) > 0) {
            got += n;
            if (memchr(buf, '\n', (size_t)got))
                break;
        }
        close(fds[0]);
        if (got <= 0)
            return false;
        display = ":" + std::string(buf, strcspn(buf, "\n"));
        this->exported = exported;
        if (exported)
            setenv("DISPLAY", display.c_str(), 1);
        return true;
    }
    const std::string& name() const { return display; }
    ~VirtualDisplay()
    {
        if (pid > 0) {
            kill(pid, SIGTERM);
            waitpid(pid, nullptr, 0);
            if (exported)
                unsetenv("DISPLAY");
        }
    }

private:
    pid_t pid = -1;
    std::string display;
    bool exported = true;
};

} // namespace testsupport
