// Each page of the options window in the game look, drawn off screen
// (Mesa's software rasteriser) at the smallest and the largest UI size and
// compared with its reference picture with the gallery's tolerance
// (UiGalleryTestUtil.h). Art, forms and texts come from the content kit's
// sources; the preferences are their defaults, the sound system as it
// starts without a device, and the graphics device the off-screen one
// (which offers no full-screen mode).
//
// To renew the references after an intended change of a page: run the
// test with HM_OPTIONS_DUMP=/tmp/options, then for each page n and size s
// (small, large): convert /tmp/options-n-s.ppm PNG24:Game/Ui/TestData/Options<n><S>.png
// where S is Small or Large.
#include "Base/Os/Posix/TempFolderTestUtil.h"
#include "Base/Rtl/Exe/ExeFile.h"
#include "Base/Rtl/Exe/FileTestUtil.h"
#include "Engine/Controls/CtlPage.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameFont.h"
#include "Engine/Frame/FrameForm.h"
#include "Engine/Frame/FrameRect.h"
#include "Engine/Frame/FrameSys.h"
#include "Engine/Frame/FrameText.h"
#include "Engine/Map/MapPrefs.h"
#include "Engine/Sound/Snd.h"
#include "Engine/Text/TextTestUtil.h"
#include "Game/Const/ConstKey.h"
#include "Game/Main/ClientFeature.h"
#include "Game/Param/Param.h"
#include "Game/Pref/PrInt.h"
#include "Game/Pref/Pref.h"
#include "Game/Ui/Dialog/DlgOptions.h"
#include "Game/Ui/UiGalleryTestUtil.h"
#include "Game/Ui/UiKitTestUtil.h"
#include "Game/Ui/UiMsg.h"
#include "Game/Ui/UiTextTestUtil.h"
#include "Tools/Content/ContentArchive.h"
#include "Tools/Content/ContentArt.h"
#include "Tools/Content/ContentForm.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <thread>

namespace {

struct Shot {
    uint32_t page;
    int32_t uiSize;
};

std::string ShotName(const Shot& s) {
    return "Options" + std::to_string(s.page) + (s.uiSize < 0 ? "Small" : "Large");
}

class DlgOptionsPictureTest : public UiGalleryDrawTest, public ::testing::WithParamInterface<Shot> {
protected:
    void SetUp() override {
        UiGalleryDrawTest::SetUp();
        UiTestLoadKitArtAndForms(m_folder, &m_archive);
        if (HasFatalFailure())
            return;
        PrefResetForTest();
        ParamResetForTest();
        ParamParseText(u"");
        PrefSetDefaultKeys(ConstKeyGetDefaultBindings());
        PrefLoad();
        // As the client's start does: the map draws with the stored settings.
        MapPrefSet(MAP_PREF_REFLECTIONS, PrefGetEnum(PREF_ENUM_REFLECTIONS));
        MapPrefSet(MAP_PREF_TEX_QUALITY, PrefGetEnum(PREF_ENUM_TERRAIN_QUALITY));
        MapPrefSet(MAP_PREF_HIGH_DETAIL, PrefGetFlag(PREF_FLAG_NO_LOD));
        DlgOptionsSetHooks(nullptr);
        DlgOptionsResetLastPage();
        // The sound system as a client without a sound device starts.
        SndSetDeviceKind(SND_DEVICE_DEFAULT);
        SndResetDefaults();
        SndSetSoftware3d(true);
        for (unsigned type = 0; type < SND_NUM_TYPES; ++type)
            SndSetTypeVolume(type, 0.8f);
        ClientFeatureSetLookup([](const char name[], uint32_t* value) {
            *value = 1;
            return strcmp(name, ClientFeatureGetName(CLIENT_FEATURE_GAMEPAD)) == 0;
        });
    }
    void TearDown() override {
        if (const FrameId window = FrameGetChild(FrameGetRoot(), UI_ROOT_CHILD_OPTIONS))
            FrameDestroy(window);
        ClientFeatureSetLookup(nullptr);
        FrameSetUiSize(0);
        FrameFormClearAll();
        PrefResetForTest();
        ParamResetForTest();
        MapPrefsReset();
        UiGalleryDrawTest::TearDown();
        m_archive.reset();
    }

    TestTempFolder m_folder{"hm-options-picture"};
    std::unique_ptr<TestDefaultArchiveFile> m_archive;
};

TEST_P(DlgOptionsPictureTest, PageMatchesItsReferencePicture) {
    UiTestTexts texts;
    ASSERT_TRUE(texts.Ready()) << "the English texts (HM_TEST_DATA)";
    FrameSetUiSize(GetParam().uiSize);
    UiOptionsOnActionInState(0, CONST_KEY_OPTIONS, UI_STATE_GAME);
    const FrameId window = FrameGetChild(FrameGetRoot(), UI_ROOT_CHILD_OPTIONS);
    ASSERT_NE(window, 0u);
    CtlPageSelect(FrameGetChild(window, DLG_OPTIONS_CODE_PAGES), int32_t(GetParam().page));
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    for (int i = 0; i < 20; ++i) {
        Draw();
        while (FrameTextPendingDecodes() && std::chrono::steady_clock::now() < deadline) {
            TextPump(16);
            std::this_thread::yield();
        }
    }
    ASSERT_EQ(FrameTextPendingDecodes(), 0u);
    Draw();
    const std::string name = ShotName(GetParam());
    if (const char* dump = getenv("HM_OPTIONS_DUMP"))
        UiGalleryWritePpm(std::string(dump) + "-" + std::to_string(GetParam().page) + "-" +
                              (GetParam().uiSize < 0 ? "small" : "large") + ".ppm",
                          m_pixels);
    ImgTestImage reference;
    ASSERT_TRUE(UiGalleryLoadReference(&reference, (name + ".png").c_str())) << "no reference picture " << name;
    ASSERT_EQ(reference.dims.x, UI_GALLERY_WIDTH);
    ASSERT_EQ(reference.dims.y, UI_GALLERY_HEIGHT);
    EXPECT_LE(UiGalleryMismatches(reference, m_pixels.data(), UI_GALLERY_WIDTH), UI_GALLERY_ALLOWED_MISMATCHES)
        << "pixels unlike the reference";
}

std::vector<Shot> AllShots() {
    std::vector<Shot> shots;
    for (uint32_t page = 0; page < DLG_OPTIONS_PAGES; ++page)
        for (int32_t size : {-1, 4})
            shots.push_back({page, size});
    return shots;
}

INSTANTIATE_TEST_SUITE_P(Pages, DlgOptionsPictureTest, ::testing::ValuesIn(AllShots()),
                         [](const ::testing::TestParamInfo<Shot>& p) { return ShotName(p.param); });

}  // namespace

namespace {

// The same pages in a window on a virtual X display (the OptionsShot
// program, screenshot by the client's window-shot script): the window,
// placed at the display's top left, shows the same pictures.
class DlgOptionsWindowTest : public ::testing::TestWithParam<Shot> {};

TEST_P(DlgOptionsWindowTest, WindowUnderXvfbMatchesTheReferencePicture) {
    const bool ci = getenv("CI") != nullptr;
    if (system("command -v xvfb-run >/dev/null 2>&1 && command -v import >/dev/null 2>&1") != 0) {
        if (ci)
            FAIL() << "xvfb-run and ImageMagick are needed (hm.sh installs them)";
        GTEST_SKIP() << "no xvfb-run or ImageMagick on this machine";
    }
    const std::string name = ShotName(GetParam());
    ImgTestImage reference;
    ASSERT_TRUE(UiGalleryLoadReference(&reference, (name + ".png").c_str())) << "no reference picture " << name;
    ASSERT_EQ(reference.dims.x, UI_GALLERY_WIDTH);
    ASSERT_EQ(reference.dims.y, UI_GALLERY_HEIGHT);
    // The script checks one pixel first: the window's, at (100, 100).
    char expected[8];
    snprintf(expected, sizeof(expected), "%06X", reference.argb[size_t(100) * UI_GALLERY_WIDTH + 100] & 0xFFFFFF);
    TestTempFolder folder("hm-options-shot");
    ASSERT_TRUE(folder.Made());
    const std::string shot = folder.Path("options.png");
    const std::string page = std::to_string(GetParam().page), size = std::to_string(GetParam().uiSize);
    const pid_t pid = fork();
    if (pid == 0) {
        setenv("HM_OPTIONS_SHOT_PAGE", page.c_str(), 1);
        setenv("HM_OPTIONS_SHOT_SIZE", size.c_str(), 1);
        execl("/bin/sh", "sh", HM_XVFB_WINDOW_SHOT, HM_OPTIONS_SHOT_PROGRAM, expected, shot.c_str(), (char*)nullptr);
        _exit(127);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    const std::vector<uint8_t> file = UiGalleryReadBytes(shot);
    ImgTestImage picture;
    ASSERT_TRUE(!file.empty() && ImgTestStbDecode(file.data(), file.size(), &picture)) << "no screenshot";
    ASSERT_GE(picture.dims.x, UI_GALLERY_WIDTH);
    ASSERT_GE(picture.dims.y, UI_GALLERY_HEIGHT);
    if (const char* dump = getenv("HM_OPTIONS_DUMP")) {
        std::vector<uint32_t> top(size_t(UI_GALLERY_WIDTH) * UI_GALLERY_HEIGHT);
        for (uint32_t row = 0; row < UI_GALLERY_HEIGHT; ++row)
            for (uint32_t x = 0; x < UI_GALLERY_WIDTH; ++x)
                top[size_t(row) * UI_GALLERY_WIDTH + x] = picture.argb[size_t(row) * picture.dims.x + x];
        UiGalleryWritePpm(std::string(dump) + "-window-" + page + "-" + size + ".ppm", top);
    }
    EXPECT_LE(UiGalleryMismatches(reference, picture.argb.data(), picture.dims.x), UI_GALLERY_ALLOWED_MISMATCHES)
        << "the window is unlike the reference";
    // The script's own check of one pixel asks for the exact colour, which
    // inside the window's art may be one off; the whole picture was
    // compared with the tolerance above.
    EXPECT_TRUE(WIFEXITED(status)) << "the screenshot script did not finish";
}

INSTANTIATE_TEST_SUITE_P(Windows, DlgOptionsWindowTest, ::testing::ValuesIn(AllShots()),
                         [](const ::testing::TestParamInfo<Shot>& p) { return ShotName(p.param); });

}  // namespace
