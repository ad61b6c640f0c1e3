/*
 * Guards a frame send, so a 0 result may mean either no valid scene or the scene's own answer.
 */
#include "Game/Ui/Game/CharCreate/CrPregameMsg.h"

#include "Engine/Frame/Frame.h"

int32_t CrPregameSend(FrameId scene, uint32_t msg, void* data, void* out) {
    if (!scene || !FrameIsValid(scene))
        return 0;
    return FrameSend(scene, msg, data, out);
}
