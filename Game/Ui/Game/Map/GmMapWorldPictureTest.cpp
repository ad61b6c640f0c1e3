// The world map drawn by the OpenGL ES device off screen (Mesa's software
// rasteriser) from the kit's art, world map tiles, forms and English texts:
// the outpost's continent in detail with its location tags, and the same
// with the outpost's information popup open, compared with
// Game/Ui/Game/Map/TestData/WorldMapDetail.png and WorldMapDetailPopup.png.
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
const GmMapWorldHooks kHooks = {
    [] { return kOutpost; },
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
        // The kit's world map of continent 1 goes into the archive with the art.
        std::ifstream in(ImgTestTreePath("Content/WorldMap/world1.txt"));
        const std::string source((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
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
        GmMapSetWorld(&kWorld);
        GmMapWorldSetHooks(&kHooks);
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
    UiTestTexts texts;
    ASSERT_TRUE(texts.Ready()) << "the English texts (HM_TEST_DATA)";
    m_root = FrameCreate(0, FRAME_STYLE_FILL_PARENT, 1, nullptr, 0, nullptr);
    const FrameId map = FrameCreate(m_root, 0xA0, 145, GmMapWorldProc, 0, nullptr);
    ASSERT_TRUE(map);
    FrameSend(map, 84, reinterpret_cast<void*>(uintptr_t(1)), nullptr);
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

}  // namespace
