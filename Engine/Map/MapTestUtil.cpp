// Small map containers for tests (see MapTestUtil.h).
#include "Engine/Map/MapTestUtil.h"

#include "Engine/Map/MapChunk.h"
#include "Engine/Map/MapParams.h"

#include "Base/Services/Riff.h"

#include <cstring>

// Writes map containers byte by byte, so tests need no map files, and reads single chunks back
// through the Riff service. The number writers append to a vector, the payload builders are made
// from them, and TestMapContainer joins the payloads behind a common header. Numbers are stored
// lowest byte first on any host: 0x11223344 becomes 44 33 22 11.
void TestPutLe32(std::vector<uint8_t>* out, uint32_t value) {
    for (int i = 0; i < 4; ++i)
        out->push_back(uint8_t(value >> (8 * i)));
}

void TestPutF32(std::vector<uint8_t>* out, float value) {
    uint32_t bits;
    // Copying the bits keeps the exact float, where a cast would round it to an integer.
    memcpy(&bits, &value, 4);
    TestPutLe32(out, bits);
}

std::vector<uint8_t> TestMapContainer(uint32_t containerType, const std::vector<TestMapChunk>& chunks) {
    std::vector<uint8_t> out;
    TestPutLe32(&out, RIFF_SIGNATURE);
    out.push_back(uint8_t(containerType));
    for (const TestMapChunk& chunk : chunks) {
        // Each chunk is its id, its size and its bytes, with no padding before the next one.
        TestPutLe32(&out, chunk.id);
        TestPutLe32(&out, uint32_t(chunk.bytes.size()));
        out.insert(out.end(), chunk.bytes.begin(), chunk.bytes.end());
    }
    return out;
}

// An unreadable container, a missing chunk and a chunk of no bytes all give an empty vector.
std::vector<uint8_t> TestMapChunkBytes(const std::vector<uint8_t>& container, uint32_t id) {
    HRiff riff = RiffOpen(0, uint32_t(container.size()), container.data());
    if (!riff)
        return {};
    uint32_t bytes = 0;
    std::vector<uint8_t> out;
    if (const uint8_t* data = RiffLockChunk(riff, id, &bytes)) {
        // The bytes are copied while the chunk is still locked and the container open.
        out.assign(data, data + bytes);
        RiffUnlockChunk(riff, id);
    }
    RiffClose(riff);
    return out;
}

std::vector<uint8_t> TestMapHeader(uint32_t version) {
    std::vector<uint8_t> out;
    TestPutLe32(&out, MAP_HEADER_MAGIC);
    TestPutLe32(&out, version);
    return out;
}

std::vector<uint8_t> TestMapParams(float x0, float y0, float x1, float y1, uint32_t flags, const uint32_t values[4]) {
    std::vector<uint8_t> out;
    TestPutLe32(&out, MAP_PARAMS_MAGIC);
    // The version takes one byte, so the floats after it start at offset 5, unaligned.
    out.push_back(MAP_PARAMS_VERSION);
    for (float f : {x0, y0, x1, y1})
        TestPutF32(&out, f);
    TestPutLe32(&out, flags);
    for (int i = 0; i < 4; ++i)
        TestPutLe32(&out, values ? values[i] : 0);
    return out;
}

std::vector<TestMapChunk> TestMapMinimal(uint32_t stage, float side) {
    return {
        {MapChunkId(MAP_CHUNK_HEADER, MAP_CHUNK_TYPE_DATA, stage), TestMapHeader()},
        {MapChunkId(MAP_CHUNK_PARAMS, MAP_CHUNK_TYPE_DATA, stage), TestMapParams(-side / 2, -side / 2, side / 2, side / 2)},
    };
}
