// A PNG file's size read from its header, before anything is decoded, so
// that the backends can refuse a huge image without decoding it.
#pragma once

#include <cstdint>

// The signature, then the IHDR chunk with the width and height; false
// when the file cannot be read or is no PNG.
bool pngSize(const char* path, uint32_t& width, uint32_t& height);
