// Limits shared by the file client's packet, dependency-table and
// parked-download formats. Every multi-byte field they carry is little-endian,
// read and written through Base/Rtl/ByteOrder.h.
#pragma once

#include "Base/Rtl/ByteOrder.h"

#include <cstdint>

// A file header may announce at most this many bytes, compressed or not.
constexpr uint32_t FC_MAX_FILE_BYTES = 0x3F00000;
