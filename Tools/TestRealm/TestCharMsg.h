// Hand-built character messages (and those of the other modules of protocol
// 0), for the test realm's game server and for handler tests: a message is built field by field in its decoded form (the
// struct the dispatcher hands a handler), each field checked against the
// receive row of its id, so a message cannot be built with fields its row
// does not have. A mismatch is a fault of the caller and asserts.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "Net/Msg/MsgDef.h"

class TestCharMsg {
public:
    // A zero-filled struct of the row's full decoded size.
    explicit TestCharMsg(uint32_t id);
    // The same for a receive row of any module of protocol 0.
    explicit TestCharMsg(const MsgRecvDef* row);
    // An integer field of any width, or an agent id.
    TestCharMsg& U(uint32_t value);
    // A float sent in an integer field (value events).
    TestCharMsg& F(float value);
    // A point (two floats).
    TestCharMsg& XY(float x, float y);
    // A string field, cut to the row's length.
    TestCharMsg& S(const std::u16string& text);
    // A blob field of exactly the row's size.
    TestCharMsg& B(const void* bytes, unsigned count);
    // A count and its array of u32 or u16 values, or bytes (at most the
    // row's room).
    TestCharMsg& N(const std::vector<uint32_t>& values);
    TestCharMsg& Bytes(const std::vector<uint8_t>& bytes);
    // A struct list: its count, then each element's integer fields; it ends
    // the message (a list takes every field after it).
    TestCharMsg& List(const std::vector<std::vector<uint32_t>>& elements);
    // The struct; fields not given stay 0.
    const std::vector<uint8_t>& Data() const { return m_bytes; }
    // Dispatches the message through its row's handler as the connection
    // would (every field of the row must have been given).
    void Send() const;

private:
    // The place of the next field, of any type.
    uint8_t* Take();
    // The code of the next field, which must be of the type, and its place.
    uint32_t Next(unsigned type, uint8_t** at);
    std::vector<uint8_t> m_bytes;
    const uint32_t* m_def = nullptr;
    MsgDispatchFunc m_dispatch = nullptr;
    unsigned m_count = 0;
    unsigned m_field = 1;
    unsigned m_offset = 4;
};

// Shorthand: sends a message of integer fields only.
void TestCharSend(uint32_t id, std::initializer_list<uint32_t> values);
