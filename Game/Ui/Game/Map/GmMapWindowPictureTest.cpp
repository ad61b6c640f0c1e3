// The map window's layers through the whole renderer on the OpenGL ES
// device (an EGL pbuffer on Mesa's software rasteriser), 1024 x 768, with
// art made here: a local map's own DXT1 picture with the party's flag, two
// heroes' flags (one beside a marker, so on the art's lower row), three
// markers (one tinted by its team colour) and the followed marker's ring;
// and the outpost's continent from the kit's world map source with the same
// flags and markers and the player's arrow. The pictures are compared with
// stored references.
//
// Tolerance: a pixel matches when each colour channel is within 16 of the
// reference's; a picture matches when at least 99.5 % of its pixels do.
// To renew the reference after an intended change: run the test with
// HM_GL_PICTURE_DUMP=/tmp/gl (a folder), then
// convert /tmp/gl/NAME.ppm PNG24:Game/Ui/Game/Map/TestData/NAME.png
// (the picture is compared, dumped and stored at half size, each pixel the
// mean of four, to keep the reference small).
#include "Base/Os/Posix/ProgramTestUtil.h"
#include "Base/Rtl/Exe/File.h"
#include "Base/Rtl/Exe/FileTestUtil.h"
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
#include "Game/Ui/Game/Map/GmMapArrow.h"
#include "Game/Ui/Game/Map/GmMapHelpers.h"
#include "Game/Ui/Game/Map/GmMapWindowClient.h"
#include "Game/Ui/Game/Map/GmMapWindowLayer.h"
#include "Tools/Content/ContentWorldMap.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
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
constexpr uint32_t kFilePicture = 90020, kFileIconA = 90010, kFileIconB = 90011;
constexpr uint32_t kFileFlags = 256682, kFileRing = 191421;
// The local map: 512 x 512 map units (49152 world units), its picture
// 512 x 512 texels.
constexpr float kHalf = 24576;

void WriteFile(uint32_t fileId, const TArray<uint8_t>& bytes) {
    HFile file = FileOpenId(fileId, FILE_OPEN_WRITE | FILE_OPEN_RESIZE, nullptr);
    ASSERT_TRUE(file);
    ASSERT_TRUE(FileWrite(file, bytes.Ptr(), bytes.Count()));
    HandleClose(HandleRecOf(file));
}

void WritePicture(uint32_t fileId, Coord2u dims, const std::function<uint32_t(uint32_t, uint32_t)>& color) {
    ImgLevelTable bits = GrImageAlloc(GR_FORMAT_A8R8G8B8, dims, 1, nullptr);
    auto* texels = reinterpret_cast<uint32_t*>(bits[0]);
    for (uint32_t y = 0; y < dims.y; ++y)
        for (uint32_t x = 0; x < dims.x; ++x)
            texels[y * dims.x + x] = color(x, y);
    TArray<uint8_t> data;
    ASSERT_TRUE(GrImageWriteMemory(&data, "dds", bits, nullptr, GR_FORMAT_A8R8G8B8, dims, 1));
    GrImageFree(bits);
    WriteFile(fileId, data);
}

// The map's picture: DXT1 fields of two greens and a brown river, one
// colour a block.
void WriteMapPicture() {
    const Coord2u dims = {512, 512};
    ImgLevelTable bits = GrImageAlloc(GR_FORMAT_DXT1, dims, 1, nullptr);
    for (uint32_t by = 0; by < 128; ++by)
        for (uint32_t bx = 0; bx < 128; ++bx) {
            uint8_t* block = bits[0] + (by * 128 + bx) * 8;
            const bool river = std::abs(int(bx) - 64 - int(16 * std::sin(by / 10.0))) < 4;
            const uint16_t c = river ? 0x6A69 : ((bx / 16 + by / 16) & 1) ? 0x3C85 : 0x2D46;
            block[0] = uint8_t(c), block[1] = uint8_t(c >> 8);
            block[2] = 0, block[3] = 0;  // colour 1 below colour 0: opaque blocks
            memset(block + 4, 0, 4);     // every texel colour 0
        }
    TArray<uint8_t> data;
    ASSERT_TRUE(GrImageWriteMemory(&data, "dds", bits, nullptr, GR_FORMAT_DXT1, dims, 1));
    GrImageFree(bits);
    WriteFile(kFilePicture, data);
}

void WriteArt() {
    WriteMapPicture();
    // The flag art: four columns of 32 x 32 flags, the lower row lighter.
    static const uint32_t kFlagColours[4] = {0xFFE0E0E0u, 0xFFE03030u, 0xFF3060E0u, 0xFFE0C020u};
    WritePicture(kFileFlags, {128, 64}, [](uint32_t u, uint32_t v) {
        const uint32_t x = u % 32, y = v % 32;
        const bool pole = x >= 6 && x < 9 && y >= 4 && y < 30;
        const bool cloth = x >= 9 && x < 9 + (20 - (y > 13 ? y - 13 : 13 - y)) && y >= 4 && y < 22;
        if (pole)
            return 0xFF402010u;
        if (!cloth)
            return 0u;
        return v >= 32 ? kFlagColours[u / 32] | 0x00404040u : kFlagColours[u / 32];
    });
    WritePicture(kFileIconA, {32, 32}, [](uint32_t u, uint32_t v) {
        const int dx = int(u) - 16, dy = int(v) - 16, d2 = dx * dx + dy * dy;
        return d2 < 144 ? (d2 < 36 ? 0xFFFFFFFFu : 0xFFD02020u) : 0u;
    });
    WritePicture(kFileIconB, {32, 32}, [](uint32_t u, uint32_t v) {
        const int dx = std::abs(int(u) - 16), dy = std::abs(int(v) - 16);
        return dx + dy < 13 ? 0xFFC0C0C0u : 0u;
    });
    WritePicture(kFileRing, {64, 64}, [](uint32_t u, uint32_t v) {
        const int dx = int(u) - 32, dy = int(v) - 32, d2 = dx * dx + dy * dy;
        return d2 < 900 && d2 > 680 ? 0xFFFFE060u : 0u;
    });
}

ConstMissionData g_record;
const GmMapWorld kWorld = {
    [] { return 2u; },
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    [](MathRect* rect) {
        *rect = {-kHalf, -kHalf, kHalf, kHalf};
        return true;
    },
    [](MapId map) -> const ConstMissionData* {
        if (map != 0)
            return nullptr;
        g_record = *ConstMissionGetClientData(0);
        g_record.fileId26 = kFilePicture;
        g_record.flags |= GM_MAP_FLAG_NO_TRAIL;
        return &g_record;
    },
    [] { return MapId(0); },
};

struct Marker {
    uint32_t id;
    MathVec2 world;
    uint32_t colour, icon;
};
const Marker kMarkers[] = {{1, {0, 0}, 0, kFileIconA}, {2, {9600, -4800}, 5, kFileIconB},
                           {3, {-14400, -9600}, 0, kFileIconA}};

uint32_t MarkerGet(uint32_t id, CharMarkerInfo* out) {
    *out = CharMarkerInfo{};
    out->text = u"";
    for (const Marker& m : kMarkers)
        if (m.id == id) {
            *out = {m.id, {m.world.x, m.world.y, 0, 0}, m.colour, 0, m.icon, u""};
            return 1;
        }
    return 0;
}

GmMapWindowClient Client() {
    GmMapWindowClient c{};
    c.focusMarker = [] { return 1u; };
    c.mapKind = [] { return 2u; };
    c.markerGet = MarkerGet;
    c.markerEnum = [](uint32_t* cursor, CharMarkerInfo* out) -> uint32_t {
        for (const Marker& m : kMarkers)
            if (m.id >= *cursor) {
                *cursor = m.id + 1;
                return MarkerGet(m.id, out);
            }
        return 0;
    };
    c.heroes = [](std::vector<GmMapHero>* out) {
        *out = {{31, -9600, 9600}, {32, 9600 + 200, -4800 + 200}};
    };
    c.partyFlag = [](CharPoint* out) { *out = {4800, 9600, 0, 0}; };
    return c;
}

class GmMapWindowPicture : public GrRecordTest {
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
        GmMapSetWorld(&kWorld);
        const GmMapWindowClient client = Client();
        GmMapWindowSetClient(&client);
    }
    void TearDown() override {
        for (GmMapWindowLayer* layer : m_layers)
            delete layer;
        GmMapWindowSetClient(nullptr);
        GmMapSetWorld(nullptr);
        GmMapSetPanelZoom(1);
        GrTextureSetFetcher(nullptr);
        if (m_device)
            GrModelShutdown();
        m_archive.reset();
        GrRecordTest::TearDown();
    }
    // The layers, then the arrow when given, as the window draws them.
    std::vector<uint32_t> Frame(GmMapArrow* arrow = nullptr) {
        GrDevClear(m_device, DDI_CLEAR_COLOR | DDI_CLEAR_DEPTH, kBackground);
        for (GmMapWindowLayer* layer : m_layers)
            layer->Draw(m_device);
        for (GmMapWindowLayer* layer : m_layers)
            layer->DrawOverlay(m_device);
        if (arrow) {
            MathVec2 e, c;
            m_camera.View(&e, &c);
            arrow->Draw(m_device, {c.x - e.x / 2, c.y - e.y / 2, c.x + e.x / 2, c.y + e.y / 2}, 1);
        }
        GrDevFlush(m_device);
        std::vector<uint32_t> pixels(size_t(kWidth) * kHeight, 0);
        GrDevCapture(m_device, GR_FORMAT_A8R8G8B8, kWidth, kHeight, pixels.data());
        GrDevEndFrame(m_device);
        return pixels;
    }
    // Compared at half size: each pixel the mean of its four.
    static void ExpectReference(const std::vector<uint32_t>& full, const std::string& name) {
        const uint32_t w = kWidth / 2, h = kHeight / 2;
        std::vector<uint32_t> pixels(size_t(w) * h);
        for (uint32_t y = 0; y < h; ++y)
            for (uint32_t x = 0; x < w; ++x) {
                uint32_t sum[3] = {};
                for (uint32_t k = 0; k < 4; ++k) {
                    const uint32_t p = full[size_t(2 * y + k / 2) * kWidth + 2 * x + k % 2];
                    for (int c = 0; c < 3; ++c)
                        sum[c] += (p >> (16 - 8 * c)) & 0xFF;
                }
                pixels[size_t(y) * w + x] = 0xFF000000u | (sum[0] / 4) << 16 | (sum[1] / 4) << 8 | (sum[2] / 4);
            }
        if (const char* dump = getenv("HM_GL_PICTURE_DUMP")) {
            std::ofstream out(std::string(dump) + "/" + name + ".ppm", std::ios::binary);
            out << "P6\n" << w << " " << h << "\n255\n";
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
        ASSERT_EQ(reference.dims.x, w);
        ASSERT_EQ(reference.dims.y, h);
        EXPECT_LE(ImgTestCountMismatches(reference, pixels.data(), w, 16), w * h / 200) << name;
    }

    std::unique_ptr<TestDefaultArchive> m_archive;
    GmMapWindowCamera m_camera;
    std::vector<GmMapWindowLayer*> m_layers;
};

TEST_F(GmMapWindowPicture, LocalMapWithFlagsAndMarkers) {
    WriteArt();
    ASSERT_TRUE(GmMapUsesLocalMap());
    GmMapSetPanelZoom(1.5f);
    m_camera.size = {float(kWidth), float(kHeight)};
    for (uint32_t* r : {m_camera.mission, m_camera.bounds})
        r[0] = r[1] = 0, r[2] = r[3] = 512;
    m_camera.SetCenter({256, 256}, true);
    m_layers = {GmMapWindowLayerPictureCreate(&m_camera), GmMapWindowLayerHeroFlagsCreate(&m_camera),
                GmMapWindowLayerMarkersCreate(&m_camera)};
    GmMapWindowLayerInfo info;
    for (GmMapWindowLayer* layer : m_layers)
        layer->Describe(&info);
    ASSERT_EQ(info.pictureTiles, 4u);
    EXPECT_TRUE(info.flags[2].near);
    EXPECT_FALSE(info.flags[1].near);
    for (int i = 0; i < 200; ++i) {
        GrTextureUpdate();
        for (GmMapWindowLayer* layer : m_layers)
            layer->Prepare(0.05f);
        if (i % 50 == 49)
            GrTextureLoadFiles();
    }
    GrTextureUpdate();
    const std::vector<uint32_t> pixels = Frame();
    // The middle marker (world 0, 0 at map point 256, 256: the screen's
    // middle) shows its icon's white centre over the map.
    const uint32_t middle = pixels[size_t(kHeight / 2) * kWidth + kWidth / 2];
    EXPECT_GT(middle & 0xFF, 0xC0u);
    ExpectReference(pixels, "MapWindowLocalFlagsMarkers");
}

// The world layer over the kit's continent 1 round the outpost at zoom 2,
// the same flags and markers, and the player's arrow in the middle turned
// north-east.
TEST_F(GmMapWindowPicture, WorldMapWithFlagsMarkersAndTheArrow) {
    WriteArt();
    const char* data = getenv("HM_TEST_DATA");
    std::ifstream in(std::string(data ? data : ".") + "/Content/WorldMap/world1.txt", std::ios::binary);
    const std::string source((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ContentWorldMap world;
    std::string error;
    ASSERT_TRUE(ContentWorldMapParse(source, &world, &error)) << error;
    std::vector<ContentWorldMapFile> files;
    ASSERT_TRUE(ContentWorldMapMakeFiles(world, &files, &error)) << error;
    for (const ContentWorldMapFile& f : files) {
        TArray<uint8_t> bytes;
        bytes.Add(f.bytes.data(), uint32_t(f.bytes.size()));
        WriteFile(f.fileId, bytes);
    }
    static const GmMapWorld kContinent = {
        [] { return 2u; }, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
        [](MathRect* rect) {
            *rect = {-kHalf, -kHalf, kHalf, kHalf};
            return true;
        },
        [](MapId map) { return map == 0 ? ConstMissionGetClientData(0) : nullptr; },
        [] { return MapId(0); },
    };
    GmMapSetWorld(&kContinent);
    ASSERT_FALSE(GmMapUsesLocalMap());
    const ConstWorldData* c = ConstWorldGetData(1);
    ASSERT_TRUE(c);
    GmMapSetPanelZoom(2);
    m_camera.size = {float(kWidth), float(kHeight)};
    m_camera.world = 1;
    GmMapGetMissionRect(m_camera.mission, 0);
    const uint32_t bounds[4] = {c->originX, c->originY, c->width, c->height};
    memcpy(m_camera.bounds, bounds, sizeof(bounds));
    const uint32_t* r = m_camera.mission;
    const MathVec2 middle = {float(r[0] + r[2]) / 2, float(r[1] + r[3]) / 2};
    m_camera.focus = middle;
    m_camera.SetCenter(middle, true);
    m_layers = {GmMapWindowLayerWorldCreate(&m_camera), GmMapWindowLayerHeroFlagsCreate(&m_camera),
                GmMapWindowLayerMarkersCreate(&m_camera)};
    GmMapArrow arrow(23867);
    for (int i = 0; i < 200; ++i) {
        GrTextureUpdate();
        for (GmMapWindowLayer* layer : m_layers)
            layer->Prepare(0.05f);
        if (i % 50 == 49)
            GrTextureLoadFiles();
    }
    GrTextureUpdate();
    ASSERT_TRUE(arrow.Loaded());
    arrow.Place(middle, GmMapArrowHeading({1, 1, -0.5f}), 1 / GmMapPanelZoom());
    ExpectReference(Frame(&arrow), "MapWindowWorldFlagsMarkersArrow");
}

}  // namespace
