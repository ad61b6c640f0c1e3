// 2-D textures: dimension and level rules, pixel ownership, sharing of
// texture objects, what a back-end sees of textures without pixels, and the
// change tracking that reaches a device as FREE and TEXTURE_REGION records.
#include "Engine/Gr/GrTexture.h"

#include "Base/Rtl/Log.h"
#include "Base/Rtl/LogTestUtil.h"
#include "Engine/Gr/GrDevQueue.h"
#include "Engine/Gr/GrTestUtil.h"
#include "Engine/Gr/GrTextureData.h"
#include "Engine/Gr/GrTextureMod.h"
#include "Engine/Gr/Img/ImgCalc.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

using ::testing::ElementsAre;

namespace {

// A new A8R8G8B8 image of `levels` levels, every texel of level 0 `color`.
ImgLevelTable SolidImage(Coord2u dims, uint32_t levels, uint32_t color) {
    ImgLevelTable bits = ImgMemAlloc(GR_FORMAT_A8R8G8B8, dims, levels, nullptr);
    // All the levels asked for are filled, not just level 0. The count may be shorter than the
    // full chain, which lets a test leave the rest for the texture to generate.
    for (uint32_t level = 0; level < levels; ++level) {
        const Coord2u d = ImgCalcLevelDims(dims, level);
        auto* texels = reinterpret_cast<uint32_t*>(bits[level]);
        for (uint32_t i = 0; i < d.x * d.y; ++i)
            texels[i] = color;
    }
    return bits;
}

CGrTexture2dData* DataOf(HGrTexture texture) {
    return GrTexture2dDataOf(GrTextureLookup(texture));
}

// {2, 8} fails for a side below 4 and {12, 16} because 12 is no power of two. A render target is
// exempt from both rules and keeps 800 x 600.
TEST(GrTexture, DimensionsOfPixelTexturesArePowersOfTwoFromFour) {
    ImgLevelTable bits = SolidImage({16, 16}, 1, 0);
    EXPECT_DEATH(GrTextureCreate(bits, GR_FORMAT_A8R8G8B8, {2, 8}, 1, 0), "CheckDimsError");
    EXPECT_DEATH(GrTextureCreate(bits, GR_FORMAT_A8R8G8B8, {12, 16}, 1, 0), "CheckDimsError");
    // The creations above died in child processes, so the block still belongs to this test.
    ImgMemFree(bits);
    HGrTexture target = GrTextureCreateRenderTarget({800, 600}, false);
    Coord2u dims;
    uint32_t levels, flags;
    GrTextureGetInfo(target, &dims, &levels, &flags);
    EXPECT_EQ(dims.x, 800u);
    EXPECT_EQ(dims.y, 600u);
    EXPECT_EQ(levels, 1u);
    EXPECT_EQ(GrTextureGetFormat(target), uint32_t(GR_FORMAT_X8R8G8B8));
    // The caller passed none of these flags; creating a render target sets them itself, and they
    // fix the texture at its single level.
    EXPECT_EQ(flags, DDI_TEXTURE_RENDER_TARGET | GR_TEXTURE_FORCE_MIP_LEVELS | GR_TEXTURE_NO_LOD_SKIP |
                         GR_TEXTURE_NO_MIP_LEVELS);
    GrTextureClose(target);
}

// Without flags a 256 x 256 texture gets the full chain of nine levels, 256 down to 1, even from
// one provided level. Forcing keeps exactly the provided count, and GR_TEXTURE_NO_MIP_LEVELS keeps
// the top level only, though four were given.
TEST(GrTexture, LevelCountFollowsTheFlags) {
    struct Case {
        uint32_t flags;
        uint32_t provided;
        uint32_t levels;
    };
    const Case kCases[] = {
        {0, 1, 9},
        {GR_TEXTURE_FORCE_MIP_LEVELS, 1, 1},
        {GR_TEXTURE_FORCE_MIP_LEVELS, 3, 3},
        {GR_TEXTURE_NO_MIP_LEVELS, 4, 1},
    };
    for (const Case& c : kCases) {
        ImgLevelTable bits = SolidImage({256, 256}, c.provided, 0x80FF0000);
        HGrTexture texture = GrTextureCreate(bits, GR_FORMAT_A8R8G8B8, {256, 256}, c.provided, c.flags);
        ImgMemFree(bits);
        CGrTexture2dData* data = DataOf(texture);
        EXPECT_EQ(data->m_levels, c.levels) << c.flags;
        // Generated levels come from the provided ones.
        const auto* last = reinterpret_cast<const uint32_t*>(data->m_bits[data->m_levels - 1]);
        // Averaging a solid colour gives the same colour, so the value holds whether the last
        // level was provided or generated. Index 0 exists even when that level is 1 x 1.
        EXPECT_EQ(last[0], 0x80FF0000u) << c.flags;
        GrTextureClose(texture);
    }
}

// A cursor of the wrong size does not fail the creation: the caller gets a valid handle, which it
// must close, to a texture that is not ready.
TEST(GrTexture, CursorMustBe32By32) {
    LogQueue* log = LogQueueCreate(0);
    ImgLevelTable bits = SolidImage({16, 16}, 1, 0xFFFFFFFF);
    HGrTexture cursor = GrTextureCreate(bits, GR_FORMAT_A8R8G8B8, {16, 16}, 1, GR_TEXTURE_CURSOR);
    ImgMemFree(bits);
    EXPECT_THAT(TestLogTake(log), ElementsAre("Cursor dimensions must be 32x32"));
    EXPECT_FALSE(GrTextureIsReady(cursor));
    // The back-end sees the transparent 4 x 4 placeholder.
    Coord2u dims;
    uint32_t levels, flags;
    GrTextureDdiGetInfo(GrTextureGetId(cursor), &dims.x, &dims.y, &levels, &flags);
    EXPECT_EQ(dims.x, 4u);
    EXPECT_EQ(levels, 1u);
    // The format query answers for the placeholder too, not with the A8R8G8B8 that was asked for.
    EXPECT_EQ(GrTextureGetFormat(cursor), uint32_t(GR_FORMAT_DXT1));
    GrTextureClose(cursor);
    LogQueueDestroy(log);
}

// Adoption needs a block with just the levels the texture will have, six for 32 x 32. In both
// cases the block is gone for the caller after the call, so this test never frees one itself.
TEST(GrTexture, TransferAdoptsAMatchingBlockAndCopiesAnyOther) {
    ImgLevelTable full = SolidImage({32, 32}, 6, 0xFF102030);
    HGrTexture adopted =
        GrTextureCreate(full, GR_FORMAT_A8R8G8B8, {32, 32}, 6, GR_TEXTURE_TRANSFER_OWNERSHIP);
    // The same pointer, so nothing was copied.
    EXPECT_EQ(DataOf(adopted)->m_bits, full);
    // The flag concerns the creation call alone and is not kept in the data.
    EXPECT_EQ(DataOf(adopted)->m_flags & GR_TEXTURE_TRANSFER_OWNERSHIP, 0u);

    // One level where the texture wants six: copied, and the block freed
    // (the sanitizer build would report it otherwise).
    ImgLevelTable one = SolidImage({32, 32}, 1, 0xFF405060);
    HGrTexture copied = GrTextureCreate(one, GR_FORMAT_A8R8G8B8, {32, 32}, 1, GR_TEXTURE_TRANSFER_OWNERSHIP);
    EXPECT_NE(DataOf(copied)->m_bits, one);
    EXPECT_EQ(DataOf(copied)->m_levels, 6u);
    // Level 5 is the 1 x 1 end of the chain, generated from the one level provided.
    EXPECT_EQ(reinterpret_cast<const uint32_t*>(DataOf(copied)->m_bits[5])[0], 0xFF405060u);
    GrTextureClose(adopted);
    GrTextureClose(copied);
}

// An unmodifiable clone is another handle to the same texture object. A modifiable one needs an
// object of its own, because it may change later, but shares the data until then.
TEST(GrTexture, UnmodifiableUsersShareOneObjectAndModifiableClonesShareData) {
    const uint32_t before = GrTextureGetDataCount();
    ImgLevelTable bits = SolidImage({8, 8}, 1, 0);
    HGrTexture fixed = GrTextureCreate(bits, GR_FORMAT_A8R8G8B8, {8, 8}, 1, 0);
    HGrTexture fixedClone = GrTextureClone(fixed);
    EXPECT_EQ(GrTextureLookup(fixed), GrTextureLookup(fixedClone));

    HGrTexture open = GrTextureCreate(bits, GR_FORMAT_A8R8G8B8, {8, 8}, 1, GR_TEXTURE_ENABLE_MODIFICATION);
    HGrTexture openClone = GrTextureClone(open);
    EXPECT_NE(GrTextureLookup(open), GrTextureLookup(openClone));
    EXPECT_EQ(GrTextureLookup(open)->m_data, GrTextureLookup(openClone)->m_data);
    // Counts the texture objects that share the data. Above 1, a change has to copy the data
    // first.
    EXPECT_EQ(DataOf(open)->m_ownerCount, 2u);
    // Four handles but two data objects, one for the fixed pair and one for the open pair.
    EXPECT_EQ(GrTextureGetDataCount(), before + 2);
    ImgMemFree(bits);
    // Each handle is closed, even where two lead to the same object; the data goes with its last
    // user.
    for (HGrTexture t : {fixed, fixedClone, open, openClone})
        GrTextureClose(t);
    EXPECT_EQ(GrTextureGetDataCount(), before);
}

// A blank texture counts as ready and has its full level count, 64 down to 1, although no pixel
// memory exists. Readers must therefore expect a null level.
TEST(GrTexture, TexturesWithoutPixelsReachTheBackEndAsTheTransparentBlock) {
    HGrTexture blank = GrTextureCreateBlank(GR_FORMAT_A8R8G8B8, {64, 64}, 0, 0);
    CGrTexture2dData* data = DataOf(blank);
    EXPECT_TRUE(data->m_ready);
    EXPECT_EQ(data->m_levels, 7u);
    uint32_t format;
    Coord2u dims;
    // The outputs are set even though the result is null: GR_FORMATS in place of a format, and 1 x
    // 1 where level 3 of a 64 x 64 texture would be 8 x 8.
    EXPECT_EQ(data->GetLevel(3, &format, &dims), nullptr);
    EXPECT_EQ(format, uint32_t(GR_FORMATS));
    EXPECT_EQ(dims.x, 1u);
    EXPECT_EQ(dims.y, 1u);
    uint32_t texels[16];
    // Starts with a non-zero alpha byte, 0x12, so that the check below fails if the blit writes
    // nothing. The 16 texels are the 4 x 4 placeholder, four to a 16-byte row.
    std::fill(texels, texels + 16, 0x12345678u);
    ASSERT_TRUE(GrTextureDdiBlt(GrTextureGetId(blank), texels, GR_FORMAT_A8R8G8B8, 16, 0));
    for (uint32_t t : texels)
        EXPECT_EQ(t >> 24, 0u);  // transparent
    GrTextureClose(blank);
}

TEST(GrTexture, BackEndBlitsAndRectanglesConvertTheLevels) {
    ImgLevelTable bits = SolidImage({16, 16}, 5, 0xFF336699);
    HGrTexture texture = GrTextureCreate(bits, GR_FORMAT_A8R8G8B8, {16, 16}, 5, 0);
    ImgMemFree(bits);
    const uint32_t id = GrTextureGetId(texture);
    // Level 1 of 16 x 16 is 8 x 8. Pitches are in bytes, so a row is 8 * 4 = 32.
    std::vector<uint32_t> level1(8 * 8);
    ASSERT_TRUE(GrTextureDdiBlt(id, level1.data(), GR_FORMAT_X8R8G8B8, 8 * 4, 1));
    // The top byte is masked out because X8R8G8B8 gives it no meaning.
    EXPECT_EQ(level1[63] & 0xFFFFFF, 0x336699u);
    // The rectangle {4, 4, 12, 8}: 8 x 4 texels at level 0, 4 x 2 at level 1.
    std::vector<uint16_t> r0(8 * 4), r1(4 * 2);
    void* dest[2] = {r0.data(), r1.data()};
    // Two bytes per texel in 5-6-5: 8 texels make 16 bytes at level 0, and 4 make 8 at level 1.
    const uint32_t pitches[2] = {16, 8};
    const uint32_t rect[4] = {4, 4, 12, 8};
    ASSERT_TRUE(GrTextureDdiBltRect(id, dest, GR_FORMAT_R5G6B5, pitches, rect, 2));
    // 0x33 >> 3 = 6, 0x66 >> 2 = 25 and 0x99 >> 3 = 19, packed as 6 << 11 | 25 << 5 | 19 = 0x3333.
    // Checking the last texel shows that the whole rectangle was written.
    EXPECT_EQ(r0.back(), 0x3333u);  // 0x336699 in 5-6-5
    EXPECT_EQ(r1.back(), 0x3333u);
    GrTextureClose(texture);
    // The id outlives the texture as a plain number, so a back-end call with a stale one has to
    // return false.
    EXPECT_FALSE(GrTextureDdiBltRect(id, dest, GR_FORMAT_R5G6B5, pitches, rect, 2));
}

class GrTextureDevice : public GrRecordTest {};

// The test plays the back-end's part: it marks the id as present on the device and asks for the
// description, and then reads the records that each submit produces.
TEST_F(GrTextureDevice, RegionsMergeUntilSubmittedAndWaitWhileTheTextureIsFreed) {
    HGrDevice device = CreateDevice();
    const uint32_t deviceId = GrDevGetId(device);
    ImgLevelTable bits = SolidImage({64, 64}, 1, 0xFF000000);
    // One level is provided and no flag limits the chain, so the texture gets seven levels and can
    // lose one further down.
    HGrTexture dest = GrTextureCreate(bits, GR_FORMAT_A8R8G8B8, {64, 64}, 1, GR_TEXTURE_ENABLE_MODIFICATION);
    HGrTexture source = GrTextureCreate(bits, GR_FORMAT_A8R8G8B8, {64, 64}, 1, 0);
    ImgMemFree(bits);
    const uint32_t id = GrTextureGetId(dest);
    const std::string idText = std::to_string(id);

    // The back-end uploads the texture: it asks for its description.
    uint32_t w, h, levels, flags;
    GrTextureDdiGetInfo(id, &w, &h, &levels, &flags);
    // Tells the device that it holds a copy of the texture; the FREE record below is about that
    // copy.
    GrIdMarkPresent(deviceId, DDI_ID_TEXTURE, id);
    const uint32_t a[4] = {0, 0, 8, 8}, b[4] = {4, 16, 12, 20};
    GrTextureBlt(dest, {2, 2}, source, a, 0, 0);
    GrTextureBlt(dest, {10, 30}, source, b, 0, 0);
    GrDevSubmitQueues(device);
    // The first blit covers 2,2 to 10,10 and the second, 8 x 4 texels at {10, 30}, covers 10,30 to
    // 18,34. They go out as one enclosing rectangle, including the unchanged area between them.
    EXPECT_THAT(RecDdiTakeLines(), ElementsAre("TEXTURE_REGION texture=" + idText + " rect=2,2,18,34"));
    GrDevSubmitQueues(device);
    // A submitted rectangle is cleared, so a second submit has nothing to send.
    EXPECT_TRUE(RecDdiTakeLines().empty());

    // A level removal frees the device copy; until the back-end asks for the
    // description again, changed rectangles are not sent.
    GrTextureRemoveLevel(dest, 1);
    GrDevSubmitQueues(device);
    EXPECT_THAT(RecDdiTakeLines(), ElementsAre("FREE type=10 id=" + idText));
    // Being present again is not enough to resume the rectangles, as the empty take below shows;
    // the description has to be asked for as well.
    GrIdMarkPresent(deviceId, DDI_ID_TEXTURE, id);
    GrTextureBlt(dest, {0, 0}, source, a, 0, 0);
    GrDevSubmitQueues(device);
    EXPECT_TRUE(RecDdiTakeLines().empty());
    GrTextureDdiGetInfo(id, &w, &h, &levels, &flags);
    // The description already has the halved size, 64 to 32.
    EXPECT_EQ(w, 32u);
    GrTextureBlt(dest, {0, 0}, source, a, 0, 0);
    GrDevSubmitQueues(device);
    EXPECT_THAT(RecDdiTakeLines(), ElementsAre("TEXTURE_REGION texture=" + idText + " rect=0,0,8,8"));
    GrTextureClose(dest);
    GrTextureClose(source);
}

TEST(GrTexture, SampleAlphaReadsDxt5AndClampsTheLevel) {
    // DXT5 blocks with alpha endpoints 200 and 200: every texel's alpha 200.
    ImgLevelTable bits = ImgMemAlloc(GR_FORMAT_DXT5, {8, 8}, 4, nullptr);
    for (uint32_t level = 0; level < 4; ++level) {
        // Four blocks, 64 bytes, for the 8 x 8 level and one block of 16 bytes for each smaller
        // one, which the inner loop fills block by block.
        const uint64_t size = ImgCalcFormatLevelSize(GR_FORMAT_DXT5, {8, 8}, level);
        for (uint64_t i = 0; i < size; i += 16) {
            // The first two bytes are the alpha endpoints. The zero index bits pick the first
            // endpoint for each texel, so the alpha is 200 wherever the sample lands.
            const uint8_t block[16] = {200, 200, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
            std::copy(block, block + 16, bits[level] + i);
        }
    }
    // The four levels match the full chain of 8 x 8 and ownership passes to the texture, so there
    // is no ImgMemFree here.
    HGrTexture texture = GrTextureCreate(bits, GR_FORMAT_DXT5, {8, 8}, 4, GR_TEXTURE_TRANSFER_OWNERSHIP);
    const float uv[2] = {0.5f, 0.5f};
    EXPECT_EQ(GrTextureSampleAlpha(texture, uv, 0), 200u);
    // The last level is 3; a level beyond it is clamped instead of being read outside the table.
    EXPECT_EQ(GrTextureSampleAlpha(texture, uv, 17), 200u);
    GrTextureClose(texture);
}

}  // namespace
