/*
 * Checks a file's first 24 bytes for the PNG marks and, when they are there, takes the image size
 * from them.
 */
#include "PngHeader.h"
#include "RegularFile.h"

#include <cstdio>
#include <cstring>

bool pngSize(const char* path, uint32_t& w, uint32_t& h)
{
    static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    unsigned char head[24];
    FILE* f = openRegularFileStream(path);
    if (!f)
        return false;
    const bool read = fread(head, 1, sizeof head, f) == sizeof head;
    fclose(f);
    if (!read || memcmp(head, kSignature, 8) != 0 || memcmp(head + 12, "IHDR", 4) != 0)
        return false;
    // Shifting gives the big-endian value on any machine: bytes 0, 0, 2, 128 make 640.
    w = ((uint32_t)head[16] << 24) | ((uint32_t)head[17] << 16) | ((uint32_t)head[18] << 8) | head[19];
    h = ((uint32_t)head[20] << 24) | ((uint32_t)head[21] << 16) | ((uint32_t)head[22] << 8) | head[23];
    return true;
}
