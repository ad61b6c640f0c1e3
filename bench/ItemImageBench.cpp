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
#include "BenchArchive.h"
#include "BenchGl.h"
#include "BenchRatio.h"

#include "Engine/Frame/FrameDraw.h"
#include "Engine/Frame/FrameRect.h"
#include "Engine/Frame/FrameSys.h"
#include "Game/Ui/Game/Controls/GmCtlItemImage.h"
#include "Game/Ui/Game/GmItemHelpers.h"
#include "Tools/Content/ContentArt.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

constexpr uint32_t kContextWidth = 1280;
constexpr uint32_t kContextHeight = 720;
constexpr unsigned kColumns = 25;
constexpr unsigned kRows = 20;
constexpr unsigned kImages = kColumns * kRows;

uint32_t s_drawsPerStep;
uint32_t s_quantity[kImages + 1];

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
bool OpenArchive(BenchArchive* archive, std::string* error) {
    std::vector<ContentArt> arts;
    if (!ContentParseArtSource(kArt, &arts, error))
        return false;
    ContentFileSet files;
    for (const ContentArt& art : arts)
        files[art.fileId] = ContentWriteArt(art);
    return archive->Open(files, false, error);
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
    BenchArchive archive;
    std::string error;
    if (!OpenArchive(&archive, &error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    HGrDevice device = BenchGlStartDevice(kContextWidth, kContextHeight);
    if (!device) {
        state.SkipWithError("no OpenGL ES 3 device");
        return;
    }
    InstallItems();
    BenchUiStart(device, kContextWidth, kContextHeight);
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
    BenchUiStep(device);
    s_drawsPerStep = BenchUiCountDraws(device);
    uint32_t turn = 0;
    for (auto _ : state) {
        for (unsigned i = turn % 20; i < kImages; i += 20) {
            s_quantity[i + 1] = (s_quantity[i + 1] + 1) % 300;
            FrameInvalidate(images[i]);
        }
        ++turn;
        BenchUiStep(device);
    }
    state.counters["frames_per_second"] =
        benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["draws"] = double(s_drawsPerStep);
    GmCtlItemImageSetIcons(nullptr);
    GmItemWorldSet(nullptr);
    FrameArtCacheClear();
    BenchUiStop(device);
}

// The same number of textured quads, each in its own viewport; each image's
// quads cover parts of its cell, as the slot, icon and digit quads do.
void DrawDirect(benchmark::State& state) {
    const unsigned draws = s_drawsPerStep ? s_drawsPerStep : kImages * 6;
    const GLsizei w = GLsizei(kContextWidth / kColumns), h = GLsizei(kContextHeight / kRows);
    BenchGlQuadPeer(state, kContextWidth, kContextHeight, draws, 64, 0xFFC0C0C0, [&](unsigned i, BenchGlQuadDraw* draw) {
        const unsigned at = (i * kImages / draws) % kImages;
        draw->rect = {GLint(at % kColumns) * w, GLint(at / kColumns) * h, w, h};
        draw->scale = 0.3f + 0.7f * float(i % 7) / 7;
        const float c[4] = {1, 1, 1, float(128 + (i & 0x7F)) / 255};
        std::copy(c, c + 4, draw->colour);
    });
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
