/*
 * Draws small ARGB pictures from a line-based text description, and encodes a picture as a DXT5
 * texture with averaged smaller levels. ContentReadArtSources loads the source files and hands
 * their text to ContentParseArtSource, which sends a line either to ParseLine for one picture or
 * to ParseIcons for the icons a game table names. The parsers check the values a Draw function
 * relies on before they call it; the Draw functions write through a Canvas that refers to the
 * picture's own pixel vector. A failure returns false with text in *error, and callers put their
 * context in front: the cell, the line number, the source path. ContentWriteArt is a separate
 * step, run on a finished picture.
 */
#include "Tools/Content/ContentArt.h"

#include "Engine/Gr/Img/ImgFmt.h"
#include "Tools/Content/ContentArtPointer.h"
#include "Tools/Content/ContentTexture.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>

namespace {

// Labels are drawn in a 3 x 5 pixel font, each glyph row three bits (the
// left pixel the highest), scaled to the cell.
struct Glyph {
    char c;
    // Top row first. 'F' is 7, 4, 6, 4, 4, which in bits is 111, 100, 110, 100, 100: a full bar,
    // the stem, a shorter bar and the stem twice more.
    uint8_t rows[5];
};
// LabelDrawable and DrawLabel both look glyphs up here through GlyphOf, so an entry added to this
// table is accepted in labels and drawn without further changes.
constexpr Glyph kGlyphs[] = {
    {'0', {7, 5, 5, 5, 7}}, {'1', {2, 6, 2, 2, 7}}, {'2', {7, 1, 7, 4, 7}}, {'3', {7, 1, 7, 1, 7}},
    {'4', {5, 5, 7, 1, 1}}, {'5', {7, 4, 7, 1, 7}}, {'6', {7, 4, 7, 5, 7}}, {'7', {7, 1, 1, 1, 1}},
    {'8', {7, 5, 7, 5, 7}}, {'9', {7, 5, 7, 1, 7}}, {'F', {7, 4, 6, 4, 4}}, {'-', {0, 0, 7, 0, 0}},
    {'A', {2, 5, 7, 5, 5}}, {'B', {6, 5, 6, 5, 6}}, {'C', {3, 4, 4, 4, 3}}, {'D', {6, 5, 5, 5, 6}},
    {'E', {7, 4, 6, 4, 7}}, {'G', {3, 4, 5, 5, 3}}, {'H', {5, 5, 7, 5, 5}}, {'I', {7, 2, 2, 2, 7}},
    {'J', {1, 1, 1, 5, 2}}, {'K', {5, 5, 6, 5, 5}}, {'L', {4, 4, 4, 4, 7}}, {'M', {5, 7, 7, 5, 5}},
    {'N', {6, 5, 5, 5, 5}}, {'O', {7, 5, 5, 5, 7}}, {'P', {6, 5, 6, 4, 4}}, {'Q', {2, 5, 5, 6, 3}},
    {'R', {6, 5, 6, 5, 5}}, {'S', {3, 4, 2, 1, 6}}, {'T', {7, 2, 2, 2, 2}}, {'U', {5, 5, 5, 5, 7}},
    {'V', {5, 5, 5, 5, 2}}, {'W', {5, 5, 7, 7, 5}}, {'X', {5, 5, 2, 5, 5}}, {'Y', {5, 5, 2, 2, 2}},
    {'Z', {7, 1, 2, 4, 7}}, {'<', {1, 2, 4, 2, 1}}, {'>', {4, 2, 1, 2, 4}}, {'+', {0, 2, 7, 2, 0}},
};

// Matches the exact character, so lower-case letters and punctuation outside the table give
// nullptr. DrawLabel uses the result unchecked, which is why a label from a source goes through
// LabelDrawable first.
const Glyph* GlyphOf(char c) {
    for (const Glyph& g : kGlyphs)
        if (g.c == c)
            return &g;
    return nullptr;
}

// Also demands at least 4, so 0, 1 and 2 fail. Subtracting 1 from a power of two clears its one
// set bit and sets those below, so 8 & 7 is 0, while 12 & 11 leaves 8.
bool IsPow2(uint32_t v) {
    return v >= 4 && !(v & (v - 1));
}

// Reads "<width>x<height>" in decimal, as in "64x32". Both outputs may have been written even when
// it returns false, so callers use them only after success.
bool ParseSize(const std::string& text, uint32_t* w, uint32_t* h) {
    const size_t x = text.find('x');
    if (x == std::string::npos)
        return false;
    char* end = nullptr;
    *w = uint32_t(strtoul(text.c_str(), &end, 10));
    // The width's digits must run right up to the 'x'. An empty width, as in "x32", gets past this
    // test but parses as 0 and is refused by the last line, as is an empty height.
    if (end != text.c_str() + x)
        return false;
    *h = uint32_t(strtoul(text.c_str() + x + 1, &end, 10));
    return *end == 0 && *w && *h;
}

// Eight characters are required, so alpha has to be written out: "80FF0000" is red at alpha 0x80.
// A six-digit colour is refused rather than read as fully transparent.
bool ParseColor(const std::string& text, uint32_t* argb) {
    if (text.size() != 8)
        return false;
    char* end = nullptr;
    *argb = uint32_t(strtoul(text.c_str(), &end, 16));
    return *end == 0;
}

// A view for drawing, not an owner: the vector must outlive it and hold width * height pixels, row
// by row from the top.
struct Canvas {
    uint32_t width, height;
    std::vector<uint32_t>& pixels;
    // Fills columns x0 to x1 - 1 and rows y0 to y1 - 1, replacing what was there without blending.
    // Whatever lies past the right or bottom side is cut off, and a range whose end is not above
    // its start draws nothing.
    void Fill(uint32_t x0, uint32_t y0, uint32_t x1, uint32_t y1, uint32_t argb) {
        for (uint32_t y = y0; y < y1 && y < height; ++y)
            for (uint32_t x = x0; x < x1 && x < width; ++x)
                pixels[size_t(y) * width + x] = argb;
    }
};

// Paints the edge colour over everything and then the inside over that. Twice the border must be
// less than either side, because the unsigned subtractions would otherwise give an empty or a
// wrapped range; the callers test this before drawing.
void DrawFrame(Canvas& c, uint32_t border, uint32_t edge, uint32_t fill) {
    c.Fill(0, 0, c.width, c.height, edge);
    c.Fill(border, border, c.width - border, c.height - border, fill);
}

// Blends the four bytes separately, alpha included, for t from 0 to 1. Going through float allows
// a falling channel, and lround gives the nearest value: from 0x00 to 0xFF at t = 0.5 is 127.5,
// which becomes 128.
uint32_t Lerp(uint32_t a, uint32_t b, float t) {
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const float ca = float((a >> shift) & 0xFF), cb = float((b >> shift) & 0xFF);
        out |= uint32_t(std::lround(ca + (cb - ca) * t)) << shift;
    }
    return out;
}

// Dividing by height - 1 makes the first row exactly top and the last exactly bottom: four rows
// get t = 0, 1/3, 2/3 and 1. The test for a height of 1 avoids dividing zero by zero.
void DrawGradient(Canvas& c, uint32_t top, uint32_t bottom) {
    for (uint32_t y = 0; y < c.height; ++y)
        c.Fill(0, y, c.width, y + 1, Lerp(top, bottom, c.height > 1 ? float(y) / float(c.height - 1) : 0));
}

// A filled disc with a soft rim, one pixel short of the nearer sides. On a 16 x 16 picture r is 7,
// so a point 7 pixels from the middle is half covered and one 7.5 away is clear.
void DrawDot(Canvas& c, uint32_t argb) {
    const float cx = float(c.width) / 2, cy = float(c.height) / 2, r = std::min(cx, cy) - 1;
    for (uint32_t y = 0; y < c.height; ++y)
        for (uint32_t x = 0; x < c.width; ++x) {
            // Distances are taken from pixel centres, hence the 0.5; without it the shape would
            // sit half a pixel off the middle.
            const float dx = float(x) + 0.5f - cx, dy = float(y) + 0.5f - cy;
            const float coverage = std::clamp(r - std::sqrt(dx * dx + dy * dy) + 0.5f, 0.0f, 1.0f);
            // Blends from the same colour at alpha 0, so only alpha changes along the rim.
            // Blending from 0 would darken the rim's colour too.
            c.pixels[size_t(y) * c.width + x] = Lerp(argb & 0x00FFFFFF, argb, coverage);
        }
}

// A soft round shadow: the colour to half the radius, falling smoothly to
// clear black at the edge, so a blob under a character has no rim. Shadows
// darken the ground by their texture's colour, so the colour fades too.
void DrawBlob(Canvas& c, uint32_t argb) {
    const float cx = float(c.width) / 2, cy = float(c.height) / 2, r = std::min(cx, cy);
    for (uint32_t y = 0; y < c.height; ++y)
        for (uint32_t x = 0; x < c.width; ++x) {
            const float dx = float(x) + 0.5f - cx, dy = float(y) + 0.5f - cy;
            // Reaches 1 at half the radius and 0 at the full radius. At three quarters of the
            // radius t is 0.5, and the curve on the next line keeps that at 0.5 while flattening
            // both ends.
            const float t = std::clamp((1 - std::sqrt(dx * dx + dy * dy) / r) * 2, 0.0f, 1.0f);
            const float coverage = t * t * (3 - 2 * t);
            // Blending from 0 fades red, green and blue together with alpha, unlike DrawDot.
            c.pixels[size_t(y) * c.width + x] = Lerp(0, argb, coverage);
        }
}

// A sum of five octaves of value noise (0 .. 0.97) at a pixel, on lattices
// that wrap at the picture's edges, so that it tiles both ways; the same
// seed gives the same noise.
float TiledNoise(const Canvas& c, uint32_t px, uint32_t py, uint32_t seed) {
    // Mixes a lattice point, the octave and the seed into a repeatable value from 0 to 1. The
    // constants and shifts decide how the noise looks, so changing one redraws the pictures made
    // from it under their existing seeds.
    auto hash = [seed](uint32_t x, uint32_t y, uint32_t octave) {
        uint32_t h = x * 0x8DA6B343u ^ y * 0xD8163841u ^ octave * 0xCB1AB31Fu ^ seed * 0x165667B1u;
        h ^= h >> 13;
        h *= 0x5BD1E995u;
        h ^= h >> 15;
        return float(h & 0xFFFF) / 65535.0f;
    };
    // The curve has zero slope at 0 and 1, so neighbouring lattice cells meet without a visible
    // crease.
    auto smooth = [](float t) { return t * t * (3 - 2 * t); };
    // The weights are 0.5, 0.25, 0.125, 0.0625 and 0.03125, which add up to 0.96875; that is where
    // the upper bound of 0.97 comes from.
    float sum = 0, amplitude = 0.5f;
    for (uint32_t octave = 0; octave < 5; ++octave) {
        // The lattice has 4, 8, 16, 32 and 64 cells along each side, whatever the picture's size,
        // so the pattern stretches with the picture.
        const uint32_t cells = 4u << octave;
        const float fx = float(px) * float(cells) / float(c.width);
        const float fy = float(py) * float(cells) / float(c.height);
        const uint32_t x0 = uint32_t(fx), y0 = uint32_t(fy);
        const float tx = smooth(fx - float(x0)), ty = smooth(fy - float(y0));
        // The wrap makes the tiling work: in the last cell the right or lower neighbour is lattice
        // point 0, the same point that the opposite edge starts from. x0 and y0 need no wrap,
        // since a pixel inside the picture gives a value below cells.
        const uint32_t x1 = (x0 + 1) % cells, y1 = (y0 + 1) % cells;
        // Interpolates across along the cell's upper side, then its lower side, and then down
        // between the two.
        const float top = hash(x0, y0, octave) + (hash(x1, y0, octave) - hash(x0, y0, octave)) * tx;
        const float bottom = hash(x0, y1, octave) + (hash(x1, y1, octave) - hash(x0, y1, octave)) * tx;
        sum += amplitude * (top + (bottom - top) * ty);
        amplitude *= 0.5f;
    }
    return sum;
}

// Soft clouds of one colour whose alpha is tiled value noise (a sky wraps
// the picture around the horizon). cover (0 to 1) is how much of the sky
// they hide.
void DrawClouds(Canvas& c, uint32_t argb, float cover, uint32_t seed) {
    // With cover 0 the threshold is 0.97, above the largest sum, so the picture is clear. With
    // cover 0.5 alpha starts at a sum of 0.485 and is full at 0.735; with cover 1 it is full from
    // 0.25 up.
    for (uint32_t y = 0; y < c.height; ++y)
        for (uint32_t x = 0; x < c.width; ++x) {
            const float sum = TiledNoise(c, x, y, seed);
            // sum lies in 0 .. 0.97; the cover moves the edge of the clouds.
            const float alpha = std::clamp((sum - (1.0f - cover) * 0.97f) * 4.0f, 0.0f, 1.0f);
            // The colour is kept even where alpha is 0. The colour's own alpha is the ceiling that
            // the noise scales, with 0.5 added to round to the nearest byte.
            c.pixels[size_t(y) * c.width + x] = (argb & 0x00FFFFFF) | uint32_t(alpha * float(argb >> 24) + 0.5f) << 24;
        }
}

// Foliage: two colours mottled by tiled value noise, opaque (needles,
// leaves, bark seen from afar).
void DrawMottle(Canvas& c, uint32_t dark, uint32_t light, uint32_t seed) {
    for (uint32_t y = 0; y < c.height; ++y)
        for (uint32_t x = 0; x < c.width; ++x) {
            // Stretched from the noise's usual 0.2 .. 0.8 to the whole ramp.
            const float t = std::clamp((TiledNoise(c, x, y, seed) - 0.2f) / 0.6f, 0.0f, 1.0f);
            // Forces full alpha, so the alpha digits of the two colours have no effect.
            c.pixels[size_t(y) * c.width + x] = Lerp(dark, light, t) | 0xFF000000u;
        }
}

// A tuft of grass on a clear picture: count blades rising from the bottom
// row, each from a width of about a sixteenth of the picture to a point,
// between half and all of its height tall, its tip leaning to one side,
// coloured from root to tip. The same seed gives the same tuft.
void DrawBlades(Canvas& c, uint32_t root, uint32_t tip, uint32_t count, uint32_t seed) {
    uint32_t state = seed * 0x9E3779B9u + 0x7F4A7C15u;
    // A xorshift generator. The low 24 bits are divided by 2^24, and a float holds 24 bits
    // exactly, so the result is at least 0 and stays below 1.
    auto next = [&state] {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return float(state & 0xFFFFFF) / float(0x1000000);
    };
    const float w = float(c.width), h = float(c.height);
    for (uint32_t blade = 0; blade < count; ++blade) {
        // Each blade takes four numbers in a fixed order: base, half width, height, lean. Adding,
        // removing or reordering a call to next() changes every later value and so the look of an
        // existing seed.
        const float base = w * (0.1f + 0.8f * next());
        // Half the width at the root, never under a pixel. On a picture 64 wide, w / 32 is 2,
        // which gives 1.5 to 2.5.
        const float half = std::max(1.0f, w / 32.0f * (0.75f + 0.5f * next()));
        const float tall = h * (0.5f + 0.48f * next());
        // The tip ends up to 0.15 of the picture's width to either side of the root.
        const float lean = w * 0.3f * (next() - 0.5f);
        for (uint32_t y = 0; y < c.height; ++y) {
            const float t = (h - float(y) - 0.5f) / tall;  // 0 at the root, 1 at the tip
            if (t < 0 || t > 1)
                continue;
            // The lean grows with the square of the height, so a blade leaves the ground upright
            // and bends towards its tip, while its width shrinks evenly to 0. Pixels are replaced,
            // so a later blade covers an earlier one.
            const float centre = base + lean * t * t, width = half * (1 - t);
            const uint32_t colour = Lerp(root, tip, t) | 0xFF000000u;
            for (uint32_t x = 0; x < c.width; ++x)
                if (std::fabs(float(x) + 0.5f - centre) <= width + 0.25f)
                    c.pixels[size_t(y) * c.width + x] = colour;
        }
    }
}

// A sun: an opaque round core of a third of the picture's radius in a
// halo that fades to clear at the edge.
void DrawSun(Canvas& c, uint32_t argb) {
    const float cx = float(c.width) / 2, cy = float(c.height) / 2, r = std::min(cx, cy);
    for (uint32_t y = 0; y < c.height; ++y)
        for (uint32_t x = 0; x < c.width; ++x) {
            const float dx = float(x) + 0.5f - cx, dy = float(y) + 0.5f - cy;
            const float d = std::sqrt(dx * dx + dy * dy) / r;
            // d is a fraction of the radius; multiplying by r turns the distance from the core's
            // edge back into pixels, so the rim is softened over about one pixel at any picture
            // size.
            const float core = std::clamp((0.34f - d) * r + 0.5f, 0.0f, 1.0f);
            // The halo falls with the square of the distance left to the edge. At d = 0.5 it is
            // 0.55 * 0.25 = 0.1375, about 35 of 255 for an opaque colour. Taking the larger of
            // core and halo next keeps the two from adding up.
            const float halo = d < 1 ? 0.55f * (1 - d) * (1 - d) : 0.0f;
            const float alpha = std::max(core, halo);
            c.pixels[size_t(y) * c.width + x] = (argb & 0x00FFFFFF) | uint32_t(alpha * float(argb >> 24) + 0.5f) << 24;
        }
}

// A ring along the picture's edge, width pixels wide; with dashes > 0 the
// ring is cut into that many dashes (each half of its arc, the first
// starting at angle 0). The ring's inside and outside stay clear.
void DrawAnnulus(Canvas& c, uint32_t argb, float width, uint32_t dashes) {
    // The outer radius stops one pixel short of the nearer sides, leaving room for the soft rim.
    // With 64 x 64 and a width of 4, the ring runs from radius 27 to 31.
    const float cx = float(c.width) / 2, cy = float(c.height) / 2, outer = std::min(cx, cy) - 1;
    const float inner = outer - width;
    constexpr float kTurn = 6.2831855f;
    for (uint32_t y = 0; y < c.height; ++y)
        for (uint32_t x = 0; x < c.width; ++x) {
            const float dx = float(x) + 0.5f - cx, dy = float(y) + 0.5f - cy;
            const float r = std::sqrt(dx * dx + dy * dy);
            // The smaller of the distances to the two rims decides, so both are softened alike: 1
            // in the ring's middle, 0.5 exactly on a rim.
            float coverage = std::clamp(std::min(outer - r, r - inner) + 0.5f, 0.0f, 1.0f);
            if (dashes) {
                float a = std::atan2(dy, dx);
                // atan2 gives angles from minus half a turn to half a turn; shifting the negative
                // ones makes the dashes count from 0 through one whole turn.
                if (a < 0)
                    a += kTurn;
                const float phase = a / kTurn * float(dashes);
                // The first half of each period is drawn and the second cleared: 4 dashes give 45
                // degrees of ring, then 45 of gap. Rows run downwards, so the dashes follow each
                // other clockwise. Their ends are cut hard, without softening.
                if (phase - std::floor(phase) >= 0.5f)
                    coverage = 0;
            }
            c.pixels[size_t(y) * c.width + x] = Lerp(argb & 0x00FFFFFF, argb, coverage);
        }
}

// A label centred in a box, in the 3 x 5 font scaled as large as fits.
void DrawLabel(Canvas& c, uint32_t x0, uint32_t y0, uint32_t w, uint32_t h, uint32_t ink, const std::string& label) {
    if (label.empty())
        return;
    const uint32_t n = uint32_t(label.size());
    // Glyphs 3 wide with a gap of 1, all within the box with a margin.
    const uint32_t scale = std::max(1u, std::min((w - 2) / (4 * n), (h - 2) / 7));
    // The gap after the last glyph is not counted, hence 4 * n - 1. The min calls below keep the
    // centring from wrapping below zero when the text is larger than the box.
    const uint32_t textW = (4 * n - 1) * scale, textH = 5 * scale;
    const uint32_t left = x0 + (w - std::min(w, textW)) / 2, top = y0 + (h - std::min(h, textH)) / 2;
    for (uint32_t i = 0; i < n; ++i) {
        const Glyph* g = GlyphOf(label[i]);
        for (uint32_t row = 0; row < 5; ++row)
            for (uint32_t col = 0; col < 3; ++col)
                if (g->rows[row] & (4 >> col)) {
                    const uint32_t px = left + (4 * i + col) * scale, py = top + row * scale;
                    c.Fill(px, py, px + scale, py + scale, ink);
                }
    }
}

// Sets *error only on failure and names the first character without a glyph. An empty label
// passes, and DrawLabel then draws nothing.
bool LabelDrawable(const std::string& label, std::string* error) {
    for (char ch : label)
        if (!GlyphOf(ch)) {
            *error = "label \"" + label + "\": no glyph for '" + std::string(1, ch) + "'";
            return false;
        }
    return true;
}

// One cell: its face with a darker one-pixel edge, the label centred.
void DrawCell(Canvas& c, uint32_t x0, uint32_t y0, uint32_t w, uint32_t h, uint32_t face, uint32_t ink,
              const std::string& label) {
    // Paints the whole cell in the edge shade, then the face one pixel further in, so the edge
    // lies inside the cell and neighbours do not overlap.
    c.Fill(x0, y0, x0 + w, y0 + h, Lerp(face, 0xFF000000 | (face & 0xFF000000), 0.4f));
    c.Fill(x0 + 1, y0 + 1, x0 + w - 1, y0 + h - 1, face);
    DrawLabel(c, x0, y0, w, h, ink, label);
}

// A bar's fill: the body colour left of the head, the head's columns
// (given in either order) in the head colour, the empty colour right of it.
// The bar stretches the first column over its filled part and the last over
// the rest.
void DrawFill(Canvas& c, uint32_t body, uint32_t head, uint32_t from, uint32_t to, uint32_t empty) {
    // Both head columns belong to the head, hence last + 1. A head of 3 to 5 leaves columns 0 to 2
    // for the body and 6 onwards empty; a head touching either side simply makes that fill's range
    // empty.
    const uint32_t first = std::min(from, to), last = std::max(from, to);
    c.Fill(0, 0, first, c.height, body);
    c.Fill(first, 0, last + 1, c.height, head);
    c.Fill(last + 1, 0, c.width, c.height, empty);
}

// Reads the stream to its end, which is why ParseLine makes no test for leftover values after this
// kind. Cells are drawn as they are read, so a failure can leave some of them in the picture.
bool DrawCells(Canvas& c, std::istringstream& in, std::string* error) {
    std::string sizeText, inkText;
    uint32_t w, h, ink;
    if (!(in >> sizeText >> inkText) || !ParseSize(sizeText, &w, &h) || !ParseColor(inkText, &ink)) {
        *error = "cells need a cell size and an ink colour";
        return false;
    }
    if (w < 4 || h < 4 || w > c.width || h > c.height) {
        *error = "cells of " + sizeText + " do not fit";
        return false;
    }
    // The size test above makes both counts at least 1. When the cell size does not divide the
    // picture, the strip left at the right or bottom stays clear.
    const uint32_t columns = c.width / w, rows = c.height / h;
    uint32_t index = 0;
    std::string cell;
    while (in >> cell) {
        // The first colon separates the two parts, and nothing after it is allowed too: such a
        // cell has a face and no label.
        const size_t colon = cell.find(':');
        uint32_t face;
        if (colon == std::string::npos || !ParseColor(cell.substr(0, colon), &face)) {
            *error = "cell \"" + cell + "\" is not <face>:<label>";
            return false;
        }
        const std::string label = cell.substr(colon + 1);
        if (!LabelDrawable(label, error)) {
            *error = "cell \"" + cell + "\": " + *error;
            return false;
        }
        if (index >= columns * rows) {
            *error = "more cells than " + std::to_string(columns * rows) + " fit";
            return false;
        }
        // Cells go left to right, then down. With four columns of 32 x 32 cells, index 5 lands at
        // x = 32, y = 32.
        DrawCell(c, index % columns * w, index / columns * h, w, h, face, ink, label);
        ++index;
    }
    if (!index) {
        *error = "no cells";
        return false;
    }
    return true;
}

// Fills *art from one line. Values are separated by blanks, so a label cannot contain one. On
// failure *art may be partly filled and should be dropped, as ContentParseArtSource does.
bool ParseLine(const std::string& line, ContentArt* art, std::string* error) {
    std::istringstream in(line);
    std::string idText, sizeText, kind;
    if (!(in >> idText >> sizeText >> kind)) {
        *error = "expected <file id> <width>x<height> <kind>";
        return false;
    }
    char* end = nullptr;
    art->fileId = uint32_t(strtoul(idText.c_str(), &end, 10));
    // An id of 0 is refused, in line with the tables, where 0 names no file.
    if (*end || !art->fileId) {
        *error = "\"" + idText + "\" is not a file id";
        return false;
    }
    if (!ParseSize(sizeText, &art->width, &art->height) || !IsPow2(art->width) || !IsPow2(art->height) ||
        art->width > 1024 || art->height > 1024) {
        *error = "size \"" + sizeText + "\": sides are powers of two from 4 to 1024";
        return false;
    }
    // Starts from clear black, which is what remains wherever a kind does not draw. The canvas
    // refers to this same vector, so its size must not change while drawing.
    art->pixels.assign(size_t(art->width) * art->height, 0);
    Canvas canvas{art->width, art->height, art->pixels};
    std::string a, b, c;
    uint32_t ca, cb, cc;
    if (kind == "frame") {
        char* borderEnd = nullptr;
        if (!(in >> a >> b >> c) || !ParseColor(b, &cb) || !ParseColor(c, &cc)) {
            *error = "frame needs a border width and two colours";
            return false;
        }
        const uint32_t border = uint32_t(strtoul(a.c_str(), &borderEnd, 10));
        // At least two pixels must stay free inside: a side of 32 takes a border of 15 and refuses
        // 16. That also gives DrawLabel the smallest box it can work with.
        if (*borderEnd || !border || 2 * border >= std::min(art->width, art->height)) {
            *error = "frame border \"" + a + "\" does not fit";
            return false;
        }
        DrawFrame(canvas, border, cb, cc);
        std::string label;
        // The label is optional and takes the edge colour. A read that finds nothing leaves the
        // stream failed, so the leftover test at the end finds nothing either.
        if (in >> label) {
            if (!LabelDrawable(label, error))
                return false;
            DrawLabel(canvas, border, border, art->width - 2 * border, art->height - 2 * border, cb, label);
        }
    } else if (kind == "fill") {
        std::string from, to;
        char* fromEnd = nullptr;
        char* toEnd = nullptr;
        if (!(in >> a >> b >> from >> to) || !ParseColor(a, &ca) || !ParseColor(b, &cb)) {
            *error = "fill needs two colours and the head's first and last column";
            return false;
        }
        const uint32_t head0 = uint32_t(strtoul(from.c_str(), &fromEnd, 10));
        const uint32_t head1 = uint32_t(strtoul(to.c_str(), &toEnd, 10));
        if (*fromEnd || *toEnd || from.empty() || to.empty() || head0 >= art->width || head1 >= art->width) {
            *error = "fill head columns \"" + from + " " + to + "\" are not within the picture";
            return false;
        }
        // Without a fifth value the part right of the head stays clear.
        uint32_t empty = 0;
        if (in >> c && !ParseColor(c, &empty)) {
            *error = "fill's empty colour \"" + c + "\" is not 8 hex digits";
            return false;
        }
        DrawFill(canvas, ca, cb, head0, head1, empty);
    } else if (kind == "gradient") {
        if (!(in >> a >> b) || !ParseColor(a, &ca) || !ParseColor(b, &cb)) {
            *error = "gradient needs two colours";
            return false;
        }
        DrawGradient(canvas, ca, cb);
    } else if (kind == "dot") {
        if (!(in >> a) || !ParseColor(a, &ca)) {
            *error = "dot needs a colour";
            return false;
        }
        DrawDot(canvas, ca);
    } else if (kind == "blob") {
        if (!(in >> a) || !ParseColor(a, &ca)) {
            *error = "blob needs a colour";
            return false;
        }
        DrawBlob(canvas, ca);
    } else if (kind == "clouds") {
        std::string coverText, seedText;
        char* coverEnd = nullptr;
        char* seedEnd = nullptr;
        if (!(in >> a >> coverText >> seedText) || !ParseColor(a, &ca)) {
            *error = "clouds needs a colour, a cover from 0 to 1 and a seed";
            return false;
        }
        const float cover = strtof(coverText.c_str(), &coverEnd);
        const uint32_t seed = uint32_t(strtoul(seedText.c_str(), &seedEnd, 10));
        // Written as a negated range test so that a cover of "nan", which strtof accepts, is
        // refused as well: comparisons with NaN are false.
        if (*coverEnd || *seedEnd || seedText.empty() || !(cover >= 0.0f && cover <= 1.0f)) {
            *error = "clouds cover \"" + coverText + "\" or seed \"" + seedText + "\" is not valid";
            return false;
        }
        DrawClouds(canvas, ca, cover, seed);
    } else if (kind == "mottle") {
        std::string seedText;
        char* seedEnd = nullptr;
        if (!(in >> a >> b >> seedText) || !ParseColor(a, &ca) || !ParseColor(b, &cb)) {
            *error = "mottle needs two colours and a seed";
            return false;
        }
        const uint32_t seed = uint32_t(strtoul(seedText.c_str(), &seedEnd, 10));
        if (*seedEnd || seedText.empty()) {
            *error = "mottle seed \"" + seedText + "\" is not valid";
            return false;
        }
        DrawMottle(canvas, ca, cb, seed);
    } else if (kind == "blades") {
        std::string countText, seedText;
        char* countEnd = nullptr;
        char* seedEnd = nullptr;
        if (!(in >> a >> b >> countText >> seedText) || !ParseColor(a, &ca) || !ParseColor(b, &cb)) {
            *error = "blades needs a root and a tip colour, a count and a seed";
            return false;
        }
        const uint32_t count = uint32_t(strtoul(countText.c_str(), &countEnd, 10));
        const uint32_t seed = uint32_t(strtoul(seedText.c_str(), &seedEnd, 10));
        if (*countEnd || *seedEnd || seedText.empty() || !count || count > 64) {
            *error = "blades count \"" + countText + "\" (1 to 64) or seed \"" + seedText + "\" is not valid";
            return false;
        }
        DrawBlades(canvas, ca, cb, count, seed);
    } else if (kind == "sun") {
        if (!(in >> a) || !ParseColor(a, &ca)) {
            *error = "sun needs a colour";
            return false;
        }
        DrawSun(canvas, ca);
    } else if (kind == "mark") {
        // A frame inside a clear margin of an eighth of the side: a decal's
        // texture is clamped past its edge, and its small mip levels average
        // the edge with what lies next to it, so the margin keeps the ground
        // around a decal clear.
        char* borderEnd = nullptr;
        if (!(in >> a >> b >> c) || !ParseColor(b, &cb) || !ParseColor(c, &cc)) {
            *error = "mark needs a border width and two colours";
            return false;
        }
        const uint32_t border = uint32_t(strtoul(a.c_str(), &borderEnd, 10));
        const uint32_t margin = std::min(art->width, art->height) / 8;
        // The margin comes off the room for the border: with a side of 64 it is 8, so the frame is
        // 48 wide and the border can be at most 23.
        if (*borderEnd || !border || 2 * (border + margin) >= std::min(art->width, art->height)) {
            *error = "mark border \"" + a + "\" does not fit";
            return false;
        }
        // DrawFrame covers a whole canvas and knows no offset, so the frame is drawn into its own
        // buffer and then copied in, shifted by the margin.
        std::vector<uint32_t> inner(size_t(art->width - 2 * margin) * (art->height - 2 * margin), 0);
        Canvas frame{art->width - 2 * margin, art->height - 2 * margin, inner};
        DrawFrame(frame, border, cb, cc);
        for (uint32_t y = 0; y < frame.height; ++y)
            for (uint32_t x = 0; x < frame.width; ++x)
                art->pixels[size_t(y + margin) * art->width + x + margin] = inner[size_t(y) * frame.width + x];
    } else if (kind == "annulus") {
        std::string widthText, dashText;
        char* widthEnd = nullptr;
        char* dashEnd = nullptr;
        if (!(in >> a >> widthText >> dashText) || !ParseColor(a, &ca)) {
            *error = "annulus needs a colour, its width and its number of dashes (0: solid)";
            return false;
        }
        const uint32_t width = uint32_t(strtoul(widthText.c_str(), &widthEnd, 10));
        const uint32_t dashes = uint32_t(strtoul(dashText.c_str(), &dashEnd, 10));
        // The ring's outer radius is half the side less 1, so this keeps its inner radius above 0:
        // a side of 32 allows a width of 14, leaving an inner radius of 1, and refuses 15.
        if (*widthEnd || *dashEnd || !width || 2 * width + 2 >= std::min(art->width, art->height) || dashes > 64) {
            *error = "annulus width \"" + widthText + "\" or dashes \"" + dashText + "\" do not fit";
            return false;
        }
        DrawAnnulus(canvas, ca, float(width), dashes);
    } else if (kind == "pointer") {
        std::string shape;
        if (!(in >> a >> b >> shape) || !ParseColor(a, &ca) || !ParseColor(b, &cb)) {
            *error = "pointer needs an ink colour, an edge colour and a shape";
            return false;
        }
        // The shape's name and the picture's size are judged by ContentDrawPointer; false is
        // reported as a shape that cannot be drawn at this size.
        if (!ContentDrawPointer(art->width, art->height, &art->pixels, shape, ca, cb)) {
            *error = "pointer \"" + shape + "\" is no shape the kit draws on a picture of this size";
            return false;
        }
    } else if (kind == "cells") {
        if (!DrawCells(canvas, in, error))
            return false;
    } else if (kind == "text") {
        // A label alone on a clear picture, centred across it within the
        // rows given.
        std::string first, last, label;
        char* firstEnd = nullptr;
        char* lastEnd = nullptr;
        if (!(in >> a >> first >> last >> label) || !ParseColor(a, &ca)) {
            *error = "text needs an ink colour, its first and last row and the label";
            return false;
        }
        const uint32_t row0 = uint32_t(strtoul(first.c_str(), &firstEnd, 10));
        const uint32_t row1 = uint32_t(strtoul(last.c_str(), &lastEnd, 10));
        // Both rows are included, and the font is five rows high: 10 to 14 is enough, 10 to 13 is
        // not.
        if (*firstEnd || *lastEnd || row0 + 4 > row1 || row1 >= art->height) {
            *error = "text rows \"" + first + " " + last + "\" are not within the picture";
            return false;
        }
        if (!LabelDrawable(label, error))
            return false;
        DrawLabel(canvas, 0, row0, art->width, row1 - row0 + 1, ca, label);
    } else if (kind == "poster") {
        // A gradient with a label centred in a box of it: the part of the
        // picture a screen shows.
        std::string box[4], label;
        if (!(in >> a >> b >> c >> box[0] >> box[1] >> box[2] >> box[3] >> label) || !ParseColor(a, &ca) ||
            !ParseColor(b, &cb) || !ParseColor(c, &cc)) {
            *error = "poster needs two colours, an ink colour, a box <x0> <y0> <x1> <y1> and the label";
            return false;
        }
        uint32_t edge[4];
        for (int i = 0; i < 4; ++i) {
            char* boxEnd = nullptr;
            edge[i] = uint32_t(strtoul(box[i].c_str(), &boxEnd, 10));
            // The box comes as x0, y0, x1, y1, so odd positions are rows, held against the height,
            // and even ones are columns, held against the width.
            if (*boxEnd || box[i].empty() || edge[i] >= (i % 2 ? art->height : art->width)) {
                *error = "poster box \"" + box[i] + "\" is not within the picture";
                return false;
            }
        }
        // Both ends belong to the box, so this asks for at least 5 x 5 pixels. It also refuses
        // corners given in the wrong order, which the subtractions below could not take.
        if (edge[0] + 4 > edge[2] || edge[1] + 4 > edge[3]) {
            *error = "poster box is too small for a label";
            return false;
        }
        if (!LabelDrawable(label, error))
            return false;
        DrawGradient(canvas, ca, cb);
        DrawLabel(canvas, edge[0], edge[1], edge[2] - edge[0] + 1, edge[3] - edge[1] + 1, cc, label);
    } else {
        *error = "unknown kind \"" + kind + "\"";
        return false;
    }
    // Refuses extra values, so a mistyped line fails instead of being drawn in part.
    if (kind != "cells" && in >> a) {
        *error = "\"" + a + "\" after the picture's values";
        return false;
    }
    return true;
}

// The file ids of one column of a game table, of at most maxRows rows that
// name one (comment lines start with '#', the first other line names the
// columns; a column of several values gives each). Values of 0 name no
// file.
bool TableFileIds(const std::string& table, const std::string& column, size_t maxRows, std::vector<uint32_t>* ids,
                  std::string* error) {
    std::istringstream lines(table);
    std::string line;
    // Stays -1 until the line naming the columns has been read; that state also tells the header
    // from the data rows.
    int index = -1;
    size_t rows = 0;
    while (rows < maxRows && std::getline(lines, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty() || line[0] == '#')
            continue;
        std::vector<std::string> fields;
        std::istringstream row(line);
        for (std::string field; std::getline(row, field, ',');)
            fields.push_back(field);
        if (index < 0) {
            for (size_t i = 0; i < fields.size(); ++i)
                if (fields[i].substr(0, fields[i].find(':')) == column)
                    index = int(i);
            if (index < 0) {
                *error = "no column \"" + column + "\"";
                return false;
            }
            continue;
        }
        if (size_t(index) >= fields.size()) {
            *error = "a row without column \"" + column + "\"";
            return false;
        }
        // An array column (the normal and the high-resolution icon) names
        // a file in each of its values.
        std::istringstream values(fields[size_t(index)]);
        bool named = false, any = false;
        for (std::string value; values >> value;) {
            any = true;
            char* end = nullptr;
            // Base 0 accepts decimal and 0x-prefixed hexadecimal, and reads a leading 0 as octal,
            // so "010" is 8.
            const unsigned long id = strtoul(value.c_str(), &end, 0);
            if (end == value.c_str() || *end || id > 0xFFFFFFFFul) {
                *error = "\"" + fields[size_t(index)] + "\" is not a file id";
                return false;
            }
            if (id) {
                ids->push_back(uint32_t(id));
                named = true;
            }
        }
        // A blank value is an error, whereas an explicit 0 is valid and just names no file.
        if (!any) {
            *error = "\"" + fields[size_t(index)] + "\" is not a file id";
            return false;
        }
        // Adds 1 for a row with at least one nonzero id, however many it holds, so the limit
        // counts rows and not files.
        rows += named;
    }
    return true;
}

// One icon: a face of its own colour, a darker rim around the 56 x 56 image
// the UI cuts from the top left, and the id's last four digits inside the
// 48 x 48 part that skill icons show.
ContentArt DrawIcon(uint32_t fileId, uint32_t width, uint32_t height, uint32_t ink) {
    ContentArt art{fileId, width, height, std::vector<uint32_t>(size_t(width) * height), true};
    Canvas c{width, height, art.pixels};
    // One of sixteen faces, picked by a hash of the id: neighbours differ,
    // and icons of a face share most of their blocks when encoded.
    static constexpr uint32_t kFaces[16] = {0xFF8C3A3A, 0xFF3A8C3A, 0xFF3A3A8C, 0xFF8C8C3A, 0xFF8C3A8C, 0xFF3A8C8C,
                                            0xFFA0602C, 0xFF2C60A0, 0xFF60A02C, 0xFF602CA0, 0xFFA02C60, 0xFF2CA060,
                                            0xFF707070, 0xFF90704C, 0xFF4C7090, 0xFF704C90};
    // The multiplication wraps at 32 bits and the top four bits pick the face, always 0 to 15. Id
    // 1 gives 9 and id 2 gives 3, so consecutive ids are spread over the list.
    const uint32_t face = kFaces[(fileId * 2654435761u) >> 28];
    // A 64 x 64 icon gets a rim of 56 and a label box of 48; a 16 x 16 icon uses 16 for both.
    const uint32_t side = std::min(56u, std::min(width, height)), shown = std::min(48u, side);
    c.Fill(0, 0, width, height, face);
    // The order matters: the face everywhere, the darker square over it, then the face again one
    // pixel further in, which leaves only the rim dark.
    c.Fill(0, 0, side, side, Lerp(face, 0xFF000000, 0.5f));
    c.Fill(1, 1, side - 1, side - 1, face);
    // The remainder is written without leading zeros, so id 120045 shows "45", in larger digits
    // than a four-digit label. Digits all have glyphs, so no LabelDrawable test is needed.
    DrawLabel(c, 0, 0, shown, shown, ink, std::to_string(fileId % 10000));
    return art;
}

// "icons <width>x<height> <table> <column> <ink> [<rows>]": one icon per
// file id of the table's column (each value of an array column), of the
// first rows that name one when a count is given.
bool ParseIcons(const std::string& line, const ContentArtTableFunc& readTable, std::vector<ContentArt>* arts,
                std::string* error) {
    std::istringstream in(line);
    std::string keyword, sizeText, table, column, inkText, rowsText, extra;
    uint32_t width = 0, height = 0, ink = 0;
    if (!(in >> keyword >> sizeText >> table >> column >> inkText) || !ParseSize(sizeText, &width, &height) ||
        !ParseColor(inkText, &ink)) {
        *error = "icons need a size, a table, a column and an ink colour";
        return false;
    }
    // Without a count no limit applies: TableFileIds reads the table to its end.
    size_t rows = SIZE_MAX;
    if (in >> rowsText) {
        char* end = nullptr;
        rows = strtoul(rowsText.c_str(), &end, 10);
        if (*end || !rows) {
            *error = "\"" + rowsText + "\" is not a count of rows";
            return false;
        }
    }
    if (in >> extra) {
        *error = "\"" + extra + "\" after the icons' values";
        return false;
    }
    // Four digits at scale 1 are 15 pixels wide, so they still fit the smallest side of 16.
    if (!IsPow2(width) || !IsPow2(height) || width < 16 || height < 16 || width > 256 || height > 256) {
        *error = "icon size \"" + sizeText + "\": sides are powers of two from 16 to 256";
        return false;
    }
    std::string text;
    // The table is read after the line's own values have been checked, so a mistake in the line is
    // reported before a missing table.
    if (!readTable || !readTable(table, &text)) {
        *error = "cannot read the table " + table;
        return false;
    }
    std::vector<uint32_t> ids;
    if (!TableFileIds(text, column, rows, &ids, error)) {
        *error = table + ": " + *error;
        return false;
    }
    for (uint32_t id : ids)
        arts->push_back(DrawIcon(id, width, height, ink));
    return true;
}

}  // namespace

// Replaces *arts with the pictures in source order. File ids must be unique within the source,
// whether they come from picture lines or tables. On failure *arts keeps the pictures of the lines
// before the bad one, so a caller should use it only after true.
bool ContentParseArtSource(const std::string& source, std::vector<ContentArt>* arts, std::string* error,
                           const ContentArtTableFunc& readTable) {
    arts->clear();
    std::set<uint32_t> seen;
    std::istringstream lines(source);
    std::string line;
    unsigned number = 0;
    while (std::getline(lines, line)) {
        // Counts blank and comment lines too, so the number in a message matches the line in the
        // file.
        ++number;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        const size_t first = line.find_first_not_of(" \t");
        if (first == std::string::npos || line[first] == '#')
            continue;
        // The blank after the word is part of the match. A line of any other form goes to
        // ParseLine, which expects a file id first.
        const bool icons = line.compare(first, 6, "icons ") == 0;
        if (icons && !readTable)
            continue;  // a reader of the pictures alone
        // ParseLine fills the one element in place. ParseIcons appends, so its branch empties the
        // vector first; otherwise a blank picture would come ahead of the icons.
        std::vector<ContentArt> drawn(1);
        const bool ok = icons ? (drawn.clear(), ParseIcons(line, readTable, &drawn, error))
                              : ParseLine(line, &drawn[0], error);
        if (!ok) {
            *error = "line " + std::to_string(number) + ": " + *error;
            return false;
        }
        for (ContentArt& art : drawn) {
            // A table naming the same file twice in the chosen rows fails here as well, with the
            // number of its icons line.
            if (!seen.insert(art.fileId).second) {
                *error = "line " + std::to_string(number) + ": file id " + std::to_string(art.fileId) + " twice";
                return false;
            }
            arts->push_back(std::move(art));
        }
    }
    return true;
}

// Reads the files of CONTENT_ART_SOURCES in order and joins their pictures in *arts. The first
// unreadable or invalid source ends the run with false, leaving the pictures of the earlier
// sources in place.
bool ContentReadArtSources(const std::string& sourceRoot, std::vector<ContentArt>* arts, std::string* error) {
    // Serves both the sources and the tables their icons lines name, so table paths are relative
    // to sourceRoot as well. Binary mode keeps the bytes as stored, and the parsers drop a '\r' at
    // a line's end themselves. An empty file counts as read and gives empty text.
    const auto read = [&sourceRoot](const std::string& path, std::string* text) {
        std::ifstream in(sourceRoot + "/" + path, std::ios::binary);
        if (!in)
            return false;
        std::ostringstream bytes;
        bytes << in.rdbuf();
        *text = bytes.str();
        return true;
    };
    arts->clear();
    std::set<uint32_t> seen;
    for (const char* path : CONTENT_ART_SOURCES) {
        std::string source;
        if (!read(path, &source)) {
            *error = "cannot read " + sourceRoot + "/" + path;
            return false;
        }
        std::vector<ContentArt> drawn;
        if (!ContentParseArtSource(source, &drawn, error, read)) {
            *error = std::string(path) + ": " + *error;
            return false;
        }
        for (ContentArt& art : drawn) {
            // ContentParseArtSource has already refused duplicates within a source, so a clash
            // found here is between two sources. The id is inserted before the picture is moved
            // out below.
            if (!seen.insert(art.fileId).second) {
                *error = std::string(path) + ": file id " + std::to_string(art.fileId) + " is drawn by another source";
                return false;
            }
            arts->push_back(std::move(art));
        }
    }
    return true;
}

// Hands the encoder a function that supplies the pixels for a requested level size; the blocks and
// the cache are left to ContentEncodeTexture.
std::vector<uint8_t> ContentWriteArt(const ContentArt& art, ContentBlockCache* cache) {
    // Each smaller level averages the picture's pixels it covers.
    return ContentEncodeTexture(GR_FORMAT_DXT5, art.width, art.height, [&art](uint32_t width, uint32_t height) {
        if (width == art.width && height == art.height)
            return art.pixels;
        // The block of source pixels behind one pixel of the level: for a 64 x 16 picture, the 4 x
        // 1 level takes blocks of 16 x 16. Working from the full picture each time keeps rounding
        // from building up from level to level.
        const uint32_t bx = std::max(1u, art.width / width), by = std::max(1u, art.height / height);
        std::vector<uint32_t> level(size_t(width) * height);
        for (uint32_t y = 0; y < height; ++y)
            for (uint32_t x = 0; x < width; ++x) {
                uint32_t sum[4] = {};
                for (uint32_t dy = 0; dy < by; ++dy)
                    for (uint32_t dx = 0; dx < bx; ++dx) {
                        // For a level no larger than the picture the blocks stay inside it; the
                        // limit takes effect only if a requested side is longer than the
                        // picture's.
                        const uint32_t sx = std::min(art.width - 1, x * bx + dx);
                        const uint32_t sy = std::min(art.height - 1, y * by + dy);
                        const uint32_t p = art.pixels[size_t(sy) * art.width + sx];
                        // The channels are averaged separately and colour is not weighted by
                        // alpha, so the colour stored in clear pixels shows up in the smaller
                        // levels. The largest sum, 1024 * 1024 * 255, fits in 32 bits.
                        for (uint32_t ch = 0; ch < 4; ++ch)
                            sum[ch] += (p >> (8 * ch)) & 0xFF;
                    }
                // Adding half of n rounds to the nearest value: four pixels summing to 510 give
                // (510 + 2) / 4 = 128, where plain division would give 127.
                const uint32_t n = bx * by;
                uint32_t out = 0;
                for (uint32_t ch = 0; ch < 4; ++ch)
                    out |= ((sum[ch] + n / 2) / n) << (8 * ch);
                level[size_t(y) * width + x] = out;
            }
        return level;
    }, cache);
}
