// The texture modification queue: immediate and queued changes, the order
// across textures, the per-frame budget and its units, blit clipping and
// zero fill, level removal, copy on write and discarding.
#include "Engine/Gr/GrTextureMod.h"

#include "Base/Rtl/Log.h"
#include "Base/Rtl/LogTestUtil.h"
#include "Engine/Gr/GrTextureData.h"
#include "Engine/Gr/Img/ImgCalc.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

using ::testing::ElementsAre;

namespace {

// Builds the full mip chain with the same colour in each level, so a test can read back a known
// value at whatever level it samples. {16, 16} gives five levels, 16 down to 1. The caller owns
// the block and must free it with ImgMemFree.
ImgLevelTable Solid(Coord2u dims, uint32_t color) {
    const uint32_t levels = ImgCalcLevelCount(dims);
    ImgLevelTable bits = ImgMemAlloc(GR_FORMAT_A8R8G8B8, dims, levels, nullptr);
    for (uint32_t level = 0; level < levels; ++level) {
        const Coord2u d = ImgCalcLevelDims(dims, level);
        auto* texels = reinterpret_cast<uint32_t*>(bits[level]);
        for (uint32_t i = 0; i < d.x * d.y; ++i)
            texels[i] = color;
    }
    return bits;
}

// The image is freed right after creation, which is right only while the creation leaves the block
// with its caller. GR_TEXTURE_TRANSFER_OWNERSHIP must therefore not be passed in flags: the block
// would be freed twice.
HGrTexture Create(Coord2u dims, uint32_t color, uint32_t flags = GR_TEXTURE_ENABLE_MODIFICATION) {
    ImgLevelTable bits = Solid(dims, color);
    HGrTexture texture = GrTextureCreate(bits, GR_FORMAT_A8R8G8B8, dims, ImgCalcLevelCount(dims), flags);
    ImgMemFree(bits);
    return texture;
}

// Looks the data up afresh on each call. A change to a texture that shares its data moves it to
// another data object, so a pointer taken before the change may belong to the other owner
// afterwards.
CGrTexture2dData* DataOf(HGrTexture texture) {
    return GrTexture2dDataOf(GrTextureLookup(texture));
}

// Reads a row as exactly one level width of 32-bit texels, so it suits A8R8G8B8 textures that have
// pixels. Texel (100, 100) of level 1 in a 256-wide texture is index 100 * 128 + 100 = 12900.
// Coordinates are not checked.
uint32_t Texel(HGrTexture texture, uint32_t x, uint32_t y, uint32_t level = 0) {
    CGrTexture2dData* data = DataOf(texture);
    const uint32_t width = ImgCalcLevelDim(data->m_dims.x, level);
    return reinterpret_cast<const uint32_t*>(data->m_bits[level])[y * width + x];
}

// The unit counter and the queues are shared by all textures, so each test starts with a limited
// budget and 0 units spent. A test has to finish or drop its queued changes and close its handles
// before it returns, or TearDown reports them.
class GrTextureModTest : public ::testing::Test {
protected:
    void SetUp() override {
        GrTextureSetModificationBudget(true);
        GrTextureBeginFrame();
        // The check is against this baseline and not against zero, so data that was alive before
        // the test does not disturb it.
        m_dataBefore = GrTextureGetDataCount();
    }
    void TearDown() override {
        EXPECT_EQ(GrTextureModPendingCount(), 0u);
        EXPECT_EQ(GrTextureGetDataCount(), m_dataBefore);
        GrTextureBeginFrame();
    }
    uint32_t m_dataBefore = 0;
};

// The 60 adjustments use the identity values and still cost one unit each, which spends the budget
// without altering a texel. The 61st is the first that has to be queued.
TEST_F(GrTextureModTest, SixtyAdjustmentsRunAtOnceTheNextWaitsForTheNextFrame) {
    HGrTexture texture = Create({16, 16}, 0xFF202020);
    for (int i = 0; i < 60; ++i)
        GrTextureAdjustColors(texture, 0.0f, 1.0f, 0.0f, 1.0f, 1.0f);
    EXPECT_EQ(GrTextureModGetUnits(), 60u);
    EXPECT_EQ(GrTextureModPendingCount(), 0u);
    GrTextureAdjustColors(texture, 0.25f, 1.0f, 0.0f, 1.0f, 1.0f);
    EXPECT_EQ(GrTextureModPendingCount(), 1u);
    // A texture with a change still queued is reported as not ready.
    EXPECT_FALSE(GrTextureIsReady(texture));
    GrTextureUpdate();  // the budget is spent: nothing runs
    EXPECT_EQ(GrTextureModPendingCount(), 1u);
    // The units must be reset before the pump runs; the update above, without a reset, left the
    // record where it was.
    GrTextureBeginFrame();
    GrTextureUpdate();
    EXPECT_EQ(GrTextureModPendingCount(), 0u);
    EXPECT_EQ(GrTextureModGetUnits(), 1u);
    // Brightness 0.25 is a quarter of the channel range, 0x40, so 0x20 becomes 0x60. The 60
    // identity adjustments before it added nothing.
    EXPECT_EQ(Texel(texture, 0, 0) & 0xFF, 0x60u);  // brightness adds 64
    GrTextureClose(texture);
}

// One source side above 64 is enough for the high price, and 64 itself still counts as small. The
// last case has the size of the first but does not blend, so it is free.
TEST_F(GrTextureModTest, BlitUnits) {
    struct Case {
        Coord2u sourceDims;
        uint32_t flags;
        uint32_t units;
    };
    const Case kCases[] = {
        {{128, 64}, GR_BLT_ALPHA_BLEND, 10},
        {{64, 64}, GR_BLT_ALPHA_BLEND, 1},
        {{64, 128}, GR_BLT_ALPHA_BLEND, 10},
        {{128, 64}, 0, 0},
    };
    for (const Case& c : kCases) {
        // Resets the counter so that the units read below belong to this case alone.
        GrTextureBeginFrame();
        HGrTexture dest = Create({128, 128}, 0xFF000000);
        HGrTexture source = Create(c.sourceDims, 0x80FFFFFF, 0);
        GrTextureBltFull(dest, {0, 0}, source, c.flags);
        EXPECT_EQ(GrTextureModGetUnits(), c.units)
            << c.sourceDims.x << "x" << c.sourceDims.y << " " << c.flags;
        GrTextureClose(dest);
        GrTextureClose(source);
    }
}

// The blit has a place in the queues of both textures and can run only when it is first in both.
// Taking the source too early would copy A's old colour, 0x10, instead of the adjusted one.
TEST_F(GrTextureModTest, ABlitWaitsForItsSourcesEarlierChanges) {
    HGrTexture a = Create({16, 16}, 0xFF101010);
    HGrTexture b = Create({16, 16}, 0xFF000000);
    // Spend the budget so the adjustment of A is queued, then the blit.
    for (int i = 0; i < 60; ++i)
        GrTextureAdjustColors(b, 0.0f, 1.0f, 0.0f, 1.0f, 1.0f);
    GrTextureAdjustColors(a, 0.25f, 1.0f, 0.0f, 1.0f, 1.0f);
    const uint32_t rect[4] = {0, 0, 16, 16};
    // A plain blit costs no units, yet it cannot run at once, because A still has an adjustment
    // waiting. The count of 2 is textures with queues, A and B, not records.
    GrTextureBlt(b, {0, 0}, a, rect, 0, 0);
    EXPECT_EQ(GrTextureModPendingCount(), 2u);

    // B's queue stops at the blit: it is not yet first in A's queue.
    GrTextureModRunQueue(DataOf(b), true);
    EXPECT_EQ(Texel(b, 0, 0), 0xFF000000u);
    EXPECT_EQ(GrTextureModPendingCount(), 2u);
    // A's queue runs the adjustment, the blit, and then goes on with B's.
    GrTextureModRunQueue(DataOf(a), true);
    // 0x10 plus 0x40. The adjustment runs here although the 60 units of this frame are already
    // spent.
    EXPECT_EQ(Texel(a, 0, 0), 0xFF505050u);
    // B shows the adjusted colour, which proves that the blit read A after the adjustment.
    EXPECT_EQ(Texel(b, 0, 0), 0xFF505050u);
    EXPECT_EQ(GrTextureModPendingCount(), 0u);
    GrTextureClose(a);
    GrTextureClose(b);
}

TEST_F(GrTextureModTest, BltFullClipsToTheDestination) {
    HGrTexture dest = Create({64, 64}, 0xFF000000);
    // Each texel of level 0 is then made to hold its own position, y in green and x in blue, so a
    // destination texel tells which source texel it came from.
    ImgLevelTable bits = Solid({64, 64}, 0);
    for (uint32_t y = 0; y < 64; ++y)
        for (uint32_t x = 0; x < 64; ++x)
            reinterpret_cast<uint32_t*>(bits[0])[y * 64 + x] = 0xFF000000 | y << 8 | x;
    HGrTexture source = GrTextureCreate(bits, GR_FORMAT_A8R8G8B8, {64, 64}, 7, 0);
    ImgMemFree(bits);
    // The back-end took the texture, so a change is a rectangle.
    CGrTexture2dData* data = DataOf(dest);
    data->m_changed = false;
    GrTextureBltFull(dest, {32, 32}, source, 0);
    EXPECT_EQ(Texel(dest, 31, 31), 0xFF000000u);
    EXPECT_EQ(Texel(dest, 32, 32), 0xFF000000u);
    // Destination (63, 63) minus the offset (32, 32) is source (31, 31), or 0x1F in both channels.
    // Likewise (40, 33) below comes from source (8, 1), hence 0x0108.
    EXPECT_EQ(Texel(dest, 63, 63), 0xFF001F1Fu);
    EXPECT_EQ(Texel(dest, 40, 33), 0xFF000108u);
    // The dirty rectangle is the clipped one, with exclusive right and bottom edges: 32 + 64 = 96
    // is cut to 64.
    EXPECT_THAT(data->m_dirtyRect, ElementsAre(32u, 32u, 64u, 64u));
    GrTextureFlushRegions();
    GrTextureClose(dest);
    GrTextureClose(source);
}

// A blank texture has no pixels until something is blitted into it. What the first blit does not
// cover has to read as zero, in the lower levels too, and not as leftover memory.
TEST_F(GrTextureModTest, BlitsIntoBlankTexturesZeroFillUnlessTheyCoverIt) {
    struct Case {
        Coord2u sourceDims;
        bool full;  // GrTextureBltFull: an unbounded rectangle
    };
    const Case kCases[] = {
        {{256, 256}, false},
        {{64, 64}, false},
        {{64, 64}, true},
        {{256, 256}, true},
    };
    for (const Case& c : kCases) {
        HGrTexture dest = GrTextureCreateBlank(GR_FORMAT_A8R8G8B8, {256, 256}, 0, 0);
        HGrTexture source = Create(c.sourceDims, 0xFFABCDEF, 0);
        // Larger than the 64 x 64 source in the second case, so the blit has to clip it to the
        // source as well.
        const uint32_t rect[4] = {0, 0, 256, 256};
        if (c.full)
            GrTextureBltFull(dest, {0, 0}, source, 0);
        else
            GrTextureBlt(dest, {0, 0}, source, rect, 0, 0);
        CGrTexture2dData* data = DataOf(dest);
        // Stops the test here on failure, since Texel would otherwise read through a null level
        // table.
        ASSERT_TRUE(data->m_bits);
        EXPECT_EQ(Texel(dest, 0, 0), 0xFFABCDEFu);
        if (c.sourceDims.x < 256) {
            // Outside the 64 x 64 area written at level 0. On level 1 that area is 32 x 32, so
            // (100, 100) is outside it too.
            EXPECT_EQ(Texel(dest, 200, 200), 0u);
            EXPECT_EQ(Texel(dest, 100, 100, 1), 0u);
        }
        GrTextureClose(dest);
        GrTextureClose(source);
    }
}

// The 4 x 4 texture is refused although it has three levels: a 2 x 2 top level would be under the
// four-texel minimum for pixel textures. The 256 x 256 one has room to shrink.
TEST_F(GrTextureModTest, RemovingALevel) {
    LogQueue* log = LogQueueCreate(0);
    // Levels of 4, 2 and 1 texels each take one whole 16-byte DXT5 block, which is why the same
    // fill size serves all three.
    ImgLevelTable dxt = ImgMemAlloc(GR_FORMAT_DXT5, {4, 4}, 3, nullptr);
    for (uint32_t level = 0; level < 3; ++level)
        std::fill(dxt[level], dxt[level] + 16, uint8_t(0));
    HGrTexture small = GrTextureCreate(dxt, GR_FORMAT_DXT5, {4, 4}, 3, GR_TEXTURE_ENABLE_MODIFICATION);
    ImgMemFree(dxt);
    GrTextureRemoveLevel(small, 1);
    EXPECT_THAT(TestLogTake(log), ElementsAre("ProcessRemoveLevel(): Attempted to remove last level"));
    EXPECT_EQ(DataOf(small)->m_levels, 3u);

    HGrTexture large = Create({256, 256}, 0xFF00FF00);
    ASSERT_EQ(DataOf(large)->m_levels, 9u);
    GrTextureRemoveLevel(large, 1);
    EXPECT_EQ(DataOf(large)->m_levels, 8u);
    EXPECT_EQ(DataOf(large)->m_dims.x, 128u);
    // The last texel of the new top level, which was level 1 before the removal.
    EXPECT_EQ(Texel(large, 127, 127), 0xFF00FF00u);
    // The earlier take emptied the log, so this covers the second removal only.
    EXPECT_TRUE(TestLogTake(log).empty());
    GrTextureClose(small);
    GrTextureClose(large);
    LogQueueDestroy(log);
}

// Arguments out of range are logged and the blit is dropped, unlike a wrong texture, which stops
// the program. The source is white and the destination black, so a blit that went through would
// show.
TEST_F(GrTextureModTest, BadBlitsAreLoggedAndLeaveTheTexture) {
    LogQueue* log = LogQueueCreate(0);
    HGrTexture dest = Create({16, 16}, 0xFF000000);
    HGrTexture source = Create({16, 16}, 0xFFFFFFFF, 0);
    const uint32_t rect[4] = {0, 0, 16, 16};
    // A 16 x 16 texture has levels 0 to 4, so 5 is the first offset that fails. In the next call x
    // = 16 equals the destination's width, which leaves nothing after clipping.
    GrTextureBlt(dest, {0, 0}, source, rect, 5, 0);
    GrTextureBlt(dest, {16, 0}, source, rect, 0, 0);
    EXPECT_THAT(TestLogTake(log), ElementsAre("ProcessBlt(): Level offset beyond available level data",
                                           "ProcessBlt(): Rectangle entirely outside bounds"));
    EXPECT_EQ(Texel(dest, 0, 0), 0xFF000000u);
    GrTextureClose(dest);
    GrTextureClose(source);
    LogQueueDestroy(log);
}

TEST_F(GrTextureModTest, ModifyingASharedTextureGivesItItsOwnCopy) {
    HGrTexture first = Create({8, 8}, 0xFF404040);
    HGrTexture second = GrTextureClone(first);
    CGrTextureData* shared = GrTextureLookup(first)->m_data;
    const uint32_t generation = GrTextureGetGeneration();
    // Two textures own the data at this point, so the one being changed moves to a copy of its own
    // and the other keeps the original object and its texels. The move raises the generation by
    // one.
    GrTextureAdjustColors(second, 0.25f, 1.0f, 0.0f, 1.0f, 1.0f);
    EXPECT_NE(GrTextureLookup(second)->m_data, shared);
    EXPECT_EQ(GrTextureLookup(first)->m_data, shared);
    EXPECT_EQ(GrTextureGetGeneration(), generation + 1);
    EXPECT_EQ(Texel(first, 0, 0), 0xFF404040u);
    EXPECT_EQ(Texel(second, 0, 0), 0xFF808080u);
    GrTextureClose(first);
    GrTextureClose(second);
}

TEST_F(GrTextureModTest, ClosingTheLastHandleDropsQueuedChanges) {
    HGrTexture busy = Create({8, 8}, 0xFF000000);
    for (int i = 0; i < 60; ++i)
        GrTextureAdjustColors(busy, 0.0f, 1.0f, 0.0f, 1.0f, 1.0f);
    HGrTexture texture = Create({8, 8}, 0xFF000000);
    GrTextureAdjustColors(texture, 0.5f, 1.0f, 0.0f, 1.0f, 1.0f);
    GrTextureAdjustColors(texture, 0.5f, 1.0f, 0.0f, 1.0f, 1.0f);
    // Two changes are waiting, but the count is of textures, so it is 1.
    EXPECT_EQ(GrTextureModPendingCount(), 1u);
    GrTextureClose(texture);
    EXPECT_EQ(GrTextureModPendingCount(), 0u);
    // Still 60: the dropped changes were discarded, not run on the way out.
    EXPECT_EQ(GrTextureModGetUnits(), 60u);
    GrTextureClose(busy);
}

TEST_F(GrTextureModTest, QueuedBlitKeepsItsSourceAlive) {
    HGrTexture busy = Create({8, 8}, 0xFF000000);
    // An unpack costs one unit, so 60 of them use up the frame's budget just as adjustments do.
    for (int i = 0; i < 60; ++i)
        GrTextureUnpack(busy, 1);
    HGrTexture dest = Create({8, 8}, 0xFF000000);
    HGrTexture source = Create({8, 8}, 0xFFFFFFFF, 0);
    GrTextureAdjustColors(dest, 0.1f, 1.0f, 0.0f, 1.0f, 1.0f);  // queued: over budget
    const uint32_t rect[4] = {0, 0, 8, 8};
    // Free of charge, but it has to line up behind the adjustment queued above to keep the order
    // of changes.
    GrTextureBlt(dest, {0, 0}, source, rect, 0, 0);
    GrTextureClose(source);  // the record holds the source's data
    GrTextureBeginFrame();
    GrTextureUpdate();
    // Brightness 0.1 on black gives only a dark grey, so white shows that the blit ran after its
    // source's handle was closed.
    EXPECT_EQ(Texel(dest, 3, 3), 0xFFFFFFFFu);
    GrTextureClose(dest);
    GrTextureClose(busy);
}

// A death test runs its statement in a child process, so both textures are still open in this one
// and have to be closed at the end.
TEST_F(GrTextureModTest, ChangesToUnmodifiableTexturesAreProgrammingErrors) {
    HGrTexture fixed = Create({8, 8}, 0, 0);
    EXPECT_DEATH(GrTextureAdjustColors(fixed, 0.0f, 1.0f, 0.0f, 1.0f, 1.0f),
                 "GR_TEXTURE_ENABLE_MODIFICATION");
    // Created as modifiable, so that the call gets past the flag check and stops at the test for
    // blitting a texture onto itself.
    HGrTexture open = Create({8, 8}, 0);
    EXPECT_DEATH(GrTextureBltFull(open, {0, 0}, open, 0), "target != source");
    GrTextureClose(fixed);
    GrTextureClose(open);
}

}  // namespace
