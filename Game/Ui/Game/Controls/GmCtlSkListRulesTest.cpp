// The skill list's rules: every grouping strategy on synthetic skills with
// their English titles, the group order of the kit's whole skill table under
// each strategy against a plain stable sort, item ids, the entry grid, the
// stat badges and tags.
#include "Game/Ui/Game/Controls/GmCtlSkListRules.h"

#include "Game/Const/ConstChar.h"
#include "Game/Ui/Game/Controls/GmCtlSkListContext.h"
#include "Game/Ui/Game/Controls/GmCtlSkStatText.h"
#include "Game/Ui/Game/GmSkHelpers.h"
#include "Game/Ui/UiTextTestUtil.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace {

// Cuts each UTF-16 unit down to a char, which is enough for the failure messages it serves.
std::string Narrow(const std::u16string& s) {
    return std::string(s.begin(), s.end());
}

// Zero is a real attribute and title number, so a zeroed record needs both set to their none
// values. Otherwise the title branch of ByAttribute would take every case that leaves the title
// alone.
ConstSkillData PlainSkill() {
    ConstSkillData s{};
    s.id = 1;
    s.attribute = ATTRIB_NONE;
    s.title = GM_SK_TITLE_NONE;
    s.recharge = 0;
    return s;
}

// Energy code 5's energy, read from the table so the case follows it.
uint32_t EnergyOfCode(unsigned code) {
    // A code without a table row gives 0, which the first test rejects before it uses the value.
    const int32_t* e = ConstSkillGetEnergy(code);
    return e ? uint32_t(*e) : 0;
}

class GmCtlSkListRulesTest : public ::testing::Test {
protected:
    // Decodes the coded titles to the English text the cases compare with. Tests assert Ready()
    // first, as their title checks rest on it.
    UiTestTexts m_texts;
};

// Each case edits a plain skill, groups it and compares key, sort code and, where one is given,
// the decoded title.
TEST_F(GmCtlSkListRulesTest, StrategiesGiveKeyCodeAndTitle) {
    ASSERT_TRUE(m_texts.Ready());
    // Primary 5 and secondary 2, so in the profession cases 5, 2 and 3 stand for primary,
    // secondary and other.
    const GmCtlSkListAgentInfo mesmer{true, 5, 2};
    const GmCtlSkListAgentInfo none{false, 0, 0};
    // With no energy behind code 5, the "energy wins" case would fall through to its adrenaline
    // and test nothing of the precedence.
    ASSERT_GT(EnergyOfCode(5), 0u);

    struct Case {
        const char* name;
        uint32_t sortMethod;
        // A plain function pointer, so the lambdas in the table must not capture anything.
        void (*edit)(ConstSkillData&);
        GmCtlSkListAgentInfo agent;
        uint32_t key, code;
        std::u16string title;  // empty: checked apart (names from the tables)
    };
    // Where the key is built from a base, the expected number is written out: title 3 is 52 + 3 =
    // 55, and 26 adrenaline is 0x10000 + 2 strikes.
    const Case kCases[] = {
        {"attribute", 0, [](ConstSkillData& s) { s.attribute = 7; }, mesmer, 7, 0, u""},
        {"title", 0, [](ConstSkillData& s) { s.title = 3; }, mesmer, 55, 1, u""},
        {"neither", 0, [](ConstSkillData&) {}, mesmer, 51, 2, u"Other skills"},
        {"core campaign", 1, [](ConstSkillData&) {}, mesmer, 0, 0, u"Core skills"},
        {"campaign 2", 1, [](ConstSkillData& s) { s.campaign = 2; }, mesmer, 2, 2, u"The Emberreach"},
        {"no cost", 2, [](ConstSkillData&) {}, mesmer, 0, 0, u"No cost"},
        {"adrenaline 1", 2, [](ConstSkillData& s) { s.adrenaline = 1; }, mesmer, 0x10001, 0x10001,
         u"1 strikes of adrenaline"},
        {"adrenaline 25", 2, [](ConstSkillData& s) { s.adrenaline = 25; }, mesmer, 0x10001, 0x10001,
         u"1 strikes of adrenaline"},
        {"adrenaline 26", 2, [](ConstSkillData& s) { s.adrenaline = 26; }, mesmer, 0x10002, 0x10002,
         u"2 strikes of adrenaline"},
        {"energy wins", 2,
         [](ConstSkillData& s) {
             // Both costs are set; by adrenaline alone the key would be 0x10000 + 100 / 25 =
             // 0x10004.
             s.energyCode = 5;
             s.adrenaline = 100;
         },
         mesmer, 0x20000 + EnergyOfCode(5), 0x20000 + EnergyOfCode(5), u""},
        {"elite", 3, [](ConstSkillData& s) { s.flags = SKILLFLAG_ELITE; }, mesmer, 0, 0, u"Elite skills"},
        {"not elite", 3, [](ConstSkillData&) {}, mesmer, 1, 1, u"Other skills"},
        {"common", 4, [](ConstSkillData&) {}, mesmer, 0, 0, u"Common skills"},
        {"primary", 4, [](ConstSkillData& s) { s.profession = 5; }, mesmer, 5, 1, u"Primary profession"},
        {"secondary", 4, [](ConstSkillData& s) { s.profession = 2; }, mesmer, 2, 2, u"Secondary profession"},
        {"other", 4, [](ConstSkillData& s) { s.profession = 3; }, mesmer, 3, 3, u"Other professions"},
        {"primary twice", 4, [](ConstSkillData& s) { s.profession = 5; }, {true, 5, 5}, 5, 1,
         u"Primary profession"},
        {"no agent", 4, [](ConstSkillData& s) { s.profession = 3; }, none, 3, 4, u""},
        {"no agent common", 4, [](ConstSkillData&) {}, none, 0, 4, u""},
        {"no recharge", 5, [](ConstSkillData&) {}, mesmer, 0, 0, u"No recharge"},
        {"once", 5, [](ConstSkillData& s) { s.recharge = 0x7FFFFFFF; }, mesmer, 0x7FFFFFFF, 0x7FFFFFFF,
         u"Once per use"},
        {"recharge 20", 5, [](ConstSkillData& s) { s.recharge = 20; }, mesmer, 20, 20, u"20 seconds recharge"},
        {"type plain", 6, [](ConstSkillData& s) { s.type = 3; }, mesmer, (4u << 28) + (3u << 8) + 11, 0, u""},
        {"type 16 as 10", 6, [](ConstSkillData& s) { s.type = 16; }, mesmer, (4u << 28) + (10u << 8) + 11, 0,
         u""},
        {"type 6 split", 6,
         [](ConstSkillData& s) {
             // Flag bit 23 ends up as a 1 at bit 16 of the key: 0x40000000 + 0x10000 + 0x600 + 0xB
             // = 0x4001060B.
             s.type = 6;
             s.flags = 1u << 23;
         },
         mesmer, (4u << 28) + (1u << 16) + (6u << 8) + 11, 0, u""},
        {"attack wraps", 6,
         [](ConstSkillData& s) {
             // Both values are too wide for their fields. 17 << 28 keeps 0x10000000, 0xFFFF1 << 16
             // keeps 0xFFF10000, and their sum carries out of 32 bits, which leaves 0x0FF10E0B
             // with the type and the default 11 added. The expectation wraps in the same unsigned
             // arithmetic.
             s.type = 14;
             s.comboState = 17;
             s.attackCompat = 0xFFFF1;
         },
         mesmer, (17u << 28) + (0xFFFF1u << 16) + (14u << 8) + 11, 0, u""},
        {"global", 6,
         [](ConstSkillData& s) {
             // For type 22 the profession replaces the default 11 in the low field: 0x40000000 +
             // 0x1600 + 9 = 0x40001609.
             s.type = 22;
             s.profession = 9;
         },
         mesmer, (4u << 28) + (22u << 8) + 9, 0, u""},
        {"instant", 7, [](ConstSkillData&) {}, mesmer, 0, 0, u"Instant"},
        {"activation", 7, [](ConstSkillData& s) { s.activation = 0.75f; }, mesmer, 750, 750, u""},
        {"activation rounds", 7, [](ConstSkillData& s) { s.activation = 1.0006f; }, mesmer, 1001, 1001, u""},
        {"negative activation", 7, [](ConstSkillData& s) { s.activation = -3.0f; }, mesmer, 0, 0, u"Instant"},
    };
    for (const Case& c : kCases) {
        // A fresh record for each case keeps one edit from reaching the next.
        ConstSkillData s = PlainSkill();
        c.edit(s);
        const GmCtlSkListGroupInfo g = GmCtlSkListGroupOf(c.sortMethod, s, c.agent);
        EXPECT_EQ(g.key, c.key) << c.name;
        EXPECT_EQ(g.sortCode, c.code) << c.name;
        const std::u16string title = m_texts.Decode(g.title.c_str());
        EXPECT_NE(title, u"<none>") << c.name;
        if (!c.title.empty()) {
            EXPECT_EQ(title, c.title) << c.name << ": " << Narrow(title);
        }
    }
}

// Compares titles with the names in the game's own tables instead of literals. One record gathers
// fields from step to step; that does no harm, since each strategy reads just the fields it groups
// by.
TEST_F(GmCtlSkListRulesTest, TitlesNameWhatTheyGroup) {
    ASSERT_TRUE(m_texts.Ready());
    ConstSkillData s = PlainSkill();
    s.attribute = 7;
    EXPECT_EQ(m_texts.Decode(GmCtlSkListGroupOf(0, s, {true, 1, 0}).title.c_str()),
              m_texts.Decode(TextEncodeId(ConstAttribGetTextId(7))));
    s.title = 3;  // the title wins over the attribute
    const GmCtlSkListGroupInfo byTitle = GmCtlSkListGroupOf(0, s, {true, 1, 0});
    EXPECT_EQ(byTitle.key, 55u);
    EXPECT_EQ(m_texts.Decode(byTitle.title.c_str()), m_texts.Decode(GmSkWorldGet().titleName(3)));
    // With no agent the strategy names the profession itself rather than its relation to the
    // character.
    s.profession = 3;
    EXPECT_EQ(m_texts.Decode(GmCtlSkListGroupOf(4, s, {false, 0, 0}).title.c_str()),
              m_texts.Decode(TextEncodeId(ConstCharGetProfessionTextId(3))));
    // The formatted time is a coded parameter inside the title's text, so the decoded title is the
    // decoded time followed by the words.
    s.activation = 2.5f;
    EXPECT_EQ(m_texts.Decode(GmCtlSkListGroupOf(7, s, {true, 1, 0}).title.c_str()),
              m_texts.Decode(GmSkFormatQuarters(2.5f)) + u" seconds activation");
}

// The groups of the kit's skills under each strategy, ordered by insertion
// with the list's comparison as the groups frame list orders them, equal a
// stable sort of the records by (sort code, decoded title).
TEST_F(GmCtlSkListRulesTest, GroupOrderOfTheKitsSkillsMatchesAStableSort) {
    ASSERT_TRUE(m_texts.Ready());
    const GmCtlSkListAgentInfo agent{true, 1, 2};
    // All strategies run over the same table, each with its own groups and its own cache of
    // decoded texts.
    for (uint32_t method = 0; method < SKILL_LIST_SORT_METHODS; ++method) {
        struct Group {
            uint32_t key, code;
            std::u16string title;
        };
        // Iterates in ascending key order. Both orderings below start from it, so groups equal in
        // sort code and title keep the same relative order in both and the keys can be compared
        // place by place.
        std::map<uint32_t, Group> groups;
        // Many skills share one coded title; the cache decodes each distinct one once.
        std::map<std::u16string, std::u16string> decoded;
        for (uint32_t id = 0; id < SKILLS; ++id) {
            const ConstSkillData* data = ConstSkillGetData(id);
            ASSERT_NE(data, nullptr);
            const GmCtlSkListGroupInfo g = GmCtlSkListGroupOf(method, *data, agent);
            // The first skill of a key makes the group. Later ones must agree on the sort code,
            // because a group has one place in the list whichever skill created it.
            auto [it, added] = groups.emplace(g.key, Group{g.key, g.sortCode, u""});
            if (!added) {
                EXPECT_EQ(it->second.code, g.sortCode) << "one key, one code";
                continue;
            }
            auto d = decoded.find(g.title);
            if (d == decoded.end())
                d = decoded.emplace(g.title, m_texts.Decode(g.title.c_str())).first;
            it->second.title = d->second;
        }
        std::vector<Group> inserted;
        for (const auto& [key, group] : groups) {
            // Walks past each group that does not belong after the new one. Equal groups are
            // passed as well, since the comparison is strict, and that makes the insertion stable.
            auto at = inserted.begin();
            while (at != inserted.end() &&
                   !GmCtlSkListGroupAfter(at->code, at->title.c_str(), group.code, group.title.c_str()))
                ++at;
            inserted.insert(at, group);
        }
        std::vector<Group> reference;
        for (const auto& [key, group] : groups)
            reference.push_back(group);
        // Compares titles by UTF-16 code unit, so a match also shows that StrCmp orders these
        // titles the same way.
        std::stable_sort(reference.begin(), reference.end(), [](const Group& a, const Group& b) {
            return a.code != b.code ? a.code < b.code : a.title < b.title;
        });
        // Fatal on a mismatch, because the loop below indexes both vectors by the reference's
        // size.
        ASSERT_EQ(inserted.size(), reference.size());
        for (size_t i = 0; i < reference.size(); ++i)
            EXPECT_EQ(inserted[i].key, reference[i].key) << "method " << method << " place " << i;
        // Under this strategy key and sort code are the same number, so the keys must rise
        // strictly.
        if (method == SKILL_LIST_SORT_COST) {
            // No cost first, then adrenaline by strikes, then energy.
            ASSERT_FALSE(reference.empty());
            EXPECT_EQ(reference.front().key, 0u);
            for (size_t i = 1; i < reference.size(); ++i)
                EXPECT_LT(reference[i - 1].key, reference[i].key);
        }
    }
}

// Copy 0 has the bare skill id as its item id; each further copy adds 65536. The two accessors
// undo the packing.
TEST(GmCtlSkListRules, ItemIdsOfCopies) {
    EXPECT_EQ(GmCtlSkListItemId(812, 0), 812u);
    EXPECT_EQ(GmCtlSkListItemId(812, 1), 812u + 65536);
    EXPECT_EQ(GmCtlSkListItemId(812, 2), 812u + 131072);
    EXPECT_EQ(GmCtlSkListItemSkill(812u + 131072), 812u);
    EXPECT_EQ(GmCtlSkListItemCopy(812u + 131072), 2u);
}

// 65536 is the first value that no longer fits in 16 bits, for the skill as for the copy. The
// patterns are regular expressions, so the parentheses of the assertion text are escaped.
TEST(GmCtlSkListRulesDeathTest, SkillIdsPastTheItemIdAreProgrammingErrors) {
    EXPECT_DEATH(GmCtlSkListItemId(65536, 0), "skillId < \\(1 << 16\\)");
    EXPECT_DEATH(GmCtlSkListItemId(1, 65536), "copyIndex < \\(1 << 16\\)");
}

// Items are square here: the one size serves as width and height. For 9 items of 44 in 200,
// floor(200 / 44) = 4 fit in a row, which makes 3 rows, a margin of (200 - 176) / 2 = 12 and a
// height of 132.
TEST(GmCtlSkListRules, GridOfEntries) {
    struct Case {
        float width;
        float item;
        unsigned count;
        unsigned perRow;
        float margin, gridWidth, gridHeight;
    };
    const Case kCases[] = {
        {200, 84, 5, 2, 16, 168, 252},
        {200, 84, 2, 2, 16, 168, 84},
        {60, 84, 3, 1, -12, 84, 252},   // narrower than one item: one per row
        {200, 44, 9, 4, 12, 176, 132},
        {200, 84, 0, 1, 0, 0, 0},       // empty
    };
    for (const Case& c : kCases) {
        const GmCtlSkListGrid g = GmCtlSkListGridOf(c.width, c.item, c.item, c.count);
        EXPECT_EQ(g.perRow, c.perRow) << c.width << " " << c.count;
        EXPECT_FLOAT_EQ(g.margin, c.margin) << c.width << " " << c.count;
        EXPECT_FLOAT_EQ(g.width, c.gridWidth) << c.width << " " << c.count;
        EXPECT_FLOAT_EQ(g.height, c.gridHeight) << c.width << " " << c.count;
    }
    float w = 0, h = 0;
    GmCtlSkListEntryMeasure(2, 300, &w, &h);
    EXPECT_EQ(w, 300);
    EXPECT_EQ(h, 26);
    GmCtlSkListEntryMeasure(1, 300, &w, &h);
    EXPECT_EQ(w, 44);
    // Mode 3 is no view, and its size must overwrite the 44 left by the call before.
    GmCtlSkListEntryMeasure(3, 300, &w, &h);
    EXPECT_EQ(w, 0);
}

// The expected numbers stand in the order cost, activation, recharge, upkeep place, with 0 for no
// badge.
TEST(GmCtlSkListRules, BadgesByPlace) {
    struct Case {
        const char* name;
        void (*edit)(ConstSkillData&);
        GmCtlSkListBadges badges;
    };
    const Case kCases[] = {
        {"nothing", [](ConstSkillData&) {}, {0, 0, 0, 0}},
        {"only upkeep", [](ConstSkillData& s) { s.scale3[0] = CONST_SKILL_ENERGY_UPKEEP; }, {0, 0, 0, 7}},
        {"adrenaline", [](ConstSkillData& s) { s.adrenaline = 50; }, {1, 0, 0, 0}},
        {"both costs show energy",
         [](ConstSkillData& s) {
             // Adrenaline alone gives badge 1 in the case above; adding energy must change it to 3
             // and not add a second badge.
             s.adrenaline = 50;
             s.energyCode = 5;
         },
         {3, 0, 0, 0}},
        {"times",
         [](ConstSkillData& s) {
             s.activation = 1;
             s.recharge = 8;
         },
         {0, 5, 6, 0}},
        {"once has no recharge badge", [](ConstSkillData& s) { s.recharge = 0x7FFFFFFF; }, {0, 0, 0, 0}},
        {"sacrifice", [](ConstSkillData& s) { s.healthSacrifice = 10; }, {0, 0, 0, 4}},
        {"shown value",
         [](ConstSkillData& s) {
             // The value needs its flag to be shown; the next case sets the same value without the
             // flag and expects nothing.
             s.shownValue = 3;
             s.flags = SKILLFLAG_SHOW_VALUE;
         },
         {0, 0, 0, 9}},
        {"shown value without its flag", [](ConstSkillData& s) { s.shownValue = 3; }, {0, 0, 0, 0}},
    };
    for (const Case& c : kCases) {
        ConstSkillData s = PlainSkill();
        c.edit(s);
        const GmCtlSkListBadges b = GmCtlSkListBadgesOf(s);
        EXPECT_EQ(b.cost, c.badges.cost) << c.name;
        EXPECT_EQ(b.activation, c.badges.activation) << c.name;
        EXPECT_EQ(b.recharge, c.badges.recharge) << c.name;
        EXPECT_EQ(b.upkeep, c.badges.upkeep) << c.name;
    }
}

TEST(GmCtlSkListRules, TagsAndNameColours) {
    EXPECT_EQ(GmCtlSkListTagTextId(0), 0u);
    EXPECT_EQ(GmCtlSkListTagTextId(1), 0u);
    EXPECT_EQ(GmCtlSkListTagTextId(2), 903u);
    EXPECT_EQ(GmCtlSkListTagTextId(4), 904u);
    // 7 sets both tag bits along with the grey one, and tag A has to win.
    EXPECT_EQ(GmCtlSkListTagTextId(7), 903u);
    ConstSkillData s = PlainSkill();
    EXPECT_EQ(GmCtlSkListNameColor(s), 0u);
    s.flags = SKILLFLAG_ELITE;
    EXPECT_EQ(GmCtlSkListNameColor(s), 0xFFE6B932u);
    // The elite flag stays set, so this checks that violet takes precedence and not merely that it
    // is recognised.
    s.flags |= 0x2000000;
    EXPECT_EQ(GmCtlSkListNameColor(s), 0xFFB932E6u);
}

}  // namespace
