// What the combat elements of the heads-up display (effect bars, status
// bars, target frame, damage monitor) read of the rest of the client and
// ask of it: the character client's buffs, counters and morale, the agent
// view's health records and selection, the map and the callout key. Any
// member may be null and then answers "none"; GmCombatDefaultWorld() fills
// the ones this client has. Tests put a world of their own in place.
// Game thread only.
#pragma once

#include "Game/Char/CharBuff.h"
#include "Engine/Text/Text.h"

#include "Base/Rtl/Math.h"

#include <cstdint>
#include <vector>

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
    void (*setPrefFlag)(uint32_t flag, uint32_t value);

    // Character client.
    uint32_t (*stat)(uint32_t stat);  // the controlled character's statistic (0 experience, 9 level)
    void (*levelRange)(uint32_t experience, uint64_t* start, uint64_t* next);
    const CharBuffTarget* (*enumTargets)(uint32_t agent, unsigned* cursor);
    const CharBuffSource* (*enumSources)(uint32_t agent, unsigned* cursor);
    uint32_t (*counter)(uint32_t agent);
    int32_t (*morale)(uint32_t agent);
    void (*sendSkillCallout)(uint32_t agent, uint32_t skill);
    void (*sendBuffCallout)(uint32_t agent, uint32_t buffId);
    void (*requestDropBuff)(uint32_t buffId);
    void (*sendAgentRequest)(uint32_t kind, uint32_t agent);
    // Calls out an agent's skill to the party (a click on a monitored skill).
    void (*sendAgentSkillRequest)(uint32_t agent, uint32_t skill);
    // The help guide takes note of a skill the player met.
    void (*noteSkill)(uint32_t skill);
    // The agent's coded name; null or empty when it has none.
    TextCodedString (*agentName)(uint32_t agent);

    // Agent view.
    bool (*agentIsValid)(uint32_t agent);
    bool (*agentIsCharacter)(uint32_t agent);
    bool (*agentHasView)(uint32_t agent);
    bool (*agentIsDead)(uint32_t agent);
    bool (*healthRecord)(uint32_t agent, GmAgentBarRecord* out);
    bool (*energyRecord)(uint32_t agent, GmAgentBarRecord* out);
    uint32_t (*colorByte)(uint32_t agent);  // 7 without a view
    uint32_t (*teamColor)(uint32_t agent);  // RGB
    uint32_t (*teamToken)(uint32_t agent);
    uint32_t (*allegiance)(uint32_t agent);  // 3: foe
    uint32_t (*mapProfessionFlags)();
    uint32_t (*target)();  // the manual target, else the automatic one
    uint32_t (*manualTarget)();
    void (*setTarget)(uint32_t agent);         // the manual target; 0 clears it
    uint32_t (*playerAgent)(uint32_t player);  // the agent of a player; 0: none
    // Proximity: the view's focus, agents' positions, the agents within a
    // square of half-side `reach` around a point, and the interaction kind
    // of an agent's core action.
    uint32_t (*focusAgent)();
    bool (*focusPosition)(MathVec3* out);
    bool (*agentPosition)(uint32_t agent, MathVec3* out);
    void (*agentsNear)(const MathVec3& centre, float reach, std::vector<uint32_t>* out);
    uint32_t (*interactionKind)(uint32_t agent);
    bool (*gamepadActive)();  // the gamepad is the player's input device
    // The bundle an agent carries (an item id, 0: none) and its drop.
    uint32_t (*bundleOf)(uint32_t agent);
    void (*dropBundle)();
};

// The agent view's broadcast of an agent's state flags (0x10: dead).
constexpr uint32_t GM_COMBAT_MSG_AGENT_STATE = 0x10000009;
struct GmCombatAgentState {
    uint32_t agent;
    uint32_t flags;
    uint32_t changed;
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
void SetPrefFlag(uint32_t flag, uint32_t value);
uint32_t Stat(uint32_t stat);  // 0 when unknown
// {0, 1} when unknown.
void LevelRange(uint32_t experience, uint64_t* start, uint64_t* next);
uint32_t Counter(uint32_t agent);
TextCodedString AgentName(uint32_t agent);  // never null
int32_t Morale(uint32_t agent);  // 100 when unknown
bool AgentIsValid(uint32_t agent);
bool AgentIsCharacter(uint32_t agent);
bool AgentHasView(uint32_t agent);
bool AgentIsDead(uint32_t agent);
uint32_t Target();
uint32_t ManualTarget();
uint32_t PlayerAgent(uint32_t player);
bool HealthRecord(uint32_t agent, GmAgentBarRecord* out);
bool EnergyRecord(uint32_t agent, GmAgentBarRecord* out);
uint32_t ColorByte(uint32_t agent);  // 7 without a view
bool GamepadActive();
uint32_t BundleOf(uint32_t agent);
void DropBundle();
void SetTarget(uint32_t agent);
void NoteSkill(uint32_t skill);
void SendAgentRequest(uint32_t kind, uint32_t agent);
void SendAgentSkillRequest(uint32_t agent, uint32_t skill);
}  // namespace gm_combat
