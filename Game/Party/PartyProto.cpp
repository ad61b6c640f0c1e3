// The party rows of protocol 0: what the client sends (27 rows, 0x98 to
// 0xb2) and what the server sends (52 rows, 0x1b1 to 0x1e4), and the one
// dispatcher that hands each received message to its handler.
#include "Game/Party/PartyProto.h"

#include <cstring>

#include "Base/Rtl/Assert.h"
#include "Game/Net/Cli/GcGameSend.h"
#include "Game/Net/Cli/GcProtoTable.h"
#include "Game/Party/PartyCliInt.h"

namespace {

// Describes the party messages as two streams of words and builds one table from them, which
// serves the module, the row lookups and the dispatch. The table is created on first use, and the
// handlers from the message and battle lists are bound to its receive rows before anyone gets it.
// Received messages go through Dispatch to their handler; requests go through PartyCliSend, which
// checks that the id has a send row before passing the bytes on.
constexpr uint32_t U32 = MsgFieldCode(MSG_FIELD_INT, 0, 4);
constexpr uint32_t U16 = MsgFieldCode(MSG_FIELD_INT, 0, 2);
constexpr uint32_t U8 = MsgFieldCode(MSG_FIELD_INT, 0, 1);
constexpr uint32_t KEY = MsgFieldCode(MSG_FIELD_BLOB, 0, 16);
// A string field of n units, the terminator included.
constexpr uint32_t T(unsigned n) {
    return MsgFieldCode(MSG_FIELD_STRING, 1, n);
}
// At most 16 u16 values, then a list of at most 16 records of three u32.
constexpr uint32_t U16S = MsgFieldCode(MSG_FIELD_COUNT, 1, PARTY_FORMATION_MAX);
constexpr uint32_t ARRAY = MsgFieldCode(MSG_FIELD_ARRAY, 0, 0);
constexpr uint32_t LIST = MsgFieldCode(MSG_FIELD_STRUCT_ARRAY, 0, PARTY_FORMATION_MAX);
// Expands to two stream words, the row marker and the id. The field codes that follow belong to
// this row until the next marker, so rows may differ in length.
#define ROW(id) GC_PROTO_ROW, id

// The ids run without a gap from 0x98 to 0xb2, in step with PARTY_PROTO_SEND_FIRST and
// PARTY_PROTO_SEND_ROWS; a new row has to change the count too.
const uint32_t s_sendStream[] = {
    ROW(0x98),
    ROW(0x99),
    ROW(0x9a),
    ROW(0x9b), U8,
    ROW(0x9c), U16,
    ROW(0x9d), U16,
    ROW(0x9e), U16,
    ROW(0x9f), U16,
    ROW(0xa0), U16,
    ROW(0xa1), T(20),
    ROW(0xa2),
    ROW(0xa3),
    ROW(0xa4), U8, T(64),
    ROW(0xa5), U8,
    ROW(0xa6), U16, U32, U8,
    ROW(0xa7),
    ROW(0xa8), U16,
    ROW(0xa9), U16,
    ROW(0xaa), U8, T(32), U16,
    ROW(0xab),
    ROW(0xac), U16,
    ROW(0xad), U16,
    ROW(0xae), U8,
    ROW(0xaf), U8,
    ROW(0xb0), KEY, U8,
    ROW(0xb1), U16, U8, U16, U8, U8,
    ROW(0xb2), U8,
};

// Field order fixes the layout of the struct a handler reads. An integer takes a whole word there
// whatever its size here: in 0x1be the two U16 fill words 1 and 2, so the name starts at word 3,
// byte 12.
const uint32_t s_recvStream[] = {
    ROW(0x1b1), U16, U8,
    ROW(0x1b2), U8, U8, T(32), U32, U8, U32,
    ROW(0x1b3),
    ROW(0x1b4), U8, U8, T(32), U32, U8, U32,
    ROW(0x1b5),
    ROW(0x1b6), U8,
    ROW(0x1b7), U8,
    ROW(0x1b8),
    ROW(0x1b9),
    ROW(0x1ba), U16, U8, T(122),
    ROW(0x1bb), U8,
    ROW(0x1bc), U32,
    ROW(0x1bd), U8,
    ROW(0x1be), U16, U16, T(20), U8, U8,
    ROW(0x1bf), U16, U16,
    ROW(0x1c0), U16,
    ROW(0x1c1), U16, U16, U16, U8, U8,
    ROW(0x1c2), U16, U16, U16,
    ROW(0x1c3), U16,
    ROW(0x1c4), U16,
    ROW(0x1c5), U16,
    ROW(0x1c6), U16,
    ROW(0x1c7), U16,
    ROW(0x1c8), U16,
    ROW(0x1c9), U8,
    ROW(0x1ca), U16, U16, U8,
    ROW(0x1cb), U16, U16,
    ROW(0x1cc), U16, U16,
    ROW(0x1cd), U16, U16,
    ROW(0x1ce), U16, U16,
    ROW(0x1cf), U16, U16,
    ROW(0x1d0), U16, U16, U8,
    ROW(0x1d1), U16,
    ROW(0x1d2), U16,
    ROW(0x1d3), T(122),
    ROW(0x1d4),
    ROW(0x1d5), U8,
    ROW(0x1d6), U16S, ARRAY, LIST, U32, U32, U32,
    ROW(0x1d7),
    ROW(0x1d8), U8, U8, T(122),
    ROW(0x1d9), U16, U8,
    ROW(0x1da), U16, U16,
    ROW(0x1db), U16, U16,
    ROW(0x1dc), U16, U16, U8, U8, U8, U8, U8, T(32), T(20), U8, U8, U8, U32,
    ROW(0x1dd), U16,
    ROW(0x1de), U16,
    ROW(0x1df), U16, U8, U8,
    ROW(0x1e0), U16, U8, U8,
    ROW(0x1e1), U8,
    ROW(0x1e2), T(122),
    ROW(0x1e3), U8,
    ROW(0x1e4), U8,
};

// Declared ahead because the table is built with this function, which in turn fetches the table.
int Dispatch(const void* msg, void*);

using Tables = GcProtoTable<PARTY_PROTO_SEND_FIRST, PARTY_PROTO_SEND_ROWS, PARTY_PROTO_RECV_FIRST, PARTY_PROTO_RECV_ROWS>;

// Built in place: the module and the id lookups point into the table.
const Tables& TablesGet() {
    static Tables s_tables("party", s_sendStream, sizeof(s_sendStream) / 4, s_recvStream, sizeof(s_recvStream) / 4,
                           Dispatch);
    // A static initialiser runs once, so the handlers are bound on the first call only. Neither
    // list function may call TablesGet, which would enter this initialisation again while it is
    // still running.
    static const bool s_bound = [] {
        Tables& t = s_tables;
        for (auto* list : {PartyMsgHandlers, PartyBattleHandlers}) {
            unsigned count;
            const PartyRecvBinding* b = list(&count);
            for (unsigned i = 0; i < count; ++i)
                t.Bind(b[i].id, b[i].handler);
        }
        // Comes after both lists, since each binds only its own share of the rows.
        t.CheckBound();
        return true;
    }();
    (void)s_bound;
    return s_tables;
}

int Dispatch(const void* msg, void*) {
    TablesGet().Dispatch(msg);
    return 1;
}

}  // namespace

const GcProtoModule* PartyCliModule() {
    return &TablesGet().module;
}

const MsgRecvDef* PartyProtoRecvRow(uint32_t id) {
    return TablesGet().RecvRow(id);
}

const MsgSendDef* PartyProtoSendRow(uint32_t id) {
    return TablesGet().SendRow(id);
}

void PartyProtoDispatch(const void* msg) {
    Dispatch(msg, nullptr);
}

bool PartyCliSend(const void* msg, unsigned bytes) {
    uint32_t id;
    // The first word of each message is its id; it is copied out because the pointer carries no
    // promise of alignment. At least 4 bytes must be there.
    memcpy(&id, msg, 4);
    ASSERTMSG(PartyProtoSendRow(id), "PartyProtoSendRow(id)");
    return GcGameSend("PartyCli", msg, bytes);
}
