// MIDI input: the per-block queue and the six handlers it calls at their
// positions (notes with voice allocation and legato, controllers with
// their links, pitch bend, program change, aftertouch).
#include <cmath>

#include "CPlectrane.h"
#include "EditorHooks.h"

namespace {

// A null handler marks a message that gets no queue entry; processEvents tests for it before it
// takes a slot.
struct StatusRoute {
    uint8_t kind;
    MidiHandler handler;
};

// Routes by the high nibble of the status byte; 0x90 with velocity 0 is a
// note-off. Entries with a null handler queue nothing.
StatusRoute routeFor(uint8_t status, uint8_t velocity)
{
    // The mask drops the channel, so 0x93 routes like 0x90. System messages (0xF0 and up) fall to
    // the default.
    switch (status & 0xF0) {
    case 0x90:
        return velocity ? StatusRoute{kMidiNoteOn, &CPlectrane::on_note_on}
                        : StatusRoute{kMidiNoteOff, &CPlectrane::on_note_off};
    case 0x80: return {kMidiNoteOff, &CPlectrane::on_note_off};
    case 0xB0: return {kMidiController, &CPlectrane::on_control_change};
    case 0xE0: return {kMidiPitchBend, &CPlectrane::on_pitch_bend};
    case 0xC0: return {kMidiProgramChange, &CPlectrane::on_program_change};
    // Both pressure messages share one handler, although 0xD0 carries its value in the first data
    // byte and 0xA0 in the second, after the note. processEvents evens this out when it fills
    // data1.
    case 0xD0:
    case 0xA0: return {kMidiAftertouch, &CPlectrane::on_aftertouch};
    default: return {0, nullptr};
    }
}

} // namespace

VstInt32 CPlectrane::processEvents(VstEvents* events)
{
    // Each call starts the list anew, so the queue holds the events of the latest call alone.
    queue.clear();
    if (!events)
        return 1;
    for (VstInt32 i = 0; i < events->numEvents; i++) {
        const VstEvent* event = events->events[i];
        // The cast below is valid for MIDI events only; other event types have another layout.
        if (!event || event->type != kVstMidiType)
            continue;
        const VstMidiEvent* midi = (const VstMidiEvent*)event;
        const uint8_t status = (uint8_t)midi->midiData[0];
        // Data bytes are 7-bit: a stray high bit never makes a negative
        // note, controller or program number.
        const uint8_t d1 = (uint8_t)midi->midiData[1] & 0x7F;
        const uint8_t d2 = (uint8_t)midi->midiData[2] & 0x7F;
        // The velocity is tested after masking: a raw 0x80 becomes 0 and makes a 0x90 message a
        // note-off.
        StatusRoute route = routeFor(status, d2);
        // Events beyond the capacity are dropped, but the editor's watcher below still sees them,
        // with their data bytes unmasked.
        if (route.handler && queue.count < MidiEventQueue::kCapacity) {
            QueuedMidiEvent& e = queue.entries[queue.count++];
            // process2X compares this position with ticks at twice the host rate and reads entries
            // strictly in queue order, so a late entry holds back those behind it.
            e.position = queuePosition(midi->deltaFrames);
            e.kind = route.kind;
            e.channel = status & 0x0F;
            e.data1 = (status & 0xF0) == 0xA0 ? d2 : d1;
            e.data2 = (status & 0xF0) == 0xA0 ? 0 : d2;
            e.handler = route.handler;
        }
        if (editorHooks)
            editorHooks->midi_watcher(status, (uint8_t)midi->midiData[1], (uint8_t)midi->midiData[2]);
    }
    return 1;
}

void CPlectrane::applyLink(const MidiLink& link, int32_t id, int value)
{
    const float lo = link.min / 127.f;
    const float hi = link.max / 127.f;
    _setParam(id, lo + (hi - lo) * (value / 127.f));
}

void CPlectrane::on_note_on(char /*channel*/, char note, char velocity)
{
    engineIdle = 0;
    reverb->setNotIdle();
    // With every list place taken the note is dropped before it reaches the note stack, which also
    // keeps the append further down inside activeVoices.
    if (activeCount >= kNumVoices)
        return;

    // The newest note sits at index 0 and -1 marks an empty place. Going from the top down, each
    // entry is copied before it is overwritten: 64, 60 becomes 67, 64, 60 when 67 is played. A
    // note at index 127 falls off.
    for (int i = 126; i >= 0; i--)
        if (lastNoteStack[i] != -1)
            lastNoteStack[i + 1] = lastNoteStack[i];
    lastNoteStack[0] = (uint8_t)note;

    if (legatoOn(*this)) {
        // Poly voices still listed are dropped from the list: they end, so
        // they are free for the next poly note and restart on it.
        for (int32_t i = 0; i < activeCount; i++)
            if (activeVoices[i] && activeVoices[i] != &voices[0])
                activeVoices[i]->end();
        // Voice 0 sounds with a count of 0: in legato mode the renderer looks at this flag and
        // activeVoices[0], not at activeCount. The loop above needs the old count, so the reset
        // comes after it.
        legatoVoiceActive = 1;
        activeCount = 0;
        activeVoices[0] = &voices[0];
        // True for a first note or a repeat of the voice's own note; a note played over another
        // held one passes false.
        const bool retrigger = lastNoteStack[1] == -1 || voices[0].note == (uint8_t)note;
        voices[0].on_note_on((uint8_t)note, (uint8_t)velocity, retrigger);
        lastVelocity = (uint8_t)velocity;
    } else {
        // At the limit the oldest voice is faded, not unlisted, so activeCount may exceed
        // polyLimit until it finishes. Voices already fading are passed over, so that each further
        // note picks another. The unsigned compare keeps the order once a stored serial turns
        // negative.
        if (activeCount >= polyLimit) {
            CVoice* oldest = nullptr;
            for (int32_t i = 0; i < activeCount; i++) {
                CVoice* v = activeVoices[i];
                if (!v || (v->flags & CVoice::kFastRelease))
                    continue;
                if (!oldest || (uint32_t)v->serial < (uint32_t)oldest->serial)
                    oldest = v;
            }
            if (oldest)
                oldest->on_fast_release(getSampleRate());
        }
        CVoice* free = nullptr;
        for (CVoice& v : voices)
            if (v.flags & CVoice::kFinished) {
                free = &v;
                break;
            }
        if (!free)
            return;
        // A finished voice may still be listed until the tick after it
        // ended; it keeps its place then, as a voice is listed once.
        bool listed = false;
        for (int32_t i = 0; i < activeCount; i++)
            listed = listed || activeVoices[i] == free;
        if (!listed)
            activeVoices[activeCount++] = free;
        free->on_note_on((uint8_t)note, (uint8_t)velocity, true);
        free->serial = (int32_t)noteSerial;
        noteSerial += 1;
    }

    // Velocity links are applied after the voice has started, in both modes; a note dropped above
    // never gets here.
    const MidiLink* links = currentProgram().links;
    for (int32_t id = 0; id < kNumParams; id++)
        if (MidiLink::loadWord(links[id].source) == MidiLink::kVelocity)
            applyLink(MidiLink::load(links[id]), id, (uint8_t)velocity);
}

void CPlectrane::on_note_off(char /*channel*/, char note, char /*velocity*/)
{
    if (legatoOn(*this)) {
        int k = -1;
        // The search starts at the old end, so of a note held twice the older copy goes: with 60,
        // 64, 60, releasing 60 removes index 2 and the sounding note stays.
        for (int i = 127; i >= 0; i--)
            if (lastNoteStack[i] == (uint8_t)note) {
                k = i;
                break;
            }
        if (k >= 0) {
            for (int i = k; i < 127; i++)
                lastNoteStack[i] = lastNoteStack[i + 1];
            lastNoteStack[127] = -1;
            if (k != 0)
                return;
        }
        CVoice* v = activeVoices[0] ? activeVoices[0] : &voices[0];
        // Releasing the top note returns to the one held before it: with 67, 64, releasing 67
        // moves the voice to 64 at the last played velocity, without a retrigger.
        if (lastNoteStack[0] != -1)
            v->on_note_on((uint8_t)lastNoteStack[0], (uint8_t)lastVelocity, false);
        else if (lastVelocity != 0)
            v->on_note_off();
        return;
    }
    // A repeated note can occupy several voices, so the loop does not stop at the first match.
    for (int32_t i = 0; i < activeCount; i++)
        if (activeVoices[i] && activeVoices[i]->note == (uint8_t)note)
            activeVoices[i]->on_note_off();
}

void CPlectrane::on_control_change(char channel, char controller, char value)
{
    const int cc = (uint8_t)controller;
    const MidiLink* links = currentProgram().links;
    for (int32_t id = 0; id < kNumParams; id++)
        if (MidiLink::loadWord(links[id].source) == cc)
            applyLink(MidiLink::load(links[id]), id, (uint8_t)value);
    // The fixed controllers come after the links, so on their own two parameters they have the
    // last word.
    switch (cc) {
    case kGainMacroController:
        _setParam(ParamIds::kGainMacro, (uint8_t)value / 127.f);
        break;
    case kXmModifController:
        _setParam(ParamIds::kXmModif, (uint8_t)value / 127.f);
        break;
    case 120:
    case 123:
        for (int32_t i = 0; i < activeCount; i++)
            if (activeVoices[i])
                activeVoices[i]->on_note_off();
        // In legato mode activeCount is 0 and the loop above reaches nothing, so the legato voice
        // is released here. The note-offs below then also work on the legato note stack.
        if (activeVoices[0])
            activeVoices[0]->on_note_off();
        for (int n = 127; n >= 0; n--)
            on_note_off(channel, (char)n, 0);
        break;
    default:
        break;
    }
}

void CPlectrane::on_pitch_bend(char /*channel*/, char lsb, char msb)
{
    // Joins the two 7-bit halves into 0..16383 with the centre at 8192 (msb 64, lsb 0). Values
    // from 8183 to 8201 count as no bend.
    const int v = (uint8_t)msb * 128 + (uint8_t)lsb;
    const float r = (float)pow(1.059463094359, (double)params.bendRange);
    if (v > 8201) {
        const float d = v * 0.0001220703125f - 1.f;
        // The ratio moves linearly between 1 and r, not in even semitones: with a range of 12, r
        // is 2 and v = 12288 gives d = 0.5 and a pitch ratio of 1.5.
        const float b = r * d + 1.f - d;
        params.bendPeriodRatio = 1.f / b;
        params.bendPitchRatio = 1.f / params.bendPeriodRatio;
    } else if (v < 8183) {
        const float d = (8192 - v) * 0.0001220703125f;
        const float b = r * d + 1.f - d;
        // Downwards the line is drawn on the period and the pitch is its inverse: with r = 2, v =
        // 4096 gives period 1.5 and pitch 0.667, and v = 0 gives pitch 0.5.
        params.bendPeriodRatio = 1.f / (1.f / b);
        params.bendPitchRatio = 1.f / params.bendPeriodRatio;
    } else {
        params.bendPeriodRatio = params.bendPitchRatio = 1.f;
    }
}

void CPlectrane::on_aftertouch(char /*channel*/, char pressure, char /*data2*/)
{
    const MidiLink* links = currentProgram().links;
    for (int32_t id = 0; id < kNumParams; id++)
        if (MidiLink::loadWord(links[id].source) == MidiLink::kAftertouch)
            applyLink(MidiLink::load(links[id]), id, (uint8_t)pressure);
    updateDisplay();
}

void CPlectrane::on_program_change(char /*channel*/, char program, char /*data2*/)
{
    // This handler runs from the queue inside process2X, between ticks, so it can fade the voices
    // directly instead of posting a request for the next block.
    for (CVoice& v : voices)
        v.on_fast_release(0.5f * getSampleRate());
    // Seven bits reach programs 0 to 127 of the bank's 512.
    const int n = (uint8_t)program & 0x7F;
    // Set before the values are sent, so that currentProgram() already means the new record during
    // the loop.
    curProgram = n;
    for (int32_t id = 0; id < kNumParams; id++)
        _setParam(id, programs[n].values[id]);
    if (editorHooks)
        editorHooks->updateOnlyNameDisplay();
    updateDisplay();
}
