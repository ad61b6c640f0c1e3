// The item client's rows of protocol 0 and the sending of requests: the rows
// as word streams (tests, the fuzz target, the test realm) and one send path
// shared with the trade client, with a tap for tests.
#pragma once

#include <cstdint>

#include "Net/Msg/MsgDef.h"

constexpr unsigned ITEM_PROTO_SEND_ROWS = 34;
constexpr unsigned ITEM_PROTO_RECV_ROWS = 56;
constexpr uint32_t ITEM_PROTO_RECV_FIRST = 0x134;
constexpr uint32_t ITEM_PROTO_RECV_LAST = 0x16C;

// The receive row of an id and the send row of an id; null when none.
const MsgRecvDef* ItemProtoRecvRow(uint32_t id);
const MsgSendDef* ItemProtoSendRow(uint32_t id);

// Hands a decoded message struct (u32 id, then the fields) to its handler
// as the connection would; false for an id that is not an item row.
bool ItemProtoDispatch(const void* msg);

// Sends a message struct on the game-server connection; false (with a log
// line) without one.
bool ItemProtoSend(const void* msg, unsigned bytes);
using ItemProtoSendTap = void (*)(const void* msg, unsigned bytes);
void ItemProtoSetSendTap(ItemProtoSendTap tap);
