// The writing half of the editor's save action: the program as it was when
// the user asked to save (a copy), named after the chosen file, with the
// links the current program has now.
#pragma once

class CPlectrane;
struct ProgramRecord;

// Writes the preset file; a file that cannot be written whole is reported
// with its path under "File error", and whatever file was there before is
// left as it was. True when the file was written.
bool savePresetFile(CPlectrane& plugin, const ProgramRecord& copy, const char* path, const char* name);
