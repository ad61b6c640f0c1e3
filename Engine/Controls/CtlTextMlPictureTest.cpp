// The default picture source of the markup walk over a temporary archive:
// a picture file gives a picture, a file that is not a picture and a missing
// file each give their log line and the walk goes on.
#include "Engine/Controls/CtlTextMl.h"

#include "Base/Rtl/Exe/File.h"
#include "Base/Rtl/Handle.h"
#include "Base/Rtl/Log.h"
#include "Base/Rtl/LogTestUtil.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace {

void WriteFile(uint32_t fileId, const std::vector<uint8_t>& bytes) {
    HFile file = FileOpenStream(nullptr, fileId, 0, FILE_OPEN_WRITE, nullptr);
    ASSERT_TRUE(file);
    FileWrite(file, bytes.data(), uint32_t(bytes.size()));
    HandleClose(HandleRecOf(file));
}

// A 1 x 1 24-bit BMP.
const std::vector<uint8_t> kBmp = {'B', 'M', 58, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0, 40, 0, 0, 0, 1, 0, 0, 0, 1, 0,
                                   0,   0,   1,  0, 24, 0, 0, 0, 0, 0, 4, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                   0,   0,   0,  0, 0, 0, 0x20, 0x40, 0x80, 0};

size_t g_pictures = 0;

void Snippet(const CtlTextMl::MarkupState&, const MathRect&, MathVec2*, MathRect*, uint32_t*, const char16_t*,
             void*) {}

void Picture(const CtlTextMl::MarkupState&, HGrMaterial material, MathVec2, MathVec2, MathVec2, MathVec2, MathVec2,
             void*) {
    EXPECT_TRUE(material);
    ++g_pictures;
}

class CtlTextMlPictureTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_folder = "/tmp/hm_markup_test_" + std::to_string(getpid());
        mkdir(m_folder.c_str(), 0700);
        m_path = m_folder + "/Hm.dat";
        unlink(m_path.c_str());
        const std::u16string wide(m_path.begin(), m_path.end());
        HArchive archive = FileOpenArchive(wide.c_str(), FILE_OPEN_WRITE, nullptr, nullptr, nullptr);
        ASSERT_TRUE(archive);
        FileSetDefaultArchive(archive);
        HandleClose(HandleRecOf(archive));
        WriteFile(70001, kBmp);
        const char text[] = "not a picture";
        WriteFile(70002, std::vector<uint8_t>(text, text + sizeof(text)));
        m_log = LogQueueCreate(0);
    }
    void TearDown() override {
        LogQueueDestroy(m_log);
        FileSetDefaultArchive(nullptr);
        unlink(m_path.c_str());
        rmdir(m_folder.c_str());
    }
    std::string m_folder, m_path;
    LogQueue* m_log = nullptr;
};

TEST_F(CtlTextMlPictureTest, ArchiveFilesThatAreNoPictureAreLoggedNotFatal) {
    CtlTextMl::MarkupState base = {};
    base.textStyle = -1;
    CtlTextMl::MarkupArgs args = {};
    args.baseState = &base;
    args.baseHeight = 10;
    args.rect = {0, 0, 100, 100};
    args.text = u"<img fileId=70001 size=(8,8)><img fileId=70002 size=(8,8)><img fileId=70003 size=(8,8)>";
    args.imageFunc = Picture;
    args.snippetFunc = Snippet;
    g_pictures = 0;
    CtlTextMl::Markup(args);
    EXPECT_EQ(g_pictures, 1u);
    // Only the walk's own lines: the texture layer may log about the picture
    // it loads, at a time that depends on its loading thread.
    std::vector<std::string> lines = TestLogTake(m_log);
    lines.erase(std::remove_if(lines.begin(), lines.end(),
                               [](const std::string& line) { return line.rfind("CtlTextMl::", 0) != 0; }),
                lines.end());
    EXPECT_EQ(lines,
              (std::vector<std::string>{
                  "CtlTextMl::MarkupTagImage() ERROR: The file specified using file ID 70002 is not a picture. "
                  "Context: \"<img fileId=70002 size=(8,8)>",
                  "CtlTextMl::MarkupTagImage() ERROR: The image file specified using file ID 70003 does not exist "
                  "in this client's archive. Context: \"<img fileId=70003 size=(8,8)>"}));
}

}  // namespace
