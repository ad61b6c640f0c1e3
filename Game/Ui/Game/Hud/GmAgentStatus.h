// The agent status control: the health and energy of one agent as stat
// bars, with optional name, status dot and action icon children; it colours
// the name by the agent's state, highlights its bars while the agent is
// targeted or under the pointer and turns clicks into selection and
// callouts. The game view makes two of them for the controlled character
// ("StatEnergy", code 119, and "StatHealth", code 120); the target frame
// and the party windows embed it for other agents. Game thread only.
#pragma once

#include "Base/Rtl/Math.h"
#include "Engine/Frame/FrameMsg.h"
#include "Game/Ui/Game/Hud/GmCombatWorld.h"

#include <cstdint>

// Control styles.
enum : uint32_t {
    GM_AGENT_STATUS_STYLE_LONG = 0x2000,       // a long bar: measured by its length, wide bar caps
    GM_AGENT_STATUS_STYLE_ICON = 0x4000,       // an action icon at the left
    GM_AGENT_STATUS_STYLE_HIGHLIGHT = 0x8000,  // bars light up on pointer-over and while targeted
    AGENT_STATUS_STYLE_SHOW_ENERGY = 0x10000,
    AGENT_STATUS_STYLE_SHOW_HEALTH = 0x20000,
    GM_AGENT_STATUS_STYLE_TRACK_VIEW = 0x40000,   // greys the name while the agent has no view
    GM_AGENT_STATUS_STYLE_HUD = 0x80000,          // numbers and marks on the bars, clicks call out, no name
    GM_AGENT_STATUS_STYLE_VIEW_COLOR = 0x100000,  // health coloured by the view's colour byte
    GM_AGENT_STATUS_STYLE_BAR_DIMMED = 0x200000,
    GM_AGENT_STATUS_STYLE_WIDE_NAME = 0x400000,  // without a character view the health bar is full
    GM_AGENT_STATUS_STYLE_BAR_OPEN_RIGHT = 0x800000,
    GM_AGENT_STATUS_STYLE_BAR_OPEN_LEFT = 0x1000000,
};

// Control messages (data: const uint32_t* to one word).
enum : uint32_t {
    AGENT_STATUS_MSG_SET_AGENT = 84,
    AGENT_STATUS_MSG_SHOW_VALUES = 85,
    AGENT_STATUS_MSG_SET_PLAYER = 86,
    AGENT_STATUS_MSG_SET_TARGETED = 87,  // the agent, or 0
};

// Child codes.
enum : uint32_t {
    GM_AGENT_STATUS_CODE_ICON = 0,
    GM_AGENT_STATUS_CODE_NAME = 2,
    GM_AGENT_STATUS_CODE_HEALTH = 3,
    GM_AGENT_STATUS_CODE_ENERGY = 4,
    GM_AGENT_STATUS_CODE_DOT = 5,
};

// State bits.
enum : uint32_t {
    GM_AGENT_STATUS_DEAD = 0x1,
    GM_AGENT_STATUS_HIDDEN = 0x2,
    GM_AGENT_STATUS_OVER = 0x4,
    GM_AGENT_STATUS_NO_VIEW = 0x8,
    GM_AGENT_STATUS_TARGETED = 0x10,
};

constexpr uint32_t GM_AGENT_STATUS_BAR_MAX = 2048;
// The notification to the parent, in an outpost, on a click or on becoming the target.
constexpr uint32_t GM_AGENT_STATUS_NOTIFY_SELECTED = 7;
// The name's colours.
constexpr uint32_t GM_AGENT_STATUS_NAME_NORMAL = 0xFFFFFFFF, GM_AGENT_STATUS_NAME_HIDDEN = 0xFF808080,
                   GM_AGENT_STATUS_NAME_DEAD = 0xFFA0A0A0, GM_AGENT_STATUS_NAME_NO_VIEW = 0xFFC0C0C0,
                   GM_AGENT_STATUS_NAME_TARGETED = 0xFFFFEB46;

int32_t GmAgentStatusProc(const FrameMsgHdr& hdr, void* data, void* out);

// What one stat bar is told: the value and marks in bar units
// (0..GM_AGENT_STATUS_BAR_MAX), the number shown on it, the regeneration
// marks and its two colour codes (the stat bar's skin and colour id).
struct GmAgentStatusBar {
    uint32_t value = 0;
    bool hasText = false;
    uint32_t number = 0;
    uint32_t mark = GM_AGENT_STATUS_BAR_MAX;
    int32_t regenMarks = 0;
    uint32_t colorCode = 8;
    uint32_t secondCode = 8;
};

// The filled bar of a record. numbers: the heads-up numbers and marks;
// divisor: regeneration per mark; minimum: the least number shown for a
// living agent (a dead one shows 0); scale 0 for none. Fractions are
// server values: NaN counts as 0 and both are held to 0..1.
GmAgentStatusBar GmAgentStatusFilled(const GmAgentBarRecord& rec, bool numbers, float divisor, float minimum,
                                     float scale, uint32_t colorCode, uint32_t secondCode, bool dead);
GmAgentStatusBar GmAgentStatusEmpty(uint32_t colorCode);
// The health bar's colour code of the record's agent flags, and its scale.
uint32_t GmAgentStatusHealthColor(uint32_t flags, float* scale);
// The name colour of the state bits for the control's styles.
uint32_t GmAgentStatusNameColor(uint32_t state, uint32_t styles);
// The size measured for what is offered.
MathVec2 GmAgentStatusMeasure(uint32_t styles, float width, float height);

// What a control shows (tests and the windows that embed one).
uint32_t GmAgentStatusGetAgent(FrameId frame);
uint32_t GmAgentStatusGetState(FrameId frame);
uint32_t GmAgentStatusGetNameColor(FrameId frame);
// The last record sent to a bar child (GM_AGENT_STATUS_CODE_HEALTH or _ENERGY).
GmAgentStatusBar GmAgentStatusGetBar(FrameId frame, uint32_t code);
