// The inventory operations as the server drives them: each message of the
// table against a small inventory, with the broadcasts it makes and the
// state it leaves; broken messages are dropped with a log line.
#include "Game/Item/ItemBag.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "Game/Item/ItemProto.h"
#include "Game/Item/ItemReq.h"
#include "Game/Item/ItemTestUtil.h"
#include "Game/Net/Cli/GcNetTestUtil.h"

namespace {

using HeardList = std::vector<std::pair<uint32_t, std::vector<uint32_t>>>;

// Items of the fixture: a sword (main hand), a shield (off-hand), a
// two-handed staff, a bag item, two plain items and a bundle.
constexpr uint32_t SWORD = 100, SHIELD = 101, STAFF = 102, BAGITEM = 103, ROCK = 104, GEM = 105, TORCH = 106;

// Shared starting point of the cases. Bags are addressed in two ways: messages carry bag ids,
// while getters and broadcasts use bag numbers. Id 10 is number 0, id 11 is number 1, id 18 is
// number 8, and id 50 holds the equipment.
class ItemBagTest : public ItemTest {
public:
    using ItemTest::Recv;

    // One entry per slot, with 0 for an empty one, so a comparison checks positions and bag size
    // together: {0, ROCK, 0, 0} is a bag of four with ROCK in slot 1.
    std::vector<uint32_t> Bag(int32_t number) {
        std::vector<uint32_t> ids;
        ItemCliEnumBag(number, &ids);
        return ids;
    }

protected:
    void SetUp() override {
        ItemTest::SetUp();
        MakeInventory();
        MakeItem(SWORD, 27);
        MakeItem(SHIELD, 24);
        MakeItem(STAFF, 26, {}, ITEM_FLAG_TWO_HANDED);
        MakeItem(BAGITEM, 3);
        MakeItem(ROCK, 9);
        MakeItem(GEM, 11);
        MakeItem(TORCH, 6);
        // The cases count on this layout: bag 0 is {0, ROCK, 0, 0} and bag 1 is {GEM, 0, 0, 0}.
        // Moving either item changes the expected words of many rows.
        Recv(TestItemMsgPut(1, ROCK, 10, 1));
        Recv(TestItemMsgPut(1, GEM, 11, 0));
        ListenAll();
        Forget();
    }

    // Turns the recorded broadcasts into plain pairs that compare with ==, in the order they were
    // heard.
    HeardList Got() const {
        HeardList out;
        for (const CharModHeard& h : heard)
            out.push_back({h.msg, h.words});
        return out;
    }
};

struct OpCase {
    const char* name;
    // May be null. Whatever it broadcasts is forgotten before the row's own messages go out.
    std::function<void(ItemBagTest&)> setup;  // before listening
    // Each inner list is one message as 32-bit words, the message number first. They are sent in
    // order.
    std::vector<std::vector<uint32_t>> msgs;
    // The complete list over all messages of the row, in order; an empty list demands silence.
    HeardList heard;
    // May be null where the broadcasts already say enough.
    std::function<void(ItemBagTest&)> check;
};

// Takes the bag's id, not its number, and always puts into inventory 1.
void Put(ItemBagTest& t, uint32_t item, uint32_t bag, uint32_t slot) {
    t.Recv(TestItemMsgPut(1, item, bag, slot));
}

const OpCase kOps[] = {
    {"1 create inventory: another's does not become current", nullptr, {{0x143, 2, 1}}, {},
     [](ItemBagTest&) { EXPECT_EQ(ItemCliGetInventoryId(), 1u); }},
    {"2 destroy inventory: its bags are emptied", nullptr, {{0x141, 1}}, {},
     [](ItemBagTest&) {
         EXPECT_FALSE(ItemCliHasInventory());
         EXPECT_FALSE(ItemCliIsInInventory(ROCK));
         // The item itself outlives its inventory. Its bag reads as 21 and not 0, since 0 is a
         // real bag number.
         EXPECT_EQ(ItemCliGetBag(ROCK), ITEM_BAG_NONE);
     }},
    {"3 create bag: type 5 goes to number 5", nullptr, {{0x13e, 1, 5, 0, 20, 3, 0}}, {},
     [](ItemBagTest&) {
         // The message carries 0 in the word after the type, yet the bag lands at 5: for type 5
         // the type decides the number.
         EXPECT_EQ(ItemCliGetBagSlotCount(5), 3u);
         EXPECT_EQ(ItemCliGetBagId(5), 20u);
     }},
    {"3 create bag: a storage page beyond the numbers is made, not attached", nullptr, {{0x13e, 1, 4, 25, 21, 5, 0}},
     {},
     [](ItemBagTest&) { EXPECT_EQ(ItemCliGetStoragePageCount(), 1u); }},
    {"4 create carried bag: the bag item leaves its slot", [](ItemBagTest& t) { Put(t, BAGITEM, 10, 2); },
     {{0x145, 1, 2, 12, 6, BAGITEM}},
     {{ITEM_MSG_ITEM_TAKEN, {1, BAGITEM, 0, 2}}, {ITEM_MSG_BAG_ATTACHED, {1, 2, BAGITEM}}},
     [](ItemBagTest& t) {
         EXPECT_EQ(ItemCliGetBagSlotCount(2), 6u);
         EXPECT_EQ(ItemCliGetBagItemId(2), BAGITEM);
         EXPECT_EQ(t.Bag(0), (std::vector<uint32_t>{0, ROCK, 0, 0}));
         // BAGITEM lies in no slot now but still counts as part of the inventory, because it is
         // the bag at number 2.
         EXPECT_TRUE(ItemCliIsInInventory(BAGITEM));
         EXPECT_EQ(ItemCliGetInventory(BAGITEM), 1u);
     }},
    {"6 detach: its items are listed as taken", nullptr, {{0x14d, 1, 11}},
     {{ITEM_MSG_ITEM_TAKEN, {1, GEM, 1, 0}}, {ITEM_MSG_BAG_DETACHED, {1, 1}}},
     [](ItemBagTest&) {
         // Bag id 0 means that no bag is attached at this number.
         EXPECT_EQ(ItemCliGetBagId(1), 0u);
         EXPECT_FALSE(ItemCliIsInInventory(GEM));
     }},
    {"7 take back a carried bag into a slot",
     [](ItemBagTest& t) {
         // The item has to lie in the inventory first; the next message then turns it into carried
         // bag 2 with id 12 and six slots.
         Put(t, BAGITEM, 10, 2);
         t.Recv({0x145, 1, 2, 12, 6, BAGITEM});
     },
     {{0x152, 1, BAGITEM, 10, 3}},
     {{ITEM_MSG_BAG_DETACHED, {1, 2}}, {ITEM_MSG_ITEM_PUT, {1, BAGITEM, 0, 3}}},
     [](ItemBagTest& t) {
         EXPECT_EQ(ItemCliGetBagId(2), 0u);
         // The message names the slot, so the item comes back in 3 and not in slot 2 where it lay
         // before.
         EXPECT_EQ(t.Bag(0), (std::vector<uint32_t>{0, ROCK, 0, BAGITEM}));
     }},
    {"8 put into a carried bag", nullptr, {{0x13d, 1, SWORD, 10, 3}}, {{ITEM_MSG_ITEM_PUT, {1, SWORD, 0, 3}}},
     [](ItemBagTest&) {
         EXPECT_EQ(ItemCliGetSlot(SWORD), 3u);
         EXPECT_EQ(ItemCliGetBagItemCount(0), 2u);
     }},
    {"8 equip the off-hand: both weapon slots refresh, then the set follows", nullptr,
     {{0x13d, 1, SHIELD, 50, 1}},
     {{ITEM_MSG_EQUIPPED, {1, SHIELD, 1, 1}},
      {ITEM_MSG_EQUIPPED, {1, 0, 0, 0}},
      {ITEM_MSG_SET_MASK, {1, SHIELD, 1}},
      {ITEM_MSG_SET_CHANGED, {1, 0}}},
     [](ItemBagTest&) {
         // Starts at a value that is neither 0 nor 1, so a getter that leaves it untouched fails
         // the check below.
         uint32_t active = 9;
         EXPECT_EQ(ItemCliGetEquipped(1, 1, &active), SHIELD);
         EXPECT_EQ(active, 1u);
         EXPECT_EQ(ItemCliGetEquipSlot(SHIELD), 1u);
     }},
    {"9 unequip the main hand", [](ItemBagTest& t) { Put(t, STAFF, 50, 0); }, {{0x14c, 1, STAFF}},
     {{ITEM_MSG_UNEQUIPPED, {1, STAFF, 0}},
      {ITEM_MSG_EQUIPPED, {1, 0, 1, 0}},
      {ITEM_MSG_ITEM_TAKEN, {1, STAFF, ITEM_BAG_NONE, 0}},
      {ITEM_MSG_SET_MASK, {1, STAFF, 0}},
      {ITEM_MSG_SET_CHANGED, {1, 0}}},
     [](ItemBagTest&) { EXPECT_EQ(ItemCliGetWeaponSetMask(STAFF), 0u); }},
    {"9 removing an unknown item is ignored", nullptr, {{0x14c, 1, 999}}, {}, nullptr},
    {"10 move between carried bags", nullptr, {{0x14a, 1, ROCK, 11, 2}},
     {{ITEM_MSG_ITEM_TAKEN, {1, ROCK, 0, 1}}, {ITEM_MSG_ITEM_PUT, {1, ROCK, 1, 2}}},
     [](ItemBagTest& t) { EXPECT_EQ(t.Bag(1), (std::vector<uint32_t>{GEM, 0, ROCK, 0})); }},
    {"10 move into storage leaves sets 0 and 2, set 0 first",
     [](ItemBagTest& t) {
         // SWORD joins sets 0 and 2, which gives mask 1 + 4 = 5. The move to storage takes it out
         // set by set, so the broadcasts show 4 after set 0 and 0 after set 2.
         Put(t, SWORD, 10, 0);
         t.Recv({0x146, 1, 0, SWORD, 0});
         t.Recv({0x146, 1, 2, SWORD, 0});
     },
     {{0x14a, 1, SWORD, 18, 4}},
     {{ITEM_MSG_ITEM_TAKEN, {1, SWORD, 0, 0}},
      {ITEM_MSG_ITEM_PUT, {1, SWORD, 8, 4}},
      {ITEM_MSG_SET_MASK, {1, SWORD, 4}},
      {ITEM_MSG_SET_CHANGED, {1, 0}},
      {ITEM_MSG_SET_MASK, {1, SWORD, 0}},
      {ITEM_MSG_SET_CHANGED, {1, 2}}},
     nullptr},
    {"11 swap two items", nullptr, {{0x151, 1, ROCK, GEM}},
     {{ITEM_MSG_ITEM_TAKEN, {1, ROCK, 0, 1}},
      {ITEM_MSG_ITEM_TAKEN, {1, GEM, 1, 0}},
      {ITEM_MSG_ITEM_PUT, {1, ROCK, 1, 0}},
      {ITEM_MSG_ITEM_PUT, {1, GEM, 0, 1}}},
     [](ItemBagTest&) {
         // Each item takes over the other's bag and slot. Both are announced as taken before
         // either is put, so a listener never sees two items in one slot.
         EXPECT_EQ(ItemCliGetBag(ROCK), 1u);
         EXPECT_EQ(ItemCliGetBag(GEM), 0u);
     }},
    {"12 equipping the main hand makes it the current set's first", nullptr, {{0x13d, 1, SWORD, 50, 0}},
     {{ITEM_MSG_EQUIPPED, {1, SWORD, 0, 1}},
      {ITEM_MSG_EQUIPPED, {1, 0, 1, 0}},
      {ITEM_MSG_SET_MASK, {1, SWORD, 1}},
      {ITEM_MSG_SET_CHANGED, {1, 0}}},
     [](ItemBagTest&) {
         uint32_t first, second;
         ItemCliGetWeaponSetItems(0, &first, &second);
         EXPECT_EQ(first, SWORD);
         EXPECT_EQ(second, 0u);
     }},
    {"14 set a weapon set; a two-handed first hides the second", nullptr, {{0x146, 1, 1, STAFF, SHIELD}},
     {{ITEM_MSG_SET_MASK, {1, STAFF, 2}}, {ITEM_MSG_SET_MASK, {1, SHIELD, 2}}, {ITEM_MSG_SET_CHANGED, {1, 1}}},
     [](ItemBagTest&) {
         uint32_t first, second;
         ItemCliGetWeaponSetItems(1, &first, &second);
         // SHIELD is still recorded in the set, as its mask of 2 (bit 1) in the broadcasts shows;
         // only the getter reports 0 beside a two-handed first.
         EXPECT_EQ(first, STAFF);
         EXPECT_EQ(second, 0u);
     }},
    {"14 ids of 0 and beyond the table mean none", nullptr, {{0x146, 1, 3, 0, 0xFFFFFFFF}},
     {{ITEM_MSG_SET_CHANGED, {1, 3}}}, nullptr},
    {"15 select a set; the same set again changes nothing", nullptr, {{0x147, 1, 2}, {0x147, 1, 2}},
     {{ITEM_MSG_SET_SELECTED, {1, 2}}}, [](ItemBagTest&) { EXPECT_EQ(ItemCliGetWeaponSet(), 2u); }},
    {"16 hold a bundle: the weapon slots go inactive", [](ItemBagTest& t) { Put(t, SWORD, 50, 0); },
     {{0x150, 1, TORCH}},
     {{ITEM_MSG_EQUIPPED, {1, SWORD, 0, 0}}, {ITEM_MSG_EQUIPPED, {1, TORCH, 0, 1}}, {ITEM_MSG_EQUIPPED, {1, 0, 1, 0}}},
     nullptr},
    {"17 compact a carried bag", [](ItemBagTest& t) { Put(t, SWORD, 10, 3); }, {{0x142, 1, 10}},
     {{ITEM_MSG_BAG_COMPACTED, {1, 0}}},
     [](ItemBagTest& t) {
         // {0, ROCK, 0, SWORD} closes up with the order kept. One broadcast covers the whole bag,
         // so listeners must reread it.
         EXPECT_EQ(t.Bag(0), (std::vector<uint32_t>{ROCK, SWORD, 0, 0}));
         EXPECT_EQ(ItemCliGetSlot(SWORD), 1u);
     }},
    {"18 resize a bag", nullptr, {{0x148, 1, 10, 6}}, {{ITEM_MSG_BAG_RESIZED, {1, 0, 6}}},
     [](ItemBagTest&) { EXPECT_EQ(ItemCliGetBagSlotCount(0), 6u); }},
    {"18 shrinking a bag drops the items beyond it from the bag", nullptr, {{0x148, 1, 10, 1}},
     {{ITEM_MSG_BAG_RESIZED, {1, 0, 1}}},
     [](ItemBagTest&) {
         // ROCK lay in slot 1 and only slot 0 remains. No taken broadcast is sent for it; the
         // resize alone tells listeners.
         EXPECT_FALSE(ItemCliIsInInventory(ROCK));
         EXPECT_EQ(ItemCliGetBagItemCount(0), 0u);
     }},
    {"19 swap carried bags 1 and 3 where 3 is empty", nullptr, {{0x14b, 1, 1, 3}},
     {{ITEM_MSG_BAGS_SWAPPED, {1, 1, 3}}},
     [](ItemBagTest&) {
         // The bag moves with its contents: id 11 is now at number 3, and GEM's bag number follows
         // without a broadcast of its own.
         EXPECT_EQ(ItemCliGetBagId(3), 11u);
         EXPECT_EQ(ItemCliGetBagId(1), 0u);
         EXPECT_EQ(ItemCliGetBag(GEM), 3u);
     }},
    {"20 gold and storage gold", nullptr, {{0x13f, 1, 500}, {0x14e, 1, 120}, {0x140, 1, 70}, {0x14f, 1, 20}},
     {{ITEM_MSG_GOLD, {1, 500}}, {ITEM_MSG_GOLD, {1, 380}}, {ITEM_MSG_STORAGE_GOLD, {1, 70}},
      {ITEM_MSG_STORAGE_GOLD, {1, 50}}},
     [](ItemBagTest&) {
         // The messages carry amounts, the broadcasts new totals: 500 - 120 = 380 and 70 - 20 =
         // 50.
         EXPECT_EQ(ItemCliGetGold(), 380u);
         EXPECT_EQ(ItemCliGetStorageGold(), 50u);
     }},
    {"21 an equipment record nobody asked for is ignored", nullptr,
     {{0x15b, 1, 1, 3, 7, 2, 11, 12, 0, 5}}, {},
     [](ItemBagTest&) { EXPECT_FALSE(ItemCliIsEquipSpecReady(1)); }},
    {"21 an asked-for equipment record arrives", [](ItemBagTest&) { ItemCliRequestEquipSpec(1); },
     {{0x15b, 1, 1, 3, 7, 2, 11, 12, 0, 5}}, {{ITEM_MSG_EQUIP_SPEC, {1}}},
     [](ItemBagTest&) {
         ItemEquipSpec spec;
         // An assert, because spec is uninitialised and the checks below must not read it if the
         // getter fails.
         ASSERT_TRUE(ItemCliGetEquipSpec(1, &spec));
         EXPECT_EQ(spec.count, 1u);
         EXPECT_EQ(spec.entries[0].equipSlot, 3u);
         EXPECT_EQ(spec.entries[0].pvpItem, 7u);
         EXPECT_EQ(spec.entries[0].unlockCount, 2u);
         EXPECT_EQ(spec.entries[0].unlocks[0], 11u);
         EXPECT_EQ(spec.entries[0].unlocks[1], 12u);
         // The message spends three words on unlocks even when unlockCount is 2, which is why the
         // dye colour comes after a 0.
         EXPECT_EQ(spec.entries[0].unlocks[2], 0u);
         EXPECT_EQ(spec.entries[0].dyeColor, 5u);
     }},
};

// gtest builds a new fixture and runs SetUp for every row, so each starts from the same layout.
class ItemBagOps : public ItemBagTest, public ::testing::WithParamInterface<OpCase> {};

TEST_P(ItemBagOps, BroadcastAndLeaveTheExpectedState) {
    const OpCase& c = GetParam();
    if (c.setup)
        c.setup(*this);
    // Drops what the setup broadcast, leaving only the row's own messages to compare.
    Forget();
    GcTestLogCapture log;
    for (const std::vector<uint32_t>& msg : c.msgs) {
        // Pads the message with 64 zero words, so a handler that reads a longer layout than the
        // row lists finds zeros inside the buffer. The ten words of the equipment record give 74
        // words, or 296 bytes.
        std::vector<uint8_t> bytes(4 * (msg.size() + 64), 0);
        memcpy(bytes.data(), msg.data(), 4 * msg.size());
        // Stops at the first message without a handler, as the later checks would judge a
        // half-applied row.
        ASSERT_TRUE(ItemProtoDispatch(bytes.data()));
    }
    EXPECT_EQ(Got(), c.heard);
    // A handled message can still be dropped with a log line. Without this check, a malformed row
    // that expects silence would pass.
    for (const std::u16string& line : log.Lines())
        EXPECT_EQ(line.find(u"dropped"), std::u16string::npos) << std::string(line.begin(), line.end());
    if (c.check)
        c.check(*this);
}

// Tests are numbered by position in the table, so a row inserted in the middle shifts the numbers
// of those after it.
INSTANTIATE_TEST_SUITE_P(Operations, ItemBagOps, ::testing::ValuesIn(kOps));

}  // namespace
