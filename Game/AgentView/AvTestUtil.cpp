// The agent views' test fixture (see AvTestUtil.h).
#include "Game/AgentView/AvTestUtil.h"

void AvFixture::SetUp() {
    world.Install();
    AvInit(AV_MAP_GAME);
    AvSetCamera(cameraEye, cameraTarget);
}

void AvFixture::TearDown() {
    AvShutdown();
    AvSelectSetAutoTargetMode(AV_AUTO_TARGET_MODE_POINTER);
    AvSelectSetFilter(0xFFFFFFFFu, 0);
}

void AvFixture::AddAgent(uint32_t agent, float x, float y, uint32_t kind, uint32_t matchBits) {
    AvFakeAgent a;
    a.point = {x, y, 0, 0};
    world.agents[agent] = a;
    ASSERT_TRUE(AvCreateModelView(agent, kind, nullptr, matchBits));
}

void AvFixture::Frame(float dt) {
    AvSetCamera(cameraEye, cameraTarget);
    AvUpdate(dt);
    std::vector<HGrModel> list;
    AvRender(dt, &list, nullptr, nullptr);
}
