// The mission's progress bars on the heads-up display: the container
// "MissionProgress" (the view's child 90) makes one entry per bar the
// mission module announces, fades it in, fades it out before it goes, and
// stacks the entries against the screen edge nearest to it: captioned
// horizontal bars in a container wider than tall, bare vertical bars side
// by side otherwise. Each entry holds a caption and a bar over the
// colour-fade progress control; in one map the bar glides to its value on
// a critically damped spring instead of jumping. Game thread only.
#pragma once

#include "Base/Rtl/SmoothDamp.h"
#include "Engine/Frame/FrameMsg.h"
#include "Game/Mission/MissionStores.h"

#include <cstdint>

constexpr uint32_t GM_PROGRESS_RANGE = 2048;
constexpr uint32_t GM_PROGRESS_SMOOTH_MAP = 467;
constexpr float GM_PROGRESS_SMOOTH_TIME = 0.5f;
enum : uint32_t {
    GM_PROGRESS_HORIZONTAL = 0,
    GM_PROGRESS_VERTICAL = 1,
    GM_PROGRESS_ORIENTATIONS = 2,
};
// Children: an entry's caption and bar; the bar's progress control.
enum : uint32_t {
    GM_PROGRESS_CODE_BAR = 0,
    GM_PROGRESS_CODE_CAPTION = 1,
    GM_PROGRESS_CODE_CONTROL = 0,
};
constexpr uint32_t GM_PROGRESS_MSG_ORIENTATION = 84;  // data: the orientation as a value

int32_t GmMissionProgressProc(const FrameMsgHdr& hdr, void* data, void* out);
int32_t GmMissionProgressEntryProc(const FrameMsgHdr& hdr, void* data, void* out);
int32_t GmMissionProgressBarProc(const FrameMsgHdr& hdr, void* data, void* out);

// Where the bars' data and the map id come from (null: the mission module's).
void GmMissionProgressSetSource(uint32_t (*getBar)(uint32_t id, MissionBarInfo* out), uint32_t (*mapId)());

// The progress control's fill for a progress value: an empty bar below 0.
uint32_t GmMissionProgressFill(float progress);
// The smoothing of the one map: the spring's shown value glides to target.
void GmMissionProgressSmooth(SmoothDamp* spring, float seconds);
