// Template checks, apply steps and refusal texts.
#include "Game/Ui/Game/Templates/TemplatesHelpers.h"

#include "Base/Rtl/Log.h"
#include "Game/Account/AcctCliTemplate.h"
#include "Game/Char/CharAgent.h"
#include "Game/Comm/CommCli.h"
#include "Game/Char/CharMapKind.h"
#include "Game/Char/CharMod.h"
#include "Game/Char/CharReq.h"
#include "Game/Const/ConstChar.h"
#include "Game/Const/ConstItem.h"
#include "Game/Const/ConstMission.h"
#include "Game/Const/ConstSkill.h"
#include "Game/Item/ItemBag.h"
#include "Game/Item/ItemCli.h"
#include "Game/Item/ItemReq.h"
#include "Game/Mission/MissionCli.h"
#include "Game/Party/PartyCli.h"
#include "Game/Ui/Game/GmItemHelpers.h"
#include "Game/Ui/Game/GmSkHelpers.h"

namespace {

using P = TextParam;

// Goes out as the last argument of each competitive item request; the apply step does not vary it.
constexpr uint32_t PVP_ITEM_REQUEST_VALUE = 255;

bool DefaultIsObserver() {
    return MissionCliIsObserver() != 0;
}
bool DefaultPlayerFlag11() {
    return CharCliPlayerHasFlag11() != 0;
}
// The campaign masks are the skill rules' (one source for every window).
uint32_t DefaultAllowedMask() {
    return GmSkWorldGet().allowedMask();
}
uint32_t DefaultAllowedMaskB() {
    return GmSkWorldGet().allowedMaskB();
}
// The client also reports a value through its third argument. No rule here needs it, so it is
// dropped.
uint32_t DefaultEquipped(uint32_t inventory, uint32_t slot) {
    uint32_t active = 0;
    return ItemCliGetEquipped(inventory, slot, &active);
}
// An item without a data record reads as flags 0. That lacks TEMPLATES_ITEM_REPLACEABLE, so the
// apply step leaves such an item in its slot.
uint32_t DefaultItemFlags(uint32_t item) {
    const ItemData* data = ItemCliGetData(item);
    return data ? data->flags : 0;
}
void DefaultSendAttributes(uint32_t agent, uint32_t count, const uint32_t ids[], const uint32_t values[]) {
    CharCliAttribRequestSet(agent, count, ids, values);
}
void DefaultSendSkillBar(uint32_t agent, uint32_t count, const uint32_t skills[]) {
    CharCliSkillBarSetBar(agent, count, skills);
}
void DefaultSendPvpItem(uint32_t inventory, uint32_t pvpItem, unsigned upgradeCount, const uint32_t upgrades[],
                        uint32_t dye, uint32_t slot, uint32_t value) {
    ItemCliRequestPvpItem(inventory, pvpItem, upgradeCount, upgrades, dye, slot, value);
}

// The required profession is the competitive item's fifth word.
uint32_t DefaultPvpItemProfession(uint32_t pvpItem) {
    // The range is tested before the lookup, so an index from a template never reaches the table
    // unchecked. An index out of range, or one without a record, needs no profession.
    const ConstItemPvpItem* record = pvpItem < ITEM_PVP_ITEM_COUNT ? ConstItemPvpGetItem(pvpItem) : nullptr;
    return record ? record->value[1] : TEMPLATES_PROFESSION_NONE;
}
uint32_t DefaultPvpUnlockProfession(uint32_t unlock) {
    const ConstItemPvpUnlock* record = unlock < ITEM_PVP_UNLOCK_COUNT ? ConstItemPvpGetUnlock(unlock) : nullptr;
    return record ? record->profession : TEMPLATES_PROFESSION_NONE;
}

// One attribute per call, with the position kept in the caller's cursor. At the end both outputs
// keep their old values, so they may be read only after true. A base value of -2 is reported as 0
// instead of wrapping to 4294967294.
bool DefaultAttribute(uint32_t agent, unsigned* cursor, uint32_t* attrib, uint32_t* raised) {
    const CharAttribEntry* entry = CharCliAttribEnum(agent, cursor);
    if (!entry)
        return false;
    *attrib = entry->attrib;
    *raised = entry->baseValue > 0 ? uint32_t(entry->baseValue) : 0;
    return true;
}
uint32_t DefaultHotkeySkill(uint32_t agent, uint32_t slot) {
    // Both start at 0, so a slot the client writes nothing for reads as empty.
    uint32_t skill = 0, copy = 0;
    CharCliSkillGetHotkey(agent, slot, &skill, &copy);
    return skill;
}

bool DefaultMembershipLocked() {
    return PartyCliIsMembershipLocked();
}
void DefaultRequestEquipSpec(uint32_t inventory) {
    ItemCliRequestEquipSpec(inventory);
}

// The entries are matched to the members of TemplatesWorld by position alone. Neighbours such as
// the three profession calls or the two masks share a signature, so a swapped pair would still
// compile and give wrong answers.
const TemplatesWorld s_default = {
    DefaultIsObserver,
    MissionCliGetMap,
    CharCliAgentGetControlled,
    CharCliAgentGetPrimaryProfession,
    CharCliAgentGetSecondaryProfessions,
    CharCliAgentGetSecondaryProfession,
    DefaultAttribute,
    DefaultHotkeySkill,
    DefaultPlayerFlag11,
    DefaultAllowedMask,
    DefaultAllowedMaskB,
    CharCliAgentGetName,
    GmItemGetAgentInventoryId,
    DefaultEquipped,
    DefaultItemFlags,
    ItemCliGetPvpItemIndex,
    DefaultPvpItemProfession,
    DefaultPvpUnlockProfession,
    CharCliSendSecondaryProfession,
    DefaultSendAttributes,
    DefaultSendSkillBar,
    DefaultSendPvpItem,
    CommCliShowMessage,
    DefaultMembershipLocked,
    DefaultRequestEquipSpec,
    ItemCliGetEquipSpec,
};
const TemplatesWorld* s_world = &s_default;

// An index outside the table gives the empty text. This covers TEMPLATES_PROFESSION_NONE, which
// equipment that needs no profession passes on to the refusal text.
TextCodedString ProfessionName(uint32_t profession) {
    return TextEncodeId(profession < CHAR_PROFESSIONS ? ConstCharGetProfessionTextId(profession)
                                                      : TEMPLATES_TEXT_NONE);
}

}  // namespace

const TemplatesWorld& TemplatesWorldGet() {
    return *s_world;
}

// Keeps the address, not a copy: the table must stay alive until another one, or null, is set.
void TemplatesWorldSet(const TemplatesWorld* world) {
    s_world = world ? world : &s_default;
}

const TemplatesWorld& TemplatesWorldDefault() {
    return s_default;
}

bool TemplatesSkillDataIsValid(const AcctTemplateSkill& data, const char source[]) {
    // The attribute count is part of this first test because the loop below indexes by it: a count
    // of 13 ends the check before any attribute is read.
    bool valid = data.profPrimary < CHAR_PROFESSIONS && data.profSecondary < CHAR_PROFESSIONS &&
                 data.attribCount <= ACCOUNT_TEMPLATE_ATTRIBS;
    for (unsigned i = 0; valid && i < data.attribCount; ++i)
        valid = data.attrib[i] < CHAR_ATTRIBS && data.attribValue[i] <= 12;
    // The bar has no count, so each slot is tested; 0 passes and stands for an empty slot.
    for (unsigned i = 0; valid && i < ACCOUNT_TEMPLATE_SKILLS; ++i)
        valid = data.skill[i] < SKILLS;
    if (!valid)
        LogWrite(LOG_ERROR, "Templates: skill data from %s out of range (professions %u/%u, %u attributes)", source,
                 data.profPrimary, data.profSecondary, data.attribCount);
    return valid;
}

bool TemplatesEquipDataIsValid(const AcctTemplateEquip& data, const char source[]) {
    // As with the skill record, the count is settled before it is used as a loop bound.
    bool valid = data.itemCount <= ACCOUNT_TEMPLATE_ITEMS;
    unsigned bad = 0;
    for (unsigned i = 0; valid && i < data.itemCount; ++i) {
        const AcctTemplateItem& item = data.item[i];
        // The upgrade count is tested in the same expression, so the inner loop does not start for
        // an entry that claims more upgrades than the record holds.
        valid = item.slot < TEMPLATES_EQUIP_SLOTS && item.pvpItem < ITEM_PVP_ITEM_COUNT &&
                item.upgradeCount <= ACCOUNT_TEMPLATE_UPGRADES;
        for (unsigned u = 0; valid && u < item.upgradeCount; ++u)
            valid = item.upgrade[u] < ITEM_PVP_UNLOCK_COUNT;
        // Set after the entry's tests, even failed ones, so on a refusal it names the offending
        // entry: if entry 2 fails, the loop stops with bad at 2. A bad item count leaves it at 0.
        bad = i;
    }
    if (!valid)
        LogWrite(LOG_ERROR, "Templates: equipment data from %s out of range (%u entries, entry %u)", source,
                 data.itemCount, bad);
    return valid;
}

bool TemplatesSkillsCanApply(uint32_t agent, const AcctTemplateSkill& data, uint32_t* flags) {
    const TemplatesWorld& w = TemplatesWorldGet();
    uint32_t f = 0;
    // A record out of range skips the rules below, which use its professions as table indexes and
    // shift counts. It is refused with flags 0.
    bool valid = TemplatesSkillDataIsValid(data, "a check");
    // Observing ends the check with the map bit alone; no profession or chapter is looked at.
    if (valid && w.isObserver()) {
        f = TEMPLATES_ERROR_MAP;
    } else if (valid) {
        // From here the reasons add up instead of stopping at the first one, so the wrong map and
        // another primary profession together give 0x11.
        if (w.mapKind() != MISSION_MAP_OUTPOST)
            f |= TEMPLATES_ERROR_MAP;
        if (w.primaryProfession(agent) != data.profPrimary)
            f |= TEMPLATES_ERROR_PROFESSION;
        // Heroes take any secondary profession: only the player's own
        // character is held to its campaigns and unlocked professions.
        if (AccountCliTemplateSkillUsesSecondary(data) && agent == w.controlledAgent()) {
            const uint32_t chapter = ConstCharGetProfessionChapter(data.profSecondary);
            // Shifting a 32-bit value by 32 or more is undefined, so such a chapter gets no bit
            // and counts as outside both masks. Chapter 2 gives bit 4.
            const uint32_t bit = chapter < 32 ? 1u << chapter : 0;
            const uint32_t mask = w.allowedMask();
            const uint32_t maskB = w.allowedMaskB();
            // Player flag 11 picks the one mask that decides. With the chapter in mask but not in
            // maskB, the player is refused when the flag is set and passes this test when it is
            // clear.
            const bool missing = w.playerFlag11() ? !(bit & maskB) : !(bit & mask);
            if (missing) {
                // Once the deciding mask refuses, the other is reported as well, so that the
                // refusal text can tell one mask from both. A chapter outside both gives 0x0C.
                if (!(bit & maskB))
                    f |= TEMPLATES_ERROR_CHAPTER_B;
                if (!(bit & mask))
                    f |= TEMPLATES_ERROR_CHAPTER;
            }
            // Independent of the chapter test, so both reasons can be set at once. The shift stays
            // in range because the validity check has bounded the secondary profession.
            if (!(w.secondaryProfessions(agent) & (1u << data.profSecondary)))
                f |= TEMPLATES_ERROR_SECONDARY;
        }
    }
    if (flags)
        *flags = f;
    return valid && !f;
}

bool TemplatesEquipmentCanApply(uint32_t agent, const AcctTemplateEquip& data, uint32_t* flags,
                                uint32_t* requiredProfession) {
    const TemplatesWorld& w = TemplatesWorldGet();
    // Cleared first so that each early return below leaves a defined value. requiredProfession is
    // written only at the end.
    if (flags)
        *flags = 0;
    if (!TemplatesEquipDataIsValid(data, "a check"))
        return false;
    if (w.isObserver()) {
        if (flags)
            *flags = TEMPLATES_ERROR_MAP;
        return false;
    }
    // The player's own character needs flag 11 for equipment, while other agents are let through.
    // This refusal sets no bit, so callers must go by the return value and not by the flags.
    if (agent == w.controlledAgent() && !w.playerFlag11())
        return false;
    uint32_t f = 0;
    uint32_t required = TEMPLATES_PROFESSION_NONE;
    if (w.mapKind() != MISSION_MAP_OUTPOST)
        f |= TEMPLATES_ERROR_MAP;
    const uint32_t primary = w.primaryProfession(agent);
    // Notes one profession requirement; 0 and values past the table mean none. The error bit
    // sticks once set, while required is overwritten by each later call, so it ends as the last
    // requirement seen and need not be the one that set the bit.
    auto need = [&](uint32_t profession) {
        if (profession == 0 || profession >= CHAR_PROFESSIONS)
            return;
        required = profession;
        if (profession != primary)
            f |= TEMPLATES_ERROR_PROFESSION;
    };
    for (unsigned i = 0; i < data.itemCount; ++i) {
        const AcctTemplateItem& item = data.item[i];
        // Weapons (slots 0 and 1) fit every profession.
        if (!GmItemEquipMaskTest(1u << item.slot))
            continue;
        // An entry that names an item is judged by that item alone; its upgrades count only when
        // the index is 0.
        if (item.pvpItem) {
            need(w.pvpItemProfession(item.pvpItem));
        } else {
            // Runs from the last upgrade down to the first, so the first one's profession is what
            // stays in required. For a primary of 1 and upgrades needing 1 and then 3, the 3 sets
            // the error bit and the 1 is left in required. A count of 0 skips the loop without
            // wrapping.
            for (unsigned u = item.upgradeCount; u-- > 0;)
                need(w.pvpUnlockProfession(item.upgrade[u]));
        }
    }
    if (flags)
        *flags = f;
    if (requiredProfession)
        *requiredProfession = required;
    return !f;
}

bool TemplatesSkillsApply(uint32_t agent, const AcctTemplateSkill& data) {
    const TemplatesWorld& w = TemplatesWorldGet();
    // The check is repeated here, so a caller need not have made it and a change of map or
    // profession since an earlier check is caught before the first request.
    if (!TemplatesSkillsCanApply(agent, data, nullptr)) {
        LogWrite(LOG_DEBUG, "Templates: the skill template does not fit agent %u; nothing sent", agent);
        return false;
    }
    // The order matters: the server checks the attributes against the
    // secondary profession, and the skills against both.
    if (AccountCliTemplateSkillUsesSecondary(data))
        w.sendSecondary(agent, data.profSecondary);
    // Only the first attribCount entries go out, and a count of 0 still makes a request. The skill
    // bar after it goes out whole, with its empty slots as 0.
    w.sendAttributes(agent, data.attribCount, data.attrib, data.attribValue);
    w.sendSkillBar(agent, ACCOUNT_TEMPLATE_SKILLS, data.skill);
    // True means that the requests were issued; no answer from the server is awaited.
    return true;
}

bool TemplatesEquipmentApply(uint32_t agent, const AcctTemplateEquip& data) {
    const TemplatesWorld& w = TemplatesWorldGet();
    if (!TemplatesEquipmentCanApply(agent, data, nullptr, nullptr)) {
        LogWrite(LOG_DEBUG, "Templates: the equipment template does not fit agent %u; nothing sent", agent);
        return false;
    }
    // The fitting check does not look at the inventory, so an agent can pass it and still have
    // none. Nothing can be addressed without one.
    const uint32_t inventory = w.inventoryOf(agent);
    if (!inventory) {
        LogWrite(LOG_ERROR, "Templates: agent %u has no inventory; nothing sent", agent);
        return false;
    }
    const bool controlled = agent == w.controlledAgent();
    for (unsigned i = 0; i < data.itemCount; ++i) {
        const AcctTemplateItem& entry = data.item[i];
        // 0 means an empty slot, which takes the entry without the flag test below.
        const uint32_t item = w.equipped(inventory, entry.slot);
        // Only empty slots and items made for templates are replaced.
        if (item && !(w.itemFlags(item) & TEMPLATES_ITEM_REPLACEABLE))
            continue;
        uint32_t index = entry.pvpItem;
        // For the player's own character an entry without an index means the item already worn:
        // its competitive index is sent with the entry's upgrades and dye. The slot has passed the
        // test above, so that item is a replaceable one.
        if (!index && item && controlled)
            index = w.pvpItemIndex(item);
        // Still 0 when the slot is empty or the worn item has no competitive index, and then the
        // player's entry is skipped. For any other agent the request goes out with index 0.
        if (!index && controlled)
            continue;
        w.sendPvpItem(inventory, index, entry.upgradeCount, entry.upgrade, entry.dyeColor, entry.slot,
                      PVP_ITEM_REQUEST_VALUE);
    }
    // True also when each entry was skipped, or when the template has none.
    return true;
}

bool TemplatesLoadTemplate(AcctCliTemplateStore* store, uint32_t templateId, uint32_t target) {
    const TemplatesWorld& w = TemplatesWorldGet();
    const unsigned type = AccountCliTemplateGetType(store, templateId);
    const char16_t* shown = AccountCliTemplateGetName(store, templateId);
    // A null name becomes an empty one. The copy lasts for the whole function, so the pointer that
    // report takes from it stays valid.
    const std::u16string name = shown ? shown : u"";
    const TextCodedString targetName = w.agentName(target);
    // Chat line for the outcomes that name the target, the template's type and its saved name.
    // Refusals with an explanation of their own go through TemplatesErrorText instead.
    auto report = [&](uint32_t textId) {
        w.showMessage(TEMPLATES_CHAT_CHANNEL_RESULTS,
                      TextEncode(textId, {P::Coded(TEXT_PARAM_CODED1, targetName ? targetName : TextEncodeId(TEMPLATES_TEXT_NONE)),
                                          P::Coded(TEXT_PARAM_CODED1 + 1, TemplatesTypeText(0, type)),
                                          P::Str(TEXT_PARAM_LITERAL1 + 2, name.c_str())}));
    };
    unsigned error = ACCOUNT_TEMPLATE_ERROR_NONE;
    AcctTemplateSkill skill{};
    AcctTemplateEquip equip{};
    // Only the record that matches the type is filled; the other stays zeroed. An unknown type
    // reads nothing and leaves error at NONE, so it ends in the general failure text below.
    const bool read = type == ACCOUNT_TEMPLATE_TYPE_SKILL   ? AccountCliTemplateGetSkill(store, templateId, &skill, &error)
                      : type == ACCOUNT_TEMPLATE_TYPE_EQUIP ? AccountCliTemplateGetEquip(store, templateId, &equip, &error)
                                                            : false;
    if (!read) {
        report(error == ACCOUNT_TEMPLATE_ERROR_INVALID_CODE ? TEMPLATES_TEXT_LOAD_INVALID
               : error == ACCOUNT_TEMPLATE_ERROR_FILE       ? TEMPLATES_TEXT_LOAD_FILE
                                                            : TEMPLATES_TEXT_LOAD_FAILED);
        return false;
    }
    // Both keep these values if the equipment check refuses before it reaches the entries.
    uint32_t flags = 0, required = TEMPLATES_PROFESSION_NONE;
    const bool fits = type == ACCOUNT_TEMPLATE_TYPE_SKILL ? TemplatesSkillsCanApply(target, skill, &flags)
                                                          : TemplatesEquipmentCanApply(target, equip, &flags, &required);
    if (!fits) {
        // A refusal for the map alone (0x01), or one without flags, has no explanation and falls
        // back to the general failure line.
        if (TemplatesErrorHasText(flags)) {
            // The first profession of the text is the skill template's own primary, or the one the
            // equipment needs. For equipment skill.profSecondary is 0, which does no harm because
            // the equipment check sets none of the bits that read it.
            const uint32_t primary = type == ACCOUNT_TEMPLATE_TYPE_SKILL ? skill.profPrimary : required;
            w.showMessage(TEMPLATES_CHAT_CHANNEL_RESULTS, TemplatesErrorText(target, flags, primary, skill.profSecondary));
        } else {
            report(TEMPLATES_TEXT_LOAD_FAILED);
        }
        LogWrite(LOG_DEBUG, "Templates: template %u no longer fits agent %u (flags %#x); nothing sent", templateId,
                 target, flags);
        return false;
    }
    if (type == ACCOUNT_TEMPLATE_TYPE_SKILL)
        TemplatesSkillsApply(target, skill);
    else
        TemplatesEquipmentApply(target, equip);
    report(TEMPLATES_TEXT_LOADED);
    return true;
}

bool TemplatesErrorHasText(uint32_t flags) {
    // The map bit is left out on purpose: 0x01 alone gives false, but 0x11 gives true because the
    // profession can be explained.
    return (flags & (TEMPLATES_ERROR_PROFESSION | TEMPLATES_ERROR_CHAPTER | TEMPLATES_ERROR_CHAPTER_B |
                     TEMPLATES_ERROR_SECONDARY)) != 0;
}

TextCodedString TemplatesErrorText(uint32_t agent, uint32_t flags, uint32_t primary, uint32_t secondary) {
    const TemplatesWorld& w = TemplatesWorldGet();
    // Another primary profession outranks the other reasons: with 0x12 only the primary is
    // explained. The text names the template's profession, then the agent's own, then the agent.
    if (flags & TEMPLATES_ERROR_PROFESSION) {
        const TextCodedString name = w.agentName(agent);
        return TextEncode(TEMPLATES_TEXT_PROFESSION,
                          {P::Coded(TEXT_PARAM_CODED1, ProfessionName(primary)),
                           P::Coded(TEXT_PARAM_CODED1 + 1, ProfessionName(w.primaryProfession(agent))),
                           P::Coded(TEXT_PARAM_CODED1 + 2, name ? name : TextEncodeId(TEMPLATES_TEXT_NONE))});
    }
    // The texts below all name the secondary profession, so 0 or a value past the table leaves
    // nothing to say.
    if (!TemplatesErrorHasText(flags) || secondary == 0 || secondary >= CHAR_PROFESSIONS)
        return TextEncodeId(TEMPLATES_TEXT_NONE);
    // The chapter comes before the unlock: 0x06 explains the chapter and does not mention that the
    // profession is locked.
    const uint32_t chapters = flags & (TEMPLATES_ERROR_CHAPTER | TEMPLATES_ERROR_CHAPTER_B);
    if (!chapters)
        return TextEncode(TEMPLATES_TEXT_SECONDARY_MISSING, {P::Coded(TEXT_PARAM_CODED1, ProfessionName(secondary))});
    // Both bits (0x0C) select the shared text, 0x04 alone the one for the first mask and 0x08
    // alone the one for the second.
    const uint32_t textId = chapters == (TEMPLATES_ERROR_CHAPTER | TEMPLATES_ERROR_CHAPTER_B) ? TEMPLATES_TEXT_CHAPTER_BOTH
                            : chapters == TEMPLATES_ERROR_CHAPTER                             ? TEMPLATES_TEXT_CHAPTER
                                                                                              : TEMPLATES_TEXT_CHAPTER_B;
    const uint32_t chapterText = ConstChapterGetTextId(ConstCharGetProfessionChapter(secondary));
    return TextEncode(textId, {P::Coded(TEXT_PARAM_CODED1, ProfessionName(secondary)),
                               P::Coded(TEXT_PARAM_CODED1 + 1, TextEncodeId(chapterText))});
}

TextCodedString TemplatesTypeText(unsigned store, unsigned type) {
    (void)store;  // one store: the player's disk
    // Any type other than skill reads as equipment, so an unknown type still gets a name.
    return TextEncodeId(type == ACCOUNT_TEMPLATE_TYPE_SKILL ? TEMPLATES_TEXT_TYPE_SKILL : TEMPLATES_TEXT_TYPE_EQUIP);
}

TextCodedString TemplatesWarningText(TextCodedString text) {
    // The tags go in as literal parameters and the text is appended still coded, between them, so
    // it is decoded only with the whole. The closing tag must come last for the colour to end with
    // the text.
    TextCodedString result =
        TextEncode(TEMPLATES_TEXT_LITERAL, {P::Str(TEXT_PARAM_LITERAL1, u"<c=@Warning>")});
    result = TextConcatCoded(result, text);
    return TextConcat(result, TEMPLATES_TEXT_LITERAL, {P::Str(TEXT_PARAM_LITERAL1, u"</c>")});
}
