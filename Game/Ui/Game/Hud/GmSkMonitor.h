// Skill use as it happens, from the agent view's skill broadcasts: the skill
// monitor ("SkillMonitor", code 113) keeps one monitor per agent that uses
// skills, showing the icons of its recent skills, and only the selected
// target's monitor is seen; the warm-up display ("SkillWarmup", code 115)
// shows the controlled character's own activations of at least 1.5 s, one
// icon each. Both make skill icons (GmSkIcon.h). Agent and skill ids and
// seconds are server values: an agent of 0 or past the monitors' code range
// and a skill of 0 are dropped with a log line. Game thread only.
#pragma once

#include "Engine/Frame/FrameMsg.h"

#include <cstdint>

// The agent view's skill broadcasts: {u32 agent, u32 skill[, float seconds]}.
enum : uint32_t {
    GM_SK_MSG_ACTIVATION_DONE = 0x10000024,       // the agent's latest activation ended normally
    GM_SK_MSG_INSTANT = 0x10000025,               // a skill used without activation time
    GM_SK_MSG_ACTIVATION_CANCELLED = 0x10000026,  // the agent's latest activation ended otherwise
    GM_SK_MSG_ACTIVATION = 0x10000027,            // a timed activation begins
};
struct GmSkUse {
    uint32_t agent;
    uint32_t skill;
    float seconds;
};

// Child codes: a monitor is 0x1000000 + its agent; inside it instant icons
// count up from 0x1000000 and timed ones from 0x2000000; the warm-up
// display's icons count up from 0x1000000. Each counter wraps in its range.
constexpr uint32_t GM_SK_MONITOR_FIRST = 0x1000000;
constexpr uint32_t GM_SK_MONITOR_AGENT_TERM = 0xFFFFFF;
constexpr uint32_t GM_SK_FAST_FIRST = 0x1000000, GM_SK_FAST_TERM = 0x1FFFFFF;
constexpr uint32_t GM_SK_WARMUP_FIRST = 0x2000000, GM_SK_WARMUP_TERM = 0x2FFFFFF;
constexpr uint32_t GM_SK_WARMUP_ICON_FIRST = 0x1000000, GM_SK_WARMUP_ICON_TERM = 0x1FFFFFF;

// How long an icon stays after its activation time, and its fades.
constexpr float GM_SK_MONITOR_STAY = 5, GM_SK_MONITOR_FADE_OUT = 1, GM_SK_MONITOR_FADE_IN = 0.1f;
constexpr float GM_SK_MONITOR_CROSS_FADE = 0.1f;
constexpr float GM_SK_WARMUP_LEAST = 1.5f;

int32_t GmSkMonitorProc(const FrameMsgHdr& hdr, void* data, void* out);
int32_t GmSkAgentMonitorProc(const FrameMsgHdr& hdr, void* data, void* out);
int32_t GmSkWarmupProc(const FrameMsgHdr& hdr, void* data, void* out);

// The monitor of an agent inside "SkillMonitor" (0: none).
FrameId GmSkMonitorOf(FrameId monitors, uint32_t agent);
// The number of agent monitors, and of icons of a monitor or the warm-up
// display (tests and fuzzing).
unsigned GmSkMonitorCount(FrameId monitors);
unsigned GmSkIconCount(FrameId frame);
