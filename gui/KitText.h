// The kit's texts are UTF-8. Texts from skins and preset files may be in a
// single-byte code page instead: every byte that does not start a valid
// UTF-8 sequence is taken as a Latin-1 character. (Cairo takes UTF-8 only,
// and an invalid string stops all drawing of its context.)
#pragma once

#include <string>

// The text as valid UTF-8, bytes that are no UTF-8 read as Latin-1.
std::string validUtf8(const char* s);
