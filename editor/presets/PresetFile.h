// Preset files: one program as an XML text (its name and the values of ids
// 0..177, one SET line each, keyed by the parameter table), followed by the
// program's 178 MIDI links as a 2136-byte binary block.
//
//   <SETTINGS>
//   <PRESET name="Soft Pad">
//   <SET param="param_lfo1_rate"   value="0.500000" />     (178 lines)
//   </PRESET>
//   </SETTINGS>
//   [2136 bytes: source, min, max as little-endian int32 for ids 0..177]
//
// The reader takes more than the writer writes: names compared without
// regard to case, several PRESET elements (later ones overwrite), values by
// position whatever their param attribute, and every value an expression of
// the evaluator (1/4, x = 0.2, x * 2). Values are held to 0..1.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "ProgramRecord.h"

namespace PresetFile {

constexpr size_t kLinkBlockBytes = sizeof(MidiLink) * ParamIds::kHostCount; // 2136
// A file carries a link block only when it is longer than this.
constexpr size_t kLinkBlockThreshold = 9421;
// Longest preset name the save action accepts.
constexpr size_t kMaxNameChars = 22;
// Files larger than this are not preset files.
constexpr size_t kMaxFileBytes = 4u << 20;

#if defined(_WIN32)
constexpr const char* kLineEnd = "\r\n";
#else
constexpr const char* kLineEnd = "\n";
#endif

// The XML part for a program: the values of `values`, the given name.
std::string xmlText(const ProgramRecord& values, const char* name);

// Writes the XML part of `values` and the link block `links` to path. The
// file appears whole or not at all: it is written to a temporary file
// beside it, which then replaces it, keeping its permissions. A symbolic
// link is followed and its target replaced, so the link stays. A file the
// user may not write (or marked read-only) is refused and left as it was.
// False (with a reason) on any failure.
bool write(const char* path, const ProgramRecord& values, const char* name, const MidiLink* links,
           std::string* error = nullptr);

enum class Error {
    None,
    CannotOpen,  // not found, unreadable, not a regular file, too large
    BadXml,      // the XML reader refused the text
    NoSettings,  // the root element is not "settings": no values, links still read
    NoName,      // a PRESET without a non-empty name attribute
    BadValue,    // a value that does not evaluate to a finite number
};

// What one file gives: the values of ids 0..valueCount-1, the name of the
// last PRESET read, the link block when the file carries a usable one. On
// an error the values and name read before it are kept.
struct Content {
    float values[ParamIds::kHostCount] = {};
    int32_t valueCount = 0;
    bool hasName = false;
    char name[ProgramRecord::kNameSize] = {}; // at most 23 characters
    bool hasLinks = false;
    MidiLink links[ParamIds::kHostCount] = {};
    Error error = Error::None;
    // The message box for the error: its text and its caption.
    std::string messageText, messageCaption;
};

// Reads a file held in memory; path only names it in messages.
Content parse(const void* data, size_t size, const char* path);
// Reads a file. FIFOs, devices and folders are refused without blocking.
Content read(const char* path);

// The link block in a file's last 2136 bytes, when it lies wholly after the
// end of the XML root (rootEnd). Each record is held to what the engine
// takes: a source outside -3..127 becomes none, min and max are held to
// 0..127. False, and links untouched, when the file carries no block.
bool readLinkBlock(const unsigned char* data, size_t size, size_t rootEnd, MidiLink* links);

// The preset name of a file path (at least 24 bytes in name): the base
// name without its last four characters (the extension), cut at '/', '\\'
// or ':', at most the last 24 characters of it and then the first 23 of
// those; a '"' becomes '\''. False, with name untouched, for a path longer
// than maxPath characters.
bool nameFromPath(const char* path, char* name, size_t maxPath);

} // namespace PresetFile
