// Drawing the controls into the window's picture.
#include "Game/Download/Window/DnDlg.h"

#include "Base/Rtl/Assert.h"
#include "Game/Download/Window/DnDlgPicture.h"
#include "Game/Download/Window/DnDlgText.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

// Right and bottom are exclusive, so an empty rectangle, such as that of a bar at value 0, draws
// nothing.
void Fill(const DnSurface& s, const DnRect& r, uint32_t argb) {
    for (int32_t y = r.top; y < r.bottom; ++y)
        for (int32_t x = r.left; x < r.right; ++x)
            DnBlendPixel(s, x, y, argb);
}

// An outline of the given thickness inside r.
void Outline(const DnSurface& s, const DnRect& r, uint32_t argb, int32_t thickness) {
    // Each pixel is visited once, so a translucent colour is not blended twice at the corners.
    for (int32_t y = r.top; y < r.bottom; ++y)
        for (int32_t x = r.left; x < r.right; ++x)
            if (x < r.left + thickness || x >= r.right - thickness || y < r.top + thickness ||
                y >= r.bottom - thickness)
                DnBlendPixel(s, x, y, argb);
}

// Adds delta to blue, green and red and keeps alpha. The clamp stops a channel from spilling into
// its neighbour: 0xFF204080 with 64 gives 0xFF6080C0, and with -64 it gives 0xFF000040.
uint32_t Shade(uint32_t argb, int32_t delta) {
    uint32_t out = argb & 0xFF000000;
    for (int shift = 0; shift < 24; shift += 8) {
        const int32_t c = std::clamp(int32_t((argb >> shift) & 0xFF) + delta, 0, 255);
        out |= uint32_t(c) << shift;
    }
    return out;
}

void DrawButton(const DnSurface& s, const DnControl& c, DnRect r) {
    if (r.right - r.left < 2 || r.bottom - r.top < 2)
        return;
    // The frame takes the outermost pixel on each side; face, edges, text and focus dots then all
    // use the smaller rectangle.
    if (c.flags & DN_CTL_DEFAULT_FRAME) {
        Outline(s, r, 0xFF000000, 1);
        r = {r.left + 1, r.top + 1, r.right - 1, r.bottom - 1};
    }
    const bool pressed = c.flags & DN_CTL_PRESSED;
    Fill(s, r, c.colour);
    // Pressed, all four edges take the dark shade, so the button loses its raised look.
    const uint32_t light = pressed ? Shade(c.colour, -64) : Shade(c.colour, 64);
    const uint32_t dark = Shade(c.colour, -64);
    for (int32_t x = r.left; x < r.right; ++x) {
        DnBlendPixel(s, x, r.top, light);
        DnBlendPixel(s, x, r.bottom - 1, dark);
    }
    for (int32_t y = r.top; y < r.bottom; ++y) {
        DnBlendPixel(s, r.left, y, light);
        DnBlendPixel(s, r.right - 1, y, dark);
    }
    DnDrawText(s, r, c.text, c.colour2, c.textFlags, pressed ? 1 : 0);
    // The dots sit 4 pixels in from each edge, so a side must be at least 9 pixels to leave room
    // for them.
    if ((c.flags & DN_CTL_FOCUSED) && r.right - r.left > 8 && r.bottom - r.top > 8) {
        const DnRect f = {r.left + 4, r.top + 4, r.right - 4, r.bottom - 4};
        for (int32_t x = f.left; x < f.right; x += 2) {
            DnBlendPixel(s, x, f.top, 0xFF000000);
            DnBlendPixel(s, x, f.bottom - 1, 0xFF000000);
        }
        for (int32_t y = f.top; y < f.bottom; y += 2) {
            DnBlendPixel(s, f.left, y, 0xFF000000);
            DnBlendPixel(s, f.right - 1, y, 0xFF000000);
        }
    }
}

void DottedFrame(const DnSurface& s, const DnRect& f) {
    for (int32_t x = f.left; x < f.right; x += 2) {
        DnBlendPixel(s, x, f.top, 0xFF000000);
        DnBlendPixel(s, x, f.bottom - 1, 0xFF000000);
    }
    for (int32_t y = f.top; y < f.bottom; y += 2) {
        DnBlendPixel(s, f.left, y, 0xFF000000);
        DnBlendPixel(s, f.right - 1, y, 0xFF000000);
    }
}

void DrawLink(const DnSurface& s, const DnControl& c, const DnRect& r) {
    DnDrawText(s, r, c.text, (c.flags & DN_CTL_HOVERED) ? c.colour2 : c.colour, c.textFlags);
    if (!(c.flags & DN_CTL_FOCUSED))
        return;
    // Around the text's measured extent (one line, left aligned).
    const int32_t width = std::min(int32_t(DnTextWidth(c.text, c.textFlags, s.textScale)), r.right - r.left);
    // Like the width, the height is capped by the rectangle, so the frame around long text ends at
    // the link's edge.
    const int32_t height = std::min(int32_t(DnTextLineHeight(c.textFlags, s.textScale)), r.bottom - r.top);
    DottedFrame(s, {r.left, r.top, r.left + width, r.top + height});
}

// Disabled controls are drawn in their colour washed out toward grey.
uint32_t Greyed(uint32_t argb) {
    // Each channel becomes (c + 256) / 3, one part colour to two parts mid grey: 0 gives 85 and
    // 255 gives 170. That fits a byte, so no clamp is needed.
    uint32_t out = argb & 0xFF000000;
    for (int shift = 0; shift < 24; shift += 8)
        out |= ((((argb >> shift) & 0xFF) + 0x80 * 2) / 3) << shift;
    return out;
}

void DrawCheckBox(const DnSurface& s, const DnControl& c, const DnRect& r) {
    const bool disabled = c.flags & DN_CTL_DISABLED;
    const uint32_t colour = disabled ? Greyed(c.colour) : c.colour;
    // The box is 13 design units but no taller than the control: at scale 2 it is 26 pixels, or 20
    // in a control 20 pixels high.
    const int32_t side = std::min<int32_t>(int32_t(std::lround(13 * s.textScale)), r.bottom - r.top);
    const int32_t top = r.top + (r.bottom - r.top - side) / 2;
    const DnRect box = {r.left, top, r.left + side, top + side};
    Fill(s, box, disabled ? 0xFFE0E0E0 : 0xFFFFFFFF);
    Outline(s, box, 0xFF404040, 1);
    if (c.value) {
        // A tick from the lower left corner's middle down and up to the right.
        for (int32_t i = 0; i < side - 6; ++i) {
            // With a side of 13 the tick covers x 3 to 9 inside the box, and y runs 6, 7, 8, 7, 6,
            // 5, 4. Both formulas give the same y at i = 2, the lowest point, so the stroke has no
            // gap there.
            const int32_t x = box.left + 3 + i;
            const int32_t y =
                i < (side - 6) / 3 ? box.top + side / 2 + i : box.top + side / 2 + (side - 6) / 3 * 2 - i;
            DnBlendPixel(s, x, y, colour);
            DnBlendPixel(s, x, y + 1, colour);
        }
    }
    const DnRect label = {box.right + int32_t(std::lround(4 * s.textScale)), r.top, r.right, r.bottom};
    DnDrawText(s, label, c.text, colour, c.textFlags);
    if (c.flags & DN_CTL_FOCUSED) {
        // Unless the label's space caps it, the frame extends one pixel past the text on both
        // sides: hence + 2 here and - 1 on the left below.
        const int32_t width =
            std::min(int32_t(DnTextWidth(c.text, c.textFlags, s.textScale)) + 2, label.right - label.left);
        const int32_t height =
            std::min(int32_t(DnTextLineHeight(c.textFlags, s.textScale)), label.bottom - label.top);
        const int32_t y = label.top + (label.bottom - label.top - height) / 2;
        DottedFrame(s, {label.left - 1, y, label.left - 1 + width, y + height});
    }
}

void DrawEdit(const DnSurface& s, const DnControl& c, const DnRect& r) {
    // Read-only and disabled boxes share the pale background and show no typing mark, but only a
    // disabled one has its text greyed.
    const bool inactive = c.flags & (DN_CTL_DISABLED | DN_CTL_READ_ONLY);
    Fill(s, r, inactive ? 0xFFF0F0F0 : c.colour2);
    Outline(s, r, (c.flags & DN_CTL_FOCUSED) ? 0xFF3060C0 : 0xFF808080, 1);
    // A copy, so the typing mark never enters the control's own text.
    std::u16string text = c.text;
    if ((c.flags & DN_CTL_FOCUSED) && !inactive)
        text.push_back(u'_');  // where the next character goes
    // Long text shows its end: the lines that do not fit drop off the top.
    const DnRect inner = {r.left + 3, r.top + 2, r.right - 3, r.bottom - 2};
    // Only wrapped text that is not read-only is forced to the bottom; a read-only box keeps the
    // alignment of its own flags.
    DnDrawText(
        s, inner, text, (c.flags & DN_CTL_DISABLED) ? Greyed(c.colour) : c.colour,
        c.textFlags | ((c.textFlags & DN_TEXT_WRAP) && !(c.flags & DN_CTL_READ_ONLY) ? DN_TEXT_BOTTOM : 0u));
}

std::u16string PercentText(uint32_t percent) {
    std::string narrow = std::to_string(percent) + "%";
    return std::u16string(narrow.begin(), narrow.end());
}

}  // namespace

// Redraws the whole picture from the controls' current state, in list order, so later controls
// cover earlier ones. It leaves m_dirty as it is.
void CDnDlgWindow::Paint() {
    ASSERTMSG(!m_bits.empty() || !m_pixelWidth || !m_pixelHeight, "m_bits");
    std::fill(m_bits.begin(), m_bits.end(), uint8_t(0));
    // Text grows with the window: its pixels per design unit (the smaller
    // of the two axes).
    const float textScale = std::min(float(m_pixelWidth) / float(m_designWidth),
                                     float(m_pixelHeight) / float(m_designHeight));
    const DnSurface s = {m_bits.data(),
                         m_pixelWidth,
                         m_pixelHeight,
                         {0, 0, int32_t(m_pixelWidth), int32_t(m_pixelHeight)},
                         textScale > 0 ? textScale : 1};
    for (const DnControl& shown : m_controls) {
        if (shown.flags & DN_CTL_HIDDEN)
            continue;
        // Declared outside the if because c may refer to it for the rest of the iteration. Check
        // boxes and edit boxes grey themselves when drawn. A button keeps its face colour and
        // greys only its label, while a link greys both its normal and its hover colour.
        DnControl greyed;
        if ((shown.flags & DN_CTL_DISABLED) && (shown.kind == DN_BUTTON || shown.kind == DN_LINK)) {
            greyed = shown;
            greyed.colour2 = Greyed(shown.colour2);
            greyed.colour = shown.kind == DN_LINK ? Greyed(shown.colour) : shown.colour;
        }
        const DnControl& c =
            (shown.flags & DN_CTL_DISABLED) && (shown.kind == DN_BUTTON || shown.kind == DN_LINK) ? greyed
                                                                                                  : shown;
        const DnRect r = Scale(c.rect);
        const int32_t width = r.right - r.left;
        // There is a case for every DnControlKind and no default, so a new kind draws nothing
        // until it gets one.
        switch (c.kind) {
            case DN_BUTTON:
                DrawButton(s, c, r);
                break;
            case DN_PANEL:
                Fill(s, r, c.colour);
                break;
            case DN_BORDER:
                Outline(s, r, c.colour, 2);
                break;
            case DN_BAR: {
                // The cap keeps the fill inside the rectangle, and the 64-bit product keeps a wide
                // bar from overflowing. The division truncates: in 200 pixels, 1024 fills 50 and
                // 4095 fills 199.
                const uint32_t value = std::min(c.value, DN_BAR_MAX);
                Fill(s, {r.left, r.top, r.left + int32_t(int64_t(width) * value / DN_BAR_MAX), r.bottom},
                     c.colour);
                break;
            }
            case DN_PERCENT_BAR: {
                const uint32_t percent = std::min(c.value, 100u);
                Outline(s, r, c.colour, 2);
                // The outline takes 2 pixels on each side. The share is rounded to nearest: 33
                // percent of 50 is 16.5 and fills 17. The text is drawn last so that the fill does
                // not cover it.
                const int32_t inner = std::max(width - 4, 0);
                Fill(
                    s,
                    {r.left + 2, r.top + 2, r.left + 2 + (int32_t(percent) * inner + 50) / 100, r.bottom - 2},
                    c.colour);
                DnDrawText(s, r, PercentText(percent), c.colour2, c.textFlags);
                break;
            }
            case DN_TEXT:
                DnDrawText(s, r, c.text, c.colour, c.textFlags);
                break;
            case DN_LINK:
                DrawLink(s, c, r);
                break;
            case DN_PICTURE:
                if (c.pixels)
                    DnDrawPicture(s, r, *c.pixels);
                break;
            case DN_PICTURE_BAR:
                if (c.pixels)
                    DnDrawPictureBar(s, r, *c.pixels, c.value, c.colour);
                break;
            case DN_IMAGE:
                if (c.pixels)
                    DnDrawImage(s, r, *c.pixels);
                break;
            case DN_PATTERN:
                // The column width comes from whole divisions, so at 1.5 times the design size it
                // is still 1 pixel; the lower bound serves windows smaller than their design.
                DnDrawPattern(
                    s, r, c.colours,
                    std::max(1u, std::min(m_pixelWidth / m_designWidth, m_pixelHeight / m_designHeight)));
                break;
            case DN_CHECK_BOX:
                DrawCheckBox(s, c, r);
                break;
            case DN_EDIT:
                DrawEdit(s, c, r);
                break;
            case DN_MENU_ITEM:
                // Focus changes the colour and hover adds the underline, so an item can show both
                // at once.
                DnDrawText(s, r, c.text, (c.flags & DN_CTL_FOCUSED) ? c.colour2 : c.colour,
                           c.textFlags | ((c.flags & DN_CTL_HOVERED) ? DN_TEXT_UNDERLINE : 0u));
                break;
        }
    }
}
