// Cube maps: the payload reader, the nearest-sample lookup and the default.
#include "Engine/Map/CubeMap/CubeMapApi.h"

#include "Engine/Gr/GrTextureCube.h"
#include "Engine/Gr/Img/GrImage.h"
#include "Engine/Gr/Img/ImgFmt.h"
#include "Engine/Gr/Img/ImgMem.h"
#include "Engine/Map/MapChunkOps.h"
#include "Engine/Map/MapData.h"
#include "Engine/Map/Services/MsChunk.h"

#include "Base/Rtl/Assert.h"
#include "Base/Rtl/ByteOrder.h"
#include "Base/Rtl/Handle.h"
#include "Base/Rtl/Log.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr uint32_t CUBE_VERSION = 2;
// The fixed part of a record: image size, x, y, z and flags at 4 bytes each, so 5 x 4 = 20. The
// image bytes follow it directly.
constexpr uint32_t RECORD_BYTES = 20;

// Goes through an integer and memcpy because the payload gives no alignment for a float, and a
// pointer cast would break the aliasing rules.
float GetF32(const uint8_t* p) {
    const uint32_t bits = ByteGetLe32(p);
    float value;
    memcpy(&value, &bits, 4);
    return value;
}

// The smallest cube texture there is (4 x 4 faces), of one colour.
HGrTexture SolidCube(uint32_t argb) {
    constexpr uint32_t SIDE = 4;
    // With one level, faces[face][0] is the whole of a face. The table is not freed here: the
    // create call below takes ownership of it.
    ImgCubeTable faces = ImgMemAllocCube(GR_FORMAT_A8R8G8B8, {SIDE, SIDE}, 1);
    for (uint32_t face = 0; face < IMG_CUBE_FACES; ++face)
        for (uint32_t texel = 0; texel < SIDE * SIDE; ++texel)
            BytePutLe32(faces[face][0] + 4 * texel, argb);
    return GrTextureCubeCreate(faces, GR_FORMAT_A8R8G8B8, {SIDE, SIDE}, 1, GR_TEXTURE_TRANSFER_OWNERSHIP);
}

// The tests run in order: an empty image never reaches the reader, and the dimensions are looked
// at only after a successful read. A bad image does not fail the load, so a set keeps one entry
// per record.
HGrTexture SampleTexture(uint32_t bytes, const uint8_t* data) {
    ImgCubeTable faces = nullptr;
    uint32_t format = 0, levels = 0;
    Coord2u dims{0, 0};
    // A cube texture needs power-of-two faces of at least 4 texels a side.
    if (bytes && GrImageReadCubeMemory(bytes, data, &faces, &format, &dims, &levels) && faces && levels &&
        GrTextureDimsValid(dims))
        return GrTextureCubeCreate(faces, format, dims, levels, GR_TEXTURE_TRANSFER_OWNERSHIP);
    // The reader can succeed and a later test still refuse the result, as with 2 x 2 faces.
    // Ownership was not handed on in that case, so the table has to be freed here.
    if (faces)
        ImgMemFree(faces);
    LogWrite(LOG_ERROR, "Failed to load cubeMap sample cube texture data.");
    return SolidCube(0xFFFFFFFF);
}

}  // namespace

MapCubeMaps* CubeMapCreate() {
    return new MapCubeMaps;
}

MapCubeMaps* CubeMapLoad(uint32_t bytes, const uint8_t data[], const char16_t[]) {
    MapCubeMaps* set = CubeMapCreate();
    const uint8_t* end = data ? data + bytes : nullptr;
    // The order matters: the null and size tests stand before the two reads, which need 8 bytes.
    bool ok = data && bytes >= 8 && ByteGetLe32(data) == CUBE_MAGIC && ByteGetLe32(data + 4) == CUBE_VERSION;
    const uint8_t* p = ok ? data + 8 : nullptr;
    // MsChunkRead gets the address of p, so parsing goes on from wherever it leaves p. Two more
    // bytes must remain for the count.
    ok = ok && MsChunkRead(MAP_STAGE_STRIP, &p, end, 0, nullptr) && end - p >= 2;
    if (ok) {
        const uint32_t count = ByteGetLe16(p);
        p += 2;
        set->samples.Reserve(count);
        for (uint32_t i = 0; ok && i < count; ++i) {
            // Inside the loop p moves only by amounts already checked against the bytes left, so
            // end - p cannot turn negative here.
            if (size_t(end - p) < RECORD_BYTES) {
                ok = false;
                break;
            }
            const uint32_t imageBytes = ByteGetLe32(p);
            const MathVec3 position = {GetF32(p + 4), GetF32(p + 8), GetF32(p + 12)};
            const uint32_t flags = ByteGetLe32(p + 16);
            p += RECORD_BYTES;
            // Compares the size with what is left instead of adding it to p, so a huge value such
            // as 0xFFFFFFFF cannot carry the pointer past the end. A size of 0 passes and yields
            // the white cube.
            if (size_t(end - p) < imageBytes) {
                ok = false;
                break;
            }
            set->samples.Add({position, SampleTexture(imageBytes, p), flags});
            p += imageBytes;
        }
    }
    ok = ok && MsChunkRead(MAP_STAGE_STRIP, &p, end, MS_CHUNK_TAG_END, nullptr);
    // The set may already hold textures of the records before the failure; CubeMapDestroy closes
    // those too.
    if (!ok) {
        CubeMapDestroy(set);
        return nullptr;
    }
    return set;
}

void CubeMapDestroy(MapCubeMaps* set) {
    ASSERT(set);
    // Handles given out by CubeMapGetFirst are duplicates that the set does not list, so they are
    // not closed here.
    for (const CubeMapSample& sample : set->samples)
        if (sample.texture)
            GrTextureClose(sample.texture);
    if (set->defaultTexture)
        GrTextureClose(set->defaultTexture);
    delete set;
}

HGrTexture CubeMapFind(MapCubeMaps* set, MathVec3 point) {
    ASSERT(set);
    const CubeMapSample* best = nullptr;
    float bestSq = 0;
    for (const CubeMapSample& sample : set->samples) {
        const float dx = sample.position.x - point.x, dy = sample.position.y - point.y,
                    dz = sample.position.z - point.z;
        const float dSq = dx * dx + dy * dy + dz * dz;
        // Squared distances order the samples as true distances would, without a root. The strict
        // comparison keeps the earlier sample on a tie: 25 does not replace 25.
        if (!best || dSq < bestSq) {
            best = &sample;
            bestSq = dSq;
        }
    }
    if (best)
        return best->texture;
    // Created once and kept in the set, which is why the set is not const here; later calls return
    // the same handle until CubeMapDestroy closes it.
    if (!set->defaultTexture)
        set->defaultTexture = SolidCube(0xFF808080);
    return set->defaultTexture;
}

HGrTexture CubeMapGetFirst(const MapCubeMaps* set, uint32_t which) {
    if (!set || which != 1 || set->samples.Empty())
        return nullptr;
    const CubeMapSample& first = set->samples[0];
    if (!(first.flags & CUBE_FLAG_FIRST) || !first.texture)
        return nullptr;
    return HandleFromRec<HGrTexture>(HandleDuplicate(HandleRecOf(first.texture)));
}

void MapCubeChunkCreate(MapDims, uint32_t, uint32_t, MsProgress*, MapData* map) {
    ASSERT(!map->cubeMap);
    map->cubeMap = CubeMapCreate();
}

void MapCubeChunkFree(uint32_t stage, MapData* map) {
    ASSERTMSG(stage == MAP_STAGE_BLOAT, "No valid case for switch variable 'stage'");
    ASSERT(map->cubeMap);
    CubeMapDestroy(map->cubeMap);
    // Cleared because MapCubeChunkCreate and MapCubeChunkLoad both assert that no set is present.
    map->cubeMap = nullptr;
}

// A refused payload leaves map->cubeMap null and returns false. MapCubeChunkFree asserts a set, so
// it belongs only after a successful load or create.
bool MapCubeChunkLoad(uint32_t stage, const char16_t[], uint32_t, uint32_t bytes, const uint8_t data[],
                      const char16_t deps[], MsProgress*, MapData* map) {
    ASSERTMSG(stage == MAP_STAGE_BLOAT, "No valid case for switch variable 'stage'");
    ASSERT(!map->cubeMap);
    map->cubeMap = CubeMapLoad(bytes, data, deps);
    return map->cubeMap != nullptr;
}
