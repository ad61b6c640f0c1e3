// CRC-32 of the IEEE 802.3 / zlib kind, used to check archive records, stored
// streams and downloaded files.
#pragma once

#include <cstdint>

// Pass crc = 0 to start; pass the previous result to continue over data that
// lies in several pieces. data may be null only when bytes is 0.
uint32_t CrcCalc(uint32_t crc, const void* data, uint32_t bytes);
