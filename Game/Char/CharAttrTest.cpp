// Attributes: raising and lowering with local prediction, reconciliation
// with the server's values by sequence numbers, the attribute list that
// follows the agent's professions, and the messages a server must not be
// able to crash the client with.
#include "Game/Char/CharAttr.h"

#include <gtest/gtest.h>

#include "Game/Char/CharModTestUtil.h"

namespace {

// Drives the attribute functions through a fixture that owns one attribute state and one
// profession state for a single agent. A test puts values in place, calls a request or a message
// operation, and then compares the getters, the messages sent to the server and the broadcasts
// heard by the windows. The state must be created before values are set, because operations on an
// agent without state are dropped. Setup traffic is discarded before the action under test, so
// exact counts can be checked.
constexpr uint32_t AGENT = 7;

// The enumeration signals its end by returning an id that is not below CHAR_ATTRIBS, so the loop
// tests the id itself. The result keeps the enumeration's order; a test that compares it with the
// agent's ascending list has to sort it first.
std::vector<uint32_t> AttribsOf(uint32_t profession, bool primary) {
    std::vector<uint32_t> out;
    unsigned cursor = 0;
    for (uint32_t a; (a = ConstAttribEnumProfession(profession, &cursor)) < CHAR_ATTRIBS;)
        if (ConstAttribIsPrimary(a) == primary)
            out.push_back(a);
    return out;
}

class CharAttrFixture : public CharModTest {
protected:
    // The second argument of Listen is the number of 32-bit words recorded from the payload: 2 for
    // the structs that hold an agent and one more word.
    void SetUp() override {
        CharModTest::SetUp();
        Listen(CHAR_MSG_ATTRIB_POINTS, 2);
        Listen(CHAR_MSG_ATTRIB_TOTAL, 2);
        Listen(CHAR_MSG_ATTRIB_REMOVED, 2);
        // This payload holds a pointer, so copying its words would record an address. The lambda
        // reads through it during the broadcast and keeps agent, id, base value and total.
        Listen(CHAR_MSG_ATTRIB_ENTRY, [](const void* data) {
            const auto* p = static_cast<const CharMsgAttribEntry*>(data);
            return std::vector<uint32_t>{p->agent, p->entry->attrib, uint32_t(p->entry->baseValue),
                                         uint32_t(p->entry->total)};
        });
        plain = AttribsOf(1, false);
        primary = AttribsOf(1, true);
        // Nearly every test indexes plain[0], so an empty list has to stop the test here.
        ASSERT_FALSE(plain.empty());
        // The agent gets profession 1 before any value is set, so the attributes in plain belong
        // to it and can be raised.
        CharProfSet(prof, AGENT, 1, 0, 0);
    }
    void TearDown() override {
        CharAttrReset(attr);
        CharProfReset(prof);
        CharModTest::TearDown();
    }
    // The agent with `points` unspent and attribute a at base and total.
    void Make(uint32_t points, uint32_t a, uint32_t base) {
        // A second create for the same agent is dropped, so a test that calls Make repeatedly has
        // to reset the state in between.
        CharAttrCreate(attr, AGENT, points, 100);
        CharAttrSetOne(attr, prof, AGENT, a, base, base);
        // Drops what the two calls above broadcast; Heard and Sent then hold only what the test
        // itself causes.
        Forget();
    }
    // Dereferences a getter that returns null for an agent without state, so create the state
    // before using it.
    const CharAttribEntry& Entry(uint32_t a) { return *CharAttribGetEntry(attr, AGENT, a); }
    int32_t Points() { return CharAttribGetPointsAvail(attr, AGENT); }

    CharAttrState attr;
    CharProfState prof;
    std::vector<uint32_t> plain, primary;
};

TEST_F(CharAttrFixture, RaiseNeedsItsWholeCost) {
    // Raising from base 2 costs 3 points.
    struct Case {
        uint32_t points;
        bool raised;
        int32_t left;
    };
    // The three cases are the exact cost (3 - 3 = 0 left), one point too few (refused, 2 left) and
    // a surplus (10 - 3 = 7 left).
    for (const Case c : {Case{3, true, 0}, Case{2, false, 2}, Case{10, true, 7}}) {
        const uint32_t a = plain[0];
        Make(c.points, a, 2);
        EXPECT_EQ(Entry(a).raiseCost, 3);
        EXPECT_EQ(CharAttribRaise(attr, prof, AGENT, a), c.raised) << c.points;
        EXPECT_EQ(Points(), c.left);
        EXPECT_EQ(Entry(a).baseValue, c.raised ? 3 : 2);
        EXPECT_EQ(Sent(0x0f).size(), c.raised ? 1u : 0u);
        // Without this the next create would be refused and the agent would keep the points of the
        // previous case.
        CharAttrReset(attr);
    }
}

TEST_F(CharAttrFixture, LowerRefundsAndSendsItsSequence) {
    const uint32_t a = plain[0];
    Make(0, a, 1);
    ASSERT_TRUE(CharAttribLower(attr, prof, AGENT, a));
    // Lowering from base 1 gives back one point: 0 + 1 = 1.
    EXPECT_EQ(Points(), 1);
    EXPECT_EQ(Entry(a).baseValue, 0);
    // The words are the opcode, the agent, the sequence and the attribute. The first change of a
    // new state takes sequence 0.
    EXPECT_EQ(Sent(0x0e), (std::vector<std::vector<uint32_t>>{{0x0e, AGENT, 0, a}}));
    EXPECT_FALSE(CharAttribLower(attr, prof, AGENT, a));  // at base 0
    // Still one message, so the refused second lower sent nothing.
    EXPECT_EQ(Sent(0x0e).size(), 1u);
    // Points first, then the entry.
    const auto all = Heard();
    // Exactly two broadcasts also shows that the refused lower announced nothing.
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].msg, CHAR_MSG_ATTRIB_POINTS);
    EXPECT_EQ(all[1].words, (std::vector<uint32_t>{AGENT, a, 0, 0}));
}

TEST_F(CharAttrFixture, PredictionStaysOverTheServersOldValuesUntilConfirmed) {
    const uint32_t a = plain[0];
    Make(20, a, 2);
    ASSERT_TRUE(CharAttribRaise(attr, prof, AGENT, a));  // sequence 0, 3 points
    ASSERT_TRUE(CharAttribRaise(attr, prof, AGENT, a));  // sequence 1, 4 points
    // 20 - 3 - 4 = 13: the second raise starts from base 3 and therefore costs 4.
    EXPECT_EQ(Points(), 13);
    // The server reports its values before it has seen the raises.
    CharAttrSetOne(attr, prof, AGENT, a, 2, 2);
    CharAttrSetPoints(attr, AGENT, 20);
    // Both changes are still pending and are laid over the reported values: base 2 + 1 + 1 = 4,
    // points 20 - 3 - 4 = 13.
    EXPECT_EQ(Entry(a).baseValue, 4);
    EXPECT_EQ(Points(), 13);
    // Its values after the raises, then the confirmations.
    CharAttrSetOne(attr, prof, AGENT, a, 4, 4);
    CharAttrSetPoints(attr, AGENT, 13);
    // The reported 4 already contains both raises, but neither is confirmed, so they are added
    // again: 4 + 1 + 1 = 6. The surplus goes away with the confirmations.
    EXPECT_EQ(Entry(a).baseValue, 6);
    CharAttrConfirm(attr, prof, AGENT, 0);
    CharAttrConfirm(attr, prof, AGENT, 1);
    // With no pending change left, the reported values show through unchanged.
    EXPECT_EQ(Entry(a).baseValue, 4);
    EXPECT_EQ(Entry(a).total, 4);
    EXPECT_EQ(Points(), 13);
    EXPECT_EQ(CharAttribPendingCount(attr, AGENT), 0u);
    // The cost follows the base value back down: 3 at base 2, 4 at base 3, 5 at base 4.
    EXPECT_EQ(Entry(a).raiseCost, 5);
}

TEST_F(CharAttrFixture, ServerCorrectionReplacesThePredictionOnConfirmation) {
    const uint32_t a = plain[0];
    Make(3, a, 2);
    ASSERT_TRUE(CharAttribRaise(attr, prof, AGENT, a));
    // The server refused the raise: its values stay, and it confirms.
    CharAttrSetOne(attr, prof, AGENT, a, 2, 2);
    CharAttrSetPoints(attr, AGENT, 3);
    // A confirmation only ends the pending change; it does not say whether the raise was accepted.
    // Removing +1 base and -3 points leaves the reported 2 and 3.
    CharAttrConfirm(attr, prof, AGENT, 0);
    EXPECT_EQ(Entry(a).baseValue, 2);
    EXPECT_EQ(Points(), 3);
    // The windows hear the value the prediction went back to.
    ASSERT_FALSE(Heard(CHAR_MSG_ATTRIB_ENTRY).empty());
    // Only the last entry matters, since the raise and the server's report may have announced
    // earlier values.
    EXPECT_EQ(Heard(CHAR_MSG_ATTRIB_ENTRY).back().words, (std::vector<uint32_t>{AGENT, a, 2, 2}));
}

TEST_F(CharAttrFixture, SequencesAreReusedAndConfirmationsOutOfOrderEndTheirOwnChange) {
    // The test needs two different attributes, so a primary one stands in when the profession has
    // a single plain one.
    const uint32_t a = plain[0], b = plain.size() > 1 ? plain[1] : primary[0];
    Make(50, a, 0);
    CharAttrSetOne(attr, prof, AGENT, b, 0, 0);
    ASSERT_TRUE(CharAttribRaise(attr, prof, AGENT, a));  // 0
    ASSERT_TRUE(CharAttribRaise(attr, prof, AGENT, b));  // 1
    CharAttrConfirm(attr, prof, AGENT, 1);               // out of order: b's change ends
    // The server's value for b is still 0, so ending its change takes b back from 1 to 0, while a
    // keeps the raise under sequence 0.
    EXPECT_EQ(Entry(b).baseValue, 0);
    EXPECT_EQ(Entry(a).baseValue, 1);
    CharAttrConfirm(attr, prof, AGENT, 9);  // nobody waits for 9: dropped
    EXPECT_EQ(CharAttribPendingCount(attr, AGENT), 1u);
    ASSERT_TRUE(CharAttribRaise(attr, prof, AGENT, b));  // takes the freed 1
    // Word 2 of the message is the sequence. Freed numbers are used before a new one is taken.
    EXPECT_EQ(Sent(0x0f).back()[2], 1u);
    ASSERT_TRUE(CharAttribRaise(attr, prof, AGENT, b));  // a new one: 2
    // The only freed number is in use again and 0 is still waiting, so the next new number is 2.
    EXPECT_EQ(Sent(0x0f).back()[2], 2u);
}

TEST_F(CharAttrFixture, WholeListUndoesPendingChangesAndReaddsTheProfessionsAttributes) {
    const uint32_t a = plain[0];
    Make(10, a, 3);
    ASSERT_TRUE(CharAttribRaise(attr, prof, AGENT, a));
    // A count of 0 is a valid, empty list, and the null pointer is accepted with it.
    CharAttrSetAll(attr, prof, AGENT, 0, nullptr);
    EXPECT_EQ(CharAttribPendingCount(attr, AGENT), 0u);
    // The raise from base 3 had taken 4 points, leaving 6; undoing it restores 10.
    EXPECT_EQ(Points(), 10);
    // Only profession 1's attributes, all at zero.
    unsigned cursor = 0;
    std::vector<uint32_t> listed;
    while (const CharAttribEntry* e = CharAttribEnum(attr, AGENT, &cursor)) {
        listed.push_back(e->attrib);
        EXPECT_EQ(e->baseValue, 0);
    }
    std::vector<uint32_t> expected = plain;
    expected.insert(expected.end(), primary.begin(), primary.end());
    // The agent's list is ascending by id, while the two joined lists are not necessarily so.
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(listed, expected);
}

TEST_F(CharAttrFixture, WholeListCarriesThreeRuns) {
    const uint32_t a = plain[0];
    CharAttrCreate(attr, AGENT, 0, 0);
    // The count passed below is the number of words, not of attributes: 3 words make three runs of
    // one. The total may lie below the base and is stored as sent.
    const uint32_t values[] = {a, 7, 5};  // id, base, total
    CharAttrSetAll(attr, prof, AGENT, 3, values);
    EXPECT_EQ(Entry(a).baseValue, 7);
    EXPECT_EQ(Entry(a).total, 5);
}

TEST_F(CharAttrFixture, LostProfessionsAttributesStayWhileTheyHoldAValue) {
    const uint32_t a = plain[0], b = plain.size() > 1 ? plain[1] : primary[0];
    CharAttrCreate(attr, AGENT, 0, 0);
    CharAttrSetOne(attr, prof, AGENT, a, 2, 2);
    // Changing the profession alone is not enough for this test; the attribute list is brought in
    // line by the revalidation below.
    CharProfSet(prof, AGENT, 2, 0, 0);
    Forget();
    CharAttrRevalidate(attr, prof, AGENT);
    EXPECT_NE(CharAttribGetEntry(attr, AGENT, a)->baseValue, 0);
    // A kept attribute of a lost profession can no longer be raised, which a raise cost of -1
    // expresses.
    EXPECT_EQ(Entry(a).raiseCost, -1);
    unsigned cursor = 0;
    bool aListed = false, bListed = false;
    while (const CharAttribEntry* e = CharAttribEnum(attr, AGENT, &cursor)) {
        aListed |= e->attrib == a;
        bListed |= e->attrib == b;
    }
    EXPECT_TRUE(aListed);
    // b was never given a value, so nothing holds it in the list.
    EXPECT_FALSE(bListed);
    bool removedB = false;
    // Word 1 is the attribute id. Several attributes may be removed at once, so the loop looks for
    // b among them.
    for (const CharModHeard& h : Heard(CHAR_MSG_ATTRIB_REMOVED))
        removedB |= h.words[1] == b;
    EXPECT_TRUE(removedB);
}

TEST_F(CharAttrFixture, BadServerMessagesAreDropped) {
    const uint32_t a = plain[0];
    // Without state.
    CharAttrSetPoints(attr, AGENT, 5);
    CharAttrSetOne(attr, prof, AGENT, a, 1, 1);
    // The temporary vector lives until the end of the full expression, so its data stays valid
    // during the call.
    CharAttrSetAll(attr, prof, AGENT, 3, std::vector<uint32_t>{a, 1, 1}.data());
    CharAttrConfirm(attr, prof, AGENT, 0);
    EXPECT_EQ(CharAttribGetEntry(attr, AGENT, a), nullptr);
    EXPECT_TRUE(Heard().empty());
    Make(5, a, 1);
    CharAttrCreate(attr, AGENT, 99, 99);  // a second create
    EXPECT_EQ(Points(), 5);
    CharAttrSetOne(attr, prof, AGENT, 51, 1, 1);  // no such attribute
    CharAttrSetOne(attr, prof, AGENT, 200, 1, 1);
    CharAttrSetOne(attr, prof, AGENT, a, 13, 13);  // above the highest level
    // Four words cannot be split into three equal runs.
    const uint32_t badRuns[] = {a, 1, 1, 9};
    CharAttrSetAll(attr, prof, AGENT, 4, badRuns);
    // Six words are two ids, two bases and two totals. The bad id 60 drops the whole message; no
    // broadcast goes out for a either.
    const uint32_t badId[] = {a, 60, 1, 1, 1, 1};
    CharAttrSetAll(attr, prof, AGENT, 6, badId);
    EXPECT_EQ(Entry(a).baseValue, 1);
    EXPECT_TRUE(Heard().empty());
}

TEST_F(CharAttrFixture, SetRequestCarriesAtMostSixteenPairs) {
    CharAttrCreate(attr, AGENT, 0, 0);
    std::vector<uint32_t> ids(20), values(20);
    for (uint32_t i = 0; i < 20; ++i) {
        ids[i] = i;
        values[i] = 100 + i;
    }
    ASSERT_TRUE(CharAttribRequestSet(attr, AGENT, 20, ids.data(), values.data()));
    const auto msgs = Sent(0x10);
    ASSERT_EQ(msgs.size(), 1u);
    const auto& m = msgs[0];
    // After opcode and agent come two arrays, each led by its count: 1 + 16 ids, then 1 + 16
    // values. The last id is therefore word 18, the second count word 19 and the last value word
    // 35.
    ASSERT_EQ(m.size(), 2u + 17 + 17);
    EXPECT_EQ(m[2], 16u);
    EXPECT_EQ(m[2 + 16], 15u);
    EXPECT_EQ(m[19], 16u);
    EXPECT_EQ(m[20 + 15], 115u);
    // An agent without state gets no request, whatever the arguments.
    EXPECT_FALSE(CharAttribRequestSet(attr, AGENT + 1, 1, ids.data(), values.data()));
}

TEST_F(CharAttrFixture, PendingChangesAreBounded) {
    const uint32_t a = plain[0];
    Make(10, a, 0);
    // Each round wants two sequences, so 64 rounds attempt 128 changes. The first 32 rounds fill
    // the 64 places, and everything after that is refused.
    for (unsigned i = 0; i < CHAR_ATTRIB_PENDING_MAX; ++i) {
        CharAttribRaise(attr, prof, AGENT, a);
        CharAttribLower(attr, prof, AGENT, a);
    }
    EXPECT_EQ(CharAttribPendingCount(attr, AGENT), CHAR_ATTRIB_PENDING_MAX);
    EXPECT_EQ(Sent(0x0e).size() + Sent(0x0f).size(), CHAR_ATTRIB_PENDING_MAX);
    // The accepted changes are 32 whole pairs of one point spent and one given back, so the
    // balance is again 10.
    EXPECT_EQ(Points(), 10);
}

}  // namespace
