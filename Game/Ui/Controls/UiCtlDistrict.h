// The district selector: a game drop list that lists the current
// district, its numbered instances and a few alternatives, with an entry
// for other districts behind which a selection dialog offers three lists
// (region, language, instance). Opening a list whose district counts are
// missing or older than 31 s asks for them and keeps the list closed until
// they arrive.
//
// Without UI_CTL_DISTRICT_STYLE_TRAVEL (the map information window) a
// choice goes to the parent as UI_CTL_DISTRICT_NOTIFY_CHOSEN. With it (the
// in-game travel selector) a choice other than the district the player is
// in asks for confirmation and then broadcasts UI_MSG_DISTRICT_TRAVEL; the
// selector stays disabled until the travel ends.
//
// Districts come from servers: one the regions do not know, or an entry
// that cannot be found, is logged and the current district kept. Game
// thread only.
#pragma once

#include "Engine/Frame/FrameMsg.h"
#include "Game/Ui/Controls/UiCtlDistrictFill.h"

#include <cstdint>

int32_t UiCtlDistrictProc(const FrameMsgHdr& hdr, void* data, void* out);
int32_t UiCtlDistrictDialogProc(const FrameMsgHdr& hdr, void* data, void* out);

// Selector styles.
enum : uint32_t {
    UI_CTL_DISTRICT_STYLE_FULL_WIDTH = 0x1000,  // the drop list takes the whole width given
    UI_CTL_DISTRICT_STYLE_TRAVEL = 0x2000,
};
constexpr uint32_t UI_CTL_DISTRICT_MSG_SET_CURRENT = 84;   // data: const UiDistrict*
constexpr uint32_t UI_CTL_DISTRICT_NOTIFY_CHOSEN = 7;      // param: const UiDistrict*
constexpr float UI_CTL_DISTRICT_LIST_HEIGHT = 150.0f;

enum : uint32_t {
    UI_CTL_DISTRICT_CHILD_LIST = 0,
    UI_CTL_DISTRICT_CHILD_SELECTION_DIALOG = 1,
    UI_CTL_DISTRICT_CHILD_CONFIRM = 2,
};

// Wait types: while any is on the drop list is disabled.
enum : uint32_t {
    UI_CTL_DISTRICT_WAIT_COUNTS = 0,
    UI_CTL_DISTRICT_WAIT_TRAVEL = 1,
    UI_CTL_DISTRICT_WAIT_DIALOG = 2,
    UI_CTL_DISTRICT_WAIT_CONFIRM = 3,
    UI_CTL_DISTRICT_WAIT_TYPES = 4,
};

// Broadcasts that end a travel wait: the party client's error and entry
// state (the latter only with first word 0) and the leave request.
constexpr uint32_t UI_CTL_DISTRICT_MSG_PARTY_ERROR = 0x10000117;
constexpr uint32_t UI_CTL_DISTRICT_MSG_PARTY_ENTRY_STATE = 0x1000012E;

// Texts.
enum : uint32_t {
    UI_CTL_DISTRICT_TEXT_CONFIRM = 1144,
    UI_CTL_DISTRICT_TEXT_CONFIRM_YES = 25,
    UI_CTL_DISTRICT_TEXT_CONFIRM_NO = 26,
    UI_CTL_DISTRICT_TEXT_OK = 35,
    UI_CTL_DISTRICT_TEXT_TRAVEL = 687,
    UI_CTL_DISTRICT_TEXT_CANCEL = 24,
};

// Selection dialog: message, notifications and children.
constexpr uint32_t UI_CTL_DISTRICT_DIALOG_MSG_SET = 84;  // data: const UiDistrict*
enum : uint32_t {
    UI_CTL_DISTRICT_DIALOG_NOTIFY_CHOSEN = 84,   // param: const UiDistrict*
    UI_CTL_DISTRICT_DIALOG_NOTIFY_CANCEL = 85,
    UI_CTL_DISTRICT_DIALOG_NOTIFY_CHANGED = 86,  // param: const UiDistrict*
};
enum : uint32_t {
    UI_CTL_DISTRICT_DIALOG_OK = 0,
    UI_CTL_DISTRICT_DIALOG_CANCEL = 1,
    UI_CTL_DISTRICT_DIALOG_INSTANCES = 2,
    UI_CTL_DISTRICT_DIALOG_LANGUAGES = 3,
    UI_CTL_DISTRICT_DIALOG_REGIONS = 4,
};
constexpr uint32_t UI_CTL_DISTRICT_DIALOG_STYLE_TRAVEL = 0x1000;

// Where the selector's lists take the account, the preferences and the
// mission tables from. Every member may be null: then the network client,
// the text language, preferences 6 and 5, the mission's constant record and
// the mission client are read.
struct UiCtlDistrictHooks {
    int32_t (*accountTerritory)();
    int32_t (*currentTerritory)();
    int32_t (*textLanguage)();
    bool (*homeDistrict)(uint32_t* territory, uint32_t* language);
    uint32_t (*missionKind)(uint32_t mission);
    void (*playerDistrict)(UiDistrict* district);  // the district the player is in
};
void UiCtlDistrictSetHooks(const UiCtlDistrictHooks* hooks);
// The lists' inputs as the hooks and the district counts give them.
UiDistrictEnv UiCtlDistrictGetEnv(uint32_t mission);
// The district the player is in, from the hook or the mission client.
void UiCtlDistrictGetPlayerDistrict(UiDistrict* district);

// What the selector holds (windows, tests): the current district, the one
// asked for and the wait bits. Numbered far above the class's messages.
struct UiCtlDistrictState {
    UiDistrict current;
    UiDistrict requested;
    uint32_t waits;
};
constexpr uint32_t UI_CTL_DISTRICT_MSG_GET_STATE = 0x7D150000;  // out: UiCtlDistrictState
UiCtlDistrictState UiCtlDistrictGetState(FrameId frameId);
void UiCtlDistrictSetCurrent(FrameId frameId, const UiDistrict& district);
