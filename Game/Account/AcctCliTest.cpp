// The account client: feature counts, timers with their warnings and the
// unlock sets, driven through its rows with hand-built decoded messages.
#include "Game/Account/AcctCli.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "Base/Rtl/Prop.h"
#include "Engine/Frame/FrameTestUtil.h"
#include "Net/Msg/MsgDef.h"

namespace {

// The clock the client sees. It moves only when a test adds to it, so remaining times can be
// compared exactly.
uint32_t s_now = 0;
std::vector<uint32_t> s_described;  // the values of the last description

// One broadcast as the listener got it. The payload is copied, so that a test can look at it after
// the handler has returned.
struct Heard {
    uint32_t msg;
    std::vector<uint32_t> words;
};

// Runs the client in its own property context and listens to its broadcasts. A test sends decoded
// messages with Send, then checks the getters and what Of returns.
class AcctCli : public FrameTest {
protected:
    void SetUp() override {
        FrameTest::SetUp();
        // A fresh account context for each test.
        own = PropContextCreate(PROP_CREATE_INTERACTIVE | PROP_CREATE_NO_CONSTRUCTORS);
        previous = PropContextGet();
        PropContextSet(own);
        s_now = 10000;
        AccountCliSetClock([] { return s_now; });
        // Stands in for the real description: it keeps the values it was given in s_described and
        // answers with their count. The tests can then see exactly which stored values belong to
        // an unlock.
        AccountCliSetUnlockDescriber([](uint32_t, uint32_t, uint32_t count, const uint32_t values[],
                                        TextCodedString* text, uint32_t* value) {
            s_described.assign(values, values + count);
            *text = u"described";
            *value = count;
        });
        listener = FrameCreate(0, 0, 1, FrameTestProc(0), 0, nullptr);
        // The listener signs up for each message in the table, so a message missing from the table
        // is not recorded by the handler either.
        for (const auto& [msg, words] : sizes)
            FrameRegisterMsg(listener, msg);
        FrameTestHandlerOf(0) = [this](const FrameMsgHdr& hdr, void* data, void*) -> int32_t {
            // The payload comes as a bare pointer without a length. The table supplies the number
            // of words to copy, and a message with 0 words is recorded with an empty list.
            for (const auto& [msg, words] : sizes) {
                if (msg != hdr.msgId)
                    continue;
                Heard h{msg, {}};
                if (data && words) {
                    h.words.resize(words);
                    memcpy(h.words.data(), data, 4 * words);
                }
                heard.push_back(h);
            }
            return 0;
        };
    }
    void TearDown() override {
        // The handler captures this, so it is cleared before the fixture goes away.
        FrameTestHandlerOf(0) = nullptr;
        AccountCliSetClock(nullptr);
        AccountCliSetUnlockDescriber(nullptr);
        // The earlier context is made current again before the own one is destroyed, so the
        // current context is not a destroyed one at any point.
        PropContextSet(previous);
        PropContextDestroy(own);
        FrameTest::TearDown();
    }
    // Finds the row whose definition starts with the message's first word and calls its handler
    // directly, with no network in between. A message without a row fails the test but does not
    // stop it.
    static void Send(std::vector<uint32_t> msg) {
        const GcProtoModule* module = AccountCliModule();
        for (unsigned i = 0; i < module->recvCount; ++i) {
            if (module->recvs[i].def[0] == msg[0]) {
                // Grows the words to the size of the decoded message and fills the rest with
                // zeros, so a test writes only the leading fields. The division rounds down; the
                // extra word makes up for a remainder.
                msg.resize(MsgDefGetBytes(module->recvs[i].def, module->recvs[i].count, MSG_LARGE_FIELD_BYTES) / 4 + 1);
                module->recvs[i].dispatch(msg.data(), nullptr);
                return;
            }
        }
        ADD_FAILURE() << "no row " << msg[0];
    }
    std::vector<Heard> Of(uint32_t msg) const {
        std::vector<Heard> out;
        for (const Heard& h : heard)
            if (h.msg == msg)
                out.push_back(h);
        return out;
    }

    // The number of 32-bit words in each broadcast's payload. It must agree with what the client
    // sends, because the handler copies 4 bytes for each word listed here.
    const std::vector<std::pair<uint32_t, unsigned>> sizes = {
        {ACCOUNT_MSG_FEATURE, 3},      {ACCOUNT_MSG_TIMER, 4}, {ACCOUNT_MSG_TIMER_WARNING, 3},
        {ACCOUNT_MSG_TIMER_REMOVED, 1}, {ACCOUNT_MSG_UNLOCK, 1}, {ACCOUNT_MSG_UNLOCKS, 0},
        {ACCOUNT_MSG_UNLOCK_REMOVED, 1}, {ACCOUNT_MSG_FLAG_SET, 4}, {ACCOUNT_MSG_SKILL_UNLOCKED, 2}};
    std::vector<Heard> heard;
    FrameId listener = 0;
    PropContext* own = nullptr;
    PropContext* previous = nullptr;
};

// The words after the number are the feature, its total and the used count. The second message for
// feature 7 replaces 5 and 2 by 3 and 4. The difference would be below zero, so the available
// count stops at 0 instead of wrapping around.
TEST_F(AcctCli, AFeatureKeepsOneRecordWithTheLaterValues) {
    Send({0x0f, 7, 5, 2});
    Send({0x0f, 7, 3, 4});
    Send({0x0f, 2, 9, 0});
    EXPECT_EQ(AccountCliGetFeatureTotal(7), 3u);
    EXPECT_EQ(AccountCliGetAvailableCount(7), 0u);  // used above total
    EXPECT_EQ(AccountCliGetAvailableCount(2), 9u);
    EXPECT_EQ(AccountCliGetAvailableCount(40), 0u);
    // Each message is announced, also the one that only changes an existing record: three messages
    // for two features give three broadcasts.
    EXPECT_EQ(Of(ACCOUNT_MSG_FEATURE).size(), 3u);
    AccountCliReset();
    EXPECT_EQ(AccountCliGetFeatureTotal(7), 0u);
}

TEST_F(AcctCli, AFirstTimerMarksTheThresholdsItIsAlreadyBelow) {
    EXPECT_EQ(AccountCliTimerGetActive(), ACCOUNT_TIMER_NONE);
    // 40 seconds are left when the timer arrives. The longer thresholds are already passed and are
    // marked without a warning, or the first update would send them all at once.
    Send({0x14, 3, 100, 40});
    ASSERT_EQ(Of(ACCOUNT_MSG_TIMER).size(), 1u);
    EXPECT_EQ(Of(ACCOUNT_MSG_TIMER)[0].words, (std::vector<uint32_t>{3, 40, 40, s_now + 40}));
    EXPECT_EQ(AccountCliTimerGetActive(), 3u);
    // Only the 30-second warning is left: 15 seconds later it fires once.
    s_now += 15;
    Send({0x15, 3, 100});
    // The repeated update finds the threshold marked, so the warning with 40 - 15 = 25 seconds
    // left stays the only one.
    Send({0x15, 3, 100});
    ASSERT_EQ(Of(ACCOUNT_MSG_TIMER_WARNING).size(), 1u);
    EXPECT_EQ(Of(ACCOUNT_MSG_TIMER_WARNING)[0].words, (std::vector<uint32_t>{3, 25, 0}));
}

TEST_F(AcctCli, UpdatesWarnOncePerThresholdCrossedAndRemovalPromotesTheNextTimer) {
    // 4000 seconds lie above the thresholds that the later update crosses, so nothing is marked
    // yet and no warning is sent.
    Send({0x14, 1, 4000, 4000});
    EXPECT_TRUE(Of(ACCOUNT_MSG_TIMER_WARNING).empty());
    Send({0x14, 2, 500, 900});  // a second timer: no broadcast
    EXPECT_EQ(Of(ACCOUNT_MSG_TIMER).size(), 1u);
    s_now += 3500;  // 500 left: 2700, 1800 and 600 are crossed
    Send({0x15, 1, 4000});
    EXPECT_EQ(Of(ACCOUNT_MSG_TIMER_WARNING).size(), 3u);
    Send({0x13, 9});  // unknown: nothing
    Send({0x13, 1});
    ASSERT_EQ(Of(ACCOUNT_MSG_TIMER_REMOVED).size(), 1u);
    ASSERT_EQ(Of(ACCOUNT_MSG_TIMER).size(), 2u);
    // The second timer was stored silently while the first was active. Its TIMER broadcast comes
    // only now, when the removal makes it the active one.
    EXPECT_EQ(Of(ACCOUNT_MSG_TIMER)[1].words[0], 2u);
    EXPECT_EQ(AccountCliTimerGetActive(), 2u);
}

TEST_F(AcctCli, StoredUnlocksRewriteInPlaceOrMoveWhenTheirCountChanges) {
    // The words are the unlock's index, a quiet flag, the number of values and the values. Index 5
    // starts with 11 and 12; the next message has the same count, and the one with three values
    // needs a larger place.
    Send({0x19, 5, 0, 2, 11, 12});
    TextCodedString text;
    uint32_t value;
    ASSERT_TRUE(AccountCliUnlockDescribe(5, 0, &text, &value));
    EXPECT_EQ(s_described, (std::vector<uint32_t>{11, 12}));
    Send({0x19, 5, 1, 2, 21, 22});
    AccountCliUnlockDescribe(5, 0, &text, &value);
    EXPECT_EQ(s_described, (std::vector<uint32_t>{21, 22}));
    Send({0x19, 5, 1, 3, 31, 32, 33});
    AccountCliUnlockDescribe(5, 0, &text, &value);
    EXPECT_EQ(s_described, (std::vector<uint32_t>{31, 32, 33}));
    ASSERT_EQ(Of(ACCOUNT_MSG_UNLOCK).size(), 1u);  // the quiet ones said nothing
    EXPECT_EQ(Of(ACCOUNT_MSG_UNLOCK)[0].words[0], 5u);
    // The unlocks are also kept as a bit set of 32-bit words: index 5 is bit 5 of word 0. Removing
    // the only unlock leaves no words at all, as the last check shows.
    EXPECT_EQ(AccountCliGetPvpUnlocks(), std::vector<uint32_t>{1u << 5});
    Send({0x11, 6});  // not unlocked: nothing
    EXPECT_TRUE(Of(ACCOUNT_MSG_UNLOCK_REMOVED).empty());
    Send({0x11, 5});
    EXPECT_EQ(Of(ACCOUNT_MSG_UNLOCK_REMOVED).size(), 1u);
    EXPECT_TRUE(AccountCliGetPvpUnlocks().empty());
}

TEST_F(AcctCli, PendingUnlocksArriveInAnyOrderAndAreFoundAfterTheCommit) {
    // The words are the index, the number of values and the values, sent here in the order 300, 7,
    // 120. Entries wait until message 0x1b commits them, and only then does the client report the
    // unlocks as received.
    Send({0x1a, 300, 1, 3});
    Send({0x1a, 7, 2, 1, 2});
    Send({0x1a, 120, 1, 9});
    Send({0x1a, 7, 1, 4});  // sent again: the later values stay
    EXPECT_FALSE(AccountCliUnlocksReceived());
    Send({0x1b});
    EXPECT_TRUE(AccountCliUnlocksReceived());
    TextCodedString text;
    uint32_t value;
    for (const auto& [index, values] : std::vector<std::pair<uint32_t, std::vector<uint32_t>>>{
             {7, {4}}, {120, {9}}, {300, {3}}}) {
        AccountCliUnlockDescribe(index, 0, &text, &value);
        EXPECT_EQ(s_described, values) << index;
    }
    // Removing one finds its entry.
    Send({0x11, 120});
    EXPECT_EQ(Of(ACCOUNT_MSG_UNLOCK_REMOVED).size(), 1u);
    // A commit without pending entries empties the committed unlocks.
    Send({0x1b});
    EXPECT_TRUE(AccountCliGetPvpUnlocks().empty());
    EXPECT_TRUE(AccountCliUnlocksReceived());
    EXPECT_EQ(Of(ACCOUNT_MSG_UNLOCKS).size(), 2u);
}

TEST_F(AcctCli, UnlockIndexesBeyondTheTableAreDropped) {
    // Index 300 is accepted in the test above, while 390 lies past the table. Such an index leaves
    // no bit, no broadcast and no description, whether it comes directly or through a commit.
    Send({0x19, 390, 0, 1, 5});
    Send({0x1a, 0xffff, 1, 5});
    Send({0x1b});
    EXPECT_TRUE(AccountCliGetPvpUnlocks().empty());
    EXPECT_TRUE(Of(ACCOUNT_MSG_UNLOCK).empty());
    TextCodedString text;
    uint32_t value;
    EXPECT_FALSE(AccountCliUnlockDescribe(390, 0, &text, &value));
}

TEST_F(AcctCli, FlagAndSkillSetsFollowTheirMessages) {
    // The words are the flag, three values and a quiet mark. Flag 40 is bit 8 of the second word,
    // 40 / 32 = 1, so the set is two words long.
    Send({0x17, 40, 1, 2, 3, 0});
    Send({0x17, 41, 1, 2, 3, 1});  // quiet
    EXPECT_EQ(Of(ACCOUNT_MSG_FLAG_SET).size(), 1u);
    EXPECT_EQ(AccountCliGetFlags().size(), 2u);
    Send({0x10, 40});
    Send({0x10, 41});
    EXPECT_TRUE(AccountCliGetFlags().empty());  // trailing zero words dropped
    // The first word is the count, followed by the words of the set, which replace the old ones as
    // a whole.
    Send({0x18, 2, 1, 2});
    EXPECT_EQ(AccountCliGetFlags(), (std::vector<uint32_t>{1, 2}));
    Send({0x1c, 100, 0});
    EXPECT_EQ(Of(ACCOUNT_MSG_SKILL_UNLOCKED)[0].words, (std::vector<uint32_t>{100, 0}));
    Send({0x12, 100});
    EXPECT_TRUE(AccountCliGetSkillUnlocks().empty());
    // Leading zero words stay because they give the later bits their position. The last word is 8,
    // so all three remain.
    Send({0x1d, 3, 0, 0, 8});
    EXPECT_EQ(AccountCliGetSkillUnlocks().size(), 3u);
    // Reset keeps the unlocks and flags.
    AccountCliReset();
    EXPECT_EQ(AccountCliGetSkillUnlocks().size(), 3u);
    EXPECT_EQ(AccountCliGetFlags().size(), 2u);
}

}  // namespace
