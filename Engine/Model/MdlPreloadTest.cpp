// The model preload cache: what answers at once, entries finishing when
// their data arrives, trimming to 32 with pending entries kept.
#include "Engine/Model/MdlPreload.h"

#include "Base/Rtl/Exe/FileTestUtil.h"
#include "Base/Rtl/FileId.h"
#include "Base/Rtl/LogTestUtil.h"
#include "Engine/Model/MdlData.h"
#include "Engine/Model/MdlTestUtil.h"

#include <gtest/gtest.h>

namespace {

// Drives the cache against a test archive with the arrival of data under the test's control. SetUp
// installs Arrived as the readiness test, so clearing s_arrived holds new entries pending and
// setting it lets the next request or tick finish them. The models are copies of one expanded box,
// stored under different ids.
bool s_arrived = true;
bool Arrived(HFile) {
    return s_arrived;
}

class MdlPreloadTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_archive.Made());
        m_log = LogQueueCreate(0);
        s_arrived = true;
        ModelPreloadSetReadyTest(Arrived);
        // One expanded box, stored under many ids.
        const ContentModel box = TestModelFixture("box");
        TestModelStore(box);
        ASSERT_EQ(TestModelExpand(box.fileId), 1);
        m_expanded = TestModelStream(box.fileId, 2);
    }
    void TearDown() override {
        // The preload entries hold references to model data, so they are released before that data
        // is shut down.
        ModelPreloadShutdown();
        ModelPreloadSetReadyTest(nullptr);
        ModelDataShutdown();
        LogQueueDestroy(m_log);
    }
    std::u16string Store(uint32_t id) {
        // Writes the expanded bytes directly, so a test can make many models without expanding
        // each one.
        TestModelWriteStream(id, 2, m_expanded);
        char16_t path[FILE_ID_MAX_PATH];
        FileIdToPath(id, path);
        return path;
    }

    TestDefaultArchive m_archive{"hm-mdlpreload"};
    LogQueue* m_log = nullptr;
    std::vector<uint8_t> m_expanded;
};

TEST_F(MdlPreloadTest, DiskPathsAndUnexpandedFilesAnswerAtOnce) {
    EXPECT_EQ(ModelPreloadFile(u"/no/such/model.dat"), 1);
    char16_t path[FILE_ID_MAX_PATH];
    // Nothing is stored under this id here, so the request answers 1 and adds no entry.
    FileIdToPath(0x100555, path);
    EXPECT_EQ(ModelPreloadFile(path), 1);
    EXPECT_EQ(ModelPreloadGetCount(), 0u);
}

TEST_F(MdlPreloadTest, PendingEntryFinishesWhenItsDataArrives) {
    s_arrived = false;
    const std::u16string path = Store(0x100600);
    EXPECT_EQ(ModelPreloadFile(path.c_str()), 0);
    // The second request finds the first one's entry through the id index, so the count stays at
    // 1.
    EXPECT_EQ(ModelPreloadFile(path.c_str()), 0);
    EXPECT_EQ(ModelPreloadGetCount(), 1u);
    EXPECT_FALSE(ModelDataIsLoaded(MODEL_DATA_GEOMETRY, path.c_str()));
    s_arrived = true;
    ModelPreloadTick();
    EXPECT_TRUE(ModelDataIsLoaded(MODEL_DATA_GEOMETRY, path.c_str()));
    EXPECT_EQ(ModelPreloadFile(path.c_str()), 1);  // loaded: answered from the data cache
}

TEST_F(MdlPreloadTest, FortyFinishedEntriesTrimToThirtyTwoOldestFirstKeepingPending) {
    std::vector<std::u16string> paths;
    for (uint32_t i = 0; i < 40; ++i) {
        paths.push_back(Store(0x100700 + i));
        EXPECT_EQ(ModelPreloadFile(paths.back().c_str()), 1);
    }
    // Cleared only after the 40 entries have finished, so just the next one stays pending.
    s_arrived = false;
    const std::u16string pending = Store(0x100800);
    EXPECT_EQ(ModelPreloadFile(pending.c_str()), 0);
    EXPECT_EQ(ModelPreloadGetCount(), 41u);
    // 41 entries are 9 too many: paths 0 to 8 are dropped, while 9 to 39 and the pending one stay.
    ModelPreloadTick();
    EXPECT_EQ(ModelPreloadGetCount(), 32u);  // 31 newest finished ones and the pending one
    // The trimmed records wait on the idle list, then go.
    ModelDataSweep(2000);
    EXPECT_FALSE(ModelDataIsLoaded(MODEL_DATA_GEOMETRY, paths[0].c_str()));
    EXPECT_FALSE(ModelDataIsLoaded(MODEL_DATA_GEOMETRY, paths[8].c_str()));
    EXPECT_TRUE(ModelDataIsLoaded(MODEL_DATA_GEOMETRY, paths[9].c_str()));
    EXPECT_TRUE(ModelDataIsLoaded(MODEL_DATA_GEOMETRY, paths[39].c_str()));
}

}  // namespace
