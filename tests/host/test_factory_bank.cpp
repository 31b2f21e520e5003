// The factory bank through the plug-in binary: a fresh home gets the
// factory presets in name order, program 0 sounds with no settings at all,
// and a preset file goes into the plug-in and comes back out unchanged.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "HostFixture.h"
#include "RunTool.h"

namespace {

namespace fs = std::filesystem;

const fs::path kFactory = fs::path(TESSARINE_SOURCE_DIR) / "resources/factory/Presets/Tessarine";

// The directory iterator gives no guaranteed order, so the names are sorted here to make index k
// comparable with program k.
std::vector<std::string> factoryNames()
{
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(kFactory))
        if (e.path().extension() == ".xml")
            names.push_back(e.path().stem().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Binary mode keeps each byte as stored, which the round-trip comparison depends on.
std::string bytesOf(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

using FactoryBank = HostTest;

TEST_F(FactoryBank, FillsTheBankInNameOrder)
{
    const std::vector<std::string> names = factoryNames();
    // An empty or thinned-out folder would let the loop below pass while checking little, so a
    // minimum count comes first.
    ASSERT_GE(names.size(), 32u);
    for (size_t k = 0; k < names.size(); k++) {
        std::string name;
        ASSERT_TRUE(host->programNameIndexed((int32_t)k, &name));
        EXPECT_EQ(name, names[k]) << k;
    }
    std::string after;
    // The slot just after the last factory preset must exist and have an empty name, which shows
    // that the bank holds nothing beyond the folder's presets there.
    ASSERT_TRUE(host->programNameIndexed((int32_t)names.size(), &after));
    EXPECT_EQ(after, "");
    EXPECT_EQ(host->getProgram(), 0);
    EXPECT_EQ(host->programName(), names[0]);
}

TEST_F(FactoryBank, ProgramZeroSoundsWithNoSettings)
{
    std::vector<float> left(512), right(512);
    float* outputs[2] = {left.data(), right.data()};
    double energy = 0.0;
    float peak = 0.f;
    // The 100 blocks of 512 frames last about 1.16 s at 44100 Hz. The chord starts with block 0
    // and is released at block 60, after about 0.70 s, so the measures include its release.
    for (int block = 0; block < 100; block++) {
        if (block == 0)
            host->sendMidi({{0, {0x90, 60, 100}}, {0, {0x90, 64, 100}}, {0, {0x90, 67, 100}}});
        if (block == 60)
            host->sendMidi({{0, {0x80, 60, 0}}, {0, {0x80, 64, 0}}, {0, {0x80, 67, 0}}});
        host->process(outputs, 512);
        for (int i = 0; i < 512; i++) {
            energy += (double)left[i] * left[i] + (double)right[i] * right[i];
            peak = std::max({peak, std::fabs(left[i]), std::fabs(right[i])});
        }
    }
    // The divisor counts the samples of both channels: 2 * 100 * 512 = 102400.
    const double rms = std::sqrt(energy / (2.0 * 100 * 512));
    EXPECT_GT(rms, 0.01) << "a chord on program 0 is silent";
    EXPECT_LT(peak, 0.95f);
}

// The host hands a factory preset to the plug-in as its program, takes the
// program back and writes it: the same bytes as the file it read.
TEST(FactoryBankTool, PresetRoundTripThroughThePlugin)
{
    // The trailing slash makes the process-specific path a folder prefix, so file names can be
    // appended directly.
    const std::string folder = tempPath("roundtrip/");
    fs::create_directories(folder);
    for (const std::string& name : factoryNames()) {
        const std::string file = (kFactory / (name + ".xml")).string();
        const std::string copy = folder + name + ".xml";
        std::string out;
        // The file paths are quoted for the shell because preset names may contain spaces. The
        // assertion stops at the first preset the tool fails on, before a copy that may not exist
        // is compared.
        ASSERT_EQ(runTool("save-preset " TESSARINE_PLUGIN_PATH " '" + copy + "' --program 500 --preset '" + file + "'",
                          &out),
                  0)
            << out;
        EXPECT_EQ(bytesOf(copy), bytesOf(file)) << name;
    }
    fs::remove_all(folder);
}

TEST(FactoryBankTool, RefusesBrokenPresets)
{
    const std::string broken = tempPath("broken.xml");
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before the tool reads it.
    std::ofstream(broken) << "<SETTINGS><PRESET name=\"B\"><SET value=\"1/0\"/></PRESET></SETTINGS>";
    const std::string wav = tempPath("broken.wav");
    // Each case pairs a command with a fragment its output must contain: the bad value itself, a
    // file error, or the name limit. The last case gives no preset, and its file name alone is far
    // over 22 characters.
    struct Case {
        std::string arguments;
        const char* message;
    } cases[] = {
        {"render " TESSARINE_PLUGIN_PATH " " TESSARINE_SOURCE_DIR "/resources/demo/demo.mid '" + wav + "' --preset '" + broken + "'", "1/0"},
        {"save-preset " TESSARINE_PLUGIN_PATH " '" + tempPath("missing.xml") + "' --preset /nonexistent.xml",
         "File error"},
        {"save-preset " TESSARINE_PLUGIN_PATH " '" + tempPath("A name far too long for a preset.xml") + "'",
         "longer than 22"},
    };
    for (const Case& c : cases) {
        std::string out;
        // The code must be exactly 1: runTool returns -1 when the shell does not exit normally, so
        // such an end does not count as a refusal.
        EXPECT_EQ(runTool(c.arguments, &out), 1) << c.arguments;
        EXPECT_NE(out.find(c.message), std::string::npos) << out;
    }
    std::remove(broken.c_str());
}

} // namespace
