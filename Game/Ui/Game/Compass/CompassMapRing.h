// The compass's map picture as a ring buffer: a 128 x 128 DXT1 texture, one
// pixel to 96 world units, that holds the window of map pixels around the
// followed agent. When the agent moves, only the stripes of the new window
// that the old one did not hold are filled (the window's bounds are rounded
// to 32 pixels, so small moves fill nothing), and pixel (col, row) lives at
// block ((col mod 128) / 4, (row mod 128) / 4) whatever the window; the disc
// samples it with wrapping texture coordinates.
//
// The pixels come from the first source that applies: the map's whole
// picture (tiled over its own size), else the world minimap's 512 x 512
// chunks of the map's region (four kept at once, the least recently used
// replaced), else the fallback pattern; everything outside the map gets the
// pattern too. Pictures come from files and are not trusted: a whole picture
// whose sides are 0 or not multiples of 4, and a chunk that is not
// 512 x 512, give the pattern; a pattern whose sides are not powers of two
// gives transparent blocks. Pure data, no renderer: CompassMap makes the
// texture. Game thread only.
#pragma once

#include "Base/Rtl/Math.h"

#include <cstdint>
#include <functional>
#include <vector>

constexpr uint32_t COMPASS_MAP_SIZE = 128;       // the texture's side, pixels
constexpr uint32_t COMPASS_MAP_BLOCKS = COMPASS_MAP_SIZE / 4;
constexpr float COMPASS_MAP_PIXEL = 96.0f;       // world units a pixel covers
constexpr uint32_t COMPASS_MAP_STRIPE = 32;      // the window's bounds are multiples of this
constexpr uint32_t COMPASS_MAP_CHUNK = 512;      // a world minimap chunk's side, pixels
constexpr uint32_t COMPASS_MAP_CHUNK_SLOTS = 4;
constexpr uint64_t COMPASS_MAP_CLEAR_BLOCK = ~uint64_t(0);  // a transparent DXT1 block

// A DXT1 picture: blocks row by row, max(1, ceil(side / 4)) blocks a row,
// each block's eight bytes in file order (little-endian in the u64).
struct CompassMapImage {
    std::vector<uint64_t> blocks;
    uint32_t width = 0;
    uint32_t height = 0;
};

// A rectangle of pixels: columns x0 to x1 - 1, rows y0 to y1 - 1 (rows grow
// southward from the map's north edge).
struct CompassMapPixels {
    int32_t x0, y0, x1, y1;
};

struct CompassMapSource {
    MathRect mapRect{};  // the map's world rectangle
    // The map's whole picture. Null: the map has none; an empty image: it
    // has one that could not be read (the pattern then shows, not the chunks).
    const CompassMapImage* whole = nullptr;
    // The region's pixels within the world minimap; empty: no chunks.
    CompassMapPixels region{0, 0, 0, 0};
    // Reads chunk (x, y) of the world minimap; false when it has none.
    std::function<bool(int32_t x, int32_t y, CompassMapImage* out)> loadChunk;
    const CompassMapImage* pattern = nullptr;  // null: transparent blocks
};

class CompassMapRing {
public:
    explicit CompassMapRing(CompassMapSource source);

    // Moves the window to the world point; true when pixels were filled
    // (the texture must be made again). A point that is not finite, or too
    // far for pixel coordinates, changes nothing.
    bool Update(MathVec2 centre);

    const uint64_t* Blocks() const { return m_blocks.data(); }  // COMPASS_MAP_BLOCKS squared
    CompassMapPixels Valid() const { return m_valid; }
    uint32_t Rebuilds() const { return m_rebuilds; }
    // The rectangles the last Update filled.
    const std::vector<CompassMapPixels>& LastFills() const { return m_lastFills; }
    // Whether chunk (x, y) holds a cache slot.
    bool ChunkCached(int32_t x, int32_t y) const;

    // The window of pixels around a world point (bounds rounded outward to
    // multiples of 32); false when the point is not usable.
    static bool Window(const MathRect& mapRect, MathVec2 centre, CompassMapPixels* out);

private:
    struct Slot {
        int32_t x = -1, y = -1;
        bool loaded = false;  // the slot holds a chunk, with or without a picture
        bool usable = false;  // its picture is 512 x 512 DXT1
        CompassMapImage image;
        uint64_t stamp = 0;
    };

    void Fill(const CompassMapPixels& rect);
    uint64_t PatternBlock(int32_t col, int32_t row) const;
    uint64_t& At(int32_t col, int32_t row);
    const Slot& Chunk(int32_t x, int32_t y);

    CompassMapSource m_source;
    std::vector<uint64_t> m_blocks;
    CompassMapPixels m_mapPixels{0, 0, 0, 0};
    CompassMapPixels m_valid{0, 0, 0, 0};
    uint32_t m_rebuilds = 0;
    uint64_t m_clock = 0;  // stamps the chunk slots' uses
    bool m_wholeUsable = false;
    bool m_patternUsable = false;
    uint32_t m_patternRow = 1;  // blocks a row of the pattern
    Slot m_slots[COMPASS_MAP_CHUNK_SLOTS];
    std::vector<CompassMapPixels> m_lastFills;
};
