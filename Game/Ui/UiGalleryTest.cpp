// The control gallery drawn by the OpenGL ES device off screen (Mesa's
// software rasteriser) and, through the UiGallery program, in a window on a
// virtual X display; both pictures are compared with the stored reference
// Game/Ui/TestData/UiGallery.png.
//
// Tolerance: a pixel matches when each of its colour channels is within 16
// of the reference's; the picture matches when at least 99.5 % of its
// pixels match, as for the other UI pictures.
//
// To renew the reference after an intended change of the plain look: run
// the off-screen test with HM_UI_GALLERY_DUMP=/tmp/gallery.ppm, then
// convert /tmp/gallery.ppm PNG24:Game/Ui/TestData/UiGallery.png
//
// The UiGallery program's edit page, typed into under Xvfb, is compared with
// Game/Ui/TestData/UiGalleryEdit.png: renew it from the screenshot the test
// names when it fails, cut to the window (convert shot.png -crop
// 1024x768+0+0 PNG24:Game/Ui/TestData/UiGalleryEdit.png).
//
// The second page (rich text, list, drop list, tabs) is compared off
// screen with Game/Ui/TestData/UiGalleryRich.png in the same way
// (HM_UI_GALLERY_RICH_DUMP).
#include "Base/Os/Posix/ProgramTestUtil.h"
#include "Base/Os/Posix/TempFolderTestUtil.h"
#include "Engine/Frame/FrameText.h"
#include "Engine/Text/TextTestUtil.h"
#include "Game/Ui/UiGallery.h"
#include "Game/Ui/UiGalleryRich.h"
#include "Game/Ui/UiGalleryTestUtil.h"
#include "Game/Ui/UiTextTestUtil.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr uint32_t kWidth = UI_GALLERY_WIDTH;
constexpr uint32_t kHeight = UI_GALLERY_HEIGHT;
constexpr uint32_t kAllowedMismatches = UI_GALLERY_ALLOWED_MISMATCHES;

bool LoadReference(ImgTestImage* image, const char* name = "UiGallery.png") {
    return UiGalleryLoadReference(image, name);
}
uint32_t Mismatches(const ImgTestImage& reference, const uint32_t* pixels, uint32_t stride) {
    return UiGalleryMismatches(reference, pixels, stride);
}
std::vector<uint8_t> ReadBytes(const std::string& path) {
    return UiGalleryReadBytes(path);
}
void WritePpm(const std::string& path, const std::vector<uint32_t>& pixels) {
    UiGalleryWritePpm(path, pixels);
}

class UiGalleryTest : public UiGalleryDrawTest {};

TEST_F(UiGalleryTest, PlainLookMatchesTheReferencePicture) {
    UiGalleryCreate();
    Draw();
    Draw();  // texts measured in the first pass are laid out in the second
    if (const char* dump = getenv("HM_UI_GALLERY_DUMP"))
        WritePpm(dump, m_pixels);
    ImgTestImage reference;
    ASSERT_TRUE(LoadReference(&reference)) << "no reference picture";
    ASSERT_EQ(reference.dims.x, kWidth);
    ASSERT_EQ(reference.dims.y, kHeight);
    EXPECT_LE(Mismatches(reference, m_pixels.data(), kWidth), kAllowedMismatches) << "pixels unlike the reference";
}

std::u16string LiteralText(const char16_t* text) {
    // Text 8 of the repository's English texts is its first literal parameter.
    return TextWords(TextEncode(8, {TextParam::Str(TEXT_PARAM_LITERAL1, text)}));
}

TEST_F(UiGalleryTest, RichPageMatchesItsReferencePicture) {
    UiTestTexts texts;
    ASSERT_TRUE(texts.Ready()) << "the English texts (HM_TEST_DATA)";
    UiGalleryRichCreate(LiteralText);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (FrameTextPendingDecodes() && std::chrono::steady_clock::now() < deadline) {
        TextPump(16);
        std::this_thread::yield();
    }
    ASSERT_EQ(FrameTextPendingDecodes(), 0u);
    Draw();
    Draw();
    Draw();  // the open list is placed once the drop list is
    if (const char* dump = getenv("HM_UI_GALLERY_RICH_DUMP"))
        WritePpm(dump, m_pixels);
    ImgTestImage reference;
    ASSERT_TRUE(LoadReference(&reference, "UiGalleryRich.png")) << "no reference picture";
    ASSERT_EQ(reference.dims.x, kWidth);
    ASSERT_EQ(reference.dims.y, kHeight);
    EXPECT_LE(Mismatches(reference, m_pixels.data(), kWidth), kAllowedMismatches) << "pixels unlike the reference";
}

// The UiGallery program in a window on a virtual X display, screenshot by
// the client's window-shot script: its window (placed at the display's top
// left) shows the same picture.
TEST(UiGalleryWindow, WindowUnderXvfbMatchesTheReferencePicture) {
    const bool ci = getenv("CI") != nullptr;
    if (system("command -v xvfb-run >/dev/null 2>&1 && command -v import >/dev/null 2>&1") != 0) {
        if (ci)
            FAIL() << "xvfb-run and ImageMagick are needed (hm.sh installs them)";
        GTEST_SKIP() << "no xvfb-run or ImageMagick on this machine";
    }
    ImgTestImage reference;
    ASSERT_TRUE(LoadReference(&reference)) << "no reference picture";
    // The script checks one pixel first: the window's, at (100, 100).
    char expected[8];
    snprintf(expected, sizeof(expected), "%06X", reference.argb[size_t(100) * kWidth + 100] & 0xFFFFFF);
    TestTempFolder folder("hm-ui-gallery-shot");
    ASSERT_TRUE(folder.Made());
    const std::string shot = folder.Path("gallery.png");
    const pid_t pid = fork();
    if (pid == 0) {
        execl("/bin/sh", "sh", HM_XVFB_WINDOW_SHOT, HM_UI_GALLERY_PROGRAM, expected, shot.c_str(), (char*)nullptr);
        _exit(127);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    const std::vector<uint8_t> file = ReadBytes(shot);
    ImgTestImage picture;
    ASSERT_TRUE(!file.empty() && ImgTestStbDecode(file.data(), file.size(), &picture)) << "no screenshot";
    ASSERT_GE(picture.dims.x, kWidth);
    ASSERT_GE(picture.dims.y, kHeight);
    EXPECT_LE(Mismatches(reference, picture.argb.data(), picture.dims.x), kAllowedMismatches)
        << "the window is unlike the reference";
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the window's pixel at (100, 100) is not " << expected;
}

// The edit page of the UiGallery program under a virtual X display, typed
// into by xdotool (Game/Ui/Gallery/TestData/XvfbEditTyping.sh): the script
// checks the filtered paste, Tab, Enter's sign-in, the clipboard, the
// password's absence from the log and the Caps Lock warning; the window it
// leaves behind matches the reference picture.
TEST(UiGalleryWindow, TypingIntoTheEditPageUnderXvfb) {
    TestTempFolder folder("hm-ui-gallery-edit");
    ASSERT_TRUE(folder.Made());
    const std::string shot = folder.Path("edit.png");
    const pid_t pid = fork();
    if (pid == 0) {
        execl("/bin/sh", "sh", HM_XVFB_EDIT_TYPING, HM_UI_GALLERY_PROGRAM, shot.c_str(), (char*)nullptr);
        _exit(127);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    // 77: a tool is missing outside continuous integration (there it fails).
    TEST_NEED(WEXITSTATUS(status) != 77, "xvfb-run, ImageMagick, xdotool and xclip");
    ASSERT_EQ(WEXITSTATUS(status), 0) << "the typing script failed (its output is above)";
    ImgTestImage reference;
    ASSERT_TRUE(LoadReference(&reference, "UiGalleryEdit.png")) << "no reference picture";
    const std::vector<uint8_t> file = ReadBytes(shot);
    ImgTestImage picture;
    ASSERT_TRUE(!file.empty() && ImgTestStbDecode(file.data(), file.size(), &picture)) << "no screenshot";
    ASSERT_GE(picture.dims.x, kWidth);
    ASSERT_GE(picture.dims.y, kHeight);
    EXPECT_LE(Mismatches(reference, picture.argb.data(), picture.dims.x), kAllowedMismatches)
        << "the window is unlike the reference";
}

}  // namespace
