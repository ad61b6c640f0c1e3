// Class models: the skin of a character class, recoloured by the hue of the
// first agent whose model is made, and fixed for every later model of it.
#include "Game/Composite/CpsMonster.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "Base/Rtl/Handle.h"
#include "Base/Rtl/LogTestUtil.h"
#include "Engine/Gr/GrTexture.h"
#include "Engine/Gr/Img/ImgFmt.h"
#include "Game/Composite/CpsApi.h"
#include "Game/Composite/CpsCache.h"
#include "Game/Composite/CpsModelOpsTestUtil.h"
#include "Game/Composite/CpsTextureTestUtil.h"

namespace {

constexpr uint32_t kSkinFile = 0x650000, kModelFile = 0x640000, kBareModelFile = 0x640010;
constexpr uint32_t kSkinned = 7, kUnskinned = 8;  // class ids
constexpr uint32_t kRed = 0xFFC03020;

std::map<uint32_t, uint32_t> s_looks;  // agent -> look word
uint32_t s_classes[16][8];

const uint32_t* FakeClass(uint32_t classId) {
    static const uint32_t none[8] = {};
    return classId < 16 ? s_classes[classId] : none;
}
uint32_t FakeLook(uint32_t agentId) {
    auto found = s_looks.find(agentId);
    return found == s_looks.end() ? 0 : found->second;
}
const CompositeClassSource kSource = {FakeClass, FakeLook};

class CpsMonsterTest : public ::testing::Test {
protected:
    void SetUp() override {
        TestCompositeRecorderInstall(&m_rec);
        CompositeSetClassSource(&kSource);
        m_log = LogQueueCreate(0);
        for (auto& row : s_classes)
            for (uint32_t& word : row)
                word = 0;
        s_classes[kSkinned][0] = kModelFile;
        s_classes[kSkinned][1] = kSkinFile;
        s_classes[kUnskinned][0] = kBareModelFile;
        m_skin = TestCompositeSolidTexture({8, 8}, kRed, GR_FORMAT_A8R8G8B8);
        m_rec.textures[kSkinFile] = m_skin;
        // Agents 1 and 2 differ in hue (bytes 0..2 signed: hue, saturation,
        // lightness); agent 1 is 120 % tall; agent 3 keeps its colours.
        s_looks = {{1, 0x78000019}, {2, 0x0000F0E2}, {3, 0x64000000}};
    }
    void TearDown() override {
        CompositeReset();
        EXPECT_EQ(CompositeCacheGetMonsterSkinCount(), 0u);
        EXPECT_TRUE(TestCompositeSettleTextures());
        EXPECT_TRUE(m_rec.models.empty());
        EXPECT_EQ(m_rec.strayCalls, 0u);
        GrTextureClose(m_skin);
        CompositeSetClassSource(nullptr);
        TestCompositeRecorderInstall(nullptr);
        LogQueueDestroy(m_log);
    }
    // The colour the model's skin slot shows (its own handle).
    static uint32_t SkinTexel(HModel model) {
        HGrTexture skin = TestCompositeModelOf(model).blits[0];
        return skin ? TestCompositeTexel(skin, 3, 3) : 0;
    }
    TestCompositeRecorder m_rec;
    LogQueue* m_log = nullptr;
    HGrTexture m_skin = nullptr;
};

TEST_F(CpsMonsterTest, TheFirstModelOfAClassFixesTheSkinItsHueRecolours) {
    HModel first = nullptr, second = nullptr;
    float scale = 0;
    HComposite a = CompositeCreateMonsterFromClass(1, kSkinned, {0, 0, 0}, &first, &scale);
    ASSERT_NE(first, nullptr);
    EXPECT_FLOAT_EQ(scale, 1.2f);
    EXPECT_FLOAT_EQ(TestCompositeModelOf(first).scale, 1.2f);
    ASSERT_TRUE(TestCompositeSettleTextures());
    const uint32_t recoloured = SkinTexel(first);
    EXPECT_EQ(recoloured >> 24, 0xFFu);
    EXPECT_NE(recoloured, kRed);
    EXPECT_EQ(TestCompositeTexel(m_skin, 3, 3), kRed);  // the file's own picture is left alone
    EXPECT_EQ(CompositeCacheGetMonsterSkinCount(), 1u);

    // Another agent of the class with another hue wears the first one's
    // colours; the file is not read again.
    HComposite b = CompositeCreateMonsterFromClass(2, kSkinned, {0, 0, 0}, &second, nullptr);
    ASSERT_NE(second, nullptr);
    ASSERT_TRUE(TestCompositeSettleTextures());
    EXPECT_EQ(SkinTexel(second), recoloured);
    EXPECT_EQ(m_rec.textureRequests.size(), 1u);
    CompositeModel().close(first);
    CompositeModel().close(second);
    HandleClose(HandleRecOf(a));
    HandleClose(HandleRecOf(b));
    // The last composite gone, the class's skin goes with the caches: the
    // next model recolours by its own agent's hue (none here).
    EXPECT_EQ(CompositeCacheGetMonsterSkinCount(), 0u);
    HModel third = nullptr;
    HComposite c = CompositeCreateMonsterFromClass(3, kSkinned, {0, 0, 0}, &third, nullptr);
    ASSERT_TRUE(TestCompositeSettleTextures());
    EXPECT_EQ(SkinTexel(third), kRed);
    EXPECT_EQ(m_rec.textureRequests.size(), 2u);
    CompositeModel().close(third);
    HandleClose(HandleRecOf(c));
}

TEST_F(CpsMonsterTest, AHueForAModelWithoutASkinIsLoggedAndTheModelStillMade) {
    HModel model = nullptr;
    HComposite a = CompositeCreateMonsterFromClass(1, kUnskinned, {0, 0, 0}, &model, nullptr);
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(TestCompositeModelOf(model).file, kBareModelFile);
    EXPECT_EQ(TestCompositeModelOf(model).blits[0], nullptr);
    EXPECT_EQ(CompositeCacheGetMonsterSkinCount(), 0u);
    bool logged = false;
    for (const std::string& line : TestLogTake(m_log))
        logged |= line.find("Monster class 8 specifies a hue shift but model does not use "
                            "MODEL_TEX_BLITID_SKIN.  FileId=640010.") != std::string::npos;
    EXPECT_TRUE(logged);
    CompositeModel().close(model);
    HandleClose(HandleRecOf(a));
    // A class naming no model gives no figure and keeps no skin.
    s_classes[kSkinned][0] = 0;
    HComposite none = CompositeCreateMonsterFromClass(1, kSkinned, {0, 0, 0}, &model, nullptr);
    EXPECT_EQ(model, nullptr);
    EXPECT_EQ(CompositeCacheGetMonsterSkinCount(), 0u);
    HandleClose(HandleRecOf(none));
}

// The look's top byte sizes the model in percent, 0 meaning normal size;
// sizes the views would refuse (5 % and less) come out at 6 %, logged.
TEST_F(CpsMonsterTest, TheLookSizesTheModelWithinWhatTheViewsDraw) {
    const struct {
        uint32_t percent;
        float scale;
        bool logged;
    } kCases[] = {{0, 1.0f, false},  {1, 0.06f, true},   {5, 0.06f, true},
                  {6, 0.06f, false}, {100, 1.0f, false}, {255, 2.55f, false}};
    uint32_t agent = 20;
    for (const auto& c : kCases) {
        ++agent;
        s_looks[agent] = c.percent << 24;
        HModel model = nullptr;
        float scale = 0;
        HComposite composite = CompositeCreateMonsterFromClass(agent, kSkinned, {0, 0, 0}, &model, &scale);
        ASSERT_NE(model, nullptr) << c.percent;
        EXPECT_FLOAT_EQ(scale, c.scale) << c.percent;
        EXPECT_FLOAT_EQ(TestCompositeModelOf(model).scale, c.scale) << c.percent;
        bool logged = false;
        for (const std::string& line : TestLogTake(m_log))
            logged |= line.find("is sized " + std::to_string(c.percent) + "%") != std::string::npos;
        EXPECT_EQ(logged, c.logged) << c.percent;
        CompositeModel().close(model);
        HandleClose(HandleRecOf(composite));
        ASSERT_TRUE(TestCompositeSettleTextures());
    }
}

}  // namespace
