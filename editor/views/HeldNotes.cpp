/*
 * Edits a short list in place on one thread while another polls it without a lock. watch stores
 * the note bytes before it publishes the count, and the two readers bound whatever index or count
 * they meet.
 */
#include "HeldNotes.h"

namespace HeldNotes {

namespace {
constexpr uint8_t kNoteOff = 0x80;
constexpr uint8_t kNoteOn = 0x90;
} // namespace

int32_t countOf(const int32_t& count)
{
    const int32_t n = __atomic_load_n(&count, __ATOMIC_ACQUIRE);
    return n < 0 ? 0 : n > kSlots ? kSlots : n;
}

uint8_t noteAt(const uint8_t (&notes)[kSlots], int32_t k)
{
    return k >= 0 && k < kSlots ? __atomic_load_n(&notes[k], __ATOMIC_RELAXED) : 0;
}

bool watch(uint8_t (&notes)[kSlots], int32_t& count, uint8_t status, uint8_t data1, uint8_t data2)
{
    const uint8_t kind = status & 0xF0;
    int32_t n = countOf(count);
    if (kind == kNoteOn && data2 > 0) {
        if (n < kSlots) {
            __atomic_store_n(&notes[n], data1, __ATOMIC_RELAXED);
            // The release pairs with the acquire in countOf: a reader that sees the new count also
            // sees the note stored before it.
            __atomic_store_n(&count, n + 1, __ATOMIC_RELEASE);
        }
        return true;
    }
    if (kind != kNoteOff && kind != kNoteOn)
        return false;
    // Compacts in place, order kept: removing 60 from 60, 64, 60 moves 64 to slot 0 and leaves
    // kept at 1.
    int32_t kept = 0;
    for (int32_t k = 0; k < n; ++k) {
        const uint8_t note = __atomic_load_n(&notes[k], __ATOMIC_RELAXED);
        if (note != data1)
            __atomic_store_n(&notes[kept++], note, __ATOMIC_RELAXED);
    }
    if (kept == n)
        return false;
    __atomic_store_n(&count, kept, __ATOMIC_RELEASE);
    return true;
}

} // namespace HeldNotes
