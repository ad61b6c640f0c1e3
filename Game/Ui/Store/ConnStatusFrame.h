// The connection status indicator ("DnStat") of the pre-game corner and the
// heads-up display: a 16 x 16 picture of the connection's quality (three
// levels by latency), the download icon while data files arrive (held 3 s
// after the amount last changed), and a tooltip with the frame rate, the
// latency, the game server's address and the amount still to download.
// Its decisions are ConnStatus.h's. It logs where it is, when its icon shows
// and hides, and which lines its tooltip holds when it opens.
#pragma once

#include "Engine/Frame/FrameMsg.h"

#include <cstdint>

int32_t ConnStatusProc(const FrameMsgHdr& hdr, void* data, void* out);

constexpr uint32_t CONN_STATUS_CODE_ICON = 0;
constexpr uint32_t CONN_STATUS_ART_LEVELS = 277147;  // three 16 x 16 level pictures in 64 x 16
constexpr uint32_t CONN_STATUS_ART_DOWNLOAD = 8976;
// For tests: the shown level (out: uint32_t, CONN_STATUS_NO_LEVEL for none).
constexpr uint32_t CONN_STATUS_MSG_GET_LEVEL = 0x7EC50C01;

// What the indicator reads of the game connection; null members: none
// known (latencies 0 and 0 leave the line out, as does an unknown address).
struct ConnStatusNet {
    void (*latency)(uint32_t* lastMs, uint32_t* averageMs);
    bool (*serverAddress)(char16_t* out, unsigned chars);
};
void ConnStatusSetNet(const ConnStatusNet* net);  // null: none
