// The pre-game scene while only the login screens exist: it shows the login
// frame until a login is accepted, then the start panel while the game goes
// on from the accepted login. Registered with the game frame for its child
// 5 (UiGameSetScreenProc). Game thread only.
#pragma once

#include "Engine/Frame/FrameMsg.h"

#include <cstdint>

int32_t ActPregameProc(const FrameMsgHdr& hdr, void* data, void* out);
