// The party's question box: a header text with accept and cancel buttons,
// all texts the caller's. Accepting notifies the parent (notification 7)
// with the three values given at creation; cancelling closes the box
// without a notification. The party window raises it through the game view.
// Game thread only.
#pragma once

#include "Engine/Frame/FrameMsg.h"

#include <cstdint>

struct GmPartyContextOptions {
    const char16_t* headerText;  // coded texts
    const char16_t* acceptText;
    const char16_t* cancelText;
    uint32_t values[3];  // handed back on accept
};

enum : uint32_t {
    GM_PARTY_CONTEXT_CODE_HEADER = 0,
    GM_PARTY_CONTEXT_CODE_ACCEPT = 1,
    GM_PARTY_CONTEXT_CODE_CANCEL = 2,
};
constexpr uint32_t GM_PARTY_CONTEXT_NOTIFY_ACCEPT = 7;  // param: const uint32_t[3]
constexpr float GM_PARTY_CONTEXT_WIDTH = 300;

int32_t GmPartyContextProc(const FrameMsgHdr& hdr, void* data, void* out);
