// The pre-game scene's character selection (see UiChPregame.h).
#include "Game/Ui/Char/UiChPregame.h"

#include "Base/Rtl/Log.h"
#include "Engine/Frame/Frame.h"
#include "Game/Ui/Char/UiChSelect.h"
#include "Game/Ui/UiGame.h"
#include "Game/Ui/UiMsg.h"

namespace {

FrameProc s_loginProc;
UiChPregameHooks s_hooks;
// Creation was asked for and the game frame's connection for it is under
// way; the select screen stays, hidden once the creation screen opens.
bool s_creating;
// The game frame's notification that asks for the connection to the
// creation map (data: the player-versus-player flag).
constexpr uint32_t kNotifyCreationConnect = 15;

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
            // The game frame connects to the creation map and opens the
            // creation screen once the server lets it start.
            s_creating = true;
            FrameNotify(scene, kNotifyCreationConnect, 0, nullptr);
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
                // While the game frame connects for creation the scene is
                // preparing it; a cancelled connection shows the select
                // screen's state again.
                const bool preparing = s_creating && UiGameIsCreationConnecting();
                *static_cast<uint32_t*>(out) =
                    preparing ? UI_STATE_PREGAME_CHAR_CREATE_PREPARE : UI_STATE_PREGAME_CHAR_SELECT;
                return 1;
            }
            break;
        case UI_PREGAME_MSG_CREATION_BEGIN:
            // The creation screen stands beside the scene: the select screen
            // makes room for it.
            if (const FrameId select = Live(scene, UI_CH_PREGAME_CHILD_SELECT))
                FrameShow(select, false);
            LogWrite(LOG_DEBUG, "Character select: the creation screen opens");
            return 1;
        case UI_PREGAME_MSG_CREATION_RESET:
            s_creating = false;
            if (const FrameId select = Live(scene, UI_CH_PREGAME_CHILD_SELECT))
                FrameShow(select, true);
            return 1;
        case FRAME_MSG_DESTROY:
            s_creating = false;
            break;
        default:
            break;
    }
    return FrameCallBase(hdr, data, out);
}
