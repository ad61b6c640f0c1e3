/*
 * Turns a readable list of ground tiles into records, paints each record as a square of procedural
 * ground, and packs the picture as a DXT3 DDS file. Loading reads the whole list file and hands
 * its text to the parser; making a tile draws the pixels first, then encodes and wraps them.
 * Colour comes from layered value noise and alpha from a shape per quadrant, and the two meet only
 * when a pixel is packed. No state is kept between calls: the noise is seeded by the file id, so a
 * record gives the same pixels each time.
 */
#include "Tools/Content/ContentTerrainTiles.h"

#include "Base/Rtl/TArray.h"
#include "Engine/Gr/Img/ImgDds.h"
#include "Engine/Gr/Img/ImgDxtLevel.h"
#include "Engine/Gr/Img/ImgFmt.h"
#include "Engine/Gr/Img/ImgMem.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {

// The order must match ContentTilePattern, since a name's index here is stored as the pattern:
// "rock" at index 2 becomes CONTENT_TILE_ROCK.
const char* const kPatternNames[] = {"grass", "earth", "rock", "sand"};

constexpr uint32_t SIDE = CONTENT_TERRAIN_TILE_SIDE;
constexpr uint32_t QUADRANT = SIDE / 2;

// A hash of a lattice point, 0..1.
float Lattice(uint32_t seed, int32_t x, int32_t y) {
    // The casts to unsigned make negative coordinates and overflowing products wrap in a defined
    // way.
    uint32_t h = seed * 0x9E3779B1u ^ uint32_t(x) * 0x85EBCA77u ^ uint32_t(y) * 0xC2B2AE3Du;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    h *= 0x297A2D39u;
    h ^= h >> 15;
    // Only 24 bits are kept because a float holds them exactly; both 0 and 1 can come out.
    return float(h & 0xFFFFFF) / float(0xFFFFFF);
}

// Eases t in 0..1 with no slope at either end, so neighbouring lattice cells join without a
// crease: 0.25 gives 0.156, 0.5 stays 0.5.
float Smooth(float t) {
    return t * t * (3 - 2 * t);
}

// Value noise with `cells` lattice cells across the tile, wrapping at its
// edges so that the tile repeats without a seam.
float Noise(uint32_t seed, float x, float y, int32_t cells) {
    // From texels to lattice units: with 8 cells, x = 48 lies at 1.5, halfway between lattice
    // columns 1 and 2.
    const float fx = x * float(cells) / float(SIDE), fy = y * float(cells) / float(SIDE);
    const int32_t x0 = int32_t(std::floor(fx)), y0 = int32_t(std::floor(fy));
    const float tx = Smooth(fx - float(x0)), ty = Smooth(fy - float(y0));
    auto at = [&](int32_t lx, int32_t ly) {
        // The remainder of a negative number is negative in C++, hence the added cells: with 8
        // cells, 8 wraps to 0 and -1 to 7.
        return Lattice(seed, ((lx % cells) + cells) % cells, ((ly % cells) + cells) % cells);
    };
    const float a = at(x0, y0) + (at(x0 + 1, y0) - at(x0, y0)) * tx;
    const float b = at(x0, y0 + 1) + (at(x0 + 1, y0 + 1) - at(x0, y0 + 1)) * tx;
    return a + (b - a) * ty;
}

// Octaves of value noise, 0..1.
float Fractal(uint32_t seed, float x, float y, int32_t cells, uint32_t octaves) {
    // Each octave doubles the cells and halves the weight. Dividing by the total keeps the result
    // in 0..1: three octaves weigh 1 + 0.5 + 0.25 = 1.75. At least one octave is needed, or this
    // divides zero by zero.
    float sum = 0, weight = 1, total = 0;
    for (uint32_t o = 0; o < octaves; ++o) {
        sum += weight * Noise(seed + o, x, y, cells << o);
        total += weight;
        weight *= 0.5f;
    }
    return sum / total;
}

// The brightness of the pattern at a texel, about 1.
float Shade(uint8_t pattern, uint32_t seed, float x, float y) {
    switch (pattern) {
        case CONTENT_TILE_GRASS: {
            const float ground = Fractal(seed, x, y, 8, 4);
            // Blades: fine noise stretched along y.
            const float blades = Noise(seed + 17, x, y * 0.25f, 128);
            return 0.7f + 0.35f * ground + 0.3f * (blades - 0.5f);
        }
        case CONTENT_TILE_EARTH: {
            const float clods = Fractal(seed, x, y, 16, 4);
            const float pebble = Noise(seed + 29, x, y, 64);
            return 0.75f + 0.4f * (clods - 0.5f) + (pebble > 0.82f ? 0.25f : 0.0f) - (pebble < 0.12f ? 0.2f : 0.0f);
        }
        case CONTENT_TILE_ROCK: {
            const float body = Fractal(seed, x, y, 4, 5);
            // Cracks where a ridged noise comes close to its middle.
            const float ridge = std::fabs(Fractal(seed + 41, x, y, 8, 3) - 0.5f);
            // The second noise crosses 0.5 along thin winding lines, and only those darken: a
            // middling body gives 0.95, and 0.5 inside a crack.
            return 0.65f + 0.6f * (body - 0.5f) + 0.3f + (ridge < 0.03f ? -0.45f : 0.0f);
        }
        // Sand, and also a pattern value past the enum.
        default: {
            const float warp = Fractal(seed, x, y, 4, 3);
            // A ripple is 16 texels long, so 16 whole ones fit the tile and the wave meets itself
            // at the top and bottom edges.
            const float ripple = std::sin((y + 24 * warp) * 6.2831853f / 16);
            const float grain = Noise(seed + 53, x, y, 128);
            return 0.95f + 0.06f * ripple + 0.12f * (grain - 0.5f);
        }
    }
}

// Coverage from a signed distance inside (positive) or outside the shape,
// in quadrant units, with a soft edge.
float Coverage(float inside) {
    // The ramp is 0.16 of a quadrant wide, about 20 texels: 0 gives half coverage, 0.04 gives
    // 0.75, and beyond 0.08 either way it is full or none.
    return std::clamp(0.5f + inside / 0.16f, 0.0f, 1.0f);
}

// The alpha of quadrant q at (u, v), both 0..1 across the quadrant from its
// top-left; the edge wanders by jitter (-1..1).
float QuadrantAlpha(uint32_t q, float u, float v, float jitter) {
    // Moves the edge by at most 0.06 of a quadrant, under 8 texels.
    const float wander = 0.06f * jitter;
    constexpr float kCornerRadius = 0.62f;
    switch (q) {
        case 0: return Coverage(v - 0.5f + wander);  // the lower half
        case 1: return Coverage(kCornerRadius - std::hypot(1 - u, v) + wander);  // the top-right corner
        case 2: return Coverage(0.5f - u + wander);  // the left half
        default: return Coverage(kCornerRadius - std::hypot(1 - u, 1 - v) + wander);  // the bottom-right corner
    }
}

// Clamping keeps a bright texel from spilling into the next channel of the packed pixel: 200 at
// shade 1.3 is 260 and becomes 255.
uint32_t Channel(float base, float shade) {
    return uint32_t(std::clamp(std::lround(base * shade), 0L, 255L));
}

}  // namespace

// Replaces what the list held. On failure it keeps the tiles read before the faulty line.
bool ContentTerrainTilesParse(const std::string& text, std::vector<ContentTerrainTileArt>* tiles,
                              std::string* error) {
    tiles->clear();
    std::istringstream lines(text);
    std::string line;
    for (unsigned number = 1; std::getline(lines, line); ++number) {
        const size_t hash = line.find('#');
        if (hash != std::string::npos)
            line.resize(hash);
        std::istringstream in(line);
        std::string id, name, pattern;
        if (!(in >> id))
            continue;
        ContentTerrainTileArt tile;
        int rgb[3] = {-1, -1, -1};
        char* end = nullptr;
        // Base 0 accepts 0x hex, decimal, and octal after a leading 0, so "010" is 8. A word that
        // is no number leaves end on its first character, which the check below refuses.
        const unsigned long fileId = strtoul(id.c_str(), &end, 0);
        std::string extra;
        // A seventh word fails the line, and so does a fraction: "1.5" as the last channel leaves
        // ".5" behind.
        const bool read = bool(in >> name >> pattern >> rgb[0] >> rgb[1] >> rgb[2]) && !(in >> extra);
        const char* why = nullptr;
        const auto* found = std::find(std::begin(kPatternNames), std::end(kPatternNames), pattern);
        if (!read)
            why = "expected: file id, name, pattern, red, green, blue";
        else if (*end || !fileId || fileId > 0xFFFFFFu)
            why = "the file id is not a number from 1 to 0xFFFFFF";
        else if (found == std::end(kPatternNames))
            why = "the pattern is none of grass, earth, rock, sand";
        else if (std::any_of(rgb, rgb + 3, [](int c) { return c < 0 || c > 255; }))
            why = "a colour channel lies outside 0..255";
        // Runs only for a line that is otherwise good, so an earlier reason is not overwritten.
        // Names and file ids must each be unique.
        for (const ContentTerrainTileArt& other : *tiles)
            if (!why && (other.name == name || other.fileId == fileId))
                why = "the name or the file id is listed twice";
        if (why) {
            *error = "line " + std::to_string(number) + ": " + why;
            return false;
        }
        tile.fileId = uint32_t(fileId);
        tile.name = name;
        tile.pattern = uint8_t(found - std::begin(kPatternNames));
        for (int i = 0; i < 3; ++i)
            tile.rgb[i] = uint8_t(rgb[i]);
        tiles->push_back(tile);
    }
    return true;
}

bool ContentTerrainTilesLoad(const std::string& path, std::vector<ContentTerrainTileArt>* tiles,
                             std::string* error) {
    // Binary mode leaves carriage returns in the text; the parser's word splitting treats them as
    // blanks. An empty file loads as an empty list.
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        *error = path + ": cannot be read";
        return false;
    }
    std::ostringstream text;
    text << file.rdbuf();
    if (!ContentTerrainTilesParse(text.str(), tiles, error)) {
        *error = path + ": " + *error;
        return false;
    }
    return true;
}

// The name plays no part in the picture, but a new file id reseeds the noise and redraws the tile.
std::vector<uint32_t> ContentTerrainTilePixels(const ContentTerrainTileArt& tile) {
    std::vector<uint32_t> pixels(size_t(SIDE) * SIDE);
    const uint32_t seed = tile.fileId;
    for (uint32_t y = 0; y < SIDE; ++y)
        for (uint32_t x = 0; x < SIDE; ++x) {
            const float fx = float(x) + 0.5f, fy = float(y) + 0.5f;
            const float shade = Shade(tile.pattern, seed, fx, fy);
            // Quadrants count left to right, then down: texel (200, 40) is in 1, (40, 200) in 2.
            const uint32_t q = (x / QUADRANT) + 2 * (y / QUADRANT);
            const float u = float(x % QUADRANT + 0.5f) / QUADRANT, v = float(y % QUADRANT + 0.5f) / QUADRANT;
            const float jitter = 2 * Fractal(seed + 97, fx, fy, 16, 2) - 1;
            const uint32_t a = uint32_t(std::lround(255 * QuadrantAlpha(q, u, v, jitter)));
            pixels[size_t(y) * SIDE + x] = a << 24 | Channel(tile.rgb[0], shade) << 16 |
                                           Channel(tile.rgb[1], shade) << 8 | Channel(tile.rgb[2], shade);
        }
    return pixels;
}

std::vector<uint8_t> ContentMakeTerrainTile(const ContentTerrainTileArt& tile) {
    const Coord2u dims = {SIDE, SIDE};
    ImgLevelTable bits = ImgMemAlloc(GR_FORMAT_DXT3, dims, 1, nullptr);
    if (!bits)
        return {};
    const std::vector<uint32_t> pixels = ContentTerrainTilePixels(tile);
    // Both strides are in bytes: 64 blocks of 16 bytes for a row of blocks, 256 pixels of 4 bytes
    // for a source row.
    ImgDxtEncodeLevel(bits[0], size_t(SIDE / 4) * ImgFmtGetBlockBytes(GR_FORMAT_DXT3), pixels.data(),
                      size_t(SIDE) * 4, GR_FORMAT_DXT3, dims);
    TArray<uint8_t> out;
    const uint32_t written = ImgDdsWrite(bits, nullptr, GR_FORMAT_DXT3, dims, 1, &out);
    // Freed before the result is checked, so the failing path releases the levels too.
    ImgMemFree(bits);
    if (!written)
        return {};
    return std::vector<uint8_t>(out.begin(), out.end());
}
