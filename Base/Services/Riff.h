// Chunked container files ("ffvo"): maps, models, mission caches, terrain
// texture tiles and sounds are stored as a five-byte header naming the
// container type followed by chunks {u32 id, u32 bytes, data}, little-endian
// and back to back. A container parses such a buffer into chunks read by id,
// lets a writer build or extend one chunk by chunk, and serialises it back.
// What the chunks mean belongs to each container type's owner.
//
// The bytes often come from a file server, so RiffOpen checks them and
// answers null with a log line for anything that is not a container; wrong
// use of the interface (lock order, writing a read-only container) is a
// programming error.
#pragma once

#include "Base/Rtl/Handle.h"
#include "Base/Rtl/TArray.h"

#include <cstdint>

HANDLE_DECLARE(HRiff);

// "ffvo" read as a little-endian u32.
constexpr uint32_t RIFF_SIGNATURE = 0x6F766666;
constexpr unsigned RIFF_HEADER_BYTES = 5;
constexpr unsigned RIFF_CHUNK_HEADER_BYTES = 8;

enum : uint32_t {
    RIFF_TYPE_INVALID = 0,  // never written
    RIFF_TYPE_MAP = 1,
    RIFF_TYPE_MODEL = 2,
    RIFF_TYPE_MAP2 = 3,
    RIFF_TYPE_MISSION_CACHE = 4,
    RIFF_TYPE_MODEL2 = 5,
    RIFF_TYPE_TERRAIN_TILE = 7,
    RIFF_TYPE_SOUND = 8,
    RIFF_TYPES = 9,
};

enum : uint32_t {
    RIFF_OPEN_IN_PLACE = 1,  // parse the caller's buffer without copying; it must outlive the handle
    RIFF_CREATE_WRITE = 2,   // chunks may be written
    RIFF_CREATE_APPEND = 4,  // new chunks may be added, existing ones not rewritten
};

// The container type of a buffer, or RIFF_TYPE_INVALID (0) when it is shorter
// than the header, lacks the signature or names a type of 9 or more.
uint32_t RiffGetType(const void* data, uint32_t bytes);

// Parses a container. Null, with a log line, when the bytes are not one. A
// truncated last chunk is ignored; zero-length chunks are dropped; a later
// chunk with an id already seen replaces the earlier content in its place.
HRiff RiffOpen(uint32_t flags, uint32_t dataBytes, const void* data);
// An empty writable container of type 1 to 8.
HRiff RiffCreate(uint32_t type);
void RiffClose(HRiff riff);

uint32_t RiffGetContainerType(HRiff riff);
// The serialised size: the header plus 8 + bytes for every non-empty chunk.
uint32_t RiffGetBytes(HRiff riff);

// Every non-empty chunk's id, in the order the ids were first added.
void RiffGetChunkIds(HRiff riff, TArray<uint32_t>* ids);

// The chunk's data with *bytes set, raising its read count; null and 0 when
// the chunk is absent or empty. The data may be unaligned.
const uint8_t* RiffLockChunk(HRiff riff, uint32_t id, uint32_t* bytes);
void RiffUnlockChunk(HRiff riff, uint32_t id);

// The chunk's byte array, emptied, for the caller to fill; the chunk is
// write-locked until RiffUnlockChunkWrite makes the array its content (an
// empty array keeps the chunk out of the saved bytes).
TArray<uint8_t>* RiffLockChunkWrite(HRiff riff, uint32_t id);
void RiffUnlockChunkWrite(HRiff riff, uint32_t id);

// Appends the serialised container to bytes: the header, then every
// non-empty chunk in the order its id was first added.
void RiffSave(HRiff riff, TArray<uint8_t>* bytes);

// Serialises a container straight into bytes, for a writer that makes each
// chunk once, in its final order: the header of a type 1 to 8, then one
// chunk at a time (an empty one writes nothing). The bytes are RiffSave's
// for the same chunks written in the same order.
void RiffAppendHeader(uint32_t type, TArray<uint8_t>* bytes);
void RiffAppendChunk(uint32_t id, uint32_t chunkBytes, const void* data, TArray<uint8_t>* bytes);
