// Performance counters over periods, and graphs.
#include "Engine/Gr/GrPerf.h"

#include "Engine/Gr/GrDevQueue.h"
#include "Engine/Gr/GrTestUtil.h"

#include <gmock/gmock.h>

namespace {

using GrPerf = GrRecordTest;

TEST_F(GrPerf, BeforeTheFirstFrame) {
    GrPerfAdd(GR_COUNTER_TRIANGLES, 12);
    EXPECT_EQ(GrPerfGetCounter(GR_COUNTER_TRIANGLES, GR_PERIOD_LAST_FRAME), 0u);
    EXPECT_EQ(GrPerfGetCounter(GR_COUNTER_TRIANGLES, GR_PERIOD_CURRENT), 12u);
    EXPECT_EQ(GrPerfGetCounter(GR_COUNTER_TRIANGLES, GR_PERIOD_FRAME_AVERAGE), 0u);
    EXPECT_EQ(GrPerfGetCounter(GR_COUNTER_TRIANGLES, GR_PERIOD_TOTAL), 0u);
    EXPECT_DEATH(GrPerfGetCounter(GR_COUNTERS, 0), "counter < GR_COUNTERS");
    EXPECT_DEATH(GrPerfGetCounter(0, GR_PERIODS), "period < GR_PERIODS");
}

TEST_F(GrPerf, FrameRateOver16MsFrames) {
    for (int frame = 0; frame < 200; ++frame) {
        g_grTestMs += 16;
        GrPerfFrameStep();
    }
    // The oldest record kept is the newest at least a second old: 1008 ms,
    // 63 frames.
    EXPECT_EQ(GrPerfGetCounter(GR_COUNTER_FRAMES, GR_PERIOD_SECOND), 63u);
    EXPECT_EQ(GrPerfGetCounter(GR_COUNTER_FRAMES, GR_PERIOD_TOTAL), 200u);
    EXPECT_EQ(GrPerfGetCounter(GR_COUNTER_FRAMES, GR_PERIOD_LAST_FRAME), 1u);
}

TEST_F(GrPerf, AverageRoundsHalfUp) {
    // 60 frames within a second, then one frame that adds 10.
    for (int frame = 0; frame < 59; ++frame) {
        g_grTestMs += 16;
        GrPerfFrameStep();
    }
    GrPerfAdd(GR_COUNTER_LIGHTS, 10);
    g_grTestMs += 16;
    GrPerfFrameStep();
    EXPECT_EQ(GrPerfGetCounter(GR_COUNTER_LIGHTS, GR_PERIOD_LAST_FRAME), 10u);
    // (10 + 30) / 60 rounds to 0; 30 more makes (40 + 30) / 60 = 1.
    EXPECT_EQ(GrPerfGetCounter(GR_COUNTER_LIGHTS, GR_PERIOD_FRAME_AVERAGE), 0u);
    GrPerfAdd(GR_COUNTER_LIGHTS, 30);
    EXPECT_EQ(GrPerfGetCounter(GR_COUNTER_LIGHTS, GR_PERIOD_CURRENT), 30u);
    g_grTestMs += 1;
    GrPerfFrameStep();
    EXPECT_EQ(GrPerfGetCounter(GR_COUNTER_LIGHTS, GR_PERIOD_FRAME_AVERAGE), 1u);
}

TEST_F(GrPerf, BackEndAddsOnlyItsOwnCounters) {
    GrPerfAddCounter(GR_COUNTER_DRAW_CALLS, 3);
    GrPerfAddCounter(GR_COUNTER_VIDMEM_TOTAL, 1);
    EXPECT_EQ(GrPerfGetCounter(GR_COUNTER_DRAW_CALLS, GR_PERIOD_CURRENT), 3u);
    EXPECT_DEATH(GrPerfAddCounter(GR_COUNTER_FRAMES, 1), "counter == GR_COUNTER_DRAW_CALLS");
}

TEST_F(GrPerf, GraphsAreDescribedToTheBackEnd) {
    HGrDevice device = CreateDevice();
    const char16_t* names[2] = {u"Cpu", u"Gpu"};
    const uint32_t colors[2] = {0xffff0000, 0xff00ff00};
    const float range[2] = {0.0f, 50.0f};
    const char16_t* toggles[1] = {u"Show"};
    HGrPerfGraph graph = GrPerfGraphCreate(u"Load", 2, names, colors, range, 1, toggles);
    const uint32_t id = static_cast<CGrIdObject*>(HandleLookup(HandleRecOf(graph), GR_KEY_PERF_GRAPH))->m_id;
    GrPerfGraphDesc desc = {};
    GrPerfGraphDescribe(id, &desc);
    ASSERT_EQ(desc.seriesCount, 2u);
    EXPECT_EQ(std::u16string(desc.title), u"Load");
    EXPECT_EQ(std::u16string(desc.seriesNames[1]), u"Gpu");
    EXPECT_EQ(desc.seriesColors[0], 0xffff0000u);
    EXPECT_EQ(desc.rangeMax, 50.0f);
    EXPECT_EQ(desc.toggleCount, 1u);
    EXPECT_EQ(desc.backEndHandle, UINTPTR_MAX);
    GrPerfGraphSetBackEndHandle(id, 42);
    GrPerfGraphDescribe(id, &desc);
    EXPECT_EQ(desc.backEndHandle, 42u);

    GrDevUpdate(device);
    RecDdiTakeLines();
    const float values[2] = {1.5f, 2.0f};
    GrPerfGraphAddValues(graph, values);
    GrDevSubmitQueues(device);
    EXPECT_THAT(RecDdiTakeLines(),
                ::testing::ElementsAre("PERF_GRAPH graph=" + std::to_string(id) + " values=1.5,2"));

    // The back-end drew it: closing frees it there.
    GrIdMarkPresent(GrDevGetId(device), DDI_ID_PERF_GRAPH, id);
    GrPerfGraphClose(graph);
    GrPerfGraphDescribe(id, &desc);
    EXPECT_EQ(desc.seriesCount, 0u);
    GrDevSubmitQueues(device);
    EXPECT_THAT(RecDdiTakeLines(), ::testing::ElementsAre("FREE type=6 id=" + std::to_string(id)));

    const char16_t* many[33] = {};
    EXPECT_DEATH(GrPerfGraphCreate(u"x", 2, names, colors, range, 33, many), "toggleCount <= 32");
    EXPECT_DEATH(GrPerfGraphCreate(u"x", 0, names, colors, range, 0, nullptr), "seriesCount");
    EXPECT_DEATH(GrPerfGraphCreate(nullptr, 2, names, colors, range, 0, nullptr), "title");
}

}  // namespace
