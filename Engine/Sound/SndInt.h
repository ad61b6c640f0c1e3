// Inside the sound system: the global state that the front door owns and
// the sound objects read, the sound objects themselves, and the seams where
// the sound cache, the decode thread and the scripts plug in.
#pragma once

#include "Base/Rtl/TList.h"
#include "Base/Rtl/TPriQ.h"
#include "Engine/Sound/Snd.h"
#include "Engine/Sound/SndCategory.h"
#include "Engine/Sound/SndDevice.h"
#include "Engine/Sound/SndUtility.h"

#include <vector>

class CSoundImp;
class CSoundHandle;

// One row of the quality table.
struct SndQualityRow {
    uint32_t maxDecodeTasks;
    uint32_t volumeStepMs;
    uint32_t refreshMode2Ms;
    uint32_t refreshOtherMs;
    uint32_t decodeSteps;
    float moveThresholdSq;
    float turnThreshold;
    uint32_t voiceLimit;
};
extern const SndQualityRow SND_QUALITY_TABLE[5];

// An envelope: keys {value, time ms}, the current key and the time run.
template <class V>
struct SndEnvelope {
    struct Key {
        V value;
        uint32_t time;
    };
    std::vector<Key> keys;
    unsigned index = 0;
    uint32_t elapsed = 0;
    bool active = false;
};
// Advances by ms and returns the value; switches the envelope off once its
// last key is reached.
float SndEnvelopeStep(SndEnvelope<float>* env, uint32_t ms);
int32_t SndEnvelopeStep(SndEnvelope<int32_t>* env, uint32_t ms);

struct SndPlayInfo : SndPlayParams {
    uint32_t categoryKey = 0;
    SndEnvelope<int32_t> volumeEnv;
    SndEnvelope<float> frequencyEnv;
    SndEnvelope<float> panEnv;
};

// What a sound needs of the data it plays (a cache entry): its format and a
// device sound per voice. Counts the sounds bound to it for the unique flag.
class CSndSource {
public:
    virtual ~CSndSource() = default;
    virtual const WAVEFORMATEX& SourceGetFormat() const = 0;
    // A device sound for one more voice, owning one reference; null when the
    // device cannot make one.
    virtual SndDevSound* SourceNewVoice() = 0;
    virtual bool SourceIsStreamed() const { return false; }
    // The voice of one sound: a streamed source hands over the device sound
    // that sound's own stream fills; others make a new voice.
    virtual SndDevSound* SourceVoiceFor(CSoundImp*) { return SourceNewVoice(); }
    // A sound binds to the source when it is created and leaves it when it
    // is destroyed, whether it ever started or not (a source that keeps its
    // waiting sounds must forget them then).
    virtual void SourceAddSound(CSoundImp*) { ++m_soundCount; }
    virtual void SourceRemoveSound(CSoundImp*) { --m_soundCount; }
    // The level filter's level at the playing time (0 without a filter).
    virtual float SourceLevel() { return 0.0f; }
    unsigned m_soundCount = 0;
};

// Where the cache, the decode thread and the scripts plug in. Every hook is
// optional; without a loader, the built-in table of PCM sounds serves.
struct SndHooks {
    // Finds the file and, when its data is ready, calls SndCreateSound and
    // SndStartSound (destroying the sound when it does not start).
    void (*load)(const char16_t name[], CSoundHandle* handle, const SndPlayInfo& info) = nullptr;
    bool (*start)() = nullptr;   // decode thread and cache; false fails SndInit
    void (*stop)() = nullptr;    // before the device shuts down
    void (*update)() = nullptr;  // per frame: reap tasks, advance loads, trim the cache
    // Fades a voice out over ms and releases it (owning the reference given).
    void (*fadeOut)(SndDevSound* voice, int32_t fromMb, uint32_t ms) = nullptr;
    uint32_t (*stat)(uint32_t which) = nullptr;  // statistics 2..4
    // At shut-down, after stop: everything the loader still keeps.
    void (*shutdown)() = nullptr;
};
void SndSetHooks(const SndHooks& hooks);

// Which device object a kind starts; tests install their own devices.
using SndDeviceFactory = SndDevice* (*)(uint32_t kind);
void SndSetDeviceFactory(SndDeviceFactory factory);
unsigned SndValueCount();

class CSoundHandle final : public CHandleObject {
public:
    ~CSoundHandle() override;
    CSoundImp* m_sound = nullptr;
};

struct SndPriorityOrder {
    static bool Before(const TPriQLink& a, const TPriQLink& b) { return a.GetPriority() < b.GetPriority(); }
};

class CSoundImp final : public TPriQLink {
public:
    CSoundImp() = default;
    ~CSoundImp() override;

    TLink<CSoundImp> m_workLink;  // check list or looping-3-D list
    TLink<CSoundImp> m_envLink;   // envelope list
    TLink<CSoundImp> m_scriptLink;  // script schedule
    TLink<CSoundImp> m_envSourceLink;  // sounds whose script announced a reverb preset
    uint32_t m_wakeTime = 0;        // when its script runs next
    CSndSource* m_source = nullptr;
    CSoundHandle* m_handle = nullptr;
    SndPlayInfo m_info;
    float m_distSq = 0.0f;
    SndDevSound* m_voice = nullptr;
    void* m_script = nullptr;  // its script context (HSndScriptContext)
    // Script values set while the script was still loading, by key: the
    // script takes them when it starts.
    std::vector<std::pair<uint32_t, int32_t>> m_pendingScriptValues;
    uint32_t m_startTime = 0;
    uint32_t m_lastEnvTime = 0;
    uint32_t m_lastFilterTime = 0;
    bool m_virtual = false;
    SndCategory* m_category = nullptr;
    SndSoundEnvironment m_env = SndDefaultSoundEnvironment();
    // Occlusion: when the line of sight is tested again, whether it ever was,
    // and the value the occlusion moves toward (linear, 1 = open).
    uint32_t m_retestMs = 0;
    bool m_occlusionTested = false;
    float m_occlusionTarget = 1.0f;

    unsigned GetType() const { return m_info.flags & SND_FLAG_TYPE_MASK; }
    bool HasScript() const { return m_script != nullptr; }
    bool IsStreamed() const { return (m_info.flags & SND_FLAG_STREAMING) != 0; }
};

// The sound objects' side (SndSound.cpp).
CSoundImp* SndCreateSound(CSndSource* source, CSoundHandle* handle, const SndPlayInfo& info);
// Starts a created sound when its data is ready; false: destroy it.
bool SndStartSound(CSoundImp* sound);
void SndDestroySound(CSoundImp* sound);
void SndRemoveFromHeap(CSoundImp* sound);
void SndDestroyAll();
// Destroys every sound but those running scripts (re-initialisation).
void SndDestroyAllButScripts();
// Hands every voice to the fader (with a reference of its own).
void SndFadeOutAll(uint32_t ms);
void SndSelectVoices();
void SndCheckOneSound();
void SndStepEnvelopes();
void SndUpdateTypeVolume(unsigned type);
void SndUpdateAllVolumes();
void SndSoundSetUserVolume(CSoundImp* sound, float volume);
bool SndSoundSetPosition(CSoundImp* sound, const MathVec3& position);
bool SndSoundIsAudible(CSoundImp* sound);
unsigned SndHeapCount();
unsigned SndLoopingCount();
uint32_t SndPlayingCount();
uint32_t SndStreamCount();

// Scripts attached to sounds (SndScriptSchedule.cpp): the sound (no voice,
// no script yet) gets a context of the compiled code, leaves the sound heap
// and runs at once. False when no context could be made.
bool SndAttachScript(CSoundImp* sound, void* code);
// Runs every script whose wake time has come (each frame).
void SndRunScripts();
// Closes the children of every scheduled script and starts it again from
// its first instruction.
void SndResetScripts();
void SndDestroyScriptSounds();
unsigned SndScheduledScriptCount();

// Per-voice environment (SndVoiceEnv.cpp): room levels from the category
// and occlusion from line-of-sight tests against the map, bounded by the
// global occlusion level; device operation 30 follows for a sound with a
// voice. Every frame every voice is refreshed.
void SndComputeSoundEnvironment(CSoundImp* sound);
void SndRefreshVoiceEnvironments();
// The map's side of the occlusion tests; unset, no map is loaded.
struct SndMapHooks {
    bool (*isLoaded)() = nullptr;
    // Whether the segment hits something, and where (fraction of the way).
    bool (*testSight)(const MathVec3& from, const MathVec3& to, float* fraction) = nullptr;
};
void SndSetMapHooks(const SndMapHooks& hooks);
// Fades the global occlusion level (the upper bound of every voice's
// occlusion) to level (0..1) over ms.
void SndFadeOcclusion(float level, uint32_t ms);
// The environment sources: script sounds that signalled a preset.
void SndAddEnvironmentSource(CSoundImp* sound);
void SndUpdateEnvironmentSources();

// The common start of SndPlay and SndPlayAt with full play information;
// scripts start their children through it.
HSound SndStartSoundInfo(const char16_t name[], SndPlayInfo& info);
// Words 3 to 5 of the music block (the values of a script's music start).
void SndSetMusicBlockWords(int32_t w3, int32_t w4, int32_t w5);

// The front door's state that the objects read (SndSystem.cpp).
struct SndState {
    SndDevice* device = nullptr;
    uint32_t kind = SND_DEVICE_DEFAULT;
    int32_t typeVolume[SND_NUM_TYPES] = {-193, -193, -193, -193, -193};
    SndTypeFade typeFade[SND_NUM_TYPES];
    int32_t quality = 2;
    SndQualityRow row = SND_QUALITY_TABLE_ROW2();
    uint32_t voiceBudget = 44;
    int32_t mode3d = 2;
    MathVec3 listenerPos{0, 0, 0};
    MathVec3 listenerFacing{0, 1, 0};
    bool listenerDirty = false;
    SndTypeFade occlusionFade;  // the global occlusion level
    unsigned occlusionTests = 0;  // line-of-sight tests this frame
    bool listenerSet = false;
    uint32_t lastRefresh = 0;
    uint32_t now = 0;
    uint32_t previousStep = 0;
    bool stepped = false;
    uint32_t frameElapsed = 0;
    uint32_t lastTypeStep = 0;
    bool active = true;
    bool playWhileInactive = false;
    float freeVoices = 1.0f;
    bool hardware3d = false;
    bool eax = false;
    bool software3d = false;
    bool forceStereo = false;
    float rolloff = 1.5f;
    float minDistanceFactor = 0.3f;
    float maxDistanceFactor = 40.0f;
    float defaultRange = SND_DEFAULT_RANGE;
    float audibleDistSq = 19200.0f * 19200.0f;
    void* window = nullptr;
    bool running = false;
    SndHooks hooks;

    static SndQualityRow SND_QUALITY_TABLE_ROW2() { return SND_QUALITY_TABLE[2]; }
};
SndState& SndGetState();
// -10000 while quiet for the focus; else the type's, the sound's and its
// category's terms, clamped to -10000..0.
int32_t SndComputeVolume(const CSoundImp* sound);
