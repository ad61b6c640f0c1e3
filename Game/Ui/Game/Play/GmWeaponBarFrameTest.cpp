// The weapon bar's frames over a scripted world: a tile per shown set in
// the bar's grid, the view's keys and a tile's click switching sets in two
// phases, the tiles' zoom on the frame tick, the server's answers, a weapon
// dropped on a tile, and each tile's icons and tip.
#include "Game/Ui/Game/Play/GmWeaponBarFrame.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Engine/Controls/CtlTestUtil.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameInput.h"
#include "Engine/Frame/FrameRect.h"
#include "Engine/Frame/FrameSys.h"
#include "Game/Item/ItemBag.h"
#include "Game/Item/ItemCli.h"
#include "Game/Pref/Pref.h"

namespace {

constexpr uint32_t kPlayer = 100, kInventory = 1, kHeroInventory = 2, kWeapon = 700, kShield = 701, kBow = 702;

struct Fake {
    bool visible[GM_WEAPON_SETS] = {true, true, true, true};
    uint32_t items[GM_WEAPON_SETS][2] = {{kWeapon, kShield}, {kBow, 0}, {0, 0}, {0, 0}};
    std::vector<std::string> sent;
};
Fake* f = nullptr;

GmWeaponBarWorld World() {
    GmWeaponBarWorld w;
    w.setVisible = [](uint32_t set) { return f->visible[set]; };
    w.activeSet = [] { return 0u; };
    w.setItems = [](uint32_t set, uint32_t* weapon, uint32_t* offHand) {
        *weapon = f->items[set][0];
        *offHand = f->items[set][1];
    };
    w.controlledAgent = [] { return kPlayer; };
    w.sendWeaponSet = [](uint32_t set) { f->sent.push_back("0x32 " + std::to_string(set)); };
    w.equipItem = [](uint32_t item, uint32_t agent) {
        f->sent.push_back("equip " + std::to_string(item) + " " + std::to_string(agent));
    };
    w.isWeapon = [](uint32_t item) { return item == kWeapon || item == kBow; };
    w.ownInventory = [] { return kInventory; };
    return w;
}

class GmWeaponBarFrameTest : public CtlTest {
protected:
    void SetUp() override {
        CtlTest::SetUp();
        f = &fake;
        GmWeaponBarSetWorld(World());
        const FrameId parent = MakeParent({0, 0}, {400, 200});
        m_bar = Make(parent, GmWeaponBarProc, 0, GM_WEAPON_BAR_HUD_CODE, {0, 0}, {200, 100});
        Pass();
    }
    void TearDown() override {
        GmWeaponBarSetWorld(GmWeaponBarWorld{});
        f = nullptr;
        CtlTest::TearDown();
    }
    FrameId Tile(uint32_t set) const { return FrameGetChild(m_bar, GmWeaponBarGetTileCode(set)); }
    GmWeaponBarState State() const {
        GmWeaponBarState s = {};
        FrameSend(m_bar, GM_WEAPON_BAR_MSG_GET_STATE, nullptr, &s);
        return s;
    }
    void TickBar(float seconds) {
        FrameTickRec rec = {seconds, seconds};
        FrameSendSys(m_bar, FRAME_MSG_TICK, &rec, nullptr);
    }
    void SetShown(uint32_t set, bool shown) {
        fake.visible[set] = shown;
        PrefChangeMsg msg = {GM_WEAPON_PREF_FIRST + set, shown ? 1u : 0u};
        FrameBroadcast(UI_MSG_PREF_FLAG_CHANGED, &msg, nullptr);
        Pass();
    }
    std::vector<std::string> Sent() {
        std::vector<std::string> r;
        r.swap(fake.sent);
        return r;
    }
    // An item dragged from a bag over a tile, and dropped there.
    int32_t DragOver(uint32_t set, uint32_t item) {
        int32_t result = -1;
        FrameDragRec rec = {1, 1, 5, &item, 0, &result, 0, 0};
        FrameSendSys(Tile(set), FRAME_MSG_DRAG_OVER, &rec, nullptr);
        return result;
    }
    void Drop(uint32_t set, uint32_t item) {
        int32_t result = 0;
        FrameDragRec rec = {1, 1, 5, &item, 0, &result, 0, 0};
        FrameSendSys(Tile(set), FRAME_MSG_DROP, &rec, nullptr);
    }
    Fake fake;
    FrameId m_bar = 0;
};

TEST_F(GmWeaponBarFrameTest, EachShownSetHasATileInTheBarsGrid) {
    const GmWeaponGrid grid = GmWeaponBarGrid({200, 100});
    ASSERT_EQ(grid.columns, 2u);
    for (uint32_t set = 0; set < GM_WEAPON_SETS; ++set) {
        ASSERT_NE(Tile(set), 0u) << set;
        const MathRect r = FrameGetOuterRect(Tile(set));
        const MathVec2 pos = GmWeaponBarTilePos(grid, 100, set);
        EXPECT_FLOAT_EQ(r.x0, pos.x) << set;
        EXPECT_FLOAT_EQ(r.y0, pos.y) << set;
        EXPECT_FLOAT_EQ(r.x1 - r.x0, grid.tile) << set;
    }
    // The preferences hide and show sets at any time.
    SetShown(2, false);
    EXPECT_EQ(Tile(2), 0u);
    EXPECT_NE(Tile(3), 0u);
    GmWeaponBarSendWord(m_bar, GM_WEAPON_BAR_MSG_SELECT_SET, 2);
    EXPECT_TRUE(Sent().empty()) << "a hidden set is not selected";
    SetShown(2, true);
    ASSERT_NE(Tile(2), 0u);
    EXPECT_FLOAT_EQ(FrameGetOuterRect(Tile(2)).x0, GmWeaponBarTilePos(grid, 100, 2).x);
}

// The view's key for set 2 highlights its tile at once and asks the server;
// the tile grows from 0.75 to 1.0 in 0.125 s while the old one shrinks; the
// server's confirmation makes it current, a refusal puts the highlight back.
TEST_F(GmWeaponBarFrameTest, ASetsKeyGrowsItsTileAndTheServerDecides) {
    GmWeaponBarSendWord(m_bar, GM_WEAPON_BAR_MSG_SELECT_SET, 1);
    EXPECT_EQ(Sent(), std::vector<std::string>{"0x32 1"});
    GmWeaponBarState s = State();
    EXPECT_EQ(s.highlighted, 1u);
    EXPECT_EQ(s.pending, 1u);
    EXPECT_EQ(s.current, 0u);
    TickBar(0.0625f);
    s = State();
    EXPECT_FLOAT_EQ(s.zoom[1], 0.875f);
    EXPECT_FLOAT_EQ(s.zoom[0], 0.875f);
    TickBar(0.0625f);
    s = State();
    EXPECT_FLOAT_EQ(s.zoom[1], 1.0f);
    EXPECT_FLOAT_EQ(s.zoom[0], 0.75f);
    GmWeaponBarSendWord(m_bar, GM_WEAPON_BAR_MSG_CYCLE_SET, 1);
    EXPECT_TRUE(Sent().empty()) << "nothing while a switch is pending";

    const uint32_t hero[2] = {kHeroInventory, 1};
    FrameBroadcast(ITEM_MSG_SET_SELECTED, const_cast<uint32_t*>(hero), nullptr);
    EXPECT_EQ(State().pending, 1u) << "a hero's set selection answers nothing";
    const uint32_t changed[2] = {kInventory, 1};
    FrameBroadcast(ITEM_MSG_SET_SELECTED, const_cast<uint32_t*>(changed), nullptr);
    s = State();
    EXPECT_EQ(s.current, 1u);
    EXPECT_EQ(s.pending, GM_WEAPON_NO_SET);

    // Next from set 1 is set 2; the server refuses it.
    GmWeaponBarSendWord(m_bar, GM_WEAPON_BAR_MSG_CYCLE_SET, 1);
    EXPECT_EQ(Sent(), std::vector<std::string>{"0x32 2"});
    const uint32_t refused[2] = {0, 0};
    FrameBroadcast(ITEM_MSG_VALUE_13B, const_cast<uint32_t*>(refused), nullptr);
    s = State();
    EXPECT_EQ(s.highlighted, 1u);
    EXPECT_EQ(s.pending, GM_WEAPON_NO_SET);
    TickBar(1.0f);
    EXPECT_FLOAT_EQ(State().zoom[2], 0.75f);
    EXPECT_FLOAT_EQ(State().zoom[1], 1.0f);
}

// A click on a tile selects its set; a weapon dragged over a tile is taken
// (drop result 6), anything else refused; dropped on the current set's tile
// it is equipped, on another tile it switches there first and waits for the
// server (the switch is not in effect at once).
TEST_F(GmWeaponBarFrameTest, ClicksAndDroppedWeapons) {
    MouseDown(Tile(3), 10, 10);
    EXPECT_EQ(Sent(), std::vector<std::string>{"0x32 3"});
    const uint32_t refused[2] = {0, 0};
    FrameBroadcast(ITEM_MSG_VALUE_13B, const_cast<uint32_t*>(refused), nullptr);
    MouseDown(Tile(3), 10, 10, 1);
    EXPECT_TRUE(Sent().empty()) << "the right button";

    struct Case {
        const char* what;
        uint32_t set, item;
        int32_t over;
        std::vector<std::string> sent;
    };
    const Case cases[] = {
        {"a shield", 0, kShield, 0, {}},
        {"no item", 0, 0, 0, {}},
        {"a weapon on the current set", 0, kWeapon, GM_WEAPON_DROP_TAKEN, {"equip 700 100"}},
        {"a weapon on another set", 2, kBow, GM_WEAPON_DROP_TAKEN, {"0x32 2"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DragOver(c.set, c.item), c.over) << c.what;
        Drop(c.set, c.item);
        EXPECT_EQ(Sent(), c.sent) << c.what;
    }
}

// A tile shows its set's weapon and off-hand and carries their tip: both
// items, one, or none; it reads them again when the item client changes
// its set.
TEST_F(GmWeaponBarFrameTest, ATileShowsItsSetsItemsAndTheirTip) {
    auto shown = [&](uint32_t set, uint32_t child) {
        return FrameIsShown(FrameGetChild(Tile(set), child));
    };
    EXPECT_TRUE(shown(0, GM_WEAPON_TILE_CHILD_WEAPON));
    EXPECT_TRUE(shown(0, GM_WEAPON_TILE_CHILD_OFF_HAND));
    EXPECT_TRUE(FrameHasTooltip(Tile(0)));
    EXPECT_TRUE(shown(1, GM_WEAPON_TILE_CHILD_WEAPON));
    EXPECT_FALSE(shown(1, GM_WEAPON_TILE_CHILD_OFF_HAND));
    EXPECT_TRUE(FrameHasTooltip(Tile(1)));
    EXPECT_FALSE(shown(2, GM_WEAPON_TILE_CHILD_WEAPON));
    EXPECT_FALSE(FrameHasTooltip(Tile(2)));

    fake.items[2][0] = kBow;
    fake.items[0][0] = 0;
    fake.items[0][1] = 0;
    for (uint32_t set : {0u, 2u}) {
        const uint32_t msg[2] = {1, set};
        FrameBroadcast(ITEM_MSG_SET_CHANGED, const_cast<uint32_t*>(msg), nullptr);
    }
    EXPECT_TRUE(shown(2, GM_WEAPON_TILE_CHILD_WEAPON));
    EXPECT_TRUE(FrameHasTooltip(Tile(2)));
    EXPECT_FALSE(shown(0, GM_WEAPON_TILE_CHILD_WEAPON));
    EXPECT_FALSE(FrameHasTooltip(Tile(0)));
}

// The HUD is made while the map loads, before the server has sent the
// character's inventory, and a dragged item may be gone by the drop: the
// running client's answers are then "set 0, no items, no weapon".
TEST(GmWeaponBarWorldDefault, WithoutAnInventoryOrAnItemThereIsNothingToShow) {
    const GmWeaponBarWorld w = GmWeaponBarWorldDefault();
    ASSERT_FALSE(ItemCliHasInventory());
    EXPECT_EQ(w.activeSet(), 0u);
    uint32_t weapon = 1, offHand = 1;
    w.setItems(2, &weapon, &offHand);
    EXPECT_EQ(weapon, 0u);
    EXPECT_EQ(offHand, 0u);
    EXPECT_FALSE(w.isWeapon(12345));
}

}  // namespace
