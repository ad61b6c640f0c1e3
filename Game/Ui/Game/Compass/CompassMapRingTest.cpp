// The compass's map ring: what a move fills (one stripe at most for a short
// walk, nothing standing still), that the ring always holds the window's
// pixels of the right source (whole picture, chunks, pattern outside the
// map), the chunk cache's least-recently-used replacement, pictures of any
// size from files, and libsquish's decoding of the composed texture.
#include "Game/Ui/Game/Compass/CompassMapRing.h"

#include <gtest/gtest.h>
#include <squish.h>

#include <array>
#include <cstring>
#include <limits>
#include <map>
#include <random>
#include <set>
#include <vector>

namespace {

constexpr float kPx = COMPASS_MAP_PIXEL;
// A map of 1024 x 768 pixels whose world rectangle starts at (-20000, 5000).
constexpr MathRect kMap{-20000, 5000, -20000 + 1024 * kPx, 5000 + 768 * kPx};

// A block value that tells where it came from.
uint64_t Tag(uint32_t source, int32_t bx, int32_t by) {
    return (uint64_t(source) << 48) ^ (uint64_t(uint32_t(bx)) << 24) ^ uint64_t(uint32_t(by)) ^ 0x5A5A000000000000u;
}

CompassMapImage Tagged(uint32_t source, uint32_t w, uint32_t h) {
    CompassMapImage im;
    im.width = w;
    im.height = h;
    for (uint32_t y = 0; y < std::max(1u, h / 4); ++y)
        for (uint32_t x = 0; x < std::max(1u, w / 4); ++x)
            im.blocks.push_back(Tag(source, int32_t(x), int32_t(y)));
    return im;
}

// The world point at the middle of pixel (col, row).
MathVec2 At(double col, double row) {
    return {float(kMap.x0 + col * kPx), float(kMap.y1 - row * kPx)};
}

int32_t Mod(int32_t a, int32_t b) {
    return ((a % b) + b) % b;
}

uint64_t RingBlock(const CompassMapRing& ring, int32_t col, int32_t row) {
    return ring.Blocks()[size_t(Mod(row, 128) / 4) * COMPASS_MAP_BLOCKS + size_t(Mod(col, 128) / 4)];
}

struct Sources {
    CompassMapImage pattern = Tagged(9, 16, 8);
    std::map<std::pair<int32_t, int32_t>, CompassMapImage> chunks;
    std::vector<std::pair<int32_t, int32_t>> loads;

    CompassMapSource Chunked(CompassMapPixels region) {
        CompassMapSource s;
        s.mapRect = kMap;
        s.region = region;
        s.pattern = &pattern;
        s.loadChunk = [this](int32_t x, int32_t y, CompassMapImage* out) {
            loads.emplace_back(x, y);
            const auto it = chunks.find({x, y});
            if (it == chunks.end())
                return false;
            *out = it->second;
            return true;
        };
        return s;
    }
};

uint64_t PatternAt(const CompassMapImage& p, int32_t col, int32_t row) {
    return p.blocks[size_t(Mod(row, int32_t(p.height)) / 4) * (p.width / 4) + size_t(Mod(col, int32_t(p.width)) / 4)];
}

TEST(CompassMapRingTest, AShortWalkFillsOneStripeAtMostAndStandingStillNone) {
    struct Case {
        double col, row;  // the start, pixels
        float dx, dy;     // the walk, world units
    };
    const Case kCases[] = {
        {300.0, 300.0, 300, 0},   // east, far from a stripe's edge
        {300.0, 300.0, -300, 0},  // west
        {350.0, 300.0, 0, 300},   // north
        {350.0, 300.0, 0, -300},  // south
        {302.9, 300.0, 300, 0},   // the window's east edge crosses a multiple of 32
        {305.0, 290.0, -300, 0},
        {333.0, 333.0, 212, 212},  // north-east
        {10.0, 10.0, 300, 0},      // at the map's corner
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.col << ", " << c.row << " by " << c.dx << ", " << c.dy);
        const CompassMapImage whole = Tagged(1, 1024, 768);
        CompassMapSource s;
        s.mapRect = kMap;
        s.whole = &whole;
        CompassMapRing ring{s};
        MathVec2 p = At(c.col, c.row);
        ASSERT_TRUE(ring.Update(p));
        // Thirty steps of ten units make the walk.
        uint32_t filledPixels = 0;
        std::set<int32_t> stripeCols, stripeRows;
        for (int i = 0; i < 30; ++i) {
            p = {p.x + c.dx / 30, p.y + c.dy / 30};
            ring.Update(p);
            for (const CompassMapPixels& f : ring.LastFills()) {
                filledPixels += uint32_t((f.x1 - f.x0) * (f.y1 - f.y0));
                EXPECT_TRUE(f.x1 - f.x0 == 32 || f.y1 - f.y0 == 32);
                if (f.x1 - f.x0 == 32)
                    stripeCols.insert(f.x0);
                else
                    stripeRows.insert(f.y0);
            }
        }
        const CompassMapPixels v = ring.Valid();
        // A diagonal walk may cross a column and a row edge; a straight one one edge.
        const size_t stripes = stripeCols.size() + stripeRows.size();
        EXPECT_LE(stripes, c.dx && c.dy ? 2u : 1u);
        EXPECT_LE(filledPixels, uint32_t(32 * std::max(v.x1 - v.x0, v.y1 - v.y0)) * std::max<size_t>(stripes, 1));
        const uint32_t rebuilds = ring.Rebuilds();
        EXPECT_FALSE(ring.Update(p));
        EXPECT_TRUE(ring.LastFills().empty());
        EXPECT_EQ(ring.Rebuilds(), rebuilds);
    }
}

TEST(CompassMapRingTest, TheWindowReachesTheRangeAndFitsTheRing) {
    std::mt19937 rng{7};
    std::uniform_real_distribution<float> d(-300000, 300000);
    for (int i = 0; i < 2000; ++i) {
        const MathVec2 c{d(rng), d(rng)};
        CompassMapPixels w;
        ASSERT_TRUE(CompassMapRing::Window(kMap, c, &w));
        const double col = (double(c.x) - kMap.x0) / kPx, row = (double(kMap.y1) - c.y) / kPx;
        EXPECT_LE(w.x0, col - 4500 / kPx);
        EXPECT_GE(w.x1, col + 4500 / kPx);
        EXPECT_LE(w.y0, row - 4500 / kPx);
        EXPECT_GE(w.y1, row + 4500 / kPx);
        EXPECT_LE(w.x1 - w.x0, 128);
        EXPECT_LE(w.y1 - w.y0, 128);
        EXPECT_EQ(Mod(w.x0, 32) + Mod(w.y0, 32) + Mod(w.x1, 32) + Mod(w.y1, 32), 0);
    }
    CompassMapPixels w;
    const float inf = std::numeric_limits<float>::infinity();
    for (const MathVec2 bad : {MathVec2{inf, 0}, MathVec2{0, -inf}, MathVec2{std::nanf(""), 0}, MathVec2{1e30f, 0}})
        EXPECT_FALSE(CompassMapRing::Window(kMap, bad, &w));
}

// Wherever the agent walks, the ring holds every pixel of its window from
// the source that pixel belongs to.
TEST(CompassMapRingTest, TheRingHoldsTheWindowFromItsSource) {
    enum Kind { kWhole, kChunks, kPatternOnly };
    for (const Kind kind : {kWhole, kChunks, kPatternOnly}) {
        SCOPED_TRACE(kind);
        Sources src;
        const CompassMapPixels region{1024 - 36, 512 + 100, 2048 - 36, 512 + 868};
        for (int32_t x = 0; x < 5; ++x)
            for (int32_t y = 0; y < 4; ++y)
                if (x != 2 || y != 2)  // one chunk without a picture
                    src.chunks[{x, y}] = Tagged(100 + uint32_t(x * 8 + y), 512, 512);
        CompassMapSource s = src.Chunked(kind == kPatternOnly ? CompassMapPixels{0, 0, 0, 0} : region);
        // A whole picture smaller than the map, so it tiles.
        const CompassMapImage whole = Tagged(1, 256, 128);
        if (kind == kWhole)
            s.whole = &whole;
        CompassMapRing ring{s};
        const auto expected = [&](int32_t col, int32_t row) {
            if (col < 0 || row < 0 || col >= 1024 || row >= 768)
                return PatternAt(src.pattern, col, row);
            if (kind == kWhole)
                return Tag(1, Mod(col, 256) / 4, Mod(row, 128) / 4);
            if (kind == kPatternOnly)
                return PatternAt(src.pattern, col, row);
            const int32_t x = col + region.x0, y = row + region.y0;
            const int32_t cx = x / 512, cy = y / 512;
            if (cx == 2 && cy == 2)
                return PatternAt(src.pattern, col, row);
            return Tag(100 + uint32_t(cx * 8 + cy), (x % 512) / 4, (y % 512) / 4);
        };
        std::mt19937 rng{11};
        std::uniform_real_distribution<double> jump(-60, 1084), step(-700, 700);
        MathVec2 p = At(512, 384);
        for (int i = 0; i < 300; ++i) {
            if (i % 50 == 0)
                p = At(jump(rng), jump(rng));
            else
                p = {p.x + float(step(rng)), p.y + float(step(rng))};
            ring.Update(p);
            const CompassMapPixels v = ring.Valid();
            for (int32_t row = v.y0; row < v.y1; row += 4)
                for (int32_t col = v.x0; col < v.x1; col += 4) {
                    ASSERT_EQ(RingBlock(ring, col, row), expected(col, row)) << col << ", " << row << " step " << i;
                }
        }
        if (kind != kChunks) {
            EXPECT_TRUE(src.loads.empty());
        }
    }
}

TEST(CompassMapRingTest, TheFifthChunkReplacesTheLeastRecentlyUsed) {
    Sources src;
    for (int32_t x = 0; x < 3; ++x)
        for (int32_t y = 0; y < 2; ++y)
            src.chunks[{x, y}] = Tagged(100, 512, 512);
    // A map of 2048 x 2048 pixels, four chunks square.
    CompassMapSource s = src.Chunked({0, 0, 2048, 2048});
    s.mapRect = {kMap.x0, kMap.y1 - 2048 * kPx, kMap.x0 + 2048 * kPx, kMap.y1};
    CompassMapRing ring{s};
    // The middle of chunk (x, y): its window lies within that chunk.
    const auto middle = [](int32_t x, int32_t y) { return At(x * 512 + 256, y * 512 + 256); };
    using C = std::pair<int32_t, int32_t>;
    for (const C& c : {C{0, 0}, C{1, 0}, C{0, 1}, C{1, 1}})
        ring.Update(middle(c.first, c.second));
    EXPECT_EQ(src.loads, (std::vector<C>{{0, 0}, {1, 0}, {0, 1}, {1, 1}}));
    ring.Update(middle(0, 0));  // used again: no load
    EXPECT_EQ(src.loads.size(), 4u);
    ring.Update(middle(2, 0));
    EXPECT_EQ(src.loads.back(), C(2, 0));
    EXPECT_FALSE(ring.ChunkCached(1, 0));  // the least recently used
    for (const C& c : {C{0, 0}, C{0, 1}, C{1, 1}, C{2, 0}})
        EXPECT_TRUE(ring.ChunkCached(c.first, c.second));
    ring.Update(middle(0, 0));
    EXPECT_EQ(src.loads.size(), 5u);
    // A window on the corner of four chunks loads the three it lacks, each
    // replacing the least recently used of the others.
    ring.Update(At(512, 512));
    EXPECT_EQ(std::vector<C>(src.loads.begin() + 5, src.loads.end()), (std::vector<C>{{1, 0}, {0, 1}, {1, 1}}));
    for (const C& c : {C{0, 0}, C{1, 0}, C{0, 1}, C{1, 1}})
        EXPECT_TRUE(ring.ChunkCached(c.first, c.second));
}

// Pictures come from files: a whole picture whose sides are 0 or not
// multiples of 4, or whose blocks do not match its sides, and a chunk that
// is not 512 x 512, show the pattern; a pattern whose sides are not powers
// of two shows clear blocks.
TEST(CompassMapRingTest, PicturesOfAnySizeGiveThePatternOrClearBlocks) {
    struct Case {
        const char* what;
        uint32_t wholeW, wholeH;  // 0, 0: no whole picture
        bool emptyWhole;          // a whole picture that could not be read
        uint32_t chunkW, chunkH;
        int32_t blocksOff;        // blocks added to (or taken from) the picture
        uint32_t patternW, patternH;
        bool expectPattern, expectClear;
    };
    const Case kCases[] = {
        {"whole 6 x 8", 6, 8, false, 512, 512, 0, 16, 8, true, false},
        {"whole 8 x 10", 8, 10, false, 512, 512, 0, 16, 8, true, false},
        {"whole unreadable", 0, 0, true, 512, 512, 0, 16, 8, true, false},
        {"whole short of a block", 64, 64, false, 512, 512, -1, 16, 8, true, false},
        {"chunk 256 x 256", 0, 0, false, 256, 256, 0, 16, 8, true, false},
        {"chunk 512 x 508", 0, 0, false, 512, 508, 0, 16, 8, true, false},
        {"chunk 1024 x 1024", 0, 0, false, 1024, 1024, 0, 16, 8, true, false},
        {"chunk 0 x 0", 0, 0, false, 0, 0, 0, 16, 8, true, false},
        {"chunk with a block too many", 0, 0, false, 512, 512, 1, 16, 8, true, false},
        {"pattern 12 x 8", 0, 0, false, 0, 0, 0, 12, 8, false, true},
        {"pattern 0 x 0", 0, 0, false, 0, 0, 0, 0, 0, false, true},
        {"pattern 2 x 2", 0, 0, false, 0, 0, 0, 2, 2, true, false},
        {"whole 4 x 4", 4, 4, false, 0, 0, 0, 16, 8, false, false},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        Sources src;
        src.pattern = Tagged(9, c.patternW, c.patternH);
        src.chunks[{0, 0}] = Tagged(100, c.chunkW, c.chunkH);
        CompassMapImage whole = Tagged(1, c.wholeW, c.wholeH);
        CompassMapImage& changed = c.wholeW ? whole : src.chunks[{0, 0}];
        if (c.blocksOff < 0)
            changed.blocks.pop_back();
        else if (c.blocksOff > 0)
            changed.blocks.push_back(0);
        if (c.emptyWhole)
            whole = {};
        CompassMapSource s = src.Chunked({0, 0, 1024, 768});
        if (c.wholeW || c.emptyWhole)
            s.whole = &whole;
        CompassMapRing ring{s};
        ASSERT_TRUE(ring.Update(At(200, 200)));
        const CompassMapPixels v = ring.Valid();
        for (int32_t row = v.y0; row < v.y1; row += 4)
            for (int32_t col = v.x0; col < v.x1; col += 4) {
                const uint64_t b = RingBlock(ring, col, row);
                uint64_t want = Tag(1, 0, 0);
                if (c.expectClear)
                    want = COMPASS_MAP_CLEAR_BLOCK;
                else if (c.expectPattern)
                    want = src.pattern.blocks[size_t(Mod(row, int32_t(c.patternH)) / 4) * std::max(1u, c.patternW / 4) +
                                              size_t(Mod(col, int32_t(c.patternW)) / 4)];
                ASSERT_EQ(b, want) << col << ", " << row;
            }
        if (c.wholeW || c.emptyWhole) {
            EXPECT_TRUE(src.loads.empty());  // a whole picture that fails does not fall back to the chunks
        }
    }
}

// The composed texture decodes, by libsquish, to the pixels of the source
// pictures as libsquish decodes them: what the compass shows is the
// pictures' own pixels, shifted, with no block lost, torn or re-encoded.
TEST(CompassMapRingTest, TheComposedTextureDecodesToTheSourcePixels) {
    std::mt19937 rng{3};
    std::uniform_int_distribution<int> byte(0, 255);
    std::vector<uint8_t> rgba[2];
    Sources src;
    for (int chunk = 0; chunk < 2; ++chunk) {
        // Smooth gradients with noise, as a map picture has.
        std::vector<uint8_t> made(512 * 512 * 4);
        for (int y = 0; y < 512; ++y)
            for (int x = 0; x < 512; ++x) {
                uint8_t* p = &made[size_t((y * 512 + x) * 4)];
                p[0] = uint8_t((x / 2 + byte(rng) / 8) & 255);
                p[1] = uint8_t((y / 2 + chunk * 90) & 255);
                p[2] = uint8_t(byte(rng));
                p[3] = 255;
            }
        CompassMapImage& im = src.chunks[{chunk, 0}];
        im.width = im.height = 512;
        im.blocks.resize(128 * 128);
        squish::CompressImage(made.data(), 512, 512, im.blocks.data(), squish::kDxt1 | squish::kColourRangeFit);
        rgba[chunk].resize(made.size());
        squish::DecompressImage(rgba[chunk].data(), 512, 512, im.blocks.data(), squish::kDxt1);
    }
    CompassMapRing ring{src.Chunked({0, 0, 1024, 512})};
    for (const double col : {300.0, 500.0, 700.0}) {
        ASSERT_TRUE(ring.Update(At(col, 250)));
        std::vector<uint8_t> out(128 * 128 * 4);
        squish::DecompressImage(out.data(), 128, 128, ring.Blocks(), squish::kDxt1);
        const CompassMapPixels v = ring.Valid();
        for (int32_t row = v.y0; row < v.y1; ++row)
            for (int32_t c = v.x0; c < v.x1; ++c) {
                const uint8_t* want = &rgba[c / 512][size_t((row * 512 + c % 512) * 4)];
                const uint8_t* got = &out[size_t((Mod(row, 128) * 128 + Mod(c, 128)) * 4)];
                ASSERT_EQ(std::memcmp(want, got, 4), 0) << c << ", " << row;
            }
    }
}

}  // namespace
