// Environment presets, their blend and the occlusion arithmetic (see
// SndEnvironment.h).
#include "Engine/Sound/SndEnvironment.h"
#include "Engine/Sound/SndInt.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "Base/Rtl/FileId.h"
#include "Base/Rtl/Log.h"
#include "Engine/Sound/SndUtility.h"

namespace {

// Held in the order the profile lists its sections; the index is the preset number that sources
// name.
std::vector<SndEnvironment> s_presets;
// The last environment applied or blended, against which SndUpdateEnvironment detects a change.
// Its initializer reads no other global, so the order of static initialization between source
// files does not matter.
SndEnvironment s_current = SndDefaultEnvironment();

// Returns raw values: the caller must clamp them before use. The record starts uninitialized, so a
// field added to the struct needs a line here too.
SndEnvironment ReadPreset(HProfile profile, const char16_t section[]) {
    const SndEnvironment d = SndDefaultEnvironment();
    SndEnvironment e;
    auto i = [&](const char16_t* key, int32_t def) { return ProfileGetInt(profile, section, key, def); };
    // The index picks one number from a key that holds a list, as the three pan components do;
    // each component has its own default.
    auto f = [&](const char16_t* key, float def, unsigned index = 0) {
        return ProfileGetFloat(profile, section, key, def, index);
    };
    e.roomEffect = i(u"RoomEffect", d.roomEffect);
    e.roomEffectHF = i(u"RoomEffectHF", d.roomEffectHF);
    e.roomEffectLF = i(u"RoomEffectLF", d.roomEffectLF);
    e.roomRolloffFactor = f(u"RoomRolloffFactor", d.roomRolloffFactor);
    e.decayTime = f(u"DecayTime", d.decayTime);
    e.decayHFRatio = f(u"DecayHFRatio", d.decayHFRatio);
    e.decayLFRatio = f(u"DecayLFRatio", d.decayLFRatio);
    e.reflections = i(u"Reflections", d.reflections);
    e.reflectionsDelay = f(u"ReflectionsDelay", d.reflectionsDelay);
    for (unsigned n = 0; n < 3; ++n)
        e.reflectionsPan[n] = f(u"ReflectionsPan", d.reflectionsPan[n], n);
    e.echoTime = f(u"EchoTime", d.echoTime);
    e.echoDepth = f(u"EchoDepth", d.echoDepth);
    e.modulationTime = f(u"ModulationTime", d.modulationTime);
    e.modulationDepth = f(u"ModulationDepth", d.modulationDepth);
    e.reverb = i(u"Reverb", d.reverb);
    e.reverbDelay = f(u"ReverbDelay", d.reverbDelay);
    for (unsigned n = 0; n < 3; ++n)
        e.reverbPan[n] = f(u"ReverbPan", d.reverbPan[n], n);
    e.environmentDiffusion = f(u"EnvironmentDiffusion", d.environmentDiffusion);
    e.airAbsorptionHF = f(u"AirAbsorptionHF", d.airAbsorptionHF);
    return e;
}

// One source's contribution, not the blended value: dry -10000, preset -1000 and weight 0.5 give
// 4500, which the caller adds to its sum. The difference is taken in 64 bits so that it cannot
// overflow, and the result is cut toward zero.
int32_t BlendInt(int32_t dry, int32_t preset, float weight) {
    return int32_t(weight * float(int64_t(preset) - dry));
}

}  // namespace

// Replaces the held presets even when the profile has no sections, so a false result leaves the
// table empty. The profile stays open; its caller closes it.
bool SndLoadEnvironmentsFromProfile(HProfile profile) {
    s_presets.clear();
    HProfSectionEnum sections = ProfileEnumSections(profile);
    while (const char16_t* section = ProfileEnumNextSection(sections)) {
        // Presets come from a data file: clamped on the way in, every blend
        // term stays within its field's range.
        SndEnvironment preset = ReadPreset(profile, section);
        SndClampEnvironment(&preset);
        s_presets.push_back(preset);
    }
    ProfileEnumClose(sections);
    return !s_presets.empty();
}

// The old presets and the occlusion level are reset before the path is looked at, so a null or
// empty path also unloads what was held.
bool SndLoadEnvironments(const char16_t path[]) {
    s_presets.clear();
    SndFadeOcclusion(1.0f, 0);
    if (!path || !path[0])
        return false;
    HProfile profile = ProfileCreate();
    bool loaded = false;
    if (ProfileAddFile(profile, path)) {
        loaded = SndLoadEnvironmentsFromProfile(profile);
    } else if (const uint32_t fileId = FileIdFromPath(path)) {
        LogWrite(LOG_ERROR, "Sound: Failed to load eax init file %#08x", fileId);
    } else {
        LogWrite(LOG_ERROR, u"Sound: Failed to load eax init file %s", path);
    }
    ProfileClose(profile);
    return loaded;
}

// Clearing keeps the vector's capacity, so the second call asks for the memory back as well.
void SndFreeEnvironments() {
    s_presets.clear();
    s_presets.shrink_to_fit();
}

unsigned SndEnvironmentCount() {
    return unsigned(s_presets.size());
}

// The pointer goes into the preset table and is dead after the next load or free; copy the record
// to keep it.
const SndEnvironment* SndGetEnvironmentPreset(unsigned index) {
    return index < s_presets.size() ? &s_presets[index] : nullptr;
}

// Every field sits at the lower bound used by SndClampEnvironment, including the pans at -1, so
// preset minus dry is never negative for a clamped preset and sources can only raise a field.
SndEnvironment SndDryEnvironment() {
    return SndEnvironment{-10000, -10000, -10000, 0.0f,   0.1f, 0.1f,  0.1f,         -10000, 0.0f, {-1, -1, -1},
                          0.075f, 0.0f,   0.04f,  0.0f,   -10000, 0.0f, {-1, -1, -1}, 0.0f,  -100.0f};
}

SndEnvironment SndBlendEnvironments(const SndEnvSource* sources, unsigned count) {
    const SndEnvironment dry = SndDryEnvironment();
    SndEnvironment e = dry;
    // The limit counts positions, not usable sources: a skipped entry among the first four still
    // takes its place.
    for (unsigned n = 0; n < std::min(count, SND_ENV_MAX_SOURCES); ++n) {
        // A script can announce any number; one without a preset adds nothing.
        if (sources[n].preset < 0 || unsigned(sources[n].preset) >= s_presets.size()) {
            LOG_ONCE(LOG_ERROR, "Sound: environment %d of %u does not exist", sources[n].preset,
                     unsigned(s_presets.size()));
            continue;
        }
        const SndEnvironment& p = s_presets[unsigned(sources[n].preset)];
        // The volume in millibels becomes a linear weight, so 0 mB counts the preset fully and
        // -602 mB about half.
        const float w = SndMbToVolume(SndClampMb(sources[n].userVolumeMb));
        e.roomEffect += BlendInt(dry.roomEffect, p.roomEffect, w);
        e.roomEffectHF += BlendInt(dry.roomEffectHF, p.roomEffectHF, w);
        e.roomEffectLF += BlendInt(dry.roomEffectLF, p.roomEffectLF, w);
        e.roomRolloffFactor += w * (p.roomRolloffFactor - dry.roomRolloffFactor);
        e.decayTime += w * (p.decayTime - dry.decayTime);
        e.decayHFRatio += w * (p.decayHFRatio - dry.decayHFRatio);
        e.decayLFRatio += w * (p.decayLFRatio - dry.decayLFRatio);
        e.reflections += BlendInt(dry.reflections, p.reflections, w);
        e.reflectionsDelay += w * (p.reflectionsDelay - dry.reflectionsDelay);
        for (unsigned k = 0; k < 3; ++k)
            e.reflectionsPan[k] += w * (p.reflectionsPan[k] - dry.reflectionsPan[k]);
        e.echoTime += w * (p.echoTime - dry.echoTime);
        e.echoDepth += w * (p.echoDepth - dry.echoDepth);
        e.modulationTime += w * (p.modulationTime - dry.modulationTime);
        e.modulationDepth += w * (p.modulationDepth - dry.modulationDepth);
        e.reverb += BlendInt(dry.reverb, p.reverb, w);
        e.reverbDelay += w * (p.reverbDelay - dry.reverbDelay);
        for (unsigned k = 0; k < 3; ++k)
            e.reverbPan[k] += w * (p.reverbPan[k] - dry.reverbPan[k]);
        e.environmentDiffusion += w * (p.environmentDiffusion - dry.environmentDiffusion);
        e.airAbsorptionHF += w * (p.airAbsorptionHF - dry.airAbsorptionHF);
    }
    // The weights are not normalized, so loud sources can add up past a range: room effects of
    // -1000 and -3000 at full weight give -10000 + 9000 + 7000 = 6000, which is brought down to 0
    // here.
    SndClampEnvironment(&e);
    return e;
}

// Makes the default current even without a device, which discards the last blend; the next
// SndUpdateEnvironment then compares against this default.
void SndApplyEnvironment(SndDevice* device, bool eax) {
    s_current = SndDefaultEnvironment();
    if (!eax) {
        s_current.roomEffect = -10000;
        s_current.roomEffectHF = 0;
        s_current.roomEffectLF = 0;
    }
    if (device)
        device->SetEnvironment(s_current);
}

// With no presets or no sources the current environment stays as it is rather than falling back to
// dry. The result reports a change of the current record, even if EAX is off and the device was
// not called.
bool SndUpdateEnvironment(SndDevice* device, bool eax, const SndEnvSource* sources, unsigned count) {
    if (s_presets.empty() || !count)
        return false;
    const SndEnvironment blend = SndBlendEnvironments(sources, count);
    // A byte compare works because the record is 23 four-byte fields with no padding. It is exact,
    // so the smallest change in a float counts as a new environment.
    if (memcmp(&blend, &s_current, sizeof(blend)) == 0)
        return false;
    s_current = blend;
    if (eax && device)
        device->SetEnvironment(s_current);
    return true;
}

const SndEnvironment& SndCurrentEnvironment() {
    return s_current;
}

// A blocked sound falls from 0.4 close by to 0.2 at a squared distance of 35942400, and stays at
// 0.2 beyond; half that squared distance gives 0.3.
float SndOcclusionTarget(bool blocked, float distanceSq) {
    if (!blocked)
        return 1.0f;
    return 0.4f - 0.2f * std::clamp(distanceSq / 35942400.0f, 0.0f, 1.0f);
}

// Moves by at most 0.5 per second without overshooting: from 1.0 toward 0.2 in 0.1 s gives 0.95.
// The elapsed time must not be negative, since std::clamp needs its low bound no higher than its
// high one.
float SndOcclusionStep(float current, float target, float elapsedSeconds, bool firstTest) {
    if (firstTest)
        return target;
    const float most = 0.5f * elapsedSeconds;
    return current + std::clamp(target - current, -most, most);
}

// The distance is compared squared: 57600 is 240 x 240, and exactly 240 units is still too near. A
// sound never tested passes the limit of three tests, but not the other conditions.
bool SndOcclusionTestAllowed(bool eax, bool mapLoaded, float distanceSq, int32_t quality, unsigned testsThisFrame,
                             bool neverTested) {
    return mapLoaded && eax && distanceSq > 57600.0f && quality > 2 && (testsThisFrame < 3 || neverTested);
}
