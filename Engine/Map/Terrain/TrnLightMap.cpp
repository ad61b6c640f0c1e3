// Light-map shading and encoding, relighting and the light constants.
#include "Engine/Map/Terrain/TrnLightMap.h"

#include "Base/Rtl/Assert.h"
#include "Engine/Gr/GrDev.h"
#include "Engine/Gr/GrMatConst.h"
#include "Engine/Gr/Img/GrImage.h"
#include "Engine/Gr/Img/ImgFmt.h"
#include "Engine/Map/Terrain/TrnConst.h"
#include "Engine/Map/Terrain/TrnLight.h"
#include "Engine/Map/Terrain/TrnTerrain.h"
#include "Engine/Map/Terrain/TrnTexBlock.h"

#include <algorithm>
#include <vector>

namespace {

constexpr uint32_t kWeights[3] = {1, 2, 1};

// Sub-sample (x, y) of the chunk, -8 <= x, y < 264 (the border included).
uint32_t ShadowBit(const uint8_t* shadow, int32_t x, int32_t y) {
    // Byte 0 of a row is the border column left of cell 0.
    const uint32_t byte = uint32_t(8 + y) * TRN_SHADOW_ROW_BYTES + uint32_t(x + 8) / 8;
    return shadow[byte] >> (7 - uint32_t(x + 8) % 8) & 1;
}

uint32_t ShadowCount(const uint8_t* shadow, int32_t x0, int32_t y0, int32_t side) {
    uint32_t s = 0;
    for (int32_t y = y0; y < y0 + side; ++y)
        for (int32_t x = x0; x < x0 + side; ++x)
            s += ShadowBit(shadow, x, y);
    return s;
}

// The shadowed weight of texel (k, r) of cell (col, row), and the log2 of
// its weight total.
uint32_t TexelShadow(uint32_t level, const uint8_t* shadow, int32_t col, int32_t row, int32_t k, int32_t r,
                     uint32_t* totalLog2) {
    const int32_t cx = 8 * col, cy = 8 * row;
    switch (level) {
        case 3:
            *totalLog2 = 6;
            return ShadowCount(shadow, cx, cy, 8);
        case 2:
            *totalLog2 = 4;
            return ShadowCount(shadow, cx + 4 * k, cy + 4 * r, 4);
        case 1: {
            *totalLog2 = 6;
            uint32_t s = 0;
            for (int32_t dy = -1; dy <= 1; ++dy)
                for (int32_t dx = -1; dx <= 1; ++dx)
                    s += kWeights[dx + 1] * kWeights[dy + 1] *
                         ShadowCount(shadow, cx + 2 * (k + dx), cy + 2 * (r + dy), 2);
            return s;
        }
        default: {
            *totalLog2 = 4;
            uint32_t s = 0;
            for (int32_t dy = -1; dy <= 1; ++dy)
                for (int32_t dx = -1; dx <= 1; ++dx)
                    s += kWeights[dx + 1] * kWeights[dy + 1] * ShadowBit(shadow, cx + k + dx, cy + r + dy);
            return s;
        }
    }
}

// Whether no sub-sample that any level's kernel reads for cell (col, row)
// is shadowed: sub-samples 8 col - 2 .. 8 col + 9 across, the same down
// (level 1's 1-2-1 kernel over 2 x 2 groups reaches two sub-samples past
// the cell on each side). They lie in bytes col .. col + 2 of a row, whose
// first byte is the border column: the last two bits of byte col, all of
// byte col + 1 and the first two of byte col + 2.
bool CellUnshadowed(const uint8_t* shadow, uint32_t col, uint32_t row) {
    const uint8_t* line = shadow + size_t(8 * row + 6) * TRN_SHADOW_ROW_BYTES + col;
    uint32_t any = 0;
    for (uint32_t y = 0; y < 12; ++y, line += TRN_SHADOW_ROW_BYTES)
        any |= (line[0] & 0x03u) | line[1] | (line[2] & 0xC0u);
    return any == 0;
}

float Channel(uint32_t bgr, uint32_t shift) {
    return float(bgr >> shift & 255) / 255.0f;
}

}  // namespace

void TrnLightShadeRows(uint32_t level, const uint8_t corners[33 * 33], const uint8_t* shadow,
                       const uint8_t cellMask[128], uint32_t row0, uint32_t row1, uint8_t* buffer) {
    ASSERTMSG(level < TRN_TEX_LEVELS, "context.level < arrsize(s_tileShader)");
    const int32_t n = int32_t(8u >> level);
    const int32_t nLog2 = int32_t(3 - level);
    const uint32_t stride = CHUNK_SIZE * uint32_t(n);
    for (uint32_t row = row0; row < row1; ++row)
        for (uint32_t col = 0; col < CHUNK_SIZE; ++col) {
            uint8_t* cell = buffer + row * n * stride + col * n;
            if (cellMask[row * 4 + col / 8] >> (7 - col % 8) & 1) {
                for (int32_t r = 0; r < n; ++r)
                    std::fill(cell + r * stride, cell + r * stride + n, uint8_t(0));
                continue;
            }
            const int32_t tl = corners[row * 33 + col], tr = corners[row * 33 + col + 1];
            const int32_t bl = corners[(row + 1) * 33 + col], br = corners[(row + 1) * 33 + col + 1];
            // Most cells have no shadow near them: their texels are the
            // interpolated light alone.
            const bool unshadowed = CellUnshadowed(shadow, col, row);
            for (int32_t r = 0; r < n; ++r)
                for (int32_t k = 0; k < n; ++k) {
                    // A weighted mean of corner values, so v >= 0 and the
                    // rounded division by n is a shift.
                    const int32_t v = k + r <= n ? tl * n + k * (tr - tl) + r * (bl - tl)
                                                 : br * n + (n - k) * (bl - br) + (n - r) * (tr - br);
                    const uint32_t light = uint32_t((v + n / 2) >> nLog2);
                    if (unshadowed) {
                        cell[r * stride + k] = uint8_t(light);
                        continue;
                    }
                    uint32_t totalLog2 = 0;
                    const uint32_t s = TexelShadow(level, shadow, int32_t(col), int32_t(row), k, r, &totalLog2);
                    cell[r * stride + k] = uint8_t((((1u << totalLog2) - s) * light) >> totalLog2);
                }
        }
}

ImgLevelTable TrnLightEncode(uint32_t level, uint8_t* buffer, uint32_t shadowColorWord) {
    ASSERTMSG(level < TRN_TEX_LEVELS, "level < TILE_LEVELS");
    const uint32_t side = 256u >> level;
    const uint32_t levels = GrImageCalcLevels({side, side});
    ImgLevelTable map = GrImageAlloc(GR_FORMAT_DXT5, {side, side}, levels, nullptr);
    for (uint32_t m = 0; m < levels; ++m) {
        // The 2 x 2 and 1 x 1 levels are one block each, from the texels at
        // the buffer's origin.
        const uint32_t blocks = std::max(1u, (side >> m) / 4);
        uint8_t* out = map[m];
        for (uint32_t by = 0; by < blocks; ++by)
            for (uint32_t bx = 0; bx < blocks; ++bx) {
                TrnEncodeAlphaBlock(buffer + 4 * by * side + 4 * bx, side, shadowColorWord, out,
                                    buffer + 2 * by * side + 2 * bx);
                out += 16;
            }
    }
    return map;
}

void TrnRelightRect(TrnTerrain* terrain, const MathRectI& rect) {
    TrnMapMgr& m = terrain->mapMgr;
    // The layer's samples include the extra column and row.
    const int32_t w = int32_t(m.dims[0]) + 1, h = int32_t(m.dims[1]) + 1;
    const int32_t x0 = std::max(rect.x0, 0), y0 = std::max(rect.y0, 0);
    const int32_t x1 = std::min(rect.x1, w), y1 = std::min(rect.y1, h);
    if (x0 >= x1 || y0 >= y1)
        return;
    // The heights of the rectangle and one sample around it where that exists.
    const int32_t wx0 = std::max(x0 - 1, 0), wy0 = std::max(y0 - 1, 0);
    const int32_t wx1 = std::min(x1 + 1, w), wy1 = std::min(y1 + 1, h);
    const uint32_t ww = uint32_t(wx1 - wx0), wh = uint32_t(wy1 - wy0);
    std::vector<float> window(size_t(ww) * wh);
    for (int32_t y = wy0; y < wy1; ++y)
        for (int32_t x = wx0; x < wx1; ++x)
            window[size_t(y - wy0) * ww + uint32_t(x - wx0)] = *m.heights.At(uint32_t(x), uint32_t(y));
    const MathVec3 dir = terrain->texMgr.lightDir;
    for (int32_t y = y0; y < y1; ++y)
        for (int32_t x = x0; x < x1; ++x)
            *m.intensity.At(uint32_t(x), uint32_t(y)) =
                TrnSampleIntensity(window.data(), ww, wh, uint32_t(x - wx0), uint32_t(y - wy0), {dir.x, 0, dir.z});
}

TrnLightConstants TrnComputeLightConstants(uint32_t diffuseBgr, float diffuseScale, uint32_t ambientBgr,
                                           float ambientScale, const MathVec3& sunDir) {
    TrnLightConstants c;
    const float k = sunDir.z * diffuseScale;
    for (uint32_t i = 0; i < 3; ++i) {
        const uint32_t shift = 16 - 8 * i;  // r, g, b
        c.ambient[i] = ambientScale * Channel(ambientBgr, shift);
        c.diffusePlusAmbient[i] = std::min(1.0f, c.ambient[i] + k * Channel(diffuseBgr, shift));
    }
    c.ambient[3] = c.diffusePlusAmbient[3] = 1;
    return c;
}

void TrnSetLightConstants(uint32_t diffuseBgr, float diffuseScale, uint32_t ambientBgr, float ambientScale,
                          const MathVec3& sunDir) {
    static const uint32_t ambientId = GrMatConstGetId("lightAmbient");
    static const uint32_t diffuseId = GrMatConstGetId("lightDiffusePlusAmbient");
    const TrnLightConstants c = TrnComputeLightConstants(diffuseBgr, diffuseScale, ambientBgr, ambientScale, sunDir);
    GrDevSetConstant(nullptr, ambientId, c.ambient);
    GrDevSetConstant(nullptr, diffuseId, c.diffusePlusAmbient);
}
