// The sun, its copy and the fill light: colours from the record's light
// group, the sun's aim, and the fill light's turn about the view checked
// against GLM's rotation.
#include "Engine/Map/Environment/EnvApi.h"

#include "Engine/Gr/GrTestUtil.h"

#include "Base/Rtl/Prop.h"

#include <glm/glm.hpp>
#include <glm/gtx/rotate_vector.hpp>

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Checks the environment's lights at two levels. The fixture's tests build a whole environment,
// step it with EnvUpdate and read colours and directions back from the light handles, while the
// plain tests call the fill direction function alone and compare it with GLM. The fixture destroys
// whatever environment the member still holds before the base class tears down, so a test that
// destroys its own must null the member.
const MathRect kRect = {0, 0, 6144, 6144};

struct Colors {
    float main[3], secondary[3];
};

Colors Get(HGrLight light) {
    Colors c;
    GrLightGetColors(light, c.main, c.secondary);
    return c;
}

class EnvLightTest : public GrRecordTest {
protected:
    void SetUp() override {
        GrRecordTest::SetUp();
        CreateDevice();
    }
    void TearDown() override {
        EnvDestroy(m_env);
        GrRecordTest::TearDown();
    }
    Environment* m_env = nullptr;
};

TEST_F(EnvLightTest, TheDefaultRecordGivesABlackSunAndAWhiteFillLight) {
    m_env = EnvCreateDefault(kRect);
    const EnvLight& l = m_env->m_light;
    for (HGrLight sun : {l.sun, l.zoneBLight}) {
        const Colors c = Get(sun);
        for (int i = 0; i < 3; ++i) {
            // The default record leaves both light colours at zero, so its intensities of 0.7 and
            // 0.8 have nothing to scale.
            EXPECT_EQ(c.main[i], 0);
            EXPECT_EQ(c.secondary[i], 0);
        }
        const MathVec3 d = GrLightGetVector(sun);
        // The angle is the default record's sunAngle, an eighth of a turn, so x and z are both
        // about 0.7071.
        EXPECT_NEAR(d.x, std::cos(0.7853982f), 1e-6);
        EXPECT_NEAR(d.z, std::sin(0.7853982f), 1e-6);
    }
    // White at the default intensity: 0.8 * 0.35 = 0.28 in each channel.
    const Colors fill = Get(l.fill);
    for (int i = 0; i < 3; ++i)
        EXPECT_FLOAT_EQ(fill.main[i], 0.28f);
}

TEST_F(EnvLightTest, ColoursFollowTheBlendAndAnAngleChangeOnlyReAims) {
    m_env = EnvCreateDefault(kRect);
    EnvRecord& g = m_env->m_global.record;
    // The byte 51 is 0.2 of full scale, so at intensity 0.5 the third channel must read 0.1.
    g.lightColor2 = {255, 0, 51, 0};  // b, g, r
    g.lightIntensity2 = 0.5f;
    g.lightColor1 = {0, 255, 0, 0};
    g.lightIntensity1 = 1.0f;
    EnvUpdate(m_env, 0.016f, {0, 0, 0}, {0, 1, 0});
    Colors c = Get(m_env->m_light.sun);
    EXPECT_FLOAT_EQ(c.main[0], 0.5f);  // the record's byte order reaches the light as it is
    EXPECT_FLOAT_EQ(c.main[2], 0.1f);
    EXPECT_FLOAT_EQ(c.secondary[1], 1.0f);
    EXPECT_FLOAT_EQ(Get(m_env->m_light.fill).main[0], 0.5f * 0.35f);
    EXPECT_FLOAT_EQ(Get(m_env->m_light.zoneBLight).main[2], 0.1f);

    g.sunAngle = 1.0f;
    EnvUpdate(m_env, 0.016f, {0, 0, 0}, {0, 1, 0});
    const Colors after = Get(m_env->m_light.sun);
    // Compared exactly: re-aiming the sun must leave its colours untouched.
    EXPECT_EQ(after.main[0], c.main[0]);
    EXPECT_EQ(after.secondary[1], c.secondary[1]);
    for (HGrLight sun : {m_env->m_light.sun, m_env->m_light.zoneBLight}) {
        const MathVec3 d = GrLightGetVector(sun);
        EXPECT_NEAR(d.x, std::cos(1.0f), 1e-6);
        EXPECT_NEAR(d.z, std::sin(1.0f), 1e-6);
    }
    EXPECT_NEAR(EnvGetSunDir(m_env).x, std::cos(1.0f), 1e-6);
}

// The turn is by -60 degrees about (v.y, -v.x, 0): for a level view the light
// falls from above and behind the camera.
TEST_F(EnvLightTest, AContextThatDoesNotDrawHasNoLights) {
    // Kept so that it can be put back at the end and the fixture's teardown runs under its own
    // context.
    PropContext* previous = PropContextGet();
    PropContext* context = PropContextCreate(0);
    PropContextSet(context);
    m_env = EnvCreateDefault(kRect);
    EXPECT_FALSE(m_env->m_light.sun);
    // With no sun handle, the update must still store the direction, and the zone selection after
    // it must return without selecting anything.
    EnvUpdate(m_env, 0.016f, {0, 0, 0}, {0, 1, 0});
    EnvSelectLightZone(m_env, 2);
    EXPECT_NEAR(EnvGetSunDir(m_env).x, std::cos(0.7853982f), 1e-6);
    // Destroyed while the context it was created under is still current. The null that follows
    // keeps TearDown from destroying it a second time.
    EnvDestroy(m_env);
    m_env = nullptr;
    PropContextSet(previous);
    PropContextDestroy(context);
}

TEST(EnvLightFill, TurnsTheReverseViewBySixtyDegreesAboutTheCrossAxis) {
    // The views have unit length and a horizontal part, so the axis below can be normalised;
    // vertical views have their own test.
    const MathVec3 kViews[] = {
        {0, 1, 0}, {1, 0, 0}, {0.6f, 0.8f, 0}, {0.48f, 0.64f, -0.6f}, {-0.6f, 0, 0.8f}};
    for (const MathVec3& v : kViews) {
        const MathVec3 f = EnvLightFillDirection(v);
        const glm::vec3 axis = glm::normalize(glm::vec3(v.y, -v.x, 0));
        const glm::vec3 want = glm::rotate(-glm::vec3(v.x, v.y, v.z), -1.0471976f, axis);
        // The axis is normalised with the fast reciprocal square root.
        EXPECT_NEAR(f.x, want.x, 5e-3) << v.x << " " << v.y << " " << v.z;
        EXPECT_NEAR(f.y, want.y, 5e-3);
        EXPECT_NEAR(f.z, want.z, 5e-3);
    }
}

TEST(EnvLightFill, AVerticalViewTurnsAboutTheXAxis) {
    for (float z : {1.0f, -1.0f}) {
        const MathVec3 f = EnvLightFillDirection({0, 0, z});
        const glm::vec3 want = glm::rotate(glm::vec3(0, 0, -z), -1.0471976f, glm::vec3(1, 0, 0));
        // The tolerance is tighter here because the vertical case uses a fixed axis and no
        // approximate square root.
        EXPECT_NEAR(f.x, want.x, 1e-6);
        EXPECT_NEAR(f.y, want.y, 1e-6);
        EXPECT_NEAR(f.z, want.z, 1e-6);
    }
}

}  // namespace
