// Test helpers for the frame system's render step (see FrameSysTestUtil.h).
#include "Engine/Frame/FrameSysTestUtil.h"

#include "Engine/Frame/FrameForm.h"
#include "Engine/Frame/FrameTestUtil.h"

// Runs the frame system against the recording back-end by calling its event handlers directly with
// hand-built EventInfo records. SetUp starts the system and sizes it; Tick, Render and WindowSize
// then deliver one event per call. Lines recorded meanwhile stay in the back-end until
// TakeDrawLines takes them.
void FrameSysTest::SetUp() {
    GrRecordTest::SetUp();
    // Read once here, so a derived fixture must set m_probeCaps before it calls this SetUp.
    RecDdiSetProbeCaps(m_probeCaps);
    for (unsigned slot = 0; slot < 8; ++slot)
        FrameTestHandlerOf(slot) = nullptr;
    FrameTestLog().clear();
    FrameFormClearAll();
    CreateDevice();
    FrameInit(m_device);
    m_root = FrameGetRoot();
    WindowSize(1024, 768);
    // Drops what start-up and sizing recorded, so a test's first take holds only its own lines.
    RecDdiTakeLines();
}

void FrameSysTest::TearDown() {
    FrameShutdown();
    // Cleared after FrameShutdown, so a test's handlers still get the messages of the tree's
    // destruction.
    for (unsigned slot = 0; slot < 8; ++slot)
        FrameTestHandlerOf(slot) = nullptr;
    FrameSetInputHooks(nullptr);
    EXPECT_EQ(GrModelLiveCount(), 0u);
    GrRecordTest::TearDown();
}

void FrameSysTest::Tick(uint32_t ms) {
    uint32_t handled = 0;
    const EventInfo info = {EVENT_MODE_LIVE, EVENT_TICK, sizeof(ms), &handled, nullptr};
    FrameOnTick(info, &ms);
}

void FrameSysTest::Render(uint32_t ms) {
    uint32_t handled = 0;
    const EventInfo info = {EVENT_MODE_LIVE, EVENT_RENDER, sizeof(ms), &handled, &m_result};
    FrameOnPostTick(info, &ms);
}

void FrameSysTest::WindowSize(int32_t width, int32_t height) {
    const int32_t size[2] = {width, height};
    uint32_t handled = 0;
    const EventInfo info = {EVENT_MODE_LIVE, EVENT_SIZE, sizeof(size), &handled, nullptr};
    FrameOnWindowSize(info, size);
}

std::vector<std::string> FrameSysTest::TakeDrawLines() {
    std::vector<std::string> lines;
    for (std::string& line : RecDdiTakeLines()) {
        if (line.rfind("PERF_GRAPH", 0) == 0 || line.rfind("TOUCH_TEXTURES", 0) == 0 ||
            line.rfind("UPDATE", 0) == 0)
            continue;
        lines.push_back(std::move(line));
    }
    return lines;
}
