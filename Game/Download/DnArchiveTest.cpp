#include "Game/Download/DnArchive.h"
#include "Game/Download/DnArchiveTestUtil.h"

#include "Base/Os/Posix/TempFolderTestUtil.h"
#include "Base/Rtl/Exe/File.h"
#include "Base/Rtl/StrTestUtil.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdint>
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

// What the repair window was asked to show, and whether it can open.
struct RepairSeen {
    std::vector<uint32_t> bars;
    std::vector<std::u16string> texts;
    unsigned closes = 0;
    bool refuse = false;
};
RepairSeen s_repair;
const DnRepairWindowHooks kRepairHooks = {
    [](const char16_t text[], uint32_t bar) {
        s_repair.texts.push_back(text);
        if (s_repair.refuse)
            return false;
        s_repair.bars.push_back(bar);
        return true;
    },
    [] { ++s_repair.closes; },
};

class DnArchiveRepairTest : public DnArchiveTest {
protected:
    void SetUp() override {
        DnArchiveTest::SetUp();
        s_repair = {};
        DnRepairSetWindow(kRepairHooks);
    }
    void TearDown() override {
        DnRepairSetWindow({});
        DnErrorSetTexts(nullptr);
        DnArchiveTest::TearDown();
    }
};

// The first call opens the window; every call sets the bar to
// done * 4096 / total, worked out in 64 bits (a total above 2^20 would
// overflow 32); done = total fills the bar once more and closes the window.
TEST_F(DnArchiveRepairTest, TheBarFollowsDoneOverTotal) {
    struct Case {
        const char* name;
        uint32_t total;
        std::vector<uint32_t> dones;  // then done = total
        std::vector<uint32_t> bars;   // the last is the full bar
    };
    const Case kCases[] = {
        {"ten steps", 10, {0, 1, 5, 9}, {0, 409, 2048, 3686, 4096}},
        {"three times 2^20", 3u << 20, {1u << 20, 2u << 20}, {1365, 2730, 4096}},
        {"the largest total", UINT32_MAX, {0x80000000u, UINT32_MAX - 1}, {2048, 4095, 4096}},
        {"nothing to do", 0, {}, {}},
    };
    for (const Case& c : kCases) {
        s_repair = {};
        for (const uint32_t done : c.dones) {
            DnArchiveRepairProgress(nullptr, done, c.total);
            EXPECT_EQ(s_repair.closes, 0u) << c.name;
        }
        DnArchiveRepairProgress(nullptr, c.total, c.total);
        EXPECT_EQ(s_repair.bars, c.bars) << c.name;
        EXPECT_EQ(s_repair.closes, c.bars.empty() ? 0u : 1u) << c.name;
        for (const std::u16string& text : s_repair.texts)
            EXPECT_EQ(text, u"Repairing data archive...") << c.name;
    }
}

// Without a display the window is asked for once per repair and the
// repair goes on in the log alone; without hooks nothing is asked.
TEST_F(DnArchiveRepairTest, WithoutAWindowTheRepairOnlyLogs) {
    s_repair.refuse = true;
    for (int repair = 0; repair < 2; ++repair) {
        for (uint32_t done = 0; done < 5; ++done)
            DnArchiveRepairProgress(nullptr, done, 5);
        DnArchiveRepairProgress(nullptr, 5, 5);
        EXPECT_EQ(s_repair.texts.size(), size_t(repair) + 1);
    }
    EXPECT_TRUE(s_repair.bars.empty());
    EXPECT_EQ(s_repair.closes, 0u);

    s_repair = {};
    DnRepairSetWindow({});
    DnArchiveRepairProgress(nullptr, 1, 5);
    DnArchiveRepairProgress(nullptr, 5, 5);
    EXPECT_TRUE(s_repair.texts.empty());
    EXPECT_EQ(s_repair.closes, 0u);
}

// Opening a main archive that saw corrupt data verifies every stream with
// the window up, in the player's language, and closes it; the archive
// opens.
TEST_F(DnArchiveRepairTest, OpeningADamagedArchiveShowsTheRepair) {
    ASSERT_TRUE(TestMakeArchiveToVerify(m_folder.Path("")));
    s_repair = {};
    DnErrorSetTexts([](unsigned id) -> const char* {
        return id == 7 ? "R\xE9paration des donn\xE9"
                         "es..."
                       : nullptr;
    });
    ASSERT_TRUE(DnArchiveOpenAll(true));
    EXPECT_TRUE(DnArchiveIsOpen());
    // A small archive is verified in ten steps.
    EXPECT_EQ(s_repair.bars,
              (std::vector<uint32_t>{0, 409, 819, 1228, 1638, 2048, 2457, 2867, 3276, 3686, 4096}));
    EXPECT_EQ(s_repair.closes, 1u);
    ASSERT_FALSE(s_repair.texts.empty());
    EXPECT_EQ(s_repair.texts.front(), u"R\u00E9paration des donn\u00E9es...");
    for (uint32_t i = 0; i < TEST_ARCHIVE_FILES; ++i)
        EXPECT_TRUE(FileExistsId(DnArchiveGetMain(), TEST_ARCHIVE_FIRST_ID + i, 0)) << i;
    DnArchiveRelease();

    // Repaired, it opens the next time without one.
    s_repair = {};
    ASSERT_TRUE(DnArchiveOpenAll(true));
    EXPECT_TRUE(s_repair.texts.empty());
}

// A repair that fails part-way (no table left anywhere) never fills the
// bar: its window still closes, and the archive is made anew.
TEST_F(DnArchiveRepairTest, ARepairThatFailsClosesTheWindow) {
    ASSERT_TRUE(TestMakeArchiveBeyondRepair(m_folder.Path("")));
    s_repair = {};
    ASSERT_TRUE(DnArchiveOpenAll(true));
    EXPECT_TRUE(DnArchiveIsOpen());
    ASSERT_FALSE(s_repair.bars.empty());
    EXPECT_LT(s_repair.bars.back(), 4096u);
    EXPECT_EQ(s_repair.closes, 1u);
}

}  // namespace
