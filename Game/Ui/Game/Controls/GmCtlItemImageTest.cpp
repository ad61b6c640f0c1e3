// The item image: digits, key labels, background and overlay choice, rarity
// tints, and the frame's item, tooltip, missing icons and the placeholder.
#include "Game/Ui/Game/Controls/GmCtlItemImage.h"

#include "Base/Rtl/Exe/FileTestUtil.h"
#include "Base/Rtl/LogTestUtil.h"
#include "Engine/Controls/CtlTestUtil.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameDraw.h"
#include "Engine/Frame/FrameInput.h"
#include "Game/Ui/Game/GmItemTestUtil.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<uint32_t> Digits(uint32_t q) {
    uint32_t d[4];
    const uint32_t n = GmCtlItemImageDigits(q, d);
    return std::vector<uint32_t>(d, d + n);
}

TEST(GmCtlItemImageDraw, QuantitiesShowUpToFourDigitsAndNeverMore) {
    EXPECT_EQ(Digits(0), std::vector<uint32_t>{});
    EXPECT_EQ(Digits(1), std::vector<uint32_t>{});
    EXPECT_EQ(Digits(2), std::vector<uint32_t>{2});
    EXPECT_EQ(Digits(12), (std::vector<uint32_t>{1, 2}));
    EXPECT_EQ(Digits(250), (std::vector<uint32_t>{2, 5, 0}));
    EXPECT_EQ(Digits(1000), (std::vector<uint32_t>{1, 0, 0, 0}));
    EXPECT_EQ(Digits(9999), (std::vector<uint32_t>{9, 9, 9, 9}));
    // Quantities are 16-bit: beyond four cells the count stays at 9999.
    EXPECT_EQ(Digits(10000), (std::vector<uint32_t>{9, 9, 9, 9}));
    EXPECT_EQ(Digits(65535), (std::vector<uint32_t>{9, 9, 9, 9}));
}

TEST(GmCtlItemImageDraw, KeyCodesPickTheirLabels) {
    struct Case {
        uint32_t key;
        int32_t image;
    };
    const Case kCases[] = {{49, 0}, {57, 8}, {48, 9}, {95, 9}, {32, 10}, {43, 21}, {44, -1},
                           {96, 0}, {104, 8}, {105, -1}, {0, -1}, {31, -1}};
    for (const Case& c : kCases)
        EXPECT_EQ(GmCtlItemImageKeyImage(c.key), c.image) << c.key;
}

TEST(GmCtlItemImageDraw, RarityTints) {
    EXPECT_EQ(GmCtlItemImageRarity(0x10 | 0x10000000), 0xffed1c24u);
    EXPECT_EQ(GmCtlItemImageRarity(0x10), 0xff00ff00u);
    EXPECT_EQ(GmCtlItemImageRarity(0x400000 | 0x20000), 0xffaf78ffu);
    EXPECT_EQ(GmCtlItemImageRarity(0x20000), 0xffffd232u);
    EXPECT_EQ(GmCtlItemImageRarity(0), 0xffffffffu);
}

TEST(GmCtlItemImageDraw, StylesChooseBackgroundOverlayBadgeAndLayers) {
    GmCtlItemImageState st = {GM_CTL_ITEM_IMAGE_BACKGROUND_2 | GM_CTL_ITEM_IMAGE_STYLE_4, 0, 5, 0, 1, 0x20000,
                              true, true};
    GmCtlItemImageDraw d = GmCtlItemImageBuildDraw(st, 72);
    EXPECT_EQ(d.models[0].image, 2u);
    EXPECT_EQ(d.models[3].image, 3u);
    EXPECT_EQ(d.models[0].argb, 0xFFFFFFFFu) << "a tint only on background 0";
    EXPECT_FLOAT_EQ(d.models[0].rect.y1, 80.0f) << "unit space scaled by the height x 10/9";
    st.styles = GM_CTL_ITEM_IMAGE_BADGE | GM_CTL_ITEM_IMAGE_QUANTITY;
    st.quantity = 12;
    st.key = 50;
    d = GmCtlItemImageBuildDraw(st, 72);
    EXPECT_EQ(d.models[0].argb, 0xffffd232u);
    EXPECT_TRUE(d.models[4].drawn);
    EXPECT_EQ(d.models[4].layer, 5u);
    EXPECT_EQ(d.models[1].image, 1u);
    EXPECT_TRUE(d.models[6].drawn && d.models[7].drawn && !d.models[8].drawn);
    EXPECT_EQ(d.models[6].image, 1u);
    EXPECT_EQ(d.models[7].image, 2u);
    EXPECT_EQ(d.models[6].layer, 6u);
    st.styles = GM_CTL_ITEM_IMAGE_MARKER | GM_CTL_ITEM_IMAGE_BADGE | GM_CTL_ITEM_IMAGE_FADED | 0x1;
    d = GmCtlItemImageBuildDraw(st, 72);
    EXPECT_TRUE(d.models[5].drawn);
    EXPECT_FALSE(d.models[4].drawn) << "the marker wins over the badge";
    EXPECT_FALSE(d.models[0].drawn);
    EXPECT_EQ(d.models[3].image, 2u);
    EXPECT_EQ(d.models[2].argb >> 24, 192u);
    // Without an item only the overlay.
    st.itemId = 0;
    d = GmCtlItemImageBuildDraw(st, 72);
    EXPECT_TRUE(d.models[3].drawn);
    EXPECT_FALSE(d.models[2].drawn || d.models[5].drawn || d.models[1].drawn);
}

struct FakeIcons {
    static bool ready;
    static bool pvpHasIcon;
    static HGrTexture Texture(uint32_t, uint32_t kind, uint32_t) {
        (void)kind;
        return nullptr;  // the recording back-end has no icon textures: the unknown picture shows
    }
    static bool Ready(uint32_t, uint32_t kind, uint32_t) { return kind == GM_CTL_ITEM_PVP ? pvpHasIcon : ready; }
};
bool FakeIcons::ready = true;
bool FakeIcons::pvpHasIcon = false;
const GmCtlItemImageIcons kFakeIcons = {FakeIcons::Texture, FakeIcons::Ready};

class GmCtlItemImageTest : public CtlTest {
protected:
    void SetUp() override {
        CtlTest::SetUp();
        GmCtlItemImageSetIcons(&kFakeIcons);
        FakeIcons::ready = true;
        FakeIcons::pvpHasIcon = false;
        GmFakeItem item;
        item.quantity = 40;
        m_fake.items[5] = item;
        m_parent = MakeParent({0, 0}, {400, 400});
    }
    void TearDown() override {
        GmCtlItemImageSetIcons(nullptr);
        CtlTest::TearDown();
    }
    FrameId MakeImage(uint32_t styles = 0) {
        return Make(m_parent, GmCtlItemImageProc, 0, ++m_code, {10, 10}, {52, 64},
                    uintptr_t(&(m_param = {styles, 0, 0, GM_CTL_ITEM_TYPES})));
    }

    TestDefaultArchive m_archive;
    GmFakeItemWorld m_fake;
    GmCtlItemImageCreateParam m_param = {};
    FrameId m_parent = 0;
    uint32_t m_code = 1;
};

TEST_F(GmCtlItemImageTest, AnItemGetsItsQuantityTooltipAndAnUnknownPictureWithoutIcon) {
    const FrameId image = MakeImage(GM_CTL_ITEM_IMAGE_QUANTITY);
    EXPECT_FALSE(FrameHasTooltip(image));
    GmCtlItemImageSetItem(image, 0, 5, GM_CTL_ITEM_CLIENT);
    EXPECT_EQ(GmCtlItemImageGetItem(image), 5u);
    EXPECT_EQ(GmCtlItemImageGetQuantity(image), 40u);
    EXPECT_TRUE(FrameHasTooltip(image));
    Pass();  // draws without an icon texture
    const GmCtlItemImageDraw draw = GmCtlItemImageGetDraw(image);
    EXPECT_TRUE(draw.unknownIcon);
    EXPECT_TRUE(draw.models[6].drawn && draw.models[7].drawn);
    GmCtlItemImageSetStackOverride(image, 250);
    EXPECT_EQ(GmCtlItemImageGetQuantity(image), 250u);
    EXPECT_DEATH(GmCtlItemImageSetStackOverride(image, 251), "ITEM_STACK_SIZE_MAX");
    GmCtlItemImageSetItem(image, 0, 0, GM_CTL_ITEM_CLIENT);
    EXPECT_FALSE(FrameHasTooltip(image));
    FrameDestroy(image);
}

// An inventory slot empties its image with the "no item" kind: that is no
// mistake and logs nothing, while a kind past it is dropped with a line.
TEST_F(GmCtlItemImageTest, TheNoItemKindEmptiesQuietlyAndAKindPastItIsLogged) {
    const FrameId image = MakeImage(GM_CTL_ITEM_IMAGE_QUANTITY);
    LogQueue* queue = LogQueueCreate(0);
    GmCtlItemImageSetItem(image, 0, 5, GM_CTL_ITEM_CLIENT);
    GmCtlItemImageSetItem(image, 0, 0, GM_CTL_ITEM_TYPES);
    EXPECT_EQ(GmCtlItemImageGetItem(image), 0u);
    EXPECT_EQ(TestLogTake(queue), std::vector<std::string>{});
    GmCtlItemImageSetItem(image, 0, 5, GM_CTL_ITEM_TYPES + 1);
    EXPECT_EQ(GmCtlItemImageGetItem(image), 0u);
    const std::vector<std::string> lines = TestLogTake(queue);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("item kind 4 dropped"), std::string::npos) << lines[0];
    LogQueueDestroy(queue);
    FrameDestroy(image);
}

TEST_F(GmCtlItemImageTest, APvpItemWithoutIconIsNoItem) {
    const FrameId image = MakeImage(GM_CTL_ITEM_IMAGE_QUANTITY);
    GmCtlItemImageSetItem(image, 3, 17, GM_CTL_ITEM_PVP);
    EXPECT_EQ(GmCtlItemImageGetItem(image), 0u);
    EXPECT_FALSE(FrameHasTooltip(image));
    EXPECT_FALSE(GmCtlItemImageGetDraw(image).models[2].drawn);
    FrameDestroy(image);
}

TEST_F(GmCtlItemImageTest, TheTooltipIsLeftAloneWhenTheStyleSaysSo) {
    const FrameId image = MakeImage(GM_CTL_ITEM_IMAGE_NO_TIP);
    GmCtlItemImageSetItem(image, 0, 5, GM_CTL_ITEM_CLIENT);
    EXPECT_FALSE(FrameHasTooltip(image));
    FrameDestroy(image);
}

TEST_F(GmCtlItemImageTest, AnIconStillDownloadingShowsThePlaceholderThenItFades) {
    FakeIcons::ready = false;
    const FrameId image = MakeImage();
    GmCtlItemImageSetItem(image, 0, 5, GM_CTL_ITEM_CLIENT);
    Pass();
    const FrameId placeholder = FrameGetChild(image, 0);
    ASSERT_NE(placeholder, 0u);
    Advance(0.1f);
    EXPECT_FALSE(FrameIsFading(placeholder)) << "still waiting";
    FakeIcons::ready = true;
    Advance(0.1f);
    EXPECT_TRUE(FrameIsFading(placeholder));
    for (int i = 0; i < 60; ++i)
        Pass(16);
    EXPECT_FALSE(FrameIsValid(placeholder)) << "gone once faded";
    EXPECT_EQ(FrameGetChild(image, 0), 0u) << "and not made again";
    FrameDestroy(image);
}

}  // namespace
