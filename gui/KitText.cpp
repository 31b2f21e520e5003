/*
 * Walks the bytes once, copying each valid UTF-8 sequence whole and widening any other byte to
 * two; s must not be null.
 */
#include "KitText.h"

std::string validUtf8(const char* s)
{
    std::string out;
    const unsigned char* p = reinterpret_cast<const unsigned char*>(s);
    while (*p) {
        const unsigned char c = *p;
        int n = c < 0x80 ? 0 : (c >= 0xC2 && c <= 0xDF) ? 1 : (c >= 0xE0 && c <= 0xEF) ? 2
                                                     : (c >= 0xF0 && c <= 0xF4) ? 3 : -1;
        bool ok = n >= 0;
        // The terminating zero is no continuation byte, so a sequence cut short ends the check
        // before anything behind the string is read.
        for (int i = 1; ok && i <= n; ++i)
            ok = (p[i] & 0xC0) == 0x80;
        if (ok && n == 2) // no overlong forms, no surrogates
            ok = !(c == 0xE0 && p[1] < 0xA0) && !(c == 0xED && p[1] >= 0xA0);
        if (ok && n == 3)
            ok = !(c == 0xF0 && p[1] < 0x90) && !(c == 0xF4 && p[1] >= 0x90);
        if (ok) {
            out.append(reinterpret_cast<const char*>(p), (size_t)n + 1);
            p += n + 1;
        } else {
            // Byte E9 alone becomes C3 A9, the UTF-8 form of U+00E9.
            out += (char)(0xC0 | (c >> 6));
            out += (char)(0x80 | (c & 0x3F));
            ++p;
        }
    }
    return out;
}
