// The trade window over the trade client: the prompt, View and Decline, the
// player's cart and gold becoming requests, the partner's offer, the
// accept warning, and the ends of the window.
#include "Game/Ui/Game/Trade/GmTrade.h"

#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <map>
#include <optional>
#include <vector>

#include "Engine/Controls/CtlTestUtil.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameRect.h"
#include "Game/Item/ItemCli.h"
#include "Game/Item/ItemProto.h"
#include "Game/Trade/TradeCli.h"
#include "Game/Ui/Game/GmGold.h"
#include "Game/Ui/Controls/UiCtlDlg.h"
#include "Game/Ui/Game/Trade/GmTradeCart.h"
#include "Tools/TestRealm/TestGameItem.h"

namespace {

using Words = std::vector<uint32_t>;

// Requests in the order Tap saw them, one entry per message with the message number as word 0.
// Open and TakeSent empty it, so an expectation covers only what was sent since then.
std::vector<Words> s_sent;
std::vector<uint32_t> s_chat, s_sounds;
std::map<uint32_t, uint32_t> s_flags;  // item -> item record flags
// Doubles as the test inventory: kCartItems treats an item as present exactly when it has an entry
// here. Drop adds the entry, and a test erases it to make the item leave.
std::map<uint32_t, uint32_t> s_stacks;  // item -> stack size
// With a mode, the realm's scripted trade partner answers every request,
// its answers waiting until the test hands them to the trade client.
std::optional<TestTradeMode> s_partner;
// Filled by Tap and drained by Pump. Queueing keeps an answer from reaching the trade client while
// the client is still inside the send that caused it.
std::deque<std::vector<uint8_t>> s_answers;

// Runs inside every send. The bytes are copied because the message belongs to the sender; 12 bytes
// become three words, such as {0x2, 31, 1}.
void Tap(const void* msg, unsigned bytes) {
    Words words(bytes / 4);
    memcpy(words.data(), msg, words.size() * 4);
    s_sent.push_back(words);
    if (s_partner) {
        const auto* p = static_cast<const uint8_t*>(msg);
        // One request can yield several answers or none. They join the back of the queue, so
        // answers to earlier requests are still delivered first.
        for (std::vector<uint8_t>& answer : TestGameTradeAnswer(*s_partner, std::vector<uint8_t>(p, p + bytes)))
            s_answers.push_back(std::move(answer));
    }
}

TextCodedString Literal(const char16_t* text) {
    return TextEncode(8, {TextParam::Str(TEXT_PARAM_LITERAL1, text)});
}

// Only player 7 has a name; any other number gives null, which the missing-name test relies on.
// Chat keeps the channel and drops the text, so tests can count chat lines but not read them.
const GmTradeWorld kWorld = {
    [](uint32_t player) -> const char16_t* { return player == 7 ? u"Mirabel Fenwick" : nullptr; },
    [](uint32_t item) { return s_flags.count(item) ? s_flags[item] : 0u; },
    [](uint32_t) { return false; },
    [](uint32_t, uint32_t, uint32_t) { return Literal(u"an item"); },
    [](uint32_t) { return Literal(u"gold"); },
    [](uint32_t channel, TextCodedString) { s_chat.push_back(channel); },
    [](uint32_t file) { s_sounds.push_back(file); },
};

// The first two callbacks read s_stacks afresh on each call, so a change to the map is visible to
// the cart at its next lookup.
const GmTradeCartItems kCartItems = {
    [](uint32_t item) { return s_stacks.count(item) != 0; },
    [](uint32_t item) { return s_stacks.count(item) ? s_stacks[item] : 0u; },
    [](uint32_t code, uint32_t item) {
        return GmTradeCartDragged{code, item, true, 0, TRADE_CART_NO_BAG_NUMBER};
    },
    [](uint32_t, uint32_t) { return Literal(u"an item"); },
};

const GmGoldSource kGold = {[] { return 100000u; }, [] { return 0u; }};

class GmTradeWindowTest : public CtlTest {
protected:
    // The lists and maps are file-wide and outlive a test, so each one is cleared here. The world,
    // cart items and gold source must be set before a test makes its window, which draws on them.
    void SetUp() override {
        CtlTest::SetUp();
        GmGoldSetSource(&kGold);
        s_sent.clear();
        s_chat.clear();
        s_sounds.clear();
        s_flags.clear();
        s_stacks.clear();
        s_partner.reset();
        s_answers.clear();
        ItemProtoSetSendTap(Tap);
        TradeCliReset();
        GmTradeSetWorld(&kWorld);
        GmTradeCartSetItems(&kCartItems);
        m_parent = MakeParent({0, 0}, {800, 800});
    }
    void TearDown() override {
        // The frames go first, while the tables they may call into are still installed; clearing
        // the world or the cart items earlier could leave a live window without them.
        FrameDestroy(m_parent);
        TradeCliReset();
        TradeCliSetPartnerName(nullptr);
        GmTradeCartSetItems(nullptr);
        GmTradeSetWorld(nullptr);
        GmGoldSetSource(nullptr);
        ItemProtoSetSendTap(nullptr);
        CtlTest::TearDown();
    }
    // Hands one message to the trade client as if it had arrived from the server. The assertion
    // returns from this helper only, so after a failure the calling test goes on running.
    static void Server(std::initializer_list<uint32_t> words) {
        const Words msg(words);
        ASSERT_TRUE(TradeCliDispatch(msg.data()));
    }
    // A trade opened by the partner (asked) or by the player, and its window.
    FrameId Open(bool asked) {
        // 0x0 starts a trade the partner asked for, 0x5 one that is already open. The client
        // answers 0x0 with a request of its own, which is why s_sent is cleared before the window
        // is made.
        Server({asked ? 0x0u : 0x5u, 42});
        s_sent.clear();
        // A member rather than a local, because its address goes to the window procedure and so
        // stays good after Open returns.
        m_create = {asked ? 1u : 0u, 7};
        m_window = Make(m_parent, GmTradeProc, 0, 5, {0, 0}, {500, 600}, reinterpret_cast<uintptr_t>(&m_create));
        return m_window;
    }
    // Gives 0 when the window has no such child; the tests use that to check that a part is
    // absent.
    FrameId Child(uint32_t code) const { return FrameGetChild(m_window, code); }
    void Click(uint32_t code) { FrameNotify(Child(code), FRAME_NOTIFY_EX, 0, nullptr); }
    // Acts out a drag onto the player's cart: first over the slot, then the drop. It aims at the
    // first slot even when that is filled, and a second item is still added. The item gets its
    // stack of 1 beforehand, since the cart looks items up through kCartItems.
    void Drop(uint32_t item) {
        s_stacks[item] = 1;
        int32_t effect = 0;
        FrameDragRec over = {0, 0, TRADE_CART_DRAG_ITEM, &item, 0, &effect, 0, 0};
        const FrameId slot = FrameGetChild(Child(TRADE_CODE_CART_PLAYER), TRADE_CART_CODE_SLOT_FIRST);
        FrameSendSys(slot, FRAME_MSG_DRAG_OVER, &over, nullptr);
        FrameDragRec drop = {0, 0, TRADE_CART_DRAG_ITEM, &item, 0, nullptr, 0, 0};
        FrameSendSys(slot, FRAME_MSG_DROP, &drop, nullptr);
    }
    // Reads slots 0 to Filled() - 1, which counts on the cart keeping its items together at the
    // front.
    std::vector<uint32_t> PlayerCart() const {
        std::vector<uint32_t> items;
        const GmTradeCartModel& cart = GmTradeCartGetModel(Child(TRADE_CODE_CART_PLAYER));
        for (uint32_t slot = 0; slot < cart.Filled(); ++slot)
            items.push_back(cart.Slot(slot).item);
        return items;
    }
    std::vector<Words> TakeSent() {
        std::vector<Words> sent;
        // The swap leaves s_sent empty, so the next call returns only later requests.
        sent.swap(s_sent);
        return sent;
    }
    void Submit(uint32_t gold = 0) {
        // The amount travels as the pointer value itself, not as an address, so 0 arrives as a
        // null pointer.
        FrameSend(Child(TRADE_CODE_GOLD_PLAYER), 87, reinterpret_cast<void*>(uintptr_t(gold)), nullptr);
        Click(TRADE_CODE_MODIFY);
        // Acknowledges the submission. Without it the request would still be in flight and the
        // window would hold back what the test does next.
        Server({0x1, 0});
    }

    FrameId m_parent = 0, m_window = 0;
    GmTradeCreate m_create = {};
};

TEST_F(GmTradeWindowTest, InADialogThePromptAndTheTradeStandClearOfTheFrameAndTitle) {
    Open(true);
    // As the game view opens it: in a dialog frame with a title.
    FrameSubclass(m_window, UiCtlDlgProc, UI_CTL_DLG_TITLE | UI_CTL_DLG_CLOSE | UI_CTL_DLG_PIN);
    // The dialog frame was added after the window was laid out, so the children have to be placed
    // again before their rectangles mean anything.
    FrameInvalidateLayout(m_window);
    Pass();
    // Looks the child up on each call, so it also works after View has replaced the prompt's
    // children. Touching the edge of the client area counts as inside.
    auto inside = [&](uint32_t code) {
        const MathRect client = FrameGetClientRect(m_window), r = FrameGetOuterRect(Child(code));
        return r.x0 >= client.x0 && r.x1 <= client.x1 && r.y0 >= client.y0 && r.y1 <= client.y1;
    };
    for (uint32_t code : {TRADE_CODE_PROMPT, TRADE_CODE_VIEW, TRADE_CODE_DECLINE})
        EXPECT_TRUE(inside(code)) << code;
    Click(TRADE_CODE_VIEW);
    Pass();
    for (uint32_t code : {TRADE_CODE_PARTNER_MODIFYING, TRADE_CODE_CART_PLAYER, TRADE_CODE_GOLD_PLAYER, TRADE_CODE_MODIFY,
                          TRADE_CODE_CANCEL, TRADE_CODE_ACCEPT})
        EXPECT_TRUE(inside(code)) << code;
}

TEST_F(GmTradeWindowTest, APartnersRequestShowsOnlyThePromptAndDeclineWaitsForTheAcknowledgement) {
    Open(true);
    EXPECT_TRUE(Child(TRADE_CODE_PROMPT) && Child(TRADE_CODE_VIEW) && Child(TRADE_CODE_DECLINE));
    EXPECT_FALSE(Child(TRADE_CODE_MODIFY) || Child(TRADE_CODE_CART_PLAYER));
    EXPECT_EQ(FrameSend(m_window, TRADE_WINDOW_MSG_PASSED_PROMPT, nullptr, nullptr), 0);
    Click(TRADE_CODE_DECLINE);
    EXPECT_EQ(TakeSent(), (std::vector<Words>{{0x1}}));
    // Declining only sends the request and disables View; it is the acknowledgement that takes the
    // window away.
    EXPECT_TRUE(FrameIsValid(m_window));
    EXPECT_FALSE(FrameIsEnabled(Child(TRADE_CODE_VIEW)));
    Server({0x1, 0});
    EXPECT_FALSE(FrameIsValid(m_window));
    EXPECT_EQ(s_sounds, (std::vector<uint32_t>{TRADE_SOUND_CLOSED}));
    EXPECT_EQ(s_chat.size(), 1u);
    // The prompt was never left: the view hears no end.
    for (const CtlNotice& n : m_notices)
        EXPECT_NE(n.notifyId, 7u) << n.code << " " << n.child << " window " << m_window;
}

TEST_F(GmTradeWindowTest, ViewShowsTheTradeWithoutAMessage) {
    Open(true);
    TakeNotices();
    FrameSend(m_window, TRADE_WINDOW_MSG_PRESS_VIEW, nullptr, nullptr);
    // View is a local step: the server is not told that the prompt was passed.
    EXPECT_TRUE(TakeSent().empty());
    EXPECT_FALSE(Child(TRADE_CODE_PROMPT));
    EXPECT_TRUE(Child(TRADE_CODE_MODIFY) && Child(TRADE_CODE_CART_PLAYER) && Child(TRADE_CODE_GOLD_PLAYER));
    EXPECT_EQ(FrameSend(m_window, TRADE_WINDOW_MSG_PASSED_PROMPT, nullptr, nullptr), 1);
    EXPECT_EQ(FrameSend(m_window, TRADE_WINDOW_MSG_GET_PARTNER, nullptr, nullptr), 7);
    EXPECT_TRUE(TradeCliIsPartnerName(u"Mirabel Fenwick"));
    const std::vector<std::string> notices = TakeNotices();
    // Stops the test here if there are no notices, because back() on an empty vector is undefined.
    ASSERT_FALSE(notices.empty());
    // A notice's text starts with its code and a colon, so two characters are enough: "8:" matches
    // code 8 but not 18.
    EXPECT_EQ(notices.back().substr(0, 2), "8:");
}

TEST_F(GmTradeWindowTest, ItemsAndGoldBecomeRequestsOneAtATime) {
    Open(false);
    Drop(31);
    EXPECT_EQ(TakeSent(), (std::vector<Words>{{0x2, 31, 1}}));
    Drop(32);  // while the addition is in flight: taken back
    EXPECT_TRUE(TakeSent().empty());
    EXPECT_EQ(PlayerCart(), (std::vector<uint32_t>{31}));
    Server({0x1, 0});
    Drop(32);
    Server({0x1, 0});
    Submit(500);
    EXPECT_EQ(TakeSent(), (std::vector<Words>{{0x2, 32, 1}, {0x3, 500}}));

    // Two items leave the inventory while the offer is submitted: the
    // withdrawal, then one removal after another.
    for (uint32_t item : {31u, 32u}) {
        // The item leaves the inventory before the broadcast, so a lookup made while handling the
        // message no longer finds it.
        s_stacks.erase(item);
        uint32_t taken[4] = {1, item, 0, 0};
        FrameBroadcast(ITEM_MSG_ITEM_TAKEN, taken, nullptr);
    }
    EXPECT_TRUE(PlayerCart().empty());
    // Both items have left the cart, yet just the withdrawal is sent. Each acknowledgement then
    // releases one request: first the removal of 31, then that of 32.
    EXPECT_EQ(TakeSent(), (std::vector<Words>{{0x6}}));
    Server({0x1, 0});
    EXPECT_EQ(TakeSent(), (std::vector<Words>{{0x5, 31, 1}}));
    Server({0x1, 0});
    EXPECT_EQ(TakeSent(), (std::vector<Words>{{0x5, 32, 1}}));
    Server({0x1, 0});
    EXPECT_TRUE(TakeSent().empty());
    EXPECT_TRUE(FrameIsEnabled(Child(TRADE_CODE_MODIFY)));
}

TEST_F(GmTradeWindowTest, AcceptWaitsForThePartnersOfferAndWarnsOfNotes) {
    Open(false);
    Submit();
    TakeSent();
    // The player's own submission is not enough; the button is checked again once the partner's
    // items and gold have come in.
    EXPECT_FALSE(FrameIsEnabled(Child(TRADE_CODE_ACCEPT)));
    Server({0x4, 61, 1});
    Server({0x4, 62, 2});
    s_flags[62] = ITEM_FLAG_NOTE;
    Server({0x3, 2500});
    EXPECT_TRUE(FrameIsEnabled(Child(TRADE_CODE_ACCEPT)));
    EXPECT_TRUE(FrameIsShown(Child(TRADE_CODE_CART_PARTNER)));
    EXPECT_EQ(GmTradeCartGetModel(Child(TRADE_CODE_CART_PARTNER)).Filled(), 2u);
    Click(TRADE_CODE_ACCEPT);
    // Item 62 carries the note flag, so the click opens the warning and sends nothing. The accept,
    // 0x7, leaves once the warning is answered.
    EXPECT_TRUE(TakeSent().empty());
    const FrameId warning = Child(TRADE_CODE_WARNING);
    ASSERT_NE(warning, 0u);
    FrameNotify(warning, 12, 0, nullptr);
    FrameNotify(warning, 12, 0, nullptr);  // one accept however often
    EXPECT_EQ(TakeSent(), (std::vector<Words>{{0x7}}));
}

TEST_F(GmTradeWindowTest, AnOfferWithoutItemsIsAcceptedAtOnceAndACompletedTradeNamesWhatCame) {
    Open(false);
    Submit();
    Server({0x3, 2500});
    TakeSent();
    TakeNotices();
    Click(TRADE_CODE_ACCEPT);
    // The partner offers gold but no items, so there is nothing to warn about and 0x7 goes out on
    // the click.
    EXPECT_EQ(TakeSent(), (std::vector<Words>{{0x7}}));
    Server({0x1, 0});
    Server({0x1, 3});  // locked
    EXPECT_FALSE(FrameIsEnabled(Child(TRADE_CODE_MODIFY)));
    Server({0x9});
    EXPECT_FALSE(FrameIsValid(m_window));
    EXPECT_EQ(s_chat.size(), 1u);  // the player gave nothing: only what came
    EXPECT_EQ(s_sounds, (std::vector<uint32_t>{TRADE_SOUND_COMPLETED}));
    const std::vector<std::string> notices = TakeNotices();
    ASSERT_FALSE(notices.empty());
    EXPECT_EQ(notices.back().substr(0, 2), "7:");
}

TEST_F(GmTradeWindowTest, AMissingPartnerNameShowsEmptyAndAClosedTradeEndsTheWindow) {
    Server({0x5, 42});
    // Player 99 is unknown to kWorld, so the name lookup gives null; the window must still open
    // and get through a layout pass.
    GmTradeCreate create = {0, 99};
    m_window = Make(m_parent, GmTradeProc, 0, 5, {0, 0}, {500, 600}, reinterpret_cast<uintptr_t>(&create));
    EXPECT_TRUE(FrameIsValid(m_window));
    Pass();
    // Closing asks for a cancel; the window stays until the server answers.
    EXPECT_EQ(FrameClose(m_window), 0u);
    EXPECT_EQ(TakeSent(), (std::vector<Words>{{0x1}}));
    // Here the second word is 2 instead of the 0 of a plain acknowledgement, and the window ends
    // all the same.
    Server({0x1, 2});
    EXPECT_FALSE(FrameIsValid(m_window));
    EXPECT_EQ(s_sounds, (std::vector<uint32_t>{TRADE_SOUND_CLOSED}));
}

// A trade the realm's scripted partner opens, with an item and gold on
// offer, against each of its modes: the partner's messages and its answer
// to every request the window sends go through the trade client as the
// realm's game server sends them.
struct PartnerCase {
    const char* what;
    TestTradeMode mode;
    std::vector<Words> sent;  // the window's requests, word for word
    // Compared only when the window survives; for a trade that ended, the test returns before
    // reading the cart.
    std::vector<uint32_t> cart;  // the player's cart at the end
    bool ended;                  // the trade ended and took the window
};

// In the refused case the list stops before 0x7, because Accept is not clicked unless it is
// enabled. In the withdrawn case 0x7 is sent, but the trade stays open with item 31 still in the
// cart.
const PartnerCase kPartnerCases[] = {
    {"completed", TEST_TRADE_COMPLETE, {{0x2, 31, 1}, {0x3, 200}, {0x7}}, {}, true},
    {"every request refused", TEST_TRADE_REFUSE, {{0x2, 31, 1}, {0x3, 200}}, {}, false},
    {"the offer withdrawn at the accept", TEST_TRADE_WITHDRAW, {{0x2, 31, 1}, {0x3, 200}, {0x7}}, {31}, false},
};

class GmTradePartnerTest : public GmTradeWindowTest, public ::testing::WithParamInterface<PartnerCase> {
protected:
    // The partner's waiting messages, and what they make the window send.
    void Pump() {
        // The queue is tested again on each turn because a dispatch or a pass can send a new
        // request, whose answers Tap appends while the loop runs.
        while (!s_answers.empty()) {
            const std::vector<uint8_t> bytes = std::move(s_answers.front());
            s_answers.pop_front();
            // Copying into words gives the trade client properly aligned 32-bit values instead of
            // a cast byte buffer.
            Words words(bytes.size() / 4);
            memcpy(words.data(), bytes.data(), words.size() * 4);
            TradeCliDispatch(words.data());
            Pass();
        }
    }
};

TEST_P(GmTradePartnerTest, ATradeThePartnerOpensRunsThroughTheWindow) {
    const PartnerCase& c = GetParam();
    s_partner = c.mode;
    const std::vector<std::vector<uint8_t>> opening = TestGameTradeOpen(42, 61, 2, 50);
    // Only the first opening message is delivered before the window exists. The rest follow once
    // the prompt is up, so the offer reaches a live window. Replacing the queue loses nothing, as
    // Pump has just emptied it.
    s_answers.assign(opening.begin(), opening.begin() + 1);
    Pump();
    m_create = {1, 7};
    m_window = Make(m_parent, GmTradeProc, 0, 5, {0, 0}, {500, 600}, reinterpret_cast<uintptr_t>(&m_create));
    ASSERT_TRUE(Child(TRADE_CODE_PROMPT)) << c.what;
    s_answers.assign(opening.begin() + 1, opening.end());
    Pump();
    // The trade client answers the request with its own 0x0, which the
    // partner leaves unanswered.
    EXPECT_EQ(s_sent, (std::vector<Words>{{0x0, 42}})) << c.what;
    // Drops the client's reply to the opening, so that c.sent lists just what the window's own
    // controls cause.
    s_sent.clear();
    FrameSend(m_window, TRADE_WINDOW_MSG_PRESS_VIEW, nullptr, nullptr);
    EXPECT_TRUE(s_sent.empty()) << c.what;
    EXPECT_EQ(GmTradeCartGetModel(Child(TRADE_CODE_CART_PARTNER)).Filled(), 1u) << c.what;

    Drop(31);
    Pump();
    FrameSend(Child(TRADE_CODE_GOLD_PLAYER), 87, reinterpret_cast<void*>(uintptr_t(200)), nullptr);
    Click(TRADE_CODE_MODIFY);
    Pump();
    // A refused offer leaves the button disabled, and a click sent by notification might not
    // respect that, so the state is checked first.
    if (FrameIsEnabled(Child(TRADE_CODE_ACCEPT)))
        Click(TRADE_CODE_ACCEPT);
    Pump();
    EXPECT_EQ(s_sent, c.sent) << c.what;
    EXPECT_EQ(FrameIsValid(m_window), !c.ended) << c.what;
    // The window and its cart are gone after a completed trade, so this branch returns before the
    // checks that read them.
    if (c.ended) {
        EXPECT_EQ(s_sounds, (std::vector<uint32_t>{TRADE_SOUND_COMPLETED})) << c.what;
        EXPECT_EQ(s_chat.size(), 3u) << c.what;  // the partner's accept, what came and what went
        return;
    }
    EXPECT_EQ(PlayerCart(), c.cart) << c.what;
    EXPECT_TRUE(FrameIsEnabled(Child(TRADE_CODE_MODIFY))) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Modes, GmTradePartnerTest, ::testing::ValuesIn(kPartnerCases),
                         [](const ::testing::TestParamInfo<PartnerCase>& p) {
                             // GoogleTest names may hold only letters, digits and underscores and
                             // must be unique, so the spaced text in what cannot serve. Any
                             // further mode would fall through to "Withdraw" and clash, so it
                             // needs a branch of its own.
                             return std::string(p.param.mode == TEST_TRADE_COMPLETE  ? "Complete"
                                                : p.param.mode == TEST_TRADE_REFUSE ? "Refuse"
                                                                                    : "Withdraw");
                         });

}  // namespace
