// The task tracker on the HUD: what the line follows as quests and
// objectives change, the description it asks for, the steps it shows, its
// icon, the side of the icon and the window preference that hides it; and
// the game view making it as its HUD element.
#include "Game/Ui/Game/Quest/QuestTracker.h"

#include "Engine/Controls/CtlTestUtil.h"
#include "Engine/Controls/CtlTextMlCtl.h"
#include "Engine/Frame/FrameRect.h"
#include "Engine/Text/Text.h"
#include "Game/Char/CharQuest.h"
#include "Game/Char/CharRelay.h"
#include "Game/Main/ClientFeature.h"
#include "Game/Param/Param.h"
#include "Game/Pref/PrInt.h"
#include "Game/Pref/Pref.h"
#include "Game/Ui/Game/Quest/QuestModel.h"
#include "Game/Ui/Game/Quest/QuestTestUtil.h"
#include "Game/Ui/Game/View/GmViewHud.h"
#include "Game/Ui/Game/View/GmViewTestUtil.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

// The tests fill m_world with quests and objectives, create the container with Open, and after a
// later change to the world send a broadcast so that the tracker looks again. Results are read
// from the frames through State, Text and IconShown, while m_world.Take() gives the requests the
// tracker made. The world must be changed before the broadcast goes out, or the tracker picks from
// the old data.
class QuestTrackerTest : public CtlTest {
protected:
    void SetUp() override {
        CtlTest::SetUp();
        // The preferences as the client loads them, their changes broadcast
        // to the frames as the client does.
        PrefResetForTest();
        ParamResetForTest();
        ParamParseText(u"");
        PrefHooks hooks = {};
        // Passes a preference change on to the frames as a PrefChangeMsg. Without this hook the
        // tests that switch a preference while the tracker is open would change the stored value
        // and the tracker would not hear of it.
        hooks.broadcast = [](uint32_t msg, uint32_t pref, uintptr_t value) {
            PrefChangeMsg m{pref, value};
            FrameBroadcast(msg, &m, nullptr);
        };
        PrefSetHooks(hooks);
        PrefLoad();
        m_host = MakeParent({0, 0}, {800, 600});
    }
    void TearDown() override {
        // The hook goes before the base class tears down, so preference changes no longer reach
        // frames from here on.
        PrefSetHooks(PrefHooks{});
        PrefResetForTest();
        CtlTest::TearDown();
    }
    // Sets the name but no description. Calling it again for the same id replaces the whole entry,
    // including a description given earlier, so Describe has to come second.
    void AddQuest(uint32_t id, const std::u16string& name) {
        QuestFakeQuest q;
        q.info = QuestInfo{m_texts.Coded(u"Saltmarsh"), m_texts.Coded(name), 0};
        m_world.quests[id] = q;
    }
    void Describe(uint32_t id, const std::u16string& steps, uint32_t map) {
        // Indexing creates a missing quest with an empty info, so call AddQuest first when the
        // name matters.
        QuestFakeQuest& q = m_world.quests[id];
        q.described = true;
        q.description = QuestDescription{m_texts.Coded(u"A tale"), m_texts.Coded(steps), u"", map};
    }
    // m_tracker is overwritten, so a test that opens more than one tracker destroys the previous
    // one first. The width of 275 equals the line's, so x also fixes the line's centre: 10 puts it
    // at 147.5.
    void Open(float x = 10) {
        m_tracker = Make(m_host, QuestTaskTrackerProc, 0, 123, {x, 10}, {275, 300});
        Settle();
    }
    // One pass before the pump and one after, so that whatever the pump delivers has also been
    // worked through before a test looks.
    void Settle() {
        Pass();
        m_texts.Pump();
        Pass();
    }
    // The same message layout serves for the quest and the journal broadcasts; those that name no
    // quest leave the id at 0.
    void Broadcast(uint32_t msg, uint32_t quest = 0) {
        CharMsgQuest m{quest, {}, QUEST_MAP_NONE, 0};
        FrameBroadcast(msg, &m, nullptr);
        Settle();
    }
    FrameId Line() { return FrameGetChild(m_tracker, QUEST_TRACKER_CODE_LINE); }
    QuestTrackerLineState State() {
        // Zeroed first, so a message that nobody answers reads as nothing shown and no icon, not
        // as leftover memory.
        QuestTrackerLineState s{};
        FrameSend(Line(), QUEST_TRACKER_LINE_MSG_GET, nullptr, &s);
        return s;
    }
    std::u16string Text() {
        const std::u16string coded = CtlTextMlGetCodedText(FrameGetChild(Line(), QUEST_TRACKER_LINE_CODE_TEXT));
        // Rebuilt from c_str() to cut the text at its first terminator; a terminator kept inside
        // the string would make it unequal to the plain strings it is compared with.
        return std::u16string(coded.c_str());
    }
    bool IconShown() { return FrameIsShown(FrameGetChild(Line(), QUEST_TRACKER_LINE_CODE_ICON)); }

    CtlTestTexts m_texts;
    QuestFakeWorld m_world;
    FrameId m_host = 0, m_tracker = 0;
};

TEST_F(QuestTrackerTest, ObjectivesHideTheActiveQuestEvenWhenAllAreCompleted) {
    AddQuest(5, u"Reeds");
    m_world.hasActive = true;
    m_world.active = 5;
    // The title over the objectives is the current map's name: text id 1 here is what
    // TextEncodeId(1) stands for in the expected text below.
    m_world.currentMapNameText = 1;
    m_world.currentMapIcon = 4321;
    const std::u16string a = m_texts.Coded(u"a"), b = m_texts.Coded(u"b"), c = m_texts.Coded(u"c"),
                         d = m_texts.Coded(u"d");
    // Objective 3 is completed, so a, b and d fill the three places. The list is cut there, before
    // the textless objective 6 and the open objective 7 are reached.
    m_world.objectives = {{1, a, 0}, {2, b, 0}, {3, c, OBJECTIVE_FLAG_COMPLETED}, {4, d, 0}, {6, u"", 0}};
    m_world.objectives.push_back({7, m_texts.Coded(u"e"), 0});
    Open();
    EXPECT_EQ(State().pair, (QuestTrackerPair{QuestTrackerShows::Objective, 1}));
    EXPECT_EQ(Text(), QuestTrackerText(std::u16string(TextEncodeId(1)), {a, b, d}, false)) << "three open ones";
    EXPECT_EQ(State().icon, 4321u);
    EXPECT_TRUE(IconShown());
    EXPECT_TRUE(m_world.Take().empty()) << "objectives ask for nothing";

    // The list stays non-empty with all its entries completed, so quest 5 must remain hidden
    // although it is active.
    for (QuestObjective& o : m_world.objectives)
        o.flags |= OBJECTIVE_FLAG_COMPLETED;
    Broadcast(CHAR_MSG_JOURNAL_MARK);
    EXPECT_EQ(State().pair, QuestTrackerPair{});
    EXPECT_EQ(Text(), QuestEmptyText());
    EXPECT_FALSE(IconShown());

    // Only an empty list lets the quest through; the same broadcast over completed objectives
    // would still show nothing.
    m_world.objectives.clear();
    Broadcast(CHAR_MSG_JOURNAL_CLEARED);
    EXPECT_EQ(State().pair, (QuestTrackerPair{QuestTrackerShows::Quest, 5}));
}

TEST_F(QuestTrackerTest, AQuestShowsItsNameAtOnceAndItsOpenStepsOnceDescribed) {
    AddQuest(5, u"Reeds");
    m_world.hasActive = true;
    m_world.active = 5;
    Open();
    const std::u16string name = m_world.quests[5].info.name;
    // Without a description there are no steps yet, so the expected text is the name over an empty
    // first line.
    EXPECT_EQ(Text(), QuestTrackerText(name, {}, true));
    EXPECT_EQ(State().icon, QUEST_TRACKER_ICON_QUEST);
    // Opening refreshes with force and asks exactly once. Taking the record here also empties it,
    // so the later checks see only new requests.
    EXPECT_EQ(m_world.Take(), (std::vector<std::string>{"describe 5"}));

    // A description broadcast that leaves the quest undescribed: the name
    // stays, nothing more is asked and the client goes on.
    Broadcast(CHAR_MSG_QUEST_DESC, 5);
    EXPECT_EQ(Text(), QuestTrackerText(name, {}, true));
    EXPECT_TRUE(m_world.Take().empty());

    // The middle step is completed and must not appear. Map 12 is a valid location, for which the
    // fake world has icon 7012.
    Describe(5, u"{s}Find the wolf{sc}Report back{s}Return", 12);
    Broadcast(CHAR_MSG_QUEST_DESC, 5);
    EXPECT_EQ(Text(), QuestTrackerText(name, {u"Find the wolf", u"Return"}, true));
    EXPECT_EQ(State().icon, 7012u) << "the location map's icon";
    EXPECT_TRUE(m_world.Take().empty());
}

TEST_F(QuestTrackerTest, LocationMapsFrom877UpKeepTheQuestIcon) {
    // The lowest id that names no map, one above it and the largest possible value. The quest is
    // described each time, so only the range test can bring back the quest icon.
    for (const uint32_t map : {uint32_t(QUEST_MAP_NONE), 900u, 0xFFFFFFFFu}) {
        AddQuest(5, u"Reeds");
        Describe(5, u"{s}Go", map);
        m_world.hasActive = true;
        m_world.active = 5;
        Open();
        EXPECT_EQ(State().icon, QUEST_TRACKER_ICON_QUEST) << map;
        // The next turn opens a tracker under the same parent with the same child code, so this
        // one has to be gone first; the pass lets the removal finish.
        FrameDestroy(m_tracker);
        Pass();
    }
}

TEST_F(QuestTrackerTest, ARemovedQuestLeavesTheLine) {
    AddQuest(5, u"Reeds");
    Describe(5, u"{s}Go", 12);
    m_world.hasActive = true;
    m_world.active = 5;
    Open();
    // Confirms that the line showed the quest to begin with, so the empty line at the end is a
    // real change.
    EXPECT_EQ(State().icon, 7012u);
    m_world.quests.clear();
    m_world.hasActive = false;
    Broadcast(CHAR_MSG_QUEST_REMOVED, 5);
    EXPECT_EQ(State().pair, QuestTrackerPair{});
    EXPECT_EQ(Text(), QuestEmptyText());
    EXPECT_FALSE(IconShown());
}

TEST_F(QuestTrackerTest, CrossingTheScreensMiddleMovesTheIcon) {
    m_world.objectives = {{1, m_texts.Coded(u"a"), 0}};
    m_world.currentMapIcon = 4321;
    Open(10);
    EXPECT_TRUE(State().onLeft);
    const FrameId icon = FrameGetChild(Line(), QUEST_TRACKER_LINE_CODE_ICON);
    const FrameId text = FrameGetChild(Line(), QUEST_TRACKER_LINE_CODE_TEXT);
    // Compares the frames' actual positions as well, since the onLeft flag alone would not prove
    // that the children moved.
    EXPECT_LT(FrameGetOuterRect(icon).x0, FrameGetOuterRect(text).x0);

    const float screen = FrameGetScreenSize().x;
    // 285 is the tracker's width of 275 plus a margin of 10, which mirrors the starting place: the
    // centre ends up 147.5 from the right edge.
    FrameMoveTo(m_tracker, {screen - 285, 10});
    // Settled twice, to leave room for the line to notice its new centre and then for its children
    // to be placed again.
    Settle();
    Settle();
    EXPECT_FALSE(State().onLeft);
    EXPECT_GT(FrameGetOuterRect(icon).x0, FrameGetOuterRect(text).x0);

    FrameMoveTo(m_tracker, {10, 10});
    Settle();
    Settle();
    EXPECT_TRUE(State().onLeft);
}

TEST_F(QuestTrackerTest, WindowPreference35HidesTheLine) {
    m_world.objectives = {{1, m_texts.Coded(u"a"), 0}};
    // Set explicitly before opening, so the first check does not rest on the preference's default.
    PrefSetWindowVisible(QUEST_TRACKER_PREF_LINE, true);
    Open();
    EXPECT_TRUE(FrameIsShown(Line()));
    // The tracker is already open, so this change can only reach it through the broadcast hook set
    // in SetUp.
    PrefSetWindowVisible(QUEST_TRACKER_PREF_LINE, false);
    Settle();
    EXPECT_FALSE(FrameIsShown(Line()));
    PrefSetWindowVisible(QUEST_TRACKER_PREF_LINE, true);
    Settle();
    EXPECT_TRUE(FrameIsShown(Line()));
}

TEST_F(QuestTrackerTest, WindowPreference14AndTheGamepadFeatureShowTheHintUnderTheLine) {
    struct Case {
        bool hintPref, gamepad, shown;
    };
    const Case kCases[] = {{true, true, true}, {true, false, false}, {false, true, false}, {false, false, false}};
    // Static because the lookup lambda captures nothing; it can still read a static local, and
    // each case changes the answer through it.
    static bool s_gamepad = false;
    // Answers for the gamepad feature only and returns false for other names, leaving their value
    // untouched.
    ClientFeatureSetLookup([](const char name[], uint32_t* value) {
        if (std::string(name) != ClientFeatureGetName(CLIENT_FEATURE_GAMEPAD))
            return false;
        *value = s_gamepad ? 1 : 0;
        return true;
    });
    m_world.objectives = {{1, m_texts.Coded(u"a"), 0}};
    PrefSetWindowVisible(QUEST_TRACKER_PREF_LINE, true);
    for (const Case& c : kCases) {
        SCOPED_TRACE(testing::Message() << "preference 14 " << c.hintPref << ", gamepad " << c.gamepad);
        // The feature and the preference are both set before Open, so each case tests what a newly
        // made tracker shows.
        s_gamepad = c.gamepad;
        PrefSetWindowVisible(QUEST_TRACKER_PREF_HINT, c.hintPref);
        Open();
        const FrameId hint = FrameGetChild(m_tracker, QUEST_TRACKER_CODE_HINT);
        ASSERT_TRUE(hint);
        // The hint frame exists in all four cases, as asserted above; the conditions decide only
        // whether it is shown.
        EXPECT_EQ(FrameIsShown(hint), c.shown);
        EXPECT_TRUE(FrameIsShown(Line()));
        if (c.shown) {
            const MathRect line = FrameGetOuterRect(Line()), under = FrameGetOuterRect(hint);
            // Takes the smaller of the two possible gaps, so the hint may lie on either side of
            // the line along y, as long as they are 10 apart. If the line spans 10 to 42 and the
            // hint starts at 52, the first gap is 10.
            EXPECT_FLOAT_EQ(std::min(std::fabs(under.y0 - line.y1), std::fabs(line.y0 - under.y1)), 10.0f);
            // The preference that goes hides it at once.
            PrefSetWindowVisible(QUEST_TRACKER_PREF_HINT, false);
            Settle();
            EXPECT_FALSE(FrameIsShown(hint));
        }
        FrameDestroy(m_tracker);
        Pass();
    }
    // The lookup outlives this test, so it is taken out again; otherwise later tests would read
    // s_gamepad.
    ClientFeatureSetLookup(nullptr);
}

// The game view makes the tracker as HUD element 123 for a player (not for
// an observer); with neither objectives nor an active quest its line is
// empty and its icon hidden, so the HUD shows nothing of it.
class QuestTrackerHudTest : public GmViewTest {
protected:
    void SetUp() override {
        GmViewTest::SetUp();
        PrefResetForTest();
        ParamResetForTest();
        ParamParseText(u"");
        PrefLoad();
        // Has to come before MakeView, which builds the HUD elements from the registered
        // procedures. No preference hook is set in this fixture, as its test changes no preference
        // while a view is open.
        QuestTrackerInstall();
    }
    void TearDown() override {
        // The registration is not tied to this fixture, so it is undone here; otherwise views made
        // by other tests would get a tracker too.
        GmViewRegisterHudProc(QUEST_TRACKER_HUD_CODE, nullptr);
        GmViewTest::TearDown();
        PrefResetForTest();
    }
    CtlTestTexts m_texts;
    QuestFakeWorld m_world;
};

TEST_F(QuestTrackerHudTest, TheViewMakesTheTrackerForAPlayer) {
    struct Case {
        const char* name;
        bool observing;
        bool objectives;
        bool activeQuest;
        bool made;
        QuestTrackerShows shows;
    };
    // The observer has both objectives and an active quest, so a missing tracker can only come
    // from observing. Its last field is never compared, because the checks that use it run only
    // when a tracker was made.
    const Case kCases[] = {
        {"objectives", false, true, true, true, QuestTrackerShows::Objective},
        {"an active quest", false, false, true, true, QuestTrackerShows::Quest},
        {"nothing to follow", false, false, false, true, QuestTrackerShows::Nothing},
        {"an observer", true, true, true, false, QuestTrackerShows::Nothing},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        s_world.observing = c.observing;
        // The fake world is shared by all rows, so what the previous row left behind is cleared
        // before this one is set up.
        m_world.quests.clear();
        m_world.objectives.clear();
        m_world.hasActive = c.activeQuest;
        // Set in every row, even without an active quest, since the id counts only together with
        // hasActive.
        m_world.active = 5;
        // Gives the objectives row an icon to show. The quest row does not need it: its quest is
        // undescribed and uses the general quest icon.
        m_world.currentMapIcon = 4321;
        if (c.activeQuest) {
            QuestFakeQuest q;
            q.info = QuestInfo{m_texts.Coded(u"Saltmarsh"), m_texts.Coded(u"Reeds"), 0};
            m_world.quests[5] = q;
        }
        if (c.objectives)
            m_world.objectives = {{1, m_texts.Coded(u"Light the lamp"), 0}};
        MakeView();
        m_texts.Pump();
        Pass();
        const FrameId tracker = FrameGetChild(m_view, QUEST_TRACKER_HUD_CODE);
        ASSERT_EQ(tracker != 0, c.made);
        if (tracker) {
            // A frame under code 123 is not proof enough, so its procedure is compared as well.
            EXPECT_TRUE(FrameHasClass(tracker, QuestTaskTrackerProc));
            const FrameId line = FrameGetChild(tracker, QUEST_TRACKER_CODE_LINE);
            QuestTrackerLineState state{};
            FrameSend(line, QUEST_TRACKER_LINE_MSG_GET, nullptr, &state);
            EXPECT_EQ(state.pair.shows, c.shows);
            const FrameId icon = FrameGetChild(line, QUEST_TRACKER_LINE_CODE_ICON);
            const std::u16string text = CtlTextMlGetCodedText(FrameGetChild(line, QUEST_TRACKER_LINE_CODE_TEXT));
            // With nothing to follow the tracker still exists; only its text and icon show that it
            // is idle.
            if (c.shows == QuestTrackerShows::Nothing) {
                EXPECT_EQ(std::u16string(text.c_str()), QuestEmptyText());
                EXPECT_FALSE(FrameIsShown(icon));
            } else {
                EXPECT_NE(std::u16string(text.c_str()), QuestEmptyText());
                EXPECT_TRUE(FrameIsShown(icon));
            }
        }
        FrameDestroy(m_view);
        // Cleared so that the id of the destroyed view is not used again before the next row makes
        // its own.
        m_view = 0;
        Pass();
        // Drops the requests recorded in this row, such as the one for the undescribed quest, so
        // they do not pile up over the rows.
        m_world.Take();
    }
}

}  // namespace
