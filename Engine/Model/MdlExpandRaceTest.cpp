// Expansions of one file id on two threads: the download queue's expansion
// against the game thread's loads and rebloats. Besides the dev and ASan
// runs, the ThreadSanitizer build (hm_tsan_tests) runs these.
#include "Base/Rtl/Exe/File.h"
#include "Base/Rtl/Exe/FileTestUtil.h"
#include "Base/Rtl/FileId.h"
#include "Base/Rtl/LogTestUtil.h"
#include "Base/Services/Riff.h"
#include "Engine/Model/MdlData.h"
#include "Engine/Model/MdlExpand.h"
#include "Engine/Model/MdlFormat.h"
#include "Engine/Model/MdlTestUtil.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

class MdlExpandRaceTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_archive.Made());
        m_log = LogQueueCreate(0);
    }
    void TearDown() override {
        ModelDataShutdown();
        TestLogTake(m_log);
        LogQueueDestroy(m_log);
    }
    static std::u16string Path(uint32_t fileId) {
        char16_t path[FILE_ID_MAX_PATH];
        FileIdToPath(fileId, path);
        return path;
    }

    TestDefaultArchive m_archive{"hm-mdlrace"};
    LogQueue* m_log = nullptr;
};

// The expanded container with a skeleton chunk of four zero bytes: the
// loader finds the skeleton unreadable and rebloats.
std::vector<uint8_t> WithDamagedSkeleton(const std::vector<uint8_t>& expanded) {
    HRiff riff = RiffOpen(RIFF_CREATE_WRITE, uint32_t(expanded.size()), expanded.data());
    EXPECT_TRUE(riff);
    if (!riff)
        return {};
    TArray<uint8_t>* chunk = RiffLockChunkWrite(riff, MODEL_CHUNK_SKELETON);
    const uint8_t zeros[4] = {};
    chunk->Add(zeros, 4);
    RiffUnlockChunkWrite(riff, MODEL_CHUNK_SKELETON);
    TArray<uint8_t> out;
    RiffSave(riff, &out);
    RiffClose(riff);
    return std::vector<uint8_t>(out.Ptr(), out.Ptr() + out.Count());
}

TEST_F(MdlExpandRaceTest, ExpansionsOfOneIdOnTwoThreadsGiveTheSameStreams) {
    const ContentModel model = TestModelFixture("arm");
    TestModelStore(model);
    const std::vector<uint8_t> compact = TestModelStream(model.fileId, 0);
    ASSERT_EQ(TestModelExpand(model.fileId), 1);
    const std::vector<uint8_t> once = TestModelStream(model.fileId, MODEL_STREAM_EXPANDED);
    std::thread other([&] {
        for (int i = 0; i < 3; ++i)
            ModelFileExpand(model.fileId, uint32_t(compact.size()), compact.data(), nullptr);
    });
    for (int i = 0; i < 3; ++i) {
        {
            MdlExpandIdGuard guard(model.fileId);
            // While the guard is held no expansion writes the stream.
            EXPECT_EQ(TestModelStream(model.fileId, MODEL_STREAM_EXPANDED), once);
        }
        // A load on this thread (the game thread's rebloat path) meanwhile.
        ModelGeometry* geometry = nullptr;
        ModelDataLoad(Path(model.fileId).c_str(), &geometry, nullptr, nullptr);
        EXPECT_EQ(geometry->m_error, 0u);
        ModelDataShutdown();
    }
    other.join();
    EXPECT_EQ(TestModelStream(model.fileId, MODEL_STREAM_EXPANDED), once);
}

// The download queue expands a finished model while the game thread keeps
// finding its expanded stream damaged and rebloats it: every load sees a
// whole stream (its own rebloat's or the download's), never one being written.
TEST_F(MdlExpandRaceTest, DownloadExpansionRacingARebloatLoadsWholeStreams) {
    const ContentModel model = TestModelFixture("arm");
    TestModelStore(model);
    const std::vector<uint8_t> compact = TestModelStream(model.fileId, 0);
    ASSERT_EQ(TestModelExpand(model.fileId), 1);
    const std::vector<uint8_t> once = TestModelStream(model.fileId, MODEL_STREAM_EXPANDED);
    const std::vector<uint8_t> damaged = WithDamagedSkeleton(once);
    ASSERT_FALSE(damaged.empty());
    ASSERT_NE(damaged, once);

    std::atomic<bool> failed{false};
    std::thread download([&] {
        for (int i = 0; i < 4; ++i) {
            TArray<uint8_t> expanded;
            void* state = nullptr;
            do {
                if (!ModelDownloadExpand(model.fileId, uint32_t(compact.size()), compact.data(), &expanded, &state))
                    failed = true;
            } while (state);
        }
    });
    const uint32_t runsBefore = MdlExpandGetRunCount();
    for (int i = 0; i < 4; ++i) {
        {
            MdlExpandIdGuard guard(model.fileId);
            TestModelWriteStream(model.fileId, MODEL_STREAM_EXPANDED, damaged);
        }
        ModelGeometry* geometry = nullptr;
        ModelSkeleton* skeleton = nullptr;
        ModelDataLoad(Path(model.fileId).c_str(), &geometry, &skeleton, nullptr);
        EXPECT_EQ(geometry->m_error, 0u) << "round " << i;
        EXPECT_EQ(skeleton->m_error, 0u) << "round " << i;
        EXPECT_TRUE(skeleton->IsValid()) << "round " << i;
        ModelDataShutdown();
    }
    download.join();
    EXPECT_FALSE(failed);
    // Four download expansions, and a rebloat for every load that found the
    // damaged stream (at least those the download did not overwrite first).
    EXPECT_GE(MdlExpandGetRunCount() - runsBefore, 4u);
    EXPECT_EQ(TestModelStream(model.fileId, MODEL_STREAM_EXPANDED), once);
}

}  // namespace
