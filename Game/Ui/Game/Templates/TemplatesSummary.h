// The template summary: the control every template window uses to show one
// template. A skill template shows its profession line (professions that do
// not fit the target in the warning colour), its attribute line and the
// eight skills of its bar; an equipment template shows the profession its
// armour needs and one row per piece (the item and its upgrades). Above
// them the title (the template's name or a caption), below them a load
// error and, with TEMPLATES_SUMMARY_STYLE_CODE_BUTTON, the button that
// opens the code dialog on the shown template.
//
// The data comes straight (messages 87 and 89) or as a saved template of
// the store (message 88), which the summary reads and follows through the
// store's change broadcast. Game thread only.
#pragma once

#include "Engine/Frame/FrameMsg.h"
#include "Engine/Text/Text.h"
#include "Game/Account/AcctTemplate.h"

#include <cstdint>
#include <vector>

// Styles.
constexpr uint32_t TEMPLATES_SUMMARY_STYLE_CODE_BUTTON = 0x1000;
constexpr uint32_t TEMPLATES_SUMMARY_STYLE_TIP = 0x2000;  // takes no mouse input; not with the code button

// Messages to the summary.
enum : uint32_t {
    TEMPLATES_SUMMARY_MSG_SET_CAPTION = 84,     // data: coded text or null
    TEMPLATES_SUMMARY_MSG_SET_NAME = 85,        // data: const char16_t* (no refresh)
    TEMPLATES_SUMMARY_MSG_SET_TARGET = 86,      // data: agent id as the value
    TEMPLATES_SUMMARY_MSG_SET_EQUIP = 87,       // data: const AcctTemplateEquip*
    TEMPLATES_SUMMARY_MSG_SET_TEMPLATE = 88,    // data: template id as the value; 0 shows nothing
    TEMPLATES_SUMMARY_MSG_SET_SKILL = 89,       // data: const AcctTemplateSkill*
};
// Messages to a sub-summary.
enum : uint32_t {
    TEMPLATES_SUB_MSG_SET_TARGET = 84,
    TEMPLATES_SUB_MSG_SET_DATA = 85,
};

// Children of the summary.
enum : uint32_t {
    TEMPLATES_SUMMARY_CODE_BUTTON = 0,
    TEMPLATES_SUMMARY_CODE_SKILL = 1,
    TEMPLATES_SUMMARY_CODE_EQUIP = 2,
    TEMPLATES_SUMMARY_CODE_ERROR = 4,
    TEMPLATES_SUMMARY_CODE_TITLE = 5,
};
// Children of the skill sub-summary: the icons 0..7 by bar position, then:
enum : uint32_t {
    TEMPLATES_SKILL_SUB_CODE_ATTRIBUTES = 9,
    TEMPLATES_SKILL_SUB_CODE_PROFESSION = 10,
};
// Children of the equipment sub-summary: the profession line, then row r
// (1..7) with its item r and upgrades r + 10, r + 20, r + 30.
enum : uint32_t {
    TEMPLATES_EQUIP_SUB_CODE_PROFESSION = 0,
    TEMPLATES_EQUIP_SUB_UPGRADE_STEP = 10,
};

// UI_MSG_TEMPLATES_CODE_OPEN's record (the code dialog's create parameter):
// the character to take the template from (0: show the code and name).
struct TemplatesCodeOpen {
    uint32_t agent;
    uint32_t type;
    const char16_t* code;
    uint32_t unused[3];
    const char16_t* name;
};

int32_t TemplatesSummaryProc(const FrameMsgHdr& hdr, void* data, void* out);
int32_t TemplatesSkillSummaryProc(const FrameMsgHdr& hdr, void* data, void* out);
int32_t TemplatesEquipSummaryProc(const FrameMsgHdr& hdr, void* data, void* out);

// The rules the sub-summaries show by.

// The attribute positions in the order the attribute line lists them: from
// the lowest value to the highest (attributes of one value in the reverse
// of the template's order). Counts above 12 are cut to 12.
std::vector<unsigned> TemplatesAttributeLineOrder(const AcctTemplateSkill& data);
// The attribute line (pooled); empty (null) for a template without attributes.
TextCodedString TemplatesAttributeLine(const AcctTemplateSkill& data);
// The skill shown for a stored skill: in a competitive map the competitive
// counterpart of a skill that names one (templates store the ordinary
// skill), in a sealed-deck map 411 as 3068.
uint32_t TemplatesShownSkill(uint32_t skill, bool competitive, bool sealedDeck);
// Whether the current map is competitive (its flag 0x40000 or type 4) or a
// sealed-deck map.
bool TemplatesMapIsCompetitive();
bool TemplatesMapIsSealedDeck();
// The skill summary's profession line for a target (0: none checked):
// the primary profession, with the secondary when the template needs it,
// each in the warning colour when it does not fit; "—" without a primary.
TextCodedString TemplatesSkillProfessionLine(uint32_t target, const AcctTemplateSkill& data);
// The equipment summary's profession line for a target (0: the controlled
// character); false when the armour needs no profession (the line hidden).
bool TemplatesEquipProfessionLine(uint32_t target, const AcctTemplateEquip& data, TextCodedString* line);
