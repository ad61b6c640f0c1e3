#include "Game/Download/DnArchive.h"

#include "Base/Os/Posix/TempFolderTestUtil.h"
#include "Base/Rtl/StrTestUtil.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>
#include <vector>

namespace {

class DnArchiveTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_folder.Made());
        DnArchiveSetFolder(TestWide(m_folder.Path() + "/").c_str());
        DnArchiveSetRetryDelayForTest(1);
    }
    void TearDown() override {
        while (DnArchiveGetRefCount())
            DnArchiveRelease();
        DnArchiveSetRetryDelayForTest(500);
    }
    TestTempFolder m_folder{"hm-dnarchive"};
};

TEST_F(DnArchiveTest, OpensWithoutSnapshotAndCountsReferences) {
    ASSERT_TRUE(DnArchiveOpenAll(true));
    EXPECT_TRUE(DnArchiveIsOpen());
    EXPECT_EQ(DnArchiveGetSnapshot(), nullptr);
    ASSERT_TRUE(DnArchiveOpenAll(true));  // shares the open archive
    EXPECT_EQ(DnArchiveGetRefCount(), 2u);
    DnArchiveRelease();
    EXPECT_TRUE(DnArchiveIsOpen());
    DnArchiveRelease();
    EXPECT_FALSE(DnArchiveIsOpen());
    struct stat info;
    EXPECT_EQ(stat(m_folder.Path("Hm.dat").c_str(), &info), 0);
}

TEST_F(DnArchiveTest, ReferenceWithoutOpeningOpensNothing) {
    EXPECT_TRUE(DnArchiveOpenAll(false));
    EXPECT_FALSE(DnArchiveIsOpen());
    DnArchiveRelease();
    EXPECT_DEATH(DnArchiveRelease(), "s_archiveRefCount");
}

// The texts given to the error window, one that opens and one that cannot.
std::vector<std::u16string> s_shown;
bool ShownInWindow(const char16_t text[]) {
    s_shown.push_back(text);
    return true;
}
bool NoWindow(const char16_t text[]) {
    s_shown.push_back(text);
    return false;
}

TEST_F(DnArchiveTest, ArchiveThatNeverOpensIsReported) {
    // A directory where the archive should be: every try fails.
    ASSERT_EQ(mkdir(m_folder.Path("Hm.dat").c_str(), 0700), 0);
    // The error goes to stderr (and the log), and to the window the program
    // names, whether or not that one can open.
    for (const DnErrorWindowFunc window : {NoWindow, ShownInWindow}) {
        s_shown.clear();
        DnErrorSetWindow(window);
        testing::internal::CaptureStderr();
        EXPECT_FALSE(DnArchiveOpenAll(true));
        std::string said = testing::internal::GetCapturedStderr();
        DnErrorSetWindow(nullptr);
        const std::u16string expected = u"Unable To Open Archive File: " + TestWide(m_folder.Path("Hm.dat"));
        EXPECT_NE(said.find(TestNarrow(expected)), std::string::npos) << said;
        EXPECT_EQ(s_shown, std::vector<std::u16string>{expected});
        EXPECT_FALSE(DnArchiveIsOpen());
        DnArchiveRelease();
    }
}

// With the program's text table the archive's error is its embedded text
// 10 (8-bit Latin-1) with the path in it; the log and stderr get it on one
// line.
TEST_F(DnArchiveTest, ArchiveErrorIsTheEmbeddedText) {
    ASSERT_EQ(mkdir(m_folder.Path("Hm.dat").c_str(), 0700), 0);
    s_shown.clear();
    DnErrorSetWindow(ShownInWindow);
    DnErrorSetTexts([](unsigned id) -> const char* {
        return id == 10 ? "Unable To Open Archive File\n\nThe file %S is in use (caf\xE9)." : nullptr;
    });
    testing::internal::CaptureStderr();
    EXPECT_FALSE(DnArchiveOpenAll(true));
    const std::string said = testing::internal::GetCapturedStderr();
    DnErrorSetWindow(nullptr);
    DnErrorSetTexts(nullptr);
    const std::u16string path = TestWide(m_folder.Path("Hm.dat"));
    EXPECT_EQ(s_shown, std::vector<std::u16string>{u"Unable To Open Archive File\n\nThe file " + path +
                                                   u" is in use (caf\u00E9)."});
    EXPECT_NE(said.find("Unable To Open Archive File: The file " + m_folder.Path("Hm.dat") +
                        " is in use (caf\xC3\xA9).\n"),
              std::string::npos)
        << said;
}

}  // namespace
