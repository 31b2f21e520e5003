// Helpers of the platform tests: a temporary folder whose name holds
// blanks, a quote, non-ASCII bytes and a leading "-", and small file tools.
#pragma once

#include <cstdlib>
#include <dirent.h>
#include <fstream>
#include <map>
#include <ftw.h>
#include <sstream>
#include <string>
#include <functional>
#include <sys/stat.h>
#include <sys/wait.h>
#include <vector>
#include <unistd.h>

class TestFolder {
public:
    TestFolder()
    {
        char name[] = "/tmp/-tessarine 'test' \xc3\xbc XXXXXX";
        const char* made = mkdtemp(name);
        path_ = made ? std::string(made) + "/" : std::string();
    }
    ~TestFolder()
    {
        if (path_.empty())
            return;
        nftw(path_.c_str(), makeWritable, 16, FTW_PHYS); // read-only test folders must go too
        nftw(path_.c_str(), removeEntry, 16, FTW_DEPTH | FTW_PHYS);
    }
    TestFolder(const TestFolder&) = delete;
    TestFolder& operator=(const TestFolder&) = delete;

    // The folder's path, ending in "/".
    const std::string& path() const { return path_; }

private:
    static int makeWritable(const char* p, const struct stat* st, int, struct FTW*)
    {
        if (!S_ISLNK(st->st_mode))
            chmod(p, st->st_mode | S_IRWXU);
        return 0;
    }
    static int removeEntry(const char* p, const struct stat*, int, struct FTW*)
    {
        return remove(p);
    }
    std::string path_;
};

inline std::string readText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

inline void writeText(const std::string& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

inline bool isFile(const std::string& path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

inline bool isDirectory(const std::string& path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

inline bool userWritable(const std::string& path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0 && (st.st_mode & S_IWUSR);
}

// A single-quoted word for a shell script.
inline std::string shellQuoted(const std::string& s)
{
    std::string out = "'";
    for (char c : s)
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

// Writes an executable script named name into dir that records its
// arguments, one a line, in dir/name.args (which appears whole), prints
// answer and exits with code.
inline void writeFakeTool(const std::string& dir, const std::string& name, const std::string& answer, int code = 0)
{
    const std::string script = dir + name;
    const std::string args = shellQuoted(dir + name + ".args");
    writeText(script, "#!/bin/sh\nprintf '%s\\n' \"$@\" > " + args + ".tmp && mv " + args + ".tmp " + args
                          + "\nprintf '%s\\n' " + shellQuoted(answer) + "\nexit " + std::to_string(code) + "\n");
    chmod(script.c_str(), 0755);
}

// One start of the plug-in in a test of updates: its version and factory
// preset, what the user wrote into the live preset before it (or null),
// and every backup there is afterwards, by its path in _Backup.
struct UpdateStart {
    const char* version;
    const char* factory;
    const char* edit;
    std::map<std::string, std::string> backups;
};

// Every regular file under folder with its contents, by its path there.
inline std::map<std::string, std::string> filesUnder(const std::string& folder)
{
    std::map<std::string, std::string> found;
    struct Walk {
        static void into(const std::string& base, const std::string& relative, std::map<std::string, std::string>& out)
        {
            DIR* dir = opendir((base + relative).c_str());
            if (!dir)
                return;
            while (struct dirent* entry = readdir(dir)) {
                const std::string name = entry->d_name;
                if (name == "." || name == "..")
                    continue;
                const std::string path = relative + name;
                struct stat st;
                if (lstat((base + path).c_str(), &st) != 0)
                    continue;
                if (S_ISDIR(st.st_mode))
                    into(base, path + "/", out);
                else if (S_ISREG(st.st_mode))
                    out[path] = readText(base + path);
            }
            closedir(dir);
        }
    };
    Walk::into(folder.back() == '/' ? folder : folder + "/", "", found);
    return found;
}

// Two processes starting the install together, as a host and its plug-in
// scanner do: body(0) runs in a forked process, body(1) in another one
// 50 ms later, which first makes the file started. The exit codes, -1 for a
// process that did not end normally.
inline std::vector<int> runTwoProcesses(const std::string& started, const std::function<int(int)>& body)
{
    pid_t children[2];
    for (int i = 0; i < 2; ++i) {
        if (i == 1)
            usleep(50000);
        children[i] = fork();
        if (children[i] == 0) {
            if (i == 1)
                writeText(started, "");
            _exit(body(i));
        }
    }
    std::vector<int> codes;
    for (pid_t child : children) {
        int status = -1;
        codes.push_back(child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status) ? WEXITSTATUS(status) : -1);
    }
    return codes;
}

// The first process's pause after it noticed the update: until the second
// one has started (at most two seconds), and a tenth of a second more.
inline void waitForTheSecondProcess(const std::string& started)
{
    for (int wait = 0; wait < 200 && !isFile(started); ++wait)
        usleep(10000);
    usleep(100000);
}

// Waits until a program the test started in the background has made the
// file (for at most half a minute); false when it never appears.
inline bool waitForFile(const std::string& path)
{
    for (int i = 0; i < 3000; ++i) {
        struct stat st;
        if (stat(path.c_str(), &st) == 0)
            return true;
        usleep(10000);
    }
    return false;
}
