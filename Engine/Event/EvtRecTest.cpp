// The recording format: the bytes the recorder writes, its chunks and limit,
// flushing to a stream, and reading headers and records back, bad ones
// included.
#include "Engine/Event/EvtRec.h"

#include "Engine/Event/Event.h"

#include "Base/Os/Posix/TempFolderTestUtil.h"
#include "Base/Rtl/Log.h"
#include "Base/Rtl/Program.h"
#include "Base/Rtl/Str.h"
#include "Base/Rtl/StrTestUtil.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

Bytes Header(uint32_t build = PROGRAM_BUILD) {
    return {0x72,
            0x74,
            0x76,
            0x65,
            uint8_t(build),
            uint8_t(build >> 8),
            uint8_t(build >> 16),
            uint8_t(build >> 24)};
}

Bytes Cat(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

class StringStream : public IEvtRecStream {
public:
    void Write(uint32_t bytes, const void* data) override {
        m_bytes.append(static_cast<const char*>(data), bytes);
        ++m_writes;
    }
    std::string m_bytes;
    unsigned m_writes = 0;
};

std::string Written(EvtRec* rec) {
    TestTempFolder folder;
    const std::string path = folder.Path("rec.rtve");
    EXPECT_TRUE(EvtRecWriteFile(rec, TestWide(path).c_str()));
    return TestReadFile(path);
}

std::string AsString(const Bytes& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

TEST(EvtRec, ALiveTickIsTheHeaderAndFiveBytes) {
    EvtRec rec;
    const uint32_t elapsed = 17;
    ASSERT_TRUE(EvtRecAdd(&rec, EVENT_TICK, 4, &elapsed, true));
    EXPECT_EQ(Written(&rec), AsString(Cat(Header(), {0x81, 17, 0, 0, 0})));
}

TEST(EvtRec, VariableRecordsCarryALittleEndianSize) {
    EvtRec rec;
    uint8_t start[24];
    for (unsigned i = 0; i < 24; ++i)
        start[i] = uint8_t(i);
    ASSERT_TRUE(EvtRecAdd(&rec, EVENT_START, 24, start, false));
    ASSERT_TRUE(EvtRecAdd(&rec, EVENT_START, 24, start, true));
    ASSERT_TRUE(EvtRecAdd(&rec, EVENT_FOCUS_LOST, 0, nullptr, true));
    Bytes expected = Header();
    for (uint8_t flag : {0x00, 0x80}) {
        expected = Cat(expected, {uint8_t(0x04 | flag), 0x18, 0x00});
        expected.insert(expected.end(), start, start + 24);
    }
    expected.push_back(0x80 | EVENT_FOCUS_LOST);
    EXPECT_EQ(Written(&rec), AsString(expected));
    EXPECT_EQ(rec.bytes, 2 * 27u + 1);
}

TEST(EvtRec, RecordsNeverSpanChunksAndLargeOnesGetTheirOwnSize) {
    EvtRec rec;
    std::vector<uint8_t> payload(9000, 0xAB);
    // 8190 bytes of messages leave 2 bytes: too few for a tick.
    EventMsgHdr hdr = {1, 0, 8190 - 3 - 12};
    std::vector<uint8_t> msg(8190 - 3);
    memcpy(msg.data(), &hdr, sizeof(hdr));
    ASSERT_TRUE(EvtRecAdd(&rec, EVENT_APP_MSG, uint32_t(msg.size()), msg.data(), true));
    const uint32_t elapsed = 1;
    ASSERT_TRUE(EvtRecAdd(&rec, EVENT_TICK, 4, &elapsed, true));
    ASSERT_TRUE(EvtRecAdd(&rec, EVENT_IME_COMPOSITION, 9000, payload.data(), true));

    std::vector<std::pair<uint32_t, uint32_t>> chunks;  // used, capacity
    for (EvtRecChunk* chunk = rec.chunks.Head(); chunk; chunk = rec.chunks.Next(chunk))
        chunks.emplace_back(chunk->used, chunk->capacity);
    const std::vector<std::pair<uint32_t, uint32_t>> expected = {{8190, 8192}, {5, 8192}, {9003, 9216}};
    EXPECT_EQ(chunks, expected);
}

TEST(EvtRec, ARecordPastTheLimitIsRefusedAndNothingIsAdded) {
    EvtRec rec;
    rec.limit = 10;
    const uint32_t elapsed = 5;
    EXPECT_TRUE(EvtRecAdd(&rec, EVENT_TICK, 4, &elapsed, true));
    EXPECT_TRUE(EvtRecAdd(&rec, EVENT_TICK, 4, &elapsed, true));  // exactly 10
    EXPECT_FALSE(EvtRecAdd(&rec, EVENT_QUIT, 0, nullptr, true));
    EXPECT_EQ(rec.bytes, 10u);
    EvtRecClear(&rec);
    EXPECT_EQ(rec.bytes, 0u);
    EXPECT_TRUE(rec.chunks.Empty());
    EXPECT_EQ(Written(&rec), AsString(Header()));
}

TEST(EvtRec, AWrongSizeForAFixedIdIsAProgrammingError) {
    EvtRec rec;
    const uint32_t words[2] = {};
    EXPECT_DEATH(EvtRecAdd(&rec, EVENT_TICK, 8, words, true), "s_sizeof\\[id\\] == \\(unsigned\\)-1");
    EXPECT_DEATH(EvtRecAdd(&rec, 48, 0, nullptr, true), "id < arrsize");
}

TEST(EvtRec, FlushingWritesTheHeaderOnceAndKeepsOneEmptyChunk) {
    EvtRec rec;
    StringStream stream;
    const uint32_t elapsed = 3;
    std::vector<uint8_t> big(9000);
    EXPECT_TRUE(EvtRecAdd(&rec, EVENT_TICK, 4, &elapsed, true));
    EXPECT_TRUE(EvtRecAdd(&rec, EVENT_IME_COMPOSITION, 9000, big.data(), true));
    EvtRecFlush(&rec, &stream);
    EXPECT_EQ(stream.m_bytes.size(), 8u + 5 + 9003);
    EXPECT_EQ(rec.bytes, 0u);
    ASSERT_NE(rec.chunks.Head(), nullptr);
    EXPECT_EQ(rec.chunks.Next(rec.chunks.Head()), nullptr);
    EXPECT_EQ(rec.chunks.Head()->used, 0u);

    EXPECT_TRUE(EvtRecAdd(&rec, EVENT_TICK, 4, &elapsed, false));
    EvtRecFlush(&rec, &stream);
    EXPECT_EQ(stream.m_bytes, AsString(Cat(Header(), {0x81, 3, 0, 0, 0})) + stream.m_bytes.substr(13, 9003) +
                                  AsString({0x01, 3, 0, 0, 0}));
}

TEST(EvtRec, AWriteToAFolderThatIsMissingFails) {
    EvtRec rec;
    TestTempFolder folder;
    EXPECT_FALSE(EvtRecWriteFile(&rec, TestWide(folder.Path("missing/rec.rtve")).c_str()));
}

// A recording holds what was typed: it is the user's alone, and a link put
// at its name is not followed.
TEST(EvtRec, RecordingsArePrivateAndNeverWrittenThroughALink) {
    EvtRec rec;
    TestTempFolder folder;
    const std::string path = folder.Path("rec.rtve");
    ASSERT_TRUE(TestWriteFile(path, "old"));
    ASSERT_EQ(chmod(path.c_str(), 0644), 0);
    EXPECT_TRUE(EvtRecWriteFile(&rec, TestWide(path).c_str()));
    struct stat info;
    ASSERT_EQ(stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_EQ(info.st_size, off_t(EVT_REC_HEADER_BYTES));

    const std::string victim = folder.Path("victim"), link = folder.Path("link.rtve");
    ASSERT_TRUE(TestWriteFile(victim, "kept"));
    ASSERT_EQ(symlink(victim.c_str(), link.c_str()), 0);
    EXPECT_FALSE(EvtRecWriteFile(&rec, TestWide(link).c_str()));
    EXPECT_EQ(TestReadFile(victim), "kept");
}

TEST(EvtRec, TheHeaderGivesTheBuildEvenOfAnotherBuild) {
    struct Case {
        Bytes data;
        bool result;
        uint32_t build;
        ptrdiff_t advanced;
    };
    Bytes wrongMagic = Header();
    wrongMagic[0] = 'R';
    Bytes cutOff = Header();
    cutOff.pop_back();
    const Case cases[] = {
        {Header(), true, PROGRAM_BUILD, 8},
        {Cat(Header(30000), {0x81, 1, 0, 0, 0}), false, 30000, 8},
        {wrongMagic, false, 0, 8},
        {cutOff, false, 0, 0},
        {{}, false, 0, 0},
    };
    for (const Case& c : cases) {
        const uint8_t dummy = 0;
        const uint8_t* begin = c.data.empty() ? &dummy : c.data.data();
        const uint8_t* cursor = begin;
        uint32_t build = 99;
        EXPECT_EQ(EvtRecReadHeader(&cursor, begin + c.data.size(), &build), c.result);
        EXPECT_EQ(build, c.build);
        EXPECT_EQ(cursor - begin, c.advanced);
    }
}

class EvtRecRead : public testing::Test {
protected:
    void SetUp() override { m_log = LogQueueCreate(0); }
    void TearDown() override { LogQueueDestroy(m_log); }
    std::vector<std::string> Logged() {
        std::vector<std::string> lines;
        unsigned severity;
        while (const char16_t* text = LogQueueGet(m_log, &severity))
            lines.push_back(std::to_string(severity) + " " + TestNarrow(text));
        return lines;
    }
    LogQueue* m_log = nullptr;
};

TEST_F(EvtRecRead, RecordsComeBackAsTheyWereAdded) {
    EvtRec rec;
    const uint32_t elapsed = 40;
    const uint8_t msg[14] = {9, 0, 0, 0, 0, 0, 0, 0, 2, 0, 0, 0, 'h', 'i'};
    EvtRecAdd(&rec, EVENT_TICK, 4, &elapsed, false);
    EvtRecAdd(&rec, EVENT_APP_MSG, sizeof(msg), msg, true);
    EvtRecAdd(&rec, EVENT_QUIT, 0, nullptr, true);
    const std::string file = Written(&rec);
    const auto* cursor = reinterpret_cast<const uint8_t*>(file.data());
    const uint8_t* end = cursor + file.size();
    uint32_t build, id, bytes;
    bool source;
    ASSERT_TRUE(EvtRecReadHeader(&cursor, end, &build));

    const uint8_t* payload = EvtRecReadRecord(&cursor, end, &id, &bytes, &source);
    ASSERT_NE(payload, nullptr);
    EXPECT_EQ(id, uint32_t(EVENT_TICK));
    EXPECT_EQ(bytes, 4u);
    EXPECT_FALSE(source);
    EXPECT_EQ(memcmp(payload, &elapsed, 4), 0);

    payload = EvtRecReadRecord(&cursor, end, &id, &bytes, &source);
    ASSERT_NE(payload, nullptr);
    EXPECT_EQ(id, uint32_t(EVENT_APP_MSG));
    EXPECT_EQ(bytes, sizeof(msg));
    EXPECT_TRUE(source);
    EXPECT_EQ(memcmp(payload, msg, sizeof(msg)), 0);

    payload = EvtRecReadRecord(&cursor, end, &id, &bytes, &source);
    ASSERT_NE(payload, nullptr);
    EXPECT_EQ(id, uint32_t(EVENT_QUIT));
    EXPECT_EQ(bytes, 0u);
    EXPECT_EQ(cursor, end);
    EXPECT_EQ(EvtRecReadRecord(&cursor, end, &id, &bytes, &source), nullptr);
    EXPECT_TRUE(Logged().empty());  // the end is no error
}

TEST_F(EvtRecRead, ABadRecordIsRefusedWithALogLineAndTheCursorStays) {
    const std::vector<Bytes> cases = {
        {48},                                        // id past the table
        {0x80 | 0x7F},                               // the same with the source flag
        {0x81, 1, 2, 3},                             // fixed payload cut off
        {0x04},                                      // size field missing
        {0x04, 0x10},                                // size field cut off
        {0x24, 0x05, 0x00, 1, 2, 3, 4},              // variable payload cut off
        {0x04, 0x08, 0x00, 1, 2, 3, 4, 5, 6, 7, 8},  // a start event shorter than its header
        {0x24, 0x04, 0x00, 1, 2, 3, 4},              // a message shorter than its header
        {0x24, 0x0E, 0x00, 1, 0, 0, 0, 0, 0, 0, 0, 3, 0, 0, 0, 'h', 'i'},  // says 3 bytes, holds 2
        {0x15, 0x10, 0x00, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 9, 0, 0,
         0},  // reading: 9 bytes after its header
    };
    for (const Bytes& data : cases) {
        const uint8_t* cursor = data.data();
        uint32_t id = 77, bytes = 77;
        bool source = false;
        EXPECT_EQ(EvtRecReadRecord(&cursor, data.data() + data.size(), &id, &bytes, &source), nullptr);
        EXPECT_EQ(cursor, data.data());
        EXPECT_EQ(id, 77u);
        EXPECT_EQ(Logged(), std::vector<std::string>{"2 Event log file invalid"});
    }
}

TEST_F(EvtRecRead, PayloadsWhoseSizesAgreeAreTaken) {
    const std::vector<Bytes> cases = {
        {0x24, 0x0E, 0x00, 1, 0, 0, 0, 0, 0, 0, 0, 2, 0, 0, 0, 'h', 'i'},
        {0x15, 0x11, 0x00, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 'x'},
        {0x04, 0x10, 0x00, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16},
        {0x2F, 1, 2, 3, 4, 5, 6, 7, 8},
    };
    for (const Bytes& data : cases) {
        const uint8_t* cursor = data.data();
        uint32_t id, bytes;
        bool source;
        EXPECT_NE(EvtRecReadRecord(&cursor, data.data() + data.size(), &id, &bytes, &source), nullptr);
        EXPECT_EQ(cursor, data.data() + data.size());
    }
    EXPECT_TRUE(Logged().empty());
}

}  // namespace
