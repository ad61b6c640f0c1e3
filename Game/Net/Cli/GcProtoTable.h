// A game module's rows of protocol 0 built once from its two word streams:
// the send and receive tables the connection registers, each row found by
// its id, and one handler per receive row behind a single dispatch
// function. For modules whose ids are contiguous ranges.
#pragma once

#include <cstring>

#include "Base/Rtl/Assert.h"
#include "Game/Net/Cli/GcProto.h"

template <uint32_t SendFirst, unsigned SendRows, uint32_t RecvFirst, unsigned RecvRows>
struct GcProtoTable {
    using Handler = void (*)(const void* msg);

    MsgSendDef sends[SendRows];
    MsgRecvDef recvs[RecvRows];
    const MsgSendDef* sendById[SendRows] = {};
    const MsgRecvDef* recvById[RecvRows] = {};
    Handler handlers[RecvRows] = {};
    GcProtoModule module;

    // Every id in the streams must lie in its range; dispatch is the
    // function each receive row calls (it calls Dispatch below).
    GcProtoTable(const char* name, const uint32_t sendStream[], unsigned sendWords, const uint32_t recvStream[],
                 unsigned recvWords, MsgDispatchFunc dispatch) {
        GcProtoStreamRow rows[SendRows > RecvRows ? SendRows : RecvRows];
        ASSERT(GcProtoSplitStream(sendStream, sendWords, rows, SendRows) == SendRows);
        for (unsigned i = 0; i < SendRows; ++i) {
            sends[i] = MsgSendDef{rows[i].def, rows[i].count};
            const uint32_t id = rows[i].def[0];
            ASSERT(id >= SendFirst && id - SendFirst < SendRows);
            sendById[id - SendFirst] = &sends[i];
        }
        ASSERT(GcProtoSplitStream(recvStream, recvWords, rows, RecvRows) == RecvRows);
        for (unsigned i = 0; i < RecvRows; ++i) {
            recvs[i] = MsgRecvDef{rows[i].def, rows[i].count, dispatch};
            const uint32_t id = rows[i].def[0];
            ASSERT(id >= RecvFirst && id - RecvFirst < RecvRows);
            recvById[id - RecvFirst] = &recvs[i];
        }
        module = GcProtoModule{name, sends, SendRows, recvs, RecvRows};
    }
    // The module and the lookups point into the table itself.
    GcProtoTable(const GcProtoTable&) = delete;
    GcProtoTable& operator=(const GcProtoTable&) = delete;

    // Each receive row gets exactly one handler.
    void Bind(uint32_t id, Handler handler) {
        ASSERT(id >= RecvFirst && id - RecvFirst < RecvRows);
        ASSERT(!handlers[id - RecvFirst]);
        handlers[id - RecvFirst] = handler;
    }
    void CheckBound() const {
        for (Handler h : handlers)
            ASSERT(h);
    }

    const MsgRecvDef* RecvRow(uint32_t id) const {
        return id >= RecvFirst && id - RecvFirst < RecvRows ? recvById[id - RecvFirst] : nullptr;
    }
    const MsgSendDef* SendRow(uint32_t id) const {
        return id >= SendFirst && id - SendFirst < SendRows ? sendById[id - SendFirst] : nullptr;
    }
    void Dispatch(const void* msg) const {
        uint32_t id;
        memcpy(&id, msg, 4);
        if (id >= RecvFirst && id - RecvFirst < RecvRows)
            handlers[id - RecvFirst](msg);
    }
};
