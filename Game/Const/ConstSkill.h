// The skill and attribute tables and the rules over them: a skill's value at
// an attribute level, the skill-bar conflict mask, a profession's attributes
// in order, and the skill and attribute views ordered by attribute and by
// profession.
#pragma once

#include <cstdint>

constexpr unsigned SKILLS = 3434;
constexpr uint32_t SKILL_NONE = SKILLS;
constexpr unsigned CHAR_ATTRIBS = 51;
constexpr uint32_t ATTRIB_NONE = CHAR_ATTRIBS;
constexpr unsigned CONST_SKILL_ENERGY_CODES = 19;
constexpr unsigned CONST_SKILL_BAR_SLOTS = 8;
constexpr unsigned CONST_SKILL_EFFECTS = 6;
constexpr uint32_t CONST_SKILL_KIND_TEMPLATE = 1;  // the only kind a template may hold
constexpr uint32_t CONST_SKILL_ENERGY_UPKEEP = 0x20000;
constexpr uint32_t CONST_PROFESSION_ANY = 11;  // the profession of attributes of no profession

enum : uint32_t {
    SKILLFLAG_SHOW_VALUE = 0x1,
    SKILLFLAG_TOUCH = 0x2,
    SKILLFLAG_ELITE = 0x4,
    SKILLFLAG_HALF_RANGE = 0x8,
    SKILLFLAG_REPEATABLE = 0x10,        // may stand in more than one slot
    SKILLFLAG_LIMITED_THREE = 0x80000,  // at most three such skills per bar
    SKILLFLAG_CHAR_CLIENT = 0x800000,
};

// One skill, 164 bytes in the layout the other subsystems read.
struct ConstSkillData {
    uint32_t id;
    uint32_t misc4;
    uint32_t campaign;  // 0..5, 0 available everywhere; the character client reads the word as a key
    uint32_t type;  // 0..29
    uint32_t flags;
    uint32_t targetFlags;  // bits 0..4: what the skill's target must be
    uint32_t misc24[3];
    uint32_t attackCompat;  // weapon compatibility of an attack skill (type 14)
    uint8_t profession;  // 0 none, 1..10
    uint8_t attribute;   // 0..44, ATTRIB_NONE for none
    uint8_t title;       // row of the title table, 48 for none
    uint8_t zero43;
    uint32_t variant;     // the skill a sealed-deck map uses instead; 0 or SKILL_NONE for none
    uint8_t comboState;   // the combo state an attack skill provides, 0 none
    uint8_t target;       // target kind, 0 the skill takes no target
    uint8_t misc50;
    uint8_t kind;  // 0..3
    uint8_t shownValue;
    uint8_t energyCode;
    uint8_t healthSacrifice;  // percent
    uint8_t misc55;
    uint16_t adrenaline;
    uint16_t misc58;
    float activation;  // seconds
    uint32_t misc64;
    uint32_t scale3[2];  // scale3[0] == CONST_SKILL_ENERGY_UPKEEP marks energy upkeep
    uint32_t recharge;   // seconds; 0 or 0x7FFFFFFF for none
    uint32_t misc80[3];
    uint32_t scale1[2];  // {value at level 0, value at level 15}
    uint32_t scale2[2];
    uint32_t misc108[2];
    uint32_t effect[CONST_SKILL_EFFECTS];  // 2077 for none
    uint32_t fileId[2];  // the plain and the high-resolution icon
    uint32_t altFileId;  // the icon on servers of the alternative type; 0 none
    uint32_t nameTextId;
    uint32_t descTextId;   // the concise description
    uint32_t desc2TextId;  // the full description
};
static_assert(sizeof(ConstSkillData) == 164);

struct ConstAttribData {
    uint32_t profession;  // 1..10, CONST_PROFESSION_ANY for none
    uint32_t attribId;
    uint32_t nameTextId;
    uint32_t descTextId;
    uint32_t primary;
};

const ConstSkillData* ConstSkillGetData(uint32_t skill);
// The energy of a cost code; null at or beyond 19.
const int32_t* ConstSkillGetEnergy(unsigned code);
// value0 + round((value15 - value0) * level / 15), halves away from zero,
// never below 0.
uint32_t ConstSkillScaleValue(uint32_t level, uint32_t value0, uint32_t value15);
// Bits of the bar slots whose skill conflicts with putting `skill` into slot
// `replaceSlot`. An unknown skill in the bar or as the argument conflicts
// with nothing (0).
uint32_t ConstSkillGetBarConflicts(uint32_t skill, unsigned replaceSlot,
                                   const uint32_t hotkeySkills[CONST_SKILL_BAR_SLOTS]);
bool ConstSkillIsSpecialType(uint32_t type);
// The skill records ordered by attribute and by profession (3434 each).
const ConstSkillData* const* ConstSkillGetAttributeView();
const ConstSkillData* const* ConstSkillGetProfessionView();

// 0 (or TEXT_ID_NONE for the text ids) for an attribute at or beyond 51.
uint32_t ConstAttribGetProfession(uint32_t attrib);
uint32_t ConstAttribGetTextId(uint32_t attrib);
uint32_t ConstAttribGetDescTextId(uint32_t attrib);
bool ConstAttribIsPrimary(uint32_t attrib);
const ConstAttribData* ConstAttribGetData(uint32_t attrib);
// Start with *cursor 0; each call gives the profession's next attribute, and
// ATTRIB_NONE once there are no more.
uint32_t ConstAttribEnumProfession(uint32_t profession, unsigned* cursor);
