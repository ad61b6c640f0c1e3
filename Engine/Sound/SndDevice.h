// The sound device interface: every output (OpenAL, mute, null) implements
// the same 33 operations in a fixed slot order, and the sound system holds
// one current device and calls only these. A device owns the platform's
// output and creates device sounds (one per voice or per cached sample),
// plays, positions and streams them, and reports what it offers.
//
// Operations 0, 1, 4, 10, 14, 17, 23 and 32 are also called on the decode
// thread while the game thread calls the others: every device is safe
// against that by itself, without a lock of the sound system.
#pragma once

#include "Base/Rtl/Math.h"
#include "Engine/Sound/SndFormat.h"

#include <cstdint>

// A device sound: an opaque object created by a device and reference-counted
// by it. Each device derives its own; nobody else looks inside.
struct SndDevSound {
protected:
    SndDevSound() = default;
    ~SndDevSound() = default;
};

// Play flags a device reads (the others belong to the sound objects).
constexpr uint32_t SND_DEV_FLAG_LOOPING = 0x10;
constexpr uint32_t SND_DEV_FLAG_PAN = 0x100;
constexpr uint32_t SND_DEV_FLAG_FREQUENCY = 0x200;
constexpr uint32_t SND_DEV_FLAG_3D = 0x400;
constexpr uint32_t SND_DEV_FLAG_RANGE = 0x1000;
constexpr uint32_t SND_DEV_FLAG_TIMED = 0x4000;
constexpr uint32_t SND_DEV_FLAG_STREAMING = 0x40000000;
// A device sound with any of these plays in a loop.
constexpr uint32_t SND_DEV_LOOP_FLAGS = SND_DEV_FLAG_LOOPING | SND_DEV_FLAG_TIMED | SND_DEV_FLAG_STREAMING;

// The first fields of a sound's play information, which Play reads.
struct SndPlayParams {
    uint32_t flags = 0;
    int32_t volume = 0;        // initial or envelope term (mB); not read by devices
    int32_t userVolume = 0;    // the sound's own term (mB); not read by devices
    int32_t deviceVolume = 0;  // final volume, -10000..0 mB
    float pan = 0.0f;          // -1..1
    float frequency = 1.0f;    // ratio 0.2..2 of the format's rate
    float range = 0.0f;        // distance scale of a 3-D sound; 0 = default
    uint32_t duration = 0;     // ms, for timed sounds
    MathVec3 position{};       // of a 3-D sound
};

// The listener's reverb: 23 fields of 32 bits (millibels and seconds).
struct SndEnvironment {
    int32_t roomEffect;
    int32_t roomEffectHF;
    int32_t roomEffectLF;
    float roomRolloffFactor;
    float decayTime;
    float decayHFRatio;
    float decayLFRatio;
    int32_t reflections;
    float reflectionsDelay;
    float reflectionsPan[3];
    float echoTime;
    float echoDepth;
    float modulationTime;
    float modulationDepth;
    int32_t reverb;
    float reverbDelay;
    float reverbPan[3];
    float environmentDiffusion;
    float airAbsorptionHF;
};
static_assert(sizeof(SndEnvironment) == 23 * 4, "the environment record has 23 fields");

// One voice's environment: 12 fields of 32 bits.
struct SndSoundEnvironment {
    int32_t direct;
    int32_t directHF;
    int32_t room;
    int32_t roomHF;
    float roomRolloffFactor;
    int32_t obstruction;
    float occlusionRoomRatio;
    float obstructionLFRatio;
    int32_t occlusion;
    float occlusionLFRatio;
    int32_t exclusion;
    float exclusionLFRatio;
};
static_assert(sizeof(SndSoundEnvironment) == 12 * 4, "the sound environment record has 12 fields");

// The values a missing field takes, and every new sound's environment.
SndEnvironment SndDefaultEnvironment();
SndSoundEnvironment SndDefaultSoundEnvironment();
// Clamp every field into its range (integers as integers); NaN takes the
// field's lower bound.
void SndClampEnvironment(SndEnvironment* env);
void SndClampSoundEnvironment(SndSoundEnvironment* env);

// Speaker codes of GetSpeakerMode.
enum SndSpeakerMode : uint32_t {
    SND_SPEAKER_OTHER = 0,
    SND_SPEAKER_QUAD = 1,
    SND_SPEAKER_SURROUND = 2,
    SND_SPEAKER_5_1 = 3,
    SND_SPEAKER_7_1 = 4,
};

class SndDevice {
public:
    virtual ~SndDevice() = default;

    virtual uint32_t AddRefSound(SndDevSound* sound) = 0;                                            // 0
    virtual SndDevSound* CreateSound(uint32_t flags, const WAVEFORMATEX& format, uint32_t bytes,
                                     const void* data) = 0;                                          // 1
    virtual void Shutdown() = 0;                                                                     // 2
    virtual SndDevSound* DuplicateSound(SndDevSound* sound) = 0;                                     // 3
    virtual bool IsLost() = 0;                                                                       // 4
    virtual uint32_t GetSoundsInUse() = 0;                                                           // 5
    virtual const char* GetDeviceName() = 0;                                                         // 6
    virtual uint32_t GetEaxLevel() = 0;                                                              // 7
    virtual uint32_t Get2dVoices() = 0;                                                              // 8
    virtual uint32_t Get3dVoices() = 0;                                                              // 9
    virtual bool GetPosition(SndDevSound* sound, uint32_t* bytePosition) = 0;                        // 10
    virtual uint32_t GetSpeakerMode() = 0;                                                           // 11
    virtual const char* GetVendorName() = 0;                                                         // 12
    virtual bool Init() = 0;                                                                         // 13
    virtual bool Lock(SndDevSound* sound, uint32_t offset, uint32_t bytes, void** part1, uint32_t* length1,
                      void** part2, uint32_t* length2) = 0;                                          // 14
    virtual void Play(const SndPlayParams& params, const WAVEFORMATEX& format, SndDevSound* sound) = 0;  // 15
    virtual bool IsPlaying(SndDevSound* sound) = 0;                                                  // 16
    virtual void ReleaseSound(SndDevSound* sound) = 0;                                               // 17
    virtual void SetMaxEaxLevel(uint32_t level) = 0;                                                 // 18
    virtual void SetHardwareLimit(uint32_t limit) = 0;                                               // 19
    virtual void SetForceStereo(bool forceStereo) = 0;                                               // 20
    virtual void Set3dFactors(float rolloff, float minDistanceFactor, float maxDistanceFactor,
                              float defaultRange) = 0;                                               // 21
    virtual void ClearLost() = 0;                                                                    // 22
    virtual void EndLoop(SndDevSound* sound) = 0;                                                    // 23
    virtual void Update() = 0;                                                                       // 24
    virtual void SetFrequency(SndDevSound* sound, uint32_t hz) = 0;                                  // 25
    virtual void UpdateListener(const MathVec3& position, const MathVec3& facing) = 0;               // 26
    virtual void SetEnvironment(const SndEnvironment& env) = 0;                                      // 27
    virtual void SetPan(SndDevSound* sound, float pan) = 0;                                          // 28
    virtual void SetSoundPosition(SndDevSound* sound, const MathVec3& position) = 0;                 // 29
    virtual void SetSoundEnvironment(SndDevSound* sound, const SndSoundEnvironment& env) = 0;        // 30
    virtual void SetVolume(SndDevSound* sound, int32_t millibels) = 0;                               // 31
    virtual void Unlock(SndDevSound* sound, void* part1, uint32_t length1, void* part2, uint32_t length2,
                        uint32_t bytesWritten) = 0;                                                  // 32
};

constexpr const char SND_UNKNOWN_DEVICE[] = "Unknown Device";
constexpr const char SND_UNKNOWN_VENDOR[] = "Unknown Vendor";
