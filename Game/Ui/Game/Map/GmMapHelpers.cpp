// Map helpers: map rectangles and points, travel and port rules, town sides,
// the edge band and tiled picture models.
#include "Game/Ui/Game/Map/GmMapHelpers.h"

#include "Base/Rtl/Assert.h"
#include "Base/Rtl/Handle.h"
#include "Base/Rtl/Log.h"
#include "Engine/Gr/GrFvf.h"
#include "Engine/Gr/GrGeoset.h"
#include "Engine/Gr/GrModelScene.h"
#include "Engine/Gr/GrTexOp.h"
#include "Engine/Gr/GrTexture.h"
#include "Engine/Gr/GrTransform.h"
#include "Engine/Gr/Img/ImgFmt.h"
#include "Engine/Gr/Img/ImgMem.h"
#include "Engine/Map/MapData.h"
#include "Game/Char/CharAgent.h"
#include "Game/Char/CharQuest.h"
#include "Game/Guild/GuildCli.h"
#include "Game/Mission/MissionCli.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace {

// Answers what the map windows ask about a map and builds two kinds of picture geometry. The small
// accessors at the top take a callback from the table in s_world when one is set and otherwise ask
// the running game, so a partly filled table mixes both sources. GmMapGetRecord supplies the
// record from which the rectangle, marker, travel, side and port rules work, and GmMapIsUnlocked
// adds the account's state to it. The geometry half computes vertices in plain functions, wraps
// them in geosets and models, and closes its own handles once the model has been created.
const GmMapWorld* s_world = nullptr;

// The running game's answers.
uint32_t LiveQuestMap() {
    uint32_t map = MAP_ID_NONE;
    if (!CharCliQuestGetActive(nullptr, nullptr, &map))
        return MAP_ID_NONE;
    return map;
}

// Leaves *rect untouched when no map is loaded, so the caller must test the result first.
bool LiveMapRect(MathRect* rect) {
    const MapData* map = MapGetCurrent();
    if (!map)
        return false;
    *rect = {map->params.x0, map->params.y0, map->params.x1, map->params.y1};
    return true;
}

// Weaker than RectEmpty: {0, 0, 0, 9} has no area but is not all zero, so it counts as a rectangle
// that was set.
bool AllZero(const uint32_t rect[4]) {
    return rect[0] == 0 && rect[1] == 0 && rect[2] == 0 && rect[3] == 0;
}

// Both axes need a strictly larger second corner, so a zero width and a reversed rectangle are
// both empty.
bool RectEmpty(const uint32_t rect[4]) {
    return !(rect[0] < rect[2] && rect[1] < rect[3]);
}

// Rectangle A in a game map, B elsewhere; the other when the chosen one is
// all zero.
const uint32_t* ChooseRect(const ConstMissionData& record, uint32_t mapKind) {
    // Kind 0 prefers rect1 and every other kind rect2. If both are all zero the result is still a
    // valid pointer, to four zeros, and it points into the record.
    const uint32_t* first = mapKind == 0 ? record.rect1 : record.rect2;
    const uint32_t* second = mapKind == 0 ? record.rect2 : record.rect1;
    return AllZero(first) ? second : first;
}

uint32_t MapKind() {
    return s_world && s_world->mapKind ? s_world->mapKind() : MissionCliGetMap();
}

uint32_t Continent() {
    return s_world && s_world->continent ? s_world->continent() : MissionCliGetMapRegion();
}

bool IsObserver() {
    return (s_world && s_world->isObserver ? s_world->isObserver() : MissionCliIsObserver()) != 0;
}

bool HasFlag11() {
    return (s_world && s_world->hasFlag11 ? s_world->hasFlag11() : CharCliPlayerHasFlag11()) != 0;
}

// Until the servers send the allowed chapters, every chapter is allowed.
uint32_t AllowedMask() {
    return s_world && s_world->allowedMask ? s_world->allowedMask() : 0xFFFFFFFFu;
}

MapId CurrentMap() {
    return s_world && s_world->currentMap ? s_world->currentMap() : MissionCliGetMission();
}

}  // namespace

// Keeps the pointer and not a copy, so the table must outlive its use here.
void GmMapSetWorld(const GmMapWorld* world) {
    s_world = world;
}

const ConstMissionData* GmMapGetRecord(MapId map) {
    // The range test comes before the callback, so a replacement table is not asked for ids at or
    // past MISSIONS.
    if (map >= MISSIONS)
        return nullptr;
    if (s_world && s_world->record)
        return s_world->record(map);
    return ConstMissionGetClientData(map);
}

bool GmMapIsUnlocked(MapId map) {
    // Until the server sends the unlocked maps, every map counts as unlocked.
    if (!s_world || !s_world->unlockedMaps)
        return true;
    const uint32_t* words = nullptr;
    uint32_t count = 0;
    // A callback that fails or hands back no words means locked, the opposite of having no
    // callback at all.
    if (!s_world->unlockedMaps(&words, &count) || !words)
        return false;
    // Map 70 is bit 6 of word 2. The count test must stay on the left, as it keeps the read inside
    // the words.
    return map / 32 < count && (words[map / 32] >> (map % 32) & 1) != 0;
}

void GmMapGetMissionRect(uint32_t rect[4], MapId map) {
    const ConstMissionData* record = GmMapGetRecord(map);
    if (!record) {
        rect[0] = rect[1] = rect[2] = rect[3] = 0;
        return;
    }
    // The kind is that of the map the player is in, not of the map asked about, so the same record
    // can yield different rectangles during play.
    const uint32_t* chosen = ChooseRect(*record, MapKind());
    for (int i = 0; i < 4; ++i)
        rect[i] = chosen[i];
}

MathVec2 GmMapWorldToMap(const uint32_t rect[4], MathVec2 point) {
    if (RectEmpty(rect))
        return {float(rect[0]), float(rect[1])};
    MathRect m = {};
    const bool known = s_world && s_world->mapRect ? s_world->mapRect(&m) : LiveMapRect(&m);
    if (!known)
        return {float(rect[0]), float(rect[1])};
    // One map unit is 96 world units. World y grows upward and map y downward, hence the distance
    // from the top edge y1: with x0 = -4608, y1 = 6144 and a rectangle starting at (1000, 2000),
    // the point (-3648, 4224) becomes (1010, 2020). The result is not clamped to the rectangle.
    return {(point.x - m.x0) / 96.0f + float(rect[0]), (m.y1 - point.y) / 96.0f + float(rect[1])};
}

MathVec2 GmMapGetMapCenter(const uint32_t rect[4], MapId map) {
    const float inf = std::numeric_limits<float>::infinity();
    const ConstMissionData* record = GmMapGetRecord(map);
    // The rectangle passed in acts as a gate: an empty one yields no marker, but its numbers do
    // not enter the result.
    if (!record || RectEmpty(rect) || record->world != Continent())
        return {inf, inf};
    const uint32_t* chosen = ChooseRect(*record, MapKind());
    // One nonzero coordinate is enough to count as a point; (0, 0) stands for none.
    const bool hasPoint = record->iconX != 0 || record->iconY != 0;
    if (!hasPoint && AllZero(chosen))
        return {inf, inf};
    // The subtraction is done in float, so an iconY below 35 goes negative instead of wrapping as
    // unsigned.
    if (hasPoint)
        return {float(record->iconX), float(record->iconY) - 35.0f};
    // Integer division drops the half: edges 10 and 31 give 20.
    return {float((chosen[0] + chosen[2]) / 2), float((chosen[1] + chosen[3]) / 2)};
}

uint32_t GmMapGetTravelFlags(MapId map) {
    const ConstMissionData* record = GmMapGetRecord(map);
    if (!record)
        return 0;
    // Follows one step only; a successor flag on the successor's own record is not looked at.
    if (record->flags & MISSION_FLAG_SUCCESSOR) {
        // Content names the successor; a missing one leaves the map as it is.
        const ConstMissionData* successor = GmMapGetRecord(record->successor);
        if (!successor) {
            LOG_ONCE(LOG_ERROR, "Map: map %u stands for a successor that does not exist", map);
        } else {
            // The id moves together with the record, so the lock and quest tests below concern the
            // successor and not the map asked about.
            map = record->successor;
            record = successor;
        }
    }
    // What the type permits: a the name, b the icon, c opening the popup. The tests below can take
    // these away but not add to them, so type 14 yields 0 even for the quest's map.
    uint32_t a = 1, b = 1, c = 1;
    switch (record->type) {
        case 2: a = 1, b = 0, c = 0; break;
        case 14: a = b = c = 0; break;
        case 17:
        case 18: a = 0, b = 1, c = 0; break;
        default: break;
    }
    const bool locked = !(record->flags & GM_MAP_FLAG_ALWAYS_UNLOCKED) && !GmMapIsUnlocked(map);
    // A missing point matters only to types with an icon. That is why type 2 without a point keeps
    // its name while type 18 without one loses everything.
    const bool noPoint = b && record->iconX == 0 && record->iconY == 0;
    const bool hidden = (record->flags & GM_MAP_FLAG_HIDDEN) || locked || noPoint;
    uint32_t result = 0;
    if (c && !hidden)
        result |= GM_MAP_TRAVEL_OPEN;
    if (b && !hidden)
        result |= GM_MAP_TRAVEL_ICON;
    // The quest's map keeps its name when hidden or locked, though not its icon or popup: a locked
    // plain map gives 0x4 as the quest's map and 0 otherwise.
    if (a && (map == GmMapGetQuestMap() || !hidden))
        result |= GM_MAP_TRAVEL_NAME;
    return result;
}

MapId GmMapGetQuestMap() {
    const MapId map = s_world && s_world->questMap ? s_world->questMap() : LiveQuestMap();
    return map < MISSIONS ? map : MAP_ID_NONE;
}

bool GmMapUsesTrail(uint32_t mapKind, uint32_t mapFlags) {
    return mapKind != 0 && !(mapFlags & GM_MAP_FLAG_NO_TRAIL);
}

uint32_t GmMapGetFaction(MapId map) {
    const ConstMissionData* record = GmMapGetRecord(map);
    if (!record || record->world != 2)
        return 4;
    // A value other than 4 settles the side and is returned as it stands; 4 leaves it to the
    // threshold below.
    if (record->field11 != 4)
        return record->field11;
    // Without this exit a zero threshold would always give side 0, since no unsigned value is
    // below 0.
    if (record->field10 == 0)
        return 4;
    const uint32_t value = s_world && s_world->factionValue ? s_world->factionValue() : GuildCliGetMapHolderValue();
    // The threshold itself belongs to side 0: with field10 at 5, a value of 4 gives 1 and a value
    // of 5 gives 0.
    return value < record->field10 ? 1 : 0;
}

uint32_t GmMapFactionColor(uint32_t faction) {
    switch (faction) {
        case 0: return 1;
        case 1: return 2;
        default: return 5;
    }
}

void GmMapGetPortList(uint32_t sourceContinent, TArray<uint32_t>* list) {
    ASSERT(list);
    // Cleared ahead of the early exits, so a refused request leaves no ports of an earlier call
    // behind.
    list->Clear();
    // The world map passes the last played map's continent, and a few maps
    // lie on a continent past the table: they get no ports.
    if (sourceContinent >= WORLDS) {
        LOG_ONCE(LOG_ERROR, "Map: no port list for continent %u", sourceContinent);
        return;
    }
    if (IsObserver())
        return;
    list->Reserve(list->Count() + 5);
    MapId ports[GM_MAP_PORT_ROWS];
    for (unsigned i = 0; i < GM_MAP_PORT_ROWS; ++i) {
        const ConstChapterData* chapter = ConstMissionGetChapterData(i);
        // A row without chapter data becomes MAP_ID_NONE, which the steps below skip.
        ports[i] = chapter ? chapter->mapA : MAP_ID_NONE;
    }
    if (!HasFlag11()) {
        const uint32_t allowed = AllowedMask();
        // Runs from the last row down to row 1, which fixes the order of the list. Row 0 is left
        // out because it depends on what this loop finds.
        for (unsigned i = GM_MAP_PORT_ROWS - 1; i >= 1; --i)
            if ((allowed >> i & 1) && ports[i] != MAP_ID_NONE && GmMapIsUnlocked(ports[i]))
                list->Add(ports[i]);
        // Row 0 is added when another port made the list, and its own allowed bit and lock are not
        // consulted. With the mask 0x1 the list therefore stays empty.
        if (list->Count() != 0 && ports[0] != MAP_ID_NONE)
            list->Add(ports[0]);
    } else if (sourceContinent != 3 && ports[0] != MAP_ID_NONE) {
        // With flag 11 set, row 0 is the sole table port, without a lock test, and from continent
        // 3 there is none.
        list->Add(ports[0]);
    }
    const ConstMissionData* extra = GmMapGetRecord(GM_MAP_PORT_EXTRA);
    if (!extra || !GmMapIsUnlocked(GM_MAP_PORT_EXTRA))
        return;
    // The extra map joins once, at the end, if a listed port shares its continent. Returning right
    // after the Add ends the walk over the list that has just changed. The i-- > 0 form also copes
    // with an empty list.
    for (uint32_t i = list->Count(); i-- > 0;) {
        const ConstMissionData* record = GmMapGetRecord((*list)[i]);
        if (record && record->world == extra->world) {
            list->Add(GM_MAP_PORT_EXTRA);
            return;
        }
    }
}

// Edge band ----------------------------------------------------------------------

void GmMapEdgeBandGeometry(const MathRect& b, float w, const MathRect& v,
                           GmMapVertexUv vertices[GM_MAP_EDGE_VERTICES], uint16_t indices[GM_MAP_EDGE_INDICES]) {
    // Centres of the first and last of 32 texels: d samples the full end of the fade and e the
    // clear end.
    const float d = 0.5f / 32.0f, e = 31.5f / 32.0f;
    // Vertices 0 to 7 are the left and right bands, 8 to 11 the inner edges of the top and bottom
    // bands, and 12 to 15 the visible rectangle. The outside triangles use vertices with d alone,
    // so they show no fade. The bands run the full length of their sides and overlap in the four
    // corners.
    const GmMapVertexUv table[GM_MAP_EDGE_VERTICES] = {
        {b.x0, b.y1, 0, d, d},         {b.x0 + w, b.y1, 0, e, e},     {b.x0, b.y0, 0, d, d},
        {b.x0 + w, b.y0, 0, e, e},     {b.x1 - w, b.y1, 0, e, e},     {b.x1, b.y1, 0, d, d},
        {b.x1 - w, b.y0, 0, e, e},     {b.x1, b.y0, 0, d, d},         {b.x0, b.y1 - w, 0, e, e},
        {b.x1, b.y1 - w, 0, e, e},     {b.x0, b.y0 + w, 0, e, e},     {b.x1, b.y0 + w, 0, e, e},
        {v.x0, v.y1, 0, d, d},         {v.x1, v.y1, 0, d, d},         {v.x0, v.y0, 0, d, d},
        {v.x1, v.y0, 0, d, d},
    };
    static const uint16_t kIndices[GM_MAP_EDGE_INDICES] = {
        0, 1, 3, 0, 3, 2,        // left band
        4, 5, 7, 4, 7, 6,        // right band
        0, 5, 9, 0, 9, 8,        // top band
        10, 11, 7, 10, 7, 2,     // bottom band
        12, 0, 2, 12, 2, 14,     // left outside
        13, 15, 5, 5, 15, 7,     // right outside
        12, 13, 5, 12, 5, 0,     // top outside
        14, 2, 15, 2, 7, 15,     // bottom outside
    };
    // The sizes come from the local tables because the array parameters are really pointers, whose
    // sizeof would be that of a pointer.
    memcpy(vertices, table, sizeof(table));
    memcpy(indices, kIndices, sizeof(kIndices));
}

namespace {

// The caller owns the returned geoset and closes it.
HGrGeoset EdgeBandGeoset(const MathRect& bounds, float width, const MathRect& visible) {
    GmMapVertexUv vertices[GM_MAP_EDGE_VERTICES];
    uint16_t indices[GM_MAP_EDGE_INDICES];
    GmMapEdgeBandGeometry(bounds, width, visible, vertices, indices);
    return GrGeosetCreate(GM_MAP_EDGE_VERTICES, GR_FVF_POSITION | GR_FVF_TEXCOORD0, vertices, GM_MAP_EDGE_INDICES,
                          indices, 0);
}

// 32 rows from opaque to clear: the band's fade across its width.
HGrTexture EdgeBandTexture() {
    const Coord2u dims = {32, 32};
    ImgLevelTable bits = ImgMemAlloc(GR_FORMAT_L8, dims, 1, nullptr);
    auto* texels = bits[0];
    // Row 0 is filled with 255, row 1 with 247 and row 31 with 0. All texels of a row are equal,
    // so only v decides the fade.
    for (uint32_t row = 0; row < 32; ++row)
        memset(texels + row * 32, 255 - int(float(row) / 31.0f * 255.0f), 32);
    HGrTexture texture = GrTextureCreate(bits, GR_FORMAT_L8, dims, 1, GR_TEXTURE_NO_MIP_LEVELS);
    ImgMemFree(bits);
    return texture;
}

}  // namespace

HGrModel GmMapEdgeBandCreate(const MathRect& bounds, float width, const MathRect& visible) {
    HGrTexture texture = EdgeBandTexture();
    const uint32_t op = GR_TEXOP_MODULATE_INV, flags = 0x9A;
    const int32_t array = 0;
    HGrMaterial material = GrMaterialCreate(1, &texture, &op, &flags, &array, nullptr, 0x20003E0, 15);
    // Closed only after the material has been created from it; the geoset and material below
    // follow the same order around the model.
    GrTextureClose(texture);
    HGrGeoset geoset = EdgeBandGeoset(bounds, width, visible);
    const HandleRec* geometry = HandleRecOf(geoset);
    HGrModel model = GrModelCreate(1, &geometry, &material, nullptr, nullptr);
    GrGeosetClose(geoset);
    GrMaterialClose(material);
    if (model) {
        // Push and pop bracket the identity, so the caller's world transform is back in place
        // afterwards.
        GrTransformPush(GR_TRANSFORM_WORLD);
        GrTransformIdentity(GR_TRANSFORM_WORLD);
        GrModelSetTransform(model, 0);
        GrTransformPop(GR_TRANSFORM_WORLD, 1);
    }
    return model;
}

void GmMapEdgeBandUpdate(HGrModel model, const MathRect& bounds, float width, const MathRect& visible) {
    HGrGeoset geoset = EdgeBandGeoset(bounds, width, visible);
    // Replaces the geometry of submodel 0, the single one GmMapEdgeBandCreate makes, and leaves
    // its material alone.
    GrModelSetGeometry(model, 0, HandleRecOf(geoset));
    GrGeosetClose(geoset);
}

// Tiled pictures ----------------------------------------------------------------

void GmMapTiledQuad(const MathRect& rect, Coord2u grid, Coord2u tileSize, uint32_t trim, uint32_t col,
                    uint32_t row, GmMapVertexUv vertices[4]) {
    // The width alone sets the scale, for both axes; rect.y0 is not read, so the height follows
    // from the grid. Grid width and tile width must not be 0.
    const float dx = (rect.x1 - rect.x0) / float(grid.x * tileSize.x);
    const float dy = -dx;
    // Trim shortens the step between tiles as well as the tile: 256 texels at scale 2 with trim 1
    // give tiles 510 wide, and column 2 starts 1020 from the left. The height is negative because
    // rows run down while y grows up.
    const float w = float(tileSize.x - trim) * dx, h = float(tileSize.y - trim) * dy;
    const float x0 = rect.x0 + float(col) * w, y0 = rect.y1 + float(row) * h;
    const float u0 = 0.5f / float(tileSize.x), u1 = 1.0f - u0;
    const float v0 = 0.5f / float(tileSize.y), v1 = 1.0f - v0;
    // Order is top left, top right, bottom left, bottom right, which the index list of
    // GmMapTiledModelCreate relies on.
    vertices[0] = {x0, y0, 0, u0, v0};
    vertices[1] = {x0 + w, y0, 0, u1, v0};
    vertices[2] = {x0, y0 + h, 0, u0, v1};
    vertices[3] = {x0 + w, y0 + h, 0, u1, v1};
}

// The materials array must hold grid.x * grid.y entries, row by row from the top, to match the
// geosets.
HGrModel GmMapTiledModelCreate(const MathRect& rect, Coord2u grid, Coord2u tileSize, uint32_t trim,
                               const HGrMaterial materials[]) {
    const uint32_t count = grid.x * grid.y;
    std::vector<HGrGeoset> geosets(count);
    std::vector<const HandleRec*> geometry(count);
    static const uint16_t kIndices[6] = {0, 1, 2, 2, 1, 3};
    for (uint32_t row = 0; row < grid.y; ++row)
        for (uint32_t col = 0; col < grid.x; ++col) {
            GmMapVertexUv vertices[4];
            GmMapTiledQuad(rect, grid, tileSize, trim, col, row, vertices);
            const uint32_t i = row * grid.x + col;
            geosets[i] = GrGeosetCreate(4, GR_FVF_POSITION | GR_FVF_TEXCOORD0, vertices, 6, kIndices, 0);
            geometry[i] = HandleRecOf(geosets[i]);
        }
    HGrModel model = GrModelCreate(count, geometry.data(), materials, nullptr, nullptr);
    // The geometry array refers to these handles, so they are closed only after the model has been
    // created.
    for (HGrGeoset g : geosets)
        GrGeosetClose(g);
    return model;
}

MapId GmMapGetCurrentMap() {
    return CurrentMap();
}

bool GmMapUsesLocalMap() {
    if (IsObserver())
        return true;
    const ConstMissionData* record = GmMapGetRecord(CurrentMap());
    return record && record->fileId26 != 0 && (record->flags & GM_MAP_FLAG_NO_TRAIL) && MapKind() != 0;
}

bool GmMapIsBlockExplored(MathVec2 point) {
    uint32_t cols = 0, rows = 0, wordCount = 0;
    const uint32_t* words = nullptr;
    if (s_world && s_world->exploredGrid) {
        // A failed callback is treated like a grid that has not arrived, which makes every point
        // explored.
        if (!s_world->exploredGrid(&cols, &rows, &words, &wordCount))
            cols = 0;
    } else {
        CharCliGetMapDims(&cols, &rows);
        const std::vector<uint32_t>& bits = CharCliGetMapBits();
        words = bits.data();
        wordCount = uint32_t(bits.size());
    }
    // Stands before the test for finite numbers, so without a grid even a NaN point counts as
    // explored.
    if (cols == 0)
        return true;
    // NaN would slip through the range test below, where its comparisons are all false, and then
    // be converted to an integer, which is undefined.
    if (!std::isfinite(point.x) || !std::isfinite(point.y))
        return false;
    // Floor sends -0.5 to cell -1, which is refused; plain truncation would put it in cell 0. The
    // range is tested on doubles so that a huge value is turned away before the integer
    // conversion.
    const double cx = std::floor(double(point.x) / 32), cy = std::floor(double(point.y) / 32);
    if (cx < 0 || cy < 0 || cx >= cols || cy >= rows)
        return false;
    // Point (33, 33) with 40 columns is cell (1, 1), so bit 41: word 1, bit 9. The sum is 64 bits
    // wide so that large grid sizes from outside do not wrap to a low index.
    const uint64_t b = uint64_t(cx) + uint64_t(cy) * cols;
    return b / 32 < wordCount && (words[b / 32] >> (b % 32) & 1) != 0;
}
