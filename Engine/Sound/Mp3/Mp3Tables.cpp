// Builds the decoder's lookup tables once at start-up; holds the band tables.
#include "Engine/Sound/Mp3/Mp3Tables.h"

#include <cmath>
#include <new>

// Turns the constant code, window and band data into the lookup tables that the decoder indexes
// while it runs. Mp3TablesBuild allocates one zeroed Mp3ModuleTables, has HuffBuild make a tree
// and an 8-bit first-level table for each entropy code, computes the gain, window and cosine
// tables in double precision, and only then stores the pointer. Until that store the pointer is
// null, and the synthesis reads it without a check, so the build must succeed before decoding
// starts and Mp3TablesFree must wait until decoding has ended.
Mp3ModuleTables* g_mp3Tables = nullptr;

// Real encoders use the MPEG-2.5 band tables of the extension's authors (the
// 11.025 and 12 kHz rates share the 16 kHz layout, 8 kHz has its own), not
// the MPEG-2 table of the same rate index; decoding by the latter would put
// the scale factors on the wrong lines of every such file.
const Mp3BandTable g_mp3Bands[9] = {
    {{0, 4, 8, 12, 16, 20, 24, 30, 36, 44, 52, 62, 74, 90, 110, 134, 162, 196, 238, 288, 342, 418, 576},
     {0, 4, 8, 12, 16, 22, 30, 40, 52, 66, 84, 106, 136, 192}},
    {{0, 4, 8, 12, 16, 20, 24, 30, 36, 42, 50, 60, 72, 88, 106, 128, 156, 190, 230, 276, 330, 384, 576},
     {0, 4, 8, 12, 16, 22, 28, 38, 50, 64, 80, 100, 126, 192}},
    {{0, 4, 8, 12, 16, 20, 24, 30, 36, 44, 54, 66, 82, 102, 126, 156, 194, 240, 296, 364, 448, 550, 576},
     {0, 4, 8, 12, 16, 22, 30, 42, 58, 78, 104, 138, 180, 192}},
    {{0, 6, 12, 18, 24, 30, 36, 44, 54, 66, 80, 96, 116, 140, 168, 200, 238, 284, 336, 396, 464, 522, 576},
     {0, 4, 8, 12, 18, 24, 32, 42, 56, 74, 100, 132, 174, 192}},
    {{0, 6, 12, 18, 24, 30, 36, 44, 54, 66, 80, 96, 114, 136, 162, 194, 232, 278, 332, 394, 464, 540, 576},
     {0, 4, 8, 12, 18, 26, 36, 48, 62, 80, 104, 136, 180, 192}},
    {{0, 6, 12, 18, 24, 30, 36, 44, 54, 66, 80, 96, 116, 140, 168, 200, 238, 284, 336, 396, 464, 522, 576},
     {0, 4, 8, 12, 18, 26, 36, 48, 62, 80, 104, 134, 174, 192}},
    {{0, 6, 12, 18, 24, 30, 36, 44, 54, 66, 80, 96, 116, 140, 168, 200, 238, 284, 336, 396, 464, 522, 576},
     {0, 4, 8, 12, 18, 26, 36, 48, 62, 80, 104, 134, 174, 192}},
    {{0, 6, 12, 18, 24, 30, 36, 44, 54, 66, 80, 96, 116, 140, 168, 200, 238, 284, 336, 396, 464, 522, 576},
     {0, 4, 8, 12, 18, 26, 36, 48, 62, 80, 104, 134, 174, 192}},
    {{0, 12, 24, 36, 48, 60, 72, 88, 108, 132, 160, 192, 232, 280, 336, 400, 476, 566, 568, 570, 572, 574, 576},
     {0, 8, 16, 24, 36, 52, 72, 96, 124, 160, 162, 164, 166, 192}},
};

// Bands 0 to 10 and the last entry get no boost; Layer III adds these amounts to the long-block
// scale factors when preflag is set.
const uint8_t g_mp3Pretab[22] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 3, 3, 3, 2, 0};

namespace {

// Node indices stay below 512, the size of the node array, so bit 15 is free to tell a leaf from a
// link.
constexpr uint16_t kLeaf = 0x8000;

// Plants each code in a binary tree, then walks that tree for all 256 byte values to fill the
// first-level table. It relies on the decoder being zeroed: a child of 0 means not yet made, which
// works because the root is never anyone's child.
void HuffBuild(Mp3HuffDecoder* dec, const Mp3CodeTable& table, uint32_t count, bool quad) {
    dec->present = true;
    dec->linbits = table.linbits;
    uint32_t used = 1;  // node 0 is the root
    for (uint32_t i = 0; i < count; ++i) {
        // For pairs the row becomes x and the column y: with wrap 16, i = 35 is row 2, column 3
        // and is stored as 0x32.
        const uint8_t value = quad ? uint8_t(i) : uint8_t((i / table.wrap) | ((i % table.wrap) << 4));
        const uint32_t length = table.lengths[i];
        uint32_t node = 0;
        // Follows the code from its top bit and stops before bit 0, whose link holds the leaf
        // instead of a node.
        for (uint32_t b = length; b-- > 1;) {
            const uint32_t bit = (table.codes[i] >> b) & 1;
            if (!dec->nodes[node].child[bit])
                dec->nodes[node].child[bit] = uint16_t(used++);
            node = dec->nodes[node].child[bit];
        }
        dec->nodes[node].child[table.codes[i] & 1] = uint16_t(kLeaf | value);
    }
    // A code of up to 8 bits fills every entry that begins with it: the 3-bit code 101 takes 0xA0
    // to 0xBF, 32 entries, each with length 3. A longer code leaves length 0 and the node reached
    // after 8 bits.
    for (uint32_t prefix = 0; prefix < 256; ++prefix) {
        Mp3HuffEntry& entry = dec->first[prefix];
        uint32_t node = 0;
        for (uint32_t depth = 1; depth <= 8; ++depth) {
            const uint16_t next = dec->nodes[node].child[(prefix >> (8 - depth)) & 1];
            if (next & kLeaf) {
                entry = {uint8_t(next & 0xFF), uint8_t(depth), 0};
                break;
            }
            node = next;
            if (depth == 8)
                entry = {0, 0, uint16_t(node)};
        }
    }
}

}  // namespace

bool Mp3TablesBuild() {
    if (g_mp3Tables)
        return true;
    Mp3ModuleTables* t = new (std::nothrow) Mp3ModuleTables();
    if (!t)
        return false;
    // Tables without codes are skipped, and their present flag stays false from the zeroed
    // allocation.
    for (uint32_t i = 0; i < 32; ++i)
        if (g_mp3PairTables[i].codes)
            HuffBuild(&t->pair[i], g_mp3PairTables[i], g_mp3PairTables[i].wrap * g_mp3PairTables[i].wrap, false);
    for (uint32_t i = 0; i < 2; ++i)
        HuffBuild(&t->quad[i], g_mp3QuadTables[i], 16, true);

    // The largest Layer III value is 15 plus 13 extra bits, 15 + 8191 = 8206, so it stays within
    // the table.
    for (uint32_t n = 0; n < 8208; ++n)
        t->power[n] = float(std::pow(double(n), 4.0 / 3.0));
    for (uint32_t n = 0; n < 256; ++n) {
        t->globalGain[n] = float(std::pow(2.0, (double(n) - 210.0) / 4.0));
        t->scaleGain[n] = float(std::pow(2.0, -double(n) / 2.0));
    }

    const double pi = 3.14159265358979323846;
    for (uint32_t i = 0; i < 36; ++i) {
        const double normal = std::sin(pi / 36 * (i + 0.5));
        t->imdctWindow[0][i] = float(normal);
        // Type 1 joins a long block to short ones: a long rise, six ones, the falling half of a
        // short window, six zeros. Type 3 below is its mirror image.
        t->imdctWindow[1][i] = float(i < 18 ? normal : i < 24 ? 1.0 : i < 30 ? std::sin(pi / 12 * (i - 18 + 0.5)) : 0.0);
        t->imdctWindow[3][i] = float(i < 6 ? 0.0 : i < 12 ? std::sin(pi / 12 * (i - 6 + 0.5)) : i < 18 ? 1.0 : normal);
        // Never read: short blocks use shortWindow, and the two long subbands of a mixed block use
        // type 0.
        t->imdctWindow[2][i] = 0.0f;
    }
    for (uint32_t i = 0; i < 12; ++i)
        t->shortWindow[i] = float(std::sin(pi / 12 * (i + 0.5)));
    for (uint32_t k = 0; k < 6; ++k)
        for (uint32_t m = 0; m < 6; ++m)
            t->imdctCos12[k][m] = float(std::cos(pi / 6 * (m + 0.5) * (k + 0.5)));
    for (uint32_t k = 0; k < 18; ++k)
        t->imdctPre18[k] = float(0.5 / std::cos(pi * (2 * k + 1) / 72));
    // The offset must advance by n / 2, just as DctPow2 moves its scale pointer at each level of
    // the recursion.
    for (uint32_t n = 32, at = 0; n >= 2; at += n / 2, n /= 2)
        for (uint32_t k = 0; k < n / 2; ++k)
            t->dctScale32[at + k] = float(0.5 / std::cos(pi * (2 * k + 1) / (2 * n)));
    for (uint32_t k = 0; k < 9; ++k)
        t->dctScale18[k] = float(0.5 / std::cos(pi * (2 * k + 1) / 36));
    for (uint32_t k = 0; k < 4; ++k) {
        for (uint32_t j = 0; j < 5; ++j)
            t->dct9Even[j][k] = float(std::cos(pi * (2 * j) * (2 * k + 1) / 18));
        for (uint32_t j = 0; j < 4; ++j)
            t->dct9Odd[j][k] = float(std::cos(pi * (2 * j + 1) * (2 * k + 1) / 18));
    }

    for (uint32_t i = 0; i < 512; ++i) {
        int32_t d;
        if (i <= 256)
            d = g_mp3WindowHalf[i];
        else
            d = (i % 64) ? -g_mp3WindowHalf[512 - i] : g_mp3WindowHalf[512 - i];
        // The factor 32767 brings the windowed sums to 16-bit scale, so SynthSlot has only to
        // clamp and round them.
        t->synthWindow[i / 32][i % 32] = float(double(d) / 65536.0 * 32767.0);
    }

    static const double kAlias[8] = {-0.6, -0.535, -0.33, -0.185, -0.095, -0.041, -0.0142, -0.0037};
    for (uint32_t i = 0; i < 8; ++i) {
        // Dividing by the root makes cs² + ca² = 1, so each butterfly is a plain rotation and
        // keeps the energy of its two lines. For -0.6 the pair is about 0.857 and -0.514.
        const double root = std::sqrt(1.0 + kAlias[i] * kAlias[i]);
        t->aliasCs[i] = float(1.0 / root);
        t->aliasCa[i] = float(kAlias[i] / root);
    }
    for (uint32_t p = 0; p < 7; ++p) {
        // The tangent of pi / 2 has no finite value, so the limit is set directly: everything goes
        // to the left.
        if (p == 6) {
            t->isRatio[p][0] = 1.0f;
            t->isRatio[p][1] = 0.0f;
            continue;
        }
        const double ratio = std::tan(p * pi / 12);
        // The two factors add up to 1: position 0 gives 0 and 1, position 3 (tangent 1) gives one
        // half each.
        t->isRatio[p][0] = float(ratio / (1.0 + ratio));
        t->isRatio[p][1] = float(1.0 / (1.0 + ratio));
    }
    g_mp3Tables = t;
    return true;
}

// Clearing the pointer lets a later Mp3TablesBuild build afresh; without it that call would return
// true with freed tables. Calling this with nothing built is harmless.
void Mp3TablesFree() {
    delete g_mp3Tables;
    g_mp3Tables = nullptr;
}
