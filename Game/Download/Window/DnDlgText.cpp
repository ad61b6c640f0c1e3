// Text drawing with the built-in font.
#include "Game/Download/Window/DnDlgText.h"

#include "Engine/Gr/Font/FntBuiltin.h"
#include "Engine/Gr/Font/FntGlyph.h"

#include <algorithm>
#include <mutex>

namespace {

struct Glyph {
    FntGlyphHeader header{};
    std::vector<uint8_t> coverage;
};

// The built-in font's glyphs, decoded once.
const std::vector<Glyph>& Glyphs() {
    static std::vector<Glyph> s_glyphs;
    static std::once_flag s_once;
    std::call_once(s_once, [] {
        s_glyphs.resize(FNT_BUILTIN_END - FNT_BUILTIN_FIRST);
        size_t offset = 0;
        for (Glyph& g : s_glyphs) {
            const size_t bytes = FntGlyphMeasure(kFntBuiltinGlyphs + offset, kFntBuiltinGlyphBytes - offset);
            if (!bytes)
                break;
            FntGlyphDecode(kFntBuiltinGlyphs + offset, bytes, &g.header, &g.coverage);
            offset += bytes;
        }
    });
    return s_glyphs;
}

const Glyph* GlyphOf(char16_t ch) {
    if (ch < FNT_BUILTIN_FIRST || ch >= FNT_BUILTIN_END)
        ch = u'?';
    const Glyph& g = Glyphs()[ch - FNT_BUILTIN_FIRST];
    return g.coverage.empty() ? nullptr : &g;
}

constexpr uint32_t kSpaceWidth = 5;

uint32_t Advance(char16_t ch, uint32_t textFlags) {
    const uint32_t s = DnTextScale(textFlags);
    if (ch == u' ')
        return kSpaceWidth * s;
    const Glyph* g = GlyphOf(ch);
    return ((g ? g->header.width : kSpaceWidth) + 1 + ((textFlags & DN_TEXT_BOLD) ? 1 : 0)) * s;
}

void DrawGlyph(const DnSurface& surface, int32_t x, int32_t y, char16_t ch, uint32_t argb, uint32_t s) {
    const Glyph* g = ch == u' ' ? nullptr : GlyphOf(ch);
    if (!g)
        return;
    for (uint32_t row = 0; row < g->header.height; ++row)
        for (uint32_t col = 0; col < g->header.width; ++col) {
            const uint8_t coverage = g->coverage[row * g->header.width + col];
            if (!coverage)
                continue;
            for (uint32_t sy = 0; sy < s; ++sy)
                for (uint32_t sx = 0; sx < s; ++sx)
                    DnBlendPixel(surface, x + int32_t(col * s + sx),
                                 y + int32_t((g->header.top + row) * s + sy), argb, coverage);
        }
}

// The text split into lines that fit width (breaking at the last blank that
// fits; a word longer than the width stands alone).
std::vector<std::u16string> Lines(const std::u16string& text, uint32_t width, uint32_t textFlags) {
    std::vector<std::u16string> lines;
    if (!(textFlags & DN_TEXT_WRAP)) {
        lines.push_back(text);
        return lines;
    }
    std::u16string line;
    uint32_t lineWidth = 0;
    size_t lastBlank = std::u16string::npos;
    for (char16_t ch : text) {
        if (ch == u'\n') {
            lines.push_back(line);
            line.clear();
            lineWidth = 0;
            lastBlank = std::u16string::npos;
            continue;
        }
        const uint32_t advance = Advance(ch, textFlags);
        if (lineWidth + advance > width && !line.empty() && ch != u' ' && lastBlank != std::u16string::npos) {
            std::u16string rest = line.substr(lastBlank + 1);
            lines.push_back(line.substr(0, lastBlank));
            line = rest;
            lineWidth = DnTextWidth(line, textFlags);
            lastBlank = std::u16string::npos;
        }
        if (ch == u' ')
            lastBlank = line.size();
        line.push_back(ch);
        lineWidth += advance;
    }
    lines.push_back(line);
    return lines;
}

}  // namespace

void DnBlendPixel(const DnSurface& surface, int32_t x, int32_t y, uint32_t argb, uint32_t coverage) {
    if (x < surface.clip.left || y < surface.clip.top || x >= surface.clip.right ||
        y >= surface.clip.bottom || x < 0 || y < 0 || uint32_t(x) >= surface.width ||
        uint32_t(y) >= surface.height)
        return;
    const uint32_t a = ((argb >> 24) * coverage + 127) / 255;
    uint8_t* p = surface.bits + (size_t(y) * surface.width + uint32_t(x)) * 3;
    p[0] = DnBlend(argb & 0xFF, a, p[0]);
    p[1] = DnBlend((argb >> 8) & 0xFF, a, p[1]);
    p[2] = DnBlend((argb >> 16) & 0xFF, a, p[2]);
}

uint32_t DnTextScale(uint32_t textFlags) {
    return (textFlags & DN_TEXT_SIZE_36) ? 2 : 1;
}

uint32_t DnTextLineHeight(uint32_t textFlags) {
    return FNT_BUILTIN_CELL_HEIGHT * DnTextScale(textFlags);
}

uint32_t DnTextWidth(const std::u16string& text, uint32_t textFlags) {
    uint32_t width = 0;
    for (char16_t ch : text)
        width += Advance(ch, textFlags);
    return width;
}

void DnDrawText(const DnSurface& surface, const DnRect& rect, const std::u16string& text, uint32_t argb,
                uint32_t textFlags, int32_t offset) {
    DnSurface clipped = surface;
    clipped.clip = {std::max(surface.clip.left, rect.left), std::max(surface.clip.top, rect.top),
                    std::min(surface.clip.right, rect.right), std::min(surface.clip.bottom, rect.bottom)};
    const uint32_t width = rect.right > rect.left ? uint32_t(rect.right - rect.left) : 0;
    const int32_t height = rect.bottom - rect.top;
    const std::vector<std::u16string> lines = Lines(text, width, textFlags);
    const int32_t lineHeight = int32_t(DnTextLineHeight(textFlags));
    const int32_t total = lineHeight * int32_t(lines.size());
    int32_t y = rect.top;
    if (textFlags & DN_TEXT_MIDDLE)
        y += (height - total) / 2;
    else if (textFlags & DN_TEXT_BOTTOM)
        y += height - total;
    const uint32_t s = DnTextScale(textFlags);
    for (const std::u16string& line : lines) {
        if (y >= rect.bottom)
            break;
        const int32_t lineWidth = int32_t(DnTextWidth(line, textFlags));
        int32_t x = rect.left;
        if (textFlags & DN_TEXT_CENTRE)
            x += (int32_t(width) - lineWidth) / 2;
        else if (textFlags & DN_TEXT_RIGHT)
            x += int32_t(width) - lineWidth;
        x += offset;
        const int32_t lineY = y + offset;
        int32_t pen = x;
        for (char16_t ch : line) {
            DrawGlyph(clipped, pen, lineY, ch, argb, s);
            if (textFlags & DN_TEXT_BOLD)
                DrawGlyph(clipped, pen + int32_t(s), lineY, ch, argb, s);
            pen += int32_t(Advance(ch, textFlags));
        }
        if (textFlags & DN_TEXT_UNDERLINE)
            for (int32_t px = x; px < pen; ++px)
                for (uint32_t t = 0; t < s; ++t)
                    DnBlendPixel(clipped, px, lineY + lineHeight - int32_t(2 * s) + int32_t(t), argb);
        y += lineHeight;
    }
}
