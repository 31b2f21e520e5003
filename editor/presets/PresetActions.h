// The editor's save and load buttons: the platform's file dialog in the
// presets folder, then the preset writer or the reader.
#pragma once

class CFrame;
class CPlectrane;

enum class SaveOutcome {
    kDone,      // saved, cancelled or refused with a message; the menu is rebuilt
    kFileError, // the file could not be written; reported, nothing else happens
};

// Asks for a file name and writes the current program (its values as they
// were when asked) under the name the file gives; the program takes that
// name. A name of more than 22 characters is refused in the window.
SaveOutcome savePresetAction(CPlectrane& plugin, CFrame* frame);
// Asks for a preset file and reads it into the current program. True when
// a file was chosen.
bool loadPresetAction(CPlectrane& plugin, CFrame* frame);
