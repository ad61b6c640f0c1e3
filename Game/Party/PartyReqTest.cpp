// The party requests against a fake connection that records what goes out:
// what each sends, and the local refusals, which send nothing and report
// the refusal (in chat and as a broadcast) or drop the request silently.
#include <gtest/gtest.h>

#include <functional>

#include "Game/Char/CharCli.h"
#include "Game/Party/PartyBattle.h"
#include "Game/Party/PartyCli.h"
#include "Game/Party/PartyProto.h"
#include "Game/Party/PartyTestUtil.h"

namespace {

// Calls the request functions and compares what reaches the recorded output, or the broadcasts
// made in its place. SetUp describes parties 5, 6 and 7 but chooses none, so a test decides
// through Own whether there is an own party and whether it leads. One test prepares a state in
// which each request in its table must send exactly one message; another resets the client for
// each case and expects nothing to be sent. The last compares error texts alone.
class PartyReq : public PartyGuildTest {
protected:
    void SetUp() override {
        PartyGuildTest::SetUp();
        PartyTestDescribe(5, {1, 2}, {}, {});
        PartyTestDescribe(6, {3});
        PartyTestDescribe(7, {4});
        Listen(PARTY_MSG_ERROR, 1);
        Listen(PARTY_MSG_FORMATION_REFUSED, 2);
        Listen(COMM_MSG_TEXT, 1);
    }
    // Party 5 has two players, so leaving it is allowed as far as the member count goes.
    void Own(bool leader) { PartyTestSend(0x1b1, {5, leader ? 1u : 0u}); }
};

// Every message that goes out has the full decoded size of its send row.
TEST_F(PartyReq, AcceptedRequestsSendTheirRowsFields) {
    Own(true);
    // The state the requests below depend on: the invitation from 6 serves both accepting and
    // declining, the one to 7 the withdrawal. After that come the open battle list, battle 3 to
    // enter, and listing 9 for the search requests.
    PartyTestSend(0x1c4, {6});
    PartyTestSend(0x1c3, {7});
    PartyTestSend(0x1b8, {});
    PartyTestMsg(0x1b2).U(3).U(1).S(u"Arena").U(0).U(0).U(0).Send();
    PartyTestMsg(0x1dc).U(9).U(0).U(0).U(0).U(0).U(0).U(0).S(u"").S(u"").U(0).U(0).U(0).U(0).Send();
    const uint8_t key[16] = {1, 2, 3};
    struct Case {
        std::function<bool()> request;
        std::vector<uint32_t> words;  // the leading words that must go out
    };
    // The cases run in order on one shared state. That works because sending an answer does not
    // remove the invitation: 6 is accepted and later declined. The name's first word holds two
    // UTF-16 units, 'A' in the low half and 'r' in the high one; the key's first word holds the
    // bytes 1, 2, 3, 0 from the lowest up, which gives 0x030201.
    const Case cases[] = {
        {[] { return PartyCliSetModeFlag(true); }, {0x9b, 1}},
        {[] { return PartyCliAcceptInvite(6); }, {0x9c, 6}},
        {[] { return PartyCliCancelInvite(7); }, {0x9d, 7}},
        {[] { return PartyCliDeclineInvite(6); }, {0x9e, 6}},
        {[] { return PartyCliInviteAgent(44); }, {0x9f, 44}},
        {[] { return PartyCliInvitePlayer(45); }, {0xa0, 45}},
        {[] { return PartyCliInviteByName(u"Aria Swift"); }, {0xa1, 'A' | 'r' << 16}},
        {[] { return PartyCliLeaveParty(); }, {0xa2}},
        {[] { return PartyCliKickHenchman(46); }, {0xa8, 46}},
        {[] { return PartyCliKickPlayer(2); }, {0xa9, 2}},
        {[] { return PartyCliSetPlayerFlag1(true); }, {0xaf, 1}},
        {[&] { return PartyCliTravelByKey(key, 3); }, {0xb0, 0x030201}},
        {[] { return PartyCliTravelToMap(10, 1, 2, 3, 4); }, {0xb1, 10, 1, 2, 3, 4}},
        {[] { return PartyCliTravelSimple(5); }, {0xb2, 5}},
        {[] { return PartySearchPost(2, u"Title", 9); }, {0xaa, 2}},
        {[] { return PartySearchPost(2, u"Title", 10); }, {0xaa, 2}},
        {[] { return PartySearchRemovePost(); }, {0xab}},
        {[] { return PartySearchSendRequest(9); }, {0xac, 9}},
        {[] { return PartySearchCancelRequest(9); }, {0xad, 9}},
        {[] { return PartyCliRequestFormation(); }, {0x9a}},
        {[] { return PartyCliEnterBattle(3, u"go"); }, {0xa4, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.words[0]);
        // Emptied for each case, so the single message expected below is this request's own.
        out.clear();
        ASSERT_TRUE(c.request());
        ASSERT_EQ(out.size(), 1u);
        const MsgSendDef* row = PartyProtoSendRow(c.words[0]);
        ASSERT_TRUE(row);
        // The size follows from the row's definition, so a field left out or added by a request
        // shows even where the compared words agree.
        EXPECT_EQ(out[0].size(), MsgDefGetBytes(row->def, row->count, MSG_LARGE_FIELD_BYTES));
        std::vector<uint32_t> words(c.words.size());
        // Compares only as many words as the case names, which keeps strings and trailing fields
        // out of the table.
        memcpy(words.data(), out[0].data(), 4 * words.size());
        EXPECT_EQ(words, c.words);
    }
    // The listing index goes out only for a listing that exists.
    out.clear();
    // Listing 10 does not exist, so the post itself goes out but with index 0 in place of 10.
    PartySearchPost(2, u"T", 10);
    uint32_t index;
    // The index follows the message id and the type, 4 bytes each, and the title of 2 bytes a
    // unit; with the row's 32 units that is byte 72.
    memcpy(&index, out[0].data() + 8 + 2 * PARTY_SEARCH_TITLE_CHARS, 4);
    EXPECT_EQ(index, 0u);
    // No accepted request may have raised a party error on the way.
    EXPECT_TRUE(Heard(PARTY_MSG_ERROR).empty());
}

// Local refusals: nothing goes out; a refusal with a code is broadcast (and,
// for the party error, shown in chat), a leader-only request without the
// leader flag is dropped silently.
TEST_F(PartyReq, LocalRefusalsSendNothing) {
    struct Case {
        const char* what;
        std::function<void()> setup;
        std::function<bool()> request;
        uint32_t broadcast;  // 0: silent
        uint32_t code;
    };
    // Silent means no broadcast: a missing own party or invitation still writes a log line. The
    // first case chooses party 6 because its single player is alone, and the entry and map cases
    // make their first request in the setup, so that the tested one is the second.
    const Case cases[] = {
        {"leave alone", [] { PartyTestSend(0x1b1, {6, 1}); }, [] { return PartyCliLeaveParty(); }, 0, 0},
        {"invite without leading", [this] { Own(false); }, [] { return PartyCliInvitePlayer(3); }, 0, 0},
        {"kick without leading", [this] { Own(false); }, [] { return PartyCliKickPlayer(2); }, 0, 0},
        {"accept what was not offered", [this] { Own(true); }, [] { return PartyCliAcceptInvite(6); }, 0, 0},
        {"withdraw what was not made", [this] { Own(true); }, [] { return PartyCliCancelInvite(6); }, 0, 0},
        {"invite without an own party", [] {}, [] { return PartyCliInviteAgent(1); }, 0, 0},
        {"second entry request", [this] { Own(true); PartyCliRequestEntry(); },
         [] { return PartyCliRequestEntry(); }, PARTY_MSG_ERROR, PARTY_ERROR_STATE},
        {"battle list without leading", [this] { Own(false); }, [] { return PartyCliOpenBattleList(); },
         PARTY_MSG_ERROR, PARTY_ERROR_NOT_LEADER},
        {"battle list open twice", [this] { Own(true); PartyTestSend(0x1b8, {}); },
         [] { return PartyCliOpenBattleList(); }, PARTY_MSG_ERROR, PARTY_ERROR_STATE},
        {"close a closed battle list", [this] { Own(true); }, [] { return PartyCliCloseBattleList(); },
         PARTY_MSG_ERROR, PARTY_ERROR_STATE},
        {"non-leader with a request pending", [this] { Own(true); PartyCliOpenBattleList(); PartyTestSend(0x1c9, {0}); },
         [] { return PartyCliOpenBattleList(); }, PARTY_MSG_ERROR, PARTY_ERROR_PENDING},
        {"enter a battle with the list closed",
         [this] { Own(true); PartyTestMsg(0x1b2).U(3).U(1).S(u"A").U(0).U(0).U(0).Send(); },
         [] { return PartyCliEnterBattle(3, u""); }, PARTY_MSG_FORMATION_REFUSED, PARTY_ERROR_STATE},
        {"enter battle 0", [this] { Own(true); PartyTestSend(0x1b8, {}); },
         [] { return PartyCliEnterBattle(0, u""); }, PARTY_MSG_FORMATION_REFUSED, PARTY_ERROR_STATE},
        {"enter a battle without leading", [this] { Own(false); PartyTestSend(0x1b8, {}); },
         [] { return PartyCliEnterBattle(3, u""); }, PARTY_MSG_FORMATION_REFUSED, PARTY_ERROR_NOT_LEADER},
        {"enter a map without leading", [this] { Own(false); }, [] { return PartyCliEnterMap(5, 0, 0); },
         PARTY_MSG_FORMATION_REFUSED, PARTY_ERROR_NOT_LEADER},
        {"enter a map in an entry state", [this] { Own(true); PartyTestMsg(0x1d8).U(1).U(0).S(u"").Send(); },
         [] { return PartyCliEnterMap(5, 0, 0); }, PARTY_MSG_FORMATION_REFUSED, PARTY_ERROR_STATE},
        {"enter a map twice", [this] { Own(true); PartyCliEnterMap(5, 0, 0); },
         [] { return PartyCliEnterMap(5, 0, 0); }, PARTY_MSG_FORMATION_REFUSED, PARTY_ERROR_PENDING},
        {"default entry not offered", [this] { Own(true); }, [] { return PartyCliRequestDefaultEntry(); }, 0, 0},
        {"search post without leading", [this] { Own(false); }, [] { return PartySearchPost(1, u"x", 0); }, 0, 0},
        {"request to a missing listing", [this] { Own(true); }, [] { return PartySearchSendRequest(4); }, 0, 0},
        {"type without an own listing", [this] { Own(true); }, [] { return PartySearchSetType(1); }, 0, 0},
        {"formation data already here", [this] { Own(true); PartyTestMsg(0x1d6).N({}).List({}).Send(); },
         [] { return PartyCliRequestFormation(); }, PARTY_MSG_FORMATION, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Removes flags, lists and pending requests of the previous case; the two parties are
        // described again because the reset drops them. The listeners of SetUp go on hearing.
        PartyCliReset();
        PartyTestDescribe(5, {1, 2});
        PartyTestDescribe(6, {3});
        c.setup();
        // Cleared after the setup, since the setup may itself send a request or cause broadcasts,
        // which must not count for the tested one.
        out.clear();
        heard.clear();
        // Registered only now, so the broadcast made when the setup's formation data arrived is
        // not heard, and the one counted below comes from the request.
        if (c.broadcast == PARTY_MSG_FORMATION)
            Listen(PARTY_MSG_FORMATION, 1);
        // Even where the formation data is already there the result is false, as it tells whether
        // a message was sent; the data is announced again instead.
        EXPECT_FALSE(c.request());
        EXPECT_TRUE(out.empty());
        const auto errors = Heard(PARTY_MSG_ERROR);
        const auto refusals = Heard(PARTY_MSG_FORMATION_REFUSED);
        if (!c.broadcast) {
            // Covers each message listened for, not only the two kinds picked out above.
            EXPECT_TRUE(heard.empty());
        } else if (c.broadcast == PARTY_MSG_ERROR) {
            ASSERT_EQ(errors.size(), 1u);
            EXPECT_EQ(errors[0].words[0], c.code);
            EXPECT_EQ(Heard(COMM_MSG_TEXT).size(), 1u);  // shown in chat
        } else if (c.broadcast == PARTY_MSG_FORMATION_REFUSED) {
            ASSERT_EQ(refusals.size(), 1u);
            // A local refusal has no further reason to give, so the second word is
            // PARTY_REASON_NONE.
            EXPECT_EQ(refusals[0].words, (std::vector<uint32_t>{c.code, PARTY_REASON_NONE}));
            EXPECT_TRUE(Heard(COMM_MSG_TEXT).empty());  // no chat line
        } else {
            EXPECT_EQ(Heard(c.broadcast).size(), 1u);
        }
    }
}

TEST_F(PartyReq, TheErrorTextTableWithItsSpecialCodes) {
    struct Case {
        uint32_t code;
        TextCodedString want;
    };
    // One code for each way through the lookup: 2 has no text of its own, 3 is a plain entry, 88
    // is the last entry and 89 the first past it, 71 nests another text, and 47 takes two numbers,
    // both 0 here because no map data is found.
    const Case cases[] = {
        {2, TextEncodeId(2599)},
        {3, TextEncodeId(2582)},
        {88, TextEncodeId(51804)},
        {89, TextEncodeId(2599)},
        {71, TextEncode(82876, {TextParam::Coded(TEXT_PARAM_CODED1, TextEncodeId(82779))})},
        {47, TextEncode(2601, {TextParam::Num(1, 0), TextParam::Num(2, 0)})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        const TextCodedString got = PartyCliGetErrorText(c.code);
        // Both sides are measured by TextCodedLength, so the encoded parameters are compared along
        // with the text id.
        EXPECT_EQ(std::u16string(got, TextCodedLength(got)), std::u16string(c.want, TextCodedLength(c.want)));
    }
}

}  // namespace
