// The request layer against a stub transport: tasks, shared requests,
// batches, the dependency table, server loss, cancel, refetch and the
// completion events.
#include "Net/FileCli/FcApi.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "Base/Rtl/Exe/ExeFile.h"
#include "Base/Rtl/FileId.h"
#include "Base/Rtl/Prop.h"
#include "Net/FileCli/FcApiTestUtil.h"

namespace {

// Tests drive the client by hand: they queue a task with FileCliRequestFiles, announce a server
// through h.Connect, move the table load and record work on with FcApiRunTimers or h.Settle, and
// read from FcStub() what was sent. The stub's batches and unanswered lists grow until a test
// clears them, so a test that checks its own requests clears them after LoadTable, whose table
// request would otherwise stand first.
class FcApiTest : public ::testing::Test {
protected:
    void SetUp() override {
        h.Open();
        h.Attach();
    }
    void TearDown() override { h.Close(); }

    // The dependency table: files 9001.. of bases 8193.., where 8193 needs
    // 8195, and 8194 needs 8195 and 8196.
    void PublishFiles() {
        // A row is file id, base id and the base ids needed. Each file id lies 808 above its base
        // id (9001 - 808 = 8193), and the tests use that offset to get from one to the other.
        h.PublishTable({{9001, 8193, {8195}}, {9002, 8194, {8195, 8196}}, {9003, 8195, {}}, {9004, 8196, {}}});
        // The lengths differ (3600, 3000, 3100 and 3200 bytes), so a file stored under another's
        // id cannot compare equal.
        for (uint32_t id = 9001; id <= 9004; ++id)
            h.Publish(id, FcTestContent(id, 3000 + id % 7 * 100));
    }
    // Loads the table: a request makes the client fetch it.
    void LoadTable() {
        h.Connect();
        uint32_t none = 1;  // a base id the table will not know
        // The task needs the table to look the base id up, but gains no data file from it, so the
        // table is all that gets fetched.
        FileCliRequestFiles(&none, 1, 0);
        h.Settle();
    }
    // The sequence numbers signalled and posted to the test's context.
    void TakeEvents(std::vector<uint32_t>* signals, std::vector<uint32_t>* posts) {
        // Reads the events waiting in the harness's context. A test that compares the lists
        // exactly must first drain what earlier tasks left there.
        EvtReader reader;
        EvtReaderAttach(&reader, &h.eventContext.input);
        EvtRecord record;
        while (EvtReaderNext(&reader, &record)) {
            // A finished task shows as a sync record holding just the 4-byte sequence number. With
            // FILECLI_REQ_POST_EVENT there is also an application message, an EventMsgHdr followed
            // by the same 4 bytes. Records of another id or size are skipped.
            if (record.id == EVENT_SYNC && record.bytes == 4) {
                uint32_t value;
                memcpy(&value, record.data, 4);
                signals->push_back(value);
            } else if (record.id == EVENT_APP_MSG && record.bytes == sizeof(EventMsgHdr) + 4) {
                EventMsgHdr hdr;
                memcpy(&hdr, record.data, sizeof(hdr));
                EXPECT_EQ(hdr.code, 0u);
                EXPECT_EQ(hdr.target, 0u);
                uint32_t value;
                memcpy(&value, static_cast<const uint8_t*>(record.data) + sizeof(hdr), 4);
                posts->push_back(value);
            }
        }
        EvtReaderEnd(&reader);
    }
    // Flattens the batches in the order sent. Nothing is merged, so comparing the result also
    // shows that no file was requested twice.
    std::vector<uint32_t> RequestedIds() {
        std::vector<uint32_t> ids;
        for (const auto& batch : FcStub().batches)
            for (const FcRequestEntry& e : batch)
                ids.push_back(e.fileId);
        return ids;
    }

    FcClientHarness h;
};

TEST_F(FcApiTest, RequestWaitsForServerAndTableThenFetchesInDependencyOrder) {
    PublishFiles();
    uint32_t bases[] = {8193, 8194};
    // Made with neither server nor table, so the task has to keep its base ids unexpanded until
    // both are there.
    uint32_t sequence = FileCliRequestFiles(bases, 2, 0);
    EXPECT_TRUE(FcStub().batches.empty());  // no server yet
    EXPECT_NE(FileCliGetTaskState(sequence), unsigned(FILECLI_STATE_FINISHED));
    h.Connect();
    FcApiRunTimers();  // loads the table: neither archive holds it, so it is fetched first
    // Until the table is parsed the client cannot tell which files the base ids stand for, so
    // nothing else may go out yet.
    ASSERT_EQ(RequestedIds(), std::vector<uint32_t>{FcClientHarness::kDependFileId});
    h.Settle();
    // C, A, D, B: every file after the files it needs.
    EXPECT_EQ(RequestedIds(), (std::vector<uint32_t>{FcClientHarness::kDependFileId, 9003, 9001, 9004, 9002}));
    EXPECT_EQ(FileCliGetTaskState(sequence), unsigned(FILECLI_STATE_FINISHED));
    for (uint32_t id = 9001; id <= 9004; ++id) {
        EXPECT_EQ(h.Read(id), h.published[id]) << id;
        // A stored file must be readable by its file id and by its base id alike.
        EXPECT_EQ(h.Read(id - 808), h.published[id]) << id;  // by base id
    }
    FileCliProgress progress;
    EXPECT_EQ(FileCliGetProgress(&progress), unsigned(FILECLI_STATE_FINISHED));
    EXPECT_EQ(progress.indexTotal, 5u);  // the table and the four files
    // downloadIndex counts arrivals and bloatIndex finished requests; both reach the total only
    // when no request is left in transfer or in record work.
    EXPECT_EQ(progress.downloadIndex, progress.indexTotal);
    EXPECT_EQ(progress.bloatIndex, progress.indexTotal);
    EXPECT_FALSE(FcStub().busy);
}

TEST_F(FcApiTest, OptionsPickTheFiles) {
    PublishFiles();
    LoadTable();
    struct Case {
        uint32_t options;
        std::vector<uint32_t> bases;
        std::vector<uint32_t> fetched;
    };
    // Without dependencies the caller's order is kept. With them, 8194 puts 9004 and 9003 ahead of
    // itself, while the whole table starts at 8193, whose need 9003 is then already listed when
    // 8194 comes up and adds just 9004 and 9002.
    const Case kCases[] = {
        {FILECLI_REQ_NO_DEPENDS, {8194, 8193}, {9002, 9001}},
        // The last dependency listed comes first; an unknown base id is dropped.
        {0, {8194, 7777}, {9004, 9003, 9002}},
        {FILECLI_REQ_ALL_FILES, {}, {9003, 9001, 9004, 9002}},
        {0, {7777}, {}},  // nothing the table knows: finished at once
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.options);
        // Removed under both ids, because a file still present from the case before would need no
        // transfer and be absent from the batches.
        for (uint32_t id = 9001; id <= 9004; ++id) {
            ExeFileDelete(h.primary, id);
            ExeFileDelete(h.primary, id - 808);
        }
        FcStub().batches.clear();
        // The base id pointer must not be null even when the count is 0.
        uint32_t none = 0;
        uint32_t sequence =
            FileCliRequestFiles(c.bases.empty() ? &none : c.bases.data(), unsigned(c.bases.size()), c.options);
        h.Settle();
        EXPECT_EQ(RequestedIds(), c.fetched);
        EXPECT_EQ(FileCliGetTaskState(sequence), unsigned(FILECLI_STATE_FINISHED));
    }
}

TEST_F(FcApiTest, FortyFilesGoAsTwoBatchesOfSixteenAndTheRestWaitsForRoom) {
    std::vector<FcDepRow> rows;
    std::vector<uint32_t> bases;
    for (uint32_t i = 0; i < 40; ++i) {
        // File ids 20000 to 20039 stay clear of base ids 10000 to 10039: a table in which a file
        // id is another entry's base id is refused.
        rows.push_back({20000 + i, 10000 + i, {}});
        bases.push_back(10000 + i);
        h.Publish(20000 + i, FcTestContent(i, 500));
    }
    h.PublishTable(rows);
    LoadTable();
    FcStub().batches.clear();
    FcStub().unanswered.clear();
    FileCliRequestFiles(bases.data(), unsigned(bases.size()), FILECLI_REQ_NO_DEPENDS);
    // 32 requests may be outstanding, so two batches of 16 fill the limit and 8 of the 40 wait.
    ASSERT_EQ(FcStub().batches.size(), 2u);
    EXPECT_EQ(FcStub().batches[0].size(), 16u);
    EXPECT_EQ(FcStub().batches[1].size(), 16u);
    EXPECT_TRUE(FcStub().busy);
    // 15 answers leave 17 outstanding: fewer than 16 slots are free.
    for (int i = 0; i < 15; ++i) {
        ASSERT_TRUE(h.Serve(FcStub().unanswered.front()));
        FcStub().unanswered.erase(FcStub().unanswered.begin());
    }
    EXPECT_EQ(FcStub().batches.size(), 2u);
    // The 16th answer leaves 16 outstanding and 16 slots free. Room for a full batch is what
    // counts, even though just 8 requests are left to send.
    ASSERT_TRUE(h.Serve(FcStub().unanswered.front()));
    FcStub().unanswered.erase(FcStub().unanswered.begin());
    ASSERT_EQ(FcStub().batches.size(), 3u);
    EXPECT_EQ(FcStub().batches[2].size(), 8u);
    h.Settle();
    for (uint32_t i = 0; i < 40; ++i)
        EXPECT_EQ(h.Read(10000 + i), h.published[20000 + i]);
    EXPECT_FALSE(FcStub().busy);
}

TEST_F(FcApiTest, TasksShareARequestAndPostTheirSequenceWhenDone) {
    PublishFiles();
    LoadTable();
    std::vector<uint32_t> ignored;
    // Drops the events of the task that loaded the table, which would spoil the exact comparison
    // below.
    TakeEvents(&ignored, &ignored);
    FcStub().batches.clear();
    uint32_t base = 8195;
    uint32_t first = FileCliRequestFiles(&base, 1, 0);
    // The low bits ask for priority 2. The request for 9003 has already gone out for the first
    // task, so this one joins it and nothing is sent again.
    uint32_t second = FileCliRequestFiles(&base, 1, FILECLI_REQ_POST_EVENT | 2);
    EXPECT_EQ(second, first + 1);
    EXPECT_EQ(PropGet(PROP_SLOT_FILECLI), second);
    EXPECT_EQ(RequestedIds(), std::vector<uint32_t>{9003});  // one request for both
    h.Settle();
    EXPECT_EQ(FileCliGetTaskState(first), unsigned(FILECLI_STATE_FINISHED));
    EXPECT_EQ(FileCliGetTaskState(second), unsigned(FILECLI_STATE_FINISHED));

    // Each task signals its sequence; the second also posts it as a message.
    std::vector<uint32_t> signals, posts;
    TakeEvents(&signals, &posts);
    // The test does not depend on which of the two tasks signals first.
    std::sort(signals.begin(), signals.end());
    EXPECT_EQ(signals, (std::vector<uint32_t>{first, second}));
    EXPECT_EQ(posts, std::vector<uint32_t>{second});
}

TEST_F(FcApiTest, LosingTheServerSendsEverythingOutstandingAgain) {
    PublishFiles();
    LoadTable();
    FcStub().batches.clear();
    FcStub().unanswered.clear();
    uint32_t bases[] = {8193, 8194};
    FileCliRequestFiles(bases, 2, 0);
    ASSERT_TRUE(h.Serve(FcStub().unanswered.front()));  // 9003 arrives, three stay outstanding
    // The lost server will not answer these any more; left in the list, they could still be
    // served.
    FcStub().unanswered.clear();
    // Zeros mean there is no current server. The task stays alive, and its unanswered requests go
    // back to waiting in their old order, without 9003, which has arrived.
    FcApiServerChanged(0, 0);
    EXPECT_FALSE(FcStub().busy);
    FcStub().batches.clear();
    h.Connect();
    EXPECT_EQ(RequestedIds(), (std::vector<uint32_t>{9001, 9004, 9002}));
    h.Settle();
    for (uint32_t id = 9001; id <= 9004; ++id)
        EXPECT_EQ(h.Read(id), h.published[id]);
}

TEST_F(FcApiTest, CancellingTheLastTaskSendsTheMarkerAndTheAnswerClearsBehindTheNamedFile) {
    PublishFiles();
    LoadTable();
    FcStub().batches.clear();
    FcStub().unanswered.clear();
    uint32_t base = 8194;
    uint32_t sequence = FileCliRequestFiles(&base, 1, 0);
    ASSERT_EQ(RequestedIds(), (std::vector<uint32_t>{9004, 9003, 9002}));
    FileCliCancelTask(sequence);
    // One marker covers all three outstanding requests.
    EXPECT_EQ(FcStub().cancelMarkers, 1u);
    // A cancelled task counts as finished at once, though its files may still be on the way.
    EXPECT_EQ(FileCliGetTaskState(sequence), unsigned(FILECLI_STATE_FINISHED));
    // The server was sending 9004 and drops what follows it.
    FcApiCancelAnswer(9004);
    EXPECT_TRUE(FcStub().busy);  // 9004 is still on its way
    // The file named in the answer is still accepted after its task has gone, and it is kept: the
    // next task does not ask for 9004 again.
    ASSERT_TRUE(h.Serve({9004, 0}));
    EXPECT_FALSE(FcStub().busy);
    // 9003 and 9002 left the sent list: a new task sends them again.
    FcStub().batches.clear();
    FcStub().unanswered.clear();
    FileCliRequestFiles(&base, 1, 0);
    EXPECT_EQ(RequestedIds(), (std::vector<uint32_t>{9003, 9002}));
    h.Settle();
    EXPECT_EQ(h.Read(8194), h.published[9002]);
    FileCliProgress progress;
    EXPECT_EQ(FileCliGetProgress(&progress), unsigned(FILECLI_STATE_FINISHED));
    // Requests dropped by the cancel must not hold the finished count below the total, or progress
    // would never be complete.
    EXPECT_EQ(progress.bloatIndex, progress.indexTotal);
}

TEST_F(FcApiTest, HostileFilesAreRefused) {
    PublishFiles();
    LoadTable();
    FcStub().unanswered.clear();
    uint32_t base = 8195;
    FileCliRequestFiles(&base, 1, FILECLI_REQ_NO_DEPENDS);
    struct Case {
        const char* name;
        uint32_t fileId;
        uint32_t uncompressed;
        uint32_t compressed;
        unsigned dataBytes;
    };
    // Each case has one thing wrong. The reserved id, for instance, is the requested 9003 with one
    // extra bit set.
    const Case kCases[] = {
        {"never asked for", 9999, 100, 100, 100},
        {"file id 0", 0, 100, 100, 100},
        {"reserved file id", 9003 | FILE_ID_RESERVED_BIT, 100, 100, 100},
        {"no uncompressed size", 9003, 0, 100, 100},
        {"no compressed size", 9003, 100, 0, 0},
        {"data shorter than announced", 9003, 100, 100, 60},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        // Built afresh for each case, since the call takes the data or frees it.
        TArray<uint8_t> data;
        data.SetCount(c.dataBytes);
        for (unsigned i = 0; i < c.dataBytes; ++i)
            data[i] = uint8_t(i);
        EXPECT_FALSE(FcApiFileReceived(c.fileId, 0, c.uncompressed, c.compressed, &data));
    }
    // The refusals leave the request open, so the genuine file is still accepted.
    ASSERT_TRUE(h.Serve({9003, 0}));
    EXPECT_FALSE(h.Serve({9003, 0}));  // a second copy before the first was stored
    h.Settle();
    EXPECT_EQ(h.Read(8195), h.published[9003]);
}

TEST_F(FcApiTest, CorruptDependencyTablesAreRemovedAndFetchedAgain) {
    struct Case {
        const char* name;
        FcBytes table;
    };
    FcBytes cycle = FcDepTableWrite({{9001, 8193, {8194}}, {9002, 8194, {8193}}});
    FcBytes duplicate = FcDepTableWrite({{9001, 8193, {}}, {9002, 8193, {}}});
    FcBytes truncated = FcDepTableWrite({{9001, 8193, {8194}}});
    truncated.resize(truncated.size() - 4);
    // The file id 8000 is below its base id 8193, so the ids could never run from base to file.
    FcBytes fileBelowBase = FcDepTableWrite({{8000, 8193, {}}});
    // 9001 is the file of 8193 and also the base id of the second row.
    FcBytes fileIsABase = FcDepTableWrite({{9001, 8193, {}}, {9002, 9001, {}}});
    // Base id 3 is the local preferences file: fetching a version of it
    // would demote and then delete the player's preferences.
    constexpr uint32_t kPrefsFileId = 3;
    FcBytes localFile = FcDepTableWrite({{9001, 8193, {kPrefsFileId}}, {9005, kPrefsFileId, {}}});
    const FcBytes prefs = {'[', 'P', 'r', 'e', 'f', 's', ']'};
    const Case kCases[] = {{"cycle", cycle},
                           {"duplicate base id", duplicate},
                           {"truncated", truncated},
                           {"file id below its base id", fileBelowBase},
                           {"file id that is another base id", fileIsABase},
                           {"base id of a local file", localFile}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        h.Restart();
        // The round before ended with a good table stored. It must go under both ids before
        // attaching, or the client would load it and never fetch the bad one.
        ExeFileDelete(h.primary, FcClientHarness::kDependFileId);
        ExeFileDelete(h.primary, FILECLI_BASE_ID_DEPEND);
        h.Store(kPrefsFileId, kPrefsFileId, prefs);
        h.Attach();
        h.Publish(FcClientHarness::kDependFileId, c.table);
        LoadTable();
        // Stored, found corrupt, removed; the next attempt waits for a pause.
        EXPECT_FALSE(h.Exists(FcClientHarness::kDependFileId));
        EXPECT_FALSE(h.Exists(FILECLI_BASE_ID_DEPEND));
        // One batch, the table itself: a retry without a pause would show here as a second.
        EXPECT_EQ(FcStub().batches.size(), 1u);
        // A good table the next time round.
        PublishFiles();
        // The elapse argument ends the back-off at once, so the test need not wait for it.
        FcApiRunTimers(true);
        h.Settle();
        EXPECT_EQ(h.Read(FILECLI_BASE_ID_DEPEND), h.published[FcClientHarness::kDependFileId]);
        uint32_t base = 8196;
        uint32_t sequence = FileCliRequestFiles(&base, 1, 0);
        h.Settle();
        EXPECT_EQ(FileCliGetTaskState(sequence), unsigned(FILECLI_STATE_FINISHED));
        EXPECT_EQ(h.Read(8196), h.published[9004]);
        // The refused table must not have touched the local file.
        EXPECT_EQ(h.Read(kPrefsFileId), prefs);
    }
}

TEST_F(FcApiTest, ProgramFileIsFetchedOnRequestOnly) {
    uint32_t fileId = 0;
    EXPECT_NE(FileCliGetProgramFileId(&fileId), unsigned(FILECLI_STATE_FINISHED));
    h.Connect();
    EXPECT_EQ(FileCliGetProgramFileId(&fileId), unsigned(FILECLI_STATE_FINISHED));
    EXPECT_EQ(fileId, FcClientHarness::kProgramFileId);
    // Learning the id from the server does not start a transfer.
    EXPECT_TRUE(FcStub().batches.empty());
    h.Publish(FcClientHarness::kProgramFileId, FcTestContent(7, 2000));
    // Must follow h.Connect, because the request needs the program file id to be known.
    uint32_t sequence = FileCliRequestProgram();
    h.Settle();
    EXPECT_EQ(FileCliGetTaskState(sequence), unsigned(FILECLI_STATE_FINISHED));
    EXPECT_EQ(h.Read(FILECLI_BASE_ID_PROGRAM), h.published[FcClientHarness::kProgramFileId]);
    // A later server's ids do not replace the first ones.
    FcApiServerChanged(71000, 61000);
    FileCliGetProgramFileId(&fileId);
    EXPECT_EQ(fileId, FcClientHarness::kProgramFileId);
}

TEST_F(FcApiTest, DestroyingAPropertyContextFreesItsTasks) {
    PublishFiles();
    LoadTable();
    // Tasks belong to the property context that was current when they were requested, so this one
    // is made under a second context.
    PropContext* other = PropContextCreate(PROP_CREATE_NO_CONSTRUCTORS);
    PropContextSet(other);
    uint32_t base = 8193;
    uint32_t sequence = FileCliRequestFiles(&base, 1, 0);
    EXPECT_NE(FileCliGetTaskState(sequence), unsigned(FILECLI_STATE_FINISHED));
    PropContextSet(h.prop);
    EXPECT_EQ(FileCliGetTaskState(sequence), unsigned(FILECLI_STATE_FINISHED));  // not this context's
    // Sequence 0 asks about tasks of any context, so the other context's task still shows.
    EXPECT_NE(FileCliGetTaskState(0), unsigned(FILECLI_STATE_FINISHED));
    PropContextDestroy(other);
    PropContextSet(h.prop);
    EXPECT_EQ(FileCliGetTaskState(0), unsigned(FILECLI_STATE_FINISHED));
    h.Settle();  // what was outstanding still arrives and is stored
    EXPECT_EQ(h.Read(8193), h.published[9001]);
}

// The same road with the timer thread running the table load and the
// record work, as in the program.
uint32_t s_realSequence;
// Nothing here calls FcApiRunTimers; the test serves files and polls the task state while the
// timer thread does the rest.
TEST(FcApiRealTimers, FilesArriveThroughTheTimerThread) {
    FcClientHarness h;
    h.Open(true);
    h.Attach();
    std::vector<FcDepRow> rows;
    std::vector<uint32_t> bases;
    for (uint32_t i = 0; i < 30; ++i) {
        // Each file needs the one before it, so 30 files form a single chain and the first needs
        // none.
        rows.push_back({20000 + i, 10000 + i, i ? std::vector<uint32_t>{10000 + i - 1} : std::vector<uint32_t>{}});
        bases.push_back(10000 + i);
        h.Publish(20000 + i, FcTestContent(i, 2000 + i * 37));
    }
    h.PublishTable(rows);
    s_realSequence = FileCliRequestFiles(bases.data(), unsigned(bases.size()), FILECLI_REQ_POST_EVENT);
    h.Connect();
    EXPECT_TRUE(h.ServeUntil([] { return FileCliGetTaskState(s_realSequence) == FILECLI_STATE_FINISHED; }));
    for (uint32_t i = 0; i < 30; ++i)
        EXPECT_EQ(h.Read(10000 + i), h.published[20000 + i]) << i;
    // There is no fixture here to close the harness.
    h.Close();
}

}  // namespace
