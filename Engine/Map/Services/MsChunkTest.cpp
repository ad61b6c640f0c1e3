// Sub-chunk headers, dependency lists and the progress tracker.
#include "Engine/Map/Services/MapPath.h"
#include "Engine/Map/Services/MsChunk.h"
#include "Engine/Map/Services/MsProgress.h"

#include "Base/Rtl/FileId.h"
#include "Base/Rtl/LogTestUtil.h"
#include "Base/Rtl/StrTestUtil.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Checks three contracts on literal bytes and hand-worked numbers. The sub-chunk tests write a
// header, append data, patch the count in and walk a cursor back over the result, in the five-byte
// and the one-byte form. The path tests build records with PathRecord, read them into a
// zero-separated list and compare that through ListText. The progress tests push and pop tasks,
// then look at the tracker's fields and at g_reports, the shared log that Record fills and that a
// test must clear before relying on it.
TEST(MsChunk, WriteEndRightAfterBeginWritesZero) {
    TArray<uint8_t> buffer;
    // Starts at a value the call has to overwrite: the offset that comes back is 1, just past the
    // tag byte.
    unsigned sizeOffset = 99;
    MsChunkWriteBegin(MAP_STAGE_BLOAT, 7, 1234, &sizeOffset, &buffer);
    EXPECT_EQ(sizeOffset, 1u);
    ASSERT_EQ(buffer.Count(), 5u);
    EXPECT_EQ(buffer[0], 7);
    MsChunkWriteEnd(MAP_STAGE_BLOAT, sizeOffset, &buffer);
    EXPECT_EQ(std::vector<uint8_t>(buffer.begin(), buffer.end()), (std::vector<uint8_t>{7, 0, 0, 0, 0}));

    // The stripped form is the tag alone, so there is no count offset to return and no
    // MsChunkWriteEnd to pair with the begin.
    TArray<uint8_t> stripped;
    MsChunkWriteBegin(MAP_STAGE_STRIP, 9, 1234, nullptr, &stripped);
    EXPECT_EQ(std::vector<uint8_t>(stripped.begin(), stripped.end()), std::vector<uint8_t>{9});
}

TEST(MsChunk, CountCoversTheDataAppendedAfterIt) {
    TArray<uint8_t> buffer;
    buffer.Add(uint8_t(0xEE));  // something before the header
    unsigned sizeOffset = 0;
    // The tag lands at index 1, the count at 2 to 5 and the data at 6 to 8. MsChunkWriteEnd must
    // count from the offset, which gives 3, and not from the start of the buffer. The 255 header
    // then fills 9 to 13.
    MsChunkWriteBegin(MAP_STAGE_RAW, 3, 0, &sizeOffset, &buffer);
    const uint8_t data[] = {1, 2, 3};
    buffer.Add(data, 3);
    MsChunkWriteEnd(MAP_STAGE_RAW, sizeOffset, &buffer);
    MsChunkWriteBegin(MAP_STAGE_RAW, 255, 0, nullptr, &buffer);

    const uint8_t* cursor = buffer.Ptr() + 1;
    const uint8_t* end = buffer.end();
    uint32_t bytes = 0;
    ASSERT_TRUE(MsChunkRead(MAP_STAGE_RAW, &cursor, end, 3, &bytes));
    EXPECT_EQ(bytes, 3u);
    EXPECT_EQ(cursor, buffer.Ptr() + 6);
    cursor += bytes;
    EXPECT_TRUE(MsChunkRead(MAP_STAGE_RAW, &cursor, end, 255, nullptr));
    EXPECT_EQ(cursor, end);
}

// The header form follows the stage the payload was written for: a bloated
// payload (locations are rewritten by the bloat) has five-byte headers, a
// payload copied into the bloated file unchanged (sound) keeps one-byte ones.
TEST(MsChunk, StageOfThePayloadPicksTheHeaderForm) {
    // Tag 4, a little-endian count of 2, two data bytes, then a 255 header with a count of 0. The
    // cursor stops at index 5, on 0xAA.
    const uint8_t bloated[] = {4, 2, 0, 0, 0, 0xAA, 0xBB, 255, 0, 0, 0, 0};
    const uint8_t* cursor = bloated;
    uint32_t bytes = 0;
    ASSERT_TRUE(MsChunkRead(MAP_STAGE_BLOAT, &cursor, std::end(bloated), 4, &bytes));
    EXPECT_EQ(bytes, 2u);
    EXPECT_EQ(*cursor, 0xAA);

    const uint8_t copied[] = {0, 0xAA, 0xBB, 255};
    cursor = copied;
    ASSERT_TRUE(MsChunkRead(MAP_STAGE_STRIP, &cursor, std::end(copied), 0, nullptr));
    EXPECT_EQ(cursor, copied + 1);
    // Without a count the caller has to know the payload's length, here 2. MsChunkReadAny then
    // hands back the tag it finds instead of comparing it with an expected one.
    cursor += 2;
    unsigned tag = 0;
    ASSERT_TRUE(MsChunkReadAny(MAP_STAGE_STRIP, &cursor, std::end(copied), &tag, nullptr));
    EXPECT_EQ(tag, 255u);
    EXPECT_EQ(cursor, std::end(copied));
}

// A failed read can still move the cursor, so a caller who wants to try again must keep the start.
// A header that does not fit leaves the cursor alone; a wrong tag or too large a count leaves it
// past the header, 1 byte on when stripped and 5 otherwise.
TEST(MsChunk, ReadsThatDoNotFitOrMismatchFail) {
    struct Case {
        const char* what;
        uint32_t stage;
        std::vector<uint8_t> bytes;
        unsigned tag;
        bool ok;
        ptrdiff_t cursorAfter;  // where the cursor ends up
    };
    const Case kCases[] = {
        {"empty stripped", MAP_STAGE_STRIP, {}, 1, false, 0},
        {"stripped tag mismatch moves on", MAP_STAGE_STRIP, {2}, 1, false, 1},
        {"header cut short", MAP_STAGE_BLOAT, {1, 0, 0, 0}, 1, false, 0},
        {"count beyond the end", MAP_STAGE_BLOAT, {1, 2, 0, 0, 0, 9}, 1, false, 5},
        {"count of 4 GB", MAP_STAGE_RAW, {1, 0xFF, 0xFF, 0xFF, 0xFF}, 1, false, 5},
        {"tag mismatch stops at the data", MAP_STAGE_BLOAT, {2, 1, 0, 0, 0, 9}, 1, false, 5},
        {"exact fit", MAP_STAGE_BLOAT, {1, 1, 0, 0, 0, 9}, 1, true, 5},
    };
    for (const Case& c : kCases) {
        // For the empty case data() may be null; adding 0 and subtracting the same pointer still
        // give a cursor distance of 0.
        const uint8_t* start = c.bytes.data();
        const uint8_t* cursor = start;
        uint32_t bytes = 0;
        EXPECT_EQ(MsChunkRead(c.stage, &cursor, start + c.bytes.size(), c.tag,
                              c.stage == MAP_STAGE_STRIP ? nullptr : &bytes),
                  c.ok)
            << c.what;
        EXPECT_EQ(cursor - start, c.cursorAfter) << c.what;
    }
}

// The first sub-chunk spans 5 + 2 = 7 bytes. The second claims 3 data bytes where 1 is left, and
// the failed skip keeps the cursor at 7, before the header, while a failed MsChunkRead would leave
// it after the header.
TEST(MsChunk, SkipMovesPastHeaderAndDataWithinTheEnd) {
    const uint8_t bytes[] = {1, 2, 0, 0, 0, 7, 7, 2, 3, 0, 0, 0, 7};
    const uint8_t* cursor = bytes;
    ASSERT_TRUE(MsChunkSkip(MAP_STAGE_BLOAT, &cursor, std::end(bytes)));
    EXPECT_EQ(cursor, bytes + 7);
    EXPECT_FALSE(MsChunkSkip(MAP_STAGE_BLOAT, &cursor, std::end(bytes)));
    EXPECT_EQ(cursor, bytes + 7);
}

// The pattern is matched against the assertion's text. A death statement runs in a child process,
// so the cursor here is still at the start for the second check.
TEST(MsChunkDeathTest, StrippedFormHasNoCount) {
    const uint8_t bytes[] = {1};
    const uint8_t* cursor = bytes;
    uint32_t count = 0;
    EXPECT_DEATH(MsChunkRead(MAP_STAGE_STRIP, &cursor, std::end(bytes), 1, &count), "bytes == nullptr");
    EXPECT_DEATH(MsChunkSkip(MAP_STAGE_STRIP, &cursor, std::end(bytes)), "stage != MAP_STAGE_STRIP");
}

// A record from names given as narrow strings.
std::vector<uint8_t> PathRecord(uint32_t signature, uint8_t version, const std::vector<std::u16string>& names) {
    // Signature in little-endian order and a version byte, 5 bytes in all, then the names as
    // little-endian UTF-16 with a zero unit after each. Nothing marks the end of the list: {u"ok"}
    // makes 5 + 4 + 2 = 11 bytes.
    std::vector<uint8_t> out = {uint8_t(signature), uint8_t(signature >> 8), uint8_t(signature >> 16),
                                uint8_t(signature >> 24), version};
    for (const std::u16string& name : names) {
        for (char16_t c : name) {
            out.push_back(uint8_t(c));
            out.push_back(uint8_t(c >> 8));
        }
        out.push_back(0);
        out.push_back(0);
    }
    return out;
}

// Built from the range, since a construction from the bare pointer would stop at the first name's
// zero.
std::u16string ListText(const TArray<char16_t>& list) {
    return std::u16string(list.begin(), list.end());
}

TEST(MapPath, OldSignatureReadsLikeTheCurrentOne) {
    for (uint32_t signature : {MAP_PATH_SIGNATURE, MAP_PATH_SIGNATURE_OLD}) {
        const std::vector<uint8_t> record = PathRecord(signature, 1, {u"a.dds", u"\x2001\x0101"});
        TArray<char16_t> list;
        ASSERT_TRUE(MapPathRead(uint32_t(record.size()), record.data(), &list));
        // The length is given because the literal holds zeros: 5 + 1 units for the first name and
        // 2 + 1 for the second make 9.
        EXPECT_EQ(ListText(list), std::u16string(u"a.dds\0\x2001\x0101\0", 9));
    }
}

TEST(MapPath, WrittenRecordReadsBack) {
    // The writer gets no length, so an empty name has to end the list. The literal's implicit zero
    // supplies it, as a tenth unit that the comparison below leaves out.
    const char16_t list[] = u"first\0\x2000\x0101\0";
    TArray<uint8_t> buffer;
    MapPathWrite(list, &buffer);
    EXPECT_EQ(std::vector<uint8_t>(buffer.begin(), buffer.end()), PathRecord(MAP_PATH_SIGNATURE, 1, {u"first", u"\x2000\x0101"}));
    TArray<char16_t> back;
    ASSERT_TRUE(MapPathRead(buffer.Count(), buffer.Ptr(), &back));
    EXPECT_EQ(ListText(back), std::u16string(list, 9));
}

// Several records open with the good name "ok" before the bad one, which shows that names read
// before the failure do not reach the caller's list either.
TEST(MapPath, BadRecordIsRefusedWholeAndLeavesTheListAsItWas) {
    struct Case {
        const char* what;
        std::vector<uint8_t> record;
        const char* message;
    };
    // One byte is half a UTF-16 unit, so the name it would start is reported as empty.
    std::vector<uint8_t> odd = PathRecord(MAP_PATH_SIGNATURE, 1, {u"ok"});
    odd.push_back(0x41);
    // A whole unit 'x' with no zero after it: the name shows up in the message but is refused for
    // its missing end.
    std::vector<uint8_t> unterminated = PathRecord(MAP_PATH_SIGNATURE, 1, {u"ok"});
    unterminated.push_back('x');
    unterminated.push_back(0);
    // The four bytes of the first case are the valid signature 0x29939830, so it is the length
    // that fails there, with no room for the version.
    const Case kCases[] = {
        {"four bytes", {0x30, 0x98, 0x93, 0x29}, "MapPath: Invalid size"},
        {"signature", PathRecord(0x12345678, 1, {u"a"}), "MapPath: Invalid signature (expected 29939830, found 12345678)"},
        {"version", PathRecord(MAP_PATH_SIGNATURE, 2, {u"a"}), "MapPath: Invalid version (found 2, expected 1)"},
        {"260 characters", PathRecord(MAP_PATH_SIGNATURE, 1, {u"ok", std::u16string(260, u'n')}),
         "MapPath: Invalid filename '"},
        {"empty name", PathRecord(MAP_PATH_SIGNATURE, 1, {u"ok", u""}), "MapPath: Invalid filename ''"},
        {"unterminated last name", unterminated, "MapPath: Invalid filename 'x'"},
        {"lone byte", odd, "MapPath: Invalid filename ''"},
    };
    for (const Case& c : kCases) {
        LogQueue* log = LogQueueCreate(0);
        TArray<char16_t> list;
        list.Add(u"kept", 5);
        EXPECT_FALSE(MapPathRead(uint32_t(c.record.size()), c.record.data(), &list)) << c.what;
        EXPECT_EQ(ListText(list), std::u16string(u"kept", 5)) << c.what;
        const std::vector<std::string> lines = TestLogTake(log);
        ASSERT_EQ(lines.size(), 1u) << c.what;
        // rfind from position 0 is a prefix test, so the 260-character case need not spell out the
        // name that follows the quote.
        EXPECT_EQ(lines[0].rfind(c.message, 0), 0u) << c.what << ": " << lines[0];
        LogQueueDestroy(log);
    }
}

// The upper bound from the accepted side: 259 units plus the zero fill 260, while the table above
// has 260 units refused.
TEST(MapPath, NamesOf259CharactersAreAccepted) {
    const std::u16string longest(259, u'z');
    const std::vector<uint8_t> record = PathRecord(MAP_PATH_SIGNATURE, 1, {longest});
    TArray<char16_t> list;
    ASSERT_TRUE(MapPathRead(uint32_t(record.size()), record.data(), &list));
    EXPECT_EQ(list.Count(), 260u);
}

TEST(MapPath, PrintableShowsFileIdsAsHex) {
    char16_t out[300];
    char16_t path[4];
    FileIdToPath(0x2000, path);
    MapPathPrintable(path, out, 300);
    EXPECT_EQ(TestNarrow(out), "0x002000");
    MapPathPrintable(u"Maps/town.map", out, 300);
    EXPECT_EQ(TestNarrow(out), "Maps/town.map");
}

// The same length that MapPathRead logs and refuses is an assertion in MapPathWrite, because the
// list comes from the program and not from a file. The two zeros end the name and the list.
TEST(MapPathDeathTest, WritingAnOverlongNameIsAProgrammingError) {
    std::u16string list(260, u'n');
    list.push_back(0);
    list.push_back(0);
    TArray<uint8_t> buffer;
    EXPECT_DEATH(MapPathWrite(list.c_str(), &buffer), "pathValid");
}

struct Report {
    uintptr_t user;
    float progress;
};
// The callback is a plain function pointer and cannot capture, so the reports go to a global that
// outlives a test.
std::vector<Report> g_reports;
void Record(uintptr_t user, float progress) {
    g_reports.push_back({user, progress});
}

TEST(MsProgress, NestedTaskTakesItsShareFromTheBase) {
    g_reports.clear();
    MsProgress progress;
    MsProgressInit(&progress, Record, 77);
    MsProgressPush(&progress, 0.25f);  // {0, 0.25}
    MsProgressPop(&progress);
    ASSERT_EQ(g_reports.size(), 1u);
    EXPECT_EQ(g_reports[0].user, 77u);
    EXPECT_FLOAT_EQ(g_reports[0].progress, 0.25f);
    EXPECT_FLOAT_EQ(progress.base, 0.25f);

    MsProgressPush(&progress, 0.5f);  // {0.25, 0.75}
    MsProgressPush(&progress, 0.5f);  // half of the innermost range from the base
    EXPECT_FLOAT_EQ(progress.m_tasks.Last().start, 0.25f);
    EXPECT_FLOAT_EQ(progress.m_tasks.Last().end, 0.5f);
    MsProgressPop(&progress);
    EXPECT_FLOAT_EQ(g_reports.back().progress, 0.5f);
    EXPECT_FLOAT_EQ(progress.lastReported, 0.5f);
    EXPECT_FLOAT_EQ(progress.base, 0.5f);
    // The second half of {0.25, 0.75} is {0.5, 0.75}. Its pop and the outer task's pop both land
    // on 0.75, and the root {0, 1} stays on the stack.
    MsProgressPush(&progress, 0.5f);
    MsProgressPop(&progress);
    MsProgressPop(&progress);
    EXPECT_FLOAT_EQ(progress.current, 0.75f);
    EXPECT_EQ(progress.m_tasks.Count(), 1u);
}

// lastReported moves only along with a callback, so it stays 0 while current climbs 0.25, 0.5,
// 0.75, 1.
TEST(MsProgress, WithoutCallbackProgressStillAdvances) {
    MsProgress progress;
    MsProgressInit(&progress, nullptr, 0);
    for (int i = 0; i < 4; ++i) {
        MsProgressPush(&progress, 0.25f);
        MsProgressPop(&progress);
    }
    EXPECT_FLOAT_EQ(progress.current, 1.0f);
    EXPECT_FLOAT_EQ(progress.lastReported, 0.0f);
}

// The parentheses are escaped because the expected text is a regular expression.
TEST(MsProgressDeathTest, PopOfTheOuterTaskIsAProgrammingError) {
    MsProgress progress;
    MsProgressInit(&progress, nullptr, 0);
    EXPECT_DEATH(MsProgressPop(&progress), "m_tasks.Count\\(\\) > 1");
    EXPECT_DEATH(MsProgressPush(&progress, 1.5f), "cost <= 1.0f");
}

}  // namespace
