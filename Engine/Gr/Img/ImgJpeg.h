// The JPEG writer: screenshots are saved as JPEG files at quality 95 through
// libjpeg-turbo. The program reads no JPEG files.
#pragma once

#include "Engine/Gr/Img/ImgFile.h"

constexpr int IMG_JPEG_QUALITY = 95;

// Takes one level of X8R8G8B8, or of A8B8G8R8 (the alpha is not written),
// whose width or height is not 0 (the byte order the OpenGL ES device reads
// back, so a screenshot needs no conversion); anything else
// returns 0 without touching out. Returns 1 when out holds a whole JPEG
// file; 0 when the encoder failed (out then holds whatever it had written).
uint32_t ImgJpegSave(ImgLevelTable bits, const uint32_t* palette, uint32_t format, Coord2u dims, uint32_t levels,
                     TArray<uint8_t>* out);
