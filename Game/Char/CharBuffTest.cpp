// Effects on agents: sorted lists, timed effects against a fake clock, and
// the log line of every refused message.
#include "Game/Char/CharBuff.h"

#include <gtest/gtest.h>

#include "Game/Char/CharModTestUtil.h"
#include "Game/Net/Cli/GcNetTestUtil.h"

namespace {

// Runs the effect functions on a state owned by the fixture and compares the lists, the broadcasts
// and the log lines. The listeners are set up before each test and flatten every payload to words,
// so a test can compare whole messages. Targets walks one agent's list with the cursor and yields
// its ids in list order. Each test starts with an empty state and adds the effects it needs.
class CharBuffFixture : public CharModTest {
protected:
    void SetUp() override {
        CharModTest::SetUp();
        // The payload points to the stored record, so the lambda reads the fields during the
        // broadcast instead of recording an address.
        Listen(CHAR_MSG_BUFF_TARGET_ADDED, [](const void* data) {
            const auto* p = static_cast<const CharMsgBuffTarget*>(data);
            return std::vector<uint32_t>{p->agent, p->target->buffId, p->target->sourceAgent};
        });
        Listen(CHAR_MSG_BUFF_SOURCE_ADDED, [](const void* data) {
            const auto* p = static_cast<const CharMsgBuffSource*>(data);
            return std::vector<uint32_t>{p->agent, p->source->buffId, p->source->targetAgent};
        });
        // Three words are the effect id, the value and the bits of the duration.
        Listen(CHAR_MSG_BUFF_TARGET_RENEWED, 3);
        // With 0 the data word itself is recorded, because this message carries the effect id in
        // place of a pointer.
        Listen(CHAR_MSG_BUFF_TARGET_REMOVED, 0);
        Listen(CHAR_MSG_BUFF_SOURCE_REMOVED, 2);
    }
    void TearDown() override {
        CharBuffReset(buffs);
        CharModTest::TearDown();
    }
    // Also gives an empty list for an agent without state, since the enumeration returns null at
    // once.
    std::vector<uint32_t> Targets(uint32_t agent) {
        std::vector<uint32_t> ids;
        unsigned cursor = 0;
        while (const CharBuffTarget* t = CharBuffEnumTargets(buffs, agent, &cursor))
            ids.push_back(t->buffId);
        return ids;
    }
    CharBuffModState buffs;
};

TEST_F(CharBuffFixture, EffectsListInEffectIdOrder) {
    // Added as 7, 3, 5, so neither arrival order nor its reverse would pass the check for 3, 5, 7.
    for (uint32_t id : {7u, 3u, 5u})
        BuffTargetAdd(buffs, 1, 2, 100 + id, 0, id);
    EXPECT_EQ(Targets(1), (std::vector<uint32_t>{3, 5, 7}));
    // Agent 1 is the target and agent 2 the source, so the record has to be looked up under agent
    // 2.
    BuffSourceAdd(buffs, 1, 2, 100, 0, 9);
    unsigned cursor = 0;
    const CharBuffSource* source = CharBuffEnumSources(buffs, 2, &cursor);
    ASSERT_TRUE(source);
    EXPECT_EQ(source->targetAgent, 1u);
    EXPECT_EQ(Heard(CHAR_MSG_BUFF_SOURCE_ADDED)[0].words, (std::vector<uint32_t>{2, 9, 1}));
}

TEST_F(CharBuffFixture, TheLastEffectGoneLeavesAnEmptyStateAndTheIdAsDataWord) {
    BuffTargetAdd(buffs, 1, 2, 100, 0, 4);
    BuffTargetRemove(buffs, 1, 4);
    EXPECT_TRUE(Targets(1).empty());
    // Removing the last effect keeps the agent's state; only CharBuffRemove takes the state away.
    EXPECT_EQ(buffs.states.Count(), 1u);
    EXPECT_EQ(Heard(CHAR_MSG_BUFF_TARGET_REMOVED)[0].words[0], 4u);
    CharBuffRemove(buffs, 1);
    CharBuffRemove(buffs, 1);  // without effects: nothing
    EXPECT_EQ(buffs.states.Count(), 0u);
}

TEST_F(CharBuffFixture, RenewingATimedEffectRestartsItsFullDuration) {
    BuffTargetAddTimed(buffs, 1, 100, 3, 8, CharFloatBits(10.0f), 1000);
    // The renewal carries value 99 while the record holds 3. The checks below separate the two:
    // the record keeps 3, the broadcast reports 99.
    BuffTargetExtendTimed(buffs, 1, 99, 8, CharFloatBits(12.0f), 6000);
    unsigned cursor = 0;
    const CharBuffTarget* t = CharBuffEnumTargets(buffs, 1, &cursor);
    EXPECT_EQ(t->start, 6000u);
    EXPECT_EQ(t->duration, 12.0f);
    EXPECT_EQ(t->value, 3u);  // the record's value stays
    EXPECT_EQ(Heard(CHAR_MSG_BUFF_TARGET_RENEWED)[0].words,
              (std::vector<uint32_t>{8, 99, CharFloatBits(12.0f)}));
    // A duration that is no number is stored as none.
    BuffTargetAddTimed(buffs, 1, 100, 3, 9, 0x7fc00000, 1000);
    // Effect 9 sorts behind effect 8, so starting the cursor at 1 goes straight to it.
    cursor = 1;
    EXPECT_EQ(CharBuffEnumTargets(buffs, 1, &cursor)->duration, 0.0f);
}

TEST_F(CharBuffFixture, RefusedMessagesLogAndChangeNothing) {
    struct Case {
        std::function<void(CharBuffModState&)> run;
        // UTF-16 text, in the form in which the log capture is searched.
        const char16_t* log;
    };
    // The cases depend on the two effects added below: agent 2 maintains effect 4, agent 1 carries
    // effect 6 from agent 2, and agent 9 has no state. As every case is refused, their order does
    // not matter.
    const Case cases[] = {
        {[](CharBuffModState& b) { BuffSourceAdd(b, 1, 2, 50, 0, 4); },
         u"BuffSourceAdd (agent 2, skill 50): BuffId exists on agent already"},
        {[](CharBuffModState& b) { BuffSourceRemove(b, 9, 4); },
         u"BuffSourceRemove (agent 9, buffId 4): No BuffState exists for agent"},
        {[](CharBuffModState& b) { BuffSourceRemove(b, 2, 5); },
         u"BuffSourceRemove (agent 2, buffId 5): BuffId is not on agent"},
        {[](CharBuffModState& b) { BuffTargetAdd(b, 1, 2, 51, 0, 6); },
         u"BuffTargetAdd (agent 1, skill 51, buffId 6): BuffId exists on agent already"},
        {[](CharBuffModState& b) { BuffTargetAddTimed(b, 1, 52, 0, 6, 0, 0); },
         u"BuffTargetAdd (agent 1, skill 52, buffId 6): BuffId exists on agent already"},
        {[](CharBuffModState& b) { BuffTargetExtendTimed(b, 9, 0, 6, 0, 0); },
         u"BuffTargetExtendTimed (agent 9, buffId 6): No BuffState exists for agent"},
        {[](CharBuffModState& b) { BuffTargetExtendTimed(b, 1, 0, 7, 0, 0); },
         u"BuffTargetExtendTimed (agent 1, buffId 7): BuffId not found for agent"},
        {[](CharBuffModState& b) { BuffTargetExtendTimed(b, 1, 0, 6, 0, 0); },
         u"BuffTargetExtendTimed (agent 1, buffId 6): the effect is kept by agent 2; dropped"},
        {[](CharBuffModState& b) { BuffTargetRemove(b, 9, 6); },
         u"BuffTargetRemove (agent 9, buffId 6): No BuffState exists for agent"},
        {[](CharBuffModState& b) { BuffTargetRemove(b, 1, 7); },
         u"BuffTargetRemove (agent 1, buffId 7): BuffId is not on agent"},
    };
    BuffSourceAdd(buffs, 1, 2, 50, 0, 4);
    BuffTargetAdd(buffs, 1, 2, 51, 0, 6);
    // The two adds were broadcast; forgetting them lets the final check demand complete silence.
    Forget();
    for (const Case& c : cases) {
        // A new capture per case, so a line logged by an earlier case cannot satisfy a later one.
        GcTestLogCapture log;
        c.run(buffs);
        // The failure text is narrowed character by character, which is enough because the
        // expected lines are plain ASCII.
        EXPECT_TRUE(log.Contains(c.log)) << std::string(c.log, c.log + std::char_traits<char16_t>::length(c.log));
    }
    EXPECT_TRUE(Heard().empty());
    EXPECT_EQ(Targets(1), (std::vector<uint32_t>{6}));
}

TEST_F(CharBuffFixture, AnAgentsListsAreBounded) {
    // Ids 0 to 265 are tried. The first 256 fill the list and the last ten are refused, although
    // each id is new.
    for (uint32_t id = 0; id < CHAR_BUFFS_MAX + 10; ++id)
        BuffTargetAdd(buffs, 1, 2, 1, 0, id);
    EXPECT_EQ(Targets(1).size(), CHAR_BUFFS_MAX);
}

}  // namespace
