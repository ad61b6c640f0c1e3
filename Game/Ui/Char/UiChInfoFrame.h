// The character info panel "Info" of the select screen: seven text lines
// (name, professions, PvP or role, campaign, level, location, and the line
// shown alone for a summary that does not decode) stacked from the top, and
// the answers about the character shown. The create parameter is the name
// of the first character; message 89 shows another. The screen pushes
// UiChInfoBackgroundProc for the panel's art. Game thread only.
#pragma once

#include "Engine/Frame/FrameMsg.h"

#include <cstdint>

enum : uint32_t {
    UI_CH_INFO_MSG_CHAPTER = 84,        // out: i32, -1 for an invalid summary
    UI_CH_INFO_MSG_IS_PVP = 85,         // out: u32
    UI_CH_INFO_MSG_PRIMARY = 86,        // out: u32
    UI_CH_INFO_MSG_SECONDARY = 87,      // out: u32
    UI_CH_INFO_MSG_SUMMARY_VALID = 88,  // out: u32
    UI_CH_INFO_MSG_SHOW = 89,           // data: the name
};
constexpr uint32_t UI_CH_INFO_ART = 296984;

int32_t UiChInfoProc(const FrameMsgHdr& hdr, void* data, void* out);
int32_t UiChInfoBackgroundProc(const FrameMsgHdr& hdr, void* data, void* out);
