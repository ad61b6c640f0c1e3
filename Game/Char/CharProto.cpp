// The character module of protocol 0: its rows, the one dispatcher behind
// every receive row, and the handlers the character modules bind.
#include "Game/Char/CharProto.h"

#include <cstring>

#include "Base/Rtl/Assert.h"
#include "Base/Rtl/Log.h"
#include "Game/Net/Cli/GcGameCmd.h"
#include "Net/Msg/MsgConn.h"

namespace {

// Splits the two word streams into row definitions once, indexes them by id, and offers them as
// one protocol module. Every receive row shares Dispatch, which looks up the bound handler by the
// id at the start of the message; sending checks the id against the send rows before the message
// goes to the tap or the connection. Ids index fixed arrays, so each must stay below ID_LIMIT.
constexpr unsigned ID_LIMIT = 0x100;

CharProtoHandler s_handlers[ID_LIMIT] = {};
unsigned s_unbound = 0;
CharProtoSendTap s_sendTap = nullptr;

// Answers 1 whether or not a handler was found, so an unbound message is counted and the stream
// goes on.
int Dispatch(const void* msg, void*) {
    uint32_t id;
    memcpy(&id, msg, 4);
    if (id < ID_LIMIT && s_handlers[id])
        s_handlers[id](msg);
    else
        ++s_unbound;
    return 1;
}

// recvById, sendById and module point into the arrays of this same object, so it must stay where
// it was built and not be copied.
struct Tables {
    MsgRecvDef recvs[CHAR_PROTO_RECV_ROWS];
    MsgSendDef sends[CHAR_PROTO_SEND_ROWS];
    const MsgRecvDef* recvById[ID_LIMIT] = {};
    const MsgSendDef* sendById[ID_LIMIT] = {};
    GcProtoModule module;

    Tables() {
        GcProtoStreamRow rows[CHAR_PROTO_RECV_ROWS];
        unsigned words;
        const uint32_t* stream = CharProtoRecvStream(&words);
        ASSERT(GcProtoSplitStream(stream, words, rows, CHAR_PROTO_RECV_ROWS) == CHAR_PROTO_RECV_ROWS);
        for (unsigned i = 0; i < CHAR_PROTO_RECV_ROWS; ++i) {
            recvs[i] = MsgRecvDef{rows[i].def, rows[i].count, Dispatch};
            ASSERT(rows[i].def[0] < ID_LIMIT);
            recvById[rows[i].def[0]] = &recvs[i];
        }
        stream = CharProtoSendStream(&words);
        ASSERT(GcProtoSplitStream(stream, words, rows, CHAR_PROTO_SEND_ROWS) == CHAR_PROTO_SEND_ROWS);
        for (unsigned i = 0; i < CHAR_PROTO_SEND_ROWS; ++i) {
            sends[i] = MsgSendDef{rows[i].def, rows[i].count};
            ASSERT(rows[i].def[0] < ID_LIMIT);
            sendById[rows[i].def[0]] = &sends[i];
        }
        module = GcProtoModule{"character", sends, CHAR_PROTO_SEND_ROWS, recvs, CHAR_PROTO_RECV_ROWS};
    }
};

// Built on the first call and kept until the program ends, so row pointers handed out stay valid.
const Tables& TablesGet() {
    static const Tables s_tables;
    return s_tables;
}

}  // namespace

const GcProtoModule* CharProtoModule() {
    return &TablesGet().module;
}

void CharProtoBind(const CharProtoBinding bindings[], unsigned count) {
    for (unsigned i = 0; i < count; ++i) {
        const uint32_t id = bindings[i].id;
        // This check also guards the index below: an id of ID_LIMIT or more has no row.
        ASSERTMSG(CharProtoRecvRow(id), "CharProtoRecvRow(id)");
        ASSERTMSG(!s_handlers[id], "!s_handlers[id]");
        s_handlers[id] = bindings[i].handler;
    }
}

void CharProtoUnbind(const CharProtoBinding bindings[], unsigned count) {
    // A row is released only if it still holds this very handler, so a module cannot unbind a row
    // that another one has bound.
    for (unsigned i = 0; i < count; ++i)
        if (bindings[i].id < ID_LIMIT && s_handlers[bindings[i].id] == bindings[i].handler)
            s_handlers[bindings[i].id] = nullptr;
}

unsigned CharProtoUnboundCount() {
    return s_unbound;
}

bool CharProtoSend(const void* msg, unsigned bytes) {
    uint32_t id;
    memcpy(&id, msg, 4);
    ASSERTMSG(CharProtoSendRow(id), "CharProtoSendRow(id)");
    // Checked before the connection is looked up, so tests can send without one; the row check
    // above applies to them as well.
    if (s_sendTap) {
        s_sendTap(msg, bytes);
        return true;
    }
    MsgConn* conn = GcGameCmdGetMsgConn();
    if (!conn) {
        LogWrite(LOG_DEBUG, "CharCli: request 0x%x without a game connection", id);
        return false;
    }
    MsgConnSend(conn, bytes, msg);
    return true;
}

void CharProtoSetSendTap(CharProtoSendTap tap) {
    s_sendTap = tap;
}

const MsgRecvDef* CharProtoRecvRow(uint32_t id) {
    return id < ID_LIMIT ? TablesGet().recvById[id] : nullptr;
}

const MsgSendDef* CharProtoSendRow(uint32_t id) {
    return id < ID_LIMIT ? TablesGet().sendById[id] : nullptr;
}
