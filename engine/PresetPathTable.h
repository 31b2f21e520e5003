// The preset files found in the presets folder at start-up: 512 slots of
// one NUL-terminated path each. A path that does not fit a slot is never
// stored cut short (it would name another file).
#pragma once

#include <cstdint>
#include <cstring>

struct PresetPathTable {
    static constexpr int32_t kSlots = 512;
#if defined(_WIN32)
    static constexpr size_t kSlotBytes = 260;
#else
    static constexpr size_t kSlotBytes = 2048;
#endif

    char slots[kSlots][kSlotBytes];
    const char* pointers[kSlots];
    int32_t count = 0;

    void clear() { count = 0; }

    bool add(const char* path)
    {
        size_t n = strlen(path);
        if (count >= kSlots || n >= kSlotBytes)
            return false;
        memcpy(slots[count], path, n + 1);
        pointers[count] = slots[count];
        count++;
        return true;
    }

    const char* const* paths() const { return pointers; }
};

extern PresetPathTable g_presetPaths;
