// The authentication-server protocol (protocol 3): the message ids of both
// directions, the field definitions of every message, and the decoded
// structs of the messages the client and the test realm build or read. The
// client registers the definitions with its handlers (GcAuthCmd); the test
// realm registers the same definitions the other way round.
#pragma once

#include <cstdint>

#include "Base/Os/ExeAddr.h"
#include "Net/Msg/MsgDef.h"

constexpr uint32_t GC_PROTOCOL_GAME = 0;
// Also serves as the kind of a connection record: GcConn compares against it to find the
// authentication connections it has to close, retry or make current.
constexpr uint32_t GC_PROTOCOL_AUTH = 3;

// The 16 bytes sent in the clear as soon as the socket connects.
constexpr uint32_t GC_AUTH_CONNECT_MAGIC = 0x000C0400;
constexpr uint32_t GC_AUTH_CONNECT_VERSION = 4;
// Four 32-bit words, low byte first: the magic, the program's build, its id and the version, 4 * 4
// = 16 bytes.
constexpr unsigned GC_AUTH_CONNECT_BYTES = 16;

// Client to server.
enum : uint32_t {
    AUTH_CLI_HEARTBEAT = 0x0,
    AUTH_CLI_HELLO_NAMES = 0x1,
    AUTH_CLI_HELLO_MACHINE = 0x2,
    AUTH_CLI_SHOP_INIT = 0x4,
    AUTH_CLI_ACCOUNT_RENAME = 0x5,
    AUTH_CLI_CHAR_DELETE = 0x7,
    AUTH_CLI_CHAR_CREATE = 0x9,
    AUTH_CLI_CHAR_SELECT = 0xa,
    AUTH_CLI_DISTRICT_COUNTS = 0xb,
    AUTH_CLI_FRIEND_UPDATE = 0xc,
    AUTH_CLI_LOGOUT = 0xd,
    AUTH_CLI_FRIEND_STATUS = 0xe,
    AUTH_CLI_TEXT = 0x11,
    AUTH_CLI_LANGUAGE = 0x16,
    AUTH_CLI_RESEND_EMAIL = 0x17,
    AUTH_CLI_PASSWORD_RESET = 0x18,
    AUTH_CLI_PASSWORD_CHANGE = 0x19,
    AUTH_CLI_FRIEND_NAMES = 0x1a,
    AUTH_CLI_FRIEND_OP = 0x1b,
    AUTH_CLI_ACCOUNT_DATA = 0x20,
    AUTH_CLI_ACCOUNT_DATA_START = 0x21,
    AUTH_CLI_PROFILE_CRC = 0x23,
    AUTH_CLI_TRAVEL = 0x25,
    AUTH_CLI_SET_BYTE = 0x26,
    AUTH_CLI_SHOP_CATALOG = 0x27,
    AUTH_CLI_TRAVEL_OTHER = 0x29,
    AUTH_CLI_CHAR_RENAME = 0x2a,
    AUTH_CLI_CHECKOUT = 0x2c,
    AUTH_CLI_SHOP_END = 0x2d,
    AUTH_CLI_PROMOTIONS = 0x35,
    AUTH_CLI_CHAR_RENAME_PAID = 0x37,
    AUTH_CLI_LOGIN = 0x38,
    AUTH_CLI_SLOTS = 0x39,
};

// Server to client.
enum : uint32_t {
    // Ids are counted per direction, so a number alone does not identify a message: 0x9 is
    // AUTH_CLI_CHAR_CREATE going out and AUTH_SRV_TRAVEL coming in.
    AUTH_SRV_OK = 0x0,
    AUTH_SRV_SESSION = 0x1,
    AUTH_SRV_INVITE_COUNT = 0x2,
    AUTH_SRV_DONE = 0x3,
    AUTH_SRV_TEXT = 0x4,
    AUTH_SRV_CHARACTER = 0x7,
    AUTH_SRV_ADDRESS = 0x8,
    AUTH_SRV_TRAVEL = 0x9,
    AUTH_SRV_FRIEND_REPLY = 0xa,
    AUTH_SRV_FRIEND_PUSH = 0xb,
    AUTH_SRV_CHAT = 0xc,
    AUTH_SRV_NOTICE = 0xd,
    AUTH_SRV_NOTE = 0x10,
    AUTH_SRV_ACCOUNT = 0x11,
    AUTH_SRV_NOTE_NEW = 0x12,
    AUTH_SRV_NOTE_COUNT = 0x13,
    AUTH_SRV_NAME_KIND = 0x14,
    AUTH_SRV_ACCOUNT_DATA = 0x16,
    AUTH_SRV_PROFILE = 0x17,
    AUTH_SRV_RIGHTS = 0x18,
    AUTH_SRV_DISTRICTS = 0x1a,
    AUTH_SRV_FINAL = 0x1b,
    AUTH_SRV_CHECKOUT = 0x1c,
    AUTH_SRV_CATALOG_HEAD = 0x1d,
    AUTH_SRV_PRESENCE_ON = 0x20,
    AUTH_SRV_PRESENCE_OFF = 0x21,
    AUTH_SRV_CATALOG_ITEM = 0x23,
    AUTH_SRV_PROMOTIONS = 0x26,
    AUTH_SRV_SLOTS = 0x27,
};

constexpr unsigned GC_FEATURE_BYTES_MAX = 200;
constexpr unsigned GC_ACCOUNT_DATA_MAX = 2048;
constexpr unsigned GC_PROFILE_CHUNK_MAX = 4096;
constexpr unsigned GC_SUMMARY_BYTES_MAX = 64;

// One message definition and its id.
struct GcAuthDef {
    uint32_t id;
    // Points at a static word array that this struct does not own; its first word is the id again.
    const uint32_t* def;
    unsigned count;  // words, the id word included
};

// Every definition of one direction, in id order.
const GcAuthDef* GcAuthClientDefs(unsigned* count);  // sent by the client
const GcAuthDef* GcAuthServerDefs(unsigned* count);  // sent by the server

#pragma pack(push, 1)
// Decoded structs: u32 id, then every field at its full size.
struct AuthCliHeartbeat { uint32_t id; uint32_t tick; };
struct AuthCliHelloNames { uint32_t id; char16_t user[32]; char16_t computer[32]; };
struct AuthCliHelloMachine { uint32_t id; uint32_t build; uint8_t machineId[16]; };
// Shared by messages with one integer field. That includes 0x26, whose field is a single byte on
// the wire but a full uint32_t here.
struct AuthCliU32 { uint32_t id; uint32_t value; };
// Fits the definitions that hold one u32 and one 20-character string: 0x7, 0x8 and 0xa.
struct AuthCliTransName { uint32_t id; uint32_t trans; char16_t name[20]; };
struct AuthCliLogin {
    uint32_t id;
    uint32_t trans;
    uint8_t userId[16];
    uint8_t token[16];
    char16_t character[20];
    char16_t provider[32];
};

struct AuthSrvU32 { uint32_t id; uint32_t value; };
struct AuthSrvSession { uint32_t id; uint32_t session; uint32_t serverValue; };
struct AuthSrvTransU32 { uint32_t id; uint32_t trans; uint32_t value; };
struct AuthSrvText { uint32_t id; uint32_t trans; char16_t text[2048]; };
struct AuthSrvCharacter {
    uint32_t id;
    uint32_t trans;
    uint8_t guid[16];
    uint32_t value;
    char16_t name[20];
    // Says how many bytes of summary are filled; the array occupies its full 64 bytes either way.
    uint32_t summaryBytes;
    uint8_t summary[GC_SUMMARY_BYTES_MAX];
};
struct AuthSrvAddress { uint32_t id; uint32_t trans; uint32_t value; ExeAddr addr; uint32_t error; };
struct AuthSrvTravel { uint32_t id; uint32_t trans; uint32_t a; uint32_t b; ExeAddr addr; uint32_t c; };
struct AuthSrvFriendReply { uint32_t id; uint32_t trans; uint32_t value; uint8_t guid[16]; char16_t name[20]; };
struct AuthSrvFriendPush { uint32_t id; uint32_t value; uint8_t guid[16]; char16_t first[20]; char16_t second[20]; };
struct AuthSrvChat { uint32_t id; uint32_t value; char16_t name[20]; char16_t text[256]; };
struct AuthSrvNotice { uint32_t id; uint32_t a; uint32_t b; char16_t first[256]; char16_t second[256]; };
// Fits both 0x10 and 0x12, whose definitions have the same fields.
struct AuthSrvNote {
    uint32_t id;
    uint32_t value;
    uint32_t packedTime;
    uint8_t guid[16];
    char16_t first[20];
    char16_t second[20];
    char16_t text[256];
};
// The feature array keeps its full 200 bytes however few arrive, so byteValue sits at offset 272
// even when featureBytes is 12. On the wire byteValue is one byte.
struct AuthSrvAccount {
    uint32_t id;
    uint32_t trans;
    uint32_t territory;
    uint32_t loginValue;
    uint8_t rights1[8];
    uint8_t rights2[8];
    uint8_t accountGuid[16];
    uint8_t characterGuid[16];
    uint32_t accountType;
    uint32_t featureBytes;
    uint8_t features[GC_FEATURE_BYTES_MAX];
    uint32_t byteValue;
    uint32_t lastValue;
};
struct AuthSrvAccountData { uint32_t id; uint32_t trans; uint32_t bytes; uint8_t data[GC_ACCOUNT_DATA_MAX]; };
// Has no trans member, unlike the account data above: its definition starts straight with the byte
// count.
struct AuthSrvProfile { uint32_t id; uint32_t bytes; uint8_t data[GC_PROFILE_CHUNK_MAX]; };
struct AuthSrvRights {
    uint32_t id;
    uint32_t value;
    uint8_t rights1[8];
    uint8_t rights2[8];
    uint32_t featureBytes;
    uint8_t features[GC_FEATURE_BYTES_MAX];
};
struct AuthSrvFinal { uint32_t id; uint32_t trans; uint32_t first; uint32_t second; uint32_t error; };
// Fits both 0x20 and 0x21, so only the id tells the two apart.
struct AuthSrvPresence { uint32_t id; uint32_t value; uint32_t port; uint32_t a; uint32_t b; char16_t name[20]; };
#pragma pack(pop)
