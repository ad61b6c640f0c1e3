// An instance's cloths, lightning systems and streaks: built from their
// records as submodels after the geosets and clouds, driven every frame by
// the skeleton's action points, and refused (the placeholder) when their
// records name what the model lacks.
#include "Engine/Model/MdlInstInt.h"

#include "Base/Rtl/ByteOrder.h"
#include "Engine/Gr/GrModelScene.h"
#include "Engine/Model/MdlEffectRecords.h"
#include "Engine/Model/MdlInstTestUtil.h"
#include "Tools/Content/ContentModel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <string>

namespace {

// Content/Models/effects.model: a box, a cloud, a cloth sheet, lightning
// from action point 0 to action point 1 and a streak between them; the two
// points are 50 units apart on the one bone.
constexpr float kPointDistance = 50.0f;

// The table test gives each spoiled copy an id of its own; the other tests that use the rig keep
// the default.
ContentModel Rig(uint32_t fileId = 0x100490) {
    ContentModel model = TestModelFixture("effects");
    model.fileId = fileId;
    return model;
}

float Distance(const float a[3], const float b[3]) {
    return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) + (a[2] - b[2]) * (a[2] - b[2]));
}

// Only lengths between pairs of points are compared, never positions, so the checks hold in
// whatever space the simulations keep their data.
TEST_F(MdlInstTest, ClothLightningAndStreaksAreSubmodelsDrivenByTheSkeleton) {
    const std::u16string path = StoreModel(Rig());
    HModel handle = ModelCreate(path.c_str(), {0, 0, 0}, MODEL_CREATE_NO_SOUNDS, nullptr);
    ModelInstance* m = MdlLookup(handle);
    // A refused model lacks this flag, so the test stops here instead of indexing empty vectors
    // further down.
    ASSERT_TRUE(ModelGetFlags(handle) & MODEL_FLAG_READY);
    ASSERT_EQ(m->cloths.size(), 1u);
    ASSERT_EQ(m->lightnings.size(), 1u);
    ASSERT_EQ(m->streaks.size(), 1u);
    // Geoset, cloud, cloth, lightning, streak.
    EXPECT_EQ(GrModelGetSubmodelCount(m->m_grModel), 5u);
    // Cloths come after the geosets and clouds: one geoset plus one cloud plus cloth 0 gives 2.
    EXPECT_EQ(MdlClothSubmodel(m, 0), 2u);

    const GrClothSim* sim = GrClothGetSim(m->cloths[0]);
    // A copy, not a reference, because the frames below move the points and the start is needed
    // for comparison. The later read goes through level, since the cloth may by then be simulating
    // another level of detail.
    const std::vector<float> rest = sim->cps[0].cur;
    // Thirty steps of 1/30 add up to one second of falling.
    for (int frame = 0; frame < 30; ++frame)
        Update(handle, 1.0f / 30);

    // The cloth fell under gravity; its locked top row stayed.
    const std::vector<float>& now = GrClothGetSim(m->cloths[0])->cps[GrClothGetSim(m->cloths[0])->level].cur;
    float moved = 0, lockedMoved = 0;
    // Three floats make a point and the locked row is the first five: v = 4 reads floats 12 to 14
    // and counts as locked, v = 5 reads 15 to 17 and counts as free.
    for (size_t v = 0; v < now.size() / 3; ++v) {
        const float d = Distance(&now[3 * v], &rest[3 * v]);
        // Checked for each point because std::max drops a NaN passed as its second argument, and
        // an infinite distance would satisfy the test for movement.
        EXPECT_TRUE(std::isfinite(d));
        (v < 5 ? lockedMoved : moved) = std::max(v < 5 ? lockedMoved : moved, d);
    }
    // Both values are maxima: one free point moving more than 1 unit is enough, while every locked
    // point must stay within 0.001.
    EXPECT_GT(moved, 1.0f);
    EXPECT_LT(lockedMoved, 1e-3f);

    // Bolts run from action point 0 to action point 1, whatever space
    // they are drawn in.
    const GrLightningCore* bolt = GrLightningGetCore(m->lightnings[0]);
    // With no bolts the loop would pass without having compared anything.
    ASSERT_FALSE(bolt->bolts.empty());
    for (const LightningBolt& b : bolt->bolts)
        EXPECT_NEAR(Distance(b.start, b.end), kPointDistance, 1e-3f);

    // The streak's samples span its two action points.
    const GrStreakCore* streak = GrStreakGetCore(m->streaks[0]);
    ASSERT_EQ(streak->emitters.size(), 1u);
    ASSERT_FALSE(streak->emitters[0].samples.empty());
    for (const StreakSample& s : streak->emitters[0].samples)
        EXPECT_NEAR(Distance(s.a, s.b), kPointDistance, 1e-3f);
    ModelClose(handle);
}

TEST_F(MdlInstTest, LightningFollowsTheColourParametersWhenItsSystemSaysSo) {
    ContentModel model = Rig();
    // Replaces the whole flags word in the record's bytes, so no other flag stays set. It has to
    // precede StoreModel, which writes out the model as it then stands.
    BytePutLe32(&model.geometry.lightningSystems[0][MDL_LIGHTNING_FLAGS], MDL_LIGHTNING_PARAM_POINTS);
    const std::u16string path = StoreModel(model);
    HModel handle = ModelCreate(path.c_str(), {0, 0, 0}, MODEL_CREATE_NO_SOUNDS, nullptr);
    ModelInstance* m = MdlLookup(handle);
    ASSERT_TRUE(ModelGetFlags(handle) & MODEL_FLAG_READY);
    // The two differ only in z, 130 - 30 = 100, twice the 50 units between the action points, so
    // the distance shows which pair the lightning used.
    const float from[4] = {10, 20, 30, 0}, to[4] = {10, 20, 130, 0};
    ModelSetColorParam(handle, 1, from);
    ModelSetColorParam(handle, 2, to);
    // Ten steps of 0.05 make half a second, all run after the parameters are set.
    for (int frame = 0; frame < 10; ++frame)
        Update(handle, 0.05f);
    const GrLightningCore* core = GrLightningGetCore(m->lightnings[0]);
    ASSERT_EQ(core->sources.size(), 1u);
    ASSERT_EQ(core->targets.size(), 1u);
    EXPECT_NEAR(Distance(core->sources[0].position, core->targets[0].position), 100.0f, 1e-3f);
    ASSERT_FALSE(core->bolts.empty());
    ModelClose(handle);
}

TEST_F(MdlInstTest, AClothOnlyModelIsReadyWithTheClothAsItsFirstSubmodel) {
    ContentModel model;
    std::string error;
    // A failed parse ends the test with the parser's message, before a half-filled model can be
    // stored.
    ASSERT_TRUE(ContentModelParse(R"(model fxcloth 0x100491
geometry sig=0x83 vis=0x84
layered blend=0 shading=0 value=0 ps=0
cloth 3 3 4
skeleton sig=0x83 vis=0x84 depth=1
bone 0 0 0 0
sequence 100 0 100000 0 0 0 1
)",
                                  &model, &error))
        << error;
    const std::u16string path = StoreModel(model);
    HModel handle = ModelCreate(path.c_str(), {0, 0, 0}, MODEL_CREATE_NO_SOUNDS, nullptr);
    ModelInstance* m = MdlLookup(handle);
    ASSERT_TRUE(ModelGetFlags(handle) & MODEL_FLAG_READY);
    ASSERT_EQ(m->cloths.size(), 1u);
    EXPECT_EQ(GrModelGetSubmodelCount(m->m_grModel), 1u);
    // Without geosets or clouds nothing precedes the cloths, so cloth 0 is submodel 0.
    EXPECT_EQ(MdlClothSubmodel(m, 0), 0u);
    EXPECT_FALSE(Update(handle, 0.1f).empty());
    ModelClose(handle);
}

TEST_F(MdlInstTest, EffectRecordsNamingWhatTheModelLacksGiveThePlaceholder) {
    // The name labels a failed check, spoil damages the model before it is stored, and logged is
    // the reason the refusal must leave in the log.
    struct Case {
        const char* name;
        std::function<void(ContentModel*)> spoil;
        const char* logged;
    };
    auto word = [](uint8_t* at, uint32_t v) { BytePutLe32(at, v); };
    // Each row breaks one field. The rig has action points 0 and 1, so target point 2 is the first
    // index past the end, as system 1 is with a single streak system. 0x7FC00000 is the bit
    // pattern of a NaN, which compares false with both ends of a range. Rigidness 0 lies just
    // below its lower limit of 1.
    const Case cases[] = {
        {"source on point 7", [&](ContentModel* m) { word(&m->geometry.lightningSources[0][MDL_LIGHTNING_POINT], 7); },
         "lightning source on an action point"},
        {"target on point 2", [&](ContentModel* m) { word(&m->geometry.lightningTargets[0][MDL_LIGHTNING_POINT], 2); },
         "lightning target on an action point"},
        {"lightning material 3",
         [&](ContentModel* m) { word(&m->geometry.lightningSystems[0][MDL_LIGHTNING_MATERIAL], 3); },
         "lightning material out of range"},
        {"streak of system 1", [&](ContentModel* m) { word(&m->geometry.streakEmitters[0][MDL_STREAK_SYSTEM], 1); },
         "streak system the model lacks"},
        {"streak edge on point 9", [&](ContentModel* m) { word(&m->geometry.streakEmitters[0][MDL_STREAK_POINT_B], 9); },
         "streak emitter on an action point"},
        {"streak material 5",
         [&](ContentModel* m) { word(&m->geometry.streakSystems[0][MDL_STREAK_SYSTEM_MATERIAL], 5); },
         "streak material out of range"},
        {"streak life not a number",
         [&](ContentModel* m) { word(&m->geometry.streakEmitters[0][MDL_STREAK_LIFE], 0x7FC00000u); },
         "streak value out of range"},
        {"cloth rigidness 0", [](ContentModel* m) { m->geometry.cloths[0].rigidness = 0; },
         "cloth rigidness outside 1 to 31"},
        {"cloth on part 4", [](ContentModel* m) { m->geometry.cloths[0].transforms = {4}; },
         "cloth names a part transform"},
        {"cloth material 2", [](ContentModel* m) { m->geometry.cloths[0].material = 2; },
         "cloth material out of range"},
    };
    uint32_t id = 0x1004a0;
    for (const Case& c : cases) {
        // A new rig for each case keeps one case's damage out of the next.
        ContentModel model = Rig(id++);
        c.spoil(&model);
        const std::u16string path = StoreModel(model);
        HModel handle = ModelCreate(path.c_str(), {0, 0, 0}, MODEL_CREATE_NO_SOUNDS, nullptr);
        // EXPECT rather than ASSERT, so one failing case does not hide those after it.
        EXPECT_FALSE(ModelGetFlags(handle) & MODEL_FLAG_READY) << c.name;
        // Refusal still yields a handle with an instance behind it, so the lookup can be
        // dereferenced; the instance just has no cloths.
        EXPECT_TRUE(MdlLookup(handle)->cloths.empty()) << c.name;
        EXPECT_TRUE(Logged(c.logged)) << c.name;
        // The placeholder must also get through a frame without the effects its records asked for.
        Update(handle, 0.1f);
        ModelClose(handle);
    }
}

}  // namespace
