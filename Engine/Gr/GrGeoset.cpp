// Geoset creation, checks, index replacement and the back-end callbacks (see
// GrGeoset.h). The picks are in GrGeosetPick.cpp.
#include "Engine/Gr/GrGeoset.h"

#include "Base/Rtl/Assert.h"
#include "Base/Rtl/Handle.h"
#include "Base/Rtl/Log.h"
#include "Base/Rtl/Mem.h"
#include "Engine/Gr/GrFvf.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// Creates geosets from vertex and index arrays, replaces their indices, and hands their data to
// back-ends and to code that merges them. An object owns one counted reference to a data block.
// New data is built and checked first and gets its reference only once accepted, so a refused
// block can simply be deleted. Replacing indices swaps in a whole new block instead of editing the
// current one. This counter follows the constructor and destructor and is what the live count
// reports.
uint32_t s_live;

void DataAddRef(GrGeosetData* data) {
    data->m_refCount.fetch_add(1);
}

// Accepts null, for an object without data. fetch_sub returns the value before the subtraction, so
// 1 means this was the last reference.
void DataRelease(GrGeosetData* data) {
    if (data && data->m_refCount.fetch_sub(1) == 1)
        delete data;
}

// Copies count items, or takes a MEM_ALLOC block that must cover them.
template <typename T>
void TakeOrCopy(std::vector<T>* out, const T* items, uint32_t count, bool adopt) {
    if (adopt && items)
        ASSERTMSG(MemSize(items) >= size_t(count) * sizeof(T), "m_alloc >= m_count");
    // A count of zero skips the copy, so items may be null for an empty list.
    if (count)
        out->assign(items, items + count);
    if (adopt)
        MemFree(const_cast<T*>(items));
}

// The checks of geometry that may come from a file.
bool Check(const GrGeosetData& d) {
    for (size_t i = 0; i < d.indices.size(); ++i) {
        // The bound is usedVertexCount, not vertexCount, so a geoset limited to its first vertices
        // cannot have triangles that reach beyond them.
        if (d.indices[i] >= d.usedVertexCount) {
            LogWrite(LOG_ERROR, "Geoset refused: index %u is %u, past its %u vertices", unsigned(i),
                     unsigned(d.indices[i]), d.usedVertexCount);
            return false;
        }
    }
    if (d.indices.size() % 3) {
        LogWrite(LOG_ERROR, "Geoset refused: %u indices do not make whole triangles", unsigned(d.indices.size()));
        return false;
    }
    const uint8_t* v = d.vertices.data();
    for (uint32_t i = 0; i < d.vertexCount; ++i, v += d.vertexSize) {
        float p[3];
        // The position is taken from the start of the vertex. That holds because it is the first
        // field in bit order and Build asserts that the format has it.
        memcpy(p, v, sizeof p);
        if (!std::isfinite(p[0]) || !std::isfinite(p[1]) || !std::isfinite(p[2])) {
            LogWrite(LOG_ERROR, "Geoset refused: vertex %u has a position that is not a finite number", i);
            return false;
        }
    }
    return true;
}

// Returns a block with one reference for the caller, or null after logging the reason. Both arrays
// are taken before any of the logged checks, so adopted blocks are consumed on refusal too.
GrGeosetData* Build(uint32_t vertexCount, uint32_t vertexFvf, const void* vertices, uint32_t indexCount,
                    const uint16_t* indices, uint32_t groupCount, const uint32_t groupTransformCount[],
                    uint32_t transformIndexCount, const uint32_t transformIndices[], uint32_t flags) {
    ASSERTMSG((groupCount <= 1) || (vertexFvf & GR_FVF_GROUP), "(groupCount <= 1) || (vertexFvf & GR_FVF_GROUP)");
    ASSERTMSG(vertexFvf & GR_FVF_POSITION, "vertexFvf & GR_FVF_POSITION");
    auto* d = new GrGeosetData;
    d->vertexFvf = vertexFvf;
    d->vertexCount = vertexCount;
    d->usedVertexCount = vertexCount;
    d->vertexSize = GrFvfGetVertexSize(vertexFvf);
    TakeOrCopy(&d->vertices, static_cast<const uint8_t*>(vertices), vertexCount * d->vertexSize,
               flags & GR_GEOSET_ADOPT_VERTICES);
    TakeOrCopy(&d->indices, indices, indexCount, flags & GR_GEOSET_ADOPT_INDICES);
    // The simple create calls pass 0, which means one group.
    if (!groupCount)
        groupCount = 1;
    d->groupCount = groupCount;
    d->groupVertexCount.assign(groupCount, 0);
    if (vertexCount && (vertexFvf & GR_FVF_GROUP)) {
        const uint32_t at = GrFvfOffset(vertexFvf, GR_FVF_GROUP);
        for (uint32_t i = 0; i < vertexCount; ++i) {
            uint32_t group;
            memcpy(&group, &d->vertices[size_t(i) * d->vertexSize + at], 4);
            // The group is used as an index into groupVertexCount just below, so it must be
            // checked before counting.
            if (group >= groupCount) {
                LogWrite(LOG_ERROR, "Geoset refused: vertex %u is in group %u of %u", i, group, groupCount);
                delete d;
                return nullptr;
            }
            ++d->groupVertexCount[group];
        }
    } else {
        ASSERTMSG(groupCount == 1, "groupCount == 1");
        // Without a group field all vertices belong to the single group 0.
        d->groupVertexCount[0] = vertexCount;
    }
    if (groupTransformCount) {
        d->groupTransformCount.assign(groupTransformCount, groupTransformCount + groupCount);
        for (uint32_t g = 0; g < groupCount; ++g) {
            if (!d->groupTransformCount[g]) {
                LogWrite(LOG_ERROR, "Geoset refused: group %u is placed by no transform", g);
                delete d;
                return nullptr;
            }
        }
    } else {
        d->groupTransformCount.assign(groupCount, 1);
    }
    // At least one entry per group, padded with 0, so a group with no index given is placed by
    // transform 0.
    d->groupTransformIndices.assign(std::max(groupCount, transformIndexCount), 0);
    if (transformIndices)
        std::copy(transformIndices, transformIndices + transformIndexCount, d->groupTransformIndices.begin());
    // One more than the highest index used: indices {2, 5} need 6 transforms, though just two are
    // named.
    d->transformCount = 0;
    for (uint32_t index : d->groupTransformIndices)
        d->transformCount = std::max(d->transformCount, index + 1);
    if (!Check(*d)) {
        delete d;
        return nullptr;
    }
    // Comes after the last check, since the refusals above delete the block directly and not
    // through its count.
    DataAddRef(d);
    return d;
}

// Turns the caller's object reference into a handle. The handle must exist before the release, or
// the release could drop the last reference and destroy the object. Null becomes an empty handle,
// so a failed create passes straight through.
HGrGeoset Wrap(IGrGeoset* object) {
    if (!object)
        return HGrGeoset{};
    HGrGeoset handle = HandleFromRec<HGrGeoset>(HandleCreate(object, "HGrGeoset", GR_KEY_GEOMETRY));
    GrIdObjectRelease(object);  // the handle holds it now
    return handle;
}

// The type is compared before the downcast, so an id that names nothing or another kind of object
// gives null.
IGrGeoset* Find(uint32_t id) {
    CGrIdObject* object = IdMgrFind(DDI_ID_GEOSET, id);
    return object && object->m_type == DDI_ID_GEOSET ? static_cast<IGrGeoset*>(object) : nullptr;
}

}  // namespace

IGrGeoset::IGrGeoset() : CGrIdObject(DDI_ID_GEOSET) {
    ++s_live;
}

IGrGeoset::~IGrGeoset() {
    DataRelease(m_data);
    --s_live;
}

// The returned object carries one reference, which the caller must release. The handle version
// passes it to Wrap, which does so.
IGrGeoset* IGrGeosetCreate(uint32_t vertexCount, uint32_t vertexFvf, const void* vertices, uint32_t indexCount,
                           const uint16_t* indices, uint32_t flags) {
    GrGeosetData* data = Build(vertexCount, vertexFvf, vertices, indexCount, indices, 0, nullptr, 0, nullptr, flags);
    if (!data)
        return nullptr;
    auto* geoset = new IGrGeoset;
    geoset->m_data = data;
    GrIdObjectAddRef(geoset);
    return geoset;
}

HGrGeoset GrGeosetCreate(uint32_t vertexCount, uint32_t vertexFvf, const void* vertices, uint32_t indexCount,
                         const uint16_t* indices, uint32_t flags) {
    return Wrap(IGrGeosetCreate(vertexCount, vertexFvf, vertices, indexCount, indices, flags));
}

HGrGeoset GrGeosetCreateEx(uint32_t vertexCount, uint32_t vertexFvf, const void* vertices, uint32_t indexCount,
                           const uint16_t* indices, uint32_t groupCount, const uint32_t groupTransformCount[],
                           uint32_t transformIndexCount, const uint32_t transformIndices[], uint32_t flags) {
    GrGeosetData* data = Build(vertexCount, vertexFvf, vertices, indexCount, indices, groupCount,
                               groupTransformCount, transformIndexCount, transformIndices, flags);
    if (!data)
        return HGrGeoset{};
    auto* geoset = new IGrGeoset;
    geoset->m_data = data;
    GrIdObjectAddRef(geoset);
    return Wrap(geoset);
}

IGrGeoset* GrGeosetLookup(HGrGeoset geoset) {
    CGrIdObject* object = GrIdDerefHandle(HandleRecOf(geoset), GR_KEY_GEOMETRY, DDI_ID_GEOSET);
    ASSERTMSG(object, "ptr");
    return static_cast<IGrGeoset*>(object);
}

void GrGeosetClose(HGrGeoset geoset) {
    if (geoset)
        HandleClose(HandleRecOf(geoset));
}

HGrGeoset GrGeosetDuplicate(HGrGeoset geoset) {
    return HandleFromRec<HGrGeoset>(HandleDuplicate(HandleRecOf(geoset)));
}

namespace {

// Makes an independent, unreferenced block: vertices and group tables are copied, not shared, and
// the count is left out. The caller must run Check, then either add a reference or delete it.
GrGeosetData* CopyWithIndices(const GrGeosetData& src, uint32_t indexCount, const uint16_t* indices,
                              uint32_t flags) {
    auto* d = new GrGeosetData;
    d->groupCount = src.groupCount;
    d->usedVertexCount = src.usedVertexCount;
    d->vertices = src.vertices;
    d->groupVertexCount = src.groupVertexCount;
    d->groupTransformCount = src.groupTransformCount;
    d->groupTransformIndices = src.groupTransformIndices;
    d->vertexFvf = src.vertexFvf;
    d->vertexCount = src.vertexCount;
    d->vertexSize = src.vertexSize;
    d->transformCount = src.transformCount;
    TakeOrCopy(&d->indices, indices, indexCount, flags & GR_GEOSET_ADOPT_INDICES);
    return d;
}

}  // namespace

HGrGeoset GrGeosetCreateWithIndices(HGrGeoset source, uint32_t indexCount, const uint16_t* indices,
                                    uint32_t flags) {
    IGrGeoset* src = GrGeosetLookup(source);
    ASSERTMSG(src, "sourcePtr");
    // The copy keeps the source's usedVertexCount, so the new indices are held to any limit
    // already set on the source.
    GrGeosetData* d = CopyWithIndices(*src->m_data, indexCount, indices, flags);
    if (!Check(*d)) {
        delete d;
        return HGrGeoset{};
    }
    DataAddRef(d);
    auto* geoset = new IGrGeoset;
    geoset->m_data = d;
    GrIdObjectAddRef(geoset);
    return Wrap(geoset);
}

// Gives an existing geoset new indices and a new vertex limit while its handles stay valid. On
// refusal the geoset keeps its old data, because the swap comes after all checks, but adopted
// indices have already been consumed.
bool GrGeosetSetIndices(HGrGeoset handle, uint32_t indexCount, const uint16_t* indices, uint32_t vertexLimit,
                        uint32_t flags) {
    IGrGeoset* geoset = GrGeosetLookup(handle);
    const GrGeosetData& src = *geoset->m_data;
    GrGeosetData* d = CopyWithIndices(src, indexCount, indices, flags);
    if (vertexLimit > src.vertexCount) {
        LogWrite(LOG_ERROR, "Geoset indices refused: a limit of %u vertices passes its %u", vertexLimit,
                 src.vertexCount);
        delete d;
        return false;
    }
    // Must be set before Check, which tests the new indices against it. The copied value is the
    // old limit and could refuse or accept the wrong indices.
    d->usedVertexCount = vertexLimit;
    if (!Check(*d)) {
        delete d;
        return false;
    }
    // The leading groups up to and including the first whose vertices reach
    // past the limit.
    const uint32_t groups = uint32_t(src.groupVertexCount.size());
    uint32_t count = 0, total = 0;
    // For groups of 4, 4 and 4 vertices, a limit of 3 keeps one group. A limit of 4 keeps two,
    // because the test still passes when the total equals the limit.
    while (count < groups && vertexLimit >= total)
        total += src.groupVertexCount[count++];
    // Keeps at least one group, matching what Build guarantees.
    d->groupCount = std::max(count, 1u);
    DataAddRef(d);
    // The release may free the block that src refers to, so src must not be read from here on.
    DataRelease(geoset->m_data);
    geoset->m_data = d;
    // Every device drops its copy and fetches the new data.
    GrIdFree(DDI_ID_GEOSET, geoset->m_id);
    return true;
}

uint32_t IGrGeosetGetGroupCount(const IGrGeoset* g) {
    return g->m_data->groupCount;
}

uint32_t IGrGeosetGetIndexCount(const IGrGeoset* g) {
    return uint32_t(g->m_data->indices.size());
}

// The limit set with the indices, which can be lower than the number of vertices stored; the
// vertex data callback reports the stored number.
uint32_t IGrGeosetGetVertexCount(const IGrGeoset* g) {
    return g->m_data->usedVertexCount;
}

uint32_t IGrGeosetGetTransformCount(const IGrGeoset* g) {
    return g->m_data->transformCount;
}

void IGrGeosetGetTransformLists(const IGrGeoset* g, const uint32_t** groupTransformCount,
                                const uint32_t** transformIndices) {
    *groupTransformCount = g->m_data->groupTransformCount.data();
    *transformIndices = g->m_data->groupTransformIndices.data();
}

// Treats vertices as stored in group order, each group one unbroken run. With counts {3, 5}, group
// 1 covers vertices 3 to 7. The array needs groupCount entries.
void IGrGeosetGetGroupBounds(const IGrGeoset* g, GrBound bounds[]) {
    const GrGeosetData& d = *g->m_data;
    uint32_t first = 0;
    for (uint32_t group = 0; group < d.groupCount; ++group) {
        const uint32_t count = d.groupVertexCount[group];
        GrBoundFromPoints(&bounds[group], count, d.vertices.data() + size_t(first) * d.vertexSize, d.vertexSize);
        first += count;
    }
}

// All three terms are worked out before out is written, so out may be the same array as a or b.
void MathCrossProduct(float out[3], const float a[3], const float b[3]) {
    const float x = a[1] * b[2] - a[2] * b[1], y = a[2] * b[0] - a[0] * b[2], z = a[0] * b[1] - a[1] * b[0];
    out[0] = x, out[1] = y, out[2] = z;
}

// The index pointer refers to the geoset's own data, so it must not be kept across an index
// replacement or the end of the geoset. An unknown id gives zeros and null.
void GrGeosetGetIndexData(uint32_t geosetId, uint32_t* indexCount, const uint16_t** indices,
                          uint32_t* usedVertexCount) {
    const IGrGeoset* g = Find(geosetId);
    *indexCount = g ? uint32_t(g->m_data->indices.size()) : 0;
    *indices = g ? g->m_data->indices.data() : nullptr;
    *usedVertexCount = g ? g->m_data->usedVertexCount : 0;
}

void GrGeosetGetVertexData(uint32_t geosetId, uint32_t* vertexCount, const void** vertices, uint32_t* vertexFvf) {
    const IGrGeoset* g = Find(geosetId);
    *vertexCount = g ? g->m_data->vertexCount : 0;
    *vertices = g ? g->m_data->vertices.data() : nullptr;
    *vertexFvf = g ? g->m_data->vertexFvf : 0;
}

uint32_t GrGeosetLiveCount() {
    return s_live;
}

// Adds the geoset to a shared buffer, moved into world space. All stored vertices are written,
// whatever the limit, and both counters advance so that the next call continues after them. The
// buffers must already have room.
void IGrGeosetAppendTo(const IGrGeoset* geoset, uint8_t* destVertices, uint32_t destFvf, uint16_t* destIndices,
                       uint32_t* vertexBase, uint32_t* indexOffset, const GrMatrix& world, const GrMatrix& texture) {
    const GrGeosetData& d = *geoset->m_data;
    ConvertFvf(destVertices, *vertexBase, destFvf, d.vertices.data(), d.vertexFvf, d.vertexCount, &world, 1, true);
    // Runs after the conversion because it changes set 0 in place in the destination, and is
    // skipped when that format has no coordinates.
    if (GR_FVF_TEXCOORD_COUNT(destFvf))
        GrFvfTransformTexCoords(destVertices, *vertexBase, destFvf, 0, d.vertexCount, texture);
    // Indices are shifted by the base from before this call, so the counters may advance only
    // afterwards: with a base of 100, index 2 becomes 102. The sum is stored in 16 bits, so the
    // merged buffer must stay within 65536 vertices.
    for (size_t i = 0; i < d.indices.size(); ++i)
        destIndices[*indexOffset + i] = uint16_t(d.indices[i] + *vertexBase);
    *vertexBase += d.vertexCount;
    *indexOffset += uint32_t(d.indices.size());
}

namespace {

// Writes one constant coordinate pair into every converted vertex. vertices must point at this
// geoset's first vertex, since no base is added.
void SetTexCoords(const IGrGeoset* geoset, uint8_t* vertices, uint32_t destFvf, uint32_t stride, const float uv[2],
                  uint32_t set) {
    const GrGeosetData& d = *geoset->m_data;
    // The source has this set, so the converted coordinates are real and must be kept.
    if (d.vertexFvf & (GR_FVF_TEXCOORD0 << set))
        return;
    ASSERTMSG(set < GR_FVF_TEXCOORD_COUNT(destFvf), "texCoord < texCount");
    const uint32_t at = GrFvfOffset(destFvf, GR_FVF_TEXCOORD0 << set);
    for (uint32_t v = 0; v < d.vertexCount; ++v)
        memcpy(vertices + size_t(v) * stride + at, uv, 8);
}

}  // namespace

void IGrGeosetFillTexCoords(const IGrGeoset* geoset, uint8_t* vertices, uint32_t destFvf, uint32_t stride,
                            const float uv[2], uint32_t set) {
    SetTexCoords(geoset, vertices, destFvf, stride, uv, set);
}

void IGrGeosetZeroTexCoords(const IGrGeoset* geoset, uint8_t* vertices, uint32_t destFvf, uint32_t stride,
                            uint32_t set) {
    const float zero[2] = {0, 0};
    SetTexCoords(geoset, vertices, destFvf, stride, zero, set);
}
