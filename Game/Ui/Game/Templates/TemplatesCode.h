// The rules of the template code dialog: a character's current build as a
// skill template (skill ids normalised as templates store them), a
// character's equipment record from the server as an equipment template,
// reading a pasted code, the enabled state of the dialog's buttons and the
// chat link text "[name;code]". Game thread only.
#pragma once

#include "Game/Account/AcctTemplate.h"
#include "Game/Item/ItemBag.h"

#include <cstdint>
#include <string>

// The id a template stores for a skill: a skill with a sealed-deck
// counterpart (flag 0x400000) is stored as the counterpart, 3068 as 411.
uint32_t TemplatesNormalizeSkill(uint32_t skill);

// The agent's professions, its attributes with raised levels above 0 (in
// the character client's order, at most 12) and its skill bar (normalised),
// the secondary profession dropped when nothing needs it. False (the record
// still filled, 12 attributes kept) when the agent has more raised
// attributes than a template holds.
bool TemplatesSkillDataFromAgent(uint32_t agent, AcctTemplateSkill* data);

// The server's equipment record as a template, entries of slots 7 and 8
// left out. A record out of range (more than 7 entries, a slot above 8, a
// competitive item from 340, more than 3 upgrades or one from 390) gives
// false, an empty record and one log line.
bool TemplatesEquipDataFromSpec(const ItemEquipSpec& spec, AcctTemplateEquip* data);

// A pasted code read for the dialog's type: the whole text, so blanks or a
// line end behind a code are harmless while anything in front of it (a
// blank, a link's bracket and name) makes it invalid. False clears the
// record.
bool TemplatesParseCode(unsigned type, const char16_t text[], AcctTemplateSkill* skill, AcctTemplateEquip* equip);

struct TemplatesCodeButtons {
    bool apply, save, chat;
};
// valid: the data was read or built (and encodes); fits: the check for the
// controlled character passed; skill templates are not applied while the
// party membership is locked; the link needs a name.
TemplatesCodeButtons TemplatesCodeButtonsFor(unsigned type, bool valid, bool fits, bool membershipLocked,
                                             bool nameEmpty);

// "[name;code]", the name cut to 260 characters.
std::u16string TemplatesLinkText(const std::u16string& name, const std::u16string& code);
