// The character modules (attributes, professions, effects, heroes and pets,
// skill bars and the skill inventory) as the character client runs them:
// their states live in the character client context, and the handlers bound
// here hand each character message to its module with that state.
#pragma once

#include <cstdint>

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
