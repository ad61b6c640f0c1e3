// The reconnect question: after a lost connection or a left game the player
// is asked whether to go back into the district they were in. With the
// timer, "yes" stays disabled for three seconds while a timer line counts
// 00:03, 00:02, 00:01. The parent hears 7 for yes and 8 for no.
#pragma once

#include <cstdint>

#include "Engine/Frame/FrameMsg.h"

enum : uint32_t {
    UI_RECONNECT_CODE_ICON = 0,
    UI_RECONNECT_CODE_MESSAGE = 1,
    UI_RECONNECT_CODE_TIMER = 2,
    UI_RECONNECT_CODE_YES = 3,
    UI_RECONNECT_CODE_NO = 4,
};
// The icon: image 1 of three 64 x 64 images in a 256 x 64 art.
constexpr uint32_t UI_RECONNECT_ICON_ART = 144535;
constexpr uint32_t UI_RECONNECT_ICONS = 3;
constexpr uint32_t UI_RECONNECT_ICON_IMAGE = 1;
constexpr uint32_t UI_RECONNECT_NOTIFY_YES = 7;
constexpr uint32_t UI_RECONNECT_NOTIFY_NO = 8;

struct UiReconnectParams {
    uint32_t withTimer;
    const char16_t* codedMessage;
};

// Create parameter: a pointer to UiReconnectParams.
int32_t UiReconnectProc(const FrameMsgHdr& hdr, void* data, void* out);
