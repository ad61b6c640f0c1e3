// Professions of the agents: primary and secondary profession, the
// secondary-profession bits and a flag word per agent, as the server reports
// them (messages 0xb6, 0xb5). The attributes module asks which attributes an
// agent may raise from here. Game thread only.
#pragma once

#include <cstdint>

#include "Game/Char/CharSorted.h"

// Answer of the profession getters for an agent without record.
constexpr uint32_t CHAR_PROFESSION_NONE = 11;

enum : uint32_t {
    CHAR_MSG_PROFESSION_BITS = 0x1000004d,  // CharMsgProfessionBits
    CHAR_MSG_PROFESSIONS = 0x1000004e,      // CharMsgProfessions
};
struct CharMsgProfessionBits {
    uint32_t agent;
    uint32_t bits;
};
struct CharMsgProfessions {
    uint32_t agent;
    uint32_t primary;
    uint32_t secondary;
};

struct CharProfRecord {
    uint32_t agent;
    uint32_t primary;
    uint32_t secondary;
    uint32_t secondaryBits;
    uint32_t flags;
};

struct CharProfState {
    CharSorted<CharProfRecord> records{CHAR_AGENT_STATES_MAX, "profession"};
};

void CharProfReset(CharProfState& state);

// Message operations. Set creates the record when missing and broadcasts
// CHAR_MSG_PROFESSIONS; the caller then revalidates the agent's attributes.
void CharProfSet(CharProfState& state, uint32_t agent, uint32_t primary, uint32_t secondary, uint32_t flag);
void CharProfSetSecondaryBits(CharProfState& state, uint32_t agent, uint32_t bits);
void CharProfRemove(CharProfState& state, uint32_t agent);

// Getters: CHAR_PROFESSION_NONE (professions) or 0 (bits, flags) without record.
uint32_t CharProfGetPrimary(const CharProfState& state, uint32_t agent);
uint32_t CharProfGetSecondary(const CharProfState& state, uint32_t agent);
uint32_t CharProfGetSecondaryBits(const CharProfState& state, uint32_t agent);
uint32_t CharProfGetFlags(const CharProfState& state, uint32_t agent);
// Whether the agent has the profession as primary or secondary.
bool CharProfHas(const CharProfState& state, uint32_t agent, uint32_t profession);
