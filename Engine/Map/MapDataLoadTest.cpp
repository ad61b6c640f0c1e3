// The drivers: loading chunk kind by chunk kind, creating, bloating, freeing,
// the re-bloat of a damaged stream 1, and the current map.
#include "Engine/Map/Map.h"

#include "Engine/Map/MapTestUtil.h"
#include "Engine/Model/MdlTexture.h"

#include "Base/Rtl/Exe/File.h"
#include "Base/Rtl/Exe/FileTestUtil.h"
#include "Base/Rtl/FileId.h"
#include "Base/Rtl/LogTestUtil.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

// S2 marks bloated chunks, the stage MapDataLoad reads in these tests; S1 marks stripped chunks,
// the stage MapDataBloat takes in. The stage is part of the chunk id, so the same payload under
// the other stage counts as a different chunk.
constexpr uint32_t S2 = MAP_STAGE_BLOAT;
constexpr uint32_t S1 = MAP_STAGE_STRIP;

uint32_t Id(uint32_t kind, uint32_t stage, uint32_t type = MAP_CHUNK_TYPE_DATA) {
    return MapChunkId(kind, type, stage);
}

// Replaces a kind's row for one test and puts it back.
class SwapRow {
public:
    // The swap hands back the row it replaced, and m_old keeps that by value until the destructor
    // puts it back. Restoring in a destructor matters because a failing ASSERT_ leaves the test
    // early, and the chunk table is shared by all the tests in the program.
    SwapRow(uint32_t kind, const MapChunkInfo& info) : m_kind(kind), m_old(MapChunkSwapInfoForTest(kind, info)) {}
    ~SwapRow() { MapChunkSwapInfoForTest(m_kind, m_old); }
    const MapChunkInfo& Old() const { return m_old; }

private:
    uint32_t m_kind;
    MapChunkInfo m_old;
};

// Compares whole lines, so a message with extra text before or after the expected one does not
// count.
bool HasLine(const std::vector<std::string>& lines, const std::string& text) {
    return std::find(lines.begin(), lines.end(), text) != lines.end();
}

// The name ends up in the log messages and also decides which dependency names are allowed, so
// tests pass an id path when either matters. A non-null result belongs to the caller, who releases
// it with MapDataFree.
MapData* LoadBytes(const std::vector<uint8_t>& bytes, const char16_t name[] = u"test.map") {
    MsProgress progress;
    MsProgressInit(&progress, nullptr, 0);
    return MapDataLoad(MAP_TYPE_CLIENT, name, uint32_t(bytes.size()), bytes.data(), &progress);
}

TEST(MapDataLoad, MinimalMapLoadsAndEveryOtherKindIsCreated) {
    // The 6144 is the width of a rectangle centred on the origin, so its sides lie at 6144 / 2 =
    // 3072 on either side of zero.
    MapData* map = LoadBytes(TestMapContainer(3, TestMapMinimal(S2, 6144)));
    ASSERT_TRUE(map);
    EXPECT_EQ(map->params.x0, -3072.0f);
    EXPECT_EQ(map->params.x1, 3072.0f);
    // The mission's create gave the default start points.
    EXPECT_EQ(map->mission.startPoints[2].Count(), 1u);
    EXPECT_EQ(map->mission.previewEye.z, -7000.0f);
    // Loading a map raises the texture preference and MapDataFree puts it back, so the check after
    // the free must not move above it.
    EXPECT_EQ(ModelGetTexturePref(), 1);
    MapDataFree(map);
    EXPECT_EQ(ModelGetTexturePref(), 0);
}

TEST(MapDataLoad, ContainerOfAnotherTypeIsRefused) {
    LogQueue* log = LogQueueCreate(0);
    EXPECT_FALSE(LoadBytes(TestMapContainer(2, TestMapMinimal(S2))));
    const std::vector<uint8_t> junk = {1, 2, 3};
    EXPECT_FALSE(LoadBytes(junk));
    const std::vector<std::string> lines = TestLogTake(log);
    // One line comes from the well-formed container of type 2 and one from the three junk bytes:
    // too little data and the wrong type are reported alike.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "Map 'test.map' is not a valid riff type"), 2);
    LogQueueDestroy(log);
}

TEST(MapDataLoad, MissingHeaderAndBadChunksAreNamed) {
    char16_t idPath[4];
    FileIdToPath(0x2000, idPath);
    std::vector<TestMapChunk> noHeader = TestMapMinimal(S2);
    // Relies on TestMapMinimal putting the header first, as does the index 0 in the version case
    // below.
    noHeader.erase(noHeader.begin());
    std::vector<TestMapChunk> oldVersion = TestMapMinimal(S2);
    oldVersion[0].bytes = TestMapHeader(2);
    std::vector<TestMapChunk> badDeps = TestMapMinimal(S2);
    // Six bytes are enough for the four-byte signature to be read. Little-endian, 01 02 03 04
    // becomes 0x04030201, which the log prints without its leading zero as 4030201.
    badDeps.push_back({Id(MAP_CHUNK_LIGHT, S2, MAP_CHUNK_TYPE_DEPENDENCIES), {1, 2, 3, 4, 5, 6}});
    // The header is present here, but under its stripped id, so the search for the bloated one
    // comes up empty and the result is the same message as with no header at all.
    std::vector<TestMapChunk> stripped = TestMapMinimal(S1);
    struct Case {
        const char* what;
        std::vector<TestMapChunk> chunks;
        std::vector<std::string> lines;
    };
    const Case kCases[] = {
        {"no header", noHeader, {"Map '0x002000' missing chunk 'Header Bloated Data'"}},
        {"header version 2",
         oldVersion,
         {"Map incorrect header version (found 2, expected 3)", "Map '0x002000' corrupt chunk 'Header Bloated Data'"}},
        {"bad dependency record",
         badDeps,
         {"MapPath: Invalid signature (expected 29939830, found 4030201)",
          "Map '0x002000' corrupt chunk 'Light Bloated Dependencies'"}},
        {"only stripped chunks", stripped, {"Map '0x002000' missing chunk 'Header Bloated Data'"}},
    };
    for (const Case& c : kCases) {
        LogQueue* log = LogQueueCreate(0);
        // With an id path as its name the map is logged as 0x002000.
        EXPECT_FALSE(LoadBytes(TestMapContainer(3, c.chunks), idPath)) << c.what;
        // The full list is compared, so an additional line, a lost one or a changed order fails
        // the case. A new queue per case keeps lines of the previous case out.
        EXPECT_EQ(TestLogTake(log), c.lines) << c.what;
        LogQueueDestroy(log);
    }
}

TEST(MapDataLoad, VisDataAbsentLoadsThroughItsCreate) {
    // VisData has a create that does nothing, so a map without it loads; the
    // header has none, so its absence is "missing" (above).
    MapData* map = LoadBytes(TestMapContainer(3, TestMapMinimal(S2)));
    ASSERT_TRUE(map);
    EXPECT_EQ(map->visData, nullptr);
    MapDataFree(map);
}

// The free hooks are plain functions with no user pointer, so they report through this global. It
// outlives a single test and has to be cleared before use.
std::vector<uint32_t> g_frees;
void RecordFreeHeader(uint32_t, MapData*) {
    g_frees.push_back(MAP_CHUNK_HEADER);
}
void RecordFreeParams(uint32_t, MapData*) {
    g_frees.push_back(MAP_CHUNK_PARAMS);
}
void RecordFreeProps(uint32_t, MapData*) {
    g_frees.push_back(MAP_CHUNK_PROPS);
}
// A load hook that turns down its chunk without logging or touching the map, so whatever the log
// then says comes from the loader itself.
bool Refuse(uint32_t, const char16_t[], uint32_t, uint32_t, const uint8_t[], const char16_t[], MsProgress*, MapData*) {
    return false;
}

TEST(MapDataLoad, FailingThirdEntryFreesTheSecondThenTheFirst) {
    const MapChunkInfo& header = MapChunkGetInfo(MAP_CHUNK_HEADER);
    const MapChunkInfo& params = MapChunkGetInfo(MAP_CHUNK_PARAMS);
    // The row's fields run name, create, free, load, bloat. Header and parameters keep their real
    // load, since the load must get past both to reach Props; just the free hook is replaced, to
    // record the order.
    SwapRow a(MAP_CHUNK_HEADER, {header.name, header.create, RecordFreeHeader, header.load, header.bloat});
    SwapRow b(MAP_CHUNK_PARAMS, {params.name, params.create, RecordFreeParams, params.load, params.bloat});
    SwapRow c(MAP_CHUNK_PROPS, {"Props", nullptr, RecordFreeProps, Refuse, nullptr});
    g_frees.clear();
    std::vector<TestMapChunk> chunks = TestMapMinimal(S2);
    chunks.push_back({Id(MAP_CHUNK_PROPS, S2), {1}});
    EXPECT_FALSE(LoadBytes(TestMapContainer(3, chunks)));
    // Props is missing from the list: a kind whose own load fails does not get its free called. A
    // load hook must therefore leave nothing behind when it returns false. The kinds loaded before
    // it are freed newest first.
    EXPECT_EQ(g_frees, (std::vector<uint32_t>{MAP_CHUNK_PARAMS, MAP_CHUNK_HEADER}));
}

TEST(MapDataLoad, RectangleMustBeWholeChunksWithinTheLimit) {
    const float nan = std::nanf("");
    struct Case {
        const char* what;
        float x0, y0, x1, y1;
        bool ok;
    };
    // A map chunk is 3072 units wide. The limit is 128 chunks a side, 128 * 3072 = 393216, and one
    // chunk more is refused. A width of 3000 is no multiple of 3072. NaN needs its own row because
    // each ordered comparison with it is false, so a test such as x0 >= x1 alone would let it
    // pass.
    const Case kCases[] = {
        {"128 chunks", 0, 0, 128 * 3072.0f, 3072, true},
        {"off-centre", -3072, 0, 6144, 3072, true},
        {"129 chunks", 0, 0, 129 * 3072.0f, 3072, false},
        {"3000 wide", 0, 0, 3000, 3072, false},
        {"NaN", nan, 0, 3072, 3072, false},
        {"infinite", 0, 0, INFINITY, 3072, false},
        {"x0 = x1", 3072, 0, 3072, 3072, false},
        {"upside down", 0, 3072, 3072, 0, false},
    };
    for (const Case& c : kCases) {
        std::vector<TestMapChunk> chunks = TestMapMinimal(S2);
        // Index 1 is the parameters chunk; TestMapMinimal gives the header and then the
        // parameters.
        chunks[1].bytes = TestMapParams(c.x0, c.y0, c.x1, c.y1);
        MapData* map = LoadBytes(TestMapContainer(3, chunks));
        EXPECT_EQ(map != nullptr, c.ok) << c.what;
        if (map)
            MapDataFree(map);
    }
    // Without a parameters chunk the create leaves an empty rectangle.
    std::vector<TestMapChunk> chunks = TestMapMinimal(S2);
    // Removes the parameters, the last chunk. The create then leaves x0 equal to x1, which the
    // rectangle check turns down, so the log says "corrupt" although the chunk is absent.
    chunks.pop_back();
    LogQueue* log = LogQueueCreate(0);
    EXPECT_FALSE(LoadBytes(TestMapContainer(3, chunks)));
    EXPECT_TRUE(HasLine(TestLogTake(log), "Map 'test.map' corrupt chunk 'Map Parameters Bloated Data'"));
    LogQueueDestroy(log);
}

// A dependency record naming the given names.
std::vector<uint8_t> DepsRecord(const std::u16string& list) {
    // The list is names that each end in a zero, closed by one more zero. An id path with u'\0'
    // appended gets its closing zero from c_str(). The literal "/etc/passwd\0\0" is passed with
    // its length, 11 characters plus 2 zeros = 13, because a string built without a length would
    // stop at the first zero.
    TArray<uint8_t> out;
    MapPathWrite(list.c_str(), &out);
    return std::vector<uint8_t>(out.begin(), out.end());
}

TEST(MapDataLoad, ArchiveMapsMayNameOnlyArchiveFiles) {
    char16_t idPath[4];
    FileIdToPath(0x2000, idPath);
    char16_t depId[4];
    FileIdToPath(0x3000, depId);
    std::vector<TestMapChunk> diskDep = TestMapMinimal(S2);
    // A shore's dependencies without its data: any archive list loads.
    diskDep.push_back({Id(MAP_CHUNK_SHORE, S2, MAP_CHUNK_TYPE_DEPENDENCIES), DepsRecord(std::u16string(u"/etc/passwd\0\0", 13))});
    std::vector<TestMapChunk> idDep = TestMapMinimal(S2);
    idDep.push_back({Id(MAP_CHUNK_SHORE, S2, MAP_CHUNK_TYPE_DEPENDENCIES), DepsRecord(std::u16string(depId) + u'\0')});

    LogQueue* log = LogQueueCreate(0);
    // The map is named by an id path, so it counts as an archive map, and a dependency given as a
    // disk path makes its chunk corrupt.
    EXPECT_FALSE(LoadBytes(TestMapContainer(3, diskDep), idPath));
    EXPECT_TRUE(HasLine(TestLogTake(log), "Map '0x002000' corrupt chunk 'Shore Bloated Dependencies'"));
    LogQueueDestroy(log);
    using Case = std::pair<std::vector<TestMapChunk>, const char16_t*>;
    // The two accepted pairings: an archive map naming an archive file, and the very chunks
    // refused above under a disk name. The second shows that the map's own name decides, not the
    // dependency alone.
    for (const Case& c : {Case{idDep, idPath}, Case{diskDep, u"Maps/test.map"}}) {
        const auto& [chunks, name] = c;
        MapData* map = LoadBytes(TestMapContainer(3, chunks), name);
        ASSERT_TRUE(map);
        MapDataFree(map);
    }
}

// Reports success but leaves the output array empty, which the bloat takes as "copy the stripped
// payload as it is".
bool BloatNothing(uint32_t, uint32_t, uint32_t, const uint8_t[], const char16_t[], MapBloatState*, MsProgress*,
                  TArray<uint8_t>*) {
    return true;
}
// Reports failure, which has to stop the bloat of the whole map rather than drop one chunk.
bool BloatFail(uint32_t, uint32_t, uint32_t, const uint8_t[], const char16_t[], MapBloatState*, MsProgress*,
               TArray<uint8_t>*) {
    return false;
}

// Returns whatever was written even when the bloat fails, so a test can check that a failure
// leaves no partial output.
std::vector<uint8_t> Bloat(const std::vector<uint8_t>& stripped, bool* ok) {
    MsProgress progress;
    MsProgressInit(&progress, nullptr, 0);
    TArray<uint8_t> out;
    *ok = MapDataBloat(u"test.map", uint32_t(stripped.size()), stripped.data(), MAP_TYPE_CLIENT, S2, &progress, &out,
                       nullptr, 0);
    return std::vector<uint8_t>(out.begin(), out.end());
}

TEST(MapDataBloat, KindWhoseBloatWritesNothingIsCopiedByteForByte) {
    // Create, free and load are the interim ones, so the bloated result can be loaded again at the
    // end of the test; the bloat hook is the part under test.
    SwapRow row(MAP_CHUNK_LOCATIONS, {"Locations", MapChunkInterimCreate, MapChunkInterimFree, MapChunkInterimLoad,
                                      BloatNothing});
    const std::vector<uint8_t> payload = {9, 8, 7, 6, 5, 4, 3};
    std::vector<TestMapChunk> chunks = TestMapMinimal(S1);
    chunks.push_back({Id(MAP_CHUNK_LOCATIONS, S1), payload});
    char16_t dep[4];
    FileIdToPath(0x3456, dep);
    chunks.push_back({Id(MAP_CHUNK_LOCATIONS, S1, MAP_CHUNK_TYPE_DEPENDENCIES), DepsRecord(std::u16string(dep) + u'\0')});
    bool ok = false;
    const std::vector<uint8_t> bloated = Bloat(TestMapContainer(3, chunks), &ok);
    ASSERT_TRUE(ok);
    EXPECT_EQ(bloated[4], 3);  // the client's container type
    // The payload was stored under the S1 id and is looked up under the S2 id: the bloat changes
    // the stage in the id and leaves the bytes alone. The dependencies chunk below gets the same
    // treatment.
    EXPECT_EQ(TestMapChunkBytes(bloated, Id(MAP_CHUNK_LOCATIONS, S2)), payload);
    EXPECT_EQ(TestMapChunkBytes(bloated, Id(MAP_CHUNK_HEADER, S2)), TestMapHeader());
    EXPECT_EQ(TestMapChunkBytes(bloated, Id(MAP_CHUNK_LOCATIONS, S2, MAP_CHUNK_TYPE_DEPENDENCIES)),
              DepsRecord(std::u16string(dep) + u'\0'));
    // Kinds without chunks are not written: they are created at load time.
    EXPECT_TRUE(TestMapChunkBytes(bloated, Id(MAP_CHUNK_MISSION, S2)).empty());
    MapData* map = LoadBytes(bloated);
    ASSERT_TRUE(map);
    MapDataFree(map);
}

TEST(MapDataBloat, RefusedChunkFailsTheBloatAndWritesNothing) {
    SwapRow row(MAP_CHUNK_LOCATIONS, {"Locations", MapChunkInterimCreate, MapChunkInterimFree, MapChunkInterimLoad,
                                      BloatFail});
    std::vector<TestMapChunk> chunks = TestMapMinimal(S1);
    chunks.push_back({Id(MAP_CHUNK_LOCATIONS, S1), {1}});
    LogQueue* log = LogQueueCreate(0);
    // Starts as true so that the check below proves the bloat answered false.
    bool ok = true;
    // Header and parameters stand before the refused chunk and would bloat, yet the output must
    // hold nothing of them.
    EXPECT_TRUE(Bloat(TestMapContainer(3, chunks), &ok).empty());
    EXPECT_FALSE(ok);
    EXPECT_TRUE(HasLine(TestLogTake(log), "Map 'test.map' corrupt chunk 'Locations Stripped Data'"));
    LogQueueDestroy(log);
}

TEST(MapLoad, NullNameGivesTheDefaultMapWithoutTheArchive) {
    // Clears the default archive first, so the load cannot succeed by reading a file from it.
    FileSetDefaultArchive(nullptr);
    MsProgress progress;
    MsProgressInit(&progress, nullptr, 0);
    MapData* map = MapLoad(MAP_NULL_NAME, MAP_TYPE_CLIENT, nullptr, &progress);
    ASSERT_TRUE(map);
    EXPECT_EQ(map->params.x0, -3072.0f);
    EXPECT_EQ(map->params.y0, -3072.0f);
    EXPECT_EQ(map->params.x1, 3072.0f);
    EXPECT_EQ(map->params.y1, 3072.0f);
    // Progress has to reach 1 even though no file is read, or a caller showing it would appear to
    // stall.
    EXPECT_FLOAT_EQ(progress.current, 1.0f);
    MapDataFree(map);
}

// Returns void because ASSERT_TRUE needs that. A failed assertion leaves just this helper; the
// calling test runs on.
void WriteStream(uint32_t fileId, uint8_t stream, const std::vector<uint8_t>& bytes) {
    HFile file = FileOpenStream(nullptr, fileId, stream, FILE_OPEN_WRITE | FILE_OPEN_RESIZE, nullptr);
    ASSERT_TRUE(file);
    ASSERT_TRUE(FileWrite(file, bytes.data(), uint32_t(bytes.size())));
    HandleClose(HandleRecOf(file));
}

// A stream that cannot be opened and an empty one both give an empty vector. The bytes are copied
// out before the unlock, since the pointer belongs to the lock.
std::vector<uint8_t> ReadStream(uint32_t fileId, uint8_t stream) {
    std::vector<uint8_t> out;
    HFile file = FileOpenStream(nullptr, fileId, stream, FILE_OPEN_READ, nullptr);
    if (!file)
        return out;
    uint32_t bytes = 0;
    if (const void* data = FileLockData(file, &bytes)) {
        out.assign(static_cast<const uint8_t*>(data), static_cast<const uint8_t*>(data) + bytes);
        FileUnlockData(file, data);
    }
    HandleClose(HandleRecOf(file));
    return out;
}

unsigned g_headerLoads;
// Holds the real header load that the counting hook forwards to. It must be fetched before the row
// is swapped; fetched afterwards it would be the counting hook, which would then call itself
// without end.
MapChunkLoadFn g_headerLoad;
bool CountHeaderLoad(uint32_t stage, const char16_t name[], uint32_t type, uint32_t bytes, const uint8_t data[],
                     const char16_t deps[], MsProgress* progress, MapData* map) {
    ++g_headerLoads;
    return g_headerLoad(stage, name, type, bytes, data, deps, progress, map);
}

TEST(MapLoad, DamagedStreamOneIsBloatedAgainFromStreamZeroOnce) {
    TestDefaultArchive archive;
    ASSERT_TRUE(archive.Made());
    const uint32_t fileId = 0x2000;
    // Stream 0 holds the stripped map and stream 1 the bloated one. MapLoad reads stream 1 first
    // and goes back to stream 0 when that fails.
    WriteStream(fileId, 0, TestMapContainer(3, TestMapMinimal(S1)));
    WriteStream(fileId, 1, {'j', 'u', 'n', 'k'});
    g_headerLoad = MapChunkGetInfo(MAP_CHUNK_HEADER).load;
    SwapRow row(MAP_CHUNK_HEADER, {"Header", nullptr, nullptr, CountHeaderLoad, nullptr});
    g_headerLoads = 0;
    char16_t path[4];
    FileIdToPath(fileId, path);
    LogQueue* log = LogQueueCreate(0);
    MsProgress progress;
    MsProgressInit(&progress, nullptr, 0);
    MapData* map = MapLoad(path, MAP_TYPE_CLIENT, nullptr, &progress);
    ASSERT_TRUE(map);
    MapDataFree(map);
    // One call, from the load after the bloat.
    EXPECT_EQ(g_headerLoads, 1u);  // the junk never reached the header
    EXPECT_TRUE(HasLine(TestLogTake(log), "Map file '0x002000' failed to load.  Attempting to re-bloat."));
    // The bloated result is also written back, so stream 1 now holds a header chunk in place of
    // the junk.
    EXPECT_EQ(TestMapChunkBytes(ReadStream(fileId, 1), Id(MAP_CHUNK_HEADER, S2)), TestMapHeader());

    // A stripped map that cannot be bloated: one bloat attempt, no map, and
    // stream 1 left as it was.
    WriteStream(fileId, 0, TestMapContainer(3, {}));
    WriteStream(fileId, 1, {'j', 'u', 'n', 'k'});
    g_headerLoads = 0;
    EXPECT_FALSE(MapLoad(path, MAP_TYPE_CLIENT, nullptr, &progress));
    EXPECT_EQ(ReadStream(fileId, 1), (std::vector<uint8_t>{'j', 'u', 'n', 'k'}));
    const std::vector<std::string> lines = TestLogTake(log);
    EXPECT_TRUE(HasLine(lines, "Map '0x002000' missing chunk 'Header Stripped Data'"));
    EXPECT_TRUE(HasLine(lines, "Map '0x002000' failed to load"));
    LogQueueDestroy(log);
}

TEST(MapLoad, ValidStreamOneTriedTwiceAtMost) {
    TestDefaultArchive archive;
    ASSERT_TRUE(archive.Made());
    const uint32_t fileId = 0x2001;
    // Stream 0 bloats, but the bloated map still fails to load (header
    // refused at load): two load attempts in all.
    WriteStream(fileId, 0, TestMapContainer(3, TestMapMinimal(S1)));
    WriteStream(fileId, 1, TestMapContainer(3, TestMapMinimal(S2)));
    // Load refuses the header while the null bloat hook lets it be copied, so bloating succeeds
    // and loading fails each time.
    SwapRow row(MAP_CHUNK_HEADER, {"Header", nullptr, nullptr, Refuse, nullptr});
    char16_t path[4];
    FileIdToPath(fileId, path);
    LogQueue* log = LogQueueCreate(0);
    MsProgress progress;
    MsProgressInit(&progress, nullptr, 0);
    EXPECT_FALSE(MapLoad(path, MAP_TYPE_CLIENT, nullptr, &progress));
    const std::vector<std::string> lines = TestLogTake(log);
    // One line from stream 1 as found and one from the map bloated out of stream 0. A third would
    // mean that the retry repeats itself.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "Map '0x002001' corrupt chunk 'Header Bloated Data'"), 2);
    LogQueueDestroy(log);
}

TEST(MapBloatFile, FailedBloatLeavesStreamOneAndAnswersFalse) {
    TestDefaultArchive archive;
    ASSERT_TRUE(archive.Made());
    // Recognisable bytes, so that a failed bloat touching stream 1 would show.
    WriteStream(0x2002, 1, {1, 2, 3});
    const std::vector<uint8_t> bad = TestMapContainer(3, {});
    TArray<uint8_t> out;
    EXPECT_FALSE(MapBloatDownload(0x2002, uint32_t(bad.size()), bad.data(), &out, nullptr, 0));
    EXPECT_EQ(ReadStream(0x2002, 1), (std::vector<uint8_t>{1, 2, 3}));
    const std::vector<uint8_t> good = TestMapContainer(3, TestMapMinimal(S1));
    // The output array may be null: the result still goes to stream 1, where the next check reads
    // it.
    EXPECT_TRUE(MapBloatDownload(0x2002, uint32_t(good.size()), good.data(), nullptr, nullptr, 0));
    EXPECT_EQ(TestMapChunkBytes(ReadStream(0x2002, 1), Id(MAP_CHUNK_HEADER, S2)), TestMapHeader());
}

std::vector<float> g_progress;
// The first argument is the caller's value, the 5 given to MapCreate below, and is not used here.
void RecordProgress(uintptr_t, float value) {
    g_progress.push_back(value);
}

TEST(MapCreate, UnusableFileGivesTheDefaultMapAndReplacesTheCurrentOne) {
    TestDefaultArchive archive;
    ASSERT_TRUE(archive.Made());
    // Holds if no earlier test left a current map behind, which is why this one ends with
    // MapDestroy.
    EXPECT_FALSE(MapIsCreated());
    LogQueue* log = LogQueueCreate(0);
    g_progress.clear();
    char16_t path[4];
    // Nothing has been written under this id, so MapCreate falls back to the default map and still
    // answers true.
    FileIdToPath(0x2003, path);
    ASSERT_TRUE(MapCreate(path, RecordProgress, 5));
    EXPECT_TRUE(MapIsCreated());
    EXPECT_TRUE(HasLine(TestLogTake(log), "Creating default map"));
    EXPECT_FLOAT_EQ(g_progress.back(), 1.0f);
    EXPECT_EQ(MapGetCurrent()->params.x1, 3072.0f);
    // A value from the first map that must be gone after the second MapCreate, which is checked
    // below as mission id 0.
    MapSetMissionId(17);

    // Just stream 1 is written, which is enough for a load that succeeds. The width is 3 * 3072 =
    // 9216, so x1 is 4608 and cannot be confused with the default map's 3072.
    WriteStream(0x2004, 1, TestMapContainer(3, TestMapMinimal(S2, 3 * 3072.0f)));
    FileIdToPath(0x2004, path);
    ASSERT_TRUE(MapCreate(path, nullptr, 0));
    EXPECT_EQ(MapGetCurrent()->params.x1, 4608.0f);
    EXPECT_EQ(MapGetMissionId(), 0u);
    EXPECT_FALSE(HasLine(TestLogTake(log), "Creating default map"));
    MapDestroy();
    EXPECT_FALSE(MapIsCreated());
    MapDestroy();  // nothing to free
    LogQueueDestroy(log);
}

}  // namespace
