// The precision and alpha tables, generated at compile time from their rules.
#include "Engine/Gr/Img/ImgPrec.h"

#include <array>

namespace {

struct SubTable {
    uint32_t first;
    uint32_t entries;
    bool up;
    uint32_t to;
    uint32_t from;
};

// The rows must tile the table without gaps: each first entry is the previous one plus its
// entries, up to 848 + 256 = 1104. The entry count is 2 to the power of the source bits.
constexpr SubTable s_subTables[] = {
    {IMG_PREC_UP_4_TO_5, 16, true, 5, 4},   {IMG_PREC_UP_4_TO_6, 16, true, 6, 4},
    {IMG_PREC_UP_4_TO_8, 16, true, 8, 4},   {IMG_PREC_DN_5_TO_4, 32, false, 4, 5},
    {IMG_PREC_UP_5_TO_6, 32, true, 6, 5},   {IMG_PREC_UP_5_TO_8, 32, true, 8, 5},
    {IMG_PREC_DN_6_TO_4, 64, false, 4, 6},  {IMG_PREC_DN_6_TO_5, 64, false, 5, 6},
    {IMG_PREC_UP_6_TO_8, 64, true, 8, 6},   {IMG_PREC_DN_8_TO_4, 256, false, 4, 8},
    {IMG_PREC_DN_8_TO_5, 256, false, 5, 8}, {IMG_PREC_DN_8_TO_6, 256, false, 6, 8},
};

constexpr std::array<uint32_t, IMG_PREC_ENTRIES> PrecBuild() {
    std::array<uint32_t, IMG_PREC_ENTRIES> table{};
    for (const SubTable& sub : s_subTables) {
        for (uint32_t a = 0; a < sub.entries; ++a)
            table[sub.first + a] = sub.up ? EQ_UP(sub.to, sub.from, a) : EQ_DN(sub.to, sub.from, a);
    }
    return table;
}

constexpr std::array<std::array<uint32_t, 256>, 16> AlphaBlendBuild() {
    std::array<std::array<uint32_t, 256>, 16> table{};
    for (uint32_t alpha = 0; alpha < 8; ++alpha) {
        for (uint32_t value = 0; value < 256; ++value) {
            // Rows 0 to 7 are rounded and rows 15 to 8 take what is left of the value. Rounding
            // both would break the sum: for value 1, alphas 7 and 8 would each give 1, so row 8
            // gets 0 instead.
            table[alpha][value] = (value * alpha + 8) / 15;
            table[15 - alpha][value] = value - table[alpha][value];
        }
    }
    return table;
}

constexpr std::array<uint32_t, 16> AlphaExpandBuild() {
    std::array<uint32_t, 16> table{};
    // Multiplying by 0x11 repeats the four bits, so 15 becomes 0xFF and the product just fits 32
    // bits.
    for (uint32_t alpha = 0; alpha < 16; ++alpha)
        table[alpha] = 0x11000000u * alpha;
    return table;
}

}  // namespace

// With constinit the tables are filled before any dynamic initializer runs, so static objects
// elsewhere can read them.
constinit const std::array<uint32_t, IMG_PREC_ENTRIES> g_imgPrecTable = PrecBuild();
constinit const std::array<std::array<uint32_t, 256>, 16> g_alphaBlendTable = AlphaBlendBuild();
constinit const std::array<uint32_t, 16> g_alphaExpandTable = AlphaExpandBuild();
