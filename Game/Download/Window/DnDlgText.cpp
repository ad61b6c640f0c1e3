// Text drawing with the download windows' fonts.
#include "Game/Download/Window/DnDlgText.h"

#include "Game/Download/Window/DnDlgFont.h"

#include <algorithm>
#include <cmath>

namespace {

// Measures text, splits it into lines and draws it into a 24-bit surface. Measuring and drawing
// both pick their font here, by line height in pixels and boldness, so they agree as long as they
// get the same flags and scale. Lines does the splitting for DnTextLines as well as DnDrawText, so
// a counted height matches what is drawn. Clipping is done by narrowing a copy of the surface,
// whose bounds DnBlendPixel checks for each pixel.
const CDnFont& FontOf(uint32_t textFlags, float scale) {
    return CDnFont::Get(DnTextLineHeight(textFlags, scale), (textFlags & DN_TEXT_BOLD) != 0);
}

// The text split into lines that fit width: a line breaks at the last blank
// that fits; a word wider than the whole width (a long path) breaks after
// its last path separator ("/" or "\\", not a leading one), else after its
// last character that fits, at least one character to a line.
std::vector<std::u16string> Lines(const std::u16string& text, uint32_t width, const CDnFont& font,
                                  uint32_t textFlags) {
    std::vector<std::u16string> lines;
    // Without wrapping the text stays one line, line feeds included.
    if (!(textFlags & DN_TEXT_WRAP)) {
        lines.push_back(text);
        return lines;
    }
    // lineWidth is the sum of the advances in line, and lastBlank is an index into line; both must
    // be renewed whenever line is replaced.
    std::u16string line;
    uint32_t lineWidth = 0;
    size_t lastBlank = std::u16string::npos;
    for (char16_t ch : text) {
        // Two feeds in a row give an empty line, and so does a feed at the end.
        if (ch == u'\n') {
            lines.push_back(line);
            line.clear();
            lineWidth = 0;
            lastBlank = std::u16string::npos;
            continue;
        }
        const uint32_t advance = font.Advance(ch);
        // With 10-pixel characters and width 40, "ab cd" overflows at "d": "ab" is pushed, the
        // blank is dropped and "c" starts the next line. A blank itself never forces a break; it
        // may hang over the edge.
        if (lineWidth + advance > width && !line.empty() && ch != u' ' && lastBlank != std::u16string::npos) {
            std::u16string rest = line.substr(lastBlank + 1);
            lines.push_back(line.substr(0, lastBlank));
            line = rest;
            lineWidth = font.Width(line);
            lastBlank = std::u16string::npos;
        }
        // Tested again because the part carried over can still be too wide together with ch.
        if (lineWidth + advance > width && !line.empty() && ch != u' ') {
            // No blank in the line: it is all one word.
            const size_t separator = line.find_last_of(u"/\\");
            // With room for six characters, "/usr/lib" overflows at "i": "/usr/" is pushed and "l"
            // carried over. A separator at the very end is left to the next step, which breaks at
            // the same place.
            if (separator != std::u16string::npos && separator > 0 && separator + 1 < line.size()) {
                std::u16string rest = line.substr(separator + 1);
                lines.push_back(line.substr(0, separator + 1));
                line = rest;
                lineWidth = font.Width(line);
            }
        }
        // Needs no reset of lastBlank: a known blank would have been used up above. A character
        // wider than the whole width still goes onto an empty line, so even width 0 makes
        // progress.
        if (lineWidth + advance > width && !line.empty() && ch != u' ') {
            lines.push_back(line);
            line.clear();
            lineWidth = 0;
        }
        if (ch == u' ')
            lastBlank = line.size();
        line.push_back(ch);
        lineWidth += advance;
    }
    // Pushed even when empty, so there is at least one line for any text.
    lines.push_back(line);
    return lines;
}

}  // namespace

// The surface bounds are tested besides the clip because a clip may reach beyond the picture.
// Coverage must be 0 to 255: a larger alpha would make 255 - a wrap round in DnBlend.
void DnBlendPixel(const DnSurface& surface, int32_t x, int32_t y, uint32_t argb, uint32_t coverage) {
    if (x < surface.clip.left || y < surface.clip.top || x >= surface.clip.right ||
        y >= surface.clip.bottom || x < 0 || y < 0 || uint32_t(x) >= surface.width ||
        uint32_t(y) >= surface.height)
        return;
    // Rounds the product: alpha 255 with coverage 128 gives 128, alpha 128 with coverage 128 gives
    // 64.
    const uint32_t a = ((argb >> 24) * coverage + 127) / 255;
    // Rows are packed without padding; at width 10, pixel (3, 2) starts at byte (2 * 10 + 3) * 3 =
    // 69.
    uint8_t* p = surface.bits + (size_t(y) * surface.width + uint32_t(x)) * 3;
    p[0] = DnBlend(argb & 0xFF, a, p[0]);
    p[1] = DnBlend((argb >> 8) & 0xFF, a, p[1]);
    p[2] = DnBlend((argb >> 16) & 0xFF, a, p[2]);
}

uint32_t DnTextDesignHeight(uint32_t textFlags) {
    // Character heights 15, 18, 22 and 36; the built-in font's 21-pixel
    // cell holds characters 17 pixels high.
    const uint32_t character = (textFlags & DN_TEXT_SIZE_36)   ? 36
                               : (textFlags & DN_TEXT_SIZE_22) ? 22
                               : (textFlags & DN_TEXT_SIZE_18) ? 18
                                                               : 15;
    // Scales the character height up to its cell, rounded to nearest: 15 * 21 / 17 is 18.5, giving
    // 19. If several size flags are set, the largest wins.
    return (character * DN_FONT_SMALL_CELL + DN_FONT_CHARACTER_HEIGHT / 2) / DN_FONT_CHARACTER_HEIGHT;
}

uint32_t DnTextLineHeight(uint32_t textFlags, float scale) {
    // Written as a negation so that NaN is caught along with zero and negative scales.
    if (!(scale > 0) || scale > 16)
        scale = 1;
    // A tiny scale would round to 0, and a font needs at least one pixel row.
    return std::max(1u, uint32_t(std::lround(float(DnTextDesignHeight(textFlags)) * scale)));
}

uint32_t DnTextWidth(const std::u16string& text, uint32_t textFlags, float scale) {
    return FontOf(textFlags, scale).Width(text);
}

std::vector<std::u16string> DnTextLines(const std::u16string& text, uint32_t width, uint32_t textFlags,
                                        float scale) {
    return Lines(text, width, FontOf(textFlags, scale), textFlags);
}

uint32_t DnTextLineCount(const std::u16string& text, uint32_t width, uint32_t textFlags, float scale) {
    return uint32_t(DnTextLines(text, width, textFlags, scale).size());
}

void DnDrawText(const DnSurface& surface, const DnRect& rect, const std::u16string& text, uint32_t argb,
                uint32_t textFlags, int32_t offset) {
    DnSurface clipped = surface;
    // Wrapped text is not cut off at the bottom: a line that starts inside
    // the rectangle is drawn whole (its descenders may reach below).
    clipped.clip = {std::max(surface.clip.left, rect.left), std::max(surface.clip.top, rect.top),
                    std::min(surface.clip.right, rect.right),
                    (textFlags & DN_TEXT_WRAP) ? surface.clip.bottom : std::min(surface.clip.bottom, rect.bottom)};
    // An inverted rectangle counts as width 0; the plain difference would turn into a huge
    // unsigned number.
    const uint32_t width = rect.right > rect.left ? uint32_t(rect.right - rect.left) : 0;
    const int32_t height = rect.bottom - rect.top;
    const CDnFont& font = FontOf(textFlags, surface.textScale);
    const std::vector<std::u16string> lines = Lines(text, width, font, textFlags);
    const int32_t lineHeight = int32_t(font.CellHeight());
    const int32_t total = lineHeight * int32_t(lines.size());
    int32_t y = rect.top;
    // Text taller than the rectangle gets a negative shift and starts above it, where the clip
    // cuts it off.
    if (textFlags & DN_TEXT_MIDDLE)
        y += (height - total) / 2;
    else if (textFlags & DN_TEXT_BOTTOM)
        y += height - total;
    const int32_t stroke = int32_t(font.Stroke());
    for (const std::u16string& line : lines) {
        // Tests where the line starts, before offset is added. As y only grows, no later line
        // could fit either.
        if (y >= rect.bottom)
            break;
        const int32_t lineWidth = int32_t(font.Width(line));
        int32_t x = rect.left;
        if (textFlags & DN_TEXT_CENTRE)
            x += (int32_t(width) - lineWidth) / 2;
        else if (textFlags & DN_TEXT_RIGHT)
            x += int32_t(width) - lineWidth;
        // The offset moves the text right and down together but leaves the clip where it was.
        x += offset;
        const int32_t lineY = y + offset;
        int32_t pen = x;
        for (char16_t ch : line) {
            font.Draw(clipped, pen, lineY, ch, argb);
            pen += int32_t(font.Advance(ch));
        }
        // The underline is stroke rows thick and begins two strokes above the cell's bottom: with
        // height 38 and stroke 2 it fills rows 34 and 35.
        if (textFlags & DN_TEXT_UNDERLINE)
            for (int32_t px = x; px < pen; ++px)
                for (int32_t t = 0; t < stroke; ++t)
                    DnBlendPixel(clipped, px, lineY + lineHeight - 2 * stroke + t, argb);
        y += lineHeight;
    }
}
