// The quest log's decisions: groups of flags and areas, entry keys (and the
// quest ids that have none), the groups' remembered state, the order of
// groups and entries, the abandon button and the first selection.
#include "Game/Ui/Game/Quest/QuestModel.h"

#include "Engine/Text/Text.h"
#include "Game/Ui/Game/Quest/QuestWorld.h"

#include <gtest/gtest.h>

namespace {

// Checks the quest log's pure decisions with tables of inputs and expected answers. Area builds
// the coded area text that QuestGroupOf takes, while the expanded-state and order tests pass plain
// strings, since those calls just compare or look up what they are given. The expanded state
// outlives a call, so the test that changes it clears it before and after. Failure messages carry
// the inputs, because a table row has no name.
std::u16string Area(const char16_t* name) {
    return TextEncode(1, {TextParam::Str(TEXT_PARAM_LITERAL1, name)});
}

TEST(QuestModelTest, GroupOfFlagsFirstRowWins) {
    struct Case {
        uint32_t flags;
        uint32_t sortCode;
    };
    // The rows combine flags to fix their rank: the mission group beats group one, and group one
    // beats group two. The guide and no-abandon flags leave the sort code alone.
    const Case cases[] = {
        {0, QUEST_SORT_AREA},
        {QUEST_FLAG_GROUP_TWO, QUEST_SORT_AREA_TWO},
        {QUEST_FLAG_GROUP_ONE | QUEST_FLAG_GROUP_TWO, QUEST_SORT_FIXED},
        {QUEST_FLAG_MISSION_GROUP | QUEST_FLAG_GROUP_ONE | QUEST_FLAG_GROUP_TWO, QUEST_SORT_MAP},
        {QUEST_FLAG_MISSION_GROUP | QUEST_FLAG_GUIDE, QUEST_SORT_MAP},
        {QUEST_FLAG_GUIDE | QUEST_FLAG_NO_ABANDON, QUEST_SORT_AREA},
    };
    for (const Case& c : cases) {
        const QuestGroupDef def = QuestGroupOf(c.flags, Area(u"Saltmarsh"), 0);
        EXPECT_EQ(def.sortCode, c.sortCode) << c.flags;
        // The map and fixed groups have set keys, 0 and 1, whatever the area text. The area
        // groups' keys are compared with one another in the next test instead.
        if (c.sortCode == QUEST_SORT_MAP) {
            EXPECT_EQ(def.key, 0u);
        }
        if (c.sortCode == QUEST_SORT_FIXED) {
            EXPECT_EQ(def.key, 1u);
        }
    }
}

TEST(QuestModelTest, IdenticalAreaTextsShareAGroupAndAnyDifferenceSplitsThem) {
    const QuestGroupDef a = QuestGroupOf(0, Area(u"Saltmarsh"), 0);
    EXPECT_EQ(QuestGroupOf(0, Area(u"Saltmarsh"), 0).key, a.key);
    EXPECT_EQ(QuestGroupOf(0, Area(u"Saltmarsh"), 0).codedTitle, a.codedTitle);
    EXPECT_NE(QuestGroupOf(0, Area(u"saltmarsh"), 0).key, a.key);
    EXPECT_NE(QuestGroupOf(0, Area(u"Saltmarsh "), 0).key, a.key);
    // An empty area still forms a group, apart from the named ones.
    EXPECT_NE(QuestGroupOf(0, u"", 0).key, a.key);
    // The same area under flag 0x40 is another title.
    EXPECT_NE(QuestGroupOf(QUEST_FLAG_GROUP_TWO, Area(u"Saltmarsh"), 0).codedTitle, a.codedTitle);
}

TEST(QuestModelTest, EntryKeysAndTheQuestIdsThatHaveNone) {
    struct Case {
        QuestTag tag;
        bool ok;
        uint32_t key;
    };
    // A quest's key is its id plus 0x80000000, so 12 gives 0x8000000C and 0x7FFFFFFE gives
    // 0xFFFFFFFE, the highest key handed out. An empty tag and the unknown type 7 are refused as
    // well.
    const Case cases[] = {
        {QuestTagMission(), true, 0},
        {QuestTagQuest(0), true, 0x80000000u},
        {QuestTagQuest(12), true, 0x8000000Cu},
        {QuestTagQuest(0x7FFFFFFE), true, 0xFFFFFFFEu},
        {QuestTagQuest(0x7FFFFFFF), false, 0},  // would wrap
        {QuestTagQuest(0xFFFFFFFF), false, 0},
        {QuestTag{}, false, 0},
        {QuestTag{7, 1}, false, 0},
    };
    for (const Case& c : cases) {
        uint32_t key = 0;
        EXPECT_EQ(QuestEntryKey(c.tag, &key), c.ok) << c.tag.challengeCode;
        // The key is compared on success alone, so a refusal may leave anything in it.
        if (c.ok) {
            EXPECT_EQ(key, c.key);
        }
    }
}

TEST(QuestModelTest, AGroupKeepsItsStateForTheRun) {
    // The state is shared by the whole process; a title collapsed elsewhere must not count here.
    QuestGroupForgetAll();
    EXPECT_TRUE(QuestGroupIsExpanded(u"Fenward"));
    QuestGroupSetExpanded(u"Fenward", false);
    EXPECT_FALSE(QuestGroupIsExpanded(u"Fenward"));
    // A longer title with the same beginning is a different group, and asking about it must not
    // disturb the stored one.
    EXPECT_TRUE(QuestGroupIsExpanded(u"Fenward2"));
    EXPECT_FALSE(QuestGroupIsExpanded(u"Fenward"));
    QuestGroupForgetAll();
}

TEST(QuestModelTest, OrderOfGroupsAndEntries) {
    // Sort codes first, then titles by UTF-16 units (unsigned).
    EXPECT_TRUE(QuestGroupAfter(3, u"A", 2, u"Z"));
    // Z sorts behind A, yet sort code 0 against 1 decides before the titles are looked at.
    EXPECT_FALSE(QuestGroupAfter(0, u"Z", 1, u"A"));
    EXPECT_TRUE(QuestGroupAfter(3, u"b", 3, u"a"));
    // The unit 0xE9 is 233 and z is 122, so the accented letter goes last, where a dictionary
    // order would put it near e.
    EXPECT_TRUE(QuestGroupAfter(3, u"\xE9", 3, u"z"));
    // Equal titles are not after one another, as a strict order needs.
    EXPECT_FALSE(QuestGroupAfter(3, u"a", 3, u"a"));
    // A guide comes first whatever its name.
    EXPECT_FALSE(QuestEntryAfter(true, u"Zeal", false, u"Amber"));
    EXPECT_TRUE(QuestEntryAfter(false, u"Amber", true, u"Zeal"));
    EXPECT_TRUE(QuestEntryAfter(true, u"Zeal", true, u"Amber"));
    // A name that is the beginning of another comes first.
    EXPECT_FALSE(QuestEntryAfter(false, u"Amber", false, u"Amberly"));
}

TEST(QuestModelTest, AbandonButton) {
    struct Case {
        QuestTag tag;
        uint32_t flags;
        bool outpost;
        QuestAbandonState state;
    };
    // The rules in order: no quest or a mission-group quest hides the button, even with the
    // no-abandon flag; then the no-abandon flag disables it inside and outside an outpost with the
    // same tooltip; last, being outside an outpost disables it.
    const Case cases[] = {
        {QuestTag{}, 0, true, {false, false, 0}},
        {QuestTagMission(), 0, true, {false, false, 0}},
        {QuestTagQuest(4), QUEST_FLAG_MISSION_GROUP, true, {false, false, 0}},
        {QuestTagQuest(4), QUEST_FLAG_MISSION_GROUP | QUEST_FLAG_NO_ABANDON, false, {false, false, 0}},
        {QuestTagQuest(4), 0, true, {true, true, 0}},
        {QuestTagQuest(4), 0, false, {true, false, QUEST_TEXT_ABANDON_NOT_HERE}},
        {QuestTagQuest(4), QUEST_FLAG_NO_ABANDON, true, {true, false, QUEST_TEXT_ABANDON_NEVER}},
        {QuestTagQuest(4), QUEST_FLAG_NO_ABANDON, false, {true, false, QUEST_TEXT_ABANDON_NEVER}},
    };
    for (const Case& c : cases) {
        const QuestAbandonState s = QuestAbandonStateOf(c.tag, c.flags, c.outpost);
        EXPECT_EQ(s.shown, c.state.shown) << c.flags << " " << c.outpost;
        EXPECT_EQ(s.enabled, c.state.enabled) << c.flags << " " << c.outpost;
        EXPECT_EQ(s.tooltip, c.state.tooltip) << c.flags << " " << c.outpost;
    }
}

TEST(QuestModelTest, FirstSelection) {
    struct Case {
        bool hasActive, marker, objectives;
        QuestTag tag;
    };
    const Case cases[] = {
        {false, false, false, QuestTag{}},
        {false, false, true, QuestTagMission()},
        {true, true, true, QuestTagQuest(9)},
        {true, false, true, QuestTagMission()},
        {true, false, false, QuestTagQuest(9)},
        {true, true, false, QuestTagQuest(9)},
    };
    // Quest 9 is passed even when hasActive is false, so the first two rows also show that the id
    // is then ignored. Without a marker the active quest gives way to objectives, but is still
    // chosen when there are none.
    for (const Case& c : cases)
        EXPECT_EQ(QuestFirstSelection(c.hasActive, 9, c.marker, c.objectives), c.tag)
            << c.hasActive << c.marker << c.objectives;
}

}  // namespace
