// The quest log window over a fake character client: what an opened log
// selects and asks, choosing entries, updates and removals while open, the
// abandon confirmation, groups that keep their collapsed state, the quest
// ids the log leaves out, and the details pane with its steps, location and
// the descriptions that do not fill it.
#include "Game/Ui/Game/Quest/QuestLog.h"

#include "Engine/Controls/CtlFrameList.h"
#include "Engine/Controls/CtlTestUtil.h"
#include "Engine/Controls/CtlTextMlCtl.h"
#include "Engine/Controls/CtlView.h"
#include "Engine/Dialog/DlgMsg.h"
#include "Engine/Text/Text.h"
#include "Game/Char/CharQuest.h"
#include "Game/Char/CharRelay.h"
#include "Game/Ui/Controls/UiCtlGroupHeader.h"
#include "Game/Ui/Game/Quest/QuestDetails.h"
#include "Game/Ui/Game/Quest/QuestTestUtil.h"
#include "Game/Ui/Game/View/GmViewTestUtil.h"
#include "Game/Ui/Game/View/GmWindows.h"

#include <gtest/gtest.h>

namespace {

// Drives a real log window by frame notifications and character broadcasts, then reads back its
// selection, its child frames and the requests it sent. A test fills m_world first, calls Open,
// acts through Choose, Broadcast or FrameNotify, and compares m_world.Take, which hands over the
// requests gathered so far and empties the list. Quests must be in m_world before the window opens
// or a broadcast names them. Groups and entries are found by the keys the model gives them, so the
// helpers depend on QuestEntryKey. The registry fixture at the end opens the same window through
// the dialog table instead.
class QuestLogTest : public CtlTest {
protected:
    void SetUp() override {
        CtlTest::SetUp();
        // Collapsed titles live in a static map that outlasts windows and tests, so a group folded
        // by an earlier test would otherwise start folded here.
        QuestGroupForgetAll();
        m_host = MakeParent({0, 0}, {800, 700});
    }
    void TearDown() override {
        QuestGroupForgetAll();
        CtlTest::TearDown();
    }
    // Replaces the whole entry, so adding an id again after Describe drops its description.
    // Without Describe the quest counts as undescribed, and selecting it makes the log ask for the
    // description.
    void AddQuest(uint32_t id, const std::u16string& area, const std::u16string& name, uint32_t flags = 0) {
        QuestFakeQuest q;
        q.info = QuestInfo{m_texts.Coded(area), m_texts.Coded(name), flags};
        m_world.quests[id] = q;
    }
    // Call it after AddQuest: the index operator would otherwise create a quest with no area or
    // name. An empty location stays an empty string instead of becoming a coded empty literal, so
    // it still tests as empty.
    void Describe(uint32_t id, const std::u16string& steps, const std::u16string& location = u"",
                  uint32_t map = QUEST_MAP_NONE) {
        QuestFakeQuest& q = m_world.quests[id];
        q.described = true;
        q.description = QuestDescription{m_texts.Coded(u"A long tale"), m_texts.Coded(steps),
                                         location.empty() ? u"" : m_texts.Coded(location), map};
    }
    // The pump sits between two passes so that texts asked for in the first are decoded before the
    // second. Each call overwrites m_window, so a test that reopens the log destroys the old
    // window first.
    FrameId Open() {
        m_window = Make(m_host, QuestLogProc, 0, 1, {10, 10}, {500, 600});
        Pass();
        m_texts.Pump();
        Pass();
        return m_window;
    }
    FrameId Groups() { return FrameGetChild(QuestLogGetList(m_window), 0); }
    FrameId Group(uint32_t key) { return CtlFrameListGetItemFrameId(Groups(), key); }
    // An entry's key does not tell which group holds it, so each group's own list is searched in
    // turn. Returns 0 both for a tag that has no key and for an entry that is not there.
    FrameId Entry(const QuestTag& tag) {
        uint32_t key = 0;
        if (!QuestEntryKey(tag, &key))
            return 0;
        FrameId item = 0;
        uint32_t code = 0;
        CtlFrameListGetRelativeItem(Groups(), CTL_FRAMELIST_FIRST, 0, &item, &code);
        while (item) {
            if (const FrameId entry = CtlFrameListGetItemFrameId(FrameGetChild(item, QUEST_GROUP_CODE_ENTRIES), key))
                return entry;
            // The walk goes by item code: the current code goes in and the next one comes back in
            // the same variable. Starting next at 0 ends the loop when no further item is found.
            FrameId next = 0;
            CtlFrameListGetRelativeItem(Groups(), CTL_FRAMELIST_AFTER, code, &next, &code);
            item = next;
        }
        return 0;
    }
    size_t GroupCount() {
        size_t n = 0;
        FrameId item = 0;
        uint32_t code = 0;
        CtlFrameListGetRelativeItem(Groups(), CTL_FRAMELIST_FIRST, 0, &item, &code);
        while (item) {
            ++n;
            FrameId next = 0;
            CtlFrameListGetRelativeItem(Groups(), CTL_FRAMELIST_AFTER, code, &next, &code);
            item = next;
        }
        return n;
    }
    // Sends the entry's wish to be selected instead of setting the selection, so the log's own
    // handling runs. A failed assertion leaves only this helper; the calling test goes on.
    void Choose(const QuestTag& tag) {
        const FrameId entry = Entry(tag);
        ASSERT_TRUE(entry);
        FrameNotify(entry, CTL_FRAMELIST_ITEM_NOTIFY_WANT_SELECT, 0, nullptr);
        Pass();
    }
    FrameId Abandon() { return FrameGetChild(m_window, QUEST_LOG_CODE_ABANDON); }
    FrameId Confirm() { return FrameGetChild(m_window, QUEST_LOG_CODE_CONFIRM); }
    // The content depends on what is shown: a quest's pane has the QUEST_CHALLENGE_CODE children,
    // the objectives' pane the QUEST_MISSION_CODE ones. Fetch it anew after the selection changes.
    FrameId Details() { return CtlViewGetContentFrame(FrameGetChild(m_window, QUEST_LOG_CODE_DETAILS_VIEW)); }
    std::vector<QuestTaskState> Steps() {
        std::vector<QuestTaskState> steps;
        const FrameId list = FrameGetChild(Details(), QUEST_CHALLENGE_CODE_STEPS);
        // Stops at the first code without a frame, so it relies on steps being numbered from 0
        // without gaps; a pane with no steps gives an empty vector.
        for (uint32_t code = 0; const FrameId item = CtlFrameListGetItemFrameId(list, code); ++code) {
            QuestTaskState s{};
            FrameSend(item, QUEST_TASK_MSG_GET, nullptr, &s);
            steps.push_back(s);
        }
        return steps;
    }
    // The step's coded text, which is the step as a literal.
    bool StepIs(uint32_t code, const char16_t* step) {
        const FrameId item = CtlFrameListGetItemFrameId(FrameGetChild(Details(), QUEST_CHALLENGE_CODE_STEPS), code);
        const std::u16string coded = CtlTextMlGetCodedText(FrameGetChild(item, QUEST_TASK_CODE_TEXT));
        // Compares coded texts, so the result does not depend on decoding. Going through c_str()
        // ends the stored text at its first terminator, as the encoded literal's does.
        return std::u16string(coded.c_str()) == TextEncode(8, {TextParam::Str(TEXT_PARAM_LITERAL1, step)});
    }
    // A removal carries the bare quest id, while the other messages carry a CharMsgQuest. Either
    // one only announces a change, so the test edits m_world.quests beforehand.
    void Broadcast(uint32_t msg, uint32_t quest) {
        CharMsgQuest m{quest, {}, QUEST_MAP_NONE, 0};
        if (msg == CHAR_MSG_QUEST_REMOVED)
            FrameBroadcast(msg, &quest, nullptr);
        else
            FrameBroadcast(msg, &m, nullptr);
        Pass();
        m_texts.Pump();
        Pass();
    }

    // The fixture's members outlive TearDown, so the texts and the fake client are still there
    // while the base class takes the frames down.
    CtlTestTexts m_texts;
    QuestFakeWorld m_world;
    FrameId m_host = 0, m_window = 0;
};

TEST_F(QuestLogTest, AnEmptyLogShowsNothingAndHidesAbandon) {
    Open();
    EXPECT_EQ(GroupCount(), 0u);
    EXPECT_EQ(QuestLogGetSelected(m_window), QuestTag{});
    EXPECT_EQ(QuestLogGetShown(m_window), QuestTag{});
    EXPECT_FALSE(FrameIsShown(Abandon()));
    EXPECT_TRUE(m_world.Take().empty());
}

TEST_F(QuestLogTest, ThreeAreasMakeThreeGroupsAndFlag0x10JoinsTheObjectives) {
    AddQuest(1, u"Saltmarsh", u"Reeds");
    AddQuest(2, u"Saltmarsh", u"Eels");
    AddQuest(3, u"Fenward", u"Lanterns", QUEST_FLAG_GROUP_TWO);
    // Both group flags are set, and QuestGroupOf tests QUEST_FLAG_GROUP_ONE first: the quest lands
    // under key 1 and its area makes no group. Quest 5 below likewise ignores Fenward and joins
    // key 0.
    AddQuest(4, u"Anywhere", u"Toll", QUEST_FLAG_GROUP_ONE | QUEST_FLAG_GROUP_TWO);
    AddQuest(5, u"Fenward", u"Beacon", QUEST_FLAG_MISSION_GROUP);
    m_world.objectives = {{1, m_texts.Coded(u"Light the beacon"), OBJECTIVE_FLAG_BULLET}};
    Open();
    EXPECT_EQ(GroupCount(), 4u);  // Saltmarsh, Fenward (0x40), the fixed group, the map
    EXPECT_TRUE(Entry(QuestTagMission()));
    // Two parents up from an entry: the first is the group's list of entries, the second the group
    // item itself.
    EXPECT_EQ(FrameGetParent(FrameGetParent(Entry(QuestTagMission()))), Group(0));
    EXPECT_EQ(FrameGetParent(FrameGetParent(Entry(QuestTagQuest(5)))), Group(0));
    EXPECT_EQ(FrameGetParent(FrameGetParent(Entry(QuestTagQuest(4)))), Group(1));
    EXPECT_EQ(FrameGetParent(FrameGetParent(Entry(QuestTagQuest(1)))),
              FrameGetParent(FrameGetParent(Entry(QuestTagQuest(2)))));
    // With objectives and no active quest the objectives are chosen, which
    // clears the active quest.
    EXPECT_EQ(QuestLogGetSelected(m_window), QuestTagMission());
    EXPECT_EQ(QuestLogGetShown(m_window), QuestTagMission());
    EXPECT_EQ(m_world.Take(), (std::vector<std::string>{"clear"}));
    EXPECT_FALSE(FrameIsShown(Abandon()));
}

TEST_F(QuestLogTest, OpeningSelectsTheActiveQuestWithAMarkerAndAsksForItsDescription) {
    AddQuest(7, u"Saltmarsh", u"Reeds");
    m_world.objectives = {{1, m_texts.Coded(u"Hold the gate"), 0}};
    m_world.hasActive = true;
    m_world.active = 7;
    // The marker lets the active quest win although there are objectives; the next test leaves it
    // unset and gets the objectives.
    m_world.activeHasMarker = true;
    Open();
    EXPECT_EQ(QuestLogGetSelected(m_window), QuestTagQuest(7));
    EXPECT_EQ(QuestLogGetShown(m_window), QuestTagQuest(7));
    // Already active: no request but the description's.
    EXPECT_EQ(m_world.Take(), (std::vector<std::string>{"describe 7"}));
    EXPECT_TRUE(FrameIsShown(Abandon()));
    EXPECT_TRUE(FrameIsEnabled(Abandon()));
}

TEST_F(QuestLogTest, AnActiveQuestWithoutMarkerGivesWayToTheObjectives) {
    AddQuest(7, u"Saltmarsh", u"Reeds");
    m_world.objectives = {{1, m_texts.Coded(u"Hold the gate"), 0}};
    m_world.hasActive = true;
    m_world.active = 7;
    Open();
    EXPECT_EQ(QuestLogGetSelected(m_window), QuestTagMission());
    EXPECT_EQ(m_world.Take(), (std::vector<std::string>{"clear"}));
}

TEST_F(QuestLogTest, ChoosingQuestsAndTheObjectives) {
    AddQuest(1, u"Saltmarsh", u"Reeds");
    AddQuest(2, u"Fenward", u"Lanterns");
    // Both quests are described up front so that choosing them adds no describe request to the
    // lists compared below.
    Describe(1, u"{s}Go"), Describe(2, u"{s}Go");
    m_world.objectives = {{1, m_texts.Coded(u"Hold the gate"), 0}};
    m_world.hasActive = true;
    m_world.active = 1;
    m_world.activeHasMarker = true;
    Open();
    EXPECT_TRUE(m_world.Take().empty());
    Choose(QuestTagQuest(2));
    EXPECT_EQ(m_world.Take(), (std::vector<std::string>{"active 2"}));
    EXPECT_EQ(QuestLogGetShown(m_window), QuestTagQuest(2));
    Choose(QuestTagQuest(2));  // already selected: nothing
    EXPECT_TRUE(m_world.Take().empty());
    Choose(QuestTagMission());
    EXPECT_EQ(m_world.Take(), (std::vector<std::string>{"clear"}));
    EXPECT_EQ(QuestLogGetShown(m_window), QuestTagMission());
    // Changes the client's active quest without a broadcast. Choosing quest 1 then finds it
    // already active and sends nothing, yet the selection does move, as the clear sent on going
    // back to the objectives shows.
    m_world.hasActive = true;
    m_world.active = 1;  // the server made it active meanwhile
    Choose(QuestTagQuest(1));
    EXPECT_TRUE(m_world.Take().empty());
    Choose(QuestTagMission());
    EXPECT_EQ(m_world.Take(), (std::vector<std::string>{"clear"}));
}

TEST_F(QuestLogTest, AnUpdateWhileOpenSelectsAndActivatesTheQuest) {
    AddQuest(1, u"Saltmarsh", u"Reeds");
    Describe(1, u"{s}Go");
    Open();
    // Drops whatever opening asked for, so the later comparison sees only what the broadcast
    // caused.
    m_world.Take();
    AddQuest(9, u"Fenward", u"Lanterns");
    Describe(9, u"{s}Go");
    Broadcast(CHAR_MSG_QUEST_ADDED, 9);
    EXPECT_EQ(QuestLogGetSelected(m_window), QuestTagQuest(9));
    EXPECT_EQ(QuestLogGetShown(m_window), QuestTagQuest(9));
    EXPECT_EQ(m_world.Take(), (std::vector<std::string>{"active 9"}));
    EXPECT_EQ(GroupCount(), 2u);
}

TEST_F(QuestLogTest, AbandonAsksFirstAndTheRemovalEmptiesTheGroup) {
    AddQuest(1, u"Saltmarsh", u"Reeds");
    AddQuest(2, u"Fenward", u"Lanterns");
    Describe(1, u"{s}Go"), Describe(2, u"{s}Go");
    m_world.hasActive = true;
    m_world.active = 2;
    m_world.activeHasMarker = true;
    Open();
    FrameNotify(Abandon(), 7, 0, nullptr);
    Pass();
    ASSERT_TRUE(Confirm());
    // Pressing the button only opens the question; the request goes out with the dialog's OK.
    EXPECT_TRUE(m_world.Take().empty());
    FrameNotify(Confirm(), DLG_MSG_NOTIFY_OK, 0, nullptr);
    Pass();
    EXPECT_EQ(m_world.Take(), (std::vector<std::string>{"abandon 2"}));
    // The test plays the server's part: it takes the quest out and then announces it. Fenward
    // loses its only entry and its group goes too, which leaves Saltmarsh.
    m_world.quests.erase(2);
    Broadcast(CHAR_MSG_QUEST_REMOVED, 2);
    EXPECT_FALSE(Entry(QuestTagQuest(2)));
    EXPECT_EQ(GroupCount(), 1u);
}

TEST_F(QuestLogTest, RemovingTheQuestUnderConfirmationClosesItWithoutAbandoning) {
    AddQuest(2, u"Fenward", u"Lanterns");
    Describe(2, u"{s}Go");
    m_world.hasActive = true;
    m_world.active = 2;
    m_world.activeHasMarker = true;
    Open();
    FrameNotify(Abandon(), 7, 0, nullptr);
    Pass();
    ASSERT_TRUE(Confirm());
    // The quest goes while the question is still open. The dialog has to close by itself, and the
    // empty request list shows that closing it does not count as an answer.
    m_world.quests.erase(2);
    Broadcast(CHAR_MSG_QUEST_REMOVED, 2);
    EXPECT_FALSE(Confirm());
    EXPECT_TRUE(m_world.Take().empty());
    EXPECT_FALSE(FrameIsShown(Abandon()));
}

TEST_F(QuestLogTest, OutsideOutpostsAbandonIsDisabledAndAsksNothing) {
    AddQuest(2, u"Fenward", u"Lanterns");
    Describe(2, u"{s}Go");
    m_world.hasActive = true;
    m_world.active = 2;
    m_world.activeHasMarker = true;
    m_world.outpost = false;
    Open();
    EXPECT_TRUE(FrameIsShown(Abandon()));
    EXPECT_FALSE(FrameIsEnabled(Abandon()));
    // The notification is sent although the button is disabled, so the log's handler must refuse
    // by itself and not rely on the button's state.
    FrameNotify(Abandon(), 7, 0, nullptr);
    Pass();
    EXPECT_FALSE(Confirm());
}

TEST_F(QuestLogTest, ACollapsedGroupStaysCollapsedWhenTheLogOpensAgain) {
    AddQuest(1, u"Saltmarsh", u"Reeds");
    Open();
    const FrameId group = FrameGetParent(FrameGetParent(Entry(QuestTagQuest(1))));
    FrameNotify(FrameGetChild(group, QUEST_GROUP_CODE_HEADER), UI_CTL_GROUP_HEADER_NOTIFY_TOGGLED, 0, nullptr);
    Pass();
    EXPECT_FALSE(FrameIsShown(FrameGetChild(group, QUEST_GROUP_CODE_ENTRIES)));
    // Destroying the window loses the frames' own state, so the fold can only come back from the
    // map kept by title. Frame ids from the first window are void after this, hence the second
    // lookup.
    FrameDestroy(m_window);
    Open();
    const FrameId again = FrameGetParent(FrameGetParent(Entry(QuestTagQuest(1))));
    EXPECT_FALSE(FrameIsShown(FrameGetChild(again, QUEST_GROUP_CODE_ENTRIES)));
    EXPECT_FALSE(UiCtlGroupHeaderIsOpen(FrameGetChild(again, QUEST_GROUP_CODE_HEADER)));
}

TEST_F(QuestLogTest, AQuestIdBeyondTheKeysIsLeftOut) {
    // This is the first id refused: with the key base added it would be 0xFFFFFFFF. The next one,
    // 0xFFFFFFF0, would wrap round to 0x7FFFFFF0.
    AddQuest(0x7FFFFFFF, u"Saltmarsh", u"Reeds");
    AddQuest(0xFFFFFFF0, u"Saltmarsh", u"Eels");
    AddQuest(3, u"Fenward", u"Lanterns");
    Open();
    EXPECT_EQ(GroupCount(), 1u);
    EXPECT_TRUE(Entry(QuestTagQuest(3)));
    // An update for a refused id must not bring in a group either, although the quest is in the
    // client's table.
    Broadcast(CHAR_MSG_QUEST_ADDED, 0x7FFFFFFF);
    EXPECT_EQ(GroupCount(), 1u);
}

TEST_F(QuestLogTest, DetailsShowTheStepsInOrderWithTheirState) {
    AddQuest(4, u"Saltmarsh", u"Reeds");
    // {s} starts an open step and {sc} a completed one, so this markup gives three steps whose
    // completed values are 0, 1, 0.
    Describe(4, u"{s}Find the heron{sc}Report to the warden{s}Return", u"the old mill");
    m_world.hasActive = true;
    m_world.active = 4;
    m_world.activeHasMarker = true;
    Open();
    const std::vector<QuestTaskState> steps = Steps();
    ASSERT_EQ(steps.size(), 3u);
    EXPECT_EQ(steps[0].completed, 0u);
    EXPECT_EQ(steps[1].completed, 1u);
    EXPECT_EQ(steps[1].color, QUEST_TASK_COLOR_DONE);
    EXPECT_EQ(steps[2].completed, 0u);
    EXPECT_TRUE(StepIs(0, u"Find the heron"));
    EXPECT_TRUE(StepIs(1, u"Report to the warden"));
    EXPECT_TRUE(StepIs(2, u"Return"));
    EXPECT_TRUE(FrameIsShown(FrameGetChild(Details(), QUEST_CHALLENGE_CODE_LOCATION)));
    EXPECT_TRUE(m_world.Take().empty());  // described: nothing asked
}

TEST_F(QuestLogTest, ADescriptionArrivingLaterFillsThePaneAndOneThatDoesNotKeepsIt) {
    AddQuest(4, u"Saltmarsh", u"Reeds");
    m_world.hasActive = true;
    m_world.active = 4;
    m_world.activeHasMarker = true;
    Open();
    EXPECT_EQ(m_world.Take(), (std::vector<std::string>{"describe 4"}));
    // Announced without the described flag: the pane stays empty.
    Broadcast(CHAR_MSG_QUEST_DESC, 4);
    EXPECT_TRUE(Steps().empty());
    EXPECT_FALSE(FrameIsShown(FrameGetChild(Details(), QUEST_CHALLENGE_CODE_LOCATION)));
    Describe(4, u"{s}Find the heron");
    Broadcast(CHAR_MSG_QUEST_DESC, 4);
    EXPECT_EQ(Steps().size(), 1u);
    // Once the description is in, filling the pane must not ask for it again.
    EXPECT_TRUE(m_world.Take().empty());
}

TEST(QuestLocationTest, MapIdsFromTheNoneValueUpNameNoMap) {
    CtlTestTexts texts;
    QuestFakeWorld world;
    EXPECT_TRUE(QuestLocationLine(u"", QUEST_MAP_NONE).empty());
    EXPECT_TRUE(QuestLocationLine(u"", 900).empty());
    EXPECT_TRUE(QuestLocationLine(u"", 0xFFFFFFFF).empty());
    const std::u16string mill = texts.Coded(u"the mill");
    // Map 900 counts as no map, so only the location text makes up the line. Map 12 alone is
    // enough for a line, and adding the text changes it.
    EXPECT_EQ(QuestLocationLine(mill, 900), QuestLocationLine(mill, QUEST_MAP_NONE));
    EXPECT_FALSE(QuestLocationLine(u"", 12).empty());
    EXPECT_NE(QuestLocationLine(mill, 12), QuestLocationLine(u"", 12));
}

TEST_F(QuestLogTest, ObjectivesShowTheirStateAndOneWithoutTextIsAnEmptyLine) {
    // The second objective has no text and both flags: it must still get its line, marked done.
    // The third has no flags and so gets no bullet.
    m_world.objectives = {{1, m_texts.Coded(u"Light the beacon"), OBJECTIVE_FLAG_BULLET},
                          {2, u"", OBJECTIVE_FLAG_BULLET | OBJECTIVE_FLAG_COMPLETED},
                          {3, m_texts.Coded(u"Hold"), 0}};
    Open();
    ASSERT_EQ(QuestLogGetShown(m_window), QuestTagMission());
    // The objectives sit in a scrolling view inside the details pane, and their list is keyed by
    // objective id, not by position.
    const FrameId view = FrameGetChild(Details(), QUEST_MISSION_CODE_VIEW);
    const FrameId list = CtlViewGetContentFrame(view);
    for (uint32_t id : {1u, 2u, 3u})
        ASSERT_TRUE(CtlFrameListGetItemFrameId(list, id)) << id;
    QuestTaskState s{};
    FrameSend(CtlFrameListGetItemFrameId(list, 2), QUEST_TASK_MSG_GET, nullptr, &s);
    EXPECT_EQ(s.completed, 1u);
    EXPECT_EQ(s.color, QUEST_TASK_COLOR_DONE);
    EXPECT_EQ(std::u16string(
                  CtlTextMlGetCodedText(FrameGetChild(CtlFrameListGetItemFrameId(list, 2), QUEST_TASK_CODE_TEXT)).c_str()),
              QuestEmptyText());
    EXPECT_TRUE(FrameGetChild(CtlFrameListGetItemFrameId(list, 1), QUEST_TASK_CODE_BULLET));
    EXPECT_FALSE(FrameGetChild(CtlFrameListGetItemFrameId(list, 3), QUEST_TASK_CODE_BULLET));
    // Completion arrives as the journal's mark.
    CharMsgKey mark{1};
    // m_world.objectives is left as it was and no pass follows, so the state read next comes from
    // the message alone, handled during the broadcast.
    FrameBroadcast(CHAR_MSG_JOURNAL_MARK, &mark, nullptr);
    FrameSend(CtlFrameListGetItemFrameId(list, 1), QUEST_TASK_MSG_GET, nullptr, &s);
    EXPECT_EQ(s.completed, 1u);
}

class QuestRegistryTest : public GmViewTest {
protected:
    void SetUp() override {
        GmViewTest::SetUp();
        QuestInstall();
    }
    void TearDown() override {
        // QuestInstall puts the log's procedure in a registry shared between tests; clearing the
        // row keeps it from showing up in later view tests.
        GmViewRegisterWindowProc(GM_WINDOW_QUEST, nullptr);
        GmViewTest::TearDown();
    }
    QuestFakeWorld m_world;
};

TEST_F(QuestRegistryTest, TheRegistryRowOpensTheLog) {
    MakeView();
    // The first toggle returns the opened window; the second closes it and returns 0.
    const FrameId window = DialogToggle(m_view, GM_WINDOW_QUEST, 0);
    ASSERT_TRUE(window);
    EXPECT_TRUE(FrameHasClass(window, QuestLogProc));
    EXPECT_FALSE(DialogToggle(m_view, GM_WINDOW_QUEST, 0));
}

}  // namespace
