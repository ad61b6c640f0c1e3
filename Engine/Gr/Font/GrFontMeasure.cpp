// Placing glyphs: the pen with letter spacing and per-quarter kerning, the
// layout of a string that measuring and model building share, and
// measuring.
#include "Base/Rtl/Assert.h"
#include "Engine/Gr/Font/FntFont.h"

#include <algorithm>
#include <cmath>
#include <vector>

uint32_t FntPen::Place(const FntKernProfile& profile, uint32_t extra, bool flag) {
    if (!profile.flag && !flag) {
        pos = extra + std::max(pos, edge[0]);
        return pos;
    }
    uint32_t e = 0;
    for (uint32_t i = 0; i < FNT_QUARTERS; ++i) {
        if (!profile.width[i])
            continue;
        const uint32_t c = edge[i] >= profile.inset[i] ? edge[i] - profile.inset[i] : edge[i];
        pos = std::max(pos, c);
        e = std::max(e, profile.inset[i] + profile.width[i]);
    }
    pos += extra;
    // No quarter may start more than a third of the glyph before an edge.
    for (uint32_t i = 0; i < FNT_QUARTERS; ++i)
        if (edge[i] >= e / 3)
            pos = std::max(pos, edge[i] - e / 3);
    return pos;
}

uint32_t FntPen::Advance(const FntKernProfile& profile, uint32_t amount) {
    pos += amount;
    if (!profile.flag) {
        const uint32_t right = std::max(pos + profile.width[0], edge[0] + amount);
        for (uint32_t& e : edge)
            e = right;
        return right;
    }
    uint32_t result = pos;
    for (uint32_t i = 0; i < FNT_QUARTERS; ++i) {
        const uint32_t reach = profile.width[i] ? pos + profile.inset[i] + profile.width[i] : pos;
        edge[i] = std::max(reach, edge[i] + amount);
        result = std::max(result, edge[i]);
    }
    return result;
}

uint32_t FntPen::Space(uint32_t width) {
    uint32_t r = pos;
    for (uint32_t e : edge)
        r = std::max(r, e);
    pos = r + width;
    for (uint32_t& e : edge)
        e = r + width;
    return r;
}

namespace {

struct FntStep {
    uint32_t left, reach;
};

// Places one character (glyph null: a space or a missing glyph) with the
// pen and the kind of the character before it.
FntStep PlaceOne(FntPen* pen, bool* previousProfile, const FntGlyphEntry* glyph, uint32_t spacing, uint32_t bold,
                 uint32_t spaceWidth) {
    if (!glyph) {
        const uint32_t left = pen->Space(spaceWidth);
        *previousProfile = true;
        return {left, left + spaceWidth};
    }
    const FntKernProfile& profile = glyph->profile;
    FntStep step;
    if (profile.flag && !*previousProfile) {
        step.left = pen->Place(profile, spacing, false);
        step.reach = pen->Advance(profile, spacing);
    } else {
        step.left = pen->Place(profile, 0, *previousProfile);
        step.reach = pen->Advance(profile, profile.flag ? spacing : bold);
    }
    *previousProfile = profile.flag != 0;
    return step;
}

// Where a layout starting at this character must begin so that it goes on
// as this one does: the character placed by a fresh pen must leave the
// same pen state, shifted, as it left here.
uint32_t StartOf(const FntPen& pen, bool previousProfile, FntStep step, const FntGlyphEntry* glyph, uint32_t spacing,
                 uint32_t bold, uint32_t spaceWidth) {
    FntPen fresh{};
    bool freshProfile = true;
    const FntStep placed = PlaceOne(&fresh, &freshProfile, glyph, spacing, bold, spaceWidth);
    if (freshProfile != previousProfile || placed.left > step.left)
        return FNT_NO_START;
    const uint32_t shift = step.left - placed.left;
    if (pen.pos != fresh.pos + shift)
        return FNT_NO_START;
    for (uint32_t i = 0; i < FNT_QUARTERS; ++i)
        if (pen.edge[i] != fresh.edge[i] + shift)
            return FNT_NO_START;
    return shift;
}

}  // namespace

void FntLayout(CGrFont* font, const char16_t text[], uint32_t length, uint32_t flags, uint64_t limit,
               uint32_t* chars, uint32_t* width, std::vector<FntPlaced>* placed, FntPens* pens) {
    FntFontUpdateMetrics(font);
    const uint32_t bold = flags & GR_TEXT_BOLD;
    const uint32_t spacing = font->m_spacing + bold;
    FntPen pen{};
    bool previousProfile = true;
    bool marked = false;
    uint32_t counted = 0, covered = 0;
    uint32_t i = 0;
    for (; i < length && text[i]; ++i) {
        const char16_t ch = text[i];
        if ((flags & GR_TEXT_HOTKEY) && ch == u'_' && !marked) {
            marked = true;
            ++counted;
            if (pens) {
                pens->reach[i] = covered;
                if (pens->start)
                    pens->start[i] = FNT_NO_START;
            }
            continue;
        }
        const bool underline = marked;
        marked = false;
        const uint8_t* record = nullptr;
        const FntGlyphEntry* glyph = FntFontFindGlyph(font, ch, &record);
        // Ranges loaded just now change the description.
        FntFontUpdateMetrics(font);
        const FntStep step = PlaceOne(&pen, &previousProfile, glyph, spacing, bold, font->m_spaceWidth);
        if (step.reach > limit)
            break;
        covered = step.reach;
        ++counted;
        if (placed)
            placed->push_back({glyph, record, step.left, underline, glyph ? glyph->width : font->m_spaceWidth});
        if (pens) {
            pens->reach[i] = covered;
            if (pens->start)
                pens->start[i] = i % pens->startStep || underline
                                     ? FNT_NO_START
                                     : StartOf(pen, previousProfile, step, glyph, spacing, bold, font->m_spaceWidth);
        }
    }
    for (; pens && i < length; ++i) {
        pens->reach[i] = covered;
        if (pens->start)
            pens->start[i] = FNT_NO_START;
    }
    *chars = counted;
    *width = covered;
}

void GrFontMeasure(HGrFont font, const char16_t text[], uint32_t length, float widthLimit, float height,
                   uint32_t flags, uint32_t* chars, float* width) {
    CGrFont* object = FntFontFrom(font);
    ASSERT(text);
    ASSERTMSG(height > 0, "height > 0");
    ASSERTMSG(chars || width, "chars || width");
    const double cell = object->m_metrics.cellHeight;
    const double pixels = std::floor((cell * widthLimit + height / 2.0) / height);
    const uint64_t limit = pixels >= 4294967296.0 ? 0xFFFFFFFFu : pixels <= 0.0 ? 0 : uint64_t(pixels);
    uint32_t counted, covered;
    FntLayout(object, text, length, flags & 0xFF, limit, &counted, &covered, nullptr);
    if (chars)
        *chars = counted;
    if (width)
        *width = cell ? float(double(covered) * height / cell) : 0.0f;
}

namespace {

// Pens are whole pixels of the font converted to units: the conversion
// there and back (exact while a line stays below 2^22 pixels).
struct PenScale {
    double cell, height;
    float ToUnits(int64_t pixels) const { return cell ? float(double(pixels) * height / cell) : 0.0f; }
    int64_t ToPixels(float units) const {
        const double x = cell ? double(units) * cell / height : 0.0;
        return x >= 0 ? int64_t(x + 0.5) : -int64_t(0.5 - x);
    }
};

}  // namespace

bool GrFontMeasureFromPens(HGrFont font, const char16_t text[], uint32_t length, const float pens[], float base,
                           float widthLimit, float height, uint32_t* chars, float* width) {
    CGrFont* object = FntFontFrom(font);
    ASSERT(text);
    ASSERT(pens || !length);
    ASSERTMSG(height > 0, "height > 0");
    ASSERTMSG(chars || width, "chars || width");
    const double cell = object->m_metrics.cellHeight;
    if (!(cell > 0))
        return false;
    // Rounding gives the pens' pixels back exactly; the limit is
    // GrFontMeasure's.
    const PenScale scale = {cell, height};
    const double pixels = std::floor((cell * widthLimit + height / 2.0) / height);
    const int64_t limit = pixels >= 4294967296.0 ? 0xFFFFFFFFll : pixels <= 0.0 ? 0 : int64_t(pixels);
    const int64_t shift = scale.ToPixels(base);
    // Pens never go back: the first one past the limit by halving; a
    // terminator before it ends the text there.
    uint32_t low = 0, high = length;
    while (low < high) {
        const uint32_t mid = low + (high - low) / 2;
        if (scale.ToPixels(pens[mid]) - shift > limit)
            high = mid;
        else
            low = mid + 1;
    }
    const uint32_t counted = uint32_t(std::find(text, text + low, u'\0') - text);
    const int64_t covered = counted ? std::max<int64_t>(scale.ToPixels(pens[counted - 1]) - shift, 0) : 0;
    if (chars)
        *chars = counted;
    if (width)
        *width = scale.ToUnits(covered);
    return true;
}

void GrFontMeasurePens(HGrFont font, const char16_t text[], uint32_t length, float height, uint32_t flags,
                       float base, bool everyStart, float widths[], float starts[]) {
    CGrFont* object = FntFontFrom(font);
    ASSERT(text);
    ASSERT(widths || !length);
    ASSERTMSG(height > 0, "height > 0");
    std::vector<uint32_t> reach(length), start(starts ? length : 0);
    FntPens pens = {reach.data(), starts ? start.data() : nullptr, everyStart ? 1u : FNT_START_STEP};
    uint32_t counted, covered;
    FntLayout(object, text, length, flags & 0xFF, UINT64_MAX, &counted, &covered, nullptr, &pens);
    // The same conversion as GrFontMeasure's, so that the widths are equal;
    // the base is added in pixels, so that they are equal to a whole line's.
    const PenScale scale = {double(object->m_metrics.cellHeight), height};
    const int64_t shift = scale.ToPixels(base);
    for (uint32_t i = 0; i < length; ++i) {
        widths[i] = scale.ToUnits(shift + reach[i]);
        if (starts)
            starts[i] = start[i] == FNT_NO_START ? -1.0f : scale.ToUnits(shift + start[i]);
    }
}

void GrFontShiftPens(HGrFont font, float height, float pens[], uint32_t count, float from, float to) {
    CGrFont* object = FntFontFrom(font);
    ASSERT(pens || !count);
    ASSERTMSG(height > 0, "height > 0");
    const PenScale scale = {double(object->m_metrics.cellHeight), height};
    const int64_t shift = scale.ToPixels(to) - scale.ToPixels(from);
    if (!shift)
        return;
    for (uint32_t i = 0; i < count; ++i)
        if (pens[i] >= 0)
            pens[i] = scale.ToUnits(scale.ToPixels(pens[i]) + shift);
}
