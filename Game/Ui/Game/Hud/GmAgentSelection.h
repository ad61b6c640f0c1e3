// The target frame: the health of the current target in an agent status
// control, over a backdrop in the team colour of an opposing character,
// with a small button that clears the target. It shows only while the
// player has picked a target by hand. The game view makes it as "Target"
// (code 122). Game thread only.
#pragma once

#include "Engine/Frame/FrameMsg.h"

#include <cstdint>

// Child codes.
enum : uint32_t {
    GM_TARGET_CODE_STATUS = 0,
    GM_TARGET_CODE_BACKDROP = 1,
    GM_TARGET_CODE_CLEAR = 2,
};
constexpr uint32_t GM_TARGET_STYLE_COMPACT = 0x1000;  // the nameless heads-up display's smaller insets
constexpr uint32_t GM_TARGET_ART_CLEAR = 293019;      // three 16 x 16 images: normal, lit, pushed
// Team tokens of sides that never get a backdrop.
constexpr uint32_t GM_TARGET_TEAM_NONE_C = 0x6E6F6E63, GM_TARGET_TEAM_NONE_N = 0x6E6F6E6E;
constexpr uint32_t GM_TARGET_MAP_FOES_ONLY = 0x20000;  // map flag: only foes get a backdrop

int32_t GmAgentSelectionProc(const FrameMsgHdr& hdr, void* data, void* out);
// The clear button (a button over the shared image list of its art).
int32_t GmAgentSelectionClearProc(const FrameMsgHdr& hdr, void* data, void* out);

// The backdrop's colour for the target t (0: none).
uint32_t GmAgentSelectionBackdrop(uint32_t target);
// The backdrop colour the frame holds (tests).
uint32_t GmAgentSelectionGetBackdrop(FrameId frame);
