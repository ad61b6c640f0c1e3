// Hand-built character messages for handler tests: a message is built field
// by field in its decoded form (what the dispatcher hands a handler), each
// field checked against the receive row of its id, and then dispatched
// through the character dispatcher as the connection would.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

class CharTestMsg {
public:
    explicit CharTestMsg(uint32_t id);
    // An integer field of any width, or an agent id.
    CharTestMsg& U(uint32_t value);
    // A float sent in an integer field (value events).
    CharTestMsg& F(float value);
    // A point (two floats).
    CharTestMsg& XY(float x, float y);
    // A string field, cut to the row's length.
    CharTestMsg& S(const std::u16string& text);
    // A count and its array of u32 values or bytes.
    CharTestMsg& N(const std::vector<uint32_t>& values);
    CharTestMsg& Bytes(const std::vector<uint8_t>& bytes);
    // Dispatches the message (every field of the row must have been given).
    void Send();

private:
    uint32_t NextCode(unsigned type);
    std::vector<uint8_t> m_bytes;
    const uint32_t* m_def = nullptr;
    unsigned m_count = 0;
    unsigned m_field = 1;
};

// Shorthand: a message of integer fields only.
void CharTestSend(uint32_t id, std::initializer_list<uint32_t> values);

#include "Engine/Frame/FrameTestUtil.h"

// A heard broadcast: its id, its data value, and the first words of its
// payload (as many as the listener was told the message carries).
struct CharHeard {
    uint32_t msg;
    uintptr_t value;
    std::vector<uint32_t> words;
};

// A started character client with a frame that listens to broadcasts.
class CharClientTest : public FrameTest {
protected:
    void SetUp() override;
    void TearDown() override;
    // Listens to msg; payloadWords words of its payload are kept (0: the
    // data value is the value itself).
    void Listen(uint32_t msg, unsigned payloadWords);
    // The broadcasts heard of one message id.
    std::vector<CharHeard> HeardOf(uint32_t msg) const;

    std::vector<CharHeard> heard;

private:
    FrameId m_listener = 0;
    std::vector<std::pair<uint32_t, unsigned>> m_sizes;
};
