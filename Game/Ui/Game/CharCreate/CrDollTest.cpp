// The creation preview's file cache against a fake file client: a model file
// the archive lacks is fetched once and waited for while the fetch runs, and
// given up (one log line) once the fetch ended without it or downloads are
// off; a file in the archive is ready without a fetch.
#include "Game/Ui/Game/CharCreate/CrDoll.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "Base/Rtl/Exe/File.h"
#include "Base/Rtl/Exe/FileTestUtil.h"
#include "Base/Rtl/Handle.h"
#include "Base/Rtl/LogTestUtil.h"
#include "Game/Download/Download.h"
#include "Game/Download/DownloadTestUtil.h"

namespace {

class CrDollFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        CrDollFileCacheClear();
        m_log = LogQueueCreate(0);
    }
    void TearDown() override {
        CrDollFileCacheClear();
        LogQueueDestroy(m_log);
    }
    void Put(uint32_t fileId) {
        HFile file = FileOpenId(fileId, FILE_OPEN_WRITE, nullptr);
        ASSERT_TRUE(file);
        const uint8_t bytes[4] = {1, 2, 3, 4};
        ASSERT_TRUE(FileWrite(file, bytes, sizeof(bytes)));
        HandleClose(HandleRecOf(file));
    }
    // The ready answer once the background read has had its chance.
    CrDollFileState Settled(uint32_t fileId) {
        CrDollFileState state = CrDollFileIsReady(fileId);
        for (int i = 0; i < 500 && state == CR_DOLL_FILE_WAITING; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            state = CrDollFileIsReady(fileId);
        }
        return state;
    }
    size_t GiveUpLines(uint32_t fileId) {
        const std::string line = "Ui: model file " + std::to_string(fileId) + " did not arrive";
        const std::vector<std::string> lines = TestLogTake(m_log);
        return size_t(std::count_if(lines.begin(), lines.end(),
                                    [&](const std::string& l) { return l.find(line) != std::string::npos; }));
    }

    TestDefaultArchive m_archive{"hm-crdoll"};
    DownloadTestFileClient m_files;
    LogQueue* m_log = nullptr;
};

TEST_F(CrDollFileTest, AMissingFileIsWaitedForUntilItsFetchEndsAndThenGivenUp) {
    ASSERT_TRUE(m_archive.Made());
    // In the archive: ready, nothing asked.
    Put(601);
    EXPECT_EQ(Settled(601), CR_DOLL_FILE_READY);
    EXPECT_TRUE(m_files.Requests().empty());

    // Missing: fetched once, waited for while the fetch runs.
    EXPECT_EQ(CrDollFileIsReady(602), CR_DOLL_FILE_WAITING);
    EXPECT_EQ(CrDollFileIsReady(603), CR_DOLL_FILE_WAITING);
    EXPECT_EQ(CrDollFileIsReady(602), CR_DOLL_FILE_WAITING);
    ASSERT_EQ(m_files.Requests().size(), 2u);
    EXPECT_EQ(m_files.Requests()[0], std::vector<uint32_t>{602});
    EXPECT_EQ(m_files.Requests()[1], std::vector<uint32_t>{603});

    // The fetches end: 603 arrived, 602 did not.
    Put(603);
    m_files.FinishAll();
    EXPECT_EQ(Settled(603), CR_DOLL_FILE_READY);
    EXPECT_EQ(CrDollFileIsReady(602), CR_DOLL_FILE_GIVEN_UP);
    EXPECT_EQ(CrDollFileIsReady(602), CR_DOLL_FILE_GIVEN_UP);
    EXPECT_EQ(GiveUpLines(602), 1u);
    EXPECT_EQ(GiveUpLines(603), 0u);

    // Downloads off: a missing file is given up at once, without a request.
    DownloadEnable(false);
    EXPECT_EQ(CrDollFileIsReady(604), CR_DOLL_FILE_GIVEN_UP);
    EXPECT_EQ(GiveUpLines(604), 1u);
    EXPECT_EQ(m_files.Requests().size(), 2u) << "nothing asked twice";
}

}  // namespace
