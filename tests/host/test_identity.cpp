// What a host sees when it loads the plug-in binary.
#include <gtest/gtest.h>

#include "PluginHost.h"

namespace {

// Each test loads its own instance. A failed load records the loader's error text but doesn't stop
// the test, and the null pointer still comes back, so callers assert on it before the first
// dereference.
std::unique_ptr<PluginHost> loadPlugin()
{
    std::string error;
    auto host = PluginHost::load(TESSARINE_PLUGIN_PATH, &error);
    EXPECT_TRUE(host) << error;
    return host;
}

} // namespace

TEST(Identity, EffectRecordAndTexts)
{
    auto host = loadPlugin();
    ASSERT_TRUE(host);
    AEffect* e = host->effect();
    EXPECT_EQ(e->magic, kEffectMagic);
    EXPECT_EQ(e->uniqueID, 0x4C54726D);
    EXPECT_EQ(e->numPrograms, 512);
    EXPECT_EQ(e->numParams, 178);
    EXPECT_EQ(e->numInputs, 0);
    EXPECT_EQ(e->numOutputs, 2);
    // The flags are tested bit by bit, so further bits may be set without failing here; the fields
    // above must match exactly.
    EXPECT_TRUE(e->flags & effFlagsCanReplacing);
    EXPECT_TRUE(e->flags & effFlagsProgramChunks);
    EXPECT_TRUE(e->flags & effFlagsIsSynth);
    EXPECT_EQ(host->effectName(), "Tessarine");
    EXPECT_EQ(host->vendorString(), "Kestrune");
    EXPECT_EQ(host->productString(), "Kestrune Tessarine");
    EXPECT_EQ(host->vendorVersion(), 1000);
    EXPECT_EQ(host->category(), kPlugCategSynth);
    EXPECT_EQ(host->vstVersion(), 2400);
    EXPECT_EQ(host->dispatch(effGetTailSize), 1);
    EXPECT_EQ(host->dispatch(effVendorSpecific, 1, 2, nullptr, 3.f), 0);
}

TEST(Identity, CanDo)
{
    auto host = loadPlugin();
    ASSERT_TRUE(host);
    for (const char* yes : {"receiveVstEvents", "receiveVstMidiEvent", "receiveVstTimeInfo"})
        EXPECT_EQ(host->canDo(yes), 1) << yes;
    // A refusal has to be -1, so an answer of 0 fails too. The empty string and
    // "receiveVstEventsX" check that whole names are compared: a prefix match on
    // "receiveVstEvents" would accept the latter.
    for (const char* no : {"sendVstEvents", "sendVstMidiEvent", "sendVstTimeInfo", "offline", "plugAsChannelInsert",
                           "plugAsSend", "mixDryWet", "noRealTime", "multipass", "metapass", "1in1out", "8in8out",
                           "", "receiveVstEventsX"})
        EXPECT_EQ(host->canDo(no), -1) << no;
}

TEST(Identity, OutputPins)
{
    auto host = loadPlugin();
    ASSERT_TRUE(host);
    for (int i = 0; i < 2; i++) {
        VstPinProperties pin{};
        ASSERT_TRUE(host->outputProperties(i, &pin));
        EXPECT_STREQ(pin.label, i == 0 ? "Tessarine 1" : "Tessarine 2");
        EXPECT_EQ(pin.flags, 3);
    }
    VstPinProperties untouched{};
    // The 0x55 fill makes a stray write visible, even one of zeros, which a cleared struct would
    // hide. Both refused calls get the same pin, so the one memcmp covers them together.
    memset(&untouched, 0x55, sizeof(untouched));
    VstPinProperties pin = untouched;
    EXPECT_FALSE(host->outputProperties(2, &pin));
    EXPECT_FALSE(host->outputProperties(-1, &pin));
    EXPECT_EQ(memcmp(&pin, &untouched, sizeof(pin)), 0);
}

TEST(Identity, HostAnsweringVersionZeroGetsNoPlugin)
{
    PluginHost::HostState state;
    // The answer is set before the load because the plug-in asks for the host's version while it
    // is being created.
    state.versionAnswer = 0;
    std::string error;
    EXPECT_FALSE(PluginHost::load(TESSARINE_PLUGIN_PATH, &error, state));
}
