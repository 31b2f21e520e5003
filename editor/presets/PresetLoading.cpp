#include "PresetLoading.h"

#include <cstring>

#include "CPlectrane.h"
#include "MessageBox.h"
#include "PresetFile.h"

namespace {

// Raised for the whole of a load, whatever the calls inside it do to the
// flag, and lowered on every way out.
class LoadingFlag {
public:
    explicit LoadingFlag(CPlectrane& plugin) : plugin(plugin) { raise(); }
    ~LoadingFlag() { plugin.isLoading = 0; }
    void raise() { plugin.isLoading = 1; }

private:
    CPlectrane& plugin;
};

void report(const PresetFile::Content& content)
{
    if (content.error != PresetFile::Error::None)
        MessageBox(0, content.messageText.c_str(), content.messageCaption.c_str(), 0);
}

} // namespace

void loadPresetIntoCurrentProgram(CPlectrane& plugin, const char* path)
{
    LoadingFlag loading(plugin);
    const PresetFile::Content content = PresetFile::read(path);
    // A file that cannot be read whole changes nothing: no name, no value
    // of the part before the fault.
    if (content.error != PresetFile::Error::None) {
        report(content);
        return;
    }
    if (content.hasName) {
        char name[ProgramRecord::kNameSize];
        memcpy(name, content.name, sizeof(name));
        plugin.setProgramName(name);
        // Applied again under its new name: a program that was empty takes
        // its values from here on.
        plugin.setProgram(plugin.getProgram());
        plugin.updateDisplay();
        loading.raise();
    }
    for (int32_t id = 0; id < content.valueCount; id++)
        plugin._setParam(id, content.values[id]);
    if (content.hasLinks)
        memcpy(plugin.currentProgram().links, content.links, sizeof(content.links));
    if (content.valueCount > 0)
        plugin.snapshot = plugin.currentProgram();
    report(content);
}

void fillBankFromPresets(CPlectrane& plugin, const char* const* paths, int32_t count)
{
    LoadingFlag loading(plugin);
    if (count > CPlectrane::kNumPrograms)
        count = CPlectrane::kNumPrograms;
    for (int32_t k = 0; k < count; k++) {
        const PresetFile::Content content = PresetFile::read(paths[k]);
        if (content.error != PresetFile::Error::None) {
            report(content);
            continue;
        }
        ProgramRecord& program = plugin.programs[k];
        for (int32_t id = 0; id < content.valueCount; id++)
            program.values[id] = content.values[id];
        if (content.hasName)
            memcpy(program.name, content.name, sizeof(program.name));
        if (content.hasLinks)
            memcpy(program.links, content.links, sizeof(program.links));
    }
}
