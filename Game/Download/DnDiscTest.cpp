/*
 * Runs installations against a fake disc in a temporary folder and a fresh target archive, and
 * checks how descriptions are parsed. A test puts a description and archives on the disc, may set
 * onAsk to play the person at the drive, and calls Install. The callbacks record percents, disc
 * requests and errors, to be compared with the result and the files read back from the target.
 * Discs are swapped inside onAsk, while the installation waits for its answer.
 */
#include "Game/Download/DnDisc.h"

#include "Base/Rtl/Exe/ExeFile.h"
#include "Base/Rtl/StrTestUtil.h"
#include "Game/Download/DnDiscTestUtil.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <map>
#include <string>
#include <vector>

namespace {

using Files = std::map<uint32_t, std::string>;

class DnDiscTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_disc.Made());
        ASSERT_TRUE(m_home.Made());
        m_target = ExeFileArchiveOpen(TestWide(m_home.Path("Hm.dat")).c_str(), FILE_OPEN_READ | FILE_OPEN_WRITE,
                                      nullptr, nullptr, nullptr);
        ASSERT_TRUE(m_target);
        m_ui.progress = [this](uint32_t percent) {
            m_progress.push_back(percent);
            return true;
        };
        // The request is recorded before onAsk runs, so onAsk sees m_asked.size() as 1 on the
        // first request. A test that sets no onAsk cancels at its first request.
        m_ui.askForDisc = [this](uint32_t disc) {
            m_asked.push_back(disc);
            return onAsk ? onAsk(disc) : false;
        };
        m_ui.error = [this](const std::u16string& text) { m_errors.push_back(text); };
    }
    void TearDown() override {
        // gtest calls TearDown even when an assertion in SetUp failed, so the archive may never
        // have been opened.
        if (m_target)
            ExeFileArchiveRelease(m_target);
    }

    std::string Source() const { return m_disc.Source(); }
    void Describe(const std::string& text) { ASSERT_TRUE(m_disc.Describe(text)); }
    void Burn(uint32_t disc, const Files& files) { ASSERT_TRUE(m_disc.Burn(disc, files)); }
    std::string Installed(uint32_t id) { return TestStoredFile(m_target, id); }
    DnDiscResult Install() { return DnDiscInstall(Source(), m_target, m_ui, &m_chapter); }

    TestDisc m_disc;
    TestTempFolder m_home{"hm-disc-home"};
    ExeFileArchive* m_target = nullptr;
    DnDiscUi m_ui;
    std::function<bool(uint32_t disc)> onAsk;
    std::vector<uint32_t> m_progress;
    std::vector<uint32_t> m_asked;
    std::vector<std::u16string> m_errors;
    // Starts at a chapter that no description here names, so the test expecting 2 cannot pass on
    // an untouched value.
    uint32_t m_chapter = 99;
};

TEST_F(DnDiscTest, ASeriesOfTwoDiscsIsCopiedWithTheSecondAskedFor) {
    Describe("[CDROM]\nBytes = 100, 300\nDisc = 1, 2\nChapter = 2\n");
    Burn(1, {{10, "first"}, {11, std::string(5000, 'x')}});
    // Disc 1 is already in place when Install starts, so the only request is for disc 2. The
    // shares, 100 and 200 of 300, fill the series exactly.
    onAsk = [this](uint32_t disc) {
        // The player swaps the discs.
        Describe("[CDROM]\r\nBytes = 200, 300\r\nDisc = 2, 2\r\nChapter = 2\r\n");
        Burn(disc, {{12, "second"}});
        return true;
    };
    EXPECT_EQ(Install(), DN_DISC_INSTALLED);
    EXPECT_EQ(m_asked, (std::vector<uint32_t>{2}));
    EXPECT_EQ(Installed(10), "first");
    EXPECT_EQ(Installed(11), std::string(5000, 'x'));
    EXPECT_EQ(Installed(12), "second");
    EXPECT_EQ(m_chapter, 2u);
    EXPECT_TRUE(m_errors.empty());
    ASSERT_FALSE(m_progress.empty());
    EXPECT_EQ(m_progress.back(), 100u);
    for (size_t i = 1; i < m_progress.size(); ++i)
        EXPECT_LE(m_progress[i - 1], m_progress[i]);
}

TEST_F(DnDiscTest, AnotherDiscOrChapterInTheDriveIsAskedForAgain) {
    // Disc 2 first; then disc 1 of another chapter; then the right one,
    // and the player gives up when disc 2 is asked for.
    Describe("[CDROM]\nDisc = 2, 2\nChapter = 1\n");
    Burn(1, {{10, "one"}});
    onAsk = [this](uint32_t disc) {
        // At request 1 the drive holds disc 2; at request 2 it holds disc 1, but of chapter 3
        // where the first description said chapter 1. Request 3 is for disc 2, changes nothing and
        // returns false.
        if (m_asked.size() == 1)
            Describe("[CDROM]\nDisc = 1, 2\nChapter = 3\n");
        else if (m_asked.size() == 2)
            Describe("[CDROM]\nDisc = 1, 2\nChapter = 1\n");
        return disc == 1;
    };
    EXPECT_EQ(Install(), DN_DISC_CANCELLED);
    EXPECT_EQ(m_asked, (std::vector<uint32_t>{1, 1, 2}));
    // Cancelling at disc 2 leaves disc 1's files in the target; nothing is rolled back.
    EXPECT_EQ(Installed(10), "one");
}

TEST_F(DnDiscTest, NoDiscCancelledByThePlayerCopiesNothing) {
    // Without a description the drive counts as empty, so disc 1 is asked for although its archive
    // lies in the folder.
    Burn(1, {{10, "one"}});
    EXPECT_EQ(Install(), DN_DISC_CANCELLED);
    EXPECT_EQ(m_asked, (std::vector<uint32_t>{1}));
    EXPECT_EQ(Installed(10), "<missing>");
}

TEST_F(DnDiscTest, ADiscWithoutItsArchiveIsAskedForAgain) {
    Describe("[CDROM]\nDisc = 1, 1\n");
    onAsk = [this](uint32_t disc) {
        Burn(disc, {{10, "late"}});
        return true;
    };
    EXPECT_EQ(Install(), DN_DISC_INSTALLED);
    EXPECT_EQ(m_asked, (std::vector<uint32_t>{1}));
    EXPECT_EQ(Installed(10), "late");
}

TEST_F(DnDiscTest, CancelDuringTheCopyStopsIt) {
    Describe("[CDROM]\nDisc = 1, 1\n");
    Burn(1, {{10, "one"}, {11, "two"}});
    m_ui.progress = [](uint32_t) { return false; };
    EXPECT_EQ(Install(), DN_DISC_CANCELLED);
}

// A pipe or a device where the description should be is never read: the
// drive counts as empty.
TEST_F(DnDiscTest, ASpecialFileAsTheDescriptionIsNotRead) {
    // Opening a pipe for reading normally blocks until a writer appears, so code that treated it
    // as a plain file would hang here.
    ASSERT_EQ(mkfifo(m_disc.Path("CDROM.ini").c_str(), 0600), 0);
    DnDiscDescription d;
    std::string reason;
    EXPECT_EQ(DnDiscReadDescription(Source(), &d, &reason), DN_DISC_READ_MISSING);
    EXPECT_EQ(Install(), DN_DISC_CANCELLED);
}

TEST_F(DnDiscTest, TheDescriptionIsReadInItsEncodingsAndDefaults) {
    struct Case {
        std::string bytes;
        DnDiscDescription expected;
    };
    // Little-endian UTF-16, each character followed by its zero byte. The literal is split before
    // the digits because "\0" directly followed by "2" would be read as one octal escape.
    static const char kUtf16[] = "\xFF\xFE[\0C\0D\0R\0O\0M\0]\0\n\0D\0i\0s\0c\0=\0" "2\0,\0" "3\0";
    // The explicit length keeps the embedded zeros and drops only the literal's own terminator;
    // the zero after "3" is half of that character and must stay.
    const std::string utf16(kUtf16, sizeof(kUtf16) - 1);
    const Case cases[] = {
        {"", {1, 1, 1, 1, 0}},
        {"[CDROM]\nBytes = 5000000000, 9000000000\n", {5000000000ull, 9000000000ull, 1, 1, 0}},
        {"\xEF\xBB\xBF[cdrom]\nchapter = 7 ; a comment\n", {1, 1, 1, 1, 7}},
        {utf16, {1, 1, 2, 3, 0}},
    };
    for (const Case& c : cases) {
        Describe(c.bytes);
        DnDiscDescription d;
        std::string reason;
        ASSERT_EQ(DnDiscReadDescription(Source(), &d, &reason), DN_DISC_READ_OK) << c.bytes << reason;
        EXPECT_EQ(d.discBytes, c.expected.discBytes) << c.bytes;
        EXPECT_EQ(d.seriesBytes, c.expected.seriesBytes) << c.bytes;
        EXPECT_EQ(d.disc, c.expected.disc) << c.bytes;
        EXPECT_EQ(d.discs, c.expected.discs) << c.bytes;
        EXPECT_EQ(d.chapter, c.expected.chapter) << c.bytes;
    }
}

// Descriptions that cannot be right end the installation with the error
// shown, and nothing is copied.
TEST_F(DnDiscTest, AMalformedDescriptionIsShownAndEndsTheInstallation) {
    // Some cases sit just past a limit: 4294967296 is 2^32, one more than a uint32_t holds. In the
    // last one the text itself is fine, but 20 bytes of settings and 16384 semicolons make 16404,
    // over the size limit.
    const std::string cases[] = {
        "[CDROM]\nBytes = 10, 0\n",
        "[CDROM]\nBytes = 0, 10\n",
        "[CDROM]\nBytes = 12x, 20\n",
        "[CDROM]\nBytes = -1, 20\n",
        "[CDROM]\nBytes = 99999999999999999999999, 20\n",
        "[CDROM]\nDisc = 0, 1\n",
        "[CDROM]\nDisc = 3, 2\n",
        "[CDROM]\nDisc = 1, 100000\n",
        "[CDROM]\nChapter = 4294967296\n",
        "[CDROM]\nChapter = 1\n" + std::string(DN_DISC_DESCRIPTION_MAX_BYTES, ';'),
    };
    Burn(1, {{10, "one"}});
    for (const std::string& text : cases) {
        Describe(text);
        m_errors.clear();
        EXPECT_EQ(Install(), DN_DISC_FAILED) << text;
        ASSERT_EQ(m_errors.size(), 1u) << text;
        EXPECT_NE(m_errors[0].find(u"CDROM.ini"), std::u16string::npos);
        EXPECT_TRUE(m_asked.empty());
    }
    EXPECT_EQ(Installed(10), "<missing>");
}

// The discs' shares add up past the series: the second disc would start
// beyond its end.
TEST_F(DnDiscTest, SharesBeyondTheSeriesAreShownAndEndTheInstallation) {
    // Disc 1's share of 300 fits the series of 300, so it is copied; only with disc 2 do the
    // shares reach 600 and the installation fail.
    Describe("[CDROM]\nBytes = 300, 300\nDisc = 1, 2\n");
    Burn(1, {{10, "one"}});
    onAsk = [this](uint32_t disc) {
        Describe("[CDROM]\nBytes = 300, 300\nDisc = 2, 2\n");
        Burn(disc, {{12, "two"}});
        return true;
    };
    EXPECT_EQ(Install(), DN_DISC_FAILED);
    EXPECT_EQ(m_errors.size(), 1u);
    EXPECT_EQ(Installed(10), "one");
    EXPECT_EQ(Installed(12), "<missing>");
}

}  // namespace
