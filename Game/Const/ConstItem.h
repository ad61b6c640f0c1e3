// Item, colour and composite tables: item attributes, books, dye colours per
// material, descriptions, elements, formulas and starter items; competitive
// items and unlocks; hair and skin colours; the composite texture layout of
// characters. Also the colour adjustment every colour record stands for and
// the two packed encodings of item dye colours.
#pragma once

#include <cstdint>

constexpr unsigned ITEM_ATTRIBUTES = 559;
constexpr unsigned ITEM_BOOKS = 33;
constexpr unsigned ITEM_MATERIALS = 50;
constexpr unsigned ITEM_COLORS = 14;
constexpr unsigned ITEM_DESCRIPTIONS = 356;
constexpr unsigned ITEM_ELEMENTS = 41;
constexpr unsigned ITEM_FORMULAS = 1498;
constexpr unsigned MISSION_CHAPTER_COUNT = 5;
constexpr unsigned ITEM_STARTER_TYPES = 6;
constexpr unsigned ITEM_PVP_ITEM_COUNT = 340;
constexpr unsigned ITEM_PVP_UNLOCK_COUNT = 390;
constexpr uint32_t ITEM_COLOR_IDENTITY = 0;          // new encoding
constexpr uint32_t ITEM_COLOR_OLD_IDENTITY = 57400;  // old encoding
constexpr uint32_t ITEM_FLAG_NEW_COLOR = 0x20000000;
constexpr unsigned CONST_COLOR_SETS = 4;
constexpr unsigned CONST_COLOR_HAIR_RECORDS = 243;
constexpr unsigned CONST_COLOR_SKIN_RECORDS = 161;
constexpr unsigned COMPOSITE_COMPONENTS = 8;
constexpr unsigned COMPOSITE_PART_TYPES = 20;
constexpr unsigned CONST_COMPOSITE_BLIT_IDS = 6;
constexpr unsigned CONST_COMPOSITE_RECT_WORDS = 4;  // {x0, y0, x1, y1} per rectangle

// {brightness offset, contrast, hue, saturation, lightness}.
struct ConstColorRecord {
    uint8_t b[5];
};
// The same as floats: offset, contrast, hue (radians), saturation, lightness.
struct ConstColorAdjust {
    float v[5];
};

struct ConstItemBook {
    uint32_t id;
    uint32_t value1;
    uint32_t value2;
    uint32_t textId;
    uint32_t value3;
    const char16_t* file1;
    const char16_t* file2;
};
struct ConstItemElement {
    uint32_t textId;
    uint32_t value1;
    uint32_t value2;
};
struct ConstItemFormula {
    uint32_t value[5];
};
struct ConstItemStarter {
    uint32_t itemId;
    uint32_t count;
};
struct ConstItemPvpItem {
    uint32_t fileId;
    uint32_t nameTextId;
    uint32_t itemType;
    uint32_t value[4];
    uint32_t flags;
    uint32_t valuesCount;
    const uint32_t* values;
};
struct ConstItemPvpUnlock {
    uint32_t fileId;
    uint32_t nameTextId;
    uint32_t itemType;
    uint32_t value1;
    uint32_t flags;
    uint32_t value2;
    uint32_t profession;  // 11 for any
    uint32_t number;
    uint32_t upgradesCount;
    const uint32_t* upgrades;
};
struct ConstColorInfo {
    uint32_t first;
    uint32_t count;
};
struct ConstCompositeList {
    uint32_t offset[COMPOSITE_COMPONENTS + 1];  // in rectangles
    uint32_t recordsCount;                       // in words
    const uint32_t* records;
};
struct ConstCompositeDims {
    uint32_t width, height;
};

uint32_t ConstItemGetAttributeTextId(unsigned attribute);
const ConstItemBook* ConstItemGetBook(unsigned book);
const ConstColorRecord* ConstItemGetColorRecord(unsigned color, unsigned material);
uint32_t ConstItemGetColorTextId(unsigned color);
uint32_t ConstItemGetDescTextId(unsigned description);
const ConstItemElement* ConstItemGetElement(unsigned element);
const ConstItemFormula* ConstItemGetFormula(unsigned formula);
// Chapters 1..MISSION_CHAPTER_COUNT; 0 (and a count of 0) for bad arguments.
uint32_t ConstItemGetStarter(unsigned chapter, unsigned profession, unsigned type, uint32_t* count);
const ConstItemPvpItem* ConstItemPvpGetItem(unsigned index);
const ConstItemPvpUnlock* ConstItemPvpGetUnlock(unsigned unlockIndex);

void ConstColorFromRecord(const ConstColorRecord& record, ConstColorAdjust* out);
// Hue, and two scales, as signed bytes: hue * 2pi / 100 (a negative hue taken
// plus 100), 1 + scale * 0.01.
void ConstColorAdjustFromBytes(int8_t hue, int8_t scale1, int8_t scale2, float out[3]);
bool ConstItemColorIsIdentity(uint32_t packed, uint32_t itemFlags);
// The adjustment of an item's dye colour. False (and the identity) for the
// new-encoded identity 0 and for a value that names no dye.
bool ConstItemColorUnpack(uint32_t packed, uint32_t itemFlags, unsigned material, ConstColorAdjust* out);

// The first colour record of a set (0..3), sex and profession, with the count;
// null and a count of 0 for bad arguments or an empty row.
const ConstColorRecord* ConstColorHairGet(unsigned set, unsigned sex, unsigned profession, unsigned* count);
const ConstColorRecord* ConstColorSkinGet(unsigned set, unsigned sex, unsigned profession, unsigned* count);
uint32_t ConstColorHairGetFlags(unsigned index);
uint32_t ConstColorSkinGetFlags(unsigned index);

// The rectangles ({x0, y0, x1, y1} each, full-resolution texels of the blit
// id's composite texture) a component's pictures are painted into; null and
// 0 for bad arguments.
const uint32_t* ConstCompositeGetRects(unsigned profession, unsigned sex, unsigned blitId, unsigned component,
                                       unsigned* count);
// COMPOSITE_COMPONENTS for a part type out of range.
unsigned ConstCompositeGetComponent(unsigned type);
// {0, 0} and 0 for a blit id out of range; blit ids 3 to 5 are set at start-up.
ConstCompositeDims ConstCompositeGetDims(unsigned blitId);
uint32_t ConstCompositeGetFormat(unsigned blitId);
void ConstCompositeSetDims(unsigned blitId, ConstCompositeDims dims);
