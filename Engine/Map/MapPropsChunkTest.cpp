// The Props and Sight rows of the chunk table: a stripped map bloats into
// props with collision data and a line-of-sight build, and loads back; a
// downloaded map that arrives before its props' models bloats at its load.
#include "Engine/Map/Map.h"
#include "Engine/Map/MapData.h"
#include "Engine/Map/MapTestUtil.h"
#include "Engine/Map/Props/PrApi.h"
#include "Engine/Map/Props/PrTestUtil.h"
#include "Engine/Map/Services/MapPath.h"
#include "Engine/Map/Sight/StApi.h"

#include "Engine/Model/MdlData.h"
#include "Engine/Model/MdlTestUtil.h"
#include "Tools/Content/ContentModel.h"

#include "Base/Rtl/Exe/File.h"
#include "Base/Rtl/Exe/FileTestUtil.h"
#include "Base/Rtl/FileId.h"
#include "Base/Rtl/Log.h"
#include "Base/Rtl/LogTestUtil.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

constexpr uint32_t S1 = MAP_STAGE_STRIP;
constexpr uint32_t S2 = MAP_STAGE_BLOAT;

uint32_t Id(uint32_t kind, uint32_t stage, uint32_t type = MAP_CHUNK_TYPE_DATA) {
    return MapChunkId(kind, type, stage);
}

std::vector<uint8_t> Deps(const std::u16string& list) {
    TArray<uint8_t> out;
    MapPathWrite(list.c_str(), &out);
    return std::vector<uint8_t>(out.begin(), out.end());
}

std::vector<uint8_t> Bloat(const std::vector<TestMapChunk>& chunks, bool* ok) {
    const std::vector<uint8_t> stripped = TestMapContainer(3, chunks);
    MsProgress progress;
    MsProgressInit(&progress, nullptr, 0);
    TArray<uint8_t> out;
    *ok = MapDataBloat(u"test.map", uint32_t(stripped.size()), stripped.data(), MAP_TYPE_CLIENT, S2, &progress, &out,
                       nullptr, 0);
    return std::vector<uint8_t>(out.begin(), out.end());
}

const std::vector<uint8_t> kSightHeader = {0x54, 0x48, 0x47, 0x53, 2, 0, 0, 0, 255};

class MapPropsChunkTest : public ::testing::Test {
protected:
    void SetUp() override { PrSetOutlineReader(PrTestOutlineReader); }
    void TearDown() override { PrSetOutlineReader(nullptr); }
};

TEST_F(MapPropsChunkTest, StrippedPropsAndSightBloatAndLoad) {
    PrTestPayload payload;
    payload.props = {PrTestProp{}, PrTestProp{}};
    payload.props[1].position = {500, 500, 0};
    payload.keys = {{3, 1}};
    std::vector<TestMapChunk> chunks = TestMapMinimal(S1);
    chunks.push_back({Id(MAP_CHUNK_PROPS, S1), PrTestStripped(payload)});
    chunks.push_back({Id(MAP_CHUNK_PROPS, S1, MAP_CHUNK_TYPE_DEPENDENCIES), Deps(PrTestNames({u"Models/tree.mdl"}))});
    chunks.push_back({Id(MAP_CHUNK_SIGHT, S1), kSightHeader});
    bool ok = false;
    const std::vector<uint8_t> bloated = Bloat(chunks, &ok);
    ASSERT_TRUE(ok);
    const std::vector<uint8_t> props = TestMapChunkBytes(bloated, Id(MAP_CHUNK_PROPS, S2));
    ASSERT_GT(props.size(), 5u);
    EXPECT_EQ(props[4], 17);
    MsProgress progress;
    MsProgressInit(&progress, nullptr, 0);
    MapData* map = MapDataLoad(MAP_TYPE_CLIENT, u"test.map", uint32_t(bloated.size()), bloated.data(), &progress);
    ASSERT_TRUE(map);
    ASSERT_TRUE(map->props);
    EXPECT_EQ(PrGetCount(map->props), 2u);
    EXPECT_EQ(PrFindByKey(map->props, 3), 1);
    ASSERT_TRUE(map->sight);
    MapDataFree(map);
}

TEST_F(MapPropsChunkTest, SightWithoutPropsOrMissingModelsFailsTheBloat) {
    LogQueue* log = LogQueueCreate(0);
    std::vector<TestMapChunk> chunks = TestMapMinimal(S1);
    chunks.push_back({Id(MAP_CHUNK_SIGHT, S1), kSightHeader});
    bool ok = true;
    Bloat(chunks, &ok);
    EXPECT_FALSE(ok);

    PrTestPayload payload;
    payload.props = {PrTestProp{}};
    chunks = TestMapMinimal(S1);
    chunks.push_back({Id(MAP_CHUNK_PROPS, S1), PrTestStripped(payload)});
    chunks.push_back({Id(MAP_CHUNK_PROPS, S1, MAP_CHUNK_TYPE_DEPENDENCIES), Deps(PrTestNames({u"missing.mdl"}))});
    ok = true;
    Bloat(chunks, &ok);
    EXPECT_FALSE(ok);
    LogQueueDestroy(log);
}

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

void WriteStream(uint32_t fileId, uint8_t stream, const std::vector<uint8_t>& bytes) {
    HFile file = FileOpenStream(nullptr, fileId, stream, FILE_OPEN_WRITE | FILE_OPEN_RESIZE, nullptr);
    ASSERT_TRUE(file);
    ASSERT_TRUE(FileWrite(file, bytes.data(), uint32_t(bytes.size())));
    HandleClose(HandleRecOf(file));
}

bool HasLine(const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// The file client stores a downloaded map as it came (stream 0) after its
// expansion; the props' model file, named by file id, comes after it.
TEST(MapPropsDownload, AMapBeforeItsModelsBloatsWhenItLoads) {
    TestDefaultArchive archive{"hm-mapbeforemodels"};
    ASSERT_TRUE(archive.Made());
    const ContentModel model = TestModelFixture("rock");
    char16_t modelPath[FILE_ID_MAX_PATH];
    FileIdToPath(model.fileId, modelPath);
    PrTestPayload payload;
    payload.props = {PrTestProp{}, PrTestProp{}};
    payload.props[1].position = {500, 500, 0};
    std::vector<TestMapChunk> chunks = TestMapMinimal(S1);
    chunks.push_back({Id(MAP_CHUNK_PROPS, S1), PrTestStripped(payload)});
    chunks.push_back({Id(MAP_CHUNK_PROPS, S1, MAP_CHUNK_TYPE_DEPENDENCIES), Deps(PrTestNames({modelPath}))});
    chunks.push_back({Id(MAP_CHUNK_SIGHT, S1), kSightHeader});
    const std::vector<uint8_t> stripped = TestMapContainer(3, chunks);
    constexpr uint32_t kMap = 0x2006, kLaterMap = 0x2007;
    LogQueue* log = LogQueueCreate(0);

    // The map arrives: it is stored alone, and its download succeeds.
    TArray<uint8_t> expanded;
    EXPECT_EQ(MapDataCountMissingFiles(u"test.map", uint32_t(stripped.size()), stripped.data(), MAP_TYPE_CLIENT, S2),
              1u);
    EXPECT_TRUE(MapDownloadExpand(kMap, uint32_t(stripped.size()), stripped.data(), &expanded, nullptr));
    EXPECT_TRUE(expanded.Empty());
    WriteStream(kMap, 0, stripped);
    EXPECT_TRUE(ReadStream(kMap, 1).empty());
    std::vector<std::string> lines = TestLogTake(log);
    EXPECT_TRUE(HasLine(lines, "Map: map 0x2006 waits for 1 of its files; it bloats when it loads"));
    EXPECT_TRUE(std::none_of(lines.begin(), lines.end(),
                             [](const std::string& line) { return line.rfind("Prop FileExists", 0) == 0; }));

    // The model arrives, then the load: the map bloats with its props'
    // outlines and line of sight, and keeps its bloated form.
    TestModelStore(model);
    EXPECT_EQ(MapDataCountMissingFiles(u"test.map", uint32_t(stripped.size()), stripped.data(), MAP_TYPE_CLIENT, S2),
              0u);
    char16_t mapPath[FILE_ID_MAX_PATH];
    FileIdToPath(kMap, mapPath);
    ASSERT_TRUE(MapCreate(mapPath, nullptr, 0));
    lines = TestLogTake(log);
    EXPECT_TRUE(HasLine(lines, "Map: bloating map '0x002006' as it loads"));
    EXPECT_TRUE(HasLine(lines, "Map: bloated map 0x2006"));
    EXPECT_TRUE(HasLine(lines, "Map: loaded map 0x2006"));
    EXPECT_FALSE(HasLine(lines, "Creating default map"));
    ASSERT_TRUE(MapGetCurrent()->props);
    EXPECT_EQ(PrGetCount(MapGetCurrent()->props), 2u);
    EXPECT_TRUE(MapGetCurrent()->sight);
    EXPECT_FALSE(ReadStream(kMap, 1).empty());
    MapDestroy();

    // A map whose models are there bloats as it arrives.
    EXPECT_TRUE(MapDownloadExpand(kLaterMap, uint32_t(stripped.size()), stripped.data(), &expanded, nullptr));
    EXPECT_FALSE(ReadStream(kLaterMap, 1).empty());
    EXPECT_TRUE(HasLine(TestLogTake(log), "Map: bloated map 0x2007"));
    ModelDataShutdown();
    LogQueueDestroy(log);
}

// A map that is not a map container, or whose dependency list is broken,
// counts no missing file: its expansion bloats it and is refused as before.
TEST(MapPropsDownload, ABrokenMapIsStillRefusedAsItArrives) {
    TestDefaultArchive archive{"hm-mapbroken"};
    ASSERT_TRUE(archive.Made());
    LogQueue* log = LogQueueCreate(0);
    std::vector<TestMapChunk> chunks = TestMapMinimal(S1);
    PrTestPayload payload;
    payload.props = {PrTestProp{}};
    chunks.push_back({Id(MAP_CHUNK_PROPS, S1), PrTestStripped(payload)});
    chunks.push_back({Id(MAP_CHUNK_PROPS, S1, MAP_CHUNK_TYPE_DEPENDENCIES), {0xff, 0xff, 0xff}});
    const std::vector<uint8_t> broken = TestMapContainer(3, chunks);
    const std::vector<uint8_t> junk = {'j', 'u', 'n', 'k'};
    for (const std::vector<uint8_t>* bytes : {&broken, &junk}) {
        EXPECT_EQ(MapDataCountMissingFiles(u"test.map", uint32_t(bytes->size()), bytes->data(), MAP_TYPE_CLIENT, S2),
                  0u);
        TArray<uint8_t> expanded;
        EXPECT_FALSE(MapDownloadExpand(0x2008, uint32_t(bytes->size()), bytes->data(), &expanded, nullptr));
        EXPECT_TRUE(ReadStream(0x2008, 1).empty());
    }
    TestLogTake(log);
    LogQueueDestroy(log);
}

}  // namespace
