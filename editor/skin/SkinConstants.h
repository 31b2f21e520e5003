// The CONSTANTS element of a skin: a list of items separated by commas or
// line breaks. An item with "=" is an assignment; a bare name gets the value
// after the last one assigned (1 for the first). Each failing item is
// reported ("Expression parser error", captioned with the item) and the
// next one follows.
#pragma once

class KetCalc;

// Longest item; longer ones are reported as failing.
constexpr int kMaxConstantsItem = 255;

void readConstants(const char* text, KetCalc& calc);
