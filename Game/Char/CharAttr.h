// Character attributes: per agent (the own character, heroes) the base value
// and total of each attribute id, the unspent and total attribute points.
// The server owns the values; the player's raises and lowers show at once as
// pending changes, each with a sequence number, and stay applied on top of
// whatever the server reports until the server confirms that sequence.
// Game thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "Game/Char/CharSorted.h"
#include "Game/Char/CharProf.h"
#include "Game/Const/ConstSkill.h"

// Pending changes one agent may have in flight; more raises wait for answers.
constexpr unsigned CHAR_ATTRIB_PENDING_MAX = 64;
// Attribute ids and values a set request carries.
constexpr unsigned CHAR_ATTRIB_SET_MAX = 16;

enum : uint32_t {
    CHAR_MSG_ATTRIB_REMOVED = 0x1000002d,  // CharMsgAttribId
    CHAR_MSG_ATTRIB_POINTS = 0x1000002e,   // CharMsgAttribPoints: unspent points
    CHAR_MSG_ATTRIB_TOTAL = 0x1000002f,    // CharMsgAttribPoints: point total
    CHAR_MSG_ATTRIB_ENTRY = 0x10000030,    // CharMsgAttribEntry
};

struct CharAttribEntry {
    uint32_t attrib;
    int32_t baseValue;
    int32_t total;
    int32_t refundCost;  // points that lowering by one gives back
    int32_t raiseCost;   // points that raising by one costs; -1: cannot be raised
};

struct CharMsgAttribId {
    uint32_t agent;
    uint32_t attrib;
};
struct CharMsgAttribPoints {
    uint32_t agent;
    int32_t points;
};
struct CharMsgAttribEntry {
    uint32_t agent;
    const CharAttribEntry* entry;
};

struct CharAttribPending {
    uint32_t sequence;
    uint32_t attrib;
    int32_t baseDelta;
    int32_t pointsDelta;
};

struct CharAttribState {
    uint32_t agent;
    CharAttribEntry attrib[CHAR_ATTRIBS];
    std::vector<CharAttribPending> pending;  // oldest first
    std::vector<uint32_t> freeSequences;     // a stack
    uint32_t nextSequence;
    std::vector<uint32_t> attribIds;  // ascending
    int32_t attribPointsAvail;
    int32_t pointTotal;
};

struct CharAttrState {
    CharSorted<CharAttribState> states{1024, "attribute"};
};

void CharAttrReset(CharAttrState& state);

// Requests of the attributes window. Lower and raise change the value at
// once and send 0x0e / 0x0f; false (nothing sent) when the change is not
// possible. RequestSet sends 0x10 (at most 16 ids and values) and changes
// nothing locally.
bool CharAttribLower(CharAttrState& state, const CharProfState& prof, uint32_t agent, uint32_t attrib);
bool CharAttribRaise(CharAttrState& state, const CharProfState& prof, uint32_t agent, uint32_t attrib);
bool CharAttribRequestSet(CharAttrState& state, uint32_t agent, uint32_t count, const uint32_t attribs[],
                          const uint32_t values[]);

// Getters; null or 0 for an agent without state.
const CharAttribEntry* CharAttribEnum(const CharAttrState& state, uint32_t agent, unsigned* cursor);
const CharAttribEntry* CharAttribGetEntry(const CharAttrState& state, uint32_t agent, uint32_t attrib);
int32_t CharAttribGetPointsAvail(const CharAttrState& state, uint32_t agent);
int32_t CharAttribGetPointTotal(const CharAttrState& state, uint32_t agent);
uint32_t CharAttribPendingCount(const CharAttrState& state, uint32_t agent);

// Message operations (0x36 to 0x3b, 0xb6, 0xf7). A message that breaks the
// module's rules (an agent without state, an attribute id beyond the table,
// a base value above the highest level, a sequence nobody waits for) is
// logged and dropped.
void CharAttrCreate(CharAttrState& state, uint32_t agent, uint32_t points, uint32_t total);
void CharAttrSetPoints(CharAttrState& state, uint32_t agent, uint32_t points);
void CharAttrSetTotal(CharAttrState& state, uint32_t agent, uint32_t total);
void CharAttrSetOne(CharAttrState& state, const CharProfState& prof, uint32_t agent, uint32_t attrib, uint32_t base,
                    uint32_t total);
// values: count values, ids, base values and totals as three equal runs.
void CharAttrSetAll(CharAttrState& state, const CharProfState& prof, uint32_t agent, uint32_t count,
                    const uint32_t values[]);
void CharAttrConfirm(CharAttrState& state, const CharProfState& prof, uint32_t agent, uint32_t sequence);
void CharAttrRevalidate(CharAttrState& state, const CharProfState& prof, uint32_t agent);
void CharAttrRemove(CharAttrState& state, uint32_t agent);
