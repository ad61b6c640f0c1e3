// The skill progress control: the casting bar. A skill's icon beside an
// action bar that fills over the skill's activation time and carries the
// skill's name, with short glowing frames over the icon when the use
// starts, completes or is interrupted. The bar sits beside the icon of a
// wide control, and above or below a narrow one's, on the side that faces
// the middle of the screen. Skill ids and activation times come from the
// server: an id beyond the skill table shows the empty look with no name
// and no tooltip, and a time is held to 0..86,400 s (NaN counts as 0).
// With style GM_CTL_SK_PROGRESS_STYLE_NO_ICON it shows the bar alone.
// Procedure GmCtlSkProgressProc; the glow frames' procedure is
// GmCtlSkProgressArtProc. Game thread only.
#pragma once

#include "Engine/Frame/FrameMsg.h"
#include "Game/Ui/Game/Controls/GmCtlSkProgressLayout.h"

#include <cstdint>

enum : uint32_t {
    GM_CTL_SK_PROGRESS_MSG_INTERRUPTED = 84,
    GM_CTL_SK_PROGRESS_MSG_COMPLETED = 85,
    GM_CTL_SK_PROGRESS_MSG_STARTED = 86,
    GM_CTL_SK_PROGRESS_MSG_GET_SKILL = 87,  // out: uint32_t
    GM_CTL_SK_PROGRESS_MSG_SET_SKILL = 88,  // data: skill id as a value
    GM_CTL_SK_PROGRESS_MSG_SET_TIME = 89,   // data: const float* seconds (null: 0)
};
enum : uint32_t {
    GM_CTL_SK_PROGRESS_CHILD_ICON = 0,
    GM_CTL_SK_PROGRESS_CHILD_GLOW_END = 1,    // interrupted or completed
    GM_CTL_SK_PROGRESS_CHILD_GLOW_START = 2,  // started, quick
    GM_CTL_SK_PROGRESS_CHILD_GLOW_HALO = 3,   // started, slow
    GM_CTL_SK_PROGRESS_CHILD_BAR = 4,
};
// Notifications to the owner.
enum : uint32_t {
    GM_CTL_SK_PROGRESS_NOTIFY_DONE = 7,   // the bar's counting ended
    GM_CTL_SK_PROGRESS_NOTIFY_CHILD = 8,  // a child's notification 5, passed on
};
// Art (file ids) of the glows.
enum : uint32_t {
    GM_CTL_SK_PROGRESS_ART_GLOW_END = 155927,
    GM_CTL_SK_PROGRESS_ART_GLOW_START = 155929,
    GM_CTL_SK_PROGRESS_ART_GLOW_HALO = 155931,
};
constexpr uint32_t GM_CTL_SK_PROGRESS_BAR_SKIN_IDLE = 3;

// The create parameter of a glow frame: 16 x 16 art stretched with borders
// of 8, 4, 8, 4, faded in to the opacity and, unless the fade-out time is
// +infinity, out again (and destroyed) once faded in.
struct GmCtlSkProgressArtParam {
    uint32_t artFileId;
    float fadeInSeconds;
    float opacity;
    float fadeOutSeconds;
};

int32_t GmCtlSkProgressProc(const FrameMsgHdr& hdr, void* data, void* out);
int32_t GmCtlSkProgressArtProc(const FrameMsgHdr& hdr, void* data, void* out);
