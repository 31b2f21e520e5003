// The program bank: selection, names, state chunks (current and old
// record formats) and the scan of the presets folder at start-up.
#include <algorithm>
#include <cctype>
#include <cstring>
#include <dirent.h>
#include <mutex>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "CPlectrane.h"
#include "EditorHooks.h"
#include "MessageBox.h"
#include "Platform.h"
#include "PresetPathTable.h"
#include "UnitValue.h"

using namespace ParamIds;

namespace {

constexpr int32_t kProgramNameChars = 23; // what the name calls keep
constexpr int32_t kBankBytes = (int32_t)sizeof(ProgramRecord) * CPlectrane::kNumPrograms;

// The older 712-byte record: the values of ids 0..169, then the name.
struct OldProgramRecord {
    float values[170];
    char name[32];
};
static_assert(sizeof(OldProgramRecord) == 712, "old records are 712 bytes");
constexpr int32_t kOldBankRecords = 128;
constexpr int32_t kOldBankBytes = (int32_t)sizeof(OldProgramRecord) * kOldBankRecords;

// A name copy bounded by both fields: never reads past a record's name.
void copyName(char* dst, const char* src, size_t srcField, size_t maxChars)
{
    size_t n = strnlen(src, srcField);
    if (n > maxChars)
        n = maxChars;
    memcpy(dst, src, n);
    dst[n] = 0;
}

// Values restored from outside are held to 0..1 like any other value.
void holdValues(ProgramRecord& p)
{
    for (float& v : p.values)
        v = unitValue(v);
}

bool isEmptyProgram(const ProgramRecord& p)
{
    return strnlen(p.name, ProgramRecord::kNameSize) < 2;
}

// Converts an old record: values 0..168 (old value 169 is dropped), ids 87
// and 93 off, the name of at most 31 characters, and no MIDI links.
void convertOldRecord(ProgramRecord& dst, const OldProgramRecord& old)
{
    memset(&dst, 0, sizeof(dst));
    for (int id = 0; id <= 168; id++)
        dst.values[id] = unitValue(old.values[id]);
    dst.values[kFxAb] = 0.f;
    dst.values[kSaAlgo] = 0.f;
    copyName(dst.name, old.name, sizeof(old.name), ProgramRecord::kNameSize - 1);
    for (MidiLink& link : dst.links)
        link = {MidiLink::kNone, 0, 127};
}

void fillPatchChunkInfo(VstPatchChunkInfo* info, VstInt32 pluginVersion, VstInt32 elements)
{
    info->version = 1;
    info->pluginUniqueID = CPlectrane::kUniqueId;
    info->pluginVersion = pluginVersion;
    info->numElements = elements;
}

bool hasXmlExtension(const char* name)
{
    const char* dot = strrchr(name, '.');
    if (!dot)
        return false;
    return strlen(dot) == 4 && tolower((unsigned char)dot[1]) == 'x' && tolower((unsigned char)dot[2]) == 'm' &&
           tolower((unsigned char)dot[3]) == 'l';
}

// Clears isLoading on every way out of a load.
struct LoadingScope {
    explicit LoadingScope(std::atomic<uint8_t>& flag) : flag(flag) { flag = 1; }
    ~LoadingScope() { flag = 0; }
    std::atomic<uint8_t>& flag;
};

} // namespace

PresetPathTable g_presetPaths;

void CPlectrane::setProgram(VstInt32 n)
{
    selectProgram(n, false);
}

// A program selected by the host, by MIDI or by the editor applies nothing
// when it is empty; one restored from a chunk is the saved state and is
// applied whatever its name.
void CPlectrane::selectProgram(int32_t n, bool evenIfEmpty)
{
    LoadingScope loading(isLoading);
    // The voices may be rendering on the audio thread right now: their fast
    // release and line clearing wait for the start of its next block.
    programSwitchRequested.store(true, std::memory_order_release);
    if (n < 0 || n >= kNumPrograms)
        return;
    curProgram = n;
    if (!evenIfEmpty && isEmptyProgram(programs[n]))
        return;
    for (int32_t id = 0; id < kNumParams; id++)
        _setParam(id, programs[n].values[id]);
    snapshot = programs[n];
    _setParam(ParamIds::kGainMacro, 0.5f);
    _setParam(ParamIds::kXmModif, 0.5f);
    if (editorHooks) {
        editorHooks->userSetParameter(ParamIds::kGainMacro, 0.5f);
        editorHooks->userSetParameter(ParamIds::kXmModif, 0.5f);
        editorHooks->updateMenu();
    }
    isLoading = 0;
    updateDisplay();
}

void CPlectrane::setProgramName(char* name)
{
    if (!name)
        return;
    char* field = currentProgram().name;
    memset(field, 0, kProgramNameChars + 1);
    copyName(field, name, (size_t)kProgramNameChars, kProgramNameChars);
    updateDisplay();
}

void CPlectrane::getProgramName(char* name)
{
    getProgramNameN(name, curProgram);
}

void CPlectrane::getProgramNameN(char* text, int32_t index)
{
    if (!text)
        return;
    if (index < 0 || index >= kNumPrograms) {
        text[0] = 0;
        return;
    }
    copyName(text, programs[index].name, ProgramRecord::kNameSize, kProgramNameChars);
}

bool CPlectrane::getProgramNameIndexed(VstInt32 /*category*/, VstInt32 index, char* text)
{
    if (index < 0 || index >= kNumPrograms)
        return false;
    getProgramNameN(text, index);
    return true;
}

bool CPlectrane::beginSetProgram()
{
    setProgram(curProgram);
    return true;
}

bool CPlectrane::endSetProgram()
{
    setProgram(curProgram);
    return true;
}

VstInt32 CPlectrane::beginLoadBank(VstPatchChunkInfo* info)
{
    fillPatchChunkInfo(info, 2012, kNumPrograms);
    return 1;
}

VstInt32 CPlectrane::beginLoadProgram(VstPatchChunkInfo* info)
{
    fillPatchChunkInfo(info, 2014, kNumParams);
    return 1;
}

VstInt32 CPlectrane::getChunk(void** data, bool isPreset)
{
    if (isPreset) {
        *data = &currentProgram();
        return (VstInt32)sizeof(ProgramRecord);
    }
    *data = programs;
    return kBankBytes;
}

VstInt32 CPlectrane::setChunk(void* data, VstInt32 size, bool isPreset)
{
    LoadingScope loading(isLoading);
    const int32_t recordBytes = (int32_t)sizeof(ProgramRecord);
    if (isPreset) {
        if (size < 0 || size > recordBytes) {
            MessageBox(0, "Can't load preset, wrong file size!", "Error!", 0);
            return 0;
        }
        // No bytes at all would be read as an empty old record and wipe the
        // current program: refused like a null pointer.
        if (!data || size == 0)
            return 0;
        if (size == recordBytes) {
            memcpy(&currentProgram(), data, sizeof(ProgramRecord));
            holdValues(currentProgram());
            selectProgram(curProgram, true);
            return 1;
        }
        MessageBox(0, "Beware old size, we try to load it anyway!", "Error!", 0);
        if (size > (int32_t)sizeof(OldProgramRecord))
            return 0; // refused: the bank and the current program stay as they are
        OldProgramRecord old;
        memset(&old, 0, sizeof(old));
        memcpy(&old, data, (size_t)size);
        convertOldRecord(currentProgram(), old);
        char name[ProgramRecord::kNameSize];
        copyName(name, currentProgram().name, sizeof(name), ProgramRecord::kNameSize - 1);
        setProgramName(name);
        selectProgram(curProgram, true);
        return 1;
    }

    if (size < 0 || size > kBankBytes) {
        MessageBox(0, "Can't load bank, wrong file size!", "Error!", 0);
        return 0;
    }
    if (!data)
        return 0;
    if (size == kBankBytes) {
        memcpy(programs, data, (size_t)kBankBytes);
        for (ProgramRecord& p : programs)
            holdValues(p);
    } else if (size == kOldBankBytes) {
        memset(programs, 0, sizeof(programs));
        const OldProgramRecord* old = (const OldProgramRecord*)data;
        for (int32_t i = 0; i < kOldBankRecords; i++) {
            OldProgramRecord record;
            memcpy(&record, &old[i], sizeof(record));
            convertOldRecord(programs[i], record);
        }
        for (int32_t i = kOldBankRecords; i < kNumPrograms; i++)
            for (MidiLink& link : programs[i].links)
                link = {MidiLink::kNone, 0, 127};
    } else {
        return 0; // a size of no known bank: refused, nothing changed
    }
    char host[kVstMaxProductStrLen + 1];
    memset(host, 0, sizeof(host));
    getHostProductString(host);
    host[kVstMaxProductStrLen] = 0;
    if (strcmp(host, "Tracktion") != 0)
        selectProgram(0, true);
    return 1;
}

void CPlectrane::load_default_xml(CPlectrane* effect)
{
    // The table of found files is the process's: instances a host opens
    // side by side on threads of their own take turns to fill it and read
    // their banks from it, or one would read the paths another is writing.
    static std::mutex scanning;
    const std::lock_guard<std::mutex> turn(scanning);
    const std::string folder = Platform::getPresetsDirectory();
    g_presetPaths.clear();
    DIR* dir = opendir(folder.c_str());
    if (!dir) {
        MessageBox(0, "No Presets folder!", "Hu!", 0);
        return;
    }
    // Listed in name order: the file names decide which program each file
    // fills, the same on every machine (Linux lists folders in no order).
    std::vector<std::string> names;
    while (struct dirent* entry = readdir(dir))
        if (hasXmlExtension(entry->d_name))
            names.push_back(entry->d_name);
    closedir(dir);
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) {
        if (g_presetPaths.count >= PresetPathTable::kSlots)
            break;
        const std::string path = folder + name;
        struct stat st;
        if (stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
            continue;
        // A path that does not fit its slot is skipped, never cut short.
        g_presetPaths.add(path.c_str());
    }
    if (effect->editorHooks)
        effect->editorHooks->filePresetParser(g_presetPaths.paths(), g_presetPaths.count);
}
