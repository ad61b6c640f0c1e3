// The sound seam of model instances (see MdlInstSound.h). The sound system
// keeps script values per sound script, not per playing sound, so a value
// set on one instance's sound is not forwarded.
#include "Engine/Model/MdlInstSound.h"

#include "Engine/Sound/Snd.h"

namespace {

void* PlayAt(const char16_t path[], uint32_t flags, const MathVec3& position, float volume) {
    HSound sound = SndPlayAt(path, flags, position, SND_DEFAULT_RANGE);
    if (sound)
        SndSetVolume(sound, volume);
    return sound;
}

bool SetPosition(void* sound, const MathVec3& position) {
    return SndSetPosition(static_cast<HSound>(sound), position);
}

void SetValue(void*, uint32_t, uint32_t) {}

void Close(void* sound) {
    SndClose(static_cast<HSound>(sound));
}

const MdlSoundOps kSystem = {PlayAt, SetPosition, SetValue, Close};
const MdlSoundOps* s_ops = &kSystem;

}  // namespace

const MdlSoundOps* MdlSoundSetOps(const MdlSoundOps* ops) {
    const MdlSoundOps* old = s_ops;
    s_ops = ops ? ops : &kSystem;
    return old;
}

const MdlSoundOps& MdlSound() {
    return *s_ops;
}
