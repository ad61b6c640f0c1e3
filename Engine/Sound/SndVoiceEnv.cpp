// Each voice's environment: the room levels of its category and its
// occlusion, tested against the map's line of sight a few times a second and
// smoothed, under the global occlusion level that scripts fade; and the list
// of script sounds whose announced reverb presets the listener's environment
// blends.
#include <algorithm>
#include <vector>

#include "Base/Rtl/Rand.h"
#include "Engine/Sound/SndEnvironment.h"
#include "Engine/Sound/SndInt.h"
#include "Engine/Sound/SndScript.h"

namespace {

constexpr float kEarDrop = 120.0f;  // the listening point lies below the listener
// A hit blocks only when its fraction is below this: 0.5 blocks, 0.8 does not.
constexpr float kBlockedFraction = 0.75f;
constexpr uint32_t kRetestMs = 1500;
// Retests fall 1500 to 2000 ms apart, so that sounds started together do not all test in the same
// frame.
constexpr int kRetestSpreadMs = 500;
constexpr unsigned kMaxSources = 4;

SndMapHooks s_map;

// The list is built on first use and links sounds through their own m_envSourceLink, so a sound
// can be in it only once.
TList<CSoundImp>& Sources() {
    static TList<CSoundImp> s_sources{LINK_OFFSET(CSoundImp, m_envSourceLink)};
    return s_sources;
}

float DistSq(const MathVec3& a, const MathVec3& b) {
    const float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
    return dx * dx + dy * dy + dz * dz;
}

}  // namespace

void SndSetMapHooks(const SndMapHooks& hooks) {
    s_map = hooks;
}

void SndComputeSoundEnvironment(CSoundImp* sound) {
    SndState& state = SndGetState();
    SndSoundEnvironment& env = sound->m_env;
    const int32_t effects = sound->m_category ? sound->m_category->GetEffects() : 0;
    env.room = env.roomHF = state.eax ? effects : SND_MB_SILENT;

    const float current = SndMbToVolume(env.occlusion);
    const bool neverTested = !sound->m_occlusionTested;
    // The signed difference keeps the comparison right when the millisecond clock wraps.
    if (neverTested || int32_t(state.now - sound->m_retestMs) >= 0) {
        MathVec3 ear = state.listenerPos;
        ear.z -= kEarDrop;
        const float distanceSq = DistSq(ear, sound->m_info.position);
        const bool mapLoaded = s_map.isLoaded && s_map.testSight && s_map.isLoaded();
        bool blocked = false;
        // When no test is allowed, m_retestMs and m_occlusionTested stay as they were, so the next
        // call asks again instead of waiting out the interval.
        if (SndOcclusionTestAllowed(state.eax, mapLoaded, distanceSq, state.quality, state.occlusionTests,
                                    neverTested)) {
            float fraction = 1.0f;
            blocked = s_map.testSight(ear, sound->m_info.position, &fraction) && fraction < kBlockedFraction;
            sound->m_retestMs = state.now + kRetestMs + uint32_t(RandGetIntRange(0, kRetestSpreadMs));
            sound->m_occlusionTested = true;
            ++state.occlusionTests;
        }
        sound->m_occlusionTarget = SndOcclusionTarget(blocked, distanceSq);
    }
    const float value = SndOcclusionStep(current, sound->m_occlusionTarget, float(state.frameElapsed) / 1000.0f,
                                         neverTested);
    // The lower of the two levels wins. The bounded value is what gets stored, and the next call
    // smooths onward from it.
    env.occlusion = std::min(SndVolumeToMb(value), state.occlusionFade.millibels);
    SndClampSoundEnvironment(&env);
    // A sound without a voice still has its environment kept up to date, ready for when it gets
    // one.
    if (sound->m_voice)
        state.device->SetSoundEnvironment(sound->m_voice, env);
}

// Stepping at once makes a fade of 0 ms take effect within this call. The clamp keeps the level
// inside the range that SndVolumeToMb asserts.
void SndFadeOcclusion(float level, uint32_t ms) {
    SndState& state = SndGetState();
    SndFadeStart(&state.occlusionFade, std::clamp(level, 0.0f, 1.0f), ms, state.now);
    SndFadeStep(&state.occlusionFade, state.now);
}

void SndAddEnvironmentSource(CSoundImp* sound) {
    if (!sound->m_envSourceLink.IsLinked())
        Sources().LinkTail(sound);
}

void SndUpdateEnvironmentSources() {
    SndState& state = SndGetState();
    SndEnvSource sources[kMaxSources];
    unsigned count = 0;
    // Sounds are taken in the order they were added, until kMaxSources places are filled. One
    // without a script is passed over and uses up no place.
    for (CSoundImp* sound = Sources().Head(); sound && count < kMaxSources; sound = sound->m_envSourceLink.Next()) {
        if (!sound->m_script)
            continue;
        sources[count++] = {SndScriptSignalValue(static_cast<HSndScriptContext>(sound->m_script)),
                            sound->m_info.userVolume};
    }
    // Called with a count of 0 as well, so the environment is updated even when no script sound is
    // left.
    SndUpdateEnvironment(state.device, state.eax, sources, count);
}
