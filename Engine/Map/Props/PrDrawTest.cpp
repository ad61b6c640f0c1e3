// Prop drawing: the draw lists from the partition and the visibility bits,
// the view radius, the fade's timing, and the debug view modes.
#include "Engine/Map/Props/PrInt.h"
#include "Engine/Map/Props/PrTestUtil.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <set>
#include <vector>

namespace {

const MathRect kRect = {-6144, -6144, 6144, 6144};

class PrDrawTest : public testing::Test {
protected:
    void SetUp() override {
        PrSetOutlineReader(PrTestOutlineReader);
        g_prTestModels.clear();
        const uint32_t words = PartitionVisWordsPerRow(3) * PartitionVisBitsPerRow(3);
        m_all.assign(words, ~0u);
        m_none.assign(words, 0u);
    }
    void TearDown() override { PrSetOutlineReader(nullptr); }

    static MapProps* Make(const PrTestPayload& payload) {
        const std::u16string names = PrTestNames({u"tree.mdl"});
        const std::vector<uint8_t> stripped = PrTestStripped(payload);
        TArray<uint8_t> out;
        if (!PrDataBloat(uint32_t(stripped.size()), stripped.data(), names.c_str(), nullptr, &out))
            return nullptr;
        return PrDataImport(kRect, out.Count(), out.Ptr(), names.c_str(), false);
    }
    static uint32_t Count(const TArray<PrProp*>& list, const PrProp* prop) {
        return uint32_t(std::count(list.begin(), list.end(), prop));
    }
    std::vector<uint32_t> m_all, m_none;
};

TEST_F(PrDrawTest, SmallerDistanceDecidesTheRadiusInCells) {
    MapProps* props = Make(PrTestPayload{});
    ASSERT_TRUE(props);
    PrSetView(props, {0, 0, 0}, {0, 10, 0}, 5000, m_all.data(), m_all.data());
    EXPECT_EQ(props->partition.viewRadius, 4u);  // ceil(5000 / 1536)
    PrSetView(props, {0, 0, 0}, {0, 10, 0}, 100000, m_all.data(), m_all.data());
    EXPECT_EQ(props->partition.viewRadius, 14u);  // ceil(21504 / 1536)
    PrDestroy(props);
}

TEST_F(PrDrawTest, PropsEnterEachListOnceAndGlobalPropsBoth) {
    PrTestPayload payload;
    payload.props = {PrTestProp{}, PrTestProp{}, PrTestProp{}};
    // Radius 200 around a cell corner: four cells.
    payload.props[0].position = {0, 0, 0};
    payload.props[1].position = {3000, 3000, 0};
    payload.props[2].flags = PR_FLAG_GLOBAL;
    MapProps* props = Make(payload);
    ASSERT_TRUE(props);
    PrProp* spanning = props->propArray[0];
    PrProp* global = props->propArray[2];
    EXPECT_EQ(global->entry.head, nullptr);  // not in the partition
    PrSetView(props, {100, 100, 0}, {100, 200, 0}, 100000, m_all.data(), m_all.data());
    for (int list = 0; list < 2; ++list) {
        EXPECT_EQ(Count(props->drawLists[list], spanning), 1u) << list;
        EXPECT_EQ(Count(props->drawLists[list], global), 1u) << list;
        EXPECT_EQ(Count(props->drawLists[list], props->propArray[1]), 1u) << list;
    }
    // Only the ground seen: list 1 keeps the global prop alone.
    PrSetView(props, {100, 100, 0}, {100, 200, 0}, 100000, m_all.data(), m_none.data());
    EXPECT_EQ(props->drawLists[0].Count(), 3u);
    ASSERT_EQ(props->drawLists[1].Count(), 1u);
    EXPECT_EQ(props->drawLists[1][0], global);
    PrDestroy(props);
}

// The lists against one walk of the gathered cells after another, each
// prop joining a list at its first cell of that list: random props (near
// a cell's edge a prop lies in two or four cells), random visibility bits
// and random eyes, including cells of one list only.
TEST_F(PrDrawTest, ListsFollowTheCellsAndTheirPropsInOrder) {
    std::mt19937 rng(23);
    std::uniform_real_distribution<float> xy(kRect.x0 + 1, kRect.x1 - 1);
    PrTestPayload payload;
    for (int i = 0; i < 3000; ++i) {
        PrTestProp prop;
        prop.position = {xy(rng), xy(rng), 0};
        payload.props.push_back(prop);
    }
    MapProps* props = Make(payload);
    ASSERT_TRUE(props);
    std::uniform_int_distribution<uint32_t> bits;
    for (int view = 0; view < 40; ++view) {
        std::vector<uint32_t> terrain(m_all.size()), water(m_all.size());
        for (size_t w = 0; w < terrain.size(); ++w) {
            terrain[w] = view % 4 ? bits(rng) | bits(rng) : ~0u;
            water[w] = view % 3 ? bits(rng) & bits(rng) : 0u;
        }
        const MathVec3 eye = {xy(rng), xy(rng), -200};
        PrSetView(props, eye, {eye.x + 10, eye.y, 0}, 4000 + 1000 * float(view % 8), terrain.data(), water.data());
        std::vector<PrProp*> expected[2];
        std::set<const PartitionEntry*> seen[2];
        for (const PartitionCell* cell : props->partition.result)
            for (const PartitionTag* tag = cell->head; tag; tag = tag->cellNext)
                for (int list = 0; list < 2; ++list)
                    if ((cell->flags & (1u << list)) && seen[list].insert(tag->entry).second)
                        expected[list].push_back(static_cast<PrProp*>(tag->entry->item));
        for (int list = 0; list < 2; ++list) {
            const std::vector<PrProp*> got(props->drawLists[list].begin(), props->drawLists[list].end());
            EXPECT_EQ(got, expected[list]) << "view " << view << " list " << list;
        }
        if (view == 0) {
            EXPECT_GT(expected[0].size(), 100u);
        }
    }
    PrDestroy(props);
}

TEST_F(PrDrawTest, EyeOnTheTargetKeepsTheDirectionAndDoesNotFade) {
    PrTestPayload payload;
    payload.props = {PrTestProp{}};
    MapProps* props = Make(payload);
    ASSERT_TRUE(props);
    PrProp* prop = props->propArray[0];
    prop->modelData->bound1 = 100;
    PrSetView(props, {0, 0, 0}, {0, 0, 0}, 5000, m_all.data(), m_all.data());
    EXPECT_EQ(props->viewLength, 0.0f);
    EXPECT_FALSE(std::isnan(props->viewDir.x));
    EXPECT_FALSE(PrMayFade(props, prop));
    PrSetView(props, {0, -500, 0}, {0, 500, 0}, 5000, m_all.data(), m_all.data());
    EXPECT_EQ(props->viewDir.y, 1.0f);
    EXPECT_TRUE(PrMayFade(props, prop));
    // Short props, and models whose file forbids it, never fade.
    prop->modelData->bound1 = 36;
    EXPECT_FALSE(PrMayFade(props, prop));
    prop->modelData->bound1 = 100;
    prop->modelData->flags |= PR_MODEL_NO_FADE;
    EXPECT_FALSE(PrMayFade(props, prop));
    prop->modelData->flags &= ~PR_MODEL_NO_FADE;
    PrSetFadeEnabled(props, false);
    EXPECT_FALSE(PrMayFade(props, prop));
    PrDestroy(props);
}

TEST_F(PrDrawTest, FadeTiming) {
    PrProp prop;
    const float dt = 1.0f / 1024;
    float t = 0;
    // Blocking: full opacity for 1.5 s, then down to 0.2 over 0.4 s.
    while (prop.opacity > 0.2f && t < 10) {
        PrFadeStep(&prop, dt, true);
        t += dt;
        if (t < 1.5f - dt) {
            EXPECT_EQ(prop.opacity, 1.0f);
        }
    }
    EXPECT_NEAR(t, 1.9f, 2 * dt);
    EXPECT_EQ(prop.opacity, 0.2f);
    // Clear: 0.5 s more at 0.2, then back to 1.0 in 0.2 s.
    t = 0;
    while (prop.opacity < 1.0f && t < 10) {
        PrFadeStep(&prop, dt, false);
        t += dt;
        if (t < 0.5f - dt) {
            EXPECT_EQ(prop.opacity, 0.2f);
        }
    }
    EXPECT_NEAR(t, 0.7f, 2 * dt);
    EXPECT_EQ(prop.fadeTimer, 1.5f);
}

TEST_F(PrDrawTest, SevenVisModeStepsComeBackToOff) {
    MapProps* props = Make(PrTestPayload{});
    ASSERT_TRUE(props);
    EXPECT_EQ(props->visMode, 6u);
    std::vector<uint32_t> seen;
    for (int i = 0; i < 7; ++i) {
        PrCycleVisMode(props);
        seen.push_back(props->visMode);
    }
    EXPECT_EQ(seen, (std::vector<uint32_t>{0, 1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(PrVisModeEffect(0, PR_FLAG_NO_OUTLINE), 0u);
    EXPECT_EQ(PrVisModeEffect(0, 0), 2u);
    EXPECT_EQ(PrVisModeEffect(2, PR_FLAG_NO_SIGHT), 0u);
    EXPECT_EQ(PrVisModeEffect(2, 0), 3u);
    EXPECT_EQ(PrVisModeEffect(4, 0), 10u);
    PrDestroy(props);
}

TEST_F(PrDrawTest, UpdateWithoutPropsAdvancesTheDrawStamp) {
    MapProps* props = Make(PrTestPayload{});
    ASSERT_TRUE(props);
    std::vector<HGrModel> models;
    PrSetView(props, {0, 0, 0}, {0, 1, 0}, 5000, m_all.data(), m_all.data());
    PrUpdate(props, false, 0.1f, 1, &models, nullptr);
    PrUpdate(props, true, 0.1f, 1, &models, nullptr);
    EXPECT_EQ(props->drawStamp, 2u);
    EXPECT_TRUE(models.empty());
    PrDestroy(props);
}

}  // namespace
