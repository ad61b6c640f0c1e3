// The frame system's tick and render step: time smoothing, message order,
// id release, the minimised window and the device calls of a drawn frame.
#include "Engine/Frame/FrameFont.h"
#include "Engine/Frame/FrameSysTestUtil.h"
#include "Engine/Frame/FrameTestUtil.h"
#include "Engine/Frame/FrameText.h"

#include "Base/Os/Posix/TempFolderTestUtil.h"
#include "Base/Rtl/StrTestUtil.h"
#include "Engine/Gr/Img/ImgFmt.h"

#include <gmock/gmock.h>

#include <cmath>
#include <cstring>

using ::testing::ElementsAre;

namespace {

// A frame subscribed to the render step's broadcasts that logs what they
// carry.
struct StepLog {
    // One word for each logged message, in order of arrival; the other vectors keep the values
    // those messages carried.
    std::vector<std::string> lines;
    std::vector<FrameTickRec> ticks;
    std::vector<FramePreRenderRec> preRenders;
    std::vector<float> prepares;
};

// Puts one frame with a logging handler into the tree. The tests drive it with steps and window
// sizes, then compare m_log with what the tick and render handlers should have sent.
class FrameStepTest : public FrameSysTest {
protected:
    void SetUp() override {
        FrameSysTest::SetUp();
        FrameTestHandlerOf(0) = [this](const FrameMsgHdr& hdr, void* data, void* out) -> int32_t {
            switch (hdr.msgId) {
                case FRAME_MSG_TICK:
                    // The record is a local of the function that broadcasts it, so it is copied
                    // here rather than kept by pointer.
                    m_log.ticks.push_back(*static_cast<FrameTickRec*>(data));
                    m_log.lines.push_back("tick");
                    break;
                case FRAME_MSG_PRE_RENDER:
                    m_log.preRenders.push_back(*static_cast<FramePreRenderRec*>(data));
                    m_log.lines.push_back("pre-render");
                    break;
                case FRAME_MSG_TIMER:
                    m_log.lines.push_back("timer");
                    break;
                case FRAME_MSG_LAYOUT:
                    m_log.lines.push_back("layout");
                    break;
                case FRAME_MSG_PREPARE:
                    m_log.prepares.push_back(static_cast<FramePrepareRec*>(data)->elapsed);
                    m_log.lines.push_back("prepare");
                    break;
                case FRAME_MSG_REPAINT:
                    m_log.lines.push_back("repaint");
                    break;
                case FRAME_MSG_POST_RENDER:
                    m_log.lines.push_back("post-render");
                    break;
                default:
                    // Messages that are not logged go on to the base handler; the logged ones end
                    // here with 0.
                    return FrameCallBase(hdr, data, out);
            }
            return 0;
        };
        m_frame = FrameCreate(0, 0, 1, FrameTestProc(0), 0, nullptr);
        FrameSetRect(m_frame, {10, 10}, {100, 50});
        // These four are broadcasts and reach only frames registered for them. Timer, layout and
        // repaint messages arrive without a registration.
        for (uint32_t msg : {FRAME_MSG_TICK, FRAME_MSG_PRE_RENDER, FRAME_MSG_PREPARE, FRAME_MSG_POST_RENDER})
            FrameRegisterMsg(m_frame, msg);
    }
    FrameId m_frame = 0;
    StepLog m_log;
};

TEST_F(FrameStepTest, OneStepRunsInItsFixedOrder) {
    // The timer runs on raw time, so 0.01 s is already over within the single 16 ms step.
    FrameSetTimer(m_frame, 1, 0.01f);
    Step(16);
    EXPECT_THAT(m_log.lines,
                ElementsAre("tick", "pre-render", "timer", "layout", "prepare", "repaint", "post-render"));
    // The device frame ends last.
    const std::vector<std::string> lines = TakeDrawLines();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back().rfind("END_FRAME", 0), 0u) << lines.back();
    EXPECT_EQ(m_result.maxWaitMs, EVENT_MAX_ELAPSED_MS);
    // The record must hand on the event's own result object, not a copy, so that what a handler
    // writes there reaches the event's sender.
    EXPECT_EQ(m_log.preRenders.at(0).result, &m_result);
}

TEST_F(FrameStepTest, ShortFramesAreSmoothedAndTheCarriedErrorKeepsTheTotal) {
    // Uneven short frames, then a long one that pays the carried error back.
    const uint32_t frames[] = {16, 16, 40, 5, 0, 16, 33, 16, 300};
    float rawTotal = 0, smoothedTotal = 0;
    // All frames but the last are below the 250 ms limit and go through the average. The fifth, of
    // 0 ms, is reported as about 0.0189 s, because the average is still near 0.022 and the carried
    // error takes off only an eighth of itself.
    for (uint32_t ms : frames) {
        Step(ms);
        rawTotal += float(ms) / 1000.0f;
        smoothedTotal += FrameGetElapsed();
    }
    // The totals meet only because the list ends with a long frame: 300 ms is reported as raw time
    // plus the whole carried error, which is then set to 0. After a short frame some error would
    // still be outstanding.
    EXPECT_NEAR(smoothedTotal, rawTotal, 1e-5f);
    // The first frame of 16 ms: average 0.03 + (0.016 - 0.03) / 8.
    ASSERT_EQ(m_log.ticks.size(), std::size(frames));
    // That is 0.02825 s. Nothing is carried yet, so no correction is added; the frame leaves 0.016
    // - 0.02825 = -0.01225 for later ones.
    EXPECT_FLOAT_EQ(m_log.ticks[0].smoothed, 0.03f + (0.016f - 0.03f) * 0.125f);
    EXPECT_FLOAT_EQ(m_log.ticks[0].raw, 0.016f);
    // Every short frame is reported near the running average, not its raw time.
    EXPECT_GT(m_log.ticks[4].smoothed, 0.01f);  // the 0 ms frame
    EXPECT_FLOAT_EQ(m_log.ticks[8].raw, 0.3f);
}

TEST_F(FrameStepTest, ALongFrameBypassesTheAverage) {
    Step(16);
    Step(16);
    Step(300);
    ASSERT_EQ(m_log.ticks.size(), 3u);
    // Rebuilds the carried error from outside: the sum of raw less reported time. Here it is
    // -0.01225 - 0.0091875 = -0.0214375, so the 300 ms frame is reported as about 0.2786 s.
    const float carried = (0.016f - m_log.ticks[0].smoothed) + (0.016f - m_log.ticks[1].smoothed);
    EXPECT_NEAR(m_log.ticks[2].smoothed, 0.3f + carried, 1e-6f);
    // The average is unchanged: the next short frame continues from it.
    Step(16);
    // The average stands at about 0.0267, so this frame gives about 0.0254. Had the 300 ms entered
    // the average, it would be near 0.06 and the result above the limit.
    EXPECT_LT(m_log.ticks[3].smoothed, 0.03f);
}

TEST_F(FrameStepTest, ATickThatSmoothsToZeroBroadcastsNothingAndDrawsNothing) {
    // Frames of 0 ms pull the carried error down until the smoothed result
    // is no longer positive.
    Step(300);
    // Drops the 300 ms frame's entries, so that the counts below cover the 0 ms frames alone.
    m_log.lines.clear();
    m_log.ticks.clear();
    // The average starts at 0.03 and shrinks by an eighth each time, while the carried error grows
    // more negative: the results run 0.02625, 0.0197, 0.0144 and so on, and reach zero after about
    // eight frames. Forty leave ample room.
    for (int i = 0; i < 40; ++i)
        Step(0);
    for (const FrameTickRec& tick : m_log.ticks)
        EXPECT_GT(tick.smoothed, 0.0f);
    const size_t ticks = m_log.ticks.size();
    EXPECT_GT(ticks, 0u);
    EXPECT_LT(ticks, 40u);
    // The last smoothed value is stored even when it is not positive. The render step tests that
    // same value, which is why ticks and prepares stop together.
    EXPECT_LE(FrameGetElapsed(), 0.0f);
    // Each step without a tick message drew nothing either.
    EXPECT_EQ(std::count(m_log.lines.begin(), m_log.lines.end(), "prepare"), long(ticks));
}

TEST_F(FrameStepTest, IdsOfDestroyedFramesReturnOnlyAfterATick) {
    const FrameId a = FrameCreate(0, 0, 50, nullptr, 0, nullptr);
    FrameDestroy(a);
    const FrameId b = FrameCreate(0, 0, 51, nullptr, 0, nullptr);
    // A destroyed frame's id stays taken until the next tick, so an id still held elsewhere cannot
    // name a new frame within the same step.
    EXPECT_NE(b, a);
    FrameDestroy(b);
    // Dead ids are released in the tick handler, and only when the smoothed time is positive; 16
    // ms from a fresh start gives 0.02825 s.
    Tick(16);
    const FrameId c = FrameCreate(0, 0, 52, nullptr, 0, nullptr);
    // Either id will do, as the order in which released ids are handed out again is not part of
    // the rule.
    EXPECT_TRUE(c == a || c == b);
}

TEST_F(FrameStepTest, AMinimisedWindowKeepsItsTimeForTheFirstDrawnFrame) {
    // Draws one normal frame first, which uses up the pending layout and puts the first entry into
    // prepares.
    Step(16);
    WindowSize(0, 0);
    m_log.lines.clear();
    float kept = 0;
    for (int i = 0; i < 3; ++i) {
        Step(16);
        // The time kept is the smoothed time, not 3 x 16 ms. It comes to about 0.069 s, far below
        // the one-second cap that would otherwise cut it.
        kept += FrameGetElapsed();
    }
    // Ticks, timers and pre-render go on; nothing is laid out or drawn.
    EXPECT_THAT(m_log.lines, ElementsAre("tick", "pre-render", "tick", "pre-render", "tick", "pre-render"));
    WindowSize(800, 600);
    Step(16);
    ASSERT_EQ(m_log.prepares.size(), 2u);
    // The kept time replaces the drawn step's own elapsed time and is not added to it.
    EXPECT_FLOAT_EQ(m_log.prepares[1], kept);
    Step(16);
    // The kept time was set back to 0 when it was used, so this frame gets its own time again.
    EXPECT_FLOAT_EQ(m_log.prepares[2], FrameGetElapsed());
}

TEST_F(FrameStepTest, RenderElapsedIsCappedAtOneSecondButPreRenderIsNot) {
    // At 250 ms or more the average is bypassed, and with nothing carried the smoothed time is
    // exactly 1.5 s. The cap is applied after the pre-render broadcast, so only the later stages
    // see 1.0.
    Step(1500);
    ASSERT_EQ(m_log.preRenders.size(), 1u);
    EXPECT_FLOAT_EQ(m_log.preRenders[0].smoothed, 1.5f);
    EXPECT_FLOAT_EQ(m_log.preRenders[0].raw, 1.5f);
    EXPECT_FLOAT_EQ(m_log.prepares.at(0), 1.0f);
}

TEST_F(FrameStepTest, AResizeClearsTheDepthBufferOnceAtTheNextDrawnFrame) {
    Step(16);
    // Throws away the first frame's device calls, so that a clear made there is not counted.
    TakeDrawLines();
    WindowSize(1280, 720);
    Step(16);
    const std::vector<std::string> first = TakeDrawLines();
    Step(16);
    const std::vector<std::string> second = TakeDrawLines();
    auto clears = [](const std::vector<std::string>& lines) {
        // rfind with position 0 can match only at the start of the line, so this counts lines that
        // begin with CLEAR.
        return std::count_if(lines.begin(), lines.end(),
                             [](const std::string& line) { return line.rfind("CLEAR", 0) == 0; });
    };
    EXPECT_EQ(clears(first), 1);
    EXPECT_EQ(clears(second), 0);
    EXPECT_NE(std::find(first.begin(), first.end(), "CLEAR flags=2 color=0x00000000"), first.end());
    EXPECT_EQ(FrameGetScreenSize().x, 1280.0f);
}

TEST_F(FrameStepTest, ARenderStepAfterAQueuedClearDrawsInTheOpenSubFrame) {
    // The UI clears the window before the frame system's render step.
    GrDevClear(m_device, DDI_CLEAR_COLOR | DDI_CLEAR_DEPTH, 0xff102030);
    // A sub-frame is already open, so the step skips the device update and sets the cursor after
    // the frame's end. The queued clear must still come first and the frame's end last.
    Step(16);
    const std::vector<std::string> lines = TakeDrawLines();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front(), "CLEAR flags=3 color=0xff102030");
    EXPECT_EQ(lines.back().rfind("END_FRAME", 0), 0u);
}

TEST_F(FrameStepTest, ApplicationMessagesAreBroadcastWithTheirPayload) {
    FrameAppEventRec seen = {};
    std::string payload;
    bool done = false;
    FrameTestHandlerOf(1) = [&](const FrameMsgHdr& hdr, void* data, void*) -> int32_t {
        if (hdr.msgId == FRAME_MSG_APP_EVENT) {
            // The record's data pointer leads into the sender's buffer just behind the header, so
            // the bytes are copied out while the message is being handled.
            seen = *static_cast<FrameAppEventRec*>(data);
            payload.assign(static_cast<const char*>(seen.data), seen.bytes);
        } else if (hdr.msgId == FRAME_MSG_APP_EVENT_DONE) {
            done = true;
        }
        return 0;
    };
    const FrameId listener = FrameCreate(0, 0, 9, FrameTestProc(1), 0, nullptr);
    FrameRegisterMsg(listener, FRAME_MSG_APP_EVENT);
    FrameRegisterMsg(listener, FRAME_MSG_APP_EVENT_DONE);
    uint8_t record[sizeof(EventMsgHdr) + 5];
    const EventMsgHdr hdr = {7, 3, 5};
    // Copied bytewise because a byte array need not be aligned for the header. The 5 in the header
    // is the payload's length, without a terminating zero.
    memcpy(record, &hdr, sizeof(hdr));
    memcpy(record + sizeof(hdr), "hello", 5);
    uint32_t handled = 0;
    // The handlers are called directly, with no event queue between. The size passed must cover at
    // least the header, or the message is dropped without a broadcast.
    FrameOnAppMessage({EVENT_MODE_LIVE, EVENT_APP_MSG, sizeof(record), &handled, nullptr}, record);
    FrameOnAppMessagesDone({EVENT_MODE_LIVE, EVENT_INPUT_37, 0, &handled, nullptr}, nullptr);
    EXPECT_EQ(seen.code, 7u);
    EXPECT_EQ(seen.target, 3u);
    EXPECT_EQ(payload, "hello");
    EXPECT_TRUE(done);
}

TEST_F(FrameStepTest, TheCursorShowMessageFollowsOnlyChangesOfVisibility) {
    std::vector<uintptr_t> shows;
    FrameTestHandlerOf(1) = [&](const FrameMsgHdr& hdr, void* data, void*) -> int32_t {
        // The pointer itself is the flag, 0 for hidden and 1 for shown; there is nothing behind it
        // to read.
        if (hdr.msgId == FRAME_MSG_CURSOR_SHOW)
            shows.push_back(reinterpret_cast<uintptr_t>(data));
        return 0;
    };
    const FrameId listener = FrameCreate(0, 0, 9, FrameTestProc(1), 0, nullptr);
    FrameRegisterMsg(listener, FRAME_MSG_CURSOR_SHOW);
    FrameShowCursor(false);
    FrameShowCursor(false);
    FrameShowCursor(true);
    // Hides are counted: two of them need two shows. The second hide and the first show change
    // nothing visible, so just one 0 and one 1 are sent.
    EXPECT_FALSE(FrameIsCursorShown());
    FrameShowCursor(true);
    EXPECT_TRUE(FrameIsCursorShown());
    EXPECT_THAT(shows, ElementsAre(0u, 1u));
}

TEST_F(FrameStepTest, InputModulesJoinTheRenderStep) {
    // The hooks are plain function pointers, so their lambdas can capture nothing and reach the
    // log through this static, which is set anew on each run.
    static std::vector<std::string>* s_lines;
    s_lines = &m_log.lines;
    FrameInputHooks hooks = {};
    hooks.updateHover = [] { s_lines->push_back("hover"); };
    hooks.gamepadStep = [](uint32_t ms) { s_lines->push_back("gamepad " + std::to_string(ms)); };
    // The struct is copied, so the local may go out of scope. Hooks left null are skipped by the
    // step.
    FrameSetInputHooks(&hooks);
    // The gamepad hook gets the event's whole milliseconds, 20, and not the smoothed time.
    Step(20);
    EXPECT_THAT(m_log.lines, ElementsAre("tick", "pre-render", "layout", "hover", "gamepad 20", "prepare",
                                         "repaint", "post-render"));
}

TEST_F(FrameStepTest, CapturesWriteEveryDrawnFrameAsANumberedBitmap) {
    TestTempFolder folder;
    ASSERT_TRUE(folder.Made());
    // The back buffer: 640 x 480 of one colour.
    std::vector<uint32_t> pixels(640 * 480, 0xFF204060);
    // The last argument is the row length in bytes, at 4 bytes a pixel.
    RecDdiSetCaptureSource(pixels.data(), GR_FORMAT_A8R8G8B8, 640, 480, 640 * 4);
    FrameCaptureStart(TestWide(folder.Path()).c_str(), 640, 480);
    Step(16);
    WindowSize(0, 0);
    Step(16);  // nothing drawn, nothing captured
    WindowSize(640, 480);
    Step(16);
    // The step without a window size returns before the capture, so it neither writes a file nor
    // uses up a number, and the names run on without a gap.
    EXPECT_EQ(FrameCaptureCount(), 2u);
    for (const char* name : {"00000000.bmp", "00000001.bmp"}) {
        const std::string bmp = TestReadFile(folder.Path(name));
        // A bitmap's two headers take 14 + 40 = 54 bytes. A row has 640 x 3 = 1920 bytes, already
        // a multiple of 4, so no padding is added.
        ASSERT_GE(bmp.size(), 54u + 640 * 480 * 3) << name;
        auto word = [&bmp](size_t at) {
            // Reads a little-endian word. Each char goes through uint8_t first, as a negative one
            // would otherwise spread its sign over the upper bytes.
            return uint32_t(uint8_t(bmp[at])) | uint32_t(uint8_t(bmp[at + 1])) << 8 |
                   uint32_t(uint8_t(bmp[at + 2])) << 16 | uint32_t(uint8_t(bmp[at + 3])) << 24;
        };
        EXPECT_EQ(bmp.substr(0, 2), "BM");
        EXPECT_EQ(word(18), 640u);
        EXPECT_EQ(word(22), 480u);
        // The bit count is a 16-bit field; the mask removes the field that follows it.
        EXPECT_EQ(word(28) & 0xFFFF, 24u);
        // Pixels as blue, green, red.
        const size_t bits = word(10);
        // 0xFF204060 is alpha FF, red 20, green 40, blue 60; the alpha is dropped. With one colour
        // throughout, it does not matter which row is stored first.
        EXPECT_EQ(uint8_t(bmp[bits]), 0x60);
        EXPECT_EQ(uint8_t(bmp[bits + 1]), 0x40);
        EXPECT_EQ(uint8_t(bmp[bits + 2]), 0x20);
    }
    EXPECT_TRUE(TestReadFile(folder.Path("00000002.bmp")).empty());
}

}  // namespace

namespace {

// Size steps at run time: the fonts have a 14-pixel step 0 and an 18-pixel
// step 1. A frame that counts its repaints shows whether the change reached
// it at once.
class FrameSizeTest : public FrameSysTest {
protected:
    void SetUp() override {
        FrameSysTest::SetUp();
        FrameFontInstall();
        for (uint32_t step = 0; step < 2; ++step) {
            const int32_t extents[2] = {18, step ? 18 : 14};
            FrameFontRegister(0, step, 0, 0, extents, 0, nullptr, nullptr, 0);
        }
        FrameTestHandlerOf(0) = [this](const FrameMsgHdr& hdr, void* data, void* out) -> int32_t {
            if (hdr.msgId == FRAME_MSG_REPAINT)
                ++m_repaints;
            // Counting does not replace the normal handling: every message still goes to the base
            // handler.
            return FrameCallBase(hdr, data, out);
        };
        m_frame = FrameCreate(0, 0, 1, FrameTestProc(0), 0, nullptr);
        FrameSetRect(m_frame, {10, 10}, {100, 40});
        // Uses up the first paint, so that the counter then shows only repaints caused by a size
        // change.
        Step();
        m_repaints = 0;
    }
    void TearDown() override {
        // The base class is taken down while the fonts and their hooks are still in place, the
        // reverse of SetUp.
        FrameSysTest::TearDown();
        FrameSetFontHooks(nullptr);
        FrameFontReset();
    }
    FrameId m_frame = 0;
    int m_repaints = 0;
};

TEST_F(FrameSizeTest, TheUiSizeScalesTheScreenAndRepaintsEveryFrameAtOnce) {
    EXPECT_EQ(FrameRefreshUiSize(), 0);
    EXPECT_FALSE(FrameIsUiSizeAuto());
    const float before = FrameGetUiScale();
    FrameSetUiSize(1);
    EXPECT_EQ(FrameRefreshUiSize(), 1);
    EXPECT_FLOAT_EQ(FrameGetFontScale(), 18.0f / 14);
    // The UI scale is UI units per pixel, so it falls as the fonts grow: a frame 100 units wide
    // now covers 18/14 as many pixels.
    EXPECT_FLOAT_EQ(FrameGetUiScale(), before * 14 / 18);
    Step();
    // The layout is redone inside the setter, but the repaint waits for the next drawn frame and
    // happens once.
    EXPECT_EQ(m_repaints, 1);
    // The frame keeps its size in UI units, so it covers more pixels.
    EXPECT_FLOAT_EQ(FrameGetOuterRect(m_frame).x1 - FrameGetOuterRect(m_frame).x0, 100);
    FrameSetUiSize(-1);
    // No font is registered for step -1; the scale is then 0.9 rather than a ratio of two font
    // heights.
    EXPECT_FLOAT_EQ(FrameGetFontScale(), 0.9f);
    Step();
    EXPECT_EQ(m_repaints, 2);
}

TEST_F(FrameSizeTest, TheTextSizeChangesTheFontsHeightsAndRepaintsEveryFrameAtOnce) {
    FrameTextStyleRegister(0, 0, 0, 0xFF000000, u"body");
    const float pixel = FrameGetUiScale();
    EXPECT_FLOAT_EQ(FrameGetFontHeight(m_frame), 14 * pixel);
    FrameSetTextSize(1);
    // Checked before any step: the setter itself must bring the new font height into force, and
    // only the repaint is left to the next frame.
    EXPECT_FLOAT_EQ(FrameGetFontHeight(m_frame), 18 * pixel);
    EXPECT_FLOAT_EQ(FrameGetUiScale(), pixel);  // the screen's scale stays
    Step();
    EXPECT_EQ(m_repaints, 1);
    FrameTextStyleReset();
}

}  // namespace
