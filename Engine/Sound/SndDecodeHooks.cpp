// The sound system's hooks over the decode thread and the music player (see
// SndDecodeHooks.h).
#include "Engine/Sound/SndDecodeHooks.h"

#include "Engine/Sound/SndInt.h"
#include "Engine/Sound/SndMusic.h"
#include "Engine/Sound/SndThread.h"

namespace {

bool Start() {
    const SndState& state = SndGetState();
    return SndDecodeThreadStart(state.device, state.row.decodeSteps);
}

void Stop() {
    // Tracks hold decode tasks and voices of the device about to go.
    SndFreeMusic();
    SndDecodeThreadStop();
}

void Update() {
    SndMusicUpdate();
    SndDecodeReap();
}

// The system hands over a reference of its own; the fade takes another.
void FadeOut(SndDevSound* voice, int32_t fromMb, uint32_t ms) {
    SndFadeOut(voice, ms, fromMb);
    SndGetState().device->ReleaseSound(voice);
}

}  // namespace

void SndInstallDecodeHooks() {
    SndHooks hooks;
    hooks.start = Start;
    hooks.stop = Stop;
    hooks.update = Update;
    hooks.fadeOut = FadeOut;
    SndSetHooks(hooks);
}
