// The pre-game scene of the login screens (see ActPregame.h).
#include "Game/Ui/Account/ActPregame.h"

#include "Engine/Frame/Frame.h"
#include "Game/Ui/Account/ActFrLogin.h"
#include "Game/Ui/UiMsg.h"
#include "Game/Ui/UiScreen.h"

namespace {

constexpr uint32_t kChildLogin = 0;

FrameId LoginFrame(FrameId scene) {
    const FrameId frame = FrameGetChild(scene, kChildLogin);
    return frame && !FrameIsDestroying(frame) ? frame : 0;
}

}  // namespace

int32_t ActPregameProc(const FrameMsgHdr& hdr, void* data, void* out) {
    const FrameId scene = hdr.frameId;
    switch (hdr.msgId) {
        case FRAME_MSG_CREATE:
            FrameCreate(scene, FRAME_STYLE_FILL_PARENT, kChildLogin, ActFrLoginProc,
                        data ? *static_cast<uintptr_t*>(data) : 0, u"ActFrLogin");
            break;
        case FRAME_MSG_NOTIFY: {
            const auto& n = *static_cast<const FrameNotifyRec*>(data);
            if (n.childCode == kChildLogin && n.notifyId == 7 && FrameGetParent(n.childFrameId) == scene) {
                // The login is accepted: the start panel shows while the game
                // goes on to the character.
                FrameDestroy(n.childFrameId);
                UiScreenCreate(scene);
                return 1;
            }
            break;
        }
        case UI_PREGAME_MSG_GET_STATE:
            if (out) {
                *static_cast<uint32_t*>(out) = LoginFrame(scene) ? UI_STATE_PREGAME_LOGIN : UI_STATE_PREGAME_NONE;
                return 1;
            }
            break;
        default:
            break;
    }
    return FrameCallBase(hdr, data, out);
}
