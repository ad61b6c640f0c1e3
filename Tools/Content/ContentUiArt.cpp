#include "Tools/Content/ContentUiArt.h"

#include "Engine/Gr/Img/ImgFmt.h"
#include "Tools/Content/ContentTexture.h"

#include <algorithm>
#include <cmath>

namespace {

const ContentUiArt s_arts[CONTENT_UI_ARTS] = {
    {CONTENT_UI_BULLET_FILE_ID, "list bullet", 16, 16},
    {CONTENT_UI_DIALOG_ICONS_FILE_ID, "message dialog icons", 256, 64},
};

uint32_t Argb(uint32_t a, uint32_t r, uint32_t g, uint32_t b) {
    return a << 24 | r << 16 | g << 8 | b;
}

// Coverage of a disc of radius r (in pixels) at a pixel centre distance d,
// with one pixel of soft edge.
float Disc(float d, float r) {
    return std::clamp(r - d + 0.5f, 0.0f, 1.0f);
}

// A pale gold dot in the middle of the square.
uint32_t Bullet(float u, float v) {
    const float d = std::hypot(u - 0.5f, v - 0.5f) * 16;
    const uint32_t alpha = uint32_t(255 * Disc(d, 4.5f));
    return Argb(alpha, 255, 220, 140);
}

// Icon i at u, v in 0..1 of its own square: a disc with a bar and a dot
// (information, blue), a disc with a ring of a question (green), or a
// triangle with a bar and a dot (warning, amber).
uint32_t Icon(unsigned i, float u, float v) {
    const float x = u * 64, y = v * 64;
    const float d = std::hypot(x - 32, y - 32);
    if (i == 2) {
        // Apex at the top, base at the bottom, 4 pixels in from the edges.
        const float half = (y - 4) * 28 / 56;
        const bool inside = y >= 4 && y <= 60 && std::fabs(x - 32) <= half;
        if (!inside)
            return 0;
        const bool mark = std::fabs(x - 32) < 3.5f && ((y > 22 && y < 46) || std::hypot(x - 32, y - 52) < 4);
        return mark ? Argb(255, 40, 30, 10) : Argb(255, 240, 176, 40);
    }
    const float coverage = Disc(d, 28);
    if (coverage <= 0)
        return 0;
    const uint32_t alpha = uint32_t(255 * coverage);
    bool mark;
    if (i == 0) {
        mark = (std::fabs(x - 32) < 4 && y > 26 && y < 50) || std::hypot(x - 32, y - 17) < 4.5f;
    } else {
        const float ring = std::hypot(x - 32, y - 24);
        mark = (ring > 7 && ring < 14 && (y < 24 || x > 32)) || (std::fabs(x - 32) < 3.5f && y > 30 && y < 40) ||
               std::hypot(x - 32, y - 48) < 4;
    }
    if (mark)
        return Argb(alpha, 255, 255, 255);
    return i == 0 ? Argb(alpha, 48, 110, 200) : Argb(alpha, 60, 160, 90);
}

}  // namespace

const ContentUiArt& ContentUiArtGetInfo(unsigned index) {
    return s_arts[index < CONTENT_UI_ARTS ? index : 0];
}

std::vector<uint32_t> ContentUiArtPixels(unsigned index, uint32_t width, uint32_t height) {
    std::vector<uint32_t> pixels(size_t(width) * height, 0);
    for (uint32_t y = 0; y < height; ++y) {
        for (uint32_t x = 0; x < width; ++x) {
            const float u = (float(x) + 0.5f) / float(width), v = (float(y) + 0.5f) / float(height);
            uint32_t argb = 0;
            if (index == 0) {
                argb = Bullet(u, v);
            } else {
                // Four squares a row; the fourth stays empty.
                const unsigned icon = unsigned(u * 4);
                if (icon < 3)
                    argb = Icon(icon, u * 4 - float(icon), v);
            }
            pixels[size_t(y) * width + x] = argb;
        }
    }
    return pixels;
}

std::vector<uint8_t> ContentMakeUiArt(unsigned index) {
    if (index >= CONTENT_UI_ARTS)
        return {};
    const ContentUiArt& art = s_arts[index];
    return ContentEncodeTexture(GR_FORMAT_DXT5, art.width, art.height,
                                [index](uint32_t w, uint32_t h) { return ContentUiArtPixels(index, w, h); });
}
