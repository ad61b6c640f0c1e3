// Post-processing settings (see PostProcSettings.h).
#include "Engine/Services/PostProc/PostProcSettings.h"

namespace {

// 1/255 rounded to a float, so byte 255 comes out as 1 within rounding and byte 128 as about
// 0.502.
constexpr float kByteToUnit = 0.003921569f;

PostProcState s_post;

// Reads three bytes and never the fourth, so the pointer must not be null; {0, 0, 255, 255} gives
// out = {1, 0, 0}.
void ColorToUnit(const uint8_t* color, float out[3]) {
    // Memory order B, G, R, A.
    out[0] = float(color[2]) * kByteToUnit;
    out[1] = float(color[1]) * kByteToUnit;
    out[2] = float(color[0]) * kByteToUnit;
}

// Puts the base at neutral: no bloom, no motion blur, no tint, full saturation. The override
// springs keep their old values, which does no harm because clearing the bits makes the next
// override call seed its spring again. Smooth times and the enabled features stay as they are.
void ResetBase() {
    s_post.blend.value = 0.0f;
    s_post.blend.target = 0.0f;
    s_post.baseBloom = 0.0f;
    s_post.bloomAddSmooth = 0;
    s_post.overrides = 0;
    s_post.baseMotionBlur[0] = 0.0f;
    s_post.baseMotionBlur[1] = 1.0f;
    s_post.baseColor[0] = 0.0f;
    s_post.baseColor[1] = 1.0f;
    for (float& c : s_post.baseTint)
        c = 1.0f;
}

// Runs the set-up during static initialisation. It stands after s_post because objects in one file
// are initialised in order of definition.
struct PostProcStartup {
    PostProcStartup() { PostProcInitState(); }
} s_startup;

}  // namespace

// Points at the live set, so the contents change with later setter calls and updates.
const PostProcState* PostProcGetState() {
    return &s_post;
}

void PostProcInitState() {
    s_post = PostProcState();
    s_post.blend.smoothTime = 1.0f;
    s_post.bloomOverride.smoothTime = 1.0f;
    s_post.distortionOverride.smoothTime = 1.0f;
    s_post.motionBlurOverride.smoothTime = 1.0f;
    s_post.colorPairOverride.smoothTime = 1.0f;
    s_post.colorOverride.smoothTime = 1.0f;
    // Needed after the zero fill: a base saturation left at 0 would switch the colour pass on.
    ResetBase();
}

void PostProcSetBloom(float amount, uint32_t additiveSmooth) {
    s_post.baseBloom = amount;
    s_post.bloomAddSmooth = additiveSmooth;
}

void PostProcSetColor(float tintAmount, const uint8_t* color, float saturation) {
    s_post.baseColor[0] = tintAmount;
    s_post.baseColor[1] = saturation;
    ColorToUnit(color, s_post.baseTint);
}

void PostProcResetSettings() {
    ResetBase();
}

// Only the first call seeds the spring; later calls move the target, and the glide goes on from
// where it is. Nothing shows until PostProcBlendIn raises the blend target, and an update that
// finds the blend still at rest drops the override again.
void PostProcOverrideBloom(float amount) {
    if (!(s_post.overrides & POST_OVERRIDE_BLOOM)) {
        s_post.bloomOverride.value = s_post.baseBloom;  // glide from the base
        s_post.overrides |= POST_OVERRIDE_BLOOM;
    }
    s_post.bloomOverride.target = amount;
}

void PostProcOverrideDistortion(float amplitude, float frequency, float speed) {
    SmoothDamp3& d = s_post.distortionOverride;
    if (!(s_post.overrides & POST_OVERRIDE_DISTORTION)) {
        // The amplitude fades in; frequency and speed start at once.
        d.value[0] = 0.0f;
        d.value[1] = frequency;
        d.value[2] = speed;
        // A new distortion starts its clock at zero; a changed target during a running one leaves
        // the clock alone.
        s_post.distortionTime = 0.0f;
        s_post.overrides |= POST_OVERRIDE_DISTORTION;
    }
    d.target[0] = amplitude;
    d.target[1] = frequency;
    d.target[2] = speed;
}

// The first call puts value and target at the same place, so only the blend fraction fades the
// effect in; later calls glide on the spring.
void PostProcOverrideMotionBlur(float amount, float factor) {
    SmoothDamp2& m = s_post.motionBlurOverride;
    if (!(s_post.overrides & POST_OVERRIDE_MOTION_BLUR)) {
        m.value[0] = amount;
        m.value[1] = factor;
        s_post.overrides |= POST_OVERRIDE_MOTION_BLUR;
    }
    m.target[0] = amount;
    m.target[1] = factor;
}

void PostProcOverrideColor(float tintAmount, const uint8_t* color, float saturation) {
    float tint[3];
    ColorToUnit(color, tint);
    SmoothDamp2& pair = s_post.colorPairOverride;
    SmoothDamp3& c = s_post.colorOverride;
    if (!(s_post.overrides & POST_OVERRIDE_COLOR)) {
        pair.value[0] = tintAmount;
        pair.value[1] = saturation;
        for (int i = 0; i < 3; ++i)
            c.value[i] = tint[i];
        s_post.overrides |= POST_OVERRIDE_COLOR;
    }
    pair.target[0] = tintAmount;
    pair.target[1] = saturation;
    for (int i = 0; i < 3; ++i)
        c.target[i] = tint[i];
}

// Sets the blend's own smooth time only; the override springs keep theirs. A blend that is partly
// in continues from its present value.
void PostProcBlendIn(float seconds) {
    s_post.blend.smoothTime = seconds;
    s_post.blend.target = 1.0f;
}

void PostProcSetBlendTime(float seconds) {
    if (seconds != 0.0f) {
        s_post.blend.smoothTime = seconds;
        s_post.blend.target = 0.0f;
    } else {
        // Value and target both at zero send the next update into its ending branch without a
        // fade.
        s_post.blend.target = 0.0f;
        s_post.blend.value = 0.0f;
    }
}

void PostProcSetEnabledFeatures(uint32_t features) {
    s_post.enabledFeatures = features;
}

// Works in a fixed order: the blend fraction first, then the override springs, then the mixed
// values, and last the pass bits, which are rebuilt from zero on each update.
void PostProcUpdate(float dt) {
    PostProcState& p = s_post;
    p.activePasses = 0;
    SmoothDampStep(&p.blend, dt);
    // The target is tested too, because a fade-in that has just begun also has a value near zero
    // and must not lose its overrides.
    if (p.blend.value <= POST_EPSILON && p.blend.target <= 0.0f) {
        // The blend is over: every override ends together.
        p.bloom = p.baseBloom;
        p.motionBlur[0] = p.baseMotionBlur[0];
        p.motionBlur[1] = p.baseMotionBlur[1];
        p.color[0] = p.baseColor[0];
        p.color[1] = p.baseColor[1];
        for (int i = 0; i < 3; ++i)
            p.tint[i] = p.baseTint[i];
        p.overrides = 0;
    } else {
        // While a blend is on, the fraction advances twice per update.
        SmoothDampStep(&p.blend, dt);
        float f = p.blend.value;
        if (p.overrides & POST_OVERRIDE_DISTORTION) {
            SmoothDamp3Step(&p.distortionOverride, dt);
            // Adding up speed times dt keeps the phase continuous when the speed changes.
            p.distortionTime += dt * p.distortionOverride.value[2];
        }
        if (p.overrides & POST_OVERRIDE_BLOOM) {
            SmoothDampStep(&p.bloomOverride, dt);
            // With base 0.25, spring value 2.0 and f = 0.5 the result is 0.25 + 1.75 * 0.5 =
            // 1.125.
            p.bloom = p.baseBloom + (p.bloomOverride.value - p.baseBloom) * f;
        } else {
            p.bloom = p.baseBloom;
        }
        // Starts again from the base each time, since the override's share is added on top and
        // would otherwise pile up.
        for (int i = 0; i < 2; ++i)
            p.motionBlur[i] = p.baseMotionBlur[i];
        if (p.overrides & POST_OVERRIDE_MOTION_BLUR) {
            SmoothDamp2Step(&p.motionBlurOverride, dt);
            for (int i = 0; i < 2; ++i)
                p.motionBlur[i] += (p.motionBlurOverride.value[i] - p.baseMotionBlur[i]) * f;
        }
        if (p.overrides & POST_OVERRIDE_COLOR) {
            SmoothDamp2Step(&p.colorPairOverride, dt);
            SmoothDamp3Step(&p.colorOverride, dt);
            for (int i = 0; i < 2; ++i)
                p.color[i] = p.baseColor[i] + (p.colorPairOverride.value[i] - p.baseColor[i]) * f;
            // Each update moves the colour by the fraction f of the remaining distance.
            for (int i = 0; i < 3; ++i)
                p.tint[i] += (p.colorOverride.value[i] - p.tint[i]) * f;
        } else {
            for (int i = 0; i < 2; ++i)
                p.color[i] = p.baseColor[i];
            for (int i = 0; i < 3; ++i)
                p.tint[i] = p.baseTint[i];
        }
    }
    // The HD bit passes through only while bloom itself is on.
    if (p.bloom > POST_EPSILON) {
        p.activePasses |= POST_FEATURE_BLOOM;
        p.activePasses |= p.enabledFeatures & POST_FEATURE_BLOOM_HD;
    }
    if (p.motionBlur[0] > POST_EPSILON)
        p.activePasses |= POST_FEATURE_MOTION_BLUR;
    // Saturation from 0.98 upwards counts as ungraded unless there is some tint.
    if (p.color[0] > POST_EPSILON || p.color[1] < 0.98f)
        p.activePasses |= POST_FEATURE_COLOR;
    p.activePasses |= p.enabledFeatures & (POST_FEATURE_FXAA | POST_FEATURE_SSAO);
}

// Once the overrides have ended the spring still holds its last amplitude, so the bit decides, not
// the value.
float PostProcGetDistortionAmplitude() {
    if (!(s_post.overrides & POST_OVERRIDE_DISTORTION))
        return 0.0f;
    return s_post.distortionOverride.value[0] * s_post.blend.value;
}
