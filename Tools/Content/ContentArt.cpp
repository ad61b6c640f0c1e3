#include "Tools/Content/ContentArt.h"

#include "Engine/Gr/Img/ImgFmt.h"
#include "Tools/Content/ContentTexture.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <sstream>

namespace {

// Labels are drawn in a 3 x 5 pixel font, each glyph row three bits (the
// left pixel the highest), scaled to the cell.
struct Glyph {
    char c;
    uint8_t rows[5];
};
constexpr Glyph kGlyphs[] = {
    {'0', {7, 5, 5, 5, 7}}, {'1', {2, 6, 2, 2, 7}}, {'2', {7, 1, 7, 4, 7}}, {'3', {7, 1, 7, 1, 7}},
    {'4', {5, 5, 7, 1, 1}}, {'5', {7, 4, 7, 1, 7}}, {'6', {7, 4, 7, 5, 7}}, {'7', {7, 1, 1, 1, 1}},
    {'8', {7, 5, 7, 5, 7}}, {'9', {7, 5, 7, 1, 7}}, {'F', {7, 4, 6, 4, 4}}, {'-', {0, 0, 7, 0, 0}},
    {'A', {2, 5, 7, 5, 5}}, {'B', {6, 5, 6, 5, 6}}, {'C', {3, 4, 4, 4, 3}}, {'D', {6, 5, 5, 5, 6}},
    {'E', {7, 4, 6, 4, 7}}, {'G', {3, 4, 5, 5, 3}}, {'H', {5, 5, 7, 5, 5}}, {'I', {7, 2, 2, 2, 7}},
    {'J', {1, 1, 1, 5, 2}}, {'K', {5, 5, 6, 5, 5}}, {'L', {4, 4, 4, 4, 7}}, {'M', {5, 7, 7, 5, 5}},
    {'N', {6, 5, 5, 5, 5}}, {'O', {2, 5, 5, 5, 2}}, {'P', {6, 5, 6, 4, 4}}, {'Q', {2, 5, 5, 6, 3}},
    {'R', {6, 5, 6, 5, 5}}, {'S', {3, 4, 2, 1, 6}}, {'T', {7, 2, 2, 2, 2}}, {'U', {5, 5, 5, 5, 7}},
    {'V', {5, 5, 5, 5, 2}}, {'W', {5, 5, 7, 7, 5}}, {'X', {5, 5, 2, 5, 5}}, {'Y', {5, 5, 2, 2, 2}},
    {'Z', {7, 1, 2, 4, 7}}, {'<', {1, 2, 4, 2, 1}}, {'>', {4, 2, 1, 2, 4}}, {'+', {0, 2, 7, 2, 0}},
};

const Glyph* GlyphOf(char c) {
    for (const Glyph& g : kGlyphs)
        if (g.c == c)
            return &g;
    return nullptr;
}

bool IsPow2(uint32_t v) {
    return v >= 4 && !(v & (v - 1));
}

bool ParseSize(const std::string& text, uint32_t* w, uint32_t* h) {
    const size_t x = text.find('x');
    if (x == std::string::npos)
        return false;
    char* end = nullptr;
    *w = uint32_t(strtoul(text.c_str(), &end, 10));
    if (end != text.c_str() + x)
        return false;
    *h = uint32_t(strtoul(text.c_str() + x + 1, &end, 10));
    return *end == 0 && *w && *h;
}

bool ParseColor(const std::string& text, uint32_t* argb) {
    if (text.size() != 8)
        return false;
    char* end = nullptr;
    *argb = uint32_t(strtoul(text.c_str(), &end, 16));
    return *end == 0;
}

struct Canvas {
    uint32_t width, height;
    std::vector<uint32_t>& pixels;
    void Fill(uint32_t x0, uint32_t y0, uint32_t x1, uint32_t y1, uint32_t argb) {
        for (uint32_t y = y0; y < y1 && y < height; ++y)
            for (uint32_t x = x0; x < x1 && x < width; ++x)
                pixels[size_t(y) * width + x] = argb;
    }
};

void DrawFrame(Canvas& c, uint32_t border, uint32_t edge, uint32_t fill) {
    c.Fill(0, 0, c.width, c.height, edge);
    c.Fill(border, border, c.width - border, c.height - border, fill);
}

uint32_t Lerp(uint32_t a, uint32_t b, float t) {
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const float ca = float((a >> shift) & 0xFF), cb = float((b >> shift) & 0xFF);
        out |= uint32_t(std::lround(ca + (cb - ca) * t)) << shift;
    }
    return out;
}

void DrawGradient(Canvas& c, uint32_t top, uint32_t bottom) {
    for (uint32_t y = 0; y < c.height; ++y)
        c.Fill(0, y, c.width, y + 1, Lerp(top, bottom, c.height > 1 ? float(y) / float(c.height - 1) : 0));
}

void DrawDot(Canvas& c, uint32_t argb) {
    const float cx = float(c.width) / 2, cy = float(c.height) / 2, r = std::min(cx, cy) - 1;
    for (uint32_t y = 0; y < c.height; ++y)
        for (uint32_t x = 0; x < c.width; ++x) {
            const float dx = float(x) + 0.5f - cx, dy = float(y) + 0.5f - cy;
            const float coverage = std::clamp(r - std::sqrt(dx * dx + dy * dy) + 0.5f, 0.0f, 1.0f);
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
    c.Fill(x0, y0, x0 + w, y0 + h, Lerp(face, 0xFF000000 | (face & 0xFF000000), 0.4f));
    c.Fill(x0 + 1, y0 + 1, x0 + w - 1, y0 + h - 1, face);
    DrawLabel(c, x0, y0, w, h, ink, label);
}

// A bar's fill: the body colour with the head's columns (either order) in
// the head colour.
void DrawFill(Canvas& c, uint32_t body, uint32_t head, uint32_t from, uint32_t to) {
    c.Fill(0, 0, c.width, c.height, body);
    c.Fill(std::min(from, to), 0, std::max(from, to) + 1, c.height, head);
}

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
    const uint32_t columns = c.width / w, rows = c.height / h;
    uint32_t index = 0;
    std::string cell;
    while (in >> cell) {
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
        DrawCell(c, index % columns * w, index / columns * h, w, h, face, ink, label);
        ++index;
    }
    if (!index) {
        *error = "no cells";
        return false;
    }
    return true;
}

bool ParseLine(const std::string& line, ContentArt* art, std::string* error) {
    std::istringstream in(line);
    std::string idText, sizeText, kind;
    if (!(in >> idText >> sizeText >> kind)) {
        *error = "expected <file id> <width>x<height> <kind>";
        return false;
    }
    char* end = nullptr;
    art->fileId = uint32_t(strtoul(idText.c_str(), &end, 10));
    if (*end || !art->fileId) {
        *error = "\"" + idText + "\" is not a file id";
        return false;
    }
    if (!ParseSize(sizeText, &art->width, &art->height) || !IsPow2(art->width) || !IsPow2(art->height) ||
        art->width > 1024 || art->height > 1024) {
        *error = "size \"" + sizeText + "\": sides are powers of two from 4 to 1024";
        return false;
    }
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
        if (*borderEnd || !border || 2 * border >= std::min(art->width, art->height)) {
            *error = "frame border \"" + a + "\" does not fit";
            return false;
        }
        DrawFrame(canvas, border, cb, cc);
        std::string label;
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
        DrawFill(canvas, ca, cb, head0, head1);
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
    } else if (kind == "cells") {
        if (!DrawCells(canvas, in, error))
            return false;
    } else {
        *error = "unknown kind \"" + kind + "\"";
        return false;
    }
    if (kind != "cells" && in >> a) {
        *error = "\"" + a + "\" after the picture's values";
        return false;
    }
    return true;
}

}  // namespace

bool ContentParseArtSource(const std::string& source, std::vector<ContentArt>* arts, std::string* error) {
    arts->clear();
    std::istringstream lines(source);
    std::string line;
    unsigned number = 0;
    while (std::getline(lines, line)) {
        ++number;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        const size_t first = line.find_first_not_of(" \t");
        if (first == std::string::npos || line[first] == '#')
            continue;
        ContentArt art;
        if (!ParseLine(line, &art, error)) {
            *error = "line " + std::to_string(number) + ": " + *error;
            return false;
        }
        for (const ContentArt& other : *arts)
            if (other.fileId == art.fileId) {
                *error = "line " + std::to_string(number) + ": file id " + std::to_string(art.fileId) + " twice";
                return false;
            }
        arts->push_back(std::move(art));
    }
    return true;
}

std::vector<uint8_t> ContentWriteArt(const ContentArt& art) {
    // Each smaller level averages the picture's pixels it covers.
    return ContentEncodeTexture(GR_FORMAT_DXT5, art.width, art.height, [&art](uint32_t width, uint32_t height) {
        if (width == art.width && height == art.height)
            return art.pixels;
        const uint32_t bx = std::max(1u, art.width / width), by = std::max(1u, art.height / height);
        std::vector<uint32_t> level(size_t(width) * height);
        for (uint32_t y = 0; y < height; ++y)
            for (uint32_t x = 0; x < width; ++x) {
                uint32_t sum[4] = {};
                for (uint32_t dy = 0; dy < by; ++dy)
                    for (uint32_t dx = 0; dx < bx; ++dx) {
                        const uint32_t sx = std::min(art.width - 1, x * bx + dx);
                        const uint32_t sy = std::min(art.height - 1, y * by + dy);
                        const uint32_t p = art.pixels[size_t(sy) * art.width + sx];
                        for (uint32_t ch = 0; ch < 4; ++ch)
                            sum[ch] += (p >> (8 * ch)) & 0xFF;
                    }
                const uint32_t n = bx * by;
                uint32_t out = 0;
                for (uint32_t ch = 0; ch < 4; ++ch)
                    out |= ((sum[ch] + n / 2) / n) << (8 * ch);
                level[size_t(y) * width + x] = out;
            }
        return level;
    });
}
