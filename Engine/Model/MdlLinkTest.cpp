// Links: a sword in the arm's hand follows the hand, its alpha and its
// sequences; links that would make a cycle or a self-link are refused, a
// second link logs and changes nothing, unlinking restores the child.
#include "Engine/Model/MdlInstInt.h"

#include "Engine/Gr/GrModelScene.h"
#include "Engine/Model/MdlInstTestUtil.h"
#include "Tools/Content/ContentModel.h"

#include <gtest/gtest.h>

namespace {

constexpr uint32_t kHand = 0x68616e00;

class MdlLinkTest : public MdlInstTest {
protected:
    void SetUp() override {
        MdlInstTest::SetUp();
        const std::u16string arm = Store("inst_arm"), sword = Store("inst_sword");
        m_arm = ModelCreate(arm.c_str(), {10, 20, 0}, MODEL_CREATE_NO_SOUNDS, nullptr);
        m_other = ModelCreate(arm.c_str(), {0, 0, 0}, MODEL_CREATE_NO_SOUNDS, nullptr);
        m_sword = ModelCreateSimple(sword.c_str(), {0, 0, 0});
        ASSERT_EQ(ModelIsReady(m_arm) + ModelIsReady(m_sword), 2);
    }
    void TearDown() override {
        ModelClose(m_sword);
        ModelClose(m_other);
        ModelClose(m_arm);
        MdlInstTest::TearDown();
    }
    HModel m_arm = nullptr, m_other = nullptr, m_sword = nullptr;
};

TEST_F(MdlLinkTest, CyclesAndSelfLinksAreRefused) {
    EXPECT_FALSE(ModelLink(m_arm, kHand, m_arm, 0));
    EXPECT_TRUE(Logged("to itself or to one of its own children"));
    ASSERT_TRUE(ModelLink(m_arm, kHand, m_other, 0));
    EXPECT_FALSE(ModelLink(m_other, kHand, m_arm, 0));  // arm -> other -> arm
    EXPECT_TRUE(Logged("to itself or to one of its own children"));
    EXPECT_EQ(ModelGetLinkCount(m_other), 0u);
    EXPECT_FALSE(ModelGetFlags(m_arm) & MODEL_FLAG_LINKED);
    // A deeper cycle: arm -> other -> sword, then sword -> arm.
    ASSERT_TRUE(ModelLink(m_other, kHand, m_sword, 0));
    EXPECT_FALSE(ModelLink(m_sword, kHand, m_arm, 0));
    // The tree still updates and draws every member once.
    EXPECT_EQ(Update(m_arm, 0.02f).size(), 3u);
}

TEST_F(MdlLinkTest, LinkingTwiceOrAtAMissingKeyChangesNothing) {
    ASSERT_TRUE(ModelLink(m_arm, kHand, m_sword, 0));
    const uint32_t flags = ModelGetFlags(m_sword);
    EXPECT_FALSE(ModelLink(m_other, kHand, m_sword, 0));
    EXPECT_TRUE(Logged("ModelLink(): Trying to link model that is already linked"));
    EXPECT_EQ(ModelGetFlags(m_sword), flags);
    EXPECT_EQ(ModelGetLinkCount(m_other), 0u);
    HModel loose = ModelDuplicate(m_other);
    EXPECT_FALSE(ModelLink(m_sword, 0x12345678, loose, 0));
    EXPECT_FALSE(ModelGetFlags(loose) & MODEL_FLAG_LINKED);
    ModelClose(loose);
}

TEST_F(MdlLinkTest, AChildFollowsTheHandAlphaAndSequences) {
    ModelSetAlpha(m_arm, 128);
    ASSERT_TRUE(ModelLink(m_arm, kHand, m_sword, 0));
    EXPECT_EQ(ModelGetAlpha(m_sword, false), 128u);
    // Attachments before the first pose answer the instance's position.
    std::vector<MathVec3> points;
    ModelFindAttachments(m_arm, kHand, &points, nullptr);
    ASSERT_EQ(points.size(), 1u);
    EXPECT_EQ(points[0].x, 10.0f);
    const std::vector<HGrModel> list = Update(m_arm, 0.02f);
    EXPECT_EQ(list.size(), 2u);
    points.clear();
    ModelFindAttachments(m_arm, kHand, &points, nullptr);
    ASSERT_EQ(points.size(), 1u);
    // The sword's root sits where the hand is.
    const GrMatrix* parts = nullptr;
    uint32_t count = 0;
    parts = GrModelGetSubmodelTransforms(ModelGetGrModel(m_sword), 0, &count);
    ASSERT_TRUE(parts && count);
    EXPECT_NEAR(parts[0].m[0][3], points[0].x, 1e-3f);
    EXPECT_NEAR(parts[0].m[1][3], points[0].y, 1e-3f);
    EXPECT_NEAR(parts[0].m[2][3], points[0].z, 1e-3f);
    // The parent's new sequence reaches the child by id.
    ModelPlaySequenceById(m_arm, 300, 0);
    EXPECT_EQ(ModelGetPrimarySequence(m_sword), 1);
    // Unlinking restores independent alpha but keeps the value.
    ModelUnlink(m_arm, kHand, m_sword);
    EXPECT_FALSE(ModelGetFlags(m_sword) & (MODEL_FLAG_LINKED | MODEL_FLAG_FOLLOW_ALPHA));
    EXPECT_EQ(ModelGetAlpha(m_sword, false), 128u);
    ModelSetAlpha(m_arm, 255);
    EXPECT_EQ(ModelGetAlpha(m_sword, false), 128u);
    EXPECT_EQ(ModelGetLinkCount(m_arm), 0u);
}

TEST_F(MdlLinkTest, ALinkedChildLivesWithItsParent) {
    ASSERT_TRUE(ModelLink(m_arm, kHand, m_sword, MODEL_LINK_OWN_ALPHA | MODEL_LINK_OWN_SEQUENCES));
    ModelClose(m_sword);  // the link keeps it
    m_sword = nullptr;
    EXPECT_EQ(ModelGetInstanceCount(), 3u);
    ModelClose(m_arm);
    m_arm = nullptr;
    EXPECT_EQ(ModelGetInstanceCount(), 1u);
    const std::u16string sword = Store("inst_sword");
    m_sword = ModelCreateSimple(sword.c_str(), {0, 0, 0});
    m_arm = ModelDuplicate(m_other);
}

// Attachment keys are hashes that use every bit of their word: a key the
// kit writes is the key the client finds, and a child links at it.
TEST_F(MdlLinkTest, EveryBitOfAnAttachmentKeyIsKept) {
    const uint32_t kKeys[] = {0x5F19EA9B, 0x0932B878, 0xFFFFFFFF, 0x1000001};
    std::string text = "model keys 0x100477\ntextures 0x100100\ngeometry sig=0x71 vis=0x72\n"
                       "layered blend=0 shading=0 value=0 ps=0\nshader flags=0x1 set=0 op=0 tex=0\n"
                       "geoset material=0 sets=1\nbox 1 1 6\nskeleton sig=0x71 vis=0x72\ncylinder 0 1 6 0\n";
    for (uint32_t key : kKeys)
        text += "point " + std::to_string(key) + " 0 0 -3 0 0\n";
    text += "bone 0 0 0 0\nsequence 100 0 100000 0 0 0 1\n";
    ContentModel model;
    std::string error;
    ASSERT_TRUE(ContentModelParse(text, &model, &error)) << error;
    const std::u16string path = StoreModel(model);
    HModel holder = ModelCreateSimple(path.c_str(), {0, 0, 0});
    ASSERT_TRUE(ModelIsReady(holder));
    std::vector<uint32_t> keys;
    ModelGetActionPointKeys(holder, &keys);
    EXPECT_EQ(keys, std::vector<uint32_t>(std::begin(kKeys), std::end(kKeys)));
    EXPECT_TRUE(ModelLink(holder, 0x5F19EA9B, m_sword, 0));
    ModelUnlink(holder, 0x5F19EA9B, m_sword);
    ModelClose(holder);
}

}  // namespace
