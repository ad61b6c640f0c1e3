// Chunk ids, the chunk table and the map types' lists.
#include "Engine/Map/MapChunk.h"

#include <gtest/gtest.h>

namespace {

TEST(MapChunk, IdsJoinKindTypeAndStage) {
    struct Case {
        uint32_t kind, chunkType, stage, id;
    };
    const Case kCases[] = {
        {MAP_CHUNK_PARAMS, MAP_CHUNK_TYPE_DATA, MAP_STAGE_BLOAT, 0x2000000C},
        {MAP_CHUNK_PARAMS, MAP_CHUNK_TYPE_DEPENDENCIES, MAP_STAGE_BLOAT, 0x2100000C},
        {MAP_CHUNK_HEADER, MAP_CHUNK_TYPE_DATA, MAP_STAGE_RAW, 0},
        {MAP_CHUNK_SOUND, MAP_CHUNK_TYPE_DEPENDENCIES, MAP_STAGE_STRIP, 0x11000012},
        {0xFFFFFF, MAP_CHUNK_TYPE_DATA, 15, 0xF0FFFFFF},
    };
    for (const Case& c : kCases)
        EXPECT_EQ(MapChunkId(c.kind, c.chunkType, c.stage), c.id) << c.kind;
}

TEST(MapChunk, EveryListedKindCanLoadAndOnlyEditListsHoldEditorKinds) {
    const uint32_t sizes[MAP_TYPES] = {19, 21, 9, 21};
    for (uint32_t type = 0; type < MAP_TYPES; ++type) {
        const MapTypeInfo& info = MapTypeGetInfo(type);
        ASSERT_EQ(info.count, sizes[type]);
        EXPECT_EQ(info.entries[0].kind, MAP_CHUNK_HEADER);
        EXPECT_EQ(info.entries[1].kind, MAP_CHUNK_PARAMS);
        for (uint32_t i = 0; i < info.count; ++i) {
            const uint32_t kind = info.entries[i].kind;
            const bool editor = kind == MAP_CHUNK_EDITOR || kind == MAP_CHUNK_EDITOR_OLD;
            if (editor)
                EXPECT_TRUE(type == MAP_TYPE_EDIT || type == MAP_TYPE_FULL);
            else
                EXPECT_TRUE(MapChunkGetInfo(kind).load) << MapChunkGetInfo(kind).name;
        }
    }
    EXPECT_EQ(MapTypeGetInfo(MAP_TYPE_CLIENT).containerType, 3u);
    EXPECT_EQ(MapTypeGetInfo(MAP_TYPE_CLIENT).loadStage, uint32_t(MAP_STAGE_BLOAT));
    EXPECT_EQ(MapTypeGetInfo(MAP_TYPE_EDIT).loadStage, uint32_t(MAP_STAGE_RAW));
    EXPECT_EQ(MapTypeGetInfo(MAP_TYPE_SERVER).entries[2].flags, uint32_t(MAP_ENTRY_NO_BLOAT_DEPS));
}

TEST(MapChunk, NamesAndTextsForMessages) {
    EXPECT_STREQ(MapChunkGetInfo(MAP_CHUNK_PARAMS).name, "Map Parameters");
    EXPECT_STREQ(MapChunkGetInfo(MAP_CHUNK_PATHENGINE).name, "PathEngine");
    EXPECT_STREQ(MapStageText(MAP_STAGE_STRIP), "Stripped");
    EXPECT_STREQ(MapChunkTypeText(MAP_CHUNK_TYPE_DEPENDENCIES), "Dependencies");
    EXPECT_EQ(MapChunkGetInfo(MAP_CHUNK_HEADER).create, nullptr);
    EXPECT_NE(MapChunkGetInfo(MAP_CHUNK_VISDATA).create, nullptr);
}

TEST(MapChunkDeathTest, OutOfRangeIsAProgrammingError) {
    EXPECT_DEATH(MapChunkId(1u << 24, 0, 0), "baseId");
    EXPECT_DEATH(MapChunkId(0, 0, 16), "stage < 16");
    EXPECT_DEATH(MapStageText(3), "mapStage < ");
    EXPECT_DEATH(MapChunkGetInfo(MAP_CHUNK_KINDS), "kind < ");
}

}  // namespace
