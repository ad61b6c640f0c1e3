// What the combat elements of the heads-up display (effect bars, status
// bars, target frame, damage monitor) read of the rest of the client and
// ask of it: the character client's buffs, counters and morale, the agent
// view's health records and selection, the map and the callout key. Any
// member may be null and then answers "none"; GmCombatDefaultWorld() fills
// the ones this client has. Tests put a world of their own in place.
// Game thread only.
#pragma once

#include "Game/Char/CharBuff.h"

#include <cstdint>

// One bar of an agent as the agent view keeps it.
struct GmAgentBarRecord {
    float fraction;     // 0..1, the current value within the maximum fraction
    uint32_t maxValue;  // the value of a full bar
    float regen;        // regeneration per second as a fraction of the maximum
    float maxFraction;  // below 1 while the maximum is reduced
    uint32_t flags;     // agent flags (0x1, 0x20, 0x40, 0x100 colour the health bar)
};

struct GmCombatWorld {
    uint32_t (*nowMs)();
    // The skill's type from the skill table; 0 when unknown.
    uint32_t (*skillType)(uint32_t skill);
    uint32_t (*controlledAgent)();
    bool (*observing)();
    bool (*inOutpost)();
    bool (*calloutKeyDown)();
    bool (*prefFlag)(uint32_t flag);

    // Character client.
    const CharBuffTarget* (*enumTargets)(uint32_t agent, unsigned* cursor);
    const CharBuffSource* (*enumSources)(uint32_t agent, unsigned* cursor);
    uint32_t (*counter)(uint32_t agent);
    int32_t (*morale)(uint32_t agent);
    void (*sendSkillCallout)(uint32_t agent, uint32_t skill);
    void (*sendBuffCallout)(uint32_t agent, uint32_t buffId);
    void (*requestDropBuff)(uint32_t buffId);
    void (*sendAgentRequest)(uint32_t kind, uint32_t agent);
    // The help guide takes note of a skill the player met.
    void (*noteSkill)(uint32_t skill);

    // Agent view.
    bool (*agentIsValid)(uint32_t agent);
    bool (*agentIsCharacter)(uint32_t agent);
    bool (*agentHasView)(uint32_t agent);
    bool (*agentIsDead)(uint32_t agent);
    bool (*healthRecord)(uint32_t agent, GmAgentBarRecord* out);
    bool (*energyRecord)(uint32_t agent, GmAgentBarRecord* out);
    uint32_t (*colorByte)(uint32_t agent);   // 7 without a view
    uint32_t (*teamColor)(uint32_t agent);   // RGB
    uint32_t (*teamToken)(uint32_t agent);
    uint32_t (*allegiance)(uint32_t agent);  // 3: foe
    uint32_t (*mapProfessionFlags)();
    uint32_t (*target)();                    // the manual target, else the automatic one
    uint32_t (*manualTarget)();
    void (*setTarget)(uint32_t agent);       // the manual target; 0 clears it
};

GmCombatWorld GmCombatDefaultWorld();
// Null restores the default world.
void GmCombatSetWorld(const GmCombatWorld* world);
const GmCombatWorld& GmCombatGetWorld();

// The world's answers with the null members' defaults.
namespace gm_combat {
uint32_t NowMs();
uint32_t SkillType(uint32_t skill);
uint32_t ControlledAgent();
bool Observing();
bool InOutpost();
bool CalloutKeyDown();
bool PrefFlagOn(uint32_t flag);
uint32_t Counter(uint32_t agent);
int32_t Morale(uint32_t agent);  // 100 when unknown
bool AgentIsValid(uint32_t agent);
bool AgentIsCharacter(uint32_t agent);
bool AgentHasView(uint32_t agent);
bool AgentIsDead(uint32_t agent);
uint32_t Target();
uint32_t ManualTarget();
void SetTarget(uint32_t agent);
void NoteSkill(uint32_t skill);
void SendAgentRequest(uint32_t kind, uint32_t agent);
}  // namespace gm_combat
