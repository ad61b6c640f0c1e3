// Zone blending: weights of circles and polygons, the blend with the global
// record, the best zones, the layer weight lists, the device fog, fades and
// the wind.
#include "Engine/Map/Environment/EnvApi.h"

#include "Engine/Map/Environment/EnvNames.h"

#include "Engine/Gr/GrDev.h"
#include "Engine/Gr/GrTestUtil.h"
#include "Engine/Services/PostProc/PostProcSettings.h"

#include "Base/Rtl/LogTestUtil.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Zones in the tests sit around (3000, 3000), well inside these map bounds.
const MathRect kRect = {0, 0, 6144, 6144};
const MathVec3 kView = {0, 1, 0};

// Runs the blend against a real Environment and a recording device. Init hands zones over, Update
// places the eye, and the tests then read m_current, the weight lists or the device fog. A zone's
// position in the list given to Init is its key in the weight lists, and -1 is the key of the
// global record.
class EnvBlendTest : public GrRecordTest {
protected:
    void SetUp() override {
        GrRecordTest::SetUp();
        CreateDevice();
        // The fog scale, wind clock and post-processing state live outside m_env, so they are
        // reset here. One test leaves the fog scale at 0.8, which would otherwise carry over into
        // the next.
        EnvSetFogScale(1.0f);
        EnvResetWindClock();
        PostProcInitState();
    }
    void TearDown() override {
        // Destroying the environment writes the device fog, so it comes before the base class
        // takes the device down. Tests that skip Init pass null here.
        EnvDestroy(m_env);
        m_env = nullptr;
        GrRecordTest::TearDown();
    }

    // A circle zone with the global record's values, setting the groups of
    // `flags`.
    static EnvZone* Circle(float x, float y, float inner, float outer, uint32_t flags) {
        // A zone given to Init belongs to the environment afterwards; a test that keeps its zone
        // to itself deletes it.
        EnvZone* zone = EnvZoneConstruct();
        zone->record = EnvDefaultRecord();
        zone->record.centre[0] = x;
        zone->record.centre[1] = y;
        // Records hold squared radii, so 500 is stored as 250000 and weights can be found without
        // a square root.
        zone->record.innerSq = inner * inner;
        zone->record.outerSq = outer * outer;
        zone->record.flags = flags;
        return zone;
    }
    // The zones are added before EnvInit runs. Any m_env from an earlier call is overwritten, so a
    // test calling this twice destroys the first one itself.
    void Init(std::vector<EnvZone*> zones) {
        m_env = EnvConstruct();
        for (EnvZone* z : zones)
            m_env->envArray.Add(z);
        EnvInit(m_env, kRect);
    }
    void Update(float x, float y) { EnvUpdate(m_env, 0.016f, {x, y, 0}, kView); }
    // Needs Init first. m_tags owns the tag and the zone borrows the pointer, which stays valid
    // when the vector grows because the tag has its own allocation. The index is the zone's place
    // in envArray, or ENV_TAG_GLOBAL for the global record.
    EnvTag* Tag(EnvZone* zone, uint32_t id, uint32_t index) {
        m_env->m_tags.push_back(std::make_unique<EnvTag>(EnvTag{id, index, 0}));
        zone->tag = m_env->m_tags.back().get();
        return zone->tag;
    }

    Environment* m_env = nullptr;
};

TEST_F(EnvBlendTest, WithoutZonesTheGlobalRecordHoldsWithKeyMinusOne) {
    Init({});
    m_env->m_global.record.fogStart = 1234;
    Update(100, 100);
    EXPECT_EQ(m_env->m_current.fogStart, 1234);
    EXPECT_EQ(m_env->m_current.fogEnd, 15000);
    for (const EnvLayerWeights* list : {&m_env->m_cloudWeights, &m_env->m_skyWeights}) {
        ASSERT_EQ(list->entries.Count(), 1u);
        EXPECT_EQ(list->entries[0].key, -1);
        EXPECT_EQ(list->entries[0].weight, 1.0f);
    }
}

TEST_F(EnvBlendTest, CircleWeights) {
    struct Case {
        float inner, outer, distance;
        bool applies;
        float weight;
    };
    // The weight is (outerSq - distanceSq) / (outerSq - innerSq), held at 1 inside the inner
    // radius. For radii 0 and 200 at distance 100 that is (40000 - 10000) / 40000 = 0.75. The
    // outer edge still applies, with weight 0, and equal radii must give 0 there rather than
    // divide by zero.
    const Case kCases[] = {
        {100, 200, 50, true, 1.0f},                           // inside the inner radius
        {100, 200, 200, true, 0.0f},                          // exactly at the outer radius
        {100, 200, 201, false, 0.0f},                         // outside
        {0, 200, 100, true, 0.75f},                           // linear in the squared distance
        {100, 100, 100, true, 0.0f},                          // no fade band, on the edge
        {100, 100, 50, true, 1.0f},   {0, 0, 0, true, 0.0f},  // radii 0 at the centre
    };
    for (const Case& c : kCases) {
        EnvZone* zone = Circle(1000, 1000, c.inner, c.outer, ENV_GROUP_FOG);
        // -1 lies outside the range of weights, so a call that reports true without writing a
        // weight fails the comparison.
        float w = -1;
        EXPECT_EQ(EnvZoneWeight({1000 + c.distance, 1000}, *zone, &w), c.applies)
            << c.inner << " " << c.distance;
        if (c.applies) {
            EXPECT_FLOAT_EQ(w, c.weight) << c.inner << " " << c.outer << " " << c.distance;
        }
        delete zone;
    }
}

TEST_F(EnvBlendTest, PolygonWeightsFadeInFromTheEdges) {
    EnvZone zone;
    zone.record = EnvDefaultRecord();
    for (MathVec2 p : {MathVec2{0, 0}, MathVec2{1000, 0}, MathVec2{1000, 1000}, MathVec2{0, 1000}})
        zone.polygon.Add(p);
    float w = -1;
    EXPECT_FALSE(EnvZoneWeight({1500, 500}, zone, &w));
    EXPECT_TRUE(EnvZoneWeight({500, 500}, zone, &w));
    EXPECT_EQ(w, 1.0f);  // no fade width
    // For a polygon innerSq is the squared width of the fade band along the edges. The point (100,
    // 500) is 100 from the nearest edge, which gives 10000 / 40000 = 0.25; the middle is 500 away,
    // beyond the band, and gets 1.
    zone.record.innerSq = 200 * 200;
    EXPECT_TRUE(EnvZoneWeight({100, 500}, zone, &w));
    EXPECT_FLOAT_EQ(w, 0.25f);
    EXPECT_TRUE(EnvZoneWeight({500, 500}, zone, &w));
    EXPECT_EQ(w, 1.0f);
}

TEST_F(EnvBlendTest, EqualZonesOnARadiusOfZeroBlendNothingAndStayNumbers) {
    EnvZone* zone = Circle(3000, 3000, 0, 0, ENV_GROUP_ALL);
    zone->record.fogStart = 100;
    zone->record.fogColor = {255, 255, 255, 0};
    Init({zone});
    Update(3000, 3000);
    // The zone applies at its centre but with weight 0, so the global's 5000 and black remain and
    // key -1 takes the whole weight. A division by the zero-width band would show up here as NaN.
    EXPECT_EQ(m_env->m_current.fogStart, 5000);
    EXPECT_EQ(m_env->m_current.fogColor, (EnvColor{0, 0, 0, 0}));
    EXPECT_EQ(EnvLayerWeightsGet(m_env->m_skyWeights, 0), 0.0f);
    EXPECT_EQ(EnvLayerWeightsGet(m_env->m_skyWeights, -1), 1.0f);
}

TEST_F(EnvBlendTest, TheFirstOfEqualWeightsIsTheBestZone) {
    EnvZone* a = Circle(3000, 3000, 500, 1000, ENV_GROUP_CLOUD | ENV_GROUP_WATER | ENV_GROUP_SKY);
    EnvZone* b = Circle(3000, 3000, 500, 1000, ENV_GROUP_CLOUD | ENV_GROUP_WATER | ENV_GROUP_SKY);
    a->record.cloudAltitude = 111;
    b->record.cloudAltitude = 222;
    a->record.waterLevel = -5;
    b->record.waterLevel = -7;
    Init({a, b});
    Update(3000, 3000);
    // Cloud altitude and water level come from a single best zone and are not averaged, which
    // would give 166.5 and -6. On a tie the earlier zone in the array wins.
    EXPECT_EQ(m_env->m_current.cloudAltitude, 111);
    EXPECT_EQ(m_env->m_current.waterLevel, -5);
}

TEST_F(EnvBlendTest, WeightsAboveOneAreNormalisedAndTheGlobalGetsNone) {
    EnvZone* a = Circle(3000, 3000, 500, 1000, ENV_GROUP_ALL);
    EnvZone* b = Circle(3100, 3000, 500, 1000, ENV_GROUP_ALL);
    a->record.fogStart = 1000;
    b->record.fogStart = 3000;
    a->record.fogColor = {200, 0, 0, 0};
    b->record.fogColor = {100, 0, 51, 0};
    Init({a, b});
    // The eye is 50 from both centres, inside both inner radii, so the raw weights 1 + 1 are
    // divided by their sum to 0.5 each. Fog start becomes (1000 + 3000) / 2.
    Update(3050, 3000);
    EXPECT_FLOAT_EQ(m_env->m_current.fogStart, 2000);
    EXPECT_EQ(m_env->m_current.fogColor, (EnvColor{150, 0, 26, 0}));  // 25.5 rounds up
    EXPECT_FLOAT_EQ(EnvLayerWeightsGet(m_env->m_cloudWeights, 0), 0.5f);
    EXPECT_FLOAT_EQ(EnvLayerWeightsGet(m_env->m_cloudWeights, 1), 0.5f);
    // Two entries mean that no entry for key -1 was added.
    EXPECT_EQ(m_env->m_cloudWeights.entries.Count(), 2u);
    EXPECT_EQ(m_env->m_skyWeights.entries.Count(), 2u);
}

TEST_F(EnvBlendTest, AZoneLackingAGroupGivesTheGlobalValuesAtItsWeight) {
    // Half way into the fade band by squared distance.
    EnvZone* zone = Circle(3000, 3000, 0, 1000, ENV_GROUP_FOG);
    zone->record.fogStart = 1000;
    zone->record.m_postLevel = 0.9f;  // not set by this zone
    zone->record.windSpeed = 500;
    Init({zone});
    m_env->m_global.record.windSpeed = 100;
    // The squared distance is half of outerSq, so the zone weighs 0.5 and fog start is 0.5 * 1000
    // + 0.5 * 5000 = 3000. The wind and post values the zone holds are ignored, since its flags
    // lack those groups.
    Update(3000 + 1000 * std::sqrt(0.5f), 3000);
    EXPECT_NEAR(m_env->m_current.fogStart, 3000, 0.5);
    EXPECT_EQ(m_env->m_current.m_postLevel, 0);
    EXPECT_NEAR(m_env->m_current.windSpeed, 100, 1e-3);
    // Without the sky flag its key is the global's.
    EXPECT_EQ(m_env->m_skyWeights.entries.Count(), 1u);
    // The zone's half and the global's half are summed under the one key.
    EXPECT_FLOAT_EQ(EnvLayerWeightsGet(m_env->m_skyWeights, -1), 1.0f);
}

TEST_F(EnvBlendTest, ADisabledTagLeavesItsZoneOutOfTheBlend) {
    EnvZone* zone = Circle(3000, 3000, 500, 1000, ENV_GROUP_FOG);
    zone->record.fogStart = 1000;
    Init({zone});
    // The eye stands where the zone would have full weight, so the global's 5000 can come only
    // from the tag.
    Tag(zone, 4, 0)->disabled = 1;
    Update(3000, 3000);
    EXPECT_EQ(m_env->m_current.fogStart, 5000);
}

TEST_F(EnvBlendTest, TheDeviceFogFollowsTheBlendAndTheFogScale) {
    EnvZone* zone = Circle(3000, 3000, 500, 1000, ENV_GROUP_FOG);
    zone->record.fogStart = 1000;
    zone->record.fogEnd = 2000;
    zone->record.fogColor = {1, 2, 3, 0};
    zone->record.hazeStart = 50;
    Init({});
    // The fog is already on the device after EnvInit, before the first Update.
    GrFog fog = GrDevGetFog(m_device);
    EXPECT_EQ(fog.color, 0xFF000000u);
    EXPECT_EQ(fog.start, 5000);
    EXPECT_EQ(fog.end, 15000);
    EXPECT_EQ(fog.hazeStart, 1000);
    EnvDestroy(m_env);

    Init({zone});
    EnvSetFogScale(1.55f);
    Update(3000, 3000);
    fog = GrDevGetFog(m_device);
    // The first colour component goes to the lowest byte, and the top byte is 0xFF although the
    // record holds 0 there.
    EXPECT_EQ(fog.color, 0xFF030201u);
    // A scale of 1.55 moves the fog end to 3100 but leaves the start alone, and the haze start
    // changes sign. EnvGetFogEnd reports a farther end than the device has, 2.05 * 2000 = 4100; at
    // scale 0.8 further down it adds nothing extra and gives 1600.
    EXPECT_EQ(fog.start, 1000);
    EXPECT_FLOAT_EQ(fog.end, 2000 * 1.55f);
    EXPECT_EQ(fog.hazeStart, -50);
    EXPECT_FLOAT_EQ(EnvGetFogEnd(m_env), 2.05f * 2000);
    // Scales below 0.1 are raised to 0.1, and a NaN also ends at 0.1.
    EnvSetFogScale(0.01f);
    EXPECT_FLOAT_EQ(EnvGetFogScale(), 0.1f);
    EnvSetFogScale(NAN);
    EXPECT_FLOAT_EQ(EnvGetFogScale(), 0.1f);
    EnvSetFogScale(0.8f);
    Update(3000, 3000);
    EXPECT_FLOAT_EQ(EnvGetFogEnd(m_env), 0.8f * 2000);

    EnvDestroy(m_env);
    // Cleared so that TearDown does not destroy the environment a second time.
    m_env = nullptr;
    fog = GrDevGetFog(m_device);
    EXPECT_EQ(fog.color, 0u);
    EXPECT_EQ(fog.end, 0);
}

TEST_F(EnvBlendTest, AFadeFromAnUnknownTagOverwritesTheGlobalRecord) {
    EnvZone* zone = Circle(3000, 3000, 500, 1000, ENV_GROUP_FOG);
    zone->record.fogStart = 1000;
    zone->record.cloudTexture = EnvNameIntern(u"FadeCloud");
    Init({zone});
    Tag(zone, 7, 0);
    // No zone carries tag 99, so the global record becomes the target and takes the values of tag
    // 7. The copy shows without an Update, although a duration of 2 is passed.
    EnvFade(m_env, 99, 7, 2.0f);
    const EnvRecord& g = m_env->m_global.record;
    EXPECT_EQ(g.fogStart, 1000);
    EXPECT_EQ(g.flags, ENV_GROUP_ALL);  // keeps its own
    EXPECT_EQ(g.outerSq, 0);
    // One reference belongs to the zone's record and one to the global's copy.
    EXPECT_EQ(EnvNameRefCount(u"FadeCloud"), 2u);
    EXPECT_TRUE(m_env->m_skyInvalid);
}

TEST_F(EnvBlendTest, AFadeToTheGlobalTagCopiesTheGlobalRecord) {
    EnvZone* zone = Circle(3000, 3000, 500, 1000, ENV_GROUP_FOG);
    zone->record.fogStart = 1000;
    Init({zone});
    Tag(zone, 3, 0);
    Tag(&m_env->m_global, 9, ENV_TAG_GLOBAL);
    // The first tag names the record that is overwritten, the second the one it is copied from.
    // The zone's radii and flags are its own and survive the copy.
    EnvFade(m_env, 3, 9, 0);
    EXPECT_EQ(zone->record.fogStart, 5000);
    EXPECT_EQ(zone->record.innerSq, 500 * 500);
    EXPECT_EQ(zone->record.flags, ENV_GROUP_FOG);
    // The global onto itself changes nothing.
    EnvFade(m_env, 9, 9, 0);
    EnvFade(m_env, 77, 9, 0);
    EXPECT_EQ(m_env->m_global.record.fogStart, 5000);
}

TEST_F(EnvBlendTest, AFadeToAnUnknownTagIsLoggedAndChangesNothing) {
    EnvZone* zone = Circle(3000, 3000, 500, 1000, ENV_GROUP_FOG);
    Init({zone});
    Tag(zone, 3, 0);
    LogQueue* log = LogQueueCreate(0);
    // Cleared after Init so that a set flag below could come only from EnvFade.
    m_env->m_skyInvalid = false;
    EnvFade(m_env, 3, 12, 0);
    const std::vector<std::string> lines = TestLogTake(log);
    LogQueueDestroy(log);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "EnvFade() could not find tagged environment 12");
    EXPECT_FALSE(m_env->m_skyInvalid);
}

TEST_F(EnvBlendTest, TheWindBlowsAlongAzimuthAndElevation) {
    Init({});
    m_env->m_global.record.windSpeed = 400;
    // A quarter turn of azimuth points the wind along +y.
    m_env->m_global.record.windAzimuth = 1.5707964f;
    Update(10, 10);
    EXPECT_NEAR(m_env->m_wind.x, 0, 1);
    EXPECT_NEAR(m_env->m_wind.y, 400, 400 * 0.01);
    EXPECT_NEAR(m_env->m_windDir.y, 1, 1e-6);
    EXPECT_FLOAT_EQ(EnvGetWindSway(m_env), 0.5f);
    // A full gust turns it with the clock, at the same speed.
    m_env->m_global.record.windGust = 1;
    // Twenty steps of 0.016 s advance the wind clock by 0.32 s. The direction is left unchecked;
    // what must hold is the horizontal speed and a z of 0.
    for (int i = 0; i < 20; ++i) {
        Update(10, 10);
        const float speed = std::sqrt(m_env->m_wind.x * m_env->m_wind.x + m_env->m_wind.y * m_env->m_wind.y);
        EXPECT_NEAR(speed, 400, 400 * 0.01);
        EXPECT_EQ(m_env->m_wind.z, 0);
    }
}

}  // namespace
