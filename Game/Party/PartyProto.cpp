// The party rows of protocol 0: what the client sends (27 rows, 0x98 to
// 0xb2) and what the server sends (52 rows, 0x1b1 to 0x1e4), and the one
// dispatcher that hands each received message to its handler.
#include "Game/Party/PartyProto.h"

#include <cstring>

#include "Base/Rtl/Assert.h"
#include "Game/Net/Cli/GcGameSend.h"
#include "Game/Party/PartyCliInt.h"

namespace {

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
#define ROW(id) GC_PROTO_ROW, id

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

using Handler = void (*)(const void* msg);

struct Tables {
    MsgSendDef sends[PARTY_PROTO_SEND_ROWS];
    MsgRecvDef recvs[PARTY_PROTO_RECV_ROWS];
    const MsgSendDef* sendById[PARTY_PROTO_SEND_ROWS] = {};
    const MsgRecvDef* recvById[PARTY_PROTO_RECV_ROWS] = {};
    Handler handlers[PARTY_PROTO_RECV_ROWS] = {};
    GcProtoModule module;

    Tables();
};

int Dispatch(const void* msg, void*);

Tables::Tables() {
    GcProtoStreamRow rows[PARTY_PROTO_RECV_ROWS];
    ASSERT(GcProtoSplitStream(s_sendStream, sizeof(s_sendStream) / 4, rows, PARTY_PROTO_RECV_ROWS) ==
           PARTY_PROTO_SEND_ROWS);
    for (unsigned i = 0; i < PARTY_PROTO_SEND_ROWS; ++i) {
        sends[i] = MsgSendDef{rows[i].def, rows[i].count};
        const uint32_t id = rows[i].def[0];
        ASSERT(id >= PARTY_PROTO_SEND_FIRST && id - PARTY_PROTO_SEND_FIRST < PARTY_PROTO_SEND_ROWS);
        sendById[id - PARTY_PROTO_SEND_FIRST] = &sends[i];
    }
    ASSERT(GcProtoSplitStream(s_recvStream, sizeof(s_recvStream) / 4, rows, PARTY_PROTO_RECV_ROWS) ==
           PARTY_PROTO_RECV_ROWS);
    for (unsigned i = 0; i < PARTY_PROTO_RECV_ROWS; ++i) {
        recvs[i] = MsgRecvDef{rows[i].def, rows[i].count, Dispatch};
        const uint32_t id = rows[i].def[0];
        ASSERT(id >= PARTY_PROTO_RECV_FIRST && id - PARTY_PROTO_RECV_FIRST < PARTY_PROTO_RECV_ROWS);
        recvById[id - PARTY_PROTO_RECV_FIRST] = &recvs[i];
    }
    for (auto* list : {PartyMsgHandlers, PartyBattleHandlers}) {
        unsigned count;
        const PartyRecvBinding* b = list(&count);
        for (unsigned i = 0; i < count; ++i) {
            ASSERT(b[i].id >= PARTY_PROTO_RECV_FIRST && b[i].id - PARTY_PROTO_RECV_FIRST < PARTY_PROTO_RECV_ROWS);
            ASSERT(!handlers[b[i].id - PARTY_PROTO_RECV_FIRST]);
            handlers[b[i].id - PARTY_PROTO_RECV_FIRST] = b[i].handler;
        }
    }
    for (Handler h : handlers)
        ASSERT(h);
    module = GcProtoModule{"party", sends, PARTY_PROTO_SEND_ROWS, recvs, PARTY_PROTO_RECV_ROWS};
}

const Tables& TablesGet() {
    static const Tables s_tables;
    return s_tables;
}

int Dispatch(const void* msg, void*) {
    uint32_t id;
    memcpy(&id, msg, 4);
    if (id >= PARTY_PROTO_RECV_FIRST && id - PARTY_PROTO_RECV_FIRST < PARTY_PROTO_RECV_ROWS)
        TablesGet().handlers[id - PARTY_PROTO_RECV_FIRST](msg);
    return 1;
}

}  // namespace

const GcProtoModule* PartyCliModule() {
    return &TablesGet().module;
}

const MsgRecvDef* PartyProtoRecvRow(uint32_t id) {
    return id >= PARTY_PROTO_RECV_FIRST && id - PARTY_PROTO_RECV_FIRST < PARTY_PROTO_RECV_ROWS
               ? TablesGet().recvById[id - PARTY_PROTO_RECV_FIRST]
               : nullptr;
}

const MsgSendDef* PartyProtoSendRow(uint32_t id) {
    return id >= PARTY_PROTO_SEND_FIRST && id - PARTY_PROTO_SEND_FIRST < PARTY_PROTO_SEND_ROWS
               ? TablesGet().sendById[id - PARTY_PROTO_SEND_FIRST]
               : nullptr;
}

void PartyProtoDispatch(const void* msg) {
    Dispatch(msg, nullptr);
}

bool PartyCliSend(const void* msg, unsigned bytes) {
    uint32_t id;
    memcpy(&id, msg, 4);
    ASSERTMSG(PartyProtoSendRow(id), "PartyProtoSendRow(id)");
    return GcGameSend("PartyCli", msg, bytes);
}
