// The sound system: the one door to sound. It chooses and starts the output
// device, plays, positions and stops sounds, chooses which sounds hold
// device voices, applies the volumes, the focus and the quality level, and
// re-initialises on a changed setting. All functions run on the game thread.
#pragma once

#include "Base/Rtl/Handle.h"
#include "Base/Rtl/Math.h"

#include <cstdint>

HANDLE_DECLARE(HSound);

constexpr unsigned SND_NUM_TYPES = 5;
enum SndType : uint32_t {
    SND_TYPE_BACKGROUND = 0,
    SND_TYPE_EFFECTS = 1,
    SND_TYPE_INTERFACE = 2,
    SND_TYPE_MUSIC = 3,
    SND_TYPE_DIALOGUE = 4,
};

// Play flags; the low four bits hold the sound type.
constexpr uint32_t SND_FLAG_TYPE_MASK = 0x0000000f;
constexpr uint32_t SND_FLAG_LOOPING = 0x10;
constexpr uint32_t SND_FLAG_UNIQUE = 0x20;
constexpr uint32_t SND_FLAG_NO_HANDLE = 0x40;
constexpr uint32_t SND_FLAG_VOLUME = 0x80;
constexpr uint32_t SND_FLAG_PAN = 0x100;
constexpr uint32_t SND_FLAG_FREQUENCY = 0x200;
constexpr uint32_t SND_FLAG_3D = 0x400;
constexpr uint32_t SND_FLAG_MOVING = 0x800;
constexpr uint32_t SND_FLAG_RANGE = 0x1000;
constexpr uint32_t SND_FLAG_IMPORTANT = 0x2000;
constexpr uint32_t SND_FLAG_TIMED = 0x4000;
constexpr uint32_t SND_FLAG_FILTER = 0x10000;
constexpr uint32_t SND_FLAG_CATEGORY = 0x40000;
constexpr uint32_t SND_FLAG_VOLUME_ENV = 0x80000;
constexpr uint32_t SND_FLAG_FREQUENCY_ENV = 0x100000;
constexpr uint32_t SND_FLAG_PAN_ENV = 0x200000;
constexpr uint32_t SND_FLAG_NO_PLUGIN = 0x10000000;
constexpr uint32_t SND_FLAG_COUNTED = 0x20000000;
constexpr uint32_t SND_FLAG_STREAMING = 0x40000000;
constexpr uint32_t SND_FLAG_NO_HANDLE_INTERNAL = 0x80000000;

// Device kinds: which device SndInit starts.
enum SndDeviceKind : uint32_t {
    SND_DEVICE_DEFAULT = 0,
    SND_DEVICE_FMOD = 1,
    SND_DEVICE_DSOUND = 2,
    SND_DEVICE_MUTE = 3,
    SND_DEVICE_NONE = 4,
    SND_DEVICE_OPENAL = 5,
};

// Keys of the global value table.
constexpr uint32_t SND_KEY_MUSIC_STATE = 0x4dd95b92;
constexpr uint32_t SND_KEY_MUSIC_FLAGS = 0x9735747c;
constexpr uint32_t SND_KEY_MUSIC_CONTEXT = 0x9f0460ba;
constexpr uint32_t SND_KEY_START = 0x30001f5e;
constexpr uint32_t SND_KEY_ASIO = 0x30027bea;
constexpr uint32_t SND_KEY_WINMM = 0x30311cd0;
constexpr uint32_t SND_KEY_FASTBUF = 0x636fff0f;

constexpr float SND_DEFAULT_RANGE = 480.0f;

void SndInit(uint32_t seed);
void SndShutdown();
void SndUpdate();
void SndStopAll(uint32_t fadeMs);

// Starts a sound by path or file-id path. A sound started with
// SND_FLAG_NO_HANDLE returns a null handle; otherwise the handle is valid
// even when nothing could start (SndIsPlaying then says false). The caller
// gives the handle back with SndClose, SndStop or SndDetach.
HSound SndPlay(const char16_t name[], uint32_t flags);
HSound SndPlayAt(const char16_t name[], uint32_t flags, const MathVec3& position, float range);
// Closes the handle: a looping or scripted sound ends with it, a one-shot
// plays on to its end.
void SndClose(HSound sound);
// Ends the sound (fading its voice out over fadeMs when a fader is present)
// and closes the handle.
void SndStop(HSound sound, uint32_t fadeMs);
// Unbinds the handle from its sound, which plays on, and closes the handle.
void SndDetach(HSound sound);
bool SndIsPlaying(HSound sound);
float SndGetLevel(HSound sound);
void SndSetVolume(HSound sound, float volume);
bool SndSetPosition(HSound sound, const MathVec3& position);
// Sets a value of the sound's script (the script's local of that key). A
// sound whose file is still loading keeps the value for its script's start;
// a sound that turns out not to be a script ignores it.
void SndSetScriptValue(HSound sound, uint32_t key, int32_t value);

void SndSetListener(const MathVec3& position, const MathVec3& facing);
void SndSet3dFactors(float rolloff, float minDistanceFactor, float maxDistanceFactor, float defaultRange);

int32_t SndSetValue(uint32_t key, int32_t value);
int32_t SndGetValue(uint32_t key);
int32_t SndGetMusicState();
void SndSetMusicState(int32_t state, int32_t flags);
void SndSetMusicContext(int32_t value);
const int32_t* SndGetMusicBlock();  // 6 words

using SndCallback = void (*)(uintptr_t userValue);
void SndRegisterCallback(SndCallback function, uint32_t key, uintptr_t userValue);
void SndUnregisterCallback(uint32_t key);
void SndInvokeCallback(uint32_t key);

void SndSetTypeVolume(unsigned type, float volume);
float SndGetTypeVolume(unsigned type);
void SndFadeType(unsigned type, float scale, uint32_t ms);
void SndSetMasterVolume(float volume);
void SndSetActive(bool active);
void SndSetQuality(int32_t level);
void SndSetDeviceKind(uint32_t kind);
void SndSetWindow(void* window);
void SndSetHardware3d(bool on);
void SndSetSoftware3d(bool on);
void SndSetEax(bool on);
void SndSetForceStereo(bool on);
void SndSetPlayWhileInactive(bool on);
void SndResetDefaults();

uint32_t SndGetDeviceKind();
bool SndGetEax();
bool SndGetHardware3d();
bool SndGetSoftware3d();
bool SndGetForceStereo();
bool SndGetPlayWhileInactive();
int32_t SndGetQuality();
int32_t SndGet3dMode();
void* SndGetWindow();
uint32_t SndGetSpeakerMode();
bool SndIsOff();
uint32_t SndGetStat(uint32_t which);
uint32_t SndGetVoiceBudget();
// The name of the running device ("Unknown Device" when off or unknown).
const char* SndGetDeviceName();
