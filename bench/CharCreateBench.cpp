// The creation screen's appearance step on Mesa's software rasteriser (an
// off-screen OpenGL ES device) beside plain GL, in frames per second:
//   hm: one UI frame (tick and render step) of the appearance step with the
//       face grid open and its sixteen cells live: each cell a character
//       doll drawing the kit's stand-in figure at the cell's size, with the
//       step bar, buttons and the other grids around it;
//   gl: sixteen framebuffer objects of a cell's size (68 x 68), each
//       cleared and drawn with a figure of as many triangles as the
//       stand-in's, lit per vertex, then copied into the window at the
//       cells' places, and the frame read back as ours is.
#include "BenchArchive.h"
#include "BenchGl.h"
#include "BenchRatio.h"

#include "Base/Rtl/FileId.h"
#include "Engine/Frame/FrameDraw.h"
#include "Engine/Frame/FrameForm.h"
#include "Engine/Frame/FrameInput.h"
#include "Engine/Frame/FrameSys.h"
#include "Engine/Gr/Gles3/GlDdi.h"
#include "Engine/Gr/Gles3/GlDev.h"
#include "Engine/Model/MdlMaterialSet.h"
#include "Game/Ui/Game/CharCreate/CrAppearancePanels.h"
#include "Game/Ui/Game/CharCreate/CrDoll.h"
#include "Game/Ui/Game/CharCreate/CrFakeHostTestUtil.h"
#include "Game/Ui/Game/CharCreate/CrFakeScreenHostTestUtil.h"
#include "Game/Ui/Game/CharCreate/CrScreenFrame.h"
#include "Game/Ui/Game/GmDollComposite.h"
#include "Game/Ui/UiGame.h"
#include "Tools/Content/ContentForm.h"
#include "Tools/Content/ContentModel.h"

#include <EGL/egl.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr uint32_t kWidth = 1024;
constexpr uint32_t kHeight = 768;
constexpr uint32_t kFigureModel = 0x100470;
constexpr unsigned kCells = 16;
constexpr GLsizei kCellSide = 68;

unsigned s_liveCells;

// The kit's art and the doll's stand-in figure; writable, since the model
// loader stores the figure's expanded streams beside it.
bool OpenKit(BenchArchive* kit, std::string* error) {
    ContentFileSet files;
    if (!BenchKitArt(&files, false, error))
        return false;
    ContentModel figure;
    std::vector<uint8_t> bytes;
    if (!ContentModelParse(BenchReadSource("Content/Models/doll_figure.model"), &figure, error) ||
        !ContentModelWrite(figure, &bytes, error))
        return false;
    files[figure.fileId] = bytes;
    return kit->Open(files, true, error);
}

// A context whose faces fill a grid: sixteen choices.
class SixteenFaces : public CrFakeHost {
public:
    void Broadcast(uint32_t msg, uint32_t param) override { FrameBroadcast(msg, &param, nullptr); }
    unsigned CompositeChoiceCount(unsigned kind, unsigned campaign, unsigned profession) override {
        return kind == 10 || kind == 11 ? kCells : CrFakeHost::CompositeChoiceCount(kind, campaign, profession);
    }
};

class NoItems : public CrDollHost {
public:
    uint32_t EquippedItem(uint32_t) override { return 0; }
    bool ItemKnown(uint32_t) override { return true; }
    CrDollFileState ItemFiles(uint32_t) override { return CR_DOLL_FILE_READY; }
    void Tick(float) override {}
    void SetTextureBudget(uint32_t) override {}
};

void AppearanceStep(benchmark::State& state) {
    BenchArchive kit;
    std::string error;
    if (!OpenKit(&kit, &error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    HGrDevice device = BenchGlStartDevice(kWidth, kHeight);
    if (!device) {
        state.SkipWithError("no OpenGL ES 3 device");
        return;
    }
    BenchUiStart(device, kWidth, kHeight);
    std::vector<ContentForm> forms;
    std::vector<uint8_t> formBytes;
    if (!ContentMakeFormFile(BenchReadSource(kContentFormFiles[0].source), &forms, &formBytes, &error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    std::u16string formText(formBytes.size() / 2, u'\0');
    for (size_t i = 0; i < formText.size(); ++i)
        formText[i] = char16_t(formBytes[2 * i] | formBytes[2 * i + 1] << 8);
    FrameLoadFormText(formText.data(), unsigned(formText.size()));
    // Materials count as ready at once, so every cell draws from its first
    // frame rather than after its textures arrive.
    ModelAddMtlReadyRef(true);
    char16_t figurePath[32];
    FileIdToPath(kFigureModel, figurePath);
    GmDollStandInSetModelFile(figurePath);
    SixteenFaces host;
    CrFakeScreenHost screenHost;
    NoItems items;
    CrScreenFrameSetHosts(&host, &screenHost);
    CrDollSetHost(&items);

    const FrameId game = FrameCreate(0, FRAME_STYLE_FILL_PARENT, 2, nullptr, 0, u"Game");
    FrameCreate(game, 0, UI_GAME_CHILD_PREGAME, nullptr, 0, nullptr);
    const FrameId screen = FrameCreate(game, FRAME_STYLE_FILL_PARENT, UI_GAME_CHILD_CHAR_CREATE, CrScreenFrameProc, 0,
                                       u"CharCreate");
    CrScreen* logic = CrScreenFrameGetScreen(screen);
    CrContextOnProfession(&logic->context, 1);
    CrContextSetState(&logic->context, 3);
    // The pointer over the face grid opens it and closes the others.
    const FrameId faces = FrameGetChild(FrameGetChild(screen, CR_PANEL_APPEARANCE), CR_GRID_FACE);
    FrameId hover[2] = {faces, 0};
    FrameBroadcastSys(FRAME_MSG_HOVER_CHANGED, hover, nullptr);
    // Two seconds: the cells faded in, every preview built.
    for (int i = 0; i < 120; ++i)
        BenchUiStep(device);
    s_liveCells = 0;
    for (unsigned i = 0; i < kCells; ++i) {
        const FrameId cell = FrameGetChild(faces, CR_GRID_CHILD_FIRST_CELL + i);
        s_liveCells += cell && FrameIsShown(cell) ? 1 : 0;
    }
    if (const char* dump = getenv("HM_CHAR_CREATE_BENCH_DUMP"))
        BenchGlDumpPpm(dump, kWidth, kHeight);
    for (auto _ : state)
        BenchUiStep(device);
    state.counters["frames_per_second"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["live_cells"] = double(s_liveCells);
    FrameDestroy(game);
    CrScreenFrameSetHosts(nullptr, nullptr);
    CrDollSetHost(nullptr);
    GmDollStandInSetModelFile(nullptr);
    ModelAddMtlReadyRef(false);
    FrameFormClearAll();
    BenchUiStop(device);
}

// Six boxes, as the stand-in figure: 72 triangles with normals.
std::vector<float> FigureTriangles() {
    const float boxes[6][6] = {{-6, -3, 0, -1, 3, -34},  {1, -3, 0, 6, 3, -34},     {-7, -4, -34, 7, 4, -56},
                               {-11, -2, -34, -7, 2, -54}, {7, -2, -34, 11, 2, -54}, {-4, -4, -56, 4, 4, -71}};
    std::vector<float> out;
    for (const auto& b : boxes) {
        const float x[2] = {b[0], b[3]}, y[2] = {b[1], b[4]}, z[2] = {b[2], b[5]};
        for (int axis = 0; axis < 3; ++axis)
            for (int side = 0; side < 2; ++side) {
                float corner[4][3];
                for (int k = 0; k < 4; ++k) {
                    const int u = k == 1 || k == 2, v = k >= 2;
                    float p[3];
                    p[axis] = axis == 0 ? x[side] : axis == 1 ? y[side] : z[side];
                    const int a = (axis + 1) % 3, c = (axis + 2) % 3;
                    p[a] = a == 0 ? x[u] : a == 1 ? y[u] : z[u];
                    p[c] = c == 0 ? x[v] : c == 1 ? y[v] : z[v];
                    for (int j = 0; j < 3; ++j)
                        corner[k][j] = p[j];
                }
                const int order[6] = {0, 1, 2, 0, 2, 3};
                for (int k : order) {
                    out.insert(out.end(), corner[k], corner[k] + 3);
                    float n[3] = {0, 0, 0};
                    n[axis] = side ? 1.0f : -1.0f;
                    out.insert(out.end(), n, n + 3);
                }
            }
    }
    return out;
}

void SixteenFramebuffers(benchmark::State& state) {
    HGrDevice device = BenchGlStartDevice(kWidth, kHeight);
    if (!device) {
        state.SkipWithError("no OpenGL ES 3 device");
        return;
    }
    GrDevClear(device, DDI_CLEAR_COLOR, 0xFF1C2A3C);
    GrDevFlush(device);  // the device's context is current from here on
    const char* vs =
        "#version 300 es\n"
        "layout(location = 0) in vec3 position;\n"
        "layout(location = 1) in vec3 normal;\n"
        "uniform mat4 worldViewProj;\n"
        "out vec3 shade;\n"
        "void main() {\n"
        "  gl_Position = worldViewProj * vec4(position, 1.0);\n"
        "  float light = max(dot(normal, normalize(vec3(0.3, -0.8, -0.5))), 0.0);\n"
        "  float fill = max(dot(normal, normalize(vec3(-0.5, 0.6, 0.2))), 0.0);\n"
        "  shade = vec3(0.85, 0.75, 0.63) * (0.25 + 0.6 * light + 0.3 * fill);\n"
        "}\n";
    const char* fs =
        "#version 300 es\n"
        "precision mediump float;\n"
        "in vec3 shade;\n"
        "out vec4 color;\n"
        "void main() { color = vec4(shade, 1.0); }\n";
    const GLuint program = BenchGlProgram(vs, fs);
    const GLint wvp = glGetUniformLocation(program, "worldViewProj");
    const std::vector<float> figure = FigureTriangles();
    GLuint array, buffer;
    glGenVertexArrays(1, &array);
    glBindVertexArray(array);
    glGenBuffers(1, &buffer);
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(figure.size() * sizeof(float)), figure.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 24, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 24, reinterpret_cast<const void*>(12));
    GLuint targets[kCells], depths[kCells], framebuffers[kCells];
    glGenTextures(kCells, targets);
    glGenRenderbuffers(kCells, depths);
    glGenFramebuffers(kCells, framebuffers);
    for (unsigned i = 0; i < kCells; ++i) {
        glBindTexture(GL_TEXTURE_2D, targets[i]);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kCellSide, kCellSide, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glBindRenderbuffer(GL_RENDERBUFFER, depths[i]);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT16, kCellSide, kCellSide);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffers[i]);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, targets[i], 0);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depths[i]);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    IGles3::GlContext* context = GlDdiGetContext(GrDevGetId(device));
    // A camera on the face: an orthographic view of the head and shoulders,
    // turned a little each frame as a doll's idle sway would.
    unsigned frameNumber = 0;
    const auto frame = [&] {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, GLsizei(kWidth), GLsizei(kHeight));
        glClearColor(0.11f, 0.16f, 0.24f, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glUseProgram(program);
        glBindVertexArray(array);
        glEnable(GL_DEPTH_TEST);
        const float angle = float(frameNumber++ % 64) * 0.01f;
        const float c = std::cos(angle), s = std::sin(angle);
        // Column-major: x and y turned about the upright axis, up is -z.
        const float m[16] = {0.1f * c, 0, 0.01f * s, 0, -0.1f * s, 0, 0.01f * c, 0,
                             0,        -0.1f, 0,     0, 0,         -6.3f, 0,     1};
        for (unsigned i = 0; i < kCells; ++i) {
            glBindFramebuffer(GL_FRAMEBUFFER, framebuffers[i]);
            glViewport(0, 0, kCellSide, kCellSide);
            glClearColor(0, 0, 0, 0);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            glUniformMatrix4fv(wvp, 1, GL_FALSE, m);
            glDrawArrays(GL_TRIANGLES, 0, GLsizei(figure.size() / 6));
        }
        glDisable(GL_DEPTH_TEST);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        for (unsigned i = 0; i < kCells; ++i) {
            glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffers[i]);
            const GLint x = GLint(700 + (i % 4) * 73), y = GLint(400 - (i / 4) * 73);
            glBlitFramebuffer(0, 0, kCellSide, kCellSide, x, y, x + kCellSide, y + kCellSide, GL_COLOR_BUFFER_BIT,
                              GL_NEAREST);
        }
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        if (context)
            eglSwapBuffers(context->egl.display, context->egl.surface);
        BenchGlWaitForFrame();
    };
    // Warmed up as ours is (the driver compiles the program on first use).
    frame();
    frame();
    for (auto _ : state)
        frame();
    glBindVertexArray(0);
    if (context)
        context->buffers.activeArray = 0;
    glDeleteFramebuffers(kCells, framebuffers);
    glDeleteRenderbuffers(kCells, depths);
    glDeleteTextures(kCells, targets);
    glDeleteVertexArrays(1, &array);
    glDeleteBuffers(1, &buffer);
    glDeleteProgram(program);
    state.counters["frames_per_second"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    GrDevClose(device);
}

BENCHMARK(AppearanceStep)->Name("appearance_16_cells/hm")->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(SixteenFramebuffers)->Name("appearance_16_cells/gl")->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

// Both sides share the rasteriser's threads with whatever else the machine
// runs, so one run of each, minutes apart in a loaded moment, gives ratios
// from 0.2 to 1.4. Unless the command line says otherwise, each side runs
// seven times in a random interleaving and the medians are compared.
int main(int argc, char** argv) {
    std::vector<char*> args(argv, argv + argc);
    bool repetitionsGiven = false;
    for (int i = 1; i < argc; ++i)
        repetitionsGiven = repetitionsGiven || std::string(argv[i]).rfind("--benchmark_repetitions", 0) == 0;
    static char kRepetitions[] = "--benchmark_repetitions=7";
    static char kInterleave[] = "--benchmark_enable_random_interleaving=true";
    static char kAggregates[] = "--benchmark_report_aggregates_only=true";
    static char kMinTime[] = "--benchmark_min_time=0.5";
    if (!repetitionsGiven)
        args.insert(args.begin() + 1, {kRepetitions, kInterleave, kAggregates, kMinTime});
    int count = int(args.size());
    benchmark::Initialize(&count, args.data());
    BenchRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const char* suffix = repetitionsGiven ? "" : "_median";
    reporter.PrintSpeedRatio(std::string("appearance_16_cells/hm/real_time") + suffix,
                             std::string("appearance_16_cells/gl/real_time") + suffix);
    benchmark::Shutdown();
    return 0;
}
