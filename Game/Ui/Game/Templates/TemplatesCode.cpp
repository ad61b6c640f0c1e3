// The template code dialog's rules (see TemplatesCode.h).
#include "Game/Ui/Game/Templates/TemplatesCode.h"

#include "Base/Rtl/Log.h"
#include "Game/Const/ConstSkill.h"
#include "Game/Ui/Game/GmSkHelpers.h"
#include "Game/Ui/Game/Templates/TemplatesHelpers.h"

#include <cstring>

namespace {

// Turns game state into template records and back into what the dialog shows. One path reads an
// agent's professions, attributes and skill bar, another takes the server's equipment record, and
// a third decodes pasted text; each fills a record the caller owns and reports whether it can be
// used. The remaining functions derive the button states and the link text from plain values, so
// they need no window.
constexpr uint32_t SKILL_STORED_AS_411 = 3068;
constexpr uint32_t SKILL_411 = 411;
constexpr uint32_t EQUIP_SLOTS_SHOWN = 7;  // slots 7 and 8 are not part of a template
constexpr size_t LINK_NAME_CHARS = 260;

}  // namespace

uint32_t TemplatesNormalizeSkill(uint32_t skill) {
    if (skill == SKILL_STORED_AS_411)
        return SKILL_411;
    // Skill 0 and ids from SKILLS up are not looked up and come back unchanged.
    const ConstSkillData* data = skill && skill < SKILLS ? GmSkWorldGet().skillData(skill) : nullptr;
    if (data && (data->flags & GM_SK_FLAG_SEALED_VARIANT) && data->variant && data->variant != SKILL_NONE)
        return data->variant;
    return skill;
}

bool TemplatesSkillDataFromAgent(uint32_t agent, AcctTemplateSkill* data) {
    const TemplatesWorld& w = TemplatesWorldGet();
    memset(data, 0, sizeof(*data));
    data->profPrimary = w.primaryProfession(agent);
    data->profSecondary = w.secondaryProfession(agent);
    bool fits = true;
    unsigned cursor = 0;
    uint32_t attrib = 0, raised = 0;
    while (w.attribute(agent, &cursor, &attrib, &raised)) {
        if (!raised)
            continue;
        // Reached only by a raised attribute that finds the record full; attributes without raised
        // levels take no place.
        if (data->attribCount == ACCOUNT_TEMPLATE_ATTRIBS) {
            fits = false;
            break;
        }
        data->attrib[data->attribCount] = attrib;
        data->attribValue[data->attribCount] = raised;
        ++data->attribCount;
    }
    if (!fits)
        LogWriteOnce(LOG_ERROR, __FILE__, __LINE__, "Templates: agent %u has more raised attributes than a template holds", agent);
    // The test comes before the decrement, so the unsigned counter runs from the last slot down to
    // 0 without wrapping below it.
    for (uint32_t slot = ACCOUNT_TEMPLATE_SKILLS; slot-- > 0;)
        data->skill[slot] = TemplatesNormalizeSkill(w.hotkeySkill(agent, slot));
    // Has to follow the attributes and skills, since these decide whether the secondary profession
    // is needed.
    AccountCliTemplateSkillFixSecondary(data);
    return fits;
}

bool TemplatesEquipDataFromSpec(const ItemEquipSpec& spec, AcctTemplateEquip* data) {
    memset(data, 0, sizeof(*data));
    AcctTemplateEquip all{};
    // Takes the full count although the copy below stops at the template's capacity. With 9
    // entries, 7 are copied but the count stays 9, so the check sees the excess and refuses the
    // record.
    all.itemCount = spec.count;
    for (unsigned i = 0; i < spec.count && i < ACCOUNT_TEMPLATE_ITEMS; ++i) {
        const ItemEquipSpecEntry& e = spec.entries[i];
        all.item[i] = {e.equipSlot, e.pvpItem, e.unlockCount, {e.unlocks[0], e.unlocks[1], e.unlocks[2]}, e.dyeColor};
    }
    if (!TemplatesEquipDataIsValid(all, "the server's equipment record"))
        return false;
    for (unsigned i = 0; i < all.itemCount; ++i)
        if (all.item[i].slot < EQUIP_SLOTS_SHOWN)
            data->item[data->itemCount++] = all.item[i];
    return true;
}

bool TemplatesParseCode(unsigned type, const char16_t text[], AcctTemplateSkill* skill, AcctTemplateEquip* equip) {
    unsigned error = 0;
    // Both records are cleared whatever the type, so the one not asked for is left empty.
    memset(skill, 0, sizeof(*skill));
    memset(equip, 0, sizeof(*equip));
    if (type == ACCOUNT_TEMPLATE_TYPE_SKILL)
        return AccountCliTemplateSkillDecode(text, skill, &error);
    if (type == ACCOUNT_TEMPLATE_TYPE_EQUIP)
        return AccountCliTemplateEquipDecode(text, equip, &error);
    return false;
}

TemplatesCodeButtons TemplatesCodeButtonsFor(unsigned type, bool valid, bool fits, bool membershipLocked,
                                             bool nameEmpty) {
    TemplatesCodeButtons b{};
    b.apply = valid && fits && !(type == ACCOUNT_TEMPLATE_TYPE_SKILL && membershipLocked);
    b.save = valid;
    b.chat = valid && !nameEmpty;
    return b;
}

std::u16string TemplatesLinkText(const std::u16string& name, const std::u16string& code) {
    return u"[" + name.substr(0, LINK_NAME_CHARS) + u";" + code + u"]";
}
