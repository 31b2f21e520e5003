// The phrases the preset check plays, as notes, and as the MIDI file the
// renderer takes.
#pragma once

#include <vector>

#include "MidiFile.h"

namespace Phrases {

struct Note {
    double on, off;
    int key, velocity;
};

// A held note of `seconds` at the key and velocity.
std::vector<Note> held(int key, int velocity, double seconds);
// A major chord on the root: root, third, fifth and octave, held 1.6 s.
std::vector<Note> chord(int root, int velocity);
// The chords a player hits hardest: C3 C4 E4 G4, and eight notes from C3
// to G5, at velocity 127.
std::vector<Note> loudChord();
std::vector<Note> eightNoteChord();
// Eight short notes up and down a scale from the root.
std::vector<Note> melody(int root);

MidiFile midiOf(const std::vector<Note>& notes);
// The start of every note of a file, in seconds.
std::vector<double> noteStarts(const MidiFile& file);

} // namespace Phrases
