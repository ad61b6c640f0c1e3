// The credits list: the credits of one category (1 to 5, named like the
// campaigns), one item per row of the constant credits table. With style
// GM_CREDITS_STYLE_BROWSE a drop list above it chooses the category and the
// list scrolls by hand; without it the list rolls up from below at 16 units
// a second and the frame destroys itself once past the end. Until the
// credits category control lands each row shows as a plain text (its title).
// Message GM_CREDITS_MSG_SHOW_CATEGORY shows a category. Game thread only.
#pragma once

#include "Engine/Frame/FrameMsg.h"

#include <cstdint>

constexpr uint32_t GM_CREDITS_STYLE_BROWSE = 0x1000;
constexpr uint32_t GM_CREDITS_MSG_SHOW_CATEGORY = 84;  // data: the category as a value
constexpr uint32_t GM_CREDITS_CATEGORIES = 5;          // 1 to 5
enum : uint32_t {
    GM_CREDITS_CODE_LIST = 0,  // browsing: a view whose content is the list; rolling: the list
    GM_CREDITS_CODE_CATEGORY = 1,
};

int32_t GmCtlCreditsListProc(const FrameMsgHdr& hdr, void* data, void* out);
// The frame list of the rows.
FrameId GmCtlCreditsListGetList(FrameId frame);
// The millisecond clock the rolling list reads (null: the program's).
void GmCtlCreditsListSetClock(uint32_t (*clock)());
