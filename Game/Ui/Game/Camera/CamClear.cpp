// The terrain pitch limiter, the height-grid clearance and the sphere sweep.
#include "Game/Ui/Game/Camera/CamClear.h"

#include "Base/Rtl/Assert.h"

#include <algorithm>

namespace {

// The slope at which the view line leaves the profile at the camera circle
// of radius d, given the profile's points in (r, 0, h) form from index `stop`
// on.
float CrossCameraCircle(const TArray<MathVec3>& list, unsigned stop, float w, float d) {
    unsigned prev = stop - 1;
    unsigned curr = stop;
    while (list[curr].x == list[prev].x) {
        prev = curr;
        if (++curr >= list.Count())
            return w;
    }
    ASSERTMSG(list[curr].x > list[prev].x, "curr->x > prev->x");
    float r0 = list[prev].x, h0 = list[prev].z;
    float r1 = list[curr].x, h1 = list[curr].z;
    if (h1 >= w * r1)
        return w;
    float k = (h1 - h0) / (r1 - r0);
    float b = h1 - r1 * k;
    float rStar = w == k ? r1 : b / (w - k);
    if (rStar * rStar + (w * rStar) * (w * rStar) >= d * d)
        return w;
    float kk = k * k + 1.0f;
    float root = std::sqrt((2.0f * k * b) * (2.0f * k * b) - 4.0f * kk * (b * b - d * d));
    float x = (root - 2.0f * k * b) / (2.0f * kk);
    // Terrain higher above the look-at point than the camera circle reaches
    // has no crossing ahead of the look-at point: no slope clears it, and
    // the slope found so far stays (the eye's own clearance lifts it).
    if (!(x > 0.0f))
        return w;
    return (k * x + b) / x;
}

// The edge and corner sweeps start far from the terrain (10000 above it),
// where single precision cancels away the last unit: they run in double.
struct CamVec3d {
    double x, y, z;
};
CamVec3d ToDouble(const MathVec3& v) {
    return {v.x, v.y, v.z};
}
CamVec3d Sub(const CamVec3d& a, const CamVec3d& b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
double Dot(const CamVec3d& a, const CamVec3d& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

// The travel along the unit direction u after which a sphere first touches
// the point p; false when it passes by or the point lies behind.
bool SweepSpherePoint(const CamSphere& sphere, const MathVec3& u, const MathVec3& p, float* travel) {
    CamVec3d d = Sub(ToDouble(sphere.centre), ToDouble(p));
    CamVec3d ud = ToDouble(u);
    double b = Dot(ud, d);
    double c = Dot(d, d) - double(sphere.radius) * sphere.radius;
    double disc = b * b - c;
    if (disc < 0.0)
        return false;
    double t = -b - std::sqrt(disc);
    if (t < 0.0)
        return false;
    *travel = float(t);
    return true;
}

// The same for the segment a-b (its inner part; the corners are points).
bool SweepSphereSegment(const CamSphere& sphere, const MathVec3& u, const MathVec3& a, const MathVec3& b,
                        float* travel) {
    CamVec3d e = Sub(ToDouble(b), ToDouble(a));
    CamVec3d d = Sub(ToDouble(sphere.centre), ToDouble(a));
    CamVec3d ud = ToDouble(u);
    double ee = Dot(e, e), ue = Dot(ud, e), de = Dot(d, e), du = Dot(ud, d);
    double qa = ee - ue * ue;  // u is a unit vector
    if (!(qa > 1e-9 * ee))
        return false;  // moving along the segment: the corners decide
    double qb = ee * du - ue * de;
    double qc = ee * (Dot(d, d) - double(sphere.radius) * sphere.radius) - de * de;
    double disc = qb * qb - qa * qc;
    if (disc < 0.0)
        return false;
    double t = (-qb - std::sqrt(disc)) / qa;
    if (t < 0.0)
        return false;
    double f = (de + ue * t) / ee;
    if (f < 0.0 || f > 1.0)
        return false;
    *travel = float(t);
    return true;
}

MathVec3 Cross(const MathVec3& a, const MathVec3& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

}  // namespace

float CamRigLimitPitch(CCamRig* rig, const MathVec2& direction, float pitch, float distance, const MathVec3& lookAt) {
    if ((direction.x == 0.0f && direction.y == 0.0f) || (rig->flags & CAM_FLAG_FREE_FLIGHT))
        return pitch;
    float slope = -std::tan(pitch);
    float cleared = CamRigTerrainSlope(rig, direction, slope, distance, lookAt);
    if (cleared == slope)
        return pitch;
    return -std::atan(cleared);
}

float CamRigTerrainSlope(CCamRig* rig, const MathVec2& direction, float slope, float distance,
                         const MathVec3& lookAt) {
    if (distance == 0.0f)
        return slope;
    TArray<MathVec3>& list = rig->m_lineList;
    list.SetCount(0);
    CamGetWorld()->QueryTerrainLine({lookAt.x, lookAt.y},
                                    {lookAt.x - distance * direction.x, lookAt.y - distance * direction.y}, &list);
    ASSERTMSG(list.Count() >= 2, "m_lineList.Count() >= 2");
    // Profile coordinates: horizontal distance r from the look-at point and
    // the height over it, with a margin growing from 0 there to 40 at the eye.
    for (MathVec3& q : list) {
        float dx = q.x - lookAt.x, dy = q.y - lookAt.y;
        float r = std::sqrt(dx * dx + dy * dy);
        q = {r, 0.0f, q.z - 40.0f * r / distance - lookAt.z};
    }
    float w = slope;
    for (unsigned i = 1; i < list.Count(); ++i) {
        float r = list[i].x, h = list[i].z;
        float k = h < w * r ? h : w * r;
        if (k * k + r * r >= distance * distance)
            return CrossCameraCircle(list, i, w, distance);
        // Points near the look-at point never limit the slope.
        if (r >= 25.0f && h / r < w)
            w = h / r;
    }
    return w;
}

void CamTriangleBarycentric(const MathVec3& a, const MathVec3& b, const MathVec3& c, const MathVec3& point, float* u,
                            float* v) {
    MathVec3 e0, e1, w;
    Vec3Sub(&e0, &b, &a);
    Vec3Sub(&e1, &c, &a);
    Vec3Sub(&w, &point, &a);
    float d00 = Vec3Dot(e0, e0), d01 = Vec3Dot(e0, e1), d11 = Vec3Dot(e1, e1);
    float d20 = Vec3Dot(w, e0), d21 = Vec3Dot(w, e1);
    float den = d00 * d11 - d01 * d01;
    *u = (d20 * d11 - d21 * d01) / den;
    *v = (d21 * d00 - d20 * d01) / den;
}

void CamClosestOnTriangleEdges(MathVec3* out, const MathVec3& point, const MathVec3& a, const MathVec3& b,
                               const MathVec3& c) {
    MathVec3 pab, pbc, pca, d;
    MathClosestPointOnSegment3(&pab, point, a, b);
    MathClosestPointOnSegment3(&pbc, point, b, c);
    MathClosestPointOnSegment3(&pca, point, c, a);
    float dab = Vec3LengthSq(*Vec3Sub(&d, &pab, &point));
    float dbc = Vec3LengthSq(*Vec3Sub(&d, &pbc, &point));
    float dca = Vec3LengthSq(*Vec3Sub(&d, &pca, &point));
    if (dab < dbc && dab < dca)
        *out = pab;
    else
        *out = dbc < dca ? pbc : pca;
}

bool CamSweepSphereTriangle(const CamSphere& sphere, const MathVec3& direction, float maxTravel, const MathVec3& a,
                            const MathVec3& b, const MathVec3& c, float* travel) {
    MathVec3 cb, ab;
    MathVec3 n = Cross(*Vec3Sub(&cb, &c, &b), *Vec3Sub(&ab, &a, &b));
    float lengthSq = Vec3LengthSq(n);
    if (!(lengthSq > 0.0f) || !std::isfinite(lengthSq))
        return false;  // a degenerate triangle has no plane
    float inv = lengthSq;
    MathFastRsqrt(&inv);
    inv = inv * (1.5f - 0.5f * lengthSq * inv * inv);  // one Newton step on the table's estimate
    n = Vec3Scale(n, inv);
    float k = -Vec3Dot(n, a);
    if (Vec3Dot(n, sphere.centre) + k < sphere.radius)
        return false;
    MathVec3 lead = {sphere.centre.x - n.x * sphere.radius, sphere.centre.y - n.y * sphere.radius,
                     sphere.centre.z - n.z * sphere.radius};
    float q = Vec3Dot(n, lead) + k;
    float e = Vec3Dot(n, direction);
    if (q / maxTravel > -e)
        return false;
    float t = -q / e;
    MathVec3 hit = {lead.x + direction.x * t, lead.y + direction.y * t, lead.z + direction.z * t};
    float u, v;
    CamTriangleBarycentric(a, b, c, hit, &u, &v);
    if (u < 0.0f || v < 0.0f || u + v > 1.0f) {
        // The plane contact lies outside the triangle: the sphere first meets
        // one of its edges or corners, later along the direction.
        const MathVec3* corners[3] = {&a, &b, &c};
        float first = CAM_UNSET;
        for (int corner = 0; corner < 3; ++corner) {
            float te;
            const MathVec3& from = *corners[corner];
            if (SweepSphereSegment(sphere, direction, from, *corners[(corner + 1) % 3], &te) && te < first)
                first = te;
            if (SweepSpherePoint(sphere, direction, from, &te) && te < first)
                first = te;
        }
        if (CamIsUnset(first))
            return false;
        t = first;
    }
    if (!(t < maxTravel))
        return false;
    *travel = t;
    return true;
}

void TiledGridIterBegin(TiledGridIter* iter, int x, int y) {
    const CamTiledGrid* grid = iter->grid;
    iter->x = x;
    iter->y = y;
    int tileSize = int(CAM_GRID_TILE);
    int end = iter->endColumn;
    iter->run = std::min(tileSize - x % tileSize, end - x);
    unsigned tileX = unsigned(x) / CAM_GRID_TILE;
    unsigned tileY = unsigned(y) / CAM_GRID_TILE;
    iter->tile = tileY * grid->tilesPerRow + tileX;
    // A column past the tiles of a row would alias the next row's first
    // tile, and a tile past the array another tile: both read as missing.
    const float* tile = nullptr;
    if (x >= 0 && y >= 0 && tileX < grid->tilesPerRow && iter->tile < grid->tileCount)
        tile = grid->tiles[iter->tile];
    if (tile) {
        iter->current = tile + (unsigned(y) % CAM_GRID_TILE) * CAM_GRID_TILE + unsigned(x) % CAM_GRID_TILE;
        iter->last = iter->current + (iter->run - 1);
    } else {
        iter->current = iter->last = nullptr;
    }
}

bool TiledGridIterNext(TiledGridIter* iter) {
    if (++iter->x >= iter->endColumn)
        return false;
    if (--iter->run > 0) {
        if (iter->current)
            ++iter->current;
        return true;
    }
    // The next tile of the same row.
    TiledGridIterBegin(iter, iter->x, iter->y);
    return true;
}

MathVec3* CamClearHeightGrid(MathVec3* out, const MathVec3& point, float radius) {
    *out = point;
    CamWorld* world = CamGetWorld();
    MathRect rect = world->GetMapRect();
    if (!(point.x >= rect.x0 && point.y >= rect.y0 && point.x < rect.x1 && point.y < rect.y1))
        return out;
    CamHeightGridInfo info;
    if (!world->GetHeightGridInfo(&info) || !info.grid || info.columns < 2 || info.rows < 2)
        return out;

    const float cell = CAM_GRID_SPACING;
    auto lowCell = [&](float v) { return int(std::floor(std::fmax(v, 0.0f) / cell)); };
    auto highCell = [&](float v) { return int(std::ceil(std::fmax(v, 0.0f) / cell)); };
    int colBegin = std::max(lowCell(point.x - rect.x0 - radius), info.firstColumn);
    int colEnd = std::min(highCell(point.x - rect.x0 + radius), info.columns - 1);
    int rowBegin = std::max(lowCell(rect.y1 - point.y - radius), info.firstRow);
    int rowEnd = std::min(highCell(rect.y1 - point.y + radius), info.rows - 1);
    if (colBegin >= colEnd || rowBegin >= rowEnd)
        return out;

    const CamSphere sphere = {{point.x, point.y, point.z - 10000.0f}, radius};
    const MathVec3 down = {0.0f, 0.0f, 1.0f};
    float best = CAM_UNSET;
    for (int j = rowBegin; j < rowEnd; ++j) {
        // Two walks side by side: the cell row's upper and lower vertices.
        TiledGridIter upper, lower;
        upper.grid = lower.grid = info.grid;
        upper.endColumn = lower.endColumn = colEnd + 1;
        TiledGridIterBegin(&upper, colBegin, j);
        TiledGridIterBegin(&lower, colBegin, j + 1);
        const float* h00 = TiledGridIterValue(upper);
        const float* h01 = TiledGridIterValue(lower);
        for (int i = colBegin; i < colEnd; ++i) {
            TiledGridIterNext(&upper);
            TiledGridIterNext(&lower);
            const float* h10 = TiledGridIterValue(upper);
            const float* h11 = TiledGridIterValue(lower);
            if (h00 && h01 && h10 && h11) {
                float x = rect.x0 + cell * float(i);
                float y = rect.y1 - cell * float(j);
                MathVec3 p00 = {x, y, *h00};
                MathVec3 p10 = {x + cell, y, *h10};
                MathVec3 p01 = {x, y - cell, *h01};
                MathVec3 p11 = {x + cell, y - cell, *h11};
                float t;
                if (CamSweepSphereTriangle(sphere, down, 10000.0f, p00, p10, p01, &t) && t < best)
                    best = t;
                if (CamSweepSphereTriangle(sphere, down, 10000.0f, p01, p10, p11, &t) && t < best)
                    best = t;
            }
            h00 = h10;
            h01 = h11;
        }
    }
    if (!CamIsUnset(best))
        out->z = point.z - 10000.0f + best;
    return out;
}
