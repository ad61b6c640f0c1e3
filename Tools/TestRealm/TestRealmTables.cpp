// The realm's exercise protocol.
#include "Tools/TestRealm/TestRealmTables.h"

#include <cstring>
#include <string>
#include <string_view>

#include "Tools/TestRealm/TestRealm.h"

namespace {

constexpr uint32_t F(unsigned type, unsigned shift, unsigned count) {
    return MsgFieldCode(type, shift, count);
}

// A definition starts with the message id, followed by one code per field. The sizes 1 and 2 given
// in TestRealmRegister count these words.
const uint32_t s_emptyDef[] = {TEST_MSG_EMPTY};
const uint32_t s_blobDef[] = {TEST_MSG_BLOB, F(MSG_FIELD_BLOB, 0, 100)};

// Not locked, so registering and unregistering belong on one thread.
bool s_registered = false;

}  // namespace

// The codes follow the members of TestAllMsg in order, so the two must change together. A COUNT is
// paired with the array after it, its shift giving the unit: 8 units at shift 1 are the 16 bytes
// of words. STRUCT_ARRAY covers elementCount and elements, and the last two codes describe one
// TestElement.
const uint32_t g_testAllDef[] = {
    TEST_MSG_ALL,
    F(MSG_FIELD_DWORD, 0, 0),
    F(MSG_FIELD_VEC1, 0, 0),
    F(MSG_FIELD_VEC2, 0, 0),
    F(MSG_FIELD_VEC3, 0, 0),
    F(MSG_FIELD_INT, 0, 1),
    F(MSG_FIELD_INT, 0, 2),
    F(MSG_FIELD_INT, 0, 3),
    F(MSG_FIELD_INT_ALT, 0, 4),
    F(MSG_FIELD_BLOB, 0, 5),
    F(MSG_FIELD_BLOB_ALT, 0, 3),
    F(MSG_FIELD_COUNT, 1, 8),
    F(MSG_FIELD_ARRAY, 0, 0),
    F(MSG_FIELD_COUNT, 0, 16),
    F(MSG_FIELD_ARRAY_ALT, 0, 0),
    F(MSG_FIELD_STRING, 1, 32),
    F(MSG_FIELD_STRUCT_ARRAY, 0, 4),
    F(MSG_FIELD_INT, 0, 2),
    F(MSG_FIELD_STRING, 1, 8),
};
// Counts words, not bytes: 19 with the id.
const unsigned g_testAllDefWords = sizeof(g_testAllDef) / sizeof(g_testAllDef[0]);

unsigned TestRealmMsgBytes(uint32_t id) {
    switch (id) {
        case TEST_MSG_ALL:
            return sizeof(TestAllMsg);
        case TEST_MSG_EMPTY:
            return 4;
        case TEST_MSG_BLOB:
            return sizeof(TestBlobMsg);
        default:
            return 0;
    }
}

// Both sides get the same tables and differ in owner key and receive handler. While registered, a
// further call returns early and its clientRecv is ignored; TestRealmUnregister has to come first
// to change the handler.
void TestRealmRegister(MsgDispatchFunc clientRecv) {
    if (s_registered)
        return;
    s_registered = true;
    const MsgSendDef send[] = {{g_testAllDef, g_testAllDefWords}, {s_emptyDef, 1}, {s_blobDef, 2}};
    const MsgRecvDef clientRecvDefs[] = {
        {g_testAllDef, g_testAllDefWords, clientRecv}, {s_emptyDef, 1, clientRecv}, {s_blobDef, 2, clientRecv}};
    const MsgRecvDef realmRecvDefs[] = {{g_testAllDef, g_testAllDefWords, TestRealmRecord},
                                        {s_emptyDef, 1, TestRealmRecord},
                                        {s_blobDef, 2, TestRealmRecord}};
    MsgChannelRegister(TEST_REALM_PROTOCOL, nullptr, send, 3, clientRecvDefs, 3);
    MsgChannelRegister(TEST_REALM_PROTOCOL, &g_testRealmOwner, send, 3, realmRecvDefs, 3);
}

void TestRealmUnregister() {
    MsgChannelUnregister(TEST_REALM_PROTOCOL, nullptr);
    MsgChannelUnregister(TEST_REALM_PROTOCOL, &g_testRealmOwner);
    s_registered = false;
}

// Each byte gets its own value from seed and offset, so swapped or cut bytes show. With seed 0,
// dword lies at offsets 4 to 7 and holds 1D 24 2B 32. The counts and strings are then overwritten,
// since pattern values there would be out of range or unterminated.
void TestAllFill(TestAllMsg* msg, unsigned seed, uint32_t id) {
    memset(msg, 0, sizeof(*msg));
    uint8_t* bytes = reinterpret_cast<uint8_t*>(msg);
    for (size_t k = 0; k < sizeof(*msg); ++k)
        bytes[k] = (uint8_t)(seed * 31 + k * 7 + 1);
    msg->id = id;
    // The moduli keep the counts within the arrays: at most 8 words, 16 bytes and 4 elements. Seed
    // 7 gives 7, 1 and 2.
    msg->wordCount = seed % 9;
    msg->byteCount = (seed * 5) % 17;
    msg->elementCount = seed % 5;
    // The last text has 31 characters, the longest that leaves room for the terminator in
    // text[32].
    const char16_t* texts[] = {u"", u"a", u"Hollow mere \u00e9\u4e2d", u"0123456789012345678901234567890"};
    const char16_t* text = texts[seed % 4];
    memset(msg->text, 0, sizeof(msg->text));
    memcpy(msg->text, text, 2 * std::char_traits<char16_t>::length(text));
    for (unsigned e = 0; e < 4; ++e) {
        memset(msg->elements[e].name, 0, sizeof(msg->elements[e].name));
        // At most 7 letters, so the eighth place stays zero. Seed 6 with element 1 gives
        // "bcdefgh".
        for (unsigned c = 0; c < (seed + e) % 8; ++c)
            msg->elements[e].name[c] = (char16_t)(u'a' + c + e);
    }
}

// Received must point to at least sizeof(TestAllMsg) bytes, even when fewer elements were sent.
// The result is a string literal and is not freed.
const char* TestAllCompare(const TestAllMsg& sent, const void* received) {
    TestAllMsg got;
    memcpy(&got, received, sizeof(got));
    if (got.id != sent.id)
        return "id";
    if (got.dword != sent.dword || got.vec1 != sent.vec1 || memcmp(got.vec2, sent.vec2, 8) ||
        memcmp(got.vec3, sent.vec3, 12))
        return "dword or vectors";
    // Only the low 1, 2 and 3 bytes travel, and the receiver must find the rest zero. With seed 0,
    // int1 is sent as 0xF6EFE8E1 and has to arrive as 0xE1.
    if (got.int1 != (sent.int1 & 0xff) || got.int2 != (sent.int2 & 0xffff) || got.int3 != (sent.int3 & 0xffffff) ||
        got.intAlt4 != sent.intAlt4)
        return "ints";
    if (memcmp(got.blob, sent.blob, 5) || memcmp(got.blobAlt, sent.blobAlt, 3))
        return "blobs";
    // The count is compared first; the bytes beyond it are not sent and are left out.
    if (got.wordCount != sent.wordCount || memcmp(got.words, sent.words, 2 * sent.wordCount))
        return "counted words";
    if (got.byteCount != sent.byteCount || memcmp(got.bytesAlt, sent.bytesAlt, sent.byteCount))
        return "counted bytes";
    if (std::u16string_view(got.text) != std::u16string_view(sent.text))
        return "text";
    if (got.elementCount != sent.elementCount)
        return "element count";
    for (unsigned e = 0; e < sent.elementCount; ++e) {
        if (got.elements[e].value != (sent.elements[e].value & 0xffff))
            return "element value";
        if (std::u16string_view(got.elements[e].name) != std::u16string_view(sent.elements[e].name))
            return "element name";
    }
    return "";
}
