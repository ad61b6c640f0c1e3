#include "Engine/Model/MdlInstTestUtil.h"
#include "Game/AgentView/AgentView.h"
#include "Game/AgentView/AvGhost.h"
#include "Game/AgentView/AvWorldTestUtil.h"

#include <limits>

namespace {

// Views and ghosts with real model instances on the recording back-end.
class AvModelTest : public MdlInstTest {
protected:
    void SetUp() override {
        MdlInstTest::SetUp();
        world.Install();
        AvInit(AV_MAP_GAME);
        AvSetCamera({0, 0, -100}, {1, 0, -100});
        box = Store("box");
    }
    void TearDown() override {
        AvShutdown();
        MdlInstTest::TearDown();
    }
    void AddAgent(uint32_t agent, float x, float y, HModel model = nullptr) {
        AvFakeAgent a;
        a.point = {x, y, 0, 0};
        world.agents[agent] = a;
        ASSERT_TRUE(AvCreateModelView(agent, AV_KIND_CHAR, model));
    }
    std::vector<HGrModel> Frame(float dt = 0.1f) {
        AvUpdate(dt);
        std::vector<HGrModel> list;
        AvRender(dt, &list, nullptr, nullptr);
        return list;
    }

    AvFakeWorld world;
    std::u16string box;
};

const float kForever = std::numeric_limits<float>::infinity();

TEST_F(AvModelTest, GhostEndsAfterItsTime) {
    AvGhost* g = AvGhostCreate(box.c_str(), 0, 0.5f, {10, 0, 0}, GHOST_FLAG_NO_PRELOAD);
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(Frame(0.2f).size(), 1u);
    EXPECT_EQ(AvGhostLiveCount(), 1u);
    Frame(0.4f);
    EXPECT_EQ(AvGhostLiveCount(), 0u);
    EXPECT_TRUE(Frame().empty());
    // Endless ghosts stay until destroyed.
    AvGhost* forever = AvGhostCreate(box.c_str(), 0, kForever, {10, 0, 0}, GHOST_FLAG_NO_PRELOAD);
    Frame(1000);
    EXPECT_EQ(AvGhostLiveCount(), 1u);
    AvGhostDestroy(forever);
    EXPECT_EQ(AvGhostLiveCount(), 0u);
}

TEST_F(AvModelTest, GhostRecordWaitsAFrame) {
    AvGhost* a = AvGhostCreate(box.c_str(), 0, kForever, {0, 0, 0}, GHOST_FLAG_NO_PRELOAD);
    AvGhostDestroy(a);
    AvGhost* b = AvGhostCreate(box.c_str(), 0, kForever, {0, 0, 0}, GHOST_FLAG_NO_PRELOAD);
    EXPECT_NE(a, b);
    Frame();
    AvGhost* c = AvGhostCreate(box.c_str(), 0, kForever, {0, 0, 0}, GHOST_FLAG_NO_PRELOAD);
    EXPECT_EQ(a, c);
    EXPECT_EQ(AvGhostCreate(box.c_str(), 0, 1, {0, 0, 0},
                            GHOST_FLAG_NO_PRELOAD | GHOST_FLAG_CENTER_ON_BODY | GHOST_FLAG_WATER_EFFECT),
              nullptr);
}

TEST_F(AvModelTest, GhostFollowsMovingAgent) {
    AddAgent(5, 100, 0);
    world.ground = -20;
    AvGhost* g = AvGhostCreate(box.c_str(), 0, kForever, {0, 0, 0}, GHOST_FLAG_NO_PRELOAD | GHOST_FLAG_CENTER_ON_BODY);
    AvGhostFollow(g, 5);
    Frame();
    EXPECT_FLOAT_EQ(g->pos.x, 100);
    EXPECT_FLOAT_EQ(g->pos.z, -21 - 40);  // half the 80 high cylinder above the feet
    world.agents[5].point = {250, 40, 0, 0};
    world.agents[5].direction = {0, 1};
    Frame(5);
    EXPECT_FLOAT_EQ(g->pos.x, 250);
    EXPECT_FLOAT_EQ(g->pos.y, 40);
    EXPECT_NEAR(g->dir.y, 1, 1e-5f);
    // On the water: at the surface whatever the agent's height.
    world.Install();
    AvGhost* w = AvGhostCreate(box.c_str(), 0, kForever, {0, 0, 0}, GHOST_FLAG_NO_PRELOAD | GHOST_FLAG_WATER_EFFECT);
    AvWorld hooks = AvGetWorld();
    hooks.waterLevel = [](float, float) { return -7.0f; };
    AvSetWorld(hooks);
    AvGhostFollow(w, 5);
    EXPECT_EQ(AvGhostFindWater(5), w);
    Frame();
    EXPECT_FLOAT_EQ(w->pos.z, -7.5f);
    AvGhostDestroy(w);
    EXPECT_EQ(AvGhostFindWater(5), nullptr);
}

TEST_F(AvModelTest, FlagMarkers) {
    // The flag models are not in the test archive: the ghosts draw their
    // placeholder, which is enough to stand on the ground.
    world.ground = -30;
    EXPECT_TRUE(AvFlagSet(2, AvAgentPoint{100, 200, 0, 0}));
    ASSERT_NE(AvFlagGet(2), nullptr);
    EXPECT_FLOAT_EQ(AvFlagGet(2)->pos.z, -30);
    EXPECT_FALSE(AvFlagSet(8, AvAgentPoint{0, 0, 0, 0}));
    EXPECT_TRUE(AvFlagSet(2, AvAgentPoint{300, 200, 0, 0}));
    EXPECT_EQ(AvGhostLiveCount(), 1u);
    AvHideAll();
    EXPECT_FALSE(AvFlagSet(2, AvAgentPoint{0, 0, 0, 0}));  // the old one goes, none is placed
    EXPECT_EQ(AvFlagGet(2), nullptr);
    AvShowAll();
    for (uint32_t f = 0; f < AV_FLAGS; ++f)
        EXPECT_TRUE(AvFlagSet(f, AvAgentPoint{float(f) * 10, 0, 0, 0}));
    EXPECT_EQ(AvGhostLiveCount(), AV_FLAGS);
    AvFlagClear(3);
    EXPECT_EQ(AvGhostLiveCount(), AV_FLAGS - 1);
}

TEST_F(AvModelTest, ModelViewsFadeAndDraw) {
    HModel model = ModelCreateSimple(box.c_str(), {0, 0, 0});
    AddAgent(1, 1000, 0, model);
    AddAgent(2, 4900, 0, model);
    AddAgent(3, 5100, 0, model);
    ModelClose(model);
    AvSetCamera({0, 0, -1}, {1, 0, -1});
    uint32_t first = 0, count = 0;
    std::vector<HGrModel> list;
    AvUpdate(0.1f);
    AvRender(0.1f, &list, &first, &count);
    EXPECT_EQ(count, 2u);
    EXPECT_EQ(ManagerFindAgent(1)->Opacity(), 255);
    EXPECT_EQ(ManagerFindAgent(2)->Opacity(), 102);
    EXPECT_EQ(ManagerFindAgent(3)->Opacity(), 0);
    EXPECT_TRUE(ManagerFindAgent(1)->Flags() & AV_FLAG_DRAWN);
    EXPECT_FALSE(ManagerFindAgent(3)->Flags() & AV_FLAG_DRAWN);
}

}  // namespace
