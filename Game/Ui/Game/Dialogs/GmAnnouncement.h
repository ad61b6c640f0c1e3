// The announcement window: one announcement text (the create parameter, a
// coded text) in a scrolling markup view. Opened through the window
// registry's "Announcement" row. Game thread only.
#pragma once

#include "Engine/Frame/FrameMsg.h"

#include <cstdint>

constexpr uint32_t GM_ANNOUNCEMENT_CODE_VIEW = 0;

int32_t GmAnnouncementProc(const FrameMsgHdr& hdr, void* data, void* out);
