// Definition sizing, the field-size limits and channel registration.
#include "Net/Msg/MsgDef.h"

#include <gtest/gtest.h>

namespace {

// The shift scales the count: F(MSG_FIELD_STRING, 1, 32) stands for 32 units of two bytes, 64
// bytes in all. It is constexpr, so the tables below can be built from it as constants.
constexpr uint32_t F(unsigned type, unsigned shift, unsigned count) {
    return MsgFieldCode(type, shift, count);
}

// Fills the handler place of the receive rows; these tests only register channels and send no
// message through it.
int Accept(const void*, void*) {
    return 1;
}

// Each expected size starts with 4 bytes for the leading message number. An integer field takes a
// full 4 bytes even when its count is 1, while blobs add their exact lengths (7 + 1 = 8).
TEST(MsgDef, Sizes) {
    struct Case {
        std::vector<uint32_t> def;
        unsigned bytes;
    } cases[] = {
        {{0}, 4},
        {{0, F(MSG_FIELD_DWORD, 0, 0), F(MSG_FIELD_VEC2, 0, 0), F(MSG_FIELD_VEC3, 0, 0)}, 4 + 4 + 8 + 12},
        {{0, F(MSG_FIELD_INT, 0, 1), F(MSG_FIELD_INT_ALT, 0, 4)}, 12},
        {{0, F(MSG_FIELD_BLOB, 0, 7), F(MSG_FIELD_BLOB_ALT, 0, 1)}, 12},
        {{0, F(MSG_FIELD_COUNT, 2, 10), F(MSG_FIELD_ARRAY, 0, 0)}, 4 + 4 + 40},
        {{0, F(MSG_FIELD_STRING, 1, 32)}, 4 + 64},
        // The element (4 + 16 bytes) counts N + 1 times.
        {{0, F(MSG_FIELD_STRUCT_ARRAY, 0, 3), F(MSG_FIELD_DWORD, 0, 0), F(MSG_FIELD_STRING, 1, 8)},
         4 + 4 + 20 * 4},
        {{0, F(MSG_FIELD_STRUCT_ARRAY, 0, 128), F(MSG_FIELD_DWORD, 0, 0)}, 4 + 4 + 4 * 129},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MsgDefGetBytes(c.def.data(), (unsigned)c.def.size(), 4096), c.bytes) << c.def.size();
}

// Each text is a piece of the failing assertion's expression, so a row passes only if it dies at
// that very check. EXPECT_DEATH reads the text as a regular expression, which is why the pieces
// stop before any parenthesis. The limit here is 512, so a blob of 513 is the first size too
// large; likewise a struct array count of 128 passes in Sizes and 129 dies here.
TEST(MsgDefDeathTest, BrokenDefinitions) {
    struct Case {
        std::vector<uint32_t> def;
        const char* text;
    } cases[] = {
        {{0, 13}, "No valid case"},
        {{0, F(MSG_FIELD_COUNT, 0, 4)}, "!lastFieldMaxVarBytes"},
        {{0, F(MSG_FIELD_COUNT, 0, 4), F(MSG_FIELD_DWORD, 0, 0)}, "!lastFieldMaxVarBytes"},
        {{0, F(MSG_FIELD_ARRAY, 0, 0)}, "lastFieldMaxVarBytes &&"},
        {{0, F(MSG_FIELD_STRING, 1, 7)}, "strChars & "},
        {{0, F(MSG_FIELD_STRING, 0, 8)}, "1 << MSG_FIELD_INDEX_GET"},
        {{0, F(MSG_FIELD_INT, 0, 5)}, "cmdBytes <= sizeof"},
        {{0, F(MSG_FIELD_INT, 0, 0)}, "cmdBytes &&"},
        {{0, F(MSG_FIELD_BLOB, 0, 513)}, "cmdBytes &&"},
        {{0, F(MSG_FIELD_STRUCT_ARRAY, 0, 129), F(MSG_FIELD_DWORD, 0, 0)}, "structMaxCount"},
        {{0, F(MSG_FIELD_STRUCT_ARRAY, 0, 4)}, "structItemBytes"},
        {{0, F(MSG_FIELD_STRUCT_ARRAY, 0, 4), F(MSG_FIELD_STRUCT_ARRAY, 0, 4)}, "!structCmdStartBytes"},
    };
    for (const Case& c : cases)
        EXPECT_DEATH(MsgDefGetBytes(c.def.data(), (unsigned)c.def.size(), 512), c.text) << c.text;
}

TEST(MsgDef, FieldLimitsFollowOwnerAndProtocolBit7) {
    EXPECT_EQ(MsgChannelSendLimit(0, nullptr), 512u);
    EXPECT_EQ(MsgChannelRecvLimit(0, nullptr), 4096u);
    // Only the address matters: a non-null owner swaps the send and receive limits.
    static const char owner = 0;
    EXPECT_EQ(MsgChannelSendLimit(0, &owner), 4096u);
    EXPECT_EQ(MsgChannelRecvLimit(0, &owner), 512u);
    // With bit 7 set in the protocol, both directions get 4096, with or without an owner.
    EXPECT_EQ(MsgChannelSendLimit(0x80, nullptr), 4096u);
    EXPECT_EQ(MsgChannelRecvLimit(0x80, &owner), 4096u);
}

const uint32_t s_blob4096[] = {0, F(MSG_FIELD_BLOB, 0, 4096)};
const uint32_t s_blob513[] = {0, F(MSG_FIELD_BLOB, 0, 513)};

TEST(MsgChannel, RegistrationChecksLimitsByDirection) {
    const MsgRecvDef recv[] = {{s_blob4096, 2, Accept}};
    // A channel without an owner may receive 4096-byte fields, so this definition registers. The
    // size reported below is 4 bytes of message number plus the 4096 of the blob.
    MsgChannelRegister(0x41, nullptr, nullptr, 0, recv, 1);
    unsigned maxBytes = 0;
    MsgChannel* channel = MsgChannelAcquire(0x41, nullptr, &maxBytes);
    ASSERT_TRUE(channel);
    EXPECT_EQ(maxBytes, 4100u);
    MsgChannelRelease(channel);
    MsgChannelUnregister(0x41, nullptr);

    const MsgSendDef send[] = {{s_blob513, 2}};
    // The same kind of channel may send only 512 bytes per field. The death check runs in a child
    // process, so nothing stays registered here; 0xC2 is 0x42 with bit 7 set, and there the same
    // definition fits.
    EXPECT_DEATH(MsgChannelRegister(0x42, nullptr, send, 1, nullptr, 0), "cmdBytes &&");
    MsgChannelRegister(0xC2, nullptr, send, 1, nullptr, 0);
    MsgChannelUnregister(0xC2, nullptr);
}

TEST(MsgChannel, TablesGrowAcrossCallsAndRejectRepeats) {
    // Static, because the channel hands back the very definition pointers it was given, as the
    // check on defs[9] shows.
    static uint32_t defs[10][1];
    MsgSendDef first[8], second[2];
    for (unsigned i = 0; i < 10; ++i)
        defs[i][0] = i;
    for (unsigned i = 0; i < 8; ++i)
        first[i] = {defs[i], 1};
    for (unsigned i = 0; i < 2; ++i)
        second[i] = {defs[8 + i], 1};
    MsgChannelRegister(0x43, nullptr, first, 8, nullptr, 0);
    // Numbers 8 and 9 extend the table of the first call, making 10 slots indexed by message
    // number.
    MsgChannelRegister(0x43, nullptr, second, 2, nullptr, 0);
    unsigned maxBytes;
    MsgChannel* channel = MsgChannelAcquire(0x43, nullptr, &maxBytes);
    ASSERT_TRUE(channel);
    EXPECT_EQ(MsgChannelSendSlots(channel), 10u);
    EXPECT_EQ(MsgChannelGetSendDef(channel, 9)->def, defs[9]);
    EXPECT_EQ(MsgChannelGetRecvDef(channel, 0), nullptr);
    // Registering while a connection holds the channel is a programming error.
    EXPECT_DEATH(MsgChannelRegister(0x43, nullptr, second, 2, nullptr, 0), "GetRefCount");
    MsgChannelRelease(channel);
    // Number 5 already has a send definition, and a slot can be filled only once.
    EXPECT_DEATH(MsgChannelRegister(0x43, nullptr, &first[5], 1, nullptr, 0), "!dst->count");
    MsgChannelUnregister(0x43, nullptr);
    // Acquiring an unregistered channel gives null and still writes the size, as 0.
    EXPECT_EQ(MsgChannelAcquire(0x43, nullptr, &maxBytes), nullptr);
    EXPECT_EQ(maxBytes, 0u);
}

TEST(MsgChannel, ReceiveSizeAbove8192IsFatal) {
    // Each field is within its own limit, but the sum is not: 4 + 4 + 129 elements of 64 bytes =
    // 8264, above 8192.
    static const uint32_t big[] = {0, F(MSG_FIELD_STRUCT_ARRAY, 0, 128), F(MSG_FIELD_BLOB, 0, 64)};
    const MsgRecvDef recv[] = {{big, 3, Accept}};
    EXPECT_DEATH(MsgChannelRegister(0x44, nullptr, nullptr, 0, recv, 1), "MSG_MAX_BUFFER_SIZE");
}

}  // namespace
