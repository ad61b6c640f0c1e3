// The party rows of protocol 0 by id (tests, the fuzz target and the test
// realm build messages against them).
#pragma once

#include <cstdint>

#include "Net/Msg/MsgDef.h"

constexpr uint32_t PARTY_PROTO_SEND_FIRST = 0x98;
constexpr unsigned PARTY_PROTO_SEND_ROWS = 27;
constexpr uint32_t PARTY_PROTO_RECV_FIRST = 0x1b1;
constexpr unsigned PARTY_PROTO_RECV_ROWS = 52;

// The row of an id, or null.
const MsgRecvDef* PartyProtoRecvRow(uint32_t id);
const MsgSendDef* PartyProtoSendRow(uint32_t id);
// Hands a decoded message struct of a receive row to its handler, as the
// connection does.
void PartyProtoDispatch(const void* msg);
