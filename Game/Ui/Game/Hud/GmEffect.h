// The effect bar: a row or column of square icons showing what affects one
// agent (every skill effect on it, with all its instances), or, as an
// upkeep bar, the buffs that agent keeps up on others; plus three
// indicators (mission status, the agent's counter, its morale). Icons are
// sorted by kind, animated in, show and blink the end of timed effects, and
// turn clicks into selection and callouts. The game view makes two bars
// ("Effects", code 77, and "SkillUpkeep", code 114); other windows embed
// the same bar for other agents. Game thread only.
#pragma once

#include "Base/Rtl/Math.h"
#include "Engine/Frame/FrameMsg.h"

#include <cstdint>
#include <string>

// Icon child codes.
enum : uint32_t {
    GM_EFFECT_CODE_MISSION = 1,
    GM_EFFECT_CODE_COUNTER = 2,
    GM_EFFECT_CODE_MORALE = 3,
    GM_EFFECT_CODE_SKILL_FIRST = 4,              // + skill id
    GM_EFFECT_CODE_SKILL_TERM = 0x1000004,
    GM_EFFECT_CODE_UPKEEP_FIRST = 0x1000004,     // + buff id
    GM_EFFECT_CODE_UPKEEP_TERM = 0x2000004,      // children from here on are no icons
};
constexpr uint32_t GM_EFFECT_ID_LIMIT = GM_EFFECT_CODE_SKILL_TERM - GM_EFFECT_CODE_SKILL_FIRST;

// Bar styles.
enum : uint32_t {
    GM_EFFECT_BAR_STYLE_FILL = 0x1000,       // measures as the whole offered size
    GM_EFFECT_BAR_STYLE_UPKEEP = 0x2000,     // shows the agent's upkeep buffs
    GM_EFFECT_BAR_STYLE_ICON_1000 = 0x4000,  // icons get style 0x1000 (smaller text, softer floater)
};

// Bar messages.
enum : uint32_t {
    GM_EFFECT_BAR_MSG_SET_AGENT = 84,      // data: const uint32_t* {agent}
    GM_EFFECT_BAR_MSG_SET_ICON_SIZE = 85,  // data: const float*
};
// Icon messages and notifications.
enum : uint32_t {
    GM_EFFECT_ICON_MSG_ACTIVATE = 84,
    GM_EFFECT_ICON_MSG_SET_SIDE = 85,  // data: the side flags as a value
    GM_EFFECT_ICON_MSG_ADD_BUFF = 86,  // data: const CharBuffTarget*
    GM_EFFECT_NOTIFY_SHOW = 7,         // sort and show me
    GM_EFFECT_NOTIFY_REMOVE = 8,       // destroy me
};
// Side flags of a bar.
enum : uint32_t {
    GM_EFFECT_SIDE_RIGHT = 0x1,
    GM_EFFECT_SIDE_LOWER = 0x2,
    GM_EFFECT_SIDE_VERTICAL = 0x4,
};

constexpr float GM_EFFECT_ICON_SIZE = 52.0f;
constexpr uint32_t GM_EFFECT_SKILL_MISSION = 1912;    // its effect shows as the mission indicator
constexpr uint32_t GM_EFFECT_SKILL_CALLOUT_AGENT = 2854;  // a callout names the agent instead
constexpr uint32_t GM_EFFECT_GROUP_UNSORTED = 14;
constexpr uint32_t GM_EFFECT_PREF_NO_TIPS = 51;
constexpr float GM_EFFECT_DIM_OPACITY = 0.25f;
// Texts and art.
constexpr uint32_t GM_EFFECT_TEXT_COUNTER_OTHER = 50498, GM_EFFECT_TEXT_COUNTER_OWN = 50499;
constexpr uint32_t GM_EFFECT_TEXT_MORALE_OTHER_UP = 50500, GM_EFFECT_TEXT_MORALE_OWN_UP = 50501;
constexpr uint32_t GM_EFFECT_TEXT_MORALE_OTHER_DOWN = 50502, GM_EFFECT_TEXT_MORALE_OWN_DOWN = 50503;
constexpr uint32_t GM_EFFECT_ART_MISSION = 293028, GM_EFFECT_ART_COUNTER = 193167;
constexpr uint32_t GM_EFFECT_ART_MORALE_UP = 32745, GM_EFFECT_ART_MORALE_DOWN = 32746;

int32_t GmEffectBarProc(const FrameMsgHdr& hdr, void* data, void* out);
int32_t GmEffectSkillIconProc(const FrameMsgHdr& hdr, void* data, void* out);
int32_t GmEffectUpkeepIconProc(const FrameMsgHdr& hdr, void* data, void* out);
int32_t GmEffectMissionIconProc(const FrameMsgHdr& hdr, void* data, void* out);
int32_t GmEffectCounterIconProc(const FrameMsgHdr& hdr, void* data, void* out);
int32_t GmEffectMoraleIconProc(const FrameMsgHdr& hdr, void* data, void* out);

// The rules, for the bar and its tests.
// The sort group of an icon code (skill type read for skill icons only);
// *unassigned is set for a skill type no group takes.
uint32_t GmEffectSortGroup(uint32_t code, uint32_t skillType, bool* unassigned);
// The morale text of a morale value ("+10%", "-15%"), for any 32-bit value.
std::u16string GmEffectMoraleText(int32_t morale);
// The square cell side, the icons' cells in child order and the measured
// size of a bar of w x h with n icons.
float GmEffectCellSize(float iconSize, float width, float height);
MathVec2 GmEffectCellOrigin(unsigned index, float width, float height, float cell, uint32_t sideFlags);
MathVec2 GmEffectMeasure(float iconSize, float width, float height, unsigned count);
// Tooltip anchor and side for the side flags.
void GmEffectTooltipPlacement(uint32_t sideFlags, uint32_t* anchor, uint32_t* align);

// The duration display of a timed effect: elapsed and remaining seconds,
// the blink time and the image's opacity.
struct GmEffectTimer {
    float elapsed = 0;
    float duration = 0;
    float longest = 0;
    float blinkAt = 0;
    float opacity = 1;
    bool running = false;
    // x seconds remain; false when it does not outlast what is shown.
    bool Start(float remaining);
    // Adds elapsed seconds; false once the timer stops.
    bool Tick(float seconds);
};

// What an icon holds (tests and windows that embed a bar).
unsigned GmEffectSkillIconInstances(FrameId icon);
uint32_t GmEffectSkillIconLevel(FrameId icon);
float GmEffectIconImageOpacity(FrameId icon);
