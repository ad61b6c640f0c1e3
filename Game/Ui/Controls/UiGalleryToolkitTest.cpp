// The gallery's toolkit page drawn off screen at the smallest and the largest
// UI size, each compared with its reference picture with the gallery's
// tolerance (UiGalleryTestUtil.h). The art comes from the content kit's
// sources, built into an archive of the test's own.
//
// To renew a reference after an intended change of the game look: run the
// test with HM_UI_GALLERY_TOOLKIT_DUMP=/tmp/toolkit, then
// convert /tmp/toolkit-small.ppm PNG24:Game/Ui/TestData/UiGalleryToolkitSmall.png
// convert /tmp/toolkit-large.ppm PNG24:Game/Ui/TestData/UiGalleryToolkitLarge.png
#include "Base/Os/Posix/TempFolderTestUtil.h"
#include "Base/Rtl/Exe/ExeFile.h"
#include "Base/Rtl/Exe/FileTestUtil.h"
#include "Base/Services/Url.h"
#include "Engine/Frame/FrameFont.h"
#include "Engine/Frame/FrameRect.h"
#include "Engine/Frame/FrameSys.h"
#include "Engine/Frame/FrameText.h"
#include "Engine/Text/TextTestUtil.h"
#include "Game/Ui/Controls/UiGalleryToolkit.h"
#include "Game/Ui/UiGalleryTestUtil.h"
#include "Game/Ui/UiTextTestUtil.h"
#include "Tools/Content/ContentArchive.h"
#include "Tools/Content/ContentArt.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <thread>

namespace {

std::u16string LiteralText(const char16_t* text) {
    // Text 8 of the repository's English texts is its first literal parameter.
    return TextWords(TextEncode(8, {TextParam::Str(TEXT_PARAM_LITERAL1, text)}));
}

struct Scale {
    int32_t uiSize;
    const char* name;  // of the reference and the dump
};

class UiGalleryToolkitTest : public UiGalleryDrawTest, public ::testing::WithParamInterface<Scale> {
protected:
    void SetUp() override {
        UiGalleryDrawTest::SetUp();
        ContentFileSet files;
        std::string error;
        const char* root = getenv("HM_TEST_DATA");
        std::vector<ContentArt> arts;
        ASSERT_TRUE(ContentReadArtSources(root ? root : ".", &arts, &error)) << error;
        for (const ContentArt& art : arts)
            if (!art.icon)  // the page shows no icons
                files[art.fileId] = ContentWriteArt(art);
        ASSERT_TRUE(m_folder.Made());
        const std::string archive = m_folder.Path("Art.dat");
        ASSERT_TRUE(ContentWriteArchive(files, archive, &error)) << error;
        m_archive = std::make_unique<TestDefaultArchiveFile>(archive, FILE_OPEN_READ | FILE_OPEN_READONLY);
        ASSERT_TRUE(m_archive->Made());
        // One size step of the built-in font, 14 high: sizes above it enlarge
        // the interface by 15 % a step, sizes below shrink it by 10 %.
        const int32_t extents[2] = {14, 14};
        FrameFontRegister(0, 0, 0, 0, extents, 0, nullptr, nullptr, 0);
    }
    void TearDown() override {
        UiGalleryToolkitDestroy();
        UiGalleryDrawTest::TearDown();
        m_archive.reset();
    }
    TestTempFolder m_folder{"hm-gallery-toolkit"};
    std::unique_ptr<TestDefaultArchiveFile> m_archive;
};

TEST_P(UiGalleryToolkitTest, ToolkitMatchesItsReferencePicture) {
    UiTestTexts texts;
    ASSERT_TRUE(texts.Ready()) << "the English texts (HM_TEST_DATA)";
    FrameSetUiSize(GetParam().uiSize);
    UrlSetLanguage(0);  // the web link's address
    UiGalleryToolkitCreate(LiteralText);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (FrameTextPendingDecodes() && std::chrono::steady_clock::now() < deadline) {
        TextPump(16);
        std::this_thread::yield();
    }
    ASSERT_EQ(FrameTextPendingDecodes(), 0u);
    // Forty steps of 16 ms: texts laid out, the open list placed.
    for (int i = 0; i < 40; ++i)
        Draw();
    if (const char* dump = getenv("HM_UI_GALLERY_TOOLKIT_DUMP"))
        UiGalleryWritePpm(std::string(dump) + "-" + GetParam().name + ".ppm", m_pixels);
    ImgTestImage reference;
    const std::string file = std::string("UiGalleryToolkit") + (GetParam().uiSize < 0 ? "Small" : "Large") + ".png";
    ASSERT_TRUE(UiGalleryLoadReference(&reference, file.c_str())) << "no reference picture " << file;
    ASSERT_EQ(reference.dims.x, UI_GALLERY_WIDTH);
    ASSERT_EQ(reference.dims.y, UI_GALLERY_HEIGHT);
    EXPECT_LE(UiGalleryMismatches(reference, m_pixels.data(), UI_GALLERY_WIDTH), UI_GALLERY_ALLOWED_MISMATCHES)
        << "pixels unlike the reference";
}

INSTANTIATE_TEST_SUITE_P(UiSizes, UiGalleryToolkitTest,
                         ::testing::Values(Scale{-1, "small"}, Scale{4, "large"}),
                         [](const ::testing::TestParamInfo<Scale>& p) { return std::string(p.param.name); });

}  // namespace
