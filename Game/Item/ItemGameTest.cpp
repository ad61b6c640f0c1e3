// The item and trade clients against the test realm: the game server sends
// an inventory, items of every description row, moves, swaps, weapon sets,
// market entries and a reservation at world start, and the client keeps the
// expected state; a scripted partner trades, refuses or withdraws; broken
// item messages are dropped with a log line while the connection goes on.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <functional>

#include "Engine/Frame/FrameTestUtil.h"
#include "Game/Char/CharTestUtil.h"
#include "Game/Item/ItemBag.h"
#include "Game/Item/ItemCli.h"
#include "Game/Net/Cli/GcApi.h"
#include "Game/Net/Cli/GcGameCmd.h"
#include "Game/Net/Cli/GcNetTestUtil.h"
#include "Game/Trade/TradeCli.h"
#include "Tools/TestRealm/TestGameItem.h"
#include "Tools/TestRealm/TestGameSrv.h"

namespace {

// Holds plain copies of what the getters returned at one moment. The game is left before the
// checks run, so the test compares this copy and does not ask the client again. The defaults are
// what a client without an inventory yields.
struct InventoryState {
    bool has = false;
    uint32_t gold = 0, storageGold = 0, pages = 0, set = 0;
    uint32_t mainHand = 0, offHand = 0, mainActive = 0;
    uint32_t swordMask = 0, staffMask = 0, staffBag = 0, staffSlot = 0;
    uint32_t potionBag = 0, gemBag = 0, potionQuantity = 0;
    bool potionAssigned = false;
    uint32_t pouchBagItem = 0;
    unsigned marketEntries = 0;
    unsigned describedItems = 0;
};

// Gathers the whole state in one call, so that all the values belong to the same point of the
// message stream. Without an inventory it returns the defaults, which the test catches first
// through `has`.
InventoryState ReadInventory(const TestItemSceneFacts& f) {
    InventoryState s;
    s.has = ItemCliHasInventory();
    if (!s.has)
        return s;
    s.gold = ItemCliGetGold();
    s.storageGold = ItemCliGetStorageGold();
    s.pages = ItemCliGetStoragePageCount();
    s.set = ItemCliGetWeaponSet();
    // Equipment slot 0 is the main hand and slot 1 the off-hand. The active set is taken from the
    // main-hand call alone, so the off-hand call passes no place for it.
    s.mainHand = ItemCliGetEquipped(f.inventory, 0, &s.mainActive);
    s.offHand = ItemCliGetEquipped(f.inventory, 1, nullptr);
    s.swordMask = ItemCliGetWeaponSetMask(f.sword);
    s.staffMask = ItemCliGetWeaponSetMask(f.staff);
    s.staffBag = ItemCliGetBag(f.staff);
    s.staffSlot = ItemCliGetSlot(f.staff);
    s.potionBag = ItemCliGetBag(f.potion);
    s.gemBag = ItemCliGetBag(f.gem);
    s.potionQuantity = ItemCliGetQuantity(f.potion);
    s.potionAssigned = ItemCliIsAssigned(f.potion);
    s.pouchBagItem = ItemCliGetBagItemId(1);
    std::vector<ItemMarketEntry> entries;
    // A failed lookup leaves the count at 0, which then misses the expected 2 entries.
    if (ItemCliGetMarket(f.marketList, &entries, nullptr))
        s.marketEntries = unsigned(entries.size());
    // An item counts only when it validates, has its high detail and yields a description. The sum
    // therefore equals the size of codeItems only if each id passes all three tests; it does not
    // tell which one failed.
    for (uint32_t id : f.codeItems)
        if (ItemCliValidate(id) && ItemCliIsDetailHigh(id) && ItemCliGetDescription(id, ITEM_NAME_ALL, 0))
            ++s.describedItems;
    return s;
}

// Runs the trade steps on the trade broadcasts of the game thread.
struct TradeScript {
    // Broadcasts in the order they came in, repeats included, so that back() is the latest one.
    std::vector<uint32_t> heard;
    // Must be set before world.Run: the frame handler calls it without a test, and calling an
    // empty std::function throws.
    std::function<void(uint32_t msg)> step;
    FrameId listener = 0;
};

// The broadcasts and events drive the run, not a clock. The scene's end value triggers the
// snapshot and opens the trade, TRADE_MSG_COMPLETED makes the client leave the game, and the close
// event takes the last readings and ends the run.
TEST(ItemGame, TheWorldStartLeavesTheExpectedInventoryAndATradeCompletes) {
    CharTestWorld world;
    ASSERT_TRUE(world.Start());
    TestItemSceneFacts facts;
    std::vector<std::vector<uint8_t>> script = TestGameDefaultWorldStart(u"Aria Swift");
    const std::vector<std::vector<uint8_t>> scene = TestGameItemScene(&facts);
    // The item scene goes behind the default start, so its messages meet a world that is already
    // set up. Building it has also filled in `facts`, which the callbacks below read by reference.
    script.insert(script.end(), scene.begin(), scene.end());
    TestGameServerSetWorldStart(world.realm.Game(), script);
    // The realm's responders read id 0 as the start of the world; the
    // client's own message 0 (its answer to the trade request) must not
    // start it again.
    std::atomic<unsigned> worldStarts{0};
    TestGameServerSetResponder(world.realm.Game(),
                               [&](uint32_t id, const std::vector<uint8_t>&, const std::vector<uint8_t>&) {
                                   if (id == 0)
                                       ++worldStarts;
                                   return std::vector<std::vector<uint8_t>>{};
                               });
    GcTestLogCapture log;
    InventoryState state;
    TradeScript trade;
    bool read = false;
    // 99 and, below, true are values the checks reject, so a run that never took the closing
    // readings cannot pass by its defaults.
    uint32_t partnerGold = 0, partnerItems = 0, flagsAtEnd = 99;
    bool potionAssignedAtEnd = true;
    unsigned successes = 0;
    // Each broadcast allows the next client action: opened adds the gem, the first success submits
    // 100 gold, the second accepts. The third success matches no branch and is only counted.
    trade.step = [&](uint32_t msg) {
        trade.heard.push_back(msg);
        switch (msg) {
            case TRADE_MSG_OPENED: TradeCliAddItem(facts.gem, 1); break;
            case TRADE_MSG_SUCCEEDED:
                ++successes;
                if (successes == 1)
                    TradeCliSubmitOffer(100);
                else if (successes == 2)
                    TradeCliAccept();
                break;
            case TRADE_MSG_COMPLETED: NetGameClientGameLeave(); break;
            // The partner's gold and item count are copied while the trade is on. The item pointer
            // is not kept beyond this case.
            case TRADE_MSG_PARTNER_GOLD: {
                const TradeItem* items;
                TradeCliGetPartnerOffer(&partnerGold, &partnerItems, &items);
                break;
            }
            default: break;
        }
    };
    // The first function sets up the listener, the second sees each event and ends the run by
    // returning true.
    ASSERT_TRUE(world.Run(
        [&] {
            trade.listener = FrameCreate(0, 0, 7, FrameTestProc(6), 0, nullptr);
            // Both ends of the range are included. This relies on the trade broadcasts being
            // numbered from TRADE_MSG_ENDED to TRADE_MSG_SUCCEEDED; one outside that range would
            // not reach the step function.
            for (uint32_t msg = TRADE_MSG_ENDED; msg <= TRADE_MSG_SUCCEEDED; ++msg)
                FrameRegisterMsg(trade.listener, msg);
            // The 6 must match the FrameTestProc(6) of the frame above, since that number links
            // the frame to this handler.
            FrameTestHandlerOf(6) = [&](const FrameMsgHdr& hdr, void*, void*) -> int32_t {
                trade.step(hdr.msgId);
                return 0;
            };
        },
        [&](const GcTestEvent& event) {
            uint32_t current, average;
            GcGameCmdGetValue(&current, &average);
            // Game values other than the scene's end value are passed over, as the scene is not
            // complete until then. `read` keeps a repeated report from taking a second snapshot
            // and opening a second trade.
            if (event.code == NET_EVENT_GAME_VALUE && current == facts.endValue && !read) {
                read = true;
                // The snapshot comes before the two sends below: it expects the potion to be
                // reserved still, and the renewal is about to let that reservation run out.
                state = ReadInventory(facts);
                // The potion's reservation, renewed for a millisecond, ends
                // on the event system's timer while the trade goes on.
                const TestGameMsg renew = std::move(TestGameMsg(0x134).U(facts.potion).U(77).F(0.001f));
                TestGameServerSendAll(world.realm.Game(), renew.Bytes().data(), unsigned(renew.Bytes().size()));
                // The 50 comes back as the partner's gold, which the checks compare after the run.
                for (const std::vector<uint8_t>& msg : TestGameTradeOpen(555, 9000, 2, 50))
                    TestGameServerSendAll(world.realm.Game(), msg.data(), unsigned(msg.size()));
            }
            if (event.code == NET_EVENT_GAME_CLOSED) {
                // The completion broadcast comes before the trade closes.
                flagsAtEnd = TradeCliGetFlags();
                potionAssignedAtEnd = ItemCliIsAssigned(facts.potion);
                // The handler's lambda refers to locals of this test, so it is removed before they
                // go out of scope.
                FrameTestHandlerOf(6) = nullptr;
                return true;
            }
            return false;
        }));
    // Without the snapshot the comparisons below would only look at defaults, so the test stops
    // here.
    ASSERT_TRUE(read);
    EXPECT_TRUE(state.has);
    EXPECT_EQ(state.gold, facts.gold);
    EXPECT_EQ(state.storageGold, facts.storageGold);
    EXPECT_EQ(state.pages, 1u);
    EXPECT_EQ(state.set, 1u);
    EXPECT_EQ(state.mainHand, facts.sword);
    EXPECT_EQ(state.offHand, facts.shield);
    EXPECT_EQ(state.mainActive, 1u);
    // Bit n of the mask stands for weapon set n: (1 << 0) | (1 << 1) = 0x3. Membership in set 2
    // would show as 0x4.
    EXPECT_EQ(state.swordMask, 0x3u);  // sets 0 (the equipment's) and 1
    EXPECT_EQ(state.staffMask, 0u);    // it left set 2 for storage
    EXPECT_EQ(state.staffBag, 8u);
    EXPECT_EQ(state.staffSlot, 3u);
    EXPECT_EQ(state.potionBag, 1u);  // swapped with the gem
    EXPECT_EQ(state.gemBag, 0u);
    EXPECT_EQ(state.potionQuantity, 5u);
    EXPECT_TRUE(state.potionAssigned);
    EXPECT_EQ(state.pouchBagItem, facts.pouchItem);
    EXPECT_EQ(state.marketEntries, 2u);
    EXPECT_EQ(state.describedItems, facts.codeItems.size());
    // The trade: opened by the partner, the gem added, offer submitted,
    // accepted by both and completed.
    EXPECT_EQ(partnerGold, 50u);
    EXPECT_EQ(partnerItems, 1u);
    EXPECT_EQ(successes, 3u);
    EXPECT_EQ(flagsAtEnd, 0u);
    EXPECT_FALSE(potionAssignedAtEnd);
    const TestGameStats stats = TestGameServerGetStats(world.realm.Game());
    std::vector<uint32_t> tradeSends;
    // Keeps the ids 0x0 to 0x7 and skips whatever else the client sent during the run.
    for (uint32_t id : stats.received)
        if (id <= 0x7)
            tradeSends.push_back(id);
    // The order counts as well as the content: first the answer to the request, then one message
    // each for adding the gem, submitting the offer and accepting. A repeated or missing send
    // fails the comparison.
    EXPECT_EQ(tradeSends, (std::vector<uint32_t>{0x0, 0x2, 0x3, 0x7}));
    EXPECT_EQ(worldStarts.load(), 1u);
    // The capture began before the run, so a scene message that the client turned down would show
    // here. The narrowing of the line serves the failure text only.
    for (const std::u16string& line : log.Lines())
        EXPECT_EQ(line.find(u"dropped"), std::u16string::npos) << std::string(line.begin(), line.end());
}

// One behaviour of the scripted partner, the broadcast that must be the last one heard, and the
// trade flags expected at that broadcast.
struct PartnerCase {
    TestTradeMode mode;
    uint32_t lastBroadcast;
    uint32_t flagsAfter;
};

class ItemGameTradePartner : public ::testing::TestWithParam<PartnerCase> {};

// The server opens the trade, the client accepts at once, and the partner then acts by its mode.
// The awaited broadcast is what makes the client leave, which in turn ends the run.
TEST_P(ItemGameTradePartner, RefusesOrWithdrawsOnDemand) {
    CharTestWorld world;
    ASSERT_TRUE(world.Start());
    TestGameServerSetTradeMode(world.realm.Game(), GetParam().mode);
    std::vector<std::vector<uint8_t>> script = TestGameDefaultWorldStart(u"Aria Swift");
    TestGameServerSetWorldStart(world.realm.Game(), script);
    TradeScript trade;
    uint32_t flags = 99;
    trade.step = [&](uint32_t msg) {
        trade.heard.push_back(msg);
        if (msg == TRADE_MSG_OPENED) {
            TradeCliAccept();
        } else if (msg == GetParam().lastBroadcast) {
            // Read inside the broadcast and before the leave, so the flags describe the trade as
            // the partner's act left it.
            flags = TradeCliGetFlags();
            NetGameClientGameLeave();
        }
    };
    bool opened = false;
    ASSERT_TRUE(world.Run(
        [&] {
            trade.listener = FrameCreate(0, 0, 7, FrameTestProc(6), 0, nullptr);
            for (uint32_t msg = TRADE_MSG_ENDED; msg <= TRADE_MSG_SUCCEEDED; ++msg)
                FrameRegisterMsg(trade.listener, msg);
            FrameTestHandlerOf(6) = [&](const FrameMsgHdr& hdr, void*, void*) -> int32_t {
                trade.step(hdr.msgId);
                return 0;
            };
        },
        [&](const GcTestEvent& event) {
            // The first game value serves as the sign that the world is up; `opened` keeps later
            // values from opening another trade.
            if (event.code == NET_EVENT_GAME_VALUE && !opened) {
                opened = true;
                // Two 32-bit words, and the send takes its length in bytes, so sizeof gives the
                // required 8.
                const uint32_t open[2] = {0x5, 555};
                TestGameServerSendAll(world.realm.Game(), open, sizeof(open));
            }
            if (event.code == NET_EVENT_GAME_CLOSED) {
                FrameTestHandlerOf(6) = nullptr;
                return true;
            }
            return false;
        }));
    // back() on an empty vector is undefined, so an empty record has to stop the test here.
    ASSERT_FALSE(trade.heard.empty());
    // The script goes on recording after the leave, so this also shows that leaving brings no
    // further trade broadcast.
    EXPECT_EQ(trade.heard.back(), GetParam().lastBroadcast);
    EXPECT_EQ(flags, GetParam().flagsAfter);
}

// Both modes expect TRADE_FLAG_OPEN alone: a refusal or a withdrawal leaves the trade open, and
// the client's earlier accept leaves no other flag behind.
INSTANTIATE_TEST_SUITE_P(
    Modes, ItemGameTradePartner,
    ::testing::Values(PartnerCase{TEST_TRADE_REFUSE, TRADE_MSG_REFUSED, TRADE_FLAG_OPEN},
                      PartnerCase{TEST_TRADE_WITHDRAW, TRADE_MSG_PARTNER_WITHDREW, TRADE_FLAG_OPEN}));

// The broken messages follow a normal start and end with a game value. Seeing that value shows
// that the client kept reading past them.
TEST(ItemGame, BrokenItemMessagesAreDroppedAndTheConnectionStaysUsable) {
    CharTestWorld world;
    ASSERT_TRUE(world.Start());
    std::vector<std::vector<uint8_t>> script = TestGameDefaultWorldStart(u"Aria Swift");
    // 4545 is the value awaited below, so the two numbers must change together.
    const std::vector<std::vector<uint8_t>> bad = TestGameItemBadInput(4545);
    script.insert(script.end(), bad.begin(), bad.end());
    TestGameServerSetWorldStart(world.realm.Game(), script);
    GcTestLogCapture log;
    bool reached = false;
    bool goodItem = false;
    ASSERT_TRUE(world.Run(
                          [] {},
                          [&](const GcTestEvent& event) {
                              uint32_t current, average;
                              GcGameCmdGetValue(&current, &average);
                              if (event.code == NET_EVENT_GAME_VALUE && current == 4545 && !reached) {
                                  reached = true;
                                  // Read before the leave, while the client still has its items.
                                  // The good item sent among the broken ones must have arrived in
                                  // bag 0.
                                  goodItem = ItemCliValidate(TEST_ITEM_BAD_INPUT_GOOD) &&
                                             ItemCliGetBag(TEST_ITEM_BAD_INPUT_GOOD) == 0;
                                  NetGameClientGameLeave();
                              }
                              return event.code == NET_EVENT_GAME_CLOSED;
                          }));
    EXPECT_TRUE(reached);
    EXPECT_TRUE(goodItem);
    // Each text belongs to a different reason for dropping a message. Only its presence somewhere
    // in the log is checked, not the order or the number of lines.
    for (const char16_t* text : {u"FileId=0", u"beyond the item table", u"code list ends", u"no valid coded string",
                                 u"slot that is not free", u"is not known", u"beyond the book table",
                                 u"the partner's offer passes"})
        EXPECT_TRUE(log.Contains(text)) << std::string(text, text + std::char_traits<char16_t>::length(text));
}

}  // namespace
