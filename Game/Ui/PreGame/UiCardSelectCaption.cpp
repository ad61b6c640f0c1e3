// Carousel card captions as glyph models (see UiCardSelectCaption.h).
#include "Game/Ui/PreGame/UiCardSelectCaption.h"

#include <algorithm>
#include <cmath>

#include "Base/Rtl/TArray.h"
#include "Engine/Frame/FrameDraw.h"
#include "Engine/Frame/FrameText.h"
#include "Engine/Gr/Font/GrFont.h"
#include "Engine/Gr/GrModel.h"
#include "Engine/Gr/GrModelScene.h"
#include "Engine/Gr/GrTransform.h"

namespace {

constexpr float PI = 3.14159265f;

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

// The widest run of the text between two places where a line may break
// (blanks, and between ideographs), without the blanks that end it.
float WidestWord(FrameId frame, const char16_t* text, uint32_t length) {
    const uint32_t options[4] = {FRAME_TEXT_SINGLE_LINE, FRAME_TEXT_STYLE_DEFAULT, GR_TEXT_GLOW, 0};
    float widest = 0.0f;
    uint32_t start = 0;
    for (uint32_t i = 1; i <= length; ++i) {
        if (i < length && !FrameTextCanBreak(text, text + i))
            continue;
        uint32_t end = i;
        while (end > start && (text[end - 1] == u' ' || text[end - 1] == u'\n'))
            --end;
        if (end > start)
            widest = std::max(widest,
                              FrameMeasureText(frame, text + start, end - start, {0, 0, 1e6f, 1e6f}, options, nullptr).x);
        start = i;
    }
    return widest;
}

// One line, or lines broken at blanks only: laid out in a box as wide as
// the room, or as the widest word when that is wider (so that no word is
// broken in two); a caption wider than the room is then shrunk to fit it.
MathRect LayOutFitted(FrameId frame, const char16_t* text, uint32_t length, float room, float height,
                      uint32_t color, std::vector<UiCardCaptionGlyph>* glyphs, float* fit) {
    const float width = std::max(room, std::ceil(WidestWord(frame, text, length)) + 1.0f);
    const MathRect r = LayOut(frame, text, length, {0, 0, width, height}, color, glyphs);
    const float taken = r.x1 - r.x0;
    *fit = taken > room ? room / taken : 1.0f;
    return r;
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
    caption->fit = 1.0f;
    caption->anchor = {0, 0, 0};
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
        // face's bottom edge, within the face's width.
        const MathRect r = LayOutFitted(frame, text, length, px, py, color, &glyphs, &caption->fit);
        caption->anchor = {0.0f, -UI_CARD_CAPTION_FOOT * py, 0.0f};
        for (UiCardCaptionGlyph& glyph : glyphs)
            glyph.offset = {-(r.x0 + r.x1) / 2.0f, -r.y0 - UI_CARD_CAPTION_FOOT * py, UI_CARD_CAPTION_LIFT};
    } else if (!stacked) {
        // One line as long as the card is high, turned a quarter (by
        // -pi / 2 on the world stack: it runs up the card from near its
        // bottom, its foot along the face's right edge).
        const MathRect r = LayOutFitted(frame, text, length, py, px, color, &glyphs, &caption->fit);
        caption->turned = true;
        caption->anchor = {-UI_CARD_CAPTION_FOOT * py, -UI_CARD_CAPTION_FOOT * px, 0.0f};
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
    // A caption too wide for the card shrinks towards its foot.
    const MathVec3 anchor = caption->anchor;
    GrTransformTranslate(GR_TRANSFORM_WORLD, anchor);
    GrTransformScale(GR_TRANSFORM_WORLD, {caption->fit, caption->fit, 1.0f});
    for (UiCardCaptionGlyph& glyph : caption->glyphs) {
        GrTransformPush(GR_TRANSFORM_WORLD);
        GrTransformTranslate(GR_TRANSFORM_WORLD,
                             {glyph.offset.x - anchor.x, glyph.offset.y - anchor.y, glyph.offset.z - anchor.z});
        GrModelSetTransform(glyph.model, 0);
        glyph.placed = *GrTransformGetMatrix(GR_TRANSFORM_WORLD);
        GrTransformPop(GR_TRANSFORM_WORLD, 1);
        GrModelSetAlpha(glyph.model, alpha);
    }
    GrTransformPop(GR_TRANSFORM_WORLD, 1);
}
