// Test helpers for the frame system: a fixture that starts and ends a frame
// tree around each test, and a procedure that records every message it gets
// into a shared log.
#pragma once

#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameRect.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

// One recorded delivery: "<tag>:<msg>" with the frame id and class index.
struct FrameLogEntry {
    std::string tag;
    FrameId frameId;
    uint32_t msgId;
    uint32_t index;
};

// A test procedure: records to FrameTestLog() and runs the handler of its
// slot. Slot procedures FrameTestProc<0..7> give up to eight distinct classes.
using FrameTestHandler = std::function<int32_t(const FrameMsgHdr& hdr, void* data, void* out)>;
std::vector<FrameLogEntry>& FrameTestLog();
// The handler of a slot (null: pass on with FrameCallBase, result 0 for the
// oldest class). Cleared by the fixture.
FrameTestHandler& FrameTestHandlerOf(unsigned slot);
FrameProc FrameTestProc(unsigned slot);
// The log as "tag:msg" strings, optionally only the given message ids.
std::vector<std::string> FrameTestLogText(std::initializer_list<uint32_t> only = {});

class FrameTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    FrameId m_root = 0;
};
