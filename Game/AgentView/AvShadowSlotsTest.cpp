#include "Game/AgentView/AvShadowSlots.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

namespace {

// Characters every 100 units along x, added farthest first so the slots
// they take on creation are not the ones the proximity order gives them.
std::vector<uint32_t> Line(AvShadowSlots& slots, uint32_t count) {
    std::vector<uint32_t> ids(count);
    for (uint32_t i = count; i-- > 0;)
        ids[i] = slots.Add({100.0f * float(i), 0, 0}, false, false);
    return ids;
}

// Runs an assignment and its whole swap (a quarter second out, one in).
void Settle(AvShadowSlots& slots, const MathVec3& focus) {
    slots.SortAndAssign(focus);
    for (int i = 0; i < 4; ++i)
        slots.Step(0.125f);
}

TEST(AvShadowSlots, TheNearestHoldTheQualitysSilhouettes) {
    struct Case {
        uint32_t quality;
        bool renderTargets;
        uint32_t characters, silhouettes;
    };
    const Case kCases[] = {{0, true, 12, 0}, {1, true, 12, 0},  {2, true, 12, 1},   {3, true, 12, 9},
                           {4, true, 12, 12}, {4, true, 40, 32}, {3, false, 12, 0}, {9, true, 40, 32}};
    for (const Case& c : kCases) {
        AvShadowSlots slots;
        slots.SetQuality(c.quality, c.renderTargets);
        const std::vector<uint32_t> ids = Line(slots, c.characters);
        Settle(slots, {0, 0, 0});
        EXPECT_FALSE(slots.Swapping());
        EXPECT_EQ(slots.Silhouettes(), c.silhouettes) << c.quality << " " << c.characters;
        std::set<int32_t> textures;
        for (uint32_t i = 0; i < c.characters; ++i) {
            EXPECT_EQ(slots.Group(ids[i]) >= 0, i < c.silhouettes) << c.quality << " character " << i;
            EXPECT_EQ(slots.Alpha(ids[i]), 1.0f);
            if (slots.Group(ids[i]) >= 0)
                textures.insert(slots.TexIndex(ids[i]));
        }
        EXPECT_EQ(textures.size(), c.silhouettes);  // no texture held twice
    }
}

TEST(AvShadowSlots, WalkingPastSwapsSlotsWithAQuarterSecondFadeOutAndIn) {
    AvShadowSlots slots;
    slots.SetQuality(3);
    const std::vector<uint32_t> ids = Line(slots, 12);
    Settle(slots, {0, 0, 0});
    std::set<int32_t> leaving;
    for (int i : {0, 1, 2})
        leaving.insert(slots.TexIndex(ids[i]));

    slots.SortAndAssign({1100, 0, 0});  // now 3 to 11 are the nearest nine
    ASSERT_TRUE(slots.Swapping());
    slots.Step(0.125f);
    for (int i : {0, 1, 2, 9, 10, 11})
        EXPECT_FLOAT_EQ(slots.Alpha(ids[i]), 0.5f) << i;
    EXPECT_EQ(slots.Alpha(ids[5]), 1.0f);  // staying in its group: no fade
    EXPECT_EQ(slots.Group(ids[0]), 0);     // still drawn until faded out
    slots.SortAndAssign({0, 0, 0});        // no new order while one swap runs
    slots.Step(0.125f);
    EXPECT_FALSE(slots.Swapping());
    std::set<int32_t> arriving;
    for (int i = 0; i < 12; ++i) {
        EXPECT_EQ(slots.Group(ids[i]) >= 0, i >= 3) << i;
        if (i >= 9)
            arriving.insert(slots.TexIndex(ids[i]));
    }
    EXPECT_EQ(arriving, leaving);  // the freed textures went to the newcomers
    EXPECT_EQ(slots.Alpha(ids[10]), 0.0f);
    slots.Step(0.125f);
    EXPECT_FLOAT_EQ(slots.Alpha(ids[10]), 0.5f);
    EXPECT_FLOAT_EQ(slots.Alpha(ids[0]), 0.5f);  // the new blobs fade in too
    slots.Step(0.125f);
    EXPECT_EQ(slots.Alpha(ids[10]), 1.0f);
    slots.Step(0.125f);
    EXPECT_EQ(slots.Alpha(ids[10]), 1.0f);
}

TEST(AvShadowSlots, ModelsTooBigNeverGetASilhouette) {
    struct Case {
        float width, height;
        bool big;
    };
    const Case kCases[] = {{149.9f, 0, false}, {150, 0, true},      {0, 199.9f, false},
                           {0, 200, true},     {NAN, 10, true},     {10, INFINITY, true}};
    for (const Case& c : kCases)
        EXPECT_EQ(AvShadowTooBig(c.width, c.height), c.big) << c.width << " " << c.height;

    AvShadowSlots slots;
    slots.SetQuality(2);  // one texture
    const uint32_t giant = slots.Add({0, 0, 0}, false, true);
    const uint32_t far = slots.Add({900, 0, 0}, false, false);
    Settle(slots, {0, 0, 0});
    EXPECT_EQ(slots.Group(giant), AV_SHADOW_NO_GROUP);
    EXPECT_EQ(slots.Group(far), 0);
    const uint32_t focusGiant = slots.Add({0, 0, 0}, true, true);
    EXPECT_EQ(slots.Group(focusGiant), AV_SHADOW_NO_GROUP);
    EXPECT_EQ(slots.Group(far), 0);
}

TEST(AvShadowSlots, TheFocusCharacterTakesItsSlotAtOnce) {
    AvShadowSlots slots;
    slots.SetQuality(2);
    const uint32_t far = slots.Add({900, 0, 0}, false, false);
    ASSERT_EQ(slots.Group(far), 0);
    const uint32_t focus = slots.Add({5000, 0, 0}, true, false);
    EXPECT_EQ(slots.Group(focus), 0);
    EXPECT_EQ(slots.Alpha(focus), 1.0f);
    EXPECT_EQ(slots.Group(far), AV_SHADOW_NO_GROUP);
    EXPECT_FALSE(slots.Swapping());
    // Priority sorts first wherever the focus position is.
    Settle(slots, {900, 0, 0});
    EXPECT_EQ(slots.Group(focus), 0);
}

TEST(AvShadowSlots, QualityChangesAndRemovalsGiveSlotsBack) {
    AvShadowSlots slots;
    slots.SetQuality(3);
    std::vector<uint32_t> ids = Line(slots, 12);
    Settle(slots, {0, 0, 0});
    slots.SortAndAssign({1100, 0, 0});
    slots.Step(0.125f);
    slots.Remove(ids[0]);   // a member of the running swap
    slots.Remove(ids[11]);  // and one arriving
    slots.Remove(12345);    // unknown: nothing
    slots.Step(0.125f);
    EXPECT_FALSE(slots.Swapping());
    EXPECT_EQ(slots.Silhouettes(), 8u);
    const uint32_t late = slots.Add({2000, 0, 0}, false, false);
    EXPECT_EQ(slots.Group(late), 0);  // the spare texture is free again
    slots.SetQuality(1);
    EXPECT_EQ(slots.Silhouettes(), 0u);
    EXPECT_FALSE(slots.Swapping());
    slots.SetQuality(4);
    Settle(slots, {0, 0, 0});
    EXPECT_EQ(slots.Silhouettes(), 11u);
    slots.SetPos(ids[5], {NAN, 0, 0});  // a bad position sorts last, no fault
    slots.SetQuality(2);
    Settle(slots, {500, 0, 0});
    EXPECT_EQ(slots.Group(ids[5]), AV_SHADOW_NO_GROUP);
    EXPECT_EQ(slots.Silhouettes(), 1u);
}

}  // namespace
