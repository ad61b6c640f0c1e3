// Hand-built character messages, checked against the receive rows.
#include "Game/Char/CharMsgTestUtil.h"

#include <gtest/gtest.h>

#include <cstring>

#include "Game/Char/CharProto.h"
#include "Net/Msg/MsgDef.h"

// Sizes the message from the receive row of its id. An unknown id fails the test and leaves no row
// definition, so the field calls then write nothing and Send returns at once.
CharTestMsg::CharTestMsg(uint32_t id) {
    const MsgRecvDef* row = CharProtoRecvRow(id);
    if (!row) {
        ADD_FAILURE() << "no receive row 0x" << std::hex << id;
        return;
    }
    m_def = row->def;
    m_count = row->count;
    // The buffer has the size of the decoded struct, not of the packed wire form. It starts
    // zeroed, which is what terminates the strings written by S.
    m_bytes.resize(MsgDefGetBytes(m_def, m_count, MSG_LARGE_FIELD_BYTES));
    memcpy(m_bytes.data(), &id, 4);
}

// Checks the field about to be written and returns its code, but does not move on; the caller
// advances m_field. A wrong type is reported as a failure and the code is still returned.
uint32_t CharTestMsg::NextCode(unsigned type) {
    if (!m_def || m_field >= m_count) {
        ADD_FAILURE() << "more fields than the row has";
        return 0;
    }
    const uint32_t code = m_def[m_field];
    const unsigned t = MSG_FIELD_TYPE_GET(code);
    // Asking for MSG_FIELD_INT accepts all three integer types, since each is held as a u32 in the
    // struct. Other types must match exactly.
    const bool integer = t == MSG_FIELD_INT || t == MSG_FIELD_DWORD || t == MSG_FIELD_INT_ALT;
    if (type == MSG_FIELD_INT ? !integer : t != type)
        ADD_FAILURE() << "field " << m_field << " has type " << t << ", not " << type;
    return code;
}

namespace {

// Field 0 is the id, hence the start at 4. The in-memory sizes of the fields before this one are
// then added: after a two-float point in field 1, field 2 is at 4 + 8 = 12.
unsigned Offset(const uint32_t* def, unsigned field) {
    unsigned at = 4;
    for (unsigned i = 1; i < field; ++i)
        at += MsgFieldMemBytes(def, i);
    return at;
}

}  // namespace

CharTestMsg& CharTestMsg::U(uint32_t value) {
    NextCode(MSG_FIELD_INT);
    if (m_def)
        memcpy(&m_bytes[Offset(m_def, m_field)], &value, 4);
    ++m_field;
    return *this;
}

CharTestMsg& CharTestMsg::F(float value) {
    uint32_t bits;
    memcpy(&bits, &value, 4);
    // Goes through U, so the row must declare an integer field here; the float's bits are stored
    // unchanged.
    return U(bits);
}

CharTestMsg& CharTestMsg::XY(float x, float y) {
    NextCode(MSG_FIELD_VEC2);
    if (m_def) {
        const unsigned at = Offset(m_def, m_field);
        memcpy(&m_bytes[at], &x, 4);
        memcpy(&m_bytes[at + 4], &y, 4);
    }
    // A point is two words in memory but one field in the row, so the index moves by one.
    ++m_field;
    return *this;
}

CharTestMsg& CharTestMsg::S(const std::u16string& text) {
    const uint32_t code = NextCode(MSG_FIELD_STRING);
    if (m_def) {
        const unsigned units = MSG_FIELD_COUNT_GET(code);
        // Leaves at least the last unit untouched and therefore zero: with 32 units, a text of 40
        // is cut to 31.
        const size_t n = std::min<size_t>(text.size(), units - 1);
        memcpy(&m_bytes[Offset(m_def, m_field)], text.data(), 2 * n);
    }
    ++m_field;
    return *this;
}

CharTestMsg& CharTestMsg::N(const std::vector<uint32_t>& values) {
    const uint32_t code = NextCode(MSG_FIELD_COUNT);
    // Element index 2 marks u32 values and 0 marks bytes, which is why Bytes makes the opposite
    // check.
    if (MSG_FIELD_INDEX_GET(code) != 2)
        ADD_FAILURE() << "field " << m_field << " counts bytes, not u32 values";
    const uint32_t count = uint32_t(values.size());
    if (m_def) {
        memcpy(&m_bytes[Offset(m_def, m_field)], &count, 4);
        const uint32_t max = MSG_FIELD_COUNT_GET(code);
        EXPECT_LE(count, max);
        // The count is stored as given while the copy is cut to the field's room, so an oversized
        // list fails the expectation without overrunning the field.
        memcpy(&m_bytes[Offset(m_def, m_field + 1)], values.data(), 4 * std::min(count, max));
    }
    // The count and its values are two consecutive fields of the row.
    m_field += 2;
    return *this;
}

CharTestMsg& CharTestMsg::Bytes(const std::vector<uint8_t>& bytes) {
    const uint32_t code = NextCode(MSG_FIELD_COUNT);
    if (MSG_FIELD_INDEX_GET(code) != 0)
        ADD_FAILURE() << "field " << m_field << " counts u32 values, not bytes";
    const uint32_t count = uint32_t(bytes.size());
    if (m_def) {
        memcpy(&m_bytes[Offset(m_def, m_field)], &count, 4);
        memcpy(&m_bytes[Offset(m_def, m_field + 1)], bytes.data(), std::min<size_t>(count, MSG_FIELD_COUNT_GET(code)));
    }
    m_field += 2;
    return *this;
}

void CharTestMsg::Send() {
    if (!m_def)
        return;
    // A missing field is reported but the message is still dispatched, with zeros where nothing
    // was written.
    EXPECT_EQ(m_field, m_count) << "fields missing";
    // Calls the row's dispatch function directly with the decoded struct, so no wire decoding
    // takes part in the test.
    CharProtoRecvRow(*reinterpret_cast<const uint32_t*>(m_bytes.data()))->dispatch(m_bytes.data(), nullptr);
}

// Handles rows made of integer fields; strings, points and arrays need the CharTestMsg calls.
void CharTestSend(uint32_t id, std::initializer_list<uint32_t> values) {
    CharTestMsg msg(id);
    for (uint32_t v : values)
        msg.U(v);
    msg.Send();
}

#include "Game/Char/CharCli.h"

void CharClientTest::SetUp() {
    FrameTest::SetUp();
    CharCliStart();
    m_listener = FrameCreate(0, 0, 1, FrameTestProc(0), 0, nullptr);
    FrameTestHandlerOf(0) = [this](const FrameMsgHdr& hdr, void* data, void*) -> int32_t {
        // The loop does not stop at the first match, so an id listened to twice is recorded twice
        // for each broadcast.
        for (const auto& [msg, words] : m_sizes) {
            if (msg != hdr.msgId)
                continue;
            CharHeard h{msg, reinterpret_cast<uintptr_t>(data), {}};
            // With a size of 0 or null data just the data value is recorded. Otherwise the payload
            // is copied now and must hold at least that many words.
            if (words && data) {
                h.words.resize(words);
                memcpy(h.words.data(), data, 4 * words);
            }
            heard.push_back(h);
        }
        return 0;
    };
}

void CharClientTest::TearDown() {
    CharCliSetWorld(CharCliWorld{});
    CharCliStop();
    // The handler captured this fixture, so it is cleared before the fixture goes away.
    FrameTestHandlerOf(0) = nullptr;
    FrameTest::TearDown();
}

void CharClientTest::Listen(uint32_t msg, unsigned payloadWords) {
    FrameRegisterMsg(m_listener, msg);
    m_sizes.emplace_back(msg, payloadWords);
}

std::vector<CharHeard> CharClientTest::HeardOf(uint32_t msg) const {
    std::vector<CharHeard> out;
    for (const CharHeard& h : heard)
        if (h.msg == msg)
            out.push_back(h);
    return out;
}
