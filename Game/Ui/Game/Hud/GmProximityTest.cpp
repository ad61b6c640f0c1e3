// The proximity tracker over agents placed by the test, and the list frame
// over its broadcasts: who joins and leaves at which distance and kind, the
// selection as entries come and go, the keys, and the key hint.
#include "Game/Ui/Game/Hud/GmProximity.h"

#include "Engine/Controls/CtlTestUtil.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameInput.h"
#include "Game/Ui/Game/Hud/GmCombatWorld.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace {

// Runs the tracker and the list frame against a small made-up world held in Fake, where tests
// place agents at chosen distances and then advance the tracker by hand. The world callbacks read
// that data through s_fake, and a listener frame writes the broadcasts back into it, so a test can
// check both the tracked count and what was announced, in order. The tracker is one object for the
// whole process and outlives each test, so TearDown has to empty it and reset its timer.
constexpr uint32_t kFocus = 1;

// The agents present are the keys of at: erasing one makes it invalid and takes away its position
// in one go. An ordered map is used, so agentsNear reports agents by rising id and the order of
// joins is predictable.
struct Fake {
    std::map<uint32_t, MathVec3> at;
    std::map<uint32_t, uint32_t> kind;
    bool gamepad = true;
    std::vector<GmProximityEntry> selected;
    std::vector<std::pair<uint32_t, uint32_t>> events;  // {msg, agent}
};
Fake* s_fake = nullptr;

int32_t Listener(const FrameMsgHdr& hdr, void* data, void* out) {
    if (data && hdr.msgId == PROXIMITY_MSG_SELECT)
        s_fake->selected.push_back(*static_cast<const GmProximityEntry*>(data));
    if (data && (hdr.msgId == PROXIMITY_MSG_ADD || hdr.msgId == PROXIMITY_MSG_REMOVE))
        s_fake->events.push_back({hdr.msgId, static_cast<const GmProximityEntry*>(data)->agent});
    return FrameCallBase(hdr, data, out);
}

class GmProximityTest : public CtlTest {
protected:
    void SetUp() override {
        CtlTest::SetUp();
        s_fake = &m_fake;
        GmCombatWorld w{};
        w.agentIsValid = [](uint32_t a) { return s_fake->at.count(a) != 0; };
        w.focusAgent = [] { return kFocus; };
        // The comma yields true after the copy. The focus must have a position, as at() throws
        // otherwise; SetUp places it before any tick runs.
        w.focusPosition = [](MathVec3* out) { return *out = s_fake->at.at(kFocus), true; };
        w.agentPosition = [](uint32_t a, MathVec3* out) {
            auto it = s_fake->at.find(a);
            return it != s_fake->at.end() && (*out = it->second, true);
        };
        w.agentsNear = [](const MathVec3& c, float reach, std::vector<uint32_t>* out) {
            // Selects by a square around the centre, so corners beyond the reach are reported too
            // and the tracker must measure for itself. The focus is left out, since at distance 0
            // and with the default kind 2 it would join its own list.
            for (const auto& [agent, p] : s_fake->at)
                if (agent != kFocus && std::abs(p.x - c.x) <= reach && std::abs(p.z - c.z) <= reach)
                    out->push_back(agent);
        };
        w.interactionKind = [](uint32_t a) {
            auto it = s_fake->kind.find(a);
            return it == s_fake->kind.end() ? 2u : it->second;
        };
        w.gamepadActive = [] { return s_fake->gamepad; };
        GmCombatSetWorld(&w);
        m_listener = FrameCreate(0, 0, 99, Listener, 0, nullptr);
        for (uint32_t msg : {PROXIMITY_MSG_ADD, PROXIMITY_MSG_REMOVE, PROXIMITY_MSG_SELECT})
            FrameRegisterMsg(m_listener, msg);
        m_fake.at[kFocus] = {10, 0, 20};
        m_view = MakeParent({0, 0}, {1024, 768});
    }
    void TearDown() override {
        // Comes first because each removal is broadcast to the listener, which writes through
        // s_fake. For the same reason the listener is destroyed before s_fake is cleared.
        GmProximityClear(true);
        FrameDestroy(m_listener);
        GmCombatSetWorld(nullptr);
        s_fake = nullptr;
        CtlTest::TearDown();
    }
    // Moves the agent along x only, from the focus at {10, 0, 20}, so the distance between them is
    // exactly the number given. Calling it again moves the agent.
    void Place(uint32_t agent, float distance, uint32_t kind = 2) {
        m_fake.at[agent] = {10 + distance, 0, 20};
        m_fake.kind[agent] = kind;
    }
    // One tick of a full period brings a scan whatever the timer already holds, and the prune of
    // tracked agents runs before it.
    void Scan() { GmProximityTick(GM_PROXIMITY_SCAN_SECONDS); }
    FrameId MakeList() { return Make(m_view, GmProximityListProc, 0, 102, {10, 300}, {300, 120}); }
    std::vector<uint32_t> Agents(FrameId list) {
        std::vector<uint32_t> agents;
        for (unsigned i = 0; i < GmProximityListCount(list); ++i)
            agents.push_back(GmProximityListAgent(list, i));
        return agents;
    }
    Fake m_fake;
    FrameId m_listener = 0, m_view = 0;
};

TEST_F(GmProximityTest, AgentsJoinWithin138AndLeaveBeyond156) {
    // Of the five, agent 3 is beyond 138 and agent 4 has an unlisted kind, which leaves 2, 5 and
    // 6.
    Place(2, 100);
    Place(3, 140);
    Place(4, 60, 4);  // kind 4 is not listed
    Place(5, 60, 3);
    Place(6, 60, 5);
    Scan();
    EXPECT_EQ(GmProximityTrackedCount(), 3u);
    // 150 lies between the two limits: too far to join, near enough to stay, both for the tick's
    // own check and for the scan after it.
    Place(2, 150);
    GmProximityTick(0.05f);
    Scan();
    EXPECT_EQ(GmProximityTrackedCount(), 3u) << "150 stays";
    Place(2, 157);
    // The timer holds about 0.05 from before, so this brings it to 0.1 and no scan runs; the
    // removal can only come from the check made on each tick.
    GmProximityTick(0.05f);  // the tick drops it before any scan
    EXPECT_EQ(GmProximityTrackedCount(), 2u);
    m_fake.at.erase(5);  // gone from the world
    GmProximityTick(0.05f);
    EXPECT_EQ(GmProximityTrackedCount(), 1u);
    m_fake.at[kFocus] = {10000, 0, 0};  // the focus moved away
    Scan();
    EXPECT_EQ(GmProximityTrackedCount(), 0u);
    using E = std::pair<uint32_t, uint32_t>;
    const uint32_t A = PROXIMITY_MSG_ADD, R = PROXIMITY_MSG_REMOVE;
    // The first scan adds from the highest id down. Agent 3 never appears, and each leave is
    // announced once.
    EXPECT_EQ(m_fake.events, (std::vector<E>{{A, 6}, {A, 5}, {A, 2}, {R, 2}, {R, 5}, {R, 6}}));
}

TEST_F(GmProximityTest, ScansWaitForTheirPeriodAndClearingEmptiesTheTracker) {
    Place(2, 50);
    GmProximityTick(0.15f);
    EXPECT_EQ(GmProximityTrackedCount(), 0u);
    // 0.15 + 0.06 = 0.21 passes the period of 0.2, so the time of short ticks adds up.
    GmProximityTick(0.06f);
    EXPECT_EQ(GmProximityTrackedCount(), 1u);
    GmProximityClear(true);
    EXPECT_EQ(GmProximityTrackedCount(), 0u);
    GmProximityTick(0.15f);
    EXPECT_EQ(GmProximityTrackedCount(), 0u) << "the period starts again";
}

TEST_F(GmProximityTest, ManyAgentsInRangeJoinOnceEach) {
    // Distances run from 0 to 129, all within 138. Agents 130 ids apart share a position, yet each
    // must get an entry of its own.
    for (uint32_t a = 10; a < 510; ++a)
        Place(a, float(a % 130));
    Scan();
    // The second scan meets only known agents; 500 events in total means that it neither added nor
    // removed one.
    Scan();
    EXPECT_EQ(GmProximityTrackedCount(), 500u);
    EXPECT_EQ(m_fake.events.size(), 500u);
}

TEST_F(GmProximityTest, TheListKeepsASelectionAsEntriesComeAndGo) {
    const FrameId list = MakeList();
    Place(2, 10);
    Place(3, 20);
    Place(4, 30);
    Scan();
    EXPECT_EQ(Agents(list), (std::vector<uint32_t>{4, 3, 2}));
    EXPECT_EQ(GmProximityListSelected(list), 0);
    // Three entries came in, but only the first to be added, agent 4, set off a selection.
    ASSERT_EQ(m_fake.selected.size(), 1u);
    EXPECT_EQ(m_fake.selected[0].agent, 4u);
    Key(list, GM_PROXIMITY_ACTION_NEXT);
    Key(list, GM_PROXIMITY_ACTION_NEXT);
    EXPECT_EQ(GmProximityListSelected(list), 2);
    Key(list, GM_PROXIMITY_ACTION_NEXT);
    EXPECT_EQ(GmProximityListSelected(list), 0) << "wraps";
    Key(list, GM_PROXIMITY_ACTION_NEXT);
    Key(list, GM_PROXIMITY_ACTION_NEXT);
    // Removing the selected last entry selects the new last.
    m_fake.at.erase(2);
    // 0.01 is too short for a scan, so the removal comes from the tick's prune. Index 2 was
    // selected, and the selection moves to min(2, 1) = 1.
    GmProximityTick(0.01f);
    EXPECT_EQ(Agents(list), (std::vector<uint32_t>{4, 3}));
    EXPECT_EQ(GmProximityListSelected(list), 1);
    EXPECT_EQ(m_fake.selected.back().agent, 3u);
    // An entry before the selection moves it down.
    m_fake.at.erase(4);
    GmProximityTick(0.01f);
    // Agent 3 is still the one selected; only its index changed from 1 to 0.
    EXPECT_EQ(GmProximityListSelected(list), 0);
    // Using it tells the view; removing the only entry selects nothing.
    TakeNotices();
    Key(list, GM_PROXIMITY_ACTION_USE);
    EXPECT_EQ(TakeNotices().size(), 1u);
    m_fake.at.erase(3);
    GmProximityTick(0.01f);
    EXPECT_EQ(GmProximityListSelected(list), -1);
    EXPECT_EQ(m_fake.selected.back().agent, 0u);
    EXPECT_EQ(m_fake.selected.back().kind, 0u);
    // With nothing selected the list still takes the key but sends no notice.
    Key(list, GM_PROXIMITY_ACTION_USE);
    EXPECT_TRUE(TakeNotices().empty());
}

TEST_F(GmProximityTest, TheKeyHintNeedsTwoEntriesAndTheGamepad) {
    const FrameId list = MakeList();
    const FrameId hint = FrameGetChild(list, GM_PROXIMITY_CODE_HINT);
    Place(2, 10);
    Scan();
    EXPECT_FALSE(FrameIsShown(hint));
    Place(3, 10);
    Scan();
    EXPECT_TRUE(FrameIsShown(hint));
    m_fake.gamepad = false;
    // Switching the flag sends no message by itself. It is the arrival of a third entry that makes
    // the list check the hint again, and three entries would be enough to show it if the gamepad
    // were in use.
    Place(4, 10);
    Scan();
    EXPECT_FALSE(FrameIsShown(hint)) << "not while the keyboard is in use";
}

}  // namespace
