// The notes held on the keyboard, as the editor's note display shows them:
// up to 32 note numbers in the order they arrived, kept from the MIDI
// stream on the audio thread and read on the user-interface thread. Every
// entry and the count are read and written whole (single bytes and one
// 32-bit word); readers never index past the slots.
#pragma once

#include <cstdint>

namespace HeldNotes {

constexpr int32_t kSlots = 32;

// Takes one MIDI message on any channel: a note-on with a velocity above 0
// appends its note while fewer than kSlots are held (the same note may be
// listed twice); a note-off, or a note-on with velocity 0, removes every
// entry of its note. True when the display should be redrawn: after every
// note-on, and after a note-off that removed something.
bool watch(uint8_t (&notes)[kSlots], int32_t& count, uint8_t status, uint8_t data1, uint8_t data2);

// The count as the user-interface thread reads it: 0 .. kSlots.
int32_t countOf(const int32_t& count);
// Entry k of the list (k < kSlots).
uint8_t noteAt(const uint8_t (&notes)[kSlots], int32_t k);

} // namespace HeldNotes
