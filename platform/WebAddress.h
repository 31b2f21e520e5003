// The one kind of address the plug-in hands to a browser: http or https,
// without blanks or control characters.
#pragma once

#include <cstring>

inline bool isWebAddress(const char* address)
{
    if (!address)
        return false;
    auto startsWithNoCase = [address](const char* prefix) {
        for (size_t i = 0; prefix[i]; ++i) {
            char c = address[i];
            if (c >= 'A' && c <= 'Z')
                c = static_cast<char>(c - 'A' + 'a');
            if (c != prefix[i])
                return false;
        }
        return true;
    };
    if (!startsWithNoCase("http://") && !startsWithNoCase("https://"))
        return false;
    for (const char* p = address; *p; ++p) {
        const unsigned char c = static_cast<unsigned char>(*p);
        if (c <= ' ' || c == 0x7f)
            return false;
    }
    return true;
}
