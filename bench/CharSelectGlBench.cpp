// The character selector on Mesa's software rasteriser (an off-screen
// OpenGL ES device) beside the same work written directly with GL, in
// frames per second of a 1280 x 720 window:
//   hm: one UI frame (tick and render step) of the selector with 8 cards,
//       each card's picture rendered into one of its 8 render targets of
//       128 x 128 before the frame and drawn on its card;
//   gl: 8 framebuffer objects of 128 x 128, each cleared (depth) and drawn
//       into with a textured quad, then the window cleared and the 8
//       textures drawn as quads.
#include "BenchRatio.h"

#include "Base/Rtl/Exe/File.h"
#include "Base/Rtl/Handle.h"
#include "Base/Rtl/Str.h"
#include "Engine/Frame/FrameDraw.h"
#include "Engine/Frame/FrameInput.h"
#include "Engine/Frame/FrameRect.h"
#include "Engine/Frame/FrameSys.h"
#include "Engine/Frame/FrameText.h"
#include "Engine/Gr/Gles3/GlDdi.h"
#include "Engine/Gr/Gles3/GlDev.h"
#include "Engine/Gr/GrDev.h"
#include "Game/Ui/Char/UiChSelector.h"
#include "Tools/Content/ContentArchive.h"
#include "Tools/Content/ContentArt.h"

#include <GLES3/gl3.h>
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr uint32_t kWidth = 1280;
constexpr uint32_t kHeight = 720;
constexpr uint32_t kCards = 8;
constexpr GLsizei kTarget = 128;

HGrDevice s_device;
EventFrameResult s_result;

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
    GrDevSetModeMetric(s_device, GR_MODE_WINDOWED, GR_METRIC_WIDTH, kWidth);
    GrDevSetModeMetric(s_device, GR_MODE_WINDOWED, GR_METRIC_HEIGHT, kHeight);
    return true;
}

void Step() {
    const uint32_t ms = 16;
    GrDevClear(s_device, DDI_CLEAR_COLOR | DDI_CLEAR_DEPTH, 0xFF1C2A3C);
    Event(FrameOnTick, EVENT_TICK, &ms, sizeof(ms));
    Event(FrameOnPostTick, EVENT_RENDER, &ms, sizeof(ms), &s_result);
    WaitForFrame();
}

// The content kit's art (the cards' region pictures) in an archive of the
// run's own set as the default archive; removed again at the end.
class ArtArchive {
public:
    bool Open(std::string* error) {
        char folder[] = "/tmp/hm-charsel-bench-XXXXXX";
        if (!mkdtemp(folder)) {
            *error = "no scratch folder";
            return false;
        }
        m_folder = folder;
        m_path = m_folder + "/Art.dat";
        ContentFileSet files;
        for (const char* source : CONTENT_ART_SOURCES) {
            std::ifstream in(std::string(HM_SOURCE_DIR) + "/" + source, std::ios::binary);
            std::stringstream text;
            text << in.rdbuf();
            std::vector<ContentArt> arts;
            if (!ContentParseArtSource(text.str(), &arts, error))
                return false;
            for (const ContentArt& art : arts)
                files[art.fileId] = ContentWriteArt(art);
        }
        if (!ContentWriteArchive(files, m_path, error))
            return false;
        const std::u16string wide(m_path.begin(), m_path.end());
        HArchive archive =
            FileOpenArchive(wide.c_str(), FILE_OPEN_READ | FILE_OPEN_READONLY, nullptr, nullptr, nullptr);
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

void RenderSelector(benchmark::State& state) {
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
    const int32_t size[2] = {int32_t(kWidth), int32_t(kHeight)};
    Event(FrameOnWindowSize, EVENT_SIZE, size, sizeof(size));
    FrameShowCursor(false);
    const FrameId selector = FrameCreate(0, FRAME_STYLE_FILL_PARENT, 21, UiChSelectorProc, 0, u"Selector");
    for (uint32_t i = 0; i < kCards; ++i) {
        NetCharacterSummary summary{};
        std::u16string name = u"Card ";
        name += char16_t(u'A' + i);
        StrCopy(summary.name, name.c_str(), 20);
        UiChSelectorAdd add = {&summary, nullptr};
        FrameSend(selector, CHSELECTOR_MSG_ADD, &add, nullptr);
    }
    if (!UiChSelectorRendersTargets(selector)) {
        state.SkipWithError("the device made no render targets");
        FrameShutdown();
        GrDevClose(s_device);
        return;
    }
    Step();
    Step();
    const uint64_t before = UiChSelectorRenderedCards();
    for (auto _ : state)
        Step();
    state.counters["frames_per_second"] =
        benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["cards_per_frame"] =
        double(UiChSelectorRenderedCards() - before) / double(std::max<int64_t>(state.iterations(), 1));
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
        "out vec2 texCoord;\n"
        "void main() { gl_Position = vec4(position, 1.0); texCoord = uv; }\n";
    const char* fs =
        "#version 300 es\n"
        "precision mediump float;\n"
        "uniform sampler2D image;\n"
        "in vec2 texCoord;\n"
        "out vec4 color;\n"
        "void main() { color = texture(image, texCoord); }\n";
    const GLuint program = glCreateProgram();
    glAttachShader(program, Compile(GL_VERTEX_SHADER, vs));
    glAttachShader(program, Compile(GL_FRAGMENT_SHADER, fs));
    glLinkProgram(program);
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    // The card picture and the 8 targets with their depth buffers.
    GLuint picture;
    glGenTextures(1, &picture);
    glBindTexture(GL_TEXTURE_2D, picture);
    std::vector<uint32_t> texels(64 * 64, 0xFF806040);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 64, 64, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    GLuint targets[kCards], depths[kCards], fbos[kCards];
    glGenTextures(kCards, targets);
    glGenRenderbuffers(kCards, depths);
    glGenFramebuffers(kCards, fbos);
    for (uint32_t i = 0; i < kCards; ++i) {
        glBindTexture(GL_TEXTURE_2D, targets[i]);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kTarget, kTarget, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glBindRenderbuffer(GL_RENDERBUFFER, depths[i]);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT16, kTarget, kTarget);
        glBindFramebuffer(GL_FRAMEBUFFER, fbos[i]);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, targets[i], 0);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depths[i]);
    }
    GLuint array, buffers[2];
    glGenVertexArrays(1, &array);
    glBindVertexArray(array);
    glGenBuffers(2, buffers);
    const float v[4][5] = {{-1, 1, 0, 0, 1}, {1, 1, 0, 1, 1}, {1, -1, 0, 1, 0}, {-1, -1, 0, 0, 0}};
    const uint16_t indices[6] = {0, 1, 2, 0, 2, 3};
    glBindBuffer(GL_ARRAY_BUFFER, buffers[0]);
    glBufferData(GL_ARRAY_BUFFER, sizeof v, v, GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers[1]);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, sizeof indices, indices, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 20, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 20, reinterpret_cast<const void*>(12));
    IGles3::GlContext* context = GlDdiGetContext(GrDevGetId(s_device));
    glUseProgram(program);
    const auto frame = [&] {
        glBindTexture(GL_TEXTURE_2D, picture);
        for (uint32_t i = 0; i < kCards; ++i) {
            glBindFramebuffer(GL_FRAMEBUFFER, fbos[i]);
            glViewport(0, 0, kTarget, kTarget);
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
            glViewport(GLint(40 + i * 150), 300, kTarget, kTarget);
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
    glBindVertexArray(0);
    if (context)
        context->buffers.activeArray = 0;
    glBindFramebuffer(GL_FRAMEBUFFER, GLuint(previous));
    glDeleteFramebuffers(kCards, fbos);
    glDeleteRenderbuffers(kCards, depths);
    glDeleteTextures(kCards, targets);
    glDeleteTextures(1, &picture);
    glDeleteVertexArrays(1, &array);
    glDeleteBuffers(2, buffers);
    glDeleteProgram(program);
    state.counters["frames_per_second"] =
        benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    GrDevClose(s_device);
    s_device = nullptr;
}

BENCHMARK(RenderSelector)->Name("cards_8_targets/hm")->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(DrawDirect)->Name("cards_8_targets/direct")->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    BenchRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintSpeedRatio("cards_8_targets/hm/real_time", "cards_8_targets/direct/real_time");
    benchmark::Shutdown();
    return 0;
}
