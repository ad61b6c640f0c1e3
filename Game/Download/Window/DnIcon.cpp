// The toolkit windows' emblem, drawn pixel by pixel.
#include "Game/Download/Window/DnIcon.h"

namespace {

constexpr uint32_t kClear = 0x00000000;
constexpr uint32_t kBlue = 0xFF1F4E79;
constexpr uint32_t kGold = 0xFFD8B04A;

// The "H": two uprights joined by a bar across the middle.
bool InLetter(int x, int y) {
    const bool upright = (x >= 10 && x <= 12) || (x >= 19 && x <= 21);
    const bool bar = x > 12 && x < 19 && y >= 15 && y <= 16;
    return (upright && y >= 9 && y <= 22) || bar;
}

}  // namespace

void DnIconPixels(uint32_t argb[DN_ICON_SIZE * DN_ICON_SIZE]) {
    // Distances are measured from the middle of the picture in half pixels,
    // so the disc is symmetric about both axes.
    constexpr int kOuter = 31;  // radius 15.5 pixels
    constexpr int kRim = 27;    // the rim is two pixels wide
    for (int y = 0; y < int(DN_ICON_SIZE); ++y) {
        for (int x = 0; x < int(DN_ICON_SIZE); ++x) {
            const int dx = 2 * x + 1 - int(DN_ICON_SIZE);
            const int dy = 2 * y + 1 - int(DN_ICON_SIZE);
            const int d2 = dx * dx + dy * dy;
            uint32_t pixel = kClear;
            if (d2 <= kOuter * kOuter)
                pixel = d2 > kRim * kRim || InLetter(x, y) ? kGold : kBlue;
            argb[y * DN_ICON_SIZE + x] = pixel;
        }
    }
}
