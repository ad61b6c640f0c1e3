// The trade window's state and requests: the prompt, each player action in
// each state, the removal queue, the partner's messages, refusals, and
// 1,000 random sequences checked step by step against the state and
// transaction tables.
#include "Game/Ui/Game/Trade/GmTradeModel.h"

#include <gtest/gtest.h>

#include <deque>
#include <random>

#include "Game/Ui/Game/Trade/GmTradeTestUtil.h"

namespace {

using Sent = std::vector<GmTradeSent>;

// The models keep a reference to client, so it lives in the fixture and outlasts them.
class GmTradeModelTest : public ::testing::Test {
protected:
    GmTradeFakeClient client;

    // A trade the player asked for, its offer submitted with gold.
    GmTradeModel Submitted(uint32_t gold, std::initializer_list<uint32_t> items = {}) {
        GmTradeModel model(client, false);
        for (uint32_t item : items) {
            // Each addition is answered before the next, since the model would take back one made
            // while another is in flight.
            model.ItemAdded(item, 1);
            client.Answer(true);
            model.RequestEnded(true);
        }
        model.Modify(gold);
        client.Answer(true);
        model.RequestEnded(true);
        EXPECT_EQ(model.State(), TRADE_STATE_SUBMITTED);
        // Drops the requests of the setup, so a test counts only those it causes itself.
        client.sent.clear();
        return model;
    }
    // The client has to be done with the old request before the model hears of it, because
    // RequestEnded may start the next queued one at once.
    void Answer(GmTradeModel& model, bool success = true) {
        client.Answer(success);
        model.RequestEnded(success);
    }
};

TEST_F(GmTradeModelTest, APartnersRequestShowsThePromptAndDeclineWaitsForTheAcknowledgement) {
    GmTradeModel model(client, true);
    EXPECT_EQ(model.State(), TRADE_STATE_NONE);
    // Compared as a whole, so every control other than the two prompt buttons must be at its
    // default.
    GmTradeControls prompt;
    prompt.view = prompt.decline = true;
    EXPECT_EQ(model.Controls(), prompt);

    // Sending the cancel moves no state; only the successful answer does.
    model.Close();
    EXPECT_EQ(client.sent, (Sent{{TRADE_TRANSACT_CANCEL, 0}}));
    EXPECT_FALSE(model.Controls().view);
    EXPECT_FALSE(model.Controls().decline);
    EXPECT_FALSE(model.View());  // not while the cancel is in flight
    model.Close();               // nor a second cancel
    EXPECT_EQ(client.sent.size(), 1u);
    client.Answer(true);
    // True tells the window to close now.
    EXPECT_TRUE(model.RequestEnded(true));
    EXPECT_EQ(model.State(), TRADE_STATE_CLOSING);
}

TEST_F(GmTradeModelTest, ViewLeavesThePromptWithoutARequest) {
    GmTradeModel model(client, true);
    EXPECT_TRUE(model.View());
    EXPECT_TRUE(client.sent.empty());
    EXPECT_EQ(model.State(), TRADE_STATE_OFFER);
    const GmTradeControls& c = model.Controls();
    EXPECT_FALSE(c.cartLocked);
    EXPECT_TRUE(c.goldEdit && c.cancel && c.modify);
    EXPECT_EQ(c.modifyText, TRADE_TEXT_SUBMIT);
    EXPECT_FALSE(c.accept || c.view || c.decline);
    // The prompt is gone, so a second View changes nothing.
    EXPECT_FALSE(model.View());
}

TEST_F(GmTradeModelTest, AnItemDroppedWhileARequestIsInFlightIsTakenBack) {
    GmTradeModel model(client, false);
    model.ItemAdded(5, 1);
    EXPECT_TRUE(model.Controls().cartLocked);
    // Item 5 is still unanswered, so 6 goes back out of the cart and no request is sent for it.
    model.ItemAdded(6, 2);
    EXPECT_EQ(client.takenBack, 1u);
    EXPECT_EQ(client.sent, (Sent{{TRADE_TRANSACT_ADD_ITEM, 5}}));
    Answer(model);
    EXPECT_EQ(client.kept, 1u);
    EXPECT_FALSE(model.Controls().cartLocked);
    // A refused addition goes back out of the cart.
    model.ItemAdded(7, 1);
    Answer(model, false);
    // The counter runs on: one for item 6 above and one for the refused item 7.
    EXPECT_EQ(client.takenBack, 2u);
}

TEST_F(GmTradeModelTest, TwoRemovalsWhileSubmittedWithdrawFirstThenRemoveOneAtATime) {
    GmTradeModel model = Submitted(100, {5, 6});
    model.ItemRemoved(5);
    model.ItemRemoved(6);
    // Both removals are queued, but the submitted offer has to be withdrawn before either can be
    // sent.
    EXPECT_EQ(client.sent, (Sent{{TRADE_TRANSACT_WITHDRAW, 0}}));
    Answer(model);
    EXPECT_EQ(model.State(), TRADE_STATE_OFFER);
    // The removal of 5 was sent from within the answer to the withdrawal, with no further call by
    // the test.
    EXPECT_EQ(client.sent.back(), (GmTradeSent{TRADE_TRANSACT_REMOVE_ITEM, 5}));
    EXPECT_TRUE(model.Controls().cartLocked);  // the buttons wait for the queue
    EXPECT_FALSE(model.Controls().modify);
    Answer(model);
    EXPECT_EQ(client.sent.back(), (GmTradeSent{TRADE_TRANSACT_REMOVE_ITEM, 6}));
    Answer(model);
    // The withdrawal and the two removals, and nothing twice.
    EXPECT_EQ(client.sent.size(), 3u);
    EXPECT_TRUE(model.RevokeQueue().empty());
    EXPECT_TRUE(model.Controls().modify);
    EXPECT_FALSE(model.Controls().cartLocked);
}

TEST_F(GmTradeModelTest, LoweringTheGoldWithdrawsWithoutARemovalAndRaisingItWaits) {
    GmTradeModel model = Submitted(100);
    // 150 is not below the 100 offered, so nothing is queued.
    model.GoldChanged(150);
    EXPECT_TRUE(client.sent.empty());
    // 40 is below 100: a 0 is queued and the withdrawal goes out.
    model.GoldChanged(40);
    EXPECT_EQ(client.sent, (Sent{{TRADE_TRANSACT_WITHDRAW, 0}}));
    Answer(model);
    // Back in the offer state, the 0 is dropped from the queue without a request of its own.
    EXPECT_EQ(client.sent.size(), 1u);
    EXPECT_EQ(model.State(), TRADE_STATE_OFFER);
    EXPECT_TRUE(model.RevokeQueue().empty());
    model.Modify(40);
    EXPECT_EQ(client.sent.back(), (GmTradeSent{TRADE_TRANSACT_SUBMIT, 40}));
}

TEST_F(GmTradeModelTest, AcceptIsEnabledOnlyWhileSubmittedWithThePartnersOfferComplete) {
    GmTradeModel model(client, false);
    // The flag is remembered although accept stays disabled in this state.
    model.PartnerReady();
    EXPECT_FALSE(model.Controls().accept);  // not submitted
    model.Modify(0);
    // Goes through SetAccept, which also wants no transaction in flight.
    model.PartnerReady();
    EXPECT_FALSE(model.Controls().accept);  // the submission is in flight
    Answer(model);
    // The answer rebuilds the controls from the remembered flag; no new message from the partner
    // is needed.
    EXPECT_TRUE(model.Controls().accept);
    model.PartnerChanging();
    EXPECT_FALSE(model.Controls().accept);
    model.Accept();
    // The one request counted is the submission.
    EXPECT_TRUE(client.sent.size() == 1u);  // a disabled button sends nothing
    model.PartnerReady();
    model.Accept();
    model.Accept();  // a quick second click
    EXPECT_EQ(client.sent.back(), (GmTradeSent{TRADE_TRANSACT_ACCEPT, 0}));
    EXPECT_EQ(client.sent.size(), 2u);
    Answer(model);
    EXPECT_EQ(model.State(), TRADE_STATE_ACCEPTED);
    EXPECT_EQ(model.Controls().modifyText, TRADE_TEXT_CHANGE);
    // The partner changes the offer: back to submitted.
    model.PartnerChanging();
    EXPECT_EQ(model.State(), TRADE_STATE_SUBMITTED);
    // The whole value is compared, so this also proves that TRADE_PARTNER_COMPLETE was cleared.
    EXPECT_EQ(model.PartnerFlags(), TRADE_PARTNER_CHANGED);
}

TEST_F(GmTradeModelTest, ModifyTakesBackTheAcceptAndARefusalKeepsTheState) {
    GmTradeModel model = Submitted(0);
    model.PartnerReady();
    model.Accept();
    Answer(model);
    // The amount plays no part here: in the accepted state Modify takes back the accept.
    model.Modify(0);
    EXPECT_EQ(client.sent.back(), (GmTradeSent{TRADE_TRANSACT_UNACCEPT, 0}));
    // The transaction ends and the queue is empty, so the controls return although the state has
    // not moved.
    Answer(model, false);
    EXPECT_EQ(model.State(), TRADE_STATE_ACCEPTED);
    EXPECT_TRUE(model.Controls().modify && model.Controls().cancel);
    model.Modify(0);
    Answer(model);
    EXPECT_EQ(model.State(), TRADE_STATE_OFFER);
}

TEST_F(GmTradeModelTest, ARemovalTheTradeClientRefusesCountsAsFailed) {
    GmTradeModel model = Submitted(0, {5, 6});
    // Item 5 left the inventory: the trade client no longer offers it.
    client.Forget(5);
    model.ItemRemoved(5);
    model.ItemRemoved(6);
    Answer(model);  // the withdrawal; removing 5 is refused at once, then 6 goes
    // Refused without an answer being awaited, so the same call went on to item 6.
    EXPECT_EQ(client.refused, 1u);
    EXPECT_EQ(client.sent.back(), (GmTradeSent{TRADE_TRANSACT_REMOVE_ITEM, 6}));
    Answer(model);
    EXPECT_TRUE(model.RevokeQueue().empty());
    EXPECT_EQ(model.Transaction(), TRADE_TRANSACT_NONE);
    EXPECT_TRUE(model.Controls().modify);
}

TEST_F(GmTradeModelTest, AWithdrawalTheQueueAsksForAndTheClientRefusesGivesUpTheRemoval) {
    GmTradeModel model = Submitted(0, {5});
    client.submitted = false;  // the client already let the submission go
    // Everything happens inside this call: 5 is queued, the withdrawal is refused, and End takes 5
    // off the queue again. No answer is needed to get the controls back.
    model.ItemRemoved(5);
    EXPECT_EQ(client.refused, 1u);
    EXPECT_TRUE(model.RevokeQueue().empty());
    EXPECT_EQ(model.Transaction(), TRADE_TRANSACT_NONE);
    EXPECT_TRUE(model.Controls().modify);
}

TEST_F(GmTradeModelTest, LockedOffersTakeNoModifyAndDropQueuedRemovals) {
    GmTradeModel model = Submitted(0, {5, 6});
    model.ItemRemoved(5);
    model.ItemRemoved(6);  // queued behind the withdrawal
    // The withdrawal is still in flight, so Locked leaves the queue and the controls to its end.
    model.Locked();
    EXPECT_TRUE(client.locked);
    Answer(model);  // a late success does not unlock
    EXPECT_EQ(model.State(), TRADE_STATE_LOCKED);
    // The answer ran the queue in the locked state, which drops both removals instead of sending
    // them.
    EXPECT_TRUE(model.RevokeQueue().empty());
    const size_t sent = client.sent.size();
    EXPECT_FALSE(model.Controls().modify);
    EXPECT_EQ(model.Controls().modifyText, TRADE_TEXT_NONE);
    EXPECT_TRUE(model.Controls().cancel);
    model.Modify(0);
    // Ignored before it reaches the queue, since a locked offer gives nothing back.
    model.ItemRemoved(6);
    EXPECT_EQ(client.sent.size(), sent);
    // Cancel still goes.
    model.Close();
    // A cancel is the one success that still moves a locked trade on, here to closing.
    client.Answer(true);
    EXPECT_TRUE(model.RequestEnded(true));
}

TEST_F(GmTradeModelTest, AnEndWithoutARequestIsIgnored) {
    GmTradeModel model(client, false);
    // False also keeps the window from closing on a stray answer.
    EXPECT_FALSE(model.RequestEnded(true));
    EXPECT_EQ(model.State(), TRADE_STATE_OFFER);
}

// The state and transaction tables, applied to the same events as the
// model, with the stand-in client deciding what it takes.
struct Reference {
    GmTradeState state;
    GmTradeTransact transaction = TRADE_TRANSACT_NONE;
    std::deque<uint32_t> queue;
    uint32_t partner = 0;

    bool Idle() const { return transaction == TRADE_TRANSACT_NONE; }
    // Indexed by state: entry 2, a submitted offer, starts a withdrawal. TRADE_TRANSACT_NONE marks
    // states in which Modify does nothing.
    static constexpr GmTradeTransact kModifyStarts[TRADE_STATES] = {
        TRADE_TRANSACT_NONE, TRADE_TRANSACT_SUBMIT, TRADE_TRANSACT_WITHDRAW,
        TRADE_TRANSACT_UNACCEPT, TRADE_TRANSACT_NONE, TRADE_TRANSACT_NONE};
    // Differs from the table above only for the offer state, where the queue removes an item
    // instead of submitting.
    static constexpr GmTradeTransact kQueueStarts[TRADE_STATES] = {
        TRADE_TRANSACT_NONE, TRADE_TRANSACT_REMOVE_ITEM, TRADE_TRANSACT_WITHDRAW,
        TRADE_TRANSACT_UNACCEPT, TRADE_TRANSACT_NONE, TRADE_TRANSACT_NONE};
    // The state a success leads to (TRADE_STATES: unchanged).
    static constexpr GmTradeState kOnSuccess[TRADE_TRANSACTS] = {
        TRADE_STATES, TRADE_STATE_CLOSING, TRADE_STATE_ACCEPTED, TRADE_STATE_OFFER,
        TRADE_STATES, TRADE_STATES, TRADE_STATE_SUBMITTED, TRADE_STATE_OFFER};

    bool Editable() const {
        return state == TRADE_STATE_OFFER || state == TRADE_STATE_SUBMITTED || state == TRADE_STATE_ACCEPTED;
    }
    // A request begins: sent tells whether the client took it.
    void Start(GmTradeTransact t, bool sent) {
        transaction = t;
        if (!sent)
            End(false, true);
    }
    void End(bool success, bool refusedStart) {
        const GmTradeTransact t = transaction;
        transaction = TRADE_TRANSACT_NONE;
        // In the locked state only a cancel may still move on; a late submit or accept leaves it
        // locked.
        if (success && kOnSuccess[t] != TRADE_STATES && (state != TRADE_STATE_LOCKED || t == TRADE_TRANSACT_CANCEL))
            state = kOnSuccess[t];
        // A removal gives up its entry however it ends. A withdrawal or a taken-back accept does
        // so only if the client refused to start it, so one that was sent and then failed keeps
        // the entry queued.
        const bool givesUpHead = t == TRADE_TRANSACT_REMOVE_ITEM ||
                                 (refusedStart && (t == TRADE_TRANSACT_WITHDRAW || t == TRADE_TRANSACT_UNACCEPT));
        if (givesUpHead && !queue.empty())
            queue.pop_front();
    }
};

// EVENTS is the number of events and serves as the modulus when one is drawn.
enum Event {
    VIEW, MODIFY, CLOSE, ACCEPT, ADD, REMOVE, GOLD, ANSWER_YES, ANSWER_NO, PARTNER_READY, PARTNER_CHANGING, LOCK,
    ITEM_LEAVES, EVENTS
};

// Checks the model against the reference and the controls against the
// state after every step.
void ExpectAgrees(const GmTradeModel& model, const Reference& ref, const GmTradeFakeClient& client, int seq,
                  int step) {
    // Adds the sequence and step to each failure, which would otherwise name only a line in this
    // helper.
    SCOPED_TRACE(::testing::Message() << "sequence " << seq << " step " << step);
    ASSERT_EQ(model.State(), ref.state);
    ASSERT_EQ(model.Transaction(), ref.transaction);
    ASSERT_EQ(model.RevokeQueue(), ref.queue);
    ASSERT_EQ(model.PartnerFlags(), ref.partner);
    ASSERT_EQ(client.whileBusy, 0u);
    // At most one request, and the window knows of it.
    ASSERT_EQ(client.pending != TRADE_TRANSACT_NONE, !ref.Idle());
    // The controls are usable only when no request is in flight and no removal waits, so most
    // checks below are this flag combined with the state.
    const bool ready = ref.Idle() && ref.queue.empty();
    const GmTradeControls& c = model.Controls();
    if (ref.state == TRADE_STATE_NONE) {
        ASSERT_EQ(c.view, ready);
        ASSERT_EQ(c.decline, ready);
        // The trade controls do not exist yet at the prompt, so they are not compared.
        return;
    }
    ASSERT_EQ(c.cartLocked, !(ready && ref.state == TRADE_STATE_OFFER));
    ASSERT_EQ(c.goldEdit, ready && ref.state == TRADE_STATE_OFFER);
    ASSERT_EQ(c.modify, ready && ref.Editable());
    ASSERT_EQ(c.cancel, ready && ref.state != TRADE_STATE_CLOSING);
    ASSERT_EQ(c.accept, ready && ref.state == TRADE_STATE_SUBMITTED && (ref.partner & TRADE_PARTNER_COMPLETE));
    // A closing window keeps its last texts.
    if (ready && ref.state != TRADE_STATE_CLOSING) {
        ASSERT_EQ(c.modifyText, ref.state == TRADE_STATE_OFFER ? TRADE_TEXT_SUBMIT
                                : ref.Editable()               ? TRADE_TEXT_CHANGE
                                                               : TRADE_TEXT_NONE);
    }
}

// Runs the queue as the tables say, letting the client decide each start.
void RefProcessQueue(Reference& ref, GmTradeFakeClient& client, size_t& sentSeen) {
    while (!ref.queue.empty() && ref.Idle()) {
        // A 0 at the head stands for lowered gold and needs no request once the offer can be
        // edited.
        if (ref.state == TRADE_STATE_OFFER)
            while (!ref.queue.empty() && ref.queue.front() == 0)
                ref.queue.pop_front();
        if (ref.queue.empty())
            return;
        const GmTradeTransact t = Reference::kQueueStarts[ref.state];
        // Locked offers take no removals, so whatever waited is dropped in one go.
        if (t == TRADE_TRANSACT_NONE) {
            ref.queue.clear();
            return;
        }
        const bool sent = client.sent.size() > sentSeen;
        sentSeen = client.sent.size();
        ref.Start(t, sent);
    }
}

TEST(GmTradeModelSequencesTest, AThousandRandomSequencesFollowTheTables) {
    // The fixed seed makes every run produce the same sequences, so a failing sequence number can
    // be run again.
    std::mt19937 rng(4210);
    for (int seq = 0; seq < 1000; ++seq) {
        GmTradeFakeClient client;
        const bool asked = rng() % 2;
        GmTradeModel model(client, asked);
        Reference ref{asked ? TRADE_STATE_NONE : TRADE_STATE_OFFER};
        // How many of the client's requests the reference has accounted for; it must catch up with
        // client.sent by the end of each step.
        size_t sentSeen = 0;
        uint32_t nextItem = 1;
        // After each model call: whether a request reached the client.
        auto tookRequest = [&] {
            const bool sent = client.sent.size() > sentSeen;
            sentSeen = client.sent.size();
            return sent;
        };
        // Stops early once the trade is closing, as the window would be gone by then.
        for (int step = 0; step < 60 && ref.state != TRADE_STATE_CLOSING; ++step) {
            const Event e = Event(rng() % EVENTS);
            // Taken before the model is called, since the reference starts requests of its own
            // further down.
            const bool busy = !ref.Idle();
            switch (e) {
                case VIEW:
                    model.View();
                    if (ref.state == TRADE_STATE_NONE && !busy)
                        ref.state = TRADE_STATE_OFFER;
                    break;
                case MODIFY: {
                    // Only 0, 50, 100 or 150, so raised, lowered and unchanged amounts all come up
                    // often.
                    const uint32_t gold = rng() % 4 * 50;
                    // Read before the call, because starting a request disables the button.
                    const bool enabled = model.Controls().modify;
                    model.Modify(gold);
                    if (!busy && enabled && Reference::kModifyStarts[ref.state] != TRADE_TRANSACT_NONE) {
                        ref.Start(Reference::kModifyStarts[ref.state], tookRequest());
                        RefProcessQueue(ref, client, sentSeen);
                    }
                    break;
                }
                case CLOSE:
                    model.Close();
                    if (!busy) {
                        ref.Start(TRADE_TRANSACT_CANCEL, tookRequest());
                        RefProcessQueue(ref, client, sentSeen);
                    }
                    break;
                case ACCEPT: {
                    const bool enabled = model.Controls().accept;
                    model.Accept();
                    if (!busy && enabled) {
                        ref.Start(TRADE_TRANSACT_ACCEPT, tookRequest());
                        RefProcessQueue(ref, client, sentSeen);
                    }
                    break;
                }
                case ADD:
                    if (ref.state == TRADE_STATE_NONE)
                        break;  // no cart yet
                    model.ItemAdded(nextItem++, 1);
                    // When busy the model only takes the item back. A request sent by mistake
                    // would show in the count after the switch.
                    if (!busy)
                        ref.Start(TRADE_TRANSACT_ADD_ITEM, tookRequest());
                    break;
                case REMOVE: {
                    if (ref.state == TRADE_STATE_NONE)
                        break;
                    // An offered item, or one the client never held.
                    const uint32_t item = client.offeredItems.empty() || rng() % 4 == 0
                                              ? 1000 + rng() % 10
                                              : client.offeredItems[rng() % client.offeredItems.size()];
                    // Added items are numbered from 1 and a sequence has at most 60 steps, so ids
                    // from 1000 to 1009 are never among the offered ones.
                    model.ItemRemoved(item);
                    if (ref.state != TRADE_STATE_LOCKED) {
                        ref.queue.push_back(item);
                        RefProcessQueue(ref, client, sentSeen);
                    }
                    break;
                }
                case GOLD: {
                    if (ref.state == TRADE_STATE_NONE)
                        break;
                    const uint32_t gold = rng() % 4 * 50;
                    model.GoldChanged(gold);
                    if (ref.state != TRADE_STATE_LOCKED && ref.state != TRADE_STATE_OFFER && ref.queue.empty() &&
                        gold < client.offeredGold) {
                        // With 100 offered, a drawn 50 queues the 0, while 100 or 150 does not.
                        ref.queue.push_back(0);
                        RefProcessQueue(ref, client, sentSeen);
                    }
                    break;
                }
                case ANSWER_YES:
                case ANSWER_NO: {
                    // Answers are given only to a pending request here; the stray one has its own
                    // test above.
                    if (client.pending == TRADE_TRANSACT_NONE)
                        break;
                    const bool success = e == ANSWER_YES;
                    client.Answer(success);
                    const bool close = model.RequestEnded(success);
                    ref.End(success, false);
                    ASSERT_EQ(close, ref.state == TRADE_STATE_CLOSING);
                    // After a successful cancel the model returns before it looks at the queue, so
                    // the reference does the same.
                    if (!close)
                        RefProcessQueue(ref, client, sentSeen);
                    break;
                }
                case PARTNER_READY:
                    model.PartnerReady();
                    ref.partner |= TRADE_PARTNER_COMPLETE;
                    break;
                case PARTNER_CHANGING:
                    model.PartnerChanging();
                    ref.partner = (ref.partner & ~TRADE_PARTNER_COMPLETE) | TRADE_PARTNER_CHANGED;
                    // The only place where the partner moves the player's state.
                    if (ref.state == TRADE_STATE_ACCEPTED)
                        ref.state = TRADE_STATE_SUBMITTED;
                    break;
                case LOCK:
                    if (ref.state == TRADE_STATE_NONE)
                        break;  // the server locks only offers
                    model.Locked();
                    ref.state = TRADE_STATE_LOCKED;
                    // With a request in flight the model keeps the queue until the answer, so the
                    // reference may not clear it yet either.
                    if (ref.Idle())
                        ref.queue.clear();
                    break;
                // Only the client forgets the item. The model is not told, which lets later
                // removals of it run into a refusal.
                case ITEM_LEAVES:
                    if (!client.offeredItems.empty())
                        client.Forget(client.offeredItems[rng() % client.offeredItems.size()]);
                    break;
                case EVENTS: break;
            }
            // Catches requests that the reference did not expect, also for events that should send
            // nothing, such as the partner's messages.
            ASSERT_EQ(client.sent.size(), sentSeen) << "an unexpected request at sequence " << seq << " step " << step;
            ExpectAgrees(model, ref, client, seq, step);
        }
    }
}

}  // namespace
