// Per-note cents offsets of the horn and of the string for notes 69 to 105
// (index = note - 69), on top of the user's tuning tables.
#pragma once

#include <cstdint>

constexpr int kVoiceTuningFirstNote = 69;
constexpr int kVoiceTuningCount = 37;

constexpr int64_t hornNoteCents[kVoiceTuningCount] = {
    -6, -6, 0, 0, 0, 0, 0, 2, 2, 4, 2, 6, 9, 7, 9, 15, 10, 7, 0,
    6, 11, 7, 4, 4, 4, 4, 10, 10, 4, 4, 12, 14, 28, 3, 15, 0, 0};

constexpr int64_t stringNoteCents[kVoiceTuningCount] = {
    -4, 0, 0, 0, 0, -3, -4, 5, 0, 0, -6, 0, -7, -7, -7, 1, 15, -9, 0,
    7, 0, 0, -4, 0, -7, -9, -9, 0, -9, -9, -9, -9, -9, -9, 0, -9, 0};
