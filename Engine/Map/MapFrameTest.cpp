// The map's frame step: the view direction, the sound listener, cinematic
// mode, the reflection's sources, and the display preferences.
#include "Engine/Map/MapFrame.h"
#include "Engine/Map/Environment/EnvApi.h"

#include "Engine/Map/Map.h"
#include "Engine/Map/MapPrefs.h"
#include "Engine/Map/Terrain/TrnPrefs.h"
#include "Engine/Map/Terrain/TrnTerrain.h"

#include "Base/Rtl/LogTestUtil.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

// Runs the frame step against the default map and reads back what it leaves: the returned
// direction, the current map's fields and the listener, caught by a hook that writes to a global.
// A second fixture exercises the display preferences with no map, collecting the fog scales they
// pass on. Hooks, preferences and the current map outlive a single test, so the teardowns reset
// them; the tests that need no map to exist rely on that.
struct Listener {
    MathVec3 position, facing;
    int calls = 0;
};
Listener g_listener;

void RecordListener(const MathVec3& position, const MathVec3& facing) {
    g_listener.position = position;
    g_listener.facing = facing;
    ++g_listener.calls;
}

class MapFrameTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(MapCreate(MAP_NULL_NAME, nullptr, 0));
        g_listener = {};
        const MapFrameHooks hooks = {RecordListener};
        MapSetFrameHooks(&hooks);
    }
    void TearDown() override {
        MapSetFrameHooks(nullptr);
        MapDestroy();
        MapPrefsReset();
    }
};

float Distance(const MathVec3& a, const MathVec3& b) {
    return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) + (a.z - b.z) * (a.z - b.z));
}

TEST_F(MapFrameTest, ListenerFollowsTheCameraWithinRangeOfTheTarget) {
    struct Case {
        float distance;
        bool cinematic;
        float expectFromTarget;  // the listener's distance from the target
    };
    const Case kCases[] = {
        {100, false, 100}, {360, false, 360}, {1000, false, 360}, {1000, true, 1000}, {100, true, 100},
    };
    // The view direction comes from the fast reciprocal square root, good
    // to about a quarter of a percent.
    for (const Case& c : kCases) {
        const MathVec3 target = {500, -200, -40};
        // The factors 0.6 and 0.8 form a unit direction, so the eye is c.distance away. At 1000 it
        // is (1100, -1000, -40), and the listener, held 360 from the target, belongs at (716,
        // -488, -40).
        const MathVec3 eye = {target.x + c.distance * 0.6f, target.y - c.distance * 0.8f, target.z};
        if (c.cinematic)
            MapCinematicBegin();
        MathVec3 dir;
        MapUpdate(0.0f, eye, target, MAP_UP, &dir);
        // Runs for the ordinary cases too, so that no case inherits cinematic mode from the one
        // before.
        MapCinematicEnd();
        SCOPED_TRACE(c.distance);
        EXPECT_NEAR(Distance(g_listener.position, target), c.expectFromTarget, 1.5f);
        // The listener stays on the line from the target to the camera.
        EXPECT_NEAR(Distance(g_listener.position, eye) + Distance(g_listener.position, target), c.distance, 1.5f);
        EXPECT_NEAR(g_listener.facing.x, -0.6f, 5e-3f);
        EXPECT_NEAR(g_listener.facing.y, 0.8f, 5e-3f);
        EXPECT_NEAR(dir.x, -0.6f, 5e-3f);
    }
}

TEST_F(MapFrameTest, EyeAtTheTargetKeepsThePreviousDirection) {
    MathVec3 dir;
    // No update has run yet, so the direction kept is the one a new map starts with, (0, 1, 0);
    // the zero vector between the points has none to offer.
    MapUpdate(0.0f, {5, 5, 5}, {5, 5, 5}, MAP_UP, &dir);
    EXPECT_EQ(dir.x, 0.0f);
    EXPECT_EQ(dir.y, 1.0f);
    EXPECT_EQ(dir.z, 0.0f);
    EXPECT_FALSE(std::isnan(g_listener.position.x) || std::isnan(g_listener.facing.x));

    MapUpdate(0.0f, {0, 0, 0}, {0, 0, 10}, MAP_UP, &dir);
    // The update before looked along +z. This one must return that direction, yet still store its
    // eye and count as a frame.
    MapUpdate(0.0f, {3, 3, 3}, {3, 3, 3}, MAP_UP, &dir);
    EXPECT_NEAR(dir.z, 1.0f, 5e-3f);
    const MapData* map = MapGetCurrent();
    EXPECT_EQ(map->eye.x, 3.0f);
    EXPECT_EQ(map->frameCounter, 3u);
    for (float v : {map->viewDir.x, map->viewDir.y, map->viewDir.z, g_listener.position.x, g_listener.facing.z})
        EXPECT_TRUE(std::isfinite(v));
}

TEST_F(MapFrameTest, CinematicModeLowersTheTerrainBudgetUntilItEnds) {
    MapCinematicBegin();
    EXPECT_EQ(MapGetCurrent()->cinematic, 1u);
    EXPECT_EQ(TrnGetBudget(), 1u);
    // Turned off in mid-cinematic because the end has to turn terrain updates on again as well as
    // take the budget back to 0.
    MapEnableTerrainUpdates(false);
    MapCinematicEnd();
    EXPECT_EQ(MapGetCurrent()->cinematic, 0u);
    EXPECT_EQ(TrnGetBudget(), 0u);
    EXPECT_TRUE(TrnUpdatesEnabled());
}

TEST_F(MapFrameTest, GatherAsksForAClearInTheFogColour) {
    TArray<HGrModel> models;
    // Both start at values the gather has to overwrite, or the checks below could pass without it.
    bool clear = false;
    uint32_t colour = 7;
    MathVec3 dir;
    MapUpdate(0.0f, {0, -800, -600}, {0, 0, 0}, MAP_UP, &dir);
    MapGatherModels(0.0f, &models, nullptr, &clear, &colour);
    ASSERT_TRUE(MapGetCurrent()->environment);
    EXPECT_TRUE(clear);
    const EnvColor fog = EnvGetFogColor(MapGetCurrent()->environment);
    // Alpha is always full above the fog's bytes: r 0x10, g 0x20 and b 0x30 give 0xFF102030.
    EXPECT_EQ(colour, 0xFF000000u | uint32_t(fog.r) << 16 | uint32_t(fog.g) << 8 | fog.b);
    EXPECT_EQ(MapGetCurrent()->renderFlags & 2, 0u);
    // Only the ground: the first frame builds every chunk of the small map
    // around the camera at once (the camera came from far away).
    const TrnTerrain* terrain = MapGetCurrent()->terrain;
    // One model per chunk: a grid of 2 by 2 would give 4, and any further model in the list would
    // break the equality.
    ASSERT_TRUE(terrain);
    EXPECT_EQ(models.Count(), uint32_t(terrain->gridDims[0] * terrain->gridDims[1]));
}

TEST(MapFrame, CinematicEndWithoutAMapDoesNothing) {
    // A map left by an earlier test would hide the case meant here, a call with no current map.
    ASSERT_FALSE(MapIsCreated());
    MapCinematicEnd();
}

TEST(MapReflection, SourcesFollowThePreferenceAndTheWaterFlags) {
    struct Case {
        uint32_t pref, flags, count;
        bool caller, propsZones, terrain;
    };
    // Preference 1 allows the terrain alone and still asks for its flag: 7 has bit 2, 3 lacks it.
    // Preference 2 follows each bit, and 3 ignores them. The caller's models need a count above
    // zero as well, hence {2, 1, 0} draws none.
    const Case kCases[] = {
        {0, 7, 4, false, false, false},  // the sky only
        {1, 7, 4, false, false, true},   {1, 3, 4, false, false, false}, {2, 1, 4, true, false, false},
        {2, 1, 0, false, false, false},  {2, 2, 4, false, true, false},  {2, 4, 4, false, false, true},
        {3, 0, 4, true, true, true},     // everything whatever the water says
        {3, 0, 0, false, true, true},
    };
    for (const Case& c : kCases) {
        const MapReflectionSources s = MapReflectionChoose(c.pref, c.flags, c.count);
        SCOPED_TRACE(testing::Message() << c.pref << " " << c.flags << " " << c.count);
        EXPECT_EQ(s.callerModels, c.caller);
        EXPECT_EQ(s.propsAndZones, c.propsZones);
        EXPECT_EQ(s.terrain, c.terrain);
    }
}

std::vector<float> g_fogScales;

class MapPrefsTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_fogScales.clear();
        const MapDetailHooks hooks = {[](float s) { g_fogScales.push_back(s); }, nullptr, nullptr};
        MapSetDetailHooks(&hooks);
    }
    void TearDown() override {
        // The reset comes first, while the recorder is in place, so a fog scale it may send does
        // not reach the default hook.
        MapPrefsReset();
        MapSetDetailHooks(nullptr);
    }
};

TEST_F(MapPrefsTest, StartValues) {
    EXPECT_EQ(MapPrefGet(MAP_PREF_VIS_DEBUG), 0u);
    EXPECT_EQ(MapPrefGet(MAP_PREF_REFLECTIONS), 2u);
    EXPECT_EQ(TrnGetReflections(), 1u);
    EXPECT_EQ(MapPrefGet(MAP_PREF_TEX_QUALITY), 2u);
    EXPECT_EQ(MapPrefGet(MAP_PREF_HIGH_DETAIL), 0u);
}

TEST_F(MapPrefsTest, HighDetailAppliesOnlyOnAChange) {
    // 5 counts as on, so the 1 after it changes nothing and one scale is recorded, not two.
    MapPrefSet(MAP_PREF_HIGH_DETAIL, 5);
    MapPrefSet(MAP_PREF_HIGH_DETAIL, 1);
    EXPECT_EQ(g_fogScales, std::vector<float>({1.55f}));
    EXPECT_EQ(MapPrefGet(MAP_PREF_HIGH_DETAIL), 1u);
    EXPECT_EQ(TrnGetRadiusScale(), 2.0f);
    EXPECT_EQ(TrnGetLodScale(), 10.0f);
    MapPrefSet(MAP_PREF_HIGH_DETAIL, 0);
    EXPECT_EQ(g_fogScales, std::vector<float>({1.55f, 1.0f}));
    EXPECT_EQ(TrnGetRadiusScale(), 1.0f);
    EXPECT_EQ(TrnGetLodScale(), 1.0f);
    EXPECT_EQ(MapPrefGet(MAP_PREF_HIGH_DETAIL), 0u);
}

TEST_F(MapPrefsTest, SettingsReachTheTerrainAndOutOfRangeValuesAreClamped) {
    LogQueue* log = LogQueueCreate(0);
    MapPrefSet(MAP_PREF_REFLECTIONS, 0);
    EXPECT_EQ(MapPrefGet(MAP_PREF_REFLECTIONS), 0u);
    EXPECT_EQ(TrnGetReflections(), 0u);
    MapPrefSet(MAP_PREF_TEX_QUALITY, 4);
    EXPECT_EQ(MapPrefGet(MAP_PREF_TEX_QUALITY), 4u);
    EXPECT_TRUE(TestLogTake(log).empty());

    // 9 is cut to 3 and 5 to 4, which leaves two messages; the settings in range above log
    // nothing.
    MapPrefSet(MAP_PREF_REFLECTIONS, 9);
    EXPECT_EQ(MapPrefGet(MAP_PREF_REFLECTIONS), 3u);
    MapPrefSet(MAP_PREF_TEX_QUALITY, 5);
    EXPECT_EQ(MapPrefGet(MAP_PREF_TEX_QUALITY), 4u);
    EXPECT_EQ(TestLogTake(log).size(), 2u);

    MapPrefSet(4, 1);  // no such preference: nothing changes
    MapPrefSet(MAP_PREF_VIS_DEBUG, 1);
    EXPECT_EQ(MapPrefGet(MAP_PREF_VIS_DEBUG), 1u);
    EXPECT_EQ(MapPrefGet(MAP_PREF_REFLECTIONS), 3u);
    EXPECT_EQ(MapPrefGet(9), 0u);
    LogQueueDestroy(log);
}

TEST_F(MapPrefsTest, TexturePrefAndBudgetWithoutAMapAreHarmless) {
    ASSERT_FALSE(MapIsCreated());
    MapApplyTexturePref();
    MapSetTerrainBudget(2);
    EXPECT_EQ(TrnGetBudget(), 2u);
    EXPECT_EQ(TrnBudgetUnits(2), 5000000u);
    // Unlike a preference, a budget out of range is refused, not clamped: the 2 stays.
    MapSetTerrainBudget(3);
    EXPECT_EQ(TrnGetBudget(), 2u);
}

}  // namespace
