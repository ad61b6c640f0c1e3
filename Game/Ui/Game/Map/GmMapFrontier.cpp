// Frontier lines: influence field, contour chains and the sides' strips.
#include "Game/Ui/Game/Map/GmMapFrontier.h"

#include "Base/Rtl/FileId.h"
#include "Base/Rtl/Handle.h"
#include "Base/Rtl/Log.h"
#include "Engine/Gr/GrBuild.h"
#include "Engine/Gr/GrDev.h"
#include "Engine/Gr/GrFvf.h"
#include "Engine/Gr/GrGeoset.h"
#include "Engine/Gr/GrMaterial.h"
#include "Engine/Gr/GrModel.h"
#include "Engine/Gr/GrModelScene.h"
#include "Engine/Gr/GrTexOp.h"
#include "Engine/Gr/GrTexture.h"
#include "Engine/Gr/GrTextureFile.h"
#include "Engine/Gr/GrTransform.h"
#include "Game/Const/ConstMission.h"
#include "Game/Ui/Game/Map/GmMapHelpers.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>

namespace {

constexpr float kStripWidth = 32.0f;
constexpr float kWrapU = 1000.0f;
// A raster past this many samples makes no lines: the world's towns span a
// few hundred cells a side.
constexpr uint64_t kMaxSamples = 4u << 20;
// A geoset's 16-bit indices reach this many vertices.
constexpr uint32_t kMaxGeosetVertices = 65536;

struct Point {
    uint32_t side;
    float x, y;
};

struct Side {
    HGrMaterial material = nullptr;
    float textureScale = 1.0f;
    HGrModel model = nullptr;
    bool dirty = true;
    uint32_t builds = 0;
    GmMapFrontierStripInfo info = {};
};

// A chain node of the contour; links are indices into the node pool.
struct Node {
    int32_t prev = -1, next = -1;
    GmMapFrontierNode at;
};

struct Sample {
    bool border = true;  // the raster's outside: nothing crosses it
    float value = 0, gx = 0, gy = 0, strength = 0;
    int32_t right = -1, top = -1;  // the nodes made on the cell's right and top edges
};

}  // namespace

struct GmMapFrontier {
    uint32_t world = 0;
    HGrDevice device = nullptr;
    std::map<uint32_t, Point> points;  // by map id, in id order
    Side sides[2];
    float k = 1, start = 0, end = 1000, bias = 0, end2 = 1e6f, slope = 0, endSlope = 0, w0 = 1;
    float cell = 100;
    float alphaLow = 0, alphaHigh = 0;
};

namespace {

void MarkDirty(GmMapFrontier* f) {
    for (Side& s : f->sides)
        s.dirty = true;
}

bool Near(float a, float b, float eps) {
    return std::fabs(a - b) <= eps;
}

// The sides' materials: the picture drawn over the ground by the vertex
// alpha, or one plain layer where the device cannot take two stages.
void SetUpSides(GmMapFrontier* f) {
    for (uint32_t s = 0; s < 2; ++s) {
        char16_t path[FILE_ID_MAX_PATH];
        FileIdToPath(s == 0 ? GM_MAP_FILE_FRONTIER_SIDE0 : GM_MAP_FILE_FRONTIER_SIDE1, path);
        HGrTexture texture = GrTextureCreateFromFile(path, 0);
        const uint32_t bufferOp = 7, stageCount = 2, stageArgs[2] = {35, 8};
        const HGrTexture textures[2] = {texture, nullptr};
        const uint32_t colorOps[2] = {0, 16}, alphaOps[2] = {13, 13}, texFlags[2] = {256, 0};
        const int32_t arrays[2] = {0, -1};
        HGrMaterial material = GrMaterialCreatePasses(1, &bufferOp, &stageCount, 2, stageArgs, textures, colorOps,
                                                      alphaOps, texFlags, arrays, nullptr, 0x30003E0, 0);
        if (material && f->device && !GrDevPrepareMaterial(f->device, material)) {
            GrMaterialClose(material);
            material = nullptr;
        }
        if (!material) {
            const uint32_t op = GR_TEXOP_BLEND, flags = 322;
            material = GrMaterialCreate(1, &texture, &op, &flags, nullptr, nullptr, 0x20003E0, 0);
        }
        if (texture)
            GrTextureClose(texture);
        Side& side = f->sides[s];
        if (side.material)
            GrMaterialClose(side.material);
        side.material = material;
        side.textureScale = 0.5f;
        if (side.model && material)
            GrModelSetMaterialAll(side.model, material);
    }
}

// One control point's weight at distance d and its gradient factor.
void Influence(const GmMapFrontier* f, float d, float* w, float* factor) {
    if (d < f->start) {
        *w = 1 / (d * f->k + 1);
        *factor = d > 0 ? -(f->k * *w * *w / d) : 0;
    } else {
        *w = f->endSlope - d * f->slope;
        *factor = d > 0 ? -(f->slope / d) : 0;
    }
}

// The field of both sides over some of the points, in id order; the points
// left out must be out of reach of (x, y), so the sums are those over every
// point. Each side's sums are taken in the same order whichever side is
// asked for, so both come from one pass.
void FieldBoth(const GmMapFrontier* f, const std::vector<Point>& points, float x, float y,
               GmMapFrontierSample out[2]) {
    float sum[2] = {0, 0}, gx[2] = {0, 0}, gy[2] = {0, 0};
    for (const Point& p : points) {
        const float dx = p.x - x, dy = p.y - y;
        const float d2 = dx * dx + dy * dy;
        if (!(d2 < f->end2))
            continue;
        float w, factor;
        Influence(f, std::sqrt(d2), &w, &factor);
        const uint32_t s = p.side & 1;
        sum[s] += w;
        gx[s] += dx * factor;
        gy[s] += dy * factor;
    }
    for (uint32_t side = 0; side < 2; ++side) {
        const uint32_t o = side ^ 1;
        const float own = 1 - 1 / (sum[side] + 1), other = 1 - 1 / (sum[o] + 1);
        GmMapFrontierSample& s = out[side];
        s.value = own - other - f->bias;
        s.gx = gx[side] / (sum[side] + 1) - gx[o] / (sum[o] + 1);
        s.gy = gy[side] / (sum[side] + 1) - gy[o] / (sum[o] + 1);
        s.strength = sum[o];
        s.reached = sum[side] + sum[o] > 0;
    }
}

// The points in id order whose rows reach y: a point further than the reach
// in y alone is further in the plane too (dx² only adds), so it adds nothing
// to any sample of that row.
void PointsNearRow(const GmMapFrontier* f, float y, std::vector<Point>* out) {
    out->clear();
    for (const auto& [id, p] : f->points) {
        const float dy = p.y - y;
        if (dy * dy < f->end2)
            out->push_back(p);
    }
}

// The points of a row's list that reach some x in [x0, x1]; like the row's
// own test, one out of reach in x alone is out of reach in the plane.
void PointsNearColumns(const GmMapFrontier* f, const std::vector<Point>& row, float x0, float x1,
                       std::vector<Point>* out) {
    out->clear();
    for (const Point& p : row) {
        const float dx = p.x < x0 ? x0 - p.x : (p.x > x1 ? p.x - x1 : 0);
        if (dx * dx < f->end2)
            out->push_back(p);
    }
}

GmMapFrontierSample Field(const GmMapFrontier* f, uint32_t side, float x, float y) {
    std::vector<Point> near;
    PointsNearRow(f, y, &near);
    GmMapFrontierSample both[2];
    FieldBoth(f, near, x, y, both);
    return both[side & 1];
}

bool Raster(const GmMapFrontier* f, GmMapFrontierRaster* r) {
    if (f->points.empty())
        return false;
    const Point& first = f->points.begin()->second;
    float x0 = first.x, y0 = first.y, x1 = first.x, y1 = first.y;
    const float radius = std::isnan(f->end) ? 1000.0f : f->end;
    for (const auto& [id, p] : f->points) {
        x0 = std::min(x0, p.x - radius);
        y0 = std::min(y0, p.y - radius);
        x1 = std::max(x1, p.x + radius);
        y1 = std::max(y1, p.y + radius);
    }
    const double width = double(x1) - x0, height = double(y1) - y0;
    const double columns = std::ceil(width / f->cell), rows = std::ceil(height / f->cell);
    if (!(columns >= 1 && rows >= 1) || columns * rows > double(kMaxSamples)) {
        LOG_ONCE(LOG_ERROR, "Map: the frontier raster of %g x %g cells is too large; no frontier lines", columns,
                 rows);
        return false;
    }
    *r = {x0, y0, f->cell, uint32_t(columns), uint32_t(rows)};
    return true;
}

// Chain surgery on the node pool.
struct Chains {
    std::vector<Node> nodes;
    bool IsHead(int32_t n) const { return nodes[size_t(n)].prev < 0; }
    bool IsTail(int32_t n) const { return nodes[size_t(n)].next < 0; }
    void Link(int32_t a, int32_t b) {  // a before b
        nodes[size_t(a)].next = b;
        nodes[size_t(b)].prev = a;
    }
    // Reverses the open chain that has n as one of its ends.
    void Reverse(int32_t n) {
        int32_t at = n;
        // Walk to the head first so that every node is visited once.
        while (nodes[size_t(at)].prev >= 0)
            at = nodes[size_t(at)].prev;
        while (at >= 0) {
            Node& node = nodes[size_t(at)];
            std::swap(node.prev, node.next);
            at = node.prev;  // the old next
        }
    }
    // The head of an open chain, or the lowest node of a closed one.
    int32_t HeadOf(int32_t n) const {
        int32_t at = n, lowest = n;
        for (;;) {
            const int32_t prev = nodes[size_t(at)].prev;
            if (prev < 0)
                return at;
            if (prev == n)
                return lowest;
            at = prev;
            lowest = std::min(lowest, at);
        }
    }
};

GmMapFrontierNode Lerp(const Sample& a, const GmMapFrontierSample& b, float t, float x, float y) {
    return {x, y, a.gx + (b.gx - a.gx) * t, a.gy + (b.gy - a.gy) * t, a.strength + (b.strength - a.strength) * t};
}

// One side's sweep: the row of samples below and the chains being joined.
struct SideTrace {
    std::vector<Sample> row;
    std::vector<int32_t> hooks;
    Chains* chains = nullptr;
};

// Takes the sample at column c of the row at y into the side's chains.
void TraceSample(SideTrace* t, GmMapFrontierSample s, uint32_t c, float x, float y, float cell) {
    // A product below zero: a sample of exactly 0 (the raster's outside,
    // or beyond every point's reach) never crosses.
    auto crosses = [](const Sample& a, float v) { return !a.border && a.value * v < 0; };
    Chains* chains = t->chains;
    // A sample exactly on the border (towns placed symmetrically about the
    // raster) counts as the own side's, so that the border crosses next to
    // it; where no town reaches, the field stays 0 and nothing crosses.
    if (s.value == 0 && s.reached)
        s.value = std::numeric_limits<float>::min();
    const Sample below = t->row[c];
    const Sample& left = t->row[c - 1];
    int32_t R = -1, T = -1;
    if (crosses(below, s.value)) {
        const float k = -below.value / (s.value - below.value);
        chains->nodes.push_back({-1, -1, Lerp(below, s, k, x, y - (1 - k) * cell)});
        R = int32_t(chains->nodes.size() - 1);
    }
    if (crosses(left, s.value)) {
        const float k = -left.value / (s.value - left.value);
        chains->nodes.push_back({-1, -1, Lerp(left, s, k, x - (1 - k) * cell, y)});
        T = int32_t(chains->nodes.size() - 1);
    }
    const int32_t B = below.top, L = left.right;
    bool newPair = R >= 0 && T >= 0;
    if (B >= 0 && L >= 0) {
        if (chains->IsTail(B) && chains->IsHead(L)) {
            chains->Link(B, L);
        } else if (chains->IsTail(L) && chains->IsHead(B)) {
            chains->Link(L, B);
        } else if (chains->IsHead(B) && chains->IsHead(L)) {
            chains->Reverse(B);
            chains->Link(B, L);
        } else if (chains->IsTail(B) && chains->IsTail(L)) {
            chains->Reverse(B);
            chains->Link(L, B);
        }
    } else if (B >= 0 || L >= 0) {
        const int32_t end = B >= 0 ? B : L;
        const int32_t n = R >= 0 ? R : T;
        if (n >= 0) {
            if (chains->IsHead(end))
                chains->Link(n, end);
            else
                chains->Link(end, n);
            // A cell with a corner of exactly 0 can make both new nodes
            // with one incoming end: T then starts a chain of its own.
            newPair = false;
        }
    }
    if (newPair)
        chains->Link(R, T);
    if (R >= 0 || T >= 0)
        t->hooks.push_back(T >= 0 ? T : R);
    t->row[c] = {false, s.value, s.gx, s.gy, s.strength, R, T};
}

// Columns whose samples share one list of the points within reach.
constexpr uint32_t kColumnBlock = 16;

// Traces the zero contour of the field of each side that chains[side] is
// given for, both in one sweep over the raster; heads[side] receives one
// node of each chain (its head, or the lowest node of a closed chain).
void Trace(const GmMapFrontier* f, Chains* chains[2], std::vector<int32_t>* heads[2]) {
    GmMapFrontierRaster r;
    if (!Raster(f, &r))
        return;
    SideTrace sides[2];
    for (uint32_t s = 0; s < 2; ++s) {
        if (!chains[s])
            continue;
        sides[s].chains = chains[s];
        sides[s].row.resize(size_t(r.columns) + 1);
        sides[s].hooks.reserve(std::max(r.columns, r.rows));
    }
    std::vector<Point> nearRow, near;
    for (uint32_t j = 1; j <= r.rows; ++j) {
        const float y = r.y0 + float(j) * r.cell;
        PointsNearRow(f, y, &nearRow);
        for (uint32_t block = 1; block <= r.columns; block += kColumnBlock) {
            const uint32_t last = std::min(r.columns, block + kColumnBlock - 1);
            PointsNearColumns(f, nearRow, r.x0 + float(block) * r.cell, r.x0 + float(last) * r.cell, &near);
            for (uint32_t c = block; c <= last; ++c) {
                const float x = r.x0 + float(c) * r.cell;
                GmMapFrontierSample both[2];
                FieldBoth(f, near, x, y, both);
                for (uint32_t s = 0; s < 2; ++s)
                    if (sides[s].chains)
                        TraceSample(&sides[s], both[s], c, x, y, r.cell);
            }
        }
    }
    for (uint32_t s = 0; s < 2; ++s) {
        if (!chains[s])
            continue;
        std::vector<int32_t>& hooks = sides[s].hooks;
        for (int32_t& h : hooks)
            h = chains[s]->HeadOf(h);
        std::sort(hooks.begin(), hooks.end());
        hooks.erase(std::unique(hooks.begin(), hooks.end()), hooks.end());
        *heads[s] = std::move(hooks);
    }
}

// One side's chains alone.
void TraceSide(const GmMapFrontier* f, uint32_t side, Chains* chains, std::vector<int32_t>* heads) {
    Chains* both[2] = {nullptr, nullptr};
    std::vector<int32_t>* bothHeads[2] = {nullptr, nullptr};
    both[side & 1] = chains;
    bothHeads[side & 1] = heads;
    Trace(f, both, bothHeads);
}

uint32_t AlphaOf(const GmMapFrontier* f, float s) {
    if (s <= f->alphaLow)
        return 0;
    if (s >= f->alphaHigh)
        return 255;
    return uint32_t((s - f->alphaLow) / (f->alphaHigh - f->alphaLow) * 255.0f);
}

struct StripVertex {
    float x, y, z;
    uint32_t argb;
    float u, v;
};

struct Strip {
    std::vector<std::vector<StripVertex>> vertices{1};
    std::vector<std::vector<uint16_t>> indices{1};
    uint32_t runs = 0;
};

MathVec2 Offset(const GmMapFrontierNode& n) {
    const float len = std::sqrt(n.gx * n.gx + n.gy * n.gy);
    if (!(len > 0))
        return {0, 0};
    return {-kStripWidth * n.gx / len, -kStripWidth * n.gy / len};
}

void BuildStrip(const GmMapFrontier* f, const Side& side, const Chains& chains, const std::vector<int32_t>& heads,
                Strip* strip) {
    for (int32_t head : heads) {
        int32_t p0 = head;
        GmMapFrontierNode P0 = chains.nodes[size_t(p0)].at;
        MathVec2 N0 = Offset(P0);
        uint32_t a0 = AlphaOf(f, P0.strength);
        float u = 0;
        bool pending = true;
        for (int32_t p1 = chains.nodes[size_t(p0)].next; p1 >= 0; p1 = chains.nodes[size_t(p1)].next) {
            if (u > kWrapU) {
                u -= kWrapU;
                pending = true;
            } else if (u < -kWrapU) {
                u += kWrapU;
                pending = true;
            }
            const GmMapFrontierNode& P1 = chains.nodes[size_t(p1)].at;
            const MathVec2 N1 = Offset(P1);
            const MathVec2 M0 = {P0.x + N0.x / 2, P0.y + N0.y / 2}, M1 = {P1.x + N1.x / 2, P1.y + N1.y / 2};
            const MathVec2 O0 = {P0.x + N0.x, P0.y + N0.y}, O1 = {P1.x + N1.x, P1.y + N1.y};
            const float across = std::hypot((O0.x + O1.x) / 2 - (P0.x + P1.x) / 2, (O0.y + O1.y) / 2 - (P0.y + P1.y) / 2);
            const float du = across > 0 ? std::hypot(M1.x - M0.x, M1.y - M0.y) / across * side.textureScale : 0;
            const uint32_t a1 = AlphaOf(f, P1.strength);
            if (a0 || a1) {
                if (strip->vertices.back().size() + 4 > kMaxGeosetVertices) {
                    strip->vertices.emplace_back();
                    strip->indices.emplace_back();
                    pending = true;
                }
                std::vector<StripVertex>& v = strip->vertices.back();
                const uint32_t c0 = a0 << 24 | 0xFFFFFF, c1 = a1 << 24 | 0xFFFFFF;
                if (pending) {
                    ++strip->runs;
                    v.push_back({O0.x, O0.y, 0, c0, u, 1});
                    v.push_back({P0.x, P0.y, 0, c0, u, 0});
                    pending = false;
                }
                v.push_back({O1.x, O1.y, 0, c1, u + du, 1});
                v.push_back({P1.x, P1.y, 0, c1, u + du, 0});
                const uint16_t n = uint16_t(v.size());
                const uint16_t quad[6] = {uint16_t(n - 4), uint16_t(n - 3), uint16_t(n - 2),
                                          uint16_t(n - 2), uint16_t(n - 3), uint16_t(n - 1)};
                strip->indices.back().insert(strip->indices.back().end(), quad, quad + 6);
            } else {
                pending = true;
            }
            if (p1 == head)
                break;
            P0 = P1;
            N0 = N1;
            a0 = a1;
            u += du;
        }
    }
}

GmMapFrontierStripInfo InfoOf(const Strip& strip) {
    GmMapFrontierStripInfo info = {};
    info.strips = strip.runs;
    for (size_t g = 0; g < strip.vertices.size(); ++g) {
        if (strip.indices[g].empty())
            continue;
        ++info.geosets;
        info.vertices += uint32_t(strip.vertices[g].size());
        info.indices += uint32_t(strip.indices[g].size());
        for (size_t i = 0; i + 1 < strip.vertices[g].size(); i += 2) {
            const StripVertex &o = strip.vertices[g][i], &p = strip.vertices[g][i + 1];
            info.maxOffset = std::max(info.maxOffset, std::hypot(o.x - p.x, o.y - p.y));
        }
        for (const StripVertex& v : strip.vertices[g]) {
            info.opaqueVertices += (v.argb >> 24) == 255;
            info.maxU = std::max(info.maxU, v.u);
        }
    }
    return info;
}

void BuildSide(GmMapFrontier* f, uint32_t s, const Chains& chains, const std::vector<int32_t>& heads) {
    Side& side = f->sides[s];
    if (side.model)
        GrModelClose(side.model);
    side.model = nullptr;
    side.info = {};
    if (!side.material) {
        const uint32_t color = 0x80000000u | (0x3F51B5u + 0x204080u * s);
        side.material = GrBuildSolidColorMaterial(&color, 0, 0);
    }
    ++side.builds;
    side.dirty = false;
    Strip strip;
    BuildStrip(f, side, chains, heads, &strip);
    side.info = InfoOf(strip);
    std::vector<HGrGeoset> geosets;
    for (size_t g = 0; g < strip.vertices.size(); ++g)
        if (!strip.indices[g].empty())
            geosets.push_back(GrGeosetCreate(uint32_t(strip.vertices[g].size()),
                                             GR_FVF_POSITION | GR_FVF_DIFFUSE | GR_FVF_TEXCOORD0,
                                             strip.vertices[g].data(), uint32_t(strip.indices[g].size()),
                                             strip.indices[g].data(), 0));
    geosets.erase(std::remove(geosets.begin(), geosets.end(), nullptr), geosets.end());
    if (geosets.empty())
        return;
    std::vector<const HandleRec*> geometry;
    std::vector<HGrMaterial> materials(geosets.size(), side.material);
    for (HGrGeoset g : geosets)
        geometry.push_back(HandleRecOf(g));
    side.model = GrModelCreate(uint32_t(geosets.size()), geometry.data(), materials.data(), nullptr, nullptr);
    for (HGrGeoset g : geosets)
        GrGeosetClose(g);
    if (side.model) {
        GrTransformPush(GR_TRANSFORM_WORLD);
        GrTransformIdentity(GR_TRANSFORM_WORLD);
        GrModelSetTransform(side.model, 0);
        GrTransformPop(GR_TRANSFORM_WORLD, 1);
    }
}

// Rebuilds the sides whose towns changed, tracing them in one sweep.
void BuildDirtySides(GmMapFrontier* f) {
    Chains chains[2];
    std::vector<int32_t> heads[2];
    Chains* traced[2] = {nullptr, nullptr};
    std::vector<int32_t>* tracedHeads[2] = {nullptr, nullptr};
    for (uint32_t s = 0; s < 2; ++s)
        if (f->sides[s].dirty) {
            traced[s] = &chains[s];
            tracedHeads[s] = &heads[s];
        }
    if (!traced[0] && !traced[1])
        return;
    Trace(f, traced, tracedHeads);
    for (uint32_t s = 0; s < 2; ++s)
        if (traced[s])
            BuildSide(f, s, chains[s], heads[s]);
}

}  // namespace

GmMapFrontier* GmMapFrontierCreate(uint32_t world, HGrDevice device) {
    auto* f = new GmMapFrontier;
    f->world = world;
    f->device = device;
    GmMapFrontierSetFalloff(f, 1, 0, 1000, 0);
    if (world == GM_MAP_FRONTIER_WORLD)
        SetUpSides(f);
    GmMapFrontierSetFalloff(f, 20, 500, 1000, 0);
    if (!Near(f->cell, 25, 0.01f)) {
        f->cell = 25;
        MarkDirty(f);
    }
    if (!Near(f->alphaLow, 0.17f, 0.01f) || !Near(f->alphaHigh, 0.18f, 0.01f)) {
        f->alphaLow = 0.17f;
        f->alphaHigh = 0.18f;
        MarkDirty(f);
    }
    GmMapFrontierUpdateControlPoints(f);
    return f;
}

void GmMapFrontierDestroy(GmMapFrontier* f) {
    if (!f)
        return;
    for (Side& side : f->sides) {
        if (side.model)
            GrModelClose(side.model);
        if (side.material)
            GrMaterialClose(side.material);
    }
    delete f;
}

bool GmMapFrontierSetFalloff(GmMapFrontier* f, float sharpness, float start, float end, float bias) {
    if (!(start < end) || !std::isfinite(sharpness) || sharpness == 0 || !std::isfinite(start) ||
        !std::isfinite(end) || !std::isfinite(bias)) {
        LOG_ONCE(LOG_ERROR, "Map: frontier falloff refused (%g, %g, %g, %g)", sharpness, start, end, bias);
        return false;
    }
    if (Near(1 / f->k, sharpness, 0.01f) && Near(f->start, start, 0.01f) && Near(f->end, end, 0.01f) &&
        Near(f->bias, bias, 0.0001f))
        return true;
    f->k = 1 / sharpness;
    f->start = start;
    f->end = end;
    f->bias = bias;
    f->w0 = 1 / (start * f->k + 1);
    f->end2 = end * end;
    f->slope = f->w0 / (end - start);
    f->endSlope = end * f->slope;
    MarkDirty(f);
    return true;
}

bool GmMapFrontierSetPoint(GmMapFrontier* f, uint32_t mapId, uint32_t side, float x, float y) {
    if (side == GM_MAP_SIDE_NONE) {
        if (f->points.erase(mapId))
            MarkDirty(f);
        return true;
    }
    if (side > 1 || !std::isfinite(x) || !std::isfinite(y)) {
        LOG_ONCE(LOG_ERROR, "Map: frontier point of map %u refused (side %u at %g, %g)", mapId, side, x, y);
        return false;
    }
    auto it = f->points.find(mapId);
    if (it != f->points.end() && it->second.side == side && Near(it->second.x, x, 0.001f) &&
        Near(it->second.y, y, 0.001f))
        return true;
    f->points[mapId] = {side, x, y};
    MarkDirty(f);
    return true;
}

uint32_t GmMapFrontierPointCount(const GmMapFrontier* f) {
    return uint32_t(f->points.size());
}

void GmMapFrontierUpdateControlPoints(GmMapFrontier* f) {
    unsigned count = 0;
    const uint32_t* maps = f->world < CONST_WORLDS_WITH_MAPS ? ConstMissionGetWorldMaps(f->world, &count) : nullptr;
    for (unsigned i = 0; maps && i < count; ++i) {
        const ConstMissionData* record = GmMapGetRecord(maps[i]);
        if (!record || record->iconX == 0 || record->iconY == 0)
            continue;
        GmMapFrontierSetPoint(f, maps[i], GmMapGetFaction(maps[i]), float(record->iconX), -float(record->iconY));
    }
}

void GmMapFrontierCollectModels(GmMapFrontier* f, std::vector<HGrModel>* models) {
    if (f->world != GM_MAP_FRONTIER_WORLD)
        return;
    BuildDirtySides(f);
    for (uint32_t s = 0; s < 2; ++s) {
        if (f->sides[s].model)
            models->push_back(GrModelDuplicate(f->sides[s].model));
    }
}

GmMapFrontierSample GmMapFrontierField(const GmMapFrontier* f, uint32_t side, float x, float y) {
    return Field(f, side, x, y);
}

bool GmMapFrontierGetRaster(const GmMapFrontier* f, GmMapFrontierRaster* raster) {
    return Raster(f, raster);
}

void GmMapFrontierExtract(const GmMapFrontier* f, uint32_t side, std::vector<GmMapFrontierChain>* out) {
    Chains chains;
    std::vector<int32_t> heads;
    TraceSide(f, side, &chains, &heads);
    out->clear();
    for (int32_t head : heads) {
        GmMapFrontierChain chain = {{}, false};
        for (int32_t n = head; n >= 0; n = chains.nodes[size_t(n)].next) {
            chain.nodes.push_back(chains.nodes[size_t(n)].at);
            if (chains.nodes[size_t(n)].next == head) {
                chain.closed = true;
                break;
            }
        }
        out->push_back(std::move(chain));
    }
}

GmMapFrontierStripInfo GmMapFrontierGetStripInfo(GmMapFrontier* f, uint32_t side) {
    BuildDirtySides(f);
    return f->sides[side & 1].info;
}

uint32_t GmMapFrontierAlpha(const GmMapFrontier* f, float strength) {
    return AlphaOf(f, strength);
}

uint32_t GmMapFrontierGetBuildCount(const GmMapFrontier* f, uint32_t side) {
    return f->sides[side & 1].builds;
}
