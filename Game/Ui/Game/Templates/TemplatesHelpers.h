// The rules every template window shares: whether a skill or equipment
// template can be applied to a character and why not, the texts that say
// so, and the requests that apply a template (secondary profession,
// attributes and skill bar; competitive items slot by slot).
//
// Users: the template summary, the storage menu, the template list's
// tooltip, the code dialog and the save and load dialogs.
//
// What they read and send goes through a table (TemplatesWorld) that
// defaults to the mission, character and item clients, so tests put a
// recording one in its place. Template data may come from a pasted code, a
// chat link, a file or the server: nothing here trusts its counts or ranges
// (a record out of range is refused with a log line, never asserted). Game
// thread only.
#pragma once

#include "Engine/Text/Text.h"
#include "Game/Account/AcctTemplate.h"
#include "Game/Item/ItemBag.h"

#include <cstdint>

// Why a template cannot be applied (bits of the checks' out flags).
enum : uint32_t {
    TEMPLATES_ERROR_MAP = 0x01,             // observing, or not in an outpost
    TEMPLATES_ERROR_SECONDARY = 0x02,       // the target lacks the secondary profession
    TEMPLATES_ERROR_CHAPTER = 0x04,         // its chapter is outside the allowed mask
    TEMPLATES_ERROR_CHAPTER_B = 0x08,       // its chapter is outside the second allowed mask
    TEMPLATES_ERROR_PROFESSION = 0x10,      // another primary profession
};

constexpr uint32_t TEMPLATES_PROFESSION_NONE = 11;  // "no profession needed"
constexpr uint32_t TEMPLATES_ITEM_REPLACEABLE = 0x10000000;  // item data flag: a template may replace it
constexpr uint32_t TEMPLATES_EQUIP_SLOTS = 9;
constexpr uint32_t TEMPLATES_CHAT_CHANNEL_RESULTS = 10;  // template results that need no answer

// Text ids.
enum : uint32_t {
    TEMPLATES_TEXT_NONE = 100298,  // no text: decodes empty
    TEMPLATES_TEXT_LITERAL = 8,
    TEMPLATES_TEXT_SECONDARY_MISSING = 47352,
    TEMPLATES_TEXT_CHAPTER_BOTH = 47353,
    TEMPLATES_TEXT_CHAPTER = 47354,
    TEMPLATES_TEXT_CHAPTER_B = 47355,
    TEMPLATES_TEXT_PROFESSION = 47356,
    TEMPLATES_TEXT_LOADED = 50524,
    TEMPLATES_TEXT_LOAD_INVALID = 54096,
    TEMPLATES_TEXT_LOAD_FILE = 54097,
    TEMPLATES_TEXT_LOAD_FAILED = 54098,
    TEMPLATES_TEXT_TYPE_EQUIP = 54245,
    TEMPLATES_TEXT_TYPE_SKILL = 54246,
};

struct TemplatesWorld {
    bool (*isObserver)();
    uint32_t (*mapKind)();  // MISSION_MAP_OUTPOST, MISSION_MAP_GAME, ...
    uint32_t (*controlledAgent)();
    uint32_t (*primaryProfession)(uint32_t agent);
    uint32_t (*secondaryProfessions)(uint32_t agent);  // bit 1 << profession each
    uint32_t (*secondaryProfession)(uint32_t agent);   // the one chosen, 0 none
    // The agent's attributes in the character client's order (start *cursor
    // at 0): false at the end.
    bool (*attribute)(uint32_t agent, unsigned* cursor, uint32_t* attrib, uint32_t* raised);
    uint32_t (*hotkeySkill)(uint32_t agent, uint32_t slot);  // 0 for an empty slot
    bool (*playerFlag11)();
    uint32_t (*allowedMask)();
    uint32_t (*allowedMaskB)();
    TextCodedString (*agentName)(uint32_t agent);
    // Equipment: the agent's inventory (0: none), the item in an equipment
    // slot (0: empty), an item's data flags and its competitive item index
    // (0: none).
    uint32_t (*inventoryOf)(uint32_t agent);
    uint32_t (*equipped)(uint32_t inventory, uint32_t slot);
    uint32_t (*itemFlags)(uint32_t item);
    uint32_t (*pvpItemIndex)(uint32_t item);
    // The profession a competitive item or upgrade needs (the constant
    // tables'); anything but 1..10 needs none.
    uint32_t (*pvpItemProfession)(uint32_t pvpItem);
    uint32_t (*pvpUnlockProfession)(uint32_t unlock);
    // Requests: 0x41, 0x10 and 0x5d of the character client, 0x86 of the
    // item client.
    void (*sendSecondary)(uint32_t agent, uint32_t profession);
    void (*sendAttributes)(uint32_t agent, uint32_t count, const uint32_t ids[], const uint32_t values[]);
    void (*sendSkillBar)(uint32_t agent, uint32_t count, const uint32_t skills[]);
    void (*sendPvpItem)(uint32_t inventory, uint32_t pvpItem, unsigned upgradeCount, const uint32_t upgrades[],
                        uint32_t dye, uint32_t slot, uint32_t value);
    // A chat line of the client's own on a channel.
    void (*showMessage)(uint32_t channel, TextCodedString coded);
    // Skill templates are not applied while the party's membership is locked.
    bool (*membershipLocked)();
    // The server's equipment record of an inventory: asked for (0x85), then
    // read once ITEM_MSG_EQUIP_SPEC names the inventory (false: none).
    void (*requestEquipSpec)(uint32_t inventory);
    bool (*equipSpec)(uint32_t inventory, ItemEquipSpec* spec);
};
// The table in use; null restores the clients'.
const TemplatesWorld& TemplatesWorldGet();
void TemplatesWorldSet(const TemplatesWorld* world);
const TemplatesWorld& TemplatesWorldDefault();

// The ranges of the records: a skill record's professions, attribute count
// (up to 12; the code format itself holds at most 11), attribute ids and
// values; an equipment record's count (7), slots (below 9), competitive
// items (below 340), upgrade counts (3) and upgrades (below 390). False
// (with one log line naming the source) for data out of range.
bool TemplatesSkillDataIsValid(const AcctTemplateSkill& data, const char source[]);
bool TemplatesEquipDataIsValid(const AcctTemplateEquip& data, const char source[]);

// The checks. flags (may be null) gets the TEMPLATES_ERROR_* bits; true
// when the template can be applied. A refusal may carry no flag at all
// (equipment for the controlled character without player flag 11, or a
// record out of range). requiredProfession (may be null) gets the
// profession the equipment needs, TEMPLATES_PROFESSION_NONE for none; it is
// left alone when the check refuses before looking at the entries.
bool TemplatesSkillsCanApply(uint32_t agent, const AcctTemplateSkill& data, uint32_t* flags);
bool TemplatesEquipmentCanApply(uint32_t agent, const AcctTemplateEquip& data, uint32_t* flags,
                                uint32_t* requiredProfession);

// Apply the template to the agent; the check runs again first, and nothing
// is sent (false) when it refuses. Skills: 0x41 (only when the template
// needs its secondary profession, AccountCliTemplateSkillUsesSecondary),
// then 0x10, then 0x5d. Equipment: one competitive item request per
// entry whose slot is empty or holds a replaceable item.
bool TemplatesSkillsApply(uint32_t agent, const AcctTemplateSkill& data);
bool TemplatesEquipmentApply(uint32_t agent, const AcctTemplateEquip& data);

// The load dialog's load: reads the saved template, checks it again for the
// target (the state may have changed since the button was enabled) and
// applies it; every outcome is a chat line on channel 10: loaded (50524),
// not readable (54096 invalid code, 54097 file, 54098 otherwise) or
// refused (the refusal's explanation, or 54098 when it has none). True when
// the template was applied.
struct AcctCliTemplateStore;
bool TemplatesLoadTemplate(AcctCliTemplateStore* store, uint32_t templateId, uint32_t target);

// The refusal's explanation (pooled). Flags without 0x02, 0x04, 0x08 or 0x10
// (observing, outside an outpost, or a refusal without flags) have no
// explanation: "no text" (which reads empty), and TemplatesErrorHasText says false.
bool TemplatesErrorHasText(uint32_t flags);
TextCodedString TemplatesErrorText(uint32_t agent, uint32_t flags, uint32_t primary, uint32_t secondary);
TextCodedString TemplatesTypeText(unsigned store, unsigned type);
// The text between the warning colour's markup (pooled).
TextCodedString TemplatesWarningText(TextCodedString text);
