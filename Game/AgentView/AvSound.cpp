// Sounds of the agent views (see AvSound.h).
#include "Game/AgentView/AvSound.h"

#include "Game/AgentView/AvWorld.h"

void AvSoundPlayFile(uint32_t fileId, const MathVec3& pos, bool important) {
    if (fileId && AvGetWorld().playSound)
        AvGetWorld().playSound(fileId, pos, important);
}
