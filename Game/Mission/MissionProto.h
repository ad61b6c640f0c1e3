// The mission module of protocol 0: the 15 requests the client sends (0x88
// to 0x96) and the messages the game server sends (0x16d to 0x1b0, without
// 0x17b), with one dispatcher behind every receive row. Handlers never end
// the stream: a message that breaks a rule of the mission client is logged
// and dropped.
#pragma once

#include <cstdint>

#include "Game/Net/Cli/GcProto.h"

enum : uint32_t {
    MISSION_CLI_MANIFEST_DONE = 0x88,
    MISSION_CLI_READY_ALT = 0x89,
    MISSION_CLI_PROMPT_ACK = 0x8a,
    MISSION_CLI_CREATE_CHARACTER = 0x8b,
    MISSION_CLI_MAP_NOT_LOADED = 0x8c,
    MISSION_CLI_FEATS = 0x8d,
    MISSION_CLI_OBSERVE = 0x8e,
    MISSION_CLI_OBSERVE_LIST = 0x8f,
    MISSION_CLI_MAP_LOADED = 0x90,
    MISSION_CLI_READY = 0x91,
    MISSION_CLI_MASK = 0x92,
    MISSION_CLI_MANIFEST_REQUEST = 0x93,
    MISSION_CLI_LANGUAGE = 0x94,
    MISSION_CLI_AUDIO_LANGUAGE = 0x95,
    MISSION_CLI_TOURN_STAGE = 0x96,
};

// Server message ids the realm and the tests name.
enum : uint32_t {
    MISSION_SRV_FIRST = 0x16d,
    MISSION_SRV_PLAYER_FLAGS = 0x16d,
    MISSION_SRV_STATUS_TEXT = 0x179,
    MISSION_SRV_ALT_READY = 0x188,
    MISSION_SRV_MAP_READY = 0x18d,
    MISSION_SRV_ERROR_REDIRECT = 0x190,
    MISSION_SRV_MAP_LOAD = 0x194,
    MISSION_SRV_MANIFEST_DATA = 0x195,
    MISSION_SRV_MANIFEST_BEGIN = 0x196,
    MISSION_SRV_MANIFEST_PHASE = 0x197,
    MISSION_SRV_MAP_INFO = 0x198,
    MISSION_SRV_VERSIONS = 0x19e,
    MISSION_SRV_MAP_ENTRY = 0x1a3,
    MISSION_SRV_REDIRECT = 0x1a4,
    MISSION_SRV_TEXT_PIECE = 0x1ae,
    MISSION_SRV_LAST = 0x1b0,
};

// Decoded forms of the requests (u32 id, then the fields).
struct MissionCliMsgCreate {
    uint32_t id;
    char16_t name[20];
    uint8_t data[8];
};
struct MissionCliMsgGuid {
    uint32_t id;
    uint8_t guid[16];
};
struct MissionCliMsgMask {
    uint32_t id;
    uint32_t count;
    uint8_t mask[112];
};

const GcProtoModule* MissionCliModule();

// Sends a request struct through the game modules' one door (GcGameSend);
// false (logged) without a game connection.
bool MissionSend(const void* msg, unsigned bytes);

// The receive rows' dispatcher: any decoded mission message.
int MissionProtoDispatch(const void* msg, void* param);
const MsgRecvDef* MissionProtoRecvRow(uint32_t id);
const MsgSendDef* MissionProtoSendRow(uint32_t id);
// The in-memory size of a row's decoded struct.
unsigned MissionProtoRecvBytes(uint32_t id);
