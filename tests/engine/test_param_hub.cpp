// The parameter hub: storage, side effects, derived values and macros.
#include <cmath>

#include "EngineFixture.h"
#include "Wavetables.h"

using ParamHub = EngineTest;

TEST_F(ParamHub, TuningStoresMagnitudeAndRedrawsOnlyForNonNegative)
{
    RecordingEditor ed;
    plug->setEditorHooks(&ed);
    // The write splits three ways: live value and program both keep 0.3, while the editor is
    // handed the signed -0.3. The minus sign asks for no tuner redraw.
    plug->_setParam(100, -0.3f);
    EXPECT_FLOAT_EQ(plug->_getParam(100), 0.3f);
    EXPECT_FLOAT_EQ(plug->currentProgram().values[100], 0.3f);
    ASSERT_EQ(ed.setParameters.size(), 1u);
    EXPECT_FLOAT_EQ(ed.setParameters[0].second, -0.3f);
    EXPECT_EQ(ed.stringTunerDirty, 0);
    EXPECT_TRUE(ed.dirtyIds.empty());

    plug->_setParam(100, 0.f); // exactly 0 redraws
    EXPECT_EQ(ed.stringTunerDirty, 1);
    // Ids 96 to 131 tune the strings and 133 to 168 the horns, so 140 dirties the other tuner
    // view.
    plug->_setParam(140, 0.7f);
    EXPECT_EQ(ed.hornTunerDirty, 1);
    // The fixture outlives ed, which is on this test's stack, so the pointer must be taken back
    // before the body ends.
    plug->setEditorHooks(nullptr);
}

TEST_F(ParamHub, DerivedValuesTable)
{
    struct Case {
        int id;
        float value;
        float expectLive;
    } cases[] = {
        {9, 1.0f, 0.93f},
        {9, 0.0f, 0.01f},
        {9, 0.5f, 0.5f},
    };
    // The live value of id 9 is derived, 1.0 becoming 0.93, while the program keeps the number as
    // written.
    for (const Case& c : cases) {
        plug->_setParam(c.id, c.value);
        EXPECT_FLOAT_EQ(plug->_getParam(c.id), c.expectLive) << c.id << " " << c.value;
        EXPECT_FLOAT_EQ(plug->currentProgram().values[c.id], c.value);
    }

    // Id 37 is derived with the help of 21, so 21 has to be set first: the same 1.0 gives 0.763
    // with 21 at 0.7 and 1.004 with 21 at 0.5. A derived live value can therefore pass 1.
    plug->_setParam(21, 0.7f);
    plug->_setParam(37, 1.0f);
    EXPECT_FLOAT_EQ(plug->_getParam(37), 0.763f);
    plug->_setParam(21, 0.5f);
    plug->_setParam(37, 1.0f);
    EXPECT_FLOAT_EQ(plug->_getParam(37), 1.004f);
    EXPECT_FLOAT_EQ(plug->currentProgram().values[37], 1.0f);

    // The limits fit two voices per step of round(v * 7), starting at two: 0.2 gives 1.4, step 1,
    // so 4 voices.
    const std::pair<float, int> polys[] = {{0.f, 2}, {0.5f, 10}, {1.f, 16}, {0.2f, 4}};
    for (auto [v, limit] : polys) {
        plug->_setParam(58, v);
        EXPECT_EQ(plug->polyLimit, limit) << v;
    }
    plug->_setParam(58, 5.f); // held to 1 like every value: 16 voices
    EXPECT_EQ(plug->polyLimit, 16);

    // The two upper notes fit 48 + 48 * v. At 0.2 the result is 0 and not 57.6, because low values
    // leave the horn tracking the keys.
    const std::pair<float, float> fixed[] = {{0.5f, 72.f}, {1.f, 96.f}, {0.2f, 0.f}};
    for (auto [v, note] : fixed) {
        plug->_setParam(94, v);
        EXPECT_EQ(plug->params.hornFixedNote, note) << v;
    }

    plug->_setParam(181, 0.99f);
    EXPECT_EQ(plug->params.subOscOn, 0);
    plug->_setParam(181, 1.0f);
    EXPECT_EQ(plug->params.subOscOn, 1);

    plug->_setParam(83, 1.f);
    EXPECT_EQ(plug->params.bendRange, 12);
    plug->_setParam(84, 0.6f);
    EXPECT_EQ(plug->params.lfoMode, 3);
    EXPECT_FLOAT_EQ(plug->_getParam(84), 0.6f);

    plug->_setParam(1, 0.5f);
    EXPECT_EQ(plug->params.lfoTable1, g_sqr_lfo);
    plug->_setParam(4, 1.f);
    EXPECT_EQ(plug->params.lfoTable2, g_ramp_do_lfo);
    plug->_setParam(4, 3.f); // n = 12: unchanged
    EXPECT_EQ(plug->params.lfoTable2, g_ramp_do_lfo);
}

TEST_F(ParamHub, PitchRatios)
{
    // The five tuning values are centred first, so that each ratio starts at exactly 1 and the
    // later change comes from id 82 alone.
    plug->_setParam(28, 0.5f);
    plug->_setParam(29, 0.5f);
    plug->_setParam(39, 0.5f);
    plug->_setParam(40, 0.5f);
    plug->_setParam(82, 0.5f);
    EXPECT_FLOAT_EQ(plug->params.hornPitchRatio, 1.f);
    EXPECT_FLOAT_EQ(plug->params.stringPeriodRatio, 1.f);
    EXPECT_FLOAT_EQ(plug->params.masterPitchRatio, 1.f);

    plug->_setParam(82, 0.f); // t = -100 cents
    // A semitone down is about 0.9439 in pitch and 1.0595 in period; the period ratios must stay
    // the reciprocal of the pitch ratios.
    const float down = (float)pow(2.0, -100.0 / 1200.0);
    EXPECT_FLOAT_EQ(plug->params.hornPitchRatio, down);
    EXPECT_FLOAT_EQ(plug->params.hornPeriodRatio, 1.f / down);
    EXPECT_FLOAT_EQ(plug->params.stringPeriodRatio, 1.f / down);
    EXPECT_FLOAT_EQ(plug->params.masterPitchRatio, down);

    // Id 90 selects the detune range, so it is written before 17 and 18. At the top of the wide
    // range the ratio is 2^1.5, about 2.83.
    plug->_setParam(90, 1.f);
    plug->_setParam(17, 1.f); // wide range: +18 semitones
    EXPECT_FLOAT_EQ(plug->params.am1Ratio, (float)pow(2.0, 18.0 / 12.0));
    plug->_setParam(90, 0.f);
    plug->_setParam(18, 0.f); // narrow range: -0.2 semitones
    EXPECT_FLOAT_EQ(plug->params.am2Ratio, (float)pow(2.0, (double)(0.4f * 0.f - 0.2f) / 12.0));
}

TEST_F(ParamHub, LfoIncrements)
{
    plug->_setParam(0, 0.5f);
    plug->_setParam(2, 0.f);
    // 0.5 squared * 20.99 + 0.01 is 5.2575 Hz, the same rate that the value text rounds to 5.26.
    const float free = (0.5f * 0.5f * 20.99f + 0.01f) * 256.f / (2.f * 44100.f);
    EXPECT_FLOAT_EQ(plug->params.lfo1Increment, free);
    plug->_setParam(2, 0.05f); // sync index 0: unchanged
    EXPECT_FLOAT_EQ(plug->params.lfo1Increment, free);
    // The rate goes to 0 before sync is switched on, because under sync the same parameter is read
    // as the multiple.
    plug->_setParam(0, 0.f);
    plug->_setParam(2, 0.2f); // divisor 2, multiple 1, 120 bpm
    EXPECT_FLOAT_EQ(plug->params.lfo1Increment, (float)(256.0 / ((2.0 * 44100 * 60 / 120) / 2 * 1)));
    plug->_setParam(0, -1.f); // a multiple below 1 counts as 1: never a backward LFO
    EXPECT_FLOAT_EQ(plug->params.lfo1Increment, (float)(256.0 / ((2.0 * 44100 * 60 / 120) / 2 * 1)));
}

TEST_F(ParamHub, Macros)
{
    // The macros scale from the snapshot and not from the live targets. That is why 0.75 gives 0.4
    // even straight after 1.0 has driven the live value to 0.
    plug->snapshot.values[33] = 0.8f;
    plug->snapshot.values[43] = 0.6f;
    plug->snapshot.values[36] = 0.8f;
    plug->snapshot.values[46] = 0.6f;
    // At 0.5 both targets equal the snapshot. Above it a falls towards 0 and b rises towards 1:
    // 0.75 is halfway, so 0.8 becomes 0.4 and 0.6 becomes 0.8.
    struct Case {
        float v, a, b;
    } cases[] = {{0.5f, 0.8f, 0.6f}, {0.f, 1.f, 0.f}, {1.f, 0.f, 1.f}, {0.75f, 0.4f, 0.8f}};
    for (const Case& c : cases) {
        plug->_setParam(179, c.v);
        EXPECT_NEAR(plug->_getParam(33), c.a, 1e-6) << c.v;
        EXPECT_NEAR(plug->_getParam(43), c.b, 1e-6) << c.v;
        EXPECT_FLOAT_EQ(plug->_getParam(179), c.v);
        plug->_setParam(180, c.v);
        EXPECT_NEAR(plug->_getParam(36), c.a, 1e-6) << c.v;
        EXPECT_NEAR(plug->_getParam(46), c.b, 1e-6) << c.v;
    }
}

TEST_F(ParamHub, InternalIdsAndBadValues)
{
    RecordingEditor ed;
    plug->setEditorHooks(&ed);
    plug->_setParam(95, 0.4f);
    // Setting 95 also reaches the editor, so the record is cleared to leave just what 182 causes.
    ed.clear();
    plug->_setParam(182, 0.9f);
    EXPECT_TRUE(ed.setParameters.empty());
    EXPECT_TRUE(ed.dirtyIds.empty());
    EXPECT_FLOAT_EQ(plug->params.waveToNoise, 0.4f);
    for (int id : {178, 181, 182, 183, -1, 100000})
        EXPECT_EQ(plug->_getParam(id), 0.f) << id;

    // A value that is not a finite number becomes 0; one beyond 0..1 is
    // held at the nearer end, in the live value and in the program.
    const std::pair<float, float> held[] = {{NAN, 0.f}, {INFINITY, 0.f}, {-INFINITY, 0.f},
                                            {-0.5f, 0.f}, {1000.f, 1.f}, {0.25f, 0.25f}};
    for (auto [value, stored] : held) {
        // Starting from 0.5 shows up a write that was ignored, since 0.5 is not among the expected
        // results. Infinity ends at 0, not 1: the finite test comes before the range limit.
        plug->_setParam(10, 0.5f);
        plug->_setParam(10, value);
        EXPECT_FLOAT_EQ(plug->_getParam(10), stored) << value;
        EXPECT_FLOAT_EQ(plug->currentProgram().values[10], stored) << value;
    }
    plug->setEditorHooks(nullptr);
}

TEST_F(ParamHub, LegatoChangeEmptiesHeldNotes)
{
    plug->lastNoteStack[0] = 60;
    plug->lastNoteStack[1] = 64;
    // The same value is written back, so the write itself empties the stack, even without a change
    // of mode.
    plug->_setParam(88, plug->_getParam(88));
    for (int64_t n : plug->lastNoteStack)
        EXPECT_EQ(n, -1);
}

TEST_F(ParamHub, EqCurveOnlyWhileThePlotIsShown)
{
    RecordingEditor ed;
    plug->setEditorHooks(&ed);
    plug->_setParam(170, 1.f);
    EXPECT_EQ(ed.plotDirty, 0);
    EXPECT_EQ(plug->eqPlotMagnitudes[0], 0.f);

    ed.open = true;
    plug->eqPlotHidden = 0;
    // This repeats the value written above, so the redraw depends on the plot being shown and not
    // on the value changing.
    plug->_setParam(170, 1.f); // low shelf +12 dB
    EXPECT_EQ(ed.plotDirty, 1);
    for (float m : plug->eqPlotMagnitudes)
        EXPECT_TRUE(std::isfinite(m) && m > 0.f);
    EXPECT_GT(plug->eqPlotMagnitudes[0], plug->eqPlotMagnitudes[9]);
    plug->setEditorHooks(nullptr);
}

TEST_F(ParamHub, LfoViewsRedrawForTheirIds)
{
    RecordingEditor ed;
    plug->setEditorHooks(&ed);
    for (int id : {0, 1, 3, 4, 84})
        plug->_setParam(id, 0.3f);
    // Sync is the sixth write but adds no redraw, hence the count of 5.
    plug->_setParam(2, 0.3f);
    EXPECT_EQ(ed.lfoViewsDirty, 5);
    plug->setEditorHooks(nullptr);
}

TEST_F(ParamHub, RatesThatAreNotPositiveKeepTheCurrentRate)
{
    // The LFO increment divides by the rate, so accepting 0 would make it infinite.
    for (float bad : {0.f, -44100.f, NAN, INFINITY}) {
        plug->setSampleRate(bad);
        EXPECT_EQ(plug->getSampleRate(), 44100.f) << bad;
        EXPECT_TRUE(std::isfinite(plug->params.lfo1Increment)) << bad;
    }
    plug->setBlockSize(100000000); // a bogus size: the buffers stay bounded
    EXPECT_LE(plug->workBufferFrames, 65536);
    // The host's size is reported back unchanged, so loops over the work buffers must go by
    // workBufferFrames and not by getBlockSize().
    EXPECT_EQ(plug->getBlockSize(), 100000000);
}
