// The record layer on a temporary archive: storing by both ids, deltas
// against the older version, CRC failures and refetches, parked downloads
// across a restart, priorities, the content hooks and reconciliation.
#include "Net/FileCli/FcArchive.h"

#include <gtest/gtest.h>

#include <thread>

#include "Base/Rtl/Exe/ExeFile.h"
#include "Base/Rtl/FileId.h"
#include "Net/FileCli/FcApiTestUtil.h"
#include "Net/FileCli/FcParked.h"

namespace {

constexpr uint32_t kBase = 8200;
constexpr uint32_t kOld = 9000;
constexpr uint32_t kNew = 9010;

class FcArchiveTest : public ::testing::Test {
protected:
    void SetUp() override {
        h.Open();
        h.Attach();
    }
    void TearDown() override { h.Close(); }

    // The table names kNew as the current version of kBase, plus three
    // independent files 8301..8303 (versions 9301..9303).
    void LoadTable() {
        h.PublishTable({{kNew, kBase, {}}, {9301, 8301, {}}, {9302, 8302, {}}, {9303, 8303, {}}});
        h.Publish(kOld, FcTestContent(1, 6000));
        FcBytes changed = h.published[kOld];
        for (size_t i = 100; i < changed.size(); i += 500)
            changed[i] ^= 0x20;
        h.Publish(kNew, changed);
        for (uint32_t id = 9301; id <= 9303; ++id)
            h.Publish(id, FcTestContent(id, 1500));
        h.Connect();
        uint32_t none = 1;
        FileCliRequestFiles(&none, 1, 0);
        h.Settle();
        FcStub().batches.clear();
    }
    uint32_t Request(uint32_t base, unsigned priority = 0) {
        return FileCliRequestFiles(&base, 1, priority);
    }

    FcClientHarness h;
};

TEST_F(FcArchiveTest, NewerVersionComesAsDeltaAndReplacesTheOldOne) {
    LoadTable();
    h.Store(kOld, kBase, h.published[kOld]);
    Request(kBase);
    ASSERT_EQ(FcStub().batches.size(), 1u);
    EXPECT_EQ(FcStub().batches[0][0].fileId, kNew);
    EXPECT_EQ(FcStub().batches[0][0].deltaBaseFileId, kOld);
    // Meanwhile the old version is kept only under reserved ids.
    EXPECT_FALSE(h.Exists(kBase));
    EXPECT_FALSE(h.Exists(kOld));
    EXPECT_EQ(h.Read(kOld | FILE_ID_RESERVED_BIT), h.published[kOld]);
    h.Settle();
    EXPECT_EQ(h.Read(kNew), h.published[kNew]);
    EXPECT_EQ(h.Read(kBase), h.published[kNew]);
    for (uint32_t id : {kOld, kOld | FILE_ID_RESERVED_BIT, kBase | FILE_ID_RESERVED_BIT})
        EXPECT_FALSE(h.Exists(id)) << std::hex << id;
    uint32_t lowest, highest;
    ASSERT_TRUE(ExeFileGetIdRange(h.primary, kNew, &lowest, &highest));
    EXPECT_EQ(lowest, kBase);
    EXPECT_EQ(highest, kNew);
    EXPECT_TRUE(FcArchiveIsPresent(kNew, kBase));
}

TEST_F(FcArchiveTest, CurrentVersionIsPresentWithoutAFetch) {
    LoadTable();
    h.Store(kNew, kBase, h.published[kNew]);
    uint32_t sequence = Request(kBase);
    EXPECT_TRUE(FcStub().batches.empty());
    EXPECT_EQ(FileCliGetTaskState(sequence), unsigned(FILECLI_STATE_FINISHED));
}

TEST_F(FcArchiveTest, BadCrcChangesNothingAndFetchesWholeThenChangesServer) {
    LoadTable();
    h.Store(kOld, kBase, h.published[kOld]);
    Request(kBase);
    FcStub().unanswered.clear();
    ASSERT_TRUE(h.Serve({kNew, kOld}, true));
    FcApiRunTimers();
    // Nothing stored; the older version is still there as the delta base.
    EXPECT_FALSE(h.Exists(kNew));
    EXPECT_FALSE(h.Exists(kBase));
    EXPECT_EQ(h.Read(kOld | FILE_ID_RESERVED_BIT), h.published[kOld]);
    ASSERT_EQ(FcStub().batches.size(), 2u);
    EXPECT_EQ(FcStub().batches[1][0].fileId, kNew);
    EXPECT_EQ(FcStub().batches[1][0].deltaBaseFileId, 0u);  // whole, without delta
    EXPECT_EQ(FcStub().drops, 0u);
    // Failing again blames the server: the next one is asked.
    FcStub().unanswered.clear();
    ASSERT_TRUE(h.Serve({kNew, 0}, true));
    FcApiRunTimers();
    EXPECT_EQ(FcStub().drops, 1u);
    EXPECT_EQ(FcStub().unanswered.size(), 1u);
    EXPECT_FALSE(h.Exists(kNew));
    h.Settle();
    EXPECT_EQ(h.Read(kBase), h.published[kNew]);
    EXPECT_FALSE(h.Exists(kOld | FILE_ID_RESERVED_BIT));
}

FcClientHarness* s_answering;
bool s_answered;

// A download with impossible sizes is asked for again while the walk still
// holds its record; the good copy, answered the moment the request goes
// out, is taken and stored, and the server is kept.
TEST_F(FcArchiveTest, ARefetchedFileIsTakenWhileTheWalkStillHoldsItsRecord) {
    LoadTable();
    Request(8301);
    ASSERT_EQ(FcStub().unanswered.size(), 1u);
    const FcRequestEntry first = FcStub().unanswered[0];
    FcStub().unanswered.clear();
    TArray<uint8_t> bad;
    bad.SetCount(64);
    for (uint8_t& byte : bad)
        byte = 0x5A;
    // More packed bytes than plain ones: no encoder makes that.
    ASSERT_TRUE(FcApiFileReceived(first.fileId, 0, 32, 64, &bad));

    s_answering = &h;
    s_answered = false;
    FcStub().onRequest = [](const FcRequestEntry& entry) {
        FcStub().unanswered.pop_back();
        s_answered = s_answering->Serve(entry);
    };
    FcApiRunTimers();  // the walk finds the bad sizes and asks again
    FcStub().onRequest = nullptr;
    EXPECT_TRUE(s_answered);
    h.Settle();
    EXPECT_EQ(h.Read(8301), h.published[9301]);
    EXPECT_EQ(FcStub().drops, 0u);
}

TEST_F(FcArchiveTest, ParkedDownloadResumesAfterARestart) {
    LoadTable();
    FileCliSetMode(2);  // only priority 2 may run: the rest is parked
    uint32_t sequence = Request(8301, 0);
    h.Settle();
    EXPECT_NE(FileCliGetTaskState(sequence), unsigned(FILECLI_STATE_FINISHED));
    EXPECT_TRUE(h.Exists(9301, FC_PARKED_STREAM));
    EXPECT_FALSE(h.Exists(9301));
    EXPECT_FALSE(FcArchiveIsPresent(9301, 8301));

    h.Restart();
    h.Attach();
    h.Connect();
    FcApiRunTimers();  // the stored table
    FileCliProgress progress;
    sequence = Request(8301, 0);
    EXPECT_TRUE(FcStub().batches.empty());  // it is on disk already
    h.Settle();
    EXPECT_EQ(FileCliGetTaskState(sequence), unsigned(FILECLI_STATE_FINISHED));
    EXPECT_EQ(h.Read(8301), h.published[9301]);
    EXPECT_FALSE(h.Exists(9301, FC_PARKED_STREAM));
    EXPECT_EQ(FileCliGetProgress(&progress), unsigned(FILECLI_STATE_FINISHED));
    EXPECT_EQ(progress.noTransferCount, 1u);
}

// Removing the parked copy (or nothing), storing the file and linking its
// base id reach the disk in one commit.
TEST_F(FcArchiveTest, AStoredDownloadIsCommittedOnce) {
    LoadTable();
    FileCliSetMode(2);
    Request(8301, 0);  // parked: only priority 2 may run
    h.Settle();
    ASSERT_TRUE(h.Exists(9301, FC_PARKED_STREAM));
    struct Case {
        const char* name;
        uint32_t base, file;
    };
    const Case kCases[] = {{"parked", 8301, 9301}, {"fresh", 8302, 9302}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(ExeFileWaitCommitted(h.primary));
        const uint32_t before = ExeFileGetGeneration(h.primary);
        if (c.base == 8301) {
            FileCliSetMode(0);
        } else {
            Request(c.base, 0);
        }
        h.Settle();
        ASSERT_TRUE(ExeFileWaitCommitted(h.primary));
        EXPECT_EQ(h.Read(c.base), h.published[c.file]);
        EXPECT_FALSE(h.Exists(c.file, FC_PARKED_STREAM));
        EXPECT_EQ(ExeFileGetGeneration(h.primary), before + 1);
    }
}

TEST_F(FcArchiveTest, UnusableParkedStreamsAreDeletedAndFetchedAgain) {
    LoadTable();
    FcBytes content = h.published[9302];
    TArray<uint8_t> good;
    FcParkedBuild(&good, content.data(), uint32_t(content.size()), 0, uint32_t(content.size()), 0);
    FcBytes claimsMore(good.Ptr(), good.Ptr() + good.Count());
    claimsMore[claimsMore.size() - 8] = 0xFF;  // uncompressed size beyond the stream
    FcBytes badCrc(good.Ptr(), good.Ptr() + good.Count());  // expanded data whose CRC is wrong
    struct Case {
        const char* name;
        FcBytes stream;
    };
    const Case kCases[] = {{"trailer claims more", claimsMore}, {"crc", badCrc}, {"too short", {1, 2, 3}}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        ExeFileDelete(h.primary, 9302);
        ExeFileDelete(h.primary, 8302);
        ASSERT_TRUE(ExeFileWrite(h.primary, 9302, FC_PARKED_STREAM, c.stream.data(), uint32_t(c.stream.size()),
                                 EXE_FILE_WRITE_STORED));
        FcStub().batches.clear();
        uint32_t sequence = Request(8302);
        EXPECT_TRUE(FcStub().batches.empty());
        FcApiRunTimers();  // loads it, finds it unusable, asks again
        EXPECT_FALSE(h.Exists(9302, FC_PARKED_STREAM));
        ASSERT_EQ(FcStub().batches.size(), 1u);
        h.Settle();
        EXPECT_EQ(FileCliGetTaskState(sequence), unsigned(FILECLI_STATE_FINISHED));
        EXPECT_EQ(h.Read(8302), content);
    }
}

TEST_F(FcArchiveTest, HigherPrioritiesAreStoredFirst) {
    LoadTable();
    Request(8301, 0);
    Request(8302, 1);
    Request(8303, 2);
    // Every file arrives before any record work runs.
    while (!FcStub().unanswered.empty()) {
        ASSERT_TRUE(h.Serve(FcStub().unanswered.front()));
        FcStub().unanswered.erase(FcStub().unanswered.begin());
    }
    std::vector<uint32_t> order;
    for (int i = 0; i < 10 && order.size() < 3; ++i) {
        FcApiRunTimers();
        for (uint32_t base : {8301u, 8302u, 8303u}) {
            if (h.Exists(base) && std::find(order.begin(), order.end(), base) == order.end())
                order.push_back(base);
        }
    }
    EXPECT_EQ(order, (std::vector<uint32_t>{8303, 8302, 8301}));
}

TEST_F(FcArchiveTest, AFileThatNeverArrivesHoldsNothingUp) {
    LoadTable();
    Request(8301);
    FcStub().unanswered.clear();  // this server never sends it
    Request(8302);
    ASSERT_TRUE(h.Serve(FcStub().unanswered.front()));
    FcApiRunTimers();
    EXPECT_EQ(h.Read(8302), h.published[9302]);
}

TEST_F(FcArchiveTest, AskingWithHigherPriorityRaisesAWaitingRecord) {
    LoadTable();
    FileCliSetMode(1);
    Request(8301, 0);
    Request(8302, 1);
    while (!FcStub().unanswered.empty()) {
        ASSERT_TRUE(h.Serve(FcStub().unanswered.front()));
        FcStub().unanswered.erase(FcStub().unanswered.begin());
    }
    EXPECT_TRUE(h.Exists(9301, FC_PARKED_STREAM));  // below the lowest runnable priority
    Request(8301, 2);
    FcApiRunTimers();
    EXPECT_TRUE(h.Exists(8301));  // raised above 8302 and loaded back from disk
    EXPECT_FALSE(h.Exists(8302));
    h.Settle();
    EXPECT_EQ(h.Read(8302), h.published[9302]);
}

// Content hooks: the stored form is the hook's, a failure fetches again.
unsigned s_expandCalls;
bool s_failOnce;
void UpperExpand(uint32_t, uint32_t bytes, const uint8_t* data, uint32_t* error, TArray<uint8_t>* newData,
                 void** state) {
    ++s_expandCalls;
    if (state)
        *state = nullptr;
    *error = 0;
    if (s_failOnce) {
        s_failOnce = false;
        *error = 1;
        return;
    }
    newData->SetCount(0);
    for (uint32_t i = 0; i < bytes; ++i)
        newData->Add(uint8_t(toupper(data[i])));
}
uint32_t GameThreadClass(uint32_t, const uint8_t*) {
    return FC_CLASS_GAME_THREAD;
}

TEST_F(FcArchiveTest, ContentHooksShapeWhatIsStored) {
    LoadTable();
    s_expandCalls = 0;
    s_failOnce = true;
    FcContentHooks hooks = {nullptr, UpperExpand};
    hooks.classify = [](uint32_t, const uint8_t*) -> uint32_t { return 0; };
    FcArchiveSetContentHooks(&hooks);
    Request(8301);
    h.Settle();
    EXPECT_EQ(s_expandCalls, 2u);
    EXPECT_EQ(FcStub().batches.size(), 2u);  // fetched again after the failure
    FcBytes upper = h.published[9301];
    for (auto& b : upper)
        b = uint8_t(toupper(b));
    EXPECT_EQ(h.Read(8301), upper);
}

TEST_F(FcArchiveTest, GameThreadContentWaitsForThePump) {
    LoadTable();
    FcContentHooks hooks = {GameThreadClass, nullptr};
    hooks.expand = [](uint32_t, uint32_t, const uint8_t*, uint32_t* error, TArray<uint8_t>* newData, void** state) {
        *error = 0;
        newData->SetCount(0);
        if (state)
            *state = nullptr;
    };
    FcArchiveSetContentHooks(&hooks);
    Request(8301);
    ASSERT_TRUE(h.Serve(FcStub().unanswered.front()));
    // The background walk runs on another thread and hands the record over.
    std::thread worker([] { FcApiRunTimers(); });
    worker.join();
    EXPECT_FALSE(h.Exists(8301));
    EXPECT_EQ(FileCliPump(), 1u);
    EXPECT_EQ(h.Read(8301), h.published[9301]);
}

// An expansion in three steps, each call one step while stepwise.
int s_stepsLeft;
void ThreeStepExpand(uint32_t, uint32_t, const uint8_t*, uint32_t* error, TArray<uint8_t>* newData, void** state) {
    *error = 0;
    newData->SetCount(0);
    if (!state) {
        s_stepsLeft = 0;
        return;
    }
    if (!*state)
        s_stepsLeft = 3;
    *state = --s_stepsLeft > 0 ? &s_stepsLeft : nullptr;
}

TEST_F(FcArchiveTest, ShutdownCompletesAnIncrementalExpansionAndParksTheRest) {
    LoadTable();
    FcContentHooks hooks = {GameThreadClass, ThreeStepExpand};
    hooks.classify = [](uint32_t, const uint8_t*) -> uint32_t { return 0; };
    FcArchiveSetContentHooks(&hooks);
    FileCliSetMode(FILECLI_MODE_INCREMENTAL);
    Request(8301, 2);
    Request(8302, 1);
    while (!FcStub().unanswered.empty()) {
        ASSERT_TRUE(h.Serve(FcStub().unanswered.front()));
        FcStub().unanswered.erase(FcStub().unanswered.begin());
    }
    EXPECT_EQ(FcApiRunTimers(), 2u);  // the first step of 8301
    EXPECT_EQ(s_stepsLeft, 2);
    EXPECT_FALSE(h.Exists(8301));
    h.Restart();
    EXPECT_EQ(s_stepsLeft, 0);
    EXPECT_EQ(h.Read(8301), h.published[9301]);
    EXPECT_TRUE(h.Exists(9302, FC_PARKED_STREAM));
    EXPECT_FALSE(h.Exists(8302));
}

TEST_F(FcArchiveTest, GameShutdownParksGameThreadWork) {
    LoadTable();
    FcContentHooks hooks = {GameThreadClass, nullptr};
    hooks.expand = [](uint32_t, uint32_t, const uint8_t*, uint32_t* error, TArray<uint8_t>* newData, void** state) {
        *error = 0;
        newData->SetCount(0);
        if (state)
            *state = nullptr;
    };
    FcArchiveSetContentHooks(&hooks);
    Request(8301);
    Request(8302);
    ASSERT_TRUE(h.Serve(FcStub().unanswered[0]));
    std::thread worker([] { FcApiRunTimers(); });  // hands 8301 to the game thread
    worker.join();
    // The game's event context ends: its shut-down handler parks the
    // game-thread work, and game-thread content arriving later is parked too.
    uint32_t handled = 0;
    EvtDispatch(&h.eventContext.handlers, EVENT_MODE_LIVE, EVENT_QUIT, 0, nullptr, &handled);
    EXPECT_TRUE(h.Exists(9301, FC_PARKED_STREAM));
    ASSERT_TRUE(h.Serve(FcStub().unanswered[1]));
    FcApiRunTimers();
    EXPECT_TRUE(h.Exists(9302, FC_PARKED_STREAM));
    EXPECT_EQ(FileCliPump(), 0u);
    EXPECT_FALSE(h.Exists(8301));
    EXPECT_FALSE(h.Exists(8302));
}

TEST_F(FcArchiveTest, ShutdownParksWhatIsWaiting) {
    LoadTable();
    Request(8301);
    ASSERT_TRUE(h.Serve(FcStub().unanswered.front()));
    h.Restart();  // before any record work ran
    EXPECT_TRUE(h.Exists(9301, FC_PARKED_STREAM));
    h.Attach();
    h.Connect();
    FcApiRunTimers();
    Request(8301);
    h.Settle();
    EXPECT_TRUE(FcStub().batches.empty());
    EXPECT_EQ(h.Read(8301), h.published[9301]);
}

TEST_F(FcArchiveTest, ReconcileDemotesVersionsTheTableNoLongerNames) {
    h.Store(9300, 8301, FcTestContent(5, 900));  // older than the table's 9301
    h.Store(9302, 8302, FcTestContent(6, 900));  // current
    h.Store(4000, 4000, FcTestContent(7, 900));  // below the data ids: left alone
    LoadTable();
    EXPECT_FALSE(h.Exists(8301));
    EXPECT_FALSE(h.Exists(9300));
    EXPECT_TRUE(h.Exists(9300 | FILE_ID_RESERVED_BIT));
    EXPECT_TRUE(h.Exists(8302));
    EXPECT_TRUE(h.Exists(4000));
    // The demoted version serves as the delta base of the current one.
    Request(8301);
    ASSERT_EQ(FcStub().batches.size(), 1u);
    EXPECT_EQ(FcStub().batches[0][0].deltaBaseFileId, 9300u);
}

}  // namespace
