// Item helpers through a fake item client that records the requests: masks,
// inventories of agents and back, and every kind of drop, including the
// drops the server's messages have overtaken.
#include "Game/Ui/Game/GmItemHelpers.h"

#include "Base/Rtl/Log.h"
#include "Base/Rtl/LogTestUtil.h"
#include "Game/Ui/Game/GmItemTestUtil.h"

#include <gtest/gtest.h>

namespace {

using Lines = std::vector<std::string>;

// Runs the item helpers against GmFakeItemWorld, whose recorded requests are compared as lines of
// text. The fixture tests that need items put them into the fake's table by id, call a helper,
// then drain the requests with Take and the log with Logged, so that one step's output does not
// count in the next. Sound lines share the request log, which lets the tests check order as well
// as content. Refused requests must return false and leave the request log empty.
TEST(GmItemHelpers, EquipMasksTestUpperAndLowerSlots) {
    EXPECT_FALSE(GmItemEquipMaskTest(0x003));
    EXPECT_TRUE(GmItemEquipMaskTestLower(0x003));
    EXPECT_TRUE(GmItemEquipMaskTest(0x004));
    EXPECT_FALSE(GmItemEquipMaskTestLower(0x004));
    EXPECT_TRUE(GmItemEquipMaskTest(0x100));
    EXPECT_FALSE(GmItemEquipMaskTest(0));
    EXPECT_DEATH(GmItemEquipMaskTest(0x200), "EQUIP_MASK_ALL");
    EXPECT_DEATH(GmItemEquipMaskTestLower(0x200), "EQUIP_MASK_ALL");
}

class GmItemHelpersTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_log = LogQueueCreate(0);
        // With the fake's defaults, agent 100 owning inventory 1, these two heroes give the
        // expected pairs: agent 201 with inventory 2 and agent 202 with inventory 3.
        m_fake.AddHero(201, 2);
        m_fake.AddHero(202, 3);
    }
    void TearDown() override { LogQueueDestroy(m_log); }
    Lines Logged() { return TestLogTake(m_log); }

    GmFakeItemWorld m_fake;
    LogQueue* m_log = nullptr;
};

TEST_F(GmItemHelpersTest, InventoriesAndAgentsMapBothWays) {
    EXPECT_EQ(GmItemGetInventoryAgent(1), 100u);
    EXPECT_EQ(GmItemGetInventoryAgent(3), 202u);
    EXPECT_EQ(GmItemGetInventoryAgent(9), 0u);
    EXPECT_EQ(GmItemGetAgentInventoryId(100), 1u);
    EXPECT_EQ(GmItemGetAgentInventoryId(201), 2u);
    EXPECT_EQ(GmItemGetAgentInventoryId(555), 0u) << "neither the character nor a hero";
}

TEST_F(GmItemHelpersTest, EquippingGoesToTheCharacterOrTheHeroAfterTheSound) {
    m_fake.items[7] = {};
    EXPECT_TRUE(GmItemEquipOnAgent(7, 100));
    EXPECT_TRUE(GmItemEquipOnAgent(7, 202));
    EXPECT_EQ(m_fake.Take(), (Lines{"sound 67d7", "equip 7", "sound 67d7", "hero equip 202 7"}));
    // Agent 999 is neither the controlled agent nor a listed hero, so not even the sound may be
    // recorded; the one trace is a log line.
    EXPECT_FALSE(GmItemEquipOnAgent(7, 999)) << "a hero gone since the drag";
    EXPECT_TRUE(m_fake.Take().empty());
    EXPECT_EQ(Logged().size(), 1u);
}

TEST_F(GmItemHelpersTest, DropsIntoBagsSendTheRightMove) {
    struct Case {
        const char* what;
        GmFakeItem item;
        uint32_t quantity;
        Lines expected;
    };
    GmFakeItem stack;
    stack.quantity = 10;
    GmFakeItem emptyBag;
    emptyBag.bagNumber = 2;
    GmFakeItem fullBag = emptyBag;
    fullBag.occupied = 3;
    GmFakeItem worn;
    worn.equipSlot = 4;
    // Inventory 3 belongs to hero 202, which is why the last case expects that agent in its
    // request.
    GmFakeItem heroWorn = worn;
    heroWorn.inventory = 3;
    // Moves carry the bag's index, while unequips carry its id: bag 1 becomes 1001 through the
    // fake's bagId, and 6 is the target slot in both.
    const Case kCases[] = {
        {"part of a stack", stack, 3, {"move quantity 50 3 1 6"}},
        {"a whole stack", stack, 10, {"move 50 1 6"}},
        {"an empty bag", emptyBag, 1, {"move bag 50 1 6"}},
        {"a bag still holding items", fullBag, 1, {}},
        {"the character's equipment", worn, 1, {"sound 67e8", "unequip 4 1001 6"}},
        {"a hero's equipment", heroWorn, 1, {"sound 67e8", "hero unequip 202 4 1001 6"}},
    };
    for (const Case& c : kCases) {
        m_fake.items[50] = c.item;
        const bool sent = GmItemMoveToBag(50, c.quantity, 1, 6);
        // An empty expectation also means a false result, so the full bag is refused, and without
        // a log line.
        EXPECT_EQ(sent, !c.expected.empty()) << c.what;
        EXPECT_EQ(m_fake.Take(), c.expected) << c.what;
        EXPECT_TRUE(Logged().empty()) << c.what;
    }
}

TEST_F(GmItemHelpersTest, DropsOvertakenByTheServerSendNothingAndLogOnce) {
    // The item went away between drag and drop.
    EXPECT_FALSE(GmItemMoveToBag(61, 1, 0, 0));
    EXPECT_TRUE(m_fake.Take().empty());
    EXPECT_EQ(Logged().size(), 1u);
    // The equipped stack was split by the server: the drag's quantity no
    // longer is the whole stack.
    GmFakeItem worn;
    worn.equipSlot = 6;
    worn.quantity = 5;
    m_fake.items[62] = worn;
    // The drag says 8 but the table now holds 5.
    EXPECT_FALSE(GmItemMoveToBag(62, 8, 0, 0));
    EXPECT_TRUE(m_fake.Take().empty());
    EXPECT_EQ(Logged().size(), 1u);
    // Equipped in an inventory nobody here owns any more.
    worn.quantity = 1;
    worn.inventory = 77;
    m_fake.items[63] = worn;
    EXPECT_FALSE(GmItemMoveToBag(63, 1, 0, 0));
    EXPECT_TRUE(m_fake.Take().empty());
    EXPECT_EQ(Logged().size(), 1u);
}

TEST_F(GmItemHelpersTest, UnequippingToNoBagSendsBagIdZero) {
    // Bag -1 must not go through bagId, which would give 999 here.
    EXPECT_TRUE(GmItemUnequipToBag(100, 3, -1, 0));
    EXPECT_EQ(m_fake.Take(), (Lines{"sound 67e8", "unequip 3 0 0"}));
    // Item 1 is not in the table, so the bag's range has to be asserted before the item is looked
    // up.
    EXPECT_DEATH(GmItemMoveToBag(1, 1, 21, 0), "targetBag < ITEM_BAG_SLOTS");
}

}  // namespace
