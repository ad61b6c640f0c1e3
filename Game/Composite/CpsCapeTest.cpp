#include "Game/Composite/CpsCape.h"

#include <gtest/gtest.h>

#include <string>

#include "Base/Rtl/Exe/FileTestUtil.h"
#include "Base/Rtl/LogTestUtil.h"
#include "Engine/Gr/GrTexture.h"
#include "Engine/Gr/GrTextureMod.h"
#include "Engine/Gr/Img/ImgPictureTestUtil.h"
#include "Game/Composite/CpsApi.h"
#include "Game/Composite/CpsCache.h"
#include "Game/Composite/CpsTex.h"
#include "Game/Composite/CpsTextureTestUtil.h"
#include "Game/Const/ConstAccount.h"
#include "Game/Guild/GuildCli.h"

namespace {

constexpr uint32_t kWhite = 0xFFE0E0E0, kGreen = 0xFF20C020;

// Cape pictures in the test archive, as the guild tables name them: the
// first background style's background and pattern, the first trim and the
// first emblem, each a full picture with its half-size companion.
class CpsCapeDrawTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_archive.Made());
        m_log = LogQueueCreate(0);
        const ConstGuildShape* shape = ConstGuildGetShape(0);
        Store(shape->fileId[0], {256, 128}, kWhite);
        Store(shape->fileId[1], {256, 128}, 0x00000000);  // a clear pattern
        Store(*ConstGuildGetPattern(0), {256, 128}, 0x00000000);  // a clear trim
        Store(*ConstGuildGetEmblemFileId(0), {64, 64}, kGreen);
    }
    void TearDown() override {
        CompositeCacheClear();
        EXPECT_TRUE(TestCompositeSettleTextures());
        LogQueueDestroy(m_log);
    }
    static void Store(uint32_t fileId, Coord2u dims, uint32_t colour) {
        ASSERT_TRUE(TestCompositeStore(fileId, TestCompositePictureFile(dims, colour)));
        ASSERT_TRUE(TestCompositeStore(fileId + 1, TestCompositePictureFile({dims.x / 2, dims.y / 2}, colour)));
    }
    bool Logged(const char* text) {
        bool found = false;
        for (const std::string& line : TestLogTake(m_log))
            found |= line.find(text) != std::string::npos;
        return found;
    }
    TestDefaultArchive m_archive{"hm-cps-cape"};
    LogQueue* m_log = nullptr;
};

// A team colour alone recolours the background evenly; a tabard lays its
// emblem, in the emblem colour, at x = 104 (52 at half resolution) over the
// background in the background colour; the pattern of a hostile record is
// left out, logged, and the rest of the cape still drawn.
TEST_F(CpsCapeDrawTest, TheCapeIsTheBackgroundInItsColourWithTheEmblemLaidOver) {
    for (unsigned resolution : {0u, 1u}) {
        SCOPED_TRACE(resolution);
        const uint32_t s = resolution + 1;
        HGrTexture team = CompositeCreateTexture(2, resolution, GR_TEXTURE_ENABLE_MODIFICATION);
        ASSERT_TRUE(CompositeBuildCapeTexture(team, resolution, 3, nullptr));
        ASSERT_TRUE(TestCompositeSettleTextures());
        const uint32_t left = TestCompositeTexel(team, 10 / s, 40 / s), emblemPlace = TestCompositeTexel(team, 136 / s, 32 / s);
        EXPECT_EQ(left, emblemPlace);
        EXPECT_NE(left & 0xFFFFFF, kWhite & 0xFFFFFF);  // recoloured

        GuildCape tabard{};
        tabard.backgroundColor = 0x35;  // colour 3, brightness 5
        tabard.emblemColor = 0x80;
        tabard.trimColor = 0x10;
        tabard.pattern = 14;  // no pattern: the record is hostile
        HGrTexture guild = CompositeCreateTexture(2, resolution, GR_TEXTURE_ENABLE_MODIFICATION);
        ASSERT_TRUE(CompositeBuildCapeTexture(guild, resolution, 0, &tabard));
        ASSERT_TRUE(TestCompositeSettleTextures());
        EXPECT_TRUE(Logged("tabard pattern 14"));
        const uint32_t background = TestCompositeTexel(guild, 10 / s, 40 / s);
        const uint32_t emblem = TestCompositeTexel(guild, 136 / s, 32 / s);
        EXPECT_NE(background, emblem);
        // Left of the emblem, and below it, the background shows.
        EXPECT_EQ(TestCompositeTexel(guild, 100 / s, 32 / s), background);
        EXPECT_EQ(TestCompositeTexel(guild, 136 / s, 100 / s), background);
        EXPECT_EQ(TestCompositeTexel(guild, 166 / s, 60 / s), emblem);
        GrTextureClose(team);
        GrTextureClose(guild);
    }
}

TEST_F(CpsCapeDrawTest, WithoutTeamColourOrTabardOrBackgroundNothingIsDrawn) {
    HGrTexture cape = CompositeCreateTexture(2, 0, GR_TEXTURE_ENABLE_MODIFICATION);
    EXPECT_FALSE(CompositeBuildCapeTexture(cape, 0, 0, nullptr));
    EXPECT_TRUE(Logged("a cape needs a team colour or a tabard"));
    EXPECT_FALSE(CompositeBuildCapeTexture(nullptr, 0, 3, nullptr));
    // A guild colour byte from the server that is no colour leaves the
    // background in its own colours.
    GuildCape tabard{};
    tabard.backgroundColor = 0x1234;
    tabard.emblemColor = 0x80;
    EXPECT_TRUE(CompositeBuildCapeTexture(cape, 0, 0, &tabard));
    ASSERT_TRUE(TestCompositeSettleTextures());
    EXPECT_TRUE(Logged("tabard background colour 4660 is not a guild colour"));
    EXPECT_LE(ImgTestMaxChannelDifference(TestCompositeTexel(cape, 10, 40), kWhite), 4u);  // block rounding
    GrTextureClose(cape);
}

TEST(CpsCapeTest, TheEmblemSitsAt104OrAtHalfResolution52) {
    EXPECT_EQ(CompositeCapeEmblemX(0), 104u);
    EXPECT_EQ(CompositeCapeEmblemX(1), 52u);
}

TEST(CpsCapeTest, PatternsOutsideTheTableAreDrawnWithoutAPatternAndLogged) {
    LogQueue* log = LogQueueCreate(0);
    struct Case {
        uint32_t pattern;
        bool drawn;
        float contrast;
    };
    const Case cases[] = {{0, false, 0}, {1, true, 0.6f}, {9, true, 0.0f}, {13, true, 1.0f},
                          {14, false, 0}, {0xFFFFFFFF, false, 0}};
    for (const Case& c : cases) {
        ConstColorAdjust adjust{{-7, -7, -7, -7, -7}};
        EXPECT_EQ(CompositeCapePatternAdjust(c.pattern, &adjust), c.drawn) << c.pattern;
        if (c.drawn) {
            EXPECT_FLOAT_EQ(adjust.v[1], c.contrast) << c.pattern;
        }
    }
    // Pattern 9 is drawn with contrast, saturation and lightness 0.
    ConstColorAdjust nine{};
    ASSERT_TRUE(CompositeCapePatternAdjust(9, &nine));
    EXPECT_FLOAT_EQ(nine.v[3], 0.0f);
    EXPECT_FLOAT_EQ(nine.v[4], 0.0f);
    EXPECT_EQ(TestLogTake(log).size(), 2u);  // 14 and 0xFFFFFFFF
    LogQueueDestroy(log);
}

}  // namespace
