// The editions differ in their outputs and in what resume does.
#include "PlayFixture.h"

namespace {

// Loads one of the separately built edition binaries and starts it at 44100 Hz with blocks of 256
// frames, the size the test buffers use. A failed load is recorded but still returns null, so
// callers must assert on the result.
std::unique_ptr<PluginHost> openEdition(int edition)
{
    std::string error;
    std::string path = std::string(TESSARINE_EDITIONS_DIR) + "/tessarine_edition" + std::to_string(edition) + ".so";
    auto host = PluginHost::load(path, &error);
    EXPECT_TRUE(host) << error;
    if (host) {
        host->open();
        host->setSampleRate(44100.f);
        host->setBlockSize(256);
        host->resume();
    }
    return host;
}

// Builds a blank program record by offset: the name at 712, then 178 links of 12 bytes from 744,
// which end exactly at 744 + 12 * 178 = 2880. The -1 matches no MIDI controller number, so no
// parameter is linked.
std::vector<uint8_t> namedProgram(const char* name)
{
    std::vector<uint8_t> r(2880, 0);
    strcpy((char*)&r[712], name);
    for (int id = 0; id < 178; id++) {
        int32_t link[3] = {-1, 0, 127};
        memcpy(&r[744 + 12 * id], link, 12);
    }
    return r;
}

} // namespace

TEST(Editions, ResumeKeepsOrReloadsTheProgram)
{
    struct Case {
        int edition;
        int programAfterResume;
    } cases[] = {{1, 4}, {2, 0}, {3, 4}};
    for (const Case& c : cases) {
        auto host = c.edition == 1 ? openPlugin() : openEdition(c.edition);
        ASSERT_TRUE(host);
        // Program 4 is selected before the record is loaded, so a reload on resume shows up as a
        // return to program 0.
        host->dispatch(effSetProgram, 0, 4);
        host->setChunk(namedProgram("Four"), true);
        host->suspend();
        host->resume();
        EXPECT_EQ(host->getProgram(), c.programAfterResume) << c.edition;
    }
}

TEST(Editions, ThirdOutputCarriesTheMonoSum)
{
    auto host = openEdition(3);
    ASSERT_TRUE(host);
    EXPECT_EQ(host->effect()->numOutputs, 3);
    VstPinProperties pin{};
    EXPECT_FALSE(host->outputProperties(2, &pin));
    applyPlayablePatch(*host);
    settle(*host, 44100, 256);
    for (float mode : {0.f, 1.f}) { // output section off, then on
        host->setParameter(177, mode);
        // The 99 marks the third buffer: if the plug-in left it unwritten, the comparison would
        // fail.
        std::vector<float> l(256), r(256), m(256, 99.f);
        float* out[3] = {l.data(), r.data(), m.data()};
        MidiBlock().add(0, 0x90, 60, 100).send(*host);
        double energy = 0;
        for (int b = 0; b < 40; b++) {
            host->process(out, 256);
            for (int i = 0; i < 256; i++) {
                ASSERT_FLOAT_EQ(m[i], (l[i] + r[i]) * 0.5f);
                // Silence would satisfy the equality too, so the summed level proves that the note
                // sounded.
                energy += fabs(m[i]);
            }
        }
        EXPECT_GT(energy, 0.0);
    }
    EXPECT_EQ(openPlugin()->effect()->numOutputs, 2);
}
