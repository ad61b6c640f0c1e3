// The map writer: every description of Content/Maps writes the same bytes
// twice, bloats and loads in the client with the chunks it describes; the
// run-length writer mirrors the client's decoding; mistakes name their line.
#include "Tools/Content/ContentMap.h"

#include "Engine/Map/Environment/EnvApi.h"

#include "Engine/Map/Map.h"
#include "Engine/Map/MapData.h"
#include "Engine/Map/MapPathChunk.h"
#include "Engine/Map/MapTestUtil.h"
#include "Engine/Map/MapWater.h"
#include "Engine/Map/Path/Path.h"
#include "Engine/Map/Props/PrInt.h"
#include "Engine/Map/Shore/ShrApi.h"
#include "Engine/Map/Terrain/TrnTerrain.h"
#include "Engine/Map/Zones/ZnApi.h"

#include "Base/Rtl/Exe/FileTestUtil.h"
#include "Base/Rtl/FileId.h"
#include "Engine/Model/MdlTestUtil.h"
#include "Base/Services/Riff.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <set>

namespace {

// Descriptions are read below HM_TEST_DATA, or below the working directory when it is unset. A
// failed collect is recorded but still returns whatever was gathered, so callers check the count
// or look for the map they need instead of trusting the list.
std::vector<ContentMap> KitMaps() {
    const char* root = getenv("HM_TEST_DATA");
    std::vector<ContentMap> maps;
    std::string error;
    // This has to be EXPECT: gtest's ASSERT macros return without a value and do not compile in a
    // function that returns one.
    EXPECT_TRUE(ContentMapCollect(std::string(root ? root : ".") + "/Content/Maps", &maps, &error)) << error;
    return maps;
}

// The kit's prop models in the default archive, where the client's bloat of
// a map with props reads them.
void StoreKitPropModels() {
    // The models go to whatever archive is the default at the time, so a TestDefaultArchive must
    // already be alive in the caller. A kit map that places a further model needs its fixture
    // added here before its bloat can read it.
    for (const char* name : {"tree", "rock", "wall", "bridge", "door"})
        TestModelStore(TestModelFixture(name));
}

// The ids of a container's chunks, in order.
std::vector<uint32_t> ChunkIds(const std::vector<uint8_t>& container) {
    std::vector<uint32_t> ids;
    // The walk needs a whole 8-byte chunk header, so fewer than 8 trailing bytes end it. A chunk
    // whose stated size runs past the end still has its id listed, and then the loop stops.
    for (size_t at = RIFF_HEADER_BYTES; at + 8 <= container.size();) {
        // Ids and sizes are little-endian. The top byte is widened before its shift because a
        // uint8_t promotes to int, where 0x80 << 24 would land in the sign bit.
        const uint32_t id = container[at] | container[at + 1] << 8 | container[at + 2] << 16 | uint32_t(container[at + 3]) << 24;
        const uint32_t bytes = container[at + 4] | container[at + 5] << 8 | container[at + 6] << 16 | uint32_t(container[at + 7]) << 24;
        ids.push_back(id);
        // The next header follows the payload directly, with no rounding to an even offset: a
        // 9-byte chunk is stepped over by 17 bytes.
        at += 8 + bytes;
    }
    return ids;
}

TEST(ContentMapTest, EveryDescriptionWritesTheSameBytesTwiceAndLoads) {
    // The archive is declared first so that it is the default for the model stores and for each
    // bloat and load in the loop.
    TestDefaultArchive archive("hm-contentmaps");
    ASSERT_TRUE(archive.Made());
    StoreKitPropModels();
    const std::vector<ContentMap> maps = KitMaps();
    // An empty or missing folder would otherwise let the loop pass without checking anything.
    ASSERT_GE(maps.size(), 2u);
    std::set<uint32_t> ids;
    for (const ContentMap& map : maps) {
        ids.insert(map.fileId);
        std::vector<uint8_t> a, b;
        std::string error;
        ASSERT_TRUE(ContentMapWrite(map, &a, &error)) << map.name << ": " << error;
        ASSERT_TRUE(ContentMapWrite(map, &b, &error));
        // Two writes of one description must agree byte for byte, so nothing that varies between
        // calls, such as uninitialised padding or hash order, may reach the output.
        EXPECT_EQ(a, b) << map.name;
        EXPECT_EQ(RiffGetType(a.data(), uint32_t(a.size())), uint32_t(RIFF_TYPE_MAP2));

        char16_t path[FILE_ID_MAX_PATH];
        // The same path goes to the bloat and to the load. The parameter values are tied to it, so
        // a different path in either call would break the comparison of values further down.
        FileIdToPath(map.fileId, path);
        MsProgress progress;
        // One progress object serves both steps and is initialised again before the load, so the
        // load does not start from the state the bloat left.
        MsProgressInit(&progress, nullptr, 0);
        TArray<uint8_t> bloated;
        // The writer produces the stripped form, while MapDataLoad is given the bloated one, so
        // each round trip in these tests goes write, bloat, load.
        ASSERT_TRUE(MapDataBloat(path, uint32_t(a.size()), a.data(), MAP_TYPE_CLIENT, MAP_STAGE_BLOAT, &progress,
                                 &bloated, nullptr, 0))
            << map.name;
        MsProgressInit(&progress, nullptr, 0);
        MapData* loaded = MapDataLoad(MAP_TYPE_CLIENT, path, bloated.Count(), bloated.Ptr(), &progress);
        ASSERT_TRUE(loaded) << map.name;
        EXPECT_EQ(loaded->params.x0, map.rect[0]);
        EXPECT_EQ(loaded->params.y1, map.rect[3]);
        // The values were scrambled for this file's path and come back.
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(loaded->params.values[i], map.paramValues[i]) << map.name;
        // A map with a terrain section gets its heights over the whole map.
        if (!map.terrain.empty()) {
            ASSERT_TRUE(loaded->terrain) << map.name;
            uint32_t dims[2] = {};
            std::vector<float> heights;
            // Heights lie 96 units apart, so a rectangle 6144 by 3072 units gives dims of 64 by
            // 32.
            TrnGetHeights(loaded->terrain, dims, &heights);
            EXPECT_EQ(dims[0], uint32_t((map.rect[2] - map.rect[0]) / 96)) << map.name;
            EXPECT_EQ(dims[1], uint32_t((map.rect[3] - map.rect[1]) / 96)) << map.name;
            // min_element and max_element return end() on an empty vector, which must not be
            // dereferenced, hence the fatal check first.
            ASSERT_FALSE(heights.empty());
            // A section whose heights were lost would load flat, with the minimum equal to the
            // maximum, so the two must differ. A kit map with a deliberately flat section would
            // fail here.
            EXPECT_NE(*std::min_element(heights.begin(), heights.end()),
                      *std::max_element(heights.begin(), heights.end()))
                << map.name;
        }
        // A map with an environment gets its global record.
        ASSERT_TRUE(loaded->environment) << map.name;
        // The environment object exists even for a map that describes none; only its contents
        // depend on the description.
        if (map.environment) {
            const EnvRecord& global = loaded->environment->m_global.record;
            if (map.env.fog) {
                EXPECT_EQ(global.fogEnd, float(map.env.fogEnd)) << map.name;
                // The description holds the fog colour in the order blue, green, red, so index 0
                // is compared with b.
                EXPECT_EQ(global.fogColor.b, map.env.fogColour[0]) << map.name;
            }
            if (map.env.sky) {
                // 0xFFFF marks a position that names nothing. The check is fatal because ramp
                // indexes the names two lines on; a kit map's global sky must therefore have a
                // ramp texture.
                ASSERT_NE(map.env.ramp, 0xFFFF);
                ASSERT_TRUE(global.skyTexture[0]) << map.name;
                EXPECT_EQ(std::u16string(global.skyTexture[0]), map.env.names[map.env.ramp]) << map.name;
                // The size is a code in 256ths: 128 loads as 0.5. The quotient is exact in a
                // float, so plain equality holds.
                EXPECT_EQ(global.sunSize, float(map.env.sunSize) / 256.0f) << map.name;
                // Rotation codes are centred on 32768: 0 loads as -1, 32768 as 0 and 49152 as 0.5.
                EXPECT_EQ(global.skyRotation[0], float(map.env.rotation[0]) / 32768.0f - 1.0f) << map.name;
                EXPECT_TRUE(global.flags & ENV_GROUP_SKY) << map.name;
            }
            // The water's values and colours (bytes b, g, r, a).
            if (map.env.water) {
                EXPECT_TRUE(global.flags & ENV_GROUP_WATER) << map.name;
                EXPECT_EQ(global.waterFlags, map.env.waterFlags) << map.name;
                EXPECT_EQ(global.waterLevel, map.env.waterValues[0]) << map.name;
                EXPECT_EQ(global.fresnel, map.env.waterValues[7]) << map.name;
                // The description keeps each water colour as one ARGB word, alpha in the top byte
                // and blue in the lowest. Checking a of one colour and b of the other would show a
                // reversed byte order.
                EXPECT_EQ(global.waterColor[0].a, map.env.waterColour[0] >> 24) << map.name;
                EXPECT_EQ(global.waterColor[1].b, map.env.waterColour[1] & 0xFF) << map.name;
            }
            // The zones with their own records, and the tags naming them.
            const Environment* env = loaded->environment;
            // The counts must agree before the loop indexes both lists. Zones are matched by
            // position, so the client has to keep them in the description's order.
            ASSERT_EQ(env->envArray.Count(), map.env.zones.size()) << map.name;
            for (size_t z = 0; z < map.env.zones.size(); ++z) {
                const EnvRecord& r = env->envArray[uint32_t(z)]->record;
                const ContentMapEnvRecord& want = map.env.zones[z].record;
                // A zone carries a group's flag only if it describes that group itself, so the
                // flag is compared in both directions and a group that was not described must stay
                // clear.
                EXPECT_EQ(bool(r.flags & ENV_GROUP_FOG), want.fog) << map.name;
                EXPECT_EQ(bool(r.flags & ENV_GROUP_SKY), want.sky) << map.name;
                if (want.fog) {
                    EXPECT_EQ(r.fogEnd, float(want.fogEnd)) << map.name;
                }
                // Unlike the global sky, a zone's sky may leave out its ramp, so the name is
                // compared only when there is one.
                if (want.sky && want.ramp != 0xFFFF) {
                    EXPECT_EQ(std::u16string(r.skyTexture[0]), map.env.names[want.ramp]) << map.name;
                }
            }
            ASSERT_EQ(env->m_tags.size(), map.env.tags.size()) << map.name;
            for (size_t t = 0; t < map.env.tags.size(); ++t) {
                // Tags too are matched by position, so their order has to survive the round trip.
                EXPECT_EQ(env->m_tags[t]->tagId, map.env.tags[t].tagId) << map.name;
                EXPECT_EQ(env->m_tags[t]->disabled != 0, map.env.tags[t].disabled) << map.name;
            }
        }
        // The path data the client builds is in step with the stored checksum.
        ASSERT_TRUE(loaded->path) << map.name;
        // The path object is there for every map, but only a map that asks for path data is
        // expected to hold at least one path map.
        if (map.path) {
            EXPECT_GE(PathGetMapCount(MapPathGetState(loaded->path)), 1u) << map.name;
            // A map marked pathWrong still loads; the bad checksum shows only as being out of
            // step, so the expected value is the negation of the mark.
            EXPECT_EQ(PathIsInSync(MapPathGetState(loaded->path)), !map.pathWrong) << map.name;
        }
        // Every map has its water; the Water chunk gives its quality.
        ASSERT_TRUE(loaded->water) << map.name;
        // Without a Water chunk the client's water still exists, and its quality is 0.
        EXPECT_EQ(loaded->water->reflectQuality, map.water ? map.waterQuality : 0u) << map.name;
        // Every map has its shore, with the chains of its shore statements.
        ASSERT_TRUE(loaded->shore) << map.name;
        ASSERT_EQ(loaded->shore->chains.size(), map.shores.size()) << map.name;
        for (size_t c = 0; c < map.shores.size(); ++c) {
            EXPECT_EQ(loaded->shore->chains[c].texture, map.shores[c].texture) << map.name;
            // The description keeps a chain's points as one flat list of x and y, so it has twice
            // as many numbers as the chain has points: 6 numbers make 3 points.
            EXPECT_EQ(loaded->shore->chains[c].points.size() * 2, map.shores[c].xy.size()) << map.name;
        }
        // Every placed prop, with its model read from the archive.
        EXPECT_EQ(loaded->props ? PrGetCount(loaded->props) : 0u, map.props.size()) << map.name;
        // These two checks use literals, not the description, so every map in the kit must load
        // with (1, 2) as the first point of its first start list.
        const MapStartPoint& spawn = loaded->mission.startPoints[0][0];
        EXPECT_EQ(spawn.x, 1.0f) << map.name;
        EXPECT_EQ(spawn.y, 2.0f) << map.name;
        MapDataFree(loaded);
    }
    // The realm's two instances, and the tarn its -watermap leads to.
    EXPECT_TRUE(ids.count(0x2000));
    EXPECT_TRUE(ids.count(0x2001));
    EXPECT_TRUE(ids.count(0x2005));
}

// Cloud layers of the global record and of a zone reach the map's
// environment with their codes converted; a layer naming a texture past
// the names is no map.
TEST(ContentMapTest, CloudLayersReachTheEnvironment) {
    ContentMap map;
    std::string error;
    // A cloud statement belongs to the zone statement before it, or to the global record if there
    // is none. Here the first layer is global and uses name position 1, and the second belongs to
    // the zone and has no texture (-1).
    ASSERT_TRUE(ContentMapParse("map a 0x2000\nenvnames 0x100 0x101\nenvcloud 192 64 3000 64 32 1\n"
                                "envzone 100 200 300 900\nenvcloud 128 0 4000 0 0 -1\n",
                                &map, &error))
        << error;
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(ContentMapWrite(map, &bytes, &error)) << error;
    char16_t path[FILE_ID_MAX_PATH];
    FileIdToPath(map.fileId, path);
    MsProgress progress;
    MsProgressInit(&progress, nullptr, 0);
    TArray<uint8_t> bloated;
    ASSERT_TRUE(MapDataBloat(path, uint32_t(bytes.size()), bytes.data(), MAP_TYPE_CLIENT, MAP_STAGE_BLOAT, &progress,
                             &bloated, nullptr, 0));
    MsProgressInit(&progress, nullptr, 0);
    MapData* loaded = MapDataLoad(MAP_TYPE_CLIENT, path, bloated.Count(), bloated.Ptr(), &progress);
    ASSERT_TRUE(loaded);
    ASSERT_TRUE(loaded->environment);
    const EnvRecord& g = loaded->environment->m_global.record;
    // Opacity, fade and drift are codes in 256ths: 192 gives 0.75, 64 gives 0.25 and 32 gives
    // 0.125. Altitude goes through unscaled.
    EXPECT_EQ(g.cloudOpacity, 0.75f);
    EXPECT_EQ(g.cloudTerrainFade, 0.25f);
    EXPECT_EQ(g.cloudAltitude, 3000.0f);
    // Tiling starts at 1 and grows by 15/256 for each code step: code 64 gives 4.75, and code 255
    // stays just below 16.
    EXPECT_FLOAT_EQ(g.cloudTiling, 1.0f + 64.0f * 15.0f / 256.0f);
    EXPECT_EQ(g.cloudDrift, 0.125f);
    // Fatal, since the next line builds a string from this pointer.
    ASSERT_TRUE(g.cloudTexture);
    EXPECT_EQ(std::u16string(g.cloudTexture), map.env.names[1]);
    ASSERT_EQ(loaded->environment->envArray.Count(), 1u);
    const EnvRecord& z = loaded->environment->envArray[0]->record;
    EXPECT_TRUE(z.flags & ENV_GROUP_CLOUD);
    EXPECT_EQ(z.cloudAltitude, 4000.0f);
    // Position -1 has to arrive as a null texture, not as the first name or an empty string.
    EXPECT_FALSE(z.cloudTexture);
    MapDataFree(loaded);

    // With a single name only position 0 is valid, yet the parse succeeds: positions are held
    // against the names when the map is written, so the message carries no line number.
    ASSERT_TRUE(ContentMapParse("map a 0x2000\nenvnames 0x100\nenvcloud 192 64 3000 64 32 1\n", &map, &error));
    EXPECT_FALSE(ContentMapWrite(map, &bytes, &error));
    EXPECT_EQ(error, "the sky names a texture past the environment's names");
    // A code of 256 does not fit its byte, and this the parser itself refuses. Only part of the
    // message is matched here.
    EXPECT_FALSE(ContentMapParse("map a 0x2000\nenvcloud 256 0 0 0 0 -1\n", &map, &error));
    EXPECT_NE(error.find("envcloud needs OPACITY FADE"), std::string::npos) << error;
}

// The order of the chunks is fixed as well as their presence. Giving the outpost a new kind of
// section, or moving one in the writer, means changing this list on purpose; each dependency chunk
// comes right after the data chunk it serves.
TEST(ContentMapTest, ChunkListOfTheFirstInstance) {
    for (const ContentMap& map : KitMaps()) {
        if (map.fileId != 0x2000)
            continue;
        std::vector<uint8_t> bytes;
        std::string error;
        ASSERT_TRUE(ContentMapWrite(map, &bytes, &error)) << error;
        // The stage is always the stripped one because these are the ids in the writer's output,
        // before any bloat.
        auto id = [](uint32_t kind, uint32_t type = MAP_CHUNK_TYPE_DATA) { return MapChunkId(kind, type, MAP_STAGE_STRIP); };
        EXPECT_EQ(ChunkIds(bytes),
                  (std::vector<uint32_t>{id(MAP_CHUNK_HEADER), id(MAP_CHUNK_PARAMS), id(MAP_CHUNK_TERRAIN),
                                         id(MAP_CHUNK_TERRAIN, MAP_CHUNK_TYPE_DEPENDENCIES), id(MAP_CHUNK_MISSION),
                                         id(MAP_CHUNK_PATH),
                                         id(MAP_CHUNK_LIGHT), id(MAP_CHUNK_VISDATA), id(MAP_CHUNK_COLLISION),
                                         id(MAP_CHUNK_LOCATIONS), id(MAP_CHUNK_SOUND),
                                         id(MAP_CHUNK_SOUND, MAP_CHUNK_TYPE_DEPENDENCIES), id(MAP_CHUNK_CUBEMAP),
                                         id(MAP_CHUNK_WATER), id(MAP_CHUNK_SHORE),
                                         id(MAP_CHUNK_SHORE, MAP_CHUNK_TYPE_DEPENDENCIES),
                                         id(MAP_CHUNK_ENVIRONMENT),
                                         id(MAP_CHUNK_ENVIRONMENT, MAP_CHUNK_TYPE_DEPENDENCIES), id(MAP_CHUNK_PROPS),
                                         id(MAP_CHUNK_PROPS, MAP_CHUNK_TYPE_DEPENDENCIES), id(MAP_CHUNK_SIGHT),
                                         id(MAP_CHUNK_ZONES), id(MAP_CHUNK_ZONES, MAP_CHUNK_TYPE_DEPENDENCIES)}));
        return;
    }
    // Reached only if the loop never met the map, since a match returns. Without it a kit lacking
    // the outpost would pass untested.
    FAIL() << "no map 0x2000 in the kit";
}

// The checksum a written map's stripped Path chunk stores.
bool StoredPathChecksum(const std::vector<uint8_t>& written, uint32_t* checksum) {
    // Returns false, leaving the output untouched, when the container does not open, has no
    // stripped Path chunk, or the chunk is too short for the fields read below.
    HRiff riff = RiffOpen(RIFF_OPEN_IN_PLACE, uint32_t(written.size()), written.data());
    if (!riff)
        return false;
    const uint32_t id = MapChunkId(MAP_CHUNK_PATH, MAP_CHUNK_TYPE_DATA, MAP_STAGE_STRIP);
    uint32_t bytes = 0;
    const uint8_t* chunk = RiffLockChunk(riff, id, &bytes);
    // The bytes are copied out while the chunk is locked, so they stay valid after the unlock and
    // the close. A missing chunk gives an empty vector, which the size check below turns into
    // false.
    const std::vector<uint8_t> path(chunk, chunk ? chunk + bytes : chunk);
    if (chunk)
        RiffUnlockChunk(riff, id);
    RiffClose(riff);
    // The count of start points sits at bytes 10 and 11, so 12 bytes are needed before it can be
    // read.
    if (path.size() < 12)
        return false;
    const size_t starts = path[10] | path[11] << 8;
    // Each point takes 8 bytes: with two points the checksum starts at 9 + 3 + 16 + 1 = 29 and the
    // chunk must hold at least 33 bytes. The tags are not compared, so a change to the layout
    // ahead of the checksum has to be followed here.
    const size_t at = 9 + 3 + 8 * starts + 1;  // header, tag 7 and count, points, tag 14
    if (path.size() < at + 4)
        return false;
    *checksum = path[at] | path[at + 1] << 8 | path[at + 2] << 16 | uint32_t(path[at + 3]) << 24;
    return true;
}

// The kit stores the checksum of the client's own build, so the outpost's
// build must not drift: its value is fixed here. A map marked wrong stores
// the complement and loads out of step.
TEST(ContentMapTest, PathChecksumIsTheClientsOwnBuild) {
    TestDefaultArchive archive("hm-contentpath");
    ASSERT_TRUE(archive.Made());
    StoreKitPropModels();
    // The loop takes a copy, as the mark is changed on it between the two writes. Both outputs
    // then come from descriptions that differ in nothing else.
    for (ContentMap map : KitMaps()) {
        if (map.fileId != 0x2000)
            continue;
        ASSERT_TRUE(map.path);
        std::vector<uint8_t> right, wrong;
        std::string error;
        ASSERT_TRUE(ContentMapWrite(map, &right, &error)) << error;
        map.pathWrong = true;
        ASSERT_TRUE(ContentMapWrite(map, &wrong, &error)) << error;
        uint32_t stored = 0, complement = 0;
        ASSERT_TRUE(StoredPathChecksum(right, &stored));
        ASSERT_TRUE(StoredPathChecksum(wrong, &complement));
        // Any change to the outpost's path input or to the path build moves this value. If the
        // change is intended, the same constant in the next test has to move with it.
        EXPECT_EQ(stored, 0xdb6d3a94u);
        // The complement differs from the right value in every bit, so a map marked wrong can
        // never match by chance.
        EXPECT_EQ(complement, ~stored);

        char16_t name[FILE_ID_MAX_PATH];
        FileIdToPath(map.fileId, name);
        MsProgress progress;
        MsProgressInit(&progress, nullptr, 0);
        TArray<uint8_t> bloated;
        // A wrong checksum is no reason to refuse a map: both the bloat and the load must succeed,
        // and only the question of being in sync gives the mismatch away.
        ASSERT_TRUE(MapDataBloat(name, uint32_t(wrong.size()), wrong.data(), MAP_TYPE_CLIENT, MAP_STAGE_BLOAT,
                                 &progress, &bloated, nullptr, 0));
        MapData* loaded = MapDataLoad(MAP_TYPE_CLIENT, name, bloated.Count(), bloated.Ptr(), &progress);
        ASSERT_TRUE(loaded);
        EXPECT_FALSE(PathIsInSync(MapPathGetState(loaded->path)));
        MapDataFree(loaded);
        return;
    }
    FAIL() << "no map 0x2000 in the kit";
}

// The outpost with a prop: the kit bloats the map for its path data's
// checksum without the prop's model, whose file it does not hold; the
// checksum is the outpost's own, and the props' chunks come after it, only
// the zones' after them.
TEST(ContentMapTest, PathDataOfAMapWithPropsIsBuiltWithoutTheirModels) {
    // The prop is made by parsing a small description, so it has the form the parser gives and its
    // fields need not be filled by hand. No models are stored for this test.
    ContentMap placed;
    std::string error;
    ASSERT_TRUE(ContentMapParse("map a 0x2000\nprop 0x100420 700 450 0 0 0 0 127 0\n", &placed, &error)) << error;
    ASSERT_EQ(placed.props.size(), 1u);
    for (ContentMap map : KitMaps()) {
        if (map.fileId != 0x2000)
            continue;
        ASSERT_TRUE(map.path);
        // This replaces whatever props the outpost has itself. The checksum must still equal the
        // one fixed in the test above, which shows that it does not depend on the props.
        map.props = placed.props;
        std::vector<uint8_t> bytes;
        ASSERT_TRUE(ContentMapWrite(map, &bytes, &error)) << error;
        uint32_t stored = 0;
        ASSERT_TRUE(StoredPathChecksum(bytes, &stored));
        EXPECT_EQ(stored, 0xdb6d3a94u);
        const std::vector<uint32_t> ids = ChunkIds(bytes);
        // Guards the step back from the end below, which would leave the vector if it held fewer
        // than five ids.
        ASSERT_GE(ids.size(), 5u);
        auto id = [](uint32_t kind, uint32_t type = MAP_CHUNK_TYPE_DATA) { return MapChunkId(kind, type, MAP_STAGE_STRIP); };
        // Only the tail is compared, because the full order is fixed by the chunk list test.
        EXPECT_EQ(std::vector<uint32_t>(ids.end() - 5, ids.end()),
                  (std::vector<uint32_t>{id(MAP_CHUNK_PROPS), id(MAP_CHUNK_PROPS, MAP_CHUNK_TYPE_DEPENDENCIES),
                                         id(MAP_CHUNK_SIGHT), id(MAP_CHUNK_ZONES),
                                         id(MAP_CHUNK_ZONES, MAP_CHUNK_TYPE_DEPENDENCIES)}));
        return;
    }
    FAIL() << "no map 0x2000 in the kit";
}

// Decodes a run-length code as the client does: the blocks each code sets.
std::vector<int> DecodeRle(const std::vector<uint8_t>& rle, bool* exact) {
    std::vector<int> blocks;
    // -1 equals no byte, so the first code can never count as the second of a pair.
    int prev = -1;
    for (size_t at = 0; at < rle.size();) {
        const uint8_t c = rle[at++];
        blocks.push_back(c);
        // Two equal codes in a row are followed by a count of further repeats: 5 5 3 stands for
        // five blocks of 5. A pair that ends the input has no count and stands for just its two
        // blocks.
        if (c == prev && at < rle.size()) {
            const uint8_t r = rle[at++];
            // The count may be 0, which is how exactly two equal blocks are coded. At 255 a run
            // covers 257 blocks, so one run is enough for a whole set of 256.
            blocks.insert(blocks.end(), r, c);
            // The count byte must not pair with the code after it, and neither must the finished
            // run. In 0 0 1 1 1 1 the third byte is a count, and the run of 1s starts afresh at
            // the fourth.
            prev = -1;
        } else {
            prev = c;
        }
    }
    *exact = blocks.size() == 256;
    return blocks;
}

TEST(ContentMapTest, RunLengthCodeDecodesToItsBlocks) {
    // The first two cases are a single run over all 256 blocks, coded as the value twice and then
    // 254. The empty ones are filled in below.
    std::vector<std::vector<uint8_t>> cases = {
        std::vector<uint8_t>(256, 0), std::vector<uint8_t>(256, 9), {}, {}, {},
    };
    for (int i = 0; i < 256; ++i) {
        // No two neighbours are equal here, so the code has no counts and is as long as its
        // blocks.
        cases[2].push_back(uint8_t(i));
        // Runs of three, each coded with the count 1. The run of 0s ends in that 1 and the run of
        // 1s follows, so a count mistaken for a code would show. The last value, 85, occurs once
        // and ends the data without a pair.
        cases[3].push_back(uint8_t(i / 3));
        // One run of 200, coded 5 5 198, that changes into blocks with no repeats.
        cases[4].push_back(uint8_t(i < 200 ? 5 : i));
    }
    for (const std::vector<uint8_t>& codes : cases) {
        bool exact = false;
        const std::vector<int> blocks = DecodeRle(ContentMapVisRle(codes), &exact);
        EXPECT_TRUE(exact);
        EXPECT_EQ(blocks, std::vector<int>(codes.begin(), codes.end()));
    }
    // The bytes themselves are compared here, because five blocks could not pass the decoder's
    // test for 256. It pins down that the count leaves out the two codes already written.
    EXPECT_EQ(ContentMapVisRle(std::vector<uint8_t>(5, 5)), (std::vector<uint8_t>{5, 5, 3}));
}

// The terrain statement: the section beside the map, its rectangle the
// map's, its tiles all named by file id (the chunk's dependencies) or none.
TEST(ContentMapTest, TerrainSectionsAndTheirTiles) {
    const char* root = getenv("HM_TEST_DATA");
    const std::string folder = std::string(root ? root : ".") + "/Content/Maps";
    // The terrain is looked for only after a successful parse, so a false result covers both steps
    // and the error is that of the step that failed.
    auto build = [&](const char* text, ContentMap* map, std::string* error) {
        return ContentMapParse(text, map, error) && ContentMapLoadTerrain(folder, map, error);
    };
    auto id = [](uint32_t kind, uint32_t type) { return MapChunkId(kind, type, MAP_STAGE_STRIP); };
    ContentMap map;
    std::string error;
    std::vector<uint8_t> bytes;
    // The pair section is 2 x 1 chunks.
    ASSERT_TRUE(build("map a 0x2000\nrect -3072 -1536 3072 1536\nterrain pair\n", &map, &error)) << error;
    ASSERT_EQ(map.terrainTiles.size(), 3u);
    // A tile name written as a number counts as a file id; any other name is kept as plain text.
    // The section's own names are overwritten to try each mix.
    map.terrainTiles = {"0x3001", "0x3002", "0x3003"};
    ASSERT_TRUE(ContentMapWrite(map, &bytes, &error)) << error;
    std::vector<uint32_t> ids = ChunkIds(bytes);
    EXPECT_NE(std::find(ids.begin(), ids.end(), id(MAP_CHUNK_TERRAIN, MAP_CHUNK_TYPE_DEPENDENCIES)), ids.end());
    // Tiles without file ids: no dependencies.
    map.terrainTiles = {"a", "b", "c"};
    // Plain names are not an error: the terrain data is still written, only without the list of
    // files it depends on.
    ASSERT_TRUE(ContentMapWrite(map, &bytes, &error)) << error;
    ids = ChunkIds(bytes);
    EXPECT_NE(std::find(ids.begin(), ids.end(), id(MAP_CHUNK_TERRAIN, MAP_CHUNK_TYPE_DATA)), ids.end());
    EXPECT_EQ(std::find(ids.begin(), ids.end(), id(MAP_CHUNK_TERRAIN, MAP_CHUNK_TYPE_DEPENDENCIES)), ids.end());
    // Some with and some without.
    map.terrainTiles = {"0x3001", "b", "c"};
    // A partly filled list is refused outright, so no map goes out that names just some of its
    // tiles.
    EXPECT_FALSE(ContentMapWrite(map, &bytes, &error));
    EXPECT_EQ(error, "some terrain tiles name a file id and some do not");
    // A rectangle other than the terrain's.
    ASSERT_TRUE(build("map a 0x2000\nrect -6144 -6144 6144 6144\nterrain pair\n", &map, &error)) << error;
    // Parsing and loading the section both accept the larger rectangle; it is the writer that
    // holds it against the section's 6144 by 3072 units.
    EXPECT_FALSE(ContentMapWrite(map, &bytes, &error));
    EXPECT_EQ(error, "the terrain's rectangle is not the map's");
    // A section that is not there, or a name that leaves the folder.
    EXPECT_FALSE(build("map a 0x2000\nterrain nowhere\n", &map, &error));
    // This path leads back to the very section that loaded above, so it is refused for the form of
    // its name and not because the file is missing.
    EXPECT_FALSE(build("map a 0x2000\nterrain ../Maps/pair\n", &map, &error));
}

// Shore chains reach the client's Shore chunk with their texture among its
// dependency names, each name once.
TEST(ContentMapTest, ShoreChainsReachTheMap) {
    ContentMap map;
    std::string error;
    // The numbers after the texture pair up into points: the first chain has three and is a loop,
    // the second has two, the fewest a chain may have. Both use one texture, to exercise the list
    // that holds each name once.
    ASSERT_TRUE(ContentMapParse("map a 0x2000\nshore 1 -2 0.75 0.5 0x7EF46 0 0 100 0 100 100\n"
                                "shore 0 0 1 0 0x7EF46 -50 -50 -200 -50\n",
                                &map, &error))
        << error;
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(ContentMapWrite(map, &bytes, &error)) << error;
    char16_t path[FILE_ID_MAX_PATH];
    FileIdToPath(map.fileId, path);
    MsProgress progress;
    MsProgressInit(&progress, nullptr, 0);
    TArray<uint8_t> bloated;
    ASSERT_TRUE(MapDataBloat(path, uint32_t(bytes.size()), bytes.data(), MAP_TYPE_CLIENT, MAP_STAGE_BLOAT, &progress,
                             &bloated, nullptr, 0));
    MsProgressInit(&progress, nullptr, 0);
    MapData* loaded = MapDataLoad(MAP_TYPE_CLIENT, path, bloated.Count(), bloated.Ptr(), &progress);
    ASSERT_TRUE(loaded);
    ASSERT_TRUE(loaded->shore);
    ASSERT_EQ(loaded->shore->chains.size(), 2u);
    const ShrChain& first = loaded->shore->chains[0];
    EXPECT_EQ(first.loop, 1u);
    // Offset, alpha and frequency are fractions a float holds exactly, so they are compared
    // without a tolerance.
    EXPECT_EQ(first.zOffset, -2.0f);
    EXPECT_EQ(first.alpha, 0.75f);
    EXPECT_EQ(first.waveFrequency, 0.5f);
    ASSERT_EQ(first.points.size(), 3u);
    EXPECT_EQ(first.points[2].y, 100.0f);
    char16_t surf[FILE_ID_MAX_PATH];
    FileIdToPath(0x7EF46, surf);
    EXPECT_EQ(first.texture, surf);
    // The second chain must resolve to the same path although its name is not stored a second
    // time.
    EXPECT_EQ(loaded->shore->chains[1].texture, surf);
    MapDataFree(loaded);
}

// Mistakes are caught at two stages. The table holds those the parser finds within a line; the
// cases after it parse cleanly and fail in ContentMapWrite, which judges the statements together
// and so names no line.
TEST(ContentMapTest, MistakesNameTheirLine) {
    struct Case {
        const char* text;
        const char* error;
    };
    const Case kCases[] = {
        {"map a 0x2000\nbogus 1\n", "line 2: unknown statement bogus"},
        {"map a 0x2000\nstart 3 1 2\n", "line 2: start needs a list 0, 1 or 2"},
        {"map a 0x2000\nlight 1 2 3 4 5 6 7 8 256\n", "line 2: light colour and intensity codes are bytes"},
        {"map a 0x2000\nenvsky 0 1 2 256 32768 32768 0\n",
         "line 2: envsky needs RAMP CLOUDS SUN (name positions, -1 none) SIZE ROT1 ROT2 HAZE"},
        {"map a 0x2000\nenvfog 1 2 3 4 5\n", "line 2: envfog needs B G R START END HAZESTART HAZEEND"},
        {"map a 0x2000\nenvzone 0 0 10 0\n", "line 2: envzone needs X Y INNER OUTER with INNER no more than OUTER"},
        {"map a 0x2000\nenvtag 1 0 1\n",
         "line 2: envtag needs TAG, a zone given before it (-1: the global zone) and DISABLED 0 or 1"},
        {"map a 0x2000\ngroundmesh 1.5\n", "line 2: groundmesh takes a whole altitude"},
        {"map a 0x2000\nenvwater 4 0 0 0 0 0 0 0 0 0 0 0 0 0 -1 -1\n",
         "line 2: envwater needs KIND (0 to 3) FLAGS (0 to 7), ten values, ABSORB PATTERN (ARGB) and PATTEX "
         "PERTTEX (name positions, -1 none)"},
        {"map a 0x2000\nwater 2\n", "line 2: water needs QUALITY 0 or 1"},
        {"map a 0x2000\nshore 0 0 1.5 0 0x7EF46 0 0 10 0\n",
         "line 2: shore needs LOOP (0 or 1) Z ALPHA (0 to 1) FREQUENCY TEXTURE and two or more X Y points"},
        {"map a 0x2000\nshore 0 0 1 0 0x7EF46 0 0\n",
         "line 2: shore needs LOOP (0 or 1) Z ALPHA (0 to 1) FREQUENCY TEXTURE and two or more X Y points"},
        {"map a 0x2000\nshore 2 0 1 0 0x7EF46 0 0 10 0 5\n",
         "line 2: shore needs LOOP (0 or 1) Z ALPHA (0 to 1) FREQUENCY TEXTURE and two or more X Y points"},
        {"map a 0x2000\ngroundmesh 2000000\n", "line 2: groundmesh takes a whole altitude"},
        {"# nothing\n", "no map statement"},
        {"map a 0x2000\nprop 0x100420 0 0 0 0 0 256 127 0\n",
         "line 2: prop needs MODEL X Y Z AX AY AZ SCALE FLAGS (angles, scale and flags codes of 0 to 255)"},
        {"map a 0x2000\nprop 0x100420 0 0 0 0 0 0 127\n",
         "line 2: prop needs MODEL X Y Z AX AY AZ SCALE FLAGS (angles, scale and flags codes of 0 to 255)"},
        {"map a 0x2000\nprop 0x100420 0 0 0 0 0 0 127 0 key=70000\n",
         "line 2: prop takes key=, texture= and outline= after its flags"},
        {"map a 0x2000\nprop 0x100420 0 0 0 0 0 0 127 0 outline=1:2,3\n",
         "line 2: a prop's outline is up to 255 DX:DY offsets of whole units"},
        {"map a 0x2000\nzonedef 0 grove\n", "line 2: zonedef needs an ID above 0 and a NAME"},
        {"map a 0x2000\nzoneentry 0 4 0 1 0 0 0x100427\n",
         "line 2: zoneentry needs a zonedef before it and FADECLASS SIZE EXCLUSION DENSITY (0 to 1) SCALEVAR (0 to "
         "0.5) PATTERN (0 to 4) and up to 256 MODEL[:THRESHOLD[:FLAGS]]"},
        {"map a 0x2000\nzonedef 1 grove\nzoneentry 0 4 0 1 0.6 0 0x100427\n",
         "line 3: zoneentry needs a zonedef before it and FADECLASS SIZE EXCLUSION DENSITY (0 to 1) SCALEVAR (0 to "
         "0.5) PATTERN (0 to 4) and up to 256 MODEL[:THRESHOLD[:FLAGS]]"},
        {"map a 0x2000\nzonedef 1 grove\nzoneentry 0 4 0 1 0 5 0x100427\n",
         "line 3: zoneentry needs a zonedef before it and FADECLASS SIZE EXCLUSION DENSITY (0 to 1) SCALEVAR (0 to "
         "0.5) PATTERN (0 to 4) and up to 256 MODEL[:THRESHOLD[:FLAGS]]"},
        {"map a 0x2000\nzonedef 1 grove\nzoneentry 0 4 0 1 0 0 0x100427:1.5\n",
         "line 3: a zone variant is MODEL[:THRESHOLD[:FLAGS]] with THRESHOLD 0 to 1"},
        {"map a 0x2000\nzonetexture 0x100427 16\n", "line 2: zonetexture needs a MODEL and a SIZECODE of 0 to 15"},
        {"map a 0x2000\nzone 1 0 32768 0 0 10 0\n",
         "line 2: zone needs DEF SEED (0 to 255) HEIGHTCODE (0 to 65535) and 3 to 100 points X Y"},
        {"map a 0x2000\nzone 1 256 32768 0 0 10 0 10 10\n",
         "line 2: zone needs DEF SEED (0 to 255) HEIGHTCODE (0 to 65535) and 3 to 100 points X Y"},
    };
    for (const Case& c : kCases) {
        // Map and error are new for each case, so no message or statement is left over from the
        // one before.
        ContentMap map;
        std::string error;
        EXPECT_FALSE(ContentMapParse(c.text, &map, &error)) << c.text;
        // The whole message is compared, so rewording a usage text in the parser means editing the
        // table too.
        EXPECT_EQ(error, c.error);
    }
    ContentMap map;
    std::string error;
    ASSERT_TRUE(ContentMapParse("map a 0x2000\nrect 0 0 3000 3072\n", &map, &error)) << error;
    std::vector<uint8_t> bytes;
    // A rectangle 3000 units wide is well formed to the parser and turned down by the writer.
    EXPECT_FALSE(ContentMapWrite(map, &bytes, &error));
    // A failed write must leave no partial container behind for a caller to store.
    EXPECT_TRUE(bytes.empty());
    // A sky naming a texture past the environment's names is no map.
    ASSERT_TRUE(ContentMapParse("map a 0x2000\nenvnames 0x100\nenvsky 0 1 -1 0 32768 32768 0\n", &map, &error));
    // Name position 1 is given for the clouds while the environment has only position 0.
    EXPECT_FALSE(ContentMapWrite(map, &bytes, &error));
    EXPECT_EQ(error, "the sky names a texture past the environment's names");
    ASSERT_TRUE(ContentMapParse("map a 0x2000\nenvnames 0x100\nenvwater 0 0 0 0 0 0 0 0 0 0 0 0 0 0 1 -1\n", &map,
                                &error));
    EXPECT_FALSE(ContentMapWrite(map, &bytes, &error));
    EXPECT_EQ(error, "the water names a texture past the environment's names");
    // The ground mesh is made from the built path data.
    ASSERT_TRUE(ContentMapParse("map a 0x2000\ngroundmesh 0\n", &map, &error));
    // The map has no path statement, so there is nothing to make the mesh from, whatever its
    // altitude.
    EXPECT_FALSE(ContentMapWrite(map, &bytes, &error));
    EXPECT_EQ(error, "the ground mesh needs the path");
    // A ground-cover texture must name the model of a variant.
    ASSERT_TRUE(ContentMapParse("map a 0x2000\nzonedef 1 grove\nzoneentry 0 4 0 1 0 0 0x100427\n"
                                "zonetexture 0x100426 2\nzone 1 0 32768 0 0 0 100 100 100\n",
                                &map, &error));
    // The texture is given for 0x100426, but the only variant grows 0x100427.
    EXPECT_FALSE(ContentMapWrite(map, &bytes, &error));
    EXPECT_EQ(error, "zones: no variant uses the ground-cover model of a texture");
    // A zone must name a definition the map has.
    ASSERT_TRUE(ContentMapParse("map a 0x2000\nzonedef 1 grove\nzoneentry 0 4 0 1 0 0 0x100427\n"
                                "zone 2 0 32768 0 0 0 100 100 100\n",
                                &map, &error));
    // The zone asks for definition 2 and only 1 exists. The parser lets this through, as it checks
    // the form of the zone statement and not what it refers to.
    EXPECT_FALSE(ContentMapWrite(map, &bytes, &error));
    EXPECT_EQ(error, "zones: a zone names no definition");
}

// Props: the Props chunk names each model and texture once in its
// dependency list, keys and textures go with their props, and the Sight
// chunk stands beside it; the client bloats both with the kit's models in
// its archive and finds the door by its key and the wall's outline.
TEST(ContentMapTest, PropsAndTheirSightChunk) {
    TestDefaultArchive archive("hm-contentprops");
    ASSERT_TRUE(archive.Made());
    // Only the three models this description places are stored; the bloat has no need of the
    // others.
    for (const char* name : {"tree", "wall", "door"})
        TestModelStore(TestModelFixture(name));
    ContentMap map;
    std::string error;
    // The statements are arranged so that each feature falls on its own prop: the outline on the
    // second, the texture on the third, the key on the fourth. The first and third share a model.
    ASSERT_TRUE(ContentMapParse("map a 0x2000\n"
                                "prop 0x100420 100 200 0 0 0 0 127 0\n"
                                "prop 0x100422 -400 0 0 0 0 64 127 0 outline=-5:-5,5:-5,5:5\n"
                                "prop 0x100420 300 -200 0 0 0 32 200 0 texture=0x8165c\n"
                                "prop 0x100424 0 -600 0 0 0 0 127 0 key=7\n",
                                &map, &error))
        << error;
    ASSERT_EQ(map.props.size(), 4u);
    EXPECT_EQ(map.props[1].outline.size(), 3u);
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(ContentMapWrite(map, &bytes, &error)) << error;
    const std::vector<uint32_t> ids = ChunkIds(bytes);
    for (uint32_t kind : {uint32_t(MAP_CHUNK_PROPS), uint32_t(MAP_CHUNK_SIGHT)})
        EXPECT_NE(std::find(ids.begin(), ids.end(), MapChunkId(kind, MAP_CHUNK_TYPE_DATA, MAP_STAGE_STRIP)), ids.end())
            << kind;
    const std::vector<uint8_t> sight =
        TestMapChunkBytes(bytes, MapChunkId(MAP_CHUNK_SIGHT, MAP_CHUNK_TYPE_DATA, MAP_STAGE_STRIP));
    // The chunk is compared whole, so its length is fixed along with its contents.
    EXPECT_EQ(sight, (std::vector<uint8_t>{0x54, 0x48, 0x47, 0x53, 2, 0, 0, 0, 255}));

    char16_t path[FILE_ID_MAX_PATH];
    FileIdToPath(map.fileId, path);
    MsProgress progress;
    MsProgressInit(&progress, nullptr, 0);
    TArray<uint8_t> bloated;
    ASSERT_TRUE(MapDataBloat(path, uint32_t(bytes.size()), bytes.data(), MAP_TYPE_CLIENT, MAP_STAGE_BLOAT, &progress,
                             &bloated, nullptr, 0));
    MsProgressInit(&progress, nullptr, 0);
    MapData* loaded = MapDataLoad(MAP_TYPE_CLIENT, path, bloated.Count(), bloated.Ptr(), &progress);
    ASSERT_TRUE(loaded);
    ASSERT_TRUE(loaded->props);
    EXPECT_EQ(PrGetCount(loaded->props), 4u);
    // Props keep the order of their statements, so the door is found at index 3. A key that no
    // prop carries gives -1, which cannot be mistaken for index 0.
    EXPECT_EQ(PrFindByKey(loaded->props, 7), 3);
    EXPECT_EQ(PrFindByKey(loaded->props, 8), -1);
    // The two trees share one model record; the third prop's texture is
    // the stone skin, the fourth name of the list (tree, wall, door, skin).
    const PrProp* const* array = loaded->props->propArray.Ptr();
    // The pointers are compared, not the contents: one model named twice must be a single record.
    EXPECT_EQ(array[0]->modelData, array[2]->modelData);
    ASSERT_TRUE(array[2]->textureName);
    char16_t skin[FILE_ID_MAX_PATH];
    FileIdToPath(0x8165c, skin);
    EXPECT_EQ(std::u16string(array[2]->textureName), std::u16string(skin));
    // The scale code loads as code * 255 / 32768 + 1/128: 200 gives about 1.564, the usual 127
    // about 0.996, and 0 still gives 1/128 and not nothing.
    EXPECT_FLOAT_EQ(array[2]->scale, 200 * 255.0f / 32768 + 1.0f / 128);
    ASSERT_TRUE(loaded->sight);
    MapDataFree(loaded);
}

// The outpost's zones as the client loads them: the forest and the meadow
// with their variants, the grass's atlas cell, and props where each grows
// (pines over the hill's northern slope, shrubs and grass ahead of the
// spawn point), none between them.
TEST(ContentMapTest, TheOutpostGrowsAForestAndAMeadow) {
    TestDefaultArchive archive("hm-contentzones");
    ASSERT_TRUE(archive.Made());
    StoreKitPropModels();
    const ContentMap* outpost = nullptr;
    // The list is kept in a variable because outpost points into it; looping over the call's
    // result directly would leave the pointer dangling.
    const std::vector<ContentMap> maps = KitMaps();
    for (const ContentMap& map : maps)
        if (map.fileId == 0x2000)
            outpost = &map;
    ASSERT_TRUE(outpost);
    std::vector<uint8_t> bytes;
    std::string error;
    ASSERT_TRUE(ContentMapWrite(*outpost, &bytes, &error)) << error;
    char16_t path[FILE_ID_MAX_PATH];
    FileIdToPath(outpost->fileId, path);
    MsProgress progress;
    MsProgressInit(&progress, nullptr, 0);
    TArray<uint8_t> bloated;
    ASSERT_TRUE(MapDataBloat(path, uint32_t(bytes.size()), bytes.data(), MAP_TYPE_CLIENT, MAP_STAGE_BLOAT, &progress,
                             &bloated, nullptr, 0));
    MsProgressInit(&progress, nullptr, 0);
    MapData* loaded = MapDataLoad(MAP_TYPE_CLIENT, path, bloated.Count(), bloated.Ptr(), &progress);
    ASSERT_TRUE(loaded);
    IZones* zones = loaded->zones;
    ASSERT_TRUE(zones);
    ASSERT_TRUE(ZnDefFind(&zones->defs, 1));
    ASSERT_TRUE(ZnDefFind(&zones->defs, 2));
    EXPECT_EQ(zones->zoneSet.zones.size(), 2u);
    // There is one ground-cover texture in all, which is what the texture numbers checked further
    // down rely on.
    ASSERT_EQ(zones->textures.size(), 1u);
    EXPECT_EQ(zones->textures[0].width, 32u);
    EXPECT_EQ(zones->textures[0].height, 32u);

    // Each case puts the eye at a spot and asks one level for its props. The meadow appears twice,
    // since its shrubs and its grass are on different levels, and the last case stands outside
    // both zones.
    struct Case {
        MathVec3 eye;
        uint32_t level;
        uint32_t model;  // the variant's file id
        bool grows;
    } const kCases[] = {
        {{2400, 2100, 0}, 2, 0x100425, true},  // pines in the forest
        {{800, -100, 0}, 1, 0x100426, true},   // shrubs in the meadow
        {{800, -100, 0}, 0, 0x100427, true},   // and its grass
        {{4500, -1500, 0}, 1, 0x100426, false},
    };
    for (const Case& c : kCases) {
        // The view is moved before the chunks are asked for, as each case has its own eye. The
        // second point lies 100 units along x, only to give a direction.
        ZnUpdateView(zones, c.eye, {c.eye.x + 100, c.eye.y, 0});
        char16_t want[FILE_ID_MAX_PATH];
        FileIdToPath(c.model, want);
        // A chunk's side doubles with each level: 96 units at level 0, 192 at level 1 and 384 at
        // level 2.
        const int32_t side = 96 << c.level;
        // Rounding has to go down, not towards zero: y = -100 at side 192 belongs to chunk -1,
        // while integer division would give 0.
        const int32_t cx = int32_t(std::floor(c.eye.x / side)), cy = int32_t(std::floor(c.eye.y / side));
        uint32_t found = 0;
        // The eye's chunk and its eight neighbours are searched, so a spot near a chunk's edge
        // does not depend on which side the props fall.
        for (int32_t y = cy - 1; y <= cy + 1; ++y)
            for (int32_t x = cx - 1; x <= cx + 1; ++x) {
                ZnChunkView view;
                // A chunk with no props to give is normal and is skipped; whether anything grew is
                // judged over the whole block.
                if (!ZnMapGetChunkProps(zones, c.level, x, y, &view))
                    continue;
                for (uint32_t i = 0; i < view.count; ++i) {
                    const ZnProp& p = view.props[i];
                    // A definition keeps the variant names of its entries in one list. An entry
                    // knows where its own begin, and the prop's variant counts from there.
                    const std::u16string& name = p.def->variantNames[p.entry->firstVariant + p.variant];
                    EXPECT_EQ(name, std::u16string(want)) << c.level;
                    // Texture numbers start at 1, with 0 for none: the grass at level 0 uses the
                    // only texture, and the pines and shrubs have none.
                    EXPECT_EQ(p.textureId, c.level == 0 ? 1u : 0u);
                    ++found;
                }
            }
        // Only presence is compared, so a change in density does not upset the test. Where nothing
        // should grow, though, a single prop is a failure.
        EXPECT_EQ(found > 0, c.grows) << c.eye.x << " " << c.eye.y << " level " << c.level;
    }
    MapDataFree(loaded);
}

}  // namespace
