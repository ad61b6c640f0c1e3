// PCX files (8-bit paletted, 8-bit greyscale and 24-bit planar images, run-
// length coded) and DCX files, a container of PCX pages that holds a mip
// chain, one page per level.
#pragma once

#include "Engine/Gr/Img/ImgFile.h"

constexpr uint32_t PCX_HEADER_BYTES = 128;
constexpr uint32_t PCX_PALETTE_BYTES = 769;  // marker byte and 256 RGB entries
constexpr uint32_t DCX_MAGIC = 0x3ADE68B1;
constexpr uint32_t DCX_MAX_PAGES = 1024;

uint32_t ImgPcxProbe(const void* data, size_t bytes, uint32_t* format, Coord2u* dims, uint32_t* levels);
// Coded data that ends early reads as zeros.
uint32_t ImgPcxRead(const void* data, size_t bytes, uint32_t format, Coord2u dims, uint32_t levels,
                    ImgLevelTable bits, uint32_t* palette);
uint32_t ImgPcxWrite(ImgLevelTable bits, const uint32_t* palette, uint32_t format, Coord2u dims, uint32_t levels,
                     TArray<uint8_t>* out);

// The level count is the page count; pages must halve (never below 1) and
// number no more than the full mip chain of the first page.
uint32_t ImgDcxProbe(const void* data, size_t bytes, uint32_t* format, Coord2u* dims, uint32_t* levels);
// Reads page i into level i; every page rewrites the palette, the last stays.
uint32_t ImgDcxRead(const void* data, size_t bytes, uint32_t format, Coord2u dims, uint32_t levels,
                    ImgLevelTable bits, uint32_t* palette);
uint32_t ImgDcxWrite(ImgLevelTable bits, const uint32_t* palette, uint32_t format, Coord2u dims, uint32_t levels,
                     TArray<uint8_t>* out);
