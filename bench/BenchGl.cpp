/*
 * Runs graphics benchmarks on a headless OpenGL ES device, either by driving the UI through its
 * event handlers or by drawing textured quads with direct GL calls. For the UI the order is
 * BenchGlStartDevice, BenchUiStart, any number of BenchUiStep calls, then BenchUiStop, which also
 * closes the device. BenchGlQuadPeer starts and closes a device of its own. Both kinds of frame
 * end in BenchGlWaitForFrame, so that the GPU's work is counted, and the CPU clocks here report
 * cost beside the wall time.
 */
#include "BenchGl.h"

#include "Engine/Frame/FrameDraw.h"
#include "Engine/Frame/FrameInput.h"
#include "Engine/Frame/FrameSys.h"
#include "Engine/Frame/FrameText.h"
#include "Engine/Gr/Gles3/GlDdi.h"
#include "Engine/Gr/Gles3/GlDev.h"
#include "Engine/Gr/Gles3/GlDraw.h"

#include <EGL/egl.h>
#include <sys/resource.h>

#include <ctime>
#include <fstream>
#include <vector>

// Headless mode is set and the back-end installed before the device is created. Returns null if
// creation fails; otherwise the caller has to close the device.
HGrDevice BenchGlStartDevice(uint32_t width, uint32_t height) {
    GlDdiSetHeadless(true);
    GlDdiInstall();
    HGrDevice device = GrDevCreate(DDI_INTERFACE_NONE, 0, nullptr);
    if (!device)
        return nullptr;
    GrDevSetModeMetric(device, GR_MODE_WINDOWED, GR_METRIC_WIDTH, width);
    GrDevSetModeMetric(device, GR_MODE_WINDOWED, GR_METRIC_HEIGHT, height);
    return device;
}

// Reading a pixel into client memory cannot return before the drawing it depends on is done,
// whereas a flush would only submit the work. Needs a current context.
void BenchGlWaitForFrame() {
    uint8_t pixel[4];
    glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    benchmark::DoNotOptimize(pixel[0]);
}

// User plus system time of all the process's threads, so work on a driver's own threads counts
// too: 1.25 s user and 0.5 s system give 1.75.
double BenchProcessCpuSeconds() {
    rusage usage = {};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// Counts the calling thread only, so its values must not be mixed with those of the process clock.
double BenchThreadCpuSeconds() {
    timespec ts = {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) / 1e9;
}

// start must come from BenchProcessCpuSeconds, and the call belongs after the timing loop, when
// the iteration count is final. Half a second over 250 iterations gives 2 ms; no iterations give 0
// instead of a division by zero.
void BenchCpuCounter(benchmark::State& state, double start) {
    const double seconds = BenchProcessCpuSeconds() - start;
    state.counters["cpu_ms_per_frame"] = state.iterations() ? 1000.0 * seconds / double(state.iterations()) : 0.0;
}

// Calls the handler directly, without an event queue, so data and out need to stay valid only for
// this call. The handled flag is dropped on return.
void BenchEvent(void (*handler)(const EventInfo&, const void*), uint32_t id, const void* data, uint32_t bytes,
                void* out) {
    uint32_t handled = 0;
    handler({EVENT_MODE_LIVE, id, bytes, &handled, out}, data);
}

void BenchUiStart(HGrDevice device, uint32_t width, uint32_t height) {
    FrameTextInstall();
    FrameInstallRendererHooks();
    FrameInputInstall();
    FrameInit(device);
    const int32_t size[2] = {int32_t(width), int32_t(height)};
    // The size is handed over as a size event, in the form the handler takes: two 32-bit integers,
    // width first.
    BenchEvent(FrameOnWindowSize, EVENT_SIZE, size, sizeof(size));
    FrameShowCursor(false);
}

// The device is closed last, after the UI has shut down; the handle is dead afterwards.
void BenchUiStop(HGrDevice device) {
    FrameShutdown();
    FrameSetTextureHooks(nullptr);
    GrDevClose(device);
}

// Each step advances the UI by a fixed 16 ms whatever the real time, so runs see the same sequence
// of ticks. The tick comes before the render event, and the wait comes last to take in the drawing
// of both.
void BenchUiStep(HGrDevice device) {
    const uint32_t ms = 16;
    EventFrameResult result = {};
    GrDevClear(device, DDI_CLEAR_COLOR | DDI_CLEAR_DEPTH, 0xFF1C2A3C);
    BenchEvent(FrameOnTick, EVENT_TICK, &ms, sizeof(ms));
    BenchEvent(FrameOnPostTick, EVENT_RENDER, &ms, sizeof(ms), &result);
    BenchGlWaitForFrame();
}

// Takes the difference of a running counter around one real step: 120 before and 155 after means
// 35 draws. The UI moves on by that step, even when there is no context and the result is 0.
uint32_t BenchUiCountDraws(HGrDevice device) {
    IGles3::GlContext* context = GlDdiGetContext(GrDevGetId(device));
    const uint32_t before = context ? context->draw.draws : 0;
    BenchUiStep(device);
    return context ? context->draw.draws - before : 0;
}

// GL returns the bottom row first while PPM wants the top row first, so y runs from height - 1
// down to 0. Three of every four bytes are written, which drops alpha.
void BenchGlDumpPpm(const char* path, uint32_t width, uint32_t height) {
    std::vector<uint8_t> pixels(size_t(width) * height * 4);
    glReadPixels(0, 0, GLsizei(width), GLsizei(height), GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    std::ofstream out(path, std::ios::binary);
    out << "P6\n" << width << " " << height << "\n255\n";
    for (uint32_t y = height; y-- > 0;)
        for (uint32_t x = 0; x < width; ++x)
            out.write(reinterpret_cast<const char*>(&pixels[(size_t(y) * width + x) * 4]), 3);
}

namespace {

GLuint Compile(GLenum type, const char* text) {
    GLuint shader = glCreateShader(type);
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    return shader;
}

}  // namespace

GLuint BenchGlProgram(const char* vertexText, const char* fragmentText) {
    const GLuint program = glCreateProgram();
    const GLuint vertex = Compile(GL_VERTEX_SHADER, vertexText);
    const GLuint fragment = Compile(GL_FRAGMENT_SHADER, fragmentText);
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    glLinkProgram(program);
    glDeleteShader(vertex);  // kept alive by the program
    glDeleteShader(fragment);
    return program;
}

// Leaves the new vertex array bound, and BenchGlQuadPeer relies on that, as its frames never bind
// one. With flipV the top edge samples v = 1, without it v = 0.
void BenchGlQuad::Create(bool flipV) {
    glGenVertexArrays(1, &array);
    glBindVertexArray(array);
    glGenBuffers(2, buffers);
    const float top = flipV ? 1.0f : 0.0f, bottom = 1.0f - top;
    // Each vertex is x, y, z, u, v: 20 bytes, with the texture coordinates starting at byte 12.
    // The corners fill clip space from -1 to 1.
    const float v[4][5] = {{-1, 1, 0, 0, top}, {1, 1, 0, 1, top}, {1, -1, 0, 1, bottom}, {-1, -1, 0, 0, bottom}};
    const uint16_t indices[6] = {0, 1, 2, 0, 2, 3};
    glBindBuffer(GL_ARRAY_BUFFER, buffers[0]);
    glBufferData(GL_ARRAY_BUFFER, sizeof v, v, GL_STATIC_DRAW);
    // The vertex array records this binding, so it must be bound by now; draws then pass a null
    // pointer as offset 0 into these indices.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers[1]);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, sizeof indices, indices, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 20, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 20, reinterpret_cast<const void*>(12));
}

void BenchGlQuad::Destroy(HGrDevice device) {
    glBindVertexArray(0);
    // The device keeps its own idea of the bound array: tell it this one went.
    if (IGles3::GlContext* context = GlDdiGetContext(GrDevGetId(device)))
        context->buffers.activeArray = 0;
    glDeleteVertexArrays(1, &array);
    glDeleteBuffers(2, buffers);
    array = 0;
}

// Draws the given number of quads a frame with plain GL calls. drawOf receives each quad's index
// and a draw already filled with defaults, and changes what it needs.
void BenchGlQuadPeer(benchmark::State& state, uint32_t width, uint32_t height, unsigned draws, uint32_t textureSide,
                     uint32_t texel, const std::function<void(unsigned i, BenchGlQuadDraw* draw)>& drawOf) {
    HGrDevice device = BenchGlStartDevice(width, height);
    if (!device) {
        state.SkipWithError("no OpenGL ES 3 device");
        return;
    }
    GrDevClear(device, DDI_CLEAR_COLOR, 0xFF1C2A3C);
    GrDevFlush(device);  // the device's context is current from here on
    const GLuint program = BenchGlProgram(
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
        "}\n",
        "#version 300 es\n"
        "precision mediump float;\n"
        "uniform sampler2D image;\n"
        "uniform vec4 modelColor;\n"
        "in vec2 texCoord;\n"
        "out vec4 color;\n"
        "void main() { color = texture(image, texCoord) * modelColor; }\n");
    const GLint wvp = glGetUniformLocation(program, "worldViewProj");
    const GLint colour = glGetUniformLocation(program, "modelColor");
    // GL takes bytes R, G, B, A: the ARGB value's bytes swapped into place.
    const uint32_t rgba = (texel & 0xFF00FF00u) | ((texel >> 16) & 0xFFu) | ((texel & 0xFFu) << 16);
    GLuint texture;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    // All texels share the swapped value: 0xFF112233 becomes 0xFF332211, which a little-endian
    // machine stores as 11 22 33 FF.
    const std::vector<uint32_t> texels(size_t(textureSide) * textureSide, rgba);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, GLsizei(textureSide), GLsizei(textureSide), 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, texels.data());
    // The default minifying filter expects mipmaps; with only level 0 uploaded the texture would
    // be incomplete and sample as black.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    BenchGlQuad quad;
    quad.Create();
    IGles3::GlContext* context = GlDdiGetContext(GrDevGetId(device));
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    const auto frame = [&] {
        glViewport(0, 0, GLsizei(width), GLsizei(height));
        glClearColor(0.1f, 0.16f, 0.24f, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glUseProgram(program);
        glBindTexture(GL_TEXTURE_2D, texture);
        for (unsigned i = 0; i < draws; ++i) {
            // Defaults are the full target, scale 1 and a red that rises with the index: 0 for
            // quad 0, 1 for quad 255, and 0 again for quad 256.
            BenchGlQuadDraw draw = {{0, 0, GLsizei(width), GLsizei(height)}, 1, {float(i & 0xFF) / 255, 0.5f, 0.5f, 1}};
            drawOf(i, &draw);
            const float s = draw.scale;
            // Four rows, each dotted with the position in the shader, so they go up as plain
            // vectors and not as a GL matrix. A scale of 0.5 covers the middle half of the
            // viewport in each direction.
            const float m[16] = {s, 0, 0, 0, 0, s, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
            glViewport(draw.rect.x, draw.rect.y, draw.rect.w, draw.rect.h);
            glUniform4fv(wvp, 4, m);
            glUniform4fv(colour, 1, draw.colour);
            glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_SHORT, nullptr);
        }
        if (context)
            eglSwapBuffers(context->egl.display, context->egl.surface);
        BenchGlWaitForFrame();
    };
    // Warmed up as the UI is (two frames before timing): the driver compiles
    // the program and sets its state up on first use, which a short run
    // would otherwise time in its one iteration.
    frame();
    frame();
    // Read after the warm-up frames, so their CPU time stays out of the counter.
    const double cpuStart = BenchProcessCpuSeconds();
    for (auto _ : state)
        frame();
    BenchCpuCounter(state, cpuStart);
    glDisable(GL_BLEND);
    // The GL objects go while the device still exists, since its context owns them.
    quad.Destroy(device);
    glDeleteTextures(1, &texture);
    glDeleteProgram(program);
    state.counters["frames_per_second"] =
        benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["draws"] = double(draws);
    GrDevClose(device);
}
