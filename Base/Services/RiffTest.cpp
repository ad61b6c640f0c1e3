/*
 * Builds container bytes by hand and compares them with what the Riff functions parse, save and
 * append. Small helpers write the expected layout, read a chunk under a balanced lock and save
 * with a size check, so the tests compare plain vectors and strings. The fixture expects no handle
 * to be open after each test, which makes closing every container part of the test. Misuse is
 * checked with death tests that match the text of the failed assertion. A last test, unrelated to
 * containers, covers how StrParseNext treats the end of its buffer.
 */
#include "Base/Services/Riff.h"
#include "Base/Services/StrParse.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// Shifts the value out lowest byte first, so the expected bytes depend neither on the host's byte
// order nor on the writer under test.
void PutU32(Bytes& bytes, uint32_t value) {
    for (int i = 0; i < 4; ++i)
        bytes.push_back(uint8_t(value >> (8 * i)));
}

Bytes Header(uint8_t type) {
    return {'f', 'f', 'v', 'o', type};
}

void PutChunk(Bytes& bytes, uint32_t id, const std::string& data) {
    PutU32(bytes, id);
    PutU32(bytes, uint32_t(data.size()));
    bytes.insert(bytes.end(), data.begin(), data.end());
}

std::string Chunk(HRiff riff, uint32_t id) {
    // Starts at a value that is not zero, so the check below fails if RiffLockChunk leaves the
    // size unset for an absent or empty chunk.
    uint32_t bytes = 99;
    const uint8_t* data = RiffLockChunk(riff, id, &bytes);
    if (!data) {
        EXPECT_EQ(bytes, 0u);
        return "<none>";
    }
    std::string text(reinterpret_cast<const char*>(data), bytes);
    // The string is copied before the unlock, and the unlock leaves no read count behind to block
    // a later write lock.
    RiffUnlockChunk(riff, id);
    return text;
}

Bytes Save(HRiff riff) {
    TArray<uint8_t> out;
    RiffSave(riff, &out);
    // Every test that saves also checks here that the running size matches the real output.
    EXPECT_EQ(out.Count(), RiffGetBytes(riff));
    return Bytes(out.begin(), out.end());
}

class RiffTest : public testing::Test {
protected:
    // Runs after each test body, so a container left open fails the test that leaked it.
    void TearDown() override { EXPECT_EQ(HandleCountOpen(), 0u); }
};

}  // namespace

TEST_F(RiffTest, HeaderAloneIsAnEmptyContainerThatSavesUnchanged) {
    const Bytes input = Header(3);
    HRiff riff = RiffOpen(0, uint32_t(input.size()), input.data());
    ASSERT_TRUE(riff);
    EXPECT_EQ(RiffGetContainerType(riff), 3u);
    EXPECT_EQ(RiffGetBytes(riff), 5u);
    EXPECT_EQ(Save(riff), input);
    RiffClose(riff);
}

TEST_F(RiffTest, ParsesChunksByTheirRules) {
    struct Case {
        const char* name;
        Bytes input;
        std::vector<std::pair<uint32_t, std::string>> expected;
        Bytes saved;
    };
    Bytes plain = Header(2);
    PutChunk(plain, 1, "abc");
    PutChunk(plain, 0xFFFFFFFF, "d");

    Bytes zero = Header(1);
    PutChunk(zero, 7, "");
    PutChunk(zero, 8, "xy");
    Bytes zeroSaved = Header(1);
    PutChunk(zeroSaved, 8, "xy");

    Bytes truncated = Header(4);
    PutChunk(truncated, 1, "keep");
    PutChunk(truncated, 2, "lost");
    // The last chunk still claims 4 bytes but only 3 remain, so the whole chunk is dropped rather
    // than shortened.
    truncated.pop_back();
    Bytes truncatedSaved = Header(4);
    PutChunk(truncatedSaved, 1, "keep");

    // A length that would wrap a 32-bit sum must not be read as small.
    Bytes huge = Header(8);
    PutChunk(huge, 1, "ok");
    PutU32(huge, 2);
    // After this header the offset is 23 of 24 bytes. 23 + 0xFFFFFFF9 wraps to 16, which would
    // look in range; comparing the length with the 1 byte left rejects it.
    PutU32(huge, 0xFFFFFFF9);
    huge.push_back('z');
    Bytes hugeSaved = Header(8);
    PutChunk(hugeSaved, 1, "ok");

    Bytes partialHeader = Header(5);
    PutChunk(partialHeader, 3, "q");
    // Seven bytes, one short of a chunk header.
    partialHeader.insert(partialHeader.end(), {1, 2, 3, 4, 5, 6, 7});
    Bytes partialSaved = Header(5);
    PutChunk(partialSaved, 3, "q");

    Bytes repeated = Header(7);
    PutChunk(repeated, 5, "first");
    PutChunk(repeated, 6, "middle");
    // The second chunk 5 replaces the content of the first, yet is saved in the first one's place,
    // ahead of chunk 6.
    PutChunk(repeated, 5, "later");
    Bytes repeatedSaved = Header(7);
    PutChunk(repeatedSaved, 5, "later");
    PutChunk(repeatedSaved, 6, "middle");

    const Case kCases[] = {
        {"plain", plain, {{1, "abc"}, {0xFFFFFFFF, "d"}}, plain},
        {"zero-length chunk dropped", zero, {{7, "<none>"}, {8, "xy"}}, zeroSaved},
        {"truncated last chunk", truncated, {{1, "keep"}, {2, "<none>"}}, truncatedSaved},
        {"oversized length", huge, {{1, "ok"}, {2, "<none>"}}, hugeSaved},
        {"partial chunk header", partialHeader, {{3, "q"}}, partialSaved},
        {"repeated id", repeated, {{5, "later"}, {6, "middle"}}, repeatedSaved},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        // Both ways of holding the data must give the same chunks and the same saved bytes.
        for (uint32_t flags : {0u, uint32_t(RIFF_OPEN_IN_PLACE)}) {
            HRiff riff = RiffOpen(flags, uint32_t(c.input.size()), c.input.data());
            ASSERT_TRUE(riff);
            for (const auto& [id, text] : c.expected)
                EXPECT_EQ(Chunk(riff, id), text) << "chunk " << id;
            EXPECT_EQ(Save(riff), c.saved);
            RiffClose(riff);
        }
    }
}

TEST_F(RiffTest, NonContainersAreRejectedWithoutAssertions) {
    struct Case {
        Bytes input;
        // The expected RiffGetType result, which also decides whether RiffOpen should return a
        // handle.
        uint32_t type;
    };
    // Type 9 is the first value past the range and 8 the last within it. Two stray bytes after a
    // header are still a container, while type 0 is refused even with a well-formed chunk behind
    // it.
    const Case kCases[] = {
        {{'f', 'f', 'v', 'o'}, RIFF_TYPE_INVALID},    {{'f', 'f', 'v', 'x', 1}, RIFF_TYPE_INVALID},
        {{'f', 'f', 'v', 'o', 9}, RIFF_TYPE_INVALID}, {{'f', 'f', 'v', 'o', 0xFF}, RIFF_TYPE_INVALID},
        {{'F', 'F', 'V', 'O', 1}, RIFF_TYPE_INVALID}, {{'f', 'f', 'v', 'o', 8}, 8},
        {{'f', 'f', 'v', 'o', 1, 0, 0}, 1},          {{'f', 'f', 'v', 'o', 0, 1, 0, 0, 0, 1, 0, 0, 0, 'x'}, RIFF_TYPE_INVALID},
    };
    for (const Case& c : kCases) {
        EXPECT_EQ(RiffGetType(c.input.data(), uint32_t(c.input.size())), c.type);
        HRiff riff = RiffOpen(0, uint32_t(c.input.size()), c.input.data());
        EXPECT_EQ(riff != nullptr, c.type != RIFF_TYPE_INVALID);
        if (riff)
            RiffClose(riff);
    }
    // RiffOpen asserts a non-null pointer, so a length of zero is tried with a real address.
    const uint8_t byte = 0;
    EXPECT_EQ(RiffOpen(0, 0, &byte), nullptr);
}

TEST_F(RiffTest, CopiedBytesOutliveTheCallersBuffer) {
    Bytes input = Header(1);
    PutChunk(input, 4, "data");
    HRiff riff = RiffOpen(0, uint32_t(input.size()), input.data());
    ASSERT_TRUE(riff);
    // The buffer is overwritten and then released, so a chunk still pointing into it would not
    // read back as expected.
    std::fill(input.begin(), input.end(), 0);
    input.clear();
    input.shrink_to_fit();
    EXPECT_EQ(Chunk(riff, 4), "data");
    RiffClose(riff);
}

TEST_F(RiffTest, WrittenContainerRoundTrips) {
    HRiff riff = RiffCreate(RIFF_TYPE_MODEL);
    // The ids are out of numeric order, so saving in first-written order can be told from sorting.
    // Each id is also its chunk's length and first byte value.
    for (uint32_t id : {30u, 10u, 20u}) {
        TArray<uint8_t>* array = RiffLockChunkWrite(riff, id);
        for (uint32_t i = 0; i < id; ++i)
            array->Add(uint8_t(id + i));
        RiffUnlockChunkWrite(riff, id);
    }
    // An empty chunk stays out of the saved bytes.
    RiffLockChunkWrite(riff, 40);
    RiffUnlockChunkWrite(riff, 40);
    // Rewriting keeps the chunk's place and replaces its size.
    TArray<uint8_t>* array = RiffLockChunkWrite(riff, 30);
    EXPECT_EQ(array->Count(), 0u);
    array->Add(uint8_t('n'));
    RiffUnlockChunkWrite(riff, 30);
    // Header 5, then 1 + 8 for the rewritten chunk 30, 10 + 8 and 20 + 8, which makes 60. The
    // empty chunk 40 adds nothing, not even a header.
    EXPECT_EQ(RiffGetBytes(riff), 5u + 9 + 18 + 28);

    const Bytes saved = Save(riff);
    RiffClose(riff);

    Bytes expected = Header(RIFF_TYPE_MODEL);
    PutChunk(expected, 30, "n");
    std::string ten, twenty;
    for (uint32_t i = 0; i < 10; ++i)
        ten.push_back(char(10 + i));
    for (uint32_t i = 0; i < 20; ++i)
        twenty.push_back(char(20 + i));
    PutChunk(expected, 10, ten);
    PutChunk(expected, 20, twenty);
    EXPECT_EQ(saved, expected);

    // Parsed in place, so saved must stay unchanged until reopened is closed.
    HRiff reopened = RiffOpen(RIFF_OPEN_IN_PLACE, uint32_t(saved.size()), saved.data());
    ASSERT_TRUE(reopened);
    EXPECT_EQ(Chunk(reopened, 20), twenty);
    EXPECT_EQ(Chunk(reopened, 40), "<none>");
    RiffClose(reopened);
}

TEST_F(RiffTest, ContainerWrittenStraightIntoBytesEqualsTheSavedOne) {
    // The empty string makes both writers skip a chunk in the middle of the sequence.
    const std::string chunks[] = {"first", "", "second chunk", "x"};
    const uint32_t ids[] = {7, 8, 0x2100000C, 3};
    HRiff riff = RiffCreate(RIFF_TYPE_MAP);
    TArray<uint8_t> direct;
    direct.Add(uint8_t(0xEE));  // bytes already there stay in front
    RiffAppendHeader(RIFF_TYPE_MAP, &direct);
    for (size_t i = 0; i < std::size(ids); ++i) {
        TArray<uint8_t>* array = RiffLockChunkWrite(riff, ids[i]);
        array->Add(reinterpret_cast<const uint8_t*>(chunks[i].data()), unsigned(chunks[i].size()));
        RiffUnlockChunkWrite(riff, ids[i]);
        RiffAppendChunk(ids[i], uint32_t(chunks[i].size()), chunks[i].data(), &direct);
    }
    Bytes saved = Save(riff);
    RiffClose(riff);
    saved.insert(saved.begin(), 0xEE);
    EXPECT_EQ(Bytes(direct.begin(), direct.end()), saved);

    // Starts one byte in, because the signature must be the first thing RiffOpen sees.
    HRiff reopened = RiffOpen(RIFF_OPEN_IN_PLACE, direct.Count() - 1, direct.Ptr() + 1);
    ASSERT_TRUE(reopened);
    EXPECT_EQ(Chunk(reopened, 0x2100000C), "second chunk");
    EXPECT_EQ(Chunk(reopened, 8), "<none>");
    // The ids of the chunks held, in their order; the empty one is not held.
    TArray<uint32_t> held;
    RiffGetChunkIds(reopened, &held);
    EXPECT_EQ(std::vector<uint32_t>(held.begin(), held.end()), (std::vector<uint32_t>{7, 0x2100000C, 3}));
    RiffClose(reopened);
}

TEST_F(RiffTest, AppendModeKeepsOldChunksAndAddsNewOnes) {
    Bytes input = Header(1);
    PutChunk(input, 1, "one");
    PutChunk(input, 2, "two");
    // Append mode works on opened data: the old chunks point into the copied buffer, while the new
    // one keeps its bytes in its own array.
    HRiff riff = RiffOpen(RIFF_CREATE_APPEND, uint32_t(input.size()), input.data());
    ASSERT_TRUE(riff);
    TArray<uint8_t>* array = RiffLockChunkWrite(riff, 3);
    array->Add(reinterpret_cast<const uint8_t*>("three"), 5);
    RiffUnlockChunkWrite(riff, 3);
    Bytes expected = input;
    PutChunk(expected, 3, "three");
    EXPECT_EQ(Save(riff), expected);
    // The death test runs its statement in a child process, so riff here is neither locked nor
    // changed and can still be closed.
    EXPECT_DEATH(RiffLockChunkWrite(riff, 1), "RIFF_CREATE_APPEND");
    RiffClose(riff);
}

TEST_F(RiffTest, LockRulesAreProgrammingErrors) {
    Bytes input = Header(1);
    PutChunk(input, 1, "one");
    HRiff readOnly = RiffOpen(0, uint32_t(input.size()), input.data());
    // The container's flags are checked before the id is looked up, so the absent chunk 9 plays no
    // part.
    EXPECT_DEATH(RiffLockChunkWrite(readOnly, 9), "RIFF_CREATE_WRITE");
    // Chunk 1 exists but has no read lock to release; the next line fails earlier, because chunk 9
    // does not exist at all.
    EXPECT_DEATH(RiffUnlockChunk(readOnly, 1), "readLock");
    EXPECT_DEATH(RiffUnlockChunk(readOnly, 9), "chunk");
    RiffClose(readOnly);

    HRiff writable = RiffOpen(RIFF_CREATE_WRITE, uint32_t(input.size()), input.data());
    uint32_t bytes = 0;
    ASSERT_TRUE(RiffLockChunk(writable, 1, &bytes));
    EXPECT_DEATH(RiffLockChunkWrite(writable, 1), "readLock");
    RiffUnlockChunk(writable, 1);
    RiffLockChunkWrite(writable, 1);
    // The write lock is asserted before the empty check, so reading a chunk under rewrite is fatal
    // rather than a null result.
    EXPECT_DEATH(RiffLockChunk(writable, 1, &bytes), "WRITE_LOCK");
    EXPECT_DEATH(RiffLockChunkWrite(writable, 1), "WRITE_LOCK");
    RiffUnlockChunkWrite(writable, 1);
    RiffClose(writable);

    // 0 and 9 lie just outside the valid range of 1 to 8, and each trips its own half of the
    // condition.
    EXPECT_DEATH(RiffCreate(0), "RIFF_TYPE_INVALID");
    EXPECT_DEATH(RiffCreate(9), "RIFF_TYPES");
}

TEST(StrParseNext, StopsAtTheEndOfTheBuffer) {
    // Only the first string has a terminator; "cd" runs into the end of the buffer.
    const char bytes[] = {'a', 'b', 0, 'c', 'd'};
    const char* cursor = bytes;
    EXPECT_STREQ(StrParseNext(&cursor, bytes + 5), "ab");
    EXPECT_EQ(cursor, bytes + 3);
    // With no terminator before the end the result is null and the cursor stays at the start of
    // the unfinished string.
    EXPECT_EQ(StrParseNext(&cursor, bytes + 5), nullptr);
    EXPECT_EQ(cursor, bytes + 3);

    // Whole units only: a terminator split by the end is not a terminator.
    alignas(2) const uint8_t wide[] = {'x', 0, 0, 0, 'y', 0, 0};
    // Seven bytes hold three whole units and one odd byte. "x" and its terminator use the first
    // four, leaving 'y' and half a terminator, so the second call fails with the cursor still at
    // byte 4.
    const char16_t* wideCursor = reinterpret_cast<const char16_t*>(wide);
    EXPECT_EQ(std::u16string(StrParseNext(&wideCursor, wide + 7)), u"x");
    EXPECT_EQ(StrParseNext(&wideCursor, wide + 7), nullptr);
    EXPECT_EQ(reinterpret_cast<const uint8_t*>(wideCursor), wide + 4);
}
