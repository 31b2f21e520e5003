/*
 * Moves one program between a plug-in and a preset file. Loading and saving both start from the
 * plug-in's current program chunk: loading lays the file's contents over it and sends it back,
 * saving writes it out under a name taken from the path. The error pointer must not be null, as
 * failures write to it unchecked.
 */
#include "PresetFiles.h"

#include <cstring>

#include "PresetFile.h"
#include "ProgramRecord.h"

namespace {

// The chunk is copied as a raw image of the record, so its size must match exactly before the
// memcpy.
bool currentRecord(PluginHost& host, ProgramRecord* record, std::string* error)
{
    const std::vector<uint8_t> chunk = host.getChunk(true);
    if (chunk.size() != sizeof(ProgramRecord)) {
        *error = "the plug-in gave a program chunk of " + std::to_string(chunk.size()) + " bytes, not " +
                 std::to_string(sizeof(ProgramRecord));
        return false;
    }
    memcpy(record, chunk.data(), sizeof(ProgramRecord));
    return true;
}

} // namespace

bool loadPresetFile(PluginHost& host, const std::string& path, std::string* error)
{
    const PresetFile::Content content = PresetFile::read(path.c_str());
    if (content.error != PresetFile::Error::None) {
        *error = path + ": " + content.messageCaption + ": " + content.messageText;
        return false;
    }
    ProgramRecord record;
    if (!currentRecord(host, &record, error))
        return false;
    // Values the file does not hold keep their current setting: with a valueCount of 10, entries 0
    // to 9 change and the rest stay.
    for (int32_t id = 0; id < content.valueCount; id++)
        record.values[id] = content.values[id];
    if (content.hasName) {
        // Clearing first keeps the tail of a longer old name from showing behind a shorter new
        // one.
        memset(record.name, 0, sizeof(record.name));
        memcpy(record.name, content.name, strnlen(content.name, sizeof(content.name)));
    }
    if (content.hasLinks)
        memcpy(record.links, content.links, sizeof(record.links));
    std::vector<uint8_t> chunk(sizeof(record));
    memcpy(chunk.data(), &record, sizeof(record));
    // A result of 0 counts as a refusal.
    if (host.setChunk(chunk, true) == 0) {
        *error = "the plug-in refused the program made from " + path;
        return false;
    }
    return true;
}

bool savePresetFile(PluginHost& host, const std::string& path, std::string* error)
{
    char name[ProgramRecord::kNameSize] = {};
    if (!PresetFile::nameFromPath(path.c_str(), name, 1023)) {
        *error = "the path " + path + " is too long";
        return false;
    }
    // The name checks come before the plug-in is asked for its chunk, so a bad path fails without
    // touching it.
    if (strlen(name) > PresetFile::kMaxNameChars) {
        *error = "the name \"" + std::string(name) + "\" is longer than " +
                 std::to_string(PresetFile::kMaxNameChars) + " characters";
        return false;
    }
    if (!*name) {
        *error = path + " gives no preset name";
        return false;
    }
    ProgramRecord record;
    if (!currentRecord(host, &record, error))
        return false;
    std::string why;
    if (!PresetFile::write(path.c_str(), record, name, record.links, &why)) {
        *error = path + ": " + why;
        return false;
    }
    return true;
}
