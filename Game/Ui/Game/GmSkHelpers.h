// Skill texts and rules that every skill display shares: the type line, the
// description with its rank-dependent numbers, the attribute or title line,
// activation times in quarters of a second, the rank at which an agent uses
// a skill, whether a skill may be used in the current map, and the target a
// skill bar hotkey is used on.
//
// Users: the skill bar and its slots, skill images, lists, cards and
// tooltips, the deck builder and the game view's skill keys.
//
// What they read goes through a table (GmSkWorld) that defaults to the
// constant tables, the character and mission clients and the preferences,
// so tests can put their own records and agents in its place. The agent
// view's selection is reached through the same table; its entries are null
// until a program installs them (null: there are no agent views, so there
// is no target). Texts are pooled coded strings (consume them before the
// next call of the same kind). Game thread only.
#pragma once

#include "Engine/Text/Text.h"
#include "Game/Const/ConstMission.h"
#include "Game/Const/ConstSkill.h"

#include <cstdint>

// Text ids of the skill texts.
enum : uint32_t {
    GM_SK_TEXT_NONE = 1,           // no type line; also the empty text
    GM_SK_TEXT_UNDESCRIBABLE = 3,  // a type without a type line text
    GM_SK_TEXT_NUMBER = 4,         // numeric 1
    GM_SK_TEXT_LITERAL = 8,        // literal 1
    GM_SK_TEXT_RANGE = 859,        // numeric 1 to numeric 2
    GM_SK_TEXT_WITH_TYPE = 876,    // coded 1 type line, 2 body, 3 attribute line
    GM_SK_TEXT_WITHOUT_TYPE = 877, // coded 1 body, 2 attribute line
    GM_SK_TEXT_ATTRIBUTE = 878,    // coded 1 the attribute's name
    GM_SK_TEXT_TITLE = 97702,      // coded 1 the title's name
};

constexpr unsigned GM_SK_RANK_MAX = 15;
constexpr unsigned GM_SK_RANK_ATTRIBUTE_MAX = 12;  // the highest rank shown for attribute skills
constexpr uint32_t GM_SK_PREF_CONCISE = 50;        // flag: concise descriptions
constexpr uint32_t GM_SK_PREF_SEALED_SEED = 34;    // value: the sealed-deck seed
constexpr uint32_t GM_SK_TITLE_NONE = 48;
constexpr uint32_t GM_SK_TYPE_ATTACK = 14;
constexpr uint32_t GM_SK_TYPE_GLOBAL = 22;
constexpr uint32_t GM_SK_MAP_FLAG_RESTRICTED = 0x40000;  // bans skills with the two flags below
constexpr uint32_t GM_SK_FLAG_RESTRICTED_A = 0x80000;
constexpr uint32_t GM_SK_FLAG_RESTRICTED_B = 0x2000000;
constexpr uint32_t GM_SK_FLAG_SEALED_VARIANT = 0x400000;
constexpr uint32_t GM_SK_FLAG_ALT_TEXT = 0x800000;

// A title of the player as the skill rank reads it.
struct GmSkTitleRecord {
    uint32_t currentTier;  // index of the title's current tier record
    uint32_t tierDivisor;
};
struct GmSkTitleTier {
    uint8_t flags;  // bit 0: the tier does not count for skills
    uint32_t value;
};

struct GmSkWorld {
    const ConstSkillData* (*skillData)(uint32_t skill);  // null for an unknown id
    const ConstMissionData* (*missionData)(uint32_t map);
    uint32_t (*currentMission)();  // MAP_ID_NONE outside a map
    bool (*prefFlag)(uint32_t pref);
    uint32_t (*prefValue)(uint32_t pref);
    uint32_t (*allowedMask)();
    uint32_t (*allowedMaskB)();
    bool (*useMaskB)();
    uint32_t (*controlledAgent)();
    uint32_t (*primaryProfession)(uint32_t agent);
    // The agent's current rank in an attribute (may be negative); false
    // when the agent does not have it.
    bool (*attributeRank)(uint32_t agent, uint32_t attribute, int32_t* rank);
    bool (*isHero)(uint32_t agent);
    // The next title the player has from *cursor (start 0); false at the end.
    bool (*titleEnumNext)(uint32_t* cursor, uint32_t* title);
    bool (*titleGet)(uint32_t title, GmSkTitleRecord* out);
    bool (*titleTierGet)(uint32_t tier, GmSkTitleTier* out);
    TextCodedString (*titleName)(uint32_t title);
    void (*hotkeySkill)(uint32_t agent, uint32_t hotkey, uint32_t* skill, uint32_t* copy);
    bool (*canTarget)(uint32_t targetKind, uint32_t agent);
    uint32_t (*useHotkey)(uint32_t agent, uint32_t hotkey, uint32_t target, bool call);
    bool (*callKeyDown)();
    // The agent view's selection; null entries mean no agent views.
    bool (*avValidate)(uint32_t agent);
    uint32_t (*avGetAutoTarget)();
    bool (*avIsAutoTargetFresh)();
    uint32_t (*avGetManualTarget)();
    void (*avSetTarget)(uint32_t agent);
    // What the skill image's requirement marks read of the target and the
    // agent; null entries read as 0 (no views, no weapon, no observer).
    uint32_t (*avGetAllegiance)(uint32_t agent);
    uint32_t (*avGetCharState)(uint32_t agent);
    uint32_t (*avGetCharFlags)(uint32_t agent);
    bool (*isObserver)();
    uint32_t (*weaponItemType)(uint32_t agent);  // item type in equipment slot 0, 0 none
    // What the portraits' labels and status dots read of a character's
    // view; null entries read as no view (not a character, level 0, no
    // professions).
    uint32_t (*avGetKind)(uint32_t agent);  // 219 character, 512 gadget, 1024 item
    uint32_t (*avGetCharLevel)(uint32_t agent);
    void (*avGetProfessions)(uint32_t agent, uint32_t* primary, uint32_t* secondary);
};
// The table in use; null restores the defaults.
const GmSkWorld& GmSkWorldGet();
void GmSkWorldSet(const GmSkWorld* world);
const GmSkWorld& GmSkWorldDefault();

// Texts. Skill ids the table does not know give the undescribable type
// line and an empty description.
TextCodedString GmSkGetDescription(uint32_t skill, unsigned lowRank, unsigned highRank, bool concise);
TextCodedString GmSkGetDescriptionFull(uint32_t skill);
TextCodedString GmSkGetDescriptionAtRank(uint32_t skill, unsigned rank);
// Empties the buffer and writes the value range between two ranks.
TextCodedString GmSkFormatScaledValue(TextBuffer* buffer, uint32_t value0, uint32_t value15, unsigned lowRank,
                                      unsigned highRank);
uint32_t GmSkGetTypeTextId(uint32_t skill, bool plain);
TextCodedString GmSkGetTypeText(uint32_t skill);
TextCodedString GmSkGetAttributeName(uint32_t skill);
float GmSkGetActivationTime(uint32_t skill);
// Whole seconds and a quarter character; any positive time shows at
// least a quarter.
TextCodedString GmSkFormatQuarters(float seconds);

// Rules.
unsigned GmSkGetRank(uint32_t skill, uint32_t agent);
bool GmSkIsAllowed(uint32_t skill);
// 0 when the hotkey is empty (nothing is sent), else the character
// client's answer to the use request.
uint32_t GmSkUseHotkey(uint32_t agent, uint32_t hotkey);
