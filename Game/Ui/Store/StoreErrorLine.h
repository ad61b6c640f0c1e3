// The store's error line: an icon and one line of text that a store page
// places where a step failed or needs the player's attention.
#pragma once

#include "Engine/Frame/FrameMsg.h"

#include <cstdint>

// Create parameter: the text id of the line.
int32_t StoreErrorLineProc(const FrameMsgHdr& hdr, void* data, void* out);

constexpr uint32_t STORE_ERROR_LINE_MSG_SET = 84;  // data: non-zero for the alert icon
constexpr uint32_t STORE_ERROR_LINE_ART = 157942;
constexpr int32_t STORE_ERROR_LINE_ICON_ALERT = 3;
constexpr int32_t STORE_ERROR_LINE_ICON_NOTE = 1;

enum : uint32_t {
    STORE_ERROR_LINE_CODE_ICON = 0,
    STORE_ERROR_LINE_CODE_TEXT = 1,
};
