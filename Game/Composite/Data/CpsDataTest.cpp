/*
 * Runs the parser on files built byte by byte and on files from the test data builder, then reads
 * the result through the public lookups. The hand-built ones start from empty lists and append
 * records, which allows cuts at an exact byte. The archive tests go through the loader instead and
 * follow a file from missing to loaded, or from corrupt to deleted. All of them share the module's
 * one set of tables, which the fixture clears after each test.
 */
#include "Game/Composite/Data/CpsData.h"

#include <gtest/gtest.h>

#include "Base/Rtl/Exe/File.h"
#include "Base/Rtl/Exe/FileTestUtil.h"
#include "Base/Rtl/Handle.h"
#include "Game/Composite/Data/CpsDataTestUtil.h"

namespace {

// Bytes of a file with R races and every list empty, ready for item records.
std::vector<uint8_t> EmptyLists(unsigned races) {
    // The zeros are the list lengths, each 2 bytes. One race gives 1 + 1 x 11 x 20 x 2 = 441
    // bytes.
    std::vector<uint8_t> bytes(1 + races * COMPOSITE_DATA_PROFESSIONS * COMPOSITE_DATA_TYPES * 2, 0);
    bytes[0] = uint8_t(races);
    return bytes;
}
// Low byte first, as the parser reads it: 0x3 becomes 3, 0, 0, 0.
void Put32(std::vector<uint8_t>* out, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        out->push_back(uint8_t(v >> (8 * i)));
}
bool Parse(const std::vector<uint8_t>& bytes, std::string* error = nullptr) {
    return CompositeDataParse(bytes.data(), bytes.size(), error);
}

class CpsDataTest : public ::testing::Test {
protected:
    void TearDown() override { CompositeDataClear(); }
};

TEST_F(CpsDataTest, RecordsGetConsecutiveIdsAndFilesFillTheirSlots) {
    TestCompositeData data;
    TestCompositeItem face;
    face.type = 11;
    face.profession = 3;
    face.file[COMPOSITE_FILE_GEOMETRY] = 0x50000;
    face.file[COMPOSITE_FILE_TEX0] = 0x50010;
    face.file[COMPOSITE_FILE_SHARED_GEOMETRY] = 0x50020;
    const uint16_t id = data.AddItem(face);
    ASSERT_TRUE(data.Load());
    const CompositeItem* item = CompositeDataGetItem(id);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(CompositeItemType(*item), 11u);
    EXPECT_EQ(CompositeItemProfession(*item), 3u);
    // Armour starts at type 14, and this is type 11. The profession bits lie below the type and
    // are masked off.
    EXPECT_FALSE(CompositeItemIsArmour(*item));
    EXPECT_EQ(item->file[0], 0x50000u);
    EXPECT_EQ(item->file[1], 0u);
    EXPECT_EQ(item->file[3], 0x50010u);
    EXPECT_EQ(item->file[10], 0x50020u);
    EXPECT_EQ(CompositeItemGeometry(*item, 0), 0x50000u);
    // Slot 5 was never filled, and the shared geometry in slot 10 does not stand in for it.
    EXPECT_EQ(CompositeItemGeometry(*item, 1), 0u);
    unsigned count = 0;
    CompositeDataGetItems(&count);
    // The face and the unused record 0 before it.
    EXPECT_EQ(count, 2u);
}

TEST_F(CpsDataTest, EndsAfterAHeaderWithoutFiles) {
    std::vector<uint8_t> bytes = EmptyLists(1);
    // This header becomes record 0, which no lookup by id returns, so the next record gets id 1.
    Put32(&bytes, 0);
    Put32(&bytes, 14u << 22);  // no files: the record ends with its header
    ASSERT_TRUE(Parse(bytes));
    ASSERT_NE(CompositeDataGetItem(1), nullptr);
    // 14 << 22 is 0x03800000, one more than the limit 0x037FFFFF, so this is the lowest type that
    // counts as armour.
    EXPECT_TRUE(CompositeItemIsArmour(*CompositeDataGetItem(1)));
    EXPECT_EQ(CompositeDataGetItem(2), nullptr);
}

TEST_F(CpsDataTest, ThreeTrailingBytesAreIgnored) {
    std::vector<uint8_t> bytes = EmptyLists(1);
    Put32(&bytes, 0);
    // Bit 0 alone promises one file, the 77 that follows.
    Put32(&bytes, 0x1);
    Put32(&bytes, 77);
    // Three bytes are too few for a header, so the record loop ends without an error.
    bytes.insert(bytes.end(), {0xAA, 0xBB, 0xCC});
    ASSERT_TRUE(Parse(bytes));
    unsigned count = 0;
    CompositeDataGetItems(&count);
    EXPECT_EQ(count, 2u);
    EXPECT_EQ(CompositeDataGetItem(1)->file[0], 77u);
}

TEST_F(CpsDataTest, MalformedFilesAreRefusedWithAReason) {
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
    };
    std::vector<uint8_t> insideFileId = EmptyLists(1);
    Put32(&insideFileId, 0x3);  // two files promised
    Put32(&insideFileId, 5);
    // The first file id, 5, is complete, but the second has only two of its four bytes. Inside a
    // record that is an error, not padding.
    insideFileId.insert(insideFileId.end(), {1, 2});
    // One race whose first list claims 65535 ids, or 131070 bytes, with two bytes left.
    std::vector<uint8_t> listPastEnd = {1, 0xFF, 0xFF, 1, 0};
    // Two races take 881 bytes, cut here to 440. After the race count 439 remain: enough for 219
    // lengths, with one byte left for the 220th, so the parse stops at the last cell of race 0.
    std::vector<uint8_t> cutTable = EmptyLists(2);
    cutTable.resize(cutTable.size() / 2);
    const Case cases[] = {
        {"empty", {}},
        {"inside a file id", insideFileId},
        {"list past the end", listPastEnd},
        {"race table cut short", cutTable},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(Parse(c.bytes, &error)) << c.name;
        EXPECT_FALSE(error.empty()) << c.name;
        EXPECT_FALSE(CompositeDataIsLoaded()) << c.name;
        // Starts at a value other than 0, so the check below proves that the lookup wrote it.
        unsigned count = 7;
        EXPECT_EQ(CompositeDataGetItems(&count), nullptr) << c.name;
        EXPECT_EQ(count, 0u) << c.name;
    }
}

TEST_F(CpsDataTest, AnEmptyCellFallsBackToTheRaceOfTheProfessionsChapter) {
    TestCompositeData data;
    // Profession 7 arrived with chapter 2, whose race is 1.
    data.AddToList(1, 7, 11, 40);
    data.AddToList(1, 7, 11, 41);
    data.AddToList(0, 3, 11, 42);
    ASSERT_TRUE(data.Load());
    unsigned count = 0;
    // The cell of race 2 is empty, so chapter 2 leads to race 1 and its two ids, in the order they
    // were added.
    const uint16_t* ids = CompositeDataGetList(11, 2, 7, &count);
    ASSERT_EQ(count, 2u);
    EXPECT_EQ(ids[0], 40);
    EXPECT_EQ(ids[1], 41);
    // Profession 3 has no chapter: race 0.
    ids = CompositeDataGetList(11, 2, 3, &count);
    ASSERT_EQ(count, 1u);
    EXPECT_EQ(ids[0], 42);
    // Type 12 is empty for race 2 and for race 0 as well, so the fallback finds nothing either.
    EXPECT_EQ(CompositeDataGetList(12, 2, 3, &count), nullptr);
    EXPECT_EQ(count, 0u);
}

TEST_F(CpsDataTest, FallbackRaceBeyondTheTableUsesRaceZero) {
    TestCompositeData data(1);
    data.AddToList(0, 9, 13, 5);  // profession 9: chapter 3, race 2, which this file lacks
    ASSERT_TRUE(data.Load());
    unsigned count = 0;
    const uint16_t* ids = CompositeDataGetList(13, 0, 9, &count);
    ASSERT_EQ(count, 1u);
    EXPECT_EQ(ids[0], 5);
}

TEST_F(CpsDataTest, OutOfRangeLookupsGiveNothing) {
    // A file without races is valid, yet it has no cell to look up.
    TestCompositeData data(0);
    ASSERT_TRUE(data.Load());
    unsigned count = 9;
    // Types up to 19 and professions up to 10 are within range, so it is the race alone that is
    // refused.
    for (unsigned type : {0u, 11u, 19u})
        for (unsigned prof : {0u, 10u}) {
            EXPECT_EQ(CompositeDataGetList(type, 0, prof, &count), nullptr);
            EXPECT_EQ(count, 0u);
        }
    TestCompositeData three;
    three.AddToList(0, 0, 1, 3);
    ASSERT_TRUE(three.Load());
    // Each of the three lookups goes one past a single limit: type 20, profession 11, race 3.
    EXPECT_EQ(CompositeDataGetList(20, 0, 0, &count), nullptr);
    EXPECT_EQ(CompositeDataGetList(1, 0, 11, &count), nullptr);
    EXPECT_EQ(CompositeDataGetList(1, 3, 0, &count), nullptr);
    EXPECT_EQ(count, 0u);
    // Record 0 is in the table, but id 0 means no composite.
    EXPECT_EQ(CompositeDataGetItem(0), nullptr);
    EXPECT_EQ(CompositeDataGetItem(0xFFFF), nullptr);
}

TEST_F(CpsDataTest, TextureSlotsAreTheFourPerSex) {
    const bool expected[] = {false, true, true, true, true, false, true, true, true, true, false, false};
    // Runs one past the eleven slots to see that slot 11 is refused.
    for (unsigned slot = 0; slot < 12; ++slot)
        EXPECT_EQ(CompositeDataIsTextureFile(slot), expected[slot]) << slot;
}

// Adds a default archive for the loader to open and delete from; clearing the tables is inherited.
class CpsDataArchiveTest : public CpsDataTest {
protected:
    void Store(const std::vector<uint8_t>& bytes) {
        HFile file = FileOpenId(COMPOSITE_DATA_FILE_ID, FILE_OPEN_WRITE | FILE_OPEN_RESIZE, nullptr);
        ASSERT_TRUE(file);
        ASSERT_TRUE(FileWrite(file, bytes.data(), uint32_t(bytes.size())));
        // Closed here, so that the loader opens a file that is completely written.
        HandleClose(HandleRecOf(file));
    }
    TestDefaultArchive m_archive{"hm-cps"};
};

TEST_F(CpsDataArchiveTest, LoadsFromTheArchive) {
    ASSERT_TRUE(m_archive.Made());
    // Has to come before Store, while the archive does not hold the file yet.
    EXPECT_EQ(CompositeDataLoad(COMPOSITE_DATA_FILE_ID), CompositeDataResult::Missing);
    TestCompositeData data;
    // The inner call adds a record of type 3 and profession 4 with 0x777 as its geometry, and its
    // id becomes the only entry of the list.
    data.AddToList(2, 4, 3, data.AddItem(TestCompositeItem{3, 4, 0, {0x777}}));
    Store(data.Bytes());
    EXPECT_EQ(CompositeDataLoad(COMPOSITE_DATA_FILE_ID), CompositeDataResult::Loaded);
    unsigned count = 0;
    const uint16_t* ids = CompositeDataGetList(3, 2, 4, &count);
    ASSERT_EQ(count, 1u);
    EXPECT_EQ(CompositeDataGetItem(ids[0])->file[0], 0x777u);
}

TEST_F(CpsDataArchiveTest, ACorruptFileIsDeletedSoThatItIsFetchedAgain) {
    ASSERT_TRUE(m_archive.Made());
    std::vector<uint8_t> bytes = EmptyLists(1);
    // The header promises one file id of four bytes, and only one byte follows.
    Put32(&bytes, 0x1);
    bytes.push_back(9);  // ends inside the file id
    Store(bytes);
    // Shows that the file was there, so that its absence afterwards is the loader's doing.
    ASSERT_TRUE(FileExistsId(nullptr, COMPOSITE_DATA_FILE_ID, 0));
    EXPECT_EQ(CompositeDataLoad(COMPOSITE_DATA_FILE_ID), CompositeDataResult::Corrupt);
    EXPECT_FALSE(FileExistsId(nullptr, COMPOSITE_DATA_FILE_ID, 0));
    EXPECT_FALSE(CompositeDataIsLoaded());
}

}  // namespace
