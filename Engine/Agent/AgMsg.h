// The agent module's messages of the game-server protocol: the client's
// stall and resume (0xc, 0xd) and the server's eighteen agent messages
// (0x1e to 0x2f), which keep the synchronised world in step and feed the
// predicted one. Every server message is checked before it touches an
// agent; a malformed one is logged and dropped.
#pragma once

#include <cstdint>

#include "Game/Net/Cli/GcProto.h"

enum : uint32_t {
    MSG_AGENT_TIME_ADVANCE = 0x1e,
    MSG_AGENT_TIME_SET = 0x1f,
    MSG_AGENT_ADD = 0x20,
    MSG_AGENT_REMOVE = 0x21,
    MSG_AGENT_VALUE = 0x22,
    MSG_AGENT_CHECKSUM = 0x23,
    MSG_AGENT_CLASS = 0x24,
    MSG_AGENT_DIRECTION = 0x25,
    MSG_AGENT_FLAGS = 0x26,
    MSG_AGENT_MAX_SPEED = 0x27,
    MSG_AGENT_STOP = 0x28,
    MSG_AGENT_MOVE = 0x29,
    MSG_AGENT_MOVE_TO_AGENT = 0x2a,
    MSG_AGENT_MOVE_SPEED = 0x2b,
    MSG_AGENT_PLACE = 0x2c,
    MSG_AGENT_ROTATE_STOP = 0x2d,
    MSG_AGENT_ROTATE = 0x2e,
    MSG_AGENT_TEAM = 0x2f,
};

constexpr uint32_t AGENT_PROTO_SEND_FIRST = 0xc;
constexpr unsigned AGENT_PROTO_SEND_ROWS = 2;
constexpr uint32_t AGENT_PROTO_RECV_FIRST = 0x1e;
constexpr unsigned AGENT_PROTO_RECV_ROWS = 18;
// The longest time advance (0x1e) taken, in ms. The server sends one about
// every 100 ms; the timers step every moving agent through each 64-ms slot
// of an advance, so a longer one (up to 24 days in the word) would stall the
// client for minutes. It is refused as out of step.
constexpr uint32_t AGENT_TIME_ADVANCE_MAX_MS = 60000;
// A plane word that leaves the agent's plane as it is.
constexpr uint32_t AGENT_PLANE_KEEP = 0xffff;

// The decoded form of message 0x20 (the id word first); floats travel as
// their bit patterns.
struct AgentMsgAdd {
    uint32_t id = MSG_AGENT_ADD;
    uint32_t agent = 0;
    uint32_t classValue = 0;
    uint32_t agentDef = 0;
    uint32_t flags = 0;
    float pos[2] = {};
    uint32_t plane = 0;
    float direction[2] = {1, 0};
    uint32_t facing = 0;
    float maxSpeed = 0;
    float moveSpeed = 1;
    float boundingRadius = 0;
    uint32_t teamToken = 0;
    float teamRadius = 0;
    uint32_t segmentEnd = 0;
    uint32_t rotationEnd = 0;
    uint32_t pointTime = 0;
    uint32_t obstacleRetries = 0;
    float velocity[2] = {};
    float target[2] = {};
    uint32_t targetPlane = 0;
    uint32_t moveTargetAgent = 0;
    float segment[2] = {};
    uint32_t segmentPlane = 0;
};
static_assert(sizeof(AgentMsgAdd) == 29 * 4);

const GcProtoModule* AgentCliModule();
const MsgRecvDef* AgentProtoRecvRow(uint32_t id);
const MsgSendDef* AgentProtoSendRow(uint32_t id);
// Hands one decoded message to its handler (tests, fuzzing).
void AgentProtoDispatch(const void* msg);
