// The program's pre-game scene (see MainPregame.h).
#include "Game/Main/Program/MainPregame.h"

#include "Base/Rtl/Exe/File.h"
#include "Base/Rtl/Log.h"
#include "Engine/Frame/Frame.h"
#include "Game/Ui/Account/ActCreate.h"
#include "Game/Ui/Account/ActFrLogin.h"
#include "Game/Main/Program/MainPregameModel.h"
#include "Game/Ui/Char/UiChSelect.h"
#include "Game/Ui/PreGame/UiPlayMode.h"
#include "Game/Ui/PreGame/UiPregame.h"
#include "Game/Ui/PreGame/UiPregameScene.h"
#include "Game/Ui/UiForms.h"
#include "Game/Ui/UiGame.h"

namespace {

MainPregameHooks s_hooks;

// The login screen's notifications.
constexpr uint32_t kLoginAccepted = 7;
constexpr uint32_t kLoginCreateAccount = 8;
// Account creation's notification when it closes.
constexpr uint32_t kAccountCreateClosed = 7;

// The class's cell: where the login screen's placing stands.
enum : uintptr_t {
    PLACE_WAIT_FORMS = 0,  // the UI's forms are not loaded yet
    PLACE_FOCUS = 1,       // the forms were applied; the fields take the keyboard next tick
};

bool FileExists(uint32_t fileId) {
    return fileId && FileExistsId(nullptr, fileId, 0);
}

void Logout() {
    if (s_hooks.logout)
        s_hooks.logout();
}

FrameId Live(FrameId frame, uint32_t code) {
    const FrameId child = FrameGetChild(frame, code);
    return child && !FrameIsDestroying(child) ? child : 0;
}

// The login screen gets its forms again once a fresh archive has them, and
// its fields the keyboard the tick after.
void PlaceLoginLater(const FrameMsgHdr& hdr) {
    *hdr.param = PLACE_WAIT_FORMS;
    FrameRegisterMsg(hdr.frameId, FRAME_MSG_TICK);
}

void OnTick(const FrameMsgHdr& hdr) {
    const FrameId scene = hdr.frameId;
    if (*hdr.param == PLACE_FOCUS) {
        *hdr.param = PLACE_WAIT_FORMS;
        FrameUnregisterMsg(scene, FRAME_MSG_TICK);
        if (const FrameId login = Live(scene, UI_PREGAME_CHILD_LOGIN)) {
            ActFrLoginFocus(login);
            LogWrite(LOG_DEBUG, "Login: the login screen is placed and takes the keyboard");
        }
    } else if (UiFormsLoaded()) {
        *hdr.param = PLACE_FOCUS;
        if (const FrameId login = Live(scene, UI_PREGAME_CHILD_LOGIN))
            ActFrLoginApplyForms(login);
    }
}

// A notification of a screen as the scene takes it; 1 when handled here.
int32_t OnLoginNotify(const FrameMsgHdr& hdr, const FrameNotifyRec& n) {
    const FrameId scene = hdr.frameId;
    switch (n.notifyId) {
        case kLoginAccepted:
            // The login fades out and the characters show.
            FrameSend(scene, UI_PREGAME_MSG_LOGIN_DONE, nullptr, nullptr);
            if (Live(scene, UI_PREGAME_CHILD_SELECT))
                LogWrite(LOG_DEBUG, "Character select: the select screen shows");
            return 1;
        case kLoginCreateAccount: {
            // Account creation takes the login screen's place until it
            // closes.
            if (Live(scene, MAIN_PREGAME_CHILD_ACCOUNT_CREATE))
                return 1;
            const uint32_t territory = n.param ? *reinterpret_cast<const uint32_t*>(n.param) : 0;
            FrameShow(n.childFrameId, false);
            FrameCreate(scene, FRAME_STYLE_FILL_PARENT, MAIN_PREGAME_CHILD_ACCOUNT_CREATE, ActCreateProc, territory,
                        u"ActCreate");
            return 1;
        }
        default:
            return 0;
    }
}

int32_t OnSelectNotify(const FrameMsgHdr& hdr, const FrameNotifyRec& n, void* out) {
    switch (n.notifyId) {
        case CHSELECT_NOTIFY_MODEL: {
            // A card of the list: the scene keeps a slot for it, with the
            // character's figure when the screen made one.
            const auto* card = reinterpret_cast<const UiChSelectModel*>(n.param);
            UiPregameAddCharacterRec rec = {};
            if (card && card->summary) {
                rec.summary = card->summary;
                rec.summaryBytes = uint32_t(sizeof(*card->summary));
                rec.model = static_cast<UiPregameModel>(card->model);
            }
            FrameNotifyRec scene = n;
            scene.notifyId = UI_PREGAME_SELECT_NOTIFY_ADD;
            scene.param = reinterpret_cast<uintptr_t>(&rec);
            return FrameCallBase(hdr, &scene, out);
        }
        case CHSELECT_NOTIFY_CREATE: {
            // The slot to create in: the play-mode choice opens there.
            FrameNotifyRec scene = n;
            scene.notifyId = UI_PREGAME_SELECT_NOTIFY_CREATE;
            scene.param = n.param ? *reinterpret_cast<const uint32_t*>(n.param) : 0;
            LogWrite(LOG_DEBUG, "Character select: creation asked for slot %u", uint32_t(scene.param));
            return FrameCallBase(hdr, &scene, out);
        }
        case CHSELECT_NOTIFY_PLAY:
            if (n.param && s_hooks.play)
                s_hooks.play(*reinterpret_cast<const UiChPlayRecord*>(n.param));
            return 1;
        case CHSELECT_NOTIFY_LOGOUT: {
            const int32_t handled = FrameCallBase(hdr, const_cast<FrameNotifyRec*>(&n), out);
            if (Live(hdr.frameId, UI_PREGAME_CHILD_LOGIN))
                PlaceLoginLater(hdr);
            return handled;
        }
        default:
            return FrameCallBase(hdr, const_cast<FrameNotifyRec*>(&n), out);
    }
}

int32_t OnNotify(const FrameMsgHdr& hdr, void* data, void* out) {
    const FrameId scene = hdr.frameId;
    const auto& n = *static_cast<const FrameNotifyRec*>(data);
    if (FrameGetParent(n.childFrameId) != scene)
        return FrameCallBase(hdr, data, out);
    switch (n.childCode) {
        case UI_PREGAME_CHILD_LOGIN:
            if (OnLoginNotify(hdr, n))
                return 1;
            break;
        case UI_PREGAME_CHILD_SELECT:
            return OnSelectNotify(hdr, n, out);
        case UI_PREGAME_CHILD_CREATE:
            if (n.notifyId == UI_PLAY_MODE_NOTIFY_CHOSEN)
                LogWrite(LOG_DEBUG, "Character select: play mode %u chosen", uint32_t(n.param));
            break;
        case MAIN_PREGAME_CHILD_ACCOUNT_CREATE:
            if (n.notifyId == kAccountCreateClosed) {
                FrameDestroy(n.childFrameId);
                if (const FrameId login = Live(scene, UI_PREGAME_CHILD_LOGIN)) {
                    FrameShow(login, true);
                    ActFrLoginFocus(login);
                }
                return 1;
            }
            break;
        default:
            break;
    }
    return FrameCallBase(hdr, data, out);
}

}  // namespace

void MainPregameInstall(const MainPregameHooks& hooks) {
    s_hooks = hooks;
    UiPregameSetScreenProc(UI_PREGAME_CHILD_LOGIN, ActFrLoginProc, u"ActFrLogin");
    UiPregameSetScreenProc(UI_PREGAME_CHILD_SELECT, UiChSelectProc, u"UiCharSelect");
    UiPregameSetScreenProc(UI_PREGAME_CHILD_CREATE, UiPlayModeProc);
    UiPregameSetServices(nullptr);
    UiPregameServices services = UiPregameServicesGet();
    services.logout = Logout;
    services.fileExists = FileExists;
    if (hooks.playSound)
        services.playSound = hooks.playSound;
    UiPregameSetServices(&services);
    // The characters stand in the scene as figures: every character wears
    // the kit's doll figure until composite figures draw right in the live
    // scene (MainPregameModelUseComposites).
    MainPregameModelInstall();
    MainPregameModelUseStandIn();
    UiGameSetScreenProc(UI_GAME_CHILD_PREGAME, MainPregameProc);
}

int32_t MainPregameProc(const FrameMsgHdr& hdr, void* data, void* out) {
    switch (hdr.msgId) {
        case FRAME_MSG_CLASS_CREATE:
            *static_cast<FrameClassCreateRec*>(data)->baseProc = UiPregameProc;
            return 0;
        case FRAME_MSG_CREATE:
            // The scene made its first screen before this class: a login
            // screen is placed once the forms are in.
            if (Live(hdr.frameId, UI_PREGAME_CHILD_LOGIN))
                PlaceLoginLater(hdr);
            return 1;
        case FRAME_MSG_TICK:
            OnTick(hdr);
            break;
        case FRAME_MSG_NOTIFY:
            if (data)
                return OnNotify(hdr, data, out);
            break;
        default:
            break;
    }
    return FrameCallBase(hdr, data, out);
}
