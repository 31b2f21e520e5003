/*
 * Builds phrases as notes timed in seconds, which midiOf flattens into one time-ordered list of
 * MIDI events and noteStarts scans for onsets, whichever way the file was made.
 */
#include "Phrases.h"

#include <algorithm>

namespace Phrases {

std::vector<Note> held(int key, int velocity, double seconds)
{
    return {{0.0, seconds, key, velocity}};
}

std::vector<Note> chord(int root, int velocity)
{
    std::vector<Note> notes;
    for (int step : {0, 4, 7, 12})
        notes.push_back({0.0, 1.6, root + step, velocity});
    return notes;
}

namespace {
std::vector<Note> together(std::initializer_list<int> keys)
{
    std::vector<Note> notes;
    for (int key : keys)
        notes.push_back({0.0, 1.6, key, 127});
    return notes;
}
} // namespace

std::vector<Note> loudChord()
{
    return together({48, 60, 64, 67});
}

std::vector<Note> eightNoteChord()
{
    return together({48, 55, 60, 64, 67, 72, 76, 79});
}

std::vector<Note> melody(int root)
{
    static const int steps[] = {0, 2, 4, 7, 5, 9, 7, 12};
    std::vector<Note> notes;
    // Starts lie 0.25 s apart and notes last 0.22 s, leaving a 30 ms gap; velocity runs 70, 77,
    // 84, 91, then repeats.
    for (int i = 0; i < 8; i++)
        notes.push_back({0.25 * i, 0.25 * i + 0.22, root + steps[i], 70 + 7 * (i % 4)});
    return notes;
}

MidiFile midiOf(const std::vector<Note>& notes)
{
    MidiFile file;
    file.ticksPerQuarter = 480;
    file.tempoMap.push_back(MidiTempoSegment());
    for (const Note& n : notes) {
        for (int off = 0; off < 2; off++) {
            MidiFileEvent e;
            e.seconds = off ? n.off : n.on;
            e.size = 3;
            e.bytes[0] = off ? 0x80 : 0x90;
            // The casts check nothing, so key and velocity must already lie within 0 to 127.
            e.bytes[1] = (uint8_t)n.key;
            e.bytes[2] = off ? 0 : (uint8_t)n.velocity;
            file.events.push_back(e);
            file.durationSeconds = std::max(file.durationSeconds, e.seconds);
        }
    }
    // Events were pushed as on/off pairs, so a chord's offs sit between its ons until sorted;
    // equal times keep their push order.
    std::stable_sort(file.events.begin(), file.events.end(),
                     [](const MidiFileEvent& a, const MidiFileEvent& b) { return a.seconds < b.seconds; });
    return file;
}

std::vector<double> noteStarts(const MidiFile& file)
{
    std::vector<double> starts;
    // Note-ons count on every channel, velocity 0 is a release, and a chord repeats its start once
    // per note.
    for (const MidiFileEvent& e : file.events)
        if (e.size == 3 && (e.bytes[0] & 0xF0) == 0x90 && e.bytes[2] > 0)
            starts.push_back(e.seconds);
    return starts;
}

} // namespace Phrases
