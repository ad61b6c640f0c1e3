// The game-server protocol (protocol 0) has no single owner: each game module
// brings the messages it sends and receives as one module of rows, and the
// network client registers every module's rows with the channel of protocol
// 0 when it starts. A module is listed once, in the program's module list;
// ids of two modules never overlap (a repeat is fatal at registration).
#pragma once

#include <cstdint>

#include "Net/Msg/MsgDef.h"

struct GcProtoModule {
    const char* name;
    const MsgSendDef* sends;  // client to server
    unsigned sendCount;
    const MsgRecvDef* recvs;  // server to client, each with its handler
    unsigned recvCount;
};

// Registers every module's rows for protocol 0 with a null owner key.
void GcProtoRegister(const GcProtoModule* const modules[], unsigned count);
// The other end of the same rows: the client's sends become receive rows
// with the one handler given, the client's receive rows become sends.
// Used by the test realm's game server.
void GcProtoRegisterServer(uint32_t protocol, const void* ownerKey, const GcProtoModule* const modules[],
                           unsigned count, MsgDispatchFunc handler);

// Rows written as one word stream: GC_PROTO_ROW, the message id, then its
// field codes; the next GC_PROTO_ROW starts the next row. (All bits set is
// never a field code: the type would be 15.)
constexpr uint32_t GC_PROTO_ROW = 0xFFFFFFFFu;
struct GcProtoStreamRow {
    const uint32_t* def;  // the id word, then the field codes
    unsigned count;       // words, the id word included
};
// Splits a word stream into rows, in stream order. Fatal when the stream
// does not start with GC_PROTO_ROW or a row has no id.
unsigned GcProtoSplitStream(const uint32_t stream[], unsigned words, GcProtoStreamRow rows[], unsigned maxRows);
