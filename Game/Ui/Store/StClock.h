// The clock of the heads-up display ("StClock"): a text of the local or the
// server time by integer preference 40 (1 local, 2 server, anything else
// hidden), in the player's time format, rebuilt once a second and at once
// when the preference changes.
#pragma once

#include "Engine/Frame/FrameMsg.h"

#include <cstdint>

int32_t StClockProc(const FrameMsgHdr& hdr, void* data, void* out);

constexpr uint32_t ST_CLOCK_CODE_TEXT = 0;

// Where the clock reads the times (file times) and the time format flags;
// null members: the program's.
struct StClockSources {
    uint64_t (*localTime)();
    uint64_t (*serverTime)();
    unsigned (*formatFlags)();
};
void StClockSetSources(const StClockSources* sources);  // null: the program's
