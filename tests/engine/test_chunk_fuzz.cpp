// Random chunks of every shape: no crash, no access outside the bank (the
// sanitizer build checks that), refused sizes change nothing, and the
// plug-in still renders finite audio afterwards.
#include <cmath>
#include <cstring>
#include <random>
#include <vector>

#include "EngineFixture.h"

namespace {

constexpr size_t kRecord = sizeof(ProgramRecord);
constexpr size_t kBank = kRecord * CPlectrane::kNumPrograms;
constexpr size_t kOldRecord = 712;
constexpr size_t kOldBank = kOldRecord * 128;

// Fills a chunk with what a damaged or hostile file could hold: random
// bytes, floats that are NaN, infinite or huge, names without a NUL, and
// links with sources and ranges outside their meaning.
void fillHostile(std::vector<uint8_t>& bytes, std::mt19937& rng)
{
    std::uniform_int_distribution<int> byte(0, 255), kind(0, 5);
    static const float kFloats[] = {NAN, INFINITY, -INFINITY, 1e38f, -1e38f, 1e-42f, 0.5f, 2.f, -3.f};
    for (size_t i = 0; i + 4 <= bytes.size(); i += 4) {
        switch (kind(rng)) {
        case 0: {
            float f = kFloats[rng() % (sizeof(kFloats) / sizeof(kFloats[0]))];
            memcpy(&bytes[i], &f, 4);
            break;
        }
        case 1: {
            int32_t v = (int32_t)rng();
            memcpy(&bytes[i], &v, 4);
            break;
        }
        case 2:
            memset(&bytes[i], 'A' + (int)(rng() % 26), 4); // text without a NUL
            break;
        default:
            for (int k = 0; k < 4; k++)
                bytes[i + k] = (uint8_t)byte(rng);
        }
    }
}

} // namespace

using ChunkFuzz = EngineTest;

TEST_F(ChunkFuzz, RandomChunksNeverBreakThePlugin)
{
    std::mt19937 rng(20261227);
    const size_t sizes[] = {0, 1, 3, kOldRecord - 1, kOldRecord, kOldRecord + 1, kRecord - 1, kRecord,
                            kRecord + 1, kOldBank, kOldBank - 4, kBank - 1, kBank, kBank + 1};
    std::vector<float> l(128), r(128);
    float* out[2] = {l.data(), r.data()};
    plug->resume();
    for (int round = 0; round < 60; round++) {
        size_t size = round < 28 ? sizes[round % 14] : rng() % (kBank + 100);
        std::vector<uint8_t> chunk(size + 4);
        fillHostile(chunk, rng);
        const bool isPreset = (round & 1) != 0;
        std::vector<uint8_t> before((uint8_t*)plug->programs, (uint8_t*)plug->programs + kBank);
        const int32_t programBefore = plug->getCurrentProgram();
        VstInt32 result = plug->setChunk(chunk.data(), (VstInt32)size, isPreset);
        const bool known = isPreset ? size > 0 && (size == kRecord || size <= kOldRecord)
                                    : (size == kBank || size == kOldBank);
        if (!known) {
            EXPECT_EQ(result, 0) << size;
            EXPECT_EQ(plug->getCurrentProgram(), programBefore);
            EXPECT_EQ(memcmp(before.data(), plug->programs, kBank), 0) << size;
        } else {
            EXPECT_EQ(result, 1) << size;
        }
        EXPECT_EQ(plug->isLoading, 0);

        // Names are always readable and bounded.
        char name[64];
        memset(name, 0x7f, sizeof(name));
        plug->getProgramNameN(name, (int32_t)(rng() % 512));
        EXPECT_LT(strnlen(name, sizeof(name)), (size_t)24);

        // Notes through the hostile links, then finite audio.
        plug->on_note_on(0, (char)(rng() % 128), (char)(1 + rng() % 127));
        plug->on_control_change(0, (char)(rng() % 128), (char)(rng() % 128));
        plug->on_aftertouch(0, (char)(rng() % 128), 0);
        plug->on_program_change(0, (char)(rng() % 128), 0);
        for (int b = 0; b < 4; b++) {
            plug->processReplacing(nullptr, out, 128);
            for (int i = 0; i < 128; i++)
                ASSERT_TRUE(std::isfinite(l[i]) && std::isfinite(r[i])) << "round " << round;
        }
    }
}
