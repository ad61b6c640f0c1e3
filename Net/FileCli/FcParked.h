// A parked download: a received file that may not be processed yet is kept
// raw in stream 255 of its file id until it can be, also across runs. The
// stream holds the data (compressed, or already expanded when the compressed
// size is 0), zero bytes up to a multiple of 4, then a 12-byte trailer
// {u32 CRC, u32 uncompressed size, u32 compressed size}.
#pragma once

#include <cstdint>

#include "Base/Rtl/TArray.h"

constexpr unsigned FC_PARKED_STREAM = 255;
constexpr unsigned FC_PARKED_TRAILER_BYTES = 12;

struct FcParked {
    uint32_t crc;
    uint32_t uncompressedBytes;
    uint32_t compressedBytes;  // 0: data holds the expanded bytes
    const uint8_t* data;       // points into the parsed stream
    uint32_t dataBytes;
};

// Builds the stream for data of dataBytes bytes, which must be the
// compressed size, or the uncompressed size when compressedBytes is 0.
void FcParkedBuild(TArray<uint8_t>* out, const void* data, uint32_t dataBytes, uint32_t crc,
                   uint32_t uncompressedBytes, uint32_t compressedBytes);

// Reads a parked stream; a stream too short for its trailer, sizes of 0 or
// above the file limit, a compressed size above the uncompressed one or data
// that does not fit before the trailer fail (logged).
bool FcParkedParse(const void* stream, uint32_t bytes, FcParked* parked);
