/*
 * Drives the picture cache with a fake source whose files become openable and loaded on command.
 * The fake records downloads and notices and counts open handles, so the tests can check that each
 * happens once and that handles are closed when they should be. The cache is global, so the
 * fixture empties it after every test.
 */
#include "Game/Ui/Store/StoreFile.h"

#include "Game/Const/ConstAccount.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <vector>

namespace {

// Files by id: not openable until `openable`, loaded once `loaded`.
class FakeSource final : public StoreFileSource {
public:
    std::vector<uint32_t> downloads, ready;
    std::map<uint32_t, bool> openable, loaded;
    // Handles open at the moment: Open adds one and Close takes one away, so 0 means nothing
    // leaked.
    int open = 0;

    void RequestDownload(uint32_t fileId) override { downloads.push_back(fileId); }
    HFile Open(uint32_t fileId) override {
        // The map's operator[] adds a missing id as false, so an unknown file cannot be opened.
        if (!openable[fileId])
            return nullptr;
        ++open;
        // The handle is the file id itself, which lets IsLoaded find the id again. It must not be
        // 0, or it would read as a failed open.
        return reinterpret_cast<HFile>(uintptr_t(fileId));
    }
    bool IsLoaded(HFile file) override { return loaded[uint32_t(reinterpret_cast<uintptr_t>(file))]; }
    void Close(HFile) override { --open; }
    void BroadcastReady(uint32_t fileId) override { ready.push_back(fileId); }
};

struct StoreFileTest : ::testing::Test {
    FakeSource source;
    void SetUp() override { StoreFileSetSource(&source); }
    void TearDown() override {
        // Must run while the fake is still set, as the handles are the fake's own.
        StoreFileCacheFree();
        StoreFileSetSource(nullptr);
    }
};

TEST_F(StoreFileTest, IdZeroAsksForNothing) {
    EXPECT_FALSE(StoreFileRequest(0, true));
    EXPECT_TRUE(source.downloads.empty());
    EXPECT_EQ(StoreFileCacheCount(), 0u);
}

// Takes file 7 through all its states. Six requests yield one download and one notice, and the
// last finds the node ready with its handle already closed.
TEST_F(StoreFileTest, OneNodeOneDownloadOneNotice) {
    EXPECT_FALSE(StoreFileRequest(7, true));
    EXPECT_FALSE(StoreFileRequest(7, true));  // not openable yet: tried again
    source.openable[7] = true;
    EXPECT_FALSE(StoreFileRequest(7, true));  // open, still loading
    EXPECT_EQ(source.open, 1);
    source.loaded[7] = true;
    EXPECT_TRUE(StoreFileRequest(7, true));
    EXPECT_TRUE(StoreFileRequest(7, true));
    EXPECT_EQ(source.downloads, std::vector<uint32_t>{7});
    EXPECT_EQ(source.ready, std::vector<uint32_t>{7});
    EXPECT_EQ(source.open, 0) << "closed once ready";
    EXPECT_EQ(StoreFileCacheCount(), 1u);
}

TEST_F(StoreFileTest, PrefetchKeepsHandlesAndNoticesOnce) {
    // The first campaign's record of region 2 and every record of no region.
    const ConstStoreOffer& regional = *ConstStoreGetData(1);
    const ConstStoreOffer& other = *ConstStoreGetData(3);  // region 4
    // Makes every picture ready at once, so a single prefetch call carries each file through to
    // its notice.
    for (unsigned i = 0; i < CONST_STORE_OFFERS; ++i)
        for (uint32_t id : ConstStoreGetData(i)->fileId)
            source.openable[id] = source.loaded[id] = true;
    StoreFilePrefetchCategory(0, 2);
    for (uint32_t id : regional.fileId) {
        if (id) {
            EXPECT_NE(std::find(source.ready.begin(), source.ready.end(), id), source.ready.end()) << id;
        }
    }
    for (uint32_t id : other.fileId) {
        if (id) {
            // Offer 3 belongs to another region, so its files must not even have been asked for.
            EXPECT_EQ(std::find(source.downloads.begin(), source.downloads.end(), id), source.downloads.end()) << id;
        }
    }
    const size_t notices = source.ready.size();
    EXPECT_EQ(source.open, int(notices)) << "prefetched handles stay open";
    StoreFilePrefetchCategory(0, 2);
    // Asking with closeWhenReady for a file that is already ready succeeds but sends no new
    // notice.
    EXPECT_TRUE(StoreFileRequest(regional.fileId[0], true));
    EXPECT_EQ(source.ready.size(), notices) << "each file is announced once";
    StoreFileCacheFree();
    EXPECT_EQ(source.open, 0);
    EXPECT_EQ(StoreFileCacheCount(), 0u);
}

}  // namespace
