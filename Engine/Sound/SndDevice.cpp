// The environment records' defaults and clamps, shared by every device and
// by the environment presets.
#include "Engine/Sound/SndDevice.h"

#include <cmath>

namespace {

// Only comparisons, so even the extreme int32 values land on the nearer bound without overflow; lo
// must not exceed hi.
int32_t ClampInt(int32_t value, int32_t lo, int32_t hi) {
    return value < lo ? lo : value > hi ? hi : value;
}

float ClampFloat(float value, float lo, float hi) {
    // NaN compares false against both bounds, so without this test the line below would return it
    // unchanged.
    if (std::isnan(value))
        return lo;
    return value < lo ? lo : value > hi ? hi : value;
}

}  // namespace

// The values are positional and must stay in the field order of the struct. ReadPreset takes each
// one as the fallback for a key its section lacks.
SndEnvironment SndDefaultEnvironment() {
    return SndEnvironment{-1000, -100, 0,      0.0f,  1.49f, 0.83f, 1.0f,      -2602, 0.007f, {0, 0, 0},
                          0.25f, 0.0f, 0.25f, 0.0f,  200,   0.011f, {1, 0, 0}, 0.0f,  -5.0f};
}

// All levels are 0 mB here, so only the ratios at positions 7, 8, 10 and 12 are nonzero.
SndSoundEnvironment SndDefaultSoundEnvironment() {
    return SndSoundEnvironment{0, 0, 0, 0, 0.0f, 0, 1.5f, 0.25f, 0, 0.25f, 0, 1.0f};
}

// Works in place on a record that must not be null. Each lower bound equals the field's value in
// SndDryEnvironment, so the base of a blend passes through unchanged; change the two together.
void SndClampEnvironment(SndEnvironment* e) {
    e->roomEffect = ClampInt(e->roomEffect, -10000, 0);
    e->roomEffectHF = ClampInt(e->roomEffectHF, -10000, 0);
    e->roomEffectLF = ClampInt(e->roomEffectLF, -10000, 0);
    e->roomRolloffFactor = ClampFloat(e->roomRolloffFactor, 0.0f, 10.0f);
    e->decayTime = ClampFloat(e->decayTime, 0.1f, 20.1f);
    e->decayHFRatio = ClampFloat(e->decayHFRatio, 0.1f, 2.0f);
    e->decayLFRatio = ClampFloat(e->decayLFRatio, 0.1f, 2.0f);
    // Reflections and reverb may rise above 0 mB, to 1000 and 2000, while the three room levels
    // stop at 0.
    e->reflections = ClampInt(e->reflections, -10000, 1000);
    e->reflectionsDelay = ClampFloat(e->reflectionsDelay, 0.0f, 0.3f);
    for (float& v : e->reflectionsPan)
        v = ClampFloat(v, -1.0f, 1.0f);
    e->echoTime = ClampFloat(e->echoTime, 0.075f, 0.25f);
    e->echoDepth = ClampFloat(e->echoDepth, 0.0f, 1.0f);
    e->modulationTime = ClampFloat(e->modulationTime, 0.04f, 4.0f);
    e->modulationDepth = ClampFloat(e->modulationDepth, 0.0f, 1.0f);
    e->reverb = ClampInt(e->reverb, -10000, 2000);
    e->reverbDelay = ClampFloat(e->reverbDelay, 0.0f, 1.0f);
    for (float& v : e->reverbPan)
        v = ClampFloat(v, -1.0f, 1.0f);
    e->environmentDiffusion = ClampFloat(e->environmentDiffusion, 0.0f, 1.0f);
    e->airAbsorptionHF = ClampFloat(e->airAbsorptionHF, -100.0f, 0.0f);
}

// Only direct and room may be raised, up to 1000 mB; their HF terms, obstruction, occlusion and
// exclusion can only attenuate.
void SndClampSoundEnvironment(SndSoundEnvironment* e) {
    e->direct = ClampInt(e->direct, -10000, 1000);
    e->directHF = ClampInt(e->directHF, -10000, 0);
    e->room = ClampInt(e->room, -10000, 1000);
    e->roomHF = ClampInt(e->roomHF, -10000, 0);
    e->roomRolloffFactor = ClampFloat(e->roomRolloffFactor, 0.0f, 10.0f);
    e->obstruction = ClampInt(e->obstruction, -10000, 0);
    e->occlusionRoomRatio = ClampFloat(e->occlusionRoomRatio, 0.0f, 10.0f);
    e->obstructionLFRatio = ClampFloat(e->obstructionLFRatio, 0.0f, 1.0f);
    e->occlusion = ClampInt(e->occlusion, -10000, 0);
    e->occlusionLFRatio = ClampFloat(e->occlusionLFRatio, 0.0f, 1.0f);
    e->exclusion = ClampInt(e->exclusion, -10000, 0);
    e->exclusionLFRatio = ClampFloat(e->exclusionLFRatio, 0.0f, 1.0f);
}
