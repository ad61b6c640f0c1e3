// A full storage window of item images on Mesa's software rasteriser (an
// off-screen OpenGL ES device): 500 item images (slot, icon, overlay, key
// label and up to four quantity digits each) drawn every frame through the
// frame system, beside the same number of textured quads drawn directly
// with GL, in frames per second.
//   hm: tick and render step of 500 item images (the render cache replays
//       their content; every 20th image changes its quantity each frame, so
//       part of the window is painted again as in a window that is used);
//   gl: the same count of draws, each a textured quad in its own viewport
//       with its matrix and colour sent as uniforms.
#include "BenchRatio.h"

#include "Base/Rtl/Exe/File.h"
#include "Engine/Frame/FrameDraw.h"
#include "Engine/Frame/FrameRect.h"
#include "Engine/Frame/FrameSys.h"
#include "Engine/Gr/Gles3/GlDdi.h"
#include "Engine/Gr/Gles3/GlDev.h"
#include "Engine/Gr/Gles3/GlDraw.h"
#include "Engine/Gr/GrDev.h"
#include "Game/Ui/Game/Controls/GmCtlItemImage.h"
#include "Game/Ui/Game/GmItemHelpers.h"
#include "Tools/Content/ContentArt.h"

#include <GLES3/gl3.h>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr uint32_t kContextWidth = 1280;
constexpr uint32_t kContextHeight = 720;
constexpr unsigned kColumns = 25;
constexpr unsigned kRows = 20;
constexpr unsigned kImages = kColumns * kRows;

HGrDevice s_device;
EventFrameResult s_result;
uint32_t s_drawsPerStep;
uint32_t s_quantity[kImages + 1];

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

void Step() {
    const uint32_t ms = 16;
    GrDevClear(s_device, DDI_CLEAR_COLOR | DDI_CLEAR_DEPTH, 0xFF1C2A3C);
    Event(FrameOnTick, EVENT_TICK, &ms, sizeof(ms));
    Event(FrameOnPostTick, EVENT_RENDER, &ms, sizeof(ms), &s_result);
    WaitForFrame();
}

// The item image's art as the kit draws it, in an archive of the
// benchmark's own.
const char kArt[] =
    "108152 128x128 cells 52x64 FF000000 FF8C94A4: FF8C94A4: FFA89878: FF687060:\n"
    "108154 128x128 cells 52x64 FF000000 00000000: 30FFFFFF: 90101010: 60FF3030:\n"
    "143031 128x128 cells 24x24 FF202020 FFE0E0E0:1 FFE0E0E0:2 FFE0E0E0:3 FFE0E0E0:4 FFE0E0E0:5 FFE0E0E0:6 "
    "FFE0E0E0:7 FFE0E0E0:8 FFE0E0E0:9 FFE0E0E0:0\n"
    "107278 128x64 cells 20x20 FF181818 00000000:0 00000000:1 00000000:2 00000000:3 00000000:4 00000000:5 "
    "00000000:6 00000000:7 00000000:8 00000000:9 00000000: FFE0B040:-\n"
    "197730 64x64 dot C0D0D4E0\n";
std::string s_archivePath;

bool OpenArchive() {
    s_archivePath = "/tmp/hm-item-image-bench-" + std::to_string(getpid()) + ".dat";
    std::u16string wide(s_archivePath.begin(), s_archivePath.end());
    HArchive archive = FileOpenArchive(wide.c_str(), FILE_OPEN_WRITE, nullptr, nullptr, nullptr);
    if (!archive)
        return false;
    FileSetDefaultArchive(archive);
    HandleClose(HandleRecOf(archive));
    std::vector<ContentArt> arts;
    std::string error;
    if (!ContentParseArtSource(kArt, &arts, &error))
        return false;
    for (const ContentArt& art : arts) {
        const std::vector<uint8_t> bytes = ContentWriteArt(art);
        HFile file = FileOpenStream(nullptr, art.fileId, 0, FILE_OPEN_WRITE, nullptr);
        if (!file)
            return false;
        FileWrite(file, bytes.data(), uint32_t(bytes.size()));
        HandleClose(HandleRecOf(file));
    }
    return true;
}

void CloseArchive() {
    FileSetDefaultArchive(nullptr);
    std::remove(s_archivePath.c_str());
}

// Items 1..500 with their quantities; icons that are there but have no
// texture (the unknown-item picture), so no placeholder waits.
GmItemWorld s_world;
HGrTexture NoTexture(uint32_t, uint32_t, uint32_t) {
    return nullptr;
}
bool Ready(uint32_t, uint32_t, uint32_t) {
    return true;
}
const GmCtlItemImageIcons kIcons = {NoTexture, Ready};

void InstallItems() {
    s_world = GmItemWorldDefault();
    s_world.validate = [](uint32_t item) { return item >= 1 && item <= kImages; };
    s_world.quantity = [](uint32_t item) { return s_quantity[item]; };
    s_world.data = [](uint32_t) -> const ItemData* {
        static const ItemData data = {};
        return &data;
    };
    GmItemWorldSet(&s_world);
    GmCtlItemImageSetIcons(&kIcons);
}

void RenderImages(benchmark::State& state) {
    if (!StartDevice()) {
        state.SkipWithError("no OpenGL ES 3 device");
        return;
    }
    if (!OpenArchive()) {
        state.SkipWithError("no archive for the art");
        return;
    }
    InstallItems();
    FrameInstallRendererHooks();
    FrameInit(s_device);
    const int32_t size[2] = {int32_t(kContextWidth), int32_t(kContextHeight)};
    Event(FrameOnWindowSize, EVENT_SIZE, size, sizeof(size));
    FrameShowCursor(false);
    const MathVec2 screen = FrameGetScreenSize();
    const float w = screen.x / kColumns, h = screen.y / kRows;
    std::vector<FrameId> images;
    for (unsigned i = 0; i < kImages; ++i) {
        s_quantity[i + 1] = (i * 37) % 300;
        const FrameId frame = FrameCreate(0, 0, i + 1, GmCtlItemImageProc, 0, nullptr);
        FrameSetRect(frame, {float(i % kColumns) * w, float(i / kColumns) * h}, {w, h});
        GmCtlItemImageSetStyle(frame, GM_CTL_ITEM_IMAGE_QUANTITY | GM_CTL_ITEM_IMAGE_NO_TIP);
        GmCtlItemImageSetItem(frame, 0, i + 1, GM_CTL_ITEM_CLIENT);
        GmCtlItemImageSetKey(frame, 49 + i % 9);
        images.push_back(frame);
    }
    Step();
    IGles3::GlContext* context = GlDdiGetContext(GrDevGetId(s_device));
    const uint32_t before = context ? context->draw.draws : 0;
    Step();
    s_drawsPerStep = context ? context->draw.draws - before : 0;
    uint32_t turn = 0;
    for (auto _ : state) {
        for (unsigned i = turn % 20; i < kImages; i += 20) {
            s_quantity[i + 1] = (s_quantity[i + 1] + 1) % 300;
            FrameInvalidate(images[i]);
        }
        ++turn;
        Step();
    }
    state.counters["frames_per_second"] =
        benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["draws"] = double(s_drawsPerStep);
    FrameShutdown();
    FrameSetTextureHooks(nullptr);
    GmCtlItemImageSetIcons(nullptr);
    GmItemWorldSet(nullptr);
    FrameArtCacheClear();
    GrDevClose(s_device);
    s_device = nullptr;
    CloseArchive();
}

GLuint Compile(GLenum type, const char* text) {
    GLuint shader = glCreateShader(type);
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    return shader;
}

// The same number of textured quads, each in its own viewport.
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
    std::vector<uint32_t> texels(64 * 64, 0xFFC0C0C0);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 64, 64, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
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
    const unsigned draws = s_drawsPerStep ? s_drawsPerStep : kImages * 6;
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
            // Each image's quads cover parts of its cell, as the slot, icon
            // and digit quads do.
            const unsigned at = (i * kImages / draws) % kImages;
            const float s = 0.3f + 0.7f * float(i % 7) / 7;
            const float m[16] = {s, 0, 0, 0, 0, s, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
            glViewport(GLint(at % kColumns) * w, GLint(at / kColumns) * h, w, h);
            const float c[4] = {1, 1, 1, float(128 + (i & 0x7F)) / 255};
            glUniform4fv(wvp, 4, m);
            glUniform4fv(colour, 1, c);
            glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_SHORT, nullptr);
        }
        if (context)
            eglSwapBuffers(context->egl.display, context->egl.surface);
        WaitForFrame();
    };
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

BENCHMARK(RenderImages)->Name("item_images_500/hm")->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(DrawDirect)->Name("item_images_500/direct")->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    BenchRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintSpeedRatio("item_images_500/hm/real_time", "item_images_500/direct/real_time");
    benchmark::Shutdown();
    return 0;
}
