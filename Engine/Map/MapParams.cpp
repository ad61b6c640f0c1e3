// Map parameters: the rectangle of a created map, the payload reader with its
// scrambled values, and the rectangle check every map must pass.
#include "Engine/Map/MapParams.h"

#include "Engine/Map/MapChunk.h"
#include "Engine/Model/MdlTexture.h"

#include "Base/Rtl/Assert.h"
#include "Base/Rtl/ByteOrder.h"
#include "Base/Rtl/Log.h"
#include "Base/Rtl/Str.h"

#include <cmath>
#include <cstring>

namespace {

// Makes map parameters for a new map or decodes them from a payload. MapParamsLoad works on a
// local copy and writes to the caller only after the header, size and rectangle have passed, so a
// refusal changes nothing. The models' texture preference is global and is touched on both paths:
// creation sets 1, and loading sets 0 for parameter version 0 only.
float GetF32(const uint8_t* p) {
    const uint32_t bits = ByteGetLe32(p);
    float value;
    memcpy(&value, &bits, 4);
    return value;
}

// Whole chunks along one side, or -1.
int SideChunks(float low, float high) {
    if (!std::isfinite(low) || !std::isfinite(high) || !(low < high))
        return -1;
    // Taken in double so that rounding cannot turn an uneven side into a whole one. With 3072-unit
    // chunks, -3072 to 3072 gives 2, while a side of 4000 gives -1.
    const double side = double(high) - double(low);
    const double chunks = side / CHUNK_DIMS;
    if (chunks != std::floor(chunks) || chunks > MAP_MAX_CHUNKS)
        return -1;
    return int(chunks);
}

}  // namespace

void MapParamsCreate(MapParams* params, MapDims dims) {
    ASSERT(params);
    struct {
        int32_t x, y;
    } chunkDims = {int32_t(std::lround(dims.x / CHUNK_DIMS)), int32_t(std::lround(dims.y / CHUNK_DIMS))};
    ASSERT(chunkDims.x * CHUNK_DIMS == dims.x);
    ASSERT(chunkDims.y * CHUNK_DIMS == dims.y);
    // Integer halving rounds down: 3 chunks put 1 below zero and 2 above, so -3072 to 6144.
    params->x0 = -float(chunkDims.x / 2) * CHUNK_DIMS;
    params->x1 = float(chunkDims.x - chunkDims.x / 2) * CHUNK_DIMS;
    params->y0 = -float(chunkDims.y / 2) * CHUNK_DIMS;
    params->y1 = float(chunkDims.y - chunkDims.y / 2) * CHUNK_DIMS;
    params->flags = 0x3000000 | MAP_PARAMS_FLAG_V3;
    for (uint32_t& value : params->values)
        value = 0;
    ModelSetTexturePref(1);
}

uint32_t MapParamsKey(const char16_t fileName[]) {
    ASSERT(fileName && fileName[0]);
    return (StrHashI(fileName + 1) * 2) ^ StrHashI(fileName);
}

bool MapParamsLoad(MapParams* params, const char16_t fileName[], uint32_t bytes, const uint8_t data[]) {
    ASSERT(params);
    // The length is tested before any byte is read, and bytes - 5 cannot wrap once bytes is at
    // least 5. The 36 bytes are rectangle, flags and values; extra bytes are ignored.
    if (bytes == 16 || bytes < 5 || ByteGetLe32(data) != MAP_PARAMS_MAGIC || data[4] != MAP_PARAMS_VERSION ||
        bytes - 5 < 36)
        return false;
    MapParams read;
    read.x0 = GetF32(data + 5);
    read.y0 = GetF32(data + 9);
    read.x1 = GetF32(data + 13);
    read.y1 = GetF32(data + 17);
    read.flags = ByteGetLe32(data + 21);
    for (unsigned i = 0; i < MAP_PARAMS_VALUES; ++i)
        read.values[i] = ByteGetLe32(data + 25 + 4 * i);
    // Every module sizes its grids from the rectangle; one that is not a
    // whole number of chunks, or larger than they are built for, is refused.
    if (!MapParamsRectValid(read)) {
        LogWrite(LOG_ERROR, "Map parameters: invalid rectangle (%g, %g, %g, %g)", double(read.x0), double(read.y0),
                 double(read.x1), double(read.y1));
        return false;
    }
    // Runs after the rectangle check so that a refused payload leaves the texture preference
    // alone.
    if (MapParamsVersion(read) == 0) {
        read.flags |= 0x1000000;
        ModelSetTexturePref(0);
    }
    if (MapParamsVersion(read) >= 3)
        read.flags |= MAP_PARAMS_FLAG_V3;
    const uint32_t key = MapParamsKey(fileName);
    for (uint32_t& value : read.values)
        value ^= key;
    *params = read;
    return true;
}

bool MapParamsRectValid(const MapParams& params) {
    return SideChunks(params.x0, params.x1) > 0 && SideChunks(params.y0, params.y1) > 0;
}
