// Server entries on the game thread: one per connection that reached the
// game thread connected, with the protocol procedure that handles its
// events. The handler of event 36 (priority 1, ahead of the frame system)
// takes the socket events GC_EVENT_* and steps the pending requests after
// each.
#pragma once

#include <cstdint>

#include "Base/Os/Socket.h"

enum : uint32_t {
    GC_PROC_CONNECT_FAILED = 0,
    GC_PROC_CONNECTED = 1,  // data: GcConnectInfo; 0 refuses the connection
    GC_PROC_CLOSED = 2,
    GC_PROC_DELETED = 3,
    GC_PROC_DATA = 4,  // data: the bytes; 0 closes the socket
};

using GcProtocolProc = int (*)(uint32_t code, IoSocket* sock, uint32_t bytes, const void* data, uintptr_t* userWord);

// The game-server connection registers its procedure here; until it does,
// game-server events are logged and dropped.
void GcSrvSetGameProc(GcProtocolProc proc);
void GcSrvInit();
void GcSrvShutdown();
void GcSrvDisconnectAll();
void GcSrvDestroyAll();
// Live server entries (tests).
unsigned GcSrvCount();
