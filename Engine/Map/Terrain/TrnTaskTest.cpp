// The terrain's task scheduler: oldest key first, kinds in order within a
// key, and how popping and cancelling move the active kind.
#include "Engine/Map/Terrain/TrnTask.h"

#include <gtest/gtest.h>

namespace {

// Runs the scheduler to the end, popping the active kind's front each time,
// and returns the kinds in the order they ran.
std::vector<uint32_t> Drain(TrnTaskMgr* mgr) {
    std::vector<uint32_t> order;
    while (TrnTaskCurrentKey(mgr) != 0 || TrnTaskCount(*mgr)) {
        order.push_back(mgr->m_activeTask);
        TrnTaskPop(mgr, mgr->m_activeTask);
    }
    return order;
}

TEST(TrnTask, OldestKeyFirstThenKindsInOrder) {
    TrnTaskMgr mgr;
    TrnTaskMgrInit(&mgr);
    TrnTaskAdd(&mgr, TASK_BUILD, 7, {1, 1});
    TrnTaskAdd(&mgr, TASK_TEXTURE, 7, {1, 1});
    TrnTaskAdd(&mgr, TASK_LIGHT, 6, {1, 1});
    EXPECT_EQ(TrnTaskCurrentKey(&mgr), 6u);
    EXPECT_EQ(mgr.m_activeTask, uint32_t(TASK_LIGHT));
    EXPECT_EQ(Drain(&mgr), (std::vector<uint32_t>{TASK_LIGHT, TASK_BUILD, TASK_TEXTURE}));
    // Everything ran: key 0 and no active kind.
    EXPECT_EQ(TrnTaskCurrentKey(&mgr), 0u);
    EXPECT_EQ(mgr.m_activeTask, uint32_t(TASK_NONE));
    TrnTaskMgrDestroy(&mgr);
}

TEST(TrnTask, TiesGoToTheLowerKindAndPoppingItsLastMovesOn) {
    TrnTaskMgr mgr;
    TrnTaskMgrInit(&mgr);
    TrnTaskAdd(&mgr, TASK_TEXTURE, 3, {0, 0});
    TrnTaskAdd(&mgr, TASK_PREDECIMATE, 3, {0, 0});
    TrnTaskAdd(&mgr, TASK_PREDECIMATE, 4, {0, 1});
    TrnTaskAddDecimate(&mgr, TASK_DECIMATE, 3);
    EXPECT_EQ(TrnTaskCurrentKey(&mgr), 3u);
    EXPECT_EQ(mgr.m_activeTask, uint32_t(TASK_PREDECIMATE));
    // The pre-decimation's front moves to key 4: the next kind of key 3.
    TrnTaskPop(&mgr, TASK_PREDECIMATE);
    EXPECT_EQ(mgr.m_activeTask, uint32_t(TASK_DECIMATE));
    EXPECT_EQ(mgr.currentKey, 3u);
    TrnTaskPop(&mgr, TASK_DECIMATE);
    EXPECT_EQ(mgr.m_activeTask, uint32_t(TASK_TEXTURE));
    TrnTaskPop(&mgr, TASK_TEXTURE);
    EXPECT_EQ(mgr.m_activeTask, uint32_t(TASK_PREDECIMATE));
    EXPECT_EQ(mgr.currentKey, 4u);
    TrnTaskMgrDestroy(&mgr);
}

TEST(TrnTask, RemovingAnotherKindKeepsTheActiveOne) {
    TrnTaskMgr mgr;
    TrnTaskMgrInit(&mgr);
    TrnTaskAdd(&mgr, TASK_BUILD, 2, {5, 5});
    TrnTaskAdd(&mgr, TASK_TEXTURE, 2, {5, 5});
    TrnTaskAdd(&mgr, TASK_TEXTURE, 2, {6, 5});
    EXPECT_EQ(TrnTaskCurrentKey(&mgr), 2u);
    ASSERT_EQ(mgr.m_activeTask, uint32_t(TASK_BUILD));
    TrnTaskRemoveAt(&mgr, TASK_TEXTURE, {5, 5});
    EXPECT_EQ(mgr.m_activeTask, uint32_t(TASK_BUILD));
    EXPECT_EQ(TrnTaskCount(mgr), 2u);
    EXPECT_EQ(TrnTaskFront(&mgr, TASK_TEXTURE)->coord.x, 6u);
    // Cancelling the active kind's only record moves on.
    TrnTaskRemoveAt(&mgr, TASK_BUILD, {5, 5});
    EXPECT_EQ(mgr.m_activeTask, uint32_t(TASK_TEXTURE));
    TrnTaskPop(&mgr, TASK_TEXTURE);
    EXPECT_EQ(TrnTaskCurrentKey(&mgr), 0u);
    EXPECT_EQ(mgr.m_activeTask, uint32_t(TASK_NONE));
    TrnTaskMgrDestroy(&mgr);
}

TEST(TrnTask, RecordsAreReusedFromThePool) {
    TrnTaskMgr mgr;
    TrnTaskMgrInit(&mgr);
    for (int round = 0; round < 3; ++round) {
        for (uint32_t i = 0; i < 50; ++i)
            TrnTaskAdd(&mgr, TASK_BUILD, 1 + round, {i, 0});
        Drain(&mgr);
    }
    EXPECT_EQ(mgr.queues[TASK_BUILD].pool.size(), 50u);
    TrnTaskMgrDestroy(&mgr);
}

TEST(TrnTaskDeathTest, DecimationOnlyThroughItsOwnAdd) {
    TrnTaskMgr mgr;
    TrnTaskMgrInit(&mgr);
    EXPECT_DEATH(TrnTaskAdd(&mgr, TASK_DECIMATE, 1, {0, 0}), "taskType");
}

}  // namespace
