/*
 * Installs the built-in factory files into the user's folders, shows preset file dialogs, opens
 * addresses and folders on the desktop, and keeps settings in a text file. init compares the
 * recorded version with the current one and passes both factory folders through installResources,
 * installFile and, for files the user changed, backUp; it writes the new record last, once neither
 * copy has failed. mutex_ is held by init, the folder getters and the two settings methods and is
 * not recursive, so none of them may call another, nor may the log callback while init runs.
 */
#include "LinuxPlatform.h"

#include "BackupFolder.h"
#include "ChildProcess.h"
#include "FileLock.h"
#include "Files.h"
#include "MessageBox.h"
#include "WebAddress.h"

#include <cctype>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <strings.h>
#include <unistd.h>
#include <vector>

namespace {

const char* const kProduct = "Tessarine";
const char* const kVendorFolder = "Kestrune Data/";
const char* const kCheckFile = "installCheck";
// A file of its own, because the check file is replaced by a rename: a lock on the old file would
// not exclude a process that opens the new one.
const char* const kLockFile = "installLock";
const char* const kBackupFolder = "_Backup/";

// Where each part of the factory tree goes.
const char* const kFactoryData = "Kestrune Data/Tessarine/";
// In the table the presets lie outside the vendor folder; on disk they go inside it, to "Kestrune
// Data/Presets/Tessarine/".
const char* const kFactoryPresets = "Presets/Tessarine/";

bool startsWith(const std::string& s, const char* prefix)
{
    return s.compare(0, strlen(prefix), prefix) == 0;
}

bool endsWithXml(const std::string& s)
{
    return s.size() >= 4 && strcasecmp(s.c_str() + s.size() - 4, ".xml") == 0;
}

// name=value lines; a line without "=" is kept as it is.
std::string lookup(const std::string& text, const std::string& name, bool* found)
{
    std::istringstream in(text);
    std::string line;
    *found = false;
    while (std::getline(in, line)) {
        // The "=" must follow the name at once, so "zoom" does not match "zoomLevel=2". The value
        // is all that follows it: "zoom=a=b" gives "a=b".
        if (line.size() > name.size() && line.compare(0, name.size(), name) == 0 && line[name.size()] == '=') {
            *found = true;
            return line.substr(name.size() + 1);
        }
    }
    return std::string();
}

// Puts the new value where the first line of that name stands, or at the end when there is none.
// Later lines of the same name are dropped, since lookup returns the first: setting a to 9 in
// "a=1", "b=2", "a=3" leaves "a=9", "b=2".
std::string replaced(const std::string& text, const std::string& name, const std::string& value)
{
    std::istringstream in(text);
    std::string line, out;
    bool done = false;
    while (std::getline(in, line)) {
        if (line.size() > name.size() && line.compare(0, name.size(), name) == 0 && line[name.size()] == '=') {
            if (done)
                continue;
            line = name + "=" + value;
            done = true;
        }
        out += line + "\n";
    }
    if (!done)
        out += name + "=" + value + "\n";
    return out;
}

bool validSettingName(const std::string& name)
{
    if (name.empty())
        return false;
    for (char c : name)
        if (!(isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '.'))
            return false;
    return true;
}

// A folder for a dialog: absolute (a relative one is taken from the current
// folder, so it never reads as an option) and ending in "/".
std::string absoluteFolder(std::string dir)
{
    // With /home/u as the current folder, "a" becomes "/home/u/a/" and an empty name "/home/u/".
    // After this dir holds at least "/", so back() is valid.
    if (dir.empty() || dir[0] != '/') {
        char cwd[PATH_MAX];
        dir = std::string(getcwd(cwd, sizeof cwd) ? cwd : "") + "/" + dir;
    }
    if (dir.back() != '/')
        dir += '/';
    return dir;
}

} // namespace

// Only works out the names; init creates the folders. Both stay empty without a data home, which
// init and installCheckPath take as having no folder.
LinuxPlatform::LinuxPlatform(Config config) : config_(std::move(config))
{
    if (!config_.dataHome.empty()) {
        dataFolder_ = config_.dataHome + kVendorFolder + kProduct + "/";
        presetsFolder_ = config_.dataHome + kVendorFolder + "Presets/" + kProduct + "/";
    }
}

void LinuxPlatform::log(const std::string& line)
{
    if (config_.log)
        config_.log(line);
    else
        fprintf(stderr, "%s\n", line.c_str());
}

std::string LinuxPlatform::appDataDirectory()
{
    std::lock_guard<std::mutex> lock(mutex_);
    return dataFolder_;
}

std::string LinuxPlatform::presetsDirectory()
{
    std::lock_guard<std::mutex> lock(mutex_);
    return presetsFolder_;
}

std::string LinuxPlatform::installCheckPath()
{
    std::lock_guard<std::mutex> lock(mutex_);
    return dataFolder_.empty() ? std::string() : dataFolder_ + kCheckFile;
}

void LinuxPlatform::init()
{
    // Held until init returns, so a thread that asks for a folder meanwhile waits for the install
    // to end.
    std::lock_guard<std::mutex> lock(mutex_);
    if (dataFolder_.empty()) {
        log("Tessarine: No data folder can be found: the user has no home folder.");
        return;
    }
    std::string error;
    if (!Files::createDirectories(dataFolder_, &error)) {
        log("Tessarine: Error creating user directory: " + error);
        return;
    }
    // Other processes (a host and its plug-in scanner) may start at the same
    // time: the check, the backups, the copies and the record are one step.
    // A process that waited here finds the install done.
    const std::string lockPath = dataFolder_ + kLockFile;
    // Needs the data folder, as the lock file lies in it, and must live until the end of init,
    // where its destructor gives the lock back.
    FileLock installLock(lockPath);
    if (!installLock.held()) {
        log("Tessarine: Cannot lock " + lockPath + ": " + installLock.error());
        return;
    }

    const std::string checkFile = dataFolder_ + kCheckFile;
    const std::string& version = config_.version;
    std::string text;
    InstallRecord previous;
    // Stays true unless a record with this very version is read. A missing or unreadable record
    // also leaves previous empty, so every existing file that differs from the factory's is backed
    // up.
    bool force = true;
    if (Files::read(checkFile, text, &error)) {
        previous = InstallRecord::parse(text);
        if (previous.hasVersion && previous.version == version)
            force = false;
        else
            log("Tessarine: Installed Tessarine version has changed from " + previous.version + " to " + version);
    } else if (Files::exists(checkFile)) {
        log("Tessarine: Cannot read install check file " + checkFile + ": " + error);
    }

    // The data folder exists by now, so without force it is skipped; the presets folder is still
    // copied when the user has removed it.
    const Copy data = installResources(kFactoryData, dataFolder_, force, previous);
    const Copy presets = installResources(kFactoryPresets, presetsFolder_, force, previous);
    if (data == Copy::Failed || presets == Copy::Failed) {
        log("Tessarine: The factory data is not completely installed; it will be copied again at the next start.");
        return;
    }
    if (data == Copy::Skipped && presets == Copy::Skipped)
        return;
    if (version.empty()) {
        log("Tessarine: No plug-in version is known, so no install check file is written.");
        return;
    }
    // The fingerprints come from the built-in files, not from the disk: a folder may have been
    // skipped, and a file the user changed in it must still count as changed at the next update.
    InstallRecord record;
    record.hasVersion = true;
    record.version = version;
    for (size_t i = 0; i < config_.fileCount; ++i) {
        const FactoryFile& file = config_.files[i];
        record.fingerprints[file.path] = fingerprint(std::string(reinterpret_cast<const char*>(file.data), file.size));
    }
    if (!Files::writeAtomically(checkFile, record.text(), &error)) {
        log("Tessarine: Failed to write install check file " + checkFile + ": " + error);
        log("           This means Tessarine will keep syncing factory presets to the user presets folder.");
    }
}

LinuxPlatform::Copy LinuxPlatform::installResources(const std::string& factoryPrefix, const std::string& dest, bool force,
                                                    const InstallRecord& previous)
{
    if (!force && Files::exists(dest))
        return Copy::Skipped;
    std::vector<const FactoryFile*> files;
    for (size_t i = 0; i < config_.fileCount; ++i) {
        const std::string path = config_.files[i].path;
        if (startsWith(path, factoryPrefix.c_str()) && path.size() > factoryPrefix.size())
            files.push_back(&config_.files[i]);
    }
    // A build without its factory data must not count as installed.
    if (files.empty()) {
        log("Tessarine: The plug-in holds no factory files for " + dest + "; nothing is installed there.");
        return Copy::Failed;
    }
    log("Tessarine: Installing resources to " + dest);
    std::string error;
    if (!Files::createDirectories(dest, &error)) {
        log("Tessarine: Error creating user directory: " + error);
        return Copy::Failed;
    }
    bool ok = true;
    // The call stands before "&& ok" so that the remaining files are still tried after a failure.
    // Without the prefix, "Presets/Tessarine/A/b.xml" becomes "A/b.xml" below dest.
    for (const FactoryFile* file : files)
        ok = installFile(*file, std::string(file->path).substr(factoryPrefix.size()), dest, previous) && ok;
    return ok ? Copy::Done : Copy::Failed;
}

// One factory file: left alone when the user's copy is the same; replaced
// without a backup when it is the previous factory file untouched; else
// the user's file first moves into _Backup.
bool LinuxPlatform::installFile(const FactoryFile& file, const std::string& relative, const std::string& dest,
                                const InstallRecord& previous)
{
    const std::string target = dest + relative;
    const std::string contents(reinterpret_cast<const char*>(file.data), file.size);
    std::string error;
    if (!Files::createDirectories(Files::parentOf(target), &error)) {
        log("Tessarine: Error creating user directory: " + error);
        return false;
    }
    // Asked before the backup, so that a folder or a FIFO under this name is neither read nor
    // moved.
    if (!Files::replaceable(target, &error)) {
        log("Tessarine: Cannot replace " + target + ": " + error);
        return false;
    }
    if (Files::exists(target)) {
        std::string current;
        if (!Files::read(target, current, &error)) {
            log("Tessarine: Cannot replace " + target + ": " + error);
            return false;
        }
        // Has to come before the backup: when an install is repeated after a partial failure, the
        // new files already copied do not match previous and would be backed up as the user's.
        if (current == contents)
            return true;
        if (!previous.installed(file.path, current) && !backUp(target, relative, dest, previous))
            return false;
    }
    if (!Files::writeAtomically(target, contents, &error)) {
        log("Tessarine: Cannot write " + target + ": " + error);
        return false;
    }
    return true;
}

// The user's file moves to _Backup/<the version it came from>/<relative>.
// A backup never replaces another: when that name is taken (the same
// version was updated from before), "<version> (2)", "(3)", ... follow.
bool LinuxPlatform::backUp(const std::string& target, const std::string& relative, const std::string& dest,
                           const InstallRecord& previous)
{
    const std::string from = backupFolderName(previous.hasVersion, previous.version);
    std::string error = "every backup name is taken";
    for (int attempt = 1; attempt <= kBackupFolderAttempts; ++attempt) {
        const std::string backup = dest + kBackupFolder + backupFolderCandidate(from, attempt) + "/" + relative;
        if (Files::exists(backup))
            continue;
        // A file where a folder of this backup belongs makes it the next
        // name's turn, as does a backup that another name took meanwhile.
        if (!Files::createDirectories(Files::parentOf(backup), &error))
            continue;
        if (Files::moveWithoutReplacing(target, backup, &error))
            return true;
        // Nothing has taken the name, so the move failed for a reason that another name would not
        // cure.
        if (!Files::exists(backup))
            break;
    }
    log("Tessarine: Cannot back up " + target + " to " + dest + kBackupFolder + ": " + error);
    return false;
}

std::string LinuxPlatform::presetFileName(bool save, const char* initialDir)
{
    const std::string dir = absoluteFolder(initialDir && *initialDir ? std::string(initialDir) : presetsDirectory());
    const char* title = save ? "Save Tessarine Preset" : "Load Tessarine Preset";
    // A save starts with a suggested name, as in "/a/Tessarine_Preset.xml"; a load starts with
    // "/a/", whose final "/" stands for the folder's inside rather than an entry in its parent.
    const std::string start = save ? dir + "Tessarine_Preset.xml" : dir;

    std::vector<std::string> argv;
    const std::string zenity = ChildProcess::find("zenity", config_.toolSearchPath);
    const std::string kdialog = zenity.empty() ? ChildProcess::find("kdialog", config_.toolSearchPath) : std::string();
    if (!zenity.empty()) {
        argv = {zenity, "--file-selection", std::string("--title=") + title, "--filename=" + start,
                "--file-filter=Tessarine Preset | *.xml"};
        if (save)
            argv.insert(argv.begin() + 2, {"--save", "--confirm-overwrite"});
    } else if (!kdialog.empty()) {
        argv = {kdialog, "--title", title, save ? "--getsavefilename" : "--getopenfilename", start,
                "Tessarine Preset (*.xml)"};
    } else {
        MessageBox(0, "Tessarine shows its preset file dialogs with zenity or kdialog; neither is installed. "
                      "Please install one of them to save and load preset files.",
                   "Tessarine", 0);
        return std::string();
    }

    std::string output;
    // A cancelled dialog ends with a status other than 0, and one that could not be started gives
    // -1; the caller gets an empty name for both.
    if (ChildProcess::run(argv, &output) != 0)
        return std::string();
    const std::string chosen = output.substr(0, output.find('\n'));
    if (chosen.empty())
        return std::string();
    // When saving, "lead" becomes "lead.xml", while "lead.XML" stays, as case is ignored.
    return save && !endsWithXml(chosen) ? chosen + ".xml" : chosen;
}

bool LinuxPlatform::launchBrowser(const char* address)
{
    // xdg-open takes files as well as addresses, so what is no web address stops here.
    if (!isWebAddress(address))
        return false;
    return openWithDesktop(address);
}

bool LinuxPlatform::exploreDirectory(const char* path)
{
    if (!path || !Files::isDirectory(path))
        return false;
    // The resolved path is absolute, so xdg-open cannot take it for an option. realpath allocates
    // it with malloc, hence the free once it is copied.
    char* resolved = realpath(path, nullptr);
    if (!resolved)
        return false;
    const std::string folder = resolved;
    free(resolved);
    return openWithDesktop(folder);
}

// xdg-open, started on its own: it may wait for the browser or file
// manager it hands over to, which must not hold up the caller (the user
// interface thread).
bool LinuxPlatform::openWithDesktop(const std::string& target)
{
    const std::string opener = ChildProcess::find("xdg-open", config_.toolSearchPath);
    if (opener.empty())
        return false;
    std::string error;
    // True means that xdg-open was started, not that it opened the target.
    if (ChildProcess::start({opener, target}, &error))
        return true;
    log("Tessarine: Cannot start " + opener + ": " + error);
    return false;
}

std::string LinuxPlatform::settingsPath() const
{
    return config_.configHome.empty() ? std::string() : config_.configHome + "Kestrune/Tessarine.conf";
}

bool LinuxPlatform::readSetting(const std::string& name, std::string& value)
{
    if (!validSettingName(name))
        return false;
    std::lock_guard<std::mutex> lock(mutex_);
    std::string text;
    if (settingsPath().empty() || !Files::read(settingsPath(), text))
        return false;
    bool found = false;
    std::string stored = lookup(text, name, &found);
    // The caller's value is only touched when the setting exists, so a default can be put there
    // beforehand.
    if (found)
        value = stored;
    return found;
}

bool LinuxPlatform::writeSetting(const std::string& name, const std::string& value)
{
    // A line break in the value would begin a new line, which lookup could read as another
    // setting.
    if (!validSettingName(name) || value.find_first_of("\r\n") != std::string::npos)
        return false;
    // Held from the read to the write, so that two threads setting different names do not undo
    // each other's change.
    std::lock_guard<std::mutex> lock(mutex_);
    const std::string path = settingsPath();
    if (path.empty())
        return false;
    std::string text;
    Files::read(path, text);
    return Files::createDirectories(Files::parentOf(path)) && Files::writeAtomically(path, replaced(text, name, value));
}
