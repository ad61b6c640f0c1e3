// Character-module messages of the test realm's game server.
#include "Tools/TestRealm/TestGameCharMod.h"

#include <algorithm>
#include <cstring>

#include "Base/Rtl/Assert.h"
#include "Game/Char/CharProto.h"
#include "Net/Msg/MsgDef.h"

TestCharMsg::TestCharMsg(uint32_t id) {
    const MsgRecvDef* row = CharProtoRecvRow(id);
    ASSERTMSG(row, "CharProtoRecvRow(id)");
    m_def = row->def;
    m_count = row->count;
    m_bytes.assign(MsgDefGetBytes(m_def, m_count, MSG_LARGE_FIELD_BYTES), 0);
    memcpy(m_bytes.data(), &id, 4);
}

uint8_t* TestCharMsg::Next(unsigned* fieldBytes) {
    ASSERTMSG(m_field < m_count, "a field the row does not have");
    *fieldBytes = MsgFieldMemBytes(m_def, m_field);
    uint8_t* at = m_bytes.data() + m_offset;
    m_offset += *fieldBytes;
    ++m_field;
    return at;
}

TestCharMsg& TestCharMsg::U(uint32_t value) {
    unsigned bytes;
    uint8_t* at = Next(&bytes);
    ASSERT(bytes == 4);
    memcpy(at, &value, 4);
    return *this;
}

TestCharMsg& TestCharMsg::F(float value) {
    uint32_t bits;
    memcpy(&bits, &value, 4);
    return U(bits);
}

TestCharMsg& TestCharMsg::Xy(float x, float y) {
    unsigned bytes;
    uint8_t* at = Next(&bytes);
    ASSERT(bytes == 8);
    memcpy(at, &x, 4);
    memcpy(at + 4, &y, 4);
    return *this;
}

TestCharMsg& TestCharMsg::Str(const std::u16string& text) {
    unsigned bytes;
    uint8_t* at = Next(&bytes);
    const size_t units = std::min<size_t>(text.size(), bytes / 2 - 1);
    memcpy(at, text.data(), 2 * units);
    return *this;
}

TestCharMsg& TestCharMsg::Arr(const std::vector<uint32_t>& values) {
    unsigned bytes;
    uint8_t* countAt = Next(&bytes);
    uint8_t* at = Next(&bytes);
    const uint32_t count = uint32_t(std::min<size_t>(values.size(), bytes / 4));
    memcpy(countAt, &count, 4);
    memcpy(at, values.data(), 4 * count);
    return *this;
}

std::vector<std::vector<uint8_t>> TestGameCharModScript(const TestCharModScene& s) {
    const uint32_t a = s.agent;
    return {
        TestCharMsg(0xb6).U(a).U(1).U(0).U(0).Bytes(),
        TestCharMsg(0x37).U(a).U(10).U(30).Bytes(),
        TestCharMsg(0x3b).U(a).U(s.attrib).U(2).U(3).Bytes(),
        TestCharMsg(0x40).U(a).U(s.heroAgent).U(s.skill).U(0).U(s.buffId).Bytes(),
        TestCharMsg(0x72).U(s.hero).U(20).U(1).U(2).U(3).U(4).U(5).U(0).Bytes(),
        TestCharMsg(0x71).U(s.hero).U(s.heroAgent).U(1).U(2).Bytes(),
        TestCharMsg(0x65).U(s.heroAgent).Xy(12.5f, -3.0f).U(1).Bytes(),
        TestCharMsg(0xd9).U(a).Arr({s.skill, s.skill}).Arr({0, 1}).U(1).Bytes(),
        TestCharMsg(0xe4).U(a).U(s.skill).U(0).U(30).Bytes(),
        TestCharMsg(0xdb).U(s.skill).U(2).Bytes(),
    };
}
