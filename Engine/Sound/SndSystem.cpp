// The sound system's front door: start, re-initialisation and shut-down,
// the per-frame step, the listener, the volumes and the global settings.
#include "Base/Rtl/Assert.h"
#include "Base/Rtl/Log.h"
#include "Base/Rtl/Rand.h"
#include "Engine/Sound/MuteDev.h"
#include "Engine/Sound/OpenAL/OpenALDev.h"
#include "Engine/Sound/SndClock.h"
#include "Engine/Sound/SndEnvironment.h"
#include "Engine/Sound/SndInt.h"
#include "Engine/Sound/SndPcm.h"
#include "Engine/Sound/SndScript.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

// Owns the global sound state and drives the system from start to shut-down. SndInit picks and
// opens a device, SndUpdate runs the frame in a fixed order (ended sounds, scripts, listener and
// voice selection, envelopes, volumes, device), and SndShutdown falls back to the null device, so
// later calls still have one to talk to. Play calls pass through SndStartSoundInfo, which makes
// the handle and hands loading to a hook or to SndPcmLoad. Settings are stored at once, and those
// that need a new device go through Reinitialise.
const SndQualityRow SND_QUALITY_TABLE[5] = {
    {6, 80, 200, 100, 4, 1296.0f, 0.9703f, 28},  {8, 60, 150, 50, 6, 900.0f, 0.97437f, 36},
    {10, 40, 100, 0, 8, 576.0f, 0.97815f, 44},   {12, 30, 50, 0, 10, 324.0f, 0.98163f, 60},
    {14, 20, 25, 0, 12, 144.0f, 0.98481f, 92},
};

namespace {

// Cap on frameElapsed: a stall of 900 ms counts as 200 when the share of free voices is smoothed.
// Fades and envelopes go by the clock instead.
constexpr uint32_t SND_MAX_FRAME_MS = 200;
constexpr uint32_t SND_PLAY_NOT_ALLOWED = 0xf0001f80;
constexpr uint32_t SND_PLAY_AT_NOT_ALLOWED = 0xf0000380;

struct CallbackEntry {
    SndCallback function;
    uintptr_t userValue;
};

// SndShutdown clears values and callbacks, while the settings in state, the music block and the
// factory outlive it. Words 1 and 2 of the music block mirror the music state and context; word 0
// stays 1.
struct Globals {
    SndState state;
    std::unordered_map<uint32_t, int32_t> values;
    std::unordered_map<uint32_t, CallbackEntry> callbacks;
    int32_t musicBlock[6] = {1, 0, 0, 0, 0, 0};
    uint32_t scriptSeed = 0;
    SndDeviceFactory factory = nullptr;
};

Globals& G() {
    // Built on first use, so a call from another static initialiser finds it ready.
    static Globals s_globals;
    return s_globals;
}

// A volume setting into 0..1; NaN counts as silence.
float UnitVolume(float volume) {
    // The NaN test is needed because std::clamp hands a NaN back unchanged.
    return std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
}

SndDevice* CurrentDevice() {
    SndState& state = G().state;
    if (!state.device)
        state.device = SndNullDevice();
    return state.device;
}

// The key must match the one SndStartSoundInfo creates the handle with, as the result is cast
// without a further check. Callers test the result for null.
CSoundHandle* HandleObject(HSound sound) {
    return static_cast<CSoundHandle*>(HandleLookup(HandleRecOf(sound), HandleKey("asnd")));
}

// The device a kind starts. DirectSound and FMOD exist only on other
// systems: their kinds run on OpenAL.
SndDevice* DeviceForKind(uint32_t kind) {
    // A factory that has been set decides for every kind, mute and none included.
    if (G().factory)
        return G().factory(kind);
    switch (kind) {
        case SND_DEVICE_MUTE:
            return SndMuteDevice();
        case SND_DEVICE_NONE:
            return SndNullDevice();
        default:
            return SndOpenALDevice();
    }
}

// Needs mode3d and row to be set already. Mode 0 takes the smaller of the device's 3-D voices and
// the quality limit, so 32 voices against a limit of 60 give 32. Mode 1 uses the limit of the
// lowest quality, mode 2 that of the current one.
void ComputeVoiceBudget() {
    SndState& state = G().state;
    switch (state.mode3d) {
        case 0:
            state.voiceBudget = std::min(state.device->Get3dVoices(), state.row.voiceLimit);
            break;
        case 1:
            state.voiceBudget = SND_QUALITY_TABLE[0].voiceLimit;
            break;
        default:
            state.voiceBudget = state.row.voiceLimit;
            break;
    }
}

void Compute3dMode() {
    SndState& state = G().state;
    if (state.hardware3d) {
        SndDevice* device = CurrentDevice();
        // Mode 0 needs 28 voices of both sorts: a device with 64 2-D and 16 3-D voices gets mode
        // 1.
        state.mode3d = device->Get2dVoices() >= 28 && device->Get3dVoices() >= 28 ? 0 : 1;
    } else {
        state.mode3d = 2;
        state.eax = state.kind == SND_DEVICE_OPENAL;
    }
}

// Start steps shared by the start and the re-initialisation: the device,
// the decode side, the voice budget and the 3-D factors. A device that does
// not open is told by the caller when deviceFailed is null.
bool StartDevice(const char deviceFailed[], const char decodeFailed[]) {
    // Stereo is set before Init so that the device opens with it.
    SndState& state = G().state;
    state.device->SetForceStereo(state.forceStereo);
    if (!state.device->Init()) {
        if (deviceFailed)
            LogWrite(LOG_ERROR, deviceFailed);
        return false;
    }
    // Set between the two steps that can fail. After a false result, running tells which one it
    // was: still false means the device did not open, true means it is open and has to be shut
    // down.
    state.running = true;
    if (state.hooks.start && !state.hooks.start()) {
        LogWrite(LOG_ERROR, decodeFailed);
        return false;
    }
    return true;
}

// Runs once the device is open, at the start and after a re-initialisation. It puts the listener
// at the origin facing along +Y and marks it dirty for the first pass.
void StartFactors() {
    SndState& state = G().state;
    ComputeVoiceBudget();
    SndSet3dFactors(1.5f, 0.3f, 40.0f, SND_DEFAULT_RANGE);
    state.listenerPos = {0, 0, 0};
    state.listenerFacing = {0, 1, 0};
    state.listenerDirty = true;
    SndApplyEnvironment(state.device, state.eax);
}

void Reinitialise() {
    SndState& state = G().state;
    if (!state.running)
        return;
    // Scripts survive the new device: they start again from the top.
    SndResetScripts();
    // The sounds must go while the old device is still current, because their voices are released
    // to it.
    SndDestroyAllButScripts();
    state.device->ClearLost();
    if (state.hooks.stop)
        state.hooks.stop();
    SndPcmDropVoices();
    state.device->Shutdown();
    // Cleared before StartDevice, so that a failed open is not taken for a running device.
    state.running = false;
    state.device = DeviceForKind(state.kind == SND_DEVICE_MUTE ? SND_DEVICE_MUTE : SND_DEVICE_OPENAL);
    if (!StartDevice("Sound failed to re-initialize", "Sound decode thread failed to re-initialize")) {
        // No second attempt: a failure here ends in a full shut-down and the null device.
        SndShutdown();
        return;
    }
    StartFactors();
}

}  // namespace

// The device is filled in if missing, which is why callers use it without a null test.
SndState& SndGetState() {
    SndState& state = G().state;
    if (!state.device)
        state.device = SndNullDevice();
    return state;
}

void SndSetHooks(const SndHooks& hooks) {
    G().state.hooks = hooks;
}

// Takes effect the next time a device is chosen; a running one stays. Null brings back the
// built-in devices.
void SndSetDeviceFactory(SndDeviceFactory factory) {
    G().factory = factory;
}

int32_t SndComputeVolume(const CSoundImp* sound) {
    const SndState& state = G().state;
    // While the program is inactive the sounds fall silent but are not stopped; their own volumes
    // stay stored and count again later.
    if (!state.active && !state.playWhileInactive)
        return SND_MB_SILENT;
    const unsigned type = sound->GetType() < SND_NUM_TYPES ? sound->GetType() : 0;
    // Volumes are in millibels, so levels that would multiply are added: a type volume of -600, a
    // sound volume of -300 and a category volume of -100 make -1000. The 64-bit sum cannot
    // overflow before it is clamped.
    int64_t sum = int64_t(state.typeFade[type].millibels) + state.typeVolume[type] + sound->m_info.volume +
                  sound->m_info.userVolume;
    if ((sound->m_info.flags & SND_FLAG_CATEGORY) && sound->m_category)
        sum += sound->m_category->GetVolume();
    return SndClampMb(sum);
}

void SndInit(uint32_t seed) {
    Globals& g = G();
    SndState& state = g.state;
    if (state.running)
        SndShutdown();
    state.now = SndClockGetMs();
    // Makes the first SndUpdate count no elapsed time, as there is no previous step to measure
    // from.
    state.stepped = false;
    state.lastTypeStep = state.now;
    state.lastRefresh = state.now;
    // Comes after the shut-down above, which clears all values.
    SndSetValue(SND_KEY_START, 0);
    g.scriptSeed = seed ? seed : RandGetU32();
    // The fades reach full volume at once, so the first sounds start right.
    for (SndTypeFade& fade : state.typeFade) {
        SndFadeStart(&fade, 1.0f, 0, state.now);
        SndFadeStep(&fade, state.now);
    }
    SndFadeStart(&state.occlusionFade, 1.0f, 0, state.now);
    SndFadeStep(&state.occlusionFade, state.now);

    // running stays false, so SndUpdate does nothing and play calls return handles that carry no
    // sound.
    if (state.kind == SND_DEVICE_NONE) {
        state.device = SndNullDevice();
        LogWrite(LOG_DEBUG, "Sound: no sound device (nosound)");
        return;
    }
    if (state.kind == SND_DEVICE_DSOUND || state.kind == SND_DEVICE_FMOD)
        LogWrite(LOG_DEBUG, "Sound: the %s device does not exist on this system; OpenAL is used",
                 state.kind == SND_DEVICE_DSOUND ? "DirectSound" : "FMOD");
    state.device = DeviceForKind(state.kind);
    if (!StartDevice(nullptr, "Sound decode thread failed to init")) {
        // Read before SndShutdown, which clears running and with it the difference between the two
        // failures.
        const bool noDevice = !state.running;
        SndShutdown();
        // A machine without a sound card (or whose sound server is not
        // running) is no fault of the program: one line says so.
        if (noDevice)
            LogWrite(LOG_DEBUG, "Sound failed to init: no sound device could be opened; running without sound");
        else
            LogWrite(LOG_ERROR, "Sound: no usable sound device; running without sound");
        return;
    }
    // Reads the voice counts of the device just opened, and must run before StartFactors, which
    // bases the voice budget on the mode.
    Compute3dMode();
    StartFactors();
    SndDevice* device = state.device;
    LogWrite(LOG_DEBUG, "Sound: device \"%.24s\" vendor \"%.16s\" (EAX level %u, %u 2-D and %u 3-D voices)",
             device->GetDeviceName(), device->GetVendorName(), device->GetEaxLevel(), device->Get2dVoices(),
             device->Get3dVoices());
    // Through SndSetValue the first and third of these also reset their words in the music block.
    SndSetValue(SND_KEY_MUSIC_STATE, 0);
    SndSetValue(SND_KEY_MUSIC_FLAGS, 0);
    SndSetValue(SND_KEY_MUSIC_CONTEXT, 0);
}

// May be called when nothing is running; the device is shut down just if it had been opened.
void SndShutdown() {
    Globals& g = G();
    SndState& state = g.state;
    g.values.clear();
    // Callbacks go first, so none is found any more while the sounds are being destroyed.
    g.callbacks.clear();
    // Before the device shuts down, since voices are released to it, and before SndFreeCategories,
    // since destroying a counted sound still calls its category.
    SndDestroyAll();
    SndDevice* device = CurrentDevice();
    device->ClearLost();
    if (state.hooks.stop)
        state.hooks.stop();
    if (state.hooks.shutdown)
        state.hooks.shutdown();
    SndPcmDropVoices();
    if (state.running)
        device->Shutdown();
    state.running = false;
    SndFreeCategories();
    state.device = SndNullDevice();
}

void SndUpdate() {
    SndState& state = G().state;
    if (!state.running)
        return;
    state.now = SndClockGetMs();
    // Unsigned, so a wrap of the millisecond clock still gives the right difference.
    const uint32_t elapsed = state.stepped ? state.now - state.previousStep : 0;
    state.frameElapsed = std::min(elapsed, SND_MAX_FRAME_MS);
    state.stepped = true;

    SndCheckOneSound();
    if (state.hooks.update)
        state.hooks.update();
    SndRunScripts();

    const uint32_t sinceRefresh = state.now - state.lastRefresh;
    // In mode 2 at quality 0 or 1, a refresh asked for by a moving or newly started sound is
    // dropped until the interval is over. At higher quality, and in the other modes, such a
    // request stands and the interval just adds one when nothing else has.
    if (state.mode3d == 2) {
        if (sinceRefresh >= state.row.refreshMode2Ms)
            state.listenerDirty = true;
        else if (state.quality <= 1)
            state.listenerDirty = false;
    } else if (sinceRefresh >= state.row.refreshOtherMs) {
        state.listenerDirty = true;
    }
    // A pass also needs a SndSetListener call since the last one. Without it the dirty flag stays
    // set and the pass waits.
    if (state.listenerDirty && state.listenerSet) {
        state.device->UpdateListener(state.listenerPos, state.listenerFacing);
        SndUpdateEnvironmentSources();
        // After the listener position has been settled, because voices are chosen by distance to
        // it.
        SndSelectVoices();
        state.listenerDirty = false;
        state.listenerSet = false;
        state.lastRefresh = state.now;
    }

    SndStepEnvelopes();
    SndRefreshVoiceEnvironments();

    // Type fades move in steps of volumeStepMs, because each step walks the sounds to send new
    // volumes.
    if (state.now - state.lastTypeStep >= state.row.volumeStepMs) {
        state.lastTypeStep = state.now;
        for (unsigned type = 0; type < SND_NUM_TYPES; ++type) {
            if (!state.typeFade[type].fading)
                continue;
            SndFadeStep(&state.typeFade[type], state.now);
            SndUpdateTypeVolume(type);
        }
    }

    const uint32_t playing = SndPlayingCount() - SndStreamCount();
    // A budget of 0 counts as fully used, which also avoids a division by zero.
    const float used = state.voiceBudget ? float(playing) / float(state.voiceBudget) : 1.0f;
    const float free = 1.0f - std::clamp(used, 0.0f, 1.0f);
    float& fraction = state.freeVoices;
    const float seconds = float(state.frameElapsed) / 1000.0f;
    // The smoothed share ignores differences up to 0.1, then rises by at most 0.03 a second and
    // falls by at most 0.5. In a 100 ms frame, going from 0.9 towards 0.2 takes off 0.05, while
    // going from 0.5 towards 0.9 adds 0.003. Category limits thus tighten quickly and relax
    // slowly.
    if (free > fraction + 0.1f)
        fraction += std::min(free - fraction, 0.03f) * seconds;
    else if (free < fraction - 0.1f)
        fraction -= std::min(fraction - free, 0.5f) * seconds;
    fraction = std::clamp(fraction, 0.0f, 1.0f);
    SndUpdateCategoryLimits(fraction);

    state.device->Update();
    // After the shut-down the null device is current and running is false, so the rest of the step
    // is skipped.
    if (state.device->IsLost()) {
        LogWrite(LOG_ERROR, "A serious sound error occurred, turning off sound.");
        SndShutdown();
        return;
    }
    state.previousStep = state.now;
}

void SndStopAll(uint32_t fadeMs) {
    SndState& state = G().state;
    // The fade must be set up first, while the sounds still hold their voices. Without a fadeOut
    // hook the sounds are cut at once.
    if (fadeMs && state.hooks.fadeOut)
        SndFadeOutAll(fadeMs);
    SndDestroyAll();
}

// Changes the caller's info. The result is null just when no handle was asked for; with the sound
// off, the caller still gets a handle, which reports that nothing is playing.
HSound SndStartSoundInfo(const char16_t name[], SndPlayInfo& info) {
    SndState& state = G().state;
    ASSERTMSG(name, "filename");
    HSound result = nullptr;
    CSoundHandle* handle = nullptr;
    if (info.flags & SND_FLAG_NO_HANDLE) {
        // Without a handle the caller would have no means to stop a looping sound.
        ASSERTMSG((info.flags & SND_FLAG_LOOPING) == 0, "(info.flags & SND_FLAG_LOOPING) == 0");
        info.flags |= SND_FLAG_NO_HANDLE_INTERNAL;
    } else {
        handle = new CSoundHandle;
        result = HandleFromRec<HSound>(HandleCreate(handle, "HSound", HandleKey("asnd")));
    }
    if (!state.running || state.device == SndNullDevice())
        return result;
    // A range of 0 means no range of its own, so the default range applies.
    if ((info.flags & SND_FLAG_RANGE) && info.range == 0.0f)
        info.flags &= ~SND_FLAG_RANGE;
    // An explicit pan wins over a position in space; a sound with both is played as a plain one.
    if ((info.flags & SND_FLAG_PAN) && (info.flags & SND_FLAG_3D))
        info.flags &= ~SND_FLAG_3D;
    if (state.hooks.load)
        state.hooks.load(name, handle, info);
    else
        SndPcmLoad(name, handle, info);
    return result;
}

HSound SndPlay(const char16_t name[], uint32_t flags) {
    ASSERTMSG(!(flags & SND_PLAY_NOT_ALLOWED), "! (flags & NOT_ALLOWED)");
    SndPlayInfo info;
    info.flags = flags;
    return SndStartSoundInfo(name, info);
}

HSound SndPlayAt(const char16_t name[], uint32_t flags, const MathVec3& position, float range) {
    ASSERTMSG(!(flags & SND_PLAY_AT_NOT_ALLOWED), "! (flags & NOT_ALLOWED)");
    SndPlayInfo info;
    info.flags = flags | SND_FLAG_3D | SND_FLAG_RANGE;
    info.position = position;
    info.range = range;
    return SndStartSoundInfo(name, info);
}

// Null is accepted. When the handle object is destroyed, its destructor ends a looping or scripted
// sound and lets a plain one-shot play on.
void SndClose(HSound sound) {
    if (sound)
        HandleClose(HandleRecOf(sound));
}

// Stops the sound and closes the handle as well, even if the sound had already ended, so the
// handle must not be used afterwards.
void SndStop(HSound sound, uint32_t fadeMs) {
    CSoundHandle* handle = HandleObject(sound);
    if (handle && handle->m_sound) {
        CSoundImp* imp = handle->m_sound;
        SndState& state = G().state;
        if (imp->m_script)
            SndStopScript(static_cast<HSndScriptContext>(imp->m_script), fadeMs);
        if (fadeMs && imp->m_voice && state.hooks.fadeOut) {
            // The sound is destroyed a few lines below; the extra reference lets the voice outlive
            // it for the fade.
            state.device->AddRefSound(imp->m_voice);
            state.hooks.fadeOut(imp->m_voice, imp->m_info.deviceVolume, fadeMs);
        }
        SndDestroySound(imp);
    }
    SndClose(sound);
}

void SndDetach(HSound sound) {
    CSoundHandle* handle = HandleObject(sound);
    if (handle && handle->m_sound) {
        // Both directions are cut before the close, so the handle's destructor finds no sound and
        // even a looping one goes on.
        handle->m_sound->m_handle = nullptr;
        handle->m_sound = nullptr;
    }
    SndClose(sound);
}

// True as long as the sound object exists, so also for a virtual sound that is silent at the
// moment.
bool SndIsPlaying(HSound sound) {
    CSoundHandle* handle = HandleObject(sound);
    return handle && handle->m_sound;
}

float SndGetLevel(HSound sound) {
    CSoundHandle* handle = HandleObject(sound);
    if (!handle || !handle->m_sound)
        return 0.0f;
    if (handle->m_sound->m_script)
        return SndScriptGetLevel(static_cast<HSndScriptContext>(handle->m_sound->m_script));
    return handle->m_sound->m_source ? handle->m_sound->m_source->SourceLevel() : 0.0f;
}

void SndSetVolume(HSound sound, float volume) {
    ASSERTMSG(volume >= SND_MIN_VOLUME, "volume >= SND_MIN_VOLUME");
    ASSERTMSG(volume <= SND_MAX_VOLUME, "volume <= SND_MAX_VOLUME");
    CSoundHandle* handle = HandleObject(sound);
    if (handle && handle->m_sound) {
        // Set on the sound itself and, for a scripted sound, passed on to its script as well.
        SndSoundSetUserVolume(handle->m_sound, volume);
        if (handle->m_sound->m_script)
            SndScriptSetVolume(static_cast<HSndScriptContext>(handle->m_sound->m_script), volume);
    }
}

// False means there is no sound behind the handle. For a sound without the moving flag the
// position is ignored and the result is still true.
bool SndSetPosition(HSound sound, const MathVec3& position) {
    CSoundHandle* handle = HandleObject(sound);
    if (!handle || !handle->m_sound)
        return false;
    if (handle->m_sound->m_script && (handle->m_sound->m_info.flags & SND_FLAG_MOVING))
        SndScriptSetPosition(static_cast<HSndScriptContext>(handle->m_sound->m_script), position);
    return SndSoundSetPosition(handle->m_sound, position);
}

// Goes straight to a running script. Before a script or voice exists the value is queued on the
// sound, one entry for each key: setting a key to 3 and then to 5 leaves just the 5.
void SndSetScriptValue(HSound sound, uint32_t key, int32_t value) {
    CSoundHandle* handle = HandleObject(sound);
    if (!handle || !handle->m_sound)
        return;
    CSoundImp* imp = handle->m_sound;
    if (imp->m_script) {
        SndScriptSetLocal(static_cast<HSndScriptContext>(imp->m_script), key, value);
        return;
    }
    if (imp->m_voice)
        return;  // a plain sound already playing: no script to come
    auto& pending = imp->m_pendingScriptValues;
    const auto it = std::find_if(pending.begin(), pending.end(), [&](const auto& kv) { return kv.first == key; });
    if (it != pending.end())
        it->second = value;
    else
        pending.push_back({key, value});
}

void SndSetListener(const MathVec3& position, const MathVec3& facing) {
    SndState& state = G().state;
    // Set on every call, even if the listener stands still, because SndUpdate waits for it before
    // a pass.
    state.listenerSet = true;
    const float dx = position.x - state.listenerPos.x, dy = position.y - state.listenerPos.y,
                dz = position.z - state.listenerPos.z;
    const float moved = dx * dx + dy * dy + dz * dz;
    const MathVec3& f = state.listenerFacing;
    const float turned = std::fabs(facing.x * f.x + facing.y * f.y + facing.z * f.z);
    // Position and facing are stored together or not at all, and compared with the last stored
    // pair, so small steps add up until they count. listenerDirty is not touched here; the new
    // values are used in the next pass.
    if (moved > state.row.moveThresholdSq || turned < state.row.turnThreshold) {
        state.listenerPos = position;
        state.listenerFacing = facing;
    }
}

void SndSet3dFactors(float rolloff, float minDistanceFactor, float maxDistanceFactor, float defaultRange) {
    ASSERTMSG(rolloff >= 0, "rolloff >= 0");
    ASSERTMSG(rolloff <= 10, "rolloff <= 10");
    SndState& state = G().state;
    state.rolloff = rolloff;
    state.minDistanceFactor = minDistanceFactor;
    state.maxDistanceFactor = maxDistanceFactor;
    state.defaultRange = defaultRange;
    // Worked out once for sounds without a range of their own: a factor of 40 and a range of 10
    // give 400, stored as 160000.
    const float audible = maxDistanceFactor * defaultRange;
    state.audibleDistSq = audible * audible;
    state.listenerDirty = true;
    CurrentDevice()->Set3dFactors(rolloff, minDistanceFactor, maxDistanceFactor, defaultRange);
}

int32_t SndSetValue(uint32_t key, int32_t value) {
    Globals& g = G();
    g.values[key] = value;
    // Keeps the music block in step when these keys are set directly and not through the music
    // functions.
    if (key == SND_KEY_MUSIC_STATE)
        g.musicBlock[1] = value;
    else if (key == SND_KEY_MUSIC_CONTEXT)
        g.musicBlock[2] = value;
    return value;
}

int32_t SndGetValue(uint32_t key) {
    // Uses find, so reading an unknown key gives 0 without adding an entry that SndValueCount
    // would count.
    const auto found = G().values.find(key);
    return found == G().values.end() ? 0 : found->second;
}

unsigned SndValueCount() {
    return unsigned(G().values.size());
}

int32_t SndGetMusicState() {
    return SndGetValue(SND_KEY_MUSIC_STATE);
}

void SndSetMusicState(int32_t state, int32_t flags) {
    G().musicBlock[1] = state;
    SndSetValue(SND_KEY_MUSIC_STATE, state);
    SndSetValue(SND_KEY_MUSIC_FLAGS, flags);
}

void SndSetMusicContext(int32_t value) {
    G().musicBlock[2] = value;
    SndSetValue(SND_KEY_MUSIC_CONTEXT, value);
}

void SndSetMusicBlockWords(int32_t w3, int32_t w4, int32_t w5) {
    int32_t* block = G().musicBlock;
    block[3] = w3;
    block[4] = w4;
    block[5] = w5;
}

// Points at the live block, so the words change under the caller with later music calls.
const int32_t* SndGetMusicBlock() {
    return G().musicBlock;
}

// One function for each key; a second registration replaces the first. SndShutdown drops them, so
// they have to be registered again after a restart.
void SndRegisterCallback(SndCallback function, uint32_t key, uintptr_t userValue) {
    ASSERTMSG(function, "fn");
    G().callbacks[key] = CallbackEntry{function, userValue};
}

void SndUnregisterCallback(uint32_t key) {
    G().callbacks.erase(key);
}

void SndInvokeCallback(uint32_t key) {
    const auto found = G().callbacks.find(key);
    // An unknown key does nothing. The entry is not touched after the call, so the function may
    // unregister its own key.
    if (found != G().callbacks.end())
        found->second.function(found->second.userValue);
}

void SndSetTypeVolume(unsigned type, float volume) {
    ASSERTMSG(type < SND_NUM_TYPES, "type < SND_NUM_TYPES");
    SndState& state = G().state;
    const int32_t millibels = SndVolumeToMb(UnitVolume(volume));
    // Compared in millibels, the stored form. An equal value skips the walk over the sounds.
    if (millibels == state.typeVolume[type])
        return;
    state.typeVolume[type] = millibels;
    SndUpdateTypeVolume(type);
}

float SndGetTypeVolume(unsigned type) {
    ASSERTMSG(type < SND_NUM_TYPES, "(unsigned)type < arrsize(s_volume)");
    // Clamped because the way to millibels and back may not land exactly inside 0 to 1.
    return std::clamp(SndMbToVolume(G().state.typeVolume[type]), 0.0f, 1.0f);
}

void SndFadeType(unsigned type, float scale, uint32_t ms) {
    ASSERTMSG(type < SND_NUM_TYPES, "type < SND_NUM_TYPES");
    ASSERTMSG(scale >= 0.0f && scale <= 1.0f, "scale >= 0.0f && scale <= 1.0f");
    SndState& state = G().state;
    // Starts from the clock itself, since state.now is as old as the last update. SndUpdate then
    // carries the fade on.
    SndFadeStart(&state.typeFade[type], scale, ms, SndClockGetMs());
}

// There is no master term in SndComputeVolume: the scale is put into the fade of each type, the
// same fades that SndFadeType starts.
void SndSetMasterVolume(float volume) {
    const float scale = UnitVolume(volume);
    for (SndTypeFade& fade : G().state.typeFade)
        SndFadeSetScale(&fade, scale);
}

void SndSetActive(bool active) {
    G().state.active = active;
    SndUpdateAllVolumes();
}

void SndSetQuality(int32_t level) {
    SndState& state = G().state;
    // Held to the five rows of the quality table, so any number can be passed in.
    level = std::clamp(level, 0, 4);
    if (level == state.quality)
        return;
    state.quality = level;
    state.row = SND_QUALITY_TABLE[level];
    ComputeVoiceBudget();
}

// Just stored: a running device stays until the next SndInit or re-initialisation.
void SndSetDeviceKind(uint32_t kind) {
    G().state.kind = kind;
}

void SndSetWindow(void* window) {
    G().state.window = window;
}

void SndSetHardware3d(bool on) {
    SndState& state = G().state;
    const bool changed = state.hardware3d != on;
    state.hardware3d = on;
    // Must follow the assignment, as the mode is derived from hardware3d. The device is restarted
    // just when the setting really changed.
    Compute3dMode();
    if (changed)
        Reinitialise();
}

void SndSetSoftware3d(bool on) {
    SndState& state = G().state;
    const bool changed = state.software3d != on;
    state.software3d = on;
    state.kind = on ? SND_DEVICE_OPENAL : SND_DEVICE_DEFAULT;
    state.eax = on;
    if (changed)
        Reinitialise();
}

void SndSetEax(bool on) {
    SndState& state = G().state;
    // With the OpenAL kind the effects stay on whatever is asked. When nothing is running the
    // setting is just kept, and StartFactors applies it at the start.
    state.eax = on || state.kind == SND_DEVICE_OPENAL;
    if (state.running)
        SndApplyEnvironment(state.device, state.eax);
}

void SndSetForceStereo(bool on) {
    SndState& state = G().state;
    const bool changed = state.forceStereo != on;
    state.forceStereo = on;
    Compute3dMode();
    // The device takes this setting before Init, so a change needs a new start.
    if (changed)
        Reinitialise();
}

void SndSetPlayWhileInactive(bool on) {
    // Volumes are not sent again here; each sound picks the setting up the next time its volume is
    // computed.
    G().state.playWhileInactive = on;
}

// Types 0 and 4 go back to 0.8, while types 1 to 3 keep their volume and are just sent again. The
// device kind and the software 3-D setting are left as they are.
void SndResetDefaults() {
    SndSetPlayWhileInactive(false);
    SndSetHardware3d(false);
    SndSetEax(G().state.kind == SND_DEVICE_OPENAL);
    SndSetQuality(2);
    SndSetForceStereo(false);
    SndSetTypeVolume(0, 0.8f);
    SndSetTypeVolume(4, 0.8f);
    for (unsigned type = 1; type <= 3; ++type)
        SndUpdateTypeVolume(type);
}

uint32_t SndGetDeviceKind() {
    return G().state.kind;
}
bool SndGetEax() {
    return G().state.eax;
}
bool SndGetHardware3d() {
    return G().state.hardware3d;
}
bool SndGetSoftware3d() {
    return G().state.software3d;
}
bool SndGetForceStereo() {
    return G().state.forceStereo;
}
bool SndGetPlayWhileInactive() {
    return G().state.playWhileInactive;
}
int32_t SndGetQuality() {
    return G().state.quality;
}
int32_t SndGet3dMode() {
    return G().state.mode3d;
}
void* SndGetWindow() {
    return G().state.window;
}
uint32_t SndGetSpeakerMode() {
    return CurrentDevice()->GetSpeakerMode();
}
// The mute device does not count as off; just the null device does.
bool SndIsOff() {
    return CurrentDevice() == SndNullDevice();
}
uint32_t SndGetVoiceBudget() {
    return G().state.voiceBudget;
}
const char* SndGetDeviceName() {
    return CurrentDevice()->GetDeviceName();
}

// Answers 0 (voices without streams) and 1 (streams) itself and leaves other numbers to the hook,
// with 0 if there is none.
uint32_t SndGetStat(uint32_t which) {
    switch (which) {
        case 0:
            return SndPlayingCount() - SndStreamCount();
        case 1:
            return SndStreamCount();
        default:
            return G().state.hooks.stat ? G().state.hooks.stat(which) : 0;
    }
}
