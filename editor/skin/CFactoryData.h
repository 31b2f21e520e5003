// The attributes of one skin element, copied out of the XML tree into fixed
// records so that element builders read them by name (ASCII case ignored).
#pragma once

#include "GrowArray.h"

struct xmltag_tag;

struct FactoryRecord {
    static constexpr int kNameSize = 64;   // at most 63 characters
    static constexpr int kValueSize = 128; // at most 127 characters
    char name[kNameSize];
    char value[kValueSize]; // empty when the attribute's value is empty
    // The value in the file was longer than the record holds: it is kept
    // empty and the readers report it instead of using a cut value.
    bool overlong;
};

class CFactoryData {
public:
    // Loads the attributes of tag in file order; a null tag only empties
    // the list. Attributes whose name does not fit a record are left out
    // (no element reads such a name).
    void clear(xmltag_tag* tag);

    // The value of the first attribute called name (ASCII case ignored), the
    // element's text for a null name, or null when there is none.
    const char* get(const char* name) const;
    // The record of the first attribute called name, or null.
    const FactoryRecord* find(const char* name) const;

    GrowArray<FactoryRecord> records;
    const char* text = nullptr; // the element's text, in the tree
    xmltag_tag* tag = nullptr;
};
