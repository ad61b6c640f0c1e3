// The post-processing settings: what the pass chain does to each frame (how
// much bloom, which colour grading, how much motion blur, whether a screen
// distortion runs). Base values come from the map environment and the UI;
// temporary overrides from the game view and cinematic scripts glide
// towards their targets on critically damped springs and are mixed over the
// base by one blend fraction that fades in and out.
//
// One process-wide set, game thread only.
#pragma once

#include <cstdint>

#include "Base/Rtl/SmoothDamp.h"

enum : uint32_t {
    POST_OVERRIDE_BLOOM = 0x1,
    POST_OVERRIDE_DISTORTION = 0x2,
    POST_OVERRIDE_MOTION_BLUR = 0x4,
    POST_OVERRIDE_COLOR = 0x8,
};

enum : uint32_t {
    POST_FEATURE_BLOOM = 0x1,
    POST_FEATURE_BLOOM_HD = 0x2,
    POST_FEATURE_OVERLAY = 0x4,
    POST_FEATURE_MOTION_BLUR = 0x8,
    POST_FEATURE_COLOR = 0x10,
    POST_FEATURE_FXAA = 0x20,
    POST_FEATURE_SSAO = 0x40,
};

// Below this a blend, bloom or blur counts as off.
constexpr float POST_EPSILON = 0.001953125f;  // 2^-9

struct PostProcState {
    SmoothDamp blend;
    float baseBloom;
    uint32_t bloomAddSmooth;
    SmoothDamp bloomOverride;
    float bloom;
    SmoothDamp3 distortionOverride;  // amplitude, frequency, speed
    float distortionTime;
    float baseMotionBlur[2];  // amount, factor
    SmoothDamp2 motionBlurOverride;
    float motionBlur[2];
    float baseColor[2];  // tint amount, saturation
    float baseTint[3];   // R, G, B in 0..1
    SmoothDamp2 colorPairOverride;
    SmoothDamp3 colorOverride;
    float color[2];
    float tint[3];
    uint32_t overrides;
    uint32_t activePasses;
    uint32_t enabledFeatures;
};

// The current settings, for the pass chain.
const PostProcState* PostProcGetState();
// Back to the state of program start, springs included (tests).
void PostProcInitState();

// Colours are ARGB stored as bytes in memory order B, G, R, A; alpha is ignored.
void PostProcSetBloom(float amount, uint32_t additiveSmooth);
void PostProcSetColor(float tintAmount, const uint8_t* color, float saturation);
void PostProcResetSettings();

void PostProcOverrideBloom(float amount);
void PostProcOverrideDistortion(float amplitude, float frequency, float speed);
void PostProcOverrideMotionBlur(float amount, float factor);
void PostProcOverrideColor(float tintAmount, const uint8_t* color, float saturation);

void PostProcBlendIn(float seconds);
// 0 ends every override at the next update; otherwise they fade out.
void PostProcSetBlendTime(float seconds);

// The features the device grants the chain (FXAA and SSAO run whenever
// granted); PostProcEnable (PostProcChain.h) sets them.
void PostProcSetEnabledFeatures(uint32_t features);
void PostProcUpdate(float seconds);
// The distortion amplitude as the chain applies it: the override's value
// times the blend fraction, 0 without a distortion override.
float PostProcGetDistortionAmplitude();
