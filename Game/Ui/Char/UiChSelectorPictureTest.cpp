// The character selector drawn by the OpenGL ES device off screen (Mesa's
// software rasteriser), once with its cards rendered into render targets
// (the characters' stand-in figures in front of their region pictures) and
// once on a device without them (the caps bit cleared), each compared with
// its stored reference picture (Game/Ui/TestData/UiChSelector*.png), pixel
// channels within 16 and at least 99.5 % of the pixels matching, as for the
// other UI pictures; and a card with a figure beside one without.
//
// To renew a reference after an intended change: run the test with
// HM_UI_CHSELECTOR_DUMP=/tmp/sel (it writes /tmp/sel-targets.ppm,
// /tmp/sel-plain.ppm and /tmp/sel-figure.ppm), then convert each to PNG24:
// under the reference's name.
#include "Base/Os/Posix/TempFolderTestUtil.h"
#include "Base/Rtl/Exe/File.h"
#include "Base/Rtl/FileId.h"
#include "Base/Rtl/Handle.h"
#include "Base/Rtl/Str.h"
#include "Engine/Event/Event.h"
#include "Engine/Frame/FrameDraw.h"
#include "Engine/Frame/FrameFont.h"
#include "Engine/Frame/FrameInput.h"
#include "Engine/Frame/FrameParts.h"
#include "Engine/Frame/FrameRect.h"
#include "Engine/Frame/FrameSys.h"
#include "Engine/Frame/FrameText.h"
#include "Engine/Gr/Gles3/GlDdi.h"
#include "Engine/Gr/GrMaterial.h"
#include "Engine/Gr/GrModel.h"
#include "Engine/Gr/GrTestUtil.h"
#include "Engine/Gr/Img/ImgFmt.h"
#include "Engine/Gr/Img/ImgPictureTestUtil.h"
#include "Engine/Model/MdlData.h"
#include "Engine/Model/MdlInstTestUtil.h"
#include "Engine/Model/MdlMaterialSet.h"
#include "Engine/Model/MdlTestUtil.h"
#include "Engine/Text/TextTestUtil.h"
#include "Game/Ui/Char/UiChModel.h"
#include "Game/Ui/Char/UiChSelector.h"
#include "Game/Ui/Char/UiChStrip.h"
#include "Game/Ui/PreGame/UiCardSelect.h"
#include "Game/Ui/UiGlTestUtil.h"
#include "Game/Ui/UiStart.h"
#include "Game/Ui/UiTextTestUtil.h"
#include "Tools/Content/ContentArchive.h"
#include "Tools/Content/ContentArt.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr uint32_t kWidth = 640;
constexpr uint32_t kHeight = 320;

// The content kit's art in an archive of the test's own, set as the default
// archive: the cards' region pictures and frame.
class ArtArchive {
public:
    ArtArchive() {
        std::string error;
        ContentFileSet files;
        const char* data = getenv("HM_TEST_DATA");
        for (const char* source : CONTENT_ART_SOURCES) {
            std::ifstream in(std::string(data ? data : ".") + "/" + source, std::ios::binary);
            std::stringstream text;
            text << in.rdbuf();
            std::vector<ContentArt> arts;
            if (!ContentParseArtSource(text.str(), &arts, &error))
                return;
            for (const ContentArt& art : arts)
                files[art.fileId] = ContentWriteArt(art);
        }
        // The kit's stand-in figure.
        const ContentModel figure = TestModelFixture("doll_figure");
        files[figure.fileId] = TestModelBytes(figure);
        m_figurePath = MdlTestIdPath(figure.fileId);
        const std::string path = m_folder.Path("Art.dat");
        if (!ContentWriteArchive(files, path, &error))
            return;
        const std::u16string wide(path.begin(), path.end());
        HArchive archive =
            FileOpenArchive(wide.c_str(), FILE_OPEN_WRITE, nullptr, nullptr, nullptr);
        if (!archive)
            return;
        FileSetDefaultArchive(archive);
        HandleClose(HandleRecOf(archive));  // the registry keeps it open
        m_ready = true;
    }
    ~ArtArchive() { FileSetDefaultArchive(nullptr); }
    bool Ready() const { return m_ready; }
    const char16_t* FigurePath() const { return m_figurePath.c_str(); }

private:
    TestTempFolder m_folder{"hm-chselector"};
    bool m_ready = false;
    std::u16string m_figurePath;
};

class UiChSelectorPictureTest : public GrRecordTest {
protected:
    void SetUp() override {
        GrRecordTest::SetUp();
        m_device = UiGlTestStartFrames(kWidth, kHeight);
        ASSERT_TRUE(m_device) << "no OpenGL ES 3 device on the surfaceless EGL display";
        ModelAddMtlReadyRef(true);
        UiChModelUseFigureFile(m_archive.FigurePath());
    }

    void TearDown() override {
        if (m_selector)
            FrameDestroy(m_selector);
        EXPECT_EQ(UiChModelLiveCount(), 0u);
        UiChModelUseFigureFile(nullptr);
        ModelAddMtlReadyRef(false);
        // The figure's data goes with this test's archive and device.
        ModelShutdown();
        ModelDataShutdown();
        UiGlTestStopFrames();
        GrRecordTest::TearDown();
    }

    // Two characters and an empty slot, their captions decoded; the
    // characters stand as figures unless told otherwise.
    void MakeSelector(bool secondFigure = true) {
        ASSERT_TRUE(m_archive.Ready()) << "the content kit's art (HM_TEST_DATA)";
        m_selector = FrameCreate(0, FRAME_STYLE_FILL_PARENT, 21, UiChSelectorProc, 0, u"Selector");
        for (const char16_t* name : {u"Ann Lee", u"Bea Fox", static_cast<const char16_t*>(nullptr)}) {
            NetCharacterSummary summary{};
            if (name)
                StrCopy(summary.name, name, 20);
            UiChModel* model = nullptr;
            if (name && (secondFigure || name[0] == u'A')) {
                model = UiChModelCreate();
                UiChModelSetAppearance(model, 0);
            }
            UiChSelectorAdd add = {name ? &summary : nullptr, model};
            FrameSend(m_selector, CHSELECTOR_MSG_ADD, &add, nullptr);
            UiChModelRelease(model);  // the selector holds its own
        }
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (FrameTextPendingDecodes() && std::chrono::steady_clock::now() < deadline) {
            TextPump(16);
            std::this_thread::yield();
        }
        ASSERT_EQ(FrameTextPendingDecodes(), 0u);
    }

    void Draw() {
        UiGlTestStep(m_device, 16, UI_CLEAR_COLOR);
        m_pixels = UiGlTestCapture(m_device, kWidth, kHeight);
    }

    void Compare(const char* reference, const char* dumpSuffix) {
        if (const char* dump = getenv("HM_UI_CHSELECTOR_DUMP"))
            ImgTestWritePpm(std::string(dump) + dumpSuffix, kWidth, kHeight, m_pixels.data());
        EXPECT_TRUE(ImgTestMatchesReference(std::string("Game/Ui/TestData/") + reference, kWidth, kHeight, m_pixels));
    }

    ArtArchive m_archive;
    FrameId m_selector = 0;
    std::vector<uint32_t> m_pixels;
};

TEST_F(UiChSelectorPictureTest, CardsRenderedIntoTargetsMatchTheReference) {
    UiTestTexts texts;
    ASSERT_TRUE(texts.Ready()) << "the English texts (HM_TEST_DATA)";
    MakeSelector();
    ASSERT_TRUE(UiChSelectorRendersTargets(m_selector));
    Draw();
    // Every frame renders the two characters' pictures; the empty slot has
    // none.
    const uint64_t before = UiChSelectorRenderedCards();
    Draw();
    Draw();
    EXPECT_EQ(UiChSelectorRenderedCards() - before, 4u);
    Compare("UiChSelector.png", "-targets.ppm");
}

// Two cards over the same region picture, the first with a figure and the
// second without: the figure covers a good part of its card.
TEST_F(UiChSelectorPictureTest, TheFigureStandsInFrontOfThePicture) {
    UiTestTexts texts;
    ASSERT_TRUE(texts.Ready()) << "the English texts (HM_TEST_DATA)";
    MakeSelector(false);
    ASSERT_TRUE(UiChSelectorRendersTargets(m_selector));
    Draw();
    Draw();
    if (const char* dump = getenv("HM_UI_CHSELECTOR_DUMP"))
        ImgTestWritePpm(std::string(dump) + "-figure.ppm", kWidth, kHeight, m_pixels.data());
    const FrameId strip = FrameGetChild(m_selector, CHSELECTOR_CHILD_STRIP);
    const MathRect first = FrameGetOuterRect(UiChStripGetCardButton(strip, 0));
    const MathRect second = FrameGetOuterRect(UiChStripGetCardButton(strip, 1));
    const float pixelsPerUnit = float(kWidth) / FrameGetScreenSize().x;
    // The pictures stand above the caption buttons, as wide as they are
    // (frame coordinates grow upward, pixel rows downward).
    const int x0 = int(std::ceil(first.x0 * pixelsPerUnit)) + 2;
    const int x1 = int(first.x1 * pixelsPerUnit) - 2;
    const int bottom = int((FrameGetScreenSize().y - first.y1) * pixelsPerUnit) - 2;
    const int top = bottom - (x1 - x0);
    const int shift = int(std::lround((second.x0 - first.x0) * pixelsPerUnit));
    ASSERT_GT(x1 - x0, 40);
    ASSERT_GE(top, 0);
    uint32_t differing = 0, total = 0;
    for (int y = top; y < bottom; ++y)
        for (int x = x0; x < x1; ++x, ++total)
            if (ImgTestMaxChannelDifference(m_pixels[size_t(y) * kWidth + x], m_pixels[size_t(y) * kWidth + x + shift]) > 32)
                ++differing;
    EXPECT_GT(differing, total / 3) << "the figure is missing from its card";
}

// A card without a figure is rendered once and keeps its picture; the card
// with a figure is rendered every frame; a device reset renders both again.
TEST_F(UiChSelectorPictureTest, AStillCardIsRenderedOnceAndKeepsItsPicture) {
    UiTestTexts texts;
    ASSERT_TRUE(texts.Ready()) << "the English texts (HM_TEST_DATA)";
    MakeSelector(false);
    ASSERT_TRUE(UiChSelectorRendersTargets(m_selector));
    Draw();
    Draw();
    const std::vector<uint32_t> first = m_pixels;
    const uint64_t before = UiChSelectorRenderedCards();
    for (int i = 0; i < 4; ++i)
        Draw();
    EXPECT_EQ(UiChSelectorRenderedCards() - before, 4u);  // the figure's card only
    uint32_t changed = 0;
    for (size_t i = 0; i < m_pixels.size(); ++i)
        changed += ImgTestMaxChannelDifference(m_pixels[i], first[i]) > IMG_TEST_PICTURE_TOLERANCE;
    EXPECT_LE(changed, kWidth * kHeight / 200);
    GrDevReset(m_device);
    const uint64_t beforeReset = UiChSelectorRenderedCards();
    Draw();
    EXPECT_EQ(UiChSelectorRenderedCards() - beforeReset, 2u);
}

uintptr_t CarouselMaterial(uint32_t fileId) {
    char16_t path[FILE_ID_MAX_PATH];
    FileIdToPath(fileId, path);
    return reinterpret_cast<uintptr_t>(UiCardSelectMakeMaterial(path, 0));
}
void CarouselRelease(uintptr_t material) {
    GrMaterialClose(reinterpret_cast<HGrMaterial>(material));
}
uintptr_t CarouselTargetMaterial(HGrTexture texture) {
    return reinterpret_cast<uintptr_t>(UiCardSelectMakeMaterialFromTexture(texture));
}

// The program's cards: the pre-game carousel draws the selector's targets.
TEST_F(UiChSelectorPictureTest, OnTheCarouselTheCardsShowTheirFigures) {
    UiTestTexts texts;
    ASSERT_TRUE(texts.Ready()) << "the English texts (HM_TEST_DATA)";
    static const UiCardSelectParams params = {0.4f, 0.4f, 0.0f, 1.0f, 1.0f, 8};
    const UiChSelectorStrip strip = {UiCardSelectProc, reinterpret_cast<uintptr_t>(&params), CarouselMaterial,
                                     CarouselRelease, CarouselTargetMaterial};
    UiChSelectorSetStrip(&strip);
    MakeSelector();
    ASSERT_TRUE(UiChSelectorRendersTargets(m_selector));
    // The figures' skin: the stand-in's light tan, unlike the cards' frame,
    // glow and captions. The cards fade in; drawn until both figures show.
    const auto figurePixels = [this] {
        uint32_t count = 0;
        for (uint32_t argb : m_pixels) {
            const int r = int(argb >> 16 & 0xFF), g = int(argb >> 8 & 0xFF), b = int(argb & 0xFF);
            if (r > 170 && g > 140 && r > b + 40)
                ++count;
        }
        return count;
    };
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    do {
        Draw();
    } while (figurePixels() < 2000 && std::chrono::steady_clock::now() < deadline);
    if (const char* dump = getenv("HM_UI_CHSELECTOR_DUMP"))
        ImgTestWritePpm(std::string(dump) + "-carousel.ppm", kWidth, kHeight, m_pixels.data());
    EXPECT_GE(figurePixels(), 2000u) << "the figures are missing from the carousel's cards";
    FrameDestroy(m_selector);
    m_selector = 0;
    UiChSelectorSetStrip(nullptr);
}

TEST_F(UiChSelectorPictureTest, WithoutTargetsTheCardsShowTheirPictures) {
    UiTestTexts texts;
    ASSERT_TRUE(texts.Ready()) << "the English texts (HM_TEST_DATA)";
    UiChSelectorSetCapsMask(~CHSELECTOR_CAPS_RENDER_TARGETS);
    MakeSelector();
    UiChSelectorSetCapsMask(0xFFFFFFFFu);
    EXPECT_FALSE(UiChSelectorRendersTargets(m_selector));
    const uint64_t before = UiChSelectorRenderedCards();
    Draw();
    Draw();
    Draw();
    EXPECT_EQ(UiChSelectorRenderedCards(), before);
    Compare("UiChSelectorNoTargets.png", "-plain.ppm");
}

}  // namespace
