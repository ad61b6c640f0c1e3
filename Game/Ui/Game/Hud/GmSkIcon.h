// A plain stand-in for the game windows' skill icon, which the skill
// monitor and the warm-up display make for every skill use they show: the
// skill's image (GmCombatParts.h) with a strip that runs down over the
// activation's time. It is told the skill, the activation's seconds or that
// there are none, and how the activation ended; it notifies its parent
// (notification 7) once its activation time has run out, and a click on it
// notifies 8. Procedure GmSkIconProc. Game thread only.
#pragma once

#include "Engine/Frame/FrameMsg.h"

#include <cstdint>

enum : uint32_t {
    GM_SK_ICON_MSG_DONE = 84,       // the activation ended normally
    GM_SK_ICON_MSG_INSTANT = 85,    // a skill without activation time
    GM_SK_ICON_MSG_CANCELLED = 86,  // the activation ended otherwise
    GM_SK_ICON_MSG_GET_SKILL = 87,  // out: uint32_t
    GM_SK_ICON_MSG_SET_SKILL = 88,  // data: the skill id as a value
    GM_SK_ICON_MSG_SET_TIME = 89,   // data: const float* seconds
    GM_SK_ICON_MSG_GET_STATE = 90,  // out: GmSkIconState (tests, fuzzing)
};
constexpr uint32_t GM_SK_ICON_NOTIFY_TIME_UP = 7;
constexpr uint32_t GM_SK_ICON_NOTIFY_CLICK = 8;
constexpr uint32_t GM_SK_ICON_CODE_IMAGE = 0;

enum GmSkIconEnd : uint32_t {
    GM_SK_ICON_RUNNING = 0,
    GM_SK_ICON_ENDED = 1,
    GM_SK_ICON_ENDED_OTHERWISE = 2,
    GM_SK_ICON_NO_TIME = 3,
};
struct GmSkIconState {
    uint32_t skill;
    float seconds;  // the activation's time, 0 for none
    uint32_t end;   // GmSkIconEnd
};

int32_t GmSkIconProc(const FrameMsgHdr& hdr, void* data, void* out);
GmSkIconState GmSkIconGetState(FrameId icon);
