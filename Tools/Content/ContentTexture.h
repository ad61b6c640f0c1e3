// Generated textures: small OTEX files drawn in code, so that the client has
// textures to load before any art exists. Each is drawn at every mip level
// from the same pattern, encoded with the client's own block codec and
// written with its own OTEX writer; the same call gives the same bytes.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

struct ContentTextureInfo {
    const char* name;
    uint32_t format;  // a block-compressed GR_FORMAT_*
    uint32_t width;
    uint32_t height;
};

constexpr unsigned CONTENT_TEXTURES = 2;
// 0: "checker", a 64 x 64 opaque DXT1 checkerboard of two stone greys with a
// bright border; 1: "glow", a 32 x 32 DXT5 round glow fading to transparent.
const ContentTextureInfo& ContentTextureGetInfo(unsigned index);
// The OTEX file of a texture with its whole mip chain; empty for a bad index.
std::vector<uint8_t> ContentMakeTexture(unsigned index);
// The A8R8G8B8 pixels of a texture's level, rows from the top.
std::vector<uint32_t> ContentTexturePixels(unsigned index, uint32_t width, uint32_t height);

// The OTEX file of a picture drawn by a function (A8R8G8B8 pixels of a
// level of width x height, rows from the top) at every mip level, in a
// block-compressed format; empty when it cannot be written.
using ContentPixelFunc = std::function<std::vector<uint32_t>(uint32_t width, uint32_t height)>;
std::vector<uint8_t> ContentEncodeTexture(uint32_t format, uint32_t width, uint32_t height,
                                          const ContentPixelFunc& pixels);
