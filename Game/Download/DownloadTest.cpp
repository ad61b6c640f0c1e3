// The download front end against a fake file client: flags to priorities and
// options, batching, suspension, callbacks and the progress estimate.
#include "Game/Download/Download.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Drives the front end through a table of fake client functions that record requests and return
// whatever state, counters and clock a test has put in s_fake. Nothing advances by itself: a test
// sets the counters, polls the front end and checks the outputs or the recorded requests. Both
// s_fake and the front end's own state outlive a single test, so the fixture resets them around
// each one.
struct FakeRequest {
    std::vector<uint32_t> ids;
    uint32_t options;
    unsigned state = FILECLI_STATE_CONNECTED;
    bool cancelled = false;
};

struct Fake {
    std::vector<FakeRequest> requests;
    FileCliProgress progress{};
    unsigned state = FILECLI_STATE_CONNECTED;
    uint32_t mode = 0;
    uint32_t now = 1000;
    unsigned commits = 0;
};
Fake s_fake;

uint32_t FakeRequestFiles(const uint32_t* ids, unsigned count, uint32_t options) {
    s_fake.requests.push_back(FakeRequest{std::vector<uint32_t>(ids, ids + count), options});
    // The id is the index, so the first request has id 0, which the front end must treat as a real
    // request.
    return uint32_t(s_fake.requests.size() - 1);
}
unsigned FakeState(uint32_t id) {
    // An id without an entry, as after requests.clear(), reads as finished.
    return id < s_fake.requests.size() ? s_fake.requests[id].state : FILECLI_STATE_FINISHED;
}
unsigned FakeProgress(FileCliProgress* p) {
    *p = s_fake.progress;
    return s_fake.state;
}
void FakeCancel(uint32_t id) {
    // Only marks the request; its state stays as the test set it. An unknown id makes at() throw.
    s_fake.requests.at(id).cancelled = true;
}
void FakeMode(uint32_t mode) {
    s_fake.mode = mode;
}
// Does no work, so flushing the batch is the only visible effect of DownloadPump here.
unsigned FakePump() {
    return 0;
}
void FakeCommit(bool) {
    ++s_fake.commits;
}
uint32_t FakeNow() {
    return s_fake.now;
}
// Filled by position in the order of DownloadFileClient.
const DownloadFileClient kFake = {FakeRequestFiles, FakeState, FakeProgress, FakeCancel,
                                  FakeMode,         FakePump,  FakeCommit,   FakeNow};

class DownloadTest : public ::testing::Test {
protected:
    // The fake goes in first so that DownloadSetMode reaches it and not the real client.
    // DownloadClose drops what an earlier test left behind, including a batch that the mode change
    // would otherwise flush.
    void SetUp() override {
        s_fake = Fake{};
        DownloadSetFileClient(&kFake);
        DownloadClose();
        DownloadEnable(true);
        DownloadSetMode(0);
    }
    void TearDown() override {
        DownloadClose();
        DownloadSetFileClient(nullptr);
    }
};

const uint32_t kIds[] = {101, 102, 103};

TEST_F(DownloadTest, FlagsBecomePriorityAndOptions) {
    struct Case {
        uint32_t flags;
        uint32_t options;
    };
    // The low-priority cases carry a cancelable flag because Issue asserts on it. The case with
    // both priorities shows that high wins.
    const Case cases[] = {
        {0, 1},
        {DOWNLOAD_FLAG_HIGH_PRIORITY, 2},
        {DOWNLOAD_FLAG_LOW_PRIORITY | DOWNLOAD_FLAG_CANCELABLE, 0},
        {DOWNLOAD_FLAG_HIGH_PRIORITY | DOWNLOAD_FLAG_LOW_PRIORITY | DOWNLOAD_FLAG_CANCELABLE, 2},
        {DOWNLOAD_FLAG_DEPENDENCIES, 1 | 0x20},
        {DOWNLOAD_FLAG_ALL_DEPENDENCIES, 1 | 0x40},
        {DOWNLOAD_FLAG_LOW_PRIORITY | DOWNLOAD_FLAG_CANCELABLE_EXTRA | DOWNLOAD_FLAG_DEPENDENCIES, 0x20},
    };
    for (const Case& c : cases) {
        // Restarts the ids at 0, so requests[0] is the request of this case.
        s_fake.requests.clear();
        DownloadRequestFiles(3, kIds, c.flags);
        ASSERT_EQ(s_fake.requests.size(), 1u) << c.flags;
        EXPECT_EQ(s_fake.requests[0].options, c.options) << c.flags;
        EXPECT_EQ(s_fake.requests[0].ids, std::vector<uint32_t>(kIds, kIds + 3));
    }
    EXPECT_TRUE(DownloadIsBusy());
}

TEST_F(DownloadTest, NothingIsIssuedForNoFilesOrWhileDisabled) {
    DownloadRequestFiles(0, kIds, 0);
    DownloadEnable(false);
    DownloadRequestFiles(3, kIds, 0);
    EXPECT_TRUE(s_fake.requests.empty());
    // Busy is set only when a request is issued, and neither call gets that far.
    EXPECT_FALSE(DownloadIsBusy());
}

TEST_F(DownloadTest, BatchingJoinsRequestsOfEqualFlagsOnly) {
    // Any mode other than 0 makes the front end collect requests.
    DownloadSetMode(1);
    EXPECT_EQ(s_fake.mode, 0x40000002u);
    DownloadRequestFiles(1, kIds, DOWNLOAD_FLAG_HIGH_PRIORITY);
    DownloadRequestFiles(1, kIds + 1, DOWNLOAD_FLAG_HIGH_PRIORITY);
    EXPECT_TRUE(s_fake.requests.empty());
    DownloadRequestFiles(1, kIds + 2, DOWNLOAD_FLAG_HIGH_PRIORITY | DOWNLOAD_FLAG_CANCELABLE);
    ASSERT_EQ(s_fake.requests.size(), 1u);  // the change of flags flushed the first two
    EXPECT_EQ(s_fake.requests[0].ids, std::vector<uint32_t>({101, 102}));
    // The third request has nothing after it to force it out; the pump flushes it.
    DownloadPump();
    ASSERT_EQ(s_fake.requests.size(), 2u);
    EXPECT_EQ(s_fake.requests[1].ids, std::vector<uint32_t>({103}));
    // The batched cancelable request is kept and cancelled with the rest.
    DownloadCancelAll();
    EXPECT_TRUE(s_fake.requests[1].cancelled);
    // The first batch had no cancelable flag, so it was never put on a list.
    EXPECT_FALSE(s_fake.requests[0].cancelled);
}

// A fetch asks once, at high priority and past the batch, follows its
// request to the end (no server is not an end) and never asks again; with
// downloads off nothing is asked until they are on.
TEST_F(DownloadTest, AFetchAsksOnceAndEndsWithItsRequest) {
    DownloadEnable(false);
    EXPECT_EQ(DownloadFetchFile(101), DOWNLOAD_FETCH_OFF);
    EXPECT_TRUE(s_fake.requests.empty());
    DownloadEnable(true);
    DownloadSetMode(1);  // a loading phase batches requests
    EXPECT_EQ(DownloadFetchFile(101), DOWNLOAD_FETCH_WAITING);
    EXPECT_EQ(DownloadFetchFile(102), DOWNLOAD_FETCH_WAITING);
    // Two separate requests despite the batching mode, and no pump was needed.
    ASSERT_EQ(s_fake.requests.size(), 2u);
    EXPECT_EQ(s_fake.requests[0].ids, std::vector<uint32_t>({101}));
    EXPECT_EQ(s_fake.requests[0].options, 2u);
    EXPECT_EQ(DownloadFetchPendingCount(), 2u);
    s_fake.requests[0].state = FILECLI_STATE_NO_SERVER;
    EXPECT_EQ(DownloadFetchFile(101), DOWNLOAD_FETCH_WAITING);
    s_fake.requests[0].state = FILECLI_STATE_FINISHED;
    // The count looks up the states itself: 101 is now finished, 102 still runs.
    EXPECT_EQ(DownloadFetchPendingCount(), 1u);
    EXPECT_EQ(DownloadFetchFile(101), DOWNLOAD_FETCH_ENDED);
    EXPECT_FALSE(DownloadFetchMissing(101, true));
    EXPECT_TRUE(DownloadFetchMissing(102, true));
    EXPECT_EQ(s_fake.requests.size(), 2u);  // nothing asked twice
    // Cancelling the cancelable requests leaves the fetches alone.
    DownloadCancelAll();
    EXPECT_FALSE(s_fake.requests[1].cancelled);
    DownloadEnable(false);
    // The record is found before the enabled flag is looked at, so the answer is not
    // DOWNLOAD_FETCH_OFF.
    EXPECT_EQ(DownloadFetchFile(101), DOWNLOAD_FETCH_ENDED);
}

TEST_F(DownloadTest, SuspensionHoldsBackCancelableRequestsAndResumeReissuesThem) {
    DownloadRequestFiles(1, kIds, DOWNLOAD_FLAG_CANCELABLE);
    DownloadRequestFiles(1, kIds + 1, DOWNLOAD_FLAG_CANCELABLE_EXTRA);
    s_fake.requests[1].state = FILECLI_STATE_FINISHED;  // finished before the suspension
    DownloadSuspend(true);
    EXPECT_TRUE(s_fake.requests[0].cancelled);
    EXPECT_FALSE(s_fake.requests[1].cancelled);
    // Recorded with request id -1, so the fake sees nothing of it.
    DownloadRequestFiles(1, kIds + 2, DOWNLOAD_FLAG_CANCELABLE);  // held back
    DownloadRequestFiles(1, kIds + 2, 0);                         // issued at once
    // Files 101 and 102 from before the suspension, plus the plain request for 103.
    ASSERT_EQ(s_fake.requests.size(), 3u);
    DownloadSuspend(false);
    // The cancelled one and the held-back one again; the finished one is gone.
    ASSERT_EQ(s_fake.requests.size(), 5u);
    // The resume walks the cancelable list in order: 101 was cancelled, 103 held back. File 102
    // had finished and left the extra list when the suspension began.
    EXPECT_EQ(s_fake.requests[3].ids, std::vector<uint32_t>({101}));
    EXPECT_EQ(s_fake.requests[4].ids, std::vector<uint32_t>({103}));
}

int s_calls;
void Called() {
    ++s_calls;
}

TEST_F(DownloadTest, CompletionCallbacksRunOnceWhenEverythingArrived) {
    s_calls = 0;
    DownloadOnComplete(Called, false);
    EXPECT_EQ(s_calls, 1);  // nothing outstanding: at once
    DownloadRequestFiles(3, kIds, 0);
    DownloadOnComplete(Called, false);
    // The sets compare function pointers, so the same function is stored once in each set. The
    // next line puts it in the other set, which gives two calls in total.
    DownloadOnComplete(Called, false);  // once in the set
    DownloadOnComplete(Called, true);
    s_fake.progress.indexTotal = 3;
    s_fake.progress.downloadIndex = 2;
    uint32_t bytes;
    DownloadGetBytes(&bytes);
    // With 2 of 3 files downloaded, neither set runs.
    EXPECT_EQ(s_calls, 1);
    s_fake.progress.downloadIndex = 3;
    DownloadGetBytes(&bytes);
    // All 3 are downloaded but the client is still connected, so only the first set runs.
    EXPECT_EQ(s_calls, 2);  // the downloaded set
    EXPECT_FALSE(DownloadIsBusy());
    s_fake.state = FILECLI_STATE_FINISHED;
    DownloadGetBytes(&bytes);
    EXPECT_EQ(s_calls, 3);  // the complete set
    DownloadGetBytes(&bytes);
    // The sets were emptied as they ran, so a repeated finished report calls nothing.
    EXPECT_EQ(s_calls, 3);
}

TEST_F(DownloadTest, ProgressUsesTheDefaultFileSizeUntilFilesArriveAndEndsAt100) {
    DownloadRequestFiles(3, kIds, DOWNLOAD_FLAG_TRACK);
    // Starts the wait after the request above, which therefore does not end it.
    DownloadTrackStart(true, true);
    uint32_t stamp, percent, kind, bytes, speed;
    int32_t left;
    // Waiting for a tracked request: no movement.
    s_fake.progress = FileCliProgress{0, 0, 0, 0, 0, 3, 0, 0};
    DownloadGetProgress(&stamp, &percent, &kind, &bytes, &speed, &left);
    EXPECT_EQ(percent, 0u);
    EXPECT_EQ(left, -1);
    DownloadRequestFiles(1, kIds, DOWNLOAD_FLAG_TRACK);  // clears the waiting bit
    // One file of 3 done with 15360 bytes each expected: about a third.
    s_fake.now += 1000;
    s_fake.progress = FileCliProgress{0, 0, 1, 0, 1, 3, 15360, 0};
    // Two files left at 15360 bytes plus the flat 131072 make 161792 bytes remaining. With the
    // 15360 received, a step costs 44 bytes, which buys 349 steps: 349 * 100 / 4096 = 8 percent.
    // The cap of 2731 is not reached.
    DownloadGetProgress(&stamp, &percent, &kind, &bytes, &speed, &left);
    EXPECT_EQ(kind, DOWNLOAD_KIND_DOWNLOADING);
    EXPECT_GT(percent, 0u);
    EXPECT_LT(percent, 50u);
    EXPECT_EQ(bytes, 15360u);
    EXPECT_EQ(left, 2);
    const uint32_t firstStamp = stamp;
    s_fake.now += 1000;
    s_fake.progress = FileCliProgress{0, 0, 3, 0, 3, 3, 46080, 0};
    DownloadGetProgress(&stamp, &percent, &kind, &bytes, &speed, &left);
    EXPECT_EQ(percent, 100u);
    EXPECT_EQ(kind, DOWNLOAD_KIND_DONE);
    EXPECT_NE(stamp, firstStamp);
    // The first sample alone gives no speed. The second makes a pair: 46080 - 15360 = 30720 bytes
    // in 1000 ms, so 30720 bytes per second.
    EXPECT_GT(speed, 0u);
    DownloadTrackStop();
    EXPECT_FALSE(DownloadIsLoadingScreen());
}

TEST_F(DownloadTest, DisabledDownloadsReportDoneUnlessWaiting) {
    DownloadEnable(false);
    uint32_t stamp, percent, kind, bytes, speed;
    int32_t left;
    DownloadGetProgress(&stamp, &percent, &kind, &bytes, &speed, &left);
    // Nothing is being waited for, so a caller waiting for 100 percent can go on.
    EXPECT_EQ(percent, 100u);
    EXPECT_EQ(kind, DOWNLOAD_KIND_DONE);
    DownloadTrackStart(true, false);
    DownloadGetProgress(&stamp, &percent, &kind, &bytes, &speed, &left);
    // The waiting bit counts even with downloads off, and holds the report at 0.
    EXPECT_EQ(percent, 0u);
    EXPECT_EQ(DownloadGetPosition(), 0u);
}

TEST_F(DownloadTest, NoServerAndConnectingStatesAreReported) {
    DownloadRequestFiles(1, kIds, 0);
    DownloadTrackStart(false, false);
    uint32_t stamp, percent, kind, bytes, speed;
    int32_t left;
    // The counters are all zero, which the estimate takes as done; the kind still follows the
    // client's state.
    s_fake.state = FILECLI_STATE_NO_SERVER;
    DownloadGetProgress(&stamp, &percent, &kind, &bytes, &speed, &left);
    EXPECT_EQ(kind, DOWNLOAD_KIND_NO_SERVER);
    s_fake.state = FILECLI_STATE_CONNECTING;
    DownloadGetProgress(&stamp, &percent, &kind, &bytes, &speed, &left);
    EXPECT_EQ(kind, DOWNLOAD_KIND_CONNECTING);
}

}  // namespace
