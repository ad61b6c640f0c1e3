// The character selector on Mesa's software rasteriser (an off-screen
// OpenGL ES device) beside the same work written directly with GL, in
// frames per second of a 1280 x 720 window:
//   hm: one UI frame (tick and render step) of the selector with 8 cards,
//       each card's picture rendered into one of its 8 render targets of
//       128 x 128 before the frame and drawn on its card;
//   gl: 8 framebuffer objects of 128 x 128, each cleared (depth) and drawn
//       into with a textured quad, then the window cleared and the 8
//       textures drawn as quads.
#include "BenchArchive.h"
#include "BenchGl.h"
#include "BenchRatio.h"

#include "Base/Rtl/Str.h"
#include "Engine/Frame/FrameSys.h"
#include "Engine/Gr/Gles3/GlDdi.h"
#include "Engine/Gr/Gles3/GlDev.h"
#include "Game/Ui/Char/UiChSelector.h"

#include <EGL/egl.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Both benchmarks start their device with this window size, so their frame rates compare the same
// number of window pixels.
constexpr uint32_t kWidth = 1280;
constexpr uint32_t kHeight = 720;
constexpr uint32_t kCards = 8;
// Used for the colour storage, the depth storage and the viewport of the direct version. The
// selector is not given this value, so a change here alters only one side of the comparison.
constexpr GLsizei kTarget = 128;

// Art, device and interface are set up in that order, and each failure skips the benchmark with a
// message instead of reporting a number.
void RenderSelector(benchmark::State& state) {
    // The content kit's art (the cards' region pictures).
    BenchArchive art;
    ContentFileSet files;
    std::string error;
    // The art is opened only if the kit filled the file set. Both steps write their failure text
    // into the same string.
    if (!BenchKitArt(&files, false, &error) || !art.Open(files, false, &error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    HGrDevice device = BenchGlStartDevice(kWidth, kHeight);
    if (!device) {
        state.SkipWithError("no OpenGL ES 3 device");
        return;
    }
    BenchUiStart(device, kWidth, kHeight);
    const FrameId selector = FrameCreate(0, FRAME_STYLE_FILL_PARENT, 21, UiChSelectorProc, 0, u"Selector");
    for (uint32_t i = 0; i < kCards; ++i) {
        // The summary lives for one pass of the loop, so the pointer sent with the message must
        // not be kept afterwards.
        NetCharacterSummary summary{};
        std::u16string name = u"Card ";
        // The sum is an int and is cast back to one UTF-16 unit: i = 0 gives "Card A", i = 7 gives
        // "Card H".
        name += char16_t(u'A' + i);
        StrCopy(summary.name, name.c_str(), 20);
        UiChSelectorAdd add = {&summary, nullptr};
        FrameSend(selector, CHSELECTOR_MSG_ADD, &add, nullptr);
    }
    // Without render targets the selector would not do the work that the direct version is
    // measured on.
    if (!UiChSelectorRendersTargets(selector)) {
        state.SkipWithError("the device made no render targets");
        BenchUiStop(device);
        return;
    }
    // Two untimed steps keep first-frame work out of the loop. The card counter is read after
    // them, so it covers timed frames only.
    BenchUiStep(device);
    BenchUiStep(device);
    const uint64_t before = UiChSelectorRenderedCards();
    for (auto _ : state)
        BenchUiStep(device);
    state.counters["frames_per_second"] =
        benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    // Shows whether the cards are really redrawn: 800 cards over 100 frames give 8. The maximum
    // avoids dividing by zero when no iteration ran.
    state.counters["cards_per_frame"] =
        double(UiChSelectorRenderedCards() - before) / double(std::max<int64_t>(state.iterations(), 1));
    BenchUiStop(device);
}

void DrawDirect(benchmark::State& state) {
    HGrDevice device = BenchGlStartDevice(kWidth, kHeight);
    if (!device) {
        state.SkipWithError("no OpenGL ES 3 device");
        return;
    }
    GrDevClear(device, DDI_CLEAR_COLOR, 0xFF1C2A3C);
    GrDevFlush(device);  // the device's context is current from here on
    // Positions pass through unchanged as clip coordinates, so the viewport alone decides where a
    // quad lands and how large it is.
    const char* vs =
        "#version 300 es\n"
        "layout(location = 0) in vec3 position;\n"
        "layout(location = 1) in vec2 uv;\n"
        "out vec2 texCoord;\n"
        "void main() { gl_Position = vec4(position, 1.0); texCoord = uv; }\n";
    const char* fs =
        "#version 300 es\n"
        "precision mediump float;\n"
        "uniform sampler2D image;\n"
        "in vec2 texCoord;\n"
        "out vec4 color;\n"
        "void main() { color = texture(image, texCoord); }\n";
    const GLuint program = BenchGlProgram(vs, fs);
    // Read before any other framebuffer is bound, because the window's framebuffer need not be
    // number 0. Each frame and the teardown return to it.
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    // The card picture and the 8 targets with their depth buffers.
    GLuint picture;
    glGenTextures(1, &picture);
    glBindTexture(GL_TEXTURE_2D, picture);
    std::vector<uint32_t> texels(64 * 64, 0xFF806040);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 64, 64, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
    // The default minifying filter expects mipmaps. With level 0 alone the texture would be
    // incomplete and would sample as black.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    GLuint targets[kCards], depths[kCards], fbos[kCards];
    glGenTextures(kCards, targets);
    glGenRenderbuffers(kCards, depths);
    glGenFramebuffers(kCards, fbos);
    for (uint32_t i = 0; i < kCards; ++i) {
        glBindTexture(GL_TEXTURE_2D, targets[i]);
        // Null reserves storage with undefined contents; the first half of each frame draws into
        // it before the second half samples it.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kTarget, kTarget, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glBindRenderbuffer(GL_RENDERBUFFER, depths[i]);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT16, kTarget, kTarget);
        glBindFramebuffer(GL_FRAMEBUFFER, fbos[i]);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, targets[i], 0);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depths[i]);
    }
    BenchGlQuad quad;
    // The draws below pass a null index offset and bind no buffers themselves, so they depend on
    // the bindings left by this call.
    quad.Create(true);
    IGles3::GlContext* context = GlDdiGetContext(GrDevGetId(device));
    glUseProgram(program);
    // The picture is bound first because the previous frame ended with a target bound, and
    // sampling a texture while drawing into it is undefined.
    const auto frame = [&] {
        glBindTexture(GL_TEXTURE_2D, picture);
        for (uint32_t i = 0; i < kCards; ++i) {
            glBindFramebuffer(GL_FRAMEBUFFER, fbos[i]);
            glViewport(0, 0, kTarget, kTarget);
            // A depth clear obeys the depth mask, so with writes off the next line would clear
            // nothing.
            glDepthMask(GL_TRUE);
            glClear(GL_DEPTH_BUFFER_BIT);
            glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_SHORT, nullptr);
        }
        glBindFramebuffer(GL_FRAMEBUFFER, GLuint(previous));
        glViewport(0, 0, GLsizei(kWidth), GLsizei(kHeight));
        glClearColor(0.1f, 0.16f, 0.24f, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        for (uint32_t i = 0; i < kCards; ++i) {
            glBindTexture(GL_TEXTURE_2D, targets[i]);
            // Cards start at x = 40, 190 and so on up to 1090. The last ends at 1218, inside the
            // 1280 window; a ninth would run past the edge.
            glViewport(GLint(40 + i * 150), 300, kTarget, kTarget);
            glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_SHORT, nullptr);
        }
        if (context)
            eglSwapBuffers(context->egl.display, context->egl.surface);
        BenchGlWaitForFrame();
    };
    frame();
    frame();
    for (auto _ : state)
        frame();
    // Runs after the timed loop and before the device closes, since the GL deletes still need its
    // context.
    quad.Destroy(device);
    glBindFramebuffer(GL_FRAMEBUFFER, GLuint(previous));
    glDeleteFramebuffers(kCards, fbos);
    glDeleteRenderbuffers(kCards, depths);
    glDeleteTextures(kCards, targets);
    glDeleteTextures(1, &picture);
    glDeleteProgram(program);
    state.counters["frames_per_second"] =
        benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    GrDevClose(device);
}

// Wall time also covers rendering done on driver threads, which the calling thread's CPU time
// would miss. It also appends "/real_time" to the reported name.
BENCHMARK(RenderSelector)->Name("cards_8_targets/hm")->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(DrawDirect)->Name("cards_8_targets/direct")->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    BenchRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // These strings must match the registered names plus that suffix, and the reporter must have
    // seen both runs first.
    reporter.PrintSpeedRatio("cards_8_targets/hm/real_time", "cards_8_targets/direct/real_time");
    benchmark::Shutdown();
    return 0;
}
