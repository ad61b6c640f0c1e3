// Picture decoding for the download windows.
#include "Game/Download/Window/DnDlgPicture.h"

#include "Base/Rtl/Log.h"
#include "Engine/Gr/Img/ImgDxt.h"

#include <climits>

// The decoder is compiled here with internal linkage, so it never clashes
// with another copy in the same program.
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_NO_STDIO
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wconversion"
#pragma GCC diagnostic ignored "-Wshadow"
#pragma GCC diagnostic ignored "-Wdouble-promotion"
#pragma GCC diagnostic ignored "-Wcast-qual"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#pragma GCC diagnostic ignored "-Wold-style-cast"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <stb/stb_image.h>
#pragma GCC diagnostic pop

// Decodes compressed pictures and block-stored images into the same form, rows of 0xAARRGGBB
// pixels that callers share but cannot change. Both functions check their input first, and log a
// line and return null when it is unusable, so a caller has to test the result before reading
// pixels.
std::shared_ptr<const DnPixels> DnPictureDecode(const void* bytes, size_t size) {
    // The decoder takes its length as an int, so larger sizes are refused before the cast.
    if (!bytes || !size || size > size_t(INT_MAX)) {
        LogWrite(LOG_ERROR, "Download window: empty picture");
        return nullptr;
    }
    int width = 0, height = 0, channels = 0;
    // The final 4 asks for RGBA whatever the picture holds, so the loop below can step by four
    // bytes; channels only receives the picture's own count and is not used.
    stbi_uc* rgba =
        stbi_load_from_memory(static_cast<const stbi_uc*>(bytes), int(size), &width, &height, &channels, 4);
    if (!rgba) {
        LogWrite(LOG_ERROR, "Download window: the picture cannot be decoded (%s)", stbi_failure_reason());
        return nullptr;
    }
    auto pixels = std::make_shared<DnPixels>();
    pixels->width = uint32_t(width);
    pixels->height = uint32_t(height);
    pixels->argb.resize(size_t(width) * size_t(height));
    for (size_t i = 0; i < pixels->argb.size(); ++i) {
        const stbi_uc* p = rgba + i * 4;
        // Bytes in R, G, B, A order become one value: 255, 0, 0, 128 gives 0x80FF0000.
        pixels->argb[i] = uint32_t(p[3]) << 24 | uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
    }
    stbi_image_free(rgba);
    return pixels;
}

std::shared_ptr<const DnPixels> DnImageDecodeBc1(uint32_t width, uint32_t height, const void* blocks,
                                                 size_t size) {
    // Partial blocks count as whole ones: 5 pixels across take (5 + 3) / 4 = 2 blocks.
    const size_t across = (size_t(width) + 3) / 4, down = (size_t(height) + 3) / 4;
    // A block is 8 bytes, so 8 × 4 pixels need 16. Sides above 4096 are refused as well.
    if (!width || !height || width > 4096 || height > 4096 || size < across * down * 8) {
        LogWrite(LOG_ERROR, "Download window: a %ux%u image needs more block data", width, height);
        return nullptr;
    }
    auto pixels = std::make_shared<DnPixels>();
    pixels->width = width;
    pixels->height = height;
    pixels->argb.resize(size_t(width) * height);
    const uint8_t* data = static_cast<const uint8_t*>(blocks);
    for (size_t by = 0; by < down; ++by)
        for (size_t bx = 0; bx < across; ++bx) {
            uint32_t block[16];
            // Blocks lie row by row. With 1-bit alpha, index 3 of a three-colour block comes out
            // transparent.
            ImgDxtDecodeBlock(block, data + (by * across + bx) * 8, IMG_DXT_ALPHA_1BIT, IMG_DXT_COLOR_PLAIN);
            for (size_t y = 0; y < 4; ++y)
                for (size_t x = 0; x < 4; ++x) {
                    const size_t px = bx * 4 + x, py = by * 4 + y;
                    // Edge blocks may reach past the image: at width 5 the second block gives only
                    // column 4, and storing the others would spill into the next row or past the
                    // end.
                    if (px < width && py < height)
                        pixels->argb[py * width + px] = block[y * 4 + x];
                }
        }
    return pixels;
}
