// The program bank and the state chunks, through the plug-in binary.
#include <cstring>
#include <vector>

#include "HostFixture.h"

namespace {

// A record is 178 floats (712 bytes), a 32-byte name at 712 and three 32-bit integers per id from
// 744: 744 + 12 * 178 = 2880. The old record holds 170 floats and the name at 680, which makes 712
// bytes in all.
constexpr size_t kRecord = 2880;
constexpr size_t kBank = kRecord * 512;
constexpr size_t kOldRecord = 712;

void putFloat(std::vector<uint8_t>& bytes, size_t offset, float v)
{
    // Copied with memcpy, since bytes in a vector may not be read or written through a float
    // pointer. The caller keeps offset + 4 within the vector.
    memcpy(&bytes[offset], &v, 4);
}

float getFloat(const std::vector<uint8_t>& bytes, size_t offset)
{
    float v;
    memcpy(&v, &bytes[offset], 4);
    return v;
}

int32_t getInt(const std::vector<uint8_t>& bytes, size_t offset)
{
    int32_t v;
    memcpy(&v, &bytes[offset], 4);
    return v;
}

// A program record with every value at v, a name and every link on cc 7.
std::vector<uint8_t> makeRecord(float v, const char* name)
{
    std::vector<uint8_t> r(kRecord, 0);
    for (int id = 0; id < 178; id++)
        putFloat(r, 4 * id, v);
    // At most 31 characters are copied into the zeroed record, so byte 743 stays 0 and ends even
    // the longest name.
    strncpy((char*)&r[712], name, 31);
    for (int id = 0; id < 178; id++) {
        int32_t link[3] = {7, 10, 100};
        memcpy(&r[744 + 12 * id], link, 12);
    }
    return r;
}

} // namespace

using Programs = HostTest;

TEST_F(Programs, NamesAreCutTo23Characters)
{
    // Thirty characters go in and 23 come out, the same from the current program and from the
    // indexed query, so the cut is made in what is stored.
    host->setProgramName("abcdefghijklmnopqrstuvwxyz0123");
    EXPECT_EQ(host->programName(), "abcdefghijklmnopqrstuvw");
    std::string name;
    EXPECT_TRUE(host->programNameIndexed(0, &name));
    EXPECT_EQ(name, "abcdefghijklmnopqrstuvw");
    EXPECT_TRUE(host->programNameIndexed(511, &name));
    EXPECT_FALSE(host->programNameIndexed(512, &name));
    EXPECT_FALSE(host->programNameIndexed(-1, &name));
}

TEST_F(Programs, ProgramChunkRoundTrip)
{
    std::vector<uint8_t> record = makeRecord(0.25f, "Round Trip");
    // The second argument picks the kind of chunk, true for one program and false for the bank.
    // The result is 1 when the chunk is taken and 0 when it is refused.
    ASSERT_EQ(host->setChunk(record, true), 1);
    EXPECT_EQ(host->programName(), "Round Trip");
    EXPECT_FLOAT_EQ(host->getParameter(10), 0.25f);
    std::vector<uint8_t> back = host->getChunk(true);
    ASSERT_EQ(back.size(), kRecord);
    // The live values follow the record; the stored record keeps what the
    // chunk held, except the values the macros recompute from it.
    EXPECT_EQ(memcmp(back.data() + 712, record.data() + 712, kRecord - 712), 0);
    EXPECT_FLOAT_EQ(getFloat(back, 4 * 10), 0.25f);

    // A second round trip gives back the same bytes.
    ASSERT_EQ(host->setChunk(back, true), 1);
    // The whole record can be compared now, because the values fed in were already recomputed by
    // the first trip.
    EXPECT_EQ(host->getChunk(true), back);
}

TEST_F(Programs, BankChunkRoundTripSelectsProgramZero)
{
    std::vector<uint8_t> bank(kBank, 0);
    for (int p = 0; p < 512; p++) {
        // Each program gets its own value, p / 1024, which a float holds exactly: program 300 has
        // 0.29296875. A record that lands in the wrong slot therefore shows in the comparison
        // below.
        std::vector<uint8_t> r = makeRecord(p / 1024.f, ("P" + std::to_string(p)).c_str());
        memcpy(&bank[p * kRecord], r.data(), kRecord);
    }
    // Starting from program 5 makes the 0 read afterwards proof that the bank chunk moved the
    // selection.
    host->setProgram(5);
    ASSERT_EQ(host->setChunk(bank, false), 1);
    EXPECT_EQ(host->getProgram(), 0);
    std::string name;
    host->programNameIndexed(300, &name);
    EXPECT_EQ(name, "P300");
    std::vector<uint8_t> back = host->getChunk(false);
    ASSERT_EQ(back.size(), kBank);
    // Record 0 is left out: program 0 is selected and applied at the end of the load, so its
    // stored values may be recomputed.
    EXPECT_EQ(memcmp(back.data() + kRecord, bank.data() + kRecord, kBank - kRecord), 0);

    // Under the host that restores its own program, none is selected.
    host->setProgram(3);
    host->setProductString("Tracktion");
    ASSERT_EQ(host->setChunk(bank, false), 1);
    EXPECT_EQ(host->getProgram(), 3);
}

TEST_F(Programs, OldProgramChunkConverts)
{
    std::vector<uint8_t> old(kOldRecord, 0);
    for (int i = 0; i < 170; i++)
        putFloat(old, 4 * i, 0.5f);
    // The text has 31 characters and its terminator fills the last of the 32 name bytes, exactly
    // up to the end of the old record. It comes back cut to 23 characters.
    strcpy((char*)&old[680], "An old program with a long name");
    ASSERT_EQ(host->setChunk(old, true), 1);
    std::vector<uint8_t> r = host->getChunk(true);
    EXPECT_EQ(host->programName(), "An old program with a l");
    // All old values are 0.5, so a 0.5 here means the id took a value from the old record. Ids 87,
    // 93 and 169 come back as 0 although the old slots with those numbers held 0.5: the conversion
    // is not a plain copy.
    EXPECT_FLOAT_EQ(getFloat(r, 4 * 10), 0.5f);
    EXPECT_FLOAT_EQ(getFloat(r, 4 * 168), 0.5f);
    for (int id : {87, 93, 169, 170, 177})
        EXPECT_EQ(getFloat(r, 4 * id), 0.f) << id;
    for (int id = 0; id < 178; id++) {
        EXPECT_EQ(getInt(r, 744 + 12 * id), -1) << id; // no link
        EXPECT_EQ(getInt(r, 748 + 12 * id), 0);
        EXPECT_EQ(getInt(r, 752 + 12 * id), 127);
    }
}

TEST_F(Programs, OldBankFillsTheFirst128)
{
    std::vector<uint8_t> old(kOldRecord * 128, 0);
    for (int p = 0; p < 128; p++)
        snprintf((char*)&old[p * kOldRecord + 680], 32, "Old %d", p);
    ASSERT_EQ(host->setChunk(old, false), 1);
    std::string name;
    host->programNameIndexed(127, &name);
    EXPECT_EQ(name, "Old 127");
    // The string still holds "Old 127" here, so the empty result has to come from the call itself.
    host->programNameIndexed(128, &name);
    EXPECT_EQ(name, "");
}

TEST_F(Programs, RefusedChunksChangeNothing)
{
    // The snapshots are taken from a known, named program, so a refused chunk that wrote even part
    // of its 0xAB bytes would differ from them.
    ASSERT_EQ(host->setChunk(makeRecord(0.3f, "Keep"), true), 1);
    const std::vector<uint8_t> program = host->getChunk(true);
    const std::vector<uint8_t> bank = host->getChunk(false);
    // The sizes lie one byte around the valid ones (713 after 712, 2879 and 2881 around 2880), far
    // beyond them, and at zero.
    const size_t sizes[] = {kRecord + 1, 713, 2879, 100000, 0};
    for (size_t size : sizes) {
        EXPECT_EQ(host->setChunk(std::vector<uint8_t>(size, 0xAB), true), 0) << size;
        EXPECT_EQ(host->getChunk(true), program) << size;
    }
    for (size_t size : {kBank + 1, size_t(1000), size_t(kOldRecord * 128 + 4)}) {
        EXPECT_EQ(host->setChunk(std::vector<uint8_t>(size, 0xAB), false), 0) << size;
        EXPECT_EQ(host->getChunk(false), bank) << size;
    }
    // Sizes that would be valid, but with a null pointer; then a negative size. They go through
    // dispatch directly, as setChunk takes its bytes from a vector.
    EXPECT_EQ(host->dispatch(effSetChunk, 1, (VstIntPtr)kRecord, nullptr), 0);
    EXPECT_EQ(host->dispatch(effSetChunk, 0, (VstIntPtr)kBank, nullptr), 0);
    EXPECT_EQ(host->dispatch(effSetChunk, 1, -5, nullptr), 0);
    EXPECT_EQ(host->getChunk(false), bank);
}

TEST_F(Programs, SelectionOutOfRangeAndEmpty)
{
    // A value set by hand shows whether a selection applied a program: it must still read 0.6 at
    // the end.
    host->setParameter(10, 0.6f);
    host->dispatch(effSetProgram, 0, 600);
    host->dispatch(effSetProgram, 0, -1);
    EXPECT_EQ(host->getProgram(), 0);
    host->dispatch(effSetProgram, 0, 507); // empty, past the factory bank: selected, nothing applied
    EXPECT_EQ(host->getProgram(), 507);
    EXPECT_FLOAT_EQ(host->getParameter(10), 0.6f);
}

TEST_F(Programs, PatchChunkInfo)
{
    VstPatchChunkInfo info{};
    EXPECT_EQ(host->dispatch(effBeginLoadBank, 0, 0, &info), 1);
    EXPECT_EQ(info.pluginUniqueID, 0x4C54726D);
    EXPECT_EQ(info.pluginVersion, 2012);
    EXPECT_EQ(info.numElements, 512);
    // The same structure is passed again, so the new version and count must overwrite those of the
    // bank call: 178 values here, 512 programs there.
    EXPECT_EQ(host->dispatch(effBeginLoadProgram, 0, 0, &info), 1);
    EXPECT_EQ(info.pluginVersion, 2014);
    EXPECT_EQ(info.numElements, 178);
}

// A project saved on a program without a name gets its sound back: a chunk
// is the saved state and is applied whatever the name of the program
// selected at its end (program chunk: the current one; bank: program 0).
TEST(ProgramChunks, RestoreTheValuesOfAnUnnamedProgram)
{
    const struct {
        const char* name;
        bool isPreset;
        int32_t program;
    } cases[] = {{"program chunk", true, 3}, {"bank chunk", false, 0}};
    for (const auto& c : cases) {
        auto saved = openPlugin();
        ASSERT_TRUE(saved);
        saved->setProgram(c.program);
        saved->setProgramName("");
        // Steps of 37 modulo 100 give neighbouring ids different values within 0..0.99: ids 1, 2
        // and 3 get 0.37, 0.74 and 0.11. A shift by one id would show.
        for (int id = 0; id < 178; id++)
            saved->setParameter(id, (float)((id * 37) % 100) / 100.f);
        const std::vector<uint8_t> chunk = saved->getChunk(c.isPreset);

        auto restored = openPlugin();
        ASSERT_TRUE(restored);
        // The fresh instance selects the same program before the load, so the program chunk goes
        // into the slot it was saved from.
        restored->setProgram(c.program);
        ASSERT_EQ(restored->setChunk(chunk, c.isPreset), 1) << c.name;
        EXPECT_EQ(restored->getProgram(), c.program) << c.name;
        for (int id = 0; id < 178; id++)
            EXPECT_FLOAT_EQ(restored->getParameter(id), saved->getParameter(id)) << c.name << " id " << id;
    }
}
