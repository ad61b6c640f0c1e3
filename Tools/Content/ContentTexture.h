// Generated textures: small OTEX files drawn in code, so that the client has
// textures to load before any art exists. Each is drawn at every mip level
// from the same pattern, encoded with the client's own block codec and
// written with its own OTEX writer; the same call gives the same bytes.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <vector>

struct ContentTextureInfo {
    const char* name;
    uint32_t format;  // a block-compressed GR_FORMAT_*
    uint32_t width;
    uint32_t height;
};

constexpr unsigned CONTENT_TEXTURES = 4;
// 0: "checker", a 64 x 64 opaque DXT1 checkerboard of two stone greys with a
// bright border; 1: "glow", a 32 x 32 DXT5 round glow fading to transparent;
// 2: "flipbook", a 128 x 64 DXT5 sheet of 4 columns and 2 rows for particle
// flip-books: cell k (0..7, row by row) a soft puff whose size grows and
// whose colour cools with k; 3: "streak", a 64 x 16 DXT5 trail: white along
// its length, alpha falling from its head (left) to its tail and towards
// both edges.
const ContentTextureInfo& ContentTextureGetInfo(unsigned index);
// The OTEX file of a texture with its whole mip chain; empty for a bad index.
std::vector<uint8_t> ContentMakeTexture(unsigned index);
// The A8R8G8B8 pixels of a texture's level, rows from the top.
std::vector<uint32_t> ContentTexturePixels(unsigned index, uint32_t width, uint32_t height);

// The OTEX file of a picture drawn by a function (A8R8G8B8 pixels of a
// level of width x height, rows from the top) at every mip level, in a
// block-compressed format; empty when it cannot be written.
using ContentPixelFunc = std::function<std::vector<uint32_t>(uint32_t width, uint32_t height)>;
// Encoded blocks by their pixels, shared by the pictures of one build: many
// small pictures drawn alike (the icons) repeat their blocks, and a block
// encodes to the same bytes wherever it stands.
struct ContentBlockCache {
    std::map<std::array<uint32_t, 17>, std::array<uint32_t, 4>> blocks;  // format and pixels -> words
};
// With a cache, blocks seen before are not encoded again (the bytes are the
// same as without one).
std::vector<uint8_t> ContentEncodeTexture(uint32_t format, uint32_t width, uint32_t height,
                                          const ContentPixelFunc& pixels, ContentBlockCache* cache = nullptr);
