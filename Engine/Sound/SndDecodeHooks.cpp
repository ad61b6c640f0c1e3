// The sound system's hooks over the decode thread and the music player (see
// SndDecodeHooks.h).
#include "Engine/Sound/SndDecodeHooks.h"

#include "Engine/Sound/SndCache.h"
#include "Engine/Sound/SndInt.h"
#include "Engine/Sound/SndMusic.h"
#include "Engine/Sound/SndPcm.h"
#include "Engine/Sound/SndThread.h"

namespace {

// Sounds registered in memory play from there; every other name is a file.
void Load(const char16_t name[], CSoundHandle* handle, const SndPlayInfo& info) {
    if (SndPcmHas(name))
        SndPcmLoad(name, handle, info);
    else
        SndCacheRequest(name, handle, info);
}

bool Start() {
    SndCacheSetBudget();
    const SndState& state = SndGetState();
    return SndDecodeThreadStart(state.device, state.row.decodeSteps);
}

void Stop() {
    // Tracks and cached sounds hold decode tasks and device sounds of the
    // device about to go; compiled scripts stay. The tracks' files are freed
    // only once the thread has stopped: until then a task let go of may
    // still be reading one.
    SndMusicEndTasks();
    SndDecodeThreadStop();  // no task reads music or cached data after this
    SndFreeMusic();
    SndCacheDropAudio();
}

void Update() {
    SndDecodeReap();
    SndCacheUpdate();
    SndMusicUpdate();
    SndCacheTrim();
}

// The system hands over a reference of its own; the fade takes another.
void FadeOut(SndDevSound* voice, int32_t fromMb, uint32_t ms) {
    SndFadeOut(voice, ms, fromMb);
    SndGetState().device->ReleaseSound(voice);
}

}  // namespace

void SndInstallDecodeHooks() {
    SndHooks hooks;
    hooks.load = Load;
    hooks.start = Start;
    hooks.shutdown = SndCacheShutdown;
    hooks.stop = Stop;
    hooks.update = Update;
    hooks.fadeOut = FadeOut;
    SndSetHooks(hooks);
}
