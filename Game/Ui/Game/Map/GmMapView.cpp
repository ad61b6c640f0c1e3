// The map view: construction of its layers, its rectangles, the per-frame
// update, the quest markers, the trail and the batched draw.
#include "Game/Ui/Game/Map/GmMapView.h"

#include "Base/Rtl/FileId.h"
#include "Base/Rtl/Handle.h"
#include "Base/Rtl/Log.h"
#include "Engine/Gr/GrBuild.h"
#include "Engine/Gr/GrDev.h"
#include "Engine/Gr/GrDraw.h"
#include "Engine/Gr/GrDynaset.h"
#include "Engine/Gr/GrFvf.h"
#include "Engine/Gr/GrGeoset.h"
#include "Engine/Gr/GrMaterial.h"
#include "Engine/Gr/GrModel.h"
#include "Engine/Gr/GrModelScene.h"
#include "Engine/Gr/GrTexture.h"
#include "Engine/Gr/GrTextureFile.h"
#include "Engine/Gr/GrTextureMod.h"
#include "Engine/Gr/GrTransform.h"
#include "Engine/Gr/Img/ImgFmt.h"
#include "Game/Char/CharQuest.h"
#include "Game/Ui/Game/Map/GmMapHelpers.h"
#include "Game/Ui/Game/Map/GmMapViewPrivate.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Null until GmMapViewSetWorld. Without it the explored bits come from the live character and the
// trail stays empty.
const GmMapViewWorld* s_world = nullptr;

constexpr float kPi = 3.14159265358979f;
constexpr uint32_t kLayerFlags = 0x20003E0;
constexpr float kTrailCell = 1152.0f;  // world units of a trail cell
constexpr float kMarkerFadeDistance = 36.0f;
// Each trail point is a quad of 16-bit indices.
constexpr uint32_t kMaxTrailPoints = 65536 / 4;

// Returns false and leaves out untouched when there are no bits or a side is zero. The result
// points into the word vector's storage instead of copying it, so it must not outlive that
// storage.
bool LiveExplored(GmMapExplored* out) {
    const std::vector<uint32_t>& words = CharCliGetMapBits();
    uint32_t x = 0, y = 0;
    CharCliGetMapDims(&x, &y);
    if (words.empty() || x == 0 || y == 0)
        return false;
    *out = {x, y, words.data(), uint32_t(words.size())};
    return true;
}

float Clamp01(float value) {
    return value >= 0.0f ? std::min(value, 1.0f) : 0.0f;  // NaN too
}

// Both coordinates must be infinite for a marker to count as hidden; BuildMarkers and
// GmMapViewClearQuestMarker set exactly this value.
bool Hidden(MathVec2 p) {
    return std::isinf(p.x) && std::isinf(p.y);
}

HGrTexture TextureOf(uint32_t fileId) {
    char16_t path[FILE_ID_MAX_PATH];
    FileIdToPath(fileId, path);
    return GrTextureCreateFromFile(path, 0x10);
}

// The same op and flags serve each layer. The local arrays hold two entries, so count must not
// exceed 2.
HGrMaterial Material(uint32_t count, const HGrTexture textures[], uint32_t op, uint32_t texFlags,
                     const int32_t* arrays, const int32_t* transforms, uint32_t sort) {
    const uint32_t ops[2] = {op, op}, flags[2] = {texFlags, texFlags};
    return GrMaterialCreate(count, textures, ops, flags, arrays, transforms, kLayerFlags, sort);
}

// The model takes its placement from the top of the world stack. Geometry built in view space
// needs no offset, so identity is pushed for the call and popped again to leave the caller's stack
// as it was.
void IdentityTransform(HGrModel model) {
    GrTransformPush(GR_TRANSFORM_WORLD);
    GrTransformIdentity(GR_TRANSFORM_WORLD);
    GrModelSetTransform(model, 0);
    GrTransformPop(GR_TRANSFORM_WORLD, 1);
}

// Takes over both handles: they are closed here whether or not the model could be made, so a
// caller must not use them afterwards. A null geoset gives a null model, and the material is still
// closed.
HGrModel ModelOf(HGrGeoset geoset, HGrMaterial material) {
    const HandleRec* geometry = HandleRecOf(geoset);
    HGrModel model = geoset ? GrModelCreate(1, &geometry, &material, nullptr, nullptr) : nullptr;
    if (geoset)
        GrGeosetClose(geoset);
    if (material)
        GrMaterialClose(material);
    if (model)
        IdentityTransform(model);
    return model;
}

// A quad over the world rectangle with texture coordinates (0, 0)-(1, H / W).
HGrModel WorldQuad(const GmMapView* view, HGrMaterial material) {
    const float w = float(view->record.chunkCX * 512), h = float(view->record.chunkCY * 512);
    // View space has y up, so the world hangs below zero, from 0 down to -h. Dividing both texture
    // axes by the width keeps texels square: 8 x 4 chunks give a 4096 x 2048 quad whose v ends at
    // 0.5.
    const GmMapVertexUv vertices[4] = {{0, 0, 0, 0, 0}, {w, 0, 0, 1, 0}, {0, -h, 0, 0, h / w}, {w, -h, 0, 1, h / w}};
    const uint16_t indices[6] = {0, 1, 2, 2, 1, 3};
    return ModelOf(GrGeosetCreate(4, GR_FVF_POSITION | GR_FVF_TEXCOORD0, vertices, 6, indices, 0), material);
}

// Stores the texture stack's identity x translate x uniform scale as the
// model's texture matrix.
void StoreTexMatrix(HGrModel model, uint32_t index, MathVec3 translate, float scale) {
    // A model that failed to build is passed over here, so callers need not test for it.
    if (!model)
        return;
    GrTransformPush(GR_TRANSFORM_TEXTURE);
    GrTransformIdentity(GR_TRANSFORM_TEXTURE);
    GrTransformTranslate(GR_TRANSFORM_TEXTURE, translate);
    GrTransformScaleUniform(GR_TRANSFORM_TEXTURE, scale);
    GrModelStoreMatrix(model, index);
    GrTransformPop(GR_TRANSFORM_TEXTURE, 1);
}

// Negating y swaps the two edges: the record's far y becomes the lower one. An origin of (0, 0)
// with width 4096 and height 2048 gives {0, -2048, 4096, 0}.
MathRect WorldRectView(const ConstWorldData& r) {
    // The record's rectangle (map units, y down) in view space.
    return {float(r.originX), -float(r.height), float(r.width), -float(r.originY)};
}

void BuildEdgeBand(GmMapView* view) {
    // The inner edge moves in by 4 units for each parchment tile beyond the first on the longer
    // side: 3 x 2 tiles give 8 units, a single tile gives none.
    const float inset = 4.0f * float(std::max(view->record.parchmentCX, view->record.parchmentCY) - 1);
    const MathRect b = view->boundsRect;
    const MathRect inner = {b.x0 + inset, b.y0 + inset, b.x1 - inset, b.y1 - inset};
    const MathRect world = WorldRectView(view->record);
    // The comparisons are strict, so rectangles that merely share an edge do not overlap and get
    // the narrow band.
    const bool overlaps = std::min(b.x1, world.x1) > std::max(b.x0, world.x0) &&
                          std::min(b.y1, world.y1) > std::max(b.y0, world.y0);
    view->edgeWidth = overlaps ? 85.0f : 16.0f;
    // Build makes the band on the first pass. The rectangle setters come here only when a band
    // exists, and then it is updated in place.
    if (!view->edgeBand)
        view->edgeBand = GmMapEdgeBandCreate(inner, view->edgeWidth, view->outerRect);
    else
        GmMapEdgeBandUpdate(view->edgeBand, inner, view->edgeWidth, view->outerRect);
}

void BuildParchment(GmMapView* view) {
    const ConstWorldData& r = view->record;
    const uint32_t count = r.parchmentCX * r.parchmentCY;
    std::vector<HGrMaterial> materials(count);
    for (uint32_t y = 0; y < r.parchmentCY; ++y)
        for (uint32_t x = 0; x < r.parchmentCX; ++x) {
            const char16_t* path = ConstWorldMapGetParchmentFile(view->world, {x, y});
            HGrTexture texture = path ? GrTextureCreateFromFile(path, 0x30) : nullptr;
            // A tile without a file, or whose file does not load, becomes opaque black, so the
            // material array keeps one entry for each cell of the grid.
            if (!texture) {
                const uint32_t black = 0xFF000000;
                texture = GrBuildSolidColorTextureEx(&black, 0);
            }
            // Materials are stored row by row, x running fastest, the order of the grid handed to
            // GmMapTiledModelCreate.
            materials[y * r.parchmentCX + x] = Material(1, &texture, GR_TEXOP_BLEND, 410, nullptr, nullptr, 0);
            GrTextureClose(texture);
        }
    const MathRect rect = {0, -float(r.chunkCY * 512), float(r.chunkCX * 512), 0};
    view->parchment = GmMapTiledModelCreate(rect, {r.parchmentCX, r.parchmentCY}, {r.tileSize, r.tileSize}, 1,
                                            materials.data());
    for (HGrMaterial m : materials)
        GrMaterialClose(m);
    if (view->parchment)
        IdentityTransform(view->parchment);
}

// Each tile is a texture of the view's own with the file's picture copied in. The handles stay in
// satelliteTiles after the model is built, and GmMapViewDestroy closes them.
void BuildSatellite(GmMapView* view) {
    const ConstWorldData& r = view->record;
    const uint32_t count = r.satelliteCX * r.satelliteCY;
    const Coord2u dims = {view->tileSize, view->tileSize};
    view->satelliteTiles.assign(count, nullptr);
    for (uint32_t y = 0; y < r.satelliteCY; ++y)
        for (uint32_t x = 0; x < r.satelliteCX; ++x) {
            HGrTexture tile = GrTextureCreateBlank(GR_FORMAT_DXT3, dims, 1, 0x170);
            const char16_t* path = ConstWorldMapGetSatelliteFile(view->world, {x, y});
            // A missing or unreadable file leaves the blank tile in place; only a failed texture
            // creation leaves a null entry.
            if (tile && path) {
                if (HGrTexture source = GrTextureCreateFromFile(path, GR_TEXTURE_BLIT_SOURCE)) {
                    GrTextureBltFull(tile, {0, 0}, source, 0);
                    GrTextureClose(source);
                }
            }
            view->satelliteTiles[y * r.satelliteCX + x] = tile;
        }
    // This covers the whole picture, satelliteCX x satelliteCY tiles of tileSize texels, and has
    // to follow the loop that fills satelliteTiles. GmMapViewUpdateExplored later repeats it for a
    // part.
    GmMapSatelliteUpdateAlpha(view, 0, 0, int64_t(r.satelliteCX) * view->tileSize,
                              int64_t(r.satelliteCY) * view->tileSize);
    std::vector<HGrMaterial> materials(count);
    for (uint32_t i = 0; i < count; ++i) {
        HGrTexture t = view->satelliteTiles[i];
        materials[i] = Material(1, &t, GR_TEXOP_BLEND, 410, nullptr, nullptr, 0);
    }
    const MathRect rect = {0, -float(r.chunkCY * 512), float(r.chunkCX * 512), 0};
    view->satellite =
        GmMapTiledModelCreate(rect, {r.satelliteCX, r.satelliteCY}, dims, 0, materials.data());
    for (HGrMaterial m : materials)
        GrMaterialClose(m);
    if (view->satellite)
        IdentityTransform(view->satellite);
}

// The model is bound once to a dynaset that starts empty. RebuildTrail later refills that dynaset,
// so the model itself is not made again.
void BuildTrail(GmMapView* view) {
    HGrTexture texture = TextureOf(GM_MAP_FILE_TRAIL);
    HGrMaterial material = Material(1, &texture, GR_TEXOP_BLEND, 402, nullptr, nullptr, 15);
    GrTextureClose(texture);
    view->trailDynaset = GrDynasetCreate(GR_FVF_POSITION | GR_FVF_TEXCOORD0, 0);
    const HandleRec* geometry = HandleRecOf(view->trailDynaset);
    view->trailModel = GrModelCreate(1, &geometry, &material, nullptr, nullptr);
    GrMaterialClose(material);
    if (view->trailModel) {
        IdentityTransform(view->trailModel);
        GrModelSetLayer(view->trailModel, 6);
    }
}

void BuildMarkers(GmMapView* view) {
    HGrTexture texture = TextureOf(GM_MAP_FILE_MARKERS);
    const int32_t transform = 0;
    HGrMaterial material = Material(1, &texture, GR_TEXOP_BLEND, 2458, nullptr, &transform, 0);
    GrTextureClose(texture);
    for (GmMapMarker& marker : view->markers) {
        // Each model closes its own handle of the shared material.
        CGrMaterial* object = GrMaterialLookup(material);
        HGrMaterial own = object ? GrMaterialMakeHandle(object) : nullptr;
        // ModelOf closes the handle it is given, so it gets this marker's own one; the shared
        // handle is closed once after the loop.
        marker.model = ModelOf(GrBuildQuadGeoset({-0.5f, -0.5f, 0.5f, 0.5f}, 0, 1), own);
        if (marker.model) {
            GrModelSetSubmodelFlags(marker.model, 0);
            GrModelSetLayer(marker.model, 6);
            StoreTexMatrix(marker.model, 0, {0, 0, 0}, 1);
        }
        const float inf = std::numeric_limits<float>::infinity();
        // Markers start out hidden. The position is set even when the model failed, since the
        // update and the draw test it.
        marker.position = {inf, inf};
    }
    GrMaterialClose(material);
}

// Needs record, tileSize, boundsRect, outerRect and frontier to be set already: the edge band
// reads both rectangles, and the satellite tiles take their size from tileSize.
void Build(GmMapView* view) {
    const ConstWorldData& r = view->record;
    if (view->flags & GM_MAP_VIEW_OVERLAYS) {
        // Overlay A is two blended layers, each moved by its own texture
        // matrix; the material compiler refuses two such layers in one
        // material, so each layer is a model of its own over the same quad.
        const int32_t arrays[2] = {0, 0}, transforms[2] = {0, 1};
        for (uint32_t i = 0; i < 2; ++i) {
            HGrTexture a = TextureOf(i == 0 ? GM_MAP_FILE_OVERLAY_A0 : GM_MAP_FILE_OVERLAY_A1);
            // Layer i reads texture matrix i, because transforms + i points at the value i.
            // GmMapViewUpdate must store each layer's drift under the same index, or the layer
            // would not move.
            view->overlayA[i] = WorldQuad(view, Material(1, &a, GR_TEXOP_BLEND, 3610, arrays, transforms + i, 0));
            GrTextureClose(a);
        }
        HGrTexture b = TextureOf(GM_MAP_FILE_OVERLAY_B);
        view->overlayB = WorldQuad(view, Material(1, &b, GR_TEXOP_MODULATE_INV, 3610, arrays, transforms, 0));
        GrTextureClose(b);
    }
    HGrTexture detail = TextureOf(GM_MAP_FILE_DETAIL);
    const int32_t zero = 0;
    view->detail = WorldQuad(view, Material(1, &detail, GR_TEXOP_MODULATE_INV, 3610, &zero, &zero, 0));
    GrTextureClose(detail);
    // The scale is the number of repeats across the quad. A world of 4 x 4 chunks is 2048 units
    // wide, so 2048 / 192 gives about 10.7 repeats, one for each 192 units.
    StoreTexMatrix(view->detail, 0, {0, 0, 0}, float(std::min(r.chunkCX, r.chunkCY) * 512) / 192.0f);
    BuildEdgeBand(view);
    BuildParchment(view);
    BuildSatellite(view);
    // The view owns the collected models and closes them itself, in GmMapViewRebuildFrontier and
    // GmMapViewDestroy.
    GmMapFrontierCollectModels(view->frontier, &view->frontierModels);
    BuildTrail(view);
    BuildMarkers(view);
}

// Where the trail grid's cell of the player is, clamped into the grid.
void TrailCell(const GmMapView* view, uint32_t cols, uint32_t rows, uint32_t* col, uint32_t* row) {
    // There are 96 world units to a map unit, so a cell is 1152 / 96 = 12 map units wide. A player
    // 30 units right of the mission rectangle's left edge is at 2.5, column 2. NaN counts as 0,
    // and cols and rows must not be zero.
    const float step = kTrailCell / 96.0f;
    const float x = (view->player.x - float(view->missionRect[0])) / step;
    // Rows count upwards from missionRect[3], the bottom edge in y-down map units, hence the
    // reversed subtraction.
    const float y = (float(view->missionRect[3]) - view->player.y) / step;
    *col = uint32_t(std::clamp(std::isnan(x) ? 0.0f : x, 0.0f, float(cols - 1)));
    *row = uint32_t(std::clamp(std::isnan(y) ? 0.0f : y, 0.0f, float(rows - 1)));
}

// Runs on each draw while the trail is visible, so it must be cheap when nothing has changed. It
// empties the geometry when there is no grid, returns early while the player stays in one cell,
// and otherwise decodes the whole grid into quads.
void RebuildTrail(GmMapView* view) {
    uint32_t cols = 0, rows = 0;
    const uint16_t* cells = nullptr;
    if (!s_world || !s_world->trailGrid || !s_world->trailGrid(&cols, &rows, &cells) || !cells || cols == 0 ||
        rows == 0) {
        // The test lets the geometry be emptied once, not on each draw without a grid. Clearing
        // trailBuilt makes the next grid build even if the player is still in the same cell.
        if (view->trailBuilt || !view->trailPoints.empty()) {
            view->trailPoints.clear();
            view->trailBuilt = false;
            GrDynasetSetIndices(view->trailDynaset, 0, nullptr);
            GrDynasetLockVertices(view->trailDynaset, 0);
            GrDynasetUnlockVertices(view->trailDynaset, {0, 0, 0}, {0, 0, 0});
        }
        return;
    }
    uint32_t col = 0, row = 0;
    TrailCell(view, cols, rows, &col, &row);
    // The player's cell is the only key compared. New points in the grid show up when the player
    // next enters another cell.
    if (view->trailBuilt && col == view->lastTrailCol && row == view->lastTrailRow)
        return;
    view->lastTrailCol = col;
    view->lastTrailRow = row;
    view->trailBuilt = true;
    ++view->trailRebuilds;
    view->trailPoints.clear();
    const float x0 = float(view->missionRect[0]), y1 = float(view->missionRect[3]);
    for (uint32_t i = 0; i < rows; ++i)
        for (uint32_t j = 0; j < cols; ++j) {
            const uint16_t e = cells[size_t(i) * cols + j];
            if (!e)
                continue;
            // 16384 points use 65536 vertices, the last of them 65535, which is as far as a 16-bit
            // index reaches.
            if (view->trailPoints.size() == kMaxTrailPoints) {
                LOG_ONCE(LOG_ERROR, "Map: the trail keeps its first %u points", kMaxTrailPoints);
                // The break leaves only the inner loop; setting i to rows ends the outer one as
                // well.
                i = rows;
                break;
            }
            // The low six bits place the point across its cell and the next six place it upwards,
            // 0 to 63 spanning the full 12 map units. Entry 63 in row 0, column 1 lands at x0 +
            // 24, y1. Entry 0 was skipped above as an empty cell.
            const float px = x0 + (float(e & 63) / 63.0f * kTrailCell + float(j) * kTrailCell) / 96.0f;
            const float py = y1 - (float((e >> 6) & 63) / 63.0f * kTrailCell + float(i) * kTrailCell) / 96.0f;
            view->trailPoints.push_back({px, py});
        }
    const uint32_t count = uint32_t(view->trailPoints.size());
    auto* vertices = static_cast<GmMapVertexUv*>(GrDynasetLockVertices(view->trailDynaset, count * 4));
    for (uint32_t k = 0; k < count; ++k) {
        // Points are kept in y-down map units and negated here for view space. Each becomes a quad
        // 8 units on a side, centred on the point.
        const float x = view->trailPoints[k].x, y = -view->trailPoints[k].y;
        vertices[4 * k + 0] = {x - 4, y + 4, 0, 0, 0};
        vertices[4 * k + 1] = {x + 4, y + 4, 0, 1, 0};
        vertices[4 * k + 2] = {x - 4, y - 4, 0, 0, 1};
        vertices[4 * k + 3] = {x + 4, y - 4, 0, 1, 1};
    }
    const float w = float(view->record.chunkCX * 512), h = float(view->record.chunkCY * 512);
    // The bounds given are the whole world's, not those of the points, so they need no computing
    // from the points.
    GrDynasetUnlockVertices(view->trailDynaset, {0, -h, 0}, {w, 0, 0});
    uint16_t* indices = GrDynasetLockIndices(view->trailDynaset, count * 6);
    for (uint32_t k = 0; k < count; ++k) {
        // The cap on points keeps 4 * k + 3 at 65535 or less, so the narrowing loses nothing.
        const uint16_t n = uint16_t(4 * k);
        const uint16_t quad[6] = {n, uint16_t(n + 3), uint16_t(n + 2), n, uint16_t(n + 1), uint16_t(n + 3)};
        std::copy(quad, quad + 6, indices + 6 * k);
    }
    GrDynasetUnlockIndices(view->trailDynaset);
}

// Works out the arrow's angle, then shows or hides each marker model and selects its part of the
// shared texture. It does not store the position in the model; GmMapViewDrawQuestMarker does that
// when drawing.
void PlaceMarkers(GmMapView* view) {
    GmMapMarker& arrow = view->markers[0];
    const uint32_t* m = view->missionRect;
    // A hidden arrow or an empty mission rectangle gives no direction, and the angle keeps its
    // earlier value.
    if (!Hidden(arrow.position) && m[0] < m[2] && m[1] < m[3]) {
        const MathVec2 c = {float(m[0] + m[2]) / 2, float(m[1] + m[3]) / 2};
        const MathVec2 a = {arrow.position.x - c.x, arrow.position.y - c.y};
        const MathVec2 b = {arrow.position.x - view->player.x, arrow.position.y - view->player.y};
        // The arrow points outwards from the mission's centre unless the player is beyond it. With
        // the centre at (100, 100) and the arrow at (180, 100), a player at (120, 100) leaves it
        // pointing right. A player at (200, 100) makes the dot product 80 * -20 = -1600, so it
        // points left, away from the player.
        const MathVec2 dir = a.x * b.x + a.y * b.y < 0 ? b : a;
        arrow.angle = std::atan2(-dir.y, dir.x);
    }
    for (uint32_t k = 0; k < 2; ++k) {
        GmMapMarker& marker = view->markers[k];
        if (!marker.model)
            continue;
        if (Hidden(marker.position)) {
            GrModelSetSubmodelFlags(marker.model, 0);
            continue;
        }
        GrModelSetSubmodelFlags(marker.model, 1);
        GrTransformPush(GR_TRANSFORM_TEXTURE);
        GrTransformIdentity(GR_TRANSFORM_TEXTURE);
        // Both markers share one texture. Halving u and shifting it by 0.5 gives the arrow the
        // right half; the ring has no shift and takes the left half.
        GrTransformTranslate(GR_TRANSFORM_TEXTURE, {k == 0 ? 0.5f : 0.0f, 0, 0});
        GrTransformScale(GR_TRANSFORM_TEXTURE, {0.5f, 1, 1});
        GrModelStoreMatrix(marker.model, 0);
        GrTransformPop(GR_TRANSFORM_TEXTURE, 1);
    }
}

// Truncates rather than rounds: 0.5 gives 127, and only a full 1 gives 255.
uint32_t Byte(float value) {
    return uint32_t(Clamp01(value) * 255.0f);
}

}  // namespace

// A provider set through GmMapViewSetWorld replaces the live character altogether. If it returns
// false the result is empty, with no fallback to the live bits.
GmMapExplored GmMapViewExplored() {
    GmMapExplored explored;
    const bool known = s_world && s_world->explored ? s_world->explored(&explored) : LiveExplored(&explored);
    return known ? explored : GmMapExplored{};
}

void GmMapSetArgb(HGrModel model, uint32_t argb) {
    GrModelSetColor(model, argb & 0xFFFFFF);
    GrModelSetAlpha(model, argb >> 24);
}

// Only the pointer is kept, so the object must stay alive until another one, or null, is set.
void GmMapViewSetWorld(const GmMapViewWorld* world) {
    s_world = world;
}

// Returns a view even when the world cannot be shown. Such a view is not marked valid and still
// has to be passed to GmMapViewDestroy.
GmMapView* GmMapViewCreate(uint32_t world, uint32_t flags, HGrDevice device) {
    auto* view = new GmMapView;
    view->world = world;
    view->flags = flags;
    view->device = device;
    const ConstWorldData* record = world < WORLDS ? ConstWorldGetData(world) : nullptr;
    // Zero counts are refused here because satelliteCX is a divisor just below and the others size
    // the tile grids and quads.
    if (!record || record->chunkCX == 0 || record->chunkCY == 0 || record->satelliteCX == 0 ||
        record->satelliteCY == 0 || record->parchmentCX == 0 || record->parchmentCY == 0) {
        LOG_ONCE(LOG_ERROR, "Map: no map view for world %u", world);
        return view;
    }
    // The satellite picture has one texel for each 8 map units, 64 to a chunk. A world 32 chunks
    // wide cut into 4 tiles has 32 * 64 / 4 = 512 texels to a tile.
    const uint32_t tileSize = (record->chunkCX * 512 / 8) / record->satelliteCX;
    if (!GrTextureDimsValid({tileSize, tileSize}) || !GrTextureDimsValid({record->tileSize, record->tileSize})) {
        LOG_ONCE(LOG_ERROR, "Map: world %u has no usable picture tiles", world);
        return view;
    }
    // Set ahead of the building steps because GmMapViewUpdate, called at the end, returns at once
    // on a view that is not valid.
    view->valid = true;
    view->record = *record;
    view->tileSize = tileSize;
    GmMapChunksInit(view);
    view->frontier = GmMapFrontierCreate(world, device);
    view->boundsRect = WorldRectView(*record);
    view->outerRect = view->boundsRect;
    Build(view);
    // A step of zero seconds stores the overlays' texture matrices, so they are in place before
    // the first draw.
    GmMapViewUpdate(view, 0);
    return view;
}

// Accepts null. A view that never became valid built nothing, so only the object itself is
// deleted.
void GmMapViewDestroy(GmMapView* view) {
    if (!view)
        return;
    if (view->valid) {
        GmMapChunksDestroy(view);
        for (HGrModel m : {view->overlayA[0], view->overlayA[1], view->overlayB, view->detail, view->edgeBand, view->trailModel,
                           view->parchment, view->satellite, view->markers[0].model, view->markers[1].model})
            if (m)
                GrModelClose(m);
        // Frontier models are closed in reverse order and before the frontier they were collected
        // from.
        for (auto it = view->frontierModels.rbegin(); it != view->frontierModels.rend(); ++it)
            GrModelClose(*it);
        GmMapFrontierDestroy(view->frontier);
        for (HGrTexture t : view->satelliteTiles)
            if (t)
                GrTextureClose(t);
        if (view->trailDynaset)
            GrDynasetClose(view->trailDynaset);
    }
    delete view;
}

void GmMapViewUpdate(GmMapView* view, float seconds) {
    if (!view->valid)
        return;
    view->time += seconds;
    GmMapChunksStep(view, seconds);
    GmMapChunksTouch(view);
    GmMapChunksEvict(view);
    if (view->flags & GM_MAP_VIEW_OVERLAYS) {
        const float t = view->time;
        // The overlays were scaled for a short side of 12 chunks: 12 * 512 / 6144 is 1. A shorter
        // side of 6 chunks gives 0.5, half the repeats, so the pattern keeps its size on a square
        // world.
        const float m = float(std::min(view->record.chunkCX, view->record.chunkCY) * 512) / 6144.0f;
        StoreTexMatrix(view->overlayA[0], 0, {-0.01f * t, 0.01f * t, 0}, m);
        StoreTexMatrix(view->overlayB, 0, {-0.01f * t, 0.01f * t, 0}, 3 * m);
        StoreTexMatrix(view->overlayA[1], 1, {-0.005f * t, 0.005f * t, 0}, 1.5f * m);
    }
    GmMapMarker& ring = view->markers[1];
    if (!Hidden(ring.position)) {
        // The ring makes one turn in 16 seconds. A single added turn brings a negative angle back
        // into range for steps of up to 16 seconds.
        ring.angle -= seconds * 2 * kPi / 16;
        if (ring.angle < 0)
            ring.angle += 2 * kPi;
    }
}

void GmMapViewSetVisibleRect(GmMapView* view, const MathRect& rect) {
    if (!view->valid)
        return;
    const float w = rect.x1 - rect.x0, h = rect.y1 - rect.y0;
    // Scrolling changes the origin but not the size, so the chunk counts are worked out again only
    // when the size moves by more than 0.01.
    if (std::fabs(w - view->lastVisibleSize.x) > 0.01f || std::fabs(h - view->lastVisibleSize.y) > 0.01f) {
        view->lastVisibleSize = {w, h};
        // A window larger than the world streams the world; a bad one none.
        const float maxCols = float(view->record.chunkCX) + 1, maxRows = float(view->record.chunkCY) + 1;
        // The extra chunk covers a window that does not start on a chunk edge: 1024 units span 2
        // whole chunks but can touch 3.
        const float cols = std::ceil(w / 512) + 1, rows = std::ceil(h / 512) + 1;
        view->visibleCols = cols >= 0 ? uint32_t(std::min(cols, maxCols)) : 0;
        view->visibleRows = rows >= 0 ? uint32_t(std::min(rows, maxRows)) : 0;
    }
    view->visibleOrigin = {rect.x0, rect.y0};
    const float cx = std::floor(rect.x0 / 512), cy = std::floor(rect.y0 / 512);
    // A float outside the integer's range has no defined conversion, so NaN becomes 0 and the rest
    // is clamped first. Flooring puts an origin of -10 in chunk -1, not 0.
    view->visibleChunkX = int32_t(std::clamp(std::isnan(cx) ? 0.0f : cx, -65536.0f, 65536.0f));
    view->visibleChunkY = int32_t(std::clamp(std::isnan(cy) ? 0.0f : cy, -65536.0f, 65536.0f));
    GmMapChunksTouch(view);
}

void GmMapViewSetViewRect(GmMapView* view, const MathRect& rect) {
    // Stored before the validity test, so even a view without a world keeps its rectangle.
    view->viewRect = rect;
    if (!view->valid)
        return;
    // The rectangle arrives in y-down map units and is flipped to view space: {0, 100, 400, 500}
    // becomes {0, -500, 400, -100}.
    const MathRect r = {rect.x0, -rect.y1, rect.x1, -rect.y0};
    const MathRect old = view->outerRect;
    MathRect& o = view->outerRect;
    // The outer rectangle only grows here, to the union of itself and the new view, so panning
    // back does not rebuild the edge band.
    o = {std::min(o.x0, r.x0), std::min(o.y0, r.y0), std::max(o.x1, r.x1), std::max(o.y1, r.y1)};
    if ((o.x0 != old.x0 || o.y0 != old.y0 || o.x1 != old.x1 || o.y1 != old.y1) && view->edgeBand)
        BuildEdgeBand(view);
}

void GmMapViewSetBoundsRect(GmMapView* view, const MathRect& rect) {
    if (!view->valid)
        return;
    const MathRect r = {rect.x0, -rect.y1, rect.x1, -rect.y0};
    const MathRect& b = view->boundsRect;
    if (r.x0 == b.x0 && r.y0 == b.y0 && r.x1 == b.x1 && r.y1 == b.y1)
        return;
    // New bounds also discard the growth gathered from earlier view rectangles; the next
    // GmMapViewSetViewRect starts widening from here.
    view->boundsRect = view->outerRect = r;
    if (view->edgeBand)
        BuildEdgeBand(view);
}

// Only stores the corners, left, top, right, bottom. The arrow and the trail read them when next
// placed or rebuilt, so set this before the quest marker.
void GmMapViewSetMissionRect(GmMapView* view, const uint32_t rect[4]) {
    std::copy(rect, rect + 4, view->missionRect);
}

void GmMapViewSetPlayerPosition(GmMapView* view, MathVec2 position) {
    // A position of exactly (0, 0) counts as not yet set. Markers are placed again on leaving it;
    // later moves do not turn the arrow.
    const bool first = view->player.x == 0 && view->player.y == 0;
    view->player = position;
    if (first && view->valid)
        PlaceMarkers(view);
}

void GmMapViewSetQuestMarker(GmMapView* view, int32_t questId, MathVec2 arrow, MathVec2 target) {
    view->questId = questId;
    view->markers[0].position = arrow;
    // Zero is the angle that remains if PlaceMarkers finds no direction. The ring's angle is left
    // alone, so its turning does not jump.
    view->markers[0].angle = 0;
    view->markers[1].position = target;
    if (view->valid)
        PlaceMarkers(view);
}

void GmMapViewClearQuestMarker(GmMapView* view) {
    const float inf = std::numeric_limits<float>::infinity();
    GmMapViewSetQuestMarker(view, -1, {inf, inf}, {inf, inf});
}

void GmMapViewSetAmount(GmMapView* view, float amount) {
    // Clamping yields exact ends, which the draw relies on: it compares the amount with 0 and 1 to
    // choose between satellite, blend and chunks.
    view->amount = Clamp01(amount);
}

void GmMapViewSetTransparency(GmMapView* view, float transparency) {
    view->transparency = Clamp01(transparency);
}

void GmMapViewSetMarkerScale(GmMapView* view, float scale) {
    view->markerScale = scale;
}

void GmMapViewSetTrailVisible(GmMapView* view, bool visible) {
    // A hidden trail is not rebuilt; it catches up in the first draw after it is shown again.
    view->trailVisible = visible;
}

void GmMapViewRebuildFrontier(GmMapView* view) {
    for (auto it = view->frontierModels.rbegin(); it != view->frontierModels.rend(); ++it)
        GrModelClose(*it);
    view->frontierModels.clear();
    if (!view->frontier)
        return;
    GmMapFrontierUpdateControlPoints(view->frontier);
    GmMapFrontierCollectModels(view->frontier, &view->frontierModels);
}

void GmMapViewUpdateExplored(GmMapView* view, const MathRect& rect) {
    if (!view->valid)
        return;
    // NaN becomes 0 and the rest stays within a billion, so the conversions to int64_t below are
    // defined.
    auto safe = [](float v) { return std::isnan(v) ? 0.0 : std::clamp(double(v), -1e9, 1e9); };
    const double x0 = safe(rect.x0), y0 = safe(rect.y0), x1 = safe(rect.x1), y1 = safe(rect.y1);
    // The area is widened by 128 units before it is rounded out to chunks: x from 600 to 700
    // becomes 472 to 828, which gives 0 and 2.
    GmMapChunksRefreshCoverage(view, int64_t(std::floor((x0 - 128) / 512)), int64_t(std::floor((y0 - 128) / 512)),
                               int64_t(std::ceil((x1 + 128) / 512)), int64_t(std::ceil((y1 + 128) / 512)));
    // Map units to one satellite texel: 32 chunks over 4 tiles of 512 texels give 16384 / 2048 =
    // 8. The texel area then gets a margin of 16 on each side, with its lower corner held at 0.
    const double t = double(view->record.chunkCX) * 512 / (double(view->tileSize) * view->record.satelliteCX);
    GmMapSatelliteUpdateAlpha(view, int64_t(std::max(0.0, std::floor(x0 / t - 16))),
                              int64_t(std::max(0.0, std::floor(y0 / t - 16))), int64_t(std::ceil(x1 / t + 16)),
                              int64_t(std::ceil(y1 / t + 16)));
}

void GmMapViewDraw(GmMapView* view, HGrDevice device) {
    // Cleared ahead of the validity test, so a view that draws nothing also reports nothing.
    view->lastDraw.clear();
    if (!view->valid)
        return;
    if (view->trailVisible)
        RebuildTrail(view);
    const MathRect& v = view->viewRect;
    GrTransformPush(GR_TRANSFORM_VIEW);
    GrTransformIdentity(GR_TRANSFORM_VIEW);
    // Moves the view's lower left corner to the origin. For a view of {100, 50, 500, 350}, map y
    // 350 becomes -350 + 350 = 0 and map y 50 becomes 300, the top of the projection.
    GrTransformTranslate(GR_TRANSFORM_VIEW, {-v.x0, v.y1, 0});
    GrTransformPush(GR_TRANSFORM_PROJECTION);
    GrTransformIdentity(GR_TRANSFORM_PROJECTION);
    GrTransformOrtho(GR_TRANSFORM_PROJECTION, {0, 0, v.x1 - v.x0, v.y1 - v.y0}, 1);

    std::vector<HGrModel> list;
    // Batch i covers the models from ends[i - 1] up to ends[i], so the leading 0 is the start of
    // the first one.
    std::vector<size_t> ends = {0};
    GmMapDrawBatches& batches = view->lastDraw;
    batches.emplace_back();
    auto add = [&](HGrModel model, GmMapLayer layer, uint32_t argb) {
        if (!model)
            return;
        GmMapSetArgb(model, argb);
        list.push_back(model);
        batches.back().push_back({layer, argb, 0, 0});
    };
    auto close = [&] {
        // Nothing happens when no model was added since the last close, so an absent layer makes
        // no empty batch.
        if (ends.back() != list.size()) {
            ends.push_back(list.size());
            batches.emplace_back();
        }
    };
    const float tr = view->transparency;
    const uint32_t a = Byte(tr);
    const uint32_t white = 0xFFFFFF;
    add(view->parchment, GM_MAP_LAYER_PARCHMENT, a << 24 | white);
    close();
    if (view->amount == 0) {
        add(view->satellite, GM_MAP_LAYER_SATELLITE, a << 24 | white);
        close();
        view->markerToDraw = 1;
        view->markerAlpha = a;
    } else {
        // The fourth root brings the chunks in early: an amount of 0.0625 already gives 0.5.
        const float s = std::sqrt(std::sqrt(view->amount));
        GmMapChunksQueue(view, s * tr, &list, &batches.back());
        close();
        view->markerToDraw = Hidden(view->markers[0].position) ? 1 : 0;
        view->markerAlpha = Byte(s * tr);
        if (view->amount < 1) {
            // The satellite is queued after the chunks, so it lies over them as it fades. At
            // amount 0.5 and full transparency value the chunks get 214 and the satellite 127. The
            // ring is the marker for this whole range; the arrow needs an amount of exactly 1.
            const uint32_t sa = Byte((1 - view->amount) * tr);
            add(view->satellite, GM_MAP_LAYER_SATELLITE, sa << 24 | white);
            close();
            view->markerToDraw = 1;
            view->markerAlpha = sa;
        }
    }
    for (HGrModel m : view->frontierModels)
        add(m, GM_MAP_LAYER_FRONTIER, a << 24 | white);
    close();
    const uint32_t b = Byte(view->amount * tr);
    // Multiplying by 0x01010101 copies the byte into all four channels, 127 giving 0x7F7F7F7F, so
    // the colour fades together with the alpha.
    add(view->detail, GM_MAP_LAYER_DETAIL, b * 0x01010101u);
    close();
    if (view->flags & GM_MAP_VIEW_OVERLAYS) {
        // Overlay A is at full strength up to an amount of 0.75, at half by 0.85 and gone from
        // 0.95 on.
        const uint32_t c = Byte(std::clamp(1 - (view->amount - 0.75f) / 0.2f, 0.0f, 1.0f) * tr);
        add(view->overlayB, GM_MAP_LAYER_OVERLAY_B, b * 0x01010101u);
        add(view->overlayA[0], GM_MAP_LAYER_OVERLAY_A, c << 24 | white);
        add(view->overlayA[1], GM_MAP_LAYER_OVERLAY_A, c << 24 | white);
    }
    if (view->trailVisible)
        add(view->trailModel, GM_MAP_LAYER_TRAIL, b * 0x01010101u);
    add(view->edgeBand, GM_MAP_LAYER_EDGE, a * 0x01010101u);
    close();
    batches.pop_back();  // the empty batch after the last close

    // Captured while the view and projection pushed above are still on their stacks; after the
    // pops those transforms would be lost.
    for (HGrModel m : list)
        GrModelCaptureTransform(m);
    // Without a device nothing is submitted, but the batches are still recorded for
    // GmMapViewGetLastDraw.
    if (device)
        for (size_t i = 1; i < ends.size(); ++i)
            GrDevDrawModels(device, uint32_t(ends[i] - ends[i - 1]), list.data() + ends[i - 1], 0);
    GrTransformPop(GR_TRANSFORM_PROJECTION, 1);
    GrTransformPop(GR_TRANSFORM_VIEW, 1);
}

// Uses the marker choice and alpha left by GmMapViewDraw, so it has to follow that call in the
// same frame.
void GmMapViewDrawQuestMarker(GmMapView* view, HGrDevice device) {
    // Index 2 stands for no marker drawn and remains if the function returns early.
    view->lastMarker = {GM_MAP_LAYER_MARKER, 0, 2, 0};
    const uint32_t k = view->markerToDraw;
    if (!view->valid || k > 1 || Hidden(view->markers[k].position) || !view->markers[k].model)
        return;
    const GmMapMarker& marker = view->markers[k];
    const MathRect& v = view->viewRect;
    GrTransformPush(GR_TRANSFORM_VIEW);
    GrTransformIdentity(GR_TRANSFORM_VIEW);
    GrTransformTranslate(GR_TRANSFORM_VIEW, {-v.x0, v.y1, 0});
    GrTransformPush(GR_TRANSFORM_PROJECTION);
    GrTransformIdentity(GR_TRANSFORM_PROJECTION);
    GrTransformOrtho(GR_TRANSFORM_PROJECTION, {0, 0, v.x1 - v.x0, v.y1 - v.y0}, 1);
    GrTransformPush(GR_TRANSFORM_WORLD);
    GrTransformIdentity(GR_TRANSFORM_WORLD);
    GrTransformTranslate(GR_TRANSFORM_WORLD, {marker.position.x, -marker.position.y, 0});
    // The quad is one unit wide, so a marker scale of 1 draws it 24 map units across.
    GrTransformScaleUniform(GR_TRANSFORM_WORLD, view->markerScale * 24);
    GrTransformRotate(GR_TRANSFORM_WORLD, marker.angle, {0, 0, -1});
    GrModelSetTransform(marker.model, 0);
    GrTransformPop(GR_TRANSFORM_WORLD, 1);
    uint32_t alpha = view->markerAlpha;
    // With the chunks fully in, the marker fades as the player comes within 36 units: at a
    // distance of 18, an alpha of 255 drops to 127.
    if (view->amount == 1) {
        const float dx = marker.position.x - view->player.x, dy = marker.position.y - view->player.y;
        const float d2 = dx * dx + dy * dy;
        if (d2 <= kMarkerFadeDistance * kMarkerFadeDistance)
            alpha = uint32_t(float(alpha) * std::sqrt(d2) / kMarkerFadeDistance);
    }
    const uint32_t argb = alpha << 24 | 0xFFFFFF;
    GmMapSetArgb(marker.model, argb);
    view->lastMarker = {GM_MAP_LAYER_MARKER, argb, k, 0};
    GrModelCaptureTransform(marker.model);
    if (device)
        GrDevDrawModels(device, 1, &marker.model, 0);
    GrTransformPop(GR_TRANSFORM_PROJECTION, 1);
    GrTransformPop(GR_TRANSFORM_VIEW, 1);
}

// Test and diagnostic queries ---------------------------------------------------

const GmMapDrawBatches& GmMapViewGetLastDraw(const GmMapView* view) {
    // Refers to the view's own record, which the next GmMapViewDraw clears.
    return view->lastDraw;
}

GmMapDrawEntry GmMapViewGetLastMarker(const GmMapView* view) {
    return view->lastMarker;
}

GmMapChunkState GmMapViewGetChunk(const GmMapView* view, uint32_t x, uint32_t y) {
    // The const_cast is there because GmMapChunksFind takes a mutable view. A chunk that is not
    // found gives a default state.
    GmMapChunk* chunk = GmMapChunksFind(const_cast<GmMapView*>(view), x, y);
    if (!chunk)
        return {};
    return {true, chunk->file != nullptr, chunk->model != nullptr, chunk->inLoadList, chunk->fade, chunk->lastSeen};
}

uint32_t GmMapViewGetChunkCount(const GmMapView* view) {
    return uint32_t(view->cache.table.size());
}

uint32_t GmMapViewGetReadyChunkCount(const GmMapView* view) {
    return GmMapChunksReadyCount(const_cast<GmMapView*>(view));
}

uint32_t GmMapViewGetMaterialFlags(const GmMapView* view) {
    return view->cache.materialFlags;
}

uint32_t GmMapViewGetTrailPointCount(const GmMapView* view) {
    return uint32_t(view->trailPoints.size());
}

uint32_t GmMapViewGetTrailRebuilds(const GmMapView* view) {
    return view->trailRebuilds;
}

float GmMapViewGetMarkerAngle(const GmMapView* view, uint32_t marker) {
    // The mask keeps the index within the two markers, so 2 reads marker 0 again.
    return view->markers[marker & 1].angle;
}

HGrTexture GmMapViewGetSatelliteTile(const GmMapView* view, uint32_t index) {
    // Null means an index past the end or a tile whose texture could not be created. The view
    // still owns the handle.
    return index < view->satelliteTiles.size() ? view->satelliteTiles[index] : nullptr;
}

GmMapFrontier* GmMapViewGetFrontier(const GmMapView* view) {
    return view->frontier;
}

uint32_t GmMapViewGetFrontierModelCount(const GmMapView* view) {
    return uint32_t(view->frontierModels.size());
}

MathRect GmMapViewGetOuterRect(const GmMapView* view) {
    // In view space with y up, not in the map units given to the setters.
    return view->outerRect;
}

float GmMapViewGetEdgeWidth(const GmMapView* view) {
    return view->edgeWidth;
}
