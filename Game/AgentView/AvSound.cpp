// Sounds of the agent views (see AvSound.h).
#include "Game/AgentView/AvSound.h"

#include "Base/Rtl/FileId.h"
#include "Game/AgentView/AvWorld.h"

#include <string>
#include <vector>

void AvSoundPlayFile(uint32_t fileId, const MathVec3& pos, bool important) {
    if (fileId && AvGetWorld().playSound)
        AvGetWorld().playSound(fileId, pos, important);
}

uint32_t AvSoundModelFile(HModel model, uint32_t index) {
    if (!model)
        return 0;
    std::vector<std::u16string> files;
    ModelGetSoundFiles(model, AV_MODEL_SOUND_KEY, &files);
    return index < files.size() ? FileIdFromPath(files[index].c_str()) : 0;
}

void AvSoundPlayModelSound(HModel model, uint32_t index, const MathVec3& pos, bool important) {
    const AvWorld& w = AvGetWorld();
    if (model && w.modelSound)
        AvSoundPlayFile(w.modelSound(model, index), pos, important);
}
