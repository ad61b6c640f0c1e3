#include "Engine/Model/MdlInstTestUtil.h"
#include "Game/AgentView/AgentView.h"
#include "Game/AgentView/AvGadget.h"
#include "Game/AgentView/AvItem.h"
#include "Game/AgentView/AvModelTestUtil.h"
#include "Game/AgentView/AvProj.h"
#include "Game/AgentView/AvTrigger.h"
#include "Game/AgentView/AvWorldTestUtil.h"

#include <cmath>
#include <limits>
#include <map>

namespace {

constexpr uint32_t kChest = 0x100600;  // activation (event at 0.3 s), idle, launch (event at 0.2 s)
constexpr uint32_t kPlain = 0x100601;  // one sequence of none of the gadget's ids
constexpr uint32_t kItemModel = 0x100602;
constexpr uint32_t kMissile = 0x100603;

struct FakeGadgets {
    std::map<uint32_t, AvGadgetData> gadgets;
    std::vector<std::pair<uint32_t, uint32_t>> callbacks;
    uint32_t partyColours = 0;
};
FakeGadgets* s_g = nullptr;

class AvGadgetTest : public MdlInstTest {
protected:
    void SetUp() override {
        MdlInstTest::SetUp();
        s_g = &g;
        StoreModel(AvTestBoxModel(kChest, 20,
                                  "mark 30000 1\nmark 20000 1\n"
                                  "sequence 0x35e6ae29 0 100000 0 1 0 1\nsequence 0x36f05e31 0 100000 1 1 0 1\n"
                                  "sequence 0x6ebf21c4 0 100000 1 2 0 1\n",
                                  {{AV_GADGET_LAUNCH_POINT, 0, 0, -30}}));
        StoreModel(AvTestBoxModel(kPlain, 20, "sequence 1 0 100000 0 0 0 1\n"));
        StoreModel(AvTestBoxModel(kItemModel, 4));
        StoreModel(AvTestBoxModel(kMissile, 2));
        world.Install();
        AvGadgetWorld w;
        w.gadgetData = [](uint32_t agent, AvGadgetData* out) {
            auto it = s_g->gadgets.find(agent);
            if (it == s_g->gadgets.end())
                return false;
            *out = it->second;
            return true;
        };
        w.partyValid = [](uint32_t party) { return party == 3; };
        w.partyColors = [](HModel, uint32_t) { ++s_g->partyColours; };
        w.effectModel = [](uint32_t effect) { return effect == 42 ? kMissile : 0u; };
        AvGadgetSetWorld(w);
        AvItemWorld items;
        items.itemData = [](uint32_t, AvItemData* out) {
            *out = AvItemData{kItemModel, 1, AV_ITEM_FLAG_NO_GLOW};
            return true;
        };
        AvItemSetWorld(items);
        AvInit(AV_MAP_GAME);
        AvSetCamera({-300, 0, -100}, {0, 0, -40});
    }
    void TearDown() override {
        AvShutdown();
        AvGadgetSetWorld(AvGadgetWorld{});
        AvItemSetWorld(AvItemWorld{});
        s_g = nullptr;
        MdlInstTest::TearDown();
    }
    AvGadget* Add(uint32_t agent, uint32_t model, uint32_t info = 0x2) {
        g.gadgets[agent] = AvGadgetData{model, info, 100};
        world.agents[agent] = AvFakeAgent{};
        EXPECT_TRUE(AvCreateGadget(agent));
        return AvFindGadget(agent);
    }
    // An item the gadget drops: announced, then created hidden.
    AvItem* Drop(uint32_t item, uint32_t gadget) {
        world.agents[item] = AvFakeAgent{};
        AvItemDropped(item, gadget);
        EXPECT_TRUE(AvCreateItem(item, item + 1000));
        return AvFindItem(item);
    }
    void Frame(float dt = 0.1f) {
        ModelTick(dt);
        AvUpdate(dt);
        std::vector<HGrModel> list;
        AvRender(dt, &list, nullptr, nullptr);
    }

    FakeGadgets g;
    AvFakeWorld world;
};

TEST_F(AvGadgetTest, WithoutAnActivationSequenceDropsShowAtTheNextStep) {
    Add(5, kPlain);
    AvItem* item = Drop(6, 5);
    EXPECT_FALSE(item->Flags() & AV_FLAG_APPEARED);
    AvGadgetActivate(5, 7);
    EXPECT_TRUE(AvFindGadget(5)->Flags() & AV_FLAG_ACTIVE);
    EXPECT_FALSE(item->Flags() & AV_FLAG_APPEARED);
    Frame(0.01f);
    EXPECT_TRUE(item->Flags() & AV_FLAG_APPEARED);
}

TEST_F(AvGadgetTest, BothDropsShowAtTheActivationEvent) {
    Add(5, kChest);
    AvItem* a = Drop(6, 5);
    AvItem* b = Drop(7, 5);
    AvGadgetActivate(5, 7);
    Frame(0.2f);
    EXPECT_FALSE(a->Flags() & AV_FLAG_APPEARED);
    EXPECT_FALSE(b->Flags() & AV_FLAG_APPEARED);
    Frame(0.2f);
    EXPECT_TRUE(a->Flags() & AV_FLAG_APPEARED);
    EXPECT_TRUE(b->Flags() & AV_FLAG_APPEARED);
    AvGadgetDeactivate(5, 7);
    EXPECT_FALSE(AvFindGadget(5)->Flags() & AV_FLAG_ACTIVE);
}

TEST_F(AvGadgetTest, DropsOfADestroyedGadgetStillLand) {
    Add(5, kChest);
    AvItem* item = Drop(6, 5);
    AvDestroyGadget(5);
    EXPECT_TRUE(item->Flags() & AV_FLAG_APPEARED);
}

TEST_F(AvGadgetTest, MatchesOnlySelectableAndEnabledGadgets) {
    AvGadget* selectable = Add(5, kPlain, 0x4);
    AvGadget* plain = Add(6, kPlain, 0x1);
    EXPECT_TRUE(selectable->Matches(AV_KIND_GADGET, nullptr));
    EXPECT_FALSE(selectable->Matches(AV_KIND_ITEM, nullptr));
    EXPECT_FALSE(plain->Matches(AV_KIND_GADGET, nullptr));
    AvGadgetDisable(5, true);
    EXPECT_FALSE(selectable->Matches(0xffffffffu, nullptr));
    AvGadgetDisable(5, false);
    EXPECT_TRUE(selectable->Matches(AV_KIND_GADGET, nullptr));
}

TEST_F(AvGadgetTest, LaunchSendsTheMissileAtItsEventAndCallsBackOnArrival) {
    Add(5, kChest);
    AvGadgetLaunch(5);
    AvGadgetAction11(5, {400, 0, 0, 0}, 1.0f, 42);
    AvGadgetAction12(5, [](uint32_t agent, uint32_t arg) { s_g->callbacks.push_back({agent, arg}); }, 9);
    // The callback waits on a release that comes at once, before the
    // missile flies: it runs at the first step.
    Frame(0.1f);
    EXPECT_EQ(AvProjLiveCount(), 0u);
    EXPECT_EQ(g.callbacks.size(), 1u);
    Frame(0.15f);
    ASSERT_EQ(AvProjLiveCount(), 1u);
    EXPECT_EQ(AvFindGadget(5)->PendingTriggers(), 1u);  // the arrival
    Frame(1.0f);
    EXPECT_EQ(AvFindGadget(5)->PendingTriggers(), 0u);
    EXPECT_EQ(AvProjLiveCount(), 0u);
}

TEST_F(AvGadgetTest, DestroyingWithAPendingLaunchFiresIt) {
    Add(5, kChest);
    AvGadgetLaunch(5);
    AvGadgetAction11(5, {400, 0, 0, 0}, 1.0f, 42);
    AvGadgetActivate(5, 7);
    AvDestroyGadget(5);
    EXPECT_EQ(AvProjLiveCount(), 1u);
    EXPECT_EQ(AvTriggerQueued(), 1u);  // only the activation, dropped by its gadget's absence
    Frame(1.0f);
    EXPECT_EQ(AvTriggerQueued(), 0u);
}

TEST_F(AvGadgetTest, FlightTimesThatAreNotFinitePositiveNumbersAreRefused) {
    AvGadget* gadget = Add(5, kChest);
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    for (float t : {0.0f, -1.0f, nan, inf, -inf})
        EXPECT_FALSE(gadget->QueueProjectile({1, 1, 0, 0}, t, 1)) << t;
    EXPECT_FALSE(gadget->QueueProjectile({nan, 1, 0, 0}, 1, 1));
    EXPECT_TRUE(gadget->QueueProjectile({1, 1, 0, 0}, 0.001f, 1));
}

TEST_F(AvGadgetTest, EntriesForAgentsWithoutAGadgetViewAreIgnored) {
    world.agents[8] = AvFakeAgent{};
    ASSERT_TRUE(AvCreateModelView(8, AV_KIND_CHAR, nullptr));
    const float adjust[5] = {1, 1, 1, 1, 1};
    for (uint32_t agent : {8u, 99u}) {
        AvGadgetActivate(agent, 7);
        AvGadgetDeactivate(agent, 7);
        AvGadgetLaunch(agent);
        AvGadgetAction11(agent, {1, 1, 0, 0}, 1, 1);
        AvGadgetSetTint(agent, adjust);
        AvGadgetSetParty(agent, 3);
        AvGadgetDisable(agent, true);
    }
    EXPECT_TRUE(Logged("without a gadget view ignored"));
    EXPECT_EQ(AvTriggerQueued(), 0u);
}

TEST_F(AvGadgetTest, AnUnknownPartyKeepsTheColours) {
    Add(5, kPlain);
    AvGadgetSetParty(5, 4);
    EXPECT_TRUE(Logged("party 4 is unknown"));
    EXPECT_EQ(g.partyColours, 0u);
    AvGadgetSetParty(5, 3);
    EXPECT_EQ(g.partyColours, 1u);
}

TEST_F(AvGadgetTest, AnUnknownGadgetHasAViewWithoutAModel) {
    world.agents[5] = AvFakeAgent{};
    EXPECT_TRUE(AvCreateGadget(5));
    EXPECT_TRUE(Logged("gadget agent 5 is unknown"));
    AvGadgetActivate(5, 7);
    AvGadgetLaunch(5);
    Frame();
    EXPECT_EQ(AvFindGadget(5)->Model(), nullptr);
}

}  // namespace
