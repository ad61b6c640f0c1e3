// Expanded cloth records (46-byte header, then their sections): the walk
// that checks one record against the bytes left, shared by the loader and
// the cloth expansion's tests.
#pragma once

#include <cstdint>

constexpr uint32_t MODEL_CLOTH_HEADER_BYTES = 46;
constexpr uint32_t MODEL_CLOTH_COMPACT_HEADER_BYTES = 31;
constexpr uint32_t MODEL_CLOTH_COLLIDER_BYTES = 36;
enum : uint8_t {
    MODEL_CLOTH_TWO_SIDED = 0x1,
    MODEL_CLOTH_ONE_LEVEL = 0x2,
    MODEL_CLOTH_SOFT_LOCK = 0x40,
};

// The size of the expanded record at data, or 0 when it is malformed: a
// section past the end, an index past its vertices, a lock count past the
// vertex count, a texture set count outside 1..4.
uint32_t MdlClothRecordSize(const uint8_t* data, uint32_t bytes);
