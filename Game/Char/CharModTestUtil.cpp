// Test fixture of the character modules.
#include "Game/Char/CharModTestUtil.h"

#include "Game/Char/CharCli.h"
#include "Game/Char/CharProto.h"

namespace {

// The send tap is a plain function with no room for a fixture pointer, so it finds the running
// test here. Just one fixture can be active at a time.
CharModTest* s_current = nullptr;

void Tap(const void* msg, unsigned bytes) {
    const auto* words = static_cast<const uint32_t*>(msg);
    // Splits the message into whole words; 12 bytes give 3 words, with the id first.
    s_current->sent.emplace_back(words, words + bytes / 4);
}

}  // namespace

void CharModTest::SetUp() {
    FrameTest::SetUp();
    // Set before the tap is installed, because Tap uses it without a null check. TearDown removes
    // the tap first for the same reason.
    s_current = this;
    CharProtoSetSendTap(Tap);
    listener = FrameCreate(0, 0, 1, FrameTestProc(0), 0, nullptr);
    FrameTestHandlerOf(0) = [this](const FrameMsgHdr& hdr, void* data, void*) -> int32_t {
        auto it = m_decoders.find(hdr.msgId);
        // Ids without a decoder are ignored. The decoder runs during the broadcast, as the payload
        // may be gone afterwards.
        if (it != m_decoders.end())
            heard.push_back(CharModHeard{hdr.msgId, it->second(data), reinterpret_cast<uintptr_t>(data)});
        return 0;
    };
}

void CharModTest::TearDown() {
    CharProtoSetSendTap(nullptr);
    s_current = nullptr;
    FrameTest::TearDown();
}

void CharModTest::Listen(uint32_t msg, unsigned words) {
    Listen(msg, [words](const void* data) {
        // The recorded word is the low 32 bits of the data pointer; the full width stays in
        // CharModHeard::value.
        if (!words)
            return std::vector<uint32_t>{uint32_t(reinterpret_cast<uintptr_t>(data))};
        const auto* p = static_cast<const uint32_t*>(data);
        return std::vector<uint32_t>(p, p + words);
    });
}

void CharModTest::Listen(uint32_t msg, std::function<std::vector<uint32_t>(const void* data)> decode) {
    // A second Listen for the same id replaces its decoder but does not register the listener
    // again.
    if (!m_decoders.count(msg))
        FrameRegisterMsg(listener, msg);
    m_decoders[msg] = std::move(decode);
}

std::vector<CharModHeard> CharModTest::Heard(uint32_t msg) const {
    std::vector<CharModHeard> out;
    for (const CharModHeard& h : heard)
        if (!msg || h.msg == msg)
            out.push_back(h);
    return out;
}

std::vector<std::vector<uint32_t>> CharModTest::Sent(uint32_t id) const {
    std::vector<std::vector<uint32_t>> out;
    for (const auto& m : sent)
        if (!m.empty() && m[0] == id)
            out.push_back(m);
    return out;
}

void CharClientTest::SetUp() {
    CharModTest::SetUp();
    CharCliStart();
}

void CharClientTest::TearDown() {
    // Replaces the world callbacks a test may have set with empty ones before the client stops, so
    // they do not carry over into the next test.
    CharCliSetWorld(CharCliWorld{});
    CharCliStop();
    CharModTest::TearDown();
}
