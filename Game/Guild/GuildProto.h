// The guild rows of protocol 0 by id (tests, the fuzz target and the test
// realm build messages against them).
#pragma once

#include <cstdint>

#include "Net/Msg/MsgDef.h"

constexpr uint32_t GUILD_PROTO_SEND_FIRST = 0xb3;
constexpr unsigned GUILD_PROTO_SEND_ROWS = 13;
constexpr uint32_t GUILD_PROTO_RECV_FIRST = 0x115;
constexpr unsigned GUILD_PROTO_RECV_ROWS = 31;

const MsgRecvDef* GuildProtoRecvRow(uint32_t id);
const MsgSendDef* GuildProtoSendRow(uint32_t id);
// Hands a decoded message struct of a receive row to its handler.
void GuildProtoDispatch(const void* msg);
