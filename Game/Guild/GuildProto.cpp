// The guild rows of protocol 0: what the client sends (13 rows, 0xb3 to
// 0xbf) and what the server sends (31 rows, 0x115 to 0x133), and the one
// dispatcher that hands each received message to its handler.
#include "Game/Guild/GuildProto.h"

#include <cstring>

#include "Base/Rtl/Assert.h"
#include "Game/Guild/GuildCliInt.h"
#include "Game/Net/Cli/GcGameSend.h"

namespace {

constexpr uint32_t U32 = MsgFieldCode(MSG_FIELD_INT, 0, 4);
constexpr uint32_t U16 = MsgFieldCode(MSG_FIELD_INT, 0, 2);
constexpr uint32_t U8 = MsgFieldCode(MSG_FIELD_INT, 0, 1);
constexpr uint32_t KEY = MsgFieldCode(MSG_FIELD_BLOB, 0, GUILD_KEY_BYTES);
// A string field of n units, the terminator included.
constexpr uint32_t T(unsigned n) {
    return MsgFieldCode(MSG_FIELD_STRING, 1, n);
}
#define CAPE U8, U8, U8, U8, U8, U16, U8
#define ROW(id) GC_PROTO_ROW, id

const uint32_t s_sendStream[] = {
    ROW(0xb3), U32, T(20),
    ROW(0xb4), U32, T(20),
    ROW(0xb5), U32, T(32), U8,
    ROW(0xb6), U32, KEY, U8,
    ROW(0xb7), U32, KEY, U8,
    ROW(0xb8), U32, T(20),
    ROW(0xb9), U32, U16,
    ROW(0xba), U32, T(20),
    ROW(0xbb), U32,
    ROW(0xbc), U32,
    ROW(0xbd), U32, T(20),
    ROW(0xbe), U32, T(256),
    ROW(0xbf), U32, U8, T(32),
};

const uint32_t s_recvStream[] = {
    ROW(0x115), U16, KEY, U8, U32,
    ROW(0x116), KEY,
    ROW(0x117), U16, KEY, U8,
    ROW(0x118),
    ROW(0x119), U16, U8, U8, U32, T(32), T(6), CAPE,
    ROW(0x11a), U32, U8,
    ROW(0x11b),
    ROW(0x11c), U8,
    ROW(0x11d), U16, U32,
    ROW(0x11e), U32, T(64),
    ROW(0x11f), U16, KEY, T(32), T(6), U8, CAPE, U8, U32, U8,
    ROW(0x120), U16, KEY, T(32), T(6), U8, U8, CAPE, U8, U32, U32, U32, U32, U8,
    ROW(0x121), U16, U8, U32,
    ROW(0x122), KEY, T(32), T(6), T(20), U32, U32, U8,
    ROW(0x123), KEY, U8,
    ROW(0x124), U16, U32,
    ROW(0x125), U16, U8,
    ROW(0x126), T(20), T(20), T(20), T(64), U32, U32, U32, U32, U8,
    ROW(0x127), T(20),
    ROW(0x128), T(20),
    ROW(0x129), T(20),
    ROW(0x12a), U32, T(64),
    ROW(0x12b), U32, U32,
    ROW(0x12c), U8,
    ROW(0x12d), U16,
    ROW(0x12e), T(256), T(20),
    ROW(0x12f), U16, U32,
    ROW(0x130),
    ROW(0x131), U32, U8,
    ROW(0x132), U32,
    ROW(0x133),
};

using Handler = void (*)(const void* msg);

int Dispatch(const void* msg, void*);

struct Tables {
    MsgSendDef sends[GUILD_PROTO_SEND_ROWS];
    MsgRecvDef recvs[GUILD_PROTO_RECV_ROWS];
    const MsgSendDef* sendById[GUILD_PROTO_SEND_ROWS] = {};
    const MsgRecvDef* recvById[GUILD_PROTO_RECV_ROWS] = {};
    Handler handlers[GUILD_PROTO_RECV_ROWS] = {};
    GcProtoModule module;

    Tables() {
        GcProtoStreamRow rows[GUILD_PROTO_RECV_ROWS];
        ASSERT(GcProtoSplitStream(s_sendStream, sizeof(s_sendStream) / 4, rows, GUILD_PROTO_RECV_ROWS) ==
               GUILD_PROTO_SEND_ROWS);
        for (unsigned i = 0; i < GUILD_PROTO_SEND_ROWS; ++i) {
            sends[i] = MsgSendDef{rows[i].def, rows[i].count};
            const uint32_t id = rows[i].def[0];
            ASSERT(id >= GUILD_PROTO_SEND_FIRST && id - GUILD_PROTO_SEND_FIRST < GUILD_PROTO_SEND_ROWS);
            sendById[id - GUILD_PROTO_SEND_FIRST] = &sends[i];
        }
        ASSERT(GcProtoSplitStream(s_recvStream, sizeof(s_recvStream) / 4, rows, GUILD_PROTO_RECV_ROWS) ==
               GUILD_PROTO_RECV_ROWS);
        for (unsigned i = 0; i < GUILD_PROTO_RECV_ROWS; ++i) {
            recvs[i] = MsgRecvDef{rows[i].def, rows[i].count, Dispatch};
            const uint32_t id = rows[i].def[0];
            ASSERT(id >= GUILD_PROTO_RECV_FIRST && id - GUILD_PROTO_RECV_FIRST < GUILD_PROTO_RECV_ROWS);
            recvById[id - GUILD_PROTO_RECV_FIRST] = &recvs[i];
        }
        for (auto* list : {GuildMsgHandlers, GuildRosterHandlers}) {
            unsigned count;
            const GuildRecvBinding* b = list(&count);
            for (unsigned i = 0; i < count; ++i) {
                ASSERT(b[i].id >= GUILD_PROTO_RECV_FIRST && b[i].id - GUILD_PROTO_RECV_FIRST < GUILD_PROTO_RECV_ROWS);
                ASSERT(!handlers[b[i].id - GUILD_PROTO_RECV_FIRST]);
                handlers[b[i].id - GUILD_PROTO_RECV_FIRST] = b[i].handler;
            }
        }
        for (Handler h : handlers)
            ASSERT(h);
        module = GcProtoModule{"guild", sends, GUILD_PROTO_SEND_ROWS, recvs, GUILD_PROTO_RECV_ROWS};
    }
};

const Tables& TablesGet() {
    static const Tables s_tables;
    return s_tables;
}

int Dispatch(const void* msg, void*) {
    uint32_t id;
    memcpy(&id, msg, 4);
    if (id >= GUILD_PROTO_RECV_FIRST && id - GUILD_PROTO_RECV_FIRST < GUILD_PROTO_RECV_ROWS)
        TablesGet().handlers[id - GUILD_PROTO_RECV_FIRST](msg);
    return 1;
}

}  // namespace

const GcProtoModule* GuildCliModule() {
    return &TablesGet().module;
}

const MsgRecvDef* GuildProtoRecvRow(uint32_t id) {
    return id >= GUILD_PROTO_RECV_FIRST && id - GUILD_PROTO_RECV_FIRST < GUILD_PROTO_RECV_ROWS
               ? TablesGet().recvById[id - GUILD_PROTO_RECV_FIRST]
               : nullptr;
}

const MsgSendDef* GuildProtoSendRow(uint32_t id) {
    return id >= GUILD_PROTO_SEND_FIRST && id - GUILD_PROTO_SEND_FIRST < GUILD_PROTO_SEND_ROWS
               ? TablesGet().sendById[id - GUILD_PROTO_SEND_FIRST]
               : nullptr;
}

void GuildProtoDispatch(const void* msg) {
    Dispatch(msg, nullptr);
}

bool GuildCliSend(const void* msg, unsigned bytes) {
    uint32_t id;
    memcpy(&id, msg, 4);
    ASSERTMSG(GuildProtoSendRow(id), "GuildProtoSendRow(id)");
    return GcGameSend("GuildCli", msg, bytes);
}
