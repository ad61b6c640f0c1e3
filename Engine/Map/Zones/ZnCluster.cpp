// Ground-cover clusters: the atlas, the pieces, the merged cluster models
// and their fade.
#include "Engine/Map/Zones/ZnCluster.h"

#include "Engine/Map/Zones/ZnApi.h"
#include "Engine/Map/Zones/ZnClusterMaterial.h"
#include "Engine/Map/Zones/ZnDraw.h"

#include "Engine/Map/Terrain/TrnQueryGrid.h"
#include "Engine/Map/Terrain/TrnTerrain.h"

#include "Engine/Gr/GrDev.h"
#include "Engine/Gr/GrDraw.h"
#include "Engine/Gr/GrFvf.h"
#include "Engine/Gr/GrGeoset.h"
#include "Engine/Gr/GrMatConst.h"
#include "Engine/Gr/GrMaterial.h"
#include "Engine/Gr/GrMaterialFile.h"
#include "Engine/Gr/GrModel.h"
#include "Engine/Gr/GrModelScene.h"
#include "Engine/Gr/GrTexOp.h"
#include "Engine/Gr/GrTexture.h"
#include "Engine/Gr/GrTransform.h"
#include "Engine/Gr/Img/ImgFmt.h"
#include "Engine/Gr/Img/ImgMem.h"
#include "Engine/Model/MdlCluster.h"

#include "Base/Rtl/Log.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

namespace {

constexpr int32_t BLOCK = 4;  // level-0 chunks a cluster side
constexpr uint32_t CLUSTER_LAYER = 8;
constexpr uint32_t WHITE = 0xFFFFFFFFu;
// The one-layer ground-cover material: the interface images' flags less
// 0x20, which would turn the depth test off (0x40 keeps depth unwritten,
// 0x80 draws both sides).
constexpr uint32_t kOneLayerMaterialFlags = 0x20003C0;
constexpr int32_t TERRAIN_CHUNK = 32;  // level-0 chunks a terrain chunk side (3072 units)

// The device capabilities the two-texture material needs: multitexturing
// and 0x2000000, on a device without material programs (whose own path
// the clusters do not take).
constexpr uint32_t CAP_MATERIAL_PROGRAMS = 0x200;
constexpr uint32_t CAP_MULTITEXTURE = 0x8000;
constexpr uint32_t CAP_TWO_TEXTURE = 0x2000000;

HGrTexture TerrainLightTexture(const IZones* zones, const uint32_t sample[2]) {
    const TrnTerrain* terrain = zones->zoneSet.terrain;
    if (!terrain || terrain->type != TERRAIN_TYPE_CLIENT || sample[0] >= terrain->dims[0] ||
        sample[1] >= terrain->dims[1])
        return nullptr;
    uint32_t level = 0;
    return TrnGetChunkLightMap(terrain, sample, &level);
}

ZnLightTextureReader s_lightReader = TerrainLightTexture;

bool TwoTextureDevice() {
    if (!GrDevIsCreated())
        return false;
    const uint32_t caps = GrDevGetMetric(nullptr, GR_METRIC_CAPS);
    return !(caps & CAP_MATERIAL_PROGRAMS) && (caps & CAP_MULTITEXTURE) && (caps & CAP_TWO_TEXTURE);
}

// Gives a cluster the two-texture material over its terrain chunk's light
// texture (the chunk holding the sample of the block's north-west corner)
// when that chunk has one and it is not the one the cluster draws with
// already: the terrain makes its light textures anew as the camera comes
// closer, and the cluster follows. The light texture's origin is that
// chunk's west and north edges.
void TakeTwoTextureMaterial(IZones* zones, ZnCluster* c) {
    ZnGroundCover& g = zones->map.groundCover;
    if (!c->model || g.twoTextureRefused || !g.atlas || GrModelGetRenderRefCount(c->model))
        return;
    const ZnLevel& l = zones->map.levels[0];
    const int64_t sx = int64_t(c->x0) - l.bounds.x0, sy = int64_t(l.bounds.y1) - (c->y0 + BLOCK);
    if (sx < 0 || sy < 0 || sx > UINT32_MAX || sy > UINT32_MAX)
        return;
    const uint32_t sample[2] = {uint32_t(sx), uint32_t(sy)};
    HGrTexture light = s_lightReader(zones, sample);
    if (!light || (c->light && GrTextureGetId(light) == GrTextureGetId(c->light))) {
        if (light)
            GrTextureClose(light);
        return;
    }
    const std::vector<uint8_t>& data = ZnClusterMaterialData(c->swayAsked);
    const HGrTexture textures[2] = {light, g.atlas};
    HGrMaterial material = GrMaterialCreateFromData(data.size(), data.data(), 2, textures, 0, nullptr, 0);
    if (!material) {
        GrTextureClose(light);
        LogWrite(LOG_ERROR, "Zones: the ground cover's two-texture material could not be made; it draws unlit");
        g.twoTextureRefused = true;
        return;
    }
    GrModelSetMaterial(c->model, 0, material);
    GrMaterialClose(material);  // the model keeps it
    if (c->light)
        GrTextureClose(c->light);
    c->light = light;
    const int64_t west = l.bounds.x0 + TERRAIN_CHUNK * (sx / TERRAIN_CHUNK);
    const int64_t north = l.bounds.y1 - TERRAIN_CHUNK * (sy / TERRAIN_CHUNK);
    const float origin[4] = {float(west) * 96.0f, float(north) * 96.0f, 1.0f / (96.0f * TERRAIN_CHUNK), 0};
    static const uint32_t s_originId = GrMatConstGetId(ZN_CONST_LIGHT_ORIGIN);
    GrModelSetSubmodelConstant(c->model, 0, s_originId, origin);
    c->flags = CLUSTER_FLAG_MULTITEXTURED | (c->swayAsked ? CLUSTER_FLAG_SWAY : 0);
}

struct QuadVertex {
    float p[3], n[3], uv[2];
};
static_assert(sizeof(QuadVertex) == 32, "position, normal, one texture set");

// The piece of a ground-cover model that gave no mesh: an upright quad 32
// units wide and tall.
HGrGeoset BuiltInQuad() {
    const QuadVertex v[4] = {{{-16, 0, 0}, {0, 0, -1}, {0, 1}},
                             {{-16, 0, -32}, {0, 0, -1}, {0, 0}},
                             {{16, 0, 0}, {0, 0, -1}, {1, 1}},
                             {{16, 0, -32}, {0, 0, -1}, {1, 0}}};
    const uint16_t indices[6] = {0, 1, 2, 2, 1, 3};
    uint32_t fvf = 0, size = 0;
    GrFvfBuild(true, 1, 1, &fvf, &size);
    if (size != sizeof(QuadVertex))
        return nullptr;
    return GrGeosetCreate(4, fvf, v, 6, indices, 0);
}

// Copies a loaded texture's level of the cell's size into the atlas's
// pixels; a texture not ready or of no such level leaves the cell white.
void CopyIntoCell(HGrTexture texture, uint32_t x, uint32_t y, uint32_t w, uint32_t h, uint32_t atlasWidth,
                  uint32_t* atlas) {
    if (!texture || GrTextureGetType(texture) != DDI_TEXTURE_2D)
        return;
    // Asking for the size loads a texture whose file is at hand.
    Coord2u dims = {};
    uint32_t levels = 0, flags = 0;
    GrTextureGetInfo(texture, &dims, &levels, &flags);
    if (!GrTextureIsReady(texture))
        return;
    for (uint32_t level = 0; level < levels; ++level) {
        if ((dims.x >> level) != w || (dims.y >> level) != h)
            continue;
        std::vector<uint32_t> cell(size_t(w) * h, WHITE);
        if (!GrTextureDdiBlt(GrTextureGetId(texture), cell.data(), GR_FORMAT_A8R8G8B8, w * 4, level))
            return;
        for (uint32_t row = 0; row < h; ++row)
            memcpy(&atlas[size_t(y + row) * atlasWidth + x], &cell[size_t(row) * w], size_t(w) * 4);
        return;
    }
}

void CloseModel(ZnCluster* c) {
    if (c->model)
        GrModelClose(c->model);
    c->model = nullptr;
    if (c->light)
        GrTextureClose(c->light);
    c->light = nullptr;
}

void BuildCluster(IZones* zones, int32_t x0, int32_t y0, ZnCluster* cluster) {
    ZnGroundCover& g = zones->map.groundCover;
    cluster->x0 = x0;
    cluster->y0 = y0;
    cluster->cx = float(x0 + 2) * 96.0f;
    cluster->cy = float(y0 + 2) * 96.0f;
    if (!g.material)
        return;
    ZnClusterPieces pieces;
    ZnClusterGatherPieces(zones, x0, y0, &pieces);
    const uint32_t count = uint32_t(pieces.geosets.size());
    if (!count)
        return;
    double heights = 0;
    for (const auto& z : pieces.zs)
        heights += z[3];
    cluster->z = float(heights / double(count));
    // Every cluster carries the sway's inputs, so that it can take the
    // two-texture material whenever its light texture arrives.
    cluster->model = GrModelCreateMerged(count, pieces.geosets.data(), g.material, ZnRows(pieces.xs), ZnRows(pieces.ys),
                                         ZnRows(pieces.zs), ZnRows(pieces.us), ZnRows(pieces.vs), ZN_CLUSTER_TEX_GEN);
    if (!cluster->model)
        return;
    // The one-layer material samples the atlas only and cannot sway.
    cluster->flags = 0;
    cluster->swayAsked = (pieces.flags & 0x1) != 0;
    GrModelSetSubmodelColor(cluster->model, 0, WHITE);
    GrTransformPush(GR_TRANSFORM_WORLD);
    GrTransformIdentity(GR_TRANSFORM_WORLD);
    GrModelSetTransform(cluster->model, 0);
    GrTransformPop(GR_TRANSFORM_WORLD, 1);
    GrModelSetLayer(cluster->model, CLUSTER_LAYER);
    cluster->alpha = 255;
    if (TwoTextureDevice())
        TakeTwoTextureMaterial(zones, cluster);
}

bool Bit(const uint32_t* bits, uint32_t wordsPerRow, uint32_t side, int64_t col, int64_t row) {
    if (!bits || col < 0 || row < 0 || col >= side || row >= side)
        return false;
    return (bits[size_t(row) * wordsPerRow + size_t(col >> 5)] >> (col & 31)) & 1;
}

int32_t FloorTo(int32_t v, int32_t step) {
    return int32_t(std::floor(double(v) / step)) * step;
}

}  // namespace

void ZnAtlasRows(uint32_t x, uint32_t y, uint32_t w, uint32_t h, uint32_t W, uint32_t H, float u[3], float v[3]) {
    u[0] = float(w) / float(W);
    u[1] = 0;
    u[2] = float(x) / float(W);
    v[0] = 0;
    v[1] = float(h) / float(H);
    v[2] = float(y) / float(H);
}

void ZnClusterGatherPieces(IZones* zones, int32_t x0, int32_t y0, ZnClusterPieces* out) {
    const ZnGroundCover& g = zones->map.groundCover;
    *out = {};
    for (int32_t y = y0; y < y0 + BLOCK; ++y)
        for (int32_t x = x0; x < x0 + BLOCK; ++x) {
            ZnChunkView view;
            if (!ZnMapGetChunkProps(zones, 0, x, y, &view))
                continue;
            for (uint32_t i = 0; i < view.count; ++i) {
                const ZnProp& p = view.props[i];
                // A piece whose name the texture list lacks is left out.
                if (!p.textureId || p.textureId >= g.pieces.size() || !g.pieces[p.textureId].geoset)
                    continue;
                const ZnGroundCoverPiece& piece = g.pieces[p.textureId];
                const MathVec3 f = p.forward, u = p.up;
                const MathVec3 c = {f.y * u.z - f.z * u.y, f.z * u.x - f.x * u.z, f.x * u.y - f.y * u.x};
                out->geosets.push_back(piece.geoset);
                out->xs.push_back({-c.x, c.y, -c.z, p.position.x});
                out->ys.push_back({-f.x, f.y, -f.z, p.position.y});
                out->zs.push_back({-u.x, u.y, -u.z, p.position.z});
                out->us.push_back({piece.u[0], piece.u[1], piece.u[2]});
                out->vs.push_back({piece.v[0], piece.v[1], piece.v[2]});
                out->flags |= piece.flags;
            }
        }
}

void ZnBuildGroundCoverAtlas(IZones* zones) {
    ZnGroundCover& g = zones->map.groundCover;
    if (g.built || !GrDevIsCreated())
        return;
    g.built = true;
    const uint32_t count = uint32_t(zones->textures.size());
    if (!count)
        return;
    std::vector<const char16_t*> names(count);
    for (uint32_t i = 0; i < count; ++i)
        names[i] = zones->textures[i].name.c_str();
    std::vector<HGrGeoset> geosets(count, nullptr);
    std::vector<uint32_t> textureIndices(count, 0), flags(count, 0);
    std::vector<HGrTexture> textures(count + 1, nullptr);
    uint32_t textureCount = 0;
    ModelGetClusterInfo(count, names.data(), geosets.data(), textureIndices.data(), textures.data(), flags.data(),
                        &textureCount);
    // A piece whose model gave no mesh becomes the quad with a white
    // texture of its own, in the next slot after the loaded textures.
    HGrGeoset quad = nullptr;
    textures.resize(count + textureCount, nullptr);
    for (uint32_t i = 0; i < count; ++i) {
        if (geosets[i])
            continue;
        if (!quad)
            quad = BuiltInQuad();
        geosets[i] = quad ? GrGeosetDuplicate(quad) : nullptr;
        textureIndices[i] = textureCount++;
        flags[i] = 0;
    }
    if (quad)
        GrGeosetClose(quad);
    // A texture's cell is the size of the last name that uses it.
    std::vector<std::pair<uint32_t, uint32_t>> sizes(textureCount, {8, 8});
    for (uint32_t i = 0; i < count; ++i)
        if (textureIndices[i] < textureCount)
            sizes[textureIndices[i]] = {zones->textures[i].width, zones->textures[i].height};
    const ZnAtlasLayout layout = ZnAtlasPack(sizes);
    // The packer takes a size outside its range as an 8 x 8 cell, left
    // white: so does everything that reads the cell.
    std::vector<bool> packed(textureCount);
    for (uint32_t t = 0; t < textureCount; ++t) {
        const auto [w, h] = sizes[t];
        packed[t] = w >= 8 && h >= 8 && h <= w && w <= 512 && w <= 2 * h && !(w & (w - 1)) && !(h & (h - 1));
        if (!packed[t])
            sizes[t] = {8, 8};
    }
    std::vector<uint32_t> pixels(size_t(layout.width) * layout.height, WHITE);
    for (uint32_t t = 0; t < textureCount && !layout.overBudget; ++t)
        if (packed[t] && t < textures.size())
            CopyIntoCell(textures[t], layout.cells[t].x, layout.cells[t].y, sizes[t].first, sizes[t].second,
                         layout.width, pixels.data());
    ImgLevelTable bits = ImgMemAlloc(GR_FORMAT_A8R8G8B8, {layout.width, layout.height}, 1, nullptr);
    if (bits) {
        memcpy(bits[0], pixels.data(), pixels.size() * 4);
        g.atlas = GrTextureCreate(bits, GR_FORMAT_A8R8G8B8, {layout.width, layout.height}, 1,
                                  GR_TEXTURE_NO_MIP_LEVELS | GR_TEXTURE_TRANSFER_OWNERSHIP);
    }
    if (g.atlas) {
        // The atlas modulated by the model's colour, whose alpha carries the
        // cluster's fade, blended over what lies beneath. Unlike the
        // interface's image materials the ground cover stands in the world:
        // it is depth tested, so hills and props before it hide it (it
        // writes no depth, as blended pieces do not).
        const uint32_t op = GR_TEXOP_BLEND, layerFlags = 0x19A;
        g.material = GrMaterialCreate(1, &g.atlas, &op, &layerFlags, nullptr, nullptr, kOneLayerMaterialFlags,
                                      GR_SORT_DEFAULT);
    } else {
        LogWrite(LOG_ERROR, "Zones: the ground-cover atlas of %u x %u could not be made", layout.width,
                 layout.height);
    }
    g.pieces.assign(count + 1, ZnGroundCoverPiece{});
    for (uint32_t i = 0; i < count; ++i) {
        ZnGroundCoverPiece& piece = g.pieces[i + 1];
        piece.geoset = geosets[i];
        piece.flags = flags[i];
        const uint32_t t = textureIndices[i];
        if (t < textureCount && !layout.overBudget)
            ZnAtlasRows(layout.cells[t].x, layout.cells[t].y, sizes[t].first, sizes[t].second, layout.width,
                        layout.height, piece.u, piece.v);
        else
            ZnAtlasRows(0, 0, 8, 8, layout.width, layout.height, piece.u, piece.v);
    }
    for (HGrTexture texture : textures)
        if (texture)
            GrTextureClose(texture);
}

void ZnClustersRebuildVisible(IZones* zones, const ZnVisLevels* vis, int64_t gx, int64_t gy) {
    ZnGroundCover& g = zones->map.groundCover;
    g.visible[0].clear();
    g.visible[1].clear();
    const ZnLevel& l = zones->map.levels[0];
    // Clusters whose block left the grid go with it.
    for (auto it = g.clusters.begin(); it != g.clusters.end();) {
        const auto [x, y] = it->first;
        if (x >= l.active.x0 && x < l.active.x1 && y >= l.active.y0 && y < l.active.y1) {
            ++it;
        } else {
            CloseModel(&it->second);
            it = g.clusters.erase(it);
        }
    }
    if (!g.material || l.active.x0 >= l.active.x1)
        return;
    for (int32_t y = FloorTo(l.active.y0, BLOCK); y < l.active.y1; y += BLOCK)
        for (int32_t x = FloorTo(l.active.x0, BLOCK); x < l.active.x1; x += BLOCK) {
            bool seen[2] = {true, true};
            if (vis) {
                const int64_t col = (int64_t(x) - l.bounds.x0) / BLOCK - 8 * (gx - ZN_VIS_CAMERA_CHUNK);
                // Visibility rows count down from the map's top edge: a
                // block's row is the one its upper edge starts.
                const int64_t row = (int64_t(l.bounds.y1) - (y + BLOCK)) / BLOCK - 8 * (gy - ZN_VIS_CAMERA_CHUNK);
                for (uint32_t kind = 0; kind < 2; ++kind)
                    seen[kind] = Bit(vis->bits[kind][1], vis->wordsPerRow[1], vis->side[1], col, row);
            }
            if (!seen[0] && !seen[1])
                continue;
            auto [it, fresh] = g.clusters.try_emplace({x, y});
            if (fresh)
                BuildCluster(zones, x, y, &it->second);
            if (!it->second.model)
                continue;
            for (uint32_t kind = 0; kind < 2; ++kind)
                if (seen[kind])
                    g.visible[kind].push_back(&it->second);
        }
}

void ZnSetLightTextureReader(ZnLightTextureReader reader) {
    s_lightReader = reader ? reader : TerrainLightTexture;
}

void ZnClustersSetSway(float phase) {
    if (!GrDevIsCreated())
        return;
    static const uint32_t s_swayId = GrMatConstGetId(ZN_CONST_SWAY);
    const float value[4] = {ZN_SWAY_AMPLITUDE, ZN_SWAY_FREQUENCY, 0, phase};
    GrDevSetConstant(nullptr, s_swayId, value);
}

void ZnClustersGather(IZones* zones, uint32_t view, std::vector<HGrModel>* out) {
    ZnGroundCover& g = zones->map.groundCover;
    const ZnMap& map = zones->map;
    const bool upgrade = view == 0 && !g.twoTextureRefused && TwoTextureDevice();
    for (ZnCluster* c : g.visible[view]) {
        if (upgrade)
            TakeTwoTextureMaterial(zones, c);
        const float dx = map.eye.x - c->cx, dy = map.eye.y - c->cy;
        const uint8_t alpha = ZnClusterAlpha(map.levels[0].K, std::sqrt(dx * dx + dy * dy));
        if (alpha != c->alpha) {
            c->alpha = alpha;
            GrModelSetSubmodelColor(c->model, 0, 0x00FFFFFFu | uint32_t(alpha) << 24);
        }
        if (alpha)
            out->push_back(c->model);
    }
}

void ZnReleaseGroundCover(IZones* zones) {
    ZnGroundCover& g = zones->map.groundCover;
    for (auto& [key, cluster] : g.clusters)
        CloseModel(&cluster);
    g.clusters.clear();
    g.visible[0].clear();
    g.visible[1].clear();
    for (ZnGroundCoverPiece& piece : g.pieces)
        if (piece.geoset)
            GrGeosetClose(piece.geoset);
    g.pieces.clear();
    if (g.material)
        GrMaterialClose(g.material);
    if (g.atlas)
        GrTextureClose(g.atlas);
    g.material = nullptr;
    g.atlas = nullptr;
    g.built = false;
    g.twoTextureRefused = false;
    zones->map.propsInvalid = true;
}
