// A protocol for exercising the message library: one message with every
// field type in each direction, a message without fields and a large blob.
// The client registers it with a null owner key, the realm with its own.
#pragma once

#include <cstdint>

#include "Net/Msg/MsgConn.h"

constexpr uint32_t TEST_REALM_PROTOCOL = 0x21;

enum : uint32_t {
    TEST_MSG_ALL = 0,    // every field type
    TEST_MSG_EMPTY = 1,  // no fields
    TEST_MSG_BLOB = 2,   // 100 raw bytes
};

#pragma pack(push, 1)
struct TestElement {
    uint32_t value;   // INT of 2 bytes
    char16_t name[8];
};

struct TestAllMsg {
    uint32_t id;
    uint32_t dword;
    uint32_t vec1;
    uint32_t vec2[2];
    uint32_t vec3[3];
    uint32_t int1, int2, int3, intAlt4;
    uint8_t blob[5];
    uint8_t blobAlt[3];
    uint32_t wordCount;  // COUNT of 2-byte units, at most 8
    uint8_t words[16];
    uint32_t byteCount;  // COUNT of bytes, at most 16
    uint8_t bytesAlt[16];
    char16_t text[32];
    uint32_t elementCount;  // at most 4
    TestElement elements[4];
};

struct TestBlobMsg {
    uint32_t id;
    uint8_t data[100];
};
#pragma pack(pop)

extern const uint32_t g_testAllDef[];
extern const unsigned g_testAllDefWords;

// The size of a message's struct by its id, as sends take it; 0 for an id
// the protocol does not have.
unsigned TestRealmMsgBytes(uint32_t id);

// Registers the protocol for the client (receive handler clientRecv) and
// for the realm (recording handler). Idempotent.
void TestRealmRegister(MsgDispatchFunc clientRecv);
void TestRealmUnregister();

// Fills a message with values that show truncation and byte order.
void TestAllFill(TestAllMsg* msg, unsigned seed, uint32_t id);
// Compares what a receiver may rely on: fields, the sent part of arrays,
// the strings up to their terminator and the elements sent. Ints are
// compared at their wire width. Empty when equal, else the first mismatch.
const char* TestAllCompare(const TestAllMsg& sent, const void* received);
