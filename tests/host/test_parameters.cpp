// Parameters as the host sees them: values, texts and their bounds.
#include <cmath>
#include <cstring>
#include <map>
#include <vector>

#include "PlayFixture.h"
#include "ParamTable.h"

using HostParameters = HostTest;

TEST_F(HostParameters, SetAndGetThroughTheEffectRecord)
{
    host->setParameter(10, 0.25f);
    EXPECT_FLOAT_EQ(host->getParameter(10), 0.25f);
    host->setParameter(9, 1.f); // the engine holds id 9 within 0.01..0.93; the host reads what it set
    EXPECT_FLOAT_EQ(host->getParameter(9), 1.f);
    EXPECT_EQ(host->parameterName(0), "LFO1 rate");
    EXPECT_EQ(host->parameterName(131), "StrAdj 36");
    EXPECT_EQ(host->parameterName(132), "internal");
    EXPECT_EQ(host->parameterLabel(17), "cents");
    host->setParameter(34, 0.5f);
    EXPECT_EQ(host->parameterDisplay(34), " 0.00");
}

// A host that reads a value back after setting it and restores what it
// read changes nothing, also for the ids whose live value the engine works
// out from the value set (id 37 from id 21, id 9 held within 0.01..0.93).
TEST_F(HostParameters, ReadingBackAndRestoringDoesNotDrift)
{
    const struct {
        int id;
        float value;
        float lipsBr; // id 21
    } cases[] = {{37, 0.5f, 0.7f}, {37, 0.5f, 0.5f}, {37, 1.f, 0.5f}, {9, 1.f, 0.5f}, {9, 0.f, 0.5f}};
    for (const auto& c : cases) {
        host->setParameter(21, c.lipsBr);
        host->setParameter(c.id, c.value);
        const std::string display = host->parameterDisplay(c.id);
        for (int round = 0; round < 10; round++)
            host->setParameter(c.id, host->getParameter(c.id));
        EXPECT_FLOAT_EQ(host->getParameter(c.id), c.value) << c.id << " at " << c.value;
        EXPECT_EQ(host->parameterDisplay(c.id), display) << c.id << " at " << c.value;
    }
}

TEST_F(HostParameters, IndicesOutOfRangeAreHarmless)
{
    for (int index : {-1, 178, 179, 1000000, -2147483647}) {
        host->setParameter(index, 0.7f);
        EXPECT_EQ(host->getParameter(index), 0.f) << index;
        EXPECT_EQ(host->parameterName(index), "internal") << index;
        EXPECT_EQ(host->parameterLabel(index), "") << index;
        EXPECT_EQ(host->parameterDisplay(index), "0.00") << index;
    }
}

TEST_F(HostParameters, HugeAndNonFiniteValuesKeepTextsBounded)
{
    for (int index = 0; index < 178; index++) {
        for (float v : {1e30f, -1e30f, NAN, INFINITY, 3.4e38f}) {
            host->setParameter(index, v);
            // The host buffer is pre-filled with a marker far beyond the
            // limit; every text stops within 24 bytes.
            EXPECT_LT(host->parameterDisplay(index).size(), kParamTextCopyLen) << index;
            EXPECT_LT(host->parameterName(index).size(), kParamTextCopyLen) << index;
            EXPECT_TRUE(std::isfinite(host->getParameter(index))) << index;
        }
    }
}

TEST_F(HostParameters, EditorAutomationIsNotNeededForHostWrites)
{
    host->clearRecords();
    host->setParameter(5, 0.5f);
    EXPECT_TRUE(host->snapshotState().automation.empty());
}

// Every host index answers the texts of its id, cut to what host buffers
// hold, at a spread of values.
TEST_F(HostParameters, EveryIndexAnswersItsTexts)
{
    // The texts show the live values; the host reads back what it set, from
    // which the live values of ids 9 and 37 are worked out here.
    struct Reader : ParamReader {
        PluginHost* host;
        float value(int id) const override
        {
            const float v = host->getParameter(id);
            if (id == 9)
                return v < 0.01f ? 0.01f : (v > 0.93f ? 0.93f : v);
            if (id == 37)
                return 2.f * host->getParameter(21) > 1.2f ? 0.759f * v + 0.004f : v + 0.004f;
            return v;
        }
        float hostValue(int index) const override { return host->getParameter(index); }
    } reader;
    reader.host = host.get();
    for (float v : {0.f, 0.25f, 0.5f, 0.93f, 1.f}) {
        for (int index = 0; index < 178; index++)
            host->setParameter(index, v);
        for (int index = 0; index < 178; index++) {
            char name[64], label[64], display[64];
            paramName(index, name, kParamTextCopyLen);
            paramLabel(index, label, kParamTextCopyLen);
            paramDisplay(index, reader, display, kParamTextCopyLen);
            EXPECT_EQ(host->parameterName(index), name) << index;
            EXPECT_EQ(host->parameterLabel(index), label) << index;
            EXPECT_EQ(host->parameterDisplay(index), display) << index << " at " << v;
        }
    }
}

// The value text of a mode or a switch names the mode that plays: two
// values whose renders are identical show the same text, and values that
// sound different show different texts (id 84, the LFO mode; id 176, the
// output section's order; the switches shown "ON" and "OFF").
TEST(ParameterTexts, ModeTextsNameTheModeThatPlays)
{
    const struct {
        int id;
        std::vector<std::pair<int, float>> patch; // makes every mode audible
    } cases[] = {
        {84, {{0, 0.6f}, {3, 0.5f}, {60, 0.3f}, {64, 0.3f}, {65, 0.6f}, {66, 0.3f}, {69, 0.5f}, {71, 0.6f},
              {16, 0.5f}, {20, 0.8f}, {21, 0.5f}}},
        {176, {{177, 1.f}, {59, 1.f}, {170, 1.f}, {174, 0.9f}}},
        {53, {{51, 0.5f}, {52, 0.8f}}},                                  // EQ on
        {57, {{35, 0.6f}, {56, 0.6f}}},                                  // FX on
        {32, {}},                                                        // String CP
        {31, {}},                                                        // String Wi
        {89, {}},                                                        // String DC
        {93, {}},                                                        // SA algo
        {81, {}},                                                        // 8a Transpose
        {42, {{16, 0.5f}, {43, 0.6f}}},                                  // Horn Wi
        {90, {{20, 1.f}, {19, 0.5f}, {21, 0.5f}, {17, 0.8f}, {18, 0.3f}, {43, 0.6f}}}, // Lips ++AM
    };
    for (const auto& c : cases) {
        // A spread of values, and both sides of every edge between modes.
        std::vector<float> values;
        for (int i = 0; i <= 20; i++)
            values.push_back(i / 20.f);
        std::vector<float> edges = {0.5f};
        if (c.id == 84)
            edges = {0.1f, 0.3f, 0.5f, 0.7f, 0.9f, 1.f / 6.f, 1.f / 3.f, 2.f / 3.f, 5.f / 6.f};
        for (float edge : edges)
            for (float v : {std::nextafter(edge, 0.f), edge, std::nextafter(edge, 1.f)})
                values.push_back(v);
        std::map<std::vector<float>, std::string> textOfSound;
        std::map<std::string, std::vector<float>> soundOfText;
        for (float v : values) {
            auto host = openPlugin();
            ASSERT_TRUE(host);
            applyPlayablePatch(*host);
            for (auto [id, value] : c.patch)
                host->setParameter(id, value);
            host->setParameter(c.id, v);
            const std::string text = host->parameterDisplay(c.id);
            Rendered r = renderBlocks(*host, 6144, 512, [](int64_t pos, int, MidiBlock& midi) {
                if (pos == 0)
                    midi.add(0, 0x90, 60, 127).add(0, 0x90, 67, 100);
            });
            auto sound = textOfSound.emplace(r.left, text);
            EXPECT_EQ(sound.first->second, text) << c.id << " at " << v << ": sounds like another text";
            auto named = soundOfText.emplace(text, r.left);
            EXPECT_TRUE(named.first->second == r.left) << c.id << " at " << v << ": \"" << text << "\" sounds twofold";
        }
        EXPECT_EQ(textOfSound.size(), c.id == 84 ? 6u : 2u) << c.id;
        EXPECT_EQ(soundOfText.size(), c.id == 84 ? 6u : 2u) << c.id;
    }
}
