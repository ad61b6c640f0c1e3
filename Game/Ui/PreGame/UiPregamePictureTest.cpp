// The pre-game scene with a card carousel over it, and the loading screen
// with its region picture and progress bar, drawn by the OpenGL ES device
// off screen (Mesa's software rasteriser) and compared with the stored
// references in Game/Ui/PreGame/TestData: UiPregameCards.png (the cards
// standing, with their captions), UiPregameCardsRising.png (the cards rising
// again one after another, their captions tilted with them) and LdFrame.png.
// The pictures come from the content kit's UI art, written into an archive
// of the test's own, and the repository's English texts.
//
// Tolerance: a pixel matches when each of its colour channels is within 16
// of the reference's; the picture matches when at least 99.5 % of its
// pixels match, as for the other UI pictures.
//
// To renew a reference after an intended change: run the test with
// HM_PREGAME_PICTURE_DUMP=/tmp/pregame (writes /tmp/pregame-<name>.ppm),
// then convert /tmp/pregame-<name>.ppm PNG24:Game/Ui/PreGame/TestData/<name>.png
#include "Base/Rtl/Exe/FileTestUtil.h"
#include "Base/Os/Posix/TempFolderTestUtil.h"
#include "Base/Rtl/FileId.h"
#include "Engine/Controls/CtlProgress.h"
#include "Engine/Event/Event.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameDraw.h"
#include "Engine/Frame/FrameFont.h"
#include "Engine/Frame/FrameInput.h"
#include "Engine/Frame/FrameParts.h"
#include "Engine/Frame/FrameRect.h"
#include "Engine/Frame/FrameSys.h"
#include "Engine/Frame/FrameText.h"
#include "Engine/Gr/Gles3/GlDdi.h"
#include "Engine/Gr/GrBuild.h"
#include "Engine/Gr/GrDdi.h"
#include "Engine/Gr/GrDev.h"
#include "Engine/Gr/GrMaterial.h"
#include "Engine/Gr/GrModel.h"
#include "Engine/Gr/GrTestUtil.h"
#include "Engine/Gr/Img/ImgFmt.h"
#include "Engine/Gr/Img/ImgTestUtil.h"
#include "Engine/Text/Text.h"
#include "Engine/Text/TextTestUtil.h"
#include "Game/Ui/PreGame/LdFrame.h"
#include "Game/Ui/PreGame/UiCardSelect.h"
#include "Game/Ui/PreGame/UiPlayMode.h"
#include "Game/Ui/PreGame/UiPregame.h"
#include "Game/Ui/UiGlTestUtil.h"
#include "Game/Ui/UiTextTestUtil.h"
#include "Tools/Content/ContentArchive.h"
#include "Tools/Content/ContentArt.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr uint32_t kWidth = 640;
constexpr uint32_t kHeight = 360;
constexpr uint32_t kAllowedMismatches = kWidth * kHeight / 200;
constexpr uint32_t kTolerance = 16;

std::string SourceRoot() {
    const char* root = getenv("HM_TEST_DATA");
    return root ? root : ".";
}

std::vector<uint8_t> ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

bool LoadReference(const char* name, ImgTestImage* image) {
    const char* data = getenv("HM_TEST_DATA");
    const std::vector<uint8_t> file =
        ReadBytes(std::string(data ? data : ".") + "/Game/Ui/PreGame/TestData/" + name + ".png");
    return !file.empty() && ImgTestStbDecode(file.data(), file.size(), image);
}

void Dump(const char* name, const std::vector<uint32_t>& pixels) {
    const char* prefix = getenv("HM_PREGAME_PICTURE_DUMP");
    if (!prefix)
        return;
    std::ofstream out(std::string(prefix) + "-" + name + ".ppm", std::ios::binary);
    out << "P6\n" << kWidth << " " << kHeight << "\n255\n";
    for (uint32_t argb : pixels) {
        const char rgb[3] = {char((argb >> 16) & 0xFF), char((argb >> 8) & 0xFF), char(argb & 0xFF)};
        out.write(rgb, 3);
    }
}

// The kit's UI art in an archive of its own, set as the default archive.
class KitArtArchive {
public:
    KitArtArchive() {
        std::string error;
        ContentFileSet files;
        for (const char* source : CONTENT_ART_SOURCES) {
            std::vector<ContentArt> arts;
            if (!ContentParseArtSource(TestReadFile(SourceRoot() + "/" + source), &arts, &error))
                return;
            for (const ContentArt& art : arts)
                files[art.fileId] = ContentWriteArt(art);
        }
        const std::string path = m_folder.Path() + "/art.dat";
        if (!ContentWriteArchive(files, path, &error))
            return;
        m_archive = std::make_unique<TestDefaultArchiveFile>(path, 0);
    }
    bool Made() const { return m_archive && m_archive->Made(); }

private:
    TestTempFolder m_folder;
    std::unique_ptr<TestDefaultArchiveFile> m_archive;
};

class UiPregamePictureTest : public GrRecordTest {
protected:
    void SetUp() override {
        GrRecordTest::SetUp();
        m_device = UiGlTestStartFrames(kWidth, kHeight);
        ASSERT_TRUE(m_device) << "no OpenGL ES 3 device on the surfaceless EGL display";
        const UiPregameServices services = {[] {}, [](uint32_t) { return false; }, nullptr, nullptr};
        UiPregameSetServices(&services);
    }

    void TearDown() override {
        UiGlTestStopFrames();
        UiPregameSetServices(nullptr);
        UiCardSelectHoldBorderPhase(-1.0f);
        GrRecordTest::TearDown();
    }

    // Render steps of ms each; the picture of the last, top row first.
    void Draw(unsigned steps, uint32_t ms) {
        for (unsigned i = 0; i < steps; ++i)
            UiGlTestStep(m_device, ms, 0xFF000000);
        m_pixels = UiGlTestCapture(m_device, kWidth, kHeight);
    }

    // At least steps render steps, then more until two pictures in a row
    // are the same (the pictures load from the archive over several steps),
    // for at most ten seconds.
    void DrawUntilSteady(unsigned steps, uint32_t ms) {
        Draw(steps, ms);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        std::vector<uint32_t> previous;
        while (previous != m_pixels && std::chrono::steady_clock::now() < deadline) {
            previous = m_pixels;
            Draw(1, ms);
        }
    }

    void ExpectLikeReference(const char* name) {
        Dump(name, m_pixels);
        ImgTestImage reference;
        ASSERT_TRUE(LoadReference(name, &reference)) << "no reference picture " << name;
        ASSERT_EQ(reference.dims.x, kWidth);
        ASSERT_EQ(reference.dims.y, kHeight);
        EXPECT_LE(ImgTestCountMismatches(reference, m_pixels.data(), kWidth, kTolerance), kAllowedMismatches)
            << "pixels unlike the reference " << name;
    }

    // Runs the text system until every frame has its decoded text (at most
    // ten seconds).
    void PumpTexts() {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (FrameTextPendingDecodes() && std::chrono::steady_clock::now() < deadline) {
            TextPump(16);
            std::this_thread::yield();
        }
        ASSERT_EQ(FrameTextPendingDecodes(), 0u);
    }

    std::vector<uint32_t> m_pixels;
};

TEST_F(UiPregamePictureTest, SceneWithTheCarouselMatchesItsReferencePicture) {
    KitArtArchive archive;
    ASSERT_TRUE(archive.Made());
    UiTestTexts texts;
    ASSERT_TRUE(texts.Ready()) << "the English texts (HM_TEST_DATA)";
    const FrameId scene = FrameCreate(0, FRAME_STYLE_FILL_PARENT, 5, UiPregameProc, 0, nullptr);
    const UiCardSelectParams params = {0.6f, 0.6f, -0.2f, 0.0f, 1.0f, 4};
    const FrameId cards =
        FrameCreate(scene, FRAME_STYLE_FILL_PARENT, 10, UiCardSelectProc, reinterpret_cast<uintptr_t>(&params), nullptr);
    const float whole[4] = {0, 0, 1, 1};
    // The play-mode choice's cards and captions, the third card a grey
    // caption (not selectable).
    const uint32_t files[3] = {UI_PLAY_MODE_CARD_PVE_FILE, UI_PLAY_MODE_CARD_PVP_FILE, UI_PLAY_MODE_CARD_PVE_FILE};
    const uint32_t captions[3] = {380, 382, 380};
    for (uint32_t i = 0; i < 3; ++i) {
        char16_t path[FILE_ID_MAX_PATH];
        FileIdStreamToPath(files[i], 0, path);
        HGrMaterial material = UiCardSelectMakeMaterial(path, 64);
        UiCardSelectAdd(cards, i < 2, material, whole);
        GrMaterialClose(material);
        UiCardSelectSetText(cards, i, TextEncodeId(captions[i]), false);
    }
    UiCardSelectSetSelected(cards, 1);
    // The chosen card's border runs round it: held at an eighth of a turn,
    // so that the pictures repeat.
    UiCardSelectHoldBorderPhase(0.125f);
    PumpTexts();
    DrawUntilSteady(40, 100);  // four seconds: every card stands
    for (uint32_t i = 0; i < 3; ++i) {
        UiCardSelectCaptionInfo info;
        ASSERT_TRUE(UiCardSelectGetCaption(cards, i, &info));
        EXPECT_FALSE(info.text.empty()) << "caption " << i << " decoded";
        EXPECT_GT(info.glyphModels, 0u) << "caption " << i << " drawn";
    }
    ExpectLikeReference("UiPregameCards");
    // The phase reaches the drawing: a quarter of a turn on, the border's
    // pattern has moved on by one of its cells.
    const std::vector<uint32_t> held = m_pixels;
    UiCardSelectHoldBorderPhase(0.375f);
    Draw(1, 100);
    uint32_t moved = 0;
    for (size_t i = 0; i < held.size(); ++i)
        moved += held[i] != m_pixels[i];
    EXPECT_GT(moved, 500u) << "the border did not move";
    EXPECT_LT(moved, kWidth * kHeight / 10) << "more than the border moved";
    // The cards rise again one after another, their captions tilted and
    // fading with them: the first almost upright, the last just lifting.
    UiCardSelectHoldBorderPhase(0.125f);
    FrameSend(cards, UI_CARD_SELECT_MSG_RESTART_FADE, nullptr, nullptr);
    Draw(13, 50);
    const float fades[3] = {UiCardSelectGetState(cards)->Card(0).fade.value,
                            UiCardSelectGetState(cards)->Card(1).fade.value,
                            UiCardSelectGetState(cards)->Card(2).fade.value};
    EXPECT_GT(fades[0], fades[1]);
    EXPECT_GT(fades[1], fades[2]);
    EXPECT_GT(fades[2], 0.1f);
    EXPECT_LT(fades[1], 0.95f) << "the middle card still tilted";
    ExpectLikeReference("UiPregameCardsRising");
    FrameDestroy(scene);
}

TEST_F(UiPregamePictureTest, LoadingScreenMatchesItsReferencePicture) {
    KitArtArchive archive;
    ASSERT_TRUE(archive.Made());
    // Half the files are here; the server is not known yet.
    static const LdFrameSources sources = {
        [](ExeAddr* out) { *out = {}; },
        [](LdProgressReport* out) { *out = {7, 50, 2, 512000, 64000, 12}; },
        [] { return false; },
        [] { return uint32_t(1000000); },
    };
    LdFrameSetSources(&sources);
    // Map 900 is past the mission table: the picture of region 0, also when
    // a snapshot is asked for with no map loaded.
    LdCreateParams params = {900, 1, 0};
    const FrameId loading = FrameCreate(0, FRAME_STYLE_FILL_PARENT, 0, LdFrameProc, reinterpret_cast<uintptr_t>(&params), nullptr);
    ASSERT_EQ(LdFrameGetBackgroundFile(), 134761u);
    FrameCreate(loading, 0x2100, LD_FRAME_CODE_PROGRESS, CtlProgressProc, 0, nullptr);
    DrawUntilSteady(10, 100);
    ExpectLikeReference("LdFrame");
    FrameDestroy(loading);
    LdFrameSetSources(nullptr);
}

}  // namespace
