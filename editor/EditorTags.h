// The editor's own control tags above the parameter ids (the ids and the
// tags up to 190 are ParamIds in the engine's ParamId.h). Skins give these
// tags to the controls that run editor actions; the product editor gives
// the rest to the views it makes itself.
#pragma once

#include "ParamId.h"

#include <cstdint>

namespace EditorTags {

constexpr int32_t kAnyParamDisplay = 980;   // the hover display
constexpr int32_t kSkinSelector = 999;      // switches to the next skin
constexpr int32_t kFirstWizard = 1000;      // wizard menus 1000..1003
constexpr int32_t kWizardCount = 4;
constexpr int32_t kFirstAbout = 1020;       // about splash n has 1020 + n
constexpr int32_t kPresetNameDisplay = 9642;
// Not a view's tag: a name-display refresh asked for off the frame's thread,
// carried by the editor's queue to the frame's thread.
constexpr int32_t kNameDisplayRefresh = 9643;
constexpr int32_t kSetupMenu = 9999999;
constexpr int32_t kEqCurveView = 10000000;
constexpr int32_t kLfoViews = 10000001;
constexpr int32_t kTuningBackground = 10000002;
constexpr int32_t kStringTuner = 11000;
constexpr int32_t kHornTuner = 11001;
// The MIDI-link cover and link page of parameter id carry kMidiLinkBase + id;
// the id is the tag's low 16 bits.
constexpr int32_t kMidiLinkBase = 0x100000;
constexpr int32_t kMidiLinkIdMask = 0xFFFF;

constexpr bool isWizardTag(int32_t tag) { return tag >= kFirstWizard && tag < kFirstWizard + kWizardCount; }
// Only the wrapper range itself counts: other editor tags above it (the EQ
// curve's 10000000) have the same bit set.
constexpr bool isMidiLinkTag(int32_t tag) { return tag >= kMidiLinkBase && tag < kMidiLinkBase + ParamIds::kHostCount; }
constexpr int32_t midiLinkId(int32_t tag) { return tag & kMidiLinkIdMask; }

static_assert(kMidiLinkBase == 1048576, "the link tags start at 1048576");

} // namespace EditorTags
