#include "LinuxPlatform.h"

#include "ChildProcess.h"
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
const char* const kVersionKey = "installVersion";

// Where each part of the factory tree goes.
const char* const kFactoryData = "Kestrune Data/Tessarine/";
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
        if (line.size() > name.size() && line.compare(0, name.size(), name) == 0 && line[name.size()] == '=') {
            *found = true;
            return line.substr(name.size() + 1);
        }
    }
    return std::string();
}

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
    if (dir.empty() || dir[0] != '/') {
        char cwd[PATH_MAX];
        dir = std::string(getcwd(cwd, sizeof cwd) ? cwd : "") + "/" + dir;
    }
    if (dir.back() != '/')
        dir += '/';
    return dir;
}

} // namespace

LinuxPlatform::LinuxPlatform(Config config) : config_(std::move(config))
{
    dataFolder_ = config_.dataHome + kVendorFolder + kProduct + "/";
    presetsFolder_ = config_.dataHome + kVendorFolder + "Presets/" + kProduct + "/";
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
    return dataFolder_ + "installCheck";
}

void LinuxPlatform::init()
{
    std::lock_guard<std::mutex> lock(mutex_);
    const std::string checkFile = dataFolder_ + "installCheck";
    const std::string& version = config_.version;

    std::string record;
    bool force = true;
    if (Files::read(checkFile, record)) {
        bool found = false;
        const std::string installed = lookup(record, kVersionKey, &found);
        if (found && installed == version) {
            force = false;
        } else {
            log(std::string("Tessarine: Installed Tessarine version has changed from ") + installed + " to " + version);
        }
    }

    const Copy data = installResources(kFactoryData, dataFolder_, force);
    const Copy presets = installResources(kFactoryPresets, presetsFolder_, force);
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
    if (!Files::writeAtomically(checkFile, std::string(kVersionKey) + "=" + version + "\n")) {
        log("Tessarine: Failed to write install check file " + checkFile + ".");
        log("           This means Tessarine will keep syncing factory presets to the user presets folder.");
    }
}

LinuxPlatform::Copy LinuxPlatform::installResources(const std::string& factoryPrefix, const std::string& dest, bool force)
{
    if (!force && Files::exists(dest))
        return Copy::Skipped;
    log("Tessarine: Installing resources to " + dest);
    std::string error;
    if (!Files::createDirectories(dest, &error)) {
        log("Tessarine: Error creating user directory: " + error);
        return Copy::Failed;
    }
    bool ok = true;
    for (size_t i = 0; i < config_.fileCount; ++i) {
        const FactoryFile& file = config_.files[i];
        const std::string path = file.path;
        if (startsWith(path, factoryPrefix.c_str()) && path.size() > factoryPrefix.size())
            ok = installFile(file, path.substr(factoryPrefix.size()), dest) && ok;
    }
    return ok ? Copy::Done : Copy::Failed;
}

// One factory file: left alone when the user's copy is the same, else the
// user's file moves to _Backup (same relative path) and the factory file is
// written in its place.
bool LinuxPlatform::installFile(const FactoryFile& file, const std::string& relative, const std::string& dest)
{
    const std::string target = dest + relative;
    const std::string contents(reinterpret_cast<const char*>(file.data), file.size);
    std::string error;
    if (!Files::createDirectories(Files::parentOf(target), &error)) {
        log("Tessarine: Error creating user directory: " + error);
        return false;
    }
    if (Files::exists(target)) {
        std::string current;
        if (Files::isDirectory(target) || !Files::read(target, current)) {
            log("Tessarine: Cannot replace " + target);
            return false;
        }
        if (current == contents)
            return true;
        const std::string backup = dest + "_Backup/" + relative;
        if (!Files::createDirectories(Files::parentOf(backup), &error) || rename(target.c_str(), backup.c_str()) != 0) {
            log("Tessarine: Cannot back up " + target + " to " + backup);
            return false;
        }
    }
    if (!Files::writeAtomically(target, contents)) {
        log("Tessarine: Cannot write " + target);
        return false;
    }
    return true;
}

std::string LinuxPlatform::presetFileName(bool save, const char* initialDir)
{
    const std::string dir = absoluteFolder(initialDir && *initialDir ? std::string(initialDir) : presetsDirectory());
    const char* title = save ? "Save Tessarine Preset" : "Load Tessarine Preset";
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
    if (ChildProcess::run(argv, &output) != 0)
        return std::string();
    const std::string chosen = output.substr(0, output.find('\n'));
    if (chosen.empty())
        return std::string();
    return save && !endsWithXml(chosen) ? chosen + ".xml" : chosen;
}

bool LinuxPlatform::launchBrowser(const char* address)
{
    if (!isWebAddress(address))
        return false;
    const std::string url = address;
    const std::string opener = ChildProcess::find("xdg-open", config_.toolSearchPath);
    return !opener.empty() && ChildProcess::run({opener, url}) == 0;
}

bool LinuxPlatform::exploreDirectory(const char* path)
{
    if (!path || !Files::isDirectory(path))
        return false;
    char* resolved = realpath(path, nullptr);
    if (!resolved)
        return false;
    const std::string folder = resolved;
    free(resolved);
    const std::string opener = ChildProcess::find("xdg-open", config_.toolSearchPath);
    return !opener.empty() && ChildProcess::run({opener, folder}) == 0;
}

std::string LinuxPlatform::settingsPath() const
{
    return config_.configHome + "Kestrune/Tessarine.conf";
}

bool LinuxPlatform::readSetting(const std::string& name, std::string& value)
{
    if (!validSettingName(name))
        return false;
    std::lock_guard<std::mutex> lock(mutex_);
    std::string text;
    if (!Files::read(settingsPath(), text))
        return false;
    bool found = false;
    std::string stored = lookup(text, name, &found);
    if (found)
        value = stored;
    return found;
}

bool LinuxPlatform::writeSetting(const std::string& name, const std::string& value)
{
    if (!validSettingName(name) || value.find_first_of("\r\n") != std::string::npos)
        return false;
    std::lock_guard<std::mutex> lock(mutex_);
    const std::string path = settingsPath();
    std::string text;
    Files::read(path, text);
    return Files::createDirectories(Files::parentOf(path)) && Files::writeAtomically(path, replaced(text, name, value));
}
