// The download code's embedded texts are 8-bit, in the program's code page
// (Latin-1 here); its windows draw UTF-16.
#pragma once

#include <cstdint>
#include <string>

// A text widened to UTF-16; null gives an empty text.
inline std::u16string DnWiden(const char text[]) {
    std::u16string out;
    for (const char* p = text ? text : ""; *p; ++p)
        out.push_back(char16_t(uint8_t(*p)));
    return out;
}
