// The game's animated controls on Mesa's software rasteriser (an off-screen
// OpenGL ES device) beside the same draws written directly with GL, in
// frames per second of the whole window:
//   hm: one UI frame (tick and render step) of 1,000 stat bars counting at
//       a rate in the game look (border, fill with its head, rate arrows;
//       the fills move every frame) and 100 animated selection rings
//       scrolling their texture, with the content kit's art;
//   gl: as many draws as the UI frame made, each a textured, blended quad
//       over the rectangle of the bar or ring it stands for, with
//       glViewport, glUniform* and glDrawElements (as FrameGlBench does).
#include "BenchRatio.h"

#include "Base/Rtl/Exe/ExeFile.h"
#include "Base/Rtl/Exe/File.h"
#include "Base/Rtl/Handle.h"
#include "Engine/Controls/CtlProgress.h"
#include "Engine/Frame/FrameDraw.h"
#include "Engine/Frame/FrameInput.h"
#include "Engine/Frame/FrameRect.h"
#include "Engine/Frame/FrameSys.h"
#include "Engine/Frame/FrameText.h"
#include "Engine/Gr/Gles3/GlDdi.h"
#include "Engine/Gr/Gles3/GlDev.h"
#include "Engine/Gr/Gles3/GlDraw.h"
#include "Engine/Gr/GrDev.h"
#include "Game/Ui/Controls/UiCtlAnimSelection.h"
#include "Game/Ui/Controls/UiCtlProgress.h"
#include "Tools/Content/ContentArchive.h"
#include "Tools/Content/ContentArt.h"

#include <GLES3/gl3.h>
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr uint32_t kContextWidth = 1280;
constexpr uint32_t kContextHeight = 720;
constexpr unsigned kBarColumns = 20, kBarRows = 50, kBars = kBarColumns * kBarRows;
constexpr unsigned kRingColumns = 10, kRings = 100;
constexpr float kRingSide = 64;

HGrDevice s_device;
EventFrameResult s_result;
uint32_t s_drawsPerStep;
uint32_t s_ringDrawsPerStep;

struct PixelRect {
    GLint x, y;
    GLsizei w, h;
};
PixelRect BarRect(unsigned i) {
    const float w = float(kContextWidth) / kBarColumns, h = float(kContextHeight) / kBarRows;
    return {GLint(float(i % kBarColumns) * w + 2), GLint(float(i / kBarColumns) * h + 1), GLsizei(w - 4),
            GLsizei(h - 2)};
}
PixelRect RingRect(unsigned i) {
    return {GLint(40 + float(i % kRingColumns) * (kRingSide + 56)), GLint(40 + float(i / kRingColumns) * kRingSide),
            GLsizei(kRingSide), GLsizei(kRingSide)};
}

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

// The controls' art from the kit's sources, in an archive of the run's own
// set as the default archive; removed again at the end.
class ArtArchive {
public:
    bool Open(std::string* error) {
        char folder[] = "/tmp/hm-bars-bench-XXXXXX";
        if (!mkdtemp(folder)) {
            *error = "no scratch folder";
            return false;
        }
        m_folder = folder;
        m_path = m_folder + "/Art.dat";
        ContentFileSet files;
        std::vector<ContentArt> arts;
        if (!ContentReadArtSources(HM_SOURCE_DIR, &arts, error))
            return false;
        for (const ContentArt& art : arts)
            if (!art.icon)  // no icons are drawn
                files[art.fileId] = ContentWriteArt(art);
        if (!ContentWriteArchive(files, m_path, error))
            return false;
        const std::u16string wide(m_path.begin(), m_path.end());
        HArchive archive = FileOpenArchive(wide.c_str(), FILE_OPEN_READ | FILE_OPEN_READONLY, nullptr, nullptr, nullptr);
        if (!archive) {
            *error = "cannot open " + m_path;
            return false;
        }
        FileSetDefaultArchive(archive);
        HandleClose(HandleRecOf(archive));  // the registry keeps it open
        return true;
    }
    ~ArtArchive() {
        if (m_folder.empty())
            return;
        FileSetDefaultArchive(nullptr);
        unlink(m_path.c_str());
        rmdir(m_folder.c_str());
    }

private:
    std::string m_folder, m_path;
};

void Step() {
    const uint32_t ms = 16;
    GrDevClear(s_device, DDI_CLEAR_COLOR | DDI_CLEAR_DEPTH, 0xFF1C2A3C);
    Event(FrameOnTick, EVENT_TICK, &ms, sizeof(ms));
    Event(FrameOnPostTick, EVENT_RENDER, &ms, sizeof(ms), &s_result);
    WaitForFrame();
}

void Place(FrameId frame, const PixelRect& r) {
    const float u = FrameGetUiScale();
    FrameSetRect(frame, {float(r.x) * u, float(r.y) * u}, {float(r.w) * u, float(r.h) * u});
}

uint32_t CountDraws(IGles3::GlContext* context) {
    const uint32_t before = context ? context->draw.draws : 0;
    Step();
    return context ? context->draw.draws - before : 0;
}

void RenderBars(benchmark::State& state) {
    ArtArchive art;
    std::string error;
    if (!art.Open(&error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    if (!StartDevice()) {
        state.SkipWithError("no OpenGL ES 3 device");
        return;
    }
    FrameTextInstall();
    FrameInstallRendererHooks();
    FrameInputInstall();
    FrameInit(s_device);
    const int32_t size[2] = {int32_t(kContextWidth), int32_t(kContextHeight)};
    Event(FrameOnWindowSize, EVENT_SIZE, size, sizeof(size));
    FrameShowCursor(false);
    IGles3::GlContext* context = GlDdiGetContext(GrDevGetId(s_device));
    std::vector<FrameId> rings;
    for (unsigned i = 0; i < kRings; ++i) {
        rings.push_back(FrameCreate(0, 0, kBars + i + 1, UiCtlAnimSelectionProc, 0, nullptr));
        Place(rings.back(), RingRect(i));
    }
    Step();
    s_ringDrawsPerStep = CountDraws(context);
    for (unsigned i = 0; i < kBars; ++i) {
        const FrameId bar = FrameCreate(0, 0, i + 1, UiCtlProgressStatProc, 0, nullptr);
        Place(bar, BarRect(i));
        CtlProgressSetMax(bar, 1000);
        CtlProgressSetPos(bar, (i * 37) % 1000);
        // Counting up and down so that every fill moves each frame.
        CtlProgressSetIncrementsPerSecond(bar, i % 2 ? 300.0f : -300.0f);
        FrameSend(bar, UI_CTL_PROGRESS_STAT_MSG_SET_SKIN, reinterpret_cast<void*>(uintptr_t(i % 9)), nullptr);
        FrameSend(bar, UI_CTL_PROGRESS_STAT_MSG_SET_ARROWS, reinterpret_cast<void*>(uintptr_t(uint32_t(int32_t(i % 7) - 3))),
                  nullptr);
    }
    Step();
    s_drawsPerStep = CountDraws(context);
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

// The same number of draws, each over the rectangle of its bar or ring.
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
    std::vector<uint32_t> texels(16 * 16, 0xC0FFFFFF);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 16, 16, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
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
    // The rings' draws first (they were counted alone), the bars' after.
    const unsigned ringDraws = s_ringDrawsPerStep ? s_ringDrawsPerStep : 2 * kRings;
    const unsigned draws = s_drawsPerStep ? s_drawsPerStep : ringDraws + 3 * kBars;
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
            const PixelRect r = i < ringDraws ? RingRect(i * kRings / ringDraws)
                                              : BarRect((i - ringDraws) * kBars / (draws - ringDraws));
            glViewport(r.x, r.y, r.w, r.h);
            const float c[4] = {float(i & 0xFF) / 255, 0.5f, 0.5f, 1};
            glUniform4fv(wvp, 4, identity);
            glUniform4fv(colour, 1, c);
            glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_SHORT, nullptr);
        }
        if (context)
            eglSwapBuffers(context->egl.display, context->egl.surface);
        WaitForFrame();
    };
    // Warmed up as ours is (the driver compiles the program on first use).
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

BENCHMARK(RenderBars)->Name("bars_1000_rings_100/hm")->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(DrawDirect)->Name("bars_1000_rings_100/direct")->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    BenchRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintSpeedRatio("bars_1000_rings_100/hm/real_time", "bars_1000_rings_100/direct/real_time");
    benchmark::Shutdown();
    return 0;
}
