/*
 * Holds the fixed table behind the overview of MIDI links and turns one row and its link into the
 * text shown. The table is built at compile time and checked there against the set of ids that
 * must appear, so a forgotten or doubled id stops the build. linkOverviewNames is the copy that
 * other code reads. rowText keeps no state: it writes into the caller's buffer and returns the
 * kind of row.
 */
#include "LinkOverviewRows.h"

#include <cstdio>

#include "CPlectrane.h"
#include "ParamId.h"

namespace LinkOverview {

namespace {

using namespace ParamIds;

// The rows follow the panels of the editor, not the order of the ids,
// so most ids stand here as their numbers.
constexpr std::array<LinkOverviewRow, kRowCount> kRows = {{
    {0, nullptr}, {1, nullptr}, {2, nullptr}, {84, "LFO1 as ENV"}, {3, nullptr}, {4, nullptr}, {5, nullptr},
    {47, nullptr}, {48, nullptr}, {49, nullptr}, {50, nullptr},
    {60, nullptr}, {61, nullptr}, {62, nullptr}, {63, nullptr}, {64, nullptr}, {65, nullptr}, {66, nullptr},
    {67, nullptr}, {68, nullptr}, {69, nullptr}, {70, nullptr}, {71, nullptr}, {72, nullptr}, {73, nullptr},
    {74, nullptr}, {75, nullptr}, {76, nullptr}, {77, nullptr},
    {6, nullptr}, {7, nullptr}, {8, nullptr}, {9, nullptr}, {10, nullptr}, {85, nullptr},
    {11, nullptr}, {12, nullptr}, {13, nullptr}, {14, nullptr}, {15, nullptr}, {16, nullptr},
    {kWaveToNoise, "Add Wv x Noise"},
    {17, nullptr}, {18, nullptr}, {19, nullptr}, {78, nullptr}, {79, nullptr},
    {20, nullptr}, {21, nullptr}, {22, nullptr}, {23, nullptr}, {90, nullptr},
    {25, nullptr}, {26, nullptr}, {27, nullptr}, {28, nullptr}, {29, nullptr}, {30, nullptr}, {31, nullptr},
    {32, nullptr}, {89, nullptr}, {92, nullptr},
    {33, nullptr}, {34, nullptr}, {35, nullptr}, {36, nullptr}, {37, nullptr}, {38, nullptr}, {39, nullptr},
    {40, nullptr}, {41, nullptr}, {42, nullptr}, {43, nullptr}, {44, nullptr}, {45, nullptr}, {46, nullptr},
    {94, nullptr}, {80, nullptr}, {51, nullptr}, {52, nullptr}, {53, nullptr}, {86, nullptr},
    {54, nullptr}, {55, nullptr}, {56, nullptr}, {57, nullptr}, {87, nullptr},
    {170, nullptr}, {171, nullptr}, {172, nullptr}, {173, nullptr}, {174, nullptr}, {175, nullptr},
    {176, nullptr}, {177, nullptr},
    {83, nullptr}, {58, nullptr}, {88, nullptr}, {81, nullptr}, {82, nullptr}, {59, nullptr}, {93, nullptr},
    {kGainMacro, "Gain Macro"}, {kXmModif, "XM Modif"},
}};

// Every stored id of the panels has exactly one row: ids 0 to 95 except 24
// and 91 (which have no control), and the output EQ's ids 170 to 177.
constexpr bool wantsRow(int32_t id)
{
    // The total has to match kRowCount: 0 to 95 without 24 and 91 gives 94 ids, the output EQ adds
    // 8 and the macros 2, which makes 104.
    return (id >= 0 && id <= 95 && id != 24 && id != 91) || (id >= 170 && id <= 177) || id == kGainMacro ||
           id == kXmModif;
}

// This also catches a table with too few entries: the missing ones would be zero-filled, so id 0
// would be counted more than once.
constexpr bool eachIdOnce()
{
    for (int32_t id = 0; id <= kXmModif; ++id) {
        int n = 0;
        for (const LinkOverviewRow& row : kRows)
            n += row.id == id;
        if (n != (wantsRow(id) ? 1 : 0))
            return false;
    }
    return true;
}
static_assert(eachIdOnce(), "every panel id has one overview row");
static_assert(kRows[kRowCount - 2].id == kGainMacro && kRows[kRowCount - 1].id == kXmModif,
              "the macro rows come last");

} // namespace

// A const object at namespace scope is normally private to its file; the extern declaration in the
// included header is what lets other files link to this one.
const std::array<LinkOverviewRow, kRowCount> linkOverviewNames = kRows;

RowKind rowText(const LinkOverviewRow& row, const char* label, const MidiLink& link, char* text, size_t size)
{
    // Empties the buffer first, so the invalid case below can return without writing; with size 0
    // not even the terminator may be stored.
    if (size > 0)
        text[0] = 0;
    if (row.id == kGainMacro || row.id == kXmModif) {
        const int controller = row.id == kGainMacro ? CPlectrane::kGainMacroController : CPlectrane::kXmModifController;
        std::snprintf(text, size, "%s: %d,min:%d max:%d %s", label, controller, 0, 127, "");
        return RowKind::kMacro;
    }
    switch (link.source) {
    case MidiLink::kNone:
        std::snprintf(text, size, "%s: %s %s", label, "None", "");
        return RowKind::kNone;
    case MidiLink::kAftertouch:
    case MidiLink::kVelocity:
        std::snprintf(text, size, "%s: %s,min:%d max:%d %s", label,
                      link.source == MidiLink::kAftertouch ? "AT" : "Velo", link.min, link.max, "");
        return link.source == MidiLink::kAftertouch ? RowKind::kAftertouch : RowKind::kVelocity;
    default:
        // The named sources have their own cases, so a value that arrives here must be a
        // controller number from 0 to 127.
        if (link.source < 0 || link.source > 127)
            return RowKind::kInvalid;
        // Label "Cutoff" with controller 7 and range 10 to 90 starts "Cutoff: 7,min:10 max:90";
        // snprintf cuts a longer text to fit.
        std::snprintf(text, size, "%s: %d,min:%d max:%d %s", label, link.source, link.min, link.max, "");
        return RowKind::kController;
    }
}

} // namespace LinkOverview
