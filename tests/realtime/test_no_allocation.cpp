// The audio thread allocates nothing: this program replaces the C
// library's allocator (the plug-in binary resolves malloc to it) and counts
// every allocation made on the calling thread while the plug-in processes.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "PluginHost.h"
#include "support/VstEventList.h"

extern "C" {
void* __libc_malloc(size_t);
void* __libc_calloc(size_t, size_t);
void* __libc_realloc(void*, size_t);
void* __libc_memalign(size_t, size_t);
void __libc_free(void*);
}

namespace {
thread_local bool t_watching = false;
thread_local long t_allocations = 0;

inline void note()
{
    if (t_watching)
        t_allocations++;
}
} // namespace

extern "C" {
void* malloc(size_t size)
{
    note();
    return __libc_malloc(size);
}
void* calloc(size_t n, size_t size)
{
    note();
    return __libc_calloc(n, size);
}
void* realloc(void* p, size_t size)
{
    note();
    return __libc_realloc(p, size);
}
void* memalign(size_t alignment, size_t size)
{
    note();
    return __libc_memalign(alignment, size);
}
int posix_memalign(void** out, size_t alignment, size_t size)
{
    note();
    *out = __libc_memalign(alignment, size);
    return *out ? 0 : 12;
}
void* aligned_alloc(size_t alignment, size_t size)
{
    note();
    return __libc_memalign(alignment, size);
}
void free(void* p)
{
    __libc_free(p);
}
}

namespace {

struct Block {
    VstEventList list;
    VstEvents* events = nullptr;
    void add(int delta, uint8_t b0, uint8_t b1, uint8_t b2) { list.add(delta, b0, b1, b2); }
    void seal() { events = list.events(); }
};

} // namespace

TEST(Realtime, ProcessingAllocatesNothing)
{
    std::string error;
    auto host = PluginHost::load(TESSARINE_PLUGIN_PATH, &error);
    ASSERT_TRUE(host) << error;
    host->open();
    host->setSampleRate(48000.f);
    host->setBlockSize(256);
    // A patch with every stage on: body EQ, reverb, chorus, output section.
    const std::pair<int, float> patch[] = {{33, 0.7f}, {43, 0.5f}, {59, 0.8f}, {53, 1.f}, {57, 1.f},
                                           {87, 1.f},  {177, 1.f}, {86, 0.5f}, {2, 0.4f}, {58, 1.f}};
    for (auto [id, v] : patch)
        host->setParameter(id, v);
    host->resume();

    // Every kind of event, many voices, a program change, a long block.
    std::vector<Block> blocks(40);
    for (size_t b = 0; b < blocks.size(); b++) {
        Block& blk = blocks[b];
        for (int n = 0; n < 8; n++)
            blk.add(n * 20, (b % 4 == 3) ? 0x80 : 0x90, (uint8_t)(40 + (b * 8 + n) % 60), 100);
        blk.add(10, 0xB0, 1, (uint8_t)(b * 3));
        blk.add(11, 0xE0, 0, (uint8_t)(b * 3));
        blk.add(12, 0xD0, (uint8_t)b, 0);
        blk.add(13, 0xA0, 60, (uint8_t)b);
        if (b == 20)
            blk.add(14, 0xC0, 0, 0);
        if (b == 30)
            blk.add(15, 0xB0, 123, 0);
        blk.seal();
    }
    std::vector<float> left(512), right(512);
    float* out[2] = {left.data(), right.data()};

    // The counter sees the plug-in's own allocations: a new block size
    // reallocates its work buffers.
    t_allocations = 0;
    t_watching = true;
    host->setBlockSize(300);
    t_watching = false;
    ASSERT_GT(t_allocations, 0);
    host->setBlockSize(256);

    t_allocations = 0;
    t_watching = true;
    for (size_t b = 0; b < blocks.size(); b++) {
        host->dispatch(effProcessEvents, 0, 0, blocks[b].events);
        host->process(out, b % 5 == 4 ? 512 : 256); // also longer than announced
    }
    t_watching = false;
    EXPECT_EQ(t_allocations, 0);
}
