// Effects on agents: per agent, the effects it maintains as their source and
// the effects that sit on it, each with an effect id unique per agent, kept
// sorted by effect id for the effect bars and icons (messages 0x3e to 0x43).
// Game thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "Game/Char/CharSorted.h"

// Effects one agent may carry in each list.
constexpr uint32_t CHAR_BUFFS_MAX = 256;

enum : uint32_t {
    CHAR_MSG_BUFF_TARGET_ADDED = 0x10000055,    // CharMsgBuffTarget
    CHAR_MSG_BUFF_TARGET_RENEWED = 0x10000056,  // CharMsgBuffRenewed
    CHAR_MSG_BUFF_TARGET_REMOVED = 0x10000057,  // data word: the effect id
    CHAR_MSG_BUFF_SOURCE_ADDED = 0x10000062,    // CharMsgBuffSource
    CHAR_MSG_BUFF_SOURCE_REMOVED = 0x10000063,  // CharMsgBuffRemoved
};

struct CharBuffSource {
    uint32_t skill;
    uint32_t value;
    uint32_t buffId;
    uint32_t targetAgent;
};

struct CharBuffTarget {
    uint32_t skill;
    uint32_t value;
    uint32_t buffId;
    uint32_t sourceAgent;  // 0 for a timed effect
    float duration;        // seconds
    uint32_t start;        // ms tick, 0 for an untimed effect
};

struct CharMsgBuffSource {
    uint32_t agent;
    const CharBuffSource* source;
};
struct CharMsgBuffTarget {
    uint32_t agent;
    const CharBuffTarget* target;
};
struct CharMsgBuffRenewed {
    uint32_t buffId;
    uint32_t value;
    float duration;
};
struct CharMsgBuffRemoved {
    uint32_t agent;
    uint32_t buffId;
};

struct BuffState {
    uint32_t agent;
    std::vector<CharBuffSource> sources;  // by effect id
    std::vector<CharBuffTarget> targets;  // by effect id
};

struct CharBuffModState {
    CharSorted<BuffState> states{CHAR_AGENT_STATES_MAX, "effect"};
};

void CharBuffReset(CharBuffModState& state);

void BuffSourceAdd(CharBuffModState& state, uint32_t targetAgent, uint32_t sourceAgent, uint32_t skill,
                   uint32_t value, uint32_t buffId);
void BuffSourceRemove(CharBuffModState& state, uint32_t agent, uint32_t buffId);
void BuffTargetAdd(CharBuffModState& state, uint32_t agent, uint32_t sourceAgent, uint32_t skill, uint32_t value,
                   uint32_t buffId);
// duration: the bits of a 32-bit float, as the message carries it.
void BuffTargetAddTimed(CharBuffModState& state, uint32_t agent, uint32_t skill, uint32_t value, uint32_t buffId,
                        uint32_t duration, uint32_t now);
void BuffTargetExtendTimed(CharBuffModState& state, uint32_t agent, uint32_t value, uint32_t buffId,
                           uint32_t duration, uint32_t now);
void BuffTargetRemove(CharBuffModState& state, uint32_t agent, uint32_t buffId);
void CharBuffRemove(CharBuffModState& state, uint32_t agent);

// Cursor enumeration (start 0): the record at the cursor, null at the end or
// for an agent without effects.
const CharBuffSource* CharBuffEnumSources(const CharBuffModState& state, uint32_t agent, unsigned* cursor);
const CharBuffTarget* CharBuffEnumTargets(const CharBuffModState& state, uint32_t agent, unsigned* cursor);

// The same over the character client's own lists.
const CharBuffSource* CharCliBuffEnumSources(uint32_t agent, unsigned* cursor);
const CharBuffTarget* CharCliBuffEnumTargets(uint32_t agent, unsigned* cursor);
