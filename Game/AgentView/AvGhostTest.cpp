#include "Base/Rtl/Handle.h"
#include "Engine/Gr/GrModelScene.h"
#include "Engine/Model/MdlInstTestUtil.h"
#include "Game/AgentView/AgentView.h"
#include "Game/AgentView/AvGhost.h"
#include "Game/AgentView/AvWorldTestUtil.h"

#include <cmath>
#include <limits>
#include <random>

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

TEST_F(AvModelTest, AFrameHoldsItsModelsUntilTheNextCollection) {
    for (uint32_t agent = 1; agent <= 3; ++agent) {
        HModel model = ModelCreateSimple(box.c_str(), {0, 0, 0});
        AddAgent(agent, 100.0f * float(agent), 0, model);
        ModelClose(model);
    }
    Frame();
    const unsigned open = HandleCountOpen();
    // Drawn again, the same models keep the references taken before.
    Frame();
    EXPECT_EQ(HandleCountOpen(), open);
    const std::vector<HGrModel> list = Frame();
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(HandleCountOpen(), open);
    // A view gone before its frame is drawn leaves its model to the frame.
    AvDestroyView(2);
    for (HGrModel m : list)
        EXPECT_NE(GrModelGetSubmodelCount(m), 0u);
    EXPECT_EQ(Frame().size(), 2u);
    EXPECT_LT(HandleCountOpen(), open);
    const unsigned two = HandleCountOpen();
    Frame();
    EXPECT_EQ(HandleCountOpen(), two);
}

// The plain pick with models: every view passes both tests. The nearest
// hit cylinder beyond 500 (no focus), ties to the higher id; without one,
// the nearest precise model hit beyond 20, ties to the higher id.
uint32_t PlainModelPick(uint32_t maxId, MathVec2 screen, bool* byModel) {
    MathVec3 o, far;
    AvGetWorld().screenRay(screen, &o, &far);
    MathVec3 dir = {far.x - o.x, far.y - o.y, far.z - o.z};
    MathNormalize3(&dir);
    constexpr float kMaxDist = 5000;
    uint32_t best = 0, fallback = 0;
    float bestDist = kMaxDist, fallbackDist = kMaxDist;
    for (uint32_t id = 1; id <= maxId; ++id) {
        AvAgent* view = ManagerFindAgent(id);
        if (!view || !AvIsVisibleThisFrame(view))
            continue;
        float d = bestDist;
        if (view->HitTest(o, dir, &d)) {
            if (d > 500 && d <= bestDist) {
                best = id;
                bestDist = d;
            }
            continue;
        }
        float e = fallbackDist;
        if (view->Model() && view->RayHitsModel(ModelGetGrModel(view->Model()), o, dir, &e) && e > 20 &&
            e <= fallbackDist) {
            fallback = id;
            fallbackDist = e;
        }
    }
    *byModel = !best && fallback;
    return best ? best : fallback;
}

// A pole 500 long about a hit cylinder of radius 10.
ContentModel PoleModel() {
    ContentModel model;
    std::string error;
    EXPECT_TRUE(ContentModelParse("model pole 0x100950\ntextures 0x100100\ngeometry sig=0x10 vis=0x20 class=0\n"
                                  "layered blend=0 shading=0 value=0 ps=0\nshader flags=0x1 set=0 op=0 tex=0\n"
                                  "geoset material=0 sets=1\nbox -6 -250 0  6 250 -12\n"
                                  "skeleton sig=0x10 vis=0x20 flags=0x2\ncylinder 1 10 12 0\nbone 0 0 0 0\n"
                                  "sequence 1 0 100000 0 0 0 1\n",
                                  &model, &error))
        << error;
    return model;
}

TEST_F(AvModelTest, PickFallsBackToTheNearestModelOnlyWithoutACylinderHit) {
    // A wolf's hit cylinder (radius 36) holds its body; rays that pass it
    // beside the snout or the tail, or under it, meet the model only (the
    // precise test widens with the distance). A pole's ends lie far beyond
    // its cylinder, where no cylinder test looks.
    const std::u16string wolf = Store("grey_wolf");
    const std::u16string pole = StoreModel(PoleModel());
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> unit(0, 1);
    uint32_t byModel = 0, byCylinder = 0, byFarModel = 0;
    for (int scene = 0; scene < 20; ++scene) {
        AvShutdown();
        AvInit(AV_MAP_GAME);
        world.agents.clear();
        constexpr uint32_t kMaxId = 40;
        for (uint32_t id = 1; id <= kMaxId; ++id) {
            if (unit(rng) < 0.2f)
                continue;
            const float angle = unit(rng) * 6.2831853f;
            AvFakeAgent a;
            a.point = {200 + unit(rng) * 4000, (unit(rng) - 0.5f) * 1200, 0, 0};
            a.direction = {std::cos(angle), std::sin(angle)};
            world.agents[id] = a;
            // A few poles and views without a model (the cylinder alone).
            const float kind = unit(rng);
            HModel model = kind < 0.1f   ? nullptr
                           : kind < 0.2f ? ModelCreateSimple(pole.c_str(), {a.point.x, a.point.y, 0})
                                         : ModelCreateSimple(wolf.c_str(), {a.point.x, a.point.y, 0});
            ASSERT_TRUE(AvCreateModelView(id, AV_KIND_CHAR, model));
            if (model)
                ModelClose(model);
        }
        world.eye = {0, (unit(rng) - 0.5f) * 200, -30 - unit(rng) * 100};
        AvSetCamera(world.eye, {world.eye.x + 1, world.eye.y, world.eye.z});
        Frame();
        for (int ray = 0; ray < 100; ++ray) {
            MathVec2 screen = {(unit(rng) - 0.5f) * 0.8f, (unit(rng) - 0.5f) * 0.2f};
            // Every other ray aims beside a view along its facing: at a
            // wolf's head or tail, or along a pole.
            const auto aimed = world.agents.find(1 + uint32_t(unit(rng) * kMaxId));
            if (ray % 2 && aimed != world.agents.end()) {
                const AvFakeAgent& a = aimed->second;
                const float along = (unit(rng) < 0.5f ? 1 : -1) * (38 + unit(rng) * 200);
                const float z = -0.5f * ManagerFindAgent(aimed->first)->Height();
                const MathVec3 r = {a.point.x + a.direction.x * along - world.eye.x,
                                    a.point.y + a.direction.y * along - world.eye.y, z - world.eye.z};
                screen = {r.y / r.x, -r.z / r.x};
            }
            bool model = false;
            const uint32_t expected = PlainModelPick(kMaxId, screen, &model);
            byModel += model;
            byCylinder += expected && !model;
            byFarModel += model && ManagerFindAgent(expected)->Radius() < 20;
            AvClearUnderRay();
            EXPECT_EQ(AvPick(0xFFFFFFFFu, screen), expected) << scene << " " << ray;
        }
    }
    // Every way of deciding is exercised.
    EXPECT_GT(byModel, 20u);
    EXPECT_GT(byCylinder, 20u);
    EXPECT_GT(byFarModel, 5u);
}

// A pick keeps a sphere about each view's drawn models to pass wide of them
// cheaply; a model moved or changed after that is still picked where it is.
TEST_F(AvModelTest, AModelMovedOrChangedSinceTheLastPickIsPickedWhereItIs) {
    const std::u16string pole = StoreModel(PoleModel());
    enum How { kMovedByTheFrame, kMovedOutsideAFrame, kChangedModel };
    for (const How how : {kMovedByTheFrame, kMovedOutsideAFrame, kChangedModel}) {
        SCOPED_TRACE(int(how));
        AvShutdown();
        AvInit(AV_MAP_GAME);
        world.agents.clear();
        // Across the line of sight, its ends far beyond its hit cylinder.
        const MathVec2 start = {1000, how == kChangedModel ? 0.0f : -600.0f};
        AvFakeAgent a;
        a.point = {start.x, start.y, 0, 0};
        a.direction = {0, 1};
        world.agents[1] = a;
        HModel model = ModelCreateSimple((how == kChangedModel ? box : pole).c_str(), {start.x, start.y, 0});
        ASSERT_TRUE(AvCreateModelView(1, AV_KIND_CHAR, model));
        ModelClose(model);
        world.eye = {0, 0, -6};
        AvSetCamera(world.eye, {1, 0, -6});
        Frame();
        // At the end of the pole as it stands at last: no cylinder there.
        const MathVec3 end = {1000, 200, -6};
        const MathVec2 screen = {(end.y - world.eye.y) / (end.x - world.eye.x),
                                 -(end.z - world.eye.z) / (end.x - world.eye.x)};
        AvClearUnderRay();
        EXPECT_EQ(AvPick(0xFFFFFFFFu, screen), 0u);
        AvAgent* view = ManagerFindAgent(1);
        ASSERT_NE(view, nullptr);
        if (how == kMovedByTheFrame) {
            world.agents[1].point = {1000, 0, 0, 0};
            Frame();
        } else if (how == kMovedOutsideAFrame) {
            // The model's own parts move under the frame's handle.
            ModelSetPosition(view->Model(), {1000, 0, 0}, {0, 1, 0}, {0, 0, -1});
            std::vector<HGrModel> drawn;
            ModelUpdateRender(view->Model(), 0, &drawn, 0);
        } else {
            HModel other = ModelCreateSimple(pole.c_str(), {start.x, start.y, 0});
            view->SetModel(other);
            ModelClose(other);
            Frame();
        }
        AvClearUnderRay();
        EXPECT_EQ(AvPick(0xFFFFFFFFu, screen), 1u);
    }
}

}  // namespace
