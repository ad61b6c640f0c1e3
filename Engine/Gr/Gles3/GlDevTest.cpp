// The OpenGL ES device under the renderer core, drawing off screen on
// Mesa's software rasteriser: creation, clears, captures, frames, and the
// records the back-end does not implement.
#include "Engine/Gr/Gles3/GlDdi.h"

#include "Base/Os/OsInput.h"
#include "Engine/Gr/GrDdiEntry.h"
#include "Engine/Gr/GrTestUtil.h"
#include "Engine/Gr/Img/ImgFmt.h"

#include <EGL/egl.h>
#include <GLES3/gl3.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace {

// The multisample levels among the capability bits (2, 4, 8, 16 samples).
constexpr uint32_t kMultisampleCaps = 0x3C00;

class GlDev : public GrRecordTest {
protected:
    void SetUp() override {
        GrRecordTest::SetUp();
        GlDdiSetHeadless(true);
        GlDdiInstall();
    }
};

TEST_F(GlDev, ProbeAnswersTheCapabilitiesWithoutBindingAnything) {
    uint32_t caps = 0, videoMemory = 0;
    DdiCmdProbeCaps probe{};
    probe.bytes = sizeof probe;
    probe.command = DDI_CMD_PROBE_CAPS;
    probe.adapter = 5;
    probe.caps.Set(&caps);
    probe.videoMemory.Set(&videoMemory);
    EXPECT_EQ(GlDdiExecute(0, sizeof probe, &probe), DDI_RESULT_OK);
    EXPECT_EQ(caps, IGles3::GL_DEVICE_CAPS);
    EXPECT_EQ(videoMemory, IGles3::GL_VIDEO_MEMORY_BYTES);
    EXPECT_EQ(GrDevChooseInterface(), DDI_INTERFACE_GLES3);
}

TEST_F(GlDev, UnimplementedCommandsAnswerFailed) {
    for (uint32_t command : {7u, 19u, 25u, 31u, 40u}) {
        GrDdiCommand record{8, command};
        EXPECT_EQ(GlDdiExecute(0, 8, &record), DDI_RESULT_FAILED) << command;
    }
}

// EGL cannot tell how much video memory there is: a setting names it.
TEST(GlDdiVideoMemory, FromTheSettingOrTheEnvironment) {
    struct Case {
        const char* environment;  // null: unset
        uint32_t bytes;
    } cases[] = {
        {nullptr, IGles3::GL_VIDEO_MEMORY_BYTES},
        {"256", 256u << 20},
        {"4095", 4095u << 20},
        {"4096", IGles3::GL_VIDEO_MEMORY_BYTES},  // would not fit the metric
        {"0", IGles3::GL_VIDEO_MEMORY_BYTES},
        {"12MB", IGles3::GL_VIDEO_MEMORY_BYTES},
        {"", IGles3::GL_VIDEO_MEMORY_BYTES},
    };
    for (const Case& c : cases) {
        if (c.environment)
            setenv("HM_VIDEO_MEMORY_MB", c.environment, 1);
        else
            unsetenv("HM_VIDEO_MEMORY_MB");
        EXPECT_EQ(GlDdiGetVideoMemory(), c.bytes) << (c.environment ? c.environment : "unset");
    }
    GlDdiSetVideoMemory(100u << 20);  // the call wins over the environment
    EXPECT_EQ(GlDdiGetVideoMemory(), 100u << 20);
    GlDdiSetVideoMemory(0);
    unsetenv("HM_VIDEO_MEMORY_MB");
    EXPECT_EQ(GlDdiGetVideoMemory(), IGles3::GL_VIDEO_MEMORY_BYTES);
}

TEST_F(GlDev, SecondAdapterIsRefused) {
    DdiCmdCreate create{};
    create.bytes = sizeof create;
    create.command = DDI_CMD_CREATE;
    create.adapter = 1;
    create.callbacks.Set(GrDdiGetCallbacks());
    DdiCmdUpdate destroy{};  // any 8-byte header; only the command matters
    destroy.bytes = 8;
    destroy.command = DDI_CMD_DESTROY;
    EXPECT_EQ(GlDdiExecute(7, sizeof create, &create), DDI_RESULT_NO_DEVICE);
    EXPECT_EQ(GlDdiExecute(7, 8, &destroy), DDI_RESULT_OK);
}

// A cleared frame read back at the mode's size, with the top row first.
TEST_F(GlDev, ClearCaptureAndFramesOffScreen) {
    HGrDevice device = GrDevCreate(DDI_INTERFACE_NONE, 0, nullptr);
    ASSERT_TRUE(device) << "no OpenGL ES 3 device on the surfaceless EGL display";
    m_device = device;
    EXPECT_EQ(GrDevGetInterface(device), DDI_INTERFACE_GLES3);
    GrDevSetModeMetric(device, GR_MODE_WINDOWED, GR_METRIC_WIDTH, 640);
    GrDevSetModeMetric(device, GR_MODE_WINDOWED, GR_METRIC_HEIGHT, 480);
    EXPECT_EQ(GrDevGetMetric(device, GR_METRIC_CAPS), 0u);

    for (uint32_t frame = 0; frame < 3; ++frame) {
        const uint32_t color = 0xff000000 | (frame * 0x40) << 16 | 0x8040;
        GrDevClear(device, DDI_CLEAR_COLOR | DDI_CLEAR_DEPTH, color);
        std::vector<uint32_t> pixels(640 * 480);
        GrDevCapture(device, GR_FORMAT_A8R8G8B8, 640, 480, pixels.data());
        EXPECT_EQ(pixels[0], color) << "frame " << frame;
        EXPECT_EQ(pixels[640 * 480 - 1], color);
        GrDevEndFrame(device);
    }
    EXPECT_EQ(GrDevGetMetric(device, GR_METRIC_CAPS) & ~kMultisampleCaps, IGles3::GL_DEVICE_CAPS);
    EXPECT_EQ(GrDevGetMetric(device, GR_METRIC_WIDTH), 640u);
    // Capabilities taken away stay away, and the device draws on.
    GrDevDisableCaps(device, 0x8000 | 0x100000);
    EXPECT_EQ(GrDevGetMetric(device, GR_METRIC_CAPS) & ~kMultisampleCaps, IGles3::GL_DEVICE_CAPS & ~0x108000u);
    GrDevClear(device, DDI_CLEAR_COLOR | DDI_CLEAR_DEPTH, 0xFF102030);
    GrDevEndFrame(device);
    EXPECT_EQ(GrDevGetMetric(device, GR_METRIC_CAPS) & 0x108000u, 0u);
}

// The off-screen surface has the colour depth an ordinary window has,
// 8 bits a channel, although EGL lists deeper configurations first: the
// pictures drawn off screen are then the window's, bit for bit.
TEST_F(GlDev, OffScreenSurfaceHasEightBitsAChannel) {
    HGrDevice device = GrDevCreate(DDI_INTERFACE_NONE, 0, nullptr);
    ASSERT_TRUE(device) << "no OpenGL ES 3 device on the surfaceless EGL display";
    m_device = device;
    GrDevSetModeMetric(device, GR_MODE_WINDOWED, GR_METRIC_WIDTH, 64);
    GrDevSetModeMetric(device, GR_MODE_WINDOWED, GR_METRIC_HEIGHT, 64);
    GrDevClear(device, DDI_CLEAR_COLOR | DDI_CLEAR_DEPTH, 0xFF336699);
    GrDevEndFrame(device);
    const EGLDisplay display = eglGetCurrentDisplay();
    ASSERT_NE(display, EGL_NO_DISPLAY);
    EGLint id = 0;
    ASSERT_TRUE(eglQueryContext(display, eglGetCurrentContext(), EGL_CONFIG_ID, &id));
    const EGLint wanted[] = {EGL_CONFIG_ID, id, EGL_NONE};
    EGLConfig config = nullptr;
    EGLint count = 0;
    ASSERT_TRUE(eglChooseConfig(display, wanted, &config, 1, &count));
    ASSERT_EQ(count, 1);
    for (EGLint channel : {EGL_RED_SIZE, EGL_GREEN_SIZE, EGL_BLUE_SIZE}) {
        EGLint bits = 0;
        eglGetConfigAttrib(display, config, channel, &bits);
        EXPECT_EQ(bits, 8) << "channel 0x" << std::hex << channel;
    }
    EGLint depth = 0, stencil = 0;
    eglGetConfigAttrib(display, config, EGL_DEPTH_SIZE, &depth);
    eglGetConfigAttrib(display, config, EGL_STENCIL_SIZE, &stencil);
    EXPECT_GE(depth, 24);
    EXPECT_GE(stencil, 8);
}

// The multisample levels among the device's capabilities are those of the
// display's configurations of the device's kind (ES 3, off screen, RGB888,
// 24 bits of depth, 8 of stencil), found here by reading every
// configuration; Mesa's software rasteriser offers 4 samples.
TEST_F(GlDev, MultisampleLevelsAreTheDisplaysOwn) {
    HGrDevice device = GrDevCreate(DDI_INTERFACE_NONE, 0, nullptr);
    ASSERT_TRUE(device) << "no OpenGL ES 3 device on the surfaceless EGL display";
    m_device = device;
    GrDevSetModeMetric(device, GR_MODE_WINDOWED, GR_METRIC_WIDTH, 64);
    GrDevSetModeMetric(device, GR_MODE_WINDOWED, GR_METRIC_HEIGHT, 64);
    GrDevClear(device, DDI_CLEAR_COLOR, 0xFF000000);
    GrDevEndFrame(device);
    const EGLDisplay display = eglGetCurrentDisplay();
    ASSERT_NE(display, EGL_NO_DISPLAY);
    EGLint count = 0;
    ASSERT_TRUE(eglGetConfigs(display, nullptr, 0, &count));
    std::vector<EGLConfig> configs(static_cast<size_t>(count));
    ASSERT_TRUE(eglGetConfigs(display, configs.data(), count, &count));
    uint32_t expected = 0;
    for (EGLConfig config : configs) {
        auto attrib = [&](EGLint name) {
            EGLint value = 0;
            eglGetConfigAttrib(display, config, name, &value);
            return value;
        };
        if (!(attrib(EGL_RENDERABLE_TYPE) & EGL_OPENGL_ES3_BIT) || !(attrib(EGL_SURFACE_TYPE) & EGL_PBUFFER_BIT) ||
            attrib(EGL_COLOR_BUFFER_TYPE) != EGL_RGB_BUFFER || attrib(EGL_RED_SIZE) < 8 || attrib(EGL_GREEN_SIZE) < 8 ||
            attrib(EGL_BLUE_SIZE) < 8 || attrib(EGL_DEPTH_SIZE) < 24 || attrib(EGL_STENCIL_SIZE) < 8 ||
            attrib(EGL_SAMPLE_BUFFERS) < 1)
            continue;
        const EGLint samples = attrib(EGL_SAMPLES);
        expected |= samples == 2 ? 0x400u : samples == 4 ? 0x800u : samples == 8 ? 0x1000u : samples == 16 ? 0x2000u : 0u;
    }
    EXPECT_EQ(GrDevGetMetric(device, GR_METRIC_CAPS) & kMultisampleCaps, expected);
    EXPECT_NE(expected & 0x800u, 0u) << "the software rasteriser offers 4 samples";
    // Vertical sync and gamma reach an off-screen device without harm.
    GrDevSetModeMetric(device, GR_MODE_WINDOWED, GR_METRIC_VSYNC, 1);
    GrDevSetModeMetric(device, GR_MODE_WINDOWED, GR_METRIC_GAMMA, 2 * 65536);
    EXPECT_TRUE(GrDevUpdate(device));
}

// The window operations are the input method's commands, which go to the
// input layer.
std::vector<uint32_t> s_imeCommands;

TEST_F(GlDev, WindowOperationsReachTheInputMethod) {
    HGrDevice device = GrDevCreate(DDI_INTERFACE_NONE, 0, nullptr);
    ASSERT_TRUE(device);
    m_device = device;
    const OsInputDriver* saved = OsInputGetDriver();
    OsInputDriver driver = {};
    driver.imeCommand = [](uint32_t command, uint32_t a, uint32_t b) {
        s_imeCommands.insert(s_imeCommands.end(), {command, a, b});
    };
    OsInputSetDriver(&driver);
    s_imeCommands.clear();
    EXPECT_TRUE(GrDevWindowCommand(device, DDI_WINDOW_OP_IME_ON, 0, 0));
    EXPECT_TRUE(GrDevWindowCommand(device, DDI_WINDOW_OP_SELECT_CANDIDATE, 1, 2));
    EXPECT_TRUE(GrDevWindowCommand(device, DDI_WINDOW_OP_IME_OFF, 0, 0));
    OsInputSetDriver(saved);
    EXPECT_EQ(s_imeCommands, (std::vector<uint32_t>{OS_IME_ENABLE, 0, 0, OS_IME_SELECT_CANDIDATE, 1, 2,
                                                    OS_IME_DISABLE, 0, 0}));
}

// The viewport maps fractions of the target with the origin at the lower
// left: a clear limited by a scissor over the viewport shows where it is.
TEST_F(GlDev, CaptureRowsComeTopFirst) {
    HGrDevice device = GrDevCreate(DDI_INTERFACE_NONE, 0, nullptr);
    ASSERT_TRUE(device);
    m_device = device;
    GrDevSetModeMetric(device, GR_MODE_WINDOWED, GR_METRIC_WIDTH, 64);
    GrDevSetModeMetric(device, GR_MODE_WINDOWED, GR_METRIC_HEIGHT, 32);
    GrDevClear(device, DDI_CLEAR_COLOR, 0xff0000ff);
    // The bottom half green: a clear of a viewport over it (the origin is
    // the lower left).
    GrDevSetViewport(device, {0.0f, 0.0f, 1.0f, 0.5f});
    GrDevClear(device, DDI_CLEAR_COLOR, 0xff00ff00);
    GrDevSetViewport(device, {0.0f, 0.0f, 1.0f, 1.0f});
    GrDevFlush(device);
    std::vector<uint32_t> pixels(64 * 32);
    GrDevCapture(device, GR_FORMAT_A8R8G8B8, 64, 32, pixels.data());
    EXPECT_EQ(pixels[0], 0xff0000ffu);        // top row: blue
    EXPECT_EQ(pixels[64 * 31], 0xff00ff00u);  // bottom row: green
}

// A clear covers the viewport: a half-window viewport clears that half and
// leaves the other as it was.
TEST_F(GlDev, AClearCoversTheViewportOnly) {
    HGrDevice device = GrDevCreate(DDI_INTERFACE_NONE, 0, nullptr);
    ASSERT_TRUE(device);
    m_device = device;
    GrDevSetModeMetric(device, GR_MODE_WINDOWED, GR_METRIC_WIDTH, 64);
    GrDevSetModeMetric(device, GR_MODE_WINDOWED, GR_METRIC_HEIGHT, 32);
    GrDevClear(device, DDI_CLEAR_COLOR | DDI_CLEAR_DEPTH, 0xff0000ff);
    GrDevSetViewport(device, {0.0f, 0.0f, 0.5f, 1.0f});
    GrDevClear(device, DDI_CLEAR_COLOR | DDI_CLEAR_DEPTH, 0xffff0000);
    GrDevSetViewport(device, {0.0f, 0.0f, 1.0f, 1.0f});
    GrDevFlush(device);
    std::vector<uint32_t> pixels(64 * 32);
    GrDevCapture(device, GR_FORMAT_A8R8G8B8, 64, 32, pixels.data());
    EXPECT_EQ(pixels[10], 0xffff0000u);           // left half: red
    EXPECT_EQ(pixels[64 * 31 + 31], 0xffff0000u);
    EXPECT_EQ(pixels[32], 0xff0000ffu);           // right half: still blue
    EXPECT_EQ(pixels[64 * 31 + 63], 0xff0000ffu);
    // The full viewport clears everything again.
    GrDevClear(device, DDI_CLEAR_COLOR, 0xff00ff00);
    GrDevFlush(device);
    GrDevCapture(device, GR_FORMAT_A8R8G8B8, 64, 32, pixels.data());
    EXPECT_EQ(pixels[10], 0xff00ff00u);
    EXPECT_EQ(pixels[63], 0xff00ff00u);
}

// Off screen in the hidden mode, the surface follows the device's size: after
// a windowed 1024 x 768 frame and a change to a hidden 64 x 32 one, the
// surface is 64 x 32 and a capture reads the whole picture, not a corner of
// the old one.
TEST_F(GlDev, HiddenModeSurfaceFollowsTheDeviceSize) {
    HGrDevice device = GrDevCreate(DDI_INTERFACE_NONE, 0, nullptr);
    ASSERT_TRUE(device);
    m_device = device;
    GrDevSetModeMetric(device, GR_MODE_WINDOWED, GR_METRIC_WIDTH, 1024);
    GrDevSetModeMetric(device, GR_MODE_WINDOWED, GR_METRIC_HEIGHT, 768);
    GrDevClear(device, DDI_CLEAR_COLOR, 0xffff0000);
    GrDevEndFrame(device);
    GrDevSetModeMetric(device, GR_MODE_HIDDEN, GR_METRIC_WIDTH, 64);
    GrDevSetModeMetric(device, GR_MODE_HIDDEN, GR_METRIC_HEIGHT, 32);
    GrDevSetMode(device, GR_MODE_HIDDEN);
    GrDevClear(device, DDI_CLEAR_COLOR, 0xff0000ff);
    GrDevFlush(device);
    EGLint width = 0, height = 0;
    eglQuerySurface(eglGetCurrentDisplay(), eglGetCurrentSurface(EGL_DRAW), EGL_WIDTH, &width);
    eglQuerySurface(eglGetCurrentDisplay(), eglGetCurrentSurface(EGL_DRAW), EGL_HEIGHT, &height);
    EXPECT_EQ(width, 64);
    EXPECT_EQ(height, 32);
    EXPECT_EQ(GrDevGetMetric(device, GR_METRIC_WIDTH), 64u);
    GrDevSetViewport(device, {0.0f, 0.0f, 1.0f, 0.5f});
    GrDevClear(device, DDI_CLEAR_COLOR, 0xff00ff00);
    GrDevSetViewport(device, {0.0f, 0.0f, 1.0f, 1.0f});
    GrDevFlush(device);
    std::vector<uint32_t> pixels(64 * 32);
    GrDevCapture(device, GR_FORMAT_A8R8G8B8, 64, 32, pixels.data());
    EXPECT_EQ(pixels[0], 0xff0000ffu);            // top left: blue
    EXPECT_EQ(pixels[63], 0xff0000ffu);           // top right: blue
    EXPECT_EQ(pixels[64 * 31], 0xff00ff00u);      // bottom left: green
    EXPECT_EQ(pixels[64 * 32 - 1], 0xff00ff00u);  // bottom right: green
}

}  // namespace
