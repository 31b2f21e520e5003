// The parameter hub: the one writer (_setParam) and reader (_getParam) of
// the live parameter block, its derived values, the two macros, the EQ
// curve, and the host's parameter entry points.
#include <cmath>
#include <cstring>

#include "CPlectrane.h"
#include "EditorHooks.h"
#include "LfoSync.h"
#include "OutputEqTargets.h"
#include "ParamTable.h"
#include "Wavetables.h"
#include "truncSat.h"
#include "UnitValue.h"

using namespace ParamIds;

namespace {

const float* const kLfoTables[5] = {g_sin_lfo, g_tri_lfo, g_sqr_lfo, g_ramp_up_lfo, g_ramp_do_lfo};

// The frequencies of the ten points of the EQ curve, in Hz.
const float kEqPlotFrequencies[CPlectrane::kEqPlotPoints] = {43, 84, 152, 296, 510, 1000, 2000, 4000, 8000, 14200};

bool isTuningId(int32_t id)
{
    return id >= ParamIds::kStringTuningFirst && id < ParamIds::kHornTuningFirst + ParamIds::kTuningCount;
}

float clampMacro(float g)
{
    if (g < 1e-10f)
        return 0.f;
    if (g > 1.f)
        return 1.f;
    return g;
}

class LiveParams : public ParamReader {
public:
    explicit LiveParams(CPlectrane& plug) : plug(plug) {}
    float value(int id) const override { return plug._getParam(id); }
    float hostValue(int index) const override { return plug.getParameter(index); }

private:
    CPlectrane& plug;
};

} // namespace


// Where each id's live value lives, or null for ids that have none.
static float* liveCell(Params& p, int32_t id)
{
    if (id < 0)
        return nullptr;
    if (id < ParamIds::kCellCount)
        return id == kLfosAsEnv ? &p.lfoModeValue : &p.cells[id];
    switch (id) {
    case kLowShelfGain: return &p.apEqLowGain;
    case kLowShelfFreq: return &p.apEqLowFreq;
    case kHighShelfGain: return &p.apEqHighGain;
    case kHighShelfFreq: return &p.apEqHighFreq;
    case kEqMainGain: return &p.apEqMainGain;
    case kEqBalance: return &p.apEqBalance;
    case kEqMode: return &p.apEqMode;
    case kOutputEqOn: return &p.apEqOn;
    case kGainMacro: return &p.gainMacro;
    case kXmModif: return &p.xmModif;
    default: return nullptr;
    }
}

float CPlectrane::_getParam(int32_t id)
{
    float* cell = liveCell(params, id);
    return cell ? *cell : 0.f;
}

void CPlectrane::renewPitchRatios(int32_t id)
{
    const float* c = params.cells;
    // Cents in 64 bits: values far outside 0..1 (preset files) cannot
    // overflow them.
    const int64_t t = truncToInt(200.f * c[kMasterPitch] - 100.f);
    bool horn = id == kHornCoarse || id == kHornFine || id == kMasterPitch;
    bool string = id == kStringCoarse || id == kStringFine || id == kMasterPitch;
    if (horn) {
        const int64_t cents =
            t + 100 * (int64_t)truncToInt(24.f * c[kHornCoarse] + 0.5f) + truncToInt(200.f * c[kHornFine] + 0.5f) - 1300;
        params.hornPitchRatio = (float)pow(2.0, (double)cents / 1200.0);
        params.hornPeriodRatio = 1.f / params.hornPitchRatio;
    }
    if (string) {
        const int64_t cents =
            t + 100 * (int64_t)truncToInt(24.f * c[kStringCoarse] + 0.5f) + truncToInt(200.f * c[kStringFine] + 0.5f) - 1300;
        params.stringPeriodRatio = 1.f / (float)pow(2.0, (double)cents / 1200.0);
    }
    if (id == kMasterPitch)
        params.masterPitchRatio = (float)pow(2.0, (double)t / 1200.0);
}

void CPlectrane::updateLfoSync(int lfo)
{
    const float sync = params.cells[lfo == 1 ? 2 : 5];
    const float rate = params.cells[lfo == 1 ? 0 : 3];
    int divisor = lfoSyncDivisor(truncToInt(sync * 5.f + 0.5f));
    const double tempo = params.hostTempo;
    if (divisor == 0 || !(tempo > 0.0) || !std::isfinite(tempo))
        return;
    int32_t multiple = truncToInt(rate * 11.f + 1.f + 0.5f);
    if (multiple < 1)
        multiple = 1;
    double increment = 256.0 / ((2.0 * getSampleRate() * 60.0 / tempo) / divisor * multiple);
    (lfo == 1 ? params.lfo1Increment : params.lfo2Increment) = (float)increment;
}

void CPlectrane::computeEqCurve()
{
    const OutputEqTargets t(params);
    for (int i = 0; i < 26; i++)
        eqPlotFilter.update(t.balanceDb, t.lowDb, t.lowHz, t.mainDb, t.highDb, t.highHz);
    for (int i = 0; i < kEqImpulseLength; i++)
        eqImpulse[i] = eqPlotFilter.process(i == 0 ? 1.f : 0.f);
    for (int k = 0; k < kEqPlotPoints; k++) {
        const float angle = 3.14159265358979f * kEqPlotFrequencies[k] / 82000.f;
        const double b = 2.0 * sin((double)angle);
        double c = 0.0, d = 0.0;
        for (int i = 0; i <= kEqImpulseLength; i++) {
            const double x = i < kEqImpulseLength ? eqImpulse[i] : 0.0;
            c = c - b * d + x;
            d = d + b * c;
        }
        eqPlotMagnitudes[k] = (float)sqrt(c * c + d * d - b * c * d) * 0.010416667f;
    }
}

void CPlectrane::_setParam(int32_t id, float v)
{
    // Every value of a parameter is held to 0..1 before it is stored. A
    // tuning id keeps its sign, which only tells whether a bar is being
    // dragged. Other ids (the editor's tags) store nothing and pass their
    // value on, a non-finite one as 0.
    if (isTuningId(id))
        v = std::copysign(unitValue(fabsf(v)), v);
    else if (id >= 0 && id <= ParamIds::kSubOsc)
        v = unitValue(v);
    else if (!std::isfinite(v))
        v = 0.f;
    EditorHooks* ed = editorHooks;

    // 1. The editor's control bound to the id follows.
    if (ed && id != ParamIds::kPresetMenuTag)
        ed->setParameter(id, v);

    // 2. Tuning tables: the magnitude is stored; a negative value (a bar
    // being dragged) does not redraw the view.
    if (isTuningId(id)) {
        const float magnitude = fabsf(v);
        params.cells[id] = magnitude;
        if (ed && !std::signbit(v)) {
            if (id < ParamIds::kHornTuningFirst)
                ed->set_string_tuner_dirty();
            else
                ed->set_horn_tuner_dirty();
        }
        currentProgram().values[id] = magnitude;
        hostValues[id] = magnitude;
        return;
    }

    // 3. Store the value and apply the id's own effect.
    if (float* cell = liveCell(params, id))
        *cell = v;
    switch (id) {
    case kLfo1Type:
    case kLfo2Type: {
        int32_t n = truncToInt(4.f * v + 0.5f);
        if (n >= 0 && n <= 4)
            (id == kLfo1Type ? params.lfoTable1 : params.lfoTable2) = kLfoTables[n];
        break;
    }
    case kLipsAm1:
    case kLipsAm2: {
        const float x = params.cells[kLipsMoreAm] >= 0.5f ? 36.f * v - 18.f : 0.4f * v - 0.2f;
        (id == kLipsAm1 ? params.am1Ratio : params.am2Ratio) = (float)pow(2.0, (double)x / 12.0);
        break;
    }
    case kStringCoarse:
    case kStringFine:
    case kHornCoarse:
    case kHornFine:
    case kMasterPitch:
        renewPitchRatios(id);
        break;
    case kHornBr:
        params.cells[kHornBr] = 2.f * params.cells[kLipsBr] > 1.2f ? 0.759f * v + 0.004f : v + 0.004f;
        break;
    case kFx1:
    case kFx2:
    case kFx3:
    case kFxOn:
        if (params.cells[kFxOn] > 0.5f) {
            const float room = params.cells[kFx1], damp = params.cells[kFx2], mix = params.cells[kFx3];
            reverb->setdamp(2.f - 2.f * damp);
            reverb->setroomsize(room);
            reverb->setwet(0.9f * mix);
            reverb->setdry(1.f - 0.9f * mix);
            reverb->setNotIdle();
        }
        break;
    case kPoly: {
        int32_t n = truncToInt(7.f * v + 0.5f);
        if (n >= 0 && n <= 7)
            polyLimit = 2 * (n + 1);
        break;
    }
    case kPbRange:
        params.bendRange = truncToInt(12.f * v + 0.5f);
        break;
    case kLfosAsEnv:
        params.lfoMode = lfoModeOf(v);
        break;
    case kHornPitchTrack: {
        static const float kFixedNotes[3] = {0.f, 72.f, 96.f};
        int32_t n = truncToInt(2.f * v + 0.5f);
        if (n >= 0 && n <= 2)
            params.hornFixedNote = kFixedNotes[n];
        break;
    }
    default:
        break;
    }

    // 4. LFO increments.
    if (id == kLfo1Rate || id == kLfo1Sync || id == kLfo2Rate || id == kLfo2Sync) {
        const int lfo = (id == kLfo1Rate || id == kLfo1Sync) ? 1 : 2;
        const float sync = params.cells[lfo == 1 ? 2 : 5];
        if (sync == 0.f) {
            const float r = params.cells[lfo == 1 ? 0 : 3];
            (lfo == 1 ? params.lfo1Increment : params.lfo2Increment) =
                (r * r * 20.99f + 0.01f) * 256.f / (2.f * getSampleRate());
        } else {
            updateLfoSync(lfo);
        }
    }

    // 5. The current program keeps the value as given; macros and the
    // sub-oscillator switch.
    if (id >= 0 && id < ParamIds::kHostCount) {
        currentProgram().values[id] = v;
        hostValues[id] = v;
    } else if (id == ParamIds::kGainMacro || id == ParamIds::kXmModif) {
        const bool gain = id == ParamIds::kGainMacro;
        const float sA = snapshot.values[gain ? 33 : 36];
        const float sB = snapshot.values[gain ? 43 : 46];
        float gA, gB;
        if (v <= 0.5f) {
            gA = 1.f + 2.f * v * (sA - 1.f);
            gB = 2.f * v * sB;
        } else {
            gA = 2.f * sA * (1.f - v);
            gB = 2.f * v * (1.f - sB) + 2.f * sB - 1.f;
        }
        gA = clampMacro(gA);
        gB = clampMacro(gB);
        if (gain) {
            _setParam(33, gA);
            _setParam(43, gB);
        } else {
            _setParam(46, gB);
            _setParam(36, gA);
        }
    } else if (id == ParamIds::kSubOsc) {
        params.subOscOn = truncToInt(v);
    }

    // 6. Queue the id for the editor's next redraw.
    if (ed && id != ParamIds::kPresetMenuTag)
        ed->setParamDirty(id);

    // 7.
    params.waveToNoise = params.cells[kWaveToNoise];

    // 8. A change of the legato switch forgets the held notes.
    if (id == ParamIds::kLegato && lastNoteStack[0] != -1)
        for (int64_t& n : lastNoteStack)
            n = -1;

    // 9. The EQ curve, only while its plot is on screen.
    if (id >= kLowShelfGain && id <= kEqBalance && !eqPlotHidden && ed && ed->isEditorOpen()) {
        computeEqCurve();
        if (editorHooks && editorHooks->isEditorOpen())
            editorHooks->set_magnitude_plot_dirty();
    }

    // 10. The LFO views follow their rate, shape and mode.
    if (ed && (id == kLfo1Rate || id == kLfo1Type || id == kLfo2Rate || id == kLfo2Type || id == kLfosAsEnv))
        ed->set_lfo_views_dirty();

    // 11. The live value of id 9 stays within 0.01 and 0.93.
    if (id == kPluckFloor) {
        if (params.cells[kPluckFloor] > 0.93f)
            params.cells[kPluckFloor] = 0.93f;
        else if (params.cells[kPluckFloor] < 0.01f)
            params.cells[kPluckFloor] = 0.01f;
    }
}

void CPlectrane::_setParamAutomated(int32_t id, float value)
{
    _setParam(id, value);
    if (id < 0 || id >= ParamIds::kHostCount)
        return;
    // The host is told the value as it was stored.
    const int32_t h = param_2_host_map[id];
    if (h <= 177 && audioMaster)
        audioMaster(&cEffect, audioMasterAutomate, h, 0, nullptr, hostValues[id]);
}

void CPlectrane::init()
{
    params.am1Ratio = params.am2Ratio = 0.f;
    params.lfo1Increment = params.lfo2Increment = 0.f;
    params.bendRange = 4;

    for (int32_t id = 0; id <= kWaveToNoise; id++)
        if (paramHasDefault(id))
            *liveCell(params, id) = paramDefault(id);
    params.gainMacro = params.xmModif = 0.5f;

    params.bendPeriodRatio = params.bendPitchRatio = 1.f;
    activeCount = 0;
    params.hornPitchRatio = params.hornPeriodRatio = params.stringPeriodRatio = 1.f;
    params.masterPitchRatio = 1.f;
    params.lfoMode = 0;
    params.subOscOn = 0;
    params.hostTempo = params.lastHostTempo = 120.f;
    params.hornFixedNote = 0.f;
    engineIdle = 1;

    for (int32_t id = ParamIds::kStringTuningFirst; id < ParamIds::kCellCount; id++)
        params.cells[id] = 0.5f;

    for (ProgramRecord& p : programs)
        for (MidiLink& link : p.links)
            link = {MidiLink::kNone, 0, 127};

    memset(programs[0].name, 0, sizeof(programs[0].name));
    strcpy(programs[0].name, "Default");
    isLoading = 1;

    limiter.setRelease(1000.f, getSampleRate());
    limiter.setDelay(4.f, getSampleRate());
    limiter.setThres(0.35f, 0.001f, 4.0f);
    limiter.flush();

    _setParam(ParamIds::kGainMacro, 0.5f);
    _setParam(ParamIds::kXmModif, 0.5f);

    params.apEqLowGain = params.apEqLowFreq = params.apEqHighGain = params.apEqHighFreq = 0.f;
    params.apEqMainGain = params.apEqBalance = params.apEqMode = params.apEqOn = 0.f;

    memset(eqImpulse, 0, sizeof(eqImpulse));
    memset(eqPlotMagnitudes, 0, sizeof(eqPlotMagnitudes));
    eqPlotHidden = 1;
    rateRatio = getSampleRate() / 44100.f;
}

// --- Host entry points: host indices outside 0..177 are ignored. ---

static bool validHostIndex(VstInt32 index)
{
    return index >= 0 && index < CPlectrane::kNumParams;
}

void CPlectrane::setParameter(VstInt32 index, float value)
{
    if (validHostIndex(index))
        _setParam(host_2_param_map[index], unitValue(value));
}

// The host reads back the value it set, not the live value some ids work
// out from it (id 37, id 9): a host that restores what it read changes
// nothing.
float CPlectrane::getParameter(VstInt32 index)
{
    return validHostIndex(index) ? hostValues[host_2_param_map[index]] : 0.f;
}

void CPlectrane::_getParamDisplay(int32_t id, char* text)
{
    paramDisplay(id, LiveParams(*this), text, kParamTextSize);
}

void CPlectrane::_getParamLabel(int32_t id, char* text)
{
    paramLabel(id, text, kParamTextSize);
}

void CPlectrane::_getParamName(int32_t id, char* text)
{
    paramName(id, text, kParamTextSize);
}

// Texts for the host are formatted locally and cut to what host buffers
// hold; an index outside the table gets the texts of an unknown id.
void CPlectrane::getParameterLabel(VstInt32 index, char* label)
{
    char local[kParamTextSize];
    _getParamLabel(validHostIndex(index) ? host_2_param_map[index] : -1, local);
    vst_strncpy(label, local, kParamTextCopyLen);
}

void CPlectrane::getParameterDisplay(VstInt32 index, char* text)
{
    char local[kParamTextSize];
    _getParamDisplay(validHostIndex(index) ? host_2_param_map[index] : -1, local);
    vst_strncpy(text, local, kParamTextCopyLen);
}

void CPlectrane::getParameterName(VstInt32 index, char* text)
{
    char local[kParamTextSize];
    _getParamName(validHostIndex(index) ? host_2_param_map[index] : -1, local);
    vst_strncpy(text, local, kParamTextCopyLen);
}
