// The item messages by handler group: item records (summary, detail,
// replacement, price, quantity, custom text), files and books, the plain
// broadcasts, assignment and market; and every kind of broken message
// dropped with a log line while the next message is handled.
#include "Game/Item/ItemCli.h"

#include <gtest/gtest.h>

#include <cstring>

#include "Game/Const/ConstItem.h"
#include "Game/Item/ItemBag.h"
#include "Game/Item/ItemProto.h"
#include "Game/Item/ItemTestUtil.h"
#include "Game/Net/Cli/GcNetTestUtil.h"

namespace {

using Words = std::vector<uint32_t>;

// Feeds messages to the item client by hand and checks what the getters then return, which
// broadcasts were heard and which calls reached the world hooks that the fixture records. SetUp
// puts the listeners on, so `heard` fills from the first message. Tests call Forget, or clear a
// list of `world`, before the step that matters, so that the expected list holds that step's
// output alone. Messages go in as built fields or as plain words, and three groups of cases run
// through parameterized classes.
class ItemRecvTest : public ItemTest {
protected:
    void SetUp() override {
        ItemTest::SetUp();
        ListenAll();
    }
    // Keeps the order of arrival, so that comparing the result with a list checks order and number
    // as well.
    std::vector<Words> HeardOf(uint32_t msg) const {
        std::vector<Words> out;
        for (const CharModHeard& h : heard)
            if (h.msg == msg)
                out.push_back(h.words);
        return out;
    }
};

TEST_F(ItemRecvTest, ASummaryMakesTheRecordWithoutTheModelFileIdsTopBit) {
    // Nine values in wire order. The top bit of 0x80000123 is no part of the file id, and the 8 is
    // the formula word, which the value getter gives as 7.
    Recv(TestGameMsg(0x15d).U(5).U(0x80000123).U(12).U(3).U(0x20).U(8).U(2).U(0x40).U(250));
    ASSERT_TRUE(ItemCliValidate(5));
    const ItemData* d = ItemCliGetData(5);
    EXPECT_EQ(d->fileId, 0x123u);
    EXPECT_EQ(d->type, 12);
    EXPECT_EQ(d->dyeParam, 3);
    EXPECT_EQ(d->dyeColor, 0x20);
    EXPECT_EQ(d->flags, 0x40u);
    EXPECT_EQ(d->value, 250u);
    // A summary carries no quantity; the new record counts as one.
    EXPECT_EQ(ItemCliGetQuantity(5), 1);
    EXPECT_EQ(ItemCliGetValue(5), 7u);  // the formula word minus one
    EXPECT_EQ(ItemCliGetFormulaQuantity(5), 2u);
    EXPECT_FALSE(ItemCliIsDetailHigh(5));
    // The top bit asks for the model file (the item is not a composite).
    ASSERT_EQ(world.files.size(), 1u);
    EXPECT_EQ(world.files[0], (Words{0x123, 0x14}));
    // A new record refreshes no views.
    EXPECT_TRUE(HeardOf(ITEM_MSG_CHANGED).empty());
}

TEST_F(ItemRecvTest, ASummaryOfAnItemInABagKeepsItsSlotAndPriceAndDropsItsDetail) {
    MakeInventory();
    MakeItem(7, 9, {ItemCodeMake(592, 7, 0)});
    // The message names the bag by its number 10; getters and broadcasts give its index, 0 here.
    Recv(TestItemMsgPut(1, 7, 10, 3));
    Recv({0x154, 7, 900});
    ASSERT_TRUE(ItemCliIsDetailHigh(7));
    Forget();
    // This is the plain summary, which changes the record in place; the replacing one would delete
    // it first, slot and price included.
    Recv(TestItemMsgSummary(7, 500, 9, 0, 1));
    EXPECT_FALSE(ItemCliIsDetailHigh(7));
    EXPECT_EQ(ItemCliGetSlot(7), 3u);
    EXPECT_EQ(ItemCliGetBag(7), 0u);
    EXPECT_TRUE(ItemCliIsInInventory(7));
    EXPECT_EQ(ItemCliGetPrice(7), 900u);
    unsigned count = 9;
    ItemCliGetCodes(7, &count);
    EXPECT_EQ(count, 0u);
    EXPECT_EQ(HeardOf(ITEM_MSG_CHANGED), (std::vector<Words>{{7}}));
}

TEST_F(ItemRecvTest, TheDetailStoresTheCodesAndTheGettersReadThem) {
    // Two codes of 592 carry 7 and 9, and the element getter has to give the 7. The six codes are
    // stored with a terminator behind them, so the count below is 7.
    MakeItem(8, 8,
             {ItemCodeMake(592, 7, 0), ItemCodeMake(592, 9, 0), ItemCodeMake(587, 3, 0), ItemCodeMake(603, 24, 0),
              ItemCodeMakeValue(590, 0x2345), ItemCodeMake(606, 4, 0)},
             0, 0, 4);
    EXPECT_EQ(ItemCliGetQuantity(8), 4);
    EXPECT_EQ(ItemCliGetDamageElement(8), 7u);  // the first one wins
    EXPECT_EQ(ItemCliGetDamageType(8), 3u);
    EXPECT_EQ(ItemCliGetTargetType(8), 24u);
    uint32_t value = 0;
    EXPECT_EQ(ItemCliGetComponents(8, &value), 0x2345u);
    EXPECT_EQ(value, 0x2345u);
    EXPECT_EQ(ItemCliGetModValue(8), 4u);
    unsigned count = 0;
    const uint32_t* codes = ItemCliGetCodes(8, &count);
    ASSERT_EQ(count, 7u);
    EXPECT_EQ(codes[6], ITEM_CODE_TERMINATOR);

    // An item without codes: each getter below gives its default, and `value`, still 0x2345 from
    // above, is set to 0.
    MakeItem(9, 2);
    EXPECT_EQ(ItemCliGetDamageElement(9), ITEM_ELEMENT_NONE);
    EXPECT_EQ(ItemCliGetDamageType(9), ITEM_DAMAGE_NONE);
    EXPECT_EQ(ItemCliGetTargetType(9), ITEM_TYPES);
    EXPECT_EQ(ItemCliGetComponents(9, &value), 14u);
    EXPECT_EQ(value, 0u);
    uint32_t def = 9;
    EXPECT_FALSE(ItemCliGetItemDef(12345, &def));
    EXPECT_EQ(def, 0u);
}

TEST_F(ItemRecvTest, ABookAsksForItsFilesUnlessItNamesNoBook) {
    ItemCliEnableFileRequests();
    MakeItem(11, ITEM_TYPE_BOOK, {ItemCodeMakeValue(647, 1)});
    ASSERT_EQ(world.files.size(), 1u);
    EXPECT_EQ(world.files[0].back(), 0x14u);
    EXPECT_EQ(world.files[0].size(), 3u);  // the book's two files and the flags
    ASSERT_TRUE(world.done);
    // Running the callback by hand plays the end of the load.
    world.done();
    EXPECT_EQ(HeardOf(ITEM_MSG_FILES_READY), (std::vector<Words>{{11}}));

    world.files.clear();
    // ITEM_BOOKS is one past the last book, so there are no files to ask for.
    MakeItem(12, ITEM_TYPE_BOOK, {ItemCodeMakeValue(647, ITEM_BOOKS)});
    EXPECT_TRUE(world.files.empty());
}

TEST_F(ItemRecvTest, ACompositePutIntoABagAsksForItsComponentFiles) {
    // A copy with one hook replaced, so that the fixture's recording of file requests goes on
    // working.
    ItemCliWorld hooks = ItemCliGetWorld();
    hooks.compositeFiles = [](uint32_t model, uint32_t files[], unsigned) {
        files[0] = model + 1;
        files[1] = model + 2;
        return 2u;
    };
    ItemCliSetWorld(hooks);
    MakeInventory();
    // The top bit of the model word does not ask for a composite's model.
    Recv(TestItemMsgSummary(5, 0x80000000 | 700, 7, ITEM_FLAG_COMPOSITE, 0));
    EXPECT_TRUE(world.files.empty());
    Recv(TestItemMsgPut(1, 5, 10, 0));
    // Model 700 gives 701 and 702 through the hook; the last word is the flags, 0x10 for
    // components where a model asks with 0x14.
    EXPECT_EQ(world.files, (std::vector<Words>{{701, 702, 0x10}}));
    // A move is no entry into a bag from outside: nothing more is asked.
    Recv(TestItemMsgMove(1, 5, 11, 0));
    EXPECT_EQ(world.files.size(), 1u);
}

TEST_F(ItemRecvTest, BookPagesAreStoredByBookAndPage) {
    MakeItem(11, ITEM_TYPE_BOOK, {ItemCodeMakeValue(647, 2)});
    Recv(TestGameMsg(0x137).U(2).U(5).S(u"one", 8).S(u"two", 8).S(u"three", 8).S(u"four", 8));
    const char16_t* texts[4];
    // The message stored the page under book 2; the getter takes item 11 and finds the book
    // through its code.
    ASSERT_TRUE(ItemCliGetBookPage(11, 5, texts));
    EXPECT_EQ(std::u16string(texts[2]), u"three");
    // Page 4 never came: the answer is false, and the texts left over from page 5 are cleared.
    EXPECT_FALSE(ItemCliGetBookPage(11, 4, texts));
    EXPECT_EQ(texts[0], nullptr);
}

struct ReplaceCase {
    const char* name;
    uint32_t newer, older;
    // Every broadcast expected after the message, in order, not just those of one kind.
    std::vector<std::pair<uint32_t, Words>> heard;
    bool oldRemains;
};

class ItemReplace : public ItemRecvTest, public ::testing::WithParamInterface<ReplaceCase> {};

TEST_P(ItemReplace, BroadcastsAndDeletesAsTheIdsSay) {
    const ReplaceCase& c = GetParam();
    MakeInventory();
    MakeItem(5, 9);
    Recv(TestItemMsgPut(1, 5, 10, 2));
    Forget();
    // Item 6 is never made, so the newer id may name an item the client has no record of.
    Recv({0x15c, c.newer, c.older});
    std::vector<std::pair<uint32_t, Words>> got;
    for (const CharModHeard& h : heard)
        got.push_back({h.msg, h.words});
    EXPECT_EQ(got, c.heard);
    EXPECT_EQ(ItemCliValidate(5), c.oldRemains);
    if (!c.oldRemains) {
        EXPECT_EQ(ItemCliGetBagItemCount(0), 0u);
    }
}

// ITEM_MSG_ITEM_TAKEN carries inventory, item, bag index and slot: 1, 5, 0, 2. It comes before the
// deletion is told, and the replacement comes last.
INSTANTIATE_TEST_SUITE_P(
    Cases, ItemReplace,
    ::testing::Values(ReplaceCase{"same item", 5, 5, {{ITEM_MSG_SAME_ITEM, {5}}}, true},
                      ReplaceCase{"replaced in its bag",
                                  6,
                                  5,
                                  {{ITEM_MSG_ITEM_TAKEN, {1, 5, 0, 2}}, {ITEM_MSG_DELETED, {5}}, {ITEM_MSG_REPLACED, {6}}},
                                  false},
                      ReplaceCase{"deleted only", 0, 5, {{ITEM_MSG_ITEM_TAKEN, {1, 5, 0, 2}}, {ITEM_MSG_DELETED, {5}}},
                                  false},
                      ReplaceCase{"new only", 6, 0, {{ITEM_MSG_REPLACED, {6}}}, true}));

TEST_F(ItemRecvTest, PriceQuantityAndCustomTextRebuildAndRefresh) {
    MakeItem(5, 9, {}, 0, 3, 2);
    Forget();
    Recv({0x154, 5, 1500});
    EXPECT_EQ(ItemCliGetPrice(5), 1500u);
    // The stored single name (flags without 0x2) before and after a quantity.
    TextCodedString single = nullptr;
    ItemCliGetName(5, ITEM_NAME_ALL & ~ITEM_NAME_QUANTITY, 0, &single, nullptr);
    // Copied as a string, since the next call sets `single` again and the item's names are marked
    // for rebuilding in between.
    const std::u16string singleBefore = ItemTestWords(single);
    Recv({0x138, 5, 7});
    EXPECT_EQ(ItemCliGetQuantity(5), 7);
    ItemCliGetName(5, ITEM_NAME_ALL & ~ITEM_NAME_QUANTITY, 0, &single, nullptr);
    EXPECT_EQ(ItemTestWords(single), singleBefore);  // the single name is kept
    Recv(TestGameMsg(0x139).U(5).S(u"Mine", 32));
    EXPECT_TRUE(ItemCliHasCustomText(5));
    Recv({0x155, 5});
    EXPECT_EQ(ItemCliGetPrice(5), 0u);
    // One refresh for each of the four messages: price, quantity, text, price taken away.
    EXPECT_EQ(HeardOf(ITEM_MSG_CHANGED), (std::vector<Words>{{5}, {5}, {5}, {5}}));
}

struct PlainCase {
    std::vector<uint32_t> msg;
    // 0 stands for a message that is to be passed over in silence.
    uint32_t broadcast;
    Words words;
};

class ItemPlainBroadcasts : public ItemRecvTest, public ::testing::WithParamInterface<PlainCase> {};

TEST_P(ItemPlainBroadcasts, CarryTheirFields) {
    std::vector<uint32_t> msg = GetParam().msg;
    // The cases give just the words that matter; the zeros fill the message up, so that a handler
    // reading further fields stays inside the vector.
    msg.resize(msg.size() + 8, 0);
    ASSERT_TRUE(ItemProtoDispatch(msg.data()));
    const std::vector<Words> got = HeardOf(GetParam().broadcast);
    if (GetParam().broadcast == 0) {
        EXPECT_TRUE(heard.empty());
        return;
    }
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0], GetParam().words);
}

// The 3 in the two list messages is the array's count and is missing from the expected words; the
// 0 before the 9 of 0x13b is put there by the handler.
INSTANTIATE_TEST_SUITE_P(
    Messages, ItemPlainBroadcasts,
    ::testing::Values(PlainCase{{0x135, 44}, ITEM_MSG_VALUE_135, {44}},
                      PlainCase{{0x136, 1, 2}, ITEM_MSG_PAIR_136, {1, 2}},
                      PlainCase{{0x13b, 3, 9}, ITEM_MSG_VALUE_13B, {0, 9}},
                      PlainCase{{0x13b, 2, 9}, 0, {}},
                      PlainCase{{0x13c, 1, 2, 3}, 0, {}},
                      PlainCase{{0x153, 1, 2, 3}, ITEM_MSG_SKILL_TOME, {1, 2, 3}},
                      PlainCase{{0x15a, 4, 4}, ITEM_MSG_ITEM_15A, {4}},
                      PlainCase{{0x15a, 4, 5}, 0, {}},
                      PlainCase{{0x15a, 0, 0}, 0, {}},
                      PlainCase{{0x162, 1, 2, 3, 7, 8, 9}, ITEM_MSG_LIST_162, {1, 2, 7, 8, 9}},
                      PlainCase{{0x163}, ITEM_MSG_EVENT_163, {}},
                      PlainCase{{0x164}, ITEM_MSG_EVENT_164, {}},
                      PlainCase{{0x165}, ITEM_MSG_EVENT_165, {}},
                      PlainCase{{0x166, 6}, ITEM_MSG_VALUE_166, {6}},
                      PlainCase{{0x168, 1, 2}, ITEM_MSG_PAIR_168, {1, 2}},
                      PlainCase{{0x169, 1, 2, 3, 7, 8, 9}, ITEM_MSG_LIST_169, {1, 2, 7, 8, 9}},
                      PlainCase{{0x16a}, ITEM_MSG_EVENT_16A, {}},
                      PlainCase{{0x16b}, ITEM_MSG_EVENT_16B, {}},
                      PlainCase{{0x16c, 3}, ITEM_MSG_VALUE_16C, {3}}));

TEST_F(ItemRecvTest, AnAssignmentRunsOnTheAgentClockAndEndsWhenItRunsOut) {
    MakeItem(5, 9);
    ASSERT_TRUE(ItemCliAgentCreated(900, 5));
    world.views.clear();
    Recv(TestGameMsg(0x134).U(5).U(77).F(2.5f));
    EXPECT_TRUE(ItemCliIsAssigned(5));
    ASSERT_EQ(world.scheduled.size(), 1u);
    // The clock stands at 1000 ms and 2.5 s are 2500 ms, so the timer is due at 3500.
    EXPECT_EQ(world.scheduled[0], (std::pair<uint32_t, uint32_t>{5, 1000 + 2500}));
    // Re-assigned a second later: one timer, due anew.
    world.now = 2000;
    Recv(TestGameMsg(0x134).U(5).U(78).F(2.5f));
    ASSERT_EQ(world.scheduled.size(), 2u);
    // 2000 + 2500. The first timer is taken away, or it would end the second assignment at 3500.
    EXPECT_EQ(world.scheduled[1], (std::pair<uint32_t, uint32_t>{5, 4500}));
    EXPECT_EQ(world.removed, (Words{5}));
    // An agent made now gets the holder at once.
    ItemCliAgentRemoved(900);
    ASSERT_TRUE(ItemCliAgentCreated(901, 5));
    EXPECT_EQ(world.views.back(), (Words{3, 901, 78}));
    world.now = 4500;
    // The test fires the timer itself; holder 0 tells the view that the assignment is over.
    ItemCliTimerFire(5);
    EXPECT_FALSE(ItemCliIsAssigned(5));
    EXPECT_EQ(world.views.back(), (Words{3, 901, 0}));
}

TEST_F(ItemRecvTest, PickingUpEndsTheAssignmentAtOnce) {
    MakeItem(5, 9, {}, ITEM_FLAG_GROUND);
    ASSERT_TRUE(ItemCliAgentCreated(900, 5));
    // 60 s are far from over, so it is the pick-up that ends the assignment.
    Recv(TestGameMsg(0x134).U(5).U(77).F(60.0f));
    Recv({0x158, 5, 33});
    EXPECT_FALSE(ItemCliIsAssigned(5));
    EXPECT_EQ(ItemCliGetData(5)->flags & ITEM_FLAG_GROUND, 0u);
    EXPECT_EQ(world.views.back(), (Words{4, 900, 33}));
    // The timer firing late finds nothing.
    ItemCliTimerFire(5);
}

TEST_F(ItemRecvTest, AReplacingFullMessageEndsTheAssignmentFirst) {
    MakeItem(5, 9);
    Recv(TestGameMsg(0x134).U(5).U(77).F(60.0f));
    TestItemFull f;
    f.item = 5;
    f.type = 9;
    // Replacing deletes the old record before the new one is made; the assignment and its timer
    // have to go with it, or the timer would fire on the new item 5.
    Recv(TestItemMsgFull(f, true));
    EXPECT_FALSE(ItemCliIsAssigned(5));
    EXPECT_TRUE(ItemCliIsDetailHigh(5));
    EXPECT_EQ(world.removed, (Words{5}));
}

TEST_F(ItemRecvTest, MarketListsCommitPendingEntriesAndLoseReplacedItems) {
    MakeItem(5, 9);
    Recv({0x156, 5, 1, 2, 0});
    // Item 6 has no record; a market entry needs none.
    Recv({0x156, 6, 3, 4, 0});
    Recv({0x156, 5, 5, 6, 0});
    // Until this commit the entries are pending and belong to no list; it moves all three to list
    // 2 with the value 9.
    Recv({0x157, 2, 9});
    std::vector<ItemMarketEntry> entries;
    uint32_t value = 0;
    ASSERT_TRUE(ItemCliGetMarket(2, &entries, &value));
    EXPECT_EQ(entries.size(), 3u);
    EXPECT_EQ(value, 9u);
    // A replacement takes out the first entry of the item only.
    Recv(TestItemMsgSummary(5, 500, 9, 0, 0, true));
    ASSERT_TRUE(ItemCliGetMarket(2, &entries, &value));
    ASSERT_EQ(entries.size(), 2u);
    // The entry sent with 1, 2 is gone and the list closes the gap from its end: 5, 6 now stands
    // before 3, 4.
    EXPECT_EQ(entries[0].item, 5u);
    EXPECT_EQ(entries[0].a, 5u);  // the last entry moved into its place
    // One for the commit and one for the entry taken out.
    EXPECT_EQ(HeardOf(ITEM_MSG_MARKET), (std::vector<Words>{{2}, {2}}));
    // A commit without pending entries empties the list.
    Recv({0x157, 2, 1});
    ASSERT_TRUE(ItemCliGetMarket(2, &entries, &value));
    EXPECT_TRUE(entries.empty());
}

struct BadCase {
    const char* name;
    std::vector<uint32_t> msg;
    const char16_t* logged;
};

class ItemBadInput : public ItemRecvTest, public ::testing::WithParamInterface<BadCase> {};

TEST_P(ItemBadInput, IsDroppedWithALogLineAndTheNextMessageIsHandled) {
    // The state that the cases rely on: item 5 in slot 0 of bag 10, which has four slots, and item
    // 6 in no bag.
    MakeInventory();
    MakeItem(5, 9);
    Recv(TestItemMsgPut(1, 5, 10, 0));
    MakeItem(6, 9);
    GcTestLogCapture log;
    std::vector<uint32_t> msg = GetParam().msg;
    msg.resize(msg.size() + 80, 0);
    // True although the message is dropped: the result says that the id has a row.
    ASSERT_TRUE(ItemProtoDispatch(msg.data()));
    EXPECT_TRUE(log.Contains(GetParam().logged)) << GetParam().name;
    // Still usable: a good message after it works.
    Forget();
    // Item 6 goes into slot 1 and item 5 is still in slot 0, so the bad message has moved neither.
    Recv(TestItemMsgPut(1, 6, 10, 1));
    EXPECT_EQ(HeardOf(ITEM_MSG_ITEM_PUT), (std::vector<Words>{{1, 6, 0, 1}}));
    EXPECT_EQ(ItemCliGetSlot(5), 0u);
}

// Lays out 0x160 by hand: the summary in words 1 to 9, definition and quantity in 10 and 11, the
// name from word 12 on, 32 words long, the code count at word 44 and the codes behind it. The name
// is one unit, 0x110 unless given; 0x41 makes one that the validation refuses.
std::vector<uint32_t> FullWith(uint32_t id, uint32_t file, std::vector<uint32_t> codes, uint16_t name = 0x110) {
    std::vector<uint32_t> m = {0x160, id, file, 9, 0, 0, 0, 0, 0, 0, 0, 1};
    std::vector<uint32_t> words(32, 0);
    words[0] = name;
    m.insert(m.end(), words.begin(), words.end());
    m.push_back(uint32_t(codes.size()));
    m.insert(m.end(), codes.begin(), codes.end());
    return m;
}

// 0x80000000 has the top bit and nothing else, so its file id is 0. The code list with a
// terminator at place 1 of 3 is refused whole, as the code behind it would be cut off. In the
// assignments 0x40000000 is 2.0 and 0xC0000000 is -2.0 seconds. Slot 4 is the first one beyond the
// bag's four.
INSTANTIATE_TEST_SUITE_P(
    Modes, ItemBadInput,
    ::testing::Values(BadCase{"model file id 0", {0x15d, 7, 0x80000000, 3}, u"FileId=0, type=3"},
                      BadCase{"full message with model file id 0", FullWith(7, 0, {}), u"FileId=0, item name=272"},
                      BadCase{"id beyond the table", {0x15d, 0xFFFFFFFF, 5, 3}, u"beyond the item table"},
                      BadCase{"terminator inside the code list",
                              FullWith(7, 5, {ItemCodeMake(528, 1, 1), ITEM_CODE_TERMINATOR, ItemCodeMake(528, 1, 1)}),
                              u"code list ends at code 1 of 3"},
                      BadCase{"invalid coded name", FullWith(7, 5, {}, 0x41), u"no valid coded string"},
                      BadCase{"detail of an unknown item", {0x15f, 77, 0, 1}, u"item 77 is not known"},
                      BadCase{"put of an unknown item", {0x13d, 1, 77, 10, 2}, u"put of an unknown"},
                      BadCase{"put into an unknown inventory", {0x13d, 9, 6, 10, 2}, u"put of an unknown"},
                      BadCase{"put into a missing bag", {0x13d, 1, 6, 99, 2}, u"put of an unknown"},
                      BadCase{"put into an occupied slot", {0x13d, 1, 6, 10, 0}, u"slot that is not free"},
                      BadCase{"put beyond the bag's slots", {0x13d, 1, 6, 10, 4}, u"slot that is not free"},
                      BadCase{"move into an occupied slot", {0x14a, 1, 6, 10, 0}, u"move into a slot"},
                      BadCase{"remove an item that lies in no bag", {0x14c, 1, 6}, u"not in the inventory"},
                      BadCase{"swap with an item outside the bags", {0x151, 1, 5, 6}, u"swap of items"},
                      BadCase{"inventory made twice", {0x143, 1, 0}, u"inventory exists already"},
                      BadCase{"destroy of an unknown inventory", {0x144, 4}, u"no such inventory"},
                      BadCase{"bag of an unknown type", {0x13e, 1, 9, 3, 40, 4, 0}, u"bag of an unknown type"},
                      BadCase{"bag on a taken number", {0x13e, 1, 1, 0, 41, 4, 0}, u"bag number taken"},
                      BadCase{"detach of a detached bag", {0x14d, 1, 77}, u"detach of an unknown"},
                      BadCase{"weapon set beyond the sets", {0x146, 1, 4, 5, 6}, u"beyond the sets"},
                      BadCase{"select beyond the sets", {0x147, 1, 9}, u"beyond the sets"},
                      BadCase{"swap of carried bags beyond the numbers", {0x14b, 1, 0, 5}, u"beyond the carried"},
                      BadCase{"book beyond the books", {0x137, 0xFFFFFFFF, 1}, u"beyond the book table"},
                      BadCase{"market list beyond the lists", {0x157, 6, 0}, u"market list 6"},
                      BadCase{"assignment of an unknown item", {0x134, 99, 1, 0x40000000}, u"item 99 is not known"},
                      BadCase{"assignment for a negative time", {0x134, 5, 1, 0xC0000000}, u"negative time"},
                      BadCase{"price of an unknown item", {0x154, 99, 5}, u"item 99 is not known"},
                      BadCase{"bundle that is not known", {0x150, 1, 99}, u"bundle of an unknown"}));

// A server that repeats a faulty item message grows the log by one line of
// each kind, kinds that share a helper's line included; the count of the
// rest is told when the client is reset.
TEST_F(ItemRecvTest, RepeatedBadInputIsLoggedOnceAndCounted) {
    MakeInventory();
    GcTestLogCapture log;
    // Each round uses new ids, which shows that a kind is told by its line and name and not by the
    // id in it.
    for (uint32_t i = 0; i < 5000; ++i) {
        for (std::vector<uint32_t> msg :
             {std::vector<uint32_t>{0x15f, 1000 + i, 0, 1},      // detail, unknown item
              std::vector<uint32_t>{0x13d, 1, 1000 + i, 10, 2},  // put, unknown item
              std::vector<uint32_t>{0x144, 4 + i}}) {            // destroy, unknown inventory
            msg.resize(msg.size() + 80, 0);
            ASSERT_TRUE(ItemProtoDispatch(msg.data()));
        }
    }
    std::vector<std::u16string> lines;
    // Takes in the count lines as well, so the 3 below also proves that none is written before the
    // reset.
    for (const std::u16string& line : log.Lines())
        if (line.find(u"ItemCli:") != std::u16string::npos || line.find(u"more like") != std::u16string::npos)
            lines.push_back(line);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_NE(lines[0].find(u"item 1000 is not known"), std::u16string::npos);
    EXPECT_NE(lines[1].find(u"put of an unknown"), std::u16string::npos);
    EXPECT_NE(lines[2].find(u"no such inventory"), std::u16string::npos);
    ItemCliReset();
    // 5000 drops of the kind less the one written. The name in brackets tells kinds with the same
    // format apart.
    EXPECT_TRUE(log.Contains(
        u"4999 more like \"ItemCli: %s %u is not known; message dropped\" (item) were left out"));
    EXPECT_TRUE(log.Contains(u"(no such inventory) were left out"));
    size_t counts = 0;
    for (const std::u16string& line : log.Lines())
        counts += line.find(u"more like") != std::u16string::npos;
    EXPECT_EQ(counts, 3u);
}

TEST_F(ItemRecvTest, AnUnlistedSuffixAttributeSkipsThatModifierOnly) {
    GcTestLogCapture log;
    // The first argument of 650 is the attribute, 7, which the log line below names. The detail is
    // still accepted.
    MakeItem(5, 2, {ItemCodeMakeValue(7, 3 << 1 | 1), ItemCodeMake(650, 7, 4, ITEM_CODE_GROUP_END),
                    ItemCodeMake(528, 0, 3, ITEM_CODE_GROUP_END)});
    ASSERT_TRUE(ItemCliIsDetailHigh(5));
    // The texts are built when first read, and the modifier skipped then.
    TextCodedString description = ItemCliGetDescription(5, ITEM_NAME_ALL, 0);
    EXPECT_NE(description, nullptr);
    EXPECT_TRUE(log.Contains(u"modifier 650 names attribute 7, which has no suffix"));
}

TEST_F(ItemRecvTest, TheResetEmptiesEverything) {
    MakeInventory();
    MakeItem(5, 9);
    Recv(TestItemMsgPut(1, 5, 10, 0));
    Recv({0x156, 5, 1, 2, 0});
    // The list has an entry and the item gets a running assignment, so the reset has a list to
    // announce and a timer to take away.
    Recv({0x157, 0, 0});
    Recv(TestGameMsg(0x134).U(5).U(77).F(9.0f));
    Forget();
    ItemCliReset();
    EXPECT_FALSE(ItemCliValidate(5));
    EXPECT_FALSE(ItemCliHasInventory());
    std::vector<ItemMarketEntry> entries;
    EXPECT_FALSE(ItemCliGetMarket(0, &entries, nullptr));
    EXPECT_EQ(HeardOf(ITEM_MSG_MARKET), (std::vector<Words>{{0}}));
    // The timer is cancelled, or it would fire for an item that is gone.
    EXPECT_EQ(world.removed, (Words{5}));
}

}  // namespace
