// libFuzzer target: the preset reader on any bytes in memory. Whatever it
// gives must be something the bank can take: values 0..1 and no more than
// 178 of them, a terminated name of at most 23 characters, links the engine
// can follow, a message exactly when it failed.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "PresetFile.h"

namespace {

void check(bool ok)
{
    if (!ok)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const PresetFile::Content c = PresetFile::parse(data, size, "fuzz");
    check(c.valueCount >= 0 && c.valueCount <= ParamIds::kHostCount);
    for (int32_t i = 0; i < c.valueCount; i++)
        check(c.values[i] >= 0.f && c.values[i] <= 1.f);
    check(memchr(c.name, 0, sizeof(c.name)) != nullptr && strlen(c.name) <= 23);
    check(c.hasName || c.name[0] == 0);
    if (c.hasLinks)
        for (const MidiLink& l : c.links)
            check(l.source >= MidiLink::kVelocity && l.source <= 127 && l.min >= 0 && l.min <= 127 && l.max >= 0 &&
                  l.max <= 127);
    check((c.error == PresetFile::Error::None) == c.messageCaption.empty());
    return 0;
}
