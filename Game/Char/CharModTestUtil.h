// Test fixtures of the character modules: a frame tree with a listener that
// records the broadcasts a test asks for, and a tap that records every
// message the modules send instead of sending it; and the same with the
// character client started, its handlers bound to the dispatcher.
#pragma once

#include <cstdint>
#include <cstring>
#include <functional>
#include <map>
#include <vector>

#include "Engine/Frame/FrameTestUtil.h"

struct CharModHeard {
    uint32_t msg;
    std::vector<uint32_t> words;  // the payload's first words, or the data word itself
    uintptr_t value;              // the data pointer or value as broadcast
};

class CharModTest : public FrameTest {
public:
    std::vector<CharModHeard> heard;
    std::vector<std::vector<uint32_t>> sent;

protected:
    void SetUp() override;
    void TearDown() override;

    // Records msg with the payload's first `words` words; words 0 records
    // the data word itself (a broadcast whose data is the value).
    void Listen(uint32_t msg, unsigned words);
    // Runs the decoder on each msg (the payload is valid only during it) and
    // records the words it returns.
    void Listen(uint32_t msg, std::function<std::vector<uint32_t>(const void* data)> decode);

    // The heard broadcasts of one id (all ids: 0), and forgetting them.
    std::vector<CharModHeard> Heard(uint32_t msg = 0) const;
    void Forget() {
        heard.clear();
        sent.clear();
    }
    // Sent messages as word vectors (id first).
    std::vector<std::vector<uint32_t>> Sent(uint32_t id) const;

    FrameId listener = 0;

private:
    std::map<uint32_t, std::function<std::vector<uint32_t>(const void*)>> m_decoders;
};

class CharClientTest : public CharModTest {
protected:
    void SetUp() override;
    void TearDown() override;
};

inline uint32_t CharFloatBits(float f) {
    uint32_t u;
    memcpy(&u, &f, 4);
    return u;
}
inline float CharBitsFloat(uint32_t u) {
    float f;
    memcpy(&f, &u, 4);
    return f;
}
