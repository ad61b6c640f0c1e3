// Builds the bridge's navigation mesh with Recast, tile by tile, and
// answers its queries with Detour.
#include "Engine/Map/PathEngine/PeDetour.h"

#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshBuilder.h>
#include <recastnavigation/DetourNavMeshQuery.h>
#include <recastnavigation/Recast.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <vector>

namespace {

// Turns triangles into walkable tiles once, then answers point queries against them. Build is the
// way to a filled object: it allocates the Detour mesh, query and filter, runs Recast over each
// tile that triangles reach and adds the resulting polygons to the mesh. Altitude, FindPath and
// TraceLine start from Position, which turns a map point into a polygon reference and a point on
// that polygon, and hand both to Detour. In float triples, index 1 is the height and index 2 the
// map's y.
constexpr float CELL_HEIGHT = 1.0f;  // world units per voxel step
constexpr float AGENT_HEIGHT = 2.0f;
constexpr float AGENT_CLIMB = 20.0f;
constexpr int MAX_TILES = 1 << 14;
constexpr int MAX_STRAIGHT = 256;
constexpr unsigned short WALKABLE_FLAG = 1;
// Queries carry no height, so the search box is centred on height 0 and must reach floors at
// either extreme that PeMeshRead accepts.
constexpr float SEARCH_HALF_HEIGHT = 2.0f * PE_MESH_MAX_HEIGHT;

// Owns the Recast stages of one tile. Build leaves a tile through many returns and continues, and
// the destructor frees whatever was allocated by then; Recast's free functions accept null.
struct RecastTile {
    rcHeightfield* solid = nullptr;
    rcCompactHeightfield* chf = nullptr;
    rcContourSet* cset = nullptr;
    rcPolyMesh* pmesh = nullptr;
    rcPolyMeshDetail* dmesh = nullptr;
    ~RecastTile() {
        rcFreeHeightField(solid);
        rcFreeCompactHeightfield(chf);
        rcFreeContourSet(cset);
        rcFreePolyMesh(pmesh);
        rcFreePolyMeshDetail(dmesh);
    }
};

// Smallest power of two not below v: 6000 gives 8192, and 0 or 1 gives 1.
unsigned NextPow2(unsigned v) {
    unsigned p = 1;
    while (p < v)
        p <<= 1;
    return p;
}

// Rounded down: 8192 gives 13, and both 1 and 0 give 0.
unsigned Log2(unsigned v) {
    unsigned r = 0;
    while ((1u << (r + 1)) <= v)
        ++r;
    return r;
}

// Halves away from zero, as the bridge rounds every point.
double Round(double v) {
    return std::round(v);
}

struct Line {
    double x0, y0, x1, y1;
    // Cross product of the wall's direction and the vector from its start to the point. The sign
    // tells the side, and 0 means exactly on the line.
    double Side(double x, double y) const { return (x1 - x0) * (y - y0) - (y1 - y0) * (x - x0); }
};

// Moves a rounded point that lies beyond the wall one unit back across the
// wall's main direction, to the side of `ref`.
void KeepSide(const Line& wall, double refX, double refY, double* x, double* y) {
    const double want = wall.Side(refX, refY);
    const double have = wall.Side(*x, *y);
    // With either point exactly on the wall there is no side to compare, so the point stays as it
    // is.
    if (want == 0 || have == 0 || (want > 0) == (have > 0))
        return;
    const bool horizontal = std::fabs(wall.x1 - wall.x0) >= std::fabs(wall.y1 - wall.y0);
    // Wall (0,0)-(10,3), ref (4,5), point (4,1): the sides are 38 and -2, the wall runs mainly
    // along x, so y is stepped. y = 2 gives 8, the sign of ref, and is taken. If neither step
    // reaches the wanted side, the point is left unchanged.
    for (double step : {1.0, -1.0}) {
        const double nx = horizontal ? *x : *x + step, ny = horizontal ? *y + step : *y;
        if ((wall.Side(nx, ny) > 0) == (want > 0)) {
            *x = nx;
            *y = ny;
            return;
        }
    }
}

}  // namespace

PeDetourMesh::PeDetourMesh() = default;

PeDetourMesh::~PeDetourMesh() {
    // The query points into the mesh, so it goes first. Both calls accept null, which matters when
    // Build gives up after a failed allocation.
    dtFreeNavMeshQuery(m_query);
    dtFreeNavMesh(m_mesh);
}

unsigned PeDetourMesh::TileCount() const {
    unsigned n = 0;
    const dtNavMesh* mesh = m_mesh;
    for (int i = 0; i < mesh->getMaxTiles(); ++i) {
        const dtMeshTile* tile = mesh->getTile(i);
        // The mesh keeps a fixed array of slots; one without a header holds no tile.
        if (tile && tile->header)
            ++n;
    }
    return n;
}

std::unique_ptr<PeDetourMesh> PeDetourMesh::Build(const PeMeshData& mesh, const MathRect& mapRect,
                                                  std::string* error, const PeBuildOptions& options) {
    auto fail = [error](const char* why) {
        *error = why;
        return std::unique_ptr<PeDetourMesh>();
    };
    // Written as a negated test so that a NaN in the rectangle is refused too.
    if (!(mapRect.x1 > mapRect.x0 && mapRect.y1 > mapRect.y0))
        return fail("map rectangle empty");
    const float cellSize = std::clamp(options.cellSize, 1.0f, 100.0f);
    const int tileCells = std::clamp(options.tileCells, 16, 1024);
    const int tileSpan = int(float(tileCells) * cellSize);
    // Rounded up so that a partial tile covers the far edge: at the default span of 64 x 5 = 320,
    // a map 1000 wide takes 4 tiles.
    const double tilesX = std::ceil((double(mapRect.x1) - mapRect.x0) / tileSpan);
    const double tilesY = std::ceil((double(mapRect.y1) - mapRect.y0) / tileSpan);
    // Compared as doubles, before any conversion to int or unsigned. The limit equals the 14 tile
    // bits used for the mesh parameters below.
    if (tilesX * tilesY > MAX_TILES)
        return fail("map too large for the navigation mesh");

    // Recast's space: x, height, map y. The winding is flipped where needed
    // so that every triangle faces up.
    std::vector<float> verts(mesh.vertices.size() * 3);
    float hmin = 0, hmax = 0;
    for (size_t i = 0; i < mesh.vertices.size(); ++i) {
        verts[3 * i] = float(mesh.vertices[i].x);
        verts[3 * i + 1] = float(mesh.vertices[i].z);
        verts[3 * i + 2] = float(mesh.vertices[i].y);
        // The first vertex seeds both bounds; starting from 0 would stretch the range of a mesh
        // lying wholly above or below 0.
        hmin = i ? std::min(hmin, verts[3 * i + 1]) : verts[3 * i + 1];
        hmax = i ? std::max(hmax, verts[3 * i + 1]) : verts[3 * i + 1];
    }
    std::vector<int> tris;
    tris.reserve(mesh.indices.size());
    for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        int a = int(mesh.indices[i]), b = int(mesh.indices[i + 1]), c = int(mesh.indices[i + 2]);
        const float* va = &verts[3 * a];
        const float* vb = &verts[3 * b];
        const float* vc = &verts[3 * c];
        // The height component of (b - a) x (c - a). For (x, y) points a (0,0), b (0,1), c (1,0)
        // it is 1, facing up; with b and c exchanged it is -1, and the swap below restores the
        // order. Recast takes downward triangles for unwalkable.
        const float ny = (vb[2] - va[2]) * (vc[0] - va[0]) - (vb[0] - va[0]) * (vc[2] - va[2]);
        if (ny == 0)
            continue;  // vertical or degenerate: nothing to stand on
        if (ny < 0)
            std::swap(b, c);
        tris.insert(tris.end(), {a, b, c});
    }
    const int ntris = int(tris.size() / 3);

    std::unique_ptr<PeDetourMesh> out(new PeDetourMesh);
    out->m_mesh = dtAllocNavMesh();
    out->m_query = dtAllocNavMeshQuery();
    out->m_filter = std::make_unique<dtQueryFilter>();
    out->m_filter->setIncludeFlags(WALKABLE_FLAG);
    // Detour indexes its search nodes with 16 bits, which sets the upper bound.
    out->m_maxNodes = std::clamp(options.maxNodes, 16, 65535);
    dtNavMeshParams params{};
    params.orig[0] = mapRect.x0;
    params.orig[1] = hmin;
    params.orig[2] = mapRect.y0;
    params.tileWidth = float(tileSpan);
    params.tileHeight = float(tileSpan);
    // Tile and polygon bits always add up to 22, because 32-bit Detour references must keep at
    // least 10 bits for the salt or init fails. 6000 tiles round up to 8192, so 13 bits, which
    // leaves 9 bits or 512 polygons per tile.
    const unsigned tileBits = std::min(Log2(NextPow2(unsigned(tilesX * tilesY))), 14u);
    params.maxTiles = 1 << tileBits;
    params.maxPolys = 1 << (22 - tileBits);
    if (!out->m_mesh || !out->m_query || dtStatusFailed(out->m_mesh->init(&params)) ||
        dtStatusFailed(out->m_query->init(out->m_mesh, out->m_maxNodes)))
        return fail("navigation mesh not initialised");

    rcContext ctx(false);
    rcConfig cfg{};
    cfg.cs = cellSize;
    cfg.ch = CELL_HEIGHT;
    cfg.walkableSlopeAngle = 70.0f;
    cfg.walkableHeight = int(std::ceil(AGENT_HEIGHT / cfg.ch));
    cfg.walkableClimb = int(std::floor(AGENT_CLIMB / cfg.ch));
    // Rounded up to whole cells, so the erosion is never narrower than the radius: radius 10 with
    // cells of 5 gives 2. A negative radius counts as 0.
    cfg.walkableRadius = int(std::ceil(std::max(options.radius, 0.0f) / cfg.cs));
    cfg.maxEdgeLen = int(200 / cfg.cs);
    cfg.maxSimplificationError = 1.3f;
    cfg.minRegionArea = 4;
    cfg.mergeRegionArea = 400;
    cfg.maxVertsPerPoly = 6;
    cfg.tileSize = tileCells;
    // The tile is built with a margin beyond its own area, so that erosion and regions at a seam
    // see the neighbour's ground and both sides agree. By default the margin is 2 + 3 = 5 cells,
    // and the grid is 64 + 10 = 74 cells wide.
    cfg.borderSize = cfg.walkableRadius + 3;
    cfg.width = cfg.tileSize + 2 * cfg.borderSize;
    cfg.height = cfg.tileSize + 2 * cfg.borderSize;
    cfg.detailSampleDist = 6 * cfg.cs;
    cfg.detailSampleMaxError = cfg.ch;

    // Each triangle goes to the tiles its bounds (and a tile's border) reach.
    const float border = float(cfg.borderSize) * cfg.cs;
    const int ntx = int(tilesX), nty = int(tilesY);
    std::vector<std::vector<int>> buckets(size_t(ntx) * size_t(nty));
    for (int t = 0; t < ntris; ++t) {
        float lo[2] = {FLT_MAX, FLT_MAX}, hi[2] = {-FLT_MAX, -FLT_MAX};
        for (int k = 0; k < 3; ++k) {
            const float* v = &verts[3 * tris[3 * t + k]];
            lo[0] = std::min(lo[0], v[0]);
            hi[0] = std::max(hi[0], v[0]);
            lo[1] = std::min(lo[1], v[2]);
            hi[1] = std::max(hi[1], v[2]);
        }
        // The margin widens the bounds, so a triangle near a seam goes to both tiles. With origin
        // 0, span 320 and border 25, x from 330 to 340 becomes 305 to 365, which is tiles 0 and 1.
        // Clamping puts anything beyond the rectangle into the edge tiles and keeps the index in
        // range.
        const int x0 = std::clamp(int(std::floor((lo[0] - border - mapRect.x0) / tileSpan)), 0, ntx - 1);
        const int x1 = std::clamp(int(std::floor((hi[0] + border - mapRect.x0) / tileSpan)), 0, ntx - 1);
        const int y0 = std::clamp(int(std::floor((lo[1] - border - mapRect.y0) / tileSpan)), 0, nty - 1);
        const int y1 = std::clamp(int(std::floor((hi[1] + border - mapRect.y0) / tileSpan)), 0, nty - 1);
        for (int ty = y0; ty <= y1; ++ty)
            for (int tx = x0; tx <= x1; ++tx) {
                std::vector<int>& b = buckets[size_t(ty) * size_t(ntx) + size_t(tx)];
                b.insert(b.end(), {tris[3 * t], tris[3 * t + 1], tris[3 * t + 2]});
            }
    }
    std::vector<unsigned char> areas;
    for (int ty = 0; ty < nty; ++ty)
        for (int tx = 0; tx < ntx; ++tx) {
            // One unit of headroom above and below gives the box a thickness even when the ground
            // is perfectly flat.
            float bmin[3] = {mapRect.x0 + float(tx * tileSpan), hmin - 1, mapRect.y0 + float(ty * tileSpan)};
            float bmax[3] = {bmin[0] + float(tileSpan), hmax + 1, bmin[2] + float(tileSpan)};
            bmin[0] -= border;
            bmin[2] -= border;
            bmax[0] += border;
            bmax[2] += border;
            std::vector<int>& local = buckets[size_t(ty) * size_t(ntx) + size_t(tx)];
            if (local.empty())
                continue;
            const int nlocal = int(local.size() / 3);
            // Cleared for each tile, since rcMarkWalkableTriangles sets only the walkable entries
            // and leaves the others alone.
            areas.assign(size_t(nlocal), 0);
            RecastTile rt;
            rt.solid = rcAllocHeightfield();
            rt.chf = rcAllocCompactHeightfield();
            rt.cset = rcAllocContourSet();
            rt.pmesh = rcAllocPolyMesh();
            rt.dmesh = rcAllocPolyMeshDetail();
            if (!rt.solid || !rt.chf || !rt.cset || !rt.pmesh || !rt.dmesh)
                return fail("out of memory");
            if (!rcCreateHeightfield(&ctx, *rt.solid, cfg.width, cfg.height, bmin, bmax, cfg.cs, cfg.ch))
                return fail("heightfield not created");
            rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, verts.data(), int(mesh.vertices.size()),
                                    local.data(), nlocal, areas.data());
            if (!rcRasterizeTriangles(&ctx, verts.data(), int(mesh.vertices.size()), local.data(), areas.data(),
                                      nlocal, *rt.solid, cfg.walkableClimb))
                return fail("triangles not rasterised");
            // The filters change which spans count as walkable, so they must run before the
            // compact heightfield is made from those spans.
            rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *rt.solid);
            rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *rt.solid);
            rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *rt.solid);
            // Each stage reads what the one before it left in chf: erosion trims the areas, the
            // distance field feeds the regions, and the regions are what the contours trace. The
            // first failure stops the chain.
            if (!rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *rt.solid, *rt.chf) ||
                !rcErodeWalkableArea(&ctx, cfg.walkableRadius, *rt.chf) || !rcBuildDistanceField(&ctx, *rt.chf) ||
                !rcBuildRegions(&ctx, *rt.chf, cfg.borderSize, cfg.minRegionArea, cfg.mergeRegionArea) ||
                !rcBuildContours(&ctx, *rt.chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *rt.cset))
                return fail("walkable area not traced");
            // Ground that is too steep or too narrow leaves no contour. That is an empty tile, not
            // an error, and its slot stays unused.
            if (!rt.cset->nconts)
                continue;
            if (!rcBuildPolyMesh(&ctx, *rt.cset, cfg.maxVertsPerPoly, *rt.pmesh) ||
                !rcBuildPolyMeshDetail(&ctx, *rt.pmesh, *rt.chf, cfg.detailSampleDist, cfg.detailSampleMaxError,
                                       *rt.dmesh))
                return fail("polygons not built");
            if (!rt.pmesh->npolys)
                continue;
            // Detour's polygons hold 16-bit vertex indices.
            if (rt.pmesh->nverts >= 0xffff)
                return fail("tile too detailed");
            // Recast leaves the flags at zero, and m_filter passes only polygons carrying
            // WALKABLE_FLAG; without this step no query would find anything.
            for (int i = 0; i < rt.pmesh->npolys; ++i)
                rt.pmesh->flags[i] = rt.pmesh->areas[i] == RC_WALKABLE_AREA ? WALKABLE_FLAG : 0;
            dtNavMeshCreateParams p{};
            p.verts = rt.pmesh->verts;
            p.vertCount = rt.pmesh->nverts;
            p.polys = rt.pmesh->polys;
            p.polyAreas = rt.pmesh->areas;
            p.polyFlags = rt.pmesh->flags;
            p.polyCount = rt.pmesh->npolys;
            p.nvp = rt.pmesh->nvp;
            p.detailMeshes = rt.dmesh->meshes;
            p.detailVerts = rt.dmesh->verts;
            p.detailVertsCount = rt.dmesh->nverts;
            p.detailTris = rt.dmesh->tris;
            p.detailTriCount = rt.dmesh->ntris;
            p.walkableHeight = AGENT_HEIGHT;
            p.walkableRadius = options.radius;
            p.walkableClimb = AGENT_CLIMB;
            p.tileX = tx;
            p.tileY = ty;
            p.tileLayer = 0;
            rcVcopy(p.bmin, rt.pmesh->bmin);
            rcVcopy(p.bmax, rt.pmesh->bmax);
            p.cs = cfg.cs;
            p.ch = cfg.ch;
            p.buildBvTree = true;
            unsigned char* data = nullptr;
            int dataSize = 0;
            if (!dtCreateNavMeshData(&p, &data, &dataSize))
                return fail("tile not created");
            // On success the mesh owns data and frees it with the tile, because of
            // DT_TILE_FREE_DATA. On failure ownership stays here, hence the dtFree.
            if (dtStatusFailed(out->m_mesh->addTile(data, dataSize, DT_TILE_FREE_DATA, 0, nullptr))) {
                dtFree(data);
                return fail("tile not added");
            }
        }
    return out;
}

bool PeDetourMesh::Position(double x, double y, uint64_t* ref, float pos[3]) const {
    const float center[3] = {float(Round(x)), 0, float(Round(y))};
    const float extents[3] = {0.5f, SEARCH_HALF_HEIGHT, 0.5f};
    dtPolyRef found = 0;
    bool over = false;
    // The box reaches half a unit sideways, so a polygon may be found merely beside the point.
    // `over` demands that the point is really above or below it.
    if (dtStatusFailed(m_query->findNearestPoly(center, extents, m_filter.get(), &found, pos, &over)) || !found ||
        !over)
        return false;
    *ref = found;
    return true;
}

bool PeDetourMesh::Altitude(float x, float y, float* altitude) const {
    uint64_t ref;
    float pos[3];
    *altitude = 0;
    if (!Position(x, y, &ref, pos))
        return false;
    float h = pos[1];
    // On failure, falls back to the height of the point Position found.
    if (dtStatusFailed(m_query->getPolyHeight(ref, pos, &h)))
        h = pos[1];
    *altitude = -h;  // the mesh measures height downward from the map's altitude
    return true;
}

unsigned PeDetourMesh::FindPath(const AgentPoint& from, const AgentPoint& to, unsigned maxPoints,
                                AgentPoint out[]) const {
    uint64_t a, b;
    float pa[3], pb[3];
    if (!Position(from.x, from.y, &a, pa) || !Position(to.x, to.y, &b, pb))
        return 0;
    std::vector<dtPolyRef> polys(static_cast<size_t>(m_maxNodes));
    int npolys = 0;
    // The search uses the query's own node pool, so despite const, two searches on one mesh must
    // not run at the same time.
    const dtStatus status = m_query->findPath(a, b, pa, pb, m_filter.get(), polys.data(), &npolys, m_maxNodes);
    // When the goal is unreachable Detour still succeeds, with a path to the polygon nearest to
    // it. Comparing the last polygon with b tells the two apart.
    if (dtStatusFailed(status) || !npolys || polys[size_t(npolys - 1)] != b)
        return 0;  // no path, or only toward the goal
    std::vector<float> straight(MAX_STRAIGHT * 3);
    int nstraight = 0;
    if (dtStatusFailed(m_query->findStraightPath(pa, pb, polys.data(), npolys, straight.data(), nullptr, nullptr,
                                                 &nstraight, MAX_STRAIGHT)))
        return 0;
    // The corners include the start and the end. A small maxPoints keeps the first ones, so the
    // last point written need not be the goal.
    const unsigned count = std::min(unsigned(nstraight), maxPoints);
    for (unsigned i = 0; i < count; ++i)
        out[i] = AgentPointMake(straight[3 * i], straight[3 * i + 2], 0);
    return count;
}

// Gives at most two points: the end of the free move, or the contact with a wall followed, unless
// `stop` is set, by the end of one slide along it. 0 means the start is off the mesh or the first
// ray failed; a failure during the slide still returns the contact.
unsigned PeDetourMesh::TraceLine(const AgentPoint& from, float vx, float vy, bool stop, unsigned maxPoints,
                                 AgentPoint out[]) const {
    uint64_t ref;
    float pos[3];
    if (!Position(from.x, from.y, &ref, pos))
        return 0;
    unsigned count = 0;
    auto append = [&](double x, double y) {
        if (count < maxPoints)
            out[count++] = AgentPointMake(float(x), float(y), 0);
    };
    double px = Round(from.x), py = Round(from.y);
    double mx = vx, my = vy;
    std::vector<dtPolyRef> visited(static_cast<size_t>(m_maxNodes));
    Line lastWall{};
    for (int round = 0; round < 2; ++round) {
        double tx = Round(px + mx), ty = Round(py + my);
        if (round) {
            // The slide's end stays on this side of the wall it follows.
            KeepSide(lastWall, px, py, &tx, &ty);
        }
        const float end[3] = {float(tx), pos[1], float(ty)};
        dtRaycastHit hit{};
        hit.path = visited.data();
        hit.maxPath = m_maxNodes;
        if (dtStatusFailed(m_query->raycast(ref, pos, end, m_filter.get(), 0, &hit)))
            break;
        // FLT_MAX is Detour's sign that the ray reached its end without meeting a wall.
        if (hit.t == FLT_MAX) {
            append(tx, ty);
            break;
        }
        // The wall: the hit edge of the last polygon, rounded to integers.
        const dtMeshTile* tile = nullptr;
        const dtPoly* poly = nullptr;
        // The ray stopped in the last polygon it visited; with none recorded, that is the starting
        // one.
        const dtPolyRef last = hit.pathCount ? visited[size_t(hit.pathCount - 1)] : ref;
        if (dtStatusFailed(m_mesh->getTileAndPolyByRef(last, &tile, &poly)) || hit.hitEdgeIndex < 0 ||
            hit.hitEdgeIndex >= poly->vertCount)
            break;
        const float* w0 = &tile->verts[3 * poly->verts[hit.hitEdgeIndex]];
        // The modulo closes the polygon: the last edge runs back to vertex 0.
        const float* w1 = &tile->verts[3 * poly->verts[(hit.hitEdgeIndex + 1) % poly->vertCount]];
        const Line wall{Round(w0[0]), Round(w0[2]), Round(w1[0]), Round(w1[2])};
        const double dx = tx - px, dy = ty - py;
        const double wx = wall.x1 - wall.x0, wy = wall.y1 - wall.y0;
        const double denom = dx * wy - dy * wx;
        double cx = px, cy = py;
        // Near zero the move runs parallel to the wall, or the wall's ends rounded to the same
        // point. There is no crossing to compute then, and the contact stays at the start.
        if (std::fabs(denom) > 1e-12) {
            // Crosses the move with the rounded wall instead of using hit.t. From (0,0) by
            // (100,50) against the wall (40,-100)-(40,100): denom is 20000, t is 8000 / 20000 =
            // 0.4, and the contact is (40,20).
            const double t = ((wall.x0 - px) * wy - (wall.y0 - py) * wx) / denom;
            cx = Round(px + t * dx);
            cy = Round(py + t * dy);
            KeepSide(wall, px, py, &cx, &cy);
        }
        append(cx, cy);
        if (stop || round == 1)
            break;
        // The contact lies on the wall's edge, or a rounding step off it.
        const float at[3] = {float(cx), pos[1], float(cy)};
        const float near[3] = {2.0f, SEARCH_HALF_HEIGHT, 2.0f};
        dtPolyRef onWall = 0;
        // Needs a polygon to start the second ray from, but not one directly under the contact, so
        // `over` is not asked for. pos moves to the nearest point on the mesh, while px and py
        // keep the rounded contact.
        if (dtStatusFailed(m_query->findNearestPoly(at, near, m_filter.get(), &onWall, pos)) || !onWall)
            break;
        ref = onWall;
        px = cx;
        py = cy;
        const double w2 = wx * wx + wy * wy;
        // Projects the whole requested move onto the wall, not just the part left after the
        // contact. In the example above that is 10000 / 40000 = 0.25 of (0,200), so the slide adds
        // (0,50) and aims for (40,70). A wall of zero length gives no slide.
        const double along = w2 > 0 ? (wx * vx + wy * vy) / w2 : 0;
        mx = along * wx;
        my = along * wy;
        lastWall = wall;
    }
    return count;
}
