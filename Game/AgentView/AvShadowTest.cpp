#include "Game/AgentView/AgentView.h"
#include "Game/AgentView/AvChar.h"
#include "Game/AgentView/AvCharTestUtil.h"
#include "Game/AgentView/AvShadow.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// The quality comes from the preferences file: anything past 4 is 4.
TEST(AvShadowQuality, APreferencePastFourIsFour) {
    struct Case {
        uint32_t set, got;
    };
    const Case kCases[] = {{0, 0}, {2, 2}, {4, 4}, {5, 4}, {255, 4}, {0xffffffffu, 4}};
    for (const Case& c : kCases) {
        AvShadowSetQuality(c.set);
        EXPECT_EQ(AvShadowGetQuality(), c.got) << c.set;
        uint32_t pref = 99;
        ASSERT_TRUE(AvPrefSet(AV_PREF_SHADOW_QUALITY, c.set));
        ASSERT_TRUE(AvPrefGet(AV_PREF_SHADOW_QUALITY, &pref));
        EXPECT_EQ(pref, c.got) << c.set;
    }
    AvShadowSetQuality(AV_SHADOW_DEFAULT_QUALITY);
}

TEST(AvShadowFade, FallsFrom1000ToTheShadowDistance) {
    struct Case {
        uint32_t quality;
        float distance, fade;
    };
    const Case kCases[] = {{3, 0, 1},       {3, 1000, 1},      {3, 1250, 0.5f}, {3, 1500, 0}, {3, 2400, 0},
                           {0, 1250, 0.5f}, {4, 1500, 2.0f / 3}, {4, 2000, 1.0f / 3}, {4, 2500, 0}};
    for (const Case& c : kCases) {
        AvShadowSetQuality(c.quality);
        EXPECT_NEAR(AvShadowFade(c.distance), c.fade, 1e-5) << c.quality << " " << c.distance;
    }
    AvShadowSetQuality(AV_SHADOW_DEFAULT_QUALITY);
}

TEST(AvShadowColor, DarknessNeverPastThreeQuarters) {
    struct Case {
        AvShadowLight light;
        float fade;
        uint32_t color;
    };
    AvShadowLight black;
    black.r = black.g = black.b = 0;
    AvShadowLight offset;  // white light, but an offset past the cap
    offset.shadowOffset = 2.0f;
    AvShadowLight tinted = black;
    tinted.shadowR = 0;
    tinted.shadowB = 128;
    const Case kCases[] = {
        {AvShadowLight{}, 1, 0xffffffff},  // bright light: no darkening
        {black, 1, 0xff404040},            // 255 - 255 x 0.75 = 63.75
        {offset, 1, 0xff404040},
        {black, 0.5f, 0xff202020},
        {tinted, 1, 0xffff409f},  // 255 - 0, 255 - 191.25, 255 - 96
        {AvShadowLight{}, 0, 0xff000000},
    };
    for (const Case& c : kCases)
        EXPECT_EQ(AvShadowColor(c.light, c.fade), c.color) << std::hex << c.color;
}

class AvShadowCharTest : public AvCharTest {
protected:
    void SetUp() override {
        AvCharTest::SetUp();
        AvShadowSetEnabled(true);
        AvShadowSetQuality(3);
    }
    void TearDown() override {
        AvShadowSetEnabled(false);
        AvShadowSetQuality(AV_SHADOW_DEFAULT_QUALITY);
        AvCharTest::TearDown();
    }
    const AvFakeOverlay* ShadowOverlay(const AvChar* view) const {
        const AvShadow* shadow = view->Shadow();
        return shadow && AvShadowGetOverlay(shadow) ? &world.overlays[AvShadowGetOverlay(shadow) - 1] : nullptr;
    }
};

// The character view hands the shadow its distance from the camera: the
// shadow fades from 1000 on and is gone at the shadow distance.
TEST_F(AvShadowCharTest, TheViewFadesItsShadowByItsCameraDistance) {
    struct Case {
        float distance;
        bool shadow;
        uint32_t color;
    };
    const Case kCases[] = {{600, true, 0xffffffff}, {1200, true, 0xff999999}, {1400, true, 0xff333333},
                           {1600, false, 0}};
    AvChar* view = Add(41, kAvTestPlayerClass, 7);
    ASSERT_NE(view, nullptr);
    for (const Case& c : kCases) {
        AvSetCamera({-c.distance, 0, 0}, {0, 0, 0});
        Frame();
        Frame();
        const AvFakeOverlay* overlay = ShadowOverlay(view);
        ASSERT_EQ(overlay != nullptr, c.shadow) << c.distance;
        if (!overlay)
            continue;
        EXPECT_EQ(overlay->art, AV_OVERLAY_ART_SHADOW);
        EXPECT_EQ(overlay->color, c.color) << c.distance;
        EXPECT_TRUE(overlay->shown);
        EXPECT_FLOAT_EQ(overlay->point.x, view->Pos().x);
    }
    EXPECT_EQ(world.OpenOverlays(), 0u);  // the far view's shadow went
}

TEST_F(AvShadowCharTest, AShadowFadesOutByItsRateAndShadowsOffMakeNone) {
    AvChar* view = Add(41, kAvTestPlayerClass, 7);
    AvSetCamera({-500, 0, 0}, {0, 0, 0});
    Frame();
    Frame();
    ASSERT_NE(view->Shadow(), nullptr);
    AvShadowSetFadeRate(view->Shadow(), 1.0f);
    Frame(0.5f);
    EXPECT_EQ(ShadowOverlay(view)->color, 0xff808080);
    Frame(0.6f);
    EXPECT_EQ(ShadowOverlay(view)->color, 0xff000000);
    EXPECT_FALSE(ShadowOverlay(view)->shown);
    AvShadowSetEnabled(false);
    AvDestroyView(41);
    EXPECT_EQ(world.OpenOverlays(), 0u);
    AvChar* other = Add(42, kAvTestPlayerClass, 8);
    Frame();
    Frame();
    EXPECT_EQ(other->Shadow(), nullptr);
}

}  // namespace
