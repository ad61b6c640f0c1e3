// The device on the recording back-end: the stream it writes, in queue
// order, and the device state the stream carries.
#include "Engine/Gr/GrDev.h"

#include "Engine/Gr/GrDdiEntry.h"
#include "Engine/Gr/GrDevQueue.h"
#include "Engine/Gr/GrPerf.h"
#include "Engine/Gr/GrTestUtil.h"
#include "Engine/Gr/Img/ImgFmt.h"

#include <gmock/gmock.h>

using ::testing::ElementsAre;
using Calls = std::vector<std::vector<std::string>>;

namespace {

using GrDev = GrRecordTest;

// Drives a device through its public functions and compares the text lines the recording back-end
// writes for the commands it receives. RecDdiTakeLines gives the lines as one flat list, while
// TakeCalls groups them by call of the back-end's entry, so it also shows where one submission or
// queue ends and the next begins. Taking the lines empties the record, which is why tests take and
// drop them after set-up. Hooks play the part of a real back-end by calling back into the device
// during a command.
TEST_F(GrDev, ChoiceProbesNullThenDirect3DThenOpenGlEs) {
    EXPECT_EQ(GrDevChooseInterface(), DDI_INTERFACE_GLES3);
    // Only the OpenGL ES slot records: null and Direct3D 9 refused the probe.
    EXPECT_THAT(RecDdiTakeLines(), ElementsAre("PROBE_CAPS adapter=0"));
    // The choice is kept.
    EXPECT_EQ(GrDevChooseInterface(), DDI_INTERFACE_GLES3);
    // An empty record shows that the second call answered from the kept choice and did not probe
    // again.
    EXPECT_TRUE(RecDdiTakeLines().empty());
    // The probe left the back-end unbound with no context.
    EXPECT_FALSE(RecDdiIsBound());
    EXPECT_EQ(RecDdiContextSlots(), 0u);
}

TEST_F(GrDev, ChoiceFallsBackToDirect3DWithoutQualifyingBackEnd) {
    RecDdiSetProbeCaps(DDI_CAPS_REFERENCE_DEVICE);  // a software reference device
    EXPECT_EQ(GrDevChooseInterface(), DDI_INTERFACE_DX9);
    // Creating a device on it fails: Direct3D 9 is not available here.
    EXPECT_EQ(GrDevCreate(DDI_INTERFACE_NONE, 0, nullptr), nullptr);

    // The kept choice is already Direct3D 9, the same answer expected below, so without forgetting
    // it the last check would pass without any new choice being made.
    GrDevForgetInterfaceChoice();
    GrDdiSetEntry(DDI_INTERFACE_GLES3, nullptr);  // no OpenGL ES back-end installed
    EXPECT_EQ(GrDevChooseInterface(), DDI_INTERFACE_DX9);
}

TEST_F(GrDev, NullBackEndRefusesEveryDevice) {
    EXPECT_EQ(GrDdiExecute(DDI_INTERFACE_NULL, 0, 0, nullptr), DDI_RESULT_UNSUPPORTED);
    EXPECT_EQ(GrDevCreate(DDI_INTERFACE_NULL, 0, nullptr), nullptr);
    EXPECT_FALSE(GrDevIsCreated());
}

// The main road: creation, a clear, a flush, three frames, a texture used,
// marked by the back-end and released, and the device's destruction.
TEST_F(GrDev, StreamOfFramesAndObjectsInQueueOrder) {
    // The hook runs inside the submission, while queue 1 is being executed. Without its marks the
    // texture would not count as present on the device, and the later checks on presence would
    // fail.
    RecDdiSetHook([](uint32_t contextId, const GrDdiCommand* record, const GrDdiCallbacks& callbacks) {
        // As a back-end does, mark every touched texture as created.
        if (record->command == DDI_CMD_TOUCH_TEXTURES) {
            const auto* touch = reinterpret_cast<const DdiCmdTouchTextures*>(record);
            // The touched set is a bit array with 32 ids to a word: bit 3 of word 1 stands for id
            // 32 * 1 + 3 = 35.
            for (uint32_t w = 0; w < touch->wordCount; ++w)
                for (uint32_t b = 0; b < 32; ++b)
                    if (touch->Words()[w] & (1u << b))
                        callbacks.idMarkPresent(contextId, DDI_ID_TEXTURE, 32 * w + b);
        }
        return -1;
    });

    HGrDevice device = GrDevCreate(DDI_INTERFACE_NONE, 0, nullptr);
    ASSERT_TRUE(device);
    // This test calls GrDevCreate itself, so it keeps the fixture's m_device in step by hand: set
    // here, and nulled after GrDevClose so that it does not hold a closed handle.
    m_device = device;
    const uint32_t id = GrDevGetId(device);
    EXPECT_EQ(GrDevGetInterface(device), DDI_INTERFACE_GLES3);
    EXPECT_EQ(GrDevGetDefaultId(), id);
    EXPECT_THAT(TakeCalls(), ElementsAre(ElementsAre("PROBE_CAPS adapter=0"), ElementsAre("CREATE adapter=0")));
    EXPECT_EQ(RecDdiCalls().back().contextId, id);
    EXPECT_TRUE(RecDdiHasContext(id));

    GrDevClear(device, DDI_CLEAR_COLOR | DDI_CLEAR_DEPTH, 0xff102030);
    EXPECT_TRUE(GrDevFlush(device));
    // The first sub-frame sends every pending change but the borderless bit.
    EXPECT_THAT(TakeCalls(), ElementsAre(ElementsAre("UPDATE mask=0xfff7ffff"),
                                         ElementsAre("CLEAR flags=3 color=0xff102030")));
    // A successful update empties the mask, so the frames below send no further UPDATE.
    EXPECT_EQ(GrDevGetPendingChanges(device), 0u);
    EXPECT_TRUE(GrDevInFrame(device));
    // A flush closes the sub-frame but leaves the frame open; the frame lasts until GrDevEndFrame.
    EXPECT_FALSE(GrDevInSubFrame(device));

    for (int frame = 0; frame < 3; ++frame) {
        // The test clock counts units of 100 ns, so this is a frame of 16 ms.
        g_grTestFileTime += 160000;
        GrDevEndFrame(device);
        EXPECT_THAT(TakeCalls(), ElementsAre(ElementsAre("PERF_GRAPH", "END_FRAME skip=0"))) << frame;
        EXPECT_FALSE(GrDevInFrame(device));
    }
    EXPECT_EQ(GrPerfGetCounter(GR_COUNTER_FRAMES, GR_PERIOD_TOTAL), 3u);

    uint32_t textureId = 0;
    HGrTexture texture = GrTestTextureCreate(&textureId);
    GrDevPreloadTextures(device, 1, &texture);
    // The set is sent with just enough words to hold the id: id 31 needs 31 / 32 + 1 = 1 word, id
    // 32 needs 2.
    const std::string touched = "TOUCH_TEXTURES words=" + std::to_string(textureId / 32 + 1);
    std::vector<std::string> touchLines = RecDdiTakeLines();
    ASSERT_EQ(touchLines.size(), 1u);
    // rfind with position 0 can match only at the start, so this is a prefix test; the words that
    // follow on the line are not compared.
    EXPECT_EQ(touchLines[0].rfind(touched, 0), 0u) << touchLines[0];
    EXPECT_TRUE(GrIdIsPresent(id, DDI_ID_TEXTURE, textureId));

    // Releasing the texture queues its free on queue 0, which reaches the
    // back-end first at the next submission, then the (now empty) touched
    // set on queue 1, then the frame.
    GrTestTextureClose(texture);
    // The mark goes away when the texture is released, before the back-end has received the FREE.
    EXPECT_FALSE(GrIdIsPresent(id, DDI_ID_TEXTURE, textureId));
    GrDevEndFrame(device);
    const Calls calls = TakeCalls();
    // One call for each of the three queues, since all of them hold records at this submission.
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_THAT(calls[0], ElementsAre("FREE type=10 id=" + std::to_string(textureId)));
    ASSERT_EQ(calls[1].size(), 1u);
    EXPECT_EQ(calls[1][0].rfind(touched, 0), 0u);
    EXPECT_EQ(calls[1][0].find("0x1"), std::string::npos) << calls[1][0];  // no bit left
    EXPECT_THAT(calls[2], ElementsAre("PERF_GRAPH", "END_FRAME skip=0"));

    GrDevClose(device);
    m_device = nullptr;
    EXPECT_THAT(TakeCalls().back(), ElementsAre("DESTROY"));
    EXPECT_FALSE(RecDdiHasContext(id));
    EXPECT_FALSE(RecDdiIsBound());
    EXPECT_FALSE(GrDevIsCreated());
}

TEST_F(GrDev, BadRecordSizeIsCaughtAtSubmission) {
#if HM_DEBUG
    HGrDevice device = CreateDevice();
    // Twelve bytes pass the checks of GrDevAppend, being at least 8 and a multiple of 4. The
    // mismatch with the CLEAR command shows up in GrDdiCheckRecords, just before the queue would
    // be executed.
    EXPECT_DEATH(
        {
            // A CLEAR written into a record of the wrong size.
            auto* record = static_cast<GrDdiCommand*>(GrDevQueueAppend(device, GR_QUEUE_FRAME, 12));
            record->command = DDI_CMD_CLEAR;
            GrDevSubmitQueues(device);
        },
        "record size does not match its command");
    // Ten bytes are enough for a header but not a multiple of 4, so the append itself asserts. The
    // death tests run in a child process and leave this device's queues untouched.
    EXPECT_DEATH(GrDevQueueAppend(device, GR_QUEUE_FRAME, 10), "bytes >= sizeof");
#else
    // GrDevSubmit calls GrDdiCheckRecords only under HM_DEBUG, so other builds have nothing to
    // catch the wrong size.
    GTEST_SKIP() << "records are checked in debug builds";
#endif
}

TEST_F(GrDev, MetricsAndPendingChanges) {
    HGrDevice device = CreateDevice();
    // Before any mode: mode 3, every metric 0, shader quality 3.
    EXPECT_EQ(GrDevGetMode(device), GR_MODES);
    EXPECT_EQ(GrDevGetMetric(device, GR_METRIC_WIDTH), 0u);
    EXPECT_EQ(GrDevGetShaderQuality(GrDevGetId(device)), 3u);
    // The metric read sent the creation's pending changes.
    EXPECT_THAT(RecDdiTakeLines(), ElementsAre("UPDATE mask=0xfff7ffff"));
    EXPECT_EQ(GrDevGetPendingChanges(device), 0u);

    // Changing the mode marks the same set as creation does: all bits except 0x80000.
    GrDevSetMode(device, GR_MODE_WINDOWED);
    EXPECT_EQ(GrDevGetPendingChanges(device), 0xfff7ffffu);
    EXPECT_TRUE(GrDevUpdate(device));
    EXPECT_EQ(GrDevGetPendingChanges(device), 0u);
    GrDevSetMode(device, GR_MODE_WINDOWED);  // the same mode: nothing
    EXPECT_EQ(GrDevGetPendingChanges(device), 0u);

    struct Case {
        uint32_t metric;
        uint32_t bits;
    };
    // Each metric is paired with the pending bits that changing it must set. BORDERLESS sets
    // three, 0x80000, 0x2000 and 0x400, and so includes the bit that a mode change leaves out. The
    // last two metrics mark nothing but are still stored.
    const Case kCases[] = {
        {GR_METRIC_COLOR_BITS, 0x1},    {1, 0x4},
        {GR_METRIC_MULTISAMPLE, 0x100}, {GR_METRIC_WINDOW_Y, 0x400},
        {GR_METRIC_VSYNC, 0x800},       {GR_METRIC_BORDERLESS, 0x82400},
        {GR_METRIC_DEVICE_ID, 0},       {GR_METRIC_VIDEO_MEMORY, 0},
    };
    for (const Case& c : kCases) {
        GrDevSetModeMetric(device, GR_MODE_WINDOWED, c.metric, 7);
        EXPECT_EQ(GrDevGetPendingChanges(device), c.bits) << c.metric;
        // The update empties the mask; otherwise the bits of one case would show up in the next.
        EXPECT_TRUE(GrDevUpdate(device));
        EXPECT_EQ(GrDevGetMetric(device, c.metric), 7u);
    }
    // Another mode's metric is stored but marks nothing.
    GrDevSetModeMetric(device, GR_MODE_FULLSCREEN, GR_METRIC_WIDTH, 1024);
    EXPECT_EQ(GrDevGetPendingChanges(device), 0u);
    EXPECT_EQ(GrDevGetModeMetric(device, GR_MODE_FULLSCREEN, GR_METRIC_WIDTH), 1024u);
    // The width belongs to the full-screen mode, so the current windowed mode still reads 0.
    EXPECT_EQ(GrDevGetMetric(device, GR_METRIC_WIDTH), 0u);
    EXPECT_EQ(GrDevGetShaderQuality(GrDevGetId(device)), 3u);
    // Until this metric is set the quality reads as 3, not as the stored 0; once set, the value
    // itself is returned.
    GrDevSetModeMetric(device, GR_MODE_WINDOWED, GR_METRIC_SHADER_QUALITY, 1);
    EXPECT_EQ(GrDevGetShaderQuality(GrDevGetId(device)), 1u);
    EXPECT_DEATH(GrDevSetModeMetric(device, 0, GR_METRIC_TEXTURE_MAX_CX, 1), "metric != GR_METRIC_TEXTURE_MAX_CX");
    // Settable modes are 0 to 2. The value 3 equals GR_MODES, which a device holds before its
    // first mode and cannot be given back.
    EXPECT_DEATH(GrDevSetMode(device, 3), "mode < GR_MODES");
}

// Pending bits are cleared only after the back-end accepts the update, so a failed one can be
// repeated without losing a change.
TEST_F(GrDev, FailedUpdateKeepsPendingChanges) {
    HGrDevice device = CreateDevice();
    RecDdiSetResult(DDI_CMD_UPDATE, DDI_RESULT_NOT_RESTORED);
    EXPECT_FALSE(GrDevUpdate(device));
    EXPECT_EQ(GrDevGetPendingChanges(device), 0xfff7ffffu);
    RecDdiSetResult(DDI_CMD_UPDATE, DDI_RESULT_OK);
    EXPECT_TRUE(GrDevUpdate(device));
    EXPECT_EQ(GrDevGetPendingChanges(device), 0u);
}

TEST_F(GrDev, BackEndCallbacksSetMetricsModeAndReset) {
    // The CREATE branch calls back while GrDevCreate is still running, so the device must already
    // be found by its id at that point. Passing false as the last argument stores the values
    // without marking anything pending.
    RecDdiSetHook([](uint32_t contextId, const GrDdiCommand* record, const GrDdiCallbacks& callbacks) {
        if (record->command == DDI_CMD_CREATE) {
            // What a back-end reports at creation.
            callbacks.devSetModeMetric(contextId, GR_MODE_WINDOWED, GR_METRIC_VIDEO_MEMORY, 0x4000000, false);
            callbacks.devSetMode(contextId, GR_MODE_WINDOWED, false);
        }
        if (record->command == DDI_CMD_CLEAR)
            callbacks.devNoteReset(contextId);
        return -1;
    });
    HGrDevice device = CreateDevice();
    const uint32_t id = GrDevGetId(device);
    const GrDdiCallbacks* callbacks = GrDdiGetCallbacks();
    uint32_t value = 0, mode = 0;
    ASSERT_TRUE(callbacks->devQueryMetric(id, GR_METRIC_VIDEO_MEMORY, &value));
    EXPECT_EQ(value, 0x4000000u);
    // The width was never set for the windowed mode, and the query reports that by returning
    // false.
    EXPECT_FALSE(callbacks->devQueryMetric(id, GR_METRIC_WIDTH, &value));
    ASSERT_TRUE(callbacks->devGetMode(id, &mode));
    EXPECT_EQ(mode, GR_MODE_WINDOWED);
    EXPECT_STREQ(callbacks->devGetTitle(id), "Untitled");
    GrDevSetTitle(device, u"Hollowmere \u00e9");
    // The title is given in UTF-16 and handed to the back-end in UTF-8, where U+00E9 becomes the
    // two bytes C3 A9.
    EXPECT_STREQ(callbacks->devGetTitle(id), "Hollowmere \xc3\xa9");
    EXPECT_EQ(callbacks->devGetWindowOption(id), 0u);

    // A reset reported during the frame makes its end skip the present.
    GrDevClear(device, DDI_CLEAR_DEPTH, 0);
    GrDevFlush(device);
    EXPECT_EQ(GrDevGetResetCount(device), 1u);
    RecDdiTakeLines();
    GrDevEndFrame(device);
    EXPECT_THAT(TakeCalls(), ElementsAre(ElementsAre("PERF_GRAPH", "END_FRAME skip=1")));
    // The skip applies to one frame end: with no further reset, the next END_FRAME is back to
    // skip=0.
    GrDevEndFrame(device);
    EXPECT_EQ(RecDdiTakeLines().back(), "END_FRAME skip=0");

    // A reset asked for by the caller is sent at once and raises the same count as one reported by
    // the back-end, hence 2.
    GrDevReset(device);
    EXPECT_THAT(RecDdiTakeLines(), ElementsAre("RESET"));
    EXPECT_EQ(GrDevGetResetCount(device), 2u);
}

TEST_F(GrDev, FogStackAndValuesOutsideAFrame) {
    HGrDevice device = CreateDevice();
    // Sends the creation's pending changes now, so that the mask checked below holds just the bits
    // set by the calls in this test.
    GrDevUpdate(device);
    RecDdiTakeLines();

    // Outside a frame the values wait for the next update.
    GrDevSetFog(device, 0xff808080, 10.0f, 100.0f);
    GrDevSetHaze(device, 50.0f, 200.0f);
    GrDevSetViewport(device, MathRect{0.0f, 0.0f, 0.5f, 1.0f});
    const float plane[1][4] = {{0.0f, 1.0f, 0.0f, -2.0f}};
    GrDevSetClipPlanes(device, 1, plane);
    EXPECT_EQ(GrDevGetPendingChanges(device),
              uint32_t(GR_PENDING_FOG | GR_PENDING_VIEWPORT | GR_PENDING_CLIP_PLANES));

    // An entry of the stack holds fog and haze together, so the pop brings back both, not just the
    // colour.
    GrDevPushFog(device);
    GrDevSetFog(device, 0xff000000, 1.0f, 2.0f);
    GrDevSetHaze(device, 3.0f, 4.0f);
    GrDevPopFog(device);
    const GrFog fog = GrDevGetFog(device);
    EXPECT_EQ(fog.color, 0xff808080u);
    EXPECT_EQ(fog.hazeEnd, 200.0f);
    // The pop above left one entry, the device's base fog, and that one must stay.
    EXPECT_DEATH(GrDevPopFog(device), "m_fogStack.Count\\(\\) > 1");

    GrDevClear(device, DDI_CLEAR_COLOR, 0);  // opens the frame: the update goes first
    GrDevSetViewport(device, MathRect{0.25f, 0.0f, 1.0f, 1.0f});
    GrDevFlush(device);
    // Records made outside a frame carry apply=0 and are followed by one UPDATE whose mask covers
    // them: 0x40000 + 0x40 + 0x2. The viewport set after the clear is inside the sub-frame and
    // carries apply=1. The pop writes its restored values as new records, so the first fog and
    // haze appear twice.
    EXPECT_THAT(TakeCalls(),
                ElementsAre(ElementsAre("SET_FOG color=0xff808080 start=10 end=100 apply=0",
                                        "SET_HAZE start=50 end=200 apply=0", "SET_VIEWPORT 0,0,0.5,1 apply=0",
                                        "SET_CLIP_PLANES apply=0 count=1 (0 1 0 -2)",
                                        "SET_FOG color=0xff000000 start=1 end=2 apply=0",
                                        "SET_HAZE start=3 end=4 apply=0",
                                        "SET_FOG color=0xff808080 start=10 end=100 apply=0",
                                        "SET_HAZE start=50 end=200 apply=0", "UPDATE mask=0x40042"),
                            ElementsAre("CLEAR flags=1 color=0x00000000", "SET_VIEWPORT 0.25,0,1,1 apply=1")));
    // The right edge 0.25 lies left of the left edge 0.5. Equal edges would pass this assertion.
    EXPECT_DEATH(GrDevSetViewport(device, MathRect{0.5f, 0.0f, 0.25f, 1.0f}), "viewport.x1 >= viewport.x0");
}

TEST_F(GrDev, RenderTargetsAndCursor) {
    HGrDevice device = CreateDevice();
    GrDevUpdate(device);
    RecDdiTakeLines();
    uint32_t colorId = 0, depthId = 0;
    HGrTexture color = GrTestTextureCreate(&colorId);
    HGrTexture depth = GrTestTextureCreate(&depthId);

    GrDevSetRenderTarget(device, color, depth, true);
    EXPECT_TRUE(GrDevInSubFrame(device));
    // The device keeps the targets alive after their handles close.
    GrTestTextureClose(color);
    GrTestTextureClose(depth);
    GrDevClear(device, DDI_CLEAR_COLOR, 0xff00ff00);
    GrDevSetRenderTarget(device, nullptr, nullptr, true);
    // Back on the back buffer: in frame, outside a sub-frame.
    EXPECT_TRUE(GrDevInFrame(device));
    EXPECT_FALSE(GrDevInSubFrame(device));
    // Two calls: the work drawn into the textures is submitted before the switch, and the return
    // to the back buffer then goes out on its own. An id of -1 stands for no texture.
    EXPECT_THAT(TakeCalls(),
                ElementsAre(ElementsAre("SET_RENDER_TARGET color=" + std::to_string(colorId) +
                                            " depth=" + std::to_string(depthId) + " depthBuffer=1",
                                        "CLEAR flags=1 color=0xff00ff00"),
                            ElementsAre("SET_RENDER_TARGET color=-1 depth=-1 depthBuffer=1")));
    // Without a colour texture the depth buffer must be in use, so that the target is never empty.
    EXPECT_DEATH(GrDevSetRenderTarget(device, nullptr, nullptr, false), "texture \\|\\| useDepthBuffer");

    HGrTexture cursor = GrTestTextureCreate();
    GrDevSetCursor(device, cursor, 3, 4);
    GrDevSetCursor(device, nullptr, 0, 0);
    GrTestTextureClose(cursor);
    GrDevFlush(device);
    const std::vector<std::string> lines = RecDdiTakeLines();
    // The count also shows that closing the cursor texture adds no FREE; no hook marked it present
    // in this test.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].rfind("SET_CURSOR texture=", 0), 0u);
    EXPECT_EQ(lines[1], "SET_CURSOR texture=-1 hot=0,0");
}

TEST_F(GrDev, ImmediateAnswers) {
    HGrDevice device = CreateDevice();
    // Only the address matters: it serves as a window handle that can be recognised when it comes
    // back.
    int marker = 0;
    RecDdiSetWindow(&marker);
    EXPECT_EQ(GrDevGetWindow(device), &marker);
    EXPECT_TRUE(GrDevWindowCommand(device, DDI_WINDOW_OP_IME_ON, 0, 0));
    RecDdiSetResult(DDI_CMD_WINDOW_OP, DDI_RESULT_FAILED);
    EXPECT_FALSE(GrDevWindowCommand(device, DDI_WINDOW_OP_SELECT_CANDIDATE, 1, 2));
    // The first immediate request sends the pending update ahead of itself; the later ones find
    // nothing pending. The failed WINDOW_OP is recorded like the one that succeeded.
    EXPECT_THAT(RecDdiTakeLines(), ElementsAre("UPDATE mask=0xfff7ffff", "GET_WINDOW", "WINDOW_OP op=1 a=0 b=0",
                                               "WINDOW_OP op=3 a=1 b=2"));
    // Even a clear without flags opens a sub-frame, in which a request that needs its answer at
    // once is not allowed.
    GrDevClear(device, 0, 0);
    EXPECT_DEATH(GrDevGetWindow(device), "!ptr->InSubFrame\\(\\)");
}

TEST_F(GrDev, CaptureConvertsOrClears) {
    HGrDevice device = CreateDevice();
    // Non-zero values to start with, so that a destination left alone could not pass for a cleared
    // one.
    uint32_t out[4] = {1, 2, 3, 4};
    // Nothing read: the destination is cleared.
    GrDevCapture(device, GR_FORMAT_A8R8G8B8, 2, 2, out);
    EXPECT_THAT(out, ElementsAre(0u, 0u, 0u, 0u));

    // A 2 x 1 X8R8G8B8 source with a padded pitch into a 2 x 2 destination:
    // the overlap is converted, with alpha set.
    const uint32_t source[3] = {0x00112233, 0x00445566, 0xdeadbeef};
    // The pitch of 12 bytes is three pixels for a width of two, so 0xdeadbeef is padding and must
    // not be taken for a pixel.
    RecDdiSetCaptureSource(source, GR_FORMAT_X8R8G8B8, 2, 1, 12);
    GrDevCapture(device, GR_FORMAT_A8R8G8B8, 2, 2, out);
    EXPECT_EQ(out[0], 0xff112233u);
    EXPECT_EQ(out[1], 0xff445566u);
    // Contains is used because the record also holds the lines of the first capture and of the
    // update before it.
    EXPECT_THAT(RecDdiTakeLines(), ::testing::Contains("CAPTURE format=0 size=2x2"));
    EXPECT_DEATH(GrDevCapture(device, GR_FORMAT_DXT1, 4, 4, out), "IMG_FMT_COMPRESSED");
}

TEST_F(GrDev, FrameTimeSmoothing) {
    HGrDevice device = CreateDevice();
    std::vector<std::pair<float, float>> samples;
    RecDdiSetHook([&samples](uint32_t, const GrDdiCommand* record, const GrDdiCallbacks&) {
        if (record->command == DDI_CMD_PERF_GRAPH) {
            const float* values = DdiRead<DdiCmdPerfGraph>(record).values.Get<const float>();
            samples.emplace_back(values[0], values[1]);
        }
        return -1;
    });
    // The first frame measures from time 0: the long-frame branch.
    GrDevEndFrame(device);
    // A 20 ms frame is smoothed from the starting average of 30 ms.
    g_grTestFileTime += 200000;
    // 200000 units of 100 ns are 20 ms. The long first frame has left the average at its starting
    // 30 ms.
    GrDevEndFrame(device);
    // A 300 ms frame: shown as it was plus the carried error, which is zeroed.
    g_grTestFileTime += 3000000;
    GrDevEndFrame(device);
    ASSERT_EQ(samples.size(), 3u);
    EXPECT_FLOAT_EQ(samples[0].first, 1000.0f);
    EXPECT_FLOAT_EQ(samples[0].second, 1000.0f);
    // The average moves an eighth of the way to the new time: 30 - 10 / 8 = 28.75 ms.
    const float average = 0.03f + (0.02f - 0.03f) * 0.125f;  // 0.02875
    EXPECT_FLOAT_EQ(samples[1].first, 20.0f);
    EXPECT_NEAR(samples[1].second, average * 1000.0f, 1e-3);
    // The error is the true time less the shown one, 20 - 28.75 = -8.75 ms, so the long frame is
    // shown as 300 - 8.75 = 291.25 ms.
    const float carried = 0.02f - average;
    EXPECT_NEAR(samples[2].first, 300.0f, 1e-3);
    EXPECT_NEAR(samples[2].second, (0.3f + carried) * 1000.0f, 1e-3);
}

TEST_F(GrDev, DebugModes) {
    HGrDevice device = CreateDevice();
    GrDevUpdate(device);
    RecDdiTakeLines();
    GrDevSetDebugMode(device, 1);
    GrDevSetDebugMode(device, 2);
    EXPECT_EQ(GrDevGetDebugMode(device), 2u);
    // Mode 2 clears colour with every clear.
    GrDevClear(device, DDI_CLEAR_DEPTH, 0xffffffff);
    GrDevFlush(device);
    // The HUD records travel on queue 1 and the clear on queue 2, hence two calls. Mode 2 adds the
    // colour flag to the depth flag, 2 becoming 3, and replaces the caller's colour.
    EXPECT_THAT(TakeCalls(), ElementsAre(ElementsAre("SET_PERF_HUD on=1", "SET_PERF_HUD on=0"),
                                         ElementsAre("CLEAR flags=3 color=0x00000080")));
    // These modes pass the clear through unchanged. The HUD record is sent although the HUD is
    // already off.
    for (uint32_t mode : {4u, 5u}) {
        GrDevSetDebugMode(device, mode);
        GrDevClear(device, DDI_CLEAR_DEPTH, 0xffffffff);
        GrDevFlush(device);
        EXPECT_THAT(RecDdiTakeLines(), ElementsAre("SET_PERF_HUD on=0", "CLEAR flags=2 color=0xffffffff"));
    }
    EXPECT_DEATH(GrDevSetDebugMode(device, GR_DEBUGS), "debugMode < GR_DEBUGS");
}

TEST_F(GrDev, ParentGivesMetricsModeAndTitle) {
    HGrDevice parent = CreateDevice();
    GrDevSetMode(parent, GR_MODE_HIDDEN);
    GrDevSetModeMetric(parent, GR_MODE_HIDDEN, GR_METRIC_WIDTH, 640);
    GrDevSetTitle(parent, u"Main");
    // Mode, metrics and title are taken over at creation, so the parent must have them set before
    // this call.
    HGrDevice child = GrDevCreate(DDI_INTERFACE_NONE, 0, parent);
    ASSERT_TRUE(child);
    EXPECT_NE(GrDevGetId(child), GrDevGetId(parent));
    EXPECT_EQ(GrDevGetMode(child), GR_MODE_HIDDEN);
    EXPECT_EQ(GrDevGetMetric(child, GR_METRIC_WIDTH), 640u);
    EXPECT_STREQ(GrDevGetTitle(child), "Main");
    // The first device stays the default.
    EXPECT_EQ(GrDevGetDefaultId(), GrDevGetId(parent));
    // The child was created directly with GrDevCreate, so the test closes it itself, while the
    // parent is still open.
    GrDevClose(child);
}

}  // namespace
