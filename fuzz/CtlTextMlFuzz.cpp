// Marked-up text comes from string files and from other players (chat,
// mail, guild notes): whatever the units, tags and parameters, the walk
// ends, never reads past the text, hands out runs that lie inside it and
// fires no assertion. The first bytes choose the layout (the rectangle,
// how many units one snippet takes, whether pictures are drawn); the rest
// is the text, two bytes a unit.
#include "Engine/Controls/CtlTextMl.h"
#include "Engine/Frame/FrameRect.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

using namespace CtlTextMl;

namespace {

struct Walk {
    const char16_t* begin;
    const char16_t* end;
    uint32_t limit;  // the most units one snippet lays out
    uint32_t snippets = 0;
};

void Snippet(const MarkupState&, const MathRect& rect, MathVec2* pen, MathRect* bounds, uint32_t* count,
             const char16_t* text, void* ctl) {
    auto* walk = static_cast<Walk*>(ctl);
    // Every run lies inside the text it came from.
    if (text < walk->begin || text + *count > walk->end)
        abort();
    ++walk->snippets;
    const uint32_t n = *count < walk->limit ? *count : walk->limit;
    pen->x += 8.0f * float(n);
    *bounds = {rect.x0, rect.y1 + pen->y - 10, rect.x0 + pen->x, rect.y1 + pen->y};
    *count = n;
}

void Image(const MarkupState&, HGrMaterial, MathVec2, MathVec2, MathVec2, MathVec2, MathVec2, void*) {}

// File 5 is a picture, file 6 is not one, the others are missing.
PictureResult Pictures(uint32_t fileId, HGrMaterial* material) {
    if (fileId == 6)
        return PICTURE_NOT_IMAGE;
    if (fileId != 5)
        return PICTURE_MISSING;
    *material = nullptr;
    return PICTURE_OK;
}

float StyleHeight(uint32_t style) {
    return style == 1 ? 20.0f : 10.0f;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 3)
        return 0;
    static const FrameFontHooks hooks = {nullptr, nullptr, StyleHeight};
    FrameSetFontHooks(&hooks);
    SetPictureSource(Pictures);

    const uint8_t layout = data[0];
    const float width = float(data[1]) * 4.0f;
    const float height = float(data[2]) * 4.0f;
    data += 3;
    size -= 3;
    // The text sits in a buffer of its own size (plus its terminator) so
    // that the sanitizer sees any read past it.
    std::vector<char16_t> text(size / 2 + 1);
    for (size_t i = 0; i + 1 < size; i += 2)
        text[i / 2] = char16_t(data[i] | data[i + 1] << 8);
    text.back() = 0;

    Walk walk{text.data(), text.data() + text.size() - 1, (layout & 3) == 0 ? 0xFFFFFFFFu : (layout & 3)};
    MarkupState base = {};
    base.textStyle = -1;
    base.linkColor = 0xff64beeb;
    base.hoverColor = 0xff78d2ff;
    MathRect bounds = {};
    MarkupArgs args = {};
    args.baseState = &base;
    args.baseHeight = 10;
    args.rect = {0, 0, width, height};
    args.boundsOut = &bounds;
    args.text = text.data();
    // Pictures the caller supplies by index; never dereferenced by the walk.
    static const HGrMaterial kImages[2] = {reinterpret_cast<HGrMaterial>(uintptr_t(0x10)),
                                           reinterpret_cast<HGrMaterial>(uintptr_t(0x20))};
    args.images = kImages;
    args.imageCount = (layout & 16) ? 2 : 0;
    args.imageFunc = (layout & 4) ? Image : nullptr;
    args.snippetFunc = Snippet;
    args.ctl = &walk;
    args.logErrors = (layout & 8) != 0;
    Markup(args);

    SetPictureSource(nullptr);
    FrameSetFontHooks(nullptr);
    return 0;
}
