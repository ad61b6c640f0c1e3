// Font range files come from the archive and the file servers: parsing the
// glyph records, deriving the shading and kerning profiles from them, and
// measuring and rasterising text in them must stay inside the data whatever
// the bytes say, and a bad file must only fail its range.
#include "Engine/Gr/Font/FntColor.h"
#include "Engine/Gr/Font/FntFont.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2)
        return 0;
    // The first byte picks the range's size and the effects.
    const uint32_t span = 1 + data[0] % 96;
    const uint32_t flags = data[1] | (uint32_t(data[0] >> 7) << 8);  // every effect, hotkeys and lines
    static HGrFont font = GrFontCreate(true, {24, 24});
    CGrFont* object = FntFontFrom(font);
    object->m_ranges.clear();
    GrFontAddRange(font, 'A', 'A' + span, u"");
    FntFontLoadRangeData(object, 0, data + 2, size - 2);

    char16_t text[64];
    for (uint32_t i = 0; i < 63; ++i)
        text[i] = char16_t('A' + (i * 7 + data[i % size]) % (span + 2));
    text[63] = 0;
    uint32_t chars = 0;
    float width = 0;
    GrFontMeasure(font, text, 63, 300, 24, flags, &chars, &width);
    const float pos[3] = {0, 0, 0};
    const float clip[4] = {-5, -5, 300, 30};
    HGrTextModel model = GrFontBuildModel(font, text, 63, 24, pos, clip, 0xFFFFFFFF, flags);
    GrTextModelClose(model);
    // The device ages the colour ramps every frame; here each input is a frame.
    FntColorAgeRamps(true);
    return 0;
}
