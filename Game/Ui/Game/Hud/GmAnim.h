// The animation monitor: a diagnostic window listing, one row per agent,
// the animation the agent view last reported for it (agent id, name,
// sequence and animation). The game view makes it as its child 0
// ("AnimMonitor") on the first report and hands it every report and
// removal; a second report for an agent updates its row. The window shows
// while it has rows and hides when the last goes. Game thread only.
#pragma once

#include "Engine/Frame/FrameMsg.h"
#include "Engine/Text/Text.h"

#include <cstdint>

constexpr uint32_t GM_VIEW_CODE_ANIM_MONITOR = 0;
constexpr uint32_t GM_MSG_ANIMATION = 0x10000015;       // GmAnimReport
constexpr uint32_t GM_MSG_ANIM_AGENT_GONE = 0x10000016;  // data: the agent id as a value
enum : uint32_t {
    GM_ANIM_CHILD_HEADINGS = 0,  // 0 to 3
    GM_ANIM_CHILD_SEPARATOR = 4,
    GM_ANIM_CHILD_ROWS = 5,
};
enum : uint32_t {
    GM_ANIM_ROW_AGENT = 0,
    GM_ANIM_ROW_NAME = 1,
    GM_ANIM_ROW_SEQUENCE = 2,
    GM_ANIM_ROW_ANIMATION = 3,
};

struct GmAnimReport {
    uint32_t agent;
    TextCodedString name, sequence, animation;
};

int32_t GmAnimMonitorProc(const FrameMsgHdr& hdr, void* data, void* out);
int32_t GmAnimRowProc(const FrameMsgHdr& hdr, void* data, void* out);

// The view's part: makes the monitor on the first report, then hands it
// the report or removal.
void GmAnimMonitorReport(FrameId view, const GmAnimReport& report);
void GmAnimMonitorAgentGone(FrameId view, uint32_t agent);

// The monitor's row of an agent, or 0 (tests and the log).
FrameId GmAnimMonitorGetRow(FrameId monitor, uint32_t agent);
uint32_t GmAnimMonitorRowCount(FrameId monitor);
