// The rules the template summary shows by (see TemplatesSummary.h).
#include "Game/Ui/Game/Templates/TemplatesSummary.h"

#include "Game/Const/ConstChar.h"
#include "Game/Const/ConstMission.h"
#include "Game/Const/ConstSkill.h"
#include "Game/Ui/Game/GmSkHelpers.h"
#include "Game/Ui/Game/Templates/TemplatesHelpers.h"

#include <algorithm>
#include <numeric>
#include <string>

namespace {

using P = TextParam;

// The decisions behind what the summary displays, kept apart from its frames. The attribute line
// is joined in the order TemplatesAttributeLineOrder gives; the two profession lines run the
// can-apply checks for their error flags and turn those into warning colouring; the two map tests
// answer the questions whose results TemplatesShownSkill takes as arguments. Skill, map and agent
// state is read through the installed worlds, so replacing a world changes the results without any
// frame being involved.
constexpr uint32_t SKILL_STORED_AS_411 = 3068;
constexpr uint32_t SKILL_411 = 411;
constexpr uint32_t MAP_TYPE_COMPETITIVE = 4;
enum : uint32_t {
    TEXT_NO_PROFESSION = 3,
    TEXT_ATTRIBUTE_VALUE = 47348,
    TEXT_PROFESSIONS = 767,
};

// An id from CHAR_PROFESSIONS up gets the text for none and never reaches the profession lookup.
TextCodedString ProfessionName(uint32_t profession) {
    return TextEncodeId(profession < CHAR_PROFESSIONS ? ConstCharGetProfessionTextId(profession)
                                                      : TEMPLATES_TEXT_NONE);
}

TextCodedString Warned(TextCodedString text, bool warn) {
    return warn ? TemplatesWarningText(text) : text;
}

}  // namespace

std::vector<unsigned> TemplatesAttributeLineOrder(const AcctTemplateSkill& data) {
    const unsigned count = std::min<uint32_t>(data.attribCount, ACCOUNT_TEMPLATE_ATTRIBS);
    std::vector<unsigned> order(count);
    std::iota(order.begin(), order.end(), 0u);
    // Highest first (ties in the template's order), then written from the
    // last to the first.
    std::stable_sort(order.begin(), order.end(),
                     [&](unsigned a, unsigned b) { return data.attribValue[a] > data.attribValue[b]; });
    // Values {5, 5, 2} sort to positions 0, 1, 2 and reverse to 2, 1, 0. A stable ascending sort
    // would give 2, 0, 1 instead, so the two steps cannot be merged that way.
    std::reverse(order.begin(), order.end());
    return order;
}

TextCodedString TemplatesAttributeLine(const AcctTemplateSkill& data) {
    std::u16string line;
    // Null means nothing is written yet: it keeps the separator away from the first entry and is
    // also the result for a template without attributes.
    TextCodedString result = nullptr;
    for (unsigned i : TemplatesAttributeLineOrder(data)) {
        const TextCodedString one =
            TextEncode(TEXT_ATTRIBUTE_VALUE, {P::Num(TEXT_PARAM_NUM1, data.attribValue[i]),
                                              P::Coded(TEXT_PARAM_CODED1, TextEncodeId(ConstAttribGetTextId(data.attrib[i])))});
        // Joined with a separator of its own: the kit has no list separator
        // text (9), and the vendors' cost line would change with one.
        if (result)
            result = TextConcat(result, TEMPLATES_TEXT_LITERAL, {P::Str(TEXT_PARAM_LITERAL1, u", ")});
        result = result ? TextConcatCoded(result, one) : one;
    }
    return result;
}

uint32_t TemplatesShownSkill(uint32_t skill, bool competitive, bool sealedDeck) {
    // Tested before the competitive case, so 411 becomes 3068 in a sealed-deck map whatever the
    // other flag says.
    if (sealedDeck && skill == SKILL_411)
        return SKILL_STORED_AS_411;
    if (!competitive)
        return skill;
    // Skill 0 and ids from SKILLS up skip the lookup and come back unchanged.
    const ConstSkillData* data = skill && skill < SKILLS ? GmSkWorldGet().skillData(skill) : nullptr;
    // A skill with the flag is itself a counterpart whose variant may name the ordinary skill, so
    // following it would swap the wrong way.
    if (data && !(data->flags & GM_SK_FLAG_SEALED_VARIANT) && data->variant && data->variant != SKILL_NONE)
        return data->variant;
    return skill;
}

bool TemplatesMapIsCompetitive() {
    const GmSkWorld& w = GmSkWorldGet();
    const uint32_t mission = w.currentMission();
    // A mission outside the table yields null, which counts as not competitive.
    const ConstMissionData* map = mission < MISSIONS ? w.missionData(mission) : nullptr;
    return map && ((map->flags & GM_SK_MAP_FLAG_RESTRICTED) || map->type == MAP_TYPE_COMPETITIVE);
}

bool TemplatesMapIsSealedDeck() {
    const uint32_t mission = GmSkWorldGet().currentMission();
    return mission < MISSIONS && ConstMissionIsSealedDeckMap(mission);
}

TextCodedString TemplatesSkillProfessionLine(uint32_t target, const AcctTemplateSkill& data) {
    if (!data.profPrimary)
        return TextEncodeId(TEXT_NO_PROFESSION);
    // Stays 0 without a target, so neither name is coloured.
    uint32_t flags = 0;
    if (target)
        TemplatesSkillsCanApply(target, data, &flags);
    if (!AccountCliTemplateSkillUsesSecondary(data))
        return Warned(ProfessionName(data.profPrimary), flags & TEMPLATES_ERROR_PROFESSION);
    // Copies: the pool may hand out the next buffers over the first ones.
    const std::u16string primary = Warned(ProfessionName(data.profPrimary), flags & TEMPLATES_ERROR_PROFESSION);
    // Any one of these three bits colours the secondary; the primary depends on its own bit alone.
    const std::u16string secondary =
        Warned(ProfessionName(data.profSecondary),
               flags & (TEMPLATES_ERROR_SECONDARY | TEMPLATES_ERROR_CHAPTER | TEMPLATES_ERROR_CHAPTER_B));
    return TextEncode(TEXT_PROFESSIONS,
                      {P::Coded(TEXT_PARAM_CODED1, primary.c_str()), P::Coded(TEXT_PARAM_CODED1 + 1, secondary.c_str())});
}

// *line is written only when the result is true, so a caller must not read it after false.
bool TemplatesEquipProfessionLine(uint32_t target, const AcctTemplateEquip& data, TextCodedString* line) {
    // Unlike the skill line, a target of 0 still checks someone.
    const uint32_t agent = target ? target : TemplatesWorldGet().controlledAgent();
    uint32_t flags = 0, required = 0;
    TemplatesEquipmentCanApply(agent, data, &flags, &required);
    // A refusal before the entries are looked at (observing, no flag 11)
    // names no profession: the line stays hidden.
    if (required == 0 || required >= TEMPLATES_PROFESSION_NONE)
        return false;
    *line = Warned(ProfessionName(required), flags & TEMPLATES_ERROR_PROFESSION);
    return true;
}
