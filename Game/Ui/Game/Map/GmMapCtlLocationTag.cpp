// Location icons: the image lists' table, the token rules and the lists'
// lifetime.
#include "Game/Ui/Game/Map/GmMapCtlLocationTag.h"

#include "Base/Rtl/FileId.h"
#include "Base/Rtl/Log.h"
#include "Engine/Gr/Img/ImgFmt.h"
#include "Game/Char/CharQuest.h"
#include "Game/Ui/Game/Map/GmMapFrontier.h"
#include "Game/Ui/Game/Map/GmMapHelpers.h"

namespace {

constexpr uint32_t DXT3 = GR_FORMAT_DXT3, DXT5 = GR_FORMAT_DXT5, DXTL = GR_FORMAT_DXTL, ARGB = GR_FORMAT_A8R8G8B8;
constexpr bool S = true;  // a one-picture list

// layout: art, one picture, pictures, insets, anchor.
const GmMapImageLayout kLayouts[LOCATION_IMAGE_LAYOUTS] = {
    {{256, 128}, {128, 128}, 2, {40, 27, 40, 27}, 64, 64},
    {{128, 64}, {64, 64}, 2, {8, 2, 8, 2}, 30, 40},
    {{128, 128}, {32, 32}, 16, {2, 0, 2, 0}, 16, 2},
    {{64, 32}, {32, 32}, 2, {3, 2, 3, 2}, 15, 20},
    {{256, 128}, {128, 128}, 2, {15, 23, 23, 15}, 64, 64},
    {{128, 64}, {64, 64}, 2, {10, 10, 10, 10}, 32, 32},
    {{128, 64}, {64, 64}, 2, {16, 13, 16, 13}, 32, 32},
    {{256, 128}, {128, 128}, 2, {30, 30, 30, 30}, 64, 64},
    {{256, 128}, {128, 128}, 2, {28, 22, 28, 22}, 64, 64},
    {{128, 64}, {64, 64}, 2, {7, 2, 7, 2}, 32, 32},
    {{256, 128}, {128, 128}, 2, {21, 21, 21, 21}, 64, 64},
    {{256, 128}, {128, 128}, 2, {23, 16, 23, 16}, 64, 64},
    {{256, 128}, {128, 128}, 2, {18, 18, 18, 18}, 64, 64},
    {{256, 128}, {128, 128}, 2, {17, 17, 17, 17}, 64, 64},
    {{128, 64}, {64, 64}, 2, {8, 8, 8, 8}, 32, 32},
    {{256, 128}, {128, 128}, 2, {36, 36, 36, 36}, 64, 64},
    {{256, 128}, {128, 128}, 2, {20, 20, 20, 20}, 64, 64},
    {{128, 64}, {64, 64}, 2, {0, 0, 0, 0}, 32, 32},
    {{64, 32}, {32, 32}, 2, {0, 0, 0, 0}, 16, 16},
    {{128, 64}, {64, 64}, 2, {16, 9, 16, 9}, 32, 32},
    {{128, 64}, {64, 64}, 2, {12, 12, 12, 12}, 32, 32},
    {{256, 128}, {128, 128}, 2, {18, 18, 18, 18}, 64, 64},
    {{256, 128}, {256, 64}, 2, {0, 0, 0, 0}, 128, 56},
};

// The lists: art, pixel format, layout, one picture, texture operation.
const GmMapImageListInfo kLists[LOCATION_IMAGE_LISTS] = {
    {55410, DXT3, 1, false, 7},   {79517, DXT3, 2, false, 7},   {79518, DXTL, 2, false, 4},
    {164508, DXT3, 4, false, 7},  {164510, DXT5, 5, false, 7},  {164512, DXT3, 0, false, 7},
    {337393, DXT3, 1, false, 7},  {175139, DXT3, 0, false, 7},  {175141, DXTL, 0, S, 4},
    {175143, DXT3, 0, S, 7},      {175145, DXT3, 0, S, 7},      {175147, DXT3, 1, false, 7},
    {175149, DXT3, 3, false, 7},  {175151, DXT3, 1, false, 7},  {175153, DXT5, 6, false, 7},
    {175155, DXT5, 8, false, 7},  {175157, DXT5, 7, false, 7},  {175159, DXT5, 7, S, 4},
    {175161, DXT5, 7, S, 7},      {175163, DXT5, 7, S, 7},      {175165, DXT5, 7, S, 7},
    {175167, DXT5, 8, false, 7},  {175169, DXT5, 9, false, 7},  {175171, DXT5, 7, false, 7},
    {265592, DXTL, 12, S, 4},     {265594, DXT5, 13, S, 7},     {265596, DXT5, 13, false, 4},
    {265594, DXT5, 14, S, 7},     {265596, DXT5, 14, false, 4}, {229446, DXT5, 11, false, 7},
    {229448, DXT5, 12, false, 7}, {229452, DXT5, 12, S, 7},     {229454, DXT5, 12, S, 7},
    {229456, DXT5, 12, S, 7},     {229458, DXT5, 12, false, 7}, {205483, DXT5, 15, false, 7},
    {205485, DXT5, 16, false, 7}, {275558, DXT5, 10, false, 7}, {229462, DXT5, 11, false, 7},
    {229464, DXT5, 12, false, 7}, {229468, DXT5, 12, S, 7},     {229470, DXT5, 12, S, 7},
    {229472, DXT5, 12, S, 7},     {205487, DXT5, 15, false, 7}, {205489, DXT5, 16, false, 7},
    {329775, ARGB, 17, false, 7}, {329775, ARGB, 18, false, 7}, {329777, ARGB, 19, false, 7},
    {329776, ARGB, 20, false, 7}, {284001, DXT5, 22, false, 7}, {284003, DXT5, 21, false, 7},
    {284005, DXTL, 21, S, 4},     {284007, DXT5, 21, S, 7},     {284009, DXT5, 21, S, 7},
    {284011, DXT5, 21, S, 7},     {284013, DXT5, 21, false, 7}, {329779, ARGB, 19, false, 7},
    {329778, ARGB, 20, false, 7},
};

// Every list draws with the same frame-image value.
constexpr uint32_t kListValue = 18;
// Owner tokens carry this index, one past the last list, so GmMapLocationImageList answers null
// for them: 58 is not below the 58 lists built.
constexpr uint32_t kOwner = LOCATION_IMAGE_LISTS;

// Borrowed, not copied: the caller keeps the struct alive while it is set. Null means that every
// fallback of GmMapGetLocationState applies.
const GmMapLocationWorld* s_world = nullptr;
// One handle per kLists entry in the same order, so a token's imageListIndex indexes it directly.
// Empty means not built.
std::vector<HFrameImageList> s_lists;

// The two maps whose stack, under flag 0x8000000, is a fixed picture with a hover picture over it.
const uint32_t kSpecialMaps[2] = {374, 383};

using Tokens = std::vector<GmMapImageToken>;

// Appends at the end, and since stacks run bottom first, the order of these calls is the order in
// which the pictures lie over each other.
void List(Tokens* out, uint32_t list, uint32_t image, uint32_t pulse = 0) {
    out->push_back({IMAGE_TOKEN_TYPE_LIST, list, image, pulse});
}

void Solid(Tokens* out, bool hover) {
    out->push_back({IMAGE_TOKEN_TYPE_SOLID, 0, hover ? 1u : 0u, 0});
}

// Adds nothing for a location without an owner. The background goes in before the emblem so that
// the emblem lies over it. The tokens don't say which side owns the location, so two different
// owners give equal tokens.
void OwnerFill(Tokens* out, const GmMapLocationState& s, bool hover) {
    if (s.owner == GM_MAP_SIDE_NONE)
        return;
    out->push_back({IMAGE_TOKEN_TYPE_OWNER_FILL_BACKGROUND, kOwner, hover ? 1u : 0u, 0});
    out->push_back({IMAGE_TOKEN_TYPE_OWNER_FILL_EMBLEM, kOwner, hover ? 1u : 0u, 0});
}

// One mark per completion step, from consecutive lists: completion 2 with first = 18 adds lists 18
// and 19. Hard mode ignores first and uses 52 to 54 in every region.
void Marks(Tokens* out, const GmMapLocationState& s, uint32_t first) {
    const uint32_t base = s.hard ? 52 : first;
    for (uint32_t i = 0; i < 3; ++i)
        if (s.completion > i)
            List(out, base + i, 0);
}

// The rules shared by all regions; h is the compact state. Types not named give a solid token when
// not compact, but no token at all when compact.
void Generic(MapId m, const GmMapLocationState& s, bool h, bool hover, Tokens* out) {
    const uint32_t hv = hover ? 1 : 0, t = s.type;
    // This flag outranks the type, in both states: list 3 normally, list 4 when compact.
    if (s.flags & 0x10000) {
        List(out, 3 + (h ? 1 : 0), hv);
        return;
    }
    // Compact icons come from the 16 pictures of list 1. Each group of types owns the range [a,
    // b), and the map id picks one in it, so a map keeps its picture: type 13 on map 17 gives 5 +
    // 17 % 5 = 7. Hover has no effect here.
    if (h) {
        uint32_t a, b;
        switch (t) {
            case 1: case 12: case 15: a = 10, b = 15; break;
            case 4: a = 15, b = 16; break;
            case 5: case 6: case 7: case 9: a = 0, b = 5; break;
            case 13: case 19: a = 5, b = 10; break;
            default: return;
        }
        const uint32_t p = a + m % (b - a);
        List(out, 1, p);
        // List 2 has the same layout as list 1, so index p puts the pulsing overlay exactly over
        // the picture chosen above.
        if (GmMapLocationGoalOpen(s))
            List(out, 2, p, 1);
        return;
    }
    switch (t) {
        case 1: case 12: case 15: List(out, 11, hv); break;
        case 2:
            // Type 2 has an icon in hard mode only; in normal mode the stack stays empty. The
            // picture index follows inH, not hover.
            if (s.hard)
                List(out, 49, s.inH ? 0 : 1);
            break;
        case 4: List(out, 0, hv); break;
        // The bonus and goal pictures go in before the base and so lie under it. In normal mode
        // with both completed the stack is 10, 9, 7.
        case 5: {
            if (s.inB)
                List(out, s.hard ? 53 : 10, 0);
            if (s.inA)
                List(out, s.hard ? 52 : 9, 0);
            // List 55 is the hard base only when goal and bonus are both completed; with either
            // one missing it is 50. Normal mode has list 7 in every case.
            const uint32_t base = s.inA ? (s.hard ? (s.inB ? 55 : 50) : 7) : (s.hard ? 50 : 7);
            List(out, base, hv);
            if (GmMapLocationGoalOpen(s))
                List(out, s.hard ? 51 : 8, 0, 1);
            break;
        }
        case 10: List(out, 12, hv); break;
        case 11: List(out, 5, hv); break;
        case 13: List(out, 13, hv); break;
        // For types 17 and 18 the second picture means inA is set; hover does not change them.
        case 17: List(out, s.hard ? 56 : 47, s.inA ? 1 : 0); break;
        case 18: List(out, s.hard ? 57 : 48, s.inA ? 1 : 0); break;
        case 19: List(out, 6, hv); break;
        default: Solid(out, hover); break;
    }
}

// The goal rows of the region tables: base, owner fill (R2), marks, the
// open pulse and, in hard mode, the final base.
void GoalRow(const GmMapLocationState& s, bool hover, uint32_t base, bool ownerFill, uint32_t firstMark,
             uint32_t openList, Tokens* out) {
    const uint32_t hv = hover ? 1 : 0;
    // The base lies at the bottom in normal mode but on top in hard mode, hence the two separate
    // places that add it. With completion 2 and no owner fill, hard mode gives 52, 53, 50.
    if (!s.hard)
        List(out, base, hv);
    if (ownerFill)
        OwnerFill(out, s, hover);
    Marks(out, s, firstMark);
    // In the regions that use these rows a goal is open only at completion 0, so the pulsing
    // overlay and the marks never appear together.
    if (GmMapLocationGoalOpen(s))
        List(out, s.hard ? 51 : openList, 0, 1);
    if (s.hard)
        List(out, s.completion < 3 ? 50 : 55, hv);
}

// Region 2 is the one table with owner fills. It is reached only when not compact, which is why
// Generic gets false for h.
void Region2(MapId m, const GmMapLocationState& s, bool hover, Tokens* out) {
    const uint32_t hv = hover ? 1 : 0;
    switch (s.type) {
        case 1: case 12: case 15: List(out, 21, hv); break;
        case 2: case 18: Generic(m, s, false, hover, out); break;
        case 5: case 6: GoalRow(s, hover, 16, true, 18, 17, out); break;
        case 7: case 9: List(out, 15, hv), OwnerFill(out, s, hover); break;
        case 10: List(out, 22, hv), OwnerFill(out, s, hover); break;
        case 13: List(out, 23, hv), OwnerFill(out, s, hover); break;
        default: Solid(out, hover); break;
    }
}

// Like region 2 but without owner fills; its marks are lists 31 to 33 in normal mode.
void Region4(MapId m, const GmMapLocationState& s, bool hover, Tokens* out) {
    const uint32_t hv = hover ? 1 : 0;
    switch (s.type) {
        case 1: List(out, 34, hv); break;
        case 2: case 18: Generic(m, s, false, hover, out); break;
        case 5: GoalRow(s, hover, 30, false, 31, 24, out); break;
        case 9: List(out, 29, hv); break;
        case 10: List(out, 35, hv); break;
        case 13: List(out, 36, hv); break;
        default: Solid(out, hover); break;
    }
}

// Type 18 has no case here, unlike in regions 2 and 4, and ends as a solid token. Marks in normal
// mode are lists 40 to 42.
void Region5(MapId m, const GmMapLocationState& s, bool hover, Tokens* out) {
    const uint32_t hv = hover ? 1 : 0;
    switch (s.type) {
        case 2: Generic(m, s, false, hover, out); break;
        case 5: GoalRow(s, hover, 39, false, 40, 24, out); break;
        case 8: List(out, 37, hv); break;
        case 9: List(out, 38, hv); break;
        case 10: List(out, 43, hv); break;
        case 13: List(out, 44, hv); break;
        default: Solid(out, hover); break;
    }
}

// Bit test in an array of 32-bit words: map 70 is bit 6 of word 2. A map past the end of the array
// counts as not in the set.
bool InSet(const std::vector<uint32_t>& words, MapId map) {
    return map / 32 < words.size() && (words[map / 32] >> (map % 32) & 1) != 0;
}

}  // namespace

// An index out of range gives entry 0, so the reference is valid for any argument, including the
// owner tokens' 58.
const GmMapImageListInfo& GmMapGetImageListInfo(uint32_t list) {
    return kLists[list < LOCATION_IMAGE_LISTS ? list : 0];
}

const GmMapImageLayout& GmMapGetImageLayout(uint32_t layout) {
    return kLayouts[layout < LOCATION_IMAGE_LAYOUTS ? layout : 0];
}

// Takes effect at the next GmMapGetLocationState; icons already built are not refreshed from here.
// Passing null restores the fallbacks.
void GmMapSetLocationWorld(const GmMapLocationWorld* world) {
    s_world = world;
}

// Each member of the world struct is tested on its own, so a caller may supply some and leave the
// others to their fallbacks.
GmMapLocationState GmMapGetLocationState(MapId map) {
    GmMapLocationState s = {};
    s.owner = GmMapGetFaction(map);
    const ConstMissionData* record = GmMapGetRecord(map);
    if (!record) {
        s.regionKind = 0xFFFFFFFF;  // no rule: the solid placeholder
        return s;
    }
    s.regionKind = record->region;
    s.flags = record->flags;
    if (s_world && s_world->effectiveType) {
        s.type = s_world->effectiveType(map);
    } else {
        // Until the game view answers the effective type: a location still
        // locked reads as type 10.
        const bool locked = !(record->flags & GM_MAP_FLAG_ALWAYS_UNLOCKED) && !GmMapIsUnlocked(map);
        s.type = locked ? 10 : record->type;
    }
    // Must come before the completion and the sets, since both are read for the mode found here.
    s.hard = s_world && s_world->hardMode ? s_world->hardMode() : false;
    // The mask keeps the value within 0 to 3 whatever the source answers, which is the range Marks
    // and the choice of the hard base work with.
    if (s_world && s_world->completion)
        s.completion = s_world->completion(map, s.hard) & 3;
    else
        s.completion = (s.hard ? CharCliGetMissionCompletionHard(map) : CharCliGetMissionCompletion(map)) & 3;
    // The callback is not told the mode, so it has to answer for the current one itself. The
    // fallback picks the normal or hard sets by s.hard; the third set is the same in both modes.
    if (s_world && s_world->inSet) {
        s.inA = s_world->inSet(map, 0);
        s.inB = s_world->inSet(map, 1);
        s.inH = s_world->inSet(map, 2);
    } else {
        s.inA = InSet(s.hard ? CharCliGetMissionHardA() : CharCliGetMissionNormalA(), map);
        s.inB = InSet(s.hard ? CharCliGetMissionHardB() : CharCliGetMissionNormalB(), map);
        s.inH = InSet(CharCliGetMissionFifth(), map);
    }
    return s;
}

// Region 0 goes by the goal flag, regions 2, 4 and 5 by a completion of 0. Type 6 counts in region
// 2 only, and regions 1 and 3 never have an open goal.
bool GmMapLocationGoalOpen(const GmMapLocationState& s) {
    if (s.regionKind == 0 && s.type == 5)
        return !s.inA;
    if (s.regionKind == 2 && (s.type == 5 || s.type == 6))
        return s.completion == 0;
    if ((s.regionKind == 4 || s.regionKind == 5) && s.type == 5)
        return s.completion == 0;
    return false;
}

// Replaces the contents of out. Flag 0x8000000 is tested first and outranks region, type and the
// compact rules.
void GmMapLocationImageSet(MapId m, const GmMapLocationState& s, bool compact, bool hover, Tokens* out) {
    out->clear();
    const uint32_t hv = hover ? 1 : 0, h = compact ? 1 : 0;
    if (s.flags & 0x8000000) {
        // Compact moves the pair from lists 25 and 26 to 27 and 28. The lower list of each pair
        // has a single picture, so only the upper one follows hover.
        if (m == kSpecialMaps[0] || m == kSpecialMaps[1]) {
            List(out, 25 + 2 * h, 0);
            List(out, 26 + 2 * h, hv);
        } else if (m >= 756 && m <= 758) {
            List(out, 45 + h, hv);
        } else {
            Solid(out, hover);
        }
        return;
    }
    // Compact tags and flag 0x10000 bypass the region tables, so those never have to handle
    // either.
    const bool generic = (s.flags & 0x10000) || compact;
    switch (s.regionKind) {
        case 0: case 1: case 3: Generic(m, s, compact, hover, out); break;
        case 2: generic ? Generic(m, s, compact, hover, out) : Region2(m, s, hover, out); break;
        case 4: generic ? Generic(m, s, compact, hover, out) : Region4(m, s, hover, out); break;
        case 5: generic ? Generic(m, s, compact, hover, out) : Region5(m, s, hover, out); break;
        default: Solid(out, hover); break;
    }
}

// A second build is refused and leaves the existing lists in place; GmMapLocationImageListsRelease
// has to run in between.
bool GmMapLocationImageListsBuild() {
    if (!s_lists.empty()) {
        LogWrite(LOG_ERROR, "Map: the location image lists are already built");
        return false;
    }
    s_lists.reserve(LOCATION_IMAGE_LISTS);
    for (const GmMapImageListInfo& info : kLists) {
        const GmMapImageLayout& layout = kLayouts[info.layout];
        char16_t path[FILE_ID_MAX_PATH];
        FileIdToPath(info.fileId, path);
        // Pushed without testing the handle, so that positions stay in step with kLists. A single
        // list takes the size of one picture as its art size and a count of 1: with layout 0, list
        // 8 is one 128 x 128 image, while list 7 is 256 x 128 holding two.
        s_lists.push_back(FrameImageListCreate(info.format, info.texOp, kListValue, layout.imgDims,
                                               info.single ? layout.imgDims : layout.artDims, path,
                                               info.single ? 1 : layout.images));
    }
    return true;
}

// Clearing the vector makes later lookups answer null and allows a new build. Without lists it
// does nothing.
void GmMapLocationImageListsRelease() {
    for (HFrameImageList list : s_lists)
        if (list)
            FrameImageListClose(list);
    s_lists.clear();
}

// Null before the build, after the release and for any index out of range, so callers test the
// handle before drawing.
HFrameImageList GmMapLocationImageList(uint32_t list) {
    return list < s_lists.size() ? s_lists[list] : nullptr;
}
