// Screenshots: the numbering of the files in the folder, the capture of a
// picture drawn by the OpenGL ES device on an EGL pbuffer (checked with
// ImageMagick's identify for its size and colours), the BMP option and the
// chat lines of both outcomes.
#include "Game/Ui/UiScreenCapture.h"

#include "Base/Os/Posix/ProgramTestUtil.h"
#include "Base/Os/Posix/TempFolderTestUtil.h"
#include "Base/Os/OsPath.h"
#include "Base/Rtl/Str.h"
#include "Base/Rtl/StrTestUtil.h"
#include "Engine/Event/Event.h"
#include "Engine/Frame/FrameDraw.h"
#include "Engine/Frame/FrameInput.h"
#include "Engine/Frame/FrameMsg.h"
#include "Engine/Frame/FrameRect.h"
#include "Engine/Frame/FrameSys.h"
#include "Engine/Frame/FrameText.h"
#include "Engine/Gr/Gles3/GlDdi.h"
#include "Engine/Gr/GrDev.h"
#include "Engine/Gr/GrTestUtil.h"
#include "Game/Char/CharCli.h"
#include "Game/Param/Param.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

// Checks the choice of a picture's file name against real folders, then whole captures drawn by a
// real device. The naming tests need only a temporary folder set as the user data folder. The
// capture tests use a fixture whose frame draws a known picture and saves after render, so a
// request followed by one Draw yields a file, which external tools then inspect. Folder, hooks and
// counters are global state, so tests put them back when they finish.
std::u16string Wide(const std::string& text) {
    return std::u16string(text.begin(), text.end());
}

void Touch(const std::string& path) {
    std::ofstream(path) << "x";
}

// The output of a shell command, trailing line ends dropped.
std::string Shell(const std::string& command) {
    // When the command cannot be started the result stays empty, so a comparison with the expected
    // output fails instead of the test crashing. Longer output arrives in pieces of up to 255
    // characters and is joined.
    std::string out;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[256];
        while (fgets(buffer, sizeof(buffer), pipe))
            out += buffer;
        pclose(pipe);
    }
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r'))
        out.pop_back();
    return out;
}

struct NameCase {
    const char* what;
    std::vector<std::string> present;
    unsigned fillFrom, fillTo;  // also present: hm<fillFrom>.jpg .. hm<fillTo>.jpg
    const char* expected;       // null: no name
};

// With hm999, hm001 and hm002 present the largest is 999, and 1000 is past the limit, so the
// search restarts at 1 and stops at 3. Names the parser rejects count as 0, which is never handed
// out, so they neither raise the largest number nor block one.
TEST(UiScreenFileName, NextNumberAboveTheLargestElseTheLowestFree) {
    const NameCase kCases[] = {
        {"an empty folder", {}, 0, 0, "hm001.jpg"},
        {"after 998", {"hm998.jpg"}, 0, 0, "hm999.jpg"},
        {"999 taken: the lowest free", {"hm999.jpg", "hm500.jpg"}, 0, 0, "hm001.jpg"},
        {"999 taken, 1 and 2 too", {"hm999.jpg", "hm001.jpg", "hm002.bmp"}, 0, 0, "hm003.jpg"},
        {"a BMP counts", {"hm042.bmp"}, 0, 0, "hm043.jpg"},
        {"a short name does not count", {"hm1.jpg", "hm77.jpg"}, 0, 0, "hm001.jpg"},
        {"letters for digits do not count", {"hmabc.jpg", "hm12x.jpg"}, 0, 0, "hm001.jpg"},
        {"a folder does not count", {"hm700.jpg/"}, 0, 0, "hm001.jpg"},
        {"hm000 counts as 0", {"hm000.jpg"}, 0, 0, "hm001.jpg"},
        {"every number taken", {}, 1, 999, nullptr},
        {"only 637 free", {"hm637.txt"}, 1, 999, nullptr},
    };
    for (const NameCase& c : kCases) {
        SCOPED_TRACE(c.what);
        TestTempFolder temp("hm-screen");
        ASSERT_TRUE(temp.Made());
        const std::string screens = temp.Path("Screens");
        ASSERT_EQ(system(("mkdir -p '" + screens + "'").c_str()), 0);
        for (const std::string& name : c.present) {
            // A trailing slash in the table asks for a folder. The listing returns files only, so
            // "hm700.jpg" as a folder must not push the next number to 701.
            if (name.back() == '/')
                ASSERT_EQ(system(("mkdir '" + screens + "/" + name + "'").c_str()), 0);
            else
                Touch(screens + "/" + name);
        }
        // A fillFrom of 0 means no run at all. The remainder keeps the number at three digits for
        // the buffer and changes nothing up to 999.
        for (unsigned n = c.fillFrom; n && n <= c.fillTo; ++n) {
            char name[32];
            snprintf(name, sizeof(name), "hm%03u.jpg", n % 1000);
            // When a case also lists names, the run leaves out hm637.jpg. The listed hm637.txt
            // then holds that number, because the parser accepts whatever follows the point, so
            // all 999 numbers are taken and no name comes back.
            if (std::string(name) != "hm637.jpg" || c.present.empty())
                Touch(screens + "/" + name);
        }
        const std::u16string base = Wide(temp.Path());
        UiScreenSetUserDataFolder(base.c_str());
        char16_t path[MAX_PATH];
        const unsigned got = UiScreenGetFileName(MAX_PATH, path);
        if (c.expected) {
            ASSERT_EQ(got, 1u);
            EXPECT_EQ(TestNarrow(path), screens + "/" + c.expected);
        } else {
            EXPECT_EQ(got, 0u);
            // The path is emptied before anything can fail, so a caller never sees a half-built
            // name.
            EXPECT_EQ(path[0], 0);
        }
        // The setter keeps only the pointer, and base ends with this round of the loop, so the
        // default is put back before then.
        UiScreenSetUserDataFolder(nullptr);
    }
}

TEST(UiScreenFileName, MakesTheFolderWithEveryLevelAndFailsWhereItCannot) {
    TestTempFolder temp("hm-screen");
    ASSERT_TRUE(temp.Made());
    // Neither "a" nor "b" exists yet, so three levels have to be made, with "Screens" as the last.
    const std::u16string deep = Wide(temp.Path("a/b"));
    UiScreenSetUserDataFolder(deep.c_str());
    char16_t path[MAX_PATH];
    ASSERT_EQ(UiScreenGetFileName(MAX_PATH, path), 1u);
    EXPECT_EQ(TestNarrow(path), temp.Path("a/b/Screens/hm001.jpg"));

    // A file where the folder should be.
    Touch(temp.Path("file"));
    // "file" is a plain file, so "file/Screens" cannot be created and the call gives 0.
    const std::u16string blocked = Wide(temp.Path("file"));
    UiScreenSetUserDataFolder(blocked.c_str());
    EXPECT_EQ(UiScreenGetFileName(MAX_PATH, path), 0u);
    // An empty folder name is refused rather than taken as the current directory.
    UiScreenSetUserDataFolder(u"");
    EXPECT_EQ(UiScreenGetFileName(MAX_PATH, path), 0u);
    UiScreenSetUserDataFolder(nullptr);
}

// The parser alone: only "hm" + three digits + "." + three characters.
TEST(UiScreenFileName, ParsesOnlyThePicturesOwnNames) {
    struct Case {
        const char16_t* name;
        unsigned number;
    };
    // "hm042.bmp" gives 0 * 100 + 4 * 10 + 2 = 42. "hm0420.jpg" fails on its length of ten, while
    // "hm042xjpg" has the right nine units but no point at index 5. The prefix is compared by
    // case.
    const Case kCases[] = {{u"hm042.bmp", 42}, {u"hm999.jpg", 999}, {u"hm001.png", 1}, {u"hm1.jpg", 0},
                           {u"hm0420.jpg", 0}, {u"HM042.jpg", 0},   {u"hm04a.jpg", 0}, {u"hm042xjpg", 0}};
    for (const Case& c : kCases)
        EXPECT_EQ(UiScreenParseNumber(c.name), c.number) << TestNarrow(c.name);
}

// A frame that draws two solid bands and saves a requested capture after
// render, as the root frame does.
constexpr uint32_t kTopColor = 0xFF2060E0;     // blue, over the top half
constexpr uint32_t kClearColor = 0xFFE04010;   // red-orange, the rest
int32_t PictureProc(const FrameMsgHdr& hdr, void* data, void* out) {
    if (hdr.msgId == FRAME_MSG_REPAINT) {
        const auto* request = static_cast<const FrameRepaintRec*>(data);
        // The frame's y runs upwards, so the band from height / 2 to height is the top half; for a
        // height of 187 it starts at 93.5.
        if (request->layers & 1)
            FrameAddSolidModel(hdr.frameId, {0, request->height / 2, request->width, request->height}, kTopColor, 0,
                               nullptr);
        return 0;
    }
    if (hdr.msgId == FRAME_MSG_POST_RENDER) {
        // This message comes with every render, while the save asserts that a capture is pending,
        // so the check has to come first.
        if (UiScreenCapturePending())
            UiScreenCaptureSave();
        return 0;
    }
    if (hdr.msgId == COMM_MSG_TEXT) {
        const auto* text = static_cast<const CommMsgText*>(data);
        // The user data is the address of the fixture's m_lines, set in SetUp; the teardown shuts
        // the frames down while that member still lives. The text is copied into a string of its
        // own, still coded.
        auto* lines = reinterpret_cast<std::vector<std::pair<uint32_t, std::u16string>>*>(FrameGetUserData(hdr.frameId));
        lines->push_back({text->channel, text->text});
        return 0;
    }
    return FrameCallBase(hdr, data, out);
}

// Counts up on show and down on hide, so 0 means every hide was matched by a show and -1 means
// hidden now.
int s_uiShown;
int s_qualityRaised;

class UiScreenCaptureTest : public GrRecordTest {
protected:
    // Odd sides, unlike each other, so that a swapped width and height or a
    // rounded size shows.
    static constexpr uint32_t kWidth = 333;
    // At 333 pixels a 24-bit row takes 999 bytes, which a BMP pads to 1000, so the BMP test covers
    // row padding as well.
    static constexpr uint32_t kHeight = 187;

    void SetUp() override {
        GrRecordTest::SetUp();
        GlDdiSetHeadless(true);
        GlDdiInstall();
        m_device = GrDevCreate(DDI_INTERFACE_NONE, 0, nullptr);
        ASSERT_TRUE(m_device) << "no OpenGL ES 3 device on the EGL pbuffer";
        GrDevSetModeMetric(m_device, GR_MODE_WINDOWED, GR_METRIC_WIDTH, kWidth);
        GrDevSetModeMetric(m_device, GR_MODE_WINDOWED, GR_METRIC_HEIGHT, kHeight);
        // A value other than 0, so that the request's change to 0 and the later return to 2 can
        // both be seen.
        GrDevSetModeMetric(m_device, GR_MODE_WINDOWED, GR_METRIC_TEXTURE_LOD, 2);
        GrDevSetMode(m_device, GR_MODE_WINDOWED);
        FrameInstallRendererHooks();
        FrameInputInstall();
        FrameInit(m_device);
        const int32_t size[2] = {int32_t(kWidth), int32_t(kHeight)};
        uint32_t handled = 0;
        // The frame system must learn the window's size first: the picture frame below is sized
        // from the root's client rectangle.
        FrameOnWindowSize({EVENT_MODE_LIVE, EVENT_SIZE, sizeof(size), &handled, nullptr}, size);
        m_frame = FrameCreate(0, 0, 1, PictureProc, 0, nullptr);
        const MathRect root = FrameGetClientRect(FrameGetRoot());
        FrameSetRect(m_frame, {0, 0}, {root.x1 - root.x0, root.y1 - root.y0});
        FrameSetUserData(m_frame, uintptr_t(&m_lines));
        FrameRegisterMsg(m_frame, FRAME_MSG_POST_RENDER);
        FrameRegisterMsg(m_frame, COMM_MSG_TEXT);
        ASSERT_TRUE(m_temp.Made());
        // Held in a member because the setter keeps only the pointer; it has to last until
        // TearDown puts the default back.
        m_base = Wide(m_temp.Path());
        UiScreenSetUserDataFolder(m_base.c_str());
        // The null second member makes each capture without the interface also pass through a hook
        // that is not installed. The lambdas capture nothing, as plain function pointers require,
        // and so count in file-level variables.
        static const UiScreenHooks hooks = {
            [](bool show) { s_uiShown += show ? 1 : -1; },
            nullptr,
            [] { ++s_qualityRaised; },
            [] { --s_qualityRaised; },
        };
        UiScreenSetHooks(&hooks);
        s_uiShown = s_qualityRaised = 0;
    }

    void TearDown() override {
        UiScreenSetHooks(nullptr);
        UiScreenSetUserDataFolder(nullptr);
        FrameShutdown();
        FrameSetTextureHooks(nullptr);
        GrRecordTest::TearDown();
    }

    // One whole frame: clear, tick, render. The post-render message arrives within it, so a
    // capture requested before Draw is already saved when Draw returns. The clear supplies the
    // lower half, which the frame leaves undrawn.
    void Draw() {
        GrDevClear(m_device, DDI_CLEAR_COLOR | DDI_CLEAR_DEPTH, kClearColor);
        uint32_t ms = 16, handled = 0;
        EventFrameResult result = {0, 0, EVENT_MAX_ELAPSED_MS};
        FrameOnTick({EVENT_MODE_LIVE, EVENT_TICK, sizeof(ms), &handled, nullptr}, &ms);
        FrameOnPostTick({EVENT_MODE_LIVE, EVENT_RENDER, sizeof(ms), &handled, &result}, &ms);
    }

    TestTempFolder m_temp{"hm-screen"};
    std::u16string m_base;
    FrameId m_frame = 0;
    std::vector<std::pair<uint32_t, std::u16string>> m_lines;
};

TEST_F(UiScreenCaptureTest, CaptureWritesAJpegAtTheBackBufferSize) {
    TEST_NEED(TestHasProgram("identify"), "ImageMagick's identify");
    Draw();
    UiScreenCaptureRequest(true);
    EXPECT_TRUE(UiScreenCapturePending());
    EXPECT_EQ(GrDevGetMetric(m_device, GR_METRIC_TEXTURE_LOD), 0u);  // full textures while pending
    EXPECT_EQ(s_qualityRaised, 1);
    UiScreenCaptureRequest(false);  // a second request is ignored: the interface stays
    EXPECT_EQ(s_uiShown, 0);
    Draw();
    EXPECT_FALSE(UiScreenCapturePending());
    EXPECT_EQ(s_qualityRaised, 0);
    EXPECT_EQ(GrDevGetMetric(m_device, GR_METRIC_TEXTURE_LOD), 2u);

    const std::string file = m_temp.Path("Screens/hm001.jpg");
    EXPECT_EQ(Shell("identify -format '%m %w %h' '" + file + "'"), "JPEG 333 187");
    // Blue at the top, red-orange at the bottom: neither flipped nor with
    // its channels swapped (JPEG moves colours a little).
    auto pixel = [&](int x, int y) {
        // ImageMagick counts y from the top, unlike the frame, so y = 20 lies in the blue band and
        // y = 170 below it.
        const std::string rgb = Shell("convert '" + file + "' -format '%[fx:int(255*p{" + std::to_string(x) + "," +
                                    std::to_string(y) + "}.r)] %[fx:int(255*p{" + std::to_string(x) + "," +
                                    std::to_string(y) + "}.g)] %[fx:int(255*p{" + std::to_string(x) + "," +
                                    std::to_string(y) + "}.b)]' info:");
        // If the command prints nothing the values stay -1, which is further than 12 from the red
        // of either colour, so the check fails.
        int r = -1, g = -1, b = -1;
        sscanf(rgb.c_str(), "%d %d %d", &r, &g, &b);
        return std::vector<int>{r, g, b};
    };
    auto near = [](const std::vector<int>& got, uint32_t argb) {
        // The shifts 16, 8 and 0 pick red, green and blue: 0xFF2060E0 gives 32, 96 and 224. Each
        // channel may be off by up to 12.
        for (int i = 0; i < 3; ++i)
            if (std::abs(got[i] - int((argb >> (16 - 8 * i)) & 0xFF)) > 12)
                return false;
        return true;
    };
    EXPECT_TRUE(near(pixel(160, 20), kTopColor));
    EXPECT_TRUE(near(pixel(160, 170), kClearColor));

    // Two requests were made but one was ignored, so there is one picture and one line.
    ASSERT_EQ(m_lines.size(), 1u);
    EXPECT_EQ(m_lines[0].first, UI_SCREEN_CHAT_CHANNEL);
    // The path stands as a literal inside the coded line, so it can be searched for without
    // decoding.
    EXPECT_NE(m_lines[0].second.find(Wide(file)), std::u16string::npos) << "the line names the file";

    // The next capture takes the next number; without the interface, the
    // interface comes back after the save.
    UiScreenCaptureRequest(false);
    // The interface is hidden by the request itself, ahead of the render that is to be captured.
    EXPECT_EQ(s_uiShown, -1);
    Draw();
    EXPECT_EQ(s_uiShown, 0);
    EXPECT_EQ(Shell("identify -format '%w %h' '" + m_temp.Path("Screens/hm002.jpg") + "'"), "333 187");
}

TEST_F(UiScreenCaptureTest, WithHm999PresentTheLowestFreeNumberIsUsed) {
    TEST_NEED(TestHasProgram("identify"), "ImageMagick's identify");
    ASSERT_EQ(system(("mkdir -p '" + m_temp.Path("Screens") + "'").c_str()), 0);
    // Empty files are enough to take a number, since only names are looked at. 999 sends the
    // search back to 1, which is taken too, so 2 is next.
    Touch(m_temp.Path("Screens/hm999.jpg"));
    Touch(m_temp.Path("Screens/hm001.jpg"));
    Draw();
    UiScreenCaptureRequest(true);
    Draw();
    EXPECT_EQ(Shell("identify -format '%m %w %h' '" + m_temp.Path("Screens/hm002.jpg") + "'"), "JPEG 333 187")
        << "folder: " << Shell("ls -l '" + m_temp.Path("Screens") + "'") << "\nchat lines: " << m_lines.size()
        << (m_lines.empty() ? "" : ", last: " + TestNarrow(m_lines.back().second));
}

TEST_F(UiScreenCaptureTest, BmpOptionWritesABmp) {
    TEST_NEED(TestHasProgram("identify"), "ImageMagick's identify");
    ParamSetFlag(PARAM_FLAG_BMP, 1);
    Draw();
    UiScreenCaptureRequest(true);
    Draw();
    // The option is global; it goes back before the checks so that a failing one cannot leave it
    // on for later tests.
    ParamSetFlag(PARAM_FLAG_BMP, 0);
    // The number is still 1 because the name is chosen as .jpg first and only its extension is
    // changed; "BMP3" is how ImageMagick reports this kind of BMP.
    EXPECT_EQ(Shell("identify -format '%m %w %h' '" + m_temp.Path("Screens/hm001.bmp") + "'"), "BMP3 333 187");
    ASSERT_EQ(m_lines.size(), 1u);
    EXPECT_NE(m_lines[0].second.find(u"hm001.bmp"), std::u16string::npos);
}

TEST_F(UiScreenCaptureTest, NoFileNameShowsTheLineAndRestoresEverything) {
    Touch(m_temp.Path("Screens"));  // a file where the folder should be
    Draw();
    // Asked for without the interface, so that the hidden interface is among the things to
    // restore. The save gives up before reading the picture back, yet the restoring steps after it
    // still run.
    UiScreenCaptureRequest(false);
    Draw();
    EXPECT_FALSE(UiScreenCapturePending());
    EXPECT_EQ(s_uiShown, 0);
    EXPECT_EQ(s_qualityRaised, 0);
    EXPECT_EQ(GrDevGetMetric(m_device, GR_METRIC_TEXTURE_LOD), 2u);
    ASSERT_EQ(m_lines.size(), 1u);
    EXPECT_EQ(m_lines[0].first, UI_SCREEN_CHAT_CHANNEL);
    // The line for a missing name carries no path, so nothing in it may look like a picture's file
    // name.
    EXPECT_EQ(m_lines[0].second.find(u"hm"), std::u16string::npos);
}

}  // namespace
