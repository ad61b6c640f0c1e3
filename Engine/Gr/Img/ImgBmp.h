// Windows bitmap files: uncompressed 8-, 16-, 24- and 32-bit images, 8-bit
// images run-length coded (RLE8) and images whose channels are given by bit
// masks. Screen captures and debugging dumps are written this way ("bmp"
// plain, "rle" run-length coded when that is smaller).
#pragma once

#include "Engine/Gr/Img/ImgFile.h"

constexpr uint32_t BMP_FILE_HEADER_BYTES = 14;
constexpr uint32_t BMP_INFO_HEADER_BYTES = 40;
constexpr uint32_t BMP_COMPRESSION_NONE = 0;
constexpr uint32_t BMP_COMPRESSION_RLE8 = 1;
constexpr uint32_t BMP_COMPRESSION_MASKS = 3;

// 1 with the format, the dimensions and one level for a file this reader
// takes. Rows stored top-down (a negative height) are refused.
uint32_t ImgBmpProbe(const void* data, size_t bytes, uint32_t* format, Coord2u* dims, uint32_t* levels);
uint32_t ImgBmpRead(const void* data, size_t bytes, uint32_t format, Coord2u dims, uint32_t levels,
                    ImgLevelTable bits, uint32_t* palette);
// rle: code 8-bit images run-length when that is smaller than plain rows.
uint32_t ImgBmpWrite(ImgLevelTable bits, const uint32_t* palette, uint32_t format, Coord2u dims, uint32_t levels,
                     bool rle, TArray<uint8_t>* out);
// The writer table's entries for "bmp" and "rle".
uint32_t ImgBmpWritePlain(ImgLevelTable bits, const uint32_t* palette, uint32_t format, Coord2u dims,
                          uint32_t levels, TArray<uint8_t>* out);
uint32_t ImgBmpWriteRle(ImgLevelTable bits, const uint32_t* palette, uint32_t format, Coord2u dims,
                        uint32_t levels, TArray<uint8_t>* out);

// Codes an 8-bit image (rows top first in source) bottom row first. Never
// writes at or beyond outEnd; returns the bytes written, or outEnd - out when
// the coding does not fit.
size_t ImgBmpEncodeRle8(uint8_t* out, uint8_t* outEnd, const uint8_t* source, Coord2u dims);
// Decodes into an 8-bit image (rows top first), bottom row first; every pixel
// of dest is written.
void ImgBmpDecodeRle8(uint8_t* dest, const uint8_t* source, const uint8_t* sourceEnd, Coord2u dims);
