// Hand-built character messages, checked against the receive rows.
#include "Tools/TestRealm/TestCharMsg.h"

#include <algorithm>
#include <cstring>

#include "Base/Rtl/Assert.h"
#include "Game/Char/CharProto.h"
#include "Net/Msg/MsgDef.h"

// Builds a message in its decoded memory form by walking the field codes of a receive row with two
// cursors, a field index and a byte offset. Each typed setter goes through Next, which checks the
// field's type and takes its place, then writes the value there and returns the object so that
// calls chain. Fields must therefore be given in row order, and Send accepts the message only when
// the field cursor stands at the row's end.
TestCharMsg::TestCharMsg(uint32_t id) : TestCharMsg(CharProtoRecvRow(id)) {}

TestCharMsg::TestCharMsg(const MsgRecvDef* row) {
    ASSERTMSG(row, "a message with a receive row");
    m_def = row->def;
    m_count = row->count;
    m_dispatch = row->dispatch;
    m_bytes.assign(MsgDefGetBytes(m_def, m_count, MSG_LARGE_FIELD_BYTES), 0);
    // The row's code 0 fills the first four bytes of the struct, which is why the cursors start at
    // field 1 and offset 4.
    memcpy(m_bytes.data(), &m_def[0], 4);
}

uint8_t* TestCharMsg::Take() {
    ASSERTMSG(m_field < m_count, "a field the row does not have");
    uint8_t* at = m_bytes.data() + m_offset;
    // Advances by the field's decoded size, not by what the setter writes, so a short string or
    // array leaves the next field in its right place.
    m_offset += MsgFieldMemBytes(m_def, m_field);
    ++m_field;
    return at;
}

uint32_t TestCharMsg::Next(unsigned type, uint8_t** at) {
    ASSERTMSG(m_field < m_count, "a field the row does not have");
    const uint32_t code = m_def[m_field];
    const unsigned t = MSG_FIELD_TYPE_GET(code);
    const bool integer = t == MSG_FIELD_INT || t == MSG_FIELD_DWORD || t == MSG_FIELD_INT_ALT;
    // A request for MSG_FIELD_INT accepts three integer types; any other request must match
    // exactly.
    ASSERTMSG(type == MSG_FIELD_INT ? integer : t == type, "a field of the row's type");
    *at = Take();
    return code;
}

TestCharMsg& TestCharMsg::U(uint32_t value) {
    uint8_t* at;
    Next(MSG_FIELD_INT, &at);
    memcpy(at, &value, 4);
    return *this;
}

TestCharMsg& TestCharMsg::F(float value) {
    uint32_t bits;
    memcpy(&bits, &value, 4);
    return U(bits);
}

TestCharMsg& TestCharMsg::XY(float x, float y) {
    uint8_t* at;
    Next(MSG_FIELD_VEC2, &at);
    memcpy(at, &x, 4);
    memcpy(at + 4, &y, 4);
    return *this;
}

TestCharMsg& TestCharMsg::S(const std::u16string& text) {
    uint8_t* at;
    const unsigned units = MSG_FIELD_COUNT_GET(Next(MSG_FIELD_STRING, &at));
    // The last unit keeps its zero from the constructor: in a field of 8 units, a text of 10 is
    // cut to 7.
    memcpy(at, text.data(), 2 * std::min<size_t>(text.size(), units - 1));
    return *this;
}

TestCharMsg& TestCharMsg::B(const void* bytes, unsigned count) {
    uint8_t* at;
    const unsigned size = MSG_FIELD_COUNT_GET(Next(MSG_FIELD_BLOB, &at));
    ASSERTMSG(count == size, "a blob of the row's size");
    memcpy(at, bytes, count);
    return *this;
}

TestCharMsg& TestCharMsg::N(const std::vector<uint32_t>& values) {
    uint8_t* countAt;
    const uint32_t code = Next(MSG_FIELD_COUNT, &countAt);
    const unsigned shift = MSG_FIELD_INDEX_GET(code);
    ASSERTMSG(shift == 2 || shift == 1, "a count of u32 or u16 values");
    const uint32_t count = uint32_t(values.size());
    ASSERTMSG(count <= MSG_FIELD_COUNT_GET(code), "values within the row's room");
    memcpy(countAt, &count, 4);
    // The array is the field after its count, so a second Take steps over all of its room, used or
    // not.
    uint8_t* at = Take();
    // With shift 1, value 2 lands at byte 4 and two of its bytes are copied, the low half on a
    // little-endian machine.
    for (uint32_t i = 0; i < count; ++i)
        memcpy(at + (size_t(i) << shift), &values[i], size_t(1) << shift);
    return *this;
}

TestCharMsg& TestCharMsg::Bytes(const std::vector<uint8_t>& bytes) {
    uint8_t* countAt;
    const uint32_t code = Next(MSG_FIELD_COUNT, &countAt);
    ASSERTMSG(MSG_FIELD_INDEX_GET(code) == 0, "a count of bytes");
    const uint32_t count = uint32_t(bytes.size());
    ASSERTMSG(count <= MSG_FIELD_COUNT_GET(code), "bytes within the row's room");
    memcpy(countAt, &count, 4);
    memcpy(Take(), bytes.data(), count);
    return *this;
}

void TestCharMsg::Send() const {
    ASSERTMSG(m_field == m_count, "every field of the row given");
    m_dispatch(m_bytes.data(), nullptr);
}

void TestCharSend(uint32_t id, std::initializer_list<uint32_t> values) {
    TestCharMsg msg(id);
    for (uint32_t v : values)
        msg.U(v);
    msg.Send();
}

TestCharMsg& TestCharMsg::List(const std::vector<std::vector<uint32_t>>& elements) {
    uint8_t* countAt;
    const uint32_t code = Next(MSG_FIELD_STRUCT_ARRAY, &countAt);
    const uint32_t count = uint32_t(elements.size());
    ASSERTMSG(count <= MSG_FIELD_COUNT_GET(code), "elements within the row's room");
    memcpy(countAt, &count, 4);
    const unsigned first = m_field;
    // The struct a sender hands over holds room for exactly the list's
    // maximum (a receive buffer keeps one element more).
    unsigned elementBytes = 0;
    for (unsigned f = first; f < m_count; ++f)
        elementBytes += MsgFieldMemBytes(m_def, f);
    // The resize may move the buffer, so the count is written through countAt before it, and
    // elements are addressed from data() afterwards.
    m_bytes.resize(m_offset + size_t(elementBytes) * MSG_FIELD_COUNT_GET(code));
    for (const std::vector<uint32_t>& element : elements) {
        ASSERTMSG(element.size() == m_count - first, "every field of the element given");
        for (unsigned f = first; f < m_count; ++f) {
            const unsigned t = MSG_FIELD_TYPE_GET(m_def[f]);
            ASSERTMSG(t == MSG_FIELD_INT || t == MSG_FIELD_DWORD || t == MSG_FIELD_INT_ALT, "integer fields");
            memcpy(m_bytes.data() + m_offset, &element[f - first], 4);
            m_offset += MsgFieldMemBytes(m_def, f);
        }
    }
    // Marks the element fields as given even when the list is empty, so that Send's check passes.
    m_field = m_count;
    return *this;
}
