// The mission module's rows and its requests on the game-server connection.
#include "Game/Mission/MissionProto.h"

#include <cstring>

#include "Base/Rtl/Assert.h"
#include "Game/Net/Cli/GcGameSend.h"

namespace {

// Field codes for integers of one, two and four bytes.
constexpr uint32_t B = MsgFieldCode(MSG_FIELD_INT, 0, 1);
constexpr uint32_t W16 = MsgFieldCode(MSG_FIELD_INT, 0, 2);
constexpr uint32_t U = MsgFieldCode(MSG_FIELD_INT, 0, 4);
constexpr uint32_t WORD = 0x50;
constexpr uint32_t VEC2 = 0x12;
// n bytes; a string held in n units with its terminator; at most n bytes
// with their count; at most n elements, each the fields after it.
constexpr uint32_t BYTES(unsigned n) {
    return MsgFieldCode(MSG_FIELD_BLOB, 0, n);
}
constexpr uint32_t STR(unsigned n) {
    return MsgFieldCode(MSG_FIELD_STRING, 1, n);
}
// A macro because it expands to two codes, the count and the array, where a constexpr function
// could return only one.
#define BYTES_UPTO(n) MsgFieldCode(MSG_FIELD_COUNT, 0, n), MsgFieldCode(MSG_FIELD_ARRAY, 0, 0)
constexpr uint32_t LIST(unsigned n) {
    return MsgFieldCode(MSG_FIELD_STRUCT_ARRAY, 0, n);
}
// Starts a row: the marker separates it from the row before, and the id is the first word of its
// definition.
#define ROW(id) GC_PROTO_ROW, id
#define TOURN_FIELDS U, B, U, U, U, U, U, U, B, B, B, B, B, W16, W16, W16, W16, W16, U, B, B, U, B

// Messages from the server. Ids may have gaps, as at 0x17b, since rows are found through a table
// by id. A new row also needs RECV_ROWS raised. After LIST come the fields of one element: 0x19e
// carries up to 16 pairs of a 16-bit and a 32-bit value.
const uint32_t s_recvStream[] = {
    ROW(0x16d), B,
    ROW(0x16e),
    ROW(0x16f),
    ROW(0x170), TOURN_FIELDS,
    ROW(0x171), U,
    ROW(0x172), U,
    ROW(0x173), TOURN_FIELDS,
    ROW(0x174), U, W16, B, STR(64),
    ROW(0x175), U, W16,
    ROW(0x176), U, W16, B, STR(64),
    ROW(0x177), W16, STR(64), STR(6), W16, B, B, B, B, W16, W16, B, B, B, B, W16, W16, U, U, U, B,
    ROW(0x178), U, W16, B,
    ROW(0x179), B,
    ROW(0x17a),
    ROW(0x17c), STR(20),
    ROW(0x17d),
    ROW(0x17e), U,
    ROW(0x17f), STR(122), B, U, U,
    ROW(0x180), U,
    ROW(0x181), STR(122), B,
    ROW(0x182), STR(128), U,
    ROW(0x183), STR(128), STR(256),
    ROW(0x184), STR(128), U,
    ROW(0x185),
    ROW(0x186), U,
    ROW(0x187), BYTES(16), STR(20), W16, BYTES_UPTO(1024),
    ROW(0x188),
    ROW(0x189),
    ROW(0x18a), U,
    ROW(0x18b), B,
    ROW(0x18c), W16,
    ROW(0x18d),
    ROW(0x18e), W16, W16, U,
    ROW(0x18f), B, U,
    ROW(0x190), W16,
    ROW(0x191), W16, B, B, B, U, STR(64), LIST(8), STR(20),
    ROW(0x192), W16, B,
    ROW(0x193), B,
    ROW(0x194), U, VEC2, W16, B, B, BYTES(8),
    ROW(0x195), BYTES_UPTO(1024),
    ROW(0x196), B, W16, U,
    ROW(0x197), B,
    ROW(0x198), WORD, W16, B, U, B, B,
    ROW(0x199), U, U,
    ROW(0x19a), W16,
    ROW(0x19b), STR(122),
    ROW(0x19c), U, W16, W16, B, B, B, LIST(2), B, B, B, B, B, B, B, W16, B, STR(48),
    ROW(0x19d),
    ROW(0x19e), LIST(16), W16, U,
    ROW(0x19f), B, STR(122), STR(122), B, U, U, U, U,
    ROW(0x1a0), B,
    ROW(0x1a1), B, B, U, U, U, U,
    ROW(0x1a2), B, STR(122), STR(122),
    ROW(0x1a3), WORD, W16, B, U, B, B, U, VEC2, W16, B, B, STR(20), BYTES(8),
    ROW(0x1a4), BYTES(24), U, B, W16, B, U,
    ROW(0x1a5), B, B, U, STR(122), U, STR(122), U, B, B,
    ROW(0x1a6), B,
    ROW(0x1a7), B, U,
    ROW(0x1a8), B, U,
    ROW(0x1a9), B,
    ROW(0x1aa), U,
    ROW(0x1ab), W16, U, U, STR(20),
    ROW(0x1ac), W16, U, B, B, B, STR(20),
    ROW(0x1ad), W16, B, B, B, B, B, W16, B, U, U, STR(32), STR(6),
    ROW(0x1ae), STR(122),
    ROW(0x1af), U,
    ROW(0x1b0), W16, B, U,
};

// Messages to the server. These ids must run on from 0x88 without a gap and in order, because a
// row is found by its position.
const uint32_t s_sendStream[] = {
    ROW(0x88),
    ROW(0x89),
    ROW(0x8a),
    ROW(0x8b), STR(20), BYTES(8),
    ROW(0x8c),
    ROW(0x8d), W16, B,
    ROW(0x8e), U,
    ROW(0x8f),
    ROW(0x90), BYTES(16),
    ROW(0x91), B, B,
    ROW(0x92), BYTES_UPTO(112),
    ROW(0x93), W16,
    ROW(0x94), B,
    ROW(0x95), B,
    ROW(0x96), U, W16, B,
};
#undef ROW

// Both counts must match the number of rows in the streams above, which the constructor asserts.
constexpr unsigned RECV_ROWS = 67;
constexpr unsigned SEND_ROWS = 15;
constexpr uint32_t SEND_FIRST = 0x88;
constexpr uint32_t RECV_SPAN = MISSION_SRV_LAST - MISSION_SRV_FIRST + 1;

// Splits the streams once and keeps the rows with their lookup tables. recvById and module point
// into the object's own arrays, so a copy would still refer to the original.
struct Tables {
    MsgRecvDef recvs[RECV_ROWS];
    MsgSendDef sends[SEND_ROWS];
    const MsgRecvDef* recvById[RECV_SPAN] = {};
    unsigned recvBytes[RECV_SPAN] = {};
    GcProtoModule module;

    Tables() {
        GcProtoStreamRow rows[RECV_ROWS];
        ASSERT(GcProtoSplitStream(s_recvStream, sizeof(s_recvStream) / 4, rows, RECV_ROWS) == RECV_ROWS);
        for (unsigned i = 0; i < RECV_ROWS; ++i) {
            // All received messages share one handler, MissionProtoDispatch.
            recvs[i] = MsgRecvDef{rows[i].def, rows[i].count, MissionProtoDispatch};
            const uint32_t id = rows[i].def[0];
            // Keeps the two index tables within bounds. An id in the range that has no row keeps
            // its null pointer and size 0.
            ASSERT(id >= MISSION_SRV_FIRST && id <= MISSION_SRV_LAST);
            recvById[id - MISSION_SRV_FIRST] = &recvs[i];
            recvBytes[id - MISSION_SRV_FIRST] = MsgDefGetBytes(rows[i].def, rows[i].count, MSG_LARGE_FIELD_BYTES);
        }
        GcProtoStreamRow sendRows[SEND_ROWS];
        ASSERT(GcProtoSplitStream(s_sendStream, sizeof(s_sendStream) / 4, sendRows, SEND_ROWS) == SEND_ROWS);
        for (unsigned i = 0; i < SEND_ROWS; ++i) {
            sends[i] = MsgSendDef{sendRows[i].def, sendRows[i].count};
            // MissionProtoSendRow relies on this: 0x8a has to be row 2.
            ASSERT(sendRows[i].def[0] == SEND_FIRST + i);
        }
        module = GcProtoModule{"mission", sends, SEND_ROWS, recvs, RECV_ROWS};
    }
};

// Built on the first call and kept for the rest of the program, so the pointers handed out below
// stay valid.
const Tables& TablesGet() {
    static const Tables s_tables;
    return s_tables;
}

}  // namespace

const GcProtoModule* MissionCliModule() {
    return &TablesGet().module;
}

// Every message begins with its 4-byte id, so bytes must be at least 4. The id is copied out
// because msg may point to any type. It must have a send row, and the result is that of
// GcGameSend.
bool MissionSend(const void* msg, unsigned bytes) {
    uint32_t id;
    memcpy(&id, msg, 4);
    ASSERTMSG(MissionProtoSendRow(id), "MissionProtoSendRow(id)");
    return GcGameSend("MissionCli", msg, bytes);
}

// Null for an id outside the range and also for a gap inside it, such as 0x17b.
const MsgRecvDef* MissionProtoRecvRow(uint32_t id) {
    if (id < MISSION_SRV_FIRST || id > MISSION_SRV_LAST)
        return nullptr;
    return TablesGet().recvById[id - MISSION_SRV_FIRST];
}

const MsgSendDef* MissionProtoSendRow(uint32_t id) {
    // With 15 rows from 0x88 the last id accepted is 0x96.
    if (id < SEND_FIRST || id >= SEND_FIRST + SEND_ROWS)
        return nullptr;
    return &TablesGet().sends[id - SEND_FIRST];
}

unsigned MissionProtoRecvBytes(uint32_t id) {
    // The row check covers both the range and the gaps, so the index is used only for an id that
    // has a row; others give 0.
    return MissionProtoRecvRow(id) ? TablesGet().recvBytes[id - MISSION_SRV_FIRST] : 0;
}
