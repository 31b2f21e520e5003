// The editor's hand-over from other threads: parameter calls that arrive
// off the frame's thread (the host's audio thread runs _setParam for MIDI
// links and automation) are queued here and applied by the editor's idle.
// A bounded lock-free queue of fixed records: many threads may push while
// the user-interface thread pops; nothing allocates, nothing waits. A push
// into a full queue is refused and remembered, so the reader can catch up
// from the plug-in's state instead.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>

struct EditorCall {
    enum Kind : int32_t { kSetParameter, kSetParamDirty, kUserSetParameter };
    Kind kind;
    int32_t id;
    float value;
};

class OffThreadQueue {
public:
    static constexpr uint32_t kSize = 4096; // a power of two

    OffThreadQueue()
    {
        for (uint32_t i = 0; i < kSize; ++i)
            cells[i].sequence.store(i, std::memory_order_relaxed);
    }
    OffThreadQueue(const OffThreadQueue&) = delete;
    OffThreadQueue& operator=(const OffThreadQueue&) = delete;

    // Any thread. False when the queue is full (the call is lost, and
    // overflowed() says so until the reader takes the mark).
    bool push(const EditorCall& call)
    {
        uint32_t pos = tail.load(std::memory_order_relaxed);
        for (;;) {
            Cell& cell = cells[pos & (kSize - 1)];
            const uint32_t seq = cell.sequence.load(std::memory_order_acquire);
            const int32_t diff = static_cast<int32_t>(seq - pos);
            if (diff == 0) {
                if (tail.compare_exchange_weak(pos, pos + 1, std::memory_order_relaxed)) {
                    cell.kind.store(call.kind, std::memory_order_relaxed);
                    cell.id.store(call.id, std::memory_order_relaxed);
                    cell.value.store(call.value, std::memory_order_relaxed);
                    cell.sequence.store(pos + 1, std::memory_order_release);
                    return true;
                }
            } else if (diff < 0) {
                lost.store(true, std::memory_order_relaxed);
                return false;
            } else {
                pos = tail.load(std::memory_order_relaxed);
            }
        }
    }

    // One reader at a time (the user-interface thread). False when empty.
    bool pop(EditorCall& call)
    {
        uint32_t pos = head.load(std::memory_order_relaxed);
        for (;;) {
            Cell& cell = cells[pos & (kSize - 1)];
            const uint32_t seq = cell.sequence.load(std::memory_order_acquire);
            const int32_t diff = static_cast<int32_t>(seq - (pos + 1));
            if (diff == 0) {
                if (head.compare_exchange_weak(pos, pos + 1, std::memory_order_relaxed)) {
                    call.kind = static_cast<EditorCall::Kind>(cell.kind.load(std::memory_order_relaxed));
                    call.id = cell.id.load(std::memory_order_relaxed);
                    call.value = cell.value.load(std::memory_order_relaxed);
                    cell.sequence.store(pos + kSize, std::memory_order_release);
                    return true;
                }
            } else if (diff < 0) {
                return false;
            } else {
                pos = head.load(std::memory_order_relaxed);
            }
        }
    }

    // True once after pushes were refused; clears the mark.
    bool takeOverflow() { return lost.exchange(false, std::memory_order_relaxed); }

private:
    struct Cell {
        std::atomic<uint32_t> sequence;
        std::atomic<int32_t> kind;
        std::atomic<int32_t> id;
        std::atomic<float> value;
    };
    Cell cells[kSize];
    alignas(64) std::atomic<uint32_t> tail{0};
    alignas(64) std::atomic<uint32_t> head{0};
    std::atomic<bool> lost{false};
};
