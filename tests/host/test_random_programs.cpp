// The setup menu's random and deviated programs, as a player meets them:
// tessarine-host chooses "Generate Random Preset" or "Deviate Preset 23%"
// in the editor (in a window on a virtual X server) with the process's
// random generator seeded, then plays the demo phrase. Over 200 seeds of
// each, at most one program in a hundred reaches full scale and none
// reaches +6 dBFS. The renders run side by side, each worker with an X
// server and a home folder of its own (a pop-up grabs its server's pointer).
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <memory>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "RunTool.h"
#include "support/VirtualDisplay.h"

namespace {

constexpr int kSeeds = 200;
constexpr int kWorkers = 8;
constexpr int kFactoryPrograms = 64;
const double kSixDb = std::pow(10.0, 6.0 / 20.0);

struct Outcome {
    bool chosen = false;
    double peak = NAN;
    std::string output;
};

struct Case {
    const char* name;
    const char* option;
    bool onFactoryPreset; // deviations start from factory program seed % 64
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class RandomPrograms : public ::testing::TestWithParam<Case> {};

TEST_P(RandomPrograms, StayBelowFullScaleOnTheDemo)
{
    if (!testsupport::onPath("Xvfb"))
        GTEST_SKIP() << "Xvfb is not installed";
    const Case& c = GetParam();
    std::vector<Outcome> outcomes(kSeeds + 1);
    std::atomic<int> next{1};
    std::vector<std::thread> workers;
    for (int w = 0; w < kWorkers; w++)
        workers.emplace_back([&, w] {
            testsupport::VirtualDisplay server;
            if (!server.start(false))
                return;
            const std::string home = tempPath(std::string(c.name) + "_home" + std::to_string(w));
            for (int seed; (seed = next++) <= kSeeds;) {
                // The tail is short: the demo's loudest moments are in its notes.
                std::string arguments = "render '" + std::string(TESSARINE_PLUGIN_PATH) + "' '"
                    + TESSARINE_SOURCE_DIR + "/resources/demo/demo.mid' '" + home + "/out.wav' --tail 0.3 "
                    + c.option + " " + std::to_string(seed);
                if (c.onFactoryPreset)
                    arguments += " --program " + std::to_string(seed % kFactoryPrograms);
                Outcome& o = outcomes[seed];
                runTool(arguments, &o.output,
                        "", "DISPLAY=" + server.name() + " XDG_DATA_HOME='" + home + "/data' XDG_CONFIG_HOME='" + home
                            + "/config' ");
                o.chosen = o.output.find("setup menu: entry") != std::string::npos;
                const size_t at = o.output.find("peak:");
                if (at != std::string::npos)
                    o.peak = atof(o.output.c_str() + at + 5);
            }
            std::system(("rm -rf '" + home + "'").c_str());
        });
    for (std::thread& t : workers)
        t.join();

    int atFullScale = 0;
    for (int seed = 1; seed <= kSeeds; seed++) {
        const Outcome& o = outcomes[seed];
        ASSERT_TRUE(o.chosen) << "seed " << seed << ": " << o.output;
        ASSERT_TRUE(std::isfinite(o.peak)) << "seed " << seed << ": " << o.output;
        EXPECT_LT(o.peak, kSixDb) << "seed " << seed << " reaches +6 dBFS";
        atFullScale += o.peak >= 1.0;
    }
    EXPECT_LE(atFullScale, kSeeds / 100) << "programs at full scale on the demo";
}

INSTANTIATE_TEST_SUITE_P(SetupMenu, RandomPrograms,
                         ::testing::Values(Case{"random", "--random-program", false},
                                           Case{"deviated", "--deviate-program", true}),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

} // namespace
