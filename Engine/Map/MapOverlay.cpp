// Decals on the ground (see MapOverlay.h).
#include "Engine/Map/MapOverlay.h"

#include "Engine/Map/Map.h"
#include "Engine/Map/Terrain/TrnQuery.h"

#include "Engine/Gr/GrBuild.h"
#include "Engine/Gr/GrGeoset.h"
#include "Engine/Gr/GrMaterial.h"
#include "Engine/Gr/GrModel.h"
#include "Engine/Gr/GrModelScene.h"
#include "Engine/Gr/GrTransform.h"

#include "Base/Rtl/Assert.h"
#include "Base/Rtl/Log.h"

#include <algorithm>
#include <cmath>

namespace {

// Builds and animates ground decals for the current map. A create call fills an overlay with
// layers, links it into the map's manager and returns a handle; setters change its fields and,
// where the geometry may be stale, set a rebuild flag. The per-frame gather does the deferred
// work: it fetches triangles through g_source, makes a model from them, then stores fresh texture
// matrices and hands the model out. A change key per overlay lets the source answer "unchanged",
// so the old model stays. The overlay object belongs to its handle and can outlive the manager; a
// null manager pointer marks that state.
constexpr uint32_t kKey = HandleKey("ovrl");
// Indexed as the layer flags in the header describe. With these values an alpha pulse takes 2 s
// (0.5 Hz), a size pulse half a second (2 Hz), and a spin of a quarter of pi a second makes a full
// turn in 8 s.
constexpr float kDefaultParams[MAP_OVERLAY_PARAMS] = {0.5f, 0.0f, 0.5f, 0.1f, 0.0f, 2.0f, 0.7853982f};
constexpr double kTwoPi = 6.283185307179586;
constexpr uint32_t kTexOp = 7;
// Must stay the same bit as MAP_OVERLAY_LAYER_ADD, because BuildMaterial masks it straight out of
// the layer flags: the op is 7 without the flag and 15 with it.
constexpr uint32_t kTexOpAdd = 8;
constexpr uint32_t kSamplerFlags = 2432;
constexpr uint32_t kSamplerFlagsWrap = 2458;
constexpr uint32_t kMaterialFlags = 64;
constexpr uint32_t kSortOrder = 4;
// The decal lies this far above the ground it covers (z grows downwards).
constexpr float kLift = -0.5f;

// An FNV-1a style hash over the four floats' bit patterns, a whole 32-bit word at a time. It
// compares bits, not values, so 0.0 and -0.0 give different keys.
uint32_t FlatKey(const MathRect& r) {
    uint32_t key = 2166136261u;
    for (float v : {r.x0, r.y0, r.x1, r.y1}) {
        uint32_t bits;
        static_assert(sizeof bits == sizeof v);
        __builtin_memcpy(&bits, &v, sizeof bits);
        key = (key ^ bits) * 16777619u;
    }
    return key | 1;  // 0 is "no geometry yet"
}

// The terrain's drawn triangles under the decal, half a unit up; the
// terrain keeps the key of what it found last.
bool TerrainAnswer(bool changed, HGrGeoset found, uint32_t key, uint32_t* changeKey, HGrGeoset* geoset) {
    // Unchanged counts as success with a null geoset, which Rebuild reads as "keep the current
    // model". It is tested first because a null find is a failure only when something changed.
    if (!changed) {
        *geoset = nullptr;
        return true;
    }
    // On failure the caller's key stays as it was, so it goes on describing the geometry the
    // overlay still holds.
    if (!found)
        return false;
    *changeKey = key;
    *geoset = found;
    return true;
}

// The flat ground of a map without terrain: one quad over the decal's box.
bool FlatGround(const MathRect& box, uint32_t* changeKey, HGrGeoset* geoset) {
    const MapData* map = MapGetCurrent();
    // Terrain maps are refused here, so a flat quad never stands in for real ground.
    if (!map || map->terrain)
        return false;
    const uint32_t key = FlatKey(box);
    if (key == *changeKey) {
        *geoset = nullptr;
        return true;
    }
    *changeKey = key;
    *geoset = GrBuildQuadGeoset(box, kLift, 1);
    return true;
}

// The query works on a copy of the key; the overlay's own key moves on only when TerrainAnswer
// accepts new geometry.
bool FlatCircle(MathVec2 c, float r, uint32_t* changeKey, HGrGeoset* geoset) {
    if (MapData* map = MapGetCurrent(); map && map->terrain) {
        HGrGeoset found = nullptr;
        uint32_t key = *changeKey;
        bool changed = false;
        TrnQueryGeoCircle(map->terrain, {c.x, c.y, r}, &found, &key, &changed, kLift);
        return TerrainAnswer(changed, found, key, changeKey, geoset);
    }
    return FlatGround({c.x - r, c.y - r, c.x + r, c.y + r}, changeKey, geoset);
}

bool FlatQuad(const MathVec2 corners[4], uint32_t* changeKey, HGrGeoset* geoset) {
    if (MapData* map = MapGetCurrent(); map && map->terrain) {
        HGrGeoset found = nullptr;
        uint32_t key = *changeKey;
        bool changed = false;
        TrnQueryGeoQuad(map->terrain, corners, &found, &key, &changed, kLift);
        return TerrainAnswer(changed, found, key, changeKey, geoset);
    }
    // Flat ground takes the axis-aligned box around the turned corners; the turn itself shows
    // through the texture matrix. A 2 x 2 square turned by 45 degrees gets a box about 2.83 units
    // wide.
    MathRect box = {corners[0].x, corners[0].y, corners[0].x, corners[0].y};
    for (int i = 1; i < 4; ++i) {
        box.x0 = std::min(box.x0, corners[i].x);
        box.y0 = std::min(box.y0, corners[i].y);
        box.x1 = std::max(box.x1, corners[i].x);
        box.y1 = std::max(box.y1, corners[i].y);
    }
    return FlatGround(box, changeKey, geoset);
}

const MapOverlayGeometrySource kDefaultSource = {FlatCircle, FlatQuad};
// Shared by all overlays and read at each rebuild.
MapOverlayGeometrySource g_source = kDefaultSource;

// The manager is made on first use, so a map without decals carries none. MapOverlaysDestroy
// deletes it.
MapOverlays* Manager() {
    MapData* map = MapGetCurrent();
    ASSERT(map);
    if (!map->overlays)
        map->overlays = new MapOverlays;
    return map->overlays;
}

// Appending at the tail keeps the list in creation order, which is also the order in which the
// models are gathered.
void Link(MapOverlays* m, MapOverlay* o) {
    o->manager = m;
    o->prev = m->tail;
    o->next = nullptr;
    (m->tail ? m->tail->next : m->head) = o;
    m->tail = o;
}

// May be called twice: MapOverlaysDestroy unlinks open overlays, and their destructors call this
// again later. The null manager makes the second call a no-op and is what Live tests.
void Unlink(MapOverlay* o) {
    MapOverlays* m = o->manager;
    if (!m)
        return;
    (o->prev ? o->prev->next : m->head) = o->next;
    (o->next ? o->next->prev : m->tail) = o->prev;
    o->prev = o->next = nullptr;
    o->manager = nullptr;
}

// Keeps the material, which depends on the layers and not on the ground, and leaves changeKey
// alone. A caller that goes on using the overlay must therefore install new geometry at once, or
// the source would answer "unchanged" for a decal with no model.
void ReleaseGraphics(MapOverlay* o) {
    if (o->model)
        GrModelClose(o->model);
    if (o->geoset)
        GrGeosetClose(o->geoset);
    o->model = nullptr;
    o->geoset = nullptr;
}

void BuildMaterial(MapOverlay* o) {
    if (o->material)
        GrMaterialClose(o->material);
    o->material = nullptr;
    if (!o->layers.Count())
        return;
    const uint32_t n = o->layers.Count();
    TArray<HGrTexture> textures;
    TArray<uint32_t> ops, samplers;
    TArray<int32_t> arrays, transforms;
    for (uint32_t i = 0; i < n; ++i) {
        const MapOverlayLayer& layer = o->layers[i];
        textures.Add(layer.texture);
        ops.Add((layer.flags & kTexOpAdd) | kTexOp);
        samplers.Add(layer.flags & MAP_OVERLAY_LAYER_WRAP ? kSamplerFlagsWrap : kSamplerFlags);
        arrays.Add(-1);  // coordinates from the view-space position
        // Layer i reads texture matrix i, the same index under which StoreTextureMatrix stores it;
        // the two must stay in step.
        transforms.Add(int32_t(i));
    }
    o->material = GrMaterialCreate(n, textures.Ptr(), ops.Ptr(), samplers.Ptr(), arrays.Ptr(), transforms.Ptr(),
                                   kMaterialFlags, kSortOrder);
}

// Shared tail of both create calls, run after the shape is set. Null layerFlags means 0 for each
// layer, and a null texture entry gives a layer without a texture.
HMapOverlay Wrap(MapOverlay* o, uint32_t layerCount, const HGrTexture textures[], const uint32_t layerFlags[]) {
    ASSERT(!layerCount || textures);
    o->inverseSize = 1.0f;
    o->color = 0xFFFFFFFF;
    for (uint32_t i = 0; i < layerCount; ++i) {
        MapOverlayLayer layer = {};
        // The overlay holds its own handle, closed in the destructor or when the layer's texture
        // is replaced; the caller keeps the one it passed.
        layer.texture = textures[i] ? GrTextureClone(textures[i]) : nullptr;
        layer.flags = layerFlags ? layerFlags[i] : 0;
        std::copy(std::begin(kDefaultParams), std::end(kDefaultParams), layer.params);
        o->layers.Add(layer);
    }
    // The material is built with the first geometry: an overlay that never
    // lies on anything needs none.
    Link(Manager(), o);
    return HandleFromRec<HMapOverlay>(HandleCreate(o, "HMapOverlay", kKey));
}

// The live overlay behind a handle, or null for one whose map is gone.
MapOverlay* Live(HMapOverlay handle) {
    // The lookup asserts on a bad handle, so a null result here means an overlay that lost its
    // map.
    MapOverlay* o = MapOverlayLookup(handle);
    return o->manager ? o : nullptr;
}

// Both sides are divisors and must not be 0. A 4 x 2 rectangle gets texture scale (0.25, -0.5), so
// v runs against y, and radius 2.236, half its diagonal.
void SetRectMode(MapOverlay* o, const MathRect& rect) {
    const float w = rect.x1 - rect.x0, h = rect.y1 - rect.y0;
    o->flags &= ~MAP_OVERLAY_CIRCLE;
    o->local = rect;
    o->radius = 0.5f * std::sqrt(w * w + h * h);
    o->textureScale = {1.0f / w, -1.0f / h};
}

void SetCircleMode(MapOverlay* o, float r) {
    o->flags |= MAP_OVERLAY_CIRCLE;
    o->local = {-r, -r, r, r};
    o->radius = r;
    // The texture spans the diameter: with r = 4 the scale is 0.125, and a point 4 units from the
    // centre lands at 0.5 + 0.5 = 1.
    o->textureScale = {0.5f / r, 0.5f / r};
}

// Without a model there is nothing to update; Rebuild passes the stored colour to the next model.
void ApplyColor(MapOverlay* o) {
    if (o->model)
        GrModelSetSubmodelColor(o->model, 0, o->color);
}

void Rebuild(MapOverlay* o) {
    // Counts requests, including those that end with the old geometry kept.
    ++o->rebuilds;
    const MapOverlayPosition& p = o->position;
    HGrGeoset geoset = nullptr;
    bool found = false;
    if (p.surfaceId != 0) {
        // Decals on props need the props' models, which the map does not
        // hold yet: such a decal keeps what it had.
        found = false;
    } else if (o->flags & MAP_OVERLAY_CIRCLE) {
        found = g_source.circle && g_source.circle({p.x, p.y}, o->radius, &o->changeKey, &geoset);
    } else {
        const MathRect& r = o->local;
        const MathVec2 local[4] = {{r.x0, r.y0}, {r.x0, r.y1}, {r.x1, r.y1}, {r.x1, r.y0}};
        MathVec2 corners[4];
        // Turns each local corner about the overlay's position, not about the rectangle's centre.
        // With sine 1 and cosine 0, local (2, 0) at position (10, 10) becomes (10, 12).
        const float s = o->rotation.x, c = o->rotation.y;
        for (int i = 0; i < 4; ++i)
            corners[i] = {c * local[i].x - s * local[i].y + p.x, s * local[i].x + c * local[i].y + p.y};
        found = g_source.quad && g_source.quad(corners, &o->changeKey, &geoset);
    }
    // Both "nothing found" and "unchanged" leave the present model and geometry in place.
    if (!found || !geoset)
        return;
    // The old graphics go only once the replacement is in hand.
    ReleaseGraphics(o);
    if (!o->material)
        BuildMaterial(o);
    // The overlay owns this geoset from here on; ReleaseGraphics closes it.
    o->geoset = geoset;
    const HandleRec* geometry[1] = {HandleRecOf(geoset)};
    const uint32_t colors[1] = {o->color};
    o->model = GrModelCreate(1, geometry, &o->material, nullptr, colors);
    // The triangles are the ground's own, in world space.
    if (o->model) {
        // The model takes its transform from the top of the world stack, so identity is put there
        // for the call and the pop gives the caller's matrix back.
        GrTransformPush(GR_TRANSFORM_WORLD);
        GrTransformIdentity(GR_TRANSFORM_WORLD);
        GrModelSetTransform(o->model, 0);
        GrTransformPop(GR_TRANSFORM_WORLD, 1);
    }
}

// Stores layer i's texture matrix on the model.
void StoreTextureMatrix(MapOverlay* o, uint32_t i, const MapOverlayLayerState& st) {
    GrTransformPush(GR_TRANSFORM_TEXTURE);
    GrTransformSetMatrix(GR_TRANSFORM_TEXTURE, MapOverlayTextureMatrix(*o, st));
    GrModelStoreMatrix(o->model, i);
    GrTransformPop(GR_TRANSFORM_TEXTURE, 1);
}

void Animate(MapOverlay* o, double t) {
    for (uint32_t i = 0; i < o->layers.Count(); ++i) {
        const MapOverlayLayer& layer = o->layers[i];
        const MapOverlayLayerState st = MapOverlayAnimate(*o, layer, t);
        if (layer.flags & MAP_OVERLAY_LAYER_ALPHA_PULSE) {
            // Scales the stored alpha without changing o->color, so pulses do not compound from
            // frame to frame: alpha 200 at factor 0.5 gives 100.
            const uint32_t alpha = uint32_t(std::lround(st.alpha * float(o->color >> 24)));
            GrModelSetSubmodelColor(o->model, i, (o->color & 0xFFFFFF) | alpha << 24);
        }
        // Needed each frame even for a still layer, because the matrix contains the inverse of the
        // current view.
        StoreTextureMatrix(o, i, st);
    }
}

}  // namespace

MapOverlay::~MapOverlay() {
    ASSERTMSG(!m_refCount, "!m_refCount");
    ReleaseGraphics(this);
    if (material)
        GrMaterialClose(material);
    for (unsigned i = 0; i < layers.Count(); ++i)
        if (layers[i].texture)
            GrTextureClose(layers[i].texture);
    // Does nothing when the map went first and already unlinked this overlay.
    Unlink(this);
}

GrMatrix MapOverlayTextureMatrix(const MapOverlay& o, const MapOverlayLayerState& st) {
    const float cx = o.position.x + 0.5f * (o.local.x0 + o.local.x1);
    const float cy = o.position.y + 0.5f * (o.local.y0 + o.local.y1);
    // Each factor acts on points before the ones multiplied in earlier: the
    // view-space point goes back to the world, moves to the decal's centre,
    // turns, scales, and the half offset comes last.
    GrTransformPush(GR_TRANSFORM_TEXTURE);
    GrTransformIdentity(GR_TRANSFORM_TEXTURE);
    GrTransformTranslate(GR_TRANSFORM_TEXTURE, {0.5f, 0.5f, 0.0f});
    GrTransformScale(GR_TRANSFORM_TEXTURE, {st.sx, st.sy, 1.0f});
    // For an unspun layer u is minus the sine and v the cosine of the decal's turn, so the rows
    // become (c, s) and (-s, c), the transpose of the rotation in Rebuild.
    const GrMatrixRow row0 = {st.v, -st.u, 0, 0};
    const GrMatrixRow row1 = {st.u, st.v, 0, 0};
    const GrMatrixRow row2 = {0, 0, 1, 0};
    GrTransformMultiplyBasis(GR_TRANSFORM_TEXTURE, row0, row1, row2);
    GrTransformTranslate(GR_TRANSFORM_TEXTURE, {-cx, -cy, 0.0f});
    GrTransformMultiplyViewInverse(GR_TRANSFORM_TEXTURE);
    // Copied out before the pop, which takes this matrix off the stack.
    const GrMatrix m = *GrTransformGetMatrix(GR_TRANSFORM_TEXTURE);
    GrTransformPop(GR_TRANSFORM_TEXTURE, 1);
    return m;
}

MapOverlay* MapOverlayLookup(HMapOverlay overlay) {
    CHandleObject* object = HandleLookup(HandleRecOf(overlay), kKey);
    ASSERTMSG(object, "ptr");
    return static_cast<MapOverlay*>(object);
}

HMapOverlay MapOverlayCreate(const MathRect& rect, uint32_t layerCount, const HGrTexture textures[],
                             const uint32_t layerFlags[]) {
    ASSERTMSG(!MathRectIsEmpty(rect), "!MathRectIsEmpty(rect)");
    MathRect r = rect;
    // Widens a side shorter than 1 unit, which also keeps SetRectMode's divisors away from 0: x
    // from 3 to 3.2 becomes 3 to 4.
    r.x1 = std::max(r.x1, r.x0 + 1.0f);
    r.y1 = std::max(r.y1, r.y0 + 1.0f);
    ASSERTMSG(MathRectIsValid(r), "MathRectIsValid(rect)");
    auto* o = new MapOverlay;
    SetRectMode(o, r);
    return Wrap(o, layerCount, textures, layerFlags);
}

HMapOverlay MapOverlayCreateRadius(float radius, uint32_t layerCount, const HGrTexture textures[],
                                   const uint32_t layerFlags[]) {
    auto* o = new MapOverlay;
    // The lower bound of 1 keeps the division in SetCircleMode defined.
    SetCircleMode(o, std::max(radius, 1.0f));
    return Wrap(o, layerCount, textures, layerFlags);
}

void MapOverlayClose(HMapOverlay overlay) {
    if (overlay)
        HandleClose(HandleRecOf(overlay));
}

// Returns a new handle that the caller closes, or null when the layer has no texture.
HGrTexture MapOverlayGetPart(HMapOverlay overlay, uint32_t index) {
    MapOverlay* o = MapOverlayLookup(overlay);
    ASSERTMSG(index < o->layers.Count(), "index < m_count");
    return o->layers[index].texture ? GrTextureClone(o->layers[index].texture) : nullptr;
}

void MapOverlayHide(HMapOverlay overlay) {
    if (MapOverlay* o = Live(overlay))
        o->flags |= MAP_OVERLAY_HIDDEN;
}

void MapOverlayShow(HMapOverlay overlay) {
    if (MapOverlay* o = Live(overlay))
        o->flags &= ~MAP_OVERLAY_HIDDEN;
}

void MapOverlaySetColor(HMapOverlay overlay, uint32_t argb) {
    MapOverlay* o = Live(overlay);
    if (!o || o->color == argb)
        return;
    o->color = argb;
    ApplyColor(o);
}

void MapOverlaySetAlpha(HMapOverlay overlay, uint8_t alpha) {
    MapOverlay* o = Live(overlay);
    if (!o || (o->color >> 24) == alpha)
        return;
    // Replaces the top byte only: 0xFF112233 with alpha 0x80 becomes 0x80112233.
    o->color = (o->color & 0xFFFFFF) | uint32_t(alpha) << 24;
    ApplyColor(o);
}

void MapOverlaySetLayerParams(HMapOverlay overlay, uint32_t count, const MapOverlayLayerParam params[]) {
    MapOverlay* o = Live(overlay);
    if (!o)
        return;
    for (uint32_t i = 0; i < count; ++i) {
        ASSERTMSG(params[i].layerIndex < o->layers.Count(), "ptr->layerIndex < m_layerArray.Count()");
        ASSERTMSG(params[i].param < MAP_OVERLAY_PARAMS, "ptr->param < MAP_OVERLAY_PARAMS");
        o->layers[params[i].layerIndex].params[params[i].param] = params[i].value;
    }
    // Checked after the whole batch, since alpha-pulsing layers that must agree are written one
    // value at a time and differ partway through.
    ASSERTMSG(MapOverlayLayersValid(o->layers), "validated");
}

void MapOverlaySetPosition(HMapOverlay overlay, const MapOverlayPosition& position, MathVec2 rotation) {
    MapOverlay* o = Live(overlay);
    if (!o)
        return;
    const MapOverlayPosition& p = o->position;
    // Exact comparison, so repeating the same place and turn costs no rebuild.
    if (p.x == position.x && p.y == position.y && p.surfaceId == position.surfaceId && o->rotation.x == rotation.x &&
        o->rotation.y == rotation.y)
        return;
    o->position = position;
    o->rotation = rotation;
    o->flags |= MAP_OVERLAY_REBUILD;
}

void MapOverlaySetScale(HMapOverlay overlay, float scale) {
    // A scale of 0 or less would divide by 0 or turn the decal inside out.
    ASSERTMSG(scale <= 1.0f && scale > 0.0f, "scale <= 1.0f && scale > 0.0f");
    if (MapOverlay* o = Live(overlay)) {
        // Shrinks the picture, not the geometry: scale 0.5 gives 2, texture coordinates run twice
        // as fast, and the image fills half the width.
        o->inverseSize = 1.0f / scale;
        o->flags |= MAP_OVERLAY_REBUILD;
    }
}

void MapOverlaySetRect(HMapOverlay overlay, const MathRect& rect) {
    if (MapOverlay* o = Live(overlay)) {
        // Also turns a circle overlay into a rectangle; MapOverlaySetRadius does the reverse.
        SetRectMode(o, rect);
        o->flags |= MAP_OVERLAY_REBUILD;
    }
}

void MapOverlaySetRadius(HMapOverlay overlay, float radius) {
    if (MapOverlay* o = Live(overlay)) {
        SetCircleMode(o, radius);
        o->flags |= MAP_OVERLAY_REBUILD;
    }
}

void MapOverlaySetLayerTexture(HMapOverlay overlay, uint32_t layerIndex, HGrTexture texture) {
    MapOverlay* o = Live(overlay);
    if (!o)
        return;
    ASSERTMSG(layerIndex < o->layers.Count(), "layerIndex < m_layerArray.Count()");
    MapOverlayLayer& layer = o->layers[layerIndex];
    if (layer.texture)
        GrTextureClose(layer.texture);
    layer.texture = texture ? GrTextureClone(texture) : nullptr;
    // No material yet means no geometry yet, and the first successful rebuild will pick up the new
    // texture. Otherwise BuildMaterial closes the old material, so an existing model must be given
    // the new one.
    if (o->material) {
        BuildMaterial(o);
        if (o->model)
            GrModelSetMaterial(o->model, 0, o->material);
    }
    o->flags |= MAP_OVERLAY_REBUILD;
}

bool MapOverlayLayersValid(const TArray<MapOverlayLayer>& layers) {
    const MapOverlayLayer* pulse = nullptr;
    for (unsigned i = 0; i < layers.Count(); ++i) {
        const MapOverlayLayer& l = layers[i];
        if (l.flags & MAP_OVERLAY_LAYER_ALPHA_PULSE) {
            // Written as negated range tests so that NaN fails too.
            if (!(l.params[0] > 0.0f && l.params[0] <= 1.0f) || !(l.params[2] >= 0.0f))
                return false;
            // Comparing with the previous pulsing layer is enough, as equality carries along the
            // chain.
            if (pulse && (pulse->params[0] != l.params[0] || pulse->params[1] != l.params[1] ||
                          pulse->params[2] != l.params[2]))
                return false;
            pulse = &l;
        }
        if (l.flags & MAP_OVERLAY_LAYER_SIZE_PULSE) {
            if (!(l.params[3] > 0.0f && l.params[3] <= 1.0f) || !(l.params[5] >= 0.0f))
                return false;
        }
    }
    return true;
}

MapOverlayLayerState MapOverlayAnimate(const MapOverlay& o, const MapOverlayLayer& layer, double t) {
    // Without spin the texture turns back by the decal's own turn, so that
    // it lies square on a turned rectangle: its rows then hold the inverse
    // of the turn that placed the corners.
    MapOverlayLayerState st = {1.0f, -o.rotation.x, o.rotation.y, 0, 0};
    const float* p = layer.params;
    if (layer.flags & MAP_OVERLAY_LAYER_ALPHA_PULSE)
        st.alpha = float(1.0 - (std::cos((t + p[1]) * p[2] * kTwoPi) + 1.0) * p[0] * 0.5);
    // Runs from 1 - amplitude to 1. With the defaults it is 0.5 at t = 0 and 1 at t = 1 s.
    if (layer.flags & MAP_OVERLAY_LAYER_SPIN) {
        const double phi = t * p[6];
        // Spin replaces the decal's own turn instead of adding to it.
        st.u = float(std::cos(phi));
        st.v = float(std::sin(phi));
    }
    st.sx = o.inverseSize * o.textureScale.x;
    st.sy = o.inverseSize * o.textureScale.y;
    if (layer.flags & MAP_OVERLAY_LAYER_SIZE_PULSE) {
        // A larger scale makes a smaller picture. With the default amplitude 0.1, g is 2 / 1.8 =
        // 1.11 at t = 0, showing the image at 0.9 of its size, and 1 a quarter second later.
        const float g = float(2.0 / (2.0 - (std::cos((p[4] + t) * p[5] * kTwoPi) + 1.0) * p[3]));
        st.sx *= g;
        st.sy *= g;
    }
    return st;
}

void MapOverlaysGather(MapOverlays* m, float dt, TArray<HGrModel>* models) {
    m->elapsed += dt;
    // The clock restarts while there are no overlays. Otherwise all overlays share it, so layers
    // with equal parameters move in step.
    if (!m->head)
        m->elapsed = 0;
    for (MapOverlay* o = m->head; o; o = o->next) {
        // Hidden and fully transparent overlays are skipped before the rebuild test, so their own
        // rebuild flag waits, and several moves made meanwhile cost one rebuild.
        if ((o->flags & MAP_OVERLAY_HIDDEN) || !(o->color >> 24))
            continue;
        if ((o->flags & MAP_OVERLAY_REBUILD) || m->rebuildAll) {
            // Cleared before the attempt: a rebuild that finds nothing is not retried until
            // something asks again.
            o->flags &= ~MAP_OVERLAY_REBUILD;
            Rebuild(o);
        }
        if (o->model) {
            Animate(o, m->elapsed);
            models->Add(o->model);
        }
    }
    m->rebuildAll = false;
}

void MapOverlaysRebuildAll(MapOverlays* m) {
    // Takes effect at the next gather, so several calls within a frame cost one pass.
    m->rebuildAll = true;
}

void MapOverlaysDestroy(MapOverlays* m) {
    if (!m)
        return;
    if (m->head) {
        unsigned count = 0;
        for (MapOverlay* o = m->head; o; o = o->next)
            ++count;
        LogWrite(LOG_ERROR, "Map: %u overlays still open when the map was freed; they draw nothing now", count);
    }
    while (MapOverlay* o = m->head) {
        // Only the graphics go here; the overlay, its material and its textures live on until the
        // handle is closed. Unlink moves head forward, which ends the loop.
        ReleaseGraphics(o);
        Unlink(o);
    }
    delete m;
}

void MapOverlaySetGeometrySource(const MapOverlayGeometrySource* source) {
    // The struct is copied, so the caller's need not outlive the call. Overlays already built keep
    // their geometry until their next rebuild.
    g_source = source ? *source : kDefaultSource;
}
