// The mobile action cluster on the recording device: where its children
// lie on the 6 x 5 grid, what its slots are told, and what its buttons
// tell the game view.
#include "Game/Ui/Game/Hud/GmMobileCluster.h"

#include "Engine/Controls/CtlBtn.h"
#include "Engine/Controls/CtlTestUtil.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameInput.h"

#include <gtest/gtest.h>

namespace {

// Puts each cluster under a fresh 1280 x 720 parent as child 93. The default size of 600 x 500
// divides evenly into cells of 100 x 100.
class GmMobileClusterTest : public CtlTest {
protected:
    // The create parameter is the address of rec, which dies when this returns, so the cluster has
    // to read it while it is being created.
    FrameId MakeCluster(GmClusterCreate rec, MathVec2 size = {600, 500}) {
        m_parent = MakeParent({0, 0}, {1280, 720});
        const FrameId cluster = Make(m_parent, GmMobileClusterProc, 0, 93, {0, 0}, size,
                                     reinterpret_cast<uintptr_t>(&rec));
        Step();
        return cluster;
    }
    static MathRect Place(FrameId frame) {
        MathVec2 offset{}, size{};
        FrameGetMetrics(frame, &offset, &size, nullptr, nullptr);
        return {offset.x, offset.y, offset.x + size.x, offset.y + size.y};
    }
    FrameId m_parent = 0;
};

TEST_F(GmMobileClusterTest, A600By500ClusterHasCellsOf100) {
    const FrameId cluster = MakeCluster({100, GM_CLUSTER_STYLE_TOUCH});
    struct Case {
        uint32_t code;
        MathRect rect;
    };
    // 600 / 6 and 500 / 5 make a cell 100 wide and high, and y grows upwards from the bottom row.
    // The three action buttons share the 200 units from x = 200 to 400, so each is 66.67 wide.
    const Case kCases[] = {
        {0, {200, 200, 300, 300}},  {1, {300, 200, 400, 300}}, {2, {200, 100, 300, 200}},
        {3, {300, 100, 400, 200}},  {4, {400, 400, 500, 500}}, {5, {500, 400, 600, 500}},
        {6, {400, 300, 500, 400}},  {7, {500, 300, 600, 400}},
        {GM_CLUSTER_CODE_WEAPON_SETS, {200, 0, 600, 100}},  // the bar at (200, 0), 400 x 100
        {GM_CLUSTER_CODE_WEAPON, {400, 100, 600, 300}},     // the button at (400, 100), 200 x 200
        {15, {200, 300, 266.67f, 500}},  {16, {266.67f, 300, 333.33f, 500}}, {17, {333.33f, 300, 400, 500}},
    };
    for (const Case& c : kCases) {
        const FrameId child = FrameGetChild(cluster, c.code);
        ASSERT_NE(child, 0u) << c.code;
        const MathRect r = Place(child);
        EXPECT_NEAR(r.x0, c.rect.x0, 0.01f) << c.code;
        EXPECT_NEAR(r.y0, c.rect.y0, 0.01f) << c.code;
        EXPECT_NEAR(r.x1, c.rect.x1, 0.01f) << c.code;
        EXPECT_NEAR(r.y1, c.rect.y1, 0.01f) << c.code;
    }
    // The weapon-set bar's four slots, a quarter of it each.
    const MathRect third = Place(FrameGetChild(FrameGetChild(cluster, GM_CLUSTER_CODE_WEAPON_SETS), 2));
    // Metrics are relative to the frame's own parent: slot 2 starts at 2 x 100 = 200 inside the
    // bar, although the bar itself begins at 200 in the cluster.
    EXPECT_NEAR(third.x0, 200.0f, 0.01f);
    EXPECT_NEAR(third.x1 - third.x0, 100.0f, 0.01f);
}

TEST_F(GmMobileClusterTest, TheSlotsHearTheAgentAndTheOutpostMode) {
    const FrameId cluster = MakeCluster({100, GM_CLUSTER_STYLE_TOUCH | GM_CLUSTER_STYLE_OUTPOST});
    for (uint32_t slot = 0; slot < GM_CLUSTER_SLOTS; ++slot) {
        GmClusterSlotState state{};
        FrameSend(FrameGetChild(cluster, slot), GM_CLUSTER_SLOT_MSG_GET, nullptr, &state);
        EXPECT_EQ(state.slot, slot);
        EXPECT_EQ(state.agent, 100u);
        EXPECT_EQ(state.mode[1], 1u) << "in an outpost";
    }
    // The agent travels as the pointer's value, not behind it. Asking slot 7 shows that the change
    // gets as far as the last slot.
    FrameSend(cluster, GM_CLUSTER_MSG_AGENT, reinterpret_cast<void*>(uintptr_t(205)), nullptr);
    GmClusterSlotState state{};
    FrameSend(FrameGetChild(cluster, 7), GM_CLUSTER_SLOT_MSG_GET, nullptr, &state);
    EXPECT_EQ(state.agent, 205u);
    const FrameId elsewhere = MakeCluster({0, GM_CLUSTER_STYLE_TOUCH});
    // state still holds agent 205 from the earlier read, so the zero below has to come from this
    // slot's answer.
    FrameSend(FrameGetChild(elsewhere, 0), GM_CLUSTER_SLOT_MSG_GET, nullptr, &state);
    EXPECT_EQ(state.agent, 0u);
    EXPECT_EQ(state.mode[1], 0u);
}

TEST_F(GmMobileClusterTest, TheButtonsTellTheViewTheirActionsAndTheWeaponNeedsOneButtonsPressAndRelease) {
    const FrameId cluster = MakeCluster({100, GM_CLUSTER_STYLE_TOUCH});
    for (uint32_t i = 0; i < GM_CLUSTER_ACTIONS; ++i)
        FrameSend(FrameGetChild(cluster, GM_CLUSTER_CODE_ACTION_FIRST + i), CTL_BTN_MSG_CLICK, nullptr, nullptr);
    const FrameId weapon = FrameGetChild(cluster, GM_CLUSTER_CODE_WEAPON);
    // The press belongs to button 0: releasing button 1 must not complete it, and the later
    // release of button 0 gives the single 7:0.
    MouseDown(weapon, 10, 10, 0);
    MouseUp(weapon, 10, 10, true, 1);  // another button: no click
    MouseUp(weapon, 10, 10, true, 0);
    // Each notice reads as id:value in the order sent.
    const std::vector<std::string> expected = {"8:158", "8:147", "8:149", "7:0"};
    EXPECT_EQ(TakeNotices(), expected);
}

}  // namespace
