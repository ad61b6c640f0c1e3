// Sounds of the agent views (see AvSound.h).
#include "Game/AgentView/AvSound.h"

#include "Base/Rtl/FileId.h"
#include "Game/AgentView/AvWorld.h"

#include <cstdint>
#include <string>
#include <vector>

// Hands the agent views' sounds to the hooks of the world that AvGetWorld returns, doing nothing
// where the hook is unset. Model sounds go through modelSound to a file id and then the plain file
// path, where id 0 is silence. Scripted sounds go straight to playScript with a small array of key
// and value pairs.
void AvSoundPlayFile(uint32_t fileId, const MathVec3& pos, bool important) {
    if (fileId && AvGetWorld().playSound)
        AvGetWorld().playSound(fileId, pos, important);
}

uint32_t AvSoundModelFile(HModel model, uint32_t index) {
    if (!model)
        return 0;
    std::vector<std::u16string> files;
    ModelGetSoundFiles(model, AV_MODEL_SOUND_KEY, &files);
    // An index past the list, or a model with no sounds under the key, gives 0, which
    // AvSoundPlayFile ignores.
    return index < files.size() ? FileIdFromPath(files[index].c_str()) : 0;
}

void AvSoundPlayModelSound(HModel model, uint32_t index, const MathVec3& pos, bool important) {
    const AvWorld& w = AvGetWorld();
    if (model && w.modelSound)
        AvSoundPlayFile(w.modelSound(model, index), pos, important);
}

int32_t AvSoundIncomingDelayMs(float flightTime) {
    constexpr int32_t kMinimum = 100;
    const float ms = (flightTime - 0.22f) * 1000.0f;
    // Written negated so that a NaN also takes the minimum; a flight of 0.3 s leaves about 80 ms
    // and is raised to 100.
    if (!(ms > float(kMinimum)))
        return kMinimum;
    // Past what a 32-bit value holds the script waits as long as it can.
    return ms < 2147483520.0f ? int32_t(ms) : INT32_MAX;
}

void AvSoundPlayIncoming(float flightTime, const MathVec3& from, const MathVec3& to, bool important) {
    const AvWorld& w = AvGetWorld();
    if (!w.playScript)
        return;
    const MathVec3 at{from.x + (to.x - from.x) * 0.9f, from.y + (to.y - from.y) * 0.9f,
                      from.z + (to.z - from.z) * 0.9f};
    const AvScriptValue values[] = {{AV_SOUND_INCOMING_DELAY_KEY, AvSoundIncomingDelayMs(flightTime)}};
    w.playScript(AV_SOUND_INCOMING_SCRIPT, at, important, values, 1);
}

void AvSoundPlayScripted(uint32_t a, uint32_t b, uint32_t c, const MathVec3& pos, bool important) {
    const AvWorld& w = AvGetWorld();
    if (!w.playScript)
        return;
    // The order is a, c, b, matching the keys.
    const AvScriptValue values[] = {{AV_SOUND_THREE_VALUE_KEYS[0], int32_t(a)},
                                    {AV_SOUND_THREE_VALUE_KEYS[1], int32_t(c)},
                                    {AV_SOUND_THREE_VALUE_KEYS[2], int32_t(b ? MathHighBitPos(b) : 0)}};  // no bit set: 0
    w.playScript(AV_SOUND_THREE_VALUE_SCRIPT, pos, important, values, 3);
}
