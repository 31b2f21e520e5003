// The rows of the link page's overview of all links, in the order they are
// shown: each row stands for one parameter id and is labelled with its short
// name unless the row gives its own label. The last two rows stand for the
// macro knobs, which always follow their reserved controllers.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "ProgramRecord.h"

struct LinkOverviewRow {
    int32_t id;
    const char* label; // null: the id's short name
};

namespace LinkOverview {

constexpr int kRowCount = 104;
extern const std::array<LinkOverviewRow, kRowCount> linkOverviewNames;

// What a row shows, which gives its colour.
enum class RowKind { kNone, kController, kAftertouch, kVelocity, kMacro, kInvalid };

// A row's text (at most size - 1 characters) from its label and its link;
// the macro rows show their reserved controller with the full range
// instead, and a link with a source no link has shows no text.
RowKind rowText(const LinkOverviewRow& row, const char* label, const MidiLink& link, char* text, size_t size);

} // namespace LinkOverview
