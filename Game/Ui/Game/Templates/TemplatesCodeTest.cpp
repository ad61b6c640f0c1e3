/*
 * Checks the template rules by calling them directly, without any frame. A character's build or an
 * equipment record becomes template data, and the account encoder and decoder then show what a
 * code made from that data keeps. The tests that read a character first set up a
 * TemplatesFakeWorld, where the functions find the agent's professions, attributes and skill bar.
 * Pasted codes, button states and link texts are checked from plain values, mostly in tables of
 * cases.
 */
#include "Game/Ui/Game/Templates/TemplatesCode.h"

#include "Game/Ui/Game/Templates/TemplatesTestUtil.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr uint32_t kAgent = 1;

// 3068 is stored as 411, and 411 maps to itself, so normalising twice changes nothing. An empty
// slot stays 0.
TEST(TemplatesCode, SkillsAreStoredNormalised) {
    EXPECT_EQ(TemplatesNormalizeSkill(3068), 411u);
    EXPECT_EQ(TemplatesNormalizeSkill(411), 411u);
    EXPECT_EQ(TemplatesNormalizeSkill(0), 0u);
    EXPECT_EQ(TemplatesNormalizeSkill(5000), 5000u);  // no record: left alone
}

TEST(TemplatesCode, ABuildIsReadFromTheCharacter) {
    TemplatesFakeWorld world;
    world.primary = {{kAgent, 1}};
    world.chosenSecondary = {{kAgent, 2}};
    // Attribute 22 belongs to profession 2; 18 is not raised.
    world.attributes[kAgent] = {{17, 12}, {18, 0}, {22, 3}};
    // The position on the bar is the position in the template, gaps included: 3068 at index 2
    // arrives as skill[2] = 411, and 12 at index 7 stays there.
    world.skillBar[kAgent] = {0, 0, 3068, 0, 0, 0, 0, 12};
    AcctTemplateSkill data;
    ASSERT_TRUE(TemplatesSkillDataFromAgent(kAgent, &data));
    EXPECT_EQ(data.profPrimary, 1u);
    EXPECT_EQ(data.profSecondary, 2u);
    // Three attributes were given, but 18 has the value 0 and is skipped. Attribute 22 therefore
    // moves up to index 1, and the indexing below relies on this count.
    ASSERT_EQ(data.attribCount, 2u);
    EXPECT_EQ(data.attrib[1], 22u);
    EXPECT_EQ(data.attribValue[1], 3u);
    EXPECT_EQ(data.skill[2], 411u);
    EXPECT_EQ(data.skill[7], 12u);
    // A secondary nothing needs is dropped.
    world.attributes[kAgent] = {{17, 12}};
    // The character still has profession 2 chosen as its secondary. With attribute 22 gone nothing
    // calls for it, so the template gets 0.
    ASSERT_TRUE(TemplatesSkillDataFromAgent(kAgent, &data));
    EXPECT_EQ(data.profSecondary, 0u);
    // The code keeps the normalised id (skill 411 is profession 3's, as is
    // attribute 14).
    world.primary = {{kAgent, 3}};
    world.attributes[kAgent] = {{14, 10}};
    ASSERT_TRUE(TemplatesSkillDataFromAgent(kAgent, &data));
    world.skillBar[kAgent] = {0, 0, 3068};
    ASSERT_TRUE(TemplatesSkillDataFromAgent(kAgent, &data));
    TArray<char16_t> code;
    ASSERT_TRUE(AccountCliTemplateSkillEncode(data, &code));
    AcctTemplateSkill back;
    unsigned error;
    // Reading the code back proves that 411 was written into it, not the 3068 from the bar.
    ASSERT_TRUE(AccountCliTemplateSkillDecode(code.Ptr(), &back, &error));
    EXPECT_EQ(back.skill[2], 411u);
}

TEST(TemplatesCode, TwelveRaisedAttributesAreKeptButMakeNoCode) {
    TemplatesFakeWorld world;
    world.primary = {{kAgent, 1}};
    for (uint32_t a = 0; a < 13; ++a)
        world.attributes[kAgent].push_back({a, 1});
    AcctTemplateSkill data;
    // Thirteen attributes are one more than the data can hold. The call reports failure, yet the
    // first twelve stay in the record.
    EXPECT_FALSE(TemplatesSkillDataFromAgent(kAgent, &data));
    EXPECT_EQ(data.attribCount, 12u);
    // Twelve fit the record but not the code format: not valid data.
    world.attributes[kAgent].pop_back();
    // True here only says that the build fitted the data. A caller that needs a code must also
    // check the encoder's result, which is false for these twelve.
    EXPECT_TRUE(TemplatesSkillDataFromAgent(kAgent, &data));
    TArray<char16_t> code;
    EXPECT_FALSE(AccountCliTemplateSkillEncode(data, &code));
}

TEST(TemplatesCode, TheServersEquipmentRecordIsCheckedEntryByEntry) {
    // Builds a record from a short list, counting as it fills; the entries not listed stay zero.
    // In an entry the slot comes first, then the item, the number of upgrades, the upgrades and
    // the dye.
    auto spec = [](std::initializer_list<ItemEquipSpecEntry> entries) {
        ItemEquipSpec s{};
        for (const ItemEquipSpecEntry& e : entries)
            s.entries[s.count++] = e;
        return s;
    };
    AcctTemplateEquip data;
    ASSERT_TRUE(TemplatesEquipDataFromSpec(spec({{2, 10, 1, {5}, 3}, {7, 11, 0, {}, 0}, {8, 12, 0, {}, 0}, {4, 0, 0, {}, 0}}),
                                           &data));
    // The kept entries close up, so slot 4 lands at index 1. Its item number is 0, and that alone
    // does not get an entry refused.
    ASSERT_EQ(data.itemCount, 2u);  // slots 7 and 8 left out
    EXPECT_EQ(data.item[0].upgrade[0], 5u);
    EXPECT_EQ(data.item[0].dyeColor, 3u);
    EXPECT_EQ(data.item[1].slot, 4u);
    struct Case {
        const char* what;
        ItemEquipSpec spec;
    };
    // No entry is filled in, so the refusal must come from the count of 8 alone.
    ItemEquipSpec tooMany{};
    tooMany.count = 8;
    const Case refused[] = {
        {"slot 9", spec({{9, 10, 0, {}, 0}})},
        {"four upgrades", spec({{2, 10, 4, {1, 2, 3}, 0}})},
        {"item 340", spec({{2, 340, 0, {}, 0}})},
        {"upgrade 390", spec({{2, 10, 1, {390}, 0}})},
        {"eight entries", tooMany},
    };
    for (const Case& c : refused) {
        // Set to a wrong value first, so the 0 expected afterwards can only come from the call: a
        // refused record leaves no items behind.
        data.itemCount = 5;
        EXPECT_FALSE(TemplatesEquipDataFromSpec(c.spec, &data)) << c.what;
        EXPECT_EQ(data.itemCount, 0u) << c.what;
    }
}

TEST(TemplatesCode, APastedCodeIsReadWhole) {
    AcctTemplateEquip set{};
    set.itemCount = 1;
    set.item[0] = {3, 20, 0, {}, 0};
    TArray<char16_t> equipCode;
    ASSERT_TRUE(AccountCliTemplateEquipEncode(set, &equipCode));
    const std::u16string skill = u"OQAAAAAAAAAAAAAA";
    const std::u16string equip = equipCode.Ptr();
    struct Case {
        unsigned type;
        std::u16string text;
        bool valid;
    };
    // Type 0 expects a skill code and type 1 an equipment code. White space after the code is
    // ignored, while a space before it or a whole chat link is refused.
    const Case cases[] = {
        {0, skill, true},
        {0, skill + u" ", true},
        {0, skill + u"\r\n", true},
        {0, u" " + skill, false},
        {0, u"[Frontline;" + skill + u"]", false},
        {0, equip, false},  // the other type's code
        {1, equip, true},
        {1, skill, false},
        {1, u"", false},
    };
    for (const Case& c : cases) {
        AcctTemplateSkill s;
        AcctTemplateEquip e;
        EXPECT_EQ(TemplatesParseCode(c.type, c.text.c_str(), &s, &e), c.valid)
            << c.type << " " << std::string(c.text.begin(), c.text.end());
    }
}

TEST(TemplatesCode, ButtonsFollowTheDataTheCheckTheLockAndTheName) {
    struct Case {
        unsigned type;
        bool valid, fits, locked, nameEmpty;
        TemplatesCodeButtons expected;
    };
    // Save needs only valid data, and chat needs a name as well. Apply needs data that fits and,
    // for skills, an unlocked membership. In the last row fits is true but the data is not valid,
    // so every button is off.
    const Case cases[] = {
        {0, true, true, false, false, {true, true, true}},
        {0, true, true, false, true, {true, true, false}},  // a cleared name: only the link goes
        {0, true, true, true, false, {false, true, true}},  // locked membership: no skill apply
        {1, true, true, true, false, {true, true, true}},   // equipment ignores the lock
        {0, true, false, false, false, {false, true, true}},
        {0, false, true, false, false, {false, false, false}},
    };
    for (const Case& c : cases) {
        const TemplatesCodeButtons b = TemplatesCodeButtonsFor(c.type, c.valid, c.fits, c.locked, c.nameEmpty);
        EXPECT_EQ(b.apply, c.expected.apply);
        EXPECT_EQ(b.save, c.expected.save);
        EXPECT_EQ(b.chat, c.expected.chat);
    }
}

TEST(TemplatesCode, TheLinkIsNameThenCode) {
    EXPECT_EQ(TemplatesLinkText(u"Frontline 2", u"OQAAAAAAAAAAAAAA"), u"[Frontline 2;OQAAAAAAAAAAAAAA]");
    // The name of 300 characters is cut to 260. The other five are the two brackets, the semicolon
    // and the two characters of the code.
    EXPECT_EQ(TemplatesLinkText(std::u16string(300, u'n'), u"OQ").size(), 260u + 5u);
}

}  // namespace
