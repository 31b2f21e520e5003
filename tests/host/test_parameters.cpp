// Parameters as the host sees them: values, texts and their bounds.
#include <cmath>
#include <cstring>

#include "HostFixture.h"
#include "ParamTable.h"

using HostParameters = HostTest;

TEST_F(HostParameters, SetAndGetThroughTheEffectRecord)
{
    host->setParameter(10, 0.25f);
    EXPECT_FLOAT_EQ(host->getParameter(10), 0.25f);
    host->setParameter(9, 1.f);
    EXPECT_FLOAT_EQ(host->getParameter(9), 0.93f);
    EXPECT_EQ(host->parameterName(0), "LFO1 rate");
    EXPECT_EQ(host->parameterName(131), "StrAdj 36");
    EXPECT_EQ(host->parameterName(132), "internal");
    EXPECT_EQ(host->parameterLabel(17), "cents");
    host->setParameter(34, 0.5f);
    EXPECT_EQ(host->parameterDisplay(34), " 0.00");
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
    struct Reader : ParamReader {
        PluginHost* host;
        float value(int id) const override { return host->getParameter(id); }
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
