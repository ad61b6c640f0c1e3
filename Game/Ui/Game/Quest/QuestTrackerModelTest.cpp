// The task tracker's decisions: what it follows, the lines it shows, its
// icon, the side of the icon, what the window preferences show and the
// line's placement.
#include "Game/Ui/Game/Quest/QuestTrackerModel.h"

#include "Engine/Text/Text.h"
#include "Game/Ui/UiTextTestUtil.h"

#include <gtest/gtest.h>

namespace {

using Shows = QuestTrackerShows;
// kBullet stands in the tables as a flag that must not be mistaken for completion.
constexpr uint32_t kDone = OBJECTIVE_FLAG_COMPLETED, kBullet = OBJECTIVE_FLAG_BULLET;

// Quest 41 is passed as the active id in every row, even where hasActive is false, so a row
// expecting nothing also proves that the id is ignored without the flag.
TEST(QuestTrackerModelTest, PickCaseTable) {
    struct Case {
        const char* name;
        std::vector<QuestObjective> objectives;
        bool hasActive;
        QuestTrackerPair pair;
    };
    // The third and fourth rows mix in the bullet flag: alone it leaves objective 7 open, and
    // beside the completed flag it does not reopen objective 8. The fifth row has an active quest,
    // so falling through to it would give 41 instead of nothing.
    const Case cases[] = {
        {"nothing at all", {}, false, {}},
        {"the active quest", {}, true, {Shows::Quest, 41}},
        {"objectives hide the active quest", {{7, u"a", kBullet}, {8, u"b", 0}}, true, {Shows::Objective, 7}},
        {"the first open one", {{7, u"a", kDone}, {8, u"b", kDone | kBullet}, {9, u"c", 0}}, true,
         {Shows::Objective, 9}},
        {"all completed hide the quest too", {{7, u"a", kDone}, {8, u"b", kDone}}, true, {}},
        {"an id of 0xFFFFFFFF is an id", {{0xFFFFFFFFu, u"a", 0}}, false, {Shows::Objective, 0xFFFFFFFFu}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(QuestTrackerPick(c.objectives, c.hasActive, 41), c.pair) << c.name;
}

TEST(QuestTrackerModelTest, ObjectiveLinesCaseTable) {
    struct Case {
        const char* name;
        std::vector<QuestObjective> objectives;
        std::vector<std::u16string> lines;
    };
    // In the second row a and c are completed, so b, d and e fill the three places and f, the
    // fourth open one, is dropped. Counting skipped entries would have stopped the list at b.
    const Case cases[] = {
        {"four open show three",
         {{1, u"a", 0}, {2, u"b", 0}, {3, u"c", 0}, {4, u"d", 0}},
         {u"a", u"b", u"c"}},
        {"completed ones are skipped, not counted",
         {{1, u"a", kDone}, {2, u"b", 0}, {3, u"c", kDone}, {4, u"d", 0}, {5, u"e", 0}, {6, u"f", 0}},
         {u"b", u"d", u"e"}},
        {"an objective without text is left out",
         {{1, u"", 0}, {2, u"b", 0}},
         {u"b"}},
        {"all completed", {{1, u"a", kDone}}, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(QuestTrackerObjectiveLines(c.objectives), c.lines) << c.name;
}

TEST(QuestTrackerModelTest, StepLinesNeverShowCompletedSteps) {
    struct Case {
        const char16_t* steps;
        std::vector<std::u16string> lines;
    };
    // A marker sets the state of the step after it, so in the first row only "Report back" is
    // completed. Text before the first marker is an open step and takes one of the three places,
    // which is why "Intro" pushes out C and D. Upper-case markers work the same.
    const Case cases[] = {
        {u"{s}Find the wolf{sc}Report back{s}Return", {u"Find the wolf", u"Return"}},
        {u"{sc}One{sc}Two", {}},
        {u"", {}},
        {u"Intro{s}A{s}B{s}C{s}D", {u"Intro", u"A", u"B"}},
        {u"{SC}Done{S}Open", {u"Open"}},
    };
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(QuestTrackerStepLines(cases[i].steps), cases[i].lines) << "case " << i;
    // A long run of completed steps before the open ones is read through.
    std::u16string many;
    // The limit counts open lines only, so 5000 completed steps must not end the loop before the
    // last, open one.
    for (int i = 0; i < 5000; ++i)
        many += u"{sc}x";
    many += u"{s}Last";
    EXPECT_EQ(QuestTrackerStepLines(many), std::vector<std::u16string>{u"Last"});
}

TEST(QuestTrackerModelTest, TextIsTheTitleOverItsLines) {
    UiTestTexts texts;
    // The comparisons below need Decode to work, so the test stops here if the texts are not
    // ready.
    ASSERT_TRUE(texts.Ready());
    // Turns plain words into a coded text that decodes back to the same words, which lets them
    // serve as a title or as objective lines.
    const auto literal = [](const char16_t* text) {
        return std::u16string(TextEncode(8, {TextParam::Str(TEXT_PARAM_LITERAL1, text)}));
    };
    const std::u16string title = literal(u"Ridgeback pass");
    struct Case {
        std::vector<std::u16string> lines;
        bool literalLines;
        std::u16string shown;
    };
    // The flag has to match the kind of line: the first row passes coded lines with false, the
    // second plain ones with true. The last row still ends in a line break, because the first-line
    // pattern is used even without lines.
    const Case cases[] = {
        {{literal(u"Light the beacon"), literal(u"Count the goats")}, false,
         u"Ridgeback pass\nLight the beacon\nCount the goats"},
        {{u"Find the wolf", u"Return"}, true, u"Ridgeback pass\nFind the wolf\nReturn"},
        // A quest whose steps are all done shows its name over an empty line.
        {{}, true, u"Ridgeback pass\n"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(texts.Decode(QuestTrackerText(title, c.lines, c.literalLines).c_str()), c.shown);
    // A quest whose name the server left empty still gets a line.
    EXPECT_EQ(texts.Decode(QuestTrackerText(u"", {u"Return"}, true).c_str()), u"\nReturn");
}

TEST(QuestTrackerModelTest, QuestIconCaseTable) {
    struct Case {
        bool described;
        uint32_t map;
        uint32_t mapIcon;
        uint32_t icon;
    };
    // Only the second row meets all three conditions: described, a map id in range and an icon
    // other than 0. The others fail one condition at a time, and the first shows that a usable map
    // and icon count for nothing until the quest is described.
    const Case cases[] = {
        {false, 12, 500, QUEST_TRACKER_ICON_QUEST},
        {true, 12, 500, 500},
        {true, 12, 0, QUEST_TRACKER_ICON_QUEST},
        {true, QUEST_MAP_NONE, 500, QUEST_TRACKER_ICON_QUEST},
        {true, 900, 500, QUEST_TRACKER_ICON_QUEST},  // every id from 877 up names no map
        {true, 0xFFFFFFFFu, 500, QUEST_TRACKER_ICON_QUEST},
    };
    for (const Case& c : cases)
        EXPECT_EQ(QuestTrackerQuestIcon(c.described, c.map, c.mapIcon), c.icon) << c.described << " " << c.map;
}

TEST(QuestTrackerModelTest, AnUndescribedQuestIsAskedForOnlyOnAForcedRefresh) {
    EXPECT_TRUE(QuestTrackerAsksDescription(5, false, true));
    // A description broadcast that leaves the quest undescribed: no
    // assertion and no further request.
    EXPECT_FALSE(QuestTrackerAsksDescription(5, false, false));
    // A described quest is never asked for, whether or not the refresh is forced.
    EXPECT_FALSE(QuestTrackerAsksDescription(5, true, true));
    EXPECT_FALSE(QuestTrackerAsksDescription(5, true, false));
}

TEST(QuestTrackerModelTest, CrossingTheMiddleMovesTheIcon) {
    struct Case {
        float centreX;
        bool onLeft;
        float iconX;
        float textX;
    };
    // The two middle rows stand on either side of half of 800. On the left the text starts at 42,
    // clear of the 32 wide icon; on the right the icon starts at 275 - 32 = 243.
    const Case cases[] = {
        {100, true, 0, 42},
        {399.5f, true, 0, 42},
        {400, false, 243, 0},
        {700, false, 243, 0},
    };
    for (const Case& c : cases) {
        // The side found here feeds the layout, so each row checks the decision and the placement
        // together.
        const bool onLeft = QuestTrackerOnLeft(c.centreX, 800);
        EXPECT_EQ(onLeft, c.onLeft) << c.centreX;
        const QuestTrackerLineLayout l = QuestTrackerLayoutLine(120, 20, onLeft);
        EXPECT_EQ(l.iconX, c.iconX) << c.centreX;
        EXPECT_EQ(l.textX, c.textX) << c.centreX;
    }
}

TEST(QuestTrackerModelTest, LineLayoutKeepsTheTextWithinItsBox) {
    struct Case {
        float textW, textH;
        float width, height, keptW, keptH;
    };
    // The first row raises the line to the icon's 32 while the text keeps its own 20. The third
    // cuts both measures, and the line's height follows the cut 64, not the measured 300.
    const Case cases[] = {
        {120, 20, 275, 32, 120, 20},
        {120, 50, 275, 50, 120, 50},
        {500, 300, 275, 64, 243, 64},
        {0, 0, 275, 32, 0, 0},
    };
    // The side is fixed to left, as only sizes are compared here and they do not depend on it.
    for (const Case& c : cases) {
        const QuestTrackerLineLayout l = QuestTrackerLayoutLine(c.textW, c.textH, true);
        EXPECT_EQ(l.width, c.width);
        EXPECT_EQ(l.height, c.height) << c.textH;
        EXPECT_EQ(l.textWidth, c.keptW);
        EXPECT_EQ(l.textHeight, c.keptH);
    }
}

TEST(QuestTrackerModelTest, WindowPreferencesAndTheGamepadFeature) {
    EXPECT_TRUE(QuestTrackerFollowsPref(35));
    EXPECT_TRUE(QuestTrackerFollowsPref(14));
    EXPECT_FALSE(QuestTrackerFollowsPref(82));
    EXPECT_FALSE(QuestTrackerFollowsPref(0));
    struct Case {
        bool pref35, pref14, gamepad;
        QuestTrackerShown shown;
    };
    // The second and third rows each lack one of the hint's two conditions. The fourth shows the
    // hint with the line hidden, so neither child depends on the other.
    const Case cases[] = {
        {true, true, true, {true, true}},
        {true, true, false, {true, false}},
        {true, false, true, {true, false}},
        {false, true, true, {false, true}},
        {false, false, false, {false, false}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(QuestTrackerVisibility(c.pref35, c.pref14, c.gamepad), c.shown)
            << c.pref35 << c.pref14 << c.gamepad;
}

}  // namespace
