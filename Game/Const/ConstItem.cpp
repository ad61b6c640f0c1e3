// Item, colour and composite tables; colour adjustments and dye unpacking.
#include "Game/Const/ConstItem.h"

#include "Base/Rtl/Math.h"
#include "Game/Const/ConstData.h"

using namespace ConstData;

namespace {

// Looks up rows of the generated content tables by checked index, and turns colour bytes and
// packed dye values into float adjustments. An index out of range is logged through CONST_REFUSE
// and answered with null, zero or another neutral value. ConstItemColorUnpack picks the encoding
// by item flag; in the new one, a single dye goes straight to ConstColorFromRecord, while several
// go through MixDyes, which ends in the same conversion. The hair and skin lookups share ColorGet.
// Callers can change just one table, s_dims, so blit ids 3 to 5 have no size until
// ConstCompositeSetDims has run.
constexpr float PI = 3.14159265358979f;

// Indexed by dye colour. The size is fixed by ITEM_COLORS, so a colour added there without an
// entry here would get text id 0.
const uint32_t s_itemColorText[ITEM_COLORS] = {2156, 2157, 2158, 2159, 2160, 2161,  2162,
                                               2163, 2164, 2165, 2166, 53231, 53649, 92318};

// Component of each part type. The value 8 equals COMPOSITE_COMPONENTS, which is no component:
// ConstCompositeGetRects refuses it.
const uint8_t s_components[COMPOSITE_PART_TYPES] = {8, 8, 8, 3, 6, 4, 5, 7, 7, 7, 0, 0, 2, 2, 6, 3, 4, 2, 5, 1};
// Blit ids 3 to 5 get their sizes at start-up (ConstCompositeSetDims).
ConstCompositeDims s_dims[CONST_COMPOSITE_BLIT_IDS] = {{512, 256}, {512, 512}, {256, 128}, {0, 0}, {0, 0}, {0, 0}};
const uint32_t s_format[CONST_COMPOSITE_BLIT_IDS] = {15, 19, 19, 27, 27, 27};

// The old dye encoding: five bit fields of a 16-bit value, each mapped
// linearly onto its range.
struct OldField {
    unsigned bits, shift;
    float min, max;
};
// Listed in the order of ConstColorAdjust::v. The widths add up to 16 bits, with no gaps or
// overlaps.
const OldField s_oldFields[5] = {
    {2, 14, -0.25f, 0.0f}, {2, 12, 0.5f, 1.25f}, {5, 7, 0.0f, 6.28319f}, {5, 2, 0.0f, 2.214f}, {2, 0, 1.0f, 1.3f},
};

constexpr unsigned MAX_DYES = 4;
// Digits 0, 14 and 15 of a packed value name no dye. The last dye must stay below ITEM_COLORS,
// since DyeRecord does not check.
constexpr unsigned DYE_FIRST = 1;
constexpr unsigned DYE_LAST = 13;

// Callers check both indices first. The table holds one run of ITEM_COLORS records per material:
// material 7, colour 2 is record 7 * 14 + 2 = 100.
const ConstColorRecord& DyeRecord(unsigned color, unsigned material) {
    return s_itemColor[material * ITEM_COLORS + color];
}

// Clamps before narrowing, as a cast alone would turn 256 into 0.
uint8_t ClampByte(float value) {
    int rounded = MathRoundToInt(value);
    return uint8_t(rounded < 0 ? 0 : rounded > 255 ? 255 : rounded);
}

void Identity(ConstColorAdjust* out) {
    *out = {{0.0f, 1.0f, 0.0f, 1.0f, 1.0f}};
}

// Several dyes mixed: each dye's colour as RGB, the average turned back into
// a colour record.
void MixDyes(const unsigned dyes[], unsigned count, unsigned material, ConstColorAdjust* out) {
    // Holds MAX_DYES rows, so count must be 1 to MAX_DYES; 0 would also divide by zero below.
    uint8_t rgb[MAX_DYES][3];
    unsigned sum0 = 0, sum1 = 0;
    for (unsigned i = 0; i < count; ++i) {
        const ConstColorRecord& record = DyeRecord(dyes[i], material);
        // Saturation bytes above 64 are legal in a record but are capped here, because HSL
        // saturation ends at 1.
        float saturation = record.b[3] / 64.0f < 1.0f ? record.b[3] / 64.0f : 1.0f;
        float r, g, b;
        ColorHslToRgb(record.b[2] / 255.0f, saturation, record.b[4] / 510.0f + 0.25f, &r, &g, &b);
        rgb[i][0] = ClampByte(r * 255.0f);
        rgb[i][1] = ClampByte(g * 255.0f);
        rgb[i][2] = ClampByte(b * 255.0f);
        // Brightness offset and contrast have no place in RGB, so they are averaged directly as
        // bytes.
        sum0 += record.b[0];
        sum1 += record.b[1];
    }
    uint8_t average[3];
    ColorAverageRgb(rgb, count, average);
    float h, s, l;
    ColorRgbToHsl(average[0] / 255.0f, average[1] / 255.0f, average[2] / 255.0f, &h, &s, &l);
    ConstColorRecord mixed;
    mixed.b[0] = uint8_t(sum0 / count);
    // Mixing raises the contrast byte by 10, which is 10 / 64 = 0.156 as a float. This applies
    // even when count is 1.
    mixed.b[1] = uint8_t(10 + sum1 / count);
    mixed.b[2] = ClampByte(h * 255.0f);
    // Squeezes the saturation into a narrow band: 0 becomes byte 6 and 1 becomes byte 70, about
    // 0.09 and 1.09 once converted to floats.
    mixed.b[3] = ClampByte((s + 0.1f) * 255.0f / 4.0f);
    mixed.b[4] = ClampByte(l * 255.0f);
    ConstColorFromRecord(mixed, out);
}

}  // namespace

uint32_t ConstItemGetAttributeTextId(unsigned attribute) {
    if (attribute >= ITEM_ATTRIBUTES) {
        CONST_REFUSE("attribute < ITEM_ATTRIBUTES", attribute);
        return TEXT_ID_NONE;
    }
    return s_itemAttribute[attribute];
}

// Returns a pointer into constant data, which callers must not free and which stays valid for the
// whole run.
const ConstItemBook* ConstItemGetBook(unsigned book) {
    if (book >= ITEM_BOOKS) {
        CONST_REFUSE("book < ITEM_BOOKS", book);
        return nullptr;
    }
    return &s_itemBook[book];
}

// Colour 0 is accepted here, although ConstItemColorUnpack refuses it as the identity.
const ConstColorRecord* ConstItemGetColorRecord(unsigned color, unsigned material) {
    if (color >= ITEM_COLORS) {
        CONST_REFUSE("color < ITEM_COLORS", color);
        return nullptr;
    }
    if (material >= ITEM_MATERIALS) {
        CONST_REFUSE("material < ITEM_MATERIALS", material);
        return nullptr;
    }
    return &DyeRecord(color, material);
}

uint32_t ConstItemGetColorTextId(unsigned color) {
    if (color >= ITEM_COLORS) {
        CONST_REFUSE("color < ITEM_COLORS", color);
        return TEXT_ID_NONE;
    }
    return s_itemColorText[color];
}

uint32_t ConstItemGetDescTextId(unsigned description) {
    if (description >= ITEM_DESCRIPTIONS) {
        CONST_REFUSE("description < ITEM_DESCRIPTIONS", description);
        return TEXT_ID_NONE;
    }
    return s_itemDesc[description];
}

const ConstItemElement* ConstItemGetElement(unsigned element) {
    if (element >= ITEM_ELEMENTS) {
        CONST_REFUSE("element < ITEM_ELEMENTS", element);
        return nullptr;
    }
    return &s_itemElement[element];
}

const ConstItemFormula* ConstItemGetFormula(unsigned formula) {
    if (formula >= ITEM_FORMULAS) {
        CONST_REFUSE("formula < ITEM_FORMULAS", formula);
        return nullptr;
    }
    return &s_itemFormula[formula];
}

uint32_t ConstItemGetStarter(unsigned chapter, unsigned profession, unsigned type, uint32_t* count) {
    // Cleared before the checks, so a refused call still leaves a defined count. The caller may
    // pass null when it needs just the item id.
    if (count)
        *count = 0;
    // Chapters count from 1. Zero needs its own test because chapter - 1 is unsigned and would
    // wrap to a huge index.
    if (chapter == 0 || chapter > MISSION_CHAPTER_COUNT) {
        CONST_REFUSE("chapter <= MISSION_CHAPTER_COUNT", chapter);
        return 0;
    }
    if (profession >= CHAR_PROFESSIONS || type >= ITEM_STARTER_TYPES) {
        CONST_REFUSE("profession < CHAR_PROFESSIONS", profession >= CHAR_PROFESSIONS ? profession : type);
        return 0;
    }
    // Chapter 2, type 1, profession 3 is row (1 * 6 + 1) * CHAR_PROFESSIONS + 3.
    const ConstItemStarter& starter =
        s_itemStarter[((chapter - 1) * ITEM_STARTER_TYPES + type) * CHAR_PROFESSIONS + profession];
    if (count)
        *count = starter.count;
    return starter.itemId;
}

const ConstItemPvpItem* ConstItemPvpGetItem(unsigned index) {
    if (index >= ITEM_PVP_ITEM_COUNT) {
        CONST_REFUSE("index < ITEM_PVP_ITEM_COUNT", index);
        return nullptr;
    }
    return &s_pvpItem[index];
}

const ConstItemPvpUnlock* ConstItemPvpGetUnlock(unsigned unlockIndex) {
    if (unlockIndex >= ITEM_PVP_UNLOCK_COUNT) {
        CONST_REFUSE("unlockIndex < ITEM_PVP_UNLOCK_COUNT", unlockIndex);
        return nullptr;
    }
    return &s_pvpUnlock[unlockIndex];
}

// Each byte has its own neutral value: 128 for the offset, 64 for contrast and saturation, 0 for
// hue and 128 for lightness. Hue has 256 steps to a turn, so byte 64 is a quarter turn.
void ConstColorFromRecord(const ConstColorRecord& record, ConstColorAdjust* out) {
    out->v[0] = (float(record.b[0]) - 128.0f) / 255.0f;
    out->v[1] = record.b[1] / 64.0f;
    out->v[2] = record.b[2] * PI / 128.0f;
    out->v[3] = record.b[3] / 64.0f;
    out->v[4] = record.b[4] / 128.0f;
}

void ConstColorAdjustFromBytes(int8_t hue, int8_t scale1, int8_t scale2, float out[3]) {
    // Worked out as int, so adding 100 cannot overflow the signed byte: -25 becomes 75, three
    // quarters of a turn.
    int h = hue < 0 ? hue + 100 : hue;
    out[0] = float(h) * 2.0f * PI / 100.0f;
    out[1] = 1.0f + scale1 * 0.01f;
    out[2] = 1.0f + scale2 * 0.01f;
}

bool ConstItemColorIsIdentity(uint32_t packed, uint32_t itemFlags) {
    return (itemFlags & ITEM_FLAG_NEW_COLOR) ? packed == ITEM_COLOR_IDENTITY : packed == ITEM_COLOR_OLD_IDENTITY;
}

bool ConstItemColorUnpack(uint32_t packed, uint32_t itemFlags, unsigned material, ConstColorAdjust* out) {
    // The old encoding has no invalid values, so this branch succeeds for any input. Bits above
    // the lowest 16 are ignored.
    if (!(itemFlags & ITEM_FLAG_NEW_COLOR)) {
        for (unsigned i = 0; i < 5; ++i) {
            const OldField& f = s_oldFields[i];
            // Shifts the field down and masks it to its width. For 57400 the contrast field is
            // (57400 >> 12) & 3 = 2, which maps to 0.5 + 2 * 0.25 = 1.0.
            unsigned field = (packed >> f.shift) & ((1u << f.bits) - 1);
            // Step size of each field: its range divided by its largest value, 3 for two bits and
            // 31 for five. The divisors must follow any change of the widths in s_oldFields.
            static const float s_scale[5] = {
                (s_oldFields[0].max - s_oldFields[0].min) / 3.0f, (s_oldFields[1].max - s_oldFields[1].min) / 3.0f,
                (s_oldFields[2].max - s_oldFields[2].min) / 31.0f, (s_oldFields[3].max - s_oldFields[3].min) / 31.0f,
                (s_oldFields[4].max - s_oldFields[4].min) / 3.0f};
            out->v[i] = float(field) * s_scale[i] + f.min;
        }
        return true;
    }
    // Set before any check, so the failing returns below leave a usable adjustment in out.
    Identity(out);
    if (packed == ITEM_COLOR_IDENTITY) {
        CONST_REFUSE("packed != ITEM_COLOR_IDENTITY", packed);
        return false;
    }
    // An unknown material is replaced, not refused, so the item still gets its dye.
    if (material >= ITEM_MATERIALS)
        material = 1;
    // One hex digit is a plain dye and yields its record unmixed. That is why 0x2 and 0xE2 differ,
    // though both name just dye 2.
    if (packed <= 15) {
        if (packed >= ITEM_COLORS) {
            CONST_REFUSE("color < ITEM_COLORS", packed);
            return false;
        }
        ConstColorFromRecord(DyeRecord(packed, material), out);
        return true;
    }
    unsigned dyes[MAX_DYES];
    unsigned count = 0;
    // Reads hex digits from the lowest up and skips those naming no dye. The count limit keeps
    // dyes within bounds. Repeats are kept and so weigh more: 0x2213 gives 3, 1, 2, 2, half of it
    // dye 2.
    for (uint32_t rest = packed; rest && count < MAX_DYES; rest >>= 4) {
        unsigned nibble = rest & 0xF;
        if (nibble >= DYE_FIRST && nibble <= DYE_LAST)
            dyes[count++] = nibble;
    }
    // Reached by values such as 0xEE0. MixDyes divides by the count, so it must not be called with
    // none.
    if (!count) {
        CONST_REFUSE("colorCount", packed);
        return false;
    }
    MixDyes(dyes, count, material, out);
    return true;
}

namespace {

// Shared by hair and skin. The records array holds recordCount entries for sex 0, then as many for
// sex 1, and a row's range counts from the start of either half. The count pointer must not be
// null.
const ConstColorRecord* ColorGet(const ConstColorInfo* info, const ConstColorRecord* records, unsigned recordCount,
                                 unsigned set, unsigned sex, unsigned profession, unsigned* count) {
    *count = 0;
    if (set >= CONST_COLOR_SETS) {
        CONST_REFUSE("race < arrsize(s_colorInfo)", set);
        return nullptr;
    }
    if (profession >= CHAR_PROFESSIONS || sex > 1) {
        CONST_REFUSE("profession < arrsize(s_colorInfo[0])", profession);
        return nullptr;
    }
    const ConstColorInfo& row = info[set * CHAR_PROFESSIONS + profession];
    // An empty row, or one reaching beyond its sex's half, gives null without a log entry. Without
    // the upper limit, a range for sex 0 could run on into the records of sex 1.
    if (!row.count || row.first + row.count > recordCount)
        return nullptr;
    *count = row.count;
    // For hair, sex 1 and a row starting at 10, this is record 243 + 10 = 253.
    return &records[sex * recordCount + row.first];
}

}  // namespace

const ConstColorRecord* ConstColorHairGet(unsigned set, unsigned sex, unsigned profession, unsigned* count) {
    return ColorGet(s_colorHairInfo, s_colorHair, CONST_COLOR_HAIR_RECORDS, set, sex, profession, count);
}

const ConstColorRecord* ConstColorSkinGet(unsigned set, unsigned sex, unsigned profession, unsigned* count) {
    return ColorGet(s_colorSkinInfo, s_colorSkin, CONST_COLOR_SKIN_RECORDS, set, sex, profession, count);
}

// There is one flag word per record number, not one per sex, so the limit is half the length of
// the colour array.
uint32_t ConstColorHairGetFlags(unsigned index) {
    if (index >= CONST_COLOR_HAIR_RECORDS) {
        CONST_REFUSE("index < arrsize(s_flags)", index);
        return 0;
    }
    return s_colorHairFlags[index];
}

uint32_t ConstColorSkinGetFlags(unsigned index) {
    if (index >= CONST_COLOR_SKIN_RECORDS) {
        CONST_REFUSE("index < arrsize(s_flags)", index);
        return 0;
    }
    return s_colorSkinFlags[index];
}

const uint32_t* ConstCompositeGetRects(unsigned profession, unsigned sex, unsigned blitId, unsigned component,
                                       unsigned* count) {
    *count = 0;
    if (profession >= CHAR_PROFESSIONS || sex >= CHAR_APPEARANCE_SEXES || blitId >= CONST_COMPOSITE_BLIT_IDS ||
        component >= COMPOSITE_COMPONENTS) {
        CONST_REFUSE("component < COMPOSITE_COMPONENTS", component);
        return nullptr;
    }
    // Profession 3, sex 1, blit id 2 is list 3 * 12 + 1 * 6 + 2 = 44.
    const ConstCompositeList& list =
        s_compositeList[profession * CHAR_APPEARANCE_SEXES * CONST_COMPOSITE_BLIT_IDS + sex * CONST_COMPOSITE_BLIT_IDS + blitId];
    // A component's rectangles end where the next one's begin. The extra entry in offset lets the
    // last component use the same rule. Offsets count rectangles but recordsCount counts words, so
    // the check multiplies by 4, in 64 bits to avoid wrapping.
    uint32_t first = list.offset[component], end = list.offset[component + 1];
    // The offsets come from content: a list that points past its records
    // gives nothing.
    if (end <= first || uint64_t(end) * CONST_COMPOSITE_RECT_WORDS > list.recordsCount)
        return nullptr;
    *count = end - first;
    // Rectangle 3 starts at word 12; the count given back is in rectangles, not words.
    return list.records + first * CONST_COMPOSITE_RECT_WORDS;
}

// The result for a bad type is itself out of range as a component, so passing it on to
// ConstCompositeGetRects yields null.
unsigned ConstCompositeGetComponent(unsigned type) {
    if (type >= COMPOSITE_PART_TYPES) {
        CONST_REFUSE("type < arrsize(s_components)", type);
        return COMPOSITE_COMPONENTS;
    }
    return s_components[type];
}

// Returns a copy, so a caller that keeps it does not see later changes. A size of {0, 0} can mean
// a bad id or one not yet set.
ConstCompositeDims ConstCompositeGetDims(unsigned blitId) {
    if (blitId >= CONST_COMPOSITE_BLIT_IDS) {
        CONST_REFUSE("blitId < arrsize(s_dims)", blitId);
        return {0, 0};
    }
    return s_dims[blitId];
}

uint32_t ConstCompositeGetFormat(unsigned blitId) {
    if (blitId >= CONST_COMPOSITE_BLIT_IDS) {
        CONST_REFUSE("blitId < arrsize(s_format)", blitId);
        return 0;
    }
    return s_format[blitId];
}

// Accepts all six blit ids, so it can also replace the built-in sizes of 0 to 2. The size is
// stored unchecked.
void ConstCompositeSetDims(unsigned blitId, ConstCompositeDims dims) {
    if (blitId >= CONST_COMPOSITE_BLIT_IDS) {
        CONST_REFUSE("blitId < arrsize(s_dims)", blitId);
        return;
    }
    s_dims[blitId] = dims;
}
