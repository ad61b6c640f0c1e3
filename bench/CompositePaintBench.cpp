// A player composite of the content kit repainted whole (every component
// dirty, the cape drawn again) at full and half resolution, beside pixman
// making the same copies and alpha blends on 32-bit images, rectangle by
// rectangle, and libsquish encoding the three results into the composite
// textures' block formats. Ours also recolours each piece, which the peer
// leaves out. Prints the time ratio at each resolution.
#include "bench/BenchArchive.h"
#include "bench/BenchRatio.h"

#include "Base/Rtl/Exe/File.h"
#include "Base/Rtl/Handle.h"
#include "Base/Rtl/Log.h"
#include "Engine/Gr/GrTexture.h"
#include "Engine/Gr/GrTextureMod.h"
#include "Engine/Gr/Img/GrImage.h"
#include "Engine/Gr/Img/ImgFmt.h"
#include "Game/Composite/CpsApi.h"
#include "Game/Composite/CpsBase.h"
#include "Game/Composite/CpsModelOps.h"
#include "Game/Composite/CpsPlayer.h"
#include "Game/Composite/CpsTex.h"
#include "Game/Composite/Data/CpsData.h"
#include "Game/Const/CharData.h"
#include "Game/Const/ConstAccount.h"
#include "Game/Const/ConstItem.h"
#include "Tools/Content/ContentComposite.h"

#include <benchmark/benchmark.h>
#include <pixman.h>
#include <squish.h>

#include <chrono>
#include <cstdio>
#include <thread>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

// A model layer without models: the composite paints its textures and
// hands them over; the figure itself is not what is measured.
HModel FakeModel() {
    return reinterpret_cast<HModel>(uintptr_t(0x1000));
}
const CompositeModelOps kNoModels = {
    [](uint32_t, const MathVec3&, uint32_t, const HGrTexture*) { return FakeModel(); },
    [](uint32_t, const MathVec3&, uint32_t, const HGrTexture*) { return FakeModel(); },
    [](HModel, uint32_t, const uint32_t[], uint32_t[]) {},
    [](HModel model) { return model; },
    [](HModel) {},
    [](HModel, float) {},
    [](HModel) { return 1.0f; },
    [](HModel) { return 1.0f; },
    [](HModel, uint32_t, float* radius, float* top, float* bottom) { *radius = 1, *top = 72, *bottom = 0; },
    [](HModel, uint32_t, HModel) { return true; },
    [](HModel, uint32_t, HModel) {},
    [](HModel) { return 1; },
    [](HModel) { return uint32_t(0); },
    [](HModel, uint32_t) {},
    [](uint32_t) { return true; },
    [] { return true; },
    [](uint32_t, uint32_t, HGrTexture* picture, HGrTexture* mask) { *picture = *mask = nullptr; },
    []() -> HGrTexture { return nullptr; },
    [](HModel, uint32_t, HGrTexture) {},
    [](HModel, uint32_t) -> HGrTexture { return nullptr; },
    [](uint32_t) -> HGrTexture { return nullptr; },
};

struct Painted {
    unsigned blitId, component;
    CompositeRect rect;
};
std::vector<Painted> s_painted;

// Runs texture frames until no change is queued: false when changes are
// left after ten seconds (a file that never comes).
bool Settle() {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (GrTextureModPendingCount() && std::chrono::steady_clock::now() < deadline) {
        GrTextureBeginFrame();
        GrTextureUpdate();
        if (GrTextureModPendingCount())
            std::this_thread::yield();
    }
    if (GrTextureModPendingCount())
        fprintf(stderr, "CompositePaintBench: %u textures still wait\n", GrTextureModPendingCount());
    return GrTextureModPendingCount() == 0;
}

// A one-colour picture file written into the archive.
bool StorePicture(uint32_t fileId, Coord2u dims, uint32_t colour) {
    ImgLevelTable bits = GrImageAlloc(GR_FORMAT_A8R8G8B8, dims, 1, nullptr);
    auto* texels = reinterpret_cast<uint32_t*>(bits[0]);
    for (uint32_t i = 0; i < dims.x * dims.y; ++i)
        texels[i] = colour ^ (i & 0x3F);
    TArray<uint8_t> bytes;
    GrImageWriteMemory(&bytes, "tga", bits, nullptr, GR_FORMAT_A8R8G8B8, dims, 1);
    GrImageFree(bits);
    HFile file = FileOpenId(fileId, FILE_OPEN_WRITE | FILE_OPEN_RESIZE, nullptr);
    if (!file)
        return false;
    const bool written = FileWrite(file, bytes.begin(), bytes.Count());
    HandleClose(HandleRecOf(file));
    return written;
}

// The kit's archive and composite data, once per run. The kit has no cape
// backgrounds yet: the team cape's is written beside it, with its half-size
// companion.
struct Kit {
    BenchArchive archive;
    bool ready = false;
    Kit() {
        std::string error;
        ContentCompositeSet set;
        if (!archive.OpenKit(&error) ||
            !ContentCompositeBuild(BenchReadSource(CONTENT_COMPOSITE_SOURCE), &set, &error) ||
            !CompositeDataParse(set.data.data(), set.data.size(), &error)) {
            fprintf(stderr, "CompositePaintBench: %s\n", error.c_str());
            return;
        }
        const ConstCompositeDims cape = ConstCompositeGetDims(COMPOSITE_BLIT_CAPE);
        const uint32_t background = ConstGuildGetShape(0)->fileId[0];
        if (!StorePicture(background, {cape.width, cape.height}, 0xFFE0E0E0) ||
            !StorePicture(background + 1, {cape.width / 2, cape.height / 2}, 0xFFE0E0E0)) {
            fprintf(stderr, "CompositePaintBench: the cape's background cannot be written\n");
            return;
        }
        CompositeSetModelOps(&kNoModels);
        LogAddSink([](unsigned, const char16_t text[]) {
            std::string narrow;
            for (const char16_t* c = text; *c; ++c)
                narrow += char(*c < 128 ? *c : '?');
            fprintf(stderr, "log: %s\n", narrow.c_str());
        });
        ready = true;
    }
};
Kit& TheKit() {
    static Kit kit;
    return kit;
}

uint32_t Appearance(uint32_t skin) {
    return CharDataAppearanceSet(COMPOSITE_APP_RACE, 1) | CharDataAppearanceSet(COMPOSITE_APP_SEX, 1) |
           CharDataAppearanceSet(COMPOSITE_APP_PROFESSION, 1) | CharDataAppearanceSet(COMPOSITE_APP_FACE, 1) |
           CharDataAppearanceSet(COMPOSITE_APP_SKIN, skin);
}

// One character with a team cape, built and settled; the rectangles its
// first paint made are kept for the peer.
struct Figure {
    HCompositePlayer handle = nullptr;
    CICompositePlayer* player = nullptr;
    explicit Figure(unsigned resolution) {
        s_painted.clear();
        CompositeSetPaintListener([](unsigned blitId, unsigned component, const CompositeRect& rect) {
            s_painted.push_back({blitId, component, rect});
        });
        handle = CompositeCreatePlayer(0, resolution, Appearance(0), {0, 0, 0}, nullptr, nullptr);
        player = dynamic_cast<CICompositePlayer*>(
            static_cast<CIComposite*>(HandleLookup(HandleRecOf(handle), COMPOSITE_HANDLE_KEY)));
        CompositeSetTeamColor(handle, 3);
        for (int i = 0; i < 1000 && player && (player->IsDirty() || GrTextureModPendingCount()); ++i) {
            CompositeUpdate();
            Settle();
        }
        CompositeSetPaintListener(nullptr);
    }
    ~Figure() {
        if (handle)
            HandleClose(HandleRecOf(handle));
        // The composites and their caches go; the data file stays parsed.
        CompositeShutdown();
        Settle();
    }
};

void BM_OursRepaint(benchmark::State& state) {
    if (!TheKit().ready) {
        state.SkipWithError("no kit");
        return;
    }
    Figure figure(unsigned(state.range(0)));
    if (!figure.player || s_painted.empty()) {
        state.SkipWithError("the figure painted nothing");
        return;
    }
    uint32_t skin = 0;
    for (auto _ : state) {
        // A new skin repaints every component; the cape is drawn again.
        skin ^= 1;
        CompositeSetAppearance(figure.handle, Appearance(skin), nullptr);
        figure.player->ClearItems();
        CompositeSetTeamColor(figure.handle, 3);
        CompositeUpdate();
        Settle();
    }
    state.counters["rects"] = double(s_painted.size());
}

pixman_image_t* Image(uint32_t w, uint32_t h, uint32_t colour) {
    pixman_image_t* image = pixman_image_create_bits(PIXMAN_a8r8g8b8, int(w), int(h), nullptr, int(w * 4));
    uint32_t* bits = pixman_image_get_data(image);
    for (uint32_t i = 0; i < w * h; ++i)
        bits[i] = colour ^ (i * 0x010203);
    return image;
}

void BM_PixmanSquishRepaint(benchmark::State& state) {
    if (!TheKit().ready) {
        state.SkipWithError("no kit");
        return;
    }
    const unsigned resolution = unsigned(state.range(0));
    std::vector<Painted> painted;
    {
        Figure figure(resolution);
        painted = s_painted;
    }
    if (painted.empty()) {
        state.SkipWithError("the figure painted nothing");
        return;
    }
    const uint32_t s = resolution + 1;
    // The three composite textures, and per painted rectangle a source
    // picture and a mask of its size.
    pixman_image_t* dest[COMPOSITE_PAINTED_BLITS];
    uint32_t width[COMPOSITE_PAINTED_BLITS], height[COMPOSITE_PAINTED_BLITS];
    for (unsigned blit = 0; blit < COMPOSITE_PAINTED_BLITS; ++blit) {
        const ConstCompositeDims dims = ConstCompositeGetDims(blit);
        width[blit] = dims.width / s;
        height[blit] = dims.height / s;
        dest[blit] = Image(width[blit], height[blit], 0);
    }
    std::vector<std::pair<pixman_image_t*, pixman_image_t*>> sources;
    for (const Painted& p : painted)
        sources.emplace_back(Image(p.rect.x1 - p.rect.x0, p.rect.y1 - p.rect.y0, 0xFFA08060),
                             Image(p.rect.x1 - p.rect.x0, p.rect.y1 - p.rect.y0, 0x80000000));
    // The cape: its background copied whole and a pattern blended over it.
    const ConstCompositeDims capeDims = ConstCompositeGetDims(COMPOSITE_BLIT_CAPE);
    pixman_image_t* capeBack = Image(capeDims.width / s, capeDims.height / s, 0xFF204080);
    pixman_image_t* capePattern = Image(capeDims.width / s, capeDims.height / s, 0x80E0E0E0);
    std::vector<std::vector<uint8_t>> blocks(COMPOSITE_PAINTED_BLITS);
    for (auto _ : state) {
        for (size_t i = 0; i < painted.size(); ++i) {
            const Painted& p = painted[i];
            const int w = int(p.rect.x1 - p.rect.x0), h = int(p.rect.y1 - p.rect.y0);
            pixman_image_composite32(PIXMAN_OP_SRC, sources[i].first, nullptr, dest[p.blitId], 0, 0, 0, 0,
                                     int(p.rect.x0), int(p.rect.y0), w, h);
            pixman_image_composite32(PIXMAN_OP_OVER, sources[i].first, sources[i].second, dest[p.blitId], 0, 0, 0,
                                     0, int(p.rect.x0), int(p.rect.y0), w, h);
        }
        pixman_image_composite32(PIXMAN_OP_SRC, capeBack, nullptr, dest[COMPOSITE_BLIT_CAPE], 0, 0, 0, 0, 0, 0,
                                 int(capeDims.width / s), int(capeDims.height / s));
        pixman_image_composite32(PIXMAN_OP_OVER, capePattern, nullptr, dest[COMPOSITE_BLIT_CAPE], 0, 0, 0, 0, 0, 0,
                                 int(capeDims.width / s), int(capeDims.height / s));
        for (unsigned blit = 0; blit < COMPOSITE_PAINTED_BLITS; ++blit) {
            // libsquish reads RGBA bytes: the images' words on a
            // little-endian machine are BGRA, which costs it nothing.
            const int flags = (ConstCompositeGetFormat(blit) == GR_FORMAT_DXT1 ? squish::kDxt1 : squish::kDxt5) |
                              squish::kColourRangeFit;
            blocks[blit].resize(size_t(squish::GetStorageRequirements(int(width[blit]), int(height[blit]), flags)));
            squish::CompressImage(reinterpret_cast<const squish::u8*>(pixman_image_get_data(dest[blit])),
                                  int(width[blit]), int(height[blit]), blocks[blit].data(), flags);
        }
        benchmark::DoNotOptimize(blocks[0].data());
    }
    for (auto& [source, mask] : sources) {
        pixman_image_unref(source);
        pixman_image_unref(mask);
    }
    for (pixman_image_t* image : dest)
        pixman_image_unref(image);
    pixman_image_unref(capeBack);
    pixman_image_unref(capePattern);
    state.counters["rects"] = double(painted.size());
}

BENCHMARK(BM_OursRepaint)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PixmanSquishRepaint)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    BenchRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (const char* arg : {"0", "1"})
        reporter.PrintSpeedRatio("BM_OursRepaint", "BM_PixmanSquishRepaint", arg);
    benchmark::Shutdown();
    return 0;
}
