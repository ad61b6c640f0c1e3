// The weapon bar's logic over a scripted item client and requests: the
// grid, the two-phase switch, cycling, bundles, the call key, drops and the
// tiles' zoom.
#include "Game/Ui/Game/Play/GmWeaponBar.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Scripted state plus a log of what the bar sends. A test may change a field at any point, because
// the callbacks read it when they are called. Requests go into one list as text, so a single
// comparison checks their values and their order.
struct Fake {
    bool visible[GM_WEAPON_SETS] = {true, true, true, true};
    uint32_t active = 0;
    bool bundle = false, callKey = false;
    std::vector<std::string> sent;
};
// The callbacks capture nothing and reach the running test's Fake through this pointer. It is null
// outside SetUp and TearDown, so they must not be called there.
Fake* f = nullptr;

GmWeaponBarWorld World() {
    GmWeaponBarWorld w;
    w.setVisible = [](uint32_t set) { return f->visible[set]; };
    w.activeSet = [] { return f->active; };
    // Set 0 gives 400 and 0, set 1 gives 401 and 500, set 2 nothing, set 3 gives 403 and 0: a
    // weapon alone, a pair and an empty set.
    w.setItems = [](uint32_t set, uint32_t* weapon, uint32_t* offHand) {
        *weapon = set == 2 ? 0 : 400 + set;
        *offHand = set == 1 ? 500 : 0;
    };
    w.controlledAgent = [] { return 100u; };
    w.carriesBundle = [] { return f->bundle; };
    w.callKeyDown = [] { return f->callKey; };
    w.sendWeaponSet = [](uint32_t set) { f->sent.push_back("0x32 " + std::to_string(set)); };
    w.callWeapons = [](uint32_t agent, uint32_t weapon, uint32_t offHand) {
        f->sent.push_back("0x25 " + std::to_string(agent) + " " + std::to_string(weapon) + " " +
                          std::to_string(offHand));
    };
    w.dropBundle = [] { f->sent.push_back("drop bundle"); };
    w.equipItem = [](uint32_t item, uint32_t agent) {
        f->sent.push_back("equip " + std::to_string(item) + " " + std::to_string(agent));
    };
    return w;
}

class GmWeaponBarTest : public ::testing::Test {
protected:
    void SetUp() override { f = &fake; }
    void TearDown() override { f = nullptr; }
    Fake fake;
};

TEST(GmWeaponBarGrid, TheGridFitsTheBarsShape) {
    struct Case {
        MathVec2 size;
        uint32_t columns, rows;
        float tile;
    };
    // Neighbours overlap by a quarter, so two rows take 1 + 0.75 = 1.75 tiles of height. Zero
    // height must still give a usable grid, with tiles of size 0.
    const Case cases[] = {
        {{200, 100}, 2, 2, 100 / 1.75f},
        {{100, 100}, 2, 2, 100 / 1.75f},
        {{800, 100}, 4, 1, 100.0f},
        {{100, 400}, 1, 4, 100.0f},
        {{100, 0}, 4, 1, 0.0f},
    };
    for (const Case& c : cases) {
        const GmWeaponGrid g = GmWeaponBarGrid(c.size);
        EXPECT_EQ(g.columns, c.columns) << c.size.x << "x" << c.size.y;
        EXPECT_EQ(g.rows, c.rows) << c.size.x << "x" << c.size.y;
        EXPECT_FLOAT_EQ(g.tile, c.tile) << c.size.x << "x" << c.size.y;
    }
    // 800 x 100: tiles of 100 overlapping by a quarter, 325 wide in all.
    const GmWeaponGrid wide = GmWeaponBarGrid({800, 100});
    EXPECT_FLOAT_EQ(wide.size.x, 325.0f);
    EXPECT_FLOAT_EQ(GmWeaponBarTilePos(wide, 100, 3).x, 225.0f);
    // 2 x 2: sets fill rows from the bottom left.
    const GmWeaponGrid square = GmWeaponBarGrid({175, 175});
    // 175 / 1.75 gives tiles of 100, placed 75 apart. y runs downwards, so sets 0 and 1 are at 75
    // and sets 2 and 3 at 0.
    EXPECT_FLOAT_EQ(GmWeaponBarTilePos(square, 175, 0).y, 75.0f);
    EXPECT_FLOAT_EQ(GmWeaponBarTilePos(square, 175, 2).y, 0.0f);
    EXPECT_FLOAT_EQ(GmWeaponBarTilePos(square, 175, 3).x, 75.0f);
}

TEST(GmWeaponBarGrid, KeyLabelCells) {
    struct Case {
        uint32_t key;
        bool gamepad;
        uint32_t cell;
    };
    // 49 to 57 run from cell 0 to 8, and 32 to 43 from 10 to 21. Cell 24, the last of the 5 x 5,
    // takes keys without a label and any key when the gamepad flag is set.
    const Case cases[] = {{49, false, 0},  {57, false, 8},  {96, false, 0}, {48, false, 9}, {95, false, 9},
                          {32, false, 10}, {43, false, 21}, {44, false, 24}, {49, true, 24}, {117, false, 24}};
    for (const Case& c : cases)
        EXPECT_EQ(GmWeaponKeyCell(c.key, c.gamepad), c.cell) << c.key;
}

TEST_F(GmWeaponBarTest, ASwitchIsPendingUntilTheServerAnswers) {
    GmWeaponBar bar(World());
    bar.Select(2);
    EXPECT_EQ(bar.Highlighted(), 2u);
    EXPECT_EQ(bar.Current(), 0u);
    bar.Select(1);  // ignored while pending
    EXPECT_EQ(fake.sent, std::vector<std::string>{"0x32 2"});
    bar.OnSetRefused();  // the highlight goes back
    EXPECT_EQ(bar.Highlighted(), 0u);
    bar.Select(1);
    bar.OnSetChanged(1);
    EXPECT_EQ(bar.Current(), 1u);
    EXPECT_EQ(bar.Highlighted(), 1u);
    bar.OnSetChanged(3);  // not asked for: nothing changes
    EXPECT_EQ(bar.Current(), 1u);
    EXPECT_EQ(fake.sent, (std::vector<std::string>{"0x32 2", "0x32 1"}));
    // Hidden after the bar was made, so visibility has to be asked at the time of selection.
    fake.visible[3] = false;
    bar.Select(3);  // hidden
    bar.Select(7);  // no such set
    EXPECT_EQ(fake.sent.size(), 2u);
}

TEST_F(GmWeaponBarTest, CyclingSkipsHiddenSets) {
    fake.active = 3;
    fake.visible[1] = fake.visible[2] = false;
    GmWeaponBar bar(World());
    bar.Cycle(true);
    // Next from 3 wraps to 0. The answer below must come before the next Cycle, which does nothing
    // while a switch is pending.
    EXPECT_EQ(bar.Pending(), 0u);
    bar.OnSetChanged(0);
    bar.Cycle(false);
    // fake.active is still 3, yet previous wraps from 0 to 3: the bar goes by the set last
    // confirmed to it.
    EXPECT_EQ(bar.Pending(), 3u);
    bar.OnSetChanged(3);
    fake.visible[0] = false;
    fake.sent.clear();
    bar.Cycle(true);  // only the current set is visible
    EXPECT_TRUE(fake.sent.empty());
    EXPECT_EQ(bar.Pending(), GM_WEAPON_NO_SET);
}

TEST_F(GmWeaponBarTest, TheCurrentSetsKeyDropsABundleAndTheCallKeyCallsTheWeapons) {
    GmWeaponBar bar(World());
    fake.bundle = true;
    bar.Select(0);
    EXPECT_EQ(fake.sent, std::vector<std::string>{"drop bundle"});
    fake.bundle = false;
    fake.callKey = true;
    fake.sent.clear();
    bar.Select(0);  // no change, but the call goes out
    bar.Select(1);
    // Without this answer set 1 would stay pending and Select(2) would be ignored.
    bar.OnSetChanged(1);
    bar.Select(2);  // set 2 holds nothing to call
    // The call names the selected set's items, not the current one's, and follows the switch
    // request.
    EXPECT_EQ(fake.sent, (std::vector<std::string>{"0x25 100 400 0", "0x32 1", "0x25 100 401 500", "0x32 2"}));
}

TEST_F(GmWeaponBarTest, AWeaponDroppedOnAnInactiveTileSwitchesAndIsEquippedOnlyOnceActive) {
    GmWeaponBar bar(World());
    EXPECT_FALSE(bar.Drop(1, 77, false));  // not a weapon
    EXPECT_FALSE(bar.Drop(1, 0, true));    // no item
    EXPECT_TRUE(fake.sent.empty());
    // True means the drop was taken, not that item 77 was equipped.
    EXPECT_TRUE(bar.Drop(1, 77, true));
    EXPECT_EQ(fake.sent, std::vector<std::string>{"0x32 1"});  // the switch waits for the server
    bar.OnSetChanged(1);
    EXPECT_TRUE(bar.Drop(1, 78, true));
    EXPECT_EQ(fake.sent.back(), "equip 78 100");
}

TEST_F(GmWeaponBarTest, ANewlyActiveTileGrowsIn125MsAndThePreviousShrinks) {
    GmWeaponBar bar(World());
    EXPECT_EQ(bar.Zoom(0), 1.0f);
    EXPECT_EQ(bar.Alpha(0), 255u);
    bar.Select(1);
    // Zoom moves 0.25 in 0.125 s, so half that time gives 0.125. No server answer is needed: the
    // tiles follow the highlight.
    bar.Tick(0.0625f);
    EXPECT_FLOAT_EQ(bar.Zoom(1), 0.875f);
    EXPECT_FLOAT_EQ(bar.Zoom(0), 0.875f);
    // Alpha follows the zoom: (0.875 - 0.75) / 0.25 * 255 = 127.5, cut to 127.
    EXPECT_EQ(bar.Alpha(1), 127u);
    bar.Tick(0.0625f);
    EXPECT_FLOAT_EQ(bar.Zoom(1), 1.0f);
    EXPECT_FLOAT_EQ(bar.Zoom(0), 0.75f);
    // Unclamped, this tick would move the zooms by 2.
    bar.Tick(1.0f);  // clamped at the targets
    EXPECT_FLOAT_EQ(bar.Zoom(1), 1.0f);
    EXPECT_EQ(bar.Alpha(0), 0u);
}

}  // namespace
