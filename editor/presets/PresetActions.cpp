#include "PresetActions.h"

#include <cstring>
#include <string>

#include "CPlectrane.h"
#include "MessageBox.h"
#include "Platform.h"
#include "PresetFile.h"
#include "PresetLoading.h"
#include "PresetSaving.h"
#include "cCustomDialogue.h"

namespace {
constexpr size_t kPathRoom = 1024;
#if defined(_WIN32)
// Windows saves no preset under a path longer than the system's path limit.
constexpr size_t kLongestSavePath = 260;
#else
constexpr size_t kLongestSavePath = kPathRoom - 1;
#endif
constexpr size_t kLongestSavedName = 22;
// Shorter folder texts are no folder; the dialog then starts where it likes.
constexpr size_t kShortestStartFolder = 5;

// The presets folder as the dialogs' starting folder, or null.
const char* startFolder(const std::string& presets)
{
    return presets.size() >= kShortestStartFolder ? presets.c_str() : nullptr;
}

// The chosen path in a buffer of its own; false (with a message) when it
// is longer than `longest` characters.
bool takePath(const std::string& chosen, char (&path)[kPathRoom], size_t longest = kPathRoom - 1)
{
    if (chosen.size() > longest) {
        MessageBox(0, "Path too long!", "Warning", 0);
        return false;
    }
    memcpy(path, chosen.c_str(), chosen.size() + 1);
    return true;
}
} // namespace

SaveOutcome savePresetAction(CPlectrane& plugin, CFrame* frame)
{
    const std::string presets = Platform::getPresetsDirectory();
    ProgramRecord copy = plugin.currentProgram();
    const std::string chosen = Platform::getPresetFileNameForSaving(startFolder(presets), frame);
    char path[kPathRoom];
    if (chosen.empty() || !takePath(chosen, path, kLongestSavePath))
        return SaveOutcome::kDone;
    char name[ProgramRecord::kNameSize] = {};
    if (!PresetFile::nameFromPath(path, name, kPathRoom)) {
        MessageBox(0, "Path too long!", "Warning", 0);
        return SaveOutcome::kDone;
    }
    if (strlen(name) > kLongestSavedName) {
        showDialogue(frame, "Name too long! Preset not saved", "Failure", nullptr);
        return SaveOutcome::kDone;
    }
    if (!name[0])
        return SaveOutcome::kDone;
    memset(copy.name, 0, sizeof copy.name);
    memcpy(copy.name, name, strlen(name));
    if (!savePresetFile(plugin, copy, path, name))
        return SaveOutcome::kFileError;
    plugin.setProgramName(name);
    return SaveOutcome::kDone;
}

bool loadPresetAction(CPlectrane& plugin, CFrame* frame)
{
    const std::string presets = Platform::getPresetsDirectory();
    const std::string chosen = Platform::getPresetFileNameForLoading(startFolder(presets), frame);
    char path[kPathRoom];
    if (chosen.empty() || !takePath(chosen, path))
        return false;
    loadPresetIntoCurrentProgram(plugin, path);
    return true;
}
