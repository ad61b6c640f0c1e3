/*
 * Draws real pixels through an EGL context and reads them back, once on an off-screen surface and
 * once in a window on a desktop display. Both tests take the same path: acquire the binding for
 * the target's display kind, create the context, create the surface, clear and read. They undo it
 * in reverse, destroying the target before the binding is released and the window last. The target
 * carries the handles and the surface size from step to step.
 */
#include "Engine/Gr/Gles3/GlEgl.h"

#include "Base/Os/OsWindow.h"
#include "Base/Os/Posix/ProgramTestUtil.h"
#include "Engine/Gr/Window/GrWindow.h"

#include <GLES3/gl3.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace {

// A clear colour and the RGBA bytes it must read back as; 0.2 becomes 0.2 * 255 = 51.
struct Clear {
    float r, g, b;
    uint8_t want[4];
};

// Needs the target's context and surface to be current. GL errors stick until they are read, so
// the check also catches one raised by an earlier call.
std::vector<uint8_t> ClearAndRead(GlEglTarget& target, const Clear& c) {
    glClearColor(c.r, c.g, c.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    std::vector<uint8_t> pixels(size_t(target.width) * target.height * 4);
    glReadPixels(0, 0, target.width, target.height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    return pixels;
}

TEST(GlEgl, HeadlessSurfaceClearsToTheColour) {
    GrWindow* window = GrWindowCreateHeadless("test", 64, 48, nullptr, nullptr);
    ASSERT_TRUE(window);
    GlEglTarget target;
    target.kind = GlEglKindForWindow(window);
    ASSERT_EQ(target.kind, GL_DISPLAY_HEADLESS);
    ASSERT_TRUE(GlBindAcquire(target.kind)) << "no surfaceless EGL display (Mesa)";
    ASSERT_TRUE(GlEglCreateContext(&target));
    ASSERT_TRUE(GlEglCreateSurface(&target, window));
    EXPECT_EQ(target.width, 64);
    EXPECT_EQ(target.height, 48);
    const Clear cases[] = {
        {1, 0, 0, {255, 0, 0, 255}},
        {0, 1, 0, {0, 255, 0, 255}},
        {0.2f, 0.4f, 0.6f, {51, 102, 153, 255}},
    };
    for (const Clear& c : cases) {
        std::vector<uint8_t> pixels = ClearAndRead(target, c);
        for (size_t i = 0; i < pixels.size(); i += 4)
            ASSERT_EQ(0, memcmp(&pixels[i], c.want, 4)) << "pixel " << i / 4;
    }
    // A second surface (a reset) replaces the first and keeps the context.
    ASSERT_TRUE(GlEglCreateSurface(&target, window));
    // Clearing again without a new context shows that the old one is current on the replacement
    // surface.
    ClearAndRead(target, cases[0]);
    GlEglDestroy(&target);
    GlBindRelease(target.kind);
    window->Destroy();
}

// Without a display the test runs again under a virtual X server of its own.
TEST(GlEgl, DesktopWindowSurfaceUnderADisplay) {
    if (!getenv("DISPLAY")) {
        // The variable marks the nested run: if that one has no display either, it fails here
        // instead of starting yet another.
        ASSERT_FALSE(getenv("HM_EGL_UNDER_XVFB")) << "xvfb-run set no display";
        TEST_NEED(TestHasProgram("xvfb-run"), "xvfb-run (package xvfb)");
        EXPECT_EQ(TestRunUnderXvfb("HM_EGL_UNDER_XVFB", "GlEgl.DesktopWindowSurfaceUnderADisplay"), 0)
            << "the run under xvfb-run failed";
        return;
    }
    ASSERT_TRUE(OsWindowSystemAvailable()) << "a display is set but the window system cannot reach it";
    GrWindow* window = GrWindowCreate("Hollowmere test", 0, nullptr, nullptr);
    ASSERT_TRUE(window);
    window->SetMode(GR_MODE_WINDOWED, GR_FRAME_NORMAL, nullptr);
    window->Move(10, 10, 320, 200);
    window->Show();
    GrWindowPump();
    // The default kind is already the desktop one, so the window is not asked for it.
    GlEglTarget target;
    ASSERT_TRUE(GlBindAcquire(target.kind));
    ASSERT_TRUE(GlEglCreateContext(&target));
    ASSERT_TRUE(GlEglCreateSurface(&target, window));
    std::vector<uint8_t> pixels = ClearAndRead(target, {0, 0, 1, {0, 0, 255, 255}});
    EXPECT_EQ(0, memcmp(&pixels[0], "\0\0\xff\xff", 4));
    EXPECT_TRUE(eglSwapBuffers(target.display, target.surface));
    GlEglDestroy(&target);
    GlBindRelease(target.kind);
    window->Destroy();
}

}  // namespace
