// Geosets: immutable indexed triangle lists (u16 indices, three a triangle)
// in one vertex format, shared by reference between graphics models. The
// vertices may be split into groups, each placed by one to four world
// transforms of the model that draws it (skinning by groups). The UI, the
// map, terrain, models and the builders create them; graphics models draw
// them; the back-ends read their data through the callback table. Model
// instances also pick against them with the ray, cone and cylinder queries.
//
// Geometry often comes from files, so creation checks it: every index below
// the vertex count, every position finite, every group number below the
// group count and every group's transform count at least 1. A geoset that
// fails is refused with a log line (a null handle); a broken model then
// draws nothing.
//
// Game thread only (the back-ends read on the game thread too).
#pragma once

#include "Base/Rtl/Math.h"
#include "Base/Rtl/TArray.h"
#include "Engine/Gr/GrBound.h"
#include "Engine/Gr/GrId.h"
#include "Engine/Gr/GrMatrix.h"
#include "Engine/Gr/GrTypes.h"

#include <atomic>
#include <cstdint>
#include <vector>

enum : uint32_t {
    GR_GEOSET_ADOPT_INDICES = 1,   // take a MEM_ALLOC block of indices instead of copying
    GR_GEOSET_ADOPT_VERTICES = 2,  // the same for the vertices
};

// A run of neighbouring triangles that picks may pass over at once: the
// sphere and the box around its vertices in the group's own space, that group
// (GR_GEOSET_RUN_MIXED when the vertices lie in several groups or in none)
// and its triangles, count numbers from first on in the cache's order.
struct GrGeosetPickRun {
    float center[3];
    float radius;
    float lo[3], hi[3];
    uint32_t group;
    uint32_t first, count;
};
constexpr uint32_t GR_GEOSET_RUN_MIXED = 0xffffffffu;

// A triangle as a ray meets it in its group's own space: its first corner,
// its two edges from that corner and their cross product (unnormalised).
struct GrGeosetPickTriangle {
    float p0[3], e1[3], e2[3], n[3];
};

// What the picks derive from a record, made at its first pick.
struct GrGeosetPickCache {
    bool built = false;
    std::vector<uint32_t> vertexGroup;  // per used vertex; GR_GEOSET_RUN_MIXED past the groups
    std::vector<uint32_t> order;        // triangle numbers, by group and then by place
    std::vector<GrGeosetPickRun> runs;
    // Consecutive runs of one group bounded together: first and count
    // number runs.
    std::vector<GrGeosetPickRun> clusters;
    std::vector<GrGeosetPickTriangle> triangles;  // in the order's order
};

// The counted, never-changed geometry record.
struct GrGeosetData {
    std::atomic<uint32_t> m_refCount{0};
    std::vector<uint16_t> indices;
    uint32_t groupCount = 1;        // leading groups that are drawn
    uint32_t usedVertexCount = 0;   // leading vertices indices may reference
    std::vector<uint8_t> vertices;  // vertexCount x vertexSize
    std::vector<uint32_t> groupVertexCount;
    std::vector<uint32_t> groupTransformCount;
    std::vector<uint32_t> groupTransformIndices;
    uint32_t vertexFvf = 0;
    uint32_t vertexCount = 0;
    uint32_t vertexSize = 0;
    uint32_t transformCount = 1;  // 1 + the largest group transform index
    mutable GrGeosetPickCache pick;  // the geometry's own derivation, not a change of it
};

class IGrGeoset : public CGrIdObject {
public:
    IGrGeoset();
    ~IGrGeoset() override;

    GrGeosetData* m_data = nullptr;
};

// One group placed by transform 0. Null (and a log line) when the geometry
// fails the checks.
HGrGeoset GrGeosetCreate(uint32_t vertexCount, uint32_t vertexFvf, const void* vertices, uint32_t indexCount,
                         const uint16_t* indices, uint32_t flags);
// Groups with their transform counts and indices (null: 1 each, index 0).
HGrGeoset GrGeosetCreateEx(uint32_t vertexCount, uint32_t vertexFvf, const void* vertices, uint32_t indexCount,
                           const uint16_t* indices, uint32_t groupCount, const uint32_t groupTransformCount[],
                           uint32_t transformIndexCount, const uint32_t transformIndices[], uint32_t flags);
// The device object with one reference and no handle; null when refused.
IGrGeoset* IGrGeosetCreate(uint32_t vertexCount, uint32_t vertexFvf, const void* vertices, uint32_t indexCount,
                           const uint16_t* indices, uint32_t flags);
// A copy of the source with other indices.
HGrGeoset GrGeosetCreateWithIndices(HGrGeoset source, uint32_t indexCount, const uint16_t* indices, uint32_t flags);
// Replaces the indices and the used vertex count (a level-of-detail switch);
// false, leaving the geoset as it was, when an index reaches vertexLimit or
// the limit passes the vertex count.
bool GrGeosetSetIndices(HGrGeoset geoset, uint32_t indexCount, const uint16_t* indices, uint32_t vertexLimit,
                        uint32_t flags);
void GrGeosetClose(HGrGeoset geoset);
HGrGeoset GrGeosetDuplicate(HGrGeoset geoset);
IGrGeoset* GrGeosetLookup(HGrGeoset geoset);

uint32_t IGrGeosetGetGroupCount(const IGrGeoset* geoset);
uint32_t IGrGeosetGetIndexCount(const IGrGeoset* geoset);
uint32_t IGrGeosetGetVertexCount(const IGrGeoset* geoset);  // the used count
uint32_t IGrGeosetGetTransformCount(const IGrGeoset* geoset);
void IGrGeosetGetTransformLists(const IGrGeoset* geoset, const uint32_t** groupTransformCount,
                                const uint32_t** transformIndices);
// One bound a group, over its vertex run.
void IGrGeosetGetGroupBounds(const IGrGeoset* geoset, GrBound bounds[]);

void MathCrossProduct(float out[3], const float a[3], const float b[3]);

// Merging geosets into one (the merged models of the map's static props):
// converts the geoset's vertices into destFvf at *vertexBase placed by the
// world matrix, transforms their texture set 0 by the texture matrix, appends
// its indices moved by the vertex base, and advances both offsets.
void IGrGeosetAppendTo(const IGrGeoset* geoset, uint8_t* destVertices, uint32_t destFvf, uint16_t* destIndices,
                       uint32_t* vertexBase, uint32_t* indexOffset, const GrMatrix& world, const GrMatrix& texture);
// Overwrite texture set `set` of the geoset's converted vertices (from
// vertices, stride bytes apart) with a constant, or with zero; nothing when
// the geoset's own format has that set.
void IGrGeosetFillTexCoords(const IGrGeoset* geoset, uint8_t* vertices, uint32_t destFvf, uint32_t stride,
                            const float uv[2], uint32_t set);
void IGrGeosetZeroTexCoords(const IGrGeoset* geoset, uint8_t* vertices, uint32_t destFvf, uint32_t stride,
                            uint32_t set);

// Picks, with the geoset placed by the world stack's top. direction is a
// unit vector; *dist is lowered to a nearer hit (true) or left (false).
// tangent 0 is a ray, else the cone whose radius grows by tangent per unit.
bool GrGeosetIntersectCone(HGrGeoset geoset, MathVec3 origin, MathVec3 direction, float tangent, float* dist);
// radius 0 is a ray.
bool GrGeosetIntersectCylinder(HGrGeoset geoset, MathVec3 origin, MathVec3 direction, float radius, float* dist);
// The ray or cone pick with one matrix per group.
bool IGrGeosetIntersect(const IGrGeoset* geoset, const GrMatrix matrices[], MathVec3 origin, MathVec3 direction,
                        float tangent, float* dist);
// Appends the stored positions of every triangle the ray (radius 0) or
// cylinder hits, at any distance.
void GrGeosetCollectTriangles(HGrGeoset geoset, MathVec3 origin, MathVec3 direction, float radius,
                              TArray<MathVec3>* points);

// Back-end callbacks by id (type 4); ids naming nothing live answer nothing.
void GrGeosetGetIndexData(uint32_t geosetId, uint32_t* indexCount, const uint16_t** indices,
                          uint32_t* usedVertexCount);
void GrGeosetGetVertexData(uint32_t geosetId, uint32_t* vertexCount, const void** vertices, uint32_t* vertexFvf);

// Geosets alive, for leak checks in tests.
uint32_t GrGeosetLiveCount();
