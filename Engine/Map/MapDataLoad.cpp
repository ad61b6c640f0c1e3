// The drivers over the chunk table: load a map file chunk kind by chunk kind,
// create a map without a file, bloat a stripped file into a bloated one, and
// free a map. Every payload comes from a file; a chunk that is missing or
// refused fails the whole map with one log line naming it.
#include "Engine/Map/Map.h"
#include "Engine/Map/MapOverlay.h"

#include "Engine/Map/Collision/CollApi.h"
#include "Engine/Map/MapData.h"
#include "Engine/Map/Props/PrApi.h"
#include "Engine/Map/Terrain/TrnTerrain.h"
#include "Engine/Map/Zones/ZnApi.h"
#include "Engine/Model/MdlTexture.h"

#include "Base/Rtl/Assert.h"
#include "Base/Rtl/Exe/File.h"
#include "Base/Rtl/FileId.h"
#include "Base/Rtl/Log.h"
#include "Base/Rtl/Str.h"
#include "Base/Services/Riff.h"

namespace {

constexpr unsigned PRINTABLE_CHARS = 300;

enum class Failure { NONE, CORRUPT, MISSING };

void LogChunkFailure(const char16_t fileName[], Failure failure, uint32_t kind, uint32_t stage, uint32_t chunkType) {
    char16_t printable[PRINTABLE_CHARS];
    MapPathPrintable(fileName, printable, PRINTABLE_CHARS);
    LogWrite(LOG_ERROR, "Map '%S' %s chunk '%s %s %s'", printable, failure == Failure::CORRUPT ? "corrupt" : "missing",
             MapChunkGetInfo(kind).name, MapStageText(stage), MapChunkTypeText(chunkType));
}

bool IsMapContainer(const char16_t fileName[], uint32_t bytes, const uint8_t data[]) {
    const uint32_t type = RiffGetType(data, bytes);
    if (type == RIFF_TYPE_MAP || type == RIFF_TYPE_MAP2)
        return true;
    char16_t printable[PRINTABLE_CHARS];
    MapPathPrintable(fileName, printable, PRINTABLE_CHARS);
    LogWrite(LOG_ERROR, "Map '%S' is not a valid riff type", printable);
    return false;
}

// The modules open every dependency name. A map from the archive may only
// name other archive files: a disk path there would let a downloaded file
// reach (and the terrain's tiles write) files outside the archive.
bool DependenciesAllowed(const char16_t fileName[], const TArray<char16_t>& deps, unsigned from) {
    if (!FileIdFromPath(fileName))
        return true;
    for (unsigned at = from; at < deps.Count();) {
        const char16_t* name = deps.Ptr() + at;
        if (!FileIdFromPath(name)) {
            char16_t printable[PRINTABLE_CHARS];
            StrCopy(printable, name, PRINTABLE_CHARS);
            LogWrite(LOG_ERROR, "Map: dependency '%S' is not an archive file", printable);
            return false;
        }
        at += StrLen(name) + 1;
    }
    return true;
}

// Reads a kind's dependency chunk into deps (double-zero-terminated when
// present, empty when absent). False when the chunk is refused.
bool ReadDependencies(HRiff riff, const char16_t fileName[], uint32_t kind, uint32_t stage, TArray<char16_t>* deps) {
    deps->SetCount(0);
    const uint32_t id = MapChunkId(kind, MAP_CHUNK_TYPE_DEPENDENCIES, stage);
    uint32_t bytes = 0;
    const uint8_t* data = RiffLockChunk(riff, id, &bytes);
    if (!data)
        return true;
    const bool ok = MapPathRead(bytes, data, deps) && DependenciesAllowed(fileName, *deps, 0);
    RiffUnlockChunk(riff, id);
    if (!ok) {
        deps->SetCount(0);
        return false;
    }
    deps->Add(char16_t(0));
    return true;
}

// Which kinds have a data or dependency chunk at a stage: the drivers ask
// the container only for the chunks it holds.
struct PresentChunks {
    bool data[MAP_CHUNK_KINDS] = {};
    bool deps[MAP_CHUNK_KINDS] = {};
};

PresentChunks ChunksAt(HRiff riff, uint32_t stage) {
    PresentChunks present;
    TArray<uint32_t> ids;
    RiffGetChunkIds(riff, &ids);
    for (uint32_t id : ids) {
        const uint32_t kind = id & ((1u << MAP_CHUNK_TYPE_SHIFT) - 1);
        const uint32_t type = (id >> MAP_CHUNK_TYPE_SHIFT) & ((1u << (MAP_CHUNK_STAGE_SHIFT - MAP_CHUNK_TYPE_SHIFT)) - 1);
        if (id >> MAP_CHUNK_STAGE_SHIFT != stage || kind >= MAP_CHUNK_KINDS || type >= MAP_CHUNK_TYPES)
            continue;
        (type == MAP_CHUNK_TYPE_DATA ? present.data : present.deps)[kind] = true;
    }
    return present;
}

void FreeEntries(MapData* map, const MapTypeInfo& type, unsigned count) {
    for (unsigned i = count; i-- > 0;) {
        const MapChunkInfo& info = MapChunkGetInfo(type.entries[i].kind);
        if (info.free)
            info.free(type.loadStage, map);
    }
}

// The bloat state's objects belong to the modules that made them; each
// module that keeps one there frees it here (terrain, props, zones,
// collision, in that order).
void FreeBloatState(MapBloatState* state) {
    if (state->terrain)
        TrnDestroy(state->terrain);
    if (state->props)
        PrDestroy(state->props);
    if (state->zones)
        ZnDestroy(state->zones);
    if (state->collision)
        CollFree(state->collision);
    *state = MapBloatState{};
}

}  // namespace

MapData* MapDataLoad(uint32_t mapType, const char16_t fileName[], uint32_t bytes, const uint8_t data[],
                     MsProgress* progress) {
    ASSERT(mapType < MAP_TYPES);
    ASSERT(fileName);
    ASSERT(bytes);
    ASSERT(data);
    ASSERT(progress);
    if (!IsMapContainer(fileName, bytes, data))
        return nullptr;
    HRiff riff = RiffOpen(RIFF_OPEN_IN_PLACE, bytes, data);
    if (!riff)
        return nullptr;
    MapData* map = new MapData;
    map->type = mapType;
    TArray<char16_t> deps(4096);
    const MapTypeInfo& type = MapTypeGetInfo(mapType);
    const uint32_t stage = type.loadStage;
    const PresentChunks present = ChunksAt(riff, stage);

    unsigned entry = 0;
    Failure failure = Failure::NONE;
    uint32_t failedType = MAP_CHUNK_TYPE_DATA;
    for (; entry < type.count && failure == Failure::NONE; ++entry) {
        const uint32_t kind = type.entries[entry].kind;
        const MapChunkInfo& info = MapChunkGetInfo(kind);
        ASSERT(info.load);
        MsProgressPush(progress, 1.0f / float(type.count));
        deps.SetCount(0);
        if (present.deps[kind] && !ReadDependencies(riff, fileName, kind, stage, &deps)) {
            failure = Failure::CORRUPT;
            failedType = MAP_CHUNK_TYPE_DEPENDENCIES;
        } else {
            const uint32_t id = MapChunkId(kind, MAP_CHUNK_TYPE_DATA, stage);
            uint32_t chunkBytes = 0;
            const uint8_t* chunk = present.data[kind] ? RiffLockChunk(riff, id, &chunkBytes) : nullptr;
            if (!chunk && deps.Empty()) {
                if (!info.create)
                    failure = Failure::MISSING;
                else
                    info.create({map->params.x1 - map->params.x0, map->params.y1 - map->params.y0}, mapType, stage,
                                progress, map);
            } else {
                if (!info.load(stage, fileName, mapType, chunkBytes, chunk, deps.Empty() ? nullptr : deps.Ptr(),
                               progress, map))
                    failure = Failure::CORRUPT;
                if (chunk)
                    RiffUnlockChunk(riff, id);
            }
            // Every later kind sizes itself from the rectangle: a map without
            // a usable one (no parameters chunk leaves it empty) is refused.
            if (failure == Failure::NONE && kind == MAP_CHUNK_PARAMS && !MapParamsRectValid(map->params)) {
                LogWrite(LOG_ERROR, "Map parameters: invalid rectangle (%g, %g, %g, %g)", double(map->params.x0),
                         double(map->params.y0), double(map->params.x1), double(map->params.y1));
                failure = Failure::CORRUPT;
            }
        }
        MsProgressPop(progress);
    }
    RiffClose(riff);
    if (failure != Failure::NONE) {
        --entry;
        LogChunkFailure(fileName, failure, type.entries[entry].kind, stage, failedType);
        FreeEntries(map, type, entry);
        delete map;
        return nullptr;
    }
    ModelSetTexturePref(MapParamsVersion(map->params) >= 3 ? 1 : 0);
    return map;
}

MapData* MapDataCreate(uint32_t mapType, MapDims dims, MsProgress* progress) {
    ASSERT(mapType < MAP_TYPES);
    ASSERT(progress);
    MapData* map = new MapData;
    map->type = mapType;
    const MapTypeInfo& type = MapTypeGetInfo(mapType);
    for (unsigned entry = 0; entry < type.count; ++entry) {
        const MapChunkInfo& info = MapChunkGetInfo(type.entries[entry].kind);
        MsProgressPush(progress, 1.0f / float(type.count));
        if (info.create)
            info.create(dims, mapType, type.loadStage, progress, map);
        MsProgressPop(progress);
    }
    return map;
}

void MapDataFree(MapData* map) {
    ASSERT(map);
    MapOverlaysDestroy(map->overlays);
    map->overlays = nullptr;
    ModelSetTexturePref(0);
    const MapTypeInfo& type = MapTypeGetInfo(map->type);
    FreeEntries(map, type, type.count);
    delete map;
}

uint32_t MapDataCountMissingFiles(const char16_t fileName[], uint32_t bytes, const uint8_t data[], uint32_t mapType,
                                  uint32_t mapStage) {
    ASSERT(fileName);
    ASSERT(mapType < MAP_TYPES);
    ASSERT(mapStage < MAP_STAGES);
    if (!bytes || !data)
        return 0;
    const uint32_t type = RiffGetType(data, bytes);
    if (type != RIFF_TYPE_MAP && type != RIFF_TYPE_MAP2)
        return 0;
    HRiff riff = RiffOpen(RIFF_OPEN_IN_PLACE, bytes, data);
    if (!riff)
        return 0;
    const uint32_t sourceStage = mapStage ? mapStage - 1 : 0;
    const PresentChunks present = ChunksAt(riff, sourceStage);
    const MapTypeInfo& info = MapTypeGetInfo(mapType);
    TArray<char16_t> deps(128);
    uint32_t missing = 0;
    for (unsigned entry = 0; entry < info.count; ++entry) {
        const MapChunkEntry& item = info.entries[entry];
        // Of the bloats only the props' opens the files its list names (the
        // models' outlines); the others keep the names (the terrain's
        // textures are read when the map is drawn).
        if (item.kind != MAP_CHUNK_PROPS || (item.flags & MAP_ENTRY_NO_BLOAT_DEPS) || !present.deps[item.kind])
            continue;
        // A list that cannot be read is the bloat's to refuse.
        if (!ReadDependencies(riff, fileName, item.kind, sourceStage, &deps))
            continue;
        for (const char16_t* name = deps.Ptr(); name && *name; name += StrLen(name) + 1)
            if (FileIdFromPath(name) && !FileExists(nullptr, name))
                ++missing;
    }
    RiffClose(riff);
    return missing;
}

bool MapDataBloat(const char16_t fileName[], uint32_t bytes, const uint8_t data[], uint32_t mapType, uint32_t mapStage,
                  MsProgress* progress, TArray<uint8_t>* buffer, MapNameMapper mapper, uintptr_t mapperUser) {
    ASSERT(fileName);
    ASSERT(bytes);
    ASSERT(data);
    ASSERT(mapType < MAP_TYPES);
    ASSERT(mapStage < MAP_STAGES);
    ASSERT(mapType != MAP_TYPE_EDIT || mapStage == MAP_STAGE_RAW);
    ASSERT(buffer);
    ASSERT(progress);
    buffer->SetChunk(0x20000);
    if (!IsMapContainer(fileName, bytes, data))
        return false;
    const uint32_t sourceStage = mapStage ? mapStage - 1 : 0;
    HRiff source = RiffOpen(RIFF_OPEN_IN_PLACE, bytes, data);
    if (!source)
        return false;
    const MapTypeInfo& type = MapTypeGetInfo(mapType);
    const PresentChunks present = ChunksAt(source, sourceStage);
    // Each kind's chunks are made once, in the list's order, so the bloated
    // container is written straight into the buffer, and taken back out of
    // it when a kind fails.
    const unsigned start = buffer->Count();
    RiffAppendHeader(type.containerType, buffer);
    TArray<uint8_t> out;
    out.SetChunk(0x20000);
    TArray<char16_t> deps(128);
    TArray<char16_t> mapped(128);
    MapBloatState state;

    unsigned entry = 0;
    Failure failure = Failure::NONE;
    uint32_t failedType = MAP_CHUNK_TYPE_DATA;
    for (; entry < type.count && failure == Failure::NONE; ++entry) {
        const MapChunkEntry& item = type.entries[entry];
        const MapChunkInfo& info = MapChunkGetInfo(item.kind);
        MsProgressPush(progress, 1.0f / float(type.count));
        deps.SetCount(0);
        if (!(item.flags & MAP_ENTRY_NO_BLOAT_DEPS) && present.deps[item.kind] &&
            !ReadDependencies(source, fileName, item.kind, sourceStage, &deps)) {
            failure = Failure::CORRUPT;
            failedType = MAP_CHUNK_TYPE_DEPENDENCIES;
        } else {
            const uint32_t sourceId = MapChunkId(item.kind, MAP_CHUNK_TYPE_DATA, sourceStage);
            uint32_t chunkBytes = 0;
            const uint8_t* chunk = present.data[item.kind] ? RiffLockChunk(source, sourceId, &chunkBytes) : nullptr;
            if (!chunk && deps.Empty()) {
                if (!info.create)
                    failure = Failure::MISSING;
            } else {
                out.SetCount(0);
                bool ok = true;
                if (info.bloat)
                    ok = info.bloat(mapStage, mapType, chunkBytes, chunk, deps.Empty() ? nullptr : deps.Ptr(), &state,
                                    progress, &out);
                // A kind whose bloat writes nothing keeps its chunk as it came.
                const uint32_t destId = MapChunkId(item.kind, MAP_CHUNK_TYPE_DATA, mapStage);
                if (ok && out.Empty() && chunk)
                    RiffAppendChunk(destId, chunkBytes, chunk, buffer);
                else if (ok)
                    RiffAppendChunk(destId, out.Count(), out.Ptr(), buffer);
                if (chunk)
                    RiffUnlockChunk(source, sourceId);
                if (!ok)
                    failure = Failure::CORRUPT;
                if (ok && !deps.Empty()) {
                    const char16_t* list = deps.Ptr();
                    if (mapper) {
                        mapped.SetCount(0);
                        for (const char16_t* name = deps.Ptr(); *name; name += StrLen(name) + 1) {
                            char16_t dst[MAP_PATH_MAX_CHARS + 1];
                            const char16_t* result = mapper(name, MAP_PATH_MAX_CHARS + 1, dst, mapperUser);
                            ASSERT(result);
                            mapped.Add(result, StrLen(result) + 1);
                        }
                        mapped.Add(char16_t(0));
                        list = mapped.Ptr();
                    }
                    out.SetCount(0);
                    MapPathWrite(list, &out);
                    const uint32_t depsId = MapChunkId(item.kind, MAP_CHUNK_TYPE_DEPENDENCIES, mapStage);
                    RiffAppendChunk(depsId, out.Count(), out.Ptr(), buffer);
                }
            }
        }
        MsProgressPop(progress);
    }
    FreeBloatState(&state);
    if (failure != Failure::NONE) {
        buffer->ShrinkCount(start);
        LogChunkFailure(fileName, failure, type.entries[entry - 1].kind, sourceStage, failedType);
    }
    RiffClose(source);
    return failure == Failure::NONE;
}
