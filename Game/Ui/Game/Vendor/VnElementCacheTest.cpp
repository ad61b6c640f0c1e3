// The material cache: grouping by kind, sorting by quantity with insertion
// order for equal quantities, totals, re-sorting after a change, the
// enumeration cursor, node recycling, and server items that are skipped.
#include "Game/Ui/Game/Vendor/VnElementCache.h"

#include "Game/Ui/Game/Vendor/VnTestUtil.h"

#include <gtest/gtest.h>

namespace {

// Checks the material cache against a fake world. Material describes an item to that world without
// caching it; it enters the cache through the carried list when the cache is created, or through a
// direct Add. Enum then reads a kind's list back in order. TearDown destroys the cache after each
// test, since it is a global that the next test must be able to create again.
class VnElementCacheTest : public ::testing::Test {
protected:
    void TearDown() override { VnElementCacheDestroy(); }
    // A second call for the same id overwrites the item in the world, and the cache does not
    // notice until it is told.
    void Material(uint32_t id, uint32_t kind, uint32_t quantity) {
        VnFakeItem& item = m_world.items[id];
        item.data.type = VN_ITEM_TYPE_MATERIAL;
        item.element = kind;
        item.quantity = quantity;
    }
    // The last item comes back in the call that sets the cursor to the end, so it is stored before
    // the loop tests the cursor. An empty kind gives 0, which is not stored.
    std::vector<uint32_t> Enum(uint32_t kind) {
        std::vector<uint32_t> ids;
        int32_t cursor = 0;
        while (cursor != VN_ELEMENT_ENUM_END)
            if (const uint32_t id = VnElementCacheEnum(kind, &cursor))
                ids.push_back(id);
        return ids;
    }
    VnFakeWorld m_world;
};

TEST_F(VnElementCacheTest, EqualQuantitiesKeepInsertionOrderAndASmallerComesFirst) {
    Material(1, 5, 10);
    Material(2, 5, 10);
    Material(3, 5, 7);
    Material(4, 6, 1);
    m_world.carried = {1, 2, 3, 4};
    VnElementCacheCreate();
    // Item 3 arrives last with the smallest quantity and moves to the front, while 1 and 2 stay in
    // the order carried.
    EXPECT_EQ(Enum(5), (std::vector<uint32_t>{3, 1, 2}));
    // 10 + 10 + 7.
    EXPECT_EQ(VnElementCacheGetTotal(5), 27u);
    EXPECT_EQ(Enum(6), (std::vector<uint32_t>{4}));
}

TEST_F(VnElementCacheTest, AChangedQuantityMovesTheItemAndTheTotalFollows) {
    Material(1, 2, 20);
    Material(2, 2, 30);
    Material(3, 2, 250);
    m_world.carried = {1, 2, 3};
    VnElementCacheCreate();
    EXPECT_EQ(Enum(2), (std::vector<uint32_t>{1, 2, 3}));
    // Changes the world only; the cached list and total move with the Update call that follows.
    m_world.items[3].quantity = 3;
    EXPECT_EQ(VnElementCacheUpdate(3), 1u);
    EXPECT_EQ(Enum(2), (std::vector<uint32_t>{3, 1, 2}));
    // 250 became 3, so the total falls by 247 to 53.
    EXPECT_EQ(VnElementCacheGetTotal(2), 300u - 247u);
    EXPECT_EQ(VnElementCacheUpdate(3), 0u) << "the same quantity again";
    m_world.items[3].flagged = false;
    // The quantity differs from the cached 3, so only the missing flag can make the update return
    // 0.
    m_world.items[3].quantity = 100;
    EXPECT_EQ(VnElementCacheUpdate(3), 0u) << "without flag bit 2";
}

TEST_F(VnElementCacheTest, AnEmptyKindEndsAtOnceAndTheEndStays) {
    VnElementCacheCreate();
    int32_t cursor = 0;
    EXPECT_EQ(VnElementCacheEnum(9, &cursor), 0u);
    EXPECT_EQ(cursor, VN_ELEMENT_ENUM_END);
    // A second call with the end cursor must not start over at the first item.
    EXPECT_EQ(VnElementCacheEnum(9, &cursor), 0u);
    EXPECT_EQ(cursor, VN_ELEMENT_ENUM_END);
}

TEST_F(VnElementCacheTest, ItemsThatAreNoKnownMaterialAreSkipped) {
    Material(1, ITEM_ELEMENT_NONE, 5);  // type 11 without a material kind
    Material(2, 3, 5);
    m_world.items[2].data.type = 10;  // no material
    Material(3, 3, 4);
    // Four ids are offered and only item 3 qualifies, so the list and the total must show it
    // alone.
    m_world.carried = {1, 2, 3, 99};  // 99: not known to the item client
    VnElementCacheCreate();
    EXPECT_EQ(Enum(3), (std::vector<uint32_t>{3}));
    EXPECT_EQ(VnElementCacheGetTotal(3), 4u);
    EXPECT_EQ(VnElementCacheAdd(1), 0u);
    EXPECT_EQ(VnElementCacheAdd(99), 0u);
    EXPECT_EQ(VnElementCacheRemove(99), 0u);
    EXPECT_EQ(VnElementCacheUpdate(1), 0u);
    // The total checked next proves that a repeated Add does not count the quantity twice.
    EXPECT_EQ(VnElementCacheAdd(3), 0u) << "already cached";
    EXPECT_EQ(VnElementCacheGetTotal(3), 4u);
}

TEST_F(VnElementCacheTest, RemovedNodesAreReusedAndTheListsStayWhole) {
    for (uint32_t id = 1; id <= 6; ++id)
        Material(id, id % 2, id);
    VnElementCacheCreate();
    // No carried list was set, so every item enters here, and nodes of the two kinds alternate in
    // the array.
    for (uint32_t id = 1; id <= 6; ++id)
        EXPECT_EQ(VnElementCacheAdd(id), 1u);
    EXPECT_EQ(VnElementCacheRemove(4), 1u);
    EXPECT_EQ(VnElementCacheRemove(4), 0u);
    EXPECT_EQ(Enum(0), (std::vector<uint32_t>{2, 6}));
    // 2 + 6, after the 4 has gone.
    EXPECT_EQ(VnElementCacheGetTotal(0), 8u);
    // Takes over the node that item 4 left, yet must be sorted by its own quantity, between 2 and
    // 6.
    Material(7, 0, 3);
    EXPECT_EQ(VnElementCacheAdd(7), 1u);
    EXPECT_EQ(Enum(0), (std::vector<uint32_t>{2, 7, 6}));
    // The other kind's list must not be disturbed by the reuse.
    EXPECT_EQ(Enum(1), (std::vector<uint32_t>{1, 3, 5}));
    VnElementCacheDestroy();
    EXPECT_FALSE(VnElementCacheExists());
    VnElementCacheDestroy();  // no cache: nothing happens
}

}  // namespace
