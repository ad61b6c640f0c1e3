// The splash artwork: gradients, hill silhouettes and a crest, all computed.
#include "Game/Download/Window/DnSplashArt.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace {

// Paints the splash pictures pixel by pixel from formulas into ARGB buffers with alpha in the top
// byte. Argb and Mix do the colour arithmetic, Blank supplies transparent buffers, and the Paint
// functions fill them, three of them sharing PaintCrest at different sizes. The DnArt functions at
// the end paint a picture on its first use and hand out that same shared picture from then on, so
// it must not be changed. Their local statics also make the first use work from several threads.
uint32_t Argb(uint32_t a, double r, double g, double b) {
    // Clamps before rounding, so 255 becomes 255.5 and is cut back to 255; a channel cannot spill
    // into its neighbour.
    auto c = [](double v) { return uint32_t(std::clamp(v, 0.0, 255.0) + 0.5); };
    return a << 24 | c(r) << 16 | c(g) << 8 | c(b);
}

uint32_t Mix(uint32_t from, uint32_t to, double t) {
    // Callers may pass a t outside 0 to 1, as the sky gradient does below its last colour.
    t = std::clamp(t, 0.0, 1.0);
    auto ch = [&](int shift) {
        return double((from >> shift) & 0xFF) * (1 - t) + double((to >> shift) & 0xFF) * t;
    };
    return Argb(uint32_t(ch(24) + 0.5), ch(16), ch(8), ch(0));
}

std::shared_ptr<DnPixels> Blank(uint32_t width, uint32_t height) {
    auto p = std::make_shared<DnPixels>();
    p->width = width;
    p->height = height;
    // The size is multiplied as size_t, so large pictures do not overflow 32 bits.
    p->argb.assign(size_t(width) * height, 0);
    return p;
}

// The height of a hill line at x (0..1 of the width), as a fraction of the
// picture's height from the top.
double Ridge(double x, double base, double scale, double phase) {
    // The three weights add up to 1, so the line stays within base ± scale: 0.52 to 0.64 for the
    // first hill.
    return base - scale * (0.55 * std::sin(x * 5.1 + phase) + 0.3 * std::sin(x * 11.7 + phase * 2.3) +
                           0.15 * std::sin(x * 29.3 + phase * 0.7));
}

std::shared_ptr<const DnPixels> PaintBackground() {
    constexpr uint32_t W = 2000, H = 1322;
    auto p = Blank(W, H);
    const uint32_t skyTop = 0xFF0E1426, skyMid = 0xFF3B3656, horizon = 0xFFC98B5E;
    const double moonX = 0.72 * W, moonY = 0.22 * H, moonR = 46;
    const double lake = 0.74;  // the water line
    // Ordered from far to near, because later hills paint over earlier ones.
    const struct {
        double base, scale, phase;
        uint32_t colour;
    } hills[] = {
        {0.58, 0.06, 0.4, 0xFF2A2C45},
        {0.66, 0.05, 2.1, 0xFF1E2035},
        {0.73, 0.035, 4.0, 0xFF141626},
    };
    // The hill lines per column, and the sky per row, are computed once.
    std::vector<double> ridges[3];
    for (unsigned i = 0; i < 3; ++i) {
        ridges[i].resize(W);
        for (uint32_t x = 0; x < W; ++x)
            ridges[i][x] = Ridge(double(x) / W, hills[i].base, hills[i].scale, hills[i].phase);
    }
    for (uint32_t y = 0; y < H; ++y) {
        // Above the water the sky and hills; below it their reflection,
        // darker and rippled.
        double fy = double(y) / H;
        const bool water = fy > lake;
        // Mirrors the row at the water line: 0.84 takes its colours from 0.64, shifted by a ripple
        // of at most 0.004.
        if (water)
            fy = 2 * lake - fy + 0.004 * std::sin(double(y) * 0.9);
        const uint32_t sky =
            fy < 0.35 ? Mix(skyTop, skyMid, fy / 0.35) : Mix(skyMid, horizon, (fy - 0.35) / 0.3);
        const double dy = fy * H - moonY;
        // Rows further than 184 pixels from the moon's centre skip the distance work.
        const bool nearMoon = std::fabs(dy) < moonR * 4;
        for (uint32_t x = 0; x < W; ++x) {
            uint32_t c = sky;
            if (nearMoon && std::fabs(x - moonX) < moonR * 4) {
                const double dx = x - moonX;
                const double d = std::sqrt(dx * dx + dy * dy);
                // The disc is nearly solid; the glow starts at 0.18 at its edge and fades to 0 at
                // four radii. At 115 pixels it is 0.09.
                if (d < moonR)
                    c = Mix(c, 0xFFF4E9D0, 0.95);
                else if (d < moonR * 4)
                    c = Mix(c, 0xFFF4E9D0, 0.18 * (1 - (d - moonR) / (moonR * 3)));
            }
            // Runs after the moon, so hills hide it. fy is already mirrored in the water, so the
            // reflected hills need no code of their own.
            for (unsigned i = 0; i < 3; ++i)
                if (fy > ridges[i][x])
                    c = hills[i].colour;
            if (water)
                c = Mix(c, 0xFF0A0E1C, 0.35);
            p->argb[size_t(y) * W + x] = c;
        }
    }
    return p;
}

// A crest: a gold ring with a tower inside, on transparency.
void PaintCrest(DnPixels* p, double cx, double cy, double radius) {
    for (uint32_t y = 0; y < p->height; ++y) {
        for (uint32_t x = 0; x < p->width; ++x) {
            // Measured from pixel centres and in units of the radius, so the same proportions
            // serve radius 200, 62 and 30.
            const double dx = x + 0.5 - cx, dy = y + 0.5 - cy;
            const double d = std::sqrt(dx * dx + dy * dy) / radius;
            uint32_t c = 0;
            if (d > 0.82 && d < 1.0)
                c = Mix(0xFFF0D080, 0xFF9A6A28, (dy / radius + 1) / 2);
            else if (d <= 0.82) {
                c = 0xC0182038;
                const double ax = std::fabs(dx) / radius, ay = dy / radius;
                const bool tower = ax < 0.16 && ay > -0.45 && ay < 0.5;
                // ax * 20 runs from 0 to 4.4, which fills 0 to 0.06, 0.1 to 0.16 and 0.2 to 0.22,
                // mirrored on both sides of the middle.
                const bool battlement =
                    ay > -0.58 && ay <= -0.45 && ax < 0.22 && std::fmod(ax * 20, 2.0) < 1.2;
                const bool walls = ay > 0.1 && ay < 0.5 && ax < 0.52;
                if (tower || battlement || walls)
                    c = Mix(0xFFE8C878, 0xFFB08038, (ay + 0.6) / 1.1);
            }
            // Pixels outside the ring are left untouched and so stay transparent.
            if (c)
                p->argb[size_t(y) * p->width + x] = c;
        }
    }
}

std::shared_ptr<const DnPixels> PaintLogo() {
    auto p = Blank(1024, 512);
    // Fills only the left half; the right half stays transparent.
    PaintCrest(p.get(), 256, 256, 200);
    return p;
}

std::shared_ptr<const DnPixels> PaintSmallLogo() {
    auto p = Blank(460, 136);
    PaintCrest(p.get(), 230, 68, 62);
    return p;
}

std::shared_ptr<const DnPixels> PaintBarFill() {
    // The same size as the bar's rectangle in DnSplashLayout: 1225 - 60 by 740 - 715.
    constexpr uint32_t W = 1165, H = 25;
    auto p = Blank(W, H);
    for (uint32_t y = 0; y < H; ++y)
        for (uint32_t x = 0; x < W; ++x) {
            // 0 would be the middle and 1 the top edge: row 12 gives 0.04 and is the brightest.
            const double t = std::fabs(double(y) - H / 2.0) / (H / 2.0);
            p->argb[size_t(y) * W + x] = Mix(0xFFF2C860, 0xFFA06A20, t);
        }
    return p;
}

std::shared_ptr<const DnPixels> PaintEmblem() {
    // Matches the 80 × 64 rectangle in which SmallStep places it.
    auto p = Blank(80, 64);
    PaintCrest(p.get(), 40, 32, 30);
    return p;
}

std::shared_ptr<const DnPixels> PaintFolder() {
    auto p = Blank(16, 16);
    for (uint32_t y = 2; y < 14; ++y)
        for (uint32_t x = 1; x < 15; ++x) {
            const bool tab = y < 4 && x < 7;
            const bool body = y >= 4;
            if (!tab && !body)
                continue;
            // The body's top edge starts at x 7, so no line separates the tab from the body below
            // it.
            const bool edge = x == 1 || x == 14 || y == 13 || (tab && y == 2) || (body && y == 4 && x >= 7);
            p->argb[size_t(y) * 16 + x] = edge ? 0xFF8A6A10 : 0xFFF0C850;
        }
    return p;
}

}  // namespace

std::shared_ptr<const DnPixels> DnArtBackground() {
    static const std::shared_ptr<const DnPixels> s_art = PaintBackground();
    return s_art;
}
std::shared_ptr<const DnPixels> DnArtLogo() {
    static const std::shared_ptr<const DnPixels> s_art = PaintLogo();
    return s_art;
}
std::shared_ptr<const DnPixels> DnArtSmallLogo() {
    static const std::shared_ptr<const DnPixels> s_art = PaintSmallLogo();
    return s_art;
}
std::shared_ptr<const DnPixels> DnArtBarFill() {
    static const std::shared_ptr<const DnPixels> s_art = PaintBarFill();
    return s_art;
}
std::shared_ptr<const DnPixels> DnArtEmblem() {
    static const std::shared_ptr<const DnPixels> s_art = PaintEmblem();
    return s_art;
}
std::shared_ptr<const DnPixels> DnArtFolder() {
    static const std::shared_ptr<const DnPixels> s_art = PaintFolder();
    return s_art;
}
