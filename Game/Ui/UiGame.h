// The game frame "Game": the UI state machine. The root frame creates it as
// its child 2 for the whole run; its children are the top-level screens,
// one phase at a time, and which of them exist is the UI state (UiMsg.h).
// It follows the broadcasts of the client modules and the notifications
// of its screens, drives travel, the entry into the world and the way back
// to login or character selection, and the download priority of each
// phase. Game thread only.
//
// The screens are built by later units: each registers its frame procedure
// for its child code; a screen without one is a small stand-in frame, so
// the state machine runs before every screen exists.
#pragma once

#include "Engine/Frame/FrameMsg.h"

#include <cstddef>
#include <cstdint>

int32_t UiGameProc(const FrameMsgHdr& hdr, void* data, void* out);

// Child codes of the game frame.
enum UiGameChild : uint32_t {
    UI_GAME_CHILD_LOADING = 0,
    UI_GAME_CHILD_ACCOUNT_CREATE = 1,
    UI_GAME_CHILD_ACCOUNT = 2,
    UI_GAME_CHILD_CHAR_CREATE = 3,
    UI_GAME_CHILD_STORE = 4,
    UI_GAME_CHILD_PREGAME = 5,
    UI_GAME_CHILD_GAME_VIEW = 6,
    UI_GAME_CHILD_SKILL_OFFER = 7,
    UI_GAME_CHILD_NET_CANCEL_CREATE = 8,
    UI_GAME_CHILD_RECONNECT = 9,
    UI_GAME_CHILD_RECONNECT_LOGIN = 10,
    UI_GAME_CHILD_SERVER_TEXT = 11,
    UI_GAME_CHILD_PARTY_QUESTION = 12,
    UI_GAME_CHILD_NET_CANCEL = 13,
    UI_GAME_CHILD_MESSAGE_BOX = 14,
    UI_GAME_CHILD_ERROR_BOX = 16,
    UI_GAME_CHILD_LEFT_BOX = 17,
    UI_GAME_CHILDREN = 18,
};

// The procedure of a screen (null: the stand-in).
void UiGameSetScreenProc(uint32_t childCode, FrameProc proc);

// A travel target: a district key, or a mission with territory, district
// and language, or the mission client's own choice.
struct UiTravelTarget {
    uint32_t key[4];   // all 0: none
    uint32_t district; // 0: any
    int32_t language;  // -1: any
    uint32_t mission;  // 877: none
    int32_t territory; // -3: any
    uint32_t kind;     // UI_TRAVEL_*
};
static_assert(sizeof(UiTravelTarget) == 36);
enum : uint32_t {
    UI_TRAVEL_BY_KEY = 0,
    UI_TRAVEL_BY_MISSION = 1,
    UI_TRAVEL_ANY = 2,
    UI_TRAVEL_NONE = 3,
};
constexpr uint32_t UI_MISSION_NONE = 877;
UiTravelTarget UiTravelByKey(const uint32_t key[4]);
UiTravelTarget UiTravelByMission(uint32_t mission);
UiTravelTarget UiTravelByDistrict(uint32_t mission, int32_t territory, int32_t language, uint32_t district);
UiTravelTarget UiTravelNone();

// What the state machine asks of the mission client and the download front
// end. Every member may be null (the request is then only logged).
struct UiGameHooks {
    bool (*inGame)();                                       // a game-server connection exists
    void (*connect)(const UiTravelTarget& target);          // from the pre-game screens
    void (*travel)(const UiTravelTarget& target, uint32_t flag);  // inside a game
    void (*cancelConnect)();
    void (*leaveGame)();
    void (*logout)();
    void (*downloadSetMode)(uint32_t mode);
    void (*downloadRequestManifests)();
    void (*downloadCancelAll)();
    // The district entered (territory -2: the international one) and
    // whether it is kept for the next travel: not while observing or in
    // map kinds 4 and 19.
    bool (*getDistrict)(int32_t* territory, uint32_t* language);
    bool (*isObserving)();
    uint32_t (*getMapKind)();
    // The character the player plays from now on (its name and 16-byte
    // key), for every travel request that follows.
    void (*setCharacter)(const char16_t name[], const uint8_t key[16]);
    // A travel or a connection of the mission client is under way: the end
    // of the old connection is then no way back to the pre-game screens.
    bool (*isConnecting)();
    // Switches the connection indicator's download display: off while the
    // loading screen tracks the downloads, on again once in the world.
    void (*downloadStatusEnable)(bool on);
};
void UiGameSetHooks(const UiGameHooks& hooks);

// Requests travel to the target (flag: ask the server to move the party).
void UiGameTravel(uint32_t gameFrame, const UiTravelTarget& target, uint32_t flag);

// The character the player enters the world with, as the select screen read
// it from its summary: the map it stands on and the district it was in.
struct UiEnterCharacter {
    uint32_t mapId;
    uint32_t locationKey[4];  // all 0: none
};
// The record the creation screen hands with its notification 9 (the new
// character is created and selected for play): the server's reply (the
// character's 16-byte key as four words, its name, the summary's extra word
// and the summary bytes), then where that summary puts the character, as
// the screen decoded it.
constexpr unsigned UI_CREATED_NAME_UNITS = 20;
constexpr unsigned UI_CREATED_SUMMARY_MAX = 64;
struct UiCreatedCharacter {
    uint32_t id[4] = {};
    char16_t name[UI_CREATED_NAME_UNITS] = {};
    uint32_t value = 0;
    uint32_t summaryBytes = 0;
    uint8_t summary[UI_CREATED_SUMMARY_MAX] = {};
    UiEnterCharacter enter = {0, {0, 0, 0, 0}};
};
// The friend status that means "online" when the select screen has no
// choice of its own.
constexpr uint32_t UI_FRIEND_STATUS_DEFAULT = 4;
// Enters the world from the pre-game screens: the playing state goes out,
// the own friend status becomes friendStatus (4: online), and the game
// travels to the target UiGameEnterTarget chooses (flag 0).
void UiGameEnterWorld(uint32_t gameFrame, uint32_t mission, const uint32_t key[4], uint32_t friendStatus,
                      const UiEnterCharacter* character);
// The target of an entry: the mission when given (not UI_MISSION_NONE);
// else a non-zero district key; the "resetmap" option (mission 0); the
// pre-game map option when set; the character's map, in the district it
// was in or else the preferred district when that suits the account, else
// by mission alone; with no character mission 0. A mission outside the
// tables or of map kind 21 becomes mission 0.
UiTravelTarget UiGameEnterTarget(uint32_t mission, const uint32_t key[4], const UiEnterCharacter* character);
// The district the player is in, from the mission client's hook; false
// when there is none.
bool UiGameGetCurrentDistrict(int32_t* territory, uint32_t* language);
// The last target asked for (the none target at start).
UiTravelTarget UiGameGetLastTravel();

// Shows the error box of a failed operation over the game frame's screens
// (nothing, and 0, while there is no game frame).
FrameId UiGameShowError(uint32_t context, const void* record, size_t bytes);

// The flags of the state machine, for tests and diagnostics.
uint32_t UiGameGetFlags();
// Whether a connection for character creation is under way (asked for by
// the pre-game scene, not yet ended by the creation screen or a cancel).
bool UiGameIsCreationConnecting();
