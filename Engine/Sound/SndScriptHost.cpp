// The script host over the sound system's front door and the music player.
// Children start through SndPlay and SndPlayAt; the play details that those
// calls take no argument for (pan, pitch, envelopes, duration, category) do
// not reach the child yet.
#include "Engine/Sound/SndScript.h"

#include <algorithm>

#include "Engine/Sound/SndCategory.h"
#include "Engine/Sound/SndMusic.h"
#include "Engine/Sound/SndUtility.h"

namespace {

// The flags SndPlay and SndPlayAt accept.
constexpr uint32_t kPlayFlags = SND_FLAG_TYPE_MASK | SND_FLAG_LOOPING | SND_FLAG_UNIQUE | SND_FLAG_NO_HANDLE |
                                SND_FLAG_IMPORTANT | SND_FLAG_TIMED | SND_FLAG_FILTER | SND_FLAG_CATEGORY |
                                SND_FLAG_VOLUME_ENV | SND_FLAG_FREQUENCY_ENV | SND_FLAG_PAN_ENV;

HSound Play(const char16_t name[], const SndPlayInfo& info) {
    // Children are bound to the script: each keeps a handle, and none may
    // loop without one.
    const uint32_t flags = info.flags & kPlayFlags & ~(SND_FLAG_NO_HANDLE | SND_FLAG_VOLUME_ENV |
                                                         SND_FLAG_FREQUENCY_ENV | SND_FLAG_PAN_ENV | SND_FLAG_CATEGORY);
    HSound sound = (info.flags & SND_FLAG_3D) ? SndPlayAt(name, flags, info.position, info.range)
                                              : SndPlay(name, flags);
    if (sound && (info.flags & SND_FLAG_VOLUME))
        SndSetVolume(sound, std::clamp(SndMbToVolume(info.volume), 0.0f, 1.0f));
    return sound;
}

HMusic PlayMusic(const char16_t name[], uint32_t flags, int32_t, int32_t, int32_t) {
    SndPlayInfo info;
    info.flags = flags & ~SND_FLAG_NO_HANDLE;
    return SndPlayMusic(name, info);
}
void StopAllMusic(uint32_t fadeMs) {
    if (fadeMs)
        SndFadeMusic(fadeMs);
    else
        SndStopMusic();
}
void SetValue(uint32_t key, int32_t value) {
    SndSetValue(key, value);
}
void SetMusicState(int32_t state) {
    SndSetMusicState(state, 0);
}
void FadeOcclusion(float, uint32_t) {}

uint32_t CategoryType(uint32_t key) {
    const SndCategory* category = SndGetCategory(key);
    return category ? uint32_t(category->GetSoundType()) : SND_TYPE_EFFECTS;
}

int32_t Category3dMode(uint32_t key) {
    const SndCategory* category = SndGetCategory(key);
    const int32_t mode = category ? category->Get3dMode() : 0;
    return mode >= 0 && mode <= 2 ? mode : 0;
}

const SndScriptHost kSystemHost = {
    Play,           SndIsPlaying,   SndClose,       SndStop,       SndSetPosition, SndSetVolume,
    SndGetLevel,    PlayMusic,      SndMusicIsPlaying, SndMusicClose, StopAllMusic, SndMusicSetVolume,
    SndGetValue,    SetValue,       SndGetMusicState, SetMusicState, SndInvokeCallback, SndFadeType,
    FadeOcclusion,  CategoryType,   Category3dMode,
};

}  // namespace

const SndScriptHost& SndScriptSystemHost() {
    return kSystemHost;
}
