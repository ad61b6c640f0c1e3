// The pictures of the download windows: PNG and JPEG pictures decoded to
// 8-bit RGBA, and built-in images stored as BC1 (DXT1) blocks, kept decoded
// as ARGB pixels by the controls that show them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

struct DnPixels {
    uint32_t width = 0;
    uint32_t height = 0;
    std::vector<uint32_t> argb;  // rows top first
};

// Decodes PNG or JPEG bytes; null (with a log line) when they are not a
// picture it can read.
std::shared_ptr<const DnPixels> DnPictureDecode(const void* bytes, size_t size);
// Decodes width × height pixels of BC1 blocks (sides rounded up to whole
// blocks); null when the data is too short or a side is 0.
std::shared_ptr<const DnPixels> DnImageDecodeBc1(uint32_t width, uint32_t height, const void* blocks,
                                                 size_t size);

struct DnSurface;
struct DnRect;

// Drawing (rectangles in pixels):
// a picture scaled to cover the rectangle, centred, sampled bilinearly and
// blended by its alpha;
void DnDrawPicture(const DnSurface& surface, const DnRect& rect, const DnPixels& picture);
// the first (width · percent + 50) / 100 columns sample the picture stretched
// over the whole rectangle, the rest is blended with the colour;
void DnDrawPictureBar(const DnSurface& surface, const DnRect& rect, const DnPixels& picture, uint32_t percent,
                      uint32_t argb);
// an image at the largest whole scale s that fits (at least 1), centred with
// its left and top rounded down to multiples of 4·s; transparent pixels are
// skipped;
void DnDrawImage(const DnSurface& surface, const DnRect& rect, const DnPixels& image);
// columns s pixels wide in the colours in turn, every row starting with the
// first.
void DnDrawPattern(const DnSurface& surface, const DnRect& rect, const std::vector<uint32_t>& colours,
                   uint32_t s);
