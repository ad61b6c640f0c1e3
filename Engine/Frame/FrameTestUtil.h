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

// Frames answer FRAME_MSG_MEASURE with the size kept in their user data
// (width in the low 16 bits, height in the high) and count their layout
// messages.
class FrameGeometryTest : public FrameTest {
protected:
    void SetUp() override {
        FrameTest::SetUp();
        FrameApplyScreenSize(1024, 768, 1);
        FrameTestHandlerOf(0) = [this](const FrameMsgHdr& hdr, void* data, void* out) -> int32_t {
            if (hdr.msgId == FRAME_MSG_MEASURE) {
                const uintptr_t size = FrameGetUserData(hdr.frameId);
                static_cast<FrameMeasureRec*>(data)->desired[0] = float(size & 0xFFFF);
                static_cast<FrameMeasureRec*>(data)->desired[1] = float(size >> 16);
            } else if (hdr.msgId == FRAME_MSG_LAYOUT) {
                ++m_layouts;
            } else if (hdr.msgId == FRAME_MSG_LAYOUT_PRE) {
                ++m_layoutPres;
            } else if (hdr.msgId == FRAME_MSG_GET_INSETS) {
                for (int i = 0; i < 4; ++i)
                    static_cast<float*>(out)[i] = m_insets;
            }
            return 0;
        };
        m_parent = Make(0, {0, 0}, {400, 300});
    }
    FrameId Make(FrameId parent, MathVec2 pos, MathVec2 size, uint32_t styles = 0, uint32_t measured = 0) {
        const FrameId frame = FrameCreate(parent, styles, ++m_code, FrameTestProc(0), 0, nullptr);
        FrameSetUserData(frame, measured);
        if (size.x || size.y || pos.x || pos.y)
            FrameSetRect(frame, pos, size);
        return frame;
    }
    static uint32_t Size(uint32_t w, uint32_t h) { return w | (h << 16); }
    void ExpectRect(FrameId frame, MathRect expected) {
        const MathRect r = FrameGetOuterRect(frame);
        EXPECT_NEAR(r.x0, expected.x0, 0.01f);
        EXPECT_NEAR(r.y0, expected.y0, 0.01f);
        EXPECT_NEAR(r.x1, expected.x1, 0.01f);
        EXPECT_NEAR(r.y1, expected.y1, 0.01f);
    }
    FrameId m_parent = 0;
    uint32_t m_code = 0;
    int m_layouts = 0, m_layoutPres = 0;
    float m_insets = 0;
};
