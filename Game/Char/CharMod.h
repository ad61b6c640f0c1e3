// The character modules (attributes, professions, effects, heroes and pets,
// skill bars and the skill inventory) as the character client runs them:
// their states live in the character client context, and the handlers bound
// here hand each character message to its module with that state.
#pragma once

#include <cstdint>

#include "Game/Char/CharAttr.h"
#include "Game/Char/CharSkillBar.h"

struct CharCliContext;

// Binds (true) or unbinds the modules' receive rows.
void CharModBind(bool bind);
// Empties the modules' states (leaving a game).
void CharModReset(CharCliContext& context);
// The agent's character data is gone (message 0xf7): every module forgets it.
void CharModAgentDataRemove(uint32_t agent);
// What the skill bars need of the world, from the context and its world.
CharSkillEnv CharModSkillEnv();
// Fills the character requests' hooks that the modules answer (the
// controlled character object and the hero pool).
struct CharReqWorld;
void CharModFillReqWorld(CharReqWorld* world);

// The character client's entry points for the windows: each passes the
// context's module state to its module.
bool CharCliAttribRaise(uint32_t agent, uint32_t attrib);
bool CharCliAttribLower(uint32_t agent, uint32_t attrib);
bool CharCliAttribRequestSet(uint32_t agent, uint32_t count, const uint32_t attribs[], const uint32_t values[]);
const CharAttribEntry* CharCliAttribGetEntry(uint32_t agent, uint32_t attrib);
const CharAttribEntry* CharCliAttribEnum(uint32_t agent, unsigned* cursor);
int32_t CharCliAttribGetPointsAvail(uint32_t agent);
int32_t CharCliAttribGetPointTotal(uint32_t agent);
// Uses the skill on a hotkey of the controlled character's bar (0 when sent).
uint32_t CharCliUseSkill(uint32_t agent, uint32_t hotkey, uint32_t a, uint32_t b);
bool CharCliSkillSetHotkey(uint32_t agent, uint32_t hotkey, uint32_t skill, uint32_t copy);
bool CharCliSkillBarSetBar(uint32_t agent, uint32_t count, const uint32_t skills[]);
bool CharCliSkillSwapHotkeys(uint32_t agent, uint32_t h1, uint32_t h2);
bool CharCliSkillBarRequestHotkey(uint32_t agent, uint32_t hotkey);
bool CharCliSkillBarRequestHotkeyTarget(uint32_t agent, uint32_t hotkey, uint32_t target);
// Recharge left on a hotkey in ms (0 ready).
uint32_t CharCliSkillBarGetRecharge(uint32_t agent, uint32_t hotkey);
// The skill instance on an agent's hotkey; both 0 when it is empty, beyond
// the bar or the agent has no bar.
void CharCliSkillGetHotkey(uint32_t agent, uint32_t hotkey, uint32_t* skill, uint32_t* copy);
// The agent's primary profession; CHAR_PROFESSION_NONE when unknown.
uint32_t CharCliAgentGetPrimaryProfession(uint32_t agent);
// The secondary professions open to the agent, bit 1 << profession each; 0
// when unknown.
uint32_t CharCliAgentGetSecondaryProfessions(uint32_t agent);
// The agent's chosen secondary profession; 0 for none or unknown.
uint32_t CharCliAgentGetSecondaryProfession(uint32_t agent);
