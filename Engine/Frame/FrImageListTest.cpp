// Frame image lists: page layout, texture coordinates, index reuse, page
// materials, and the quad an image draws.
#include "Engine/Frame/FrameImageList.h"

#include "Engine/Frame/FrameSysTestUtil.h"
#include "Engine/Frame/FrameTestUtil.h"

#include <gmock/gmock.h>

namespace {

// Materials are numbered from 100 in the order they are made; the layer
// count of each is kept.
std::vector<uint32_t> s_materialLayers;
// Ids in the order they were released.
std::vector<uint32_t> s_released;
// The two flag words of each material, in the order made.
std::vector<std::pair<uint32_t, uint32_t>> s_materialFlags;
// Checks that the list's fixed flag bits arrive in both the material flags and the flags of each
// layer, and logs the call. The hook is a plain function without access to the fixture, hence the
// file-level vectors.
uint32_t CreateMaterial(uint32_t layerCount, const HGrTexture[], const uint32_t[], const uint32_t flags[],
                        uint32_t materialFlags0, uint32_t materialFlags1, uint32_t) {
    EXPECT_EQ(materialFlags0 & 0x20003E0u, 0x20003E0u);
    s_materialFlags.push_back({materialFlags0, materialFlags1});
    for (uint32_t i = 0; i < layerCount; ++i)
        EXPECT_EQ(flags[i] & 0x180u, 0x180u);
    s_materialLayers.push_back(layerCount);
    // The entry has just been pushed, so the first material gets 100 + 1 - 1 = 100.
    return 100 + uint32_t(s_materialLayers.size()) - 1;
}
void ReleaseMaterial(uint32_t id) {
    s_released.push_back(id);
}

// Installs the two material hooks alone. Pages stay null but are marked present, so layout,
// indices and materials can be tested without textures.
class FrameImageListTest : public FrameSysTest {
protected:
    void SetUp() override {
        FrameSysTest::SetUp();
        // The logs outlive a fixture; left uncleared, ids would not start at 100 in the next test.
        s_materialLayers.clear();
        s_released.clear();
        s_materialFlags.clear();
        FrameTextureHooks hooks = {};
        hooks.createMaterial = CreateMaterial;
        hooks.releaseMaterial = ReleaseMaterial;
        FrameSetTextureHooks(&hooks);
    }
    void TearDown() override {
        FrameSetTextureHooks(nullptr);
        FrameSysTest::TearDown();
    }
};

TEST_F(FrameImageListTest, AnArtListPacksItsImagesInRowsOfItsPage) {
    HFrameImageList list = FrameImageListCreate(0, 7, 0, {32, 32}, {256, 256}, u"Icons.tga", 64);
    FrameImageDims pos;
    // 256 / 32 gives 8 images a row, so 9 is the second image of the second row.
    EXPECT_EQ(FrameImageListGetPage(list, 9, &pos), 0u);
    EXPECT_EQ(pos.x, 32u);
    EXPECT_EQ(pos.y, 32u);
    EXPECT_EQ(FrameImageListGetPage(list, 63, &pos), 0u);
    // Past the 64 images of the list, yet allowed, because FrameImageListGetPage does not check
    // that an index is live.
    EXPECT_EQ(FrameImageListGetPage(list, 64, &pos), 1u);
    // Image 9's texture rectangle, half a texel inside.
    MathVec2 size, at;
    EXPECT_EQ(FrameImageListGetTexCoords(list, 9, &size, &at), 100u);
    EXPECT_FLOAT_EQ(at.x, 32.5f / 256);
    EXPECT_FLOAT_EQ(at.y, 32.5f / 256);
    // 32 texels less half a texel on each side.
    EXPECT_FLOAT_EQ(size.x, 31.0f / 256);
    EXPECT_EQ(FrameImageListGetImageDims(list).x, 32.0f);
    EXPECT_EQ(FrameImageListGetImageDims(nullptr).x, 0.0f);
    FrameImageListClose(list);
    // One page was used, so closing the list releases exactly one material.
    EXPECT_THAT(s_released, ::testing::ElementsAre(100u));
}

TEST_F(FrameImageListTest, AnEmptyListUsesOnePowerOfTwoPagePerImage) {
    HFrameImageList list = FrameImageListCreateEmpty(0, 7, 0, {40, 24});
    EXPECT_EQ(FrameImageListGetPageDims(list).x, 64u);
    EXPECT_EQ(FrameImageListGetPageDims(list).y, 32u);
    for (int i = 0; i < 4; ++i)
        FrameImageListAllocIndex(list);
    FrameImageDims pos;
    // A 64 x 32 page has room for a single 40 x 24 image, so the page number equals the index and
    // the position is the origin.
    EXPECT_EQ(FrameImageListGetPage(list, 3, &pos), 3u);
    EXPECT_EQ(pos.x, 0u);
    EXPECT_EQ(pos.y, 0u);
    FrameImageListClose(list);
    // A larger image than the usual page limit still fits its page.
    list = FrameImageListCreateEmpty(0, 7, 0, {600, 8});
    // 600 is above the 512 limit, so its next power of two is used.
    EXPECT_EQ(FrameImageListGetPageDims(list).x, 1024u);
    FrameImageListClose(list);
}

TEST_F(FrameImageListTest, FreedIndicesAreReusedLastInFirstOut) {
    HFrameImageList list = FrameImageListCreateEmpty(0, 7, 0, {16, 16});
    for (int i = 0; i < 8; ++i)
        FrameImageListAllocIndex(list);
    FrameImageListFreeIndex(list, 5);
    FrameImageListFreeIndex(list, 7);
    // 5 and then 7 were freed, so they come back as 7 and 5; with the stack empty, the next index
    // is the new 8.
    EXPECT_EQ(FrameImageListAllocIndex(list), 7u);
    EXPECT_EQ(FrameImageListAllocIndex(list), 5u);
    EXPECT_EQ(FrameImageListAllocIndex(list), 8u);
    // Leaves 3 freed and m_nextIndex at 9, one index for each of the two asserts below.
    FrameImageListFreeIndex(list, 3);
    MathVec2 size, at;
    // EXPECT_DEATH matches a regular expression, so the star of the message is escaped.
    EXPECT_DEATH(FrameImageListGetTexCoords(list, 3, &size, &at), "index != \\*ptr");
    EXPECT_DEATH(FrameImageListGetTexCoords(list, 9, &size, &at), "index < m_nextIndex");
    FrameImageListAdd(list, 0, 0, 0);
    // The first layer came with the list and the second was just added, so a third exceeds the
    // limit.
    EXPECT_DEATH(FrameImageListAdd(list, 0, 0, 0), "layer < LAYERS");
    FrameImageListClose(list);
}

TEST_F(FrameImageListTest, ASecondLayerRebuildsPageMaterialsWithBothLayers) {
    HFrameImageList list = FrameImageListCreateEmpty(0, 7, 0, {16, 16});
    FrameImageListAllocIndex(list);
    const uint32_t index = FrameImageListAllocIndex(list);
    MathVec2 size, at;
    EXPECT_EQ(FrameImageListGetTexCoords(list, index, &size, &at), 100u);
    EXPECT_EQ(FrameImageListGetTexCoords(list, index, &size, &at), 100u);  // kept
    // The result is the new layer's flags: 0x1 with the forced 0x180.
    EXPECT_EQ(FrameImageListAdd(list, 0, 3, 0x1), 0x181u);
    // Adding a layer makes no material by itself; the only one so far is the single-layer one.
    EXPECT_THAT(s_materialLayers, ::testing::ElementsAre(1u));
    FrameImageListClose(list);
}

// The list's two values are the flags of the page materials made after them.
TEST_F(FrameImageListTest, ItsValuesAreThePageMaterialsFlags) {
    HFrameImageList list = FrameImageListCreateEmpty(0, 7, 0, {16, 16});
    const uint32_t first = FrameImageListAllocIndex(list);
    const uint32_t second = FrameImageListAllocIndex(list);
    MathVec2 size, at;
    // Makes the first page's material before the values are set. The second index is on another
    // page and gets its material after them, so each side of the change is seen.
    FrameImageListGetTexCoords(list, first, &size, &at);
    FrameImageListSetValues(list, 0x4, 0x9);
    FrameImageListGetTexCoords(list, second, &size, &at);
    ASSERT_EQ(s_materialFlags.size(), 2u);
    EXPECT_EQ(s_materialFlags[0], std::make_pair(0x20003E0u, 0u));
    // 0x4 is added to the fixed bits, while the second word passes through unchanged.
    EXPECT_EQ(s_materialFlags[1], std::make_pair(0x20003E4u, 0x9u));
    FrameImageListClose(list);
}

TEST_F(FrameImageListTest, AnImageIsDrawnAsAQuadWithItsPageMaterial) {
    HFrameImageList list = FrameImageListCreate(0, 7, 0, {32, 32}, {256, 256}, u"Icons.tga", 64);
    HGrModel kept = nullptr;
    // Adds the image's model on repaint and hands every other message to the base handler.
    FrameTestHandlerOf(0) = [&](const FrameMsgHdr& hdr, void* data, void* out) -> int32_t {
        if (hdr.msgId == FRAME_MSG_REPAINT) {
            FrameAddImageListModel(hdr.frameId, {0, 0, 32, 32}, list, 9, 4, &kept);
            return 0;
        }
        return FrameCallBase(hdr, data, out);
    };
    const FrameId frame = FrameCreate(0, 0, 1, FrameTestProc(0), 0, nullptr);
    FrameSetRect(frame, {10, 10}, {64, 64});
    Step();
    ASSERT_TRUE(kept);
    EXPECT_EQ(GrModelGetMaterial(kept), 100u);
    // The quad ends where position plus size does: 32.5 + 31 = 63.5 texels.
    const GrQuad quad = GrModelGetQuad(kept, 0);
    EXPECT_FLOAT_EQ(quad.s0, 32.5f / 256);
    EXPECT_FLOAT_EQ(quad.s1, 63.5f / 256);
    bool drawn = false;
    // The material's id has to turn up among the recorded draw lines, which shows that the model
    // was drawn and not merely built.
    for (const std::string& line : TakeDrawLines())
        drawn = drawn || line.find("SELECT_SHADER shader=100") != std::string::npos;
    EXPECT_TRUE(drawn);
    // The model received through outModel is the test's to close.
    GrModelClose(kept);
    FrameImageListClose(list);
}

}  // namespace
