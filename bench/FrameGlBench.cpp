// The frame system's render step for 1,000 frames on Mesa's software
// rasteriser (an off-screen OpenGL ES device), in frames per second of the
// whole window, beside the same draw count written directly with GL: per
// frame its viewport and one textured quad drawn with a program of our
// own, its matrix and colour sent as uniforms.
//   hm: tick and render step (content, render cache replay, the device's
//       draw batches and state), each frame a solid quad in its viewport;
//   gl: the same viewports and quads with glViewport, glUniform* and
//       glDrawElements, one vertex array for all.
#include "BenchRatio.h"

#include "Engine/Frame/FrameDraw.h"
#include "Engine/Frame/FrameRect.h"
#include "Engine/Frame/FrameSys.h"
#include "Engine/Gr/Gles3/GlDdi.h"
#include "Engine/Gr/Gles3/GlDev.h"
#include "Engine/Gr/Gles3/GlDraw.h"
#include "Engine/Gr/GrDev.h"

#include <GLES3/gl3.h>
#include <benchmark/benchmark.h>

#include <vector>

namespace {

constexpr uint32_t kContextWidth = 1280;
constexpr uint32_t kContextHeight = 720;
constexpr unsigned kColumns = 40;
constexpr unsigned kRows = 25;
constexpr unsigned kFrames = kColumns * kRows;

HGrDevice s_device;
EventFrameResult s_result;
uint32_t s_drawsPerStep;

void WaitForFrame() {
    uint8_t pixel[4];
    glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    benchmark::DoNotOptimize(pixel[0]);
}

void Event(void (*handler)(const EventInfo&, const void*), uint32_t id, const void* data, uint32_t bytes,
           void* out = nullptr) {
    uint32_t handled = 0;
    handler({EVENT_MODE_LIVE, id, bytes, &handled, out}, data);
}

int32_t PaintProc(const FrameMsgHdr& hdr, void* data, void* out) {
    if (hdr.msgId == FRAME_MSG_REPAINT) {
        const auto* request = static_cast<const FrameRepaintRec*>(data);
        if (request->layers & 0x1)
            FrameAddSolidModel(hdr.frameId, {1, 1, request->width - 1, request->height - 1},
                               0xFF000000 | (hdr.frameId * 2654435761u >> 8), 0, nullptr);
        return 0;
    }
    return FrameCallBase(hdr, data, out);
}

bool StartDevice() {
    GlDdiSetHeadless(true);
    GlDdiInstall();
    s_device = GrDevCreate(DDI_INTERFACE_NONE, 0, nullptr);
    if (!s_device)
        return false;
    GrDevSetModeMetric(s_device, GR_MODE_WINDOWED, GR_METRIC_WIDTH, kContextWidth);
    GrDevSetModeMetric(s_device, GR_MODE_WINDOWED, GR_METRIC_HEIGHT, kContextHeight);
    return true;
}

void Step() {
    const uint32_t ms = 16;
    GrDevClear(s_device, DDI_CLEAR_COLOR | DDI_CLEAR_DEPTH, 0xFF1C2A3C);
    Event(FrameOnTick, EVENT_TICK, &ms, sizeof(ms));
    Event(FrameOnPostTick, EVENT_RENDER, &ms, sizeof(ms), &s_result);
    WaitForFrame();
}

void RenderFrames(benchmark::State& state) {
    if (!StartDevice()) {
        state.SkipWithError("no OpenGL ES 3 device");
        return;
    }
    FrameInstallRendererHooks();
    FrameInit(s_device);
    const int32_t size[2] = {int32_t(kContextWidth), int32_t(kContextHeight)};
    Event(FrameOnWindowSize, EVENT_SIZE, size, sizeof(size));
    FrameShowCursor(false);
    const MathVec2 screen = FrameGetScreenSize();
    const float w = screen.x / kColumns, h = screen.y / kRows;
    for (unsigned i = 0; i < kFrames; ++i) {
        const FrameId frame = FrameCreate(0, 0, i + 1, PaintProc, 0, nullptr);
        FrameSetRect(frame, {float(i % kColumns) * w, float(i / kColumns) * h}, {w, h});
    }
    Step();
    IGles3::GlContext* context = GlDdiGetContext(GrDevGetId(s_device));
    const uint32_t before = context ? context->draw.draws : 0;
    Step();
    s_drawsPerStep = context ? context->draw.draws - before : 0;
    for (auto _ : state)
        Step();
    state.counters["frames_per_second"] =
        benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["draws"] = double(s_drawsPerStep);
    FrameShutdown();
    FrameSetTextureHooks(nullptr);
    GrDevClose(s_device);
    s_device = nullptr;
}

GLuint Compile(GLenum type, const char* text) {
    GLuint shader = glCreateShader(type);
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    return shader;
}

// The same number of draws, each in its own viewport, written directly.
void DrawDirect(benchmark::State& state) {
    if (!StartDevice()) {
        state.SkipWithError("no OpenGL ES 3 device");
        return;
    }
    GrDevClear(s_device, DDI_CLEAR_COLOR, 0xFF1C2A3C);
    GrDevFlush(s_device);  // the device's context is current from here on
    const char* vs =
        "#version 300 es\n"
        "layout(location = 0) in vec3 position;\n"
        "layout(location = 1) in vec2 uv;\n"
        "uniform vec4 worldViewProj[4];\n"
        "out vec2 texCoord;\n"
        "void main() {\n"
        "  vec4 p = vec4(position, 1.0);\n"
        "  gl_Position = vec4(dot(p, worldViewProj[0]), dot(p, worldViewProj[1]),\n"
        "                     dot(p, worldViewProj[2]), dot(p, worldViewProj[3]));\n"
        "  texCoord = uv;\n"
        "}\n";
    const char* fs =
        "#version 300 es\n"
        "precision mediump float;\n"
        "uniform sampler2D image;\n"
        "uniform vec4 modelColor;\n"
        "in vec2 texCoord;\n"
        "out vec4 color;\n"
        "void main() { color = texture(image, texCoord) * modelColor; }\n";
    const GLuint program = glCreateProgram();
    glAttachShader(program, Compile(GL_VERTEX_SHADER, vs));
    glAttachShader(program, Compile(GL_FRAGMENT_SHADER, fs));
    glLinkProgram(program);
    const GLint wvp = glGetUniformLocation(program, "worldViewProj");
    const GLint colour = glGetUniformLocation(program, "modelColor");
    GLuint texture, array, buffers[2];
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    const uint32_t white[16] = {0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF,
                                0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF,
                                0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF};
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 4, 4, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glGenVertexArrays(1, &array);
    glBindVertexArray(array);
    glGenBuffers(2, buffers);
    const float v[4][5] = {{-1, 1, 0, 0, 0}, {1, 1, 0, 1, 0}, {1, -1, 0, 1, 1}, {-1, -1, 0, 0, 1}};
    const uint16_t indices[6] = {0, 1, 2, 0, 2, 3};
    glBindBuffer(GL_ARRAY_BUFFER, buffers[0]);
    glBufferData(GL_ARRAY_BUFFER, sizeof v, v, GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers[1]);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, sizeof indices, indices, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 20, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 20, reinterpret_cast<const void*>(12));
    const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    const unsigned draws = s_drawsPerStep ? s_drawsPerStep : kFrames;
    const GLsizei w = GLsizei(kContextWidth / kColumns), h = GLsizei(kContextHeight / kRows);
    IGles3::GlContext* context = GlDdiGetContext(GrDevGetId(s_device));
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    const auto frame = [&] {
        glViewport(0, 0, GLsizei(kContextWidth), GLsizei(kContextHeight));
        glClearColor(0.1f, 0.16f, 0.24f, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glUseProgram(program);
        glBindTexture(GL_TEXTURE_2D, texture);
        for (unsigned i = 0; i < draws; ++i) {
            const unsigned at = i % kFrames;
            glViewport(GLint(at % kColumns) * w, GLint(at / kColumns) * h, w, h);
            const float c[4] = {float(i & 0xFF) / 255, 0.5f, 0.5f, 1};
            glUniform4fv(wvp, 4, identity);
            glUniform4fv(colour, 1, c);
            glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_SHORT, nullptr);
        }
        if (context)
            eglSwapBuffers(context->egl.display, context->egl.surface);
        WaitForFrame();
    };
    // Warmed up as ours is (two frames before timing): the driver compiles
    // the program and sets its state up on first use, which a short run
    // would otherwise time in its one iteration.
    frame();
    frame();
    for (auto _ : state)
        frame();
    glDisable(GL_BLEND);
    glBindVertexArray(0);
    if (context)
        context->buffers.activeArray = 0;
    glDeleteVertexArrays(1, &array);
    glDeleteBuffers(2, buffers);
    glDeleteTextures(1, &texture);
    glDeleteProgram(program);
    state.counters["frames_per_second"] =
        benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["draws"] = double(draws);
    GrDevClose(s_device);
    s_device = nullptr;
}

BENCHMARK(RenderFrames)->Name("render_1000_gl/hm")->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(DrawDirect)->Name("render_1000_gl/direct")->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    BenchRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintSpeedRatio("render_1000_gl/hm/real_time", "render_1000_gl/direct/real_time");
    benchmark::Shutdown();
    return 0;
}
