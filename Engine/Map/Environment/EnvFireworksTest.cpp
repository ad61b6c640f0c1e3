// The fireworks show without a device: launchers, the object limit, the
// shells' bursts, the flash light's carrier, the alpha ramp, the quads and
// their bounds, the random directions and the palettes.
#include "Engine/Map/Environment/EnvApi.h"
#include "Engine/Map/Environment/EnvFireworks.h"
#include "Engine/Map/Environment/EnvNames.h"

#include "Engine/Gr/Effect/GrRand.h"

#include "Base/Rtl/Rand.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

namespace {

constexpr MathVec3 kView = {-1, 0, 0};

class EnvFireworksTest : public testing::Test {
protected:
    void SetUp() override {
        RandAttach();
        RandSeed(5, 6);
        GrRandSeed(7);
        const char16_t* textures[FW_BATCHES] = {};
        m_show = FwCreate(textures, nullptr, 0);
    }
    void TearDown() override { FwDestroy(m_show); }
    size_t Particles(uint32_t batch) const { return m_show->batches[batch].size(); }
    FwParticle Make(float lifetime) const {
        return {{0, 0, -1000}, {0, 0, 0}, {0, 0, 0}, 0, lifetime, 10, 10, 0xFF102030u, 0, 0.1f, 0.3f};
    }

    EnvFireworks* m_show = nullptr;
};

// All launchers start at 0: the first update fires one of each kind. The
// flash is done at once (its particle is in batch 0 and carries the light);
// the two shells fly on.
TEST_F(EnvFireworksTest, TheFirstUpdateLaunchesOneOfEachKind) {
    const uint32_t before = FwLiveObjects();
    FwUpdate(m_show, 0.01f, kView);
    ASSERT_EQ(m_show->objects.size(), 2u);
    EXPECT_TRUE(dynamic_cast<FwRingShell*>(m_show->objects[0].get()));
    EXPECT_TRUE(dynamic_cast<FwBurstShell*>(m_show->objects[1].get()));
    EXPECT_EQ(FwLiveObjects(), before + 2);
    ASSERT_EQ(Particles(0), 1u);
    EXPECT_EQ(m_show->batches[0][0].flash, 1u);
    EXPECT_TRUE(m_show->flashActive);
    EXPECT_EQ(m_show->vertices[0].size(), 4u);
    EXPECT_EQ(m_show->indices[0].size(), 6u);
    // The launch point lies on the launch circle's southern half, raised
    // by the sine of an elevation of pi/16 to 2pi/5 times the radius.
    const MathVec3 p = m_show->batches[0][0].position;
    EXPECT_NEAR(std::hypot(p.x, p.y), FW_LAUNCH_RADIUS, 1.0f);
    EXPECT_LE(p.y, 0.0f);
    EXPECT_LE(p.z, -FW_LAUNCH_RADIUS * std::sin(0.19634955f) + 1.0f);
    EXPECT_GE(p.z, -FW_LAUNCH_RADIUS * std::sin(1.2566371f) - 1.0f);
    for (float t : m_show->timers)
        EXPECT_GT(t, 0.0f);
}

// With 19 objects alive program-wide, every object launched is deleted at
// once.
TEST_F(EnvFireworksTest, WithNineteenLiveANewOneIsDeleted) {
    std::vector<std::unique_ptr<FwObject>> others;
    while (FwLiveObjects() < FW_OBJECT_LIMIT - 1)
        others.push_back(std::make_unique<FwBurstShell>(m_show));
    FwUpdate(m_show, 0.01f, kView);
    EXPECT_TRUE(m_show->objects.empty());
    EXPECT_EQ(Particles(0), 0u);  // the flash never flew
    EXPECT_EQ(FwLiveObjects(), FW_OBJECT_LIMIT - 1);
    others.pop_back();
    m_show->timers[2] = 0;
    FwUpdate(m_show, 0.01f, kView);
    EXPECT_EQ(m_show->objects.size(), 1u);
}

// Each shell bursts once, on the update its clock reaches the flight time,
// leaving a trail on its way: a burst shell 100 sparks in batch 1 (the last
// carrying the light), a ring shell a flash and 60 sparks in batch 0.
TEST_F(EnvFireworksTest, EachShellBurstsOnce) {
    FwBurstShell burst(m_show);
    int updates = 0;
    while (burst.Update(0.25f))
        ++updates;
    EXPECT_EQ(updates, 3);
    EXPECT_FLOAT_EQ(burst.Clock(), 1.0f);
    ASSERT_EQ(Particles(1), 100u);
    EXPECT_EQ(m_show->batches[1][99].flash, 1u);
    EXPECT_EQ(m_show->batches[1][99].endSize, 0.0f);
    const MathVec3 v = m_show->batches[1][0].velocity;
    EXPECT_NEAR(std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z), 2000.0f, 30.0f);  // the fast square root's 1 %
    EXPECT_EQ(Particles(2), 4u);  // a trail particle each update past 0.025 s

    FwRingShell ring(m_show);
    while (ring.Update(0.5f)) {
    }
    ASSERT_EQ(Particles(0), 61u);
    EXPECT_EQ(m_show->batches[0][0].color, 0xFFFFFFFFu);  // the flash, without the light (the burst's spark has it)
    EXPECT_EQ(m_show->batches[0][0].flash, 0u);
    EXPECT_EQ(m_show->batches[0][60].flash, 0u);
    const uint32_t c = m_show->batches[0][1].color;
    bool inPalette = false;
    for (uint32_t i = 0; i < 6; ++i)
        inPalette |= FwPaletteColor(0, i) == c;
    EXPECT_TRUE(inPalette);
    // The ring's sparks fly in one plane: their velocities are all normal
    // to the cross product of two of them.
    const MathVec3 a = m_show->batches[0][1].velocity, b = m_show->batches[0][2].velocity;
    const MathVec3 n = {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    const float nl = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
    for (uint32_t i = 3; i < 60; ++i) {
        const MathVec3 w = m_show->batches[0][i].velocity;
        const float wl = std::sqrt(w.x * w.x + w.y * w.y + w.z * w.z);
        EXPECT_NEAR((w.x * n.x + w.y * n.y + w.z * n.z) / (nl * wl), 0.0f, 0.05f) << i;
    }
}

// One particle at a time carries the flash light; when it dies the light
// turns black and the next one that wants it gets it.
TEST_F(EnvFireworksTest, OneFlashCarrierAtATime) {
    FwAddParticle(m_show, 1, Make(0.5f), true);
    FwAddParticle(m_show, 0, Make(2.0f), true);
    EXPECT_EQ(m_show->batches[1][0].flash, 1u);
    EXPECT_EQ(m_show->batches[0][0].flash, 0u);
    m_show->timers[0] = m_show->timers[1] = m_show->timers[2] = 100;  // no launches
    FwUpdate(m_show, 0.25f, kView);
    // The carrier gives the light its colour by its ramp (N = 0.5: 1 - 0.1 /
    // 0.6) and its direction towards the origin.
    EXPECT_NEAR(m_show->flashIntensity, 2.0f * (1.0f - 0.1f / 0.6f), 1e-5f);
    EXPECT_EQ(m_show->flashColor.r, 0x10);
    EXPECT_EQ(m_show->flashColor.b, 0x30);
    EXPECT_NEAR(m_show->flashDir.z, 1.0f, 0.01f);
    FwUpdate(m_show, 0.3f, kView);
    EXPECT_EQ(Particles(1), 0u);
    EXPECT_FALSE(m_show->flashActive);
    EXPECT_EQ(m_show->flashIntensity, 0.0f);
    EXPECT_EQ(m_show->flashColor.r, 0);
    FwAddParticle(m_show, 2, Make(1.0f), true);
    EXPECT_EQ(m_show->batches[2][0].flash, 1u);
}

TEST(FwAlphaRamp, RisesHoldsAndFalls) {
    const struct {
        float n, fadeIn, hold, alpha;
    } kCases[] = {
        {0.05f, 0.1f, 0.3f, 0.5f}, {0.3f, 0.1f, 0.3f, 1.0f}, {0.7f, 0.1f, 0.3f, 0.5f}, {1.0f, 0.1f, 0.3f, 0.0f},
        {0.55f, 0.1f, 0.0f, 0.5f}, {0.0f, 0.0f, 0.0f, 1.0f}, {0.5f, 0.0f, 1.0f, 1.0f}, {1.0f, 0.5f, 0.5f, 0.0f},
    };
    for (const auto& c : kCases)
        EXPECT_NEAR(FwAlphaRamp(c.n, c.fadeIn, c.hold), c.alpha, 1e-5f) << c.n << " " << c.fadeIn << " " << c.hold;
}

// The quads face the view: corners p + S(u - r), p + S(u + r), p + S(r - u),
// p - S(r + u) with half axes; alpha is the particle's times the ramp's byte.
TEST_F(EnvFireworksTest, QuadsFaceTheViewWithTheirBounds) {
    m_show->timers[0] = m_show->timers[1] = m_show->timers[2] = 100;
    FwParticle p = Make(1.0f);
    p.startSize = 100;
    p.endSize = 300;
    p.color = 0x80FFFFFFu;
    FwAddParticle(m_show, 3, p, false);
    FwUpdate(m_show, 0.5f, kView);  // N = 0.5, S = 200, ramp 1 - (0.5 - 0.4) / 0.6
    ASSERT_EQ(m_show->vertices[3].size(), 4u);
    const EnvSkyVertex* v = m_show->vertices[3].data();
    // Looking along -x: right is (0, 1, 0), up is (0, 0, -1) (towards the sky).
    EXPECT_NEAR(v[0].y, -100, 1.0f);
    EXPECT_NEAR(v[0].z, -1000 - 100, 1.0f);
    EXPECT_NEAR(v[1].y, 100, 1.0f);
    EXPECT_NEAR(v[2].z, -1000 + 100, 1.0f);
    EXPECT_EQ(v[2].u, 1);
    EXPECT_EQ(v[3].v, 1);
    const uint32_t ramp = uint32_t((1.0f - 0.1f / 0.6f) * 255.0f);
    EXPECT_EQ(v[0].color >> 24, 0x80u * ramp / 255u);
    const uint16_t kQuad[6] = {0, 1, 3, 3, 1, 2};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(m_show->indices[3][i], kQuad[i]);
    // Each batch gets the box of its own billboards; an empty one none.
    EXPECT_NEAR(m_show->bounds[3].min.y, -100, 1.0f);
    EXPECT_NEAR(m_show->bounds[3].max.z, -900, 1.0f);
    EXPECT_GT(m_show->bounds[0].min.x, m_show->bounds[0].max.x);
    // A view straight down still makes square quads.
    FwUpdate(m_show, 0.0f, {0, 0, 1});
    const EnvSkyVertex* w = m_show->vertices[3].data();
    EXPECT_NEAR(std::hypot(w[1].x - w[0].x, w[1].y - w[0].y), 200, 2.0f);
}

TEST(FwRandomDir, AShortDrawPointsUp) {
    const MathVec3 up = FwDirFromDraws(16384, 16383, 16384);
    EXPECT_EQ(up.x, 0);
    EXPECT_EQ(up.z, -1);
    const MathVec3 d = FwDirFromDraws(0, 32767, 16384);  // z, then y, then x
    EXPECT_FLOAT_EQ(d.z, -1.0f);
    EXPECT_FLOAT_EQ(d.y, 1.0f);
    EXPECT_NEAR(d.x, 0.0f, 1e-4f);
}

TEST(FwPalette, AnyPaletteButZeroIsTheSecond) {
    EXPECT_EQ(FwPaletteColor(0, 0), 0xFF10F7FFu);
    EXPECT_EQ(FwPaletteColor(1, 5), 0xFFA36990u);
    EXPECT_EQ(FwPaletteColor(7, 0), 0xFF21875Au);
    EXPECT_EQ(FwPaletteColor(0xFFFFFFFF, 3), FwPaletteColor(1, 3));
}

// A show turns the global record to night until it stops; a second start
// while one runs changes nothing, and the names' references come back.
TEST(EnvFireworks, TheGlobalRecordIsNightWhileTheShowRuns) {
    Environment* env = EnvCreateDefault({-1000, -1000, 1000, 1000});
    // A day sky with clouds: the show takes the clouds away and gives them back.
    EnvRecord& global = env->m_global.record;
    global.skyTexture[1] = EnvNameIntern(u"DayClouds");
    const EnvRecord day = global;
    const char16_t* textures[4] = {u"a", u"b", u"c", u"d"};
    EnvStartFireworks(env, textures, u"NightRamp", nullptr, 1);
    ASSERT_TRUE(env->m_fireworks);
    EXPECT_EQ(env->m_fireworks->palette, 1u);
    const EnvRecord& g = env->m_global.record;
    EXPECT_FLOAT_EQ(g.lightIntensity1, 0.2f);
    EXPECT_EQ(g.fogColor.r, 0);
    EXPECT_EQ(g.sunSize, 0.0f);
    EXPECT_FALSE(g.skyTexture[1]);
    EnvFireworks* first = env->m_fireworks;
    EnvStartFireworks(env, textures, u"Other", nullptr, 0);
    EXPECT_EQ(env->m_fireworks, first);
    EnvUpdate(env, 0.1f, {0, 0, 0}, kView);
    EXPECT_EQ(env->m_current.fogColor.r, 0);
    EnvStopFireworks(env);
    EXPECT_FALSE(env->m_fireworks);
    EXPECT_EQ(env->m_global.record.lightIntensity1, day.lightIntensity1);
    EXPECT_EQ(env->m_global.record.skyTexture[1], day.skyTexture[1]);
    EXPECT_EQ(EnvNameRefCount(u"DayClouds"), 1u);
    EnvStopFireworks(env);  // none runs: nothing but the sky's rebuild
    // A show still running when the environment goes is ended with it.
    EnvStartFireworks(env, textures, nullptr, nullptr, 0);
    EnvDestroy(env);
}

// A fade the server sends while a show runs changes the day record the show
// gives back, and the night stays over it until the show stops; a zone faded
// to the global tag meanwhile takes the day record, not the night.
TEST(EnvFireworks, AFadeDuringTheShowOutlastsIt) {
    Environment* env = EnvConstruct();
    EnvZone* zones[2];
    for (EnvZone*& zone : zones) {
        zone = EnvZoneConstruct();
        zone->record = EnvDefaultRecord();
        zone->record.centre[0] = 500;
        zone->record.innerSq = 100 * 100;
        zone->record.outerSq = 200 * 200;
        zone->record.flags = ENV_GROUP_FOG | ENV_GROUP_LIGHT;
        env->envArray.Add(zone);
    }
    zones[0]->record.fogStart = 1000;
    zones[0]->record.lightIntensity1 = 0.5f;
    zones[0]->record.skyTexture[1] = EnvNameIntern(u"FadedClouds");
    env->m_tags.push_back(std::make_unique<EnvTag>(EnvTag{7, 0, 0}));
    env->m_tags.push_back(std::make_unique<EnvTag>(EnvTag{3, 1, 0}));
    env->m_tags.push_back(std::make_unique<EnvTag>(EnvTag{9, ENV_TAG_GLOBAL, 0}));
    EnvInit(env, {-1000, -1000, 1000, 1000});

    const char16_t* textures[4] = {u"a", u"b", u"c", u"d"};
    EnvStartFireworks(env, textures, nullptr, nullptr, 0);
    EnvFade(env, 99, 7, 0);  // the global record to zone 0's
    const EnvRecord& g = env->m_global.record;
    EXPECT_EQ(g.fogStart, 1000);
    EXPECT_FLOAT_EQ(g.lightIntensity1, 0.2f);
    EXPECT_FALSE(g.skyTexture[1]);
    EXPECT_EQ(g.flags, ENV_GROUP_ALL);
    EnvFade(env, 3, 9, 0);  // zone 1 to the global record
    EXPECT_EQ(zones[1]->record.fogStart, 1000);
    EXPECT_FLOAT_EQ(zones[1]->record.lightIntensity1, 0.5f);
    EXPECT_EQ(zones[1]->record.fogColor, EnvDefaultRecord().fogColor);
    EXPECT_EQ(zones[1]->record.flags, ENV_GROUP_FOG | ENV_GROUP_LIGHT);
    EXPECT_TRUE(zones[1]->record.skyTexture[1]);

    EnvStopFireworks(env);
    EXPECT_EQ(g.fogStart, 1000);
    EXPECT_FLOAT_EQ(g.lightIntensity1, 0.5f);
    EXPECT_EQ(g.skyTexture[1], zones[0]->record.skyTexture[1]);
    EXPECT_EQ(g.flags, ENV_GROUP_ALL);
    // Zone 0, zone 1 and the global record hold the name; nothing leaked.
    EXPECT_EQ(EnvNameRefCount(u"FadedClouds"), 3u);
    EnvDestroy(env);
    EXPECT_EQ(EnvNameRefCount(u"FadedClouds"), 0u);
}

}  // namespace
