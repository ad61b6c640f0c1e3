// The UI broadcasts that the UI core sends and hears (FrameBroadcast ids),
// and the messages between the game frame and its screens. Windows of
// every later screen use the same numbers.
#pragma once

#include <cstdint>

enum UiBroadcast : uint32_t {
    // The character client set up the player's character (its own name for
    // this broadcast is CHAR_MSG_CONTROL_CHANGED).
    UI_MSG_AGENT_INIT_REPORTING = 0x10000013,
    UI_MSG_PLAYING_STATE = 0x10000050,     // {u32 playing, u32 other}
    UI_MSG_CONTROLLED_AGENT_SET = 0x1000006F,
    UI_MSG_CINEMATIC_DONE = 0x10000075,
    UI_MSG_COMM_TEXT = 0x1000007E,          // {channel, text}
    UI_MSG_DIALOG_PLACED = 0x10000083,      // {u32 frame id}
    UI_MSG_CHAR_CREATE_READY = 0x10000093,
    UI_MSG_MAP_ENTER = 0x10000096,
    UI_MSG_REPORT_CHARACTER = 0x10000099,   // {mission, unused, kind}
    UI_MSG_GAME_LEAVE = 0x1000009B,         // {u32 leave, u32 to selection}
    UI_MSG_SERVER_TEXT = 0x100000A8,        // {const char16_t* text}
    UI_MSG_MISSION_LEFT = 0x1000010E,       // {u32 reason, ...}
    UI_MSG_LOADING_SCREEN = 0x1000010F,     // {u32 map id, u32 snapshot, u32 download wait}
    UI_MSG_CONNECTION_RESULT = 0x10000110,  // UiConnectionResult
    UI_MSG_GAME_VIEW_EVENT = 0x10000111,    // {u32, u32}
    UI_MSG_PARTY_QUESTION = 0x1000013C,     // {const char16_t* text}
    UI_MSG_PREGAME_SELECT_ENTER = 0x10000145,
    UI_MSG_PREGAME_LOGIN_ENTER = 0x10000146,
    UI_MSG_CHAR_CREATE_ANSWER = 0x1000016A,  // query: character creation is under way
    UI_MSG_LEAVE_HANDLED = 0x1000016B,       // query: someone else handles the leave
    UI_MSG_GET_UI_STATE = 0x10000173,        // out: u32 state
    UI_MSG_GAME_LEAVE_REQUEST = 0x10000174,
    UI_MSG_ITEM_ICON_CHANGED = 0x10000175,    // {u32 item id}
    UI_MSG_TRAVEL_WORLD_MAP = 0x10000179,
    UI_MSG_TRAVEL_DISTRICT_KEY = 0x1000017A,  // {u32 key[4]}
    UI_MSG_TRAVEL_LAST_MISSION = 0x1000017B,
    UI_MSG_TRAVEL_ANY = 0x1000017C,
    UI_MSG_DISTRICT_TRAVEL = 0x1000017D,      // {mission, territory, language, district}
    UI_MSG_OPEN_URL = 0x1000017E,             // {const char* address}
    UI_MSG_URL_DECLINED = 0x1000017F,
    UI_MSG_URL_LAUNCHED = 0x10000180,
    UI_MSG_LEAVE_QUESTION = 0x10000181,       // {u32 value}
    UI_MSG_LEAVE_QUESTION_VALUE = 0x10000183, // out: u32 value
};

// UI states (UiGetState).
enum : uint32_t {
    UI_STATE_ACCOUNT = 0,
    UI_STATE_PREGAME_LOGIN = 1,
    UI_STATE_PREGAME_CHAR_SELECT = 2,
    UI_STATE_PREGAME_CHAR_CREATE_PREPARE = 3,
    UI_STATE_CHAR_CREATE = 4,
    UI_STATE_PREGAME_NONE = 5,
    UI_STATE_STORE = 6,
    UI_STATE_LOADING = 7,
    UI_STATE_GAME = 8,
    UI_STATE_GAME_LEAVING = 9,
    UI_STATE_NONE = 10,
};

// Messages the game frame sends the pre-game scene (its child 5).
enum UiPregameMsg : uint32_t {
    UI_PREGAME_MSG_CREATION_RESET = 84,
    UI_PREGAME_MSG_CREATION_BEGIN = 85,
    UI_PREGAME_MSG_GET_STATE = 92,     // out: u32 state (1, 2, 3 or 5)
    UI_PREGAME_MSG_LOGIN_PREFILL = 93, // UiLoginPrefill
    UI_PREGAME_MSG_LOGIN_DONE = 94,
    UI_PREGAME_MSG_SELECT_REFRESH = 96,
    UI_PREGAME_MSG_SHOW_SCREEN = 97,   // data: 1 show
};

// The loading screen's message that ends it.
constexpr uint32_t LD_FRAME_MSG_FINISH = 84;

// Data of UI_PREGAME_MSG_LOGIN_PREFILL: the texts live only during the send.
struct UiLoginPrefill {
    const char16_t* accountName;
    const char16_t* password;
    const char16_t* characterName;
};

// Data of UI_MSG_CONNECTION_RESULT.
struct UiConnectionResult {
    uint32_t code;
    uint8_t address[24];
    uint32_t extra;
};
static_assert(sizeof(UiConnectionResult) == 32);
