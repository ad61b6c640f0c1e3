/*
 * Drives the settings through their public calls and reads the outcome from the shared state after
 * each update. The tests cover the plain base values, overrides with and without a blend, the
 * threshold of colour grading, the distortion clock and the granted features. Overrides and
 * features show in the mixed values only after PostProcUpdate, so each test sets up first, updates
 * next and checks last.
 */
#include "Engine/Services/PostProc/PostProcSettings.h"

#include <gtest/gtest.h>

namespace {

// The settings are process-wide, so they are reset on both sides of a test to keep values from
// leaking into the next one.
class PostProcSettings : public ::testing::Test {
protected:
    void SetUp() override { PostProcInitState(); }
    void TearDown() override { PostProcInitState(); }
};

const uint8_t kRed[4] = {0, 0, 255, 255};  // B, G, R, A

TEST_F(PostProcSettings, WithoutOverridesTheBaseValuesHold) {
    PostProcSetBloom(0.5f, 1);
    const uint8_t grey[4] = {128, 128, 128, 0};
    PostProcSetColor(0.3f, grey, 0.5f);
    for (int f = 0; f < 10; ++f)
        PostProcUpdate(0.1f);
    const PostProcState* s = PostProcGetState();
    // Exact comparison works because with no blend the update copies the base without arithmetic.
    EXPECT_EQ(s->bloom, 0.5f);
    EXPECT_EQ(s->color[0], 0.3f);
    EXPECT_EQ(s->color[1], 0.5f);
    EXPECT_NEAR(s->tint[0], 128 / 255.0f, 1e-6f);
    EXPECT_EQ(s->blend.value, 0.0f);
    EXPECT_EQ(s->activePasses, POST_FEATURE_BLOOM | POST_FEATURE_COLOR);
}

TEST_F(PostProcSettings, OverrideWithoutBlendChangesNothingVisible) {
    PostProcSetBloom(0.25f, 0);
    PostProcOverrideBloom(2.0f);
    // The blend target is still 0, so this update takes the ending branch and discards the
    // override.
    PostProcUpdate(0.1f);
    EXPECT_EQ(PostProcGetState()->bloom, 0.25f);
}

TEST_F(PostProcSettings, BlendedOverrideGlidesFromTheBaseAndEndsExactly) {
    PostProcSetBloom(0.25f, 0);
    PostProcOverrideBloom(2.0f);
    PostProcBlendIn(0.2f);
    float last = 0.25f;
    // 120 steps of 0.05 make 6 seconds, long against the bloom spring's smooth time of 1 second,
    // so the value has nearly settled.
    for (int f = 0; f < 120; ++f) {
        PostProcUpdate(0.05f);
        float now = PostProcGetState()->bloom;
        // The tolerance allows for float rounding; apart from that the glide may not step back.
        EXPECT_GE(now, last - 1e-6f);
        last = now;
    }
    EXPECT_NEAR(last, 2.0f, 0.02f);
    EXPECT_TRUE(PostProcGetState()->overrides & POST_OVERRIDE_BLOOM);
    PostProcSetBlendTime(0.0f);
    PostProcUpdate(0.05f);
    EXPECT_EQ(PostProcGetState()->bloom, 0.25f);
    EXPECT_EQ(PostProcGetState()->overrides, 0u);
}

TEST_F(PostProcSettings, ColourGradingTurnsOnBelowNinetyEightPercentSaturation) {
    struct Case {
        float tint, saturation;
        bool on;
    };
    // The comparison is strict: exactly 0.98 stays off and 0.97 turns on, while a tint of 0.01 is
    // enough at full saturation.
    const Case kCases[] = {{0.0f, 0.98f, false}, {0.0f, 1.0f, false}, {0.0f, 0.97f, true}, {0.01f, 1.0f, true}};
    for (const Case& c : kCases) {
        PostProcSetColor(c.tint, kRed, c.saturation);
        PostProcUpdate(0.016f);
        EXPECT_EQ((PostProcGetState()->activePasses & POST_FEATURE_COLOR) != 0, c.on) << c.saturation;
    }
}

TEST_F(PostProcSettings, DistortionAmplitudeRisesWhileItsFrequencyStartsAtOnce) {
    PostProcOverrideDistortion(1.0f, 3.0f, 2.0f);
    PostProcBlendIn(0.1f);
    PostProcUpdate(0.05f);
    const PostProcState* s = PostProcGetState();
    EXPECT_EQ(s->distortionOverride.value[1], 3.0f);
    float first = s->distortionOverride.value[0];
    EXPECT_GT(first, 0.0f);
    EXPECT_LT(first, 1.0f);
    // The speed spring starts on its target of 2, so one update adds 0.05 * 2 = 0.1.
    EXPECT_NEAR(s->distortionTime, 0.1f, 1e-6f);
    PostProcUpdate(0.5f);
    EXPECT_GT(s->distortionOverride.value[0], first);
    EXPECT_NEAR(PostProcGetDistortionAmplitude(), s->distortionOverride.value[0] * s->blend.value, 1e-6f);
}

TEST_F(PostProcSettings, GrantedFeaturesJoinTheActivePasses) {
    PostProcSetEnabledFeatures(POST_FEATURE_FXAA | POST_FEATURE_SSAO | POST_FEATURE_BLOOM_HD);
    PostProcUpdate(0.016f);
    // Bloom HD is granted but absent here, because the bloom amount is still 0.
    EXPECT_EQ(PostProcGetState()->activePasses, POST_FEATURE_FXAA | POST_FEATURE_SSAO);
    PostProcSetBloom(1.0f, 0);
    PostProcUpdate(0.016f);
    EXPECT_EQ(PostProcGetState()->activePasses,
              POST_FEATURE_FXAA | POST_FEATURE_SSAO | POST_FEATURE_BLOOM | POST_FEATURE_BLOOM_HD);
}

}  // namespace
