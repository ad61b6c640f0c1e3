// The compass's map picture as a ring buffer (see CompassMapRing.h).
#include "Game/Ui/Game/Compass/CompassMapRing.h"

#include "Base/Rtl/Log.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

constexpr int32_t kN = int32_t(COMPASS_MAP_SIZE);
constexpr int32_t kStripe = int32_t(COMPASS_MAP_STRIPE);
constexpr int32_t kChunk = int32_t(COMPASS_MAP_CHUNK);
constexpr int32_t kChunkBlocks = kChunk / 4;
// Pixel coordinates stay far inside 32 bits so that rounding to stripes and
// adding a region's origin never overflows.
constexpr double kFar = double(1 << 28);
// Half the range of the compass, in pixels: 4500 world units.
constexpr double kReach = 4500.0 / COMPASS_MAP_PIXEL;

// The longest side a picture may have (any image file's sides are far below).
constexpr uint32_t kMaxSide = 1u << 16;

bool PowerOfTwo(uint32_t v) {
    return v && !(v & (v - 1));
}

// Rounds towards minus infinity for a positive b, where plain division rounds towards zero:
// FloorDiv(-1, 4) is -1, not 0. Pixels left of or above the map have negative coordinates and
// depend on it.
int32_t FloorDiv(int32_t a, int32_t b) {
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}

// The remainder that goes with FloorDiv, from 0 to b - 1: Mod(-4, 16) is 12.
int32_t Mod(int32_t a, int32_t b) {
    const int32_t m = a % b;
    return m < 0 ? m + b : m;
}

bool Empty(const CompassMapPixels& r) {
    return r.x1 <= r.x0 || r.y1 <= r.y0;
}

// An empty outer rectangle holds nothing, so Update never takes an empty m_valid as covering the
// window.
bool Inside(const CompassMapPixels& inner, const CompassMapPixels& outer) {
    return !Empty(outer) && inner.x0 >= outer.x0 && inner.y0 >= outer.y0 && inner.x1 <= outer.x1 &&
           inner.y1 <= outer.y1;
}

// Rounds a count of pixels from world units; 0 for anything unusable.
int32_t Pixels(float worldUnits) {
    const double p = std::round(double(worldUnits) / COMPASS_MAP_PIXEL);
    return std::isfinite(p) && p > 0 && p < kFar ? int32_t(p) : 0;
}

}  // namespace

CompassMapRing::CompassMapRing(CompassMapSource source)
    : m_source(std::move(source)), m_blocks(size_t(COMPASS_MAP_BLOCKS) * COMPASS_MAP_BLOCKS, 0) {
    const MathRect& r = m_source.mapRect;
    m_mapPixels = {0, 0, Pixels(r.x1 - r.x0), Pixels(r.y1 - r.y0)};
    if (const CompassMapImage* w = m_source.whole) {
        // Blocks cover 4 x 4 pixels, hence sides in multiples of four. The exact block count
        // matters as well, because Fill indexes the picture without further checks.
        m_wholeUsable = w->width && w->height && w->width <= kMaxSide && w->height <= kMaxSide && !(w->width & 3) && !(w->height & 3) &&
                        w->blocks.size() == size_t(w->width / 4) * (w->height / 4);
        if (!m_wholeUsable)
            LogWrite(LOG_ERROR, "Compass: the map's picture (%u x %u, %zu blocks) is not usable DXT1; the pattern shows",
                     w->width, w->height, w->blocks.size());
    }
    if (const CompassMapImage* p = m_source.pattern) {
        // A side of 1 or 2 pixels is a valid power of two but still takes one whole block, so the
        // count per row is at least 1.
        m_patternRow = std::max(1u, p->width / 4);
        m_patternUsable = PowerOfTwo(p->width) && PowerOfTwo(p->height) && p->width <= kMaxSide &&
                          p->height <= kMaxSide &&
                          p->blocks.size() == size_t(m_patternRow) * std::max(1u, p->height / 4);
        if (!m_patternUsable)
            LogWrite(LOG_ERROR, "Compass: the map pattern (%u x %u) is not usable; the map shows clear", p->width,
                     p->height);
    }
    // The region's origin on the chunks' block grid; a region beyond any
    // world minimap has no chunks.
    CompassMapPixels& g = m_source.region;
    // Goes through double because the absolute value of the smallest int32_t does not fit in an
    // int32_t.
    const auto far = [](int32_t v) { return std::abs(double(v)) > kFar; };
    if (far(g.x0) || far(g.y0) || far(g.x1) || far(g.y1))
        g = {0, 0, 0, 0};
    // Clearing the two low bits rounds down to a multiple of four, for negative values too: 5
    // becomes 4 and -1 becomes -4.
    g.x0 &= ~3;
    g.y0 &= ~3;
}

bool CompassMapRing::Window(const MathRect& mapRect, MathVec2 centre, CompassMapPixels* out) {
    const double col = (double(centre.x) - mapRect.x0) / COMPASS_MAP_PIXEL;
    // Picture rows grow downwards while world y grows upwards, so rows are counted from the map's
    // upper edge y1.
    const double row = (double(mapRect.y1) - centre.y) / COMPASS_MAP_PIXEL;
    // Has to come before the casts to int32_t below, which are undefined for NaN or values out of
    // range.
    if (!std::isfinite(col) || !std::isfinite(row) || std::fabs(col) > kFar || std::fabs(row) > kFar)
        return false;
    // Both roundings go outwards to whole stripes, so the window covers at least the full reach
    // and small moves of the centre often leave it unchanged. With a stripe of 16, -20 would go
    // down to -32 and 20 up to 32.
    const auto down = [](double v) { return FloorDiv(int32_t(std::floor(v)), kStripe) * kStripe; };
    const auto up = [](double v) { return -FloorDiv(-int32_t(std::ceil(v)), kStripe) * kStripe; };
    *out = {down(col - kReach), down(row - kReach), up(col + kReach), up(row + kReach)};
    return true;
}

// Brings the ring up to date for a view at centre and tells whether blocks were rewritten.
// m_lastFills then lists the rewritten rectangles; it is empty when the result is false. A centre
// that Window refuses leaves the blocks and m_valid as they were.
bool CompassMapRing::Update(MathVec2 centre) {
    m_lastFills.clear();
    CompassMapPixels w;
    if (!Window(m_source.mapRect, centre, &w) || Inside(w, m_valid))
        return false;
    ++m_rebuilds;
    // The overlap of the new window with the valid pixels; its blocks keep their place in the ring
    // and are not filled again.
    const CompassMapPixels o{std::max(w.x0, m_valid.x0), std::max(w.y0, m_valid.y0), std::min(w.x1, m_valid.x1),
                             std::min(w.y1, m_valid.y1)};
    if (Empty(m_valid) || Empty(o)) {
        m_lastFills.push_back(w);
    } else {
        // The rows before and after the overlap across the window, then the
        // columns beside it within its rows.
        const CompassMapPixels parts[] = {{w.x0, w.y0, w.x1, o.y0},
                                          {w.x0, o.y1, w.x1, w.y1},
                                          {w.x0, o.y0, o.x0, o.y1},
                                          {o.x1, o.y0, w.x1, o.y1}};
        // The four parts never overlap, and those without area drop out. Moving from columns 0 to
        // 64 to columns 16 to 80 within the same rows leaves only the strip from 64 to 80.
        for (const CompassMapPixels& p : parts)
            if (!Empty(p))
                m_lastFills.push_back(p);
    }
    for (const CompassMapPixels& p : m_lastFills)
        Fill(p);
    // Only the new window counts as valid, not its union with the old one: pixels a multiple of
    // the ring's size apart share a block, so the new strips may have overwritten what lay
    // outside.
    m_valid = w;
    return true;
}

// Only looks: it leaves the stamps alone and so does not affect which chunk Chunk evicts next.
bool CompassMapRing::ChunkCached(int32_t x, int32_t y) const {
    for (const Slot& s : m_slots)
        if (s.loaded && s.x == x && s.y == y)
            return true;
    return false;
}

// Maps a picture pixel to its block by wrapping both coordinates at the ring's size. A pixel's
// place never depends on the window, which is why Update can move the window without copying
// blocks.
uint64_t& CompassMapRing::At(int32_t col, int32_t row) {
    return m_blocks[size_t(Mod(row, kN) / 4) * COMPASS_MAP_BLOCKS + size_t(Mod(col, kN) / 4)];
}

// The pattern repeats in both directions from the map's pixel origin, so separately filled strips
// join without a seam.
uint64_t CompassMapRing::PatternBlock(int32_t col, int32_t row) const {
    if (!m_patternUsable)
        return COMPASS_MAP_CLEAR_BLOCK;
    const CompassMapImage& p = *m_source.pattern;
    return p.blocks[size_t(Mod(row, int32_t(p.height)) / 4) * m_patternRow + size_t(Mod(col, int32_t(p.width)) / 4)];
}

// Returns the cached chunk or loads it over the slot with the lowest stamp, the one asked for
// longest ago. The reference holds only until a later call reuses that slot.
const CompassMapRing::Slot& CompassMapRing::Chunk(int32_t x, int32_t y) {
    Slot* slot = &m_slots[0];
    for (Slot& s : m_slots) {
        if (s.loaded && s.x == x && s.y == y) {
            s.stamp = ++m_clock;
            return s;
        }
        if (s.stamp < slot->stamp)
            slot = &s;
    }
    *slot = {};
    slot->x = x;
    slot->y = y;
    // Set before the outcome of the load is known, so a chunk that fails to load also counts as
    // cached and is not requested again until its slot is reused.
    slot->loaded = true;
    slot->stamp = ++m_clock;
    if (m_source.loadChunk && m_source.loadChunk(x, y, &slot->image)) {
        const CompassMapImage& im = slot->image;
        slot->usable = im.width == COMPASS_MAP_CHUNK && im.height == COMPASS_MAP_CHUNK &&
                       im.blocks.size() == size_t(kChunkBlocks) * kChunkBlocks;
        if (!slot->usable) {
            LogWrite(LOG_ERROR, "Compass: minimap chunk (%d, %d) is %u x %u, not %u x %u; the pattern shows", x, y,
                     im.width, im.height, COMPASS_MAP_CHUNK, COMPASS_MAP_CHUNK);
            slot->image = {};
        }
    }
    return *slot;
}

// Writes one block for every 4 x 4 pixels of rect. Outside the map the pattern shows; inside it
// the whole picture takes precedence over the chunks, and the pattern stands in for whatever
// cannot be used.
void CompassMapRing::Fill(const CompassMapPixels& rect) {
    const CompassMapPixels& m = m_mapPixels;
    const CompassMapPixels& g = m_source.region;
    const bool chunks = !Empty(g);
    // Remembers the chunk of the previous block, so the slots are searched only when a chunk
    // border is crossed. It cannot go stale, as only Chunk replaces slots and its result is stored
    // here at once.
    const Slot* last = nullptr;
    for (int32_t row = rect.y0; row < rect.y1; row += 4) {
        for (int32_t col = rect.x0; col < rect.x1; col += 4) {
            uint64_t block;
            if (col < m.x0 || row < m.y0 || col >= m.x1 || row >= m.y1) {
                block = PatternBlock(col, row);
            } else if (m_source.whole) {
                if (m_wholeUsable) {
                    const CompassMapImage& im = *m_source.whole;
                    // The wrap keeps the index in bounds, and repeats the picture, where the map
                    // has more pixels than the image.
                    block = im.blocks[size_t(Mod(row, int32_t(im.height)) / 4) * (im.width / 4) +
                                      size_t(Mod(col, int32_t(im.width)) / 4)];
                } else {
                    block = PatternBlock(col, row);
                }
            } else if (!chunks) {
                block = PatternBlock(col, row);
            } else {
                // Shifts map pixels onto the chunk grid, whose numbers may be negative. With g.x0
                // = -8, column 4 gives x = -4: chunk -1, last block column.
                const int32_t x = col + g.x0, y = row + g.y0;
                const int32_t cx = FloorDiv(x, kChunk), cy = FloorDiv(y, kChunk);
                if (!last || last->x != cx || last->y != cy)
                    last = &Chunk(cx, cy);
                // The pattern is looked up by col and row, not x and y, so it lines up with the
                // pattern drawn outside the map.
                block = last->usable ? last->image.blocks[size_t(Mod(y, kChunk) / 4) * kChunkBlocks +
                                                          size_t(Mod(x, kChunk) / 4)]
                                     : PatternBlock(col, row);
            }
            At(col, row) = block;
        }
    }
}
