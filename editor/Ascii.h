// ASCII character classes and case folding for the editor's file formats.
// Locale-free: bytes above 127 are neither letters nor digits, and only A-Z
// fold. Skin and preset names are compared with sameNameIgnoringCase.
#pragma once

inline bool isAsciiLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

inline bool isAsciiDigit(char c)
{
    return c >= '0' && c <= '9';
}

// A letter, digit or "_": what may follow the first character of a name.
inline bool isNameChar(char c)
{
    return isAsciiLetter(c) || isAsciiDigit(c) || c == '_';
}

inline char asciiLower(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// Equal without regard to ASCII letter case.
inline bool sameNameIgnoringCase(const char* a, const char* b)
{
    for (; *a && *b; ++a, ++b)
        if (asciiLower(*a) != asciiLower(*b))
            return false;
    return *a == *b;
}
