/*
 * Draws four small patterns pixel by pixel and packs them, or a picture from a caller's function,
 * into OTEX bytes. ContentMakeTexture passes ContentTexturePixels as a callback to
 * ContentEncodeTexture, which calls it once per mip level at that level's size, so smaller levels
 * are redrawn and not scaled down. The patterns use integer arithmetic throughout, which keeps the
 * pixels identical from run to run. When a cache is given and the format is not DXTN,
 * EncodeLevelCached encodes a block the first time it appears and copies the stored words
 * afterwards.
 */
#include "Tools/Content/ContentTexture.h"

#include "Engine/Gr/Img/ImgCalc.h"
#include "Engine/Gr/Img/ImgDxt.h"
#include "Engine/Gr/Img/ImgDxtLevel.h"
#include "Engine/Gr/Img/ImgFmt.h"
#include "Engine/Gr/Img/ImgMem.h"
#include "Engine/Gr/Img/ImgOtex.h"

#include <algorithm>
#include <cstring>

namespace {

const ContentTextureInfo s_textures[CONTENT_TEXTURES] = {
    {"checker", GR_FORMAT_DXT1, 64, 64},
    {"glow", GR_FORMAT_DXT5, 32, 32},
    {"flipbook", GR_FORMAT_DXT5, 128, 64},
    {"streak", GR_FORMAT_DXT5, 64, 16},
};

uint32_t Argb(uint32_t a, uint32_t r, uint32_t g, uint32_t b) {
    return a << 24 | r << 16 | g << 8 | b;
}

// Eight squares a side at every level; the outermost pixel ring is bright.
uint32_t Checker(uint32_t x, uint32_t y, uint32_t width, uint32_t height) {
    // The border is dropped once a side is 2 pixels or less, where it would cover the whole level.
    if (width > 2 && height > 2 && (x == 0 || y == 0 || x == width - 1 || y == height - 1))
        return Argb(255, 220, 200, 150);
    // At a width of 64 a square is 8 pixels wide: x = 7 gives column 0, x = 8 gives column 1.
    const uint32_t cx = x * 8 / width, cy = y * 8 / height;
    return (cx + cy) % 2 ? Argb(255, 96, 96, 104) : Argb(255, 160, 156, 148);
}

// Warm white at the centre, alpha falling linearly to 0 at the edge circle.
uint32_t Glow(uint32_t x, uint32_t y, uint32_t width, uint32_t height) {
    // Distances in 1/256ths of the radius, from the pixel centre.
    const int64_t dx = (int64_t(2 * x + 1) - int64_t(width)) * 256 / int64_t(width);
    const int64_t dy = (int64_t(2 * y + 1) - int64_t(height)) * 256 / int64_t(height);
    const int64_t d2 = dx * dx + dy * dy;
    int64_t d = 0;
    // Counts up to the integer root of d2. At the corner of a 32 x 32 level dx and dy are -248 and
    // d ends at 350, so the loop stays short.
    while ((d + 1) * (d + 1) <= d2)
        ++d;
    // d = 248 gives 255 - 247 = 8. Beyond the circle the value is negative (d = 350 gives -93), so
    // it is clamped while still signed; cast first, it would wrap to a huge alpha.
    const uint32_t alpha = uint32_t(std::max<int64_t>(0, 255 - d * 255 / 256));
    return Argb(alpha, 255, 236, 180);
}

// The integer square root.
int64_t Isqrt(int64_t v) {
    int64_t d = 0;
    while ((d + 1) * (d + 1) <= v)
        ++d;
    return d;
}

// Eight cells in 4 columns and 2 rows; in cell k a round puff of radius
// (4 + k) / 12 of the cell, its alpha falling linearly to its rim, its colour
// from warm white (k = 0) to grey blue (k = 7).
uint32_t Flipbook(uint32_t x, uint32_t y, uint32_t width, uint32_t height) {
    // The minimum of 1 keeps the divisions and remainders below valid at levels narrower than 4 or
    // lower than 2 pixels.
    const uint32_t cellW = std::max(width / 4, 1u), cellH = std::max(height / 2, 1u);
    // On the 128 x 64 sheet x = 40, y = 35 falls in column 1, row 1, so k = 5. The caps hold k in
    // 0..7 when the size does not divide evenly into cells.
    const uint32_t k = std::min(x / cellW, 3u) + 4 * std::min(y / cellH, 1u);
    // Distances in 1/256ths of the half cell, from the pixel centre.
    const int64_t dx = (int64_t(2 * (x % cellW) + 1) - int64_t(cellW)) * 256 / int64_t(cellW);
    const int64_t dy = (int64_t(2 * (y % cellH) + 1) - int64_t(cellH)) * 256 / int64_t(cellH);
    // 85 for k = 0 and 234 for k = 7; staying below 256 keeps the largest puff inside its cell.
    const int64_t radius = 256 * int64_t(4 + k) / 12;
    const int64_t d = Isqrt(dx * dx + dy * dy);
    const uint32_t alpha = uint32_t(std::max<int64_t>(0, 255 - d * 255 / radius));
    return Argb(alpha, 255 - 16 * k, 240 - 12 * k, 200 + 4 * k);
}

// Alpha: (1 - x / width) along the trail times the distance from the nearer
// edge across it (full in the middle half).
uint32_t Streak(uint32_t x, uint32_t y, uint32_t width, uint32_t height) {
    // Taken at the pixel centre: at width 64 it runs from 254 at x = 0 down to 2 at x = 63.
    const uint32_t along = 255 - (2 * x + 1) * 255 / (2 * width);
    const uint32_t fromEdge = std::min(2 * y + 1, 2 * (height - y) - 1);  // in half pixels
    // At height 16 rows 0 to 3 give 31, 95, 159 and 223, and rows 4 to 11 are capped at 255.
    const uint32_t across = std::min(255u, fromEdge * 255 / std::max(height / 2, 1u));
    return Argb(along * across / 255, 255, 255, 255);
}

}  // namespace

const ContentTextureInfo& ContentTextureGetInfo(unsigned index) {
    // An index out of range yields the first entry, so the reference is always valid;
    // ContentMakeTexture refuses such an index instead.
    return s_textures[index < CONTENT_TEXTURES ? index : 0];
}

std::vector<uint32_t> ContentTexturePixels(unsigned index, uint32_t width, uint32_t height) {
    std::vector<uint32_t> pixels(size_t(width) * height);
    // The index is not range-checked here: every value from 3 up draws the streak.
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width; ++x)
            pixels[size_t(y) * width + x] = index == 0   ? Checker(x, y, width, height)
                                            : index == 1 ? Glow(x, y, width, height)
                                            : index == 2 ? Flipbook(x, y, width, height)
                                                         : Streak(x, y, width, height);
    return pixels;
}

std::vector<uint8_t> ContentMakeTexture(unsigned index) {
    if (index >= CONTENT_TEXTURES)
        return {};
    const ContentTextureInfo& info = s_textures[index];
    return ContentEncodeTexture(info.format, info.width, info.height,
                                [index](uint32_t w, uint32_t h) { return ContentTexturePixels(index, w, h); });
}

namespace {

// As ImgDxtEncodeLevel, each block looked up in the cache first.
void EncodeLevelCached(void* blocks, size_t destPitch, const std::vector<uint32_t>& src, uint32_t format,
                       Coord2u dims, ContentBlockCache* cache) {
    uint32_t alphaEnc, colorMode;
    ImgDxtGetCodecParams(format, &alphaEnc, &colorMode);
    const uint32_t blockBytes = ImgFmtGetBlockBytes(format);
    auto* destRow = static_cast<uint8_t*>(blocks);
    for (uint32_t y0 = 0; y0 < dims.y; y0 += 4, destRow += destPitch) {
        uint8_t* block = destRow;
        for (uint32_t x0 = 0; x0 < dims.x; x0 += 4, block += blockBytes) {
            std::array<uint32_t, 17> key;
            // The format belongs to the key because one cache may serve several formats, and the
            // same pixels encode differently in each.
            key[16] = format;
            uint32_t last = 0;
            for (uint32_t j = 0; j < 4; ++j)
                for (uint32_t i = 0; i < 4; ++i) {
                    // Positions outside the level repeat the last pixel read in scan order. A 2 x
                    // 2 level with rows a b and c d fills the block as a b b b, c d d d, then d
                    // throughout. A block's first pixel is inside the level, so last is set before
                    // it is used.
                    if (y0 + j < dims.y && x0 + i < dims.x)
                        last = src[size_t(y0 + j) * dims.x + x0 + i];
                    key[4 * j + i] = last;
                }
            auto found = cache->blocks.find(key);
            if (found == cache->blocks.end()) {
                uint32_t pixels[16];
                std::copy(key.begin(), key.begin() + 16, pixels);
                // Zeroed so that the words a shorter block leaves unused are still defined; only
                // blockBytes of them are copied out below.
                std::array<uint32_t, 4> words = {};
                uint32_t count = 0;
                ImgDxtEncodeBlock(words.data(), &count, pixels, alphaEnc, colorMode);
                found = cache->blocks.emplace(key, words).first;
            }
            memcpy(block, found->second.data(), blockBytes);
        }
    }
}

}  // namespace

std::vector<uint8_t> ContentEncodeTexture(uint32_t format, uint32_t width, uint32_t height,
                                          const ContentPixelFunc& pixelFunc, ContentBlockCache* cache) {
    const Coord2u dims = {width, height};
    ImgLevelTable bits = ImgMemAlloc(format, dims, 0, nullptr);
    if (!bits)
        return {};
    uint32_t levels = 0;
    // The table ends with a null entry, and reaching it is what determines the level count given
    // to the writer.
    for (; bits[levels]; ++levels) {
        const Coord2u level = ImgCalcLevelDims(dims, levels);
        // The function must return level.x * level.y pixels; the size is not checked here.
        const std::vector<uint32_t> pixels = pixelFunc(level.x, level.y);
        // Bytes in one row of blocks, rounded up: a level 2 pixels wide still takes a whole block.
        const size_t pitch = size_t((level.x + 3) / 4) * ImgFmtGetBlockBytes(format);
        if (cache && format != GR_FORMAT_DXTN)
            EncodeLevelCached(bits[levels], pitch, pixels, format, level, cache);
        else
            ImgDxtEncodeLevel(bits[levels], pitch, pixels.data(), size_t(level.x) * 4, format, level);
    }
    TArray<uint8_t> out;
    const uint32_t written = ImgOtexWrite(bits, format, dims, levels, OTEX_SIGNATURE, &out);
    // Freed before the result is tested, so success and failure both release the levels.
    ImgMemFree(bits);
    if (!written)
        return {};
    return std::vector<uint8_t>(out.begin(), out.end());
}
