// The message library's slot of the property context (PROP_SLOT_MSG): the
// message connections of the thread's game, indexed by player id. A
// connection closed with its player id leaves the array.
#pragma once

#include <cstdint>

#include "Base/Rtl/TArray.h"

struct MsgConn;

struct MsgProp {
    static constexpr unsigned CHUNK = 64;
    MsgProp() : msgConns(CHUNK) {}
    TArray<MsgConn*> msgConns;  // null where no connection is held
};

// The calling thread's property; null where the thread's context has none.
MsgProp* MsgPropGet();
// Holds the connection under the player id, growing the array as needed; the
// entry must be empty.
void MsgPropAddConn(MsgConn* msgConn, uint32_t playerId);
// The connection held under the player id, or null.
MsgConn* MsgPropGetConn(uint32_t playerId);
// Clears the player's entry, which must hold this connection.
void MsgPropRemoveConn(MsgConn* msgConn, uint32_t playerId);
