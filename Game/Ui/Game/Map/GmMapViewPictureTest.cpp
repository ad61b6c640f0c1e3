// The map view through the whole renderer on the OpenGL ES device (an EGL
// pbuffer on Mesa's software rasteriser), 1024 x 768, with art made here:
// continent 1 at zoom blends 0, 0.5 and 1 over a half-explored map with the
// trail and the quest marker, and continent 2 with two towns of each side
// and the frontier between them. Each picture is compared with a stored
// reference.
//
// Tolerance: a pixel matches when each colour channel is within 16 of the
// reference's; a picture matches when at least 99.5 % of its pixels do.
// To renew the references after an intended change: run the test with
// HM_GL_PICTURE_DUMP=/tmp/gl (a folder), then
// convert /tmp/gl/NAME.ppm PNG24:Game/Ui/Game/Map/TestData/NAME.png
#include "Base/Os/Posix/ProgramTestUtil.h"
#include "Base/Rtl/Exe/File.h"
#include "Base/Rtl/Exe/FileTestUtil.h"
#include "Base/Rtl/FileId.h"
#include "Base/Rtl/Handle.h"
#include "Engine/Gr/Gles3/GlDdi.h"
#include "Engine/Gr/GrDev.h"
#include "Engine/Gr/GrModel.h"
#include "Engine/Gr/GrTestUtil.h"
#include "Engine/Gr/GrTextureFile.h"
#include "Engine/Gr/GrTextureMod.h"
#include "Engine/Gr/GrTransform.h"
#include "Engine/Gr/Img/GrImage.h"
#include "Engine/Gr/Img/ImgFmt.h"
#include "Engine/Gr/Img/ImgTestUtil.h"
#include "Game/Const/ConstMission.h"
#include "Game/Ui/Game/Map/GmMapFrontier.h"
#include "Game/Ui/Game/Map/GmMapHelpers.h"
#include "Game/Ui/Game/Map/GmMapView.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr uint32_t kWidth = 1024, kHeight = 768;
constexpr uint32_t kBackground = 0xff102030;

void WriteFile(uint32_t fileId, const TArray<uint8_t>& bytes) {
    HFile file = FileOpenId(fileId, FILE_OPEN_WRITE | FILE_OPEN_RESIZE, nullptr);
    ASSERT_TRUE(file);
    ASSERT_TRUE(FileWrite(file, bytes.Ptr(), bytes.Count()));
    HandleClose(HandleRecOf(file));
}

// An A8R8G8B8 picture of a colour function, written as a DDS file.
void WritePicture(uint32_t fileId, uint32_t side, const std::function<uint32_t(uint32_t, uint32_t)>& color) {
    const Coord2u dims = {side, side};
    ImgLevelTable bits = GrImageAlloc(GR_FORMAT_A8R8G8B8, dims, 1, nullptr);
    auto* texels = reinterpret_cast<uint32_t*>(bits[0]);
    for (uint32_t y = 0; y < side; ++y)
        for (uint32_t x = 0; x < side; ++x)
            texels[y * side + x] = color(x, y);
    TArray<uint8_t> data;
    ASSERT_TRUE(GrImageWriteMemory(&data, "dds", bits, nullptr, GR_FORMAT_A8R8G8B8, dims, 1));
    GrImageFree(bits);
    WriteFile(fileId, data);
}

// A DXT3 satellite tile: opaque colour blocks in broad stripes, alpha 255
// (the view writes its own).
void WriteSatellite(uint32_t fileId, uint32_t side, uint16_t a, uint16_t b) {
    const Coord2u dims = {side, side};
    ImgLevelTable bits = GrImageAlloc(GR_FORMAT_DXT3, dims, 1, nullptr);
    uint8_t* blocks = bits[0];
    for (uint32_t by = 0; by < side / 4; ++by)
        for (uint32_t bx = 0; bx < side / 4; ++bx) {
            uint8_t* block = blocks + (by * (side / 4) + bx) * 16;
            memset(block, 0xFF, 8);
            const uint16_t c = ((bx / 8 + by / 8) & 1) ? a : b;
            block[8] = uint8_t(c), block[9] = uint8_t(c >> 8), block[10] = uint8_t(c), block[11] = uint8_t(c >> 8);
            memset(block + 12, 0, 4);
        }
    TArray<uint8_t> data;
    ASSERT_TRUE(GrImageWriteMemory(&data, "dds", bits, nullptr, GR_FORMAT_DXT3, dims, 1));
    GrImageFree(bits);
    WriteFile(fileId, data);
}

uint32_t IdOf(const char16_t* path) {
    return path ? FileIdFromPath(path) : 0;
}

// The art of a continent and the view's own pictures.
void WriteArt(uint32_t world) {
    const ConstWorldData* r = ConstWorldGetData(world);
    for (uint32_t y = 0; y < r->parchmentCY; ++y)
        for (uint32_t x = 0; x < r->parchmentCX; ++x)
            if (uint32_t id = IdOf(ConstWorldMapGetParchmentFile(world, {x, y})))
                WritePicture(id, 64, [x, y](uint32_t u, uint32_t v) {
                    const uint32_t shade = 200 + ((u / 8 + v / 8 + x + y) & 1) * 30;
                    return 0xFF000000u | shade << 16 | (shade - 20) << 8 | (shade - 70);
                });
    for (uint32_t y = 0; y < r->satelliteCY; ++y)
        for (uint32_t x = 0; x < r->satelliteCX; ++x)
            if (uint32_t id = IdOf(ConstWorldMapGetSatelliteFile(world, {x, y})))
                WriteSatellite(id, (r->chunkCX * 512 / 8) / r->satelliteCX, 0x2C45, 0x3D07);
    for (uint32_t y = 0; y < r->chunkCY; ++y)
        for (uint32_t x = 0; x < r->chunkCX; ++x)
            if (uint32_t id = IdOf(ConstWorldMapGetChunkFile(world, {x, y})))
                WritePicture(id, 64, [x, y](uint32_t u, uint32_t v) {
                    const bool edge = u < 2 || v < 2;
                    return edge ? 0xFF203010u : 0xFF000000u | (40 + 20 * ((x + y) % 4)) << 16 | (120 + v) << 8 | 60;
                });
    WritePicture(GM_MAP_FILE_COVERAGE_RAMP, 64, [](uint32_t u, uint32_t) { return (u * 4 + 3) << 24 | 0xFFFFFF; });
    // The detail darkens by its colour (an inverse modulation): light strokes.
    WritePicture(GM_MAP_FILE_DETAIL, 64, [](uint32_t u, uint32_t v) { return ((u + v) % 16) < 2 ? 0xFF303030u : 0xFF080808u; });
    WritePicture(GM_MAP_FILE_TRAIL, 16, [](uint32_t u, uint32_t v) {
        const int dx = int(u) - 8, dy = int(v) - 8;
        return dx * dx + dy * dy < 36 ? 0xFFFFE040u : 0x00FFE040u;
    });
    WritePicture(GM_MAP_FILE_MARKERS, 64, [](uint32_t u, uint32_t v) {
        // Left half: the ring; right half: the arrow pointing to +u.
        if (u < 32) {
            const int dx = int(u) - 16, dy = int(v) - 32, d2 = dx * dx + dy * dy;
            return d2 < 196 && d2 > 100 ? 0xFFFFD020u : 0u;
        }
        const int x = int(u) - 32, dy = std::abs(int(v) - 32);
        return dy < (32 - x) / 2 ? 0xFFE02020u : 0u;
    });
    WritePicture(GM_MAP_FILE_FRONTIER_SIDE0, 64, [](uint32_t, uint32_t v) { return 0xFF2060E0u | (v * 2) << 8; });
    WritePicture(GM_MAP_FILE_FRONTIER_SIDE1, 64, [](uint32_t, uint32_t v) { return 0xFFE04020u | (v * 2); });
}

struct Explored {
    uint32_t width, height;
    std::vector<uint32_t> words;
};
Explored* g_explored = nullptr;
std::vector<uint16_t>* g_trail = nullptr;
uint32_t g_trailCols = 0, g_trailRows = 0;

const GmMapViewWorld kHooks = {
    [](GmMapExplored* out) {
        *out = {g_explored->width, g_explored->height, g_explored->words.data(), uint32_t(g_explored->words.size())};
        return true;
    },
    [](uint32_t* cols, uint32_t* rows, const uint16_t** cells) {
        if (!g_trail)
            return false;
        *cols = g_trailCols, *rows = g_trailRows, *cells = g_trail->data();
        return true;
    },
};

std::map<MapId, ConstMissionData>* g_records = nullptr;
const GmMapWorld kRecords = {
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
    [](MapId map) -> const ConstMissionData* {
        auto it = g_records->find(map);
        return it == g_records->end() ? nullptr : &it->second;
    },
};

class GmMapViewPicture : public GrRecordTest {
protected:
    void SetUp() override {
        GrRecordTest::SetUp();
        GlDdiSetHeadless(true);
        GlDdiInstall();
        m_device = GrDevCreate(DDI_INTERFACE_NONE, 0, nullptr);
        TEST_NEED(m_device != nullptr, "an OpenGL ES 3 device on the surfaceless EGL display");
        GrDevSetModeMetric(m_device, GR_MODE_WINDOWED, GR_METRIC_WIDTH, kWidth);
        GrDevSetModeMetric(m_device, GR_MODE_WINDOWED, GR_METRIC_HEIGHT, kHeight);
        GrDevUpdate(m_device);
        GrModelInstall();
        GrTextureSetFetcher([](uint32_t) { return GR_FETCH_OFF; });
        for (uint32_t stack : {GR_TRANSFORM_PROJECTION, GR_TRANSFORM_VIEW, GR_TRANSFORM_WORLD, GR_TRANSFORM_TEXTURE})
            GrTransformIdentity(stack);
        m_archive = std::make_unique<TestDefaultArchive>();
        g_explored = &m_explored;
        g_records = &m_records;
        GmMapViewSetWorld(&kHooks);
    }
    void TearDown() override {
        GmMapViewDestroy(m_view);
        GmMapViewSetWorld(nullptr);
        GmMapSetWorld(nullptr);
        g_trail = nullptr;
        g_explored = nullptr;
        g_records = nullptr;
        GrTextureSetFetcher(nullptr);
        if (m_device)
            GrModelShutdown();
        m_archive.reset();
        GrRecordTest::TearDown();
    }
    // The left part of the continent explored: cells with x below the edge.
    void Explore(uint32_t width, uint32_t height, uint32_t edge) {
        m_explored = {width, height, std::vector<uint32_t>(size_t(width / 32) * height, 0)};
        for (uint32_t y = 0; y < height; ++y)
            for (uint32_t x = 0; x < edge + (y / 8) % 3; ++x)
                m_explored.words[y * (width / 32) + x / 32] |= 1u << (x % 32);
    }
    // Loads every picture the view asked for and lets the streamed chunks in.
    void Settle() {
        for (int i = 0; i < 400; ++i) {
            GrTextureUpdate();
            GmMapViewUpdate(m_view, 0.05f);
            if (i % 50 == 49)
                GrTextureLoadFiles();
        }
        GrTextureUpdate();
    }
    std::vector<uint32_t> Frame() {
        GrDevClear(m_device, DDI_CLEAR_COLOR | DDI_CLEAR_DEPTH, kBackground);
        GmMapViewDraw(m_view, m_device);
        GmMapViewDrawQuestMarker(m_view, m_device);
        GrDevFlush(m_device);
        std::vector<uint32_t> pixels(size_t(kWidth) * kHeight, 0);
        GrDevCapture(m_device, GR_FORMAT_A8R8G8B8, kWidth, kHeight, pixels.data());
        GrDevEndFrame(m_device);
        return pixels;
    }
    static void ExpectReference(const std::vector<uint32_t>& pixels, const std::string& name) {
        if (const char* dump = getenv("HM_GL_PICTURE_DUMP")) {
            std::ofstream out(std::string(dump) + "/" + name + ".ppm", std::ios::binary);
            out << "P6\n" << kWidth << " " << kHeight << "\n255\n";
            for (uint32_t argb : pixels) {
                const char rgb[3] = {char((argb >> 16) & 0xFF), char((argb >> 8) & 0xFF), char(argb & 0xFF)};
                out.write(rgb, 3);
            }
        }
        const char* data = getenv("HM_TEST_DATA");
        std::ifstream in(std::string(data ? data : ".") + "/Game/Ui/Game/Map/TestData/" + name + ".png",
                         std::ios::binary);
        const std::vector<uint8_t> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        ImgTestImage reference;
        ASSERT_TRUE(!file.empty() && ImgTestStbDecode(file.data(), file.size(), &reference)) << name;
        ASSERT_EQ(reference.dims.x, kWidth);
        ASSERT_EQ(reference.dims.y, kHeight);
        EXPECT_LE(ImgTestCountMismatches(reference, pixels.data(), kWidth, 16), kWidth * kHeight / 200) << name;
    }

    std::unique_ptr<TestDefaultArchive> m_archive;
    Explored m_explored;
    std::map<MapId, ConstMissionData> m_records;
    GmMapView* m_view = nullptr;
};

// Continent 1 (2048 x 4096 map units) seen whole in height: parchment and
// the explored satellite at 0, the chunks over the explored half at 1, both
// at 0.5; the trail of a walk and the quest marker on top.
TEST_F(GmMapViewPicture, ContinentOneAtThreeZoomBlends) {
    WriteArt(1);
    Explore(64, 128, 30);
    std::vector<uint16_t> trail(40 * 30, 0);
    for (uint32_t i = 0; i < 30; ++i)
        trail[(i / 2 + 5) * 40 + i + 3] = uint16_t(32 | 32 << 6);
    g_trail = &trail;
    g_trailCols = 40, g_trailRows = 30;
    m_view = GmMapViewCreate(1, 0, m_device);
    const MathRect rect = {11, 140, 1811, 1490};  // 4:3 round the continent's shown area
    GmMapViewSetVisibleRect(m_view, rect);
    GmMapViewSetViewRect(m_view, rect);
    const uint32_t mission[4] = {400, 400, 880, 760};
    GmMapViewSetMissionRect(m_view, mission);
    GmMapViewSetPlayerPosition(m_view, {600, 600});
    GmMapViewSetQuestMarker(m_view, 3, {700, 700}, {1300, 1100});
    GmMapViewSetTrailVisible(m_view, true);
    GmMapViewSetMarkerScale(m_view, 2);
    GmMapViewSetTransparency(m_view, 1);
    Settle();
    GmMapViewSetAmount(m_view, 0);
    ExpectReference(Frame(), "MapViewWorld1Amount0");
    GmMapViewSetAmount(m_view, 0.5f);
    ExpectReference(Frame(), "MapViewWorld1Amount05");
    GmMapViewSetAmount(m_view, 1);
    const std::vector<uint32_t> full = Frame();
    ExpectReference(full, "MapViewWorld1Amount1");
    // The chunks drew: the explored left shows their green, the unexplored
    // right the parchment.
    const uint32_t left = full[size_t(kHeight / 2) * kWidth + 250], right = full[size_t(kHeight / 2) * kWidth + 800];
    EXPECT_GT((left >> 8) & 0xFF, (left >> 16) & 0xFF);
    EXPECT_GT((right >> 16) & 0xFF, (right >> 8) & 0xFF);
}

// Continent 2 with two towns of each side: the frontier strips run between
// them.
TEST_F(GmMapViewPicture, ContinentTwoWithItsFrontier) {
    WriteArt(2);
    Explore(256, 192, 120);
    unsigned count = 0;
    const uint32_t* maps = ConstMissionGetWorldMaps(2, &count);
    ASSERT_GE(count, 4u);
    const uint32_t towns[4][3] = {{2700, 2200, 0}, {2700, 2500, 0}, {2880, 2250, 1}, {2900, 2520, 1}};
    for (uint32_t i = 0; i < 4; ++i) {
        ConstMissionData& r = m_records[maps[i]];
        r = {};
        r.world = 2;
        r.successor = MAP_ID_NONE;
        r.iconX = towns[i][0];
        r.iconY = towns[i][1];
        r.field11 = towns[i][2];
    }
    GmMapSetWorld(&kRecords);
    m_view = GmMapViewCreate(2, 0, m_device);
    ASSERT_EQ(GmMapViewGetFrontierModelCount(m_view), 2u);
    const MathRect rect = {2200, 1900, 3400, 2800};
    GmMapViewSetVisibleRect(m_view, rect);
    GmMapViewSetViewRect(m_view, rect);
    GmMapViewSetTransparency(m_view, 1);
    GmMapViewSetAmount(m_view, 1);
    Settle();
    ExpectReference(Frame(), "MapViewWorld2Frontier");
}

}  // namespace
