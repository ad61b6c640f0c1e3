// The interface's sounds (see UiSound.h).
#include "Game/Ui/UiSound.h"

#include "Base/Rtl/FileId.h"

// Turns a file id into a path and plays it like a name; null, empty and zero requests return null
// before reaching the sound system.
HSound UiPlaySound(const char16_t name[], bool unique) {
    if (!name || !*name)
        return nullptr;
    return SndPlay(name, unique ? UI_SOUND_FLAGS_UNIQUE : UI_SOUND_FLAGS);
}

HSound UiPlaySoundFile(uint32_t fileId, bool unique) {
    if (!fileId)
        return nullptr;
    char16_t path[FILE_ID_MAX_PATH];
    FileIdToPath(fileId, path);
    return UiPlaySound(path, unique);
}
