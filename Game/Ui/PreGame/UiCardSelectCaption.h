// The caption of a carousel card: its decoded text laid out by the frame's
// text drawing (FrameBuildTextModels) into glyph models, which the carousel
// draws in its 3-D pass on the card, so that the caption moves, tilts,
// grows and fades with it. The text is laid out once, in pixels of the size
// the card's face shows at the path's far depth, and scaled onto the face.
// Used by UiCardSelect. Game thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Base/Rtl/Math.h"
#include "Engine/Frame/FrameMsg.h"
#include "Engine/Gr/GrMatrix.h"
#include "Engine/Gr/GrTypes.h"

struct UiCardCaptionGlyph {
    HGrModel model = nullptr;
    MathVec3 offset = {0, 0, 0};  // in caption pixels, from the card's centre
    GrMatrix placed = {};        // the world transform it was last given
};

struct UiCardCaption {
    std::u16string coded;
    std::u16string text;  // decoded
    bool decoded = false;
    bool vertical = false;  // written along the card's height
    bool turned = false;    // one line turned a quarter (vertical outside the stacked language)
    // A caption wider than the card is shrunk by fit towards anchor, its
    // foot (caption pixels from the card's centre, before any turn); its
    // lines break at blanks only.
    float fit = 1.0f;
    MathVec3 anchor = {0, 0, 0};
    std::vector<UiCardCaptionGlyph> glyphs;
    // Laid out while a font range was still on its way: laid out again once
    // the fonts' count of arrived ranges moves on from `streamed`.
    bool waiting = false;
    uint32_t streamed = 0;
};

// How large the caption's pixels are: the face's size on screen at the
// far depth, in frame units, divided by the caption scale; scale receives
// face units per caption pixel (x, y, 1).
struct UiCardCaptionSize {
    float px = 0.0f, py = 0.0f;
    MathVec3 scale = {0, 0, 1};
};

// Lays the decoded text out again in the frame's text style, in colour
// (ARGB): new glyph models replace the old. stacked: a vertical caption
// whose characters are laid out one by one and stacked downwards (the
// language that writes so) instead of a turned line.
void UiCardCaptionLayout(FrameId frame, UiCardCaption* caption, const UiCardCaptionSize& size, uint32_t color,
                         bool stacked);
// Lays it out again if it waited for a font range that has since arrived.
bool UiCardCaptionNeedsLayout(const UiCardCaption& caption);
void UiCardCaptionClose(UiCardCaption* caption);
// With the card's transform on the world stack's top: gives every glyph
// model its transform (scaled into face units, turned a quarter when
// written along the card, moved by its offset) and the card's alpha.
void UiCardCaptionPlace(UiCardCaption* caption, MathVec3 scale, uint32_t alpha);

// The caption's height and its foot, shares of the caption's pixel height
// from the card's centre (its bottom a 32nd of the face above the face's
// bottom edge), and how much nearer than the card plane it stands (in front
// of the face).
constexpr float UI_CARD_CAPTION_FOOT = 0.46875f;
constexpr float UI_CARD_CAPTION_LIFT = -0.01f;
