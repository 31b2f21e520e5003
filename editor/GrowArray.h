// The editor's growable array: a list of plain records copied byte for byte.
// When full, the capacity becomes capacity * multiplier + addend (32, 1 and
// 16 by default). Setting the count to 0 (clear) keeps the storage.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <type_traits>

template <typename T>
class GrowArray {
    static_assert(std::is_trivially_copyable<T>::value,
                  "GrowArray holds plain records copied byte for byte");

public:
    explicit GrowArray(int32_t capacity = 32, int32_t multiplier = 1, int32_t addend = 16)
        : cap(capacity > 0 ? capacity : 1), mul(multiplier > 0 ? multiplier : 1),
          add(addend > 0 ? addend : 1)
    {
    }
    ~GrowArray() { std::free(items); }
    GrowArray(const GrowArray&) = delete;
    GrowArray& operator=(const GrowArray&) = delete;

    // Appends a copy of item; false (and nothing appended) when no memory
    // can be had for it.
    bool append(const T& item)
    {
        if (!items || n == cap) {
            int32_t want = items ? grown() : cap;
            if (want <= n)
                return false;
            void* p = std::realloc(items, static_cast<size_t>(want) * sizeof(T));
            if (!p)
                return false;
            items = static_cast<T*>(p);
            cap = want;
        }
        std::memcpy(static_cast<void*>(&items[n]), &item, sizeof(T));
        ++n;
        return true;
    }

    int32_t count() const { return n; }
    int32_t capacity() const { return cap; }
    void clear() { n = 0; }
    T& operator[](int32_t i) { return items[i]; }
    const T& operator[](int32_t i) const { return items[i]; }
    T* data() { return items; }

private:
    int32_t grown() const
    {
        int64_t c = static_cast<int64_t>(cap) * mul + add;
        int64_t limit = INT32_MAX / static_cast<int64_t>(sizeof(T));
        return static_cast<int32_t>(c < limit ? c : limit);
    }

    T* items = nullptr;
    int32_t n = 0;
    int32_t cap;
    int32_t mul;
    int32_t add;
};
