// Expanding and checking a downloaded file. A file server sends a file
// compressed by the codec, by the window method or as a delta against the
// older version the client named, with a CRC-32 of the expanded bytes
// continued over the 4 little-endian bytes of the file id, so that the
// bytes of one file never pass as another's.
#pragma once

#include <cstdint>

#include "Base/Rtl/TArray.h"

uint32_t FcFileCrc(const void* data, uint32_t bytes, uint32_t fileId);

// Expands compressedBytes of data into *out (uncompressedBytes long) against
// the older version (oldData may be null with oldBytes 0) and checks the
// CRC. Fails, logged and with *out empty, on sizes of 0 or above the file
// limit, a compressed size above the uncompressed one, corrupt data or a
// CRC mismatch.
bool FcExpandDownload(TArray<uint8_t>* out, uint32_t fileId, uint32_t crc, const void* compressed,
                      uint32_t compressedBytes, uint32_t uncompressedBytes, const void* oldData,
                      uint32_t oldBytes);
