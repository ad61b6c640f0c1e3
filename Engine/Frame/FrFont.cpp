/*
 * Turns a style number into a font handle, line height, flags and vertical offset, using
 * definitions registered per language set, size step and style. Registration fills a shared table;
 * a lookup reads it at the sum of text size, UI size and display bias and caches the result by
 * style. Setting the language or UI size, or changing the text size or bias, flushes that cache,
 * because its entries hold for one set and step only. The scale functions compare row heights of
 * the same table. Definitions belong before the first lookup, since registering does not flush.
 */
#include "Engine/Frame/FrameFont.h"

#include "Base/Rtl/Assert.h"
#include "Engine/Frame/FrameRect.h"
#include "Engine/Frame/FrameText.h"

#include <cmath>
#include <string>
#include <vector>

namespace {

// One style resolved for the current set and step. A null font marks a slot not made yet;
// otherwise the entry owns its handle, which the flush closes.
struct CacheEntry {
    HGrFont font;
    uint32_t flags;
    uint32_t height;  // pixels
    float yOffset;
};
static_assert(sizeof(FontData) + sizeof(CacheEntry) > 0);

using FontRow = std::vector<FontData>;  // by style

struct State {
    // Names lie end to end, each closed by a zero. Definitions refer to names and ranges by index,
    // so they survive reallocation of either vector.
    std::vector<char16_t> fileNames;
    std::vector<FrameFontRange> ranges;
    std::vector<std::vector<FontRow>> table;  // [set][size step][style]
    std::vector<CacheEntry> cache;
    uint32_t set = 0;
    int32_t uiSize = 0;
    int32_t textSize = 0;
    int32_t scaleBias = 0;
};

// Built at the first call, so registering works even while other static objects are still being
// constructed.
State& S() {
    static State state;
    return state;
}

// The row of definitions for (set, step) and the extra factor of steps
// beyond the last registered one; null when there is none.
const FontRow* FindRow(uint32_t set, int32_t step, float* extra) {
    State& s = S();
    *extra = 1.0f;
    if (s.table.empty())
        return nullptr;
    // A set outside the table or without steps falls back to set 0, which may itself be empty.
    if (set >= s.table.size() || s.table[set].empty())
        set = 0;
    if (s.table[set].empty())
        return nullptr;
    const std::vector<FontRow>& steps = s.table[set];
    uint32_t index = step < 0 ? 0 : uint32_t(step);
    const uint32_t last = uint32_t(steps.size() - 1);
    // Two steps past the last give 1.0 + 0.15 * 2 = 1.3 with the last row.
    if (index > last) {
        *extra = 1.0f + 0.15f * float(index - last);
        index = last;
    }
    return &steps[index];
}

// The sum may be negative or past the table; FindRow settles both.
int32_t EffectiveStep() {
    const State& s = S();
    return s.textSize + s.uiSize + s.scaleBias;
}

// Style 0 stands for the whole row. The clamp keeps a negative height from wrapping in the cast.
uint32_t StyleHeight(const FontRow* row) {
    return row && !row->empty() ? uint32_t(std::max((*row)[0].height, 0)) : 0;
}

float HookScale() {
    return FrameFontGetScale();
}

void HookDisplayScale(float scale) {
    FrameFontSetDpiScale(scale);
}

// The line height of a text style: that of its font style.
float HookStyleHeight(uint32_t style) {
    ASSERTMSG(style != FRAME_TEXT_STYLE_DEFAULT, "style != FRAME_TEXT_STYLE_DEFAULT");
    float height = 0;
    FrameFontGet(FrameTextStyleGet(style).font, nullptr, &height, nullptr, nullptr);
    return height;
}

}  // namespace

// Styles skipped within a row stay at height 0, which lookups step over. A definition that has
// files must not be registered twice.
void FrameFontRegister(uint32_t set, uint32_t sizeStep, uint32_t style, uint32_t flags,
                       const int32_t extents[2], uint32_t fileCount, const char16_t* const fileNames[],
                       const FrameFontRange ranges[], int32_t yOffset) {
    State& s = S();
    ASSERTMSG(extents[1], "extents.y");
    ASSERTMSG(!fileCount || fileNames, "!fileCount || filenames");
    ASSERTMSG(!fileCount || ranges, "!fileCount || charRange");
    if (s.table.size() <= set)
        s.table.resize(set + 1);
    if (s.table[set].size() <= sizeStep)
        s.table[set].resize(sizeStep + 1);
    FontRow& row = s.table[set][sizeStep];
    if (row.size() <= style)
        row.resize(style + 1, FontData{});
    FontData* data = &row[style];
    ASSERTMSG(data->fileCount == 0, "data->fileCount == 0");
    *data = {
        flags,  extents[0], extents[1], fileCount, uint32_t(s.fileNames.size()), uint32_t(s.ranges.size()),
        yOffset};
    for (uint32_t i = 0; i < fileCount; ++i) {
        if (fileNames[i]) {
            for (const char16_t* c = fileNames[i]; *c; ++c)
                s.fileNames.push_back(*c);
        }
        // A null name still stores its terminator, so name i and range i stay paired.
        s.fileNames.push_back(0);
        s.ranges.push_back(ranges[i]);
    }
}

// Each output pointer may be null. A font handed out is a duplicate handle that the caller has to
// close.
void FrameFontGet(uint32_t style, HGrFont* font, float* height, uint32_t* flags, float* yOffset) {
    State& s = S();
    if (style >= s.cache.size() || !s.cache[style].font) {
        if (s.cache.size() <= style)
            s.cache.resize(style + 1, CacheEntry{});
        float extra = 1.0f;
        const FontRow* row = FindRow(s.set, EffectiveStep(), &extra);
        uint32_t found = 0;
        bool created = false;
        if (!row) {
            // Without definitions, entry 0 holds the built-in font and the other styles duplicate
            // it below.
            CacheEntry& entry = s.cache[0];
            if (!entry.font) {
                entry = {GrFontCreateBuiltin(), 0, 14, 0.0f};
                created = true;
            }
        } else {
            // Clamp to the row, then step down to a defined style: with heights 14, 16, 0, style 7
            // becomes 2 and then 1.
            found = std::min<uint32_t>(style, uint32_t(row->size() - 1));
            while (found > 0 && (*row)[found].height == 0)
                --found;
            const FontData& data = (*row)[found];
            ASSERTMSG(data.height != 0, "(*fontDataArray)[fontDataIndex].height != 0");
            CacheEntry& entry = s.cache[found];
            entry.flags = data.flags;
            // Another style may have fallen back to this entry and made it already.
            if (!entry.font) {
                created = true;
                if (!data.fileCount) {
                    entry.font = GrFontCreateBuiltin();
                    entry.height = uint32_t(data.height);
                } else {
                    entry.font = GrFontCreate(false, {uint32_t(data.width), uint32_t(data.height)});
                    const char16_t* name = s.fileNames.data() + data.firstFile;
                    for (uint32_t i = 0; i < data.fileCount; ++i) {
                        const FrameFontRange& range = s.ranges[data.firstRange + i];
                        // The table's last character is inclusive.
                        if (*name)
                            GrFontAddRange(entry.font, range.first & 0xFFFF, (range.last & 0xFFFF) + 1, name);
                        // This runs for empty names too, so the next range meets its own name.
                        while (*name)
                            ++name;
                        ++name;
                    }
                    entry.height = GrFontGetMetrics(entry.font).cellHeight;
                }
                entry.yOffset = float(data.yOffset);
            }
        }
        // Sizes beyond the last step scale the font once, when it is made (a
        // style falling back to an existing entry must not scale it again).
        CacheEntry& entry = s.cache[found];
        if (created) {
            // The fraction is dropped: 16 pixels one step past the last is 16 * 1.15 = 18.4 and
            // becomes 18.
            entry.height = uint32_t(float(entry.height) * extra);
            entry.yOffset *= extra;
        }
        if (found != style) {
            // A style without a definition of its own draws exactly like the
            // style it falls back to, effects included.
            CacheEntry& target = s.cache[style];
            // Each cache entry needs a handle of its own, since the flush closes them one by one.
            target.font = HandleFromRec<HGrFont>(HandleDuplicate(HandleRecOf(entry.font)));
            target.flags = entry.flags;
            target.height = entry.height;
            target.yOffset = entry.yOffset;
        }
    }
    const CacheEntry& entry = s.cache[style];
    const float unitsPerPixel = FrameGetUiScale();
    if (font)
        *font = HandleFromRec<HGrFont>(HandleDuplicate(HandleRecOf(entry.font)));
    if (height)
        *height = float(entry.height) * unitsPerPixel;
    if (flags)
        *flags = entry.flags;
    // Snaps the offset to whole pixels: at 0.5 units per pixel, -1.15 is -2.3 pixels, rounds to -2
    // and comes back as -1.
    if (yOffset)
        *yOffset = std::round(entry.yOffset / unitsPerPixel) * unitsPerPixel;
}

float FrameFontGetScale() {
    return FrameFontGetScaleOfUiSize(S().uiSize);
}

// Text size is left out here, unlike in EffectiveStep. Negative steps have no smaller row, so each
// takes off a tenth: -1 gives 0.9, and -10 would reach 0, hence the assertion.
float FrameFontGetScaleOfUiSize(int32_t uiSize) {
    const State& s = S();
    const int32_t k = s.scaleBias + uiSize;
    ASSERTMSG(k > -10, "scale > -10");
    if (k < 0)
        return 1.0f + 0.1f * float(k);
    float baseExtra, extra;
    const FontRow* base = FindRow(0, 0, &baseExtra);
    const FontRow* row = FindRow(s.set, k, &extra);
    // With the same row on both sides the heights cancel out and only the extra factor is left.
    if (!row || base == row)
        return extra;
    const uint32_t baseHeight = StyleHeight(base);
    if (!baseHeight)
        return extra;
    // Truncates as FrameFontGet does, so the scale agrees with the height in use: 30 * 1.15 = 34.5
    // becomes 34, and 34 / 20 is 1.7.
    return std::trunc(float(StyleHeight(row)) * extra) / float(baseHeight);
}

// Picks the step of set 0 whose height relative to step 0 is nearest to the scale. With heights
// 20, 25, 30 and 40, a scale of 1.3 is 0.05 from 1.25 and 0.2 from 1.5, so step 1 wins.
void FrameFontSetDpiScale(float scale) {
    State& s = S();
    int32_t bias = 0;
    if (!s.table.empty() && !s.table[0].empty()) {
        const std::vector<FontRow>& steps = s.table[0];
        const float h0 = float(StyleHeight(&steps[0]));
        float best = std::fabs(1.0f - scale);
        for (uint32_t i = 1; i < steps.size() && h0 > 0; ++i) {
            const uint32_t h = StyleHeight(&steps[i]);
            if (!h)
                continue;
            const float ratio = float(h) / h0;
            // Strictly nearer, so a tie keeps the lower step.
            if (std::fabs(ratio - scale) < best) {
                best = std::fabs(ratio - scale);
                bias = int32_t(i);
            }
            // This relies on heights rising with the step: later ones would only be further off.
            if (ratio > scale)
                break;
        }
    }
    if (bias != s.scaleBias) {
        s.scaleBias = bias;
        FrameFontFlush();
    }
}

float FrameGetFontHeight(FrameId frameId) {
    ASSERTMSG(frameId, "frameId");
    return FrameTextStyleGetHeight(FrameGetTextStyle(frameId));
}

float FrameGetFontScale() {
    return FrameFontGetScale();
}

int32_t FrameFontGetScaleBias() {
    return S().scaleBias;
}

void FrameFontSetLanguage(uint32_t set) {
    S().set = set;
    FrameFontFlush();
}

void FrameFontSetUiSize(int32_t step) {
    S().uiSize = step;
    FrameFontFlush();
}

int32_t FrameFontGetUiSize() {
    return S().uiSize;
}

void FrameFontSetTextSize(int32_t step) {
    // An unchanged value keeps the cached fonts, which the UI size and language setters do not.
    if (S().textSize == step)
        return;
    S().textSize = step;
    FrameFontFlush();
}

// Counts the flushes: a font of a style is never the same object across one.
uint32_t s_fontGeneration;

uint32_t FrameFontGetGeneration() {
    return s_fontGeneration;
}

// Closes only the cache's own handles; a caller's duplicate stays open until the caller closes it.
void FrameFontFlush() {
    ++s_fontGeneration;
    for (CacheEntry& entry : S().cache)
        if (entry.font)
            GrFontClose(entry.font);
    S().cache.clear();
}

// The flush comes first because assigning a fresh State would drop the handles unclosed. The
// generation lives outside State, so a reset advances it and never rewinds it.
void FrameFontReset() {
    FrameFontFlush();
    S() = State{};
}

void FrameFontInstall() {
    // Static, so the address handed over stays valid after the return.
    static const FrameFontHooks hooks = {HookScale, HookDisplayScale, HookStyleHeight};
    FrameSetFontHooks(&hooks);
}
