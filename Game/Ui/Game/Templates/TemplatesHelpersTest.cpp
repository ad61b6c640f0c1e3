/*
 * Runs the template checks, the apply steps and the refusal texts against a fake world, with no
 * real client or server. Each test sets the fake's state, calls a helper and compares the result,
 * the flags or the recorded requests. Requests are recorded as text lines starting with the
 * message number, so one comparison covers their order, count and arguments. The check tests are
 * tables of cases that share one world, so each case sets again the state it depends on. The last
 * fixture adds a text kit to decode the coded texts.
 */
#include "Game/Ui/Game/Templates/TemplatesHelpers.h"

#include "Game/Ui/Game/Templates/TemplatesTestUtil.h"
#include "Game/Ui/UiTextTestUtil.h"

#include <gtest/gtest.h>

namespace {

// The agents and their inventories have different numbers, so a recorded line shows whom a request
// was for: 40 is the player's inventory and 41 the hero's.
constexpr uint32_t kPlayer = 1;
constexpr uint32_t kHero = 7;
constexpr uint32_t kInventory = 40;
constexpr uint32_t kHeroInventory = 41;

// Attribute 17 and 18 belong to profession 1, 22 to profession 2, 29 to 7;
// profession 7 comes from chapter 2, professions 1 and 2 from chapter 0.
AcctTemplateSkill Build(uint32_t primary, uint32_t secondary, std::vector<std::pair<uint32_t, uint32_t>> attribs,
                        std::vector<uint32_t> skills = {}) {
    // Zeroed first, so skills that are not listed stay 0, meaning empty slots. The lists are
    // copied without a bound, so callers must keep to the record's arrays; a test for a count that
    // is too large raises the count afterwards.
    AcctTemplateSkill data{};
    data.profPrimary = primary;
    data.profSecondary = secondary;
    data.attribCount = uint32_t(attribs.size());
    for (size_t i = 0; i < attribs.size(); ++i) {
        data.attrib[i] = attribs[i].first;
        data.attribValue[i] = attribs[i].second;
    }
    for (size_t i = 0; i < skills.size(); ++i)
        data.skill[i] = skills[i];
    return data;
}

AcctTemplateItem Entry(uint32_t slot, uint32_t pvpItem, std::vector<uint32_t> upgrades = {}, uint32_t dye = 0) {
    // An item index of 0 makes an entry that brings only upgrades and dye. The upgrades are not
    // bounded here, so no more than three may be passed.
    AcctTemplateItem item{};
    item.slot = slot;
    item.pvpItem = pvpItem;
    item.upgradeCount = uint32_t(upgrades.size());
    for (size_t i = 0; i < upgrades.size(); ++i)
        item.upgrade[i] = upgrades[i];
    item.dyeColor = dye;
    return item;
}

AcctTemplateEquip Set(std::vector<AcctTemplateItem> items) {
    // Holds up to seven entries; entries past itemCount stay zeroed.
    AcctTemplateEquip data{};
    data.itemCount = uint32_t(items.size());
    for (size_t i = 0; i < items.size(); ++i)
        data.item[i] = items[i];
    return data;
}

class TemplatesHelpersTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Starting point for each test: both agents have primary profession 1. The player has
        // unlocked secondary 2 (bit value 4) and the hero none, which lets the hero cases show
        // that heroes need no unlock.
        world.controlled = kPlayer;
        world.primary = {{kPlayer, 1}, {kHero, 1}};
        world.secondary = {{kPlayer, 1u << 2}, {kHero, 0}};
        world.inventory = {{kPlayer, kInventory}, {kHero, kHeroInventory}};
    }
    // Take hands over the lines recorded since the last call, so one test can check several
    // applies in turn.
    TemplatesFakeWorld world;
};

TEST_F(TemplatesHelpersTest, SkillChecksSetTheirFlags) {
    struct Case {
        const char* what;
        bool observer;
        uint32_t mapKind;
        uint32_t agent;
        uint32_t primary, secondary;
        bool flag11;
        uint32_t mask, maskB;
        uint32_t expected;
    };
    const uint32_t all = 0xFFFFFFFFu;
    // Clears only chapter 2, giving 0xFFFFFFFB: profession 7 falls outside such a mask, while
    // professions 1 and 2 stay inside.
    const uint32_t noChapter2 = ~(1u << 2);
    // Bits in expected are written one by one where several reasons meet. The observer case breaks
    // the profession and chapter rules as well and still expects 0x01, which shows that observing
    // cuts the check short.
    const Case cases[] = {
        {"fits", false, 0, kPlayer, 1, 2, true, all, all, 0},
        {"observer first", true, 1, kPlayer, 3, 7, true, 0, 0, 0x01},
        {"outside an outpost", false, 1, kPlayer, 1, 2, true, all, all, 0x01},
        {"another primary", false, 0, kPlayer, 3, 0, true, all, all, 0x10},
        {"secondary not unlocked", false, 0, kPlayer, 1, 7, true, all, all, 0x02},
        {"chapter outside mask B with flag 11", false, 0, kPlayer, 1, 7, true, all, noChapter2, 0x02 | 0x08},
        {"chapter outside both masks", false, 0, kPlayer, 1, 7, true, noChapter2, noChapter2, 0x02 | 0x04 | 0x08},
        {"mask B ignored without flag 11", false, 0, kPlayer, 1, 7, false, all, noChapter2, 0x02},
        {"chapter outside mask without flag 11", false, 0, kPlayer, 1, 7, false, noChapter2, all, 0x02 | 0x04},
        {"hero: no chapter or unlock tests", false, 0, kHero, 1, 7, true, noChapter2, noChapter2, 0},
        {"hero: another primary", false, 1, kHero, 2, 7, true, all, all, 0x01 | 0x10},
    };
    for (const Case& c : cases) {
        world.observer = c.observer;
        world.mapKind = c.mapKind;
        world.flag11 = c.flag11;
        world.allowedMask = c.mask;
        world.allowedMaskB = c.maskB;
        // The secondary's attribute makes the template need it.
        const uint32_t secondaryAttrib = c.secondary == 7 ? 29 : 22;
        // 17 belongs to the player's own profession 1. The second attribute is 29 for profession 7
        // and 22 otherwise; with 17 alone the secondary would count as unused and its tests would
        // be skipped.
        AcctTemplateSkill data = Build(c.primary, c.secondary, {{17, 10}, {secondaryAttrib, 8}});
        // A value no check produces, so an expected 0 proves that flags was written and not just
        // left alone.
        uint32_t flags = 0xdead;
        EXPECT_EQ(TemplatesSkillsCanApply(c.agent, data, &flags), c.expected == 0) << c.what;
        EXPECT_EQ(flags, c.expected) << c.what;
        // The flags are optional: the answer must be the same without them.
        EXPECT_EQ(TemplatesSkillsCanApply(c.agent, data, nullptr), c.expected == 0) << c.what;
    }
}

TEST_F(TemplatesHelpersTest, ASecondaryTheTemplateDoesNotUseIsNotChecked) {
    // With both masks empty and profession 7 not unlocked, a template that used its secondary
    // would be refused with 0x0E. Attribute 17 belongs to the primary, so those tests are not
    // reached.
    world.allowedMask = world.allowedMaskB = 0;
    uint32_t flags = 0;
    EXPECT_TRUE(TemplatesSkillsCanApply(kPlayer, Build(1, 7, {{17, 12}}), &flags));
    EXPECT_EQ(flags, 0u);
}

TEST_F(TemplatesHelpersTest, EquipmentChecksSetTheirFlagsAndTheRequiredProfession) {
    // Items 22 and 23 have no entry and so stand for armour that needs no profession.
    world.pvpItemProfession = {{20, 1}, {21, 3}};
    world.unlockProfession = {{100, 3}, {101, 1}};
    struct Case {
        const char* what;
        bool observer;
        uint32_t mapKind;
        bool flag11;
        uint32_t agent;
        AcctTemplateEquip data;
        bool expected;
        uint32_t flags, required;
    };
    // A required value of 99 means that the check refused before the entries and left the output
    // alone, while 11 means that it got through and found no need. In the upgrade case 100 is read
    // first and sets 0x10 for profession 3; then 101 leaves 1 as the required profession.
    const Case cases[] = {
        {"armour of the own profession", false, 0, true, kPlayer, Set({Entry(2, 20)}), true, 0, 1},
        {"armour needing no profession fits anyone", false, 0, true, kPlayer, Set({Entry(3, 22), Entry(4, 23)}), true,
         0, 11},
        {"another profession's armour", false, 0, true, kPlayer, Set({Entry(2, 21)}), false, 0x10, 3},
        {"weapons are not checked", false, 0, true, kPlayer, Set({Entry(0, 21), Entry(1, 21)}), true, 0, 11},
        {"upgrades last first: the first one decides", false, 0, true, kPlayer, Set({Entry(5, 0, {101, 100})}), false,
         0x10, 1},
        {"observer before anything", true, 0, false, kPlayer, Set({Entry(2, 21)}), false, 0x01, 99},
        {"the player without flag 11: no flag", false, 0, false, kPlayer, Set({Entry(2, 20)}), false, 0, 99},
        {"a hero needs no flag 11", false, 0, false, kHero, Set({Entry(2, 20)}), true, 0, 1},
        {"outside an outpost", false, 1, true, kPlayer, Set({}), false, 0x01, 11},
        {"slot 9 is out of range", false, 0, true, kPlayer, Set({Entry(9, 20)}), false, 0, 99},
        {"four upgrades are out of range", false, 0, true, kPlayer,
         [] {
             // Only three upgrades fit, so the count is raised by hand. The check has to refuse on
             // the count without reading a fourth.
             AcctTemplateEquip d = Set({Entry(3, 0, {1, 2, 3})});
             d.item[0].upgradeCount = 4;
             return d;
         }(),
         false, 0, 99},
    };
    for (const Case& c : cases) {
        world.observer = c.observer;
        world.mapKind = c.mapKind;
        world.flag11 = c.flag11;
        // Both outputs start with marker values. flags has to be overwritten in each case,
        // required only when the entries were looked at.
        uint32_t flags = 0xdead, required = 99;
        EXPECT_EQ(TemplatesEquipmentCanApply(c.agent, c.data, &flags, &required), c.expected) << c.what;
        EXPECT_EQ(flags, c.flags) << c.what;
        EXPECT_EQ(required, c.required) << c.what;
    }
}

TEST_F(TemplatesHelpersTest, ASkillBuildIsSentSecondaryThenAttributesThenBar) {
    // Attribute 22 belongs to profession 2, so the template uses its secondary and the 0x41 line
    // has to come first. The zeros between the skills must keep their places in the bar.
    const AcctTemplateSkill data = Build(1, 2, {{17, 12}, {22, 3}}, {411, 0, 12, 0, 0, 0, 0, 5});
    ASSERT_TRUE(TemplatesSkillsApply(kPlayer, data));
    EXPECT_EQ(world.Take(), (std::vector<std::string>{"0x41 1 2", "0x10 1 2 17=12 22=3",
                                                       "0x5d 1 8 411 0 12 0 0 0 0 5"}));
    // Without an attribute or skill of the secondary, no 0x41.
    ASSERT_TRUE(TemplatesSkillsApply(kPlayer, Build(1, 2, {{17, 9}})));
    // The profession pair is the same, but only attribute 17 is used. The bar still goes out with
    // all eight slots, here empty.
    EXPECT_EQ(world.Take(), (std::vector<std::string>{"0x10 1 1 17=9", "0x5d 1 8 0 0 0 0 0 0 0 0"}));
}

TEST_F(TemplatesHelpersTest, TwelveAttributesAreSentAndThirteenRefused) {
    std::vector<std::pair<uint32_t, uint32_t>> twelve;
    // The ids run from 17 to 21 and then repeat, so the test also shows that a repeated attribute
    // is no reason to refuse.
    for (uint32_t i = 0; i < 12; ++i)
        twelve.push_back({17 + (i % 5), 1});
    ASSERT_TRUE(TemplatesSkillsApply(kPlayer, Build(1, 0, twelve)));
    // Two lines, 0x10 and 0x5d: a secondary of 0 brings no 0x41.
    ASSERT_EQ(world.Take().size(), 2u);
    AcctTemplateSkill thirteen = Build(1, 0, twelve);
    // Only the count changes. There is no thirteenth value, so the refusal has to come before the
    // attributes are read.
    thirteen.attribCount = 13;
    EXPECT_FALSE(TemplatesSkillsCanApply(kPlayer, thirteen, nullptr));
    EXPECT_FALSE(TemplatesSkillsApply(kPlayer, thirteen));
    EXPECT_TRUE(world.Take().empty());
}

TEST_F(TemplatesHelpersTest, ARefusedBuildSendsNothing) {
    // The first apply is refused for the map and, with the map put right, the second for primary 3
    // against the player's 1. One look at the log at the end covers both.
    world.mapKind = 1;
    EXPECT_FALSE(TemplatesSkillsApply(kPlayer, Build(1, 0, {{17, 12}})));
    world.mapKind = 0;
    EXPECT_FALSE(TemplatesSkillsApply(kPlayer, Build(3, 0, {})));
    EXPECT_TRUE(world.Take().empty());
}

TEST_F(TemplatesHelpersTest, EquipmentReplacesOnlyEmptySlotsAndTemplateItems) {
    // Slots 2 to 4 are worn and 5 and 6 are empty. Of the worn items only 501 and 502 may be
    // replaced, and only 502 has a competitive index.
    world.equipped = {{{kInventory, 2}, 500}, {{kInventory, 3}, 501}, {{kInventory, 4}, 502}};
    world.itemFlags = {{500, 0}, {501, TEMPLATES_ITEM_REPLACEABLE}, {502, TEMPLATES_ITEM_REPLACEABLE}};
    world.itemPvpIndex = {{502, 33}};
    const AcctTemplateEquip data = Set({Entry(2, 20, {}, 7),             // occupied by a plain item: kept
                                        Entry(3, 21, {100, 101}, 9),     // a template item: replaced
                                        Entry(4, 0, {102}),              // no index: the equipped item's
                                        Entry(5, 0, {103}),              // no index, empty slot: nothing
                                        Entry(6, 22)});                  // empty slot
    ASSERT_TRUE(TemplatesEquipmentApply(kPlayer, data));
    // Three requests come from five entries. Slot 3 is sent as given, slot 4 takes index 33 from
    // the worn item 502, and slot 6 is empty and takes item 22. Each line ends with dye, slot and
    // the fixed value.
    EXPECT_EQ(world.Take(), (std::vector<std::string>{"0x86 40 21 2 100 101 9 3 255", "0x86 40 33 1 102 0 4 255",
                                                       "0x86 40 22 0 0 6 255"}));
}

TEST_F(TemplatesHelpersTest, AHerosEntryWithoutIndexIsSentWithZero) {
    // The same worn item with index 33 as in the player's test, now on the hero: the index is not
    // looked up.
    world.equipped = {{{kHeroInventory, 4}, 502}};
    world.itemFlags = {{502, TEMPLATES_ITEM_REPLACEABLE}};
    world.itemPvpIndex = {{502, 33}};
    ASSERT_TRUE(TemplatesEquipmentApply(kHero, Set({Entry(4, 0, {102}), Entry(5, 0)})));
    // Both entries go out with index 0, the second for an empty slot and without upgrades; for the
    // player it would have been skipped.
    EXPECT_EQ(world.Take(), (std::vector<std::string>{"0x86 41 0 1 102 0 4 255", "0x86 41 0 0 0 5 255"}));
}

TEST_F(TemplatesHelpersTest, RefusedEquipmentSendsNothing) {
    // Two different refusals: without flag 11 the check itself fails, while the second time it
    // passes and the inventory is the obstacle.
    world.flag11 = false;
    EXPECT_FALSE(TemplatesEquipmentApply(kPlayer, Set({Entry(2, 20)})));
    world.flag11 = true;
    world.inventory.erase(kPlayer);
    EXPECT_FALSE(TemplatesEquipmentApply(kPlayer, Set({Entry(2, 20)})));
    EXPECT_TRUE(world.Take().empty());
}

TEST_F(TemplatesHelpersTest, ValidityFollowsTheRecordsRanges) {
    // The highest accepted values together: slot 8, item 339, upgrade 389 and three upgrades. The
    // refusals after it go one step past a single limit each.
    EXPECT_TRUE(TemplatesEquipDataIsValid(Set({Entry(8, 339, {389, 0, 1})}), "test"));
    AcctTemplateEquip tooMany = Set({});
    // An eighth entry has no place in the record, so only the count says eight.
    tooMany.itemCount = 8;
    EXPECT_FALSE(TemplatesEquipDataIsValid(tooMany, "test"));
    EXPECT_FALSE(TemplatesEquipDataIsValid(Set({Entry(2, 340)}), "test"));
    EXPECT_FALSE(TemplatesEquipDataIsValid(Set({Entry(2, 1, {390})}), "test"));
    // The upper limits of a skill record: profession 10 twice, attribute 50 at value 12 and skill
    // 3433. The four lines after it exceed one limit each.
    EXPECT_TRUE(TemplatesSkillDataIsValid(Build(10, 10, {{50, 12}}, {3433}), "test"));
    EXPECT_FALSE(TemplatesSkillDataIsValid(Build(11, 0, {}), "test"));
    EXPECT_FALSE(TemplatesSkillDataIsValid(Build(1, 0, {{51, 1}}), "test"));
    EXPECT_FALSE(TemplatesSkillDataIsValid(Build(1, 0, {{17, 13}}), "test"));
    EXPECT_FALSE(TemplatesSkillDataIsValid(Build(1, 0, {}, {3434}), "test"));
}

// Inherits the fake world because the refusal texts ask it for the agent's name and primary
// profession.
class TemplatesTextTest : public TemplatesHelpersTest {
protected:
    UiTestTexts texts;
};

TEST_F(TemplatesTextTest, RefusalsReadAsTheirTexts) {
    // Stops the test here if the texts cannot be used; the comparisons below would mean nothing
    // without them.
    ASSERT_TRUE(texts.Ready());
    struct Case {
        uint32_t flags;
        uint32_t primary, secondary;
        const char16_t* expected;
    };
    // The first two cases show the order of precedence: 0x10 hides the 0x02 set with it, and the
    // chapter bits do the same. The last one has a flag that could be explained but a secondary of
    // 0, so there is no profession to name.
    const Case cases[] = {
        {0x10 | 0x02, 2, 7, u"This Tracker template cannot be used by Ysolde, a Vanguard."},
        {0x04 | 0x08 | 0x02, 1, 9, u"Spearwarden belongs to %str2%, which this account does not hold for either "
                                    u"kind of play."},
        {0x02, 1, 9, u"You have not unlocked Spearwarden as a secondary profession."},
        // No explanation: an empty text, never a failure.
        {0x01, 1, 9, u""},
        {0x00, 1, 9, u""},
        {0x02, 1, 0, u""},
    };
    for (const Case& c : cases) {
        std::u16string text = texts.Decode(TemplatesErrorText(kPlayer, c.flags, c.primary, c.secondary));
        const std::u16string expected = c.expected;
        if (expected.find(u"%str2%") != std::u16string::npos) {
            // The chapter's name is the kit's; only the frame is checked.
            EXPECT_EQ(text.rfind(u"Spearwarden belongs to ", 0), 0u) << c.flags;
            // The frame is checked at both ends, so the chapter name between them may be anything.
            EXPECT_NE(text.find(u"for either kind of play."), std::u16string::npos);
        } else {
            EXPECT_EQ(text, expected) << c.flags;
        }
        // 0x1E is the four explainable bits together, without the map bit 0x01. A secondary of 0
        // does not matter here: 0x02 still counts as having a text although the decoded one is
        // empty.
        EXPECT_EQ(TemplatesErrorHasText(c.flags), c.flags & 0x1E ? true : false);
    }
    EXPECT_EQ(texts.Decode(TemplatesTypeText(0, ACCOUNT_TEMPLATE_TYPE_SKILL)), u"Skill template");
    EXPECT_EQ(texts.Decode(TemplatesTypeText(0, ACCOUNT_TEMPLATE_TYPE_EQUIP)), u"Equipment template");
    // Checks the order of the joined parts: opening tag, text, closing tag.
    EXPECT_EQ(texts.Decode(TemplatesWarningText(TemplatesTypeText(0, 0))), u"<c=@Warning>Skill template</c>");
}

}  // namespace
