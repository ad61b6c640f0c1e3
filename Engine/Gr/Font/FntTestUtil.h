// Test helpers of the fonts: range files made of simple box glyphs, and a
// log sink that keeps the error lines written while it lives.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Records of characters first .. end - 1: each a solid box `width` wide and
// `height` high starting `top` rows into the cell (coverage 255).
std::vector<uint8_t> FntTestBoxRange(uint32_t first, uint32_t end, uint32_t width, uint32_t height,
                                     uint32_t top);

class FntTestLog {
public:
    FntTestLog();
    ~FntTestLog();
    // Error lines (UTF-8) since the last take.
    std::vector<std::string> Take();
    // How many of the lines kept contain the text.
    unsigned Count(const std::string& text) const;
};
