/*
 * Lets the Mac services run on a POSIX system. File calls and tasks really happen, through Files
 * and ChildProcess, while alerts, dialogs and workspace requests are recorded and answered with
 * values set beforehand. Preferences are kept in memory. The thread that constructs the object
 * counts as the main one, and jobs meant for it wait in pending_ until runPendingJobs is called.
 */
#include "PosixMacSystem.h"

#include "ChildProcess.h"
#include "Files.h"
#include "PlistText.h"

#include <cstring>

namespace {

// Works in one pass and does not look again at what it has written, so "&amp;lt;" becomes "&lt;"
// and not "<". That makes it the exact reverse of plistEscaped. An unknown entity is copied as it
// stands.
std::string unescaped(const std::string& s)
{
    static const struct { const char* entity; char c; } kEntities[] = {
        {"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&apos;", '\''}};
    std::string out;
    for (size_t i = 0; i < s.size();) {
        bool replaced = false;
        for (const auto& e : kEntities) {
            const size_t n = strlen(e.entity);
            // compare shortens n at the end of s, so an entity cut off there simply does not
            // match.
            if (s.compare(i, n, e.entity) == 0) {
                out += e.c;
                i += n;
                replaced = true;
                break;
            }
        }
        if (!replaced)
            out += s[i++];
    }
    return out;
}

// The text between open and close from pos on; pos moves past close.
bool element(const std::string& text, size_t& pos, const char* open, const char* close, std::string& inner)
{
    // pos and inner change only when both marks are found, so a failed search leaves the caller's
    // values alone.
    const size_t start = text.find(open, pos);
    if (start == std::string::npos)
        return false;
    const size_t from = start + strlen(open);
    const size_t end = text.find(close, from);
    if (end == std::string::npos)
        return false;
    inner = text.substr(from, end - from);
    pos = end + strlen(close);
    return true;
}

} // namespace

// home must end in "/", as the folder names are appended directly: "/tmp/h/" gives
// "/tmp/h/Library".
PosixMacSystem::PosixMacSystem(std::string home) : home_(std::move(home)), mainThread_(std::this_thread::get_id()) {}

bool PosixMacSystem::bundle(std::string& resourcePath, std::string& version)
{
    if (!bundlePresent)
        return false;
    resourcePath = bundleResources;
    version = bundleVersion;
    return true;
}

std::string PosixMacSystem::applicationSupportFolder()
{
    return home_ + "Library/Application Support";
}

std::string PosixMacSystem::libraryFolder()
{
    return home_ + "Library";
}

bool PosixMacSystem::fileExists(const std::string& path)
{
    return Files::exists(path);
}

bool PosixMacSystem::isDirectory(const std::string& path)
{
    return Files::isDirectory(path);
}

bool PosixMacSystem::createDirectories(const std::string& path, std::string& error)
{
    return Files::createDirectories(path, &error);
}

bool PosixMacSystem::readDictionary(const std::string& path, std::map<std::string, std::string>& entries)
{
    std::string text, dict;
    size_t pos = 0;
    // entries is untouched on failure; a dictionary without entries succeeds and leaves it empty.
    if (!Files::read(path, text) || text.find("<plist") == std::string::npos || !element(text, pos, "<dict>", "</dict>", dict))
        return false;
    entries.clear();
    std::string key, value;
    // pos restarts at 0 because it now counts within dict. Each turn reads a key and then the next
    // string after it, and the loop ends at the first key without one. A repeated key keeps its
    // last value.
    for (pos = 0; element(dict, pos, "<key>", "</key>", key) && element(dict, pos, "<string>", "</string>", value);)
        entries[unescaped(key)] = unescaped(value);
    return true;
}

bool PosixMacSystem::writeDictionaryAtomically(const std::string& path, const std::map<std::string, std::string>& entries)
{
    // Counts attempts, so a write that fails is included.
    ++dictionaryWrites;
    std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n";
    for (const auto& entry : entries)
        text += plistStringEntry(entry.first, entry.second);
    text += "</dict>\n</plist>\n";
    return Files::writeAtomically(path, text);
}

int PosixMacSystem::runTask(const std::string& tool, const std::vector<std::string>& arguments)
{
    // recordTask returns the list it stored, so the command that runs is the one recorded.
    return ChildProcess::run(recordTask(tool, arguments));
}

bool PosixMacSystem::readPreference(const std::string& key, std::string& value)
{
    const auto found = preferences.find(key);
    if (found == preferences.end())
        return false;
    value = found->second;
    return true;
}

bool PosixMacSystem::writePreference(const std::string& key, const std::string& value)
{
    preferences[key] = value;
    return true;
}

void PosixMacSystem::log(const std::string& line)
{
    recordLogLine(line);
}

bool PosixMacSystem::isMainThread()
{
    return std::this_thread::get_id() == mainThread_;
}

void PosixMacSystem::runOnMainThread(std::function<void()> job)
{
    std::lock_guard<std::mutex> lock(mutex_);
    pending_.push_back(std::move(job));
}

void PosixMacSystem::runPendingJobs()
{
    std::vector<std::function<void()>> jobs;
    {
        // The queue is emptied under the lock but the jobs run after its release, so a job may
        // call runOnMainThread without deadlock. What it adds waits for the next runPendingJobs.
        std::lock_guard<std::mutex> lock(mutex_);
        jobs.swap(pending_);
    }
    for (auto& job : jobs)
        job();
}

bool PosixMacSystem::runAlert(const std::string& message, const std::string& informativeText, bool yesNo)
{
    alerts.push_back({message, informativeText, yesNo, {}});
    return alertAnswer;
}

bool PosixMacSystem::runFileDialog(const FileDialogRequest& request, std::vector<std::string>& chosen)
{
    dialogs.push_back(request);
    // chosen is filled even when the answer is false, so callers must look at the result before
    // using the paths.
    chosen = dialogChoice;
    return dialogAnswer;
}

bool PosixMacSystem::openURL(const std::string& address)
{
    openedURLs.push_back(address);
    return workspaceAnswer;
}

bool PosixMacSystem::showFolder(const std::string& path)
{
    shownFolders.push_back(path);
    return workspaceAnswer;
}
