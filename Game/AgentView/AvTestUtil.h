// A fixture for the agent views' tests: the world double installed and the
// views running over its map, stopped again at the end.
#pragma once

#include "Game/AgentView/AgentView.h"
#include "Game/AgentView/AvWorldTestUtil.h"

#include <gtest/gtest.h>

class AvFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // An agent in the double and a plain model-less view of it.
    void AddAgent(uint32_t agent, float x, float y, uint32_t kind = AV_KIND_CHAR, uint32_t matchBits = 0);
    AvAgent* View(uint32_t agent) { return ManagerFindAgent(agent); }
    // One frame: the camera, an update and a draw collection.
    void Frame(float dt = 0.1f);

    AvFakeWorld world;
    MathVec3 cameraEye = {0, 0, -100};
    MathVec3 cameraTarget = {1, 0, -100};
};
