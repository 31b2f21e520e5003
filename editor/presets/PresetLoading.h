// Puts what preset files give into the plug-in's program bank: one file
// into the current program (the editor's load action), or the files of the
// presets folder into programs 0, 1, 2 ... (start-up). Problems are shown
// with the file's message and never leave the bank half-changed by a file
// that could not be read, nor the output muted.
#pragma once

#include <cstdint>

class CPlectrane;

// The file's name and values become the current program's and take effect;
// its link block, when it carries one, replaces the program's links. The
// macros then work from the loaded values. A file that cannot be read whole
// is reported and leaves the program as it was.
void loadPresetIntoCurrentProgram(CPlectrane& plugin, const char* path);

// File k fills program k (name, values, links) without applying it; a file
// that cannot be read is reported and leaves its program as it was, and the
// files after it still load. At most the bank's 512 programs are filled.
void fillBankFromPresets(CPlectrane& plugin, const char* const* paths, int32_t count);
