// The game frame and the UI state machine (see UiGame.h).
#include "Game/Ui/UiGame.h"

#include "Base/Rtl/Assert.h"
#include "Base/Rtl/Log.h"
#include "Base/Rtl/Str.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameInput.h"
#include "Engine/Frame/FrameSys.h"
#include "Engine/Sound/Snd.h"
#include "Game/Const/ConstMission.h"
#include "Game/Friend/Friend.h"
#include "Game/Net/Cli/GcApi.h"
#include "Game/Param/Param.h"
#include "Game/Pref/Pref.h"
#include "Game/Ui/UiApi.h"
#include "Game/Ui/UiDistrictPref.h"
#include "Game/Ui/UiError.h"
#include "Game/Ui/UiMsg.h"
#include "Game/Ui/UiRootChat.h"
#include "Game/Ui/UiScreen.h"
#include "Game/Ui/UiDistrictCounts.h"

#include <cstring>

namespace {

enum : uint32_t {
    FLAG_CREATE_CONNECT = 0x1,  // a connection for character creation is under way
    FLAG_CREATE_PVP = 0x2,      // ... for a player-versus-player character
    FLAG_LEAVE_TO_LOGIN = 0x4,
    FLAG_LEAVING = 0x8,
};

// Download modes of the phases.
enum : uint32_t {
    DOWNLOAD_MODE_PREGAME = 1,
    DOWNLOAD_MODE_CREATE = 2,
    DOWNLOAD_MODE_LOADING = 3,
    DOWNLOAD_MODE_GAME = 4,
};

constexpr uint32_t kMissions = 877;
constexpr uint32_t kAccountNameChars = 64;
constexpr uint32_t kLanguages = 18;
constexpr int32_t kTerritories = 7;
constexpr int32_t kInternational = -2;
// Maps of this kind are never a character's entry point.
constexpr uint32_t kMapKindNoEntry = 21;
// The last district entered, and the last one outside the international
// district (value preferences).
constexpr uint32_t kPrefDistrictLanguage = 3;
constexpr uint32_t kPrefDistrictTerritory = 4;
constexpr uint32_t kPrefDistrictLanguageNational = 5;
constexpr uint32_t kPrefDistrictTerritoryNational = 6;
// The account preference flag that asks for the concise skill text offer.
constexpr uint32_t kPrefFlagConciseOffer = 37;

// Text ids of the boxes the state machine opens.
constexpr uint32_t kTextAccountRefused = 1260;

// Styles of the children.
constexpr uint32_t kStyleFill = 128;

FrameProc s_screenProcs[UI_GAME_CHILDREN];
UiGameHooks s_hooks;
uint32_t s_instance;
uint32_t s_flags;
uint32_t s_missionConnectFlags;
uint32_t s_downloadModeFrameCount;
uint32_t s_downloadMode;
UiTravelTarget s_lastTravel = UiTravelNone();
char16_t s_accountName[kAccountNameChars];
FrameId s_game;

const uint32_t kBroadcasts[] = {
    UI_MSG_AGENT_INIT_REPORTING, UI_MSG_CONTROLLED_AGENT_SET, UI_MSG_CINEMATIC_DONE, UI_MSG_CHAR_CREATE_READY,
    UI_MSG_MAP_ENTER,            UI_MSG_REPORT_CHARACTER,     UI_MSG_GAME_LEAVE,     UI_MSG_SERVER_TEXT,
    UI_MSG_MISSION_LEFT,         UI_MSG_LOADING_SCREEN,       UI_MSG_CONNECTION_RESULT, UI_MSG_GAME_VIEW_EVENT,
    UI_MSG_PARTY_QUESTION,       UI_MSG_GET_UI_STATE,         UI_MSG_TRAVEL_WORLD_MAP, UI_MSG_TRAVEL_DISTRICT_KEY,
    UI_MSG_TRAVEL_LAST_MISSION,  UI_MSG_TRAVEL_ANY,           UI_MSG_DISTRICT_TRAVEL,
};

// A screen that is not built yet: the pre-game scene says it shows the
// login and draws the start panel; the others are empty frames.
int32_t StandInScreenProc(const FrameMsgHdr& hdr, void* data, void* out) {
    const uint32_t code = hdr.frameId ? FrameGetChildCode(hdr.frameId) : 0;
    if (code == UI_GAME_CHILD_PREGAME) {
        if (hdr.msgId == FRAME_MSG_CREATE)
            UiScreenCreate(hdr.frameId);
        if (hdr.msgId == UI_PREGAME_MSG_GET_STATE && out) {
            *static_cast<uint32_t*>(out) = UI_STATE_PREGAME_LOGIN;
            return 1;
        }
    }
    return FrameCallBase(hdr, data, out);
}

// A child that is alive and not on its way out.
FrameId Child(FrameId game, uint32_t code) {
    const FrameId child = FrameGetChild(game, code);
    return child && !FrameIsDestroying(child) ? child : 0;
}

FrameId CreateChild(FrameId game, uint32_t code, uint32_t styles, int32_t layer, uintptr_t param) {
    if (const FrameId old = FrameGetChild(game, code))
        FrameDestroy(old);
    const FrameProc proc = s_screenProcs[code] ? s_screenProcs[code] : StandInScreenProc;
    const FrameId child = FrameCreate(game, styles, code, proc, param, nullptr);
    if (layer)
        FrameSetLayer(child, layer);
    return child;
}

void DestroyChild(FrameId game, uint32_t code) {
    if (const FrameId child = FrameGetChild(game, code))
        FrameDestroy(child);
}

void EnableScreens(FrameId game, bool enable) {
    for (uint32_t code : {UI_GAME_CHILD_CHAR_CREATE, UI_GAME_CHILD_PREGAME, UI_GAME_CHILD_GAME_VIEW})
        if (const FrameId child = Child(game, code))
            FrameEnable(child, enable);
}

uint32_t StateOf(FrameId game) {
    if (Child(game, UI_GAME_CHILD_CHAR_CREATE))
        return UI_STATE_CHAR_CREATE;
    if (Child(game, UI_GAME_CHILD_STORE))
        return UI_STATE_STORE;
    if (Child(game, UI_GAME_CHILD_GAME_VIEW))
        return (s_flags & FLAG_LEAVING) ? UI_STATE_GAME_LEAVING : UI_STATE_GAME;
    if (Child(game, UI_GAME_CHILD_LOADING))
        return UI_STATE_LOADING;
    if (Child(game, UI_GAME_CHILD_ACCOUNT))
        return UI_STATE_ACCOUNT;
    if (const FrameId pregame = Child(game, UI_GAME_CHILD_PREGAME)) {
        uint32_t state = UI_STATE_PREGAME_NONE;
        FrameSend(pregame, UI_PREGAME_MSG_GET_STATE, nullptr, &state);
        // The scene answers 1, 2, 3 or 5; anything else is a fault of the
        // scene, not a state.
        if (state != UI_STATE_PREGAME_LOGIN && state != UI_STATE_PREGAME_CHAR_SELECT &&
            state != UI_STATE_PREGAME_CHAR_CREATE_PREPARE && state != UI_STATE_PREGAME_NONE)
            state = UI_STATE_PREGAME_NONE;
        return state;
    }
    return UI_STATE_NONE;
}

void SetDownloadMode(FrameId game, uint32_t mode) {
    s_downloadMode = mode;
    s_downloadModeFrameCount = 0;
    FrameRegisterMsg(game, FRAME_MSG_TICK);
}

// The second tick after a phase began hands its mode to the download
// front end, so the screen of the phase asks for its files first.
void OnDownloadTick(FrameId game) {
    ASSERTMSG(s_downloadModeFrameCount < 2, "s_downloadModeFrameCount < 2");
    if (++s_downloadModeFrameCount < 2)
        return;
    if (s_hooks.downloadSetMode)
        s_hooks.downloadSetMode(s_downloadMode);
    if (s_downloadMode == DOWNLOAD_MODE_PREGAME && s_hooks.downloadRequestManifests)
        s_hooks.downloadRequestManifests();
    FrameUnregisterMsg(game, FRAME_MSG_TICK);
}

// The music state the music scripts follow: 0 on the pre-game road (the
// scene's music plays its theme; creation sets its own state on top), 1 on
// a map without music of its own, which ends the pre-game's music. Maps do
// not name their music yet, so every map entered in the world is such a map.
constexpr int32_t kMusicStatePregame = 0;
constexpr int32_t kMusicStateNoMapMusic = 1;

void StartPregame(FrameId game) {
    SndSetMusicState(kMusicStatePregame, 0);
    s_flags = 0;
    SetDownloadMode(game, DOWNLOAD_MODE_PREGAME);
    FrameDestroyChildren(game);
    const FrameId scene =
        CreateChild(game, UI_GAME_CHILD_PREGAME, kStyleFill, 0, reinterpret_cast<uintptr_t>(s_accountName));
    const MainStartBlock* block = UiGetStartupBlock();
    if (block && s_accountName[0] && block->password[0] && block->characterName[0]) {
        UiLoginPrefill prefill = {s_accountName, block->password, block->characterName};
        FrameSend(scene, UI_PREGAME_MSG_LOGIN_PREFILL, &prefill, nullptr);
    }
    // The login screen has what it needs: the UI keeps no password.
    UiWipeStartupPassword();
    FrameBroadcast(UI_MSG_PREGAME_LOGIN_ENTER, nullptr, nullptr);
}

void BroadcastPlaying(uint32_t playing) {
    uint32_t words[2] = {playing, 0};
    FrameBroadcast(UI_MSG_PLAYING_STATE, words, nullptr);
}

void ReturnToPregame(FrameId game) {
    SndSetMusicState(kMusicStatePregame, 0);
    FriendSetStatus(FRIEND_STATUS_OFFLINE);
    BroadcastPlaying(0);
    s_flags = 0;
    SetDownloadMode(game, DOWNLOAD_MODE_PREGAME);
    FrameDestroyChildren(game);
    CreateChild(game, UI_GAME_CHILD_PREGAME, kStyleFill, 0, 0);
}

void ReturnToLogin(FrameId game) {
    UiRootChatShutdown();
    FriendSetStatus(FRIEND_STATUS_OFFLINE);
    if (s_hooks.logout)
        s_hooks.logout();
    BroadcastPlaying(0);
    StartPregame(game);
}

void BroadcastLeaveRequest() {
    FrameBroadcast(UI_MSG_GAME_LEAVE_REQUEST, nullptr, nullptr);
}

// The district the player entered becomes the preferred one of the next
// travel. The server names it: a language or territory out of range is
// logged and not kept.
void StoreDistrict() {
    if (!s_hooks.getDistrict || !PrefIsInitialized() || (s_hooks.isObserving && s_hooks.isObserving()))
        return;
    const uint32_t kind = s_hooks.getMapKind ? s_hooks.getMapKind() : 0;
    if (kind == 4 || kind == 19)
        return;
    int32_t territory = 0;
    uint32_t language = 0;
    if (!s_hooks.getDistrict(&territory, &language))
        return;
    if (language >= kLanguages || !((territory >= 0 && territory < kTerritories) || territory == kInternational)) {
        LogWrite(LOG_ERROR, "Ui: the district entered (territory %d, language %u) is out of range; not kept",
                 territory, language);
        return;
    }
    PrefSetValue(kPrefDistrictLanguage, language);
    PrefSetValue(kPrefDistrictTerritory, uint32_t(territory));
    if (territory != kInternational) {
        PrefSetValue(kPrefDistrictLanguageNational, language);
        PrefSetValue(kPrefDistrictTerritoryNational, uint32_t(territory));
    }
}

void OnAgentInit(FrameId game) {
    if (Child(game, UI_GAME_CHILD_GAME_VIEW)) {
        LogWrite(LOG_ERROR, "Ui: the player's character was set up again while the game view exists");
        return;
    }
    const FrameId loading = Child(game, UI_GAME_CHILD_LOADING);
    if (!(s_missionConnectFlags & 1) && !loading) {
        // The server set the character up without a map load before it:
        // the world is shown all the same.
        LogWrite(LOG_ERROR,
                 "UI_MSG_AGENT_INIT_REPORTING was received while there was no load screen. (s_flags = %u) "
                 "(s_missionConnectFlags = %u)",
                 s_flags, s_missionConnectFlags);
    }
    for (uint32_t code = UI_GAME_CHILD_ACCOUNT_CREATE; code < UI_GAME_CHILDREN; ++code)
        DestroyChild(game, code);
    CreateChild(game, UI_GAME_CHILD_GAME_VIEW, kStyleFill, -1, s_missionConnectFlags);
    // The one-time offer of concise skill texts, while the account's
    // preferences still ask for it and its dialog is installed.
    if (s_screenProcs[UI_GAME_CHILD_SKILL_OFFER] && PrefIsInitialized() && PrefGetFlag(kPrefFlagConciseOffer))
        CreateChild(game, UI_GAME_CHILD_SKILL_OFFER, 0, 0, 0);
    if (const FrameId stillLoading = Child(game, UI_GAME_CHILD_LOADING))
        FrameSend(stillLoading, LD_FRAME_MSG_FINISH, nullptr, nullptr);
    if (s_hooks.downloadStatusEnable)
        s_hooks.downloadStatusEnable(true);
    StoreDistrict();
    SndSetMusicState(kMusicStateNoMapMusic, 0);
    LogWrite(LOG_DEBUG, "Ui: entered the world");
}

void OnLoadingScreen(FrameId game, const void* data) {
    if (s_flags & FLAG_CREATE_CONNECT)
        return;
    s_flags = 0;
    uint32_t words[3] = {};
    if (data)
        memcpy(words, data, sizeof(words));
    // The loading screen tracks the downloads itself.
    if (s_hooks.downloadStatusEnable)
        s_hooks.downloadStatusEnable(false);
    FrameDestroyChildren(game);
    CreateChild(game, UI_GAME_CHILD_LOADING, kStyleFill, 0, reinterpret_cast<uintptr_t>(words));
    SetDownloadMode(game, DOWNLOAD_MODE_LOADING);
    LogWrite(LOG_DEBUG, "Ui: the loading screen shows for map %u", words[0]);
}

void OnConnectionResult(FrameId game, const UiConnectionResult* result) {
    DestroyChild(game, UI_GAME_CHILD_NET_CANCEL);
    if (result && result->code == 0)
        LogWrite(LOG_DEBUG, "Ui: connected to the game server");
    if (!result || result->code == 0)
        return;
    DestroyChild(game, UI_GAME_CHILD_NET_CANCEL_CREATE);
    switch (result->code) {
        case 1:
            if (!(s_flags & FLAG_CREATE_CONNECT))
                ReturnToLogin(game);
            return;
        case 106:
        case 116:
            CreateChild(game, UI_GAME_CHILD_ACCOUNT, 0x4000, 0, 0);
            UiMessageBoxCreate(game, UI_GAME_CHILD_MESSAGE_BOX, TextEncodeId(kTextAccountRefused), false, false);
            return;
        default: {
            // The error record of a failed connection: code, the extra word
            // and the server's address.
            uint8_t record[84] = {};
            memcpy(record, &result->code, 4);
            memcpy(record + 12, &result->extra, 4);
            memcpy(record + 56, result->address, 24);
            UiErrorShow(game, UI_GAME_CHILD_ERROR_BOX, UI_ERROR_CONTEXT_CONNECT, record, sizeof(record));
            return;
        }
    }
}

void OnMissionLeft(FrameId game, const void* data) {
    uint32_t reason = 0;
    if (data)
        memcpy(&reason, data, sizeof(reason));
    DestroyChild(game, UI_GAME_CHILD_GAME_VIEW);
    UiDistrictCountsReset();
    uint32_t handled = 0;
    FrameBroadcast(UI_MSG_LEAVE_HANDLED, nullptr, &handled);
    if (handled)
        return;
    // The connection ended because the next one began (a created character
    // sent on to its map, a redirect): that one's loading screen stays.
    if (s_hooks.isConnecting && s_hooks.isConnecting())
        return;
    uint32_t creationCancelled = 0;
    FrameBroadcast(UI_MSG_CHAR_CREATE_ANSWER, nullptr, &creationCancelled);
    if (creationCancelled) {
        // The player left the creation map: the select screen shows again.
        DestroyChild(game, UI_GAME_CHILD_CHAR_CREATE);
        if (const FrameId scene = Child(game, UI_GAME_CHILD_PREGAME))
            FrameSend(scene, UI_PREGAME_MSG_CREATION_RESET, nullptr, nullptr);
        SetDownloadMode(game, DOWNLOAD_MODE_PREGAME);
    } else if (s_flags & (FLAG_CREATE_CONNECT | FLAG_LEAVE_TO_LOGIN)) {
        s_flags &= ~(FLAG_CREATE_CONNECT | FLAG_LEAVE_TO_LOGIN);
        ReturnToLogin(game);
    } else {
        ReturnToPregame(game);
    }
    if (reason != 0 && reason != 1) {
        uint8_t record[4];
        memcpy(record, &reason, 4);
        UiErrorShow(game, UI_GAME_CHILD_LEFT_BOX, UI_ERROR_CONTEXT_LEFT, record, sizeof(record));
    }
}

void OnCreationReady(FrameId game) {
    DestroyChild(game, UI_GAME_CHILD_NET_CANCEL_CREATE);
    if (!(s_flags & FLAG_CREATE_CONNECT))
        return;
    if (Child(game, UI_GAME_CHILD_CHAR_CREATE) || StateOf(game) != UI_STATE_PREGAME_CHAR_CREATE_PREPARE) {
        // A second start, or one the scene did not prepare for: the server
        // said so, not this program; the creation under way stays.
        LogWrite(LOG_ERROR, "Ui: character creation may start, but the screens are not ready for it (state %u)",
                 StateOf(game));
        return;
    }
    if (s_hooks.downloadCancelAll)
        s_hooks.downloadCancelAll();
    SetDownloadMode(game, DOWNLOAD_MODE_CREATE);
    if (const FrameId scene = Child(game, UI_GAME_CHILD_PREGAME))
        FrameSend(scene, UI_PREGAME_MSG_CREATION_BEGIN, nullptr, nullptr);
    CreateChild(game, UI_GAME_CHILD_CHAR_CREATE, kStyleFill, 1, (s_flags & FLAG_CREATE_PVP) ? 1 : 0);
}

// The creation screen's new character is created and selected for play: it
// becomes the mission client's character and enters the world where its
// summary puts it (a new character's summary names the start).
void OnCharacterCreated(FrameId game, const UiCreatedCharacter* created) {
    if (!created) {
        LogWrite(LOG_ERROR, "Ui: the creation screen reported a character without its record; not entered");
        return;
    }
    char16_t name[UI_CREATED_NAME_UNITS];
    StrCopy(name, created->name, UI_CREATED_NAME_UNITS);
    uint8_t key[16];
    for (unsigned i = 0; i < 4; ++i)
        for (unsigned b = 0; b < 4; ++b)
            key[4 * i + b] = uint8_t(created->id[i] >> (8 * b));
    if (s_hooks.setCharacter)
        s_hooks.setCharacter(name, key);
    LogWrite(LOG_DEBUG, "Ui: the created character enters the world");
    UiGameEnterWorld(game, UI_MISSION_NONE, nullptr, UI_FRIEND_STATUS_DEFAULT, &created->enter);
}

void ShowText(FrameId game, uint32_t code, const void* data) {
    const char16_t* text = nullptr;
    if (data)
        memcpy(&text, data, sizeof(text));
    if (!text)
        return;
    CreateChild(game, code, 0, 0, reinterpret_cast<uintptr_t>(text));
}

constexpr uint32_t kTimerStoreClosed = 1;
constexpr float kStoreFadeSeconds = 0.25f;

// The store over the selection screen: downloads give way to it, the scene
// keeps still and hides its screen; param is the store's creation record.
void OpenStore(FrameId game, FrameId scene, uintptr_t param) {
    if (s_hooks.downloadCancelAll)
        s_hooks.downloadCancelAll();
    SetDownloadMode(game, DOWNLOAD_MODE_CREATE);
    FrameKillTimer(game, kTimerStoreClosed);  // a store still fading out goes now
    FrameEnable(scene, false);
    uint32_t show = 0;
    FrameSend(scene, UI_PREGAME_MSG_SHOW_SCREEN, &show, nullptr);
    // The store covers the whole window, as the scene does: its forms place
    // the pages within its rectangle, which without the fill stayed empty.
    CreateChild(game, UI_GAME_CHILD_STORE, kStyleFill | FRAME_STYLE_MOUSE_NDC, 0, param);
}

// The store ended: the selection screen comes back with its list refreshed
// (a purchase may have changed what the account holds).
// The store is taken down once its fade-out is over (and never inside its
// own notification).
void CloseStore(FrameId game) {
    FrameSetTimer(game, kTimerStoreClosed, kStoreFadeSeconds);
    SetDownloadMode(game, DOWNLOAD_MODE_PREGAME);
    if (const FrameId scene = Child(game, UI_GAME_CHILD_PREGAME)) {
        FrameEnable(scene, true);
        uint32_t show = 1;
        FrameSend(scene, UI_PREGAME_MSG_SHOW_SCREEN, &show, nullptr);
        FrameSend(scene, UI_PREGAME_MSG_SELECT_REFRESH, nullptr, nullptr);
    }
}

void OnNotify(FrameId game, const FrameNotifyRec& rec) {
    const uint32_t child = rec.childCode, id = rec.notifyId;
    switch (child) {
        case UI_GAME_CHILD_ACCOUNT_CREATE:
        case UI_GAME_CHILD_ACCOUNT:
            if (id == FRAME_NOTIFY_EX) {
                if (const FrameId scene = Child(game, UI_GAME_CHILD_PREGAME)) {
                    uint32_t show = 1;  // the scene reads the word the data points at
                    FrameSend(scene, UI_PREGAME_MSG_SHOW_SCREEN, &show, nullptr);
                }
            }
            break;
        case UI_GAME_CHILD_CHAR_CREATE:
            if (id == 7) {
                ReturnToLogin(game);
            } else if (id == 8) {
                s_flags &= ~FLAG_CREATE_CONNECT;
                uint32_t words[2] = {0, 0};
                FrameBroadcast(UI_MSG_GAME_LEAVE, words, nullptr);
            } else if (id == 9) {
                s_flags &= ~FLAG_CREATE_CONNECT;
                OnCharacterCreated(game, reinterpret_cast<const UiCreatedCharacter*>(rec.param));
            }
            break;
        case UI_GAME_CHILD_PREGAME:
            if (id >= 7 && id <= 10) {
                // An account screen takes the scene's screen's place until
                // it closes (shown again above).
                uint32_t show = 0;
                FrameSend(rec.childFrameId, UI_PREGAME_MSG_SHOW_SCREEN, &show, nullptr);
            }
            if (id == 7)
                CreateChild(game, UI_GAME_CHILD_ACCOUNT_CREATE, 0, 0, rec.param);
            else if (id == 8)
                CreateChild(game, UI_GAME_CHILD_ACCOUNT, 0, 0, 0);
            else if (id == 9)
                CreateChild(game, UI_GAME_CHILD_ACCOUNT_CREATE, 0x8000, 0, 0);
            else if (id == 10)
                CreateChild(game, UI_GAME_CHILD_ACCOUNT, 0x2000, 0, 0);
            else if (id == 11)
                OpenStore(game, rec.childFrameId, rec.param);
            else if (id == 15) {
                CreateChild(game, UI_GAME_CHILD_NET_CANCEL_CREATE, 0, 0, 0);
                EnableScreens(game, false);
                s_flags |= FLAG_CREATE_CONNECT | (rec.param ? uint32_t(FLAG_CREATE_PVP) : 0u);
                if (s_hooks.connect)
                    s_hooks.connect(UiTravelByMission(0));
            }
            break;
        case UI_GAME_CHILD_STORE:
            if (id == 7)
                CloseStore(game);
            break;
        case UI_GAME_CHILD_NET_CANCEL_CREATE:
        case UI_GAME_CHILD_NET_CANCEL:
            if (id == 8) {
                if (s_hooks.cancelConnect)
                    s_hooks.cancelConnect();
                EnableScreens(game, true);
                DestroyChild(game, child);
                if (child == UI_GAME_CHILD_NET_CANCEL)
                    BroadcastLeaveRequest();
            } else if (id == FRAME_NOTIFY_DESTROY) {
                EnableScreens(game, true);
            }
            break;
        case UI_GAME_CHILD_PARTY_QUESTION:
            if (id == 12)
                UiGameTravel(game, s_lastTravel, 1);
            else if (id == 10)
                BroadcastLeaveRequest();
            break;
        case 15:
            if (id == 7)
                ReturnToLogin(game);
            else if (id == 8)
                ReturnToPregame(game);
            break;
        case UI_GAME_CHILD_ERROR_BOX:
            if (id == 7) {
                ReturnToLogin(game);
                BroadcastLeaveRequest();
            } else if (id == 8) {
                UiGameTravel(game, s_lastTravel, 0);
            }
            break;
        default:
            break;
    }
}

void OnTravelBroadcast(FrameId game, uint32_t msgId, const void* data) {
    switch (msgId) {
        case UI_MSG_TRAVEL_WORLD_MAP:
            UiGameTravel(game, UiTravelByMission(549), 1);
            break;
        case UI_MSG_TRAVEL_DISTRICT_KEY: {
            uint32_t key[4] = {};
            if (data)
                memcpy(key, data, sizeof(key));
            UiGameTravel(game, UiTravelByKey(key), 1);
            break;
        }
        case UI_MSG_TRAVEL_LAST_MISSION:
            if (s_lastTravel.mission != UI_MISSION_NONE)
                UiGameTravel(game, UiTravelByMission(s_lastTravel.mission), 0);
            break;
        case UI_MSG_TRAVEL_ANY: {
            UiTravelTarget any = UiTravelNone();
            any.kind = UI_TRAVEL_ANY;
            UiGameTravel(game, any, 1);
            break;
        }
        case UI_MSG_DISTRICT_TRAVEL: {
            int32_t words[4] = {};
            if (data)
                memcpy(words, data, sizeof(words));
            if (uint32_t(words[0]) >= kMissions) {
                LogWrite(LOG_ERROR, "Ui: travel to mission %u refused: no such mission", uint32_t(words[0]));
                break;
            }
            UiGameTravel(game, UiTravelByDistrict(uint32_t(words[0]), words[1], words[2], uint32_t(words[3])), 1);
            break;
        }
        default:
            break;
    }
}

}  // namespace

UiTravelTarget UiTravelByKey(const uint32_t key[4]) {
    return {{key[0], key[1], key[2], key[3]}, 0, -1, UI_MISSION_NONE, -3, UI_TRAVEL_BY_KEY};
}

UiTravelTarget UiTravelByMission(uint32_t mission) {
    return {{0, 0, 0, 0}, 0, -1, mission, -3, UI_TRAVEL_BY_MISSION};
}

UiTravelTarget UiTravelByDistrict(uint32_t mission, int32_t territory, int32_t language, uint32_t district) {
    return {{0, 0, 0, 0}, district, language, mission, territory, UI_TRAVEL_BY_MISSION};
}

UiTravelTarget UiTravelNone() {
    return {{0, 0, 0, 0}, 0, -1, UI_MISSION_NONE, -3, UI_TRAVEL_NONE};
}

void UiGameSetScreenProc(uint32_t childCode, FrameProc proc) {
    ASSERTMSG(childCode < UI_GAME_CHILDREN, "childCode < UI_GAME_CHILDREN");
    s_screenProcs[childCode] = proc;
}

void UiGameSetHooks(const UiGameHooks& hooks) {
    s_hooks = hooks;
}

UiTravelTarget UiGameGetLastTravel() {
    return s_lastTravel;
}

FrameId UiGameShowError(uint32_t context, const void* record, size_t bytes) {
    if (!s_game || !FrameIsValid(s_game))
        return 0;
    return UiErrorShow(s_game, UI_GAME_CHILD_ERROR_BOX, context, record, bytes);
}

uint32_t UiGameGetFlags() {
    return s_flags;
}

bool UiGameIsCreationConnecting() {
    return (s_flags & FLAG_CREATE_CONNECT) != 0;
}

void UiGameTravel(uint32_t game, const UiTravelTarget& target, uint32_t flag) {
    if (Child(game, UI_GAME_CHILD_PREGAME))
        FrameDragCancel();
    s_lastTravel = target;
    if (target.kind == UI_TRAVEL_NONE)
        return;
    if (!s_hooks.inGame || !s_hooks.inGame()) {
        CreateChild(game, UI_GAME_CHILD_NET_CANCEL, 0, 0, 0);
        EnableScreens(game, false);
        if (s_hooks.connect)
            s_hooks.connect(target);
        else
            LogWrite(LOG_DEBUG, "Ui: no mission client to connect to mission %u", target.mission);
        return;
    }
    if (s_hooks.travel)
        s_hooks.travel(target, flag);
}

bool UiGameGetCurrentDistrict(int32_t* territory, uint32_t* language) {
    return s_hooks.getDistrict && s_hooks.getDistrict(territory, language);
}

UiTravelTarget UiGameEnterTarget(uint32_t mission, const uint32_t key[4], const UiEnterCharacter* character) {
    const auto nonZero = [](const uint32_t words[4]) { return words && (words[0] | words[1] | words[2] | words[3]); };
    UiTravelTarget target = UiTravelByMission(0);
    if (mission != UI_MISSION_NONE) {
        target = UiTravelByMission(mission);
    } else if (nonZero(key)) {
        return UiTravelByKey(key);
    } else if (ParamGetFlag(PARAM_FLAG_RESETMAP)) {
        target = UiTravelByMission(0);
    } else if (const uint32_t option = ParamGetValue(PARAM_VALUE_PREGAME_STATE); option && option != UI_MISSION_NONE) {
        target = UiTravelByMission(option);
    } else if (character && nonZero(character->locationKey)) {
        return UiTravelByKey(character->locationKey);
    } else if (character && character->mapId < MISSIONS) {
        const UiDistrictChoice district = UiGetPreferredDistrict(character->mapId);
        target = UiDistrictSuitsAccount(district.territory, NetGameClientGetAccountTerritory())
                     ? UiTravelByDistrict(character->mapId, district.territory, int32_t(district.language), 0)
                     : UiTravelByMission(character->mapId);
    } else if (character) {
        target = UiTravelByMission(character->mapId);
    }
    // A map outside the tables, or one the player cannot enter from here,
    // sends the character to the start.
    const ConstMissionData* data = target.mission < MISSIONS ? ConstMissionGetClientData(target.mission) : nullptr;
    if (!data || data->type == kMapKindNoEntry)
        target.mission = 0;
    return target;
}

void UiGameEnterWorld(uint32_t game, uint32_t mission, const uint32_t key[4], uint32_t friendStatus,
                      const UiEnterCharacter* character) {
    BroadcastPlaying(1);
    if (friendStatus > UI_FRIEND_STATUS_DEFAULT)
        LogWrite(LOG_ERROR, "Ui: friend status %u is not one; online is used", friendStatus);
    FriendSetStatus(friendStatus >= UI_FRIEND_STATUS_DEFAULT ? FRIEND_STATUS_ONLINE : friendStatus);
    UiGameTravel(game, UiGameEnterTarget(mission, key, character), 0);
}

int32_t UiGameProc(const FrameMsgHdr& hdr, void* data, void* out) {
    const FrameId game = hdr.frameId;
    switch (hdr.msgId) {
        case FRAME_MSG_CREATE: {
            ASSERTMSG(!s_instance++, "!s_instance++");
            s_game = game;
            for (uint32_t msg : kBroadcasts)
                FrameRegisterMsg(game, msg);
            const MainStartBlock* block = UiGetStartupBlock();
            s_accountName[0] = 0;
            if (block)
                StrCopy(s_accountName, block->email, kAccountNameChars);
            // The friends list hears its posted records while the game
            // frame lives.
            FriendStartGame();
            StartPregame(game);
            LogWrite(LOG_DEBUG, "Ui: game frame in state %u", StateOf(game));
            break;
        }
        case FRAME_MSG_DESTROY:
            ASSERTMSG(!--s_instance, "!--s_instance");
            FriendEndGame();
            s_game = 0;
            s_flags = 0;
            s_missionConnectFlags = 0;
            break;
        case FRAME_MSG_TICK:
            OnDownloadTick(game);
            break;
        case FRAME_MSG_TIMER:
            if (data && static_cast<const FrameTimerRec*>(data)->id == kTimerStoreClosed)
                DestroyChild(game, UI_GAME_CHILD_STORE);
            break;
        case FRAME_MSG_NOTIFY:
            if (data)
                OnNotify(game, *static_cast<const FrameNotifyRec*>(data));
            break;
        case UI_MSG_GET_UI_STATE:
            if (out)
                *static_cast<uint32_t*>(out) = StateOf(game);
            return 1;
        case UI_MSG_AGENT_INIT_REPORTING:
            OnAgentInit(game);
            break;
        case UI_MSG_CONTROLLED_AGENT_SET:
            if (!Child(game, UI_GAME_CHILD_GAME_VIEW))
                OnAgentInit(game);
            break;
        case UI_MSG_CINEMATIC_DONE:
            if ((s_missionConnectFlags & 1))
                if (const FrameId loading = Child(game, UI_GAME_CHILD_LOADING))
                    FrameSend(loading, LD_FRAME_MSG_FINISH, nullptr, nullptr);
            break;
        case UI_MSG_CHAR_CREATE_READY:
            OnCreationReady(game);
            break;
        case UI_MSG_MAP_ENTER: {
            FrameUnregisterMsg(game, FRAME_MSG_TICK);
            if (s_hooks.downloadSetMode)
                s_hooks.downloadSetMode(DOWNLOAD_MODE_GAME);
            // The record is the mission client's map-load record; the map
            // and the scene that load it are not built yet, so the entry
            // always comes through the loading screen.
            s_missionConnectFlags = 0;
            break;
        }
        case UI_MSG_GAME_LEAVE: {
            uint32_t words[2] = {};
            if (data)
                memcpy(words, data, sizeof(words));
            if (words[0])
                s_flags = words[1] ? ((s_flags & ~FLAG_LEAVE_TO_LOGIN) | FLAG_LEAVING)
                                   : (s_flags | FLAG_LEAVE_TO_LOGIN | FLAG_LEAVING);
            break;
        }
        case UI_MSG_SERVER_TEXT:
            ShowText(game, UI_GAME_CHILD_SERVER_TEXT, data);
            break;
        case UI_MSG_PARTY_QUESTION:
            ShowText(game, UI_GAME_CHILD_PARTY_QUESTION, data);
            break;
        case UI_MSG_MISSION_LEFT:
            OnMissionLeft(game, data);
            break;
        case UI_MSG_LOADING_SCREEN:
            OnLoadingScreen(game, data);
            break;
        case UI_MSG_CONNECTION_RESULT:
            OnConnectionResult(game, static_cast<const UiConnectionResult*>(data));
            break;
        case UI_MSG_TRAVEL_WORLD_MAP:
        case UI_MSG_TRAVEL_DISTRICT_KEY:
        case UI_MSG_TRAVEL_LAST_MISSION:
        case UI_MSG_TRAVEL_ANY:
        case UI_MSG_DISTRICT_TRAVEL:
            OnTravelBroadcast(game, hdr.msgId, data);
            break;
        default:
            break;
    }
    return FrameCallBase(hdr, data, out);
}
