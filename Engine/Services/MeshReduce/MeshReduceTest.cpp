// Mesh adjacency and reduction: welding and neighbours, locked vertices,
// borders and seams kept closed, nothing collapsed at cost 0, and the error
// at an equal triangle budget beside OpenMesh's quadric decimater.
#include "Engine/Services/MeshReduce/MeshReduce.h"

#include "Engine/Gr/GrFvf.h"

// OpenMesh's property containers trip GCC's maybe-uninitialized analysis when
// built with the sanitizers; the warning is about the library's templates,
// which are instantiated at the end of this file, so it is off for the file.
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#include <OpenMesh/Core/Mesh/TriMesh_ArrayKernelT.hh>
#include <OpenMesh/Tools/Decimater/DecimaterT.hh>
#include <OpenMesh/Tools/Decimater/ModQuadricT.hh>
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>

namespace {

struct Mesh {
    uint32_t format = GR_VERTEX_POSITION;
    std::vector<float> v;  // stride floats per vertex
    std::vector<uint16_t> idx;
    uint32_t Stride() const { return GrFvfStride(format) / 4; }
    uint32_t Count() const { return uint32_t(v.size() / Stride()); }
    const float* P(uint32_t i) const { return &v[size_t(i) * Stride()]; }
};

// A bumpy grid of (n + 1)^2 shared vertices; with uvSeam the columns right of
// the middle get their own copies of the middle column's vertices, with other
// texture coordinates, as a texture seam does.
Mesh Grid(uint32_t n, float bump, bool uvSeam) {
    Mesh m;
    m.format = uvSeam ? (GR_VERTEX_POSITION | GR_VERTEX_TEXCOORD0) : GR_VERTEX_POSITION;
    auto add = [&](uint32_t x, uint32_t y, float u) {
        m.v.push_back(float(x));
        m.v.push_back(float(y));
        m.v.push_back(bump * std::sin(float(x) * 0.9f) * std::cos(float(y) * 0.7f));
        if (uvSeam) {
            m.v.push_back(u);
            m.v.push_back(float(y) / float(n));
        }
    };
    std::map<std::pair<uint32_t, uint32_t>, uint16_t> left, right;
    for (uint32_t y = 0; y <= n; ++y)
        for (uint32_t x = 0; x <= n; ++x) {
            left[{x, y}] = uint16_t(m.Count());
            add(x, y, float(x) / float(n));
            if (uvSeam && x == n / 2) {
                right[{x, y}] = uint16_t(m.Count());
                add(x, y, 2.0f + float(x) / float(n));
            }
        }
    auto at = [&](uint32_t x, uint32_t y, bool rightSide) {
        if (rightSide && right.count({x, y}))
            return right[{x, y}];
        return left[{x, y}];
    };
    for (uint32_t y = 0; y < n; ++y)
        for (uint32_t x = 0; x < n; ++x) {
            const bool r = uvSeam && x >= n / 2;
            const uint16_t a = at(x, y, r), b = at(x + 1, y, r), c = at(x, y + 1, r), d = at(x + 1, y + 1, r);
            for (uint16_t i : {a, b, d, a, d, c})
                m.idx.push_back(i);
        }
    return m;
}

// A closed UV sphere as exporters write it: the seam column and each pole
// have a copy of their vertex per segment, each with its own texture
// coordinates, so many vertices share one position.
Mesh Sphere(uint32_t rings, uint32_t segments, bool poleQuads) {
    Mesh m;
    m.format = GR_VERTEX_POSITION | GR_VERTEX_TEXCOORD0;
    const float pi = 3.14159265f;
    for (uint32_t r = 0; r <= rings; ++r)
        for (uint32_t s = 0; s <= segments; ++s) {
            const float theta = pi * float(r) / float(rings), phi = 2 * pi * float(s) / float(segments);
            const bool pole = r == 0 || r == rings;
            m.v.push_back(pole ? 0.0f : 10 * std::sin(theta) * std::cos(phi));
            m.v.push_back(pole ? 0.0f : 10 * std::sin(theta) * std::sin(phi));
            m.v.push_back(10 * std::cos(theta));
            m.v.push_back(float(s) / float(segments));
            m.v.push_back(float(r) / float(rings));
        }
    auto at = [&](uint32_t r, uint32_t s) { return uint16_t(r * (segments + 1) + s); };
    for (uint32_t r = 0; r < rings; ++r)
        for (uint32_t s = 0; s < segments; ++s) {
            const uint16_t a = at(r, s), b = at(r, s + 1), c = at(r + 1, s), d = at(r + 1, s + 1);
            if (r != 0 || poleQuads)
                for (uint16_t i : {a, c, b})
                    m.idx.push_back(i);
            if (r + 1 != rings || poleQuads)
                for (uint16_t i : {b, c, d})
                    m.idx.push_back(i);
        }
    return m;
}

std::vector<uint16_t> Reduce(const Mesh& m, float maxCost, uint32_t targetTriangles, std::vector<uint32_t> locks = {}) {
    MeshAdjacency adj;
    MeshReduceAdjBuild(GrFvfStride(m.format), m.Count(), m.v.data(), uint32_t(m.idx.size()), m.idx.data(), 0.1f,
                       &adj);
    MeshReduceInput in;
    in.vertexFormat = m.format;
    in.vertexCount = m.Count();
    in.vertices = m.v.data();
    in.indexCount = uint32_t(m.idx.size());
    in.indices = m.idx.data();
    in.lockCount = uint32_t(locks.size());
    in.locks = locks.data();
    in.adjacency = &adj;
    std::vector<uint16_t> out;
    if (targetTriangles)
        MeshReduceToCount(in, targetTriangles, &out);
    else
        MeshReduceToError(in, maxCost, &out);
    return out;
}

double Area(const Mesh& m, const std::vector<uint16_t>& idx) {
    double area = 0;
    for (size_t t = 0; t + 2 < idx.size(); t += 3) {
        const float *a = m.P(idx[t]), *b = m.P(idx[t + 1]), *c = m.P(idx[t + 2]);
        const double e1[3] = {b[0] - a[0], b[1] - a[1], 0}, e2[3] = {c[0] - a[0], c[1] - a[1], 0};
        area += 0.5 * (e1[0] * e2[1] - e1[1] * e2[0]);  // signed: a flipped face subtracts
    }
    return area;
}

// Edges used by one triangle only, vertices compared by position.
std::multiset<std::pair<std::tuple<float, float, float>, std::tuple<float, float, float>>> OpenEdges(
    const Mesh& m, const std::vector<uint16_t>& idx) {
    std::map<std::pair<std::tuple<float, float, float>, std::tuple<float, float, float>>, int> count;
    auto pos = [&](uint16_t i) { return std::make_tuple(m.P(i)[0], m.P(i)[1], m.P(i)[2]); };
    for (size_t t = 0; t < idx.size(); t += 3)
        for (int k = 0; k < 3; ++k) {
            auto a = pos(idx[t + k]), b = pos(idx[t + (k + 1) % 3]);
            if (b < a)
                std::swap(a, b);
            ++count[{a, b}];
        }
    std::multiset<std::pair<std::tuple<float, float, float>, std::tuple<float, float, float>>> open;
    for (const auto& [edge, n] : count)
        if (n == 1)
            open.insert(edge);
    return open;
}

double OpenLength(const std::multiset<std::pair<std::tuple<float, float, float>, std::tuple<float, float, float>>>& e) {
    double length = 0;
    for (const auto& [a, b] : e) {
        const double dx = std::get<0>(a) - std::get<0>(b), dy = std::get<1>(a) - std::get<1>(b),
                     dz = std::get<2>(a) - std::get<2>(b);
        length += std::sqrt(dx * dx + dy * dy + dz * dz);
    }
    return length;
}

// Mean distance from the original vertices to the nearest reduced triangle.
double PointTriangle(const float* p, const float* a, const float* b, const float* c) {
    // Closest point on a triangle (Ericson, Real-Time Collision Detection 5.1.5).
    auto sub = [](const float* x, const float* y, double o[3]) {
        for (int i = 0; i < 3; ++i)
            o[i] = double(x[i]) - y[i];
    };
    auto dot = [](const double* x, const double* y) { return x[0] * y[0] + x[1] * y[1] + x[2] * y[2]; };
    double ab[3], ac[3], ap[3], q[3];
    sub(b, a, ab);
    sub(c, a, ac);
    sub(p, a, ap);
    const double d1 = dot(ab, ap), d2 = dot(ac, ap);
    auto set = [&](double s, double t) {
        for (int i = 0; i < 3; ++i)
            q[i] = a[i] + s * ab[i] + t * ac[i];
    };
    if (d1 <= 0 && d2 <= 0) {
        set(0, 0);
    } else {
        double bp[3], cp[3];
        sub(p, b, bp);
        sub(p, c, cp);
        const double d3 = dot(ab, bp), d4 = dot(ac, bp), d5 = dot(ab, cp), d6 = dot(ac, cp);
        const double vc = d1 * d4 - d3 * d2, vb = d5 * d2 - d1 * d6, va = d3 * d6 - d5 * d4;
        if (d3 >= 0 && d4 <= d3)
            set(1, 0);
        else if (vc <= 0 && d1 >= 0 && d3 <= 0)
            set(d1 / (d1 - d3), 0);
        else if (d6 >= 0 && d5 <= d6)
            set(0, 1);
        else if (vb <= 0 && d2 >= 0 && d6 <= 0)
            set(0, d2 / (d2 - d6));
        else if (va <= 0 && (d4 - d3) >= 0 && (d5 - d6) >= 0) {
            const double w = (d4 - d3) / ((d4 - d3) + (d5 - d6));
            set(1 - w, w);
        } else {
            const double denom = 1 / (va + vb + vc);
            set(vb * denom, vc * denom);
        }
    }
    double d[3];
    for (int i = 0; i < 3; ++i)
        d[i] = p[i] - q[i];
    return std::sqrt(dot(d, d));
}

double MeanError(const Mesh& m, const std::vector<float>& positions, const std::vector<uint32_t>& tris) {
    double sum = 0;
    for (uint32_t v = 0; v < m.Count(); ++v) {
        double best = 1e30;
        for (size_t t = 0; t < tris.size(); t += 3)
            best = std::min(best, PointTriangle(m.P(v), &positions[3 * tris[t]], &positions[3 * tris[t + 1]],
                                                &positions[3 * tris[t + 2]]));
        sum += best;
    }
    return sum / m.Count();
}

TEST(MeshReduceAdjTest, WeldsSharedPositionsAndFindsNeighbours) {
    // Two triangles sharing an edge whose second copies differ (a seam).
    const float v[] = {0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 0, 0, 0, 1, 0, 1, 1, 0};
    const uint16_t idx[] = {0, 1, 2, 4, 3, 5};
    MeshAdjacency adj;
    EXPECT_FALSE(MeshReduceAdjBuild(12, 6, v, 6, idx, 0.1f, &adj));
    // Edge 1 of triangle 0 (1 -> 2) against edge 0 of triangle 1 (4 -> 3).
    EXPECT_EQ(adj.exactNeighbours[1], -1);
    EXPECT_EQ(adj.weldedNeighbours[1], 1);
    EXPECT_EQ(adj.weldedNeighbours[3], 0);
    EXPECT_EQ(adj.weldedNeighbours[0], -1);
    EXPECT_EQ(adj.exactNeighbours[0], -1);
    EXPECT_EQ(adj.sharedGroups, (std::vector<uint16_t>{2, 3, 1, 2, 4, 2}));
    // A triangle given twice doubles its welded edges.
    const uint16_t twice[] = {0, 1, 2, 0, 1, 2};
    EXPECT_TRUE(MeshReduceAdjBuild(12, 6, v, 6, twice, 0.1f, &adj));
}

TEST(MeshReduceTest, ZeroCostCollapsesNothing) {
    const Mesh m = Grid(8, 0.5f, true);
    EXPECT_EQ(Reduce(m, 0.0f, 0), m.idx);
}

TEST(MeshReduceTest, FlatGridKeepsItsBorderAndWinding) {
    const Mesh m = Grid(16, 0.0f, false);
    const std::vector<uint16_t> out = Reduce(m, 1.0f, 0);
    EXPECT_LT(out.size(), m.idx.size() / 4);
    EXPECT_NEAR(Area(m, out), 256.0, 1e-3);  // every face up, the outline whole
    EXPECT_NEAR(OpenLength(OpenEdges(m, out)), 64.0, 1e-3);
}

TEST(MeshReduceTest, LockedVerticesSurviveAndSeamsStayClosed) {
    const Mesh m = Grid(12, 0.4f, true);
    std::vector<uint32_t> locks = {0, 5, 40, 77};
    const std::vector<uint16_t> out = Reduce(m, 0, 60, locks);
    EXPECT_LT(out.size(), m.idx.size() / 2);
    const std::set<uint16_t> used(out.begin(), out.end());
    for (uint32_t lock : locks)
        EXPECT_TRUE(used.count(uint16_t(lock))) << lock;
    // The texture seam down the middle opens no crack: every open edge lies
    // on the outline.
    auto onOutline = [](const std::tuple<float, float, float>& p) {
        const float x = std::get<0>(p), y = std::get<1>(p);
        return x == 0 || y == 0 || x == 12 || y == 12;
    };
    const auto open = OpenEdges(m, out);
    EXPECT_FALSE(open.empty());
    for (const auto& [a, b] : open) {
        EXPECT_TRUE(onOutline(a) && onOutline(b) &&
                    (std::get<0>(a) == std::get<0>(b) || std::get<1>(a) == std::get<1>(b)))
            << std::get<0>(a) << "," << std::get<1>(a) << " - " << std::get<0>(b) << "," << std::get<1>(b);
    }
}

// Copies of one position collapse together, so one step can take more than
// two triangles: the count is still a floor, never overshot.
TEST(MeshReduceTest, ACountIsReachedButNotOvershotOnAClosedMeshWithCopies) {
    for (const bool poleQuads : {false, true}) {
        const Mesh m = Sphere(40, 60, poleQuads);
        const uint32_t triangles = uint32_t(m.idx.size() / 3);
        for (const uint32_t target : {triangles / 2, triangles / 4, triangles / 10}) {
            const std::vector<uint16_t> out = Reduce(m, 0, target);
            EXPECT_GE(out.size() / 3, target) << "target " << target << (poleQuads ? " with pole quads" : "");
            EXPECT_LE(out.size() / 3, target + target / 10 + 4) << "target " << target;
        }
    }
}

// No reference for our exact results exists; the quadric decimater of
// OpenMesh at the same triangle count bounds how far the surface may move.
TEST(MeshReduceTest, ErrorAtEqualBudgetIsNearOpenMesh) {
    using OMesh = OpenMesh::TriMesh_ArrayKernelT<>;
    for (const float bump : {0.3f, 1.0f}) {
        const Mesh m = Grid(24, bump, false);
        const std::vector<uint16_t> ours = Reduce(m, 0, uint32_t(m.idx.size() / 6));
        const uint32_t budget = uint32_t(ours.size() / 3);

        OMesh om;
        std::vector<OMesh::VertexHandle> handles;
        for (uint32_t v = 0; v < m.Count(); ++v)
            handles.push_back(om.add_vertex(OMesh::Point(m.P(v)[0], m.P(v)[1], m.P(v)[2])));
        for (size_t t = 0; t < m.idx.size(); t += 3)
            om.add_face(handles[m.idx[t]], handles[m.idx[t + 1]], handles[m.idx[t + 2]]);
        OpenMesh::Decimater::DecimaterT<OMesh> decimater(om);
        OpenMesh::Decimater::ModQuadricT<OMesh>::Handle quadric;
        decimater.add(quadric);
        decimater.initialize();
        decimater.decimate_to_faces(0, budget);
        om.garbage_collection();
        std::vector<float> omPositions;
        std::vector<uint32_t> omTris;
        for (auto vh : om.vertices())
            for (int i = 0; i < 3; ++i)
                omPositions.push_back(om.point(vh)[i]);
        for (auto fh : om.faces())
            for (auto vh : om.fv_range(fh))
                omTris.push_back(uint32_t(vh.idx()));

        const std::vector<uint32_t> ourTris(ours.begin(), ours.end());
        const double ourError = MeanError(m, m.v, ourTris);
        const double theirError = MeanError(m, omPositions, omTris);
        EXPECT_LE(omTris.size() / 3, budget + 2);
        EXPECT_LE(ourError, 1.5 * theirError + 1e-4) << "bump " << bump << ": ours " << ourError << ", OpenMesh "
                                                     << theirError << " at " << budget << " triangles";
    }
}

}  // namespace
