// The trade client: each request allowed or refused in each state, each
// answer to each request, and the partner's messages.
#include "Game/Trade/TradeCli.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "Game/Item/ItemTestUtil.h"
#include "Game/Net/Cli/GcNetTestUtil.h"

namespace {

using Words = std::vector<uint32_t>;

// Drives the trade client through its public requests and raw server messages, and compares the
// words sent and the frame messages heard. Reach brings a fresh client into a named state by
// requests and their answers; Forget then drops that traffic, so that a test sees only its own
// step. Two tables cover requests by state and answers by request, and the single tests below
// follow sequences that one step cannot show, such as two entries of one item or an offer past its
// limit.
class TradeTest : public ItemTest {
public:
    using ItemTest::Recv;

    // Opens a trade (the player asked) and lets requests be answered.
    void Open() { Recv({0x5, 42}); }
    // A request answered with a result.
    void Answer(uint32_t result) { Recv({0x1, result}); }

    // Keeps the order of the broadcasts, so comparing with a list also checks that an item change
    // comes before the result message.
    std::vector<std::pair<uint32_t, Words>> Got() const {
        std::vector<std::pair<uint32_t, Words>> out;
        for (const CharModHeard& h : heard)
            out.push_back({h.msg, h.words});
        return out;
    }

protected:
    void SetUp() override {
        ItemTest::SetUp();
        ListenAll();
    }
};

enum State { CLOSED, OPEN, SUBMITTED, ACCEPTED, BUSY, HOLDS_ITEM };

// The client must be closed and idle on entry: an outstanding request would make the calls here
// return false, and their results are not checked.
void Reach(TradeTest& t, State s) {
    if (s == CLOSED)
        return;
    t.Open();
    switch (s) {
        case SUBMITTED:
            TradeCliSubmitOffer(10);
            t.Answer(0);
            break;
        case ACCEPTED:
            TradeCliAccept();
            t.Answer(0);
            break;
        // Left unanswered, so TRADE_REQ_ADD stays outstanding and the next request is refused.
        case BUSY: TradeCliAddItem(7, 1); break;
        case HOLDS_ITEM:
            // After the answer the offer holds item 7 with quantity 2, which the remove row
            // expects to see sent.
            TradeCliAddItem(7, 2);
            t.Answer(0);
            break;
        default: break;
    }
}

struct RequestCase {
    const char* name;
    State state;
    std::function<bool()> request;
    // Separate from sent, as cancelling without a trade returns true and sends nothing.
    bool result;
    Words sent;  // empty: nothing sent
};

// The lambdas bind arguments, while requests without any are named directly. Every row that
// expects false also expects an empty sent list, so a request that returned false after sending
// would fail.
const RequestCase kRequests[] = {
    {"cancel without a trade", CLOSED, TradeCliCancel, true, {}},
    {"cancel an open trade", OPEN, TradeCliCancel, true, {0x1}},
    {"cancel while busy", BUSY, TradeCliCancel, false, {}},
    {"accept", OPEN, TradeCliAccept, true, {0x7}},
    {"accept while busy", BUSY, TradeCliAccept, false, {}},
    {"add an item", OPEN, [] { return TradeCliAddItem(9, 3); }, true, {0x2, 9, 3}},
    {"add while busy", BUSY, [] { return TradeCliAddItem(9, 3); }, false, {}},
    {"modify before accepting", OPEN, TradeCliModify, false, {}},
    {"modify after accepting", ACCEPTED, TradeCliModify, true, {0x4}},
    {"remove an item not offered", OPEN, [] { return TradeCliRemoveItem(7); }, false, {}},
    {"remove an offered item", HOLDS_ITEM, [] { return TradeCliRemoveItem(7); }, true, {0x5, 7, 2}},
    {"retract before submitting", OPEN, TradeCliRetractOffer, false, {}},
    {"retract after submitting", SUBMITTED, TradeCliRetractOffer, true, {0x6}},
    {"submit", OPEN, [] { return TradeCliSubmitOffer(250); }, true, {0x3, 250}},
    {"submit twice", SUBMITTED, [] { return TradeCliSubmitOffer(250); }, false, {}},
    {"submit while busy", BUSY, [] { return TradeCliSubmitOffer(250); }, false, {}},
};

// Joins the fixture with the table: GetParam gives one row, and each row runs on a new fixture.
class TradeRequests : public TradeTest, public ::testing::WithParamInterface<RequestCase> {};

TEST_P(TradeRequests, AreSentOnlyInTheStatesThatAllowThem) {
    const RequestCase& c = GetParam();
    Reach(*this, c.state);
    // The words sent by Reach go first, or the count of one below would fail for the states built
    // with requests.
    Forget();
    EXPECT_EQ(c.request(), c.result) << c.name;
    if (c.sent.empty()) {
        EXPECT_TRUE(sent.empty()) << c.name;
    } else {
        ASSERT_EQ(sent.size(), 1u) << c.name;
        EXPECT_EQ(sent[0], c.sent) << c.name;
        EXPECT_TRUE(TradeCliIsBusy());
    }
}

INSTANTIATE_TEST_SUITE_P(States, TradeRequests, ::testing::ValuesIn(kRequests));

struct AnswerCase {
    const char* name;
    State state;
    std::function<void()> request;
    uint32_t result;
    std::vector<std::pair<uint32_t, Words>> heard;
    // The whole flag word after the answer, so a stray bit fails the row too.
    uint32_t flags;
    uint32_t playerItems;
    uint32_t playerGold;
};

// Two rows rest on Reach: the retracted offer still has gold 10 from its submit, as a retract
// clears only the flag, and the ended trade announces the removal of item 7 before it closes.
const AnswerCase kAnswers[] = {
    {"add succeeds", OPEN, [] { TradeCliAddItem(9, 3); }, 0,
     {{TRADE_MSG_ITEM_ADDED, {9}}, {TRADE_MSG_SUCCEEDED, {}}}, TRADE_FLAG_OPEN, 1, 0},
    {"add refused", OPEN, [] { TradeCliAddItem(9, 3); }, 1, {{TRADE_MSG_REFUSED, {}}}, TRADE_FLAG_OPEN, 0, 0},
    {"accept refused", OPEN, [] { TradeCliAccept(); }, 1, {{TRADE_MSG_REFUSED, {}}}, TRADE_FLAG_OPEN, 0, 0},
    {"accept succeeds", OPEN, [] { TradeCliAccept(); }, 0, {{TRADE_MSG_SUCCEEDED, {}}},
     TRADE_FLAG_OPEN | TRADE_FLAG_ACCEPTED, 0, 0},
    {"modify succeeds", ACCEPTED, [] { TradeCliModify(); }, 0, {{TRADE_MSG_SUCCEEDED, {}}}, TRADE_FLAG_OPEN, 0, 0},
    {"remove succeeds", HOLDS_ITEM, [] { TradeCliRemoveItem(7); }, 0,
     {{TRADE_MSG_ITEM_REMOVED, {7}}, {TRADE_MSG_SUCCEEDED, {}}}, TRADE_FLAG_OPEN, 0, 0},
    {"retract succeeds", SUBMITTED, [] { TradeCliRetractOffer(); }, 0, {{TRADE_MSG_SUCCEEDED, {}}}, TRADE_FLAG_OPEN,
     0, 10},
    {"submit succeeds", OPEN, [] { TradeCliSubmitOffer(300); }, 0, {{TRADE_MSG_SUCCEEDED, {}}},
     TRADE_FLAG_OPEN | TRADE_FLAG_SUBMITTED, 0, 300},
    {"submit refused", OPEN, [] { TradeCliSubmitOffer(300); }, 1, {{TRADE_MSG_REFUSED, {}}}, TRADE_FLAG_OPEN, 0, 0},
    {"trade ended", HOLDS_ITEM, [] {}, 2, {{TRADE_MSG_ITEM_REMOVED, {7}}, {TRADE_MSG_ENDED, {}}}, 0, 0, 0},
    {"answer 3", OPEN, [] {}, 3, {{TRADE_MSG_ANSWER_3, {}}}, TRADE_FLAG_OPEN, 0, 0},
};

class TradeAnswers : public TradeTest, public ::testing::WithParamInterface<AnswerCase> {};

TEST_P(TradeAnswers, ChangeTheStateAsTheRequestSays) {
    const AnswerCase& c = GetParam();
    Reach(*this, c.state);
    // Sent before Forget, so only the answer's own broadcasts are compared.
    c.request();
    Forget();
    Answer(c.result);
    EXPECT_EQ(Got(), c.heard) << c.name;
    EXPECT_EQ(TradeCliGetFlags(), c.flags) << c.name;
    // Holds for result 3 as well because that row sends no request; the answer itself would leave
    // one outstanding.
    EXPECT_FALSE(TradeCliIsBusy());
    uint32_t gold, count;
    const TradeItem* items;
    TradeCliGetPlayerOffer(&gold, &count, &items);
    EXPECT_EQ(count, c.playerItems) << c.name;
    EXPECT_EQ(gold, c.playerGold) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Results, TradeAnswers, ::testing::ValuesIn(kAnswers));

TEST_F(TradeTest, AnAnswerWithoutAnOpenTradeIsIgnoredAndTheRequestStays) {
    // Request does not look at TRADE_FLAG_OPEN, so the add is sent and recorded before any trade
    // is open.
    TradeCliAddItem(9, 1);
    Forget();
    Answer(0);
    EXPECT_TRUE(heard.empty());
    EXPECT_TRUE(TradeCliIsBusy());
}

TEST_F(TradeTest, ARemoveTakesOutOnlyTheEntryOfItsItemAndQuantity) {
    Reach(*this, HOLDS_ITEM);  // item 7, quantity 2
    TradeCliAddItem(7, 5);
    Answer(0);
    Forget();
    // Two entries of item 7 are held, quantities 2 and 5; the first found gives the quantity sent.
    ASSERT_TRUE(TradeCliRemoveItem(7));
    EXPECT_EQ(sent, (std::vector<Words>{{0x5, 7, 2}}));
    Answer(0);
    uint32_t gold, count;
    const TradeItem* items;
    TradeCliGetPlayerOffer(&gold, &count, &items);
    ASSERT_EQ(count, 1u);
    EXPECT_EQ(items[0].quantity, 5u);
    EXPECT_EQ(Got(), (std::vector<std::pair<uint32_t, Words>>{{TRADE_MSG_ITEM_REMOVED, {7}}, {TRADE_MSG_SUCCEEDED, {}}}));
}

TEST_F(TradeTest, ThePartnersOfferArrivesBeforeItsGoldTellsTheWindow) {
    // The partner asks: the client replies with the same id and agent without a request of its
    // own.
    Recv({0x0, 55});
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0], (Words{0x0, 55}));
    Forget();
    Recv({0x4, 70, 2});
    EXPECT_TRUE(heard.empty());
    Recv({0x3, 999});
    uint32_t gold, count;
    const TradeItem* items;
    TradeCliGetPartnerOffer(&gold, &count, &items);
    EXPECT_EQ(gold, 999u);
    ASSERT_EQ(count, 1u);
    EXPECT_EQ(items[0].item, 70u);
    EXPECT_EQ(items[0].quantity, 2u);
    Recv({0x6});
    // Status 0 is the one accepted; the broadcast carries the word after it, 4.
    Recv({0x2, 0, 4});
    Recv({0x8});
    TradeCliGetPartnerOffer(&gold, &count, &items);
    EXPECT_EQ(count, 0u);
    EXPECT_EQ(Got(), (std::vector<std::pair<uint32_t, Words>>{{TRADE_MSG_PARTNER_GOLD, {}},
                                                              {TRADE_MSG_PARTNER_ACCEPTED, {}},
                                                              {TRADE_MSG_OFFER_COUNT, {4}},
                                                              {TRADE_MSG_PARTNER_WITHDREW, {}}}));
}

TEST_F(TradeTest, AnOfferThatNeverEndsIsCut) {
    Open();
    GcTestLogCapture log;
    // 74 items arrive: 64 are kept, the first of the other ten writes a line, and nine are left
    // for the count that TradeCliReset writes.
    for (uint32_t i = 0; i < TRADE_OFFER_ITEMS_MAX + 10; ++i)
        Recv({0x4, i + 1, 1});
    uint32_t gold, count;
    const TradeItem* items;
    TradeCliGetPartnerOffer(&gold, &count, &items);
    EXPECT_EQ(count, TRADE_OFFER_ITEMS_MAX);
    // One line for the items past the end; the rest are counted, and the
    // count is told when the client is reset.
    const std::vector<std::u16string> lines = log.Lines();
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::u16string& line) {
                                return line.find(u"the partner's offer passes") != std::u16string::npos;
                            }),
              1);
    TradeCliReset();
    EXPECT_TRUE(
        log.Contains(u"9 more like \"TradeCli: the partner's offer passes %u items; item %u dropped\""));
}

TEST_F(TradeTest, AnUnknownStatusIsDropped) {
    GcTestLogCapture log;
    Recv({0x2, 3, 4});
    EXPECT_TRUE(heard.empty());
    EXPECT_TRUE(log.Contains(u"statusCode == TRADE_STATUS_OFFER_COUNT"));
}

TEST_F(TradeTest, CompletionAndResetCloseTheTrade) {
    Reach(*this, HOLDS_ITEM);
    Forget();
    Recv({0x9});
    EXPECT_EQ(Got(), (std::vector<std::pair<uint32_t, Words>>{{TRADE_MSG_ITEM_REMOVED, {7}}, {TRADE_MSG_COMPLETED, {}}}));
    EXPECT_EQ(TradeCliGetFlags(), 0u);
    // A closed trade can be opened again; here an add is left outstanding for the reset to drop.
    Reach(*this, BUSY);
    TradeCliReset();
    EXPECT_FALSE(TradeCliIsBusy());
    EXPECT_EQ(TradeCliGetFlags(), 0u);
}

TEST_F(TradeTest, ThePartnerNameComparesExactly) {
    EXPECT_FALSE(TradeCliIsPartnerName(u"Rook"));
    TradeCliSetPartnerName(u"Rook");
    EXPECT_TRUE(TradeCliIsPartnerName(u"Rook"));
    EXPECT_FALSE(TradeCliIsPartnerName(u"rook"));
    EXPECT_FALSE(TradeCliIsPartnerName(nullptr));
    // Null removes the stored name, so the one that matched above no longer does.
    TradeCliSetPartnerName(nullptr);
    EXPECT_FALSE(TradeCliIsPartnerName(u"Rook"));
}

}  // namespace
