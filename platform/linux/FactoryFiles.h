// The factory data built into the plug-in: every file of resources/factory,
// by its path relative to that folder ("Kestrune Data/Tessarine/...",
// "Presets/Tessarine/..."). The table is generated at build time.
#pragma once

#include <cstddef>

struct FactoryFile {
    const char* path;
    const unsigned char* data;
    size_t size;
};

// The embedded files, sorted by path; count receives their number.
const FactoryFile* factoryFiles(size_t& count);
