// The world map view on Mesa's software rasteriser (an off-screen OpenGL ES
// device) at 1280 x 720 beside the same pictures drawn as plain quads, in
// frames per second of the whole window:
//   hm: one frame of the map view of continent 1 (the kit's painted tiles)
//       at zoom blend 0.5, where parchment, explored satellite and streamed
//       chunks all show, with the detail, the trail, the edge band and the
//       quest marker; half the continent explored;
//   gl: as many draws as the view made, each a textured, blended quad with
//       glViewport, glUniform* and glDrawElements (as GlDrawBench does): one
//       per parchment, satellite and chunk tile over that tile's place on the
//       screen with that tile's own picture decoded to RGBA, the remaining
//       draws over the whole window with the detail picture.
#include "BenchArchive.h"
#include "BenchGl.h"
#include "BenchRatio.h"

#include "Base/Rtl/FileId.h"
#include "Engine/Gr/Gles3/GlDdi.h"
#include "Engine/Gr/Gles3/GlDev.h"
#include "Engine/Gr/GrDev.h"
#include "Engine/Gr/GrModel.h"
#include "Engine/Gr/GrTextureFile.h"
#include "Engine/Gr/GrTextureMod.h"
#include "Engine/Gr/GrTransform.h"
#include "Engine/Gr/Img/GrImage.h"
#include "Engine/Gr/Img/ImgFmt.h"
#include "Game/Const/ConstMission.h"
#include "Game/Ui/Game/Map/GmMapView.h"
#include "Tools/Content/ContentWorldMap.h"

#include <EGL/egl.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr uint32_t kWidth = 1280, kHeight = 720;
constexpr uint32_t kWorld = 1;
// 16:9 round the middle of the continent, where several chunks show.
constexpr MathRect kViewRect = {200, 600, 1800, 1500};

// Written by RenderMapView after its second frame and read by DrawDirect. It stays 0 if the view
// did not run or was skipped, and the peer then draws just its visible tiles.
uint32_t s_drawsPerFrame;

// Half the continent explored, with a ragged edge.
struct Explored {
    // Size in cells, not map units. The words hold one bit per cell, row by row, with width / 32
    // words to a row.
    uint32_t width = 0, height = 0;
    std::vector<uint32_t> words;
};
Explored s_explored;

// A chunk is 512 map units and a cell 32, so each chunk gives 16 cells a side: 4 chunks across
// make 64 cells, or 2 words per row. Rows are packed in whole words, which relies on the width
// being a multiple of 32.
void Explore() {
    const ConstWorldData* r = ConstWorldGetData(kWorld);
    s_explored.width = r->chunkCX * 512 / 32;
    s_explored.height = r->chunkCY * 512 / 32;
    s_explored.words.assign(size_t(s_explored.width / 32) * s_explored.height, 0);
    // The edge moves by 0, 1 or 2 cells, changing every 8 rows. Cell x = 37 is bit 5 of its row's
    // word 1.
    for (uint32_t y = 0; y < s_explored.height; ++y)
        for (uint32_t x = 0; x < s_explored.width / 2 + (y / 8) % 3; ++x)
            s_explored.words[y * (s_explored.width / 32) + x / 32] |= 1u << (x % 32);
}

// Trail cells row by row, kTrailCols to a row. The hook below hands out this buffer's own pointer,
// so it must be filled before the view asks and not resized while the view lives.
std::vector<uint16_t> s_trail;
constexpr uint32_t kTrailCols = 40, kTrailRows = 30;

// The hooks are lambdas without captures, so what they report has to live in the statics above.
const GmMapViewWorld kHooks = {
    [](GmMapExplored* out) {
        *out = {s_explored.width, s_explored.height, s_explored.words.data(), uint32_t(s_explored.words.size())};
        return true;
    },
    [](uint32_t* cols, uint32_t* rows, const uint16_t** cells) {
        *cols = kTrailCols, *rows = kTrailRows, *cells = s_trail.data();
        return true;
    },
};

// The kit's continent: its tiles and the view's own art.
bool MakeFiles(ContentFileSet* files, std::string* error) {
    std::vector<ContentWorldMap> maps;
    if (!ContentWorldMapCollect(std::string(HM_SOURCE_DIR) + "/" + CONTENT_WORLD_MAP_SOURCE, &maps, error))
        return false;
    // Only the first map of the wanted continent is used. Its files are moved into the set under
    // their file ids, and finding no such map is an error, not an empty set.
    for (const ContentWorldMap& map : maps) {
        if (map.world != kWorld)
            continue;
        std::vector<ContentWorldMapFile> made;
        if (!ContentWorldMapMakeFiles(map, &made, error))
            return false;
        for (ContentWorldMapFile& file : made)
            (*files)[file.fileId] = std::move(file.bytes);
        return true;
    }
    *error = "the kit has no continent 1";
    return false;
}

// Builds the view from the kit's files, warms it up until its pictures are in, counts the draws of
// one frame and then times whole frames. The archive and file set are declared first, so they
// outlive the device closed at the end.
void RenderMapView(benchmark::State& state) {
    BenchArchive art;
    ContentFileSet files;
    std::string error;
    if (!MakeFiles(&files, &error) || !art.Open(files, false, &error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    HGrDevice device = BenchGlStartDevice(kWidth, kHeight);
    if (!device) {
        state.SkipWithError("no OpenGL ES 3 device");
        return;
    }
    GrDevUpdate(device);
    GrModelInstall();
    GrTextureSetFetcher([](uint32_t) { return GR_FETCH_OFF; });
    for (uint32_t stack : {GR_TRANSFORM_PROJECTION, GR_TRANSFORM_VIEW, GR_TRANSFORM_WORLD, GR_TRANSFORM_TEXTURE})
        GrTransformIdentity(stack);
    Explore();
    s_trail.assign(size_t(kTrailCols) * kTrailRows, 0);
    // A sloping line of 30 cells: columns 3 to 32, one row down for every two columns, rows 5 to
    // 19, so it stays inside the 40 x 30 grid. Each cell holds 32 twice, at bit 0 and at bit 6
    // (2080).
    for (uint32_t i = 0; i < 30; ++i)
        s_trail[(i / 2 + 5) * kTrailCols + i + 3] = uint16_t(32 | 32 << 6);
    GmMapViewSetWorld(&kHooks);

    // Created only after the hooks are set and the explored cells and trail are filled, since the
    // view gets both through the hooks.
    GmMapView* view = GmMapViewCreate(kWorld, 0, device);
    GmMapViewSetVisibleRect(view, kViewRect);
    GmMapViewSetViewRect(view, kViewRect);
    const uint32_t mission[4] = {700, 800, 1100, 1100};
    GmMapViewSetMissionRect(view, mission);
    GmMapViewSetPlayerPosition(view, {900, 950});
    GmMapViewSetQuestMarker(view, 3, {1000, 1000}, {1500, 1300});
    GmMapViewSetTrailVisible(view, true);
    GmMapViewSetTransparency(view, 1);
    GmMapViewSetAmount(view, 1);
    // Every picture loaded and every chunk in view faded in before timing.
    for (int i = 0; i < 400; ++i) {
        // The 400 steps of 0.05 pass 20 seconds of view time. Files are loaded after every 50th
        // step, eight times in all.
        GrTextureUpdate();
        GmMapViewUpdate(view, 0.05f);
        if (i % 50 == 49)
            GrTextureLoadFiles();
    }
    // The last load comes at the end of the final step, so one more update has to follow it.
    GrTextureUpdate();
    GmMapViewSetAmount(view, 0.5f);

    // A fixed step of 0.016 keeps the view's progress per frame independent of how fast the
    // machine draws. Waiting at the end puts the rasteriser's work inside the measured time.
    const auto frame = [&] {
        GrDevClear(device, DDI_CLEAR_COLOR | DDI_CLEAR_DEPTH, 0xFF1C2A3C);
        GmMapViewUpdate(view, 0.016f);
        GmMapViewDraw(view, device);
        GmMapViewDrawQuestMarker(view, device);
        GrDevFlush(device);
        GrDevEndFrame(device);
        BenchGlWaitForFrame();
    };
    frame();
    IGles3::GlContext* context = GlDdiGetContext(GrDevGetId(device));
    // The context's draw counter keeps running, so one frame's draws are the difference across it.
    // The frame before is left out, as it may carry first-use work.
    const uint32_t before = context ? context->draw.draws : 0;
    frame();
    s_drawsPerFrame = context ? context->draw.draws - before : 0;
    // Saves the frame just drawn when the variable is set, before the timing starts.
    if (const char* dump = getenv("HM_BENCH_DUMP"))
        BenchGlDumpPpm(dump, kWidth, kHeight);

    const double cpuStart = BenchProcessCpuSeconds();
    for (auto _ : state)
        frame();
    BenchCpuCounter(state, cpuStart);
    // A rate counter is divided by the elapsed time, which is wall time here because the benchmark
    // uses real time.
    state.counters["frames_per_second"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["draws"] = double(s_drawsPerFrame);

    // The view goes first, while its hooks, the model system and the device are all still there.
    GmMapViewDestroy(view);
    GmMapViewSetWorld(nullptr);
    GrTextureSetFetcher(nullptr);
    GrModelShutdown();
    GrDevClose(device);
}

// One of the peer's pictures: a tile decoded to RGBA and where it lies in
// map units.
struct PeerTile {
    std::vector<uint8_t> rgba;
    uint32_t side = 0;
    MathRect rect = {};
};

// Accepts only square pictures, as PeerTile keeps a single side, and converts just the top level.
// A8B8G8R8 lies in memory as R, G, B, A bytes on a little-endian machine, which is what GL_RGBA
// with GL_UNSIGNED_BYTE reads.
bool Decode(const std::vector<uint8_t>& file, PeerTile* tile) {
    ImgLevelTable bits = nullptr;
    uint32_t format = 0, levels = 0;
    Coord2u dims = {};
    if (!GrImageReadMemory(file.size(), file.data(), &bits, nullptr, &format, &dims, &levels) || dims.x != dims.y)
        return false;
    ImgLevelTable rgba = GrImageAlloc(GR_FORMAT_A8B8G8R8, dims, 1, nullptr);
    const bool ok = GrImageBlt(rgba, nullptr, GR_FORMAT_A8B8G8R8, bits, nullptr, format, dims, 1, 0) != 0;
    if (ok) {
        tile->side = dims.x;
        // The texels are copied out because both image tables are freed below.
        tile->rgba.assign(rgba[0], rgba[0] + size_t(dims.x) * dims.y * 4);
    }
    GrImageFree(rgba);
    GrImageFree(bits);
    return ok;
}

// The parchment, satellite and chunk tiles of the continent, in the order
// the view draws its layers.
bool PeerTiles(std::vector<PeerTile>* tiles, PeerTile* detail, std::string* error) {
    ContentFileSet files;
    if (!MakeFiles(&files, error))
        return false;
    const ConstWorldData* r = ConstWorldGetData(kWorld);
    const float w = float(r->chunkCX * 512), h = float(r->chunkCY * 512);
    // A tile without a path, file or readable picture is passed over, so the list can be shorter
    // than the grids. The count check also keeps operator[] from adding empty entries.
    const auto add = [&](const char16_t* path, uint32_t cols, uint32_t rows, uint32_t x, uint32_t y) {
        if (!path || !files.count(FileIdFromPath(path)))
            return;
        PeerTile tile;
        if (!Decode(files[FileIdFromPath(path)], &tile))
            return;
        // Each layer's grid spans the whole continent, whatever its tile count: with a width of
        // 2048, column 1 of 4 covers 512 to 1024.
        tile.rect = {w * float(x) / float(cols), h * float(y) / float(rows), w * float(x + 1) / float(cols),
                     h * float(y + 1) / float(rows)};
        tiles->push_back(std::move(tile));
    };
    for (uint32_t y = 0; y < r->parchmentCY; ++y)
        for (uint32_t x = 0; x < r->parchmentCX; ++x)
            add(ConstWorldMapGetParchmentFile(kWorld, {x, y}), r->parchmentCX, r->parchmentCY, x, y);
    for (uint32_t y = 0; y < r->satelliteCY; ++y)
        for (uint32_t x = 0; x < r->satelliteCX; ++x)
            add(ConstWorldMapGetSatelliteFile(kWorld, {x, y}), r->satelliteCX, r->satelliteCY, x, y);
    for (uint32_t y = 0; y < r->chunkCY; ++y)
        for (uint32_t x = 0; x < r->chunkCX; ++x)
            add(ConstWorldMapGetChunkFile(kWorld, {x, y}), r->chunkCX, r->chunkCY, x, y);
    // Unlike a single tile, the detail picture is required, because the peer's remaining draws use
    // it.
    if (!files.count(GM_MAP_FILE_DETAIL) || !Decode(files[GM_MAP_FILE_DETAIL], detail)) {
        *error = "the kit has no map detail picture";
        return false;
    }
    return true;
}

// A tile's place on the window (GL's origin at the bottom left).
BenchGlRect ScreenRect(const MathRect& rect) {
    // Both scales come to 0.8 (1280 / 1600 and 720 / 900), so tiles keep their shape.
    const float sx = float(kWidth) / (kViewRect.x1 - kViewRect.x0);
    const float sy = float(kHeight) / (kViewRect.y1 - kViewRect.y0);
    const float x0 = (rect.x0 - kViewRect.x0) * sx, x1 = (rect.x1 - kViewRect.x0) * sx;
    const float y0 = (rect.y0 - kViewRect.y0) * sy, y1 = (rect.y1 - kViewRect.y0) * sy;
    // Map y grows downwards, so the tile's lower edge y1 gives GL's y. A tile from (512, 1024) to
    // (1024, 1536) becomes x 249, y -28, 409 x 409; the part below the window is clipped.
    return {GLint(x0), GLint(float(kHeight) - y1), GLsizei(x1 - x0), GLsizei(y1 - y0)};
}

// A tile that only touches the view's edge, such as one ending at x = 200, does not count.
bool Visible(const MathRect& rect) {
    return rect.x1 > kViewRect.x0 && rect.x0 < kViewRect.x1 && rect.y1 > kViewRect.y0 &&
           rect.y0 < kViewRect.y1;
}

// Loads and uploads the tiles in view, then times frames of plain quads drawn in the list's order,
// so later layers blend over earlier ones.
void DrawDirect(benchmark::State& state) {
    std::vector<PeerTile> all;
    PeerTile detail;
    std::string error;
    if (!PeerTiles(&all, &detail, &error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    // These point into the full list, which must not change from here on.
    std::vector<const PeerTile*> shown;
    for (const PeerTile& tile : all)
        if (Visible(tile.rect))
            shown.push_back(&tile);
    // Every visible tile is drawn even if the view made fewer draws. With 60 counted and 25
    // visible, the other 35 are detail quads over the window.
    const unsigned draws = std::max<unsigned>(s_drawsPerFrame, unsigned(shown.size()));

    HGrDevice device = BenchGlStartDevice(kWidth, kHeight);
    if (!device) {
        state.SkipWithError("no OpenGL ES 3 device");
        return;
    }
    GrDevClear(device, DDI_CLEAR_COLOR, 0xFF1C2A3C);
    GrDevFlush(device);  // the device's context is current from here on
    // The vertex shader passes positions through untransformed, so glViewport alone places each
    // quad.
    const GLuint program = BenchGlProgram(
        "#version 300 es\n"
        "layout(location = 0) in vec3 position;\n"
        "layout(location = 1) in vec2 uv;\n"
        "out vec2 texCoord;\n"
        "void main() { gl_Position = vec4(position, 1.0); texCoord = uv; }\n",
        "#version 300 es\n"
        "precision mediump float;\n"
        "uniform sampler2D image;\n"
        "uniform vec4 modelColor;\n"
        "in vec2 texCoord;\n"
        "out vec4 color;\n"
        "void main() { color = texture(image, texCoord) * modelColor; }\n");
    const GLint colour = glGetUniformLocation(program, "modelColor");
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    const auto upload = [](const PeerTile& tile) {
        GLuint texture = 0;
        glGenTextures(1, &texture);
        glBindTexture(GL_TEXTURE_2D, texture);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, GLsizei(tile.side), GLsizei(tile.side), 0, GL_RGBA,
                     GL_UNSIGNED_BYTE, tile.rgba.data());
        // Only level 0 is uploaded. GL's default minifying filter expects mipmaps and would leave
        // the texture incomplete.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        return texture;
    };
    std::vector<GLuint> textures;
    for (const PeerTile* tile : shown)
        textures.push_back(upload(*tile));
    const GLuint detailTexture = upload(detail);
    BenchGlQuad quad;
    quad.Create(true);
    IGles3::GlContext* context = GlDdiGetContext(GrDevGetId(device));
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // The factor for tiles halves their alpha, so the layers beneath show through; the detail
    // keeps its own alpha.
    const float half[4] = {1, 1, 1, 0.5f}, whole[4] = {1, 1, 1, 1};
    const auto frame = [&] {
        glViewport(0, 0, GLsizei(kWidth), GLsizei(kHeight));
        glClearColor(0.11f, 0.16f, 0.24f, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glUseProgram(program);
        for (unsigned i = 0; i < draws; ++i) {
            // Textures were uploaded in the order of the visible tiles, so one index serves both.
            if (i < shown.size()) {
                const BenchGlRect r = ScreenRect(shown[i]->rect);
                glViewport(r.x, r.y, r.w, r.h);
                glBindTexture(GL_TEXTURE_2D, textures[i]);
                glUniform4fv(colour, 1, half);
            } else {
                glViewport(0, 0, GLsizei(kWidth), GLsizei(kHeight));
                glBindTexture(GL_TEXTURE_2D, detailTexture);
                glUniform4fv(colour, 1, whole);
            }
            // The null pointer is offset 0 in the bound index buffer, so the quad's buffers must
            // stay bound throughout.
            glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_SHORT, nullptr);
        }
        // This frame bypasses GrDevEndFrame, so it swaps the surface itself.
        if (context)
            eglSwapBuffers(context->egl.display, context->egl.surface);
        BenchGlWaitForFrame();
    };
    frame();
    frame();
    const double cpuStart = BenchProcessCpuSeconds();
    for (auto _ : state)
        frame();
    BenchCpuCounter(state, cpuStart);
    // GL objects are deleted before the device closes, while its context is still current.
    glDisable(GL_BLEND);
    quad.Destroy(device);
    glDeleteTextures(GLsizei(textures.size()), textures.data());
    glDeleteTextures(1, &detailTexture);
    glDeleteProgram(program);
    state.counters["frames_per_second"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["draws"] = double(draws);
    GrDevClose(device);
}

// The view runs first: the peer draws as many quads as it counted.
BENCHMARK(RenderMapView)->Name("map_view_1280x720/hm")->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(DrawDirect)->Name("map_view_1280x720/direct")->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    BenchRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // UseRealTime adds "/real_time" to the reported names, so the names here must carry it to
    // match.
    reporter.PrintSpeedRatio("map_view_1280x720/hm/real_time", "map_view_1280x720/direct/real_time");
    benchmark::Shutdown();
    return 0;
}
