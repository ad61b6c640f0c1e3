// The login screen on Mesa's software rasteriser (an off-screen OpenGL ES
// device) beside the same draws written directly with GL, in frames per
// second of a 1280 x 720 window:
//   hm: one UI frame (tick and render step) of the login screen as the
//       player sees it: the login frame with its dialog, fields, check
//       boxes, links and buttons laid out by the kit's forms, the message of
//       the day from the kit's server profile, every text decoded from the
//       kit's English string files and drawn in its font pages;
//   gl: as many draws as the UI frame made, each a textured, blended quad
//       with glViewport, glUniform* and glDrawElements, after a clear (as
//       the other UI benchmarks do).
#include "BenchRatio.h"

#include "Base/Rtl/Exe/File.h"
#include "Base/Rtl/FileId.h"
#include "Base/Rtl/Handle.h"
#include "Base/Rtl/Prop.h"
#include "Base/Services/Profile.h"
#include "Engine/Frame/FrameDraw.h"
#include "Engine/Frame/FrameForm.h"
#include "Engine/Frame/FrameInput.h"
#include "Engine/Frame/FrameSys.h"
#include "Engine/Frame/FrameText.h"
#include "Engine/Gr/Gles3/GlDdi.h"
#include "Engine/Gr/Gles3/GlDev.h"
#include "Engine/Gr/GrDev.h"
#include "Engine/Gr/Img/ImgFmt.h"
#include "Engine/Text/Text.h"
#include "Game/Ui/Account/ActFrLogin.h"
#include "Game/Ui/Account/ActShell.h"
#include "Game/Ui/UiLanguage.h"
#include "Tools/Content/ContentArchive.h"
#include "Tools/Content/ContentForm.h"
#include "Tools/Content/ContentServerText.h"

#include <EGL/egl.h>
#include <GLES3/gl3.h>
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr uint32_t kWidth = 1280;
constexpr uint32_t kHeight = 720;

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

// The whole content archive, built from the kit's sources for the run and
// made the default archive; removed again at the end.
class KitArchive {
public:
    bool Open(std::string* error) {
        char folder[] = "/tmp/hm-login-bench-XXXXXX";
        if (!mkdtemp(folder)) {
            *error = "no scratch folder";
            return false;
        }
        m_folder = folder;
        m_path = m_folder + "/Content.dat";
        if (!ContentBuildArchive(HM_SOURCE_DIR, m_path, nullptr, error))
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
    ~KitArchive() {
        if (m_folder.empty())
            return;
        FileSetDefaultArchive(nullptr);
        unlink(m_path.c_str());
        rmdir(m_folder.c_str());
    }

private:
    std::string m_folder, m_path;
};

bool ReadFileById(uint32_t fileId, std::vector<uint8_t>* content) {
    uint32_t error = 0;
    HFile file = FileOpenId(fileId, FILE_OPEN_READ, &error);
    if (!file)
        return false;
    uint32_t bytes = 0;
    const void* data = FileLockData(file, &bytes);
    if (data) {
        content->assign(static_cast<const uint8_t*>(data), static_cast<const uint8_t*>(data) + bytes);
        FileUnlockData(file, data);
    }
    HandleClose(HandleRecOf(file));
    return data && bytes;
}

// A shell without a network client: the login screen only waits for the
// player; its message of the day is the kit's server profile.
const ActShell kShell = {
    [](const char16_t*, const char16_t*, const char16_t*) {},
    [](uint32_t) {},
    [] {},
    [] { return false; },
    [] {},
    [](const char16_t*, const char16_t*) {},
    [] {},
    [] { return int32_t(-1); },
    [] { return int32_t(2); },
    [] { return int32_t(-1); },
    [](uint32_t) {},
    [] { return false; },
    [](uint32_t) {},
    [](const char*) {},
    [] { return int64_t(1767614400); },  // a Monday without a yearly event
    [](HProfile profile) {
        char16_t path[FILE_ID_MAX_PATH];
        FileIdToPath(CONTENT_SERVER_PROFILE_FILE_ID, path);
        return ProfileAddFile(profile, path) != 0;
    },
    ReadFileById,
    [](uint32_t) { return false; },
    [](char16_t out[], unsigned) { out[0] = 0; },
    [](const uint8_t*) {},
    [](uint32_t flag) { return flag == ACT_PREF_FLAG_EMAIL_ADDRESS ? 1u : 0u; },
    [](uint32_t, uint32_t) {},
    [](uint32_t) { return u""; },
    [](uint32_t, const char16_t*) {},
    [](uint32_t, uint32_t) {},
};

uint32_t CountDraws(IGles3::GlContext* context) {
    const uint32_t before = context ? context->draw.draws : 0;
    Step();
    return context ? context->draw.draws - before : 0;
}

void RenderLoginScreen(benchmark::State& state) {
    KitArchive kit;
    std::string error;
    if (!kit.Open(&error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    if (!StartDevice()) {
        state.SkipWithError("no OpenGL ES 3 device");
        return;
    }
    PropContext* previous = PropContextGet();
    PropContext* context = PropContextCreate(PROP_CREATE_INTERACTIVE | PROP_CREATE_NO_CONSTRUCTORS);
    PropContextSet(context);
    UiLanguageRegisterFiles();
    TextSetLanguage(TEXT_LANG_ENGLISH);
    FrameTextInstall();
    FrameInstallRendererHooks();
    FrameInputInstall();
    FrameInit(s_device);
    char16_t forms[FILE_ID_MAX_PATH];
    FileIdToPath(CONTENT_UI_FORM_FILE_ID, forms);
    FrameLoadFormFile(forms);
    const int32_t size[2] = {int32_t(kWidth), int32_t(kHeight)};
    Event(FrameOnWindowSize, EVENT_SIZE, size, sizeof(size));
    FrameShowCursor(false);
    ActShellSet(&kShell);
    FrameCreate(0, FRAME_STYLE_FILL_PARENT, 30, ActFrLoginProc, 0, u"ActFrLogin");
    // Texts decode and font pages fill in the first frames.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    do {
        TextPump(16);
        Step();
    } while (FrameTextPendingDecodes() && std::chrono::steady_clock::now() < deadline);
    for (int i = 0; i < 4; ++i)
        Step();
    IGles3::GlContext* gl = GlDdiGetContext(GrDevGetId(s_device));
    s_drawsPerStep = CountDraws(gl);
    // HM_LOGIN_BENCH_DUMP=<file.ppm> keeps the measured picture for a look.
    if (const char* dump = getenv("HM_LOGIN_BENCH_DUMP")) {
        std::vector<uint32_t> pixels(size_t(kWidth) * kHeight);
        GrDevCapture(s_device, GR_FORMAT_A8R8G8B8, kWidth, kHeight, pixels.data());
        if (FILE* out = fopen(dump, "wb")) {
            fprintf(out, "P6\n%u %u\n255\n", kWidth, kHeight);
            for (uint32_t argb : pixels) {
                const uint8_t rgb[3] = {uint8_t(argb >> 16), uint8_t(argb >> 8), uint8_t(argb)};
                fwrite(rgb, 1, 3, out);
            }
            fclose(out);
        }
    }
    for (auto _ : state)
        Step();
    state.counters["frames_per_second"] =
        benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["draws"] = double(s_drawsPerStep);
    FrameShutdown();
    FrameSetTextureHooks(nullptr);
    ActShellSet(nullptr);
    GrDevClose(s_device);
    s_device = nullptr;
    PropContextSet(previous);
    PropContextDestroy(context);
}

GLuint Compile(GLenum type, const char* text) {
    GLuint shader = glCreateShader(type);
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    return shader;
}

// The same number of draws, each a textured, blended quad; the rectangles
// are rows of text-sized strips over the window.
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
    std::vector<uint32_t> texels(256 * 256, 0xC0FFFFFF);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 256, 256, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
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
    const unsigned draws = s_drawsPerStep ? s_drawsPerStep : 60;
    IGles3::GlContext* context = GlDdiGetContext(GrDevGetId(s_device));
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    const auto frame = [&] {
        glViewport(0, 0, GLsizei(kWidth), GLsizei(kHeight));
        glClearColor(0.1f, 0.16f, 0.24f, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glUseProgram(program);
        glBindTexture(GL_TEXTURE_2D, texture);
        for (unsigned i = 0; i < draws; ++i) {
            glViewport(GLint(20 + (i % 4) * 310), GLint(20 + (i / 4 % 30) * 22), 290, 18);
            const float c[4] = {float(i & 0xFF) / 255, 0.5f, 0.5f, 1};
            glUniform4fv(wvp, 4, identity);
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

BENCHMARK(RenderLoginScreen)->Name("login_screen_1280x720/hm")->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(DrawDirect)->Name("login_screen_1280x720/direct")->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    BenchRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintSpeedRatio("login_screen_1280x720/hm/real_time", "login_screen_1280x720/direct/real_time");
    benchmark::Shutdown();
    return 0;
}
