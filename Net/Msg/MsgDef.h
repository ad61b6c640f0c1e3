// Message definitions: one 32-bit field code per field, checked and sized
// once at registration; channels gather, per protocol, the send table and
// the receive table with its handlers.
#pragma once

#include <cstddef>
#include <cstdint>

enum MsgField : unsigned {
    MSG_FIELD_DWORD = 0,
    MSG_FIELD_VEC1 = 1,
    MSG_FIELD_VEC2 = 2,
    MSG_FIELD_VEC3 = 3,
    MSG_FIELD_INT = 4,
    MSG_FIELD_BLOB = 5,
    MSG_FIELD_ARRAY = 6,
    MSG_FIELD_STRING = 7,
    MSG_FIELD_INT_ALT = 8,
    MSG_FIELD_BLOB_ALT = 9,
    MSG_FIELD_ARRAY_ALT = 10,
    MSG_FIELD_COUNT = 11,
    MSG_FIELD_STRUCT_ARRAY = 12,
    MSG_FIELD_TYPES = 13,
};

constexpr uint32_t MsgFieldCode(unsigned type, unsigned shift, unsigned count) {
    return type | shift << 4 | count << 8;
}
constexpr unsigned MSG_FIELD_TYPE_GET(uint32_t code) { return code & 0xf; }
constexpr unsigned MSG_FIELD_INDEX_GET(uint32_t code) { return (code >> 4) & 0xf; }
constexpr unsigned MSG_FIELD_COUNT_GET(uint32_t code) { return code >> 8; }

constexpr unsigned MSG_FIELD_MAX_STRUCT_COUNT = 128;
constexpr unsigned MSG_MAX_BUFFER_SIZE = 8192;
constexpr unsigned MSG_SMALL_FIELD_BYTES = 512;
constexpr unsigned MSG_LARGE_FIELD_BYTES = 4096;

// Handlers return nonzero when the message was accepted. msg is the decoded
// message struct (u32 id, then the fields); it is reused for the next
// message, so handlers copy what they keep.
using MsgDispatchFunc = int (*)(const void* msg, void* param);

struct MsgSendDef {
    const uint32_t* def;
    unsigned count;  // words, the id word included; 0 = empty slot
};

struct MsgRecvDef {
    const uint32_t* def;
    unsigned count;
    MsgDispatchFunc dispatch;
};

// The largest in-memory message size of a definition (4-byte id included).
// Every rule violation is a programming error and fatal.
unsigned MsgDefGetBytes(const uint32_t def[], unsigned count, unsigned maxFieldBytes);

// In-memory bytes of the field at def[index]; an array takes the room that
// the count field before it gives.
unsigned MsgFieldMemBytes(const uint32_t def[], unsigned index);

struct MsgChannel;

// Field-size limits of a channel: sent / received field bytes.
unsigned MsgChannelSendLimit(uint32_t protocol, const void* ownerKey);
unsigned MsgChannelRecvLimit(uint32_t protocol, const void* ownerKey);

void MsgChannelRegister(uint32_t protocol, const void* ownerKey, const MsgSendDef sendDefs[], unsigned sendCount,
                        const MsgRecvDef recvDefs[], unsigned recvCount);
void MsgChannelUnregister(uint32_t protocol, const void* ownerKey);
// Adds a reference; null and 0 when no such channel exists.
MsgChannel* MsgChannelAcquire(uint32_t protocol, const void* ownerKey, unsigned* maxRecvBytes);
void MsgChannelRelease(MsgChannel* channel);
const MsgSendDef* MsgChannelGetSendDef(const MsgChannel* channel, unsigned msgId);
// Null when the id has no receive entry.
const MsgRecvDef* MsgChannelGetRecvDef(const MsgChannel* channel, unsigned msgId);
// Slot counts of the two tables (tests and diagnostics).
unsigned MsgChannelSendSlots(const MsgChannel* channel);
unsigned MsgChannelRecvSlots(const MsgChannel* channel);
