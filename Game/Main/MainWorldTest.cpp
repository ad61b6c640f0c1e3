// The program's world frame: the camera reads the current map's terrain and
// the controlled character through the client's camera world, the game
// view's services take a view from it every frame and hand it to the map,
// and the walking keys become walk orders along the character's facing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "Base/Rtl/Log.h"
#include "Base/Rtl/LogTestUtil.h"
#include "Base/Rtl/Prop.h"
#include "Engine/Agent/AgMsg.h"
#include "Engine/Agent/Agent.h"
#include "Engine/Map/Map.h"
#include "Engine/Map/MapFrame.h"
#include "Game/Char/CharCliInt.h"
#include "Game/Main/MainCli.h"
#include "Game/Main/Program/MainAgent.h"
#include "Game/Main/Program/MainCamWorld.h"
#include "Game/Main/Program/MainMap.h"
#include "Game/Main/Program/MainView.h"
#include "Game/Main/Program/MainWalk.h"
#include "Game/Ui/Game/Camera/GmCam.h"
#include "Game/Ui/Game/View/GmView.h"
#include "Game/Ui/Game/View/GmViewInput.h"

namespace {

// The map without a file (its empty terrain: every vertex 100 above z = 0)
// with the player's character, agent 20, in it.
class MainWorldTest : public ::testing::Test {
protected:
    void SetUp() override {
        static MainGameHooks s_hooks{};
        static const bool s_installed = [] {
            MainAgentInstallHooks(&s_hooks);
            return true;
        }();
        (void)s_installed;
        m_previous = PropContextGet();
        m_context = PropContextCreate(PROP_CREATE_INTERACTIVE);
        PropContextSet(m_context);
        m_log = LogQueueCreate(0);
        static const MapFrameHooks s_quiet = {nullptr};
        MapSetFrameHooks(&s_quiet);
        ASSERT_TRUE(MapCreate(MAP_NULL_NAME, nullptr, 0));
        ASSERT_TRUE(MainMapEnterAgents());
        GmCamRestart();
        GmCamSetWorld(MainCamWorldGet());
    }
    void TearDown() override {
        GmCamSetWorld(nullptr);
        GmCamRestart();
        MainWalkReset();
        AgentClear(true);
        MapDestroy();
        MapSetFrameHooks(nullptr);
        LogQueueDestroy(m_log);
        PropContextSet(m_previous);
        PropContextDestroy(m_context);
    }
    void AddCharacter(AgentId id, float x, float y) {
        AgentMsgAdd m;
        m.agent = id;
        m.agentDef = 1;
        m.classValue = 0x30000001;
        m.flags = AGENT_FLAG_COLLIDE;
        m.pos[0] = x;
        m.pos[1] = y;
        m.facing = 1;
        m.maxSpeed = 300;
        m.moveSpeed = 1.0f;
        m.boundingRadius = 20;
        AgentProtoDispatch(&m);
    }
    // The own player (1) controls the agent.
    void Control(AgentId id) {
        CharCliSetOwnPlayer(1);
        CharCliCtx().players.Grow(1, "test")->agent = id;
    }
    bool Logged(const std::string& text) {
        for (const std::string& line : TestLogTake(m_log))
            m_lines.push_back(line);
        for (const std::string& line : m_lines)
            if (line.find(text) != std::string::npos)
                return true;
        return false;
    }
    PropContext* m_previous = nullptr;
    PropContext* m_context = nullptr;
    LogQueue* m_log = nullptr;
    std::vector<std::string> m_lines;
};

TEST_F(MainWorldTest, TheCameraWorldReadsTheMapsTerrain) {
    MainCamWorld* world = MainCamWorldGet();
    float z = 0;
    ASSERT_TRUE(world->GetAltitude(100, -200, &z));
    EXPECT_FLOAT_EQ(z, -100.0f);  // heights grow toward negative z
    EXPECT_FALSE(world->GetAltitude(1e6f, 0, &z));
    EXPECT_FALSE(world->GetAltitude(NAN, 0, &z));

    const MathRect rect = world->GetMapRect();
    EXPECT_LT(rect.x0, 0.0f);
    EXPECT_GT(rect.y1, 0.0f);
    CamHeightGridInfo grid;
    ASSERT_TRUE(world->GetHeightGridInfo(&grid));
    EXPECT_EQ(grid.columns, int(std::lround((rect.x1 - rect.x0) / CAM_GRID_SPACING)));
    EXPECT_EQ(grid.rows, int(std::lround((rect.y1 - rect.y0) / CAM_GRID_SPACING)));
    ASSERT_TRUE(grid.grid && grid.grid->tileCount > 0 && grid.grid->tiles[0]);
    EXPECT_FLOAT_EQ(grid.grid->tiles[0][0], -100.0f);

    // A profile from its start outward, every sample on the ground.
    TArray<MathVec3> profile;
    world->QueryTerrainLine({0, 0}, {500, 0}, &profile);
    ASSERT_GE(profile.Count(), 2u);
    EXPECT_FLOAT_EQ(profile[0].x, 0.0f);
    EXPECT_FLOAT_EQ(profile[profile.Count() - 1].x, 500.0f);
    for (unsigned i = 1; i < profile.Count(); ++i) {
        EXPECT_GT(profile[i].x, profile[i - 1].x);
        EXPECT_FLOAT_EQ(profile[i].z, -100.0f);
    }
    // A sight line through the ground stops halfway; one above it passes.
    float fraction = -1;
    ASSERT_TRUE(world->SightTest({0, 0, -300}, {0, 400, 100}, 4, &fraction));
    EXPECT_NEAR(fraction, 0.5f, 1e-3f);
    EXPECT_FALSE(world->SightTest({0, 0, -300}, {0, 400, -300}, 4, &fraction));

    // Without a map: no surface anywhere.
    MapDestroy();
    EXPECT_FALSE(world->GetAltitude(100, -200, &z));
    EXPECT_FALSE(world->GetHeightGridInfo(&grid));
    ASSERT_TRUE(MapCreate(MAP_NULL_NAME, nullptr, 0));
}

TEST_F(MainWorldTest, TheServicesTakeAViewOfTheControlledCharacterEveryFrame) {
    AddCharacter(20, 400, 300);
    MainCamWorld* world = MainCamWorldGet();
    EXPECT_EQ(world->AgentGetFocus(), 0u);  // nobody controls it yet
    Control(20);
    EXPECT_EQ(world->AgentGetFocus(), 20u);
    const MathVec3 pos = world->AgentGetPos(20);
    EXPECT_FLOAT_EQ(pos.z, -100.0f);

    const GmViewServices services = MainViewServices();
    ASSERT_TRUE(services.cameraUpdate && services.cameraEnter && services.prepareWorld && services.renderWorld &&
                services.renderPost && services.walkTick);
    services.cameraEnter(false, true);
    EXPECT_EQ(MainViewCameraFocus(), 20u);
    EXPECT_TRUE(Logged("Camera: following agent 20"));

    GmViewCamera camera = {};
    for (int frame = 0; frame < 30; ++frame)
        services.cameraUpdate(1.0f / 30.0f, &camera.eye, &camera.target, &camera.fov);
    EXPECT_TRUE(Logged("Camera: kind 0"));
    EXPECT_GT(camera.fov, 0.0f);
    // The follow camera looks at the character from behind and above it.
    EXPECT_NEAR(camera.target.x, 400.0f, 1.0f);
    EXPECT_NEAR(camera.target.y, 300.0f, 1.0f);
    EXPECT_LT(camera.target.z, pos.z);
    EXPECT_LT(camera.eye.z, camera.target.z);
    const float dx = camera.eye.x - camera.target.x, dy = camera.eye.y - camera.target.y;
    EXPECT_GT(std::sqrt(dx * dx + dy * dy), 50.0f);

    // The map takes the frame's camera.
    services.prepareWorld(1.0f / 30.0f, camera);
    EXPECT_EQ(MapGetCurrent()->eye.x, camera.eye.x);
    EXPECT_EQ(MapGetCurrent()->target.y, camera.target.y);

    // The character walks (the simulation takes it part of the way, then
    // back toward where the server last placed it); every frame the camera
    // looks at it from close behind, and once it stands, right at it.
    AgentMove(20, AgentPointMake(900, 300), 1.0f, 0, 0);
    float farthest = 0;
    for (int frame = 0; frame < 150; ++frame) {
        AgentTick(33);
        services.cameraUpdate(0.033f, &camera.eye, &camera.target, &camera.fov);
        AgentVec2 at;
        AgentGetPos(&at, 20);
        farthest = std::max(farthest, at.x);
        EXPECT_LT(std::fabs(camera.target.x - at.x), 40.0f) << frame;
        EXPECT_LT(std::fabs(camera.target.y - at.y), 40.0f) << frame;
    }
    EXPECT_GT(farthest, 800.0f);
    AgentVec2 now;
    AgentGetPos(&now, 20);
    EXPECT_NEAR(camera.target.x, now.x, 1.0f);
    EXPECT_NEAR(camera.target.y, now.y, 1.0f);
}

TEST_F(MainWorldTest, AViewWaitsForTheCamerasFirstView) {
    // Before the camera has a view (field of view 0) nothing is computed
    // or drawn, and without a map neither.
    const GmViewServices services = MainViewServices();
    const uint32_t frames = MapGetCurrent()->frameCounter;
    services.prepareWorld(0.1f, GmViewCamera{{1, 1, -100}, {0, 0, 0}, 0.0f});
    EXPECT_FALSE(services.renderWorld(false));
    services.renderPost(false);
    EXPECT_EQ(MapGetCurrent()->frameCounter, frames);
    MapDestroy();
    services.prepareWorld(0.1f, GmViewCamera{{1, 1, -100}, {0, 0, 0}, 1.0f});
    EXPECT_FALSE(services.renderWorld(false));
    services.renderPost(false);
    ASSERT_TRUE(MapCreate(MAP_NULL_NAME, nullptr, 0));
}

// The view's walking keys reach the walk, which sends the controlled
// character's moves and stops.
TEST_F(MainWorldTest, TheWalkingKeysWalkTheControlledCharacter) {
    AddCharacter(20, 0, 0);
    Control(20);
    MainWalkInstall();
    const GmViewInputServices in = MainViewInputServices();
    EXPECT_FALSE(in.walkKeyDown(185));  // not a walking key
    ASSERT_TRUE(in.walkKeyDown(173));
    MainWalkTick(0.016f);
    EXPECT_TRUE(Logged("Walk: move order sent from 0 0 toward"));
    EXPECT_TRUE(in.walkKeyUp(173));
    MainWalkTick(0.016f);
    EXPECT_TRUE(Logged("Walk: stopped at"));
    // Without the controlled character the keys are still the walk's, but
    // nothing is sent.
    MainWalkReset();
    CharCliCtx().players.Grow(1, "test")->agent = 0;
    m_lines.clear();
    EXPECT_TRUE(in.walkKeyDown(172));
    MainWalkTick(0.016f);
    EXPECT_FALSE(Logged("Walk:"));
}

// The skill keys use the controlled character's hotkeys; a slot past the
// bar or a hero's key is not the player's bar.
TEST_F(MainWorldTest, TheSkillKeysUseTheControlledCharactersHotkeys) {
    AddCharacter(20, 0, 0);
    Control(20);
    const GmViewInputServices in = MainViewInputServices();
    ASSERT_TRUE(in.useSkill);
    in.useSkill(0xFFFFFFFF, 9);
    in.useSkill(3, 0);
    EXPECT_FALSE(Logged("Skill bar:"));
    in.useSkill(0xFFFFFFFF, 0);  // an empty hotkey sends nothing
    EXPECT_TRUE(Logged("Skill bar: hotkey 1 used (0)"));
}

}  // namespace
