// The Environment chunk's payload (map chunk kind 9) read into a new
// environment. The chunk is copied unchanged when a map is bloated, so
// every section starts with a one-byte tag and describes its own length.
//
// Payload (little-endian): u32 ENV_MAGIC; u32 version word (low half
// ENV_VERSION; a high half other than 0 gives 16-byte sky records); then the
// sections in this order, each a u8 tag and its data:
//   0 cloud table        u16 n, n x 10 bytes
//   1 post table         u16 n, n x 6 bytes
//   2 fog table          u16 n, n x 19 bytes
//   3 light table        u16 n, n x 8 bytes
//   4 extra-name table   u16 n, n x u16 name index
//   5 sky table          u16 n, n x 15 (or 16) bytes
//   6 water table        u16 n, n x 57 bytes
//   7 wind table         u16 n, n x 4 bytes
//   8 global record      8 x u16 group index, u8 sun angle
//   9 zones              u16 n, n x 32 bytes
//  11 tags               u16 n, n x 5 bytes
//  12 polygons           u16 n, n x {u8 m, u16 zone, m x {f32 x, y}} (may be absent)
// 255 ends the payload. The sections may stop early before 255: what is
// missing keeps the built-in defaults. Names are u16 positions in the
// chunk's dependency list (0xFFFF: none).
#pragma once

#include <cstdint>

struct Environment;

constexpr uint32_t ENV_MAGIC = 0x92991030;
constexpr uint32_t ENV_VERSION = 16;

// A new environment (not yet initialised for frames), or null with a log
// line when the payload is malformed. deps: the double-zero-terminated
// dependency names, or null.
Environment* EnvImport(uint32_t bytes, const uint8_t data[], const char16_t deps[]);
