// The completion display on a plain view with the frame clock in the
// test's hands: the rewards' texts and chat lines, the animation each
// completion chooses, what the server's bad values leave out, and the
// frame's end once its pieces are gone.
#include "Game/Ui/Game/Hud/GmQuestComplete.h"

#include "Engine/Controls/CtlTestUtil.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameDraw.h"
#include "Engine/Controls/CtlTextMlCtl.h"
#include "Game/Char/CharRelay.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Drives the completion display through its public functions and checks what reaches the frame,
// the chat and the animation hooks. The fixture installs hooks that record into the three statics
// here, makes a plain view as parent and moves the clock only through Run, so timers fire at known
// moments. Some tests call the reader and the animation choice directly, without any frame.
std::vector<std::u16string> s_chat;
std::vector<GmCompletionAnimation> s_animations;
unsigned s_stops = 0;

class GmQuestCompleteTest : public CtlTest {
protected:
    // The base set-up comes first, since the view is made with its help. The statics outlive a
    // test, so each one starts by emptying them.
    void SetUp() override {
        CtlTest::SetUp();
        s_chat.clear();
        s_animations.clear();
        s_stops = 0;
        GmCompleteWorld world{};
        // The hooks are plain function pointers, so these lambdas cannot capture; that is why they
        // record into statics and not into members.
        world.showMessage = [](uint32_t channel, TextCodedString coded) {
            EXPECT_EQ(channel, GM_COMPLETE_CHAT_CHANNEL);
            s_chat.emplace_back(coded);
        };
        world.leaderFlag = [] { return false; };
        // Kind 2 with no leader flag is what the display sees in each test that goes through a
        // frame. The animation choice test passes its own values.
        world.mapKind = [] { return 2u; };
        world.mapName = [] { return TextEncodeId(1); };
        // The 2.5 s length is positive, so the display treats the animation as running and owes a
        // stop for it.
        world.startAnimation = [](const GmCompletionAnimation& a) {
            s_animations.push_back(a);
            return 2.5f;
        };
        world.stopAnimation = [] { ++s_stops; };
        GmQuestCompleteSetWorld(&world);
        m_view = MakeParent({0, 0}, {1280, 720});
    }
    void TearDown() override {
        // The recording hooks go before the base tears down, so a display destroyed after this
        // point reaches the defaults.
        GmQuestCompleteSetWorld(nullptr);
        CtlTest::TearDown();
    }
    // Moves the clock in steps of 100 ms, so that timers set by other timers get their turn. The
    // added 0.5 rounds to the nearest step: 2.5 s gives 25.5, cut to 25 steps.
    void Run(float seconds) {
        for (int steps = int(seconds * 10 + 0.5f); steps > 0; --steps)
            Step(100);
    }
    FrameId Display() { return FrameGetChild(m_view, GM_VIEW_CODE_QUEST_COMPLETE); }
    // Empty when no rewards child exists. One closing zero is cut off, so the result compares
    // equal to a string built from an encoder's text.
    std::u16string RewardsText() {
        const FrameId rewards = FrameGetChild(Display(), GM_COMPLETE_CHILD_REWARDS);
        std::u16string coded;
        if (rewards)
            FrameSend(rewards, CTL_TEXTML_MSG_GET_CODED_TEXT, nullptr, &coded);
        if (!coded.empty() && coded.back() == 0)
            coded.pop_back();
        return coded;
    }
    FrameId m_view = 0;
};

TEST_F(GmQuestCompleteTest, ASimpleRewardOfFiveHundredShowsText1237AndWritesItToTheChatOnce) {
    const GmQuestReward reward = {GM_COMPLETE_REWARD_SIMPLE, 500, 0, 0};
    GmQuestCompleteShow(m_view, {GM_COMPLETE_QUEST_CHAT, nullptr, 1, &reward, 0, 0, 0});
    const std::u16string expected = TextEncode(1237, {TextParam::Num(1, 500)});
    EXPECT_EQ(RewardsText(), expected);
    EXPECT_EQ(s_chat, std::vector<std::u16string>{expected});
    // One second covers a round of the check timer, which must not write the chat line again.
    Run(1.0f);
    EXPECT_EQ(s_chat.size(), 1u);
}

TEST_F(GmQuestCompleteTest, TheSimpleRewardsTextFollowsWhichValuesItHas) {
    struct Case {
        GmQuestReward reward;
        std::u16string expected;
    };
    // The last row shows that a zero first value wins over the other two; the third shows the
    // third value handed on as parameter 2.
    const Case cases[] = {
        {{4, 10, 20, 30}, TextEncode(61803, {TextParam::Num(1, 10), TextParam::Num(2, 20), TextParam::Num(3, 30)})},
        {{4, 10, 20, 0}, TextEncode(61802, {TextParam::Num(1, 10), TextParam::Num(2, 20)})},
        {{4, 10, 0, 30}, TextEncode(64899, {TextParam::Num(1, 10), TextParam::Num(2, 30)})},
        {{4, 0, 20, 30}, TextEncodeId(3)},
    };
    for (const Case& c : cases) {
        // The clock does not move between cases, so each one replaces the text of the last on the
        // same frame.
        GmQuestCompleteShow(m_view, {GM_COMPLETE_QUEST, nullptr, 1, &c.reward, 0, 0, 0});
        EXPECT_EQ(RewardsText(), c.expected);
    }
    EXPECT_TRUE(s_chat.empty()) << "the plain quest completion writes no chat line";
}

TEST_F(GmQuestCompleteTest, ASimpleRewardAmongOthersShowsTheList) {
    const GmQuestReward rewards[] = {{4, 500, 0, 0}, {1, 2, 3, 4}};
    GmQuestCompleteShow(m_view, {GM_COMPLETE_QUEST_CHAT, nullptr, 2, rewards, 0, 0, 0});
    const std::u16string text = RewardsText();
    // Only the start is compared: text 33631 opens the list form, and the simple form never
    // contains it there.
    EXPECT_EQ(text.substr(0, std::u16string(TextEncodeId(33631)).size()), std::u16string(TextEncodeId(33631)));
    EXPECT_EQ(s_chat.size(), 2u) << "one chat line per reward";
}

TEST_F(GmQuestCompleteTest, EachCompletionChoosesItsModelAndSequence) {
    struct Case {
        GmCompletion completion;
        bool leader;
        uint32_t mapKind;
        bool animates;
        char16_t model0;
        uint32_t sequence;
    };
    // Members left out of a row are zero. The last three given for a mission are medal, held and
    // gained, so 0, 2, 1 means bit 1 held before and bit 0 gained now.
    const Case cases[] = {
        {{GM_COMPLETE_QUEST}, false, 0, true, 0x9D25, 0x35E6AE29},
        {{GM_COMPLETE_OTHER}, false, 0, true, 0x7DB3, 0xD08981E2},
        {{GM_COMPLETE_MISSION_MEDAL, nullptr, 0, nullptr, 1}, true, 2, true, 0x7DB3, 0xEED59343},
        {{GM_COMPLETE_MISSION_MEDAL, nullptr, 0, nullptr, 1}, false, 2, true, 0xAF55, 0x31E4DA33},
        {{GM_COMPLETE_MISSION_MEDAL, nullptr, 0, nullptr, 3}, false, 4, true, 0x8474, 0x3000A470},
        {{GM_COMPLETE_MISSION_MEDAL, nullptr, 0, nullptr, 0}, false, 2, false, 0, 0},
        {{GM_COMPLETE_MISSION_MEDAL, nullptr, 0, nullptr, 4}, true, 2, false, 0, 0},
        {{GM_COMPLETE_MISSION, nullptr, 0, nullptr, 0, 2, 1}, true, 0, true, 0x7DB3, 0x36375250},
        {{GM_COMPLETE_MISSION, nullptr, 0, nullptr, 0, 0, 2}, true, 0, true, 0x7DB3, 0xEFFC3528},
        {{GM_COMPLETE_MISSION, nullptr, 0, nullptr, 0, 2, 1}, false, 0, true, 0x24DA, 0xCB8A2E7F},
        {{GM_COMPLETE_MISSION, nullptr, 0, nullptr, 0, 1, 2}, false, 0, true, 0x24DA, 0xB23844D1},
        {{GM_COMPLETE_MISSION, nullptr, 0, nullptr, 0, 3, 0}, false, 0, false, 0, 0},
    };
    for (const Case& c : cases) {
        GmCompletionAnimation a{};
        EXPECT_EQ(GmQuestCompleteChooseAnimation(c.completion, c.leader, c.mapKind, &a), c.animates)
            << std::hex << c.completion.kind << " " << c.completion.medal;
        // A refused completion leaves the output untouched, so its model and sequence are compared
        // only when one was chosen.
        if (c.animates) {
            EXPECT_EQ(a.model[0], c.model0);
            EXPECT_EQ(a.sequence, c.sequence);
        }
    }
}

TEST_F(GmQuestCompleteTest, ABadMedalStillShowsTheNotesAndRewards) {
    CtlTestTexts texts;
    const std::u16string notes = texts.Coded(u"The wharf is safe");
    const GmQuestReward reward = {4, 500, 0, 0};
    // Medal 9 is outside 1 to 3, so no animation starts. The kind is not GM_COMPLETE_QUEST, so the
    // reward is written to the chat after the notes.
    GmQuestCompleteShow(m_view, {GM_COMPLETE_MISSION_MEDAL, notes.c_str(), 1, &reward, 9, 0, 0});
    EXPECT_TRUE(s_animations.empty());
    EXPECT_NE(FrameGetChild(Display(), GM_COMPLETE_CHILD_NOTES), 0u);
    EXPECT_NE(FrameGetChild(Display(), GM_COMPLETE_CHILD_REWARDS), 0u);
    EXPECT_EQ(s_chat.size(), 2u) << "the notes and the reward";
}

TEST_F(GmQuestCompleteTest, ASecondCompletionReplacesTheFirstAndTheFrameGoesOnceAllIsGone) {
    const GmQuestReward a = {4, 100, 0, 0}, b = {4, 200, 0, 0};
    GmQuestCompleteShow(m_view, {GM_COMPLETE_QUEST, nullptr, 1, &a, 0, 0, 0});
    const FrameId frame = Display();
    // Still inside the first animation's 2.5 s, so the second completion has a running one to
    // stop.
    Run(1.0f);
    GmQuestCompleteShow(m_view, {GM_COMPLETE_QUEST, nullptr, 1, &b, 0, 0, 0});
    EXPECT_EQ(Display(), frame);
    EXPECT_EQ(RewardsText(), std::u16string(TextEncode(1237, {TextParam::Num(1, 200)})));
    EXPECT_EQ(s_animations.size(), 2u);
    EXPECT_EQ(s_stops, 1u) << "the first animation stopped for the second";
    // Now 8.5 s in all. The second text's hold ended at 8 s, so it is part way through its fade.
    // The first text's timer, due at 7 s, was killed when the text was replaced.
    Run(7.5f);
    EXPECT_TRUE(FrameIsValid(frame)) << "the rewards still fade";
    // Leaves time for the fade to end and for the next check to find the frame empty.
    Run(2.5f);
    EXPECT_FALSE(FrameIsValid(frame));
}

TEST_F(GmQuestCompleteTest, ARelayedQuestCompletionMakesTheDisplayOnTheView) {
    const CharValueSet set = {GM_COMPLETE_REWARD_SIMPLE, {500, 0, 0}};
    const CharMsgValueSet quest = {0, 1, &set};
    GmQuestCompleteOnRelay(m_view, GM_COMPLETE_QUEST_CHAT, &quest);
    ASSERT_NE(Display(), 0u);
    EXPECT_EQ(s_chat, std::vector<std::u16string>{std::u16string(TextEncode(1237, {TextParam::Num(1, 500)}))});
    // The null payload must stop at the reader, so the count of chat lines stays at one.
    GmQuestCompleteOnRelay(m_view, GM_COMPLETE_QUEST_CHAT, nullptr);  // logged and dropped
    EXPECT_EQ(s_chat.size(), 1u);
}

TEST_F(GmQuestCompleteTest, TheRelayedRecordsAreRead) {
    const CharValueSet set = {4, {500, 0, 0}};
    const CharMsgValueSet quest = {0, 1, &set};
    GmQuestReward storage[4];
    GmCompletion c{};
    ASSERT_TRUE(GmQuestCompleteRead(GM_COMPLETE_QUEST_CHAT, &quest, &c, storage, 4));
    EXPECT_EQ(c.rewardCount, 1u);
    EXPECT_EQ(c.rewards[0].first, 500u);
    // A has value of 0 with no set gives no reward, yet the read succeeds. The 2 is the record's
    // second value and the 1 its first, read as held and gained.
    const CharMsgValues5 mission = {0, 0, nullptr, 2, 1};
    ASSERT_TRUE(GmQuestCompleteRead(GM_COMPLETE_MISSION, &mission, &c, storage, 4));
    EXPECT_EQ(c.rewardCount, 0u);
    EXPECT_EQ(c.held, 2u);
    EXPECT_EQ(c.gained, 1u);
    const CharRelayRecord records[5] = {{1, 2, 3, 4, {}}, {5, 6, 7, 8, {}}};
    // The empty text must come out as null notes, and the 5 records must be cut to the 4 that
    // storage can take.
    const CharMsgRecords medal = {u"", 5, records, 2};
    ASSERT_TRUE(GmQuestCompleteRead(GM_COMPLETE_MISSION_MEDAL, &medal, &c, storage, 4));
    EXPECT_EQ(c.rewardCount, 4u) << "cut to the room";
    EXPECT_EQ(c.medal, 2u);
    EXPECT_EQ(c.notes, nullptr);
    EXPECT_FALSE(GmQuestCompleteRead(GM_COMPLETE_QUEST, nullptr, &c, storage, 4));
}

}  // namespace
