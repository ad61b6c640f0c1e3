// The 16-level alpha blend of the blend kernels: the weight of an 8-bit
// source alpha and the blend of two A8R8G8B8 colours through
// g_alphaBlendTable, whose rows w and 15 - w always add up to the value.
#pragma once

#include "Engine/Gr/Img/ImgBltPixel.h"
#include "Engine/Gr/Img/ImgPrec.h"

#include <cstdint>

inline uint32_t ImgBltBlendWeight(uint32_t alpha) {
    return (15 * alpha + 128) / 255;
}
inline uint32_t ImgBltBlendChannel(uint32_t w, uint32_t s, uint32_t d) {
    return g_alphaBlendTable[w][s] + g_alphaBlendTable[15 - w][d];
}
// Colours blended with weight w; alpha as given.
inline uint32_t ImgBltBlendRgb(uint32_t w, uint32_t s, uint32_t d, uint32_t alpha) {
    return ImgPixArgb(alpha, ImgBltBlendChannel(w, ImgPixR(s), ImgPixR(d)),
                      ImgBltBlendChannel(w, ImgPixG(s), ImgPixG(d)),
                      ImgBltBlendChannel(w, ImgPixB(s), ImgPixB(d)));
}
inline uint32_t ImgBltMax(uint32_t a, uint32_t b) {
    return a > b ? a : b;
}
// The source over the destination by the source's alpha; alpha the larger.
inline uint32_t ImgBltBlendOver(uint32_t s, uint32_t d) {
    return ImgBltBlendRgb(ImgBltBlendWeight(ImgPixA(s)), s, d, ImgBltMax(ImgPixA(s), ImgPixA(d)));
}
