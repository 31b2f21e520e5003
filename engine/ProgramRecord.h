// One program of the bank, and the unit of program and bank chunks: the
// stored bytes are this record as it lies in memory (little-endian, no
// header), so its layout is fixed.
#pragma once

#include <cstdint>

#include "Params.h"

struct MidiLink {
    int32_t source; // 0..127 controller, -1 none, -2 aftertouch, -3 velocity
    int32_t min;    // 0..127
    int32_t max;    // 0..127

    static constexpr int32_t kNone = -1;
    static constexpr int32_t kAftertouch = -2;
    static constexpr int32_t kVelocity = -3;

    // The editor's link page writes links on the user-interface thread while
    // the audio thread reads them: each word is stored and loaded whole, so
    // a reader sees every word either old or new, never torn.
    static int32_t loadWord(const int32_t& word) { return __atomic_load_n(&word, __ATOMIC_RELAXED); }
    static void storeWord(int32_t& word, int32_t value) { __atomic_store_n(&word, value, __ATOMIC_RELAXED); }
    // The three words, source first.
    static MidiLink load(const MidiLink& link)
    {
        return {loadWord(link.source), loadWord(link.min), loadWord(link.max)};
    }
    static void store(MidiLink& link, const MidiLink& value)
    {
        storeWord(link.source, value.source);
        storeWord(link.min, value.min);
        storeWord(link.max, value.max);
    }
};

struct ProgramRecord {
    static constexpr int kNameSize = 32;

    float values[ParamIds::kHostCount];
    char name[kNameSize];
    MidiLink links[ParamIds::kHostCount];
};

static_assert(sizeof(MidiLink) == 12, "a link is three 32-bit ints");
static_assert(sizeof(ProgramRecord) == 2880, "program chunks are 2880 bytes");
