// S3TC blocks decoded as the driver samples them. See GlTextureDxt.h.
#include "Engine/Gr/Gles3/GlTextureDxt.h"

#include "Engine/Gr/Img/ImgFmt.h"

#include <cstddef>

namespace IGles3 {
namespace {

uint32_t Read16(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8;
}

// a0 moved towards a1 by step / steps as the driver interpolates colours
// and alphas: an 8-bit weight (rounded down from 255ths) and the product's
// fraction dropped towards minus infinity. (A three-colour block's middle
// colour is the rounded mean instead.)
uint32_t Lerp(uint32_t a0, uint32_t a1, uint32_t step, uint32_t steps) {
    const int32_t weight = int32_t(step * 255 / steps);
    return uint32_t(int32_t(a0) + ((int32_t(a1) - int32_t(a0)) * weight >> 8));
}

// A 5:6:5 end point widened to 8 bits a channel by repeating its top bits.
void Widen(uint32_t c, uint32_t rgb[3]) {
    const uint32_t r = c >> 11 & 0x1F, g = c >> 5 & 0x3F, b = c & 0x1F;
    rgb[0] = r << 3 | r >> 2;
    rgb[1] = g << 2 | g >> 4;
    rgb[2] = b << 3 | b >> 2;
}

// The colour half of a block into 16 texels (alpha left as it is, or 0 for
// DXT1's transparent index).
void DecodeColors(const uint8_t* half, bool dxt1, uint8_t texels[16][4]) {
    const uint32_t c0 = Read16(half), c1 = Read16(half + 2);
    uint32_t e0[3], e1[3];
    Widen(c0, e0);
    Widen(c1, e1);
    uint8_t palette[4][4];
    const bool fourColors = !dxt1 || c0 > c1;
    for (int k = 0; k < 3; ++k) {
        palette[0][k] = uint8_t(e0[k]);
        palette[1][k] = uint8_t(e1[k]);
        palette[2][k] = uint8_t(fourColors ? Lerp(e0[k], e1[k], 1, 3) : (e0[k] + e1[k] + 1) / 2);
        palette[3][k] = uint8_t(fourColors ? Lerp(e0[k], e1[k], 2, 3) : 0);
    }
    palette[0][3] = palette[1][3] = palette[2][3] = 255;
    palette[3][3] = fourColors ? 255 : 0;
    const uint32_t bits = Read16(half + 4) | Read16(half + 6) << 16;
    for (int i = 0; i < 16; ++i) {
        const uint8_t* entry = palette[bits >> (2 * i) & 3];
        for (int k = 0; k < 4; ++k)
            texels[i][k] = entry[k];
    }
}

void DecodeExplicitAlpha(const uint8_t* half, uint8_t texels[16][4]) {
    for (int i = 0; i < 16; ++i)
        texels[i][3] = uint8_t((half[i / 2] >> (4 * (i & 1)) & 0xF) * 17);
}

void DecodeInterpolatedAlpha(const uint8_t* half, uint8_t texels[16][4]) {
    const uint32_t a0 = half[0], a1 = half[1];
    uint64_t bits = 0;
    for (int i = 0; i < 6; ++i)
        bits |= uint64_t(half[2 + i]) << (8 * i);
    for (int i = 0; i < 16; ++i) {
        const uint32_t code = uint32_t(bits >> (3 * i) & 7);
        uint32_t a;
        if (code == 0)
            a = a0;
        else if (code == 1)
            a = a1;
        else if (a0 > a1)
            a = Lerp(a0, a1, code - 1, 7);
        else if (code < 6)
            a = Lerp(a0, a1, code - 1, 5);
        else
            a = code == 6 ? 0 : 255;
        texels[i][3] = uint8_t(a);
    }
}

}  // namespace

bool GlDxtDecodable(uint32_t grFormat) {
    return grFormat >= GR_FORMAT_DXT1 && grFormat <= GR_FORMAT_DXT5;
}

void GlDxtDecodeLevel(uint32_t grFormat, const uint8_t* blocks, uint32_t blockPitch, uint32_t width,
                      uint32_t height, uint8_t* rgba, uint32_t rgbaPitch) {
    const bool dxt1 = grFormat == GR_FORMAT_DXT1;
    const uint32_t blockBytes = dxt1 ? 8 : 16;
    for (uint32_t by = 0; by < (height + 3) / 4; ++by) {
        for (uint32_t bx = 0; bx < (width + 3) / 4; ++bx) {
            const uint8_t* block = blocks + size_t(by) * blockPitch + size_t(bx) * blockBytes;
            uint8_t texels[16][4];
            DecodeColors(dxt1 ? block : block + 8, dxt1, texels);
            if (grFormat == GR_FORMAT_DXT2 || grFormat == GR_FORMAT_DXT3)
                DecodeExplicitAlpha(block, texels);
            else if (!dxt1)
                DecodeInterpolatedAlpha(block, texels);
            for (uint32_t y = 0; y < 4 && by * 4 + y < height; ++y) {
                uint8_t* row = rgba + size_t(by * 4 + y) * rgbaPitch + size_t(bx) * 16;
                for (uint32_t x = 0; x < 4 && bx * 4 + x < width; ++x)
                    for (int k = 0; k < 4; ++k)
                        row[x * 4 + k] = texels[y * 4 + x][k];
            }
        }
    }
}

}  // namespace IGles3
