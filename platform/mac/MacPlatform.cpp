/*
 * Installs the bundle's factory data and presets into the user's Library folders, and answers
 * requests for folders, dialogs, links, alerts and settings through a MacSystem. init compares the
 * recorded version with the bundle's, runs installResources once for each of the two trees, and
 * records the new version when no copy failed. One mutex covers init and the two cached folder
 * paths; the helpers ending in Locked expect their caller to hold it. The folder getters also work
 * before init, but log a line, as the files may not be there yet.
 */
#include "MacPlatform.h"

#include "BackupFolder.h"
#include "FileLock.h"
#include "WebAddress.h"

#include <memory>

namespace {

const char* const kProduct = "Tessarine";
const char* const kVendorFolder = "Kestrune Data";
const char* const kCheckFile = "installCheck.plist";
const char* const kLockFile = "installLock";
const char* const kVersionKey = "installVersion";
const char* const kRsync = "/usr/bin/rsync";

bool isAbsolute(const std::string& path)
{
    return !path.empty() && path[0] == '/';
}

} // namespace

MacPlatform::MacPlatform(MacSystem& system) : system_(system) {}

// Must not lock mutex_ itself: init and appDataDirectory already hold it and it is not recursive.
// An unknown folder is not cached, so the next call asks the system again; a known one is built
// and logged once.
std::string MacPlatform::dataFolderLocked()
{
    if (dataFolder_.empty()) {
        const std::string base = system_.applicationSupportFolder();
        if (!isAbsolute(base)) {
            system_.log("Tessarine: the user's Application Support folder is unknown.");
            return std::string();
        }
        dataFolder_ = base + "/" + kVendorFolder + "/" + kProduct + "/";
        system_.log("Tessarine: using app data directory " + dataFolder_);
    }
    return dataFolder_;
}

// Cached in the same way as the data folder, under the same lock. A library folder of
// "/Users/u/Library" gives "/Users/u/Library/Audio/Presets/Tessarine/".
std::string MacPlatform::presetsFolderLocked()
{
    if (presetsFolder_.empty()) {
        const std::string base = system_.libraryFolder();
        if (!isAbsolute(base)) {
            system_.log("Tessarine: the user's Library folder is unknown.");
            return std::string();
        }
        presetsFolder_ = base + "/Audio/Presets/" + kProduct + "/";
        system_.log("Tessarine: using presets directory " + presetsFolder_);
    }
    return presetsFolder_;
}

std::string MacPlatform::appDataDirectory()
{
    std::lock_guard<std::mutex> lock(mutex_);
    if (!initialised_)
        system_.log("Tessarine: attempting to get app data directory before being initialised.");
    return dataFolderLocked();
}

std::string MacPlatform::presetsDirectory()
{
    std::lock_guard<std::mutex> lock(mutex_);
    if (!initialised_)
        system_.log("Tessarine: attempting to get presets directory before being initialised.");
    return presetsFolderLocked();
}

void MacPlatform::init()
{
    std::lock_guard<std::mutex> lock(mutex_);
    std::string resourcePath, version;
    if (!system_.bundle(resourcePath, version))
        system_.log("Tessarine: the plug-in's bundle was not found.");

    const std::string appSupport = system_.applicationSupportFolder();
    const std::string library = system_.libraryFolder();
    // Stays empty when Application Support is unknown. That skips the lock and the reading of the
    // record below, and makes the data copy fail, so the record is not written to an empty path.
    const std::string checkFile = isAbsolute(appSupport) ? dataFolderLocked() + kCheckFile : std::string();

    // Other processes (a host and its plug-in validator or scanner) may
    // start at the same time: the check, the copies and the record are one
    // step, and a process that waited here finds the install done. Without
    // the lock the install still runs, as it did before there was one.
    std::unique_ptr<FileLock> installLock;
    // The lock file lies in the data folder, so the folder has to be created before the lock is
    // taken. installLock is declared outside this block to keep the lock until init returns, after
    // the record is written.
    if (!checkFile.empty()) {
        const std::string lockFile = dataFolderLocked() + kLockFile;
        std::string error;
        if (system_.createDirectories(dataFolderLocked(), error)) {
            installLock.reset(new FileLock(lockFile));
            if (!installLock->held())
                system_.log("Tessarine: Cannot lock " + lockFile + ": " + installLock->error());
        }
    }

    // A copy is forced unless the record proves this version is installed: a missing file, a
    // missing key or a different version all leave force true. With "1.2" recorded, a "1.2" bundle
    // clears it, while a "1.3" bundle copies and names the backup after "1.2", since the files
    // being replaced came from there.
    bool force = true;
    std::map<std::string, std::string> record;
    std::string backupName = backupFolderName(false, std::string());
    if (!checkFile.empty() && system_.readDictionary(checkFile, record)) {
        const auto installed = record.find(kVersionKey);
        if (installed != record.end())
            backupName = backupFolderName(true, installed->second);
        if (installed != record.end() && installed->second == version) {
            force = false;
        } else {
            system_.log(std::string("Tessarine: Installed Tessarine version has changed from ")
                        + (installed != record.end() ? installed->second : std::string()) + " to " + version);
        }
    }

    // The destinations built from these bases must stay equal to the paths of dataFolderLocked and
    // presetsFolderLocked, or the files would be installed where the getters do not point.
    const Copy data = installResources(kVendorFolder, appSupport, resourcePath, force, backupName);
    const Copy presets = installResources("Presets", isAbsolute(library) ? library + "/Audio" : std::string(), resourcePath,
                                          force, backupName);

    // Recorded only when every copy that ran succeeded, so that a failed one
    // is tried again at the next start.
    if (data != Copy::Failed && presets != Copy::Failed && (data == Copy::Done || presets == Copy::Done)) {
        if (version.empty()) {
            system_.log("Tessarine: the bundle has no version; no install check file is written.");
        } else if (!system_.writeDictionaryAtomically(checkFile, {{kVersionKey, version}})) {
            system_.log("Tessarine: Failed to write install check file " + checkFile + ".");
            system_.log("           This means Tessarine will keep syncing factory presets to the user presets folder.");
        }
    }
    // Set even when a copy failed; it merely stops the getters from logging that they were called
    // too early.
    initialised_ = true;
}

// Copies the product's folder under sub from the bundle to base. Without force an existing
// destination is Skipped, but a missing one is still filled, so a presets folder the user deleted
// comes back at the next start of the same version. Failed keeps init from recording the version.
MacPlatform::Copy MacPlatform::installResources(const std::string& sub, const std::string& base,
                                                const std::string& resourcePath, bool force,
                                                const std::string& backupName)
{
    if (!isAbsolute(base)) {
        system_.log("Tessarine: no user folder to install " + sub + " into.");
        return Copy::Failed;
    }
    const std::string dest = base + "/" + sub + "/" + kProduct + "/";
    if (!force && system_.fileExists(dest))
        return Copy::Skipped;
    const std::string src = resourcePath + "/" + sub + "/" + kProduct + "/";
    if (!isAbsolute(resourcePath) || !system_.isDirectory(src)) {
        system_.log("Tessarine: the bundle's resources are missing: " + src);
        return Copy::Failed;
    }
    system_.log("Tessarine: Installing resources from " + src + " to " + dest);
    std::string error;
    // A failure here is logged without giving up; the rsync status below decides the result.
    if (!system_.createDirectories(dest, error))
        system_.log("Tessarine: Error creating user directory: " + error);
    // Both paths end in "/": the contents of src merge into dest. Replaced
    // files go to a backup folder of this copy's own, named after the
    // version they came from, inside dest/_Backup: rsync replaces what its
    // backup folder already holds, so it never gets one that exists. The
    // copies become writable by the user, as the bundle's files are
    // read-only.
    std::string backup;
    // Takes the first candidate that does not exist yet. The name stays relative because rsync
    // resolves a relative backup folder against the destination, while the existence test needs
    // dest in front.
    for (int attempt = 1; attempt <= kBackupFolderAttempts && backup.empty(); ++attempt) {
        const std::string candidate = "_Backup/" + backupFolderCandidate(backupName, attempt);
        if (!system_.fileExists(dest + candidate))
            backup = candidate;
    }
    // Giving up before rsync runs leaves the user's files as they were.
    if (backup.empty()) {
        system_.log("Tessarine: no free backup folder in " + dest + "_Backup/ for " + backupName + ".");
        return Copy::Failed;
    }
    // The arguments go as a list, so the spaces in the folder names need no quoting. Any status
    // but 0 counts as failed, including the -1 for a tool that could not run.
    const int status = system_.runTask(kRsync, {"-qab", "--backup-dir=" + backup, "--chmod=u+w", src, dest});
    if (status != 0) {
        system_.log("Tessarine: copying " + src + " to " + dest + " failed (rsync status " + std::to_string(status) + ").");
        return Copy::Failed;
    }
    return Copy::Done;
}

// Returns the first chosen path, or an empty string when cancelled. mutex_ is not held while the
// dialog is open, and must not be on entry, as presetsDirectory locks it.
std::string MacPlatform::presetFileName(bool save, const char* initialDir, CFrame* frame)
{
    FileDialogRequest request;
    request.save = save;
    request.title = save ? "Save Tessarine Preset" : "Load Tessarine Preset";
    if (save)
        request.defaultFileName = "Tessarine_Preset";
    request.extension = "xml";
    request.description = "Tessarine Preset";
    request.initialDir = initialDir && *initialDir ? std::string(initialDir) : presetsDirectory();
    request.frame = frame;
    std::vector<std::string> chosen;
    if (!system_.runFileDialog(request, chosen) || chosen.empty())
        return std::string();
    return chosen.front();
}

bool MacPlatform::launchBrowser(const char* address)
{
    return isWebAddress(address) && system_.openURL(address);
}

bool MacPlatform::exploreDirectory(const char* path)
{
    // The null test comes first because the calls after it build a std::string from path.
    return path && *path && system_.isDirectory(path) && system_.showFolder(path);
}

// The caption becomes the alert's main message and the text its smaller, informative part; a null
// one is shown as empty. Type 1 asks yes or no, other types have one button.
int MacPlatform::messageBox(const char* text, const char* caption, int type)
{
    const std::string message = caption ? caption : "";
    const std::string informative = text ? text : "";
    const bool yesNo = type == 1;
    // The strings are captured by value because the caller's pointers may be gone when the job
    // runs. The system is captured by pointer, so it has to outlive the queued job, and the user's
    // answer is dropped.
    if (!system_.isMainThread()) {
        MacSystem* system = &system_;
        system_.runOnMainThread([system, message, informative, yesNo] { system->runAlert(message, informative, yesNo); });
        return 0;
    }
    return system_.runAlert(message, informative, yesNo) ? 1 : 0;
}

// An empty name is refused without asking the system, and value is then left unchanged.
bool MacPlatform::readSetting(const std::string& name, std::string& value)
{
    return !name.empty() && system_.readPreference(name, value);
}

bool MacPlatform::writeSetting(const std::string& name, const std::string& value)
{
    return !name.empty() && system_.writePreference(name, value);
}
