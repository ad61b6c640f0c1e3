// The getters over items and bags: usability and equipment masks, the
// upgrade fit test, definitions, PvP indexes and requirements, the stored
// and fresh names with their additions, and the carried-bag walks.
#include "Game/Item/ItemCli.h"

#include <gtest/gtest.h>

#include "Game/Const/ConstItem.h"
#include "Game/Item/ItemBag.h"
#include "Game/Item/ItemTestUtil.h"

namespace {

using Words = std::vector<uint32_t>;

class ItemGetTest : public ItemTest {
public:
    using ItemTest::Recv;
};

// Usability depends on the type and on where the item lies, while the equipment mask follows the
// type's slot: slot 0 gives 1 << 0 = 0x1 and slot 1 gives 1 << 1 = 0x2.
TEST_F(ItemGetTest, UsabilityAndEquipmentMasksFollowTheTypeTable) {
    MakeInventory();
    Recv(TestItemMsgBag(1, 3, 0, 16, 4, 0));  // the unusable bag, number 6
    MakeItem(1, 27);  // a sword: main hand
    MakeItem(2, 24);  // a shield: off-hand
    MakeItem(3, 9);   // no slot
    // The same type as item 1, so only the bag it is put into, 16, can make the difference.
    MakeItem(4, 27);
    Recv(TestItemMsgPut(1, 4, 16, 0));
    EXPECT_TRUE(ItemCliIsUsable(1));
    EXPECT_EQ(ItemCliGetEquipMask(1), 0x1u);
    EXPECT_EQ(ItemCliGetEquipMask(2), 0x2u);
    EXPECT_FALSE(ItemCliIsUsable(3));
    EXPECT_EQ(ItemCliGetEquipMask(3), 0u);
    EXPECT_FALSE(ItemCliIsUsable(4));  // it lies in bag 6
    EXPECT_EQ(ItemCliGetTypeEquipSlot(27), 0u);
    // A type without a slot answers ITEM_EQUIP_SLOTS, not slot 0, so a caller must test for it
    // before using the result as a slot.
    EXPECT_EQ(ItemCliGetTypeEquipSlot(99), ITEM_EQUIP_SLOTS);
}

// Item 1 meets all the conditions. Each of the others breaks exactly one: three units, the flag,
// and a custom text.
TEST_F(ItemGetTest, PlainSinglesHaveOneUnitNoTextAndNoFlag0x80) {
    MakeItem(1, 9);
    MakeItem(2, 9, {}, 0, 0, 3);
    MakeItem(3, 9, {}, ITEM_FLAG_PLAIN);
    MakeItem(4, 9);
    Recv(TestGameMsg(0x139).U(4).S(u"Mine", 32));
    EXPECT_TRUE(ItemCliIsPlainSingle(1));
    EXPECT_FALSE(ItemCliIsPlainSingle(2));
    EXPECT_FALSE(ItemCliIsPlainSingle(3));
    EXPECT_FALSE(ItemCliIsPlainSingle(4));
}

// The base is item 1 and the component item 2. `target` goes into the component's code, and
// `restriction` is sent for the component afterwards.
struct UpgradeCase {
    const char* name;
    uint32_t baseType, baseFlags, compFlags, target, restriction;
    bool fits;
};

// WithParamInterface adds only the parameter. TestWithParam would bring in a second
// ::testing::Test next to the one the fixture already has.
class ItemUpgrades : public ItemGetTest, public ::testing::WithParamInterface<UpgradeCase> {};

// The kind flag selects the class bit to test. The wand's 0x0A3 has bit 7 (0x80) and takes kind
// 0x10000, the sword's 0x033 lacks it. The shield's 0x110 has bits 8 and 4, so kind 0x100000 fits
// and so does target 39, but target 40 needs bit 0 and fails. 0x110000 carries two kinds at once
// and is refused.
TEST_P(ItemUpgrades, FitByTypeFlagsAndRestriction) {
    const UpgradeCase& c = GetParam();
    MakeItem(1, c.baseType, {}, c.baseFlags);
    MakeItem(2, ITEM_TYPE_UPGRADE, {ItemCodeMake(603, 46, 0), ItemCodeMake(603, c.target, 0)}, c.compFlags);
    // Has to follow the creation of item 2, which it names. In the cases below 11 lets the upgrade
    // fit and 3 rules it out.
    Recv({0x159, 2, c.restriction});
    EXPECT_EQ(ItemCliCanUpgrade(1, 2), c.fits) << c.name;
}

// Class words: the sword 0x033, the wand 0x0A3, the shield 0x110, chest
// armour 0x040.
INSTANTIATE_TEST_SUITE_P(
    Cases, ItemUpgrades,
    ::testing::Values(UpgradeCase{"weapon kind on a wand: class bit 7", 22, 0, 0x10000, 22, 11, true},
                      UpgradeCase{"weapon kind on a sword: no class bit 7", 27, 0, 0x10000, 27, 11, false},
                      UpgradeCase{"weapon kind on an item with flags 0x42", 22, 0x42, 0x10000, 22, 11, false},
                      UpgradeCase{"armour kind needs flag 0x8000000", 4, 0, 0x4000000, 4, 11, false},
                      UpgradeCase{"armour kind with flag 0x8000000 and class bit 6", 4, 0x8000000, 0x4000000, 4, 11,
                                  true},
                      UpgradeCase{"shield, off-hand kind, bit 8", 24, 0x400, 0x100000, 24, 11, true},
                      UpgradeCase{"shield class 0x200 not set", 24, 0, 0x100000, 24, 11, true},
                      UpgradeCase{"shield with flag 0x8000", 24, 0x8000, 0x100000, 24, 11, false},
                      UpgradeCase{"no kind flag", 24, 0, 0, 24, 11, false},
                      UpgradeCase{"two kind flags", 24, 0, 0x110000, 24, 11, false},
                      UpgradeCase{"restriction of another", 24, 0, 0x100000, 24, 3, false},
                      UpgradeCase{"target 39 by class bit 4", 24, 0, 0x100000, 39, 11, true},
                      UpgradeCase{"target 40 without class bit 0", 24, 0, 0x100000, 40, 11, false}));

// An item has either a plain definition or a loot definition, chosen by ITEM_FLAG_LOOT_DEF, and
// the getter for the other one returns false.
TEST_F(ItemGetTest, DefinitionsLootDefinitionsAndPvpIndexes) {
    MakeItem(1, 9);
    TestItemFull f;
    f.item = 2;
    f.type = 9;
    f.flags = ITEM_FLAG_LOOT_DEF | ITEM_FLAG_PVP;
    f.definition = 44;
    f.codes = {ItemCodeMakeValue(630, 1)};
    Recv(TestItemMsgFull(f));
    // Starts at 9 so that the 0 expected for item 1 must have been written by the getter.
    uint32_t def = 9;
    EXPECT_TRUE(ItemCliGetItemDef(1, &def));
    EXPECT_EQ(def, 0u);
    EXPECT_FALSE(ItemCliGetLootDef(1, &def));
    EXPECT_TRUE(ItemCliGetLootDef(2, &def));
    EXPECT_EQ(def, 44u);
    EXPECT_FALSE(ItemCliGetItemDef(2, &def));
    // PvP item 1 has a file id in the content tables; without the PvP flag
    // the index is 0, and one of 340 or more counts as 0.
    EXPECT_EQ(ItemCliGetPvpItemIndex(2), 1u);
    EXPECT_EQ(ItemCliGetPvpItemIndex(1), 0u);
    // Only the id and the code change; type, flags and definition stay as for item 2. With the PvP
    // flag still set, the 0 can only come from index 400 being over the limit.
    f.item = 3;
    f.codes = {ItemCodeMakeValue(630, 400)};
    Recv(TestItemMsgFull(f));
    EXPECT_EQ(ItemCliGetPvpItemIndex(3), 0u);
    uint32_t attrib = 0, level = 0;
    ItemCliGetPvpItemRequirement(0, &attrib, &level);
    EXPECT_LE(attrib, 51u);
}

// Compares the words of the coded strings, first with the note alone and then with a custom text
// in front of it.
TEST_F(ItemGetTest, StoredNamesComeBackAndAdditionsAreAppended) {
    MakeItem(1, 9, {ItemCodeMake(528, 0, 5, ITEM_CODE_GROUP_END)}, ITEM_FLAG_NOTE, 0, 3);
    TextCodedString name = nullptr, description = nullptr;
    // Quantity 0 stands for the item's own, here 3, which is why the later build with an explicit
    // 3 must match.
    ItemCliBuildName(1, ITEM_NAME_ALL, 0, 0, &name, &description);
    // The words are copied out because the next build overwrites both pointers.
    const std::u16string stored = ItemTestWords(name), storedDesc = ItemTestWords(description);
    // A fresh build with the same flags and the own quantity gives the same.
    ItemCliBuildName(1, ITEM_NAME_ALL, 3, 0, &name, &description);
    EXPECT_EQ(ItemTestWords(name), stored);
    // The custom text, then the note, follow the description, each after a
    // line break.
    const size_t note = storedDesc.find(u"\x8102\x3196");  // text 77462
    ASSERT_NE(note, std::u16string::npos);
    Recv(TestGameMsg(0x139).U(1).S(u"Mine", 32));
    ItemCliBuildName(1, ITEM_NAME_ALL, 0, 0, &name, &description);
    const std::u16string withAdditions = ItemTestWords(description);
    // The line break takes the two words before the note, so the comparison stops ahead of it. Up
    // to there the custom text must not have changed the description.
    EXPECT_EQ(withAdditions.substr(0, note - 2), storedDesc.substr(0, note - 2));
    // Text 2503 fits in one word, so it is encoded as 0x100 + 2503. The player's words are then
    // searched for from this point on.
    const size_t custom = withAdditions.find(char16_t(0x100 + 2503));
    ASSERT_NE(custom, std::u16string::npos);
    EXPECT_NE(withAdditions.find(u"Mine", custom), std::u16string::npos);
    EXPECT_GT(withAdditions.find(u"\x8102\x3196"), custom);
    // Without a description the note stands alone.
    MakeItem(2, 9, {}, ITEM_FLAG_NOTE);
    // With nothing in front of it the note gets no line break, so it equals the bare encoded id.
    EXPECT_EQ(ItemTestWords(ItemCliGetDescription(2, ITEM_NAME_NOTE, 0)), ItemTestWords(TextEncodeId(77462)));
    // When no parts are asked for the result is null, not an empty string.
    EXPECT_EQ(ItemCliGetDescription(2, 0, 0), nullptr);
    // The short name for one unit and for the stack.
    EXPECT_NE(ItemTestWords(ItemCliBuildShortName(1, 0, 0)), ItemTestWords(ItemCliBuildShortName(1, 2, 0)));
}

TEST_F(ItemGetTest, PvpNamesAreBuiltFromTheConstantRecords) {
    TextCodedString name = nullptr, description = nullptr;
    ItemCliGetPvpItemName(0, 0, &name, &description);
    // Stops on a null name before the validator is given it.
    ASSERT_NE(name, nullptr);
    EXPECT_TRUE(TextValidateCoded(name));
    const uint32_t codes[] = {ItemCodeMake(528, 0, 5, ITEM_CODE_GROUP_END)};
    // The 1 is the number of entries in `codes` and must match the array.
    ItemCliGetPvpUnlockName(0, 0, 1, codes, &name, &description);
    ASSERT_NE(description, nullptr);
    EXPECT_TRUE(TextValidateCoded(description));
}

// Items 2 and 3 lie in slots 2 and 3 of bag 10, item 1 in bag 11 and item 4 in bag 50, so the walk
// gives 2, 3, 1, 4 whatever order the items were created in.
TEST_F(ItemGetTest, CarriedBagsAreWalkedByNumberThenSlot) {
    MakeInventory();
    for (uint32_t id : {1u, 2u, 3u, 4u}) {
        TestItemFull f;
        f.item = id;
        f.type = id == 4 ? 27 : 9;
        f.definition = id == 2 ? 8 : 7;
        Recv(TestItemMsgFull(f));
    }
    Recv(TestItemMsgPut(1, 1, 11, 0));
    Recv(TestItemMsgPut(1, 2, 10, 2));
    Recv(TestItemMsgPut(1, 3, 10, 3));
    Recv(TestItemMsgPut(1, 4, 50, 0));
    // The second argument is the item to continue after: 0 begins the walk, and a result of 0 ends
    // it. Item 2 is skipped for its definition 8. Item 4 has definition 7 but is not returned,
    // although the enumeration below lists it.
    EXPECT_EQ(ItemCliFindNextByDef(7, 0), 3u);
    EXPECT_EQ(ItemCliFindNextByDef(7, 3), 1u);
    EXPECT_EQ(ItemCliFindNextByDef(7, 1), 0u);
    uint32_t ids[8], count = 0;
    unsigned n = 0;
    ItemCliEnumCarried(1, 8, ids, &n);
    EXPECT_EQ(Words(ids, ids + n), (Words{2, 3, 1, 4}));
    // The limit caps the count as well: four items are carried, but n is 2.
    ItemCliEnumCarried(1, 2, ids, &n);
    EXPECT_EQ(n, 2u);
    (void)count;
    EXPECT_TRUE(ItemCliIsCarriedBag(4));
    // Bag number 4 is the last carried one; 5 and the negative number are answered with false.
    EXPECT_FALSE(ItemCliIsCarriedBag(5));
    EXPECT_FALSE(ItemCliIsCarriedBag(-1));
    EXPECT_EQ(ItemCliGetInventory(3), 1u);
    EXPECT_EQ(ItemCliGetInventory(99), 0u);
    EXPECT_EQ(ItemCliFirstFreeCarriedBag(), 0u);
}

// A callback left over from before the reset would refer to a table that has been emptied, so the
// reset must withdraw it.
TEST_F(ItemGetTest, TheFileTableResetForgetsItsCallback) {
    ItemCliEnableFileRequests();
    MakeItem(1, 9);
    Recv({0x13a, 1, 900});
    // The request for file 900 must have registered the callback, or finding it null after the
    // reset would prove nothing.
    ASSERT_TRUE(world.done);
    ItemCliReset();
    EXPECT_EQ(world.done, nullptr);
    // The same file is asked for again after the reset.
    MakeItem(1, 9);
    // Clears the record of the first request, so the entry expected below can only come from after
    // the reset. Nothing here enables requests again, so that setting must outlive ItemCliReset.
    world.files.clear();
    Recv({0x13a, 1, 900});
    EXPECT_EQ(world.files, (std::vector<Words>{{900, 0x14}}));
}

}  // namespace
