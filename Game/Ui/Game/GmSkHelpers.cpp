// Skill descriptions, quarters, ranks, map rules and hotkey targets over
// the skill world table.
#include "Game/Ui/Game/GmSkHelpers.h"

#include "Base/Rtl/Assert.h"
#include "Base/Rtl/Log.h"
#include "Base/Rtl/Math.h"
#include "Game/Char/CharAgent.h"
#include "Game/Char/CharHero.h"
#include "Game/Char/CharMod.h"
#include "Game/Char/CharSheet.h"
#include "Game/Const/ConstAccount.h"
#include "Game/Const/ConstSealedDeck.h"
#include "Game/Mission/MissionCli.h"
#include "Game/Pref/Pref.h"

#include <cmath>

namespace {

using P = TextParam;

constexpr uint32_t MAP_KIND_ELITE_LEVEL = 1;  // maps of this type allow elites only at level 20
constexpr uint32_t ELITE_LEVEL = 20;
constexpr uint32_t ALL_SKILLS_FIRST = 721;
constexpr uint32_t ALL_SKILLS_LAST = 725;

const char16_t FRACTION_WCHAR_LUT[4][2] = {{0}, {u'\u00BC', 0}, {u'\u00BD', 0}, {u'\u00BE', 0}};

const ConstSkillData* DefaultSkillData(uint32_t skill) {
    return skill < SKILLS ? ConstSkillGetData(skill) : nullptr;
}
const ConstMissionData* DefaultMissionData(uint32_t map) {
    return map < MISSIONS ? ConstMissionGetClientData(map) : nullptr;
}
uint32_t DefaultCurrentMission() {
    return MissionCliGetMission();
}
bool DefaultPrefFlag(uint32_t pref) {
    return PrefIsInitialized() && PrefGetFlag(pref) != 0;
}
uint32_t DefaultPrefValue(uint32_t pref) {
    return PrefIsInitialized() ? PrefGetValue(pref) : 0;
}
// The account's campaign mask, from its rights (the mission client's).
uint32_t DefaultAllowedMask() {
    return MissionCliGetAllowedMask();
}
// The second mask, of a character made for competition or a test game,
// stays open: how the effective rights name campaigns is not known, and
// reading them as the owned ones closed the competitive item window's
// base items to a competitive character.
uint32_t DefaultAllowedMaskB() {
    return 0xFFFFFFFFu;
}
bool DefaultUseMaskB() {
    return MissionCliTestGameFlag() || CharCliPlayerHasFlag11();
}
uint32_t DefaultControlled() {
    return CharCliAgentGetControlled();
}
bool DefaultAttributeRank(uint32_t agent, uint32_t attribute, int32_t* rank) {
    const CharAttribEntry* entry = CharCliAttribGetEntry(agent, attribute);
    if (!entry)
        return false;
    *rank = entry->total;
    return true;
}
bool DefaultIsHero(uint32_t agent) {
    return CharCliHeroFindByAgent(agent) != nullptr;
}
bool DefaultTitleEnumNext(uint32_t* cursor, uint32_t* title) {
    const uint32_t index = CharCliTitleEnum(cursor);
    if (index == 0xffffffffu)
        return false;
    *title = index;
    return true;
}
// The character client keeps no tier records of titles yet: a title skill
// is used at rank 0.
bool DefaultTitleGet(uint32_t, GmSkTitleRecord*) {
    return false;
}
bool DefaultTitleTierGet(uint32_t, GmSkTitleTier*) {
    return false;
}
TextCodedString DefaultTitleName(uint32_t title) {
    const ConstTitleData* data = ConstTitleGetClientData(title);
    return TextEncodeId(data ? data->textId : GM_SK_TEXT_NONE);
}
// Without the character client's target rules, a skill that takes a target
// takes any agent.
bool DefaultCanTarget(uint32_t targetKind, uint32_t agent) {
    return targetKind != 0 && agent != 0;
}
uint32_t DefaultUseHotkey(uint32_t agent, uint32_t hotkey, uint32_t target, bool call) {
    return CharCliUseSkill(agent, hotkey, target, call ? 1 : 0);
}
bool DefaultCallKeyDown() {
    return false;
}
bool DefaultIsObserver() {
    return MissionCliIsObserver() != 0;
}

const GmSkWorld s_default = {
    DefaultSkillData,   DefaultMissionData, DefaultCurrentMission, DefaultPrefFlag,       DefaultPrefValue,
    DefaultAllowedMask, DefaultAllowedMaskB, DefaultUseMaskB,      DefaultControlled,     CharCliAgentGetPrimaryProfession,
    DefaultAttributeRank, DefaultIsHero,    DefaultTitleEnumNext,  DefaultTitleGet,       DefaultTitleTierGet,
    DefaultTitleName,   CharCliSkillGetHotkey, DefaultCanTarget,   DefaultUseHotkey,      DefaultCallKeyDown,
    nullptr,            nullptr,            nullptr,               nullptr,               nullptr,
    nullptr,            nullptr,            nullptr,               DefaultIsObserver,     nullptr,
    nullptr,            nullptr,            nullptr,
};
const GmSkWorld* s_world = &s_default;

const ConstSkillData* SkillData(uint32_t skill) {
    return GmSkWorldGet().skillData(skill);
}

TextCodedString AttributeLine(const ConstSkillData& data) {
    if (data.title != GM_SK_TITLE_NONE)
        return TextEncode(GM_SK_TEXT_TITLE, {P::Coded(TEXT_PARAM_CODED1, GmSkWorldGet().titleName(data.title))});
    if (data.attribute == ATTRIB_NONE || data.type == 8)
        return TextEncodeId(GM_SK_TEXT_NONE);
    return TextEncode(GM_SK_TEXT_ATTRIBUTE,
                      {P::Coded(TEXT_PARAM_CODED1, TextEncodeId(ConstAttribGetTextId(data.attribute)))});
}

unsigned TopRank(const ConstSkillData& data) {
    return data.title != GM_SK_TITLE_NONE ? GM_SK_RANK_MAX : GM_SK_RANK_ATTRIBUTE_MAX;
}

bool AgentValid(uint32_t agent) {
    const GmSkWorld& w = GmSkWorldGet();
    return agent && w.avValidate && w.avValidate(agent);
}

}  // namespace

const GmSkWorld& GmSkWorldGet() {
    return *s_world;
}

void GmSkWorldSet(const GmSkWorld* world) {
    s_world = world ? world : &s_default;
}

const GmSkWorld& GmSkWorldDefault() {
    return s_default;
}

TextCodedString GmSkFormatScaledValue(TextBuffer* buffer, uint32_t value0, uint32_t value15, unsigned lowRank,
                                      unsigned highRank) {
    buffer->words.Clear();
    buffer->words.Reserve(64);
    const uint32_t p = ConstSkillScaleValue(lowRank, value0, value15);
    const uint32_t q = ConstSkillScaleValue(highRank, value0, value15);
    const bool varies = value0 != value15;
    TextCodedString result = nullptr;
    if (varies)
        result = TextAppendTo(buffer, GM_SK_TEXT_LITERAL, {P::Str(TEXT_PARAM_LITERAL1, u"<c=#8fff8f>")});
    if (p == q)
        result = TextAppendTo(buffer, GM_SK_TEXT_NUMBER, {P::Num(TEXT_PARAM_NUM1, q)});
    else
        result = TextAppendTo(buffer, GM_SK_TEXT_RANGE, {P::Num(TEXT_PARAM_NUM1, p), P::Num(TEXT_PARAM_NUM1 + 1, q)});
    if (varies)
        result = TextAppendTo(buffer, GM_SK_TEXT_LITERAL, {P::Str(TEXT_PARAM_LITERAL1, u"</c>")});
    return result;
}

TextCodedString GmSkGetDescription(uint32_t skillId, unsigned lowRank, unsigned highRank, bool concise) {
    ASSERT(skillId);
    const ConstSkillData* data = SkillData(skillId);
    if (!data)
        return TextEncodeId(GM_SK_TEXT_NONE);
    TextBuffer values[3];
    const TextCodedString v1 = GmSkFormatScaledValue(&values[0], data->scale1[0], data->scale1[1], lowRank, highRank);
    const TextCodedString v2 = GmSkFormatScaledValue(&values[1], data->scale2[0], data->scale2[1], lowRank, highRank);
    const TextCodedString v3 = GmSkFormatScaledValue(&values[2], data->scale3[0], data->scale3[1], lowRank, highRank);
    const TextCodedString attribute = AttributeLine(*data);
    const TextCodedString body =
        TextEncode(concise ? data->descTextId : data->desc2TextId,
                   {P::Coded(TEXT_PARAM_CODED1, v1), P::Coded(TEXT_PARAM_CODED1 + 1, v2),
                    P::Coded(TEXT_PARAM_CODED1 + 2, v3)});
    const uint32_t type = GmSkGetTypeTextId(skillId, false);
    if (type == GM_SK_TEXT_NONE)
        return TextEncode(GM_SK_TEXT_WITHOUT_TYPE,
                          {P::Coded(TEXT_PARAM_CODED1, body), P::Coded(TEXT_PARAM_CODED1 + 1, attribute)});
    return TextEncode(GM_SK_TEXT_WITH_TYPE, {P::Coded(TEXT_PARAM_CODED1, TextEncodeId(type)),
                                             P::Coded(TEXT_PARAM_CODED1 + 1, body),
                                             P::Coded(TEXT_PARAM_CODED1 + 2, attribute)});
}

TextCodedString GmSkGetDescriptionFull(uint32_t skill) {
    const ConstSkillData* data = SkillData(skill);
    const unsigned top = data ? TopRank(*data) : GM_SK_RANK_ATTRIBUTE_MAX;
    return GmSkGetDescription(skill, 0, top, GmSkWorldGet().prefFlag(GM_SK_PREF_CONCISE));
}

TextCodedString GmSkGetDescriptionAtRank(uint32_t skill, unsigned rank) {
    return GmSkGetDescription(skill, rank, rank, GmSkWorldGet().prefFlag(GM_SK_PREF_CONCISE));
}

TextCodedString GmSkGetAttributeName(uint32_t skill) {
    const ConstSkillData* data = SkillData(skill);
    if (!data || data->attribute == ATTRIB_NONE)
        return TextEncodeId(GM_SK_TEXT_NONE);
    return TextEncodeId(ConstAttribGetTextId(data->attribute));
}

float GmSkGetActivationTime(uint32_t skill) {
    const ConstSkillData* data = SkillData(skill);
    return data ? data->activation : 0.0f;
}

TextCodedString GmSkFormatQuarters(float value) {
    ASSERT(value >= 0);
    if (!(value > 0))
        return TextEncodeId(GM_SK_TEXT_NONE);
    // Times come from the tables and the server: keep the count in range.
    const double quarters = std::fmin(double(value) * 4.0, 4.0e9);
    uint32_t c = uint32_t(std::floor(quarters + 0.5));
    if (c < 1)
        c = 1;
    const P fraction = P::Str(TEXT_PARAM_LITERAL1, FRACTION_WCHAR_LUT[c % 4]);
    if (c < 4)
        return TextEncode(GM_SK_TEXT_LITERAL, {fraction});  // the quarter alone
    const TextCodedString whole = TextEncode(GM_SK_TEXT_NUMBER, {P::Num(TEXT_PARAM_NUM1, c / 4)});
    return c % 4 ? TextConcat(whole, GM_SK_TEXT_LITERAL, {fraction}) : whole;
}

unsigned GmSkGetRank(uint32_t skillId, uint32_t agentId) {
    ASSERT(skillId);
    ASSERT(agentId);
    const GmSkWorld& w = GmSkWorldGet();
    const ConstSkillData* data = w.skillData(skillId);
    if (!data)
        return 0;
    if (data->title == GM_SK_TITLE_NONE) {
        if (data->attribute == ATTRIB_NONE)
            return 0;
        int32_t rank = 0;
        if (!w.attributeRank(agentId, data->attribute, &rank) || rank < 0)
            return 0;
        return unsigned(rank);
    }
    // Titles are the player's: a hero, or an agent that is neither (a hero
    // that just left the party, whose list or card is still shown), has no
    // rank in one.
    if (w.isHero(agentId) || w.controlledAgent() != agentId)
        return 0;
    uint32_t cursor = 0;
    uint32_t title = 0;
    bool found = false;
    while (w.titleEnumNext(&cursor, &title)) {
        if (title == data->title) {
            found = true;
            break;
        }
    }
    GmSkTitleRecord record;
    GmSkTitleTier tier;
    if (!found || !w.titleGet(title, &record) || !w.titleTierGet(record.currentTier, &tier) || (tier.flags & 1))
        return 0;
    // The tier record and its divisor come from the server: a divisor of 0
    // gives rank 0, and the product is taken in 64 bits.
    if (record.tierDivisor == 0)
        return 0;
    const uint64_t rank = uint64_t(tier.value) * 30 / record.tierDivisor;
    return rank > GM_SK_RANK_MAX ? GM_SK_RANK_MAX : unsigned(rank);
}

bool GmSkIsAllowed(uint32_t skill) {
    if (!skill)
        return true;
    const GmSkWorld& w = GmSkWorldGet();
    const ConstSkillData* data = w.skillData(skill);
    if (!data)
        return false;
    const uint32_t mission = w.currentMission();
    if (const ConstMissionData* map = mission < MISSIONS ? w.missionData(mission) : nullptr) {
        if ((map->flags & GM_SK_MAP_FLAG_RESTRICTED) &&
            (data->flags & (GM_SK_FLAG_RESTRICTED_A | GM_SK_FLAG_RESTRICTED_B)))
            return false;
        if (map->type == MAP_KIND_ELITE_LEVEL && map->levelMax != ELITE_LEVEL && (data->flags & SKILLFLAG_ELITE))
            return false;
    }
    if (mission >= ALL_SKILLS_FIRST && mission <= ALL_SKILLS_LAST)
        return true;
    if (ConstMissionIsSealedDeckMap(mission)) {
        uint32_t id = skill;
        if (data->variant != SKILL_NONE && data->variant != 0 && (data->flags & GM_SK_FLAG_SEALED_VARIANT))
            id = data->variant;
        const uint32_t seed = w.prefValue(GM_SK_PREF_SEALED_SEED);
        if (seed) {
            const bool elite = data->flags & SKILLFLAG_ELITE;
            if (elite && data->profession != w.primaryProfession(w.controlledAgent()))
                return false;
            return ConstSealedDeckHasSkill(id, seed, data->profession, elite) ||
                   ConstSealedDeckHasSkill(id, seed, 0, elite);
        }
    }
    if (data->campaign == 0)
        return true;
    const uint32_t mask = w.useMaskB() ? w.allowedMaskB() : w.allowedMask();
    return (mask >> (data->campaign % 32)) & 1;
}

uint32_t GmSkUseHotkey(uint32_t agentId, uint32_t hotkeyIndex) {
    ASSERT(hotkeyIndex < CHAR_SKILL_HOTKEYS_COUNT);
    const GmSkWorld& w = GmSkWorldGet();
    ASSERT(w.controlledAgent() == agentId);
    uint32_t skill = 0;
    uint32_t copy = 0;
    w.hotkeySkill(agentId, hotkeyIndex, &skill, &copy);
    if (!skill)
        return 0;
    const bool call = w.callKeyDown();
    const ConstSkillData* data = w.skillData(skill);
    if (!data || data->target == 0)
        return w.useHotkey(agentId, hotkeyIndex, 0, call);

    const uint32_t manual = w.avGetManualTarget && AgentValid(w.avGetManualTarget()) ? w.avGetManualTarget() : 0;
    const uint32_t automatic = w.avGetAutoTarget && AgentValid(w.avGetAutoTarget()) ? w.avGetAutoTarget() : 0;
    const bool autoFirst = automatic && w.avIsAutoTargetFresh && w.avIsAutoTargetFresh();
    const uint32_t first = autoFirst ? automatic : manual;
    const uint32_t second = autoFirst ? manual : automatic;

    uint32_t target = manual;
    if (first && w.canTarget(data->target, first)) {
        target = first;
    } else if (w.canTarget(data->target, agentId)) {
        target = agentId;
    } else if (second && w.canTarget(data->target, second)) {
        target = second;
        if (w.avSetTarget)
            w.avSetTarget(second);
    }
    return w.useHotkey(agentId, hotkeyIndex, target, call);
}
