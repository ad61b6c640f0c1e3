// Composite instances: the placeholder until the parts are combined, a ready
// instance that poses and draws after combining, a part of another skeleton
// skipped, and combining again from the skeleton as loaded.
#include "Engine/Model/MdlInstInt.h"

#include "Engine/Gr/GrModelScene.h"
#include "Engine/Model/MdlInstTestUtil.h"

#include <gtest/gtest.h>

namespace {

class MdlInstCompositeTest : public MdlInstTest {
protected:
    void SetUp() override {
        MdlInstTest::SetUp();
        for (const char* name : {"composite_body", "composite_head", "composite_legs", "composite_other"})
            m_paths.push_back(Store(name));
    }
    std::vector<std::u16string> m_paths;
};

TEST_F(MdlInstCompositeTest, APlaceholderUntilItsPartsAreCombined) {
    HModel model = ModelCreateComposite(m_paths[0].c_str(), {0, 0, 0}, 0, nullptr);
    EXPECT_EQ(ModelIsReady(model), 0);
    EXPECT_EQ(Update(model, 0.01f).size(), 1u);  // the placeholder
    const char16_t* parts[3] = {m_paths[0].c_str(), m_paths[1].c_str(), m_paths[2].c_str()};
    uint32_t results[3] = {9, 9, 9};
    ModelCombineFiles(model, 3, parts, results);
    EXPECT_EQ(ModelIsReady(model), 1);
    for (uint32_t r : results)
        EXPECT_NE(r, 0u);
    ModelInstance* m = MdlLookup(model);
    EXPECT_TRUE(m->m_skel->m_anim);
    EXPECT_GE(GrModelGetSubmodelCount(ModelGetGrModel(model)), 1u);
    const std::vector<HGrModel> list = Update(model, 0.02f);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0], ModelGetGrModel(model));
    EXPECT_EQ(ModelHasPose(model), 1);
    // The loaded skeleton is untouched: a plain instance of the body still
    // has every transform of its file.
    HModel plain = ModelCreateSimple(m_paths[0].c_str(), {0, 0, 0});
    EXPECT_EQ(MdlLookup(plain)->m_skel->m_geoAnimCount, 5u);
    EXPECT_LT(m->m_skel->m_geoAnimCount, 5u);  // the unused bone is gone
    ModelClose(plain);
    ModelClose(model);
}

TEST_F(MdlInstCompositeTest, CombiningAgainStartsFromTheLoadedSkeleton) {
    HModel model = ModelCreateComposite(m_paths[0].c_str(), {0, 0, 0}, 0, nullptr);
    const char16_t* two[2] = {m_paths[0].c_str(), m_paths[1].c_str()};
    ModelCombineFiles(model, 2, two, nullptr);
    ASSERT_EQ(ModelIsReady(model), 1);
    const uint32_t firstTransforms = MdlLookup(model)->m_skel->m_geoAnimCount;
    // A part of another skeleton is skipped; the others still combine.
    const char16_t* mixed[3] = {m_paths[0].c_str(), m_paths[3].c_str(), m_paths[2].c_str()};
    uint32_t results[3] = {};
    ModelCombineFiles(model, 3, mixed, results);
    EXPECT_EQ(ModelIsReady(model), 1);
    EXPECT_NE(results[0], 0u);
    EXPECT_EQ(results[1], 0u);
    EXPECT_NE(results[2], 0u);
    ModelCombineFiles(model, 2, two, nullptr);
    EXPECT_EQ(MdlLookup(model)->m_skel->m_geoAnimCount, firstTransforms);
    Update(model, 0.02f);
    ModelClose(model);
    EXPECT_EQ(ModelGetInstanceCount(), 0u);
}

}  // namespace
