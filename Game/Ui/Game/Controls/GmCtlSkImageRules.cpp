// Frame kinds, bar colours, atlas cells, overlay arbitration and
// requirement marks of the skill image.
#include "Game/Ui/Game/Controls/GmCtlSkImageRules.h"

namespace {

// Turns a skill's data into the look of its image by table lookups and bit tests that keep no
// state between calls. The frame kind indexes this table for an atlas cell, and the cell gives the
// texture rectangle. The marks evaluation combines the provided mark, the target's state and the
// weapon bits, and its failed flag is the sort of input the overlay arbitration takes to hold back
// the glow.
const unsigned s_frameCell[GM_CTL_SK_FRAME_KINDS] = {4, 5, 6, 7, 8, 9, 2, 3, 0, 1, 10, 11};

constexpr uint32_t TYPE_HEX = 4;
constexpr uint32_t TYPE_ENCHANTMENT = 6;
constexpr uint32_t TYPE_CONDITION = 8;
constexpr uint32_t TYPE_BINDING = 25;
constexpr uint32_t PROFESSION_TEN = 10;

constexpr float CELL = 56.0f / 256.0f;
constexpr float HALF_TEXEL = 1.0f / 512.0f;

}  // namespace

// Kinds come in pairs, the even one plain and the odd one elite, so adding elite picks within the
// pair. An elite enchantment of profession 10 gives 10 + 1 = 11; untyped it gives 8 + 1 = 9.
unsigned GmCtlSkImageFrameKind(const ConstSkillData* data, bool typed) {
    if (!data)
        return GM_CTL_SK_FRAME_KIND_PLAIN;
    const unsigned elite = (data->flags & SKILLFLAG_ELITE) ? 1 : 0;
    if (!typed)
        return GM_CTL_SK_FRAME_KIND_PLAIN + elite;
    switch (data->type) {
    case TYPE_HEX:
        return 4 + elite;
    case TYPE_ENCHANTMENT:
        return (data->profession == PROFESSION_TEN ? 10 : 2) + elite;
    case TYPE_CONDITION:
        return 0 + elite;
    default:
        return 6 + elite;
    }
}

uint32_t GmCtlSkImageBarColor(const ConstSkillData* data, bool typed) {
    if (!data)
        return GM_CTL_SK_BAR_COLOR_EMPTY;
    if (!typed)
        return GM_CTL_SK_BAR_COLOR_PLAIN;
    switch (data->type) {
    case TYPE_HEX:
        return 0xFFE93DB5;
    case TYPE_ENCHANTMENT:
        return data->profession == PROFESSION_TEN ? 0xFFBE9F49 : 0xFFA8D438;
    case TYPE_CONDITION:
        return 0xFFDFB13E;
    default:
        return 0xFF4E9C49;
    }
}

unsigned GmCtlSkImageFrameCell(unsigned kind) {
    return kind < GM_CTL_SK_FRAME_KINDS ? s_frameCell[kind] : s_frameCell[GM_CTL_SK_FRAME_KIND_PLAIN];
}

// Cells run four to a row, so cell 11 is column 3, row 2. The half texel inset keeps filtered
// sampling from mixing in the neighbouring cell.
GmCtlSkUvRect GmCtlSkImageFrameUv(unsigned cell) {
    const float x = float(cell % 4) * CELL;
    const float y = float(cell / 4) * CELL;
    return {x + HALF_TEXEL, y + HALF_TEXEL, x + CELL - HALF_TEXEL, y + CELL - HALF_TEXEL};
}

// The order of the tests is the priority, as each overlay sees the bits of those before it.
// Recharge, pending and fill together give 8, then pending loses, then the fill joins for 9.
GmCtlSkOverlayShown GmCtlSkImageArbitrate(const GmCtlSkOverlayPresent& p) {
    GmCtlSkOverlayShown shown{};
    uint32_t bits = 0;
    if (p.veil)
        bits = 2;
    if (p.recharge) {
        shown.recharge = !bits;
        if (!bits)
            bits = 8;
    }
    if (p.pending) {
        shown.pending = !bits;
        if (!bits)
            bits = 4;
    }
    if (p.fill) {
        // The fill stays visible under the recharge clock.
        shown.fill = !(bits & (2 | 4));
        if (shown.fill)
            bits |= 1;
    }
    // Set after the other overlays are decided, so a failed requirement hides none of them and
    // holds back just the glow.
    if (p.marksFailed)
        bits |= 0x10;
    shown.glow = p.clickable && !bits;
    shown.bits = bits;
    return shown;
}

uint32_t GmCtlSkImageWeaponBit(uint32_t itemType) {
    switch (itemType) {
    case 2:
        return 0x1;
    case 5:
        return 0x2;
    case 15:
        return 0x10;
    case 22:
    case 26:
        return 0x4;
    case 27:
        return 0x80;
    case 32:
        return 0x8;
    case 35:
        return 0x20;
    case 36:
        return 0x40;
    default:
        return 0;
    }
}

namespace {

uint32_t ProvidedMark(const ConstSkillData* data) {
    if (!data)
        return GM_CTL_SK_MARK_COMBO_NONE;
    // The combo state goes before the type: a hex with state 3 provides mark 0, not 4.
    switch (data->comboState) {
    case 1:
        return 1;
    case 2:
        return 2;
    case 3:
        return 0;
    default:
        break;
    }
    switch (data->type) {
    case TYPE_HEX:
        return 4;
    case TYPE_ENCHANTMENT:
        return 3;
    case TYPE_BINDING:
        return 5;
    default:
        return GM_CTL_SK_MARK_COMBO_NONE;
    }
}

// The two masks split the low eight bits between them, and a full group gets one mark of its own.
// Otherwise the first listed bit present decides, so 0x3 gives mark 0. Bit 0x4 is not listed and
// alone gives no mark.
uint32_t WeaponMark(uint32_t a) {
    if ((a & 0xB9) == 0xB9)
        return 4;
    if ((a & 0x46) == 0x46)
        return 5;
    const uint32_t bits[] = {0x1, 0x2, 0x8, 0x10, 0x20, 0x40, 0x80};
    const uint32_t marks[] = {0, 1, 2, 3, 6, 7, 8};
    for (unsigned i = 0; i < 7; ++i)
        if (a & bits[i])
            return marks[i];
    return GM_CTL_SK_MARK_WEAPON_NONE;
}

}  // namespace

GmCtlSkMarks GmCtlSkImageEvaluateMarks(const GmCtlSkRequirementInput& in) {
    GmCtlSkMarks marks{ProvidedMark(in.data), GM_CTL_SK_MARK_COMBO_NONE, GM_CTL_SK_MARK_WEAPON_NONE, false};

    bool targetFails = false;
    const uint32_t s = in.data ? (in.data->targetFlags & 0x1F) : 0;
    if (in.agentSet && in.agentControlled && in.data && s) {
        // Stays 0 without a valid target of allegiance 2 or 3, so each required bit then counts as
        // unmet.
        uint32_t m = 0;
        if (in.targetValid && (in.targetAllegiance == 2 || in.targetAllegiance == 3)) {
            if (in.targetCharState == 3)
                m |= 0x1;
            if (in.targetCharState == 1)
                m |= 0x2;
            if (in.targetCharState == 2)
                m |= 0x4;
            if (in.targetCharFlags & 0x80)
                m |= 0x8;
            if (in.targetCharFlags & 0x800)
                m |= 0x10;
            m &= s;
        }
        // One mark stands for all required bits, by this priority, while the failure test below
        // covers every bit. With s = 0x6 and character state 1 the mark is 1, and the unmet 0x4
        // still fails.
        marks.required = (s & 0x2) ? 1 : (s & 0x4) ? 2 : (s & 0x1) ? 0 : (s & 0x8) ? 3 : 4;
        targetFails = (s & ~m) != 0;
    }

    bool weaponFails = false;
    const uint32_t a = in.data ? in.data->attackCompat : 0;
    if (in.agentSet && in.data && a) {
        marks.weapon = WeaponMark(a);
        // An item that is no weapon has bit 0 and so fails any mask that has a mark.
        if (marks.weapon != GM_CTL_SK_MARK_WEAPON_NONE && !in.observer)
            weaponFails = (a & GmCtlSkImageWeaponBit(in.weaponItemType)) == 0;
    }

    if (in.warnStyle) {
        if (!targetFails)
            marks.required = GM_CTL_SK_MARK_COMBO_NONE;
        if (!weaponFails)
            marks.weapon = GM_CTL_SK_MARK_WEAPON_NONE;
        marks.failed = targetFails || weaponFails;
    } else {
        marks.weapon = GM_CTL_SK_MARK_WEAPON_NONE;
        marks.failed = false;
    }
    return marks;
}
