// The world map drawn by the OpenGL ES device off screen (Mesa's software
// rasteriser) from the kit's art, world map tiles, forms and English texts:
// the outpost's continent in detail with its location tags, and the same
// with the outpost's information popup open, a made-up continent large
// enough to zoom in its overview, the player's arrow on the outpost, and the
// inset of a map south of a made-up continent, compared with
// Game/Ui/Game/Map/TestData/WorldMapDetail.png, WorldMapDetailPopup.png,
// WorldMapOverview.png, WorldMapArrow.png and WorldMapInset.png.
//
// To renew the references after an intended change of the look: run the
// test with HM_WORLD_MAP_PICTURES_DUMP=/tmp, then for each NAME
// convert /tmp/NAME.ppm PNG24:Game/Ui/Game/Map/TestData/NAME.png
#include "Game/Ui/Game/Map/GmMapWorld.h"

#include "Base/Os/Posix/TempFolderTestUtil.h"
#include "Base/Rtl/Exe/FileTestUtil.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameForm.h"
#include "Engine/Frame/FrameRect.h"
#include "Engine/Gr/GrDev.h"
#include "Engine/Gr/GrTestUtil.h"
#include "Engine/Gr/GrTextureFile.h"
#include "Engine/Gr/GrTextureMod.h"
#include "Engine/Gr/Img/ImgPictureTestUtil.h"
#include "Game/Ui/Game/Map/GmMapHelpers.h"
#include "Game/Ui/Game/Map/GmMapWorldRules.h"
#include "Game/Ui/Game/Map/GmMapWorldTestUtil.h"
#include "Game/Ui/UiGlTestUtil.h"
#include "Game/Ui/UiKitTestUtil.h"
#include "Game/Ui/UiTextTestUtil.h"
#include "Tools/Content/ContentWorldMap.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr uint32_t kWidth = 640;
constexpr uint32_t kHeight = 360;
constexpr uint32_t kClear = 0xFF000000;
constexpr MapId kOutpost = 0;

// The character stands in the outpost, on continent 1.
const GmMapWorld kWorld = {
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
    [] { return kOutpost; },
};
MapId s_last = kOutpost;
const GmMapWorldHooks kHooks = {
    [] { return s_last; },
    nullptr,
    nullptr,
    [] { return MAP_ID_NONE; },
};

class GmMapWorldPictureTest : public GrRecordTest {
protected:
    void SetUp() override {
        GrRecordTest::SetUp();
        m_device = UiGlTestStartFrames(kWidth, kHeight);
        ASSERT_TRUE(m_device) << "no OpenGL ES 3 device on the surfaceless EGL display";
        ASSERT_TRUE(m_kit.Made());
        GmMapWorldSetHooks(&kHooks);
    }
    // The kit's art and forms with the world map tiles of a continent
    // source.
    void LoadKit(const std::string& source) {
        ContentWorldMap world;
        std::string error;
        ASSERT_TRUE(ContentWorldMapParse(source, &world, &error)) << error;
        std::vector<ContentWorldMapFile> files;
        ASSERT_TRUE(ContentWorldMapMakeFiles(world, &files, &error)) << error;
        std::map<uint32_t, std::vector<uint8_t>> extra;
        for (ContentWorldMapFile& f : files)
            extra[f.fileId] = std::move(f.bytes);
        UiTestLoadKitArtAndForms(m_kit, &m_archive, {}, {}, &extra);
        ASSERT_FALSE(HasFatalFailure());
        UiTestRegisterGameFontHeights();
    }
    static std::string KitSource(const std::string& treePath) {
        std::ifstream in(ImgTestTreePath(treePath));
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    FrameId OpenMap() {
        m_root = FrameCreate(0, FRAME_STYLE_FILL_PARENT, 1, nullptr, 0, nullptr);
        const FrameId map = FrameCreate(m_root, 0xA0, 145, GmMapWorldProc, 0, nullptr);
        FrameSend(map, 84, reinterpret_cast<void*>(uintptr_t(1)), nullptr);
        return map;
    }
    void TearDown() override {
        if (m_root)
            FrameDestroy(m_root);
        GmMapWorldSetHooks(nullptr);
        GmMapSetWorld(nullptr);
        UiGlTestStopFrames();
        FrameFormClearAll();
        m_archive.reset();
        GrRecordTest::TearDown();
    }
    // Steps until the view's pictures are in and every text decoded.
    void Settle() {
        for (int i = 0; i < 8; ++i) {
            UiGlTestStepWhileTextDecodes(m_device, 100, 4, kClear);
            GrTextureLoadFiles();
            GrTextureUpdate();
        }
        UiGlTestStepWhileTextDecodes(m_device, 100, 4, kClear);
    }
    void ExpectPicture(const std::string& name) {
        Settle();
        m_pixels = UiGlTestCapture(m_device, kWidth, kHeight);
        ImgTestDumpWhenAsked("HM_WORLD_MAP_PICTURES_DUMP", name, kWidth, kHeight, m_pixels.data());
        EXPECT_TRUE(ImgTestMatchesReference("Game/Ui/Game/Map/TestData/" + name + ".png", kWidth, kHeight, m_pixels));
    }

    HGrDevice m_device = nullptr;
    TestTempFolder m_kit{"hm-world-map-pictures"};
    std::unique_ptr<TestDefaultArchiveFile> m_archive;
    FrameId m_root = 0;
    std::vector<uint32_t> m_pixels;
};

// Continent 1 is small: the world map opens in detail round its middle,
// the outpost's tag among the others; a pick on the outpost opens its
// popup beside the tag.
TEST_F(GmMapWorldPictureTest, TheOutpostsContinentInDetailAndWithItsPopup) {
    LoadKit(KitSource("Content/WorldMap/world1.txt"));
    ASSERT_FALSE(HasFatalFailure());
    UiTestTexts texts;
    ASSERT_TRUE(texts.Ready()) << "the English texts (HM_TEST_DATA)";
    s_last = kOutpost;
    GmMapSetWorld(&kWorld);
    const FrameId map = OpenMap();
    ASSERT_TRUE(map);
    GmMapWorldInfo info{};
    ASSERT_TRUE(GmMapWorldGetInfo(map, &info));
    EXPECT_EQ(info.continent, 1u);
    EXPECT_EQ(info.state, uint32_t(GM_MAP_WORLD_DETAIL));
    ExpectPicture("WorldMapDetail");
    const FrameId tag = FrameGetChild(map, GM_MAP_WORLD_CODE_TAG_FIRST + kOutpost);
    ASSERT_TRUE(tag);
    FrameNotifyRec rec = {tag, GM_MAP_WORLD_CODE_TAG_FIRST + kOutpost, 7, 0, nullptr, 0};
    FrameSendSys(map, FRAME_MSG_NOTIFY, &rec, nullptr);
    ASSERT_TRUE(FrameGetChild(map, GM_MAP_WORLD_CODE_POPUP));
    ExpectPicture("WorldMapDetailPopup");
}

// A continent larger than 2048 map units (a made-up one on world 2) opens
// in the overview with the whole continent in the frame and its locations'
// compact tags.
TEST_F(GmMapWorldPictureTest, AContinentThatZoomsOpensInTheOverview) {
    LoadKit("world 2\n"
            "sea 40 70 100\n"
            "land 150 138 96  700 600  3000 380  5400 700  5700 2400  5100 4000  3000 4300  900 3900  500 2200\n"
            "region Duskmere_Wolds 92 112 70  1400 1100  2900 1000  3100 2500  1500 2700\n"
            "region Saltlight_Reach 130 120 104  3400 1500  5000 1300  5200 3300  3500 3500\n"
            "town Northwatch 2100 1500\n"
            "town Lowferry 4300 2900\n");
    ASSERT_FALSE(HasFatalFailure());
    UiTestTexts texts;
    ASSERT_TRUE(texts.Ready()) << "the English texts (HM_TEST_DATA)";
    GmMapWorldFakeMaps maps;
    maps.Add(50, 2, 2100, 1500);
    maps.Add(51, 2, 4300, 2900);
    maps.Add(52, 2, 1200, 3400, 5);
    maps.current = 50;
    s_last = 50;
    const GmMapWorldHooks hooks = {
        [] { return s_last; },
        nullptr,
        [](unsigned continent, unsigned* count) { return GmMapWorldFakeMaps::s_active->Continent(continent, count); },
        [] { return MAP_ID_NONE; },
    };
    GmMapWorldSetHooks(&hooks);
    const FrameId map = OpenMap();
    ASSERT_TRUE(map);
    GmMapWorldInfo info{};
    ASSERT_TRUE(GmMapWorldGetInfo(map, &info));
    EXPECT_EQ(info.continent, 2u);
    EXPECT_EQ(info.state, uint32_t(GM_MAP_WORLD_OVERVIEW));
    ExpectPicture("WorldMapOverview");
    for (MapId m : {50u, 51u, 52u})
        EXPECT_TRUE(FrameGetChild(map, GM_MAP_WORLD_CODE_TAG_FIRST + m)) << m;
    // The continent's height fills the frame.
    ASSERT_TRUE(GmMapWorldGetInfo(map, &info));
    EXPECT_NEAR(info.visible.y0, 0, 0.5f);
    EXPECT_NEAR(info.visible.y1, 4608, 0.5f);
    FrameDestroy(m_root);
    m_root = 0;
    GmMapWorldSetHooks(&kHooks);
}

// The character stands in the middle of the outpost, the game camera looking
// north-east: the arrow stands in the middle of the frame over the outpost's
// tag, turned that way.
TEST_F(GmMapWorldPictureTest, ThePlayersArrowOnTheOutpost) {
    LoadKit(KitSource("Content/WorldMap/world1.txt"));
    ASSERT_FALSE(HasFatalFailure());
    UiTestTexts texts;
    ASSERT_TRUE(texts.Ready()) << "the English texts (HM_TEST_DATA)";
    static uint32_t s_rect[4];
    GmMapGetMissionRect(s_rect, kOutpost);
    ASSERT_TRUE(s_rect[0] < s_rect[2] && s_rect[1] < s_rect[3]);
    GmMapWorld world = kWorld;
    world.mapRect = [](MathRect* rect) {
        *rect = {0, 0, float(s_rect[2] - s_rect[0]) * 96, float(s_rect[3] - s_rect[1]) * 96};
        return true;
    };
    GmMapSetWorld(&world);
    const GmMapWorldHooks hooks = {
        [] { return kOutpost; },
        [](MathVec2* p) {
            *p = {float(s_rect[2] - s_rect[0]) * 48, float(s_rect[3] - s_rect[1]) * 48};
            return true;
        },
        nullptr,
        [] { return MAP_ID_NONE; },
        nullptr,
        nullptr,
        nullptr,
        [](MathVec3* look) {
            *look = {1, 1, -0.5f};
            return true;
        },
    };
    GmMapWorldSetHooks(&hooks);
    const FrameId map = OpenMap();
    ASSERT_TRUE(map);
    GmMapWorldInfo info{};
    ASSERT_TRUE(GmMapWorldGetInfo(map, &info));
    EXPECT_TRUE(info.arrowShown);
    ExpectPicture("WorldMapArrow");
    ASSERT_TRUE(GmMapWorldGetInfo(map, &info));
    EXPECT_NEAR(info.arrowAt.x, info.size.x / 2, 1);
    EXPECT_NEAR(info.arrowAt.y, info.size.y / 2, 1);
    FrameDestroy(m_root);
    m_root = 0;
    GmMapWorldSetHooks(&kHooks);
}

// A map just south of a made-up continent's picture (world 2) opens its
// inset beside its point: the map window with the inset camera in its
// dialog frame, over the continent's southern edge.
TEST_F(GmMapWorldPictureTest, TheInsetOfAMapSouthOfTheContinent) {
    LoadKit("world 2\n"
            "sea 40 70 100\n"
            "land 150 138 96  700 600  3000 380  5400 700  5700 2400  5100 4000  3000 4300  900 3900  500 2200\n"
            "town Northwatch 2100 1500\n");
    ASSERT_FALSE(HasFatalFailure());
    UiTestTexts texts;
    ASSERT_TRUE(texts.Ready()) << "the English texts (HM_TEST_DATA)";
    const ConstWorldData* c = ConstWorldGetData(2);
    ASSERT_TRUE(c);
    GmMapWorldFakeMaps maps;
    maps.Add(50, 2, 2100, 1500);
    maps.Add(53, 2, 3000, c->height + 100);
    maps.current = 53;
    s_last = 53;
    const GmMapWorldHooks hooks = {
        [] { return s_last; },
        nullptr,
        [](unsigned continent, unsigned* count) { return GmMapWorldFakeMaps::s_active->Continent(continent, count); },
        [] { return MAP_ID_NONE; },
        [](MathRect* rect) {
            *rect = {0, 0, 128 * 96, 128 * 96};
            return true;
        },
    };
    GmMapWorldSetHooks(&hooks);
    const FrameId map = OpenMap();
    ASSERT_TRUE(map);
    const FrameId button = FrameGetChild(map, GM_MAP_WORLD_CODE_INSET_BUTTON);
    ASSERT_TRUE(button);
    FrameNotifyRec press = {button, GM_MAP_WORLD_CODE_INSET_BUTTON, 7, 0, nullptr, 0};
    FrameSendSys(map, FRAME_MSG_NOTIFY, &press, nullptr);
    ASSERT_TRUE(FrameGetChild(map, GM_MAP_WORLD_CODE_INSET));
    ExpectPicture("WorldMapInset");
    FrameDestroy(m_root);
    m_root = 0;
    GmMapWorldSetHooks(&kHooks);
}

}  // namespace
