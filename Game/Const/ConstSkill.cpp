// Skill and attribute tables: accessors, a skill's value at an attribute
// level, the bar-conflict mask and the ordered views.
#include "Game/Const/ConstSkill.h"

#include "Base/Rtl/Math.h"
#include "Game/Const/ConstData.h"

#include <algorithm>

using namespace ConstData;

namespace {

// Answers lookups on the static skill and attribute tables and works out the rules built on them.
// Id lookups check the range first, pass a bad index to CONST_REFUSE and return null, so callers
// must test the pointer; the smaller attribute getters go through ConstAttribGetData and turn that
// null into a neutral value. The ordered views are pointer arrays over the same records, sorted
// once and then shared by the two view getters and by the profession enumeration, whose binary
// search needs that sort.
const int32_t s_energyTable[CONST_SKILL_ENERGY_CODES] = {0,  1,  2,  3,  4,   5,   6,   7,   8,  9,
                                                         10, 15, 25, 40, 60, 90, 135, 200, -1};

constexpr uint8_t TITLE_EXCLUSIVE_A = 5;
constexpr uint8_t TITLE_EXCLUSIVE_B = 6;

// The ordered views, built on first use; records with equal keys keep their
// id order.
struct SkillViews {
    const ConstSkillData* byAttribute[SKILLS];
    const ConstSkillData* byProfession[SKILLS];
    const ConstAttribData* attribByProfession[CHAR_ATTRIBS];
};

// The function-local static runs the build once, even if several threads make the first call
// together. The arrays have static storage, so pointers handed out stay valid until the program
// ends.
const SkillViews& GetViews() {
    static const SkillViews* s_views = [] {
        static SkillViews views;
        for (unsigned i = 0; i < SKILLS; ++i)
            views.byAttribute[i] = views.byProfession[i] = &s_skill[i];
        // Skills of no attribute hold ATTRIB_NONE, 51, and so come after those of attributes 0 to
        // 44.
        std::stable_sort(views.byAttribute, views.byAttribute + SKILLS,
                         [](const ConstSkillData* a, const ConstSkillData* b) { return a->attribute < b->attribute; });
        std::stable_sort(views.byProfession, views.byProfession + SKILLS,
                         [](const ConstSkillData* a, const ConstSkillData* b) { return a->profession < b->profession; });
        for (unsigned i = 0; i < CHAR_ATTRIBS; ++i)
            views.attribByProfession[i] = &s_attrib[i];
        std::stable_sort(views.attribByProfession, views.attribByProfession + CHAR_ATTRIBS,
                         [](const ConstAttribData* a, const ConstAttribData* b) { return a->profession < b->profession; });
        return &views;
    }();
    return *s_views;
}

bool TitlesExclude(uint8_t a, uint8_t b) {
    return (a == TITLE_EXCLUSIVE_A && b == TITLE_EXCLUSIVE_B) || (a == TITLE_EXCLUSIVE_B && b == TITLE_EXCLUSIVE_A);
}

}  // namespace

const ConstSkillData* ConstSkillGetData(uint32_t skill) {
    if (skill >= SKILLS) {
        CONST_REFUSE("index < arrsize(s_skill)", skill);
        return nullptr;
    }
    return &s_skill[skill];
}

const int32_t* ConstSkillGetEnergy(unsigned code) {
    if (code >= CONST_SKILL_ENERGY_CODES) {
        CONST_REFUSE("index < arrsize(s_energyTable)", code);
        return nullptr;
    }
    return &s_energyTable[code];
}

// The values are signed numbers carried as unsigned. With level 15, value0 5 and value15 -40 the
// product is -675 and the quotient -45, so 5 - 45 = -40 is clamped to 0. The level is not capped:
// 0 to 30 at level 20 gives 40.
uint32_t ConstSkillScaleValue(uint32_t level, uint32_t value0, uint32_t value15) {
    // The product wraps as a 32-bit integer; only the division is done in
    // floating point.
    int32_t product = int32_t((value15 - value0) * level);
    int32_t result = int32_t(value0) + MathRoundToInt(float(product) / 15.0f);
    return result < 0 ? 0 : uint32_t(result);
}

uint32_t ConstSkillGetBarConflicts(uint32_t skill, unsigned replaceSlot,
                                   const uint32_t hotkeySkills[CONST_SKILL_BAR_SLOTS]) {
    if (skill >= SKILLS) {
        CONST_REFUSE("skill < arrsize(s_skill)", skill);
        return 0;
    }
    const ConstSkillData& data = s_skill[skill];
    uint32_t mask = 0;
    unsigned limited = 0;
    // Going from slot 7 down decides which limited skills are marked: the first two found pass,
    // and the third and later ones, in lower slots, get a bit.
    for (int slot = CONST_SKILL_BAR_SLOTS - 1; slot >= 0; --slot) {
        uint32_t otherId = hotkeySkills[slot];
        if (otherId >= SKILLS) {
            CONST_REFUSE("hotkeySkills[hotkey] < arrsize(s_skill)", otherId);
            continue;
        }
        const ConstSkillData& other = s_skill[otherId];
        // Only the elite and three-skill tests spare the replaced slot, because its skill leaves
        // the bar. A replaceSlot of 8 or more matches no slot, so the whole bar counts as staying.
        bool replaced = unsigned(slot) == replaceSlot;
        // The tests are tried in this order and stop at the first that holds,
        // so a slot counts towards the three-skill limit only when none of
        // the earlier tests marked it.
        bool conflict = (otherId == skill && !(data.flags & SKILLFLAG_REPEATABLE)) ||
                        ((data.flags & other.flags & SKILLFLAG_ELITE) && !replaced) ||
                        ((data.flags & other.flags & SKILLFLAG_LIMITED_THREE) && !replaced && ++limited >= 3) ||
                        TitlesExclude(data.title, other.title);
        if (conflict)
            mask |= 1u << slot;
    }
    return mask;
}

bool ConstSkillIsSpecialType(uint32_t type) {
    return type == 3 || type == 15 || type == 16 || type == 20;
}

const ConstSkillData* const* ConstSkillGetAttributeView() {
    return GetViews().byAttribute;
}

const ConstSkillData* const* ConstSkillGetProfessionView() {
    return GetViews().byProfession;
}

const ConstAttribData* ConstAttribGetData(uint32_t attrib) {
    if (attrib >= CHAR_ATTRIBS) {
        CONST_REFUSE("index < arrsize(s_attrib)", attrib);
        return nullptr;
    }
    return &s_attrib[attrib];
}

uint32_t ConstAttribGetProfession(uint32_t attrib) {
    const ConstAttribData* data = ConstAttribGetData(attrib);
    return data ? data->profession : 0;
}

uint32_t ConstAttribGetTextId(uint32_t attrib) {
    const ConstAttribData* data = ConstAttribGetData(attrib);
    return data ? data->nameTextId : TEXT_ID_NONE;
}

uint32_t ConstAttribGetDescTextId(uint32_t attrib) {
    const ConstAttribData* data = ConstAttribGetData(attrib);
    return data ? data->descTextId : TEXT_ID_NONE;
}

bool ConstAttribIsPrimary(uint32_t attrib) {
    const ConstAttribData* data = ConstAttribGetData(attrib);
    return data && data->primary;
}

// The cursor is a position in the sorted view, and 0 asks for a search. Profession 1 fills
// positions 0 to 4, so its cursor runs from 1 to 5, where the next record belongs to profession 2
// and ends the walk. Keep one cursor to one profession.
uint32_t ConstAttribEnumProfession(uint32_t profession, unsigned* cursor) {
    const ConstAttribData* const* view = GetViews().attribByProfession;
    unsigned pos = *cursor;
    if (pos == 0) {
        pos = unsigned(std::lower_bound(view, view + CHAR_ATTRIBS, profession,
                                        [](const ConstAttribData* a, uint32_t p) { return a->profession < p; }) -
                       view);
        *cursor = pos;
    }
    if (pos >= CHAR_ATTRIBS || view[pos]->profession != profession)
        return ATTRIB_NONE;
    *cursor = pos + 1;
    return view[pos]->attribId;
}
