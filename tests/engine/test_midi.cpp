// MIDI input: the queue, voice allocation and stealing, legato, links,
// controllers and pitch bend.
#include <climits>
#include <cmath>
#include <cstring>
#include <vector>

#include "EngineFixture.h"
#include "support/VstEventList.h"

namespace {

using EventList = VstEventList;

// Plays events the way a host does: processEvents only queues them, and the next processReplacing
// fires the handlers. Tests therefore render before they look at voices or parameters, except
// where the queue itself is checked. SetUp selects poly mode with 16 voices; tests that need
// legato or fewer voices change that themselves.
class Midi : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        plug->resume();
        plug->_setParam(88, 0.f); // poly
        plug->_setParam(58, 1.f); // 16 voices
    }
    // Sends the events and renders one block, so every handler fires.
    void play(EventList& list, int frames = 64)
    {
        plug->processEvents(list.events());
        render(frames);
    }
    void render(int frames)
    {
        std::vector<float> l(frames), r(frames);
        float* out[2] = {l.data(), r.data()};
        plug->processReplacing(nullptr, out, frames);
    }
    // Counts listed voices on this note whose get_state is still set. A released voice no longer
    // counts, and the legato voice is not in the list, so legato tests look at voices[0] instead.
    int sounding(int note)
    {
        int n = 0;
        for (int i = 0; i < plug->activeCount; i++)
            n += plug->activeVoices[i]->note == note && plug->activeVoices[i]->get_state();
        return n;
    }
};

} // namespace

TEST_F(Midi, QueueEntries)
{
    EventList list;
    list.add(3, 0x91, 60, 0);      // note-on with velocity 0: a note-off
    list.add(4, 0xA2, 61, 99);     // polyphonic pressure: the third byte
    list.add(5, 0xD3, 77, 0);      // channel pressure: the second byte
    list.add(6, 0xF8, 0, 0);       // realtime: nothing queued
    list.add(7, 0xB0, 0xFF, 0x80); // data bytes are 7-bit
    list.add(8, 0xC0, 5, 0, kVstSysExType);
    plug->processEvents(list.events());
    ASSERT_EQ(plug->queue.count, 4);
    EXPECT_EQ(plug->queue.entries[0].kind, kMidiNoteOff);
    EXPECT_EQ(plug->queue.entries[0].channel, 1);
    // Positions are stored as twice the frame offset: frame 3 becomes 6.
    EXPECT_EQ(plug->queue.entries[0].position, 6u);
    EXPECT_EQ(plug->queue.entries[1].kind, kMidiAftertouch);
    EXPECT_EQ(plug->queue.entries[1].data1, 99);
    EXPECT_EQ(plug->queue.entries[2].data1, 77);
    EXPECT_EQ(plug->queue.entries[3].data1, 0x7F);
    EXPECT_EQ(plug->queue.entries[3].data2, 0);

    EventList many;
    for (int i = 0; i < 300; i++)
        many.add(i % 64, 0xB0, 1, i & 0x7F);
    plug->processEvents(many.events());
    // The queue holds 256 entries; what comes after that is dropped.
    EXPECT_EQ(plug->queue.count, 256);
}

TEST_F(Midi, StealingAtThePolyphonyLimit)
{
    plug->_setParam(58, 1.f / 7.f); // 4 voices
    ASSERT_EQ(plug->polyLimit, 4);
    EventList list;
    for (int n = 0; n < 4; n++)
        list.add(n, 0x90, 60 + n, 100);
    play(list);
    ASSERT_EQ(plug->activeCount, 4);
    // Taken before the fifth note, because stealing may change the list.
    CVoice* first = plug->activeVoices[0];
    EventList fifth;
    fifth.add(0, 0x90, 70, 100);
    play(fifth);
    // The stolen voice is faded by a fast release rather than cut off, while the new note already
    // sounds.
    EXPECT_TRUE((first->flags & CVoice::kFastRelease));
    EXPECT_EQ(sounding(70), 1);
}

TEST_F(Midi, SameNoteTwiceSoundsTwiceAndOneNoteOffReleasesBoth)
{
    EventList list;
    list.add(0, 0x90, 60, 100);
    list.add(1, 0x90, 60, 100);
    play(list);
    EXPECT_EQ(sounding(60), 2);
    EventList off;
    off.add(0, 0x80, 60, 0);
    play(off);
    EXPECT_EQ(sounding(60), 0);
}

TEST_F(Midi, LegatoReturnsToTheHeldNote)
{
    plug->_setParam(88, 1.f);
    EventList list;
    list.add(0, 0x90, 60, 90);
    list.add(1, 0x90, 64, 100);
    play(list);
    EXPECT_EQ(plug->voices[0].note, 64);
    // Legato plays on voice 0 outside the active list, so the list stays empty and
    // legatoVoiceActive tells that it sounds.
    EXPECT_EQ(plug->activeCount, 0);
    EXPECT_EQ(plug->legatoVoiceActive, 1);
    EventList off;
    off.add(0, 0x80, 64, 0);
    play(off);
    // Note 60 is still held, so releasing 64 goes back to it with the voice still on; the voice is
    // released when the last held key goes up.
    EXPECT_EQ(plug->voices[0].note, 60);
    EXPECT_TRUE(plug->voices[0].get_state());
    EventList off2;
    off2.add(0, 0x80, 60, 0);
    play(off2);
    EXPECT_FALSE(plug->voices[0].get_state());
}

TEST_F(Midi, SwitchingToLegatoFreesListedPolyVoices)
{
    EventList list;
    list.add(0, 0x90, 60, 100);
    list.add(0, 0x90, 62, 100);
    play(list);
    CVoice* second = plug->activeVoices[1];
    plug->_setParam(88, 1.f);
    EventList legato;
    legato.add(0, 0x90, 67, 100);
    play(legato);
    EXPECT_TRUE((second->flags & CVoice::kFinished));
    // Back to poly: voice 0 sounded outside the list and is freed.
    plug->_setParam(88, 0.f);
    // No event is sent: rendering alone must notice the change of mode and free the legato voice.
    render(8);
    EXPECT_EQ(plug->legatoVoiceActive, 0);
    EXPECT_TRUE((plug->voices[0].flags & CVoice::kFinished));
}

TEST_F(Midi, ControllersAndLinks)
{
    // A link names a source and the source values that map to 0 and 1. With {7, 0, 127} controller
    // 7 at 127 sets parameter 10 to 1; with 127 and 0 swapped, velocity 127 sets parameter 11 to
    // 0.
    plug->currentProgram().links[10] = {7, 0, 127};
    plug->currentProgram().links[11] = {MidiLink::kVelocity, 127, 0};
    plug->currentProgram().links[12] = {MidiLink::kAftertouch, 0, 127};
    EventList list;
    list.add(0, 0xB0, 7, 127);
    // No link is set up here for controller 46, yet it moves parameter 180.
    list.add(0, 0xB0, 46, 127);
    list.add(0, 0x90, 60, 127);
    list.add(0, 0xD0, 0, 0);
    play(list);
    EXPECT_FLOAT_EQ(plug->_getParam(10), 1.f);
    EXPECT_FLOAT_EQ(plug->_getParam(180), 1.f);
    EXPECT_FLOAT_EQ(plug->_getParam(11), 0.f); // inverted range
    EXPECT_FLOAT_EQ(plug->_getParam(12), 0.f);

    EventList allOff;
    allOff.add(0, 0x90, 62, 100);
    allOff.add(1, 0xB0, 123, 0);
    play(allOff);
    EXPECT_EQ(sounding(60) + sounding(62), 0);
}

TEST_F(Midi, PitchBend)
{
    plug->_setParam(83, 2.f / 12.f); // two semitones
    const double r = pow(1.059463094359, 2.0);
    // The ratio is linear in the wheel, not in semitones: r is 1.12246, and 16383 is 8191 / 8192 =
    // 0.99988 of the way up, which gives 1.12245. The values 8183 and 8201 lie 9 steps from the
    // centre and must still give 1; without a dead zone 8201 would give 1.00013, outside the
    // tolerance.
    struct Case {
        int value;
        double pitch;
    } cases[] = {{8192, 1.0}, {8183, 1.0}, {8201, 1.0}, {0, 1.0 / r}, {16383, 1.0 + 0.99988 * (r - 1.0)}};
    for (const Case& c : cases) {
        EventList list;
        // The 14-bit value travels low seven bits first: 8192 is sent as 0 and 64.
        list.add(0, 0xE0, c.value & 0x7F, c.value >> 7);
        play(list, 8);
        EXPECT_NEAR(plug->params.bendPitchRatio, c.pitch, 1e-4) << c.value;
        EXPECT_NEAR(plug->params.bendPeriodRatio * plug->params.bendPitchRatio, 1.0, 1e-6);
    }
    plug->_setParam(83, 0.f);
    EventList full;
    full.add(0, 0xE0, 0x7F, 0x7F);
    play(full, 8);
    EXPECT_NEAR(plug->params.bendPitchRatio, 1.0, 1e-6);
}

TEST_F(Midi, LateAndEarlyEventsStillFire)
{
    // Out of order and beyond the block: every event fires in this block.
    EventList list;
    list.add(40, 0x90, 60, 100);
    list.add(10, 0x90, 62, 100);
    list.add(500, 0x90, 64, 100);
    play(list, 64);
    EXPECT_EQ(sounding(60) + sounding(62) + sounding(64), 3);
    // An event left in the queue would fire in a later block.
    EXPECT_EQ(plug->queue.count, 0);
}

TEST_F(Midi, EventsFarAheadOrBehindFireWhileTheLanesRender)
{
    // Eight sounding voices take the lane path; one event far ahead of the
    // block (or far behind it) must neither stall the render nor touch
    // memory outside the work buffers, and fires within the block.
    const int32_t deltas[] = {1 << 30, (1 << 30) + 1, INT32_MAX, -1, INT32_MIN};
    for (int32_t delta : deltas) {
        EventList chord;
        for (int i = 0; i < 8; i++)
            chord.add(0, 0x90, (uint8_t)(40 + 3 * i), 127);
        play(chord);
        EventList far;
        far.add(2, 0x90, 90, 127).add(delta, 0x90, 91, 127);
        play(far, 64);
        EXPECT_EQ(sounding(90), 1) << delta;
        EXPECT_EQ(sounding(91), 1) << delta;
        EXPECT_EQ(plug->queue.count, 0) << delta;
        EventList off;
        off.add(0, 0xB0, 123, 0);
        play(off);
    }
}

TEST_F(Midi, ProgramChangeAppliesStoredValues)
{
    plug->programs[3].values[10] = 0.77f;
    EventList list;
    // The status byte carries channel 5, and the program still changes.
    list.add(0, 0xC5, 3, 0);
    play(list, 8);
    EXPECT_EQ(plug->getCurrentProgram(), 3);
    EXPECT_FLOAT_EQ(plug->_getParam(10), 0.77f);
}

TEST_F(Midi, ResumeWhileNotesSoundListsEveryVoiceOnce)
{
    EventList list;
    list.add(0, 0x90, 60, 100);
    list.add(0, 0x90, 62, 100);
    play(list);
    ASSERT_EQ(plug->activeCount, 2);
    // Suspended with two voices still listed; if resume kept those entries, the next note would be
    // counted on top of them.
    plug->suspend();
    plug->resume(); // the voices are rated anew and free
    EXPECT_EQ(plug->activeCount, 0);
    EventList again;
    again.add(0, 0x90, 64, 100);
    play(again);
    ASSERT_EQ(plug->activeCount, 1);
    EXPECT_EQ(sounding(64), 1);
}

// Legato switched on while poly voices are listed renders only the first:
// when that one finishes there, it stays listed, and a poly note that takes
// it again must not list it a second time (it would render twice a tick).
TEST_F(Midi, AVoiceFinishedWhileLegatoRendersIsListedOnce)
{
    // A short release, so that the voice finishes within the 400 blocks allowed below.
    plug->_setParam(ParamIds::kEnvR, 0.05f);
    EventList notes;
    for (int note : {60, 62, 64})
        notes.add(0, 0x90, note, 100);
    play(notes);
    ASSERT_EQ(plug->activeCount, 3);
    EventList offs;
    for (int note : {60, 62, 64})
        offs.add(0, 0x80, note, 0);
    // One frame is enough to fire the note-offs and leaves the voices listed, still in their
    // release, when legato is switched on.
    play(offs, 1);
    plug->_setParam(ParamIds::kLegato, 1.f);
    CVoice* first = plug->activeVoices[0];
    for (int block = 0; block < 400 && !(first->flags & CVoice::kFinished); block++)
        render(64);
    // Without a finished voice that is still listed, the check for duplicates below would prove
    // nothing.
    ASSERT_TRUE(first->flags & CVoice::kFinished);
    plug->_setParam(ParamIds::kLegato, 0.f);
    EventList again;
    again.add(0, 0x90, 67, 100);
    play(again);
    // Compares each pair of slots once; j starts after i, so a slot is not compared with itself.
    for (int i = 0; i < plug->activeCount; i++)
        for (int j = i + 1; j < plug->activeCount; j++)
            EXPECT_NE(plug->activeVoices[i], plug->activeVoices[j]) << "slots " << i << " and " << j;
    EXPECT_EQ(sounding(67), 1);
}
