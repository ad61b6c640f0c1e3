// The field definitions of protocol 3, both directions.
#include "Game/Net/Cli/GcAuthDefs.h"

namespace {

// The last argument is the width in bytes on the wire. A decoded struct still gives each integer
// four bytes, so the U16, U8, U8 run of message 0x20 fills three uint32_t members of
// AuthSrvPresence.
constexpr uint32_t U32 = MsgFieldCode(MSG_FIELD_INT, 0, 4);
constexpr uint32_t U16 = MsgFieldCode(MSG_FIELD_INT, 0, 2);
constexpr uint32_t U8 = MsgFieldCode(MSG_FIELD_INT, 0, 1);
// Carries no size of its own: each ARR below directly follows a Count, which sets the element size
// and the limit.
constexpr uint32_t ARR = MsgFieldCode(MSG_FIELD_ARRAY, 0, 0);
constexpr uint32_t Blob(unsigned bytes) {
    return MsgFieldCode(MSG_FIELD_BLOB, 0, bytes);
}
// A string of at most chars - 1 characters.
constexpr uint32_t Str(unsigned chars) {
    return MsgFieldCode(MSG_FIELD_STRING, 1, chars);
}
// A u16 count of at most max elements of 1 << shift bytes.
constexpr uint32_t Count(unsigned max, unsigned shift = 0) {
    // The shift gives the element size: Count(128, 2) allows 128 elements of 1 << 2 = 4 bytes, 512
    // bytes in all, while the default shift of 0 makes the count a plain byte count.
    return MsgFieldCode(MSG_FIELD_COUNT, shift, max);
}
constexpr uint32_t Structs(unsigned max) {
    return MsgFieldCode(MSG_FIELD_STRUCT_ARRAY, 0, max);
}

// The first word is the message id and the rest are the fields in wire order, so reordering a line
// changes both the protocol and the layout its decoded struct must have.
#define DEF(name, ...) const uint32_t name[] = {__VA_ARGS__}
// Needs the array itself, since sizeof on a pointer would give a wrong count. The count takes in
// the id word: c02 holds 0x02, U32 and Blob(16), so its row says 3. The id is typed in both the
// row and the array, and the two must agree.
#define ROW(id, name) {id, name, sizeof(name) / sizeof(name[0])}

// Client to server.
DEF(c00, 0x00, U32);
DEF(c01, 0x01, Str(32), Str(32));
DEF(c02, 0x02, U32, Blob(16));
DEF(c04, 0x04, U32);
DEF(c05, 0x05, U32, U32, Blob(20), Blob(20), Str(64));
DEF(c06, 0x06, U32, U32);
DEF(c07, 0x07, U32, Str(20));
DEF(c08, 0x08, U32, Str(20));
DEF(c09, 0x09, U32, Str(20), Count(64), ARR);
DEF(c0a, 0x0a, U32, Str(20));
DEF(c0b, 0x0b, U32, U32, U32, U32);
DEF(c0c, 0x0c, U32, U32, Blob(16));
DEF(c0d, 0x0d, U32);
DEF(c0e, 0x0e, U32);
DEF(c10, 0x10, U32);
DEF(c11, 0x11, Str(256));
DEF(c14, 0x14, U32, U32, Str(64), Str(64), Str(256));
DEF(c16, 0x16, U32);
DEF(c17, 0x17, U32);
DEF(c18, 0x18, U32, Str(64));
DEF(c19, 0x19, U32, U32, Blob(20), Blob(20));
DEF(c1a, 0x1a, U32, U32, Str(20), Str(20));
DEF(c1b, 0x1b, U32, Blob(16), Str(20));
DEF(c20, 0x20, U32, Count(512), ARR);
DEF(c21, 0x21, U32, U32);
DEF(c22, 0x22, U32);
DEF(c23, 0x23, U32);
DEF(c25, 0x25, U32, U32, U32, U32, U32, Blob(16));
DEF(c26, 0x26, U8);
DEF(c27, 0x27, U32);
DEF(c28, 0x28, U32, Str(28), Str(28), Str(32), Str(32), Str(12), Str(28), Str(28));
DEF(c29, 0x29, U32, U32, U32, U32, U32, U32);
DEF(c2a, 0x2a, U32, Str(20), Str(20));
DEF(c2c, 0x2c, U32, Blob(8), U32, Count(128, 2), ARR, Count(128, 2), ARR);
DEF(c2d, 0x2d, U32);
// A message of the id alone, so its count is 1.
DEF(c2e, 0x2e);
DEF(c31, 0x31, U32);
DEF(c35, 0x35, U32);
DEF(c37, 0x37, U32, Str(20), Str(20));
// Matches AuthCliLogin member for member: trans, userId, token, character, provider.
DEF(c38, 0x38, U32, Blob(16), Blob(16), Str(20), Str(32));

const GcAuthDef s_client[] = {
    ROW(0x00, c00), ROW(0x01, c01), ROW(0x02, c02), ROW(0x04, c04), ROW(0x05, c05), ROW(0x06, c06),
    ROW(0x07, c07), ROW(0x08, c08), ROW(0x09, c09), ROW(0x0a, c0a), ROW(0x0b, c0b), ROW(0x0c, c0c),
    ROW(0x0d, c0d), ROW(0x0e, c0e), ROW(0x10, c10), ROW(0x11, c11), ROW(0x14, c14), ROW(0x16, c16),
    ROW(0x17, c17), ROW(0x18, c18), ROW(0x19, c19), ROW(0x1a, c1a), ROW(0x1b, c1b), ROW(0x20, c20),
    ROW(0x21, c21), ROW(0x22, c22), ROW(0x23, c23), ROW(0x25, c25), ROW(0x26, c26), ROW(0x27, c27),
    ROW(0x28, c28), ROW(0x29, c29), ROW(0x2a, c2a), ROW(0x2c, c2c), ROW(0x2d, c2d), ROW(0x2e, c2e),
    ROW(0x31, c31), ROW(0x35, c35), ROW(0x37, c37), ROW(0x38, c38),
};

// Server to client.
DEF(s00, 0x00, U32);
DEF(s01, 0x01, U32, U32);
DEF(s02, 0x02, U32, U32);
DEF(s03, 0x03, U32, U32);
DEF(s04, 0x04, U32, Str(2048));
DEF(s07, 0x07, U32, Blob(16), U32, Str(20), Count(64), ARR);
// Blob(24) is decoded into an ExeAddr, so that type has to stay 24 bytes long.
DEF(s08, 0x08, U32, U32, Blob(24), U32);
DEF(s09, 0x09, U32, U32, U32, Blob(24), U32);
DEF(s0a, 0x0a, U32, U32, Blob(16), Str(20));
DEF(s0b, 0x0b, U32, Blob(16), Str(20), Str(20));
DEF(s0c, 0x0c, U32, Str(20), Str(256));
DEF(s0d, 0x0d, U32, U32, Str(256), Str(256));
DEF(s10, 0x10, U32, U32, Blob(16), Str(20), Str(20), Str(256));
DEF(s11, 0x11, U32, U32, U32, Blob(8), Blob(8), Blob(16), Blob(16), U32, Count(200), ARR, U8, U32);
DEF(s12, 0x12, U32, U32, Blob(16), Str(20), Str(20), Str(256));
DEF(s13, 0x13, U32);
DEF(s14, 0x14, U32, U32);
DEF(s16, 0x16, U32, Count(2048), ARR);
DEF(s17, 0x17, Count(4096), ARR);
DEF(s18, 0x18, U32, Blob(8), Blob(8), Count(200), ARR);
DEF(s1a, 0x1a, U32, Structs(11), U8, U8);
DEF(s1b, 0x1b, U32, U32, U32, U32);
DEF(s1c, 0x1c, U32, U32);
DEF(s1d, 0x1d, U32, U32, U32);
DEF(s20, 0x20, U32, U16, U8, U8, Str(20));
DEF(s21, 0x21, U32, U16, U8, U8, Str(20));
DEF(s23, 0x23, U32, U32, Blob(16), Blob(16), Blob(16), Str(16));
DEF(s26, 0x26, U32, U32);

const GcAuthDef s_server[] = {
    ROW(0x00, s00), ROW(0x01, s01), ROW(0x02, s02), ROW(0x03, s03), ROW(0x04, s04), ROW(0x07, s07),
    ROW(0x08, s08), ROW(0x09, s09), ROW(0x0a, s0a), ROW(0x0b, s0b), ROW(0x0c, s0c), ROW(0x0d, s0d),
    ROW(0x10, s10), ROW(0x11, s11), ROW(0x12, s12), ROW(0x13, s13), ROW(0x14, s14), ROW(0x16, s16),
    ROW(0x17, s17), ROW(0x18, s18), ROW(0x1a, s1a), ROW(0x1b, s1b), ROW(0x1c, s1c), ROW(0x1d, s1d),
    ROW(0x20, s20), ROW(0x21, s21), ROW(0x23, s23), ROW(0x26, s26),
};

// Catches a row lost or added by accident; a new message needs its array, its row and a new number
// here.
static_assert(sizeof(s_client) / sizeof(s_client[0]) == 40);
static_assert(sizeof(s_server) / sizeof(s_server[0]) == 28);

}  // namespace

// Hands out the static table itself, so the caller frees nothing. The count must point to a
// variable, as it is written unconditionally.
const GcAuthDef* GcAuthClientDefs(unsigned* count) {
    *count = sizeof(s_client) / sizeof(s_client[0]);
    return s_client;
}

const GcAuthDef* GcAuthServerDefs(unsigned* count) {
    *count = sizeof(s_server) / sizeof(s_server[0]);
    return s_server;
}
