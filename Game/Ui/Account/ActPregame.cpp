// The pre-game scene of the login screens (see ActPregame.h).
#include "Game/Ui/Account/ActPregame.h"

#include "Base/Rtl/Log.h"
#include "Engine/Frame/Frame.h"
#include "Game/Ui/Account/ActCreate.h"
#include "Game/Ui/Account/ActFrLogin.h"
#include "Game/Ui/UiForms.h"
#include "Game/Ui/UiMsg.h"
#include "Game/Ui/UiScreen.h"

namespace {

constexpr uint32_t kChildLogin = 0;
constexpr uint32_t kChildCreate = 1;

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
            // A fresh archive gets the UI's forms after the screen exists:
            // they are applied (again) once they are loaded.
            FrameRegisterMsg(scene, FRAME_MSG_TICK);
            break;
        case FRAME_MSG_TICK:
            // The tick after the forms are applied the fields have their
            // places and can take the keyboard.
            if (*hdr.param) {
                *hdr.param = 0;
                FrameUnregisterMsg(scene, FRAME_MSG_TICK);
                if (const FrameId login = LoginFrame(scene)) {
                    ActFrLoginFocus(login);
                    LogWrite(LOG_DEBUG, "Login: the login screen is placed and takes the keyboard");
                }
            } else if (UiFormsLoaded()) {
                *hdr.param = 1;
                if (const FrameId login = LoginFrame(scene))
                    ActFrLoginApplyForms(login);
            }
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
            // Account creation takes the login screen's place until it
            // closes.
            if (n.childCode == kChildLogin && n.notifyId == 8 && FrameGetParent(n.childFrameId) == scene &&
                !FrameGetChild(scene, kChildCreate)) {
                const uint32_t territory = n.param ? *reinterpret_cast<const uint32_t*>(n.param) : 0;
                FrameShow(n.childFrameId, false);
                FrameCreate(scene, FRAME_STYLE_FILL_PARENT, kChildCreate, ActCreateProc, territory, u"ActCreate");
                return 1;
            }
            if (n.childCode == kChildCreate && n.notifyId == 7 && FrameGetParent(n.childFrameId) == scene) {
                FrameDestroy(n.childFrameId);
                if (const FrameId login = LoginFrame(scene)) {
                    FrameShow(login, true);
                    ActFrLoginFocus(login);
                }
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
