// Professions of the agents.
#include "Game/Char/CharProf.h"

#include "Base/Rtl/Log.h"
#include "Engine/Frame/Frame.h"

// Keeps one profession record per agent in a sorted table and tells listeners about each change by
// broadcast. Setting the professions creates the record, while the secondary bits can only be
// added to one that exists, so the professions must arrive first. The getters never create a
// record and answer a default without one.
void CharProfReset(CharProfState& state) {
    state.records.Clear();
}

void CharProfSet(CharProfState& state, uint32_t agent, uint32_t primary, uint32_t secondary, uint32_t flag) {
    // Without a record nothing is stored and nothing is broadcast. On an existing record
    // secondaryBits keeps its value.
    CharProfRecord* record = state.records.Get(agent, "OnProfessionsChanged");
    if (!record)
        return;
    record->primary = primary;
    record->secondary = secondary;
    // Any nonzero flag is stored as 1, so 8 becomes 1.
    record->flags = flag ? 1 : 0;
    CharMsgProfessions payload{agent, primary, secondary};
    // Sent after the fields are written, so a listener that calls the getters reads the new
    // values.
    FrameBroadcast(CHAR_MSG_PROFESSIONS, &payload, nullptr);
}

void CharProfSetSecondaryBits(CharProfState& state, uint32_t agent, uint32_t bits) {
    CharProfRecord* record = state.records.Find(agent);
    if (!record) {
        LogWrite(LOG_ERROR, "OnProfessionSecondaryBits (agent %d, secondaryBits %d): Agent not found in sort array",
                 int(agent), int(bits));
        return;
    }
    record->secondaryBits = bits;
    CharMsgProfessionBits payload{agent, bits};
    FrameBroadcast(CHAR_MSG_PROFESSION_BITS, &payload, nullptr);
}

void CharProfRemove(CharProfState& state, uint32_t agent) {
    state.records.Remove(agent);
}

uint32_t CharProfGetPrimary(const CharProfState& state, uint32_t agent) {
    const CharProfRecord* record = state.records.Find(agent);
    return record ? record->primary : CHAR_PROFESSION_NONE;
}

uint32_t CharProfGetSecondary(const CharProfState& state, uint32_t agent) {
    const CharProfRecord* record = state.records.Find(agent);
    return record ? record->secondary : CHAR_PROFESSION_NONE;
}

uint32_t CharProfGetSecondaryBits(const CharProfState& state, uint32_t agent) {
    const CharProfRecord* record = state.records.Find(agent);
    return record ? record->secondaryBits : 0;
}

uint32_t CharProfGetFlags(const CharProfState& state, uint32_t agent) {
    const CharProfRecord* record = state.records.Find(agent);
    return record ? record->flags : 0;
}

// An agent without record has no profession at all: asking for CHAR_PROFESSION_NONE answers false,
// although both getters return that value for it.
bool CharProfHas(const CharProfState& state, uint32_t agent, uint32_t profession) {
    const CharProfRecord* record = state.records.Find(agent);
    return record && (record->primary == profession || record->secondary == profession);
}
