// Truevision TGA files: colour-mapped, true-colour and greyscale images,
// plain or run-length coded, with the version-2 footer. The writer always
// tries run-length coding and keeps it when it is smaller.
#pragma once

#include "Engine/Gr/Img/ImgFile.h"

constexpr uint32_t TGA_HEADER_BYTES = 18;
constexpr uint32_t TGA_FOOTER_BYTES = 26;

uint32_t ImgTgaProbe(const void* data, size_t bytes, uint32_t* format, Coord2u* dims, uint32_t* levels);
// Pixels missing from a coded file read as zeros.
uint32_t ImgTgaRead(const void* data, size_t bytes, uint32_t format, Coord2u dims, uint32_t levels,
                    ImgLevelTable bits, uint32_t* palette);
uint32_t ImgTgaWrite(ImgLevelTable bits, const uint32_t* palette, uint32_t format, Coord2u dims, uint32_t levels,
                     TArray<uint8_t>* out);

// Codes the pixels (rows top first in source) from the bottom row upward,
// packets running across row ends. Never writes at or beyond outEnd; returns
// the bytes written, or outEnd - out when the coding does not fit.
size_t ImgTgaEncodeRle(uint8_t* out, uint8_t* outEnd, const uint8_t* source, uint32_t bytesPerPixel, Coord2u dims);
// Fills 256 A8R8G8B8 entries from a map of length entries of entryBits bits
// (15, 16, 24 or 32) starting at firstIndex; firstIndex + length <= 256.
void ImgTgaDecodeColorMap(uint32_t palette[256], const uint8_t* map, uint32_t firstIndex, uint32_t length,
                          uint32_t entryBits);
