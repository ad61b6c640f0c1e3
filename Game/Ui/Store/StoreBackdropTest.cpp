#include "Game/Ui/Store/StoreBackdrop.h"

#include "Game/Ui/Store/StoreState.h"

#include <gtest/gtest.h>

namespace {

TEST(StoreBackdrop, StartsDarkWithEveryModelHidden) {
    StoreBackdrop backdrop;
    EXPECT_EQ(backdrop.ClearColor(), 0xFF000001u);  // blue 1, green 0, red 0
    for (unsigned k = 0; k < STORE_BACKDROP_MODELS; ++k)
        EXPECT_EQ(backdrop.ModelAlpha(k), 0u);
}

TEST(StoreBackdrop, LookByStateAndShownItem) {
    struct Case {
        uint32_t state, item;
        unsigned model;
        float blue, green, red;
        uint32_t music;  // 0: unchanged
    };
    const Case kCases[] = {
        {STORE_STATE_STORE_CAMPAIGN, 14, 3, 113, 63, 106, 0x6838B489},
        {STORE_STATE_DISPLAY, 14, 0, 77, 37, 26, 0},
        {STORE_STATE_STORE_UPGRADE, 18, 4, 37, 75, 43, 0},
        {STORE_STATE_CHECKOUT, 100, 0, 4, 16, 97, 0},
        {STORE_STATE_PROMO, 28, 1, 95, 66, 22, 0x41BDBC26},
        {STORE_STATE_CONFIRMATION, 47, 0, 4, 16, 97, 0xA916DEDA},
        {STORE_STATE_STORE_CAMPAIGN, 17, 2, 60, 25, 39, 0xF1145736},
        {STORE_STATE_GET_CATALOG, 100, 0, 0, 51, 153, 0},
    };
    for (const Case& c : kCases) {
        StoreBackdrop backdrop;
        const std::optional<uint32_t> music = backdrop.Apply(c.state, c.item);
        EXPECT_EQ(music.value_or(0), c.music) << c.state << " " << c.item;
        EXPECT_EQ(backdrop.Colour().target[0], c.blue);
        EXPECT_EQ(backdrop.Colour().target[1], c.green);
        EXPECT_EQ(backdrop.Colour().target[2], c.red);
        for (unsigned k = 0; k < STORE_BACKDROP_MODELS; ++k)
            EXPECT_EQ(backdrop.Weight(k).target, k == c.model ? 1.0f : 0.0f) << c.state << " " << c.item << " " << k;
    }
}

// The critically damped step, written out here from its definition.
void ReferenceStep(float smoothTime, float* current, float target, float* velocity, float seconds) {
    const float omega = 2.0f / smoothTime;
    const float x = omega * seconds;
    const float k = 1.0f / (1.0f + x + 0.5f * x * x + 0.16666667f * x * x * x);
    const float change = *current - target;
    const float temp = (*velocity + omega * change) * seconds;
    *velocity = (*velocity - omega * temp) * k;
    *current = target + (change + temp) * k;
}

TEST(StoreBackdrop, SpringsFadeTheModelInAndDriftTheColour) {
    StoreBackdrop backdrop;
    backdrop.Apply(STORE_STATE_STORE_CAMPAIGN, 14);
    float red = 0, redVelocity = 0, weight = 0, weightVelocity = 0;
    for (int frame = 0; frame < 120; ++frame) {
        const float seconds = frame % 3 ? 1.0f / 60 : 1.0f / 30;
        backdrop.Tick(seconds);
        ReferenceStep(1.0f, &red, 106, &redVelocity, seconds);
        ReferenceStep(0.25f, &weight, 1, &weightVelocity, seconds);
        ASSERT_NEAR(backdrop.Colour().value[2], red, 1e-4f) << frame;
        ASSERT_NEAR(backdrop.Weight(3).value, weight, 1e-6f) << frame;
    }
    EXPECT_GT(backdrop.Weight(3).value, 0.99f);
    EXPECT_EQ(backdrop.ModelAlpha(3), 101u);  // 0.4 × 255, truncated, near full weight
    EXPECT_EQ(backdrop.ModelAlpha(0), 0u);
    EXPECT_EQ(backdrop.ClearColor() >> 24, 0xFFu);
}

TEST(StoreBackdrop, PanelHeight) {
    EXPECT_FLOAT_EQ(*StoreQuadTop(STORE_STATE_STORE_CAMPAIGN, 600), 0.825f);
    EXPECT_FLOAT_EQ(*StoreQuadTop(STORE_STATE_STORE_UPGRADE, 700), 0.85f);
    EXPECT_EQ(*StoreQuadTop(STORE_STATE_CHECKOUT, 600), 1.0f);
    EXPECT_FALSE(StoreQuadTop(STORE_STATE_PROMO, 600));
    EXPECT_FALSE(StoreQuadTop(STORE_STATE_DISPLAY, 600));
    EXPECT_EQ(*StoreQuadTop(STORE_STATE_STORE_CAMPAIGN, 0), 1.0f) << "an empty rectangle divides by nothing";
}

}  // namespace
