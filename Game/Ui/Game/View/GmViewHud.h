// The heads-up display of the game view as data: one row per element in
// creation order, with the condition under which it is made, its child
// code, frame name, styles, caption text, layer and what it is told after
// creation. The elements' own procedures belong to the units that build
// them; each registers its procedure here by child code
// (GmViewRegisterHudProc). A row whose procedure is not registered gets a
// few built-in ones (the frame queues, the district selector) or an empty
// stand-in frame, so the view and its layout stand before every element
// exists. Game thread only.
#pragma once

#include "Engine/Frame/FrameMsg.h"

#include <cstdint>

enum GmHudCondition : uint8_t {
    GM_HUD_OBSERVING,         // the player observes the match
    GM_HUD_PLAYER,            // not observing
    GM_HUD_PLAYER_MOBILE,     // not observing, touch layout
    GM_HUD_PLAYER_GAMEPAD,    // not observing, the "Gamepad" feature on and a gamepad active
    GM_HUD_PLAYER_DESKTOP,    // not observing, no touch layout
    GM_HUD_PLAYER_WEAPONS,    // as DESKTOP, not in a game map of a game type other than 0
    GM_HUD_ALWAYS,
    GM_HUD_OUTPOST_DISTRICT,  // in an outpost with a district
    GM_HUD_OUTPOST_STORAGE,   // in an outpost with storage kind 6 (opens registry window 20)
    GM_HUD_PERF,              // command-line flag "perf"
    GM_HUD_SHORTCUTS,         // the start-menu shortcuts
};

// What a row tells its element after creation.
enum GmHudAfter : uint8_t {
    GM_HUD_AFTER_NONE,
    GM_HUD_AFTER_JOYSTICK_MODE,   // joystick mode 1
    GM_HUD_AFTER_SWIPE,           // message 85 with the swipe zone's six values
    GM_HUD_AFTER_AGENT_84,        // message 84 with the controlled agent
    GM_HUD_AFTER_AGENT_85,        // message 85 with the controlled agent
    GM_HUD_AFTER_TRADE_HIDDEN,    // the trade button starts hidden
    GM_HUD_AFTER_BLURB,           // message 89 {0, 0, blurb panel builder, 0}
    GM_HUD_AFTER_DISTRICT,        // message 84 {map, territory, language, district}
    GM_HUD_AFTER_MISSION_STATUS,  // message 84 {0, 0, mission status builder, 0}
};

// The built-in element of a row without a registered procedure.
enum GmHudBuiltIn : uint8_t {
    GM_HUD_BUILTIN_NONE,      // the stand-in frame
    GM_HUD_BUILTIN_QUEUE,     // a frame queue (create parameter {priority, own group})
    GM_HUD_BUILTIN_PLACEMENT, // a placement container
    GM_HUD_BUILTIN_DISTRICT,  // the district selector
};

// A hint shown by the heads-up display (data: the hint id as a u32). A
// hint's id names the element it points at; ids 6 to 13 are the skill
// bar's hotkeys 0 to 7, which flash when their hint shows.
constexpr uint32_t GM_MSG_HINT_SHOWN = 0x1000019D;
constexpr uint32_t GM_HINT_SKILL_HOTKEY_FIRST = 6;

constexpr int32_t GM_HUD_NO_LAYER = INT32_MIN;
constexpr uint32_t GM_HUD_NO_TITLE = 0;

struct GmHudRow {
    uint8_t order;           // 1..39
    GmHudCondition condition;
    uint32_t code;
    const char16_t* name;    // null: none
    bool nameless;           // the name is dropped with the touch layout
    uint32_t styles;
    uint32_t stylesOutpost;  // in an outpost
    uint32_t stylesMobile;   // with the touch layout
    uint32_t title;          // caption text, GM_HUD_NO_TITLE: none
    int32_t layer;
    GmHudAfter after;
    GmHudBuiltIn builtIn;
    uint32_t param[2];       // the queue's or the joystick's create parameter
};

constexpr unsigned GM_HUD_ROWS = 39;
const GmHudRow* GmHudGetRows();
const GmHudRow* GmHudFindRow(uint32_t code);

// What the conditions read; the view fills it at creation.
struct GmHudEnv {
    bool observing;
    bool mobileHud;
    bool gamepadFeature;
    bool gamepadActive;
    bool outpost;
    bool gameMapOfOtherType;  // a game map whose game type is not 0
    bool hasDistrict;
    bool storageAvailable;
    bool perf;
};
bool GmHudRowApplies(const GmHudRow& row, const GmHudEnv& env);
uint32_t GmHudRowStyles(const GmHudRow& row, const GmHudEnv& env);

// The element procedure of a child code (null: the built-in or stand-in).
void GmViewRegisterHudProc(uint32_t code, FrameProc proc);
FrameProc GmViewGetHudProc(uint32_t code);
// The empty frame a HUD element without a procedure gets.
int32_t GmViewHudStandInProc(const FrameMsgHdr& hdr, void* data, void* out);
