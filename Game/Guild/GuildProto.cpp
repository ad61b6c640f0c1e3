// The guild rows of protocol 0: what the client sends (13 rows, 0xb3 to
// 0xbf) and what the server sends (31 rows, 0x115 to 0x133), and the one
// dispatcher that hands each received message to its handler.
#include "Game/Guild/GuildProto.h"

#include <cstring>

#include "Base/Rtl/Assert.h"
#include "Game/Guild/GuildCliInt.h"
#include "Game/Net/Cli/GcGameSend.h"
#include "Game/Net/Cli/GcProtoTable.h"

namespace {

// Describes the guild messages as streams of field codes and builds from them, on first use, the
// one table through which messages are decoded, dispatched and checked. TablesGet creates the
// table and binds the handlers of GuildMsg.cpp and GuildRoster.cpp to it; the other functions go
// through it, so no separate setup call is needed. A change to a row has to be matched by the word
// offsets in its handler or by the fields its request appends.
constexpr uint32_t U32 = MsgFieldCode(MSG_FIELD_INT, 0, 4);
constexpr uint32_t U16 = MsgFieldCode(MSG_FIELD_INT, 0, 2);
constexpr uint32_t U8 = MsgFieldCode(MSG_FIELD_INT, 0, 1);
constexpr uint32_t KEY = MsgFieldCode(MSG_FIELD_BLOB, 0, GUILD_KEY_BYTES);
// A string field of n units, the terminator included.
constexpr uint32_t T(unsigned n) {
    return MsgFieldCode(MSG_FIELD_STRING, 1, n);
}
// Seven fields, the sixth two bytes wide. After decoding each is a word of its own, which is what
// ReadCape expects.
#define CAPE U8, U8, U8, U8, U8, U16, U8
// Starts a row; the field codes up to the next ROW belong to it.
#define ROW(id) GC_PROTO_ROW, id

// One row per id from 0xb3 to 0xbf, in order and without gaps, to agree with
// GUILD_PROTO_SEND_FIRST and GUILD_PROTO_SEND_ROWS.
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

// Handlers count decoded words, not wire bytes. In 0x117 the guild is word 1, the key words 2 to 5
// and the rank word 6.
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

// Declared ahead because the table is built with Dispatch, and Dispatch in turn needs the table.
int Dispatch(const void* msg, void*);

using Tables = GcProtoTable<GUILD_PROTO_SEND_FIRST, GUILD_PROTO_SEND_ROWS, GUILD_PROTO_RECV_FIRST, GUILD_PROTO_RECV_ROWS>;

// Built in place: the module and the id lookups point into the table.
const Tables& TablesGet() {
    static Tables s_tables("guild", s_sendStream, sizeof(s_sendStream) / 4, s_recvStream, sizeof(s_recvStream) / 4,
                           Dispatch);
    // The static initialiser makes the binding happen once, on the first call, after the table
    // exists.
    static const bool s_bound = [] {
        Tables& t = s_tables;
        for (auto* list : {GuildMsgHandlers, GuildRosterHandlers}) {
            unsigned count;
            const GuildRecvBinding* b = list(&count);
            for (unsigned i = 0; i < count; ++i)
                t.Bind(b[i].id, b[i].handler);
        }
        // Has to wait for both lists: their 19 and 12 handlers together cover the 31 rows.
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

const GcProtoModule* GuildCliModule() {
    return &TablesGet().module;
}

const MsgRecvDef* GuildProtoRecvRow(uint32_t id) {
    return TablesGet().RecvRow(id);
}

const MsgSendDef* GuildProtoSendRow(uint32_t id) {
    return TablesGet().SendRow(id);
}

void GuildProtoDispatch(const void* msg) {
    Dispatch(msg, nullptr);
}

bool GuildCliSend(const void* msg, unsigned bytes) {
    uint32_t id;
    // The id is the first word of the message; the assert catches a request that has no row before
    // it goes out.
    memcpy(&id, msg, 4);
    ASSERTMSG(GuildProtoSendRow(id), "GuildProtoSendRow(id)");
    return GcGameSend("GuildCli", msg, bytes);
}
