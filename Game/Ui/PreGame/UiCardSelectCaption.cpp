// Carousel card captions as glyph models (see UiCardSelectCaption.h).
#include "Game/Ui/PreGame/UiCardSelectCaption.h"

#include <algorithm>

#include "Base/Rtl/TArray.h"
#include "Engine/Frame/FrameDraw.h"
#include "Engine/Frame/FrameText.h"
#include "Engine/Gr/Font/GrFont.h"
#include "Engine/Gr/GrModel.h"
#include "Engine/Gr/GrModelScene.h"
#include "Engine/Gr/GrTransform.h"

namespace {

constexpr float PI = 3.14159265f;
// How wide a caption across the card may be, in shares of the face's width.
constexpr float kAcross = 2.0f;

// Lays text out in the box, centred across, with the glow effect; appends
// its models to glyphs and gives the extent it took.
MathRect LayOut(FrameId frame, const char16_t* text, uint32_t length, const MathRect& box, uint32_t color,
                std::vector<UiCardCaptionGlyph>* glyphs) {
    const uint32_t options[4] = {FRAME_TEXT_CENTER, FRAME_TEXT_STYLE_DEFAULT, GR_TEXT_GLOW, color};
    struct FrameTextLayout layout = {};
    layout.flags = FRAME_TEXT_LAYOUT_RECT;
    TArray<HGrModel> models(8);
    FrameBuildTextModels(frame, text, length, box, options, &layout, &models);
    for (HGrModel model : models)
        glyphs->push_back({model, {0, 0, 0}, {}});
    return layout.rect;
}

}  // namespace

void UiCardCaptionClose(UiCardCaption* caption) {
    for (UiCardCaptionGlyph& glyph : caption->glyphs)
        GrModelClose(glyph.model);
    caption->glyphs.clear();
    caption->waiting = false;
}

void UiCardCaptionLayout(FrameId frame, UiCardCaption* caption, const UiCardCaptionSize& size, uint32_t color,
                         bool stacked) {
    UiCardCaptionClose(caption);
    caption->turned = false;
    if (!caption->decoded || caption->text.empty() || !(size.px > 0.0f) || !(size.py > 0.0f))
        return;
    const uint32_t lookups = GrFontGetWaitingLookups();
    const uint32_t streamed = GrFontGetStreamedRanges();
    const float px = size.px, py = size.py;
    const char16_t* text = caption->text.c_str();
    const uint32_t length = uint32_t(caption->text.size());
    std::vector<UiCardCaptionGlyph>& glyphs = caption->glyphs;
    if (!caption->vertical) {
        // Across the face's lower half, centred, its foot just above the
        // face's bottom edge. A word wider than a narrow card still shows
        // whole, centred on it, rather than broken in two.
        const MathRect r = LayOut(frame, text, length, {0, 0, kAcross * px, py}, color, &glyphs);
        for (UiCardCaptionGlyph& glyph : glyphs)
            glyph.offset = {-(r.x0 + r.x1) / 2.0f, -r.y0 - UI_CARD_CAPTION_FOOT * py, UI_CARD_CAPTION_LIFT};
    } else if (!stacked) {
        // One line as long as the card is high, turned a quarter (by
        // -pi / 2 on the world stack: it runs up the card from near its
        // bottom, its foot along the face's right edge).
        const MathRect r = LayOut(frame, text, length, {0, 0, py, px}, color, &glyphs);
        caption->turned = true;
        for (UiCardCaptionGlyph& glyph : glyphs)
            glyph.offset = {-r.x0 - UI_CARD_CAPTION_FOOT * py, -r.y0 - UI_CARD_CAPTION_FOOT * px,
                            UI_CARD_CAPTION_LIFT};
    } else {
        // Each character by itself, centred across and stacked downwards,
        // the last standing on the caption's foot.
        struct Placed {
            size_t first, end;
            MathRect extent;
        };
        std::vector<Placed> placed;
        for (uint32_t i = 0; i < length; ++i) {
            const size_t first = glyphs.size();
            const MathRect r = LayOut(frame, text + i, 1, {0, 0, py, px}, color, &glyphs);
            placed.push_back({first, glyphs.size(), r});
        }
        float below = 0.0f;  // the heights of the characters after this one
        for (size_t k = placed.size(); k-- > 0;) {
            const Placed& p = placed[k];
            const MathRect& r = p.extent;
            for (size_t g = p.first; g < p.end; ++g)
                glyphs[g].offset = {-(r.x0 + r.x1) / 2.0f, below - r.y0 - UI_CARD_CAPTION_FOOT * py,
                                    UI_CARD_CAPTION_LIFT};
            below += std::max(0.0f, r.y1 - r.y0);
        }
    }
    caption->waiting = GrFontGetWaitingLookups() != lookups;
    caption->streamed = streamed;
}

bool UiCardCaptionNeedsLayout(const UiCardCaption& caption) {
    return caption.waiting && GrFontGetStreamedRanges() != caption.streamed;
}

void UiCardCaptionPlace(UiCardCaption* caption, MathVec3 scale, uint32_t alpha) {
    if (caption->glyphs.empty())
        return;
    GrTransformPush(GR_TRANSFORM_WORLD);
    GrTransformScale(GR_TRANSFORM_WORLD, scale);
    if (caption->turned)
        GrTransformRotate(GR_TRANSFORM_WORLD, -PI / 2.0f, {0.0f, 0.0f, 1.0f});
    for (UiCardCaptionGlyph& glyph : caption->glyphs) {
        GrTransformPush(GR_TRANSFORM_WORLD);
        GrTransformTranslate(GR_TRANSFORM_WORLD, glyph.offset);
        GrModelSetTransform(glyph.model, 0);
        glyph.placed = *GrTransformGetMatrix(GR_TRANSFORM_WORLD);
        GrTransformPop(GR_TRANSFORM_WORLD, 1);
        GrModelSetAlpha(glyph.model, alpha);
    }
    GrTransformPop(GR_TRANSFORM_WORLD, 1);
}
