/*
 * Hands the caller's copied values and the live program's links to the writer, and shows the path
 * on failure.
 */
#include "PresetSaving.h"

#include "CPlectrane.h"
#include "MessageBox.h"
#include "PresetFile.h"

bool savePresetFile(CPlectrane& plugin, const ProgramRecord& copy, const char* path, const char* name)
{
    if (PresetFile::write(path, copy, name, plugin.currentProgram().links))
        return true;
    MessageBox(0, path, "File error", 0);
    return false;
}
