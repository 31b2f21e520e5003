// What the entries of the editor's setup menu do, by entry index.
#pragma once

#include <cstdint>

class CFrame;
class CPlectrane;

namespace SetupActions {
enum Entry : int32_t {
    kOpenPresetFolder = 2,
    kOpenSkinFolder = 3,
    kDeleteMidiMap = 4,
    kRandomPreset = 5,
    kDeviatePreset = 6,
    kResetModulations = 7,
    kResetTuning = 8,
};

// Runs the action of entry; entries without one (the title, the line, a
// dismissed menu) do nothing. True when the current program's name
// changed (the name display then wants a refresh).
bool run(int32_t entry, CPlectrane& plugin, CFrame* frame);

// Every value but the tuning tables drawn anew (those that set the level
// within ranges that keep it below full scale), then the ones that keep a
// program playable set; the program is named "Random Xyz".
void randomPreset(CPlectrane& plugin);
// Each value but the tunings, the master gain and the switches moved by up
// to 23 % of itself, within 0..1; those that could raise the level down
// only.
void deviatePreset(CPlectrane& plugin);
} // namespace SetupActions
