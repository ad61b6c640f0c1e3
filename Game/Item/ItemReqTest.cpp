// The item requests: each sends its message with the fields the server
// expects, or refuses (sending nothing) when its item, bag or inventory is
// not there or the move would change nothing.
#include "Game/Item/ItemReq.h"

#include <gtest/gtest.h>

#include <functional>

#include "Game/Item/ItemBag.h"
#include "Game/Item/ItemTestUtil.h"

namespace {

using Words = std::vector<uint32_t>;

// Ids of the items SetUp creates. The refusal cases use ids outside this set, such as 999 and 77.
constexpr uint32_t SWORD = 100, BAG = 103, ROCK = 104, DYE = 105;

// Gives each test inventory 1 with four known items. Recv is made public so that the setup
// functions in the case table, which are not members, can feed messages to the client.
class ItemReqTest : public ItemTest {
public:
    using ItemTest::Recv;

protected:
    void SetUp() override {
        ItemTest::SetUp();
        MakeInventory();
        MakeItem(SWORD, 27);
        MakeItem(BAG, 3);
        // The stack of 5 is what the quantity cases measure against: moving 3 is sent, moving 6 is
        // refused.
        MakeItem(ROCK, 9, {}, 0, 0, 5);
        MakeItem(DYE, 10);
        // ROCK is put in bag id 10, slot 1. That bag has number 0, so a move of ROCK to bag 0,
        // slot 1 changes nothing and is refused.
        Recv(TestItemMsgPut(1, ROCK, 10, 1));
        Forget();
    }
};

// One row of the table: an optional setup, the request, and the message expected. Empty words can
// stand for a refusal because even a request without fields sends its id.
struct ReqCase {
    const char* name;
    std::function<void(ItemReqTest&)> setup;
    std::function<bool()> request;
    Words sent;  // empty: refused
};

// Leaves no free slot in the carried bags, so that -1 finds no target. Slot 1 of bag 10 is skipped
// because ROCK is already there.
void FillCarried(ItemReqTest& t) {
    for (uint32_t bag : {10u, 11u})
        for (uint32_t slot = 0; slot < 4; ++slot)
            if (bag != 10 || slot != 1) {
                // Gives a distinct id for each slot: bag 10, slot 0 is 600 and bag 11, slot 3 is
                // 613, clear of the fixture's own ids.
                const uint32_t id = 500 + bag * 10 + slot;
                TestItemFull f;
                f.item = id;
                f.type = 9;
                // The item is described first, since the message after it refers to it by id
                // alone.
                t.Recv(TestItemMsgFull(f));
                t.Recv(TestItemMsgPut(1, id, bag, slot));
            }
}

// The functions are only stored here and run later, inside a test whose fixture is set up.
// Expected words show bag ids where the requests take bag numbers: number 1 appears as 11.
const ReqCase kRequests[] = {
    {"book command", nullptr, [] { return ItemCliBookCommand(SWORD); }, {0x65, SWORD}},
    {"book command of an unknown item", nullptr, [] { return ItemCliBookCommand(999); }, {}},
    {"book page to an item", nullptr, [] { return ItemCliBookPageToItem(SWORD, ROCK, 3); }, {0x66, SWORD, ROCK, 3}},
    {"book page to bag 1", nullptr, [] { return ItemCliBookPageToBag(SWORD, 2, 1, 3); }, {0x67, SWORD, 2, 11, 3}},
    {"book page to no bag", nullptr, [] { return ItemCliBookPageToBag(SWORD, 2, -1, 3); }, {0x67, SWORD, 2, 0, 3}},
    {"book page to a number without a bag", nullptr, [] { return ItemCliBookPageToBag(SWORD, 2, 4, 3); }, {}},
    {"destroy", nullptr, [] { return ItemCliDestroy(ROCK); }, {0x69, ROCK}},
    {"dye with two dyes", nullptr,
     [] {
         // The same dye twice is allowed; the two unused places are expected as zeros.
         const uint32_t dyes[] = {DYE, DYE};
         return ItemCliDye(SWORD, 2, dyes);
     },
     {0x6a, SWORD, 2, DYE, DYE, 0, 0}},
    {"dye with an unknown dye", nullptr,
     [] {
         // The first dye is known and the second is not, which shows that nothing goes out for the
         // part already checked.
         const uint32_t dyes[] = {DYE, 77};
         return ItemCliDye(SWORD, 2, dyes);
     },
     {}},
    {"use a bag: the value travels plus one", nullptr, [] { return ItemCliUseBag(BAG, 4); }, {0x6b, BAG, 5}},
    {"apply to an item", nullptr, [] { return ItemCliApplyToItem(DYE, SWORD); }, {0x6c, DYE, SWORD}},
    {"use with a value", nullptr, [] { return ItemCliUseTome(SWORD, 9); }, {0x6d, SWORD, 9}},
    {"use", nullptr, [] { return ItemCliUse(SWORD); }, {0x70, SWORD}},
    {"move to a bag slot", nullptr, [] { return ItemCliMove(SWORD, 1, 2); }, {0x72, SWORD, 11, 2}},
    {"move to the first free carried bag", nullptr, [] { return ItemCliMove(SWORD, -1, 0); }, {0x72, SWORD, 10, 0}},
    {"move with every carried bag full", FillCarried, [] { return ItemCliMove(SWORD, -1, 0); }, {}},
    {"move to its own bag and slot", nullptr, [] { return ItemCliMove(ROCK, 0, 1); }, {}},
    {"move quantity", nullptr, [] { return ItemCliMoveQuantity(ROCK, 3, 1, 0); }, {0x75, ROCK, 3, 11, 0}},
    {"move more than the stack", nullptr, [] { return ItemCliMoveQuantity(ROCK, 6, 1, 0); }, {}},
    {"move quantity to its own bag and slot", nullptr, [] { return ItemCliMoveQuantity(ROCK, 2, 0, 1); }, {}},
    {"bag command only for bag 6", nullptr, [] { return ItemCliBagCommand(1); }, {}},
    {"bag command of bag 6", [](ItemReqTest& t) { t.Recv(TestItemMsgBag(1, 3, 0, 16, 5, 0)); },
     [] { return ItemCliBagCommand(6); }, {0x73, 16}},
    {"bag value", nullptr, [] { return ItemCliSetBagValue(1, 2); }, {0x74, 1, 2}},
    {"bag value with a negative argument", nullptr, [] { return ItemCliSetBagValue(1, -2); }, {}},
    {"apply to another inventory's item", nullptr, [] { return ItemCliApplyToInventoryItem(1, DYE, SWORD); },
     {0x77, 1, DYE, SWORD}},
    {"apply to an unknown inventory", nullptr, [] { return ItemCliApplyToInventoryItem(4, DYE, SWORD); }, {}},
    {"commands without fields", nullptr,
     [] { return ItemCliCommand78() && ItemCliCommand79() && ItemCliCommand7A() && ItemCliCommand81(); },
     {0x81}},
    {"salvage", nullptr, [] { return ItemCliSalvage(ROCK); }, {0x7e, ROCK}},
    {"upgrade", nullptr, [] { return ItemCliUpgrade(2, DYE); }, {0x7f, 2, DYE}},
    {"select an inventory item", nullptr, [] { return ItemCliSelectInventoryItem(1, SWORD); }, {0x80, 1, SWORD}},
    {"dye an equipment slot", nullptr, [] { return ItemCliDyeSlot(3, 13); }, {0x84, 3, 13}},
    {"equipment record", nullptr, [] { return ItemCliRequestEquipSpec(1); }, {0x85, 1}},
    {"PvP item with two unlocks", nullptr,
     [] {
         // 300 does not fit in 8 bits, so the expected word shows that each unlock takes 16 bits,
         // the first in the low half.
         const uint32_t unlocks[] = {7, 300};
         return ItemCliRequestPvpItem(1, 20, 2, unlocks, 4, 1, 255);
     },
     {0x86, 1, 20, 2, 7 | 300 << 16, 0, 4, 1, 255}},
    {"PvP item for an unknown inventory", nullptr,
     [] { return ItemCliRequestPvpItem(9, 20, 0, nullptr, 4, 1, 255); }, {}},
};

class ItemRequests : public ItemReqTest, public ::testing::WithParamInterface<ReqCase> {};

TEST_P(ItemRequests, SendTheirFieldsOrNothing) {
    const ReqCase& c = GetParam();
    if (c.setup)
        c.setup(*this);
    // Drops what the setup may have caused to be sent, so the checks below see only the request's
    // own messages.
    Forget();
    // Runs the request, once. Its result must be true exactly when the row expects a message.
    EXPECT_EQ(c.request(), !c.sent.empty()) << c.name;
    if (c.sent.empty()) {
        EXPECT_TRUE(sent.empty()) << c.name;
    } else {
        // Has to stop the test on failure, because back() on an empty vector is undefined.
        ASSERT_FALSE(sent.empty()) << c.name;
        // Compares the last message only. In the row that chains four commands this is 0x81; the
        // earlier three are covered by their true results, without which the chain would stop.
        EXPECT_EQ(sent.back(), c.sent) << c.name;
    }
}

// Each row becomes a test with a fresh fixture, so the bags filled for one row do not affect the
// next.
INSTANTIATE_TEST_SUITE_P(Requests, ItemRequests, ::testing::ValuesIn(kRequests));

TEST_F(ItemReqTest, TheMessagesOfABagInUseCarryItsBagId) {
    Recv(TestItemMsgPut(1, BAG, 10, 2));
    // After this message BAG is in use as a bag, which ItemCliMoveBag asserts.
    Recv({0x145, 1, 2, 12, 3, BAG});
    Forget();
    ASSERT_TRUE(ItemCliMoveBag(BAG, 1, 6));
    // Bag number 1 is sent as bag id 11, and the value 6 as 7.
    EXPECT_EQ(sent.back(), (Words{0x7d, BAG, 11, 7}));
}

TEST_F(ItemReqTest, AnEquipmentSpecificationRequestClearsTheReadyOne) {
    ASSERT_TRUE(ItemCliRequestEquipSpec(1));
    // The answer for inventory 1 makes the record ready, so the second request has something to
    // clear.
    Recv({0x15b, 1, 0});
    EXPECT_TRUE(ItemCliIsEquipSpecReady(1));
    ASSERT_TRUE(ItemCliRequestEquipSpec(1));
    EXPECT_FALSE(ItemCliIsEquipSpecReady(1));
}

using ItemReqDeathTest = ItemReqTest;

TEST_F(ItemReqDeathTest, ArgumentsOutOfTheirRangesAreTheCallersErrors) {
    EXPECT_DEATH(ItemCliDyeSlot(ITEM_EQUIP_SLOTS, 1), "equipSlot < ITEM_EQUIP_SLOTS");
    // 14 is the first colour out of range; the table has 13 accepted.
    EXPECT_DEATH(ItemCliDyeSlot(1, 14), "color < ITEM_COLORS");
    // SWORD is a known item and bag 0 exists, so the page alone is at fault. The text is matched
    // against what the dying process writes to stderr.
    EXPECT_DEATH(ItemCliBookPageToBag(SWORD, 18, 0, 0), "page < 18");
}

}  // namespace
