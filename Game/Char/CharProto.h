// The character protocol: the rows of the game-server protocol through which
// the character client learns every character in the world (202 rows from
// the server) and makes its requests (86 rows to the server). The rows are
// one module of protocol 0. Each character module binds the handlers of the
// rows it drives with one call of CharProtoBind; a row nobody has bound yet
// is decoded and dropped. Handlers never end the stream: a message that
// breaks a rule of its module is logged and dropped by the module.
#pragma once

#include <cstdint>

#include "Game/Net/Cli/GcProto.h"

constexpr unsigned CHAR_PROTO_RECV_ROWS = 202;
constexpr unsigned CHAR_PROTO_SEND_ROWS = 86;

// Gets the decoded message struct: u32 id, then the fields in row order.
using CharProtoHandler = void (*)(const void* msg);

struct CharProtoBinding {
    uint32_t id;
    CharProtoHandler handler;
};

const GcProtoModule* CharProtoModule();
// Binds handlers to receive rows. Binding an id that is not a receive row
// of the character protocol, or one that is bound already, is fatal.
void CharProtoBind(const CharProtoBinding bindings[], unsigned count);
// Releases the handlers of those rows (a module shutting down).
void CharProtoUnbind(const CharProtoBinding bindings[], unsigned count);
// Messages of rows nobody has bound, since the start (diagnostics).
unsigned CharProtoUnboundCount();

// Sends one message struct on the game-server connection; false (with a log
// line) without one. The id must be a send row of the character protocol.
bool CharProtoSend(const void* msg, unsigned bytes);
// Tests: while a tap is set, sent messages go to it instead of the
// connection (null ends it).
using CharProtoSendTap = void (*)(const void* msg, unsigned bytes);
void CharProtoSetSendTap(CharProtoSendTap tap);

// The rows as word streams (GcProtoSplitStream); tests and the fuzz target.
const uint32_t* CharProtoRecvStream(unsigned* words);
const uint32_t* CharProtoSendStream(unsigned* words);
// The row of an id, or null.
const MsgRecvDef* CharProtoRecvRow(uint32_t id);
const MsgSendDef* CharProtoSendRow(uint32_t id);
