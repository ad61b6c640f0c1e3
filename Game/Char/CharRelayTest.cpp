// Relayed messages: payload records, gathering lists, the journal, the
// event log and the dialogues, with messages built field by field as the
// test realm's game server builds them.
#include "Game/Char/CharRelay.h"

#include <gtest/gtest.h>

#include "Game/Char/CharCliInt.h"
#include "Game/Char/CharModTestUtil.h"
#include "Game/Net/Cli/GcNetTestUtil.h"
#include "Tools/TestRealm/TestCharMsg.h"

namespace {

// Drives the relay with hand-built messages and checks what comes out on both sides. A message
// goes in through Recv, a listener registered with Listen turns the payload into plain words while
// the broadcast runs, and Heard returns those words for comparison after the payload is gone. The
// tests also read the relay state directly through R(), because several rules show only there,
// such as a list being emptied or capped. Order matters inside a test: a listener has to be
// registered before the message it should hear, and gathering messages have to come before the one
// that uses them.
class CharRelayFixture : public CharModTest {
protected:
    void SetUp() override {
        CharModTest::SetUp();
        // The base set-up runs first, since the relay state lives inside the client context;
        // TearDown goes the other way and stops the client before the base is taken down.
        CharRelayReset(CharCliCtx().relay);
    }
    void TearDown() override {
        CharCliStop();
        CharModTest::TearDown();
    }
    void Recv(const TestCharMsg& msg) { CharRelayRecv(msg.Data().data()); }
    CharRelayState& R() { return CharCliCtx().relay; }
};

// The three values travel as one set: with all of them zero the payload has a has word of 0 and a
// null set, while a single non-zero value is enough to send the whole set.
TEST_F(CharRelayFixture, ValueSetsBroadcastNullWhenAllValuesAreZero) {
    Listen(CHAR_MSG_VALUES3A, [](const void* data) {
        const auto* p = static_cast<const CharMsgValueSet*>(data);
        std::vector<uint32_t> w{p->zero, p->has};
        // The set pointer is null in the first broadcast, so its words are added only when it
        // exists; the two results therefore differ in length.
        if (p->set)
            w.insert(w.end(), {p->set->four, p->set->values[0], p->set->values[1], p->set->values[2]});
        return w;
    });
    Recv(TestCharMsg(0x4d).U(0).U(0).U(0));
    Recv(TestCharMsg(0x4d).U(0).U(5).U(0));
    const auto heard = Heard(CHAR_MSG_VALUES3A);
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_EQ(heard[0].words, (std::vector<uint32_t>{0, 0}));
    // After zero and has comes the constant 4, then the values. The 5 was sent as the second value
    // but arrives in the last slot, so the order in the payload is not the order in the message.
    EXPECT_EQ(heard[1].words, (std::vector<uint32_t>{0, 1, 4, 0, 0, 5}));
}

TEST_F(CharRelayFixture, DialoguesCarryTheAgentAndWhetherItIsNew) {
    Listen(CHAR_MSG_DIALOGUE, 4);
    // 0xc3 only stores the agent and broadcasts nothing, which is why three messages give two
    // broadcasts.
    Recv(TestCharMsg(0xc3).U(77));
    Recv(TestCharMsg(0xc2).U(1).U(5));
    Recv(TestCharMsg(0xc8).U(2).U(6));
    const auto heard = Heard(CHAR_MSG_DIALOGUE);
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_EQ(heard[0].words, (std::vector<uint32_t>{1, 77, 5, 1}));
    // The same agent is no longer new on the second dialogue, so the last word drops from 1 to 0.
    // The 6 is absent because 0xc8 carries its value behind the four head words, and the head's
    // own value stays 0.
    EXPECT_EQ(heard[1].words, (std::vector<uint32_t>{2, 77, 0, 0}));
}

TEST_F(CharRelayFixture, TheDialogueRowIsKnownDuringItsBroadcastOnly) {
    // The row is read inside the listener, the one moment it is set; listeners depend on it to
    // know which payload shape follows the common head.
    Listen(CHAR_MSG_DIALOGUE, [](const void*) { return std::vector<uint32_t>{CharRelayDialogueRow()}; });
    Recv(TestCharMsg(0xc2).U(11).U(0));
    Recv(TestCharMsg(0xc9).U(1).U(0x3fc00000));
    const auto heard = Heard(CHAR_MSG_DIALOGUE);
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_EQ(heard[0].words, (std::vector<uint32_t>{0xc2}));
    EXPECT_EQ(heard[1].words, (std::vector<uint32_t>{0xc9}));
    EXPECT_EQ(CharRelayDialogueRow(), 0u);
}

TEST_F(CharRelayFixture, DialogueListsUseAndEmptyTheGatheredValues) {
    Listen(CHAR_MSG_DIALOGUE, [](const void* data) {
        const auto* p = static_cast<const CharMsgDialogueText*>(data);
        std::vector<uint32_t> w{p->head.kind, p->count, p->first};
        w.insert(w.end(), p->values, p->values + p->count);
        return w;
    });
    Recv(TestCharMsg(0x83).N({9, 8, 7}));
    Recv(TestCharMsg(0xc4).U(3).S(u"hello"));
    ASSERT_EQ(Heard(CHAR_MSG_DIALOGUE).size(), 1u);
    // Of the gathered 9, 8, 7 the first goes out as the separate first field and the other two as
    // the list, so count is 2 and not 3.
    EXPECT_EQ(Heard(CHAR_MSG_DIALOGUE)[0].words, (std::vector<uint32_t>{3, 2, 9, 8, 7}));
    EXPECT_TRUE(R().accumIntList[0].empty());
    // Without values: logged and dropped.
    GcTestLogCapture log;
    Recv(TestCharMsg(0xc4).U(3).S(u"again"));
    EXPECT_EQ(Heard(CHAR_MSG_DIALOGUE).size(), 1u);
    EXPECT_TRUE(log.Contains(u"without its values"));
    // 0xca with another kind than 10 broadcasts nothing but still empties list 0.
    Recv(TestCharMsg(0xd6).N({1, 2}));
    Recv(TestCharMsg(0xca).U(9));
    EXPECT_EQ(Heard(CHAR_MSG_DIALOGUE).size(), 1u);
    EXPECT_TRUE(R().accumIntList[0].empty());
}

// Entries are found by key: adding an existing key or marking an unknown one changes nothing and
// broadcasts nothing, and 0xbc replaces the text of an entry that is there.
TEST_F(CharRelayFixture, TheJournalKeepsTheFirstEntryOfAKey) {
    Listen(CHAR_MSG_JOURNAL_ADD, 1);
    Listen(CHAR_MSG_JOURNAL_MARK, 1);
    Listen(CHAR_MSG_JOURNAL_TEXT, 1);
    Recv(TestCharMsg(0xba).U(5).U(1).S(u"five"));
    Recv(TestCharMsg(0xba).U(2).U(1).S(u"two"));
    Recv(TestCharMsg(0xba).U(5).U(9).S(u"other"));  // the key exists: nothing
    Recv(TestCharMsg(0xbb).U(5));
    Recv(TestCharMsg(0xbb).U(6));  // no such key: nothing
    Recv(TestCharMsg(0xbc).U(2).S(u"TWO"));
    EXPECT_EQ(Heard(CHAR_MSG_JOURNAL_ADD).size(), 2u);
    EXPECT_EQ(Heard(CHAR_MSG_JOURNAL_MARK).size(), 1u);
    unsigned cursor = 0;
    const CharJournalEntry* first = CharCliJournalEnum(R(), &cursor);
    const CharJournalEntry* second = CharCliJournalEnum(R(), &cursor);
    ASSERT_TRUE(first && second);
    // Key 2 comes out before key 5 although it arrived later, since the journal is kept sorted by
    // key.
    EXPECT_EQ(first->text, u"TWO");
    EXPECT_EQ(second->text, u"five");
    // The entry was added with flags 1 and the mark sets bit 2, giving 3; the 9 from the repeated
    // add left no trace.
    EXPECT_EQ(second->flags, 3u);
    Recv(TestCharMsg(0xaa));
    cursor = 0;
    EXPECT_EQ(CharCliJournalEnum(R(), &cursor), nullptr);
}

TEST_F(CharRelayFixture, MinimapCoordinatesAreSignedHalves) {
    Listen(CHAR_MSG_MINIMAP_PING, 3);
    Listen(CHAR_MSG_MINIMAP_DRAW, [](const void* data) {
        const auto* p = static_cast<const CharMsgMinimapDraw*>(data);
        std::vector<uint32_t> w{p->count};
        for (uint32_t i = 0; i < p->count; ++i)
            w.insert(w.end(), {uint32_t(p->knots[i].x), uint32_t(p->knots[i].y)});
        return w;
    });
    Recv(TestCharMsg(0x91).U(0xfffe0003).U(7));
    // The low half is x and the high half y, each sign-extended: 0xfffe0003 gives x = 3 and y =
    // 0xfffe = -2.
    EXPECT_EQ(Heard(CHAR_MSG_MINIMAP_PING)[0].words, (std::vector<uint32_t>{3, uint32_t(-2), 7}));
    Recv(TestCharMsg(0x90).U(1).U(2).N({0x00010002, 0x8000ffff}));
    EXPECT_EQ(Heard(CHAR_MSG_MINIMAP_DRAW)[0].words,
              (std::vector<uint32_t>{2, 2, 1, uint32_t(-1), uint32_t(-32768)}));
}

TEST_F(CharRelayFixture, BrokenGatheringIsDroppedAndBounded) {
    Listen(CHAR_MSG_LISTS, 2);
    Recv(TestCharMsg(0x83).N({1, 2}));
    Recv(TestCharMsg(0xd7).N({1}));
    GcTestLogCapture log;
    // List 0 holds two values and list 1 only one. The mismatch drops the broadcast and empties
    // both lists, so leftovers cannot mix with the next gathering.
    Recv(TestCharMsg(0x85).U(0));  // lists of different length
    EXPECT_TRUE(Heard(CHAR_MSG_LISTS).empty());
    EXPECT_TRUE(R().accumIntList[0].empty() && R().accumIntList[1].empty());
    // 4096 / 16 + 2 = 258 messages of 16 values make 4128, which is 32 more than the list may
    // hold.
    for (unsigned i = 0; i < CHAR_RELAY_LIST_MAX / 16 + 2; ++i)
        Recv(TestCharMsg(0xf8).N(std::vector<uint32_t>(16, i)));
    EXPECT_LE(R().accumIntList[1].size(), CHAR_RELAY_LIST_MAX);
    for (unsigned i = 0; i < CHAR_RELAY_RECORDS_MAX + 3; ++i)
        Recv(TestCharMsg(0x97).U(1).U(2).U(3).U(4));
    EXPECT_EQ(R().pendingRecords.size(), CHAR_RELAY_RECORDS_MAX);
    const std::u16string line(1, char16_t(0x100 + 757));  // a text of the kit, coded
    for (unsigned i = 0; i < CHAR_EVENT_LOG_MAX + 3; ++i)
        Recv(TestCharMsg(0xb8).S(line).U(i));
    EXPECT_EQ(R().eventLog.size(), CHAR_EVENT_LOG_MAX);
    // 259 lines went in with values 0 to 258. The log drops from the front, so 0, 1 and 2 are gone
    // and 258 is last; the pending records above stop at their bound.
    EXPECT_EQ(R().eventLog.back().value, CHAR_EVENT_LOG_MAX + 2);
    // A client hint bit from the server is refused.
    Listen(CHAR_MSG_HINT, 1);
    Recv(TestCharMsg(0x79).U(0x10000005));
    Recv(TestCharMsg(0x79).U(5).S(u"a").S(u"b").S(u"c").U(2).U(6).U(7).U(8).U(9));
    ASSERT_EQ(Heard(CHAR_MSG_HINT).size(), 1u);
    EXPECT_EQ(Heard(CHAR_MSG_HINT)[0].words[0], 5u);
}

// A blurb line whose text is no coded string (its first unit below the
// value base) is neither announced nor kept: the panel would decode it.
TEST_F(CharRelayFixture, ABlurbLineThatIsNoCodedTextIsDropped) {
    Listen(CHAR_MSG_EVENT_LOG_ADD, 1);
    GcTestLogCapture log;
    Recv(TestCharMsg(0xb8).S(u"line").U(1));
    EXPECT_TRUE(Heard(CHAR_MSG_EVENT_LOG_ADD).empty());
    EXPECT_TRUE(R().eventLog.empty());
    Recv(TestCharMsg(0xb8).S(std::u16string(1, char16_t(0x100 + 757))).U(2));
    EXPECT_EQ(Heard(CHAR_MSG_EVENT_LOG_ADD).size(), 1u);
    EXPECT_EQ(R().eventLog.size(), 1u);
}

// Name and text are each checked: one plain string in either place drops the whole line, and only
// the message with both coded is announced.
TEST_F(CharRelayFixture, ADialogueLineWhoseNameOrTextIsNoCodedTextIsDropped) {
    Listen(CHAR_MSG_AGENT_TEXT, 1);
    GcTestLogCapture log;
    const std::u16string coded(1, char16_t(0x100 + 757));
    const auto line = [](const std::u16string& name, const std::u16string& text) {
        TestCharMsg m(0x9d);
        m.U(200).S(name).U(1).S(text);
        return m;
    };
    Recv(line(u"Osk", coded));
    Recv(line(coded, u"hello"));
    EXPECT_TRUE(Heard(CHAR_MSG_AGENT_TEXT).empty());
    Recv(line(coded, coded));
    EXPECT_EQ(Heard(CHAR_MSG_AGENT_TEXT).size(), 1u);
}

TEST_F(CharRelayFixture, SecondPendingTextGoesWithTheSpeechAndIsEmptied) {
    Listen(CHAR_MSG_AGENT_SPEECH, [](const void* data) {
        const auto* p = static_cast<const CharMsgAgentSpeech*>(data);
        return std::vector<uint32_t>{p->one, p->agent, p->text ? 1u : 0u};
    });
    const std::u16string coded{char16_t(0x101), char16_t(0x107), u'h', u'i', char16_t(1)};
    // The text arrives in two pieces that are joined in order of arrival; the speech message then
    // takes the joined text and leaves nothing for the next one.
    Recv(TestCharMsg(0x7f).S(coded.substr(0, 2)));
    Recv(TestCharMsg(0x7f).S(coded.substr(2)));
    Recv(TestCharMsg(0x80).U(9));
    Recv(TestCharMsg(0x80).U(9));  // nothing pending: null
    const auto heard = Heard(CHAR_MSG_AGENT_SPEECH);
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_EQ(heard[0].words, (std::vector<uint32_t>{1, 9, 1}));
    EXPECT_EQ(heard[1].words, (std::vector<uint32_t>{1, 9, 0}));
    EXPECT_TRUE(R().pendingText.empty());
}

}  // namespace
