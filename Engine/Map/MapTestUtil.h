// Small map containers for tests: chunks given by id and bytes, and the
// payloads of the header and the parameters.
#pragma once

#include <cstdint>
#include <vector>

struct TestMapChunk {
    uint32_t id;
    std::vector<uint8_t> bytes;
};

// A container of the type (3 for client maps) holding the chunks in order.
std::vector<uint8_t> TestMapContainer(uint32_t containerType, const std::vector<TestMapChunk>& chunks);
// The chunk bytes of id in a container, or empty.
std::vector<uint8_t> TestMapChunkBytes(const std::vector<uint8_t>& container, uint32_t id);

std::vector<uint8_t> TestMapHeader(uint32_t version = 3);
// A parameters payload with the values stored as given (already scrambled).
std::vector<uint8_t> TestMapParams(float x0, float y0, float x1, float y1, uint32_t flags = 0x3000000,
                                   const uint32_t values[4] = nullptr);
// The header and parameters chunks at a stage: the least a map holds.
std::vector<TestMapChunk> TestMapMinimal(uint32_t stage, float side = 6144);

void TestPutLe32(std::vector<uint8_t>* out, uint32_t value);
void TestPutF32(std::vector<uint8_t>* out, float value);
