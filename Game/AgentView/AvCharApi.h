// The agent views' character entries: views of character agents, the reads
// the user interface makes of characters, and the character client's
// setters of a character's shown data. A setter works on the agent's record
// of the character data table whether or not the agent has a view; a view
// shows the change at once.
//
// Game thread only.
#pragma once

#include "Game/AgentView/AvChar.h"
#include "Game/AgentView/AvCharData.h"

#include <cstdint>

// A character view of the agent (kind 219) with its class and player id
// (0 for heroes and other characters); false when refused (logged).
bool AvCreateChar(uint32_t agent, uint32_t classId, uint32_t player);

// Reads.
uint32_t AvGetPlayerId(uint32_t agent);
bool AvIsPlayer(uint32_t agent);
void AvGetProfessions(uint32_t agent, uint32_t* primary, uint32_t* secondary);
uint32_t AvGetAllegiance(uint32_t agent);  // 7 without a view
uint32_t AvGetCharFlags(uint32_t agent);
bool AvIsChar(uint32_t agent);
uint32_t AvGetCharLevel(uint32_t agent);
AvBarInfo AvGetEnergyBar(uint32_t agent);
AvBarInfo AvGetHealthBar(uint32_t agent);
uint32_t AvGetTeamColor(uint32_t agent);
bool AvIsHero(uint32_t agent);
// New handles of the character's model and (the world's) composite; both 0
// without a view.
void AvGetCharModels(uint32_t agent, HModel* model, uintptr_t* composite);
AvChar* AvGetCharView(uint32_t agent);

// Setters of the character data (agent 0 and ids out of range are dropped
// with a log line).
void AvCharSetStatus(uint32_t agent, uint32_t status);
void AvCharSetLevel(uint32_t agent, uint32_t level);
void AvCharSetProfessions(uint32_t agent, uint32_t primary, uint32_t secondary);
void AvCharSetGuild(uint32_t agent, uint32_t guild);
void AvCharSetTeamColor(uint32_t agent, uint32_t colour);
void AvCharSetPosture(uint32_t agent, uint32_t posture);
void AvCharSetStatFraction(uint32_t agent, uint32_t stat, float fraction, float regen);
void AvCharSetStatEventFraction(uint32_t agent, uint32_t stat, float fraction);
void AvCharSetStatMax(uint32_t agent, uint32_t stat, uint32_t max);
void AvCharSetStatEventRegen(uint32_t agent, uint32_t stat, float rate);
// A change of health by an event (damage below 0, healing above); the
// delta it made.
float AvCharSetHealthEvent(uint32_t agent, float amount);
void AvCharFadeTo(uint32_t agent, float opacity, uint32_t ms);

// Deeds and their results. A deed of an agent without a view is dropped
// (logged); a result of such an agent changes only its record. Results
// queued after a deed that sets the context (a hit reaction, a skill
// result) are shown when that deed reaches its moment.
// The server's attack timing (interval and modifier, seconds).
void AvCharSetAttackTiming(uint32_t agent, float interval, float modifier);
// The next attack of any character continues a chain (1.25 x the time).
void AvCharSetChainFlag(bool chained);
// Action 3: the agent attacks the target (variant non-zero: the variant
// swing).
void AvCharAttack(uint32_t agent, uint32_t target, uint32_t variant);
// An action without parameters: 0, 1, 2, 17, 18, 19, 20, 22 or 23.
void AvCharQueueAction(uint32_t agent, uint32_t code);
// Effect 2: damage (amount below 0) or healing of health from the source;
// flags AV_CHAR_DAMAGE_*. Returns the delta the record took.
float AvCharDamage(uint32_t agent, uint32_t source, float amount, uint32_t kind, uint32_t flags);
// Effect 18: a status word whose changes show at the moment of the deed.
void AvCharSetStatusChange(uint32_t agent, uint32_t status);
// Effect 19: knocked back for the duration (seconds).
void AvCharKnockBack(uint32_t agent, float duration);
// Action 9: an item goes into an equipment slot (0 main hand, 1 off hand,
// 2..8 armour); action 27: a weapon slot (0 or 1) is emptied.
void AvCharEquip(uint32_t agent, uint32_t slot, uint32_t item);
void AvCharUnequip(uint32_t agent, uint32_t slot);
// Effect 0: an aura on or off.
void AvCharAura(uint32_t agent, uint32_t aura, bool on);
// Effect 8: the character's allegiance to the player changes (1..6).
void AvCharSetAllegiance(uint32_t agent, uint32_t allegiance);
// Effect 3: the character's marker value.
void AvCharSetMarker(uint32_t agent, uint32_t value);
// Action 11: a ranged attack's missile. At the hit of the deed under way the
// effect's missile flies from the character to the ground under the point
// for the flight time (seconds); the results waiting on the completion key
// (action 12) show when it lands.
void AvCharAction11(uint32_t agent, const AvAgentPoint& point, float flightTime, uint32_t key,
                    uint32_t effect);
// Action 12: the results queued next wait for the completion key (a
// missile's landing; a key nothing completes releases them next frame).
void AvCharAction12(uint32_t agent, uint32_t key, uint32_t value);
// Effect 10: the effect's model on the ground at the point for the seconds
// (0: its own length), shown by the agent's view at the moment of the deed
// it belongs to.
void AvCharEffect10(uint32_t agent, const AvAgentPoint& point, uint32_t effect, uint32_t seconds,
                    uint32_t teamColor);
// A sound file played at the character (flags: AV_CHAR_SOUND_*).
void AvCharPlaySound(uint32_t agent, uint32_t file, uint32_t flags);
constexpr uint32_t AV_CHAR_SOUND_IMPORTANT = 0x4;  // played whatever the sound quality
// Two words of a player's character data: kept in the agent's record, so a
// view made later finds them.
void AvSetCharacterLook(uint32_t agent, uint32_t word5, uint32_t word6);
// Action 5: an emote: the sequence (with its variant, 0 at random) over the
// idles; flags AV_CHAR_EMOTE_*.
void AvCharEmote(uint32_t agent, uint32_t sequence, uint32_t flags, uint32_t variant);
// Action 24: the activation time (seconds) of the next skill activated.
void AvCharSetNextCastTime(uint32_t agent, float seconds);
// Action 25: the agent activates the skill at the target (0 or itself:
// none); its results show at the end of the activation.
void AvCharUseSkill(uint32_t agent, uint32_t target, uint32_t skill);
// Action 21: the agent swings an attack skill at the target (continuing a
// chain when the chain flag is set).
void AvCharAttackSkill(uint32_t agent, uint32_t target, uint32_t skill);
