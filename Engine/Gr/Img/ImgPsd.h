// Photoshop files (8-bit greyscale, indexed, RGB and RGBA composites, raw or
// PackBits coded; layers are skipped) and raw files, the bare pixels of one
// level, written only.
#pragma once

#include "Engine/Gr/Img/ImgFile.h"

constexpr uint32_t PSD_COMP_RAW = 0;
constexpr uint32_t PSD_COMP_RLE = 1;

// Accepts only files whose sections, compression and row-count table lie
// inside the data.
uint32_t ImgPsdProbe(const void* data, size_t bytes, uint32_t* format, Coord2u* dims, uint32_t* levels);
// Channel data that ends early reads as zeros; a coded row that yields more
// bytes than the row holds stops at the row's end.
uint32_t ImgPsdRead(const void* data, size_t bytes, uint32_t format, Coord2u dims, uint32_t levels,
                    ImgLevelTable bits, uint32_t* palette);
uint32_t ImgPsdWrite(ImgLevelTable bits, const uint32_t* palette, uint32_t format, Coord2u dims, uint32_t levels,
                     TArray<uint8_t>* out);

// Any one level of a format without a palette.
uint32_t ImgRawWrite(ImgLevelTable bits, const uint32_t* palette, uint32_t format, Coord2u dims, uint32_t levels,
                     TArray<uint8_t>* out);
