// The competitive item windows' rules: tabs, professions and unlocks (with
// server values past the tables), the equipment record a tab takes, upgrades
// that fit, the lists' filters and orders, and what creating sends or asks.
#include "Game/Ui/Game/PvpItem/PvpItemInt.h"

#include <gtest/gtest.h>

#include "Game/Ui/Game/PvpItem/PvpItemTestUtil.h"

namespace {

TEST(PvpItemInt, TabsAcceptTheirTypesAndMakeForTheirSlot) {
    struct Case {
        uint32_t kind, type;
        bool accepts;
    };
    const Case kCases[] = {
        {0, 5, true},  {0, 35, true}, {0, 2, false}, {1, 2, true},   {1, 28, true}, {2, 39, true},
        {3, 16, true}, {4, 7, true},  {5, 13, true}, {6, 19, true},  {7, 4, true},  {7, 46, false},
        {8, 4, false}, {2, 12, true}, {3, 7, false}, {1, 36, true},
    };
    for (const Case& c : kCases)
        EXPECT_EQ(PvpItemKindAccepts(c.kind, c.type), c.accepts) << c.kind << " " << c.type;
    const uint32_t slots[] = {0, 0, 1, 4, 2, 6, 3, 5};
    for (uint32_t kind = 0; kind < PVP_ITEM_KINDS; ++kind)
        EXPECT_EQ(PvpItemKindSlot(kind), slots[kind]) << kind;
    EXPECT_EQ(PvpItemKindSlot(8), PVP_ITEM_SLOT_NONE);
    EXPECT_EQ(PvpItemKindCaption(2), 50509u);
    EXPECT_EQ(PvpItemSlotDefaultType(4), 16u);
    EXPECT_EQ(PvpItemSlotDefaultType(0), PVP_ITEM_TYPE_NONE);
}

TEST(PvpItemInt, UpgradesThatFitABaseItem) {
    struct Case {
        uint32_t base, upgrade;
        bool fits;
    };
    const Case kCases[] = {
        {2, 37, true},  {2, 38, true},  {2, 40, true},  {2, 2, true},   {2, 39, false}, {7, 0, true},
        {7, 7, true},   {7, 37, false}, {12, 39, true}, {12, 40, true}, {12, 37, false}, {22, 41, true},
        {26, 38, false}, {46, 99, true}, {30, 30, true}, {30, 31, false},
    };
    for (const Case& c : kCases)
        EXPECT_EQ(PvpItemUpgradeAccepts(c.base, c.upgrade), c.fits) << c.base << " " << c.upgrade;
}

TEST(PvpItemInt, ProfessionsOfThePlayerAndHeroesOnlyAndNoneForStrangeOnes) {
    PvpItemFakeWorld w;
    w.heroes = {7, 8};
    w.profession[7] = 5;
    w.profession[8] = 11;  // past the professions: from the server
    w.profession[9] = 3;   // not ours
    EXPECT_EQ(PvpItemProfession(1), 2u);
    EXPECT_EQ(PvpItemProfession(7), 5u);
    EXPECT_EQ(PvpItemProfession(8), PVP_ITEM_PROFESSION_NONE);
    EXPECT_EQ(PvpItemProfession(9), PVP_ITEM_PROFESSION_NONE);
    EXPECT_EQ(PvpItemProfession(0), PVP_ITEM_PROFESSION_NONE);
}

TEST(PvpItemInt, UnlocksByTheAccountsBitsAndPastTheTableLocked) {
    PvpItemFakeWorld w;
    w.Unlock(3);
    w.Unlock(389);
    EXPECT_FALSE(PvpItemIsLocked(3));
    EXPECT_TRUE(PvpItemIsLocked(4));
    EXPECT_FALSE(PvpItemIsLocked(389));
    EXPECT_TRUE(PvpItemIsLocked(390));
    EXPECT_TRUE(PvpItemIsLocked(0xFFFFFFFF));
}

// The tab takes the first record for its slot whose base item fits; records
// naming items or unlocks past the tables are skipped.
TEST(PvpItemInt, SpecRecordOfATabSkipsWhatIsPastTheTables) {
    PvpItemFakeWorld w;
    const uint32_t axe = w.AddBase(2), sword = w.AddBase(5);
    ItemEquipSpec spec{};
    spec.count = 5;
    spec.entries[0] = {0, 340, 0, {}, 0};          // base item past the table
    spec.entries[1] = {0, axe, 1, {390}, 0};       // unlock past the table
    spec.entries[2] = {0, axe, 4, {1, 2, 3}, 0};   // more unlocks than slots
    spec.entries[3] = {0, sword, 2, {4, 5}, 0};
    spec.entries[4] = {1, 0, 0, {}, 0};
    ItemEquipSpecEntry e{};
    ASSERT_TRUE(PvpItemSpecFind(spec, 0, &e));  // kind 0 takes type 5
    EXPECT_EQ(e.pvpItem, sword);
    EXPECT_FALSE(PvpItemSpecFind(spec, 1, &e));  // only the bad axes were for kind 1
    ASSERT_TRUE(PvpItemSpecFind(spec, 2, &e));   // slot 1, base 0
    EXPECT_EQ(e.pvpItem, 0u);
    spec.count = 200;  // a count past the entries reads only the entries
    EXPECT_TRUE(PvpItemSpecFind(spec, 0, &e));
}

TEST(PvpItemInt, ListsFilterByChapterMaskProfessionTypeAndSlot) {
    PvpItemFakeWorld w;
    const uint32_t sword = w.AddBase(5);
    const uint32_t otherProf = w.AddBase(5, 4);
    const uint32_t ownProf = w.AddBase(5, 2);
    const uint32_t lockedChapter = w.AddBase(5, PVP_ITEM_PROFESSION_NONE, 3);
    const uint32_t axe = w.AddBase(2);
    const uint32_t boots = w.AddBase(16);
    w.chapters = 0x1;
    PvpItemFilter base{1, 0, PVP_ITEM_TYPE_NONE, 2, 0, PVP_ITEM_BASE_MASK, false};
    EXPECT_EQ(PvpItemListFill(base), (std::vector<uint32_t>{sword, ownProf}));
    (void)otherProf, (void)lockedChapter, (void)axe;
    // Armour tabs list only for the controlled character.
    PvpItemFilter armour{1, 3, PVP_ITEM_TYPE_NONE, 2, 4, PVP_ITEM_BASE_MASK, false};
    EXPECT_EQ(PvpItemListFill(armour), (std::vector<uint32_t>{boots}));
    armour.agent = 7;
    EXPECT_TRUE(PvpItemListFill(armour).empty());

    const uint32_t hilt = w.AddUnlock(37, 0x10000, 5);
    const uint32_t pommel = w.AddUnlock(38, 0x100000, 5);
    const uint32_t hidden = w.AddUnlock(37, 0x10000, 5, PVP_ITEM_UNLOCK_NEVER_LISTED);
    const uint32_t rune = w.AddUnlock(0, 0x10000, 5);
    PvpItemFilter upgrades{1, 0, 5, 2, 0, 0x10000, true};
    EXPECT_EQ(PvpItemListFill(upgrades), (std::vector<uint32_t>{hilt}));
    upgrades.type = PVP_ITEM_TYPE_NONE;
    EXPECT_EQ(PvpItemListFill(upgrades), (std::vector<uint32_t>{hilt, rune}));
    (void)pommel, (void)hidden;
}

// Entry 0 first, then items whose requirement the agent meets, then the
// rest, each by index; upgrades unlocked first, each group by sort key.
TEST(PvpItemInt, ListOrders) {
    std::vector<PvpItemSortKey> base = {
        {9, false, false, 0}, {4, true, false, 0}, {0, false, false, 0}, {2, false, false, 0}, {7, true, false, 0},
    };
    PvpItemSort(&base, false);
    std::vector<uint32_t> got;
    for (const PvpItemSortKey& k : base)
        got.push_back(k.index);
    EXPECT_EQ(got, (std::vector<uint32_t>{0, 4, 7, 2, 9}));

    std::vector<PvpItemSortKey> up = {
        {5, false, true, 1}, {6, false, false, 9}, {7, false, false, 3}, {8, false, true, 0}, {0, false, true, 4},
    };
    PvpItemSort(&up, true);
    got.clear();
    for (const PvpItemSortKey& k : up)
        got.push_back(k.index);
    // Entry 0 is never locked: it sorts by its key among the unlocked.
    EXPECT_EQ(got, (std::vector<uint32_t>{7, 0, 6, 8, 5}));
}

TEST(PvpItemInt, RequirementsMetByTheAgentsAttributeLevel) {
    PvpItemFakeWorld w;
    w.requirement[3] = {17, 9};
    w.attribute[{1, 17}] = 9;
    w.attribute[{7, 17}] = 8;
    EXPECT_TRUE(PvpItemMeetsRequirement(1, 3));
    EXPECT_FALSE(PvpItemMeetsRequirement(7, 3));
    EXPECT_FALSE(PvpItemMeetsRequirement(1, 4));  // none: counts as not met
}

TEST(PvpItemInt, CreatingSendsOrAsksFirst) {
    using S = PvpItemCreateStep;
    struct Case {
        const char* what;
        bool shown, checked;
        uint32_t item, flags;
        bool confirmed;
        S step;
        uint32_t slot, equip;
    };
    const Case kCases[] = {
        {"unchecked: no slot, no equip, no question", true, false, 50, 0, false, S::Send, 9, 255},
        {"a new base item over a made one is refused", true, true, 50, PVP_ITEM_FLAGS_MADE, false, S::RefuseKept, 4, 0},
        {"checked over an empty slot", true, true, 0, 0, false, S::Send, 4, 0},
        {"checked over a bought item asks", true, true, 50, 0, false, S::AskReplace, 4, 0},
        {"confirmed", true, true, 50, 0, true, S::Send, 4, 0},
        {"hero: hidden box, same question", false, false, 50, 0x10, false, S::AskReplace, 4, 0},
        {"a kept item refuses", false, false, 50, PVP_ITEM_FLAG_REPLACEABLE | 0x10, false, S::RefuseKept, 4, 0},
    };
    const PvpItemSelection sel{12, {0, 7, 9}, 3};
    for (const Case& c : kCases) {
        const PvpItemCreatePlan p = PvpItemPlanCreate(sel, 3, c.shown, c.checked, c.item, c.flags, c.confirmed);
        EXPECT_EQ(p.step, c.step) << c.what;
        EXPECT_EQ(p.slot, c.slot) << c.what;
        EXPECT_EQ(p.equip, c.equip) << c.what;
    }
    // Entry 0 (base item 0) remakes the made item in the slot.
    EXPECT_EQ(PvpItemPlanCreate({0, {4, 0, 0}, 3}, 3, true, true, 50, PVP_ITEM_FLAGS_MADE, false).step, S::Send);
    const PvpItemCreatePlan p = PvpItemPlanCreate({12, {4, 0, 9}, 3}, 0, true, false, 0, 0, false);
    ASSERT_EQ(p.upgradeCount, 2u);
    EXPECT_EQ(p.upgrades[0], 4u);
    EXPECT_EQ(p.upgrades[1], 9u);
}

TEST(PvpItemInt, TheTabOfTheEquippedWeapon) {
    PvpItemFakeWorld w;
    w.equipped[{100, 0}] = 50;
    w.itemType[50] = 22;  // kind 1
    EXPECT_EQ(PvpItemKindOfEquipment(1), 1u);
    w.equipped.erase({100, 0});
    w.equipped[{100, 1}] = 51;
    w.itemType[51] = 24;  // kind 2
    EXPECT_EQ(PvpItemKindOfEquipment(1), 2u);
    w.itemType[51] = 99;
    EXPECT_EQ(PvpItemKindOfEquipment(1), 3u);
}

}  // namespace
