/*
 * Drives the frame system by hand on a headless OpenGL ES device, with no window or program loop
 * behind it. The start call makes the device and then feeds in the size event a window would send;
 * each step feeds in a tick and then a render. The device is passed from call to call, but the
 * frame system, its hooks and its caches are global, so each start needs its stop before the next
 * one.
 */
#include "Game/Ui/UiGlTestUtil.h"

#include "Engine/Event/Event.h"
#include "Engine/Frame/FrameDraw.h"
#include "Engine/Frame/FrameFont.h"
#include "Engine/Frame/FrameInput.h"
#include "Engine/Frame/FrameParts.h"
#include "Engine/Frame/FrameSys.h"
#include "Engine/Frame/FrameText.h"
#include "Engine/Gr/Gles3/GlDdi.h"
#include "Engine/Gr/GrModel.h"
#include "Engine/Gr/Img/ImgFmt.h"
#include "Engine/Text/Text.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

HGrDevice UiGlTestStartFrames(uint32_t width, uint32_t height) {
    GlDdiSetHeadless(true);
    GlDdiInstall();
    HGrDevice device = GrDevCreate(DDI_INTERFACE_NONE, 0, nullptr);
    if (!device)
        return nullptr;
    GrDevSetModeMetric(device, GR_MODE_WINDOWED, GR_METRIC_WIDTH, width);
    GrDevSetModeMetric(device, GR_MODE_WINDOWED, GR_METRIC_HEIGHT, height);
    FrameTextInstall();
    FrameInstallRendererHooks();
    FrameInputInstall();
    FrameInit(device);
    const int32_t size[2] = {int32_t(width), int32_t(height)};
    uint32_t handled = 0;
    FrameOnWindowSize({EVENT_MODE_LIVE, EVENT_SIZE, sizeof(size), &handled, nullptr}, size);
    FrameShowCursor(false);
    return device;
}

void UiGlTestStopFrames() {
    FrameShutdown();
    FrameArtCacheClear();
    FrameSetTextureHooks(nullptr);
    FrameTextSetSheetMaterialFunc(nullptr);
    FrameSetTextHooks(nullptr);
    FramePartRegister(FRAME_PART_TEXT, nullptr);
    // Counted after the shut-down and the cache clear, so that models those two let go are not
    // reported as left over.
    EXPECT_EQ(GrModelLiveCount(), 0u);
    FrameFontReset();
    FrameTextStyleReset();
}

void UiGlTestStep(HGrDevice device, uint32_t ms, std::optional<uint32_t> clear) {
    if (clear)
        GrDevClear(device, DDI_CLEAR_COLOR | DDI_CLEAR_DEPTH, *clear);
    uint32_t handled = 0;
    EventFrameResult result = {0, 0, EVENT_MAX_ELAPSED_MS};
    FrameOnTick({EVENT_MODE_LIVE, EVENT_TICK, sizeof(ms), &handled, nullptr}, &ms);
    FrameOnPostTick({EVENT_MODE_LIVE, EVENT_RENDER, sizeof(ms), &handled, &result}, &ms);
}

std::vector<uint32_t> UiGlTestCapture(HGrDevice device, uint32_t width, uint32_t height) {
    // The cast makes the product a size_t, so large sizes do not wrap at 32 bits.
    std::vector<uint32_t> pixels(size_t(width) * height, 0);
    GrDevCapture(device, GR_FORMAT_A8R8G8B8, width, height, pixels.data());
    return pixels;
}

void UiGlTestStepWhileTextDecodes(HGrDevice device, uint32_t ms, unsigned minSteps, std::optional<uint32_t> clear) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // The deadline limits only the extra steps: the first minSteps run even when they take longer
    // than ten seconds.
    for (unsigned i = 0; i < minSteps || (FrameTextPendingDecodes() && std::chrono::steady_clock::now() < deadline);
         ++i) {
        TextPump(16);
        UiGlTestStep(device, ms, clear);
        std::this_thread::yield();
    }
}
