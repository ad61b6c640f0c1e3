// The pre-game scene's character selection (see UiChPregame.h).
#include "Game/Ui/Char/UiChPregame.h"

#include "Base/Rtl/Log.h"
#include "Engine/Frame/Frame.h"
#include "Game/Ui/Char/UiChSelect.h"
#include "Game/Ui/UiMsg.h"

namespace {

FrameProc s_loginProc;
UiChPregameHooks s_hooks;

FrameId Live(FrameId frame, uint32_t code) {
    const FrameId child = FrameGetChild(frame, code);
    return child && !FrameIsDestroying(child) ? child : 0;
}

void ShowSelect(FrameId scene, FrameId login) {
    FrameDestroy(login);
    FrameCreate(scene, FRAME_STYLE_FILL_PARENT, UI_CH_PREGAME_CHILD_SELECT, UiChSelectProc, 0,
                u"UiCharSelect");
    LogWrite(LOG_DEBUG, "Character select: the select screen shows");
}

void OnSelectNotify(FrameId scene, const FrameNotifyRec& n) {
    switch (n.notifyId) {
        case CHSELECT_NOTIFY_PLAY:
            if (n.param && s_hooks.play)
                s_hooks.play(*reinterpret_cast<const UiChPlayRecord*>(n.param));
            break;
        case CHSELECT_NOTIFY_LOGOUT:
            if (const FrameId select = Live(scene, UI_CH_PREGAME_CHILD_SELECT))
                FrameDestroy(select);
            if (s_hooks.logout)
                s_hooks.logout(scene);
            break;
        case CHSELECT_NOTIFY_EDIT_ACCOUNT:
            // The game frame opens the account screen.
            FrameNotify(scene, 8, 0, nullptr);
            break;
        case CHSELECT_NOTIFY_CREATE:
            LogWrite(LOG_DEBUG, "Character select: creation asked for slot %u",
                     n.param ? *reinterpret_cast<const uint32_t*>(n.param) : 0u);
            break;
        default:
            // The figures and the camera belong to the 3-D scene.
            break;
    }
}

}  // namespace

void UiChPregameSetHooks(const UiChPregameHooks& hooks) {
    s_hooks = hooks;
}

void UiChPregameSetLoginProc(FrameProc proc) {
    s_loginProc = proc;
}

int32_t UiChPregameProc(const FrameMsgHdr& hdr, void* data, void* out) {
    const FrameId scene = hdr.frameId;
    switch (hdr.msgId) {
        case FRAME_MSG_CLASS_CREATE:
            if (s_loginProc)
                *static_cast<FrameClassCreateRec*>(data)->baseProc = s_loginProc;
            return 0;
        case FRAME_MSG_NOTIFY: {
            const auto& n = *static_cast<const FrameNotifyRec*>(data);
            if (FrameGetParent(n.childFrameId) != scene)
                break;
            if (n.childCode == UI_CH_PREGAME_CHILD_LOGIN && n.notifyId == 7) {
                // The login is accepted: the characters show.
                ShowSelect(scene, n.childFrameId);
                return 1;
            }
            if (n.childCode == UI_CH_PREGAME_CHILD_SELECT) {
                OnSelectNotify(scene, n);
                return 1;
            }
            break;
        }
        case UI_PREGAME_MSG_GET_STATE:
            if (out && Live(scene, UI_CH_PREGAME_CHILD_SELECT)) {
                *static_cast<uint32_t*>(out) = UI_STATE_PREGAME_CHAR_SELECT;
                return 1;
            }
            break;
        default:
            break;
    }
    return FrameCallBase(hdr, data, out);
}
