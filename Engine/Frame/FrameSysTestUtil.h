// Test helpers for the frame system's start, tick and render step: a
// fixture that starts the frame system on the recording back-end with a
// 1024 x 768 window and drives its tick and render handlers directly.
#pragma once

#include "Engine/Frame/FrameDraw.h"
#include "Engine/Frame/FrameSys.h"
#include "Engine/Gr/GrTestUtil.h"

#include <string>
#include <vector>

class FrameSysTest : public GrRecordTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // The event handlers as the event context calls them.
    void Tick(uint32_t ms);
    void Render(uint32_t ms = 16);
    void Step(uint32_t ms = 16) {
        Tick(ms);
        Render(ms);
    }
    void WindowSize(int32_t width, int32_t height);
    // Recorded lines since the last take, without the device's own
    // bookkeeping records (performance graph, texture touches, updates).
    std::vector<std::string> TakeDrawLines();

    uint32_t m_probeCaps = 0;  // the back-end's capabilities (0x40: a hardware cursor)
    FrameId m_root = 0;
    EventFrameResult m_result = {0, 0, EVENT_MAX_ELAPSED_MS};
};
