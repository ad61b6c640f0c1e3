// The game server's connection-control messages and the two client-
// information messages (protocol 0): ids, field definitions and decoded
// structs, shared by the client (GcGameCmd) and the test realm's game server.
#pragma once

#include <cstdint>

#include "Game/Net/Cli/GcProto.h"

// The 64 bytes sent in the clear as soon as the game socket connects.
constexpr uint32_t GC_GAME_CONNECT_MAGIC = 0x000C0500;
constexpr unsigned GC_GAME_CONNECT_BYTES = 64;

// Client to server.
enum : uint32_t {
    GAME_CLI_LEAVE = 0x8,
    GAME_CLI_PING_REPLY = 0x9,
    GAME_CLI_SYSTEM_INFO = 0xa,
    GAME_CLI_CLIENT_INFO = 0xb,
};

// Server to client.
enum : uint32_t {
    GAME_SRV_REQUEST_DONE = 0xa,
    GAME_SRV_DISCONNECT = 0xb,
    GAME_SRV_PING = 0xc,
    GAME_SRV_VALUE = 0xd,
    GAME_SRV_NOTICE = 0xe,
};

#pragma pack(push, 1)
struct GcGameConnectData {
    uint32_t magic;
    uint32_t build;
    uint32_t programId;
    uint32_t a;
    uint32_t b;
    uint32_t v;
    uint8_t accountGuid[16];
    uint8_t characterGuid[16];
    uint32_t w;
    uint32_t x;
};
static_assert(sizeof(GcGameConnectData) == GC_GAME_CONNECT_BYTES);

struct GameCliPingReply { uint32_t id; uint32_t frameTime; uint32_t overUi; };
struct GameCliSystemInfo {
    uint32_t id;
    uint8_t runId[16];
    uint32_t osMajor;
    uint32_t osMinor;
    uint32_t osBuild;
    char cpuVendor[12];
    uint32_t cpuSignature;
    uint32_t cpuCount;
    uint32_t memoryMb;
    uint32_t graphicsVersion;
    uint32_t adapter[3];
    char16_t adapterText[64];
    char16_t adapterText2[20];
};
static_assert(sizeof(GameCliSystemInfo) == 240);
struct GameCliClientInfo {
    uint32_t id;
    uint8_t runId[16];
    uint32_t handheld;
    uint32_t gamepads;
    uint32_t memoryMb;
    uint32_t cpuCount;
    char16_t osLabel[16];
    char16_t userAgent[128];
};
static_assert(sizeof(GameCliClientInfo) == 324);

struct GameSrvRequestDone { uint32_t id; uint32_t trans; uint32_t error; };
struct GameSrvU32 { uint32_t id; uint32_t value; };
struct GameSrvNotice { uint32_t id; uint32_t a; uint32_t b; char16_t first[256]; char16_t second[256]; };
#pragma pack(pop)

// The connection-control rows (sends 0x8-0x9, receives 0xa-0xe, handled by
// GcGameCmd) and the client-information sends (0xa-0xb, no receives).
const GcProtoModule* GcGameControlModule();
const GcProtoModule* GcGameClientInfoModule();
