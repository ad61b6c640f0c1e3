// The script host over the sound system's front door and the music player.
#include "Engine/Sound/SndScript.h"

#include "Engine/Sound/SndCategory.h"
#include "Engine/Sound/SndMusic.h"
#include "Engine/Sound/SndUtility.h"

namespace {

HSound Play(const char16_t name[], const SndPlayInfo& info) {
    // A child gets the script's whole play information (pan, pitch, range,
    // duration, envelopes, category). Children always keep a handle: the
    // script tracks and stops them, and a child told to loop needs one.
    SndPlayInfo child = info;
    child.flags &= ~(SND_FLAG_NO_HANDLE | SND_FLAG_NO_HANDLE_INTERNAL | SND_FLAG_COUNTED | SND_FLAG_STREAMING);
    return SndStartSoundInfo(name, child);
}

HMusic PlayMusic(const char16_t name[], uint32_t flags, int32_t w3, int32_t w4, int32_t w5) {
    // The music plug-in reads the three words of the latest script start.
    SndSetMusicBlockWords(w3, w4, w5);
    SndPlayInfo info;
    info.flags = flags & ~(SND_FLAG_NO_HANDLE | SND_FLAG_NO_HANDLE_INTERNAL);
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
    SndFadeOcclusion, CategoryType,   Category3dMode,
};

}  // namespace

const SndScriptHost& SndScriptSystemHost() {
    return kSystemHost;
}
