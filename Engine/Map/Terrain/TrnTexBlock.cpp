// The terrain's fixed-point block encoders.
#include "Engine/Map/Terrain/TrnTexBlock.h"

#include "Base/Rtl/ByteOrder.h"

#include <algorithm>
#include <array>

namespace {

// Alpha levels 0..7 (darkest intensity first) as DXT5 indices: a0 holds the
// smallest intensity and a1 the largest, the six steps between follow.
constexpr uint8_t kAlphaLevelIndex[8] = {0, 2, 3, 4, 5, 6, 7, 1};
// Colour levels 0..3 (from the low-key endpoint) as DXT1 indices.
constexpr uint8_t kColorLevelIndex[4] = {0, 2, 3, 1};
// The largest key is white's: 31 + 5 * 63 + 3 * 31 = 439.
constexpr uint32_t KEY_RANGE = 440;  // keys run 0..439

struct Tables {
    // 7.0 / range in 16.16 fixed point, so the distance from the darkest intensity times this step
    // is a level 0..7.
    std::array<uint32_t, 256> intensityStep{};
    // 3.0 / range in 16.16, capped at 65535 to fit 16 bits.
    std::array<uint16_t, KEY_RANGE> scale{};
    // About half a level in key units, added before scaling so that levels round instead of
    // truncating.
    std::array<uint16_t, KEY_RANGE> offset{};
};

Tables MakeTables() {
    Tables t;
    // Entry 0 stays 0, which avoids a division by zero and puts every pixel of a flat block on
    // level 0.
    for (uint32_t i = 1; i < 256; ++i)
        t.intensityStep[i] = 0x70000 / i;
    for (uint32_t i = 0; i < KEY_RANGE; ++i) {
        // Range 100 gives scale 1966 and offset 16. Range 0 gets scale 1 and offset 32768, which
        // the encoder reads as -32768 and clamps to level 0.
        const uint32_t a = i == 0 ? 1 : std::min<uint32_t>(196608 / i, 65535);
        t.scale[i] = uint16_t(a);
        t.offset[i] = uint16_t(i == 0 ? 32768 : 32768 / a);
    }
    return t;
}

const Tables& TablesGet() {
    // Built on first use; the language runs the initialisation of a local static once, even when
    // threads arrive together.
    static const Tables tables = MakeTables();
    return tables;
}

// Components must already lie within 31, 63 and 31. Nothing is masked here, so a larger one would
// spill into its neighbour's bits.
uint16_t Pack565(const TrnColor565& c) {
    return uint16_t(c.r << 11 | c.g << 5 | c.b);
}

TrnColor565 Unpack565(uint16_t v) {
    return {uint8_t(v >> 11), uint8_t(v >> 5 & 63), uint8_t(v & 31)};
}

// The 16 pixels of a colour block (DXT1 or the colour half of DXT3).
void DecodeColorPixels(const uint8_t block[8], TrnColor565 pixels[16]) {
    TrnColor565 palette[4];
    TrnDecodeColorPalette(block, palette);
    const uint32_t indices = ByteGetLe32(block + 4);
    for (uint32_t i = 0; i < 16; ++i)
        pixels[i] = palette[indices >> 2 * i & 3];
}

// The 4-bit alpha of pixel i (row-major) of a DXT3 block.
uint32_t Dxt3Alpha(const uint8_t* block, uint32_t i) {
    // Even pixels sit in the low nibble, odd ones in the high: pixel 5 is the high nibble of byte
    // 2.
    return block[i / 2] >> 4 * (i & 1) & 15;
}

bool AlphaAllSet(const uint8_t* block) {
    return std::all_of(block, block + 8, [](uint8_t b) { return b == 0xFF; });
}

bool AlphaAllClear(const uint8_t* block) {
    return std::all_of(block, block + 8, [](uint8_t b) { return b == 0; });
}

}  // namespace

void TrnDecodeColorPalette(const uint8_t block[8], TrnColor565 palette[4]) {
    const TrnColor565 c0 = Unpack565(ByteGetLe16(block)), c1 = Unpack565(ByteGetLe16(block + 2));
    palette[0] = c0;
    palette[1] = c1;
    // The + 1 rounds to nearest: red 31 against 0 gives 63 / 3 = 21 here and 32 / 3 = 10 in entry
    // 3. The four-colour palette is built whichever endpoint is greater.
    palette[2] = {uint8_t((2 * c0.r + c1.r + 1) / 3), uint8_t((2 * c0.g + c1.g + 1) / 3),
                  uint8_t((2 * c0.b + c1.b + 1) / 3)};
    palette[3] = {uint8_t((c0.r + 2 * c1.r + 1) / 3), uint8_t((c0.g + 2 * c1.g + 1) / 3),
                  uint8_t((c0.b + 2 * c1.b + 1) / 3)};
}

void TrnEncodeColorPixels(const TrnColor565 pixels[16], uint8_t out[8]) {
    const Tables& t = TablesGet();
    // The key orders pixels by brightness; ties break on the column-major
    // pixel id, the low endpoint taking the first and the high one the last.
    uint32_t keys[16];
    uint32_t loValue = UINT32_MAX, hiValue = 0, lo = 0, hi = 0;
    for (uint32_t i = 0; i < 16; ++i) {
        const TrnColor565& p = pixels[i];
        keys[i] = p.b + 5u * p.g + 3u * p.r;
        // The low four bits hold column * 4 + row, which differs for each pixel, so no two values
        // are equal.
        const uint32_t value = keys[i] * 16 + 4 * (i & 3) + i / 4;
        if (value < loValue) {
            loValue = value;
            lo = i;
        }
        if (value >= hiValue) {
            hiValue = value;
            hi = i;
        }
    }
    uint32_t keyLo = keys[lo], range = keys[hi] - keyLo;
    // Components beyond their 5-6-5 range could push a key past the tables. The block then falls
    // back to one colour, that of pixel lo.
    if (keyLo >= KEY_RANGE || range >= KEY_RANGE) {
        range = 0;
        keyLo = 0;
    }
    // Signed 16-bit lanes, as the packed arithmetic has them: ranges below 7
    // have a factor that is 1 or reads negative, which puts every pixel on
    // level 0, the low endpoint.
    const int16_t scale = int16_t(t.scale[range]);
    const uint16_t offset = t.offset[range];
    uint16_t L = Pack565(pixels[lo]), H = Pack565(pixels[hi]);
    // DXT1 has four colours only when the first endpoint is the greater. Swapping the endpoints
    // exchanges palette entries 0 with 1 and 2 with 3, and XOR with 1 does the same to the
    // indices.
    const uint32_t flip = L < H ? 1 : 0;
    uint32_t indices = 0;
    for (uint32_t i = 0; i < 16; ++i) {
        // With range 439 (scale 447, offset 73) a key 146 above the lowest gives 219 * 447 >> 16 =
        // 1, and the highest key gives 512 * 447 >> 16 = 3.
        const int16_t sum = int16_t(uint16_t(keys[i] - keyLo + offset));
        const int32_t level = std::clamp((int32_t(sum) * scale) >> 16, 0, 3);
        indices |= uint32_t(kColorLevelIndex[level] ^ flip) << 2 * i;
    }
    if (flip)
        std::swap(L, H);
    BytePutLe16(out, L);
    BytePutLe16(out + 2, H);
    BytePutLe32(out + 4, indices);
}

void TrnEncodeAlphaBlock(const uint8_t* source, uint32_t stride, uint32_t colorWord, uint8_t out[16],
                         uint8_t* half) {
    // Read the whole block first: the light map reduces its buffer in place,
    // so half may overlap the source.
    uint8_t p[16];
    for (uint32_t i = 0; i < 16; ++i)
        p[i] = source[(i / 4) * stride + (i & 3)];
    const uint32_t lo = *std::min_element(p, p + 16), hi = *std::max_element(p, p + 16);
    const uint32_t step = TablesGet().intensityStep[hi - lo];
    uint64_t bits = 0;
    for (uint32_t i = 0; i < 16; ++i) {
        // For intensities 100 to 170 the step is 6553, so 130 gives (30 * 6553 + 32768) >> 16 =
        // level 3, index 4. That decodes to (4 * 155 + 3 * 85) / 7 = 125, which is 255 - 130.
        const uint32_t level = ((p[i] - lo) * step + 32768) >> 16;
        bits |= uint64_t(kAlphaLevelIndex[level]) << 3 * i;
    }
    // Inversion makes the first alpha the larger, which selects DXT5's eight-level mode. In a flat
    // block the two are equal, and index 0 means the same in either mode.
    out[0] = uint8_t(255 - lo);
    out[1] = uint8_t(255 - hi);
    for (uint32_t i = 0; i < 6; ++i)
        out[2 + i] = uint8_t(bits >> 8 * i);
    BytePutLe32(out + 8, colorWord);
    BytePutLe32(out + 12, 0);
    for (uint32_t qr = 0; qr < 2; ++qr)
        for (uint32_t qc = 0; qc < 2; ++qc) {
            // Reads the copy p, because an earlier write to half may have changed the source.
            const uint8_t* q = p + 8 * qr + 2 * qc;
            half[qr * stride + qc] = uint8_t((q[0] + q[1] + q[4] + q[5]) / 4);
        }
}

void TrnBlendColorBlocks(const uint8_t* const blocks[], uint32_t count, uint8_t out[8]) {
    TrnColor565 pixels[16];
    DecodeColorPixels(blocks[0] + 8, pixels);
    for (uint32_t k = 1; k < count; ++k) {
        const uint8_t* layer = blocks[k];
        // Alpha 0 would leave every pixel as it is, so the decode and the mixing can be skipped.
        if (AlphaAllClear(layer))
            continue;
        TrnColor565 over[16];
        DecodeColorPixels(layer + 8, over);
        for (uint32_t i = 0; i < 16; ++i) {
            // Times 17 spreads the nibble 0..15 over 0..255 exactly.
            const uint32_t a = Dxt3Alpha(layer, i) * 17;
            auto mix = [a](uint32_t top, uint32_t under) {
                // 258 / 65536 lies just above 1 / 255, so truncation keeps full values: 31 * 255 *
                // 258 >> 16 is 31, where 257 would give 30.
                return uint8_t(((top * a + under * (255 - a)) * 258) >> 16);
            };
            pixels[i] = {mix(over[i].r, pixels[i].r), mix(over[i].g, pixels[i].g), mix(over[i].b, pixels[i].b)};
        }
    }
    TrnEncodeColorPixels(pixels, out);
}

void TrnComposeColorBlock(const uint8_t* base, const uint8_t* middle, const uint8_t* top, uint8_t out[8]) {
    auto copy = [out](const uint8_t* block) { std::copy(block + 8, block + 16, out); };
    // Layers are tested from the top down, as an opaque one hides all below it. Copying its colour
    // half keeps endpoints and indices bit for bit, where a new encode could change them.
    if (AlphaAllSet(top)) {
        copy(top);
    } else if (!AlphaAllClear(top)) {
        if (AlphaAllSet(middle)) {
            const uint8_t* layers[] = {middle, top};
            TrnBlendColorBlocks(layers, 2, out);
        } else {
            // middle may be wholly clear here; TrnBlendColorBlocks then skips it.
            const uint8_t* layers[] = {base, middle, top};
            TrnBlendColorBlocks(layers, 3, out);
        }
    } else if (AlphaAllSet(middle)) {
        copy(middle);
    } else if (!AlphaAllClear(middle)) {
        const uint8_t* layers[] = {base, middle};
        TrnBlendColorBlocks(layers, 2, out);
    } else {
        copy(base);
    }
}

void TrnColorBlockMip(const uint8_t* topLeft, uint32_t strideBlocks, uint8_t out[8]) {
    TrnColor565 quads[4][16];
    const uint8_t* sources[4] = {topLeft, topLeft + TRN_DXT1_BLOCK_BYTES,
                                 topLeft + size_t(strideBlocks) * TRN_DXT1_BLOCK_BYTES,
                                 topLeft + (size_t(strideBlocks) + 1) * TRN_DXT1_BLOCK_BYTES};
    // All four blocks are decoded before out is written, so out may overlap them.
    for (uint32_t q = 0; q < 4; ++q)
        DecodeColorPixels(sources[q], quads[q]);
    TrnColor565 pixels[16];
    for (uint32_t r = 0; r < 4; ++r)
        for (uint32_t c = 0; c < 4; ++c) {
            // The pixel at row 3, column 1 comes from the bottom-left block and averages its rows
            // 2..3 and columns 2..3.
            const TrnColor565* src = quads[(r / 2) * 2 + c / 2];
            const uint32_t sr = 2 * (r & 1), sc = 2 * (c & 1);
            const TrnColor565 &p0 = src[sr * 4 + sc], &p1 = src[sr * 4 + sc + 1], &p2 = src[(sr + 1) * 4 + sc],
                              &p3 = src[(sr + 1) * 4 + sc + 1];
            pixels[r * 4 + c] = {uint8_t((p0.r + p1.r + p2.r + p3.r) / 4), uint8_t((p0.g + p1.g + p2.g + p3.g) / 4),
                                 uint8_t((p0.b + p1.b + p2.b + p3.b) / 4)};
        }
    TrnEncodeColorPixels(pixels, out);
}
