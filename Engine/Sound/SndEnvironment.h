// Environment reverb: numbered reverb presets read from the environment file
// (a profile file, one preset per section), blended by the scripts that
// announce a preset and weighted by their volume; and the occlusion of 3-D
// voices that a line-of-sight test finds blocked, smoothed over time.
#pragma once

#include <cstdint>

#include "Base/Services/Profile.h"
#include "Engine/Sound/SndDevice.h"

constexpr uint32_t SND_ENV_FILE_ID = 175191;
constexpr unsigned SND_ENV_MAX_SOURCES = 4;

// Reads the presets of the file (replacing those held); false when it cannot
// be read or holds no preset. Also resets the global occlusion level.
bool SndLoadEnvironments(const char16_t path[]);
bool SndLoadEnvironmentsFromProfile(HProfile profile);
void SndFreeEnvironments();
unsigned SndEnvironmentCount();
const SndEnvironment* SndGetEnvironmentPreset(unsigned index);

// Every level at its minimum: the base of each blend.
SndEnvironment SndDryEnvironment();

// A sound that announced a preset: the preset number and its user volume.
struct SndEnvSource {
    int32_t preset;
    int32_t userVolumeMb;
};
// dry + the sum over the first four sources of weight x (preset - dry),
// clamped. A source naming a preset that does not exist is left out.
SndEnvironment SndBlendEnvironments(const SndEnvSource* sources, unsigned count);

// The default environment (its room effects silent when EAX is off) is sent
// through the device and becomes the current one.
void SndApplyEnvironment(SndDevice* device, bool eax);
// Blends the sources; when the result differs from the current environment
// it becomes current and, with EAX on, goes to the device. Nothing happens
// without presets or sources. True when the environment changed.
bool SndUpdateEnvironment(SndDevice* device, bool eax, const SndEnvSource* sources, unsigned count);
const SndEnvironment& SndCurrentEnvironment();

// Occlusion: the target of a sound at squared distance d2 from the listening
// point (1 when open), and one frame's move of the current value toward it
// (at most 0.5 a second; a first test jumps there).
float SndOcclusionTarget(bool blocked, float distanceSq);
float SndOcclusionStep(float current, float target, float elapsedSeconds, bool firstTest);
// Whether a line-of-sight test is due: EAX on, a map loaded, farther than
// 240 units, quality above 2, and fewer than 3 tests this frame unless the
// sound was never tested.
bool SndOcclusionTestAllowed(bool eax, bool mapLoaded, float distanceSq, int32_t quality, unsigned testsThisFrame,
                             bool neverTested);
