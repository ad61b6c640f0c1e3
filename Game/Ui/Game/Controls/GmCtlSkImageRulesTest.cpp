// The skill image's frame kinds and colours, atlas coordinates, overlay
// arbitration and requirement marks.
#include "Game/Ui/Game/Controls/GmCtlSkImageRules.h"

#include <gtest/gtest.h>

namespace {

// Checks the pure rules with tables of cases, with no frames or world behind them. This helper
// builds a zeroed skill with a type, flags and profession, and the tests add target flags, weapon
// bits or a combo state where they need them. Each case passes through the rule functions and is
// compared with the expected values, with its description or key fields printed on a mismatch.
ConstSkillData Skill(uint32_t type, uint32_t flags = 0, uint8_t profession = 1) {
    ConstSkillData d{};
    d.type = type;
    d.flags = flags;
    d.profession = profession;
    return d;
}

TEST(GmCtlSkImageRules, FrameKindsAndBarColoursFollowTheTypeWithTheTypedStyle) {
    struct Case {
        ConstSkillData data;
        bool typed;
        unsigned kind;
        uint32_t color;
    };
    // The last two rows repeat typed skills without the style: the type and profession stop
    // counting, yet the elite flag still moves the kind from 8 to 9.
    const Case kCases[] = {
        {Skill(4), true, 4, 0xFFE93DB5},
        {Skill(4, SKILLFLAG_ELITE), true, 5, 0xFFE93DB5},
        {Skill(6, 0, 10), true, 10, 0xFFBE9F49},
        {Skill(6, SKILLFLAG_ELITE, 10), true, 11, 0xFFBE9F49},
        {Skill(6, 0, 3), true, 2, 0xFFA8D438},
        {Skill(6, SKILLFLAG_ELITE, 3), true, 3, 0xFFA8D438},
        {Skill(8), true, 0, 0xFFDFB13E},
        {Skill(8, SKILLFLAG_ELITE), true, 1, 0xFFDFB13E},
        {Skill(5), true, 6, 0xFF4E9C49},
        {Skill(5, SKILLFLAG_ELITE), true, 7, 0xFF4E9C49},
        {Skill(6, SKILLFLAG_ELITE, 10), false, 9, GM_CTL_SK_BAR_COLOR_PLAIN},
        {Skill(4), false, 8, GM_CTL_SK_BAR_COLOR_PLAIN},
    };
    for (const Case& c : kCases) {
        EXPECT_EQ(GmCtlSkImageFrameKind(&c.data, c.typed), c.kind) << c.data.type << " " << c.data.flags;
        EXPECT_EQ(GmCtlSkImageBarColor(&c.data, c.typed), c.color) << c.data.type << " " << c.data.flags;
    }
    // Null data ignores the typed flag and gives the plain kind, but its bar colour is the empty
    // one, not the plain one.
    EXPECT_EQ(GmCtlSkImageFrameKind(nullptr, true), 8u) << "skill 0";
    EXPECT_EQ(GmCtlSkImageBarColor(nullptr, true), 0xFFFFFFFFu);
}

TEST(GmCtlSkImageRules, AtlasCellsSitHalfATexelInside) {
    const unsigned cells[] = {4, 5, 6, 7, 8, 9, 2, 3, 0, 1, 10, 11};
    for (unsigned kind = 0; kind < GM_CTL_SK_FRAME_KINDS; ++kind)
        EXPECT_EQ(GmCtlSkImageFrameCell(kind), cells[kind]);
    // Kind 11 maps to cell 11, column 3 and row 2. Its left edge is 168/256 + 1/512 = 0.658203125
    // and its right edge 224/256 - 1/512 = 0.873046875.
    const GmCtlSkUvRect uv = GmCtlSkImageFrameUv(GmCtlSkImageFrameCell(11));
    EXPECT_FLOAT_EQ(uv.u0, 0.658203125f);
    EXPECT_FLOAT_EQ(uv.v0, 0.439453125f);
    EXPECT_FLOAT_EQ(uv.u1, 0.873046875f);
    EXPECT_FLOAT_EQ(uv.v1, 0.654296875f);
    const GmCtlSkUvRect first = GmCtlSkImageFrameUv(0);
    EXPECT_FLOAT_EQ(first.u0, 1.0f / 512);
    EXPECT_FLOAT_EQ(first.v1, 56.0f / 256 - 1.0f / 512);
}

TEST(GmCtlSkImageRules, TheVeilHidesTheOthersAndTheGlowNeedsNothingElse) {
    struct Case {
        const char* what;
        GmCtlSkOverlayPresent present;
        bool recharge, pending, fill, glow;
    };
    // The flags stand in the struct's order: veil, recharge, pending, fill, marksFailed,
    // clickable. Clickable is set in most rows so that a missing glow is due to another overlay
    // and not to the flag.
    const Case kCases[] = {
        {"all under the veil", {true, true, true, true, false, true}, false, false, false, false},
        {"recharge over pending; fill stays", {false, true, true, true, false, true}, true, false, true, false},
        {"pending hides the fill", {false, false, true, true, false, false}, false, true, false, false},
        {"fill alone", {false, false, false, true, false, true}, false, false, true, false},
        {"a failed requirement hides the glow", {false, false, false, false, true, true}, false, false, false, false},
        {"nothing but clickable", {false, false, false, false, false, true}, false, false, false, true},
        {"not clickable", {}, false, false, false, false},
    };
    for (const Case& c : kCases) {
        const GmCtlSkOverlayShown shown = GmCtlSkImageArbitrate(c.present);
        EXPECT_EQ(shown.recharge, c.recharge) << c.what;
        EXPECT_EQ(shown.pending, c.pending) << c.what;
        EXPECT_EQ(shown.fill, c.fill) << c.what;
        EXPECT_EQ(shown.glow, c.glow) << c.what;
    }
}

TEST(GmCtlSkImageRules, RequirementMarksWithAndWithoutTheWarningStyle) {
    ConstSkillData combo = Skill(5);
    combo.targetFlags = 0x2;  // the target must be in character state 1
    ConstSkillData weapon = Skill(14);
    weapon.attackCompat = 0x2;
    ConstSkillData hex = Skill(4);
    // The type alone would provide mark 4; the combo state overrides it, hence the 0 expected
    // below.
    hex.comboState = 3;

    GmCtlSkRequirementInput base{};
    base.agentSet = base.agentControlled = true;
    base.targetValid = true;
    // Allegiance 3 is one of the two accepted values. Left at 0, the target's state would not be
    // looked at and the met cases would fail.
    base.targetAllegiance = 3;

    struct Case {
        const char* what;
        const ConstSkillData* data;
        uint32_t state;
        uint32_t weaponType;
        bool observer, warn;
        GmCtlSkMarks expected;
    };
    // In the unmet case state 2 sets 0x4, which the skill's mask 0x2 removes, so the required bit
    // remains and the mark shows as failed. Item type 5 yields weapon bit 0x2 and meets the weapon
    // skill's mask.
    const Case kCases[] = {
        {"no skill", nullptr, 0, 0, false, false, {6, 6, 9, false}},
        {"provided by combo state 3", &hex, 0, 0, false, true, {0, 6, 9, false}},
        {"required shown without the style", &combo, 1, 0, false, false, {6, 1, 9, false}},
        {"required hidden while met", &combo, 1, 0, false, true, {6, 6, 9, false}},
        {"required and failure while unmet", &combo, 2, 0, false, true, {6, 1, 9, true}},
        {"weapon never shown without the style", &weapon, 0, 0, false, false, {6, 6, 9, false}},
        {"weapon fails with no weapon", &weapon, 0, 0, false, true, {6, 6, 1, true}},
        {"weapon met by a bow", &weapon, 0, 5, false, true, {6, 6, 9, false}},
        {"an observer never fails the weapon", &weapon, 0, 0, true, true, {6, 6, 9, false}},
    };
    for (const Case& c : kCases) {
        GmCtlSkRequirementInput in = base;
        in.data = c.data;
        in.targetCharState = c.state;
        in.weaponItemType = c.weaponType;
        in.observer = c.observer;
        in.warnStyle = c.warn;
        const GmCtlSkMarks marks = GmCtlSkImageEvaluateMarks(in);
        // The comparison covers all four fields, so a stray mark fails the case even when the
        // failed flag is right.
        EXPECT_EQ(marks, c.expected) << c.what << ": " << marks.provided << " " << marks.required << " "
                                     << marks.weapon << " " << marks.failed;
    }
    GmCtlSkRequirementInput other = base;
    other.data = &combo;
    // An agent that is not controlled skips the target check entirely. The warning style is off
    // here, so the empty mark comes from that skip and not from hiding a met requirement.
    other.agentControlled = false;
    EXPECT_EQ(GmCtlSkImageEvaluateMarks(other).required, GM_CTL_SK_MARK_COMBO_NONE) << "another agent's skill";
    ConstSkillData both = weapon;
    // All bits of the first weapon group are set, so the group's mark 4 wins over mark 0 of its
    // lowest bit. The agent is still not controlled, which the weapon check does not ask for. The
    // warning style must be on and the weapon missing, or the mark would be cleared.
    both.attackCompat = 0xB9;
    other.data = &both;
    other.warnStyle = true;
    EXPECT_EQ(GmCtlSkImageEvaluateMarks(other).weapon, 4u);
}

}  // namespace
