// The map view on the recording back-end: draw lists by zoom blend, overlay
// and marker alphas, the marker's direction, the trail, the satellite's
// explored alpha, the chunk cache's loading, fading and eviction, a device
// that refuses the chunk material, and bad input from outside.
#include "Game/Ui/Game/Map/GmMapView.h"

#include "Base/Rtl/Exe/File.h"
#include "Base/Rtl/Exe/FileTestUtil.h"
#include "Base/Rtl/FileId.h"
#include "Base/Rtl/Handle.h"
#include "Engine/Gr/GrDdi.h"
#include "Engine/Gr/GrModel.h"
#include "Engine/Gr/GrTestUtil.h"
#include "Engine/Gr/GrTexture.h"
#include "Engine/Gr/GrTextureFile.h"
#include "Engine/Gr/GrTextureMod.h"
#include "Engine/Gr/Img/GrImage.h"
#include "Engine/Gr/Img/ImgFmt.h"
#include "Game/Const/ConstMission.h"

#include <gtest/gtest.h>
#include <squish.h>

#include <chrono>
#include <cmath>
#include <limits>
#include <memory>
#include <thread>
#include <vector>

namespace {

constexpr uint32_t kWorld = 1;  // 4 x 8 chunks; satellite 1 x 2 tiles of 256 texels
constexpr float kInf = std::numeric_limits<float>::infinity();

struct Fake {
    uint32_t width = 64, height = 128;
    std::vector<uint32_t> words;
    uint32_t trailCols = 0, trailRows = 0;
    std::vector<uint16_t> trail;
    void Explore(uint32_t x0, uint32_t y0, uint32_t x1, uint32_t y1) {
        const uint32_t stride = (width + 31) / 32;
        words.resize(size_t(stride) * height);
        for (uint32_t y = y0; y < y1; ++y)
            for (uint32_t x = x0; x < x1; ++x)
                words[y * stride + x / 32] |= 1u << (x % 32);
    }
};
Fake* g_fake = nullptr;

const GmMapViewWorld kWorldHooks = {
    [](GmMapExplored* out) {
        if (g_fake->words.empty())
            return false;
        *out = {g_fake->width, g_fake->height, g_fake->words.data(), uint32_t(g_fake->words.size())};
        return true;
    },
    [](uint32_t* cols, uint32_t* rows, const uint16_t** cells) {
        *cols = g_fake->trailCols;
        *rows = g_fake->trailRows;
        *cells = g_fake->trail.data();
        return !g_fake->trail.empty();
    },
};

void WriteFile(uint32_t fileId, const std::vector<uint8_t>& bytes) {
    HFile file = FileOpenId(fileId, FILE_OPEN_WRITE | FILE_OPEN_RESIZE, nullptr);
    ASSERT_TRUE(file);
    ASSERT_TRUE(FileWrite(file, bytes.data(), uint32_t(bytes.size())));
    HandleClose(HandleRecOf(file));
}

// A small picture in a file the image reader takes.
std::vector<uint8_t> Picture(uint32_t argb) {
    const Coord2u dims = {16, 16};
    ImgLevelTable bits = GrImageAlloc(GR_FORMAT_A8R8G8B8, dims, 1, nullptr);
    auto* texels = reinterpret_cast<uint32_t*>(bits[0]);
    for (uint32_t i = 0; i < 256; ++i)
        texels[i] = argb;
    TArray<uint8_t> data;
    EXPECT_TRUE(GrImageWriteMemory(&data, "dds", bits, nullptr, GR_FORMAT_A8R8G8B8, dims, 1));
    GrImageFree(bits);
    return std::vector<uint8_t>(data.Ptr(), data.Ptr() + data.Count());
}

uint32_t ChunkFileId(uint32_t x, uint32_t y) {
    const char16_t* path = ConstWorldMapGetChunkFile(kWorld, {x, y});
    return path ? FileIdFromPath(path) : 0;
}

class GmMapViewTest : public GrRecordTest {
protected:
    void SetUp() override {
        GrRecordTest::SetUp();
        m_archive = std::make_unique<TestDefaultArchive>();
        ASSERT_TRUE(m_archive->Made());
        CreateDevice();
        GrModelInstall();
        // Art missing from the test archive fails at once instead of waiting
        // for a download.
        GrTextureSetFetcher([](uint32_t) { return GR_FETCH_OFF; });
        g_fake = &m_fake;
        GmMapViewSetWorld(&kWorldHooks);
        m_fake.Explore(0, 0, 32, 128);  // the left half
    }
    void TearDown() override {
        GmMapViewDestroy(m_view);
        m_view = nullptr;
        EXPECT_EQ(GrModelLiveCount(), 0u);
        GmMapViewSetWorld(nullptr);
        g_fake = nullptr;
        GrModelShutdown();
        GrTextureSetFetcher(nullptr);
        m_archive.reset();
        GrRecordTest::TearDown();
    }
    // Pictures for every chunk of the world that has a file.
    void WriteChunks(uint32_t argb = 0xFF3060A0) {
        const std::vector<uint8_t> picture = Picture(argb);
        for (uint32_t y = 0; y < 8; ++y)
            for (uint32_t x = 0; x < 4; ++x)
                if (uint32_t id = ChunkFileId(x, y))
                    WriteFile(id, picture);
    }
    GmMapView* Make(uint32_t flags = 0) {
        m_view = GmMapViewCreate(kWorld, flags, m_device);
        GmMapViewSetTransparency(m_view, 1);
        return m_view;
    }
    // Shows the map units rect (visible and drawn).
    void Show(const MathRect& rect) {
        GmMapViewSetVisibleRect(m_view, rect);
        GmMapViewSetViewRect(m_view, rect);
    }
    // One frame of the view, submitted.
    void Draw() {
        GmMapViewDraw(m_view, m_device);
        GrDevFlush(m_device);
        GrDevEndFrame(m_device);
    }
    void DrawMarker() {
        GmMapViewDrawQuestMarker(m_view, m_device);
        GrDevFlush(m_device);
        GrDevEndFrame(m_device);
    }
    std::vector<std::vector<GmMapLayer>> Layers() {
        std::vector<std::vector<GmMapLayer>> out;
        for (const auto& batch : GmMapViewGetLastDraw(m_view)) {
            out.emplace_back();
            for (const GmMapDrawEntry& e : batch)
                out.back().push_back(e.layer);
        }
        return out;
    }
    uint32_t AlphaOf(GmMapLayer layer) {
        for (const auto& batch : GmMapViewGetLastDraw(m_view))
            for (const GmMapDrawEntry& e : batch)
                if (e.layer == layer)
                    return e.argb >> 24;
        return 0xFFFFFFFF;
    }
    // Steps until the chunks waiting in the load list have their files.
    void WaitForFiles(uint32_t count) {
        for (int i = 0; i < 10000 && GmMapViewGetReadyChunkCount(m_view) < count; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        ASSERT_GE(GmMapViewGetReadyChunkCount(m_view), count);
    }

    std::unique_ptr<TestDefaultArchive> m_archive;
    Fake m_fake;
    GmMapView* m_view = nullptr;
};

using L = GmMapLayer;

TEST_F(GmMapViewTest, DrawListsFollowTheZoomBlend) {
    WriteChunks();
    Make();
    Show({512, 512, 1536, 1536});  // chunks 1..3 x 1..3; the first pass loads them at once
    ASSERT_TRUE(GmMapViewGetChunk(m_view, 1, 1).hasModel);
    EXPECT_EQ(GmMapViewGetChunk(m_view, 1, 1).fade, 0);

    GmMapViewSetAmount(m_view, 0);
    Draw();
    EXPECT_EQ(Layers(), (std::vector<std::vector<L>>{{GM_MAP_LAYER_PARCHMENT},
                                                     {GM_MAP_LAYER_SATELLITE},
                                                     {GM_MAP_LAYER_DETAIL},
                                                     {GM_MAP_LAYER_EDGE}}));
    EXPECT_EQ(AlphaOf(GM_MAP_LAYER_SATELLITE), 255u);
    EXPECT_EQ(AlphaOf(GM_MAP_LAYER_DETAIL), 0u);

    GmMapViewSetAmount(m_view, 1);
    Draw();
    const auto one = Layers();
    ASSERT_EQ(one.size(), 4u);
    EXPECT_EQ(one[0], std::vector<L>{GM_MAP_LAYER_PARCHMENT});
    EXPECT_EQ(one[1].size(), 9u);  // the visible chunks that have pictures
    for (L layer : one[1])
        EXPECT_EQ(layer, GM_MAP_LAYER_CHUNK);
    EXPECT_EQ(AlphaOf(GM_MAP_LAYER_CHUNK), 255u);
    EXPECT_EQ(AlphaOf(GM_MAP_LAYER_SATELLITE), 0xFFFFFFFFu);  // not drawn

    GmMapViewSetAmount(m_view, 0.5f);
    GmMapViewSetTransparency(m_view, 0.8f);
    Draw();
    const auto half = Layers();
    ASSERT_EQ(half.size(), 5u);
    EXPECT_EQ(half[2], std::vector<L>{GM_MAP_LAYER_SATELLITE});
    EXPECT_EQ(AlphaOf(GM_MAP_LAYER_PARCHMENT), uint32_t(0.8f * 255));
    EXPECT_EQ(AlphaOf(GM_MAP_LAYER_CHUNK), uint32_t(std::sqrt(std::sqrt(0.5f)) * 0.8f * 255));
    EXPECT_EQ(AlphaOf(GM_MAP_LAYER_SATELLITE), uint32_t(0.5f * 0.8f * 255));
    EXPECT_EQ(AlphaOf(GM_MAP_LAYER_DETAIL), uint32_t(0.5f * 255 * 0.8f));
}

TEST_F(GmMapViewTest, OverlayAFadesBetween075And095) {
    Make(GM_MAP_VIEW_OVERLAYS);
    Show({0, 0, 2048, 4096});
    struct Case {
        float amount;
        uint32_t alpha;
    };
    for (const Case& c : {Case{0.0f, 255}, Case{0.75f, 255}, Case{0.85f, 127}, Case{0.95f, 0}, Case{1.0f, 0}}) {
        GmMapViewSetAmount(m_view, c.amount);
        Draw();
        EXPECT_EQ(AlphaOf(GM_MAP_LAYER_OVERLAY_A), c.alpha) << c.amount;
        EXPECT_EQ(AlphaOf(GM_MAP_LAYER_OVERLAY_B), uint32_t(c.amount * 255)) << c.amount;
    }
}

TEST_F(GmMapViewTest, TheMarkerFadesAsThePlayerReachesIt) {
    Make();
    Show({0, 0, 2048, 4096});
    GmMapViewSetPlayerPosition(m_view, {1000, 1000});
    struct Case {
        float distance;
        uint32_t alpha;
    };
    for (const Case& c : {Case{20, uint32_t(255.0f * 20 / 36)}, Case{40, 255}, Case{0, 0}, Case{36, 255}}) {
        GmMapViewSetQuestMarker(m_view, 7, {1000 + c.distance, 1000}, {kInf, kInf});
        Draw();
        DrawMarker();
        const GmMapDrawEntry drawn = GmMapViewGetLastMarker(m_view);
        EXPECT_EQ(drawn.chunkX, 0u) << c.distance;  // the arrow
        EXPECT_EQ(drawn.argb >> 24, c.alpha) << c.distance;
    }
    // Below full zoom the satellite's alpha is the marker's, without the fade.
    GmMapViewSetAmount(m_view, 0.5f);
    Draw();
    DrawMarker();
    EXPECT_EQ(GmMapViewGetLastMarker(m_view).chunkX, 2u);  // marker 1 is hidden: nothing drawn
    EXPECT_EQ(GmMapViewGetLastMarker(m_view).argb, 0u);
    GmMapViewSetQuestMarker(m_view, 7, {1020, 1000}, {1100, 1100});
    Draw();
    DrawMarker();
    EXPECT_EQ(GmMapViewGetLastMarker(m_view).argb >> 24, 127u);
    GmMapViewClearQuestMarker(m_view);
    Draw();
    DrawMarker();
    EXPECT_EQ(GmMapViewGetLastMarker(m_view).argb, 0u);
}

TEST_F(GmMapViewTest, TheArrowPointsAwayFromTheMapOrTowardsThePlayer) {
    Make();
    GmMapViewSetPlayerPosition(m_view, {100, 100});
    GmMapViewSetQuestMarker(m_view, 1, {200, 100}, {kInf, kInf});
    EXPECT_EQ(GmMapViewGetMarkerAngle(m_view, 0), 0);  // no mission rectangle yet
    const uint32_t rect[4] = {0, 0, 200, 200};
    GmMapViewSetMissionRect(m_view, rect);
    // From the map's centre (100, 100) to the marker: east.
    GmMapViewSetQuestMarker(m_view, 1, {200, 100}, {kInf, kInf});
    EXPECT_NEAR(GmMapViewGetMarkerAngle(m_view, 0), 0, 1e-6);
    // Marker north of the centre (y up is -y), player beyond it: from the
    // player, since a . b < 0.
    GmMapViewSetPlayerPosition(m_view, {100, -100});
    GmMapViewSetQuestMarker(m_view, 1, {100, 50}, {kInf, kInf});
    EXPECT_NEAR(GmMapViewGetMarkerAngle(m_view, 0), -3.14159265f / 2, 1e-5);
    // The ring turns once in 16 seconds.
    GmMapViewSetQuestMarker(m_view, 1, {kInf, kInf}, {100, 50});
    GmMapViewUpdate(m_view, 4);
    EXPECT_NEAR(GmMapViewGetMarkerAngle(m_view, 1), 3 * 3.14159265f / 2, 1e-4);
}

TEST_F(GmMapViewTest, TheTrailIsClampedAndRebuiltOnlyOnACellChange) {
    Make();
    Show({0, 0, 2048, 4096});
    m_fake.trailCols = 3;
    m_fake.trailRows = 2;
    m_fake.trail = {0, 1 | 2 << 6, 0, 63, 0, 63 << 6};
    const uint32_t rect[4] = {100, 100, 136, 124};  // 3 x 2 cells of 12 map units
    GmMapViewSetMissionRect(m_view, rect);
    GmMapViewSetTrailVisible(m_view, true);
    GmMapViewSetPlayerPosition(m_view, {50, 300});  // outside: first column, first row
    Draw();
    EXPECT_EQ(GmMapViewGetTrailPointCount(m_view), 3u);
    EXPECT_EQ(GmMapViewGetTrailRebuilds(m_view), 1u);
    EXPECT_EQ(AlphaOf(GM_MAP_LAYER_TRAIL), 255u);
    GmMapViewSetPlayerPosition(m_view, {-500, 900});  // still clamped to the same cell
    Draw();
    EXPECT_EQ(GmMapViewGetTrailRebuilds(m_view), 1u);
    GmMapViewSetPlayerPosition(m_view, {900, -900});  // last column, last row
    Draw();
    EXPECT_EQ(GmMapViewGetTrailRebuilds(m_view), 2u);
    GmMapViewSetPlayerPosition(m_view, {130, 110});  // inside, cell (2, 1)
    Draw();
    EXPECT_EQ(GmMapViewGetTrailRebuilds(m_view), 2u);
    GmMapViewSetTrailVisible(m_view, false);
    Draw();
    EXPECT_EQ(AlphaOf(GM_MAP_LAYER_TRAIL), 0xFFFFFFFFu);
}

// The satellite tiles' alpha, read back as DXT3 blocks and decoded by
// libsquish: 255 deep in the explored half, 0 far outside, and the
// 15/13/11/9 - 7/5/3/1 ramp at the edge (cells 31 and 32, texels 124 .. 131).
uint32_t SatelliteAlpha(HGrTexture tile, uint32_t x, uint32_t y) {
    GrTextureUpdate();
    std::vector<uint8_t> blocks(64 * 64 * 16);
    if (!GrTextureDdiBlt(GrTextureGetId(tile), blocks.data(), GR_FORMAT_DXT3, 64 * 16, 0))
        return 0xFFFFFFFF;
    uint8_t rgba[64];
    squish::Decompress(rgba, blocks.data() + ((y / 4) * 64 + x / 4) * 16, squish::kDxt3);
    return rgba[((y % 4) * 4 + x % 4) * 4 + 3];
}

TEST_F(GmMapViewTest, TheSatelliteAlphaShowsTheExploredArea) {
    Make();
    HGrTexture tile = GmMapViewGetSatelliteTile(m_view, 0);
    ASSERT_TRUE(tile);
    EXPECT_EQ(SatelliteAlpha(tile, 20, 40), 255u);
    EXPECT_EQ(SatelliteAlpha(tile, 200, 40), 0u);
    const uint32_t ramp[8] = {15, 13, 11, 9, 7, 5, 3, 1};
    for (uint32_t i = 0; i < 8; ++i)
        EXPECT_EQ(SatelliteAlpha(tile, 124 + i, 41), ramp[i] * 17) << i;
    // Exploring a cell far out shows it after the explored update.
    m_fake.Explore(50, 10, 51, 11);
    EXPECT_EQ(SatelliteAlpha(tile, 201, 41), 0u);
    GmMapViewUpdateExplored(m_view, {50 * 32 + 16 - 52, 10 * 32 + 16 - 52, 50 * 32 + 16 + 52, 10 * 32 + 16 + 52});
    EXPECT_EQ(SatelliteAlpha(tile, 201, 41), 3u * 17);
    // The second tile (rows 256 ..) is explored on its left too.
    EXPECT_EQ(SatelliteAlpha(GmMapViewGetSatelliteTile(m_view, 1), 20, 40), 255u);
}

TEST_F(GmMapViewTest, AnExploredMapOfTheWrongWidthLeavesTheSatelliteUnexplored) {
    m_fake.width = 32;
    m_fake.words.clear();
    m_fake.Explore(0, 0, 32, 128);
    Make();
    EXPECT_EQ(SatelliteAlpha(GmMapViewGetSatelliteTile(m_view, 0), 2, 2), 0u);
    GmMapViewUpdateExplored(m_view, {0, 0, 100, 100});
    EXPECT_EQ(SatelliteAlpha(GmMapViewGetSatelliteTile(m_view, 0), 2, 2), 0u);
}

TEST_F(GmMapViewTest, ChunksStreamOneAStepFadeAndStayTenSeconds) {
    WriteChunks();
    Make();
    Show({512, 512, 1000, 1000});  // first pass: chunks 1..2 x 1..2 at once
    EXPECT_TRUE(GmMapViewGetChunk(m_view, 2, 2).hasModel);
    EXPECT_EQ(GmMapViewGetChunk(m_view, 2, 2).fade, 0);
    // Two new chunks in the window: both files arrive, one model a step.
    Show({512, 1536, 1000, 1800});  // chunks 1..2 x 3..4; row 3 new, row 4 new
    WaitForFiles(2);
    uint32_t before = 0;
    for (uint32_t y = 3; y <= 4; ++y)
        for (uint32_t x = 1; x <= 2; ++x)
            before += GmMapViewGetChunk(m_view, x, y).hasModel;
    EXPECT_EQ(before, 0u);
    auto models = [&] {
        uint32_t n = 0;
        for (uint32_t y = 3; y <= 4; ++y)
            for (uint32_t x = 1; x <= 2; ++x)
                n += GmMapViewGetChunk(m_view, x, y).hasModel;
        return n;
    };
    GmMapViewUpdate(m_view, 0.1f);
    EXPECT_EQ(models(), 1u);
    GmMapViewUpdate(m_view, 0.1f);
    EXPECT_EQ(models(), 2u);
    // A new chunk fades in: alpha x (1 - 4 x fade left).
    GmMapViewSetAmount(m_view, 1);
    Draw();
    bool fading = false;
    for (const auto& batch : GmMapViewGetLastDraw(m_view))
        for (const GmMapDrawEntry& e : batch)
            if (e.layer == GM_MAP_LAYER_CHUNK && e.chunkY >= 3 && (e.argb >> 24) < 255)
                fading = true;
    EXPECT_TRUE(fading);
    // Chunk (1, 1) left the window; back after 9.9 s it keeps its model and
    // does not fade again; after 10 s away a chunk is gone.
    for (int i = 0; i < 97; ++i)  // 9.9 s since it was last in the window
        GmMapViewUpdate(m_view, 0.1f);
    Show({512, 512, 1000, 1000});
    EXPECT_TRUE(GmMapViewGetChunk(m_view, 1, 1).hasModel);
    EXPECT_EQ(GmMapViewGetChunk(m_view, 1, 1).fade, 0);
    for (int i = 0; i < 101; ++i)
        GmMapViewUpdate(m_view, 0.1f);
    EXPECT_FALSE(GmMapViewGetChunk(m_view, 1, 4).exists);
    EXPECT_TRUE(GmMapViewGetChunk(m_view, 1, 1).exists);
}

TEST_F(GmMapViewTest, AChunkWithoutAPictureOrWithABadOneHasNoModel) {
    WriteChunks();
    WriteFile(ChunkFileId(2, 1), {1, 2, 3, 4, 5});
    Make();
    Show({0, 0, 1000, 1000});
    const GmMapChunkState none = GmMapViewGetChunk(m_view, 0, 0);  // the table names no file
    EXPECT_TRUE(none.exists);
    EXPECT_FALSE(none.hasFile);
    EXPECT_FALSE(none.hasModel);
    const GmMapChunkState bad = GmMapViewGetChunk(m_view, 2, 1);
    EXPECT_TRUE(bad.exists);
    EXPECT_FALSE(bad.hasFile);
    EXPECT_FALSE(bad.hasModel);
    EXPECT_TRUE(GmMapViewGetChunk(m_view, 1, 1).hasModel);
    EXPECT_EQ(GmMapViewGetMaterialFlags(m_view), 2u);
}

TEST_F(GmMapViewTest, ADeviceThatRefusesTheChunkMaterialStopsTheChunks) {
    WriteChunks();
    RecDdiSetResult(DDI_CMD_PREPARE_SHADER, DDI_RESULT_FAILED);
    Make();
    Show({512, 512, 1000, 1000});
    EXPECT_EQ(GmMapViewGetMaterialFlags(m_view), 0u);
    EXPECT_FALSE(GmMapViewGetChunk(m_view, 1, 1).hasModel);
    const uint32_t count = GmMapViewGetChunkCount(m_view);
    Show({1536, 2048, 2000, 3000});
    EXPECT_EQ(GmMapViewGetChunkCount(m_view), count);  // no new records
    GmMapViewSetAmount(m_view, 0.5f);
    Draw();
    EXPECT_EQ(AlphaOf(GM_MAP_LAYER_CHUNK), 0xFFFFFFFFu);
    EXPECT_EQ(AlphaOf(GM_MAP_LAYER_SATELLITE), 127u);
}

TEST_F(GmMapViewTest, TheEdgeBandIsNarrowWhenTheBoundsMissTheWorld) {
    Make();
    EXPECT_EQ(GmMapViewGetEdgeWidth(m_view), 85);
    GmMapViewSetBoundsRect(m_view, {5000, 5000, 6000, 6000});
    EXPECT_EQ(GmMapViewGetEdgeWidth(m_view), 16);
    const MathRect outer = GmMapViewGetOuterRect(m_view);
    EXPECT_EQ(outer.x0, 5000);
    EXPECT_EQ(outer.y0, -6000);
    GmMapViewSetViewRect(m_view, {4000, 5500, 5500, 7000});
    const MathRect grown = GmMapViewGetOuterRect(m_view);
    EXPECT_EQ(grown.x0, 4000);
    EXPECT_EQ(grown.y0, -7000);
    EXPECT_EQ(grown.y1, -5000);
}

// Values from outside: a world past the table, amounts out of range, NaN
// rectangles and points, huge windows.
TEST_F(GmMapViewTest, BadInputIsClampedOrIgnored) {
    GmMapView* far = GmMapViewCreate(9, 0, m_device);
    GmMapViewSetVisibleRect(far, {0, 0, 100, 100});
    GmMapViewUpdate(far, 1);
    GmMapViewDraw(far, m_device);
    GrDevEndFrame(m_device);
    EXPECT_TRUE(GmMapViewGetLastDraw(far).empty());
    GmMapViewDestroy(far);

    WriteChunks();
    Make();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    GmMapViewSetAmount(m_view, 7);
    GmMapViewSetTransparency(m_view, -3);
    Show({nan, nan, nan, nan});
    Show({-1e30f, -1e30f, 1e30f, 1e30f});
    GmMapViewUpdateExplored(m_view, {nan, -1e30f, 1e30f, nan});
    GmMapViewSetPlayerPosition(m_view, {nan, nan});
    GmMapViewSetQuestMarker(m_view, 1, {nan, 3}, {kInf, 5});
    Draw();
    DrawMarker();
    EXPECT_EQ(AlphaOf(GM_MAP_LAYER_PARCHMENT), 0u);
    EXPECT_LE(GmMapViewGetChunkCount(m_view), 32u);
}

}  // namespace
