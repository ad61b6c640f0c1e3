// The buffer allocator and the geometry caches of the OpenGL ES device.
#include "Engine/Gr/Gles3/GlBuffer.h"

#include "Base/Rtl/Assert.h"
#include "Base/Rtl/Log.h"
#include "Engine/Gr/GrDraw.h"
#include "Engine/Gr/Gles3/GlDev.h"
#include "Engine/Gr/Gles3/GlFvf.h"

#include <algorithm>
#include <cstring>

namespace IGles3 {
namespace {

// Uploads go through the copy-write binding so they never touch the element
// buffer of whichever vertex array object is bound.
constexpr GLenum GL_UPLOAD_TARGET = GL_COPY_WRITE_BUFFER;

// Creates the allocator on first need. BufferFrameEnd and BufferDestroy test the pointer
// themselves, so a context that never used buffers does not get one there.
GlBufferAllocator& Allocator(GlContext* context) {
    if (!context->buffers.allocator)
        context->buffers.allocator = std::make_unique<GlBufferAllocator>();
    return *context->buffers.allocator;
}

// Keeps the order of the remaining buffers, which both lists rely on, and does nothing when the
// buffer is absent, as a dedicated one is from the shared list.
void Erase(std::vector<GlBuffer*>& list, GlBuffer* buffer) {
    list.erase(std::remove(list.begin(), list.end(), buffer), list.end());
}

// Marks the contents as lost but keeps the record alive, because a geometry may still point to it.
// The caller must also empty the ring or delete the buffer.
void Detach(GlBufferAlloc* alloc) {
    alloc->owner = nullptr;
}

GlBuffer* CreateBuffer(GlContext* context, GlBufferKind kind, uint32_t size, bool transient) {
    // Drains errors left by earlier calls, so that the check after glBufferData reports this
    // buffer alone.
    while (glGetError() != GL_NO_ERROR) {
    }
    auto* buffer = new GlBuffer;
    buffer->kind = kind;
    buffer->size = size;
    buffer->transient = transient ? 1 : 0;
    glGenBuffers(1, &buffer->name);
    glBindBuffer(GL_UPLOAD_TARGET, buffer->name);
    glBufferData(GL_UPLOAD_TARGET, GLsizeiptr(size), nullptr, transient ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW);
    if (const GLenum error = glGetError(); error != GL_NO_ERROR) {
        LogWrite(LOG_ERROR, "vertex or index buffer of %u bytes refused (0x%04x)", size, unsigned(error));
        glDeleteBuffers(1, &buffer->name);
        delete buffer;
        return nullptr;
    }
    Allocator(context).buffers.push_back(buffer);
    return buffer;
}

// Allocations still in the ring outlive the buffer as detached records; BufferGeometry sees their
// null owner and rebuilds the data.
void FreeBuffer(GlContext* context, GlBuffer* buffer) {
    GlBufferAllocator& a = Allocator(context);
    for (GlBufferAlloc* alloc : buffer->ring)
        Detach(alloc);
    Erase(a.buffers, buffer);
    Erase(a.shared[buffer->kind], buffer);
    glDeleteBuffers(1, &buffer->name);
    // Vertex array objects may still name the buffer: forget their bindings.
    for (auto* table : {&context->buffers.dynasets, &context->buffers.geosets})
        for (GlGeometry& g : *table) {
            // GL may give a deleted name to a new buffer. Without this reset BufferBind could take
            // the new buffer for the old one and skip the binding; 0 is never a generated name, so
            // it forces a rebind.
            if (g.boundVertexBuffer == buffer->name)
                g.boundVertexBuffer = 0;
            if (g.boundIndexBuffer == buffer->name)
                g.boundIndexBuffer = 0;
        }
    delete buffer;
}

// size may exceed the used bytes by the padding in front of offset. The cursor moves to the end of
// the used bytes, while live counts the padding too, so that Recycle can subtract the same amount.
void Place(GlBuffer* buffer, GlBufferAlloc* alloc, uint32_t offset, uint32_t size) {
    alloc->owner = buffer;
    alloc->offset = offset;
    alloc->size = size;
    buffer->cursor = offset + alloc->used;
    buffer->live += size;
    buffer->ring.push_back(alloc);
}

// Ends an allocation for good. The space in a shared buffer is only subtracted from live; the
// cursor stays, and the gap is not reused until BufferFrameEnd resets the whole buffer.
void Recycle(GlContext* context, GlBufferAlloc* alloc) {
    GlBufferAllocator& a = Allocator(context);
    ASSERT(alloc->guardValue == BUFFER_GUARD_VALUE);
    if (GlBuffer* buffer = alloc->owner) {
        auto& ring = buffer->ring;
        ring.erase(std::remove(ring.begin(), ring.end(), alloc), ring.end());
        // A dedicated buffer has a single allocation that fills it, so it goes together with that
        // allocation.
        if (buffer->dedicated && alloc->size == buffer->size)
            FreeBuffer(context, buffer);
        else
            buffer->live -= alloc->size;
    }
    alloc->guardValue = BUFFER_GUARD_FREED;
    a.allocations.erase(std::remove(a.allocations.begin(), a.allocations.end(), alloc), a.allocations.end());
    delete alloc;
}

// Uses the id as an index: id 5 in an empty table creates records 0 to 5. Growth can move the
// table, so a returned reference must not be kept across another call for the same table.
GlGeometry& Record(std::vector<GlGeometry>& table, uint32_t id) {
    if (id >= table.size())
        table.resize(size_t(id) + 1);
    return table[id];
}

// Clears the caller's pointer at once, while the allocation itself lives until the frame's end.
// Items prepared earlier in the frame can thus still draw from it.
void ReleaseCached(GlContext* context, GlBufferAlloc*& alloc) {
    if (alloc) {
        BufferRelease(context, alloc);
        alloc = nullptr;
    }
}

}  // namespace

GlBufferAlloc* BufferAllocate(GlContext* context, GlBufferKind kind, uint32_t stride, uint32_t count,
                              bool transient, uint32_t fvf) {
    GlBufferAllocator& a = Allocator(context);
    // The product is formed in 64 bits: a stride of 65536 and a count of 65536 would wrap to 0 in
    // 32 bits and pass the test.
    if (!stride || !count || uint64_t(stride) * count > UINT32_MAX / 2)
        return nullptr;
    auto* alloc = new GlBufferAlloc;
    alloc->stride = stride;
    alloc->used = stride * count;
    alloc->fvf = fvf;
    a.allocations.push_back(alloc);
    if (transient) {
        // A transient allocation is queued for release at birth, so it needs no BufferRelease and
        // must not be kept past BufferFrameEnd.
        alloc->queued = true;
        a.releases.push_back(alloc);
    }
    const uint32_t bytes = alloc->used;
    if (bytes < BUFFER_SHARED_LIMIT) {
        for (GlBuffer* buffer : a.shared[kind]) {
            // Transient and persistent data never share a buffer, because BufferFrameEnd empties
            // transient buffers completely.
            if (buffer->transient != (transient ? 1u : 0u))
                continue;
            // Rounds the cursor up to a multiple of the stride, which need not be a power of two,
            // so that the offset is a whole element number. With cursor 100, stride 32 and 320
            // bytes, the offset is 128, the size 348 and the new cursor 448.
            const uint32_t padded = (buffer->cursor + stride - 1) / stride * stride;
            if (padded + bytes <= buffer->size) {
                Place(buffer, alloc, padded, bytes + (padded - buffer->cursor));
                alloc->offset = padded;
                return alloc;
            }
        }
        GlBuffer* buffer = CreateBuffer(context, kind, BUFFER_SIZE_CLASS, transient);
        if (buffer) {
            // Goes in front, so the emptiest candidate is usually tried first; older buffers with
            // room are still searched after it.
            a.shared[kind].insert(a.shared[kind].begin(), buffer);
            Place(buffer, alloc, 0, bytes);
            return alloc;
        }
    } else if (GlBuffer* buffer = CreateBuffer(context, kind, bytes, transient)) {
        // Kept out of the shared list, so no other allocation can land in it and size equals the
        // buffer's size.
        buffer->dedicated = true;
        Place(buffer, alloc, 0, bytes);
        return alloc;
    }
    // Undoes the registration. Popping the back is right only because nothing else is added to
    // either list after this allocation.
    if (alloc->queued)
        a.releases.pop_back();
    a.allocations.pop_back();
    delete alloc;
    return nullptr;
}

// Returns a place in the processor's copy, not mapped GL memory; nothing reaches GL before
// BufferUnlock. The caller must write all used bytes, since a newly made copy holds zeros rather
// than the buffer's earlier contents.
uint8_t* BufferLock(GlContext* context, GlBufferAlloc* alloc) {
    ASSERT(alloc->guardValue == BUFFER_GUARD_VALUE);
    GlBuffer* buffer = alloc->owner;
    ASSERT(buffer);
    if (!buffer->memory)
        buffer->memory = std::make_unique<uint8_t[]>(buffer->size);
    buffer->lastLock = Allocator(context).frame;
    return buffer->memory.get() + alloc->offset;
}

void BufferUnlock(GlContext*, GlBufferAlloc* alloc) {
    GlBuffer* buffer = alloc->owner;
    ASSERT(buffer && buffer->memory);
    glBindBuffer(GL_UPLOAD_TARGET, buffer->name);
    glBufferSubData(GL_UPLOAD_TARGET, GLintptr(alloc->offset), GLsizeiptr(alloc->used),
                    buffer->memory.get() + alloc->offset);
    // Only a persistent allocation that fills its buffer drops the copy, for example a geoset of
    // 200000 bytes. In a shared buffer the copy also serves the other allocations.
    if (!buffer->transient && alloc->offset == 0 && alloc->size == buffer->size)
        buffer->memory.reset();
}

// Turns bytes into elements for the draw call: offset 128, stride 32 and 320 used bytes give first
// 4 and count 10.
void BufferElementRange(const GlBufferAlloc* alloc, uint32_t* first, uint32_t* count) {
    ASSERT(alloc->guardValue == BUFFER_GUARD_VALUE);
    ASSERT((alloc->offset % alloc->stride) == 0);
    ASSERT((alloc->used % alloc->stride) == 0);
    *first = alloc->offset / alloc->stride;
    *count = alloc->used / alloc->stride;
}

void BufferRelease(GlContext* context, GlBufferAlloc* alloc) {
    ASSERT(alloc->guardValue == BUFFER_GUARD_VALUE);
    // A second release is ignored; queued twice, the record would be deleted twice.
    if (alloc->queued)
        return;
    alloc->queued = true;
    Allocator(context).releases.push_back(alloc);
}

// Call once per frame after its draws. Releases come first, so that the live counts are current
// when the buffers are judged for compaction.
void BufferFrameEnd(GlContext* context) {
    if (!context->buffers.allocator)
        return;
    GlBufferAllocator& a = *context->buffers.allocator;
    std::vector<GlBufferAlloc*> releases;
    releases.swap(a.releases);
    for (GlBufferAlloc* alloc : releases)
        Recycle(context, alloc);
    // Walks a copy because FreeBuffer removes entries from the allocator's own list.
    std::vector<GlBuffer*> buffers = a.buffers;
    for (GlBuffer* buffer : buffers) {
        // lastUse is set by BufferBind. In frame 1000 a buffer last bound in frame 399 is evicted,
        // one bound in frame 400 stays.
        if (a.frame - buffer->lastUse > BUFFER_EVICT_FRAMES) {
            FreeBuffer(context, buffer);
        } else if (buffer->transient) {
            // The GL storage and the processor's copy are kept, and the next frame fills them from
            // the start.
            buffer->cursor = buffer->live = 0;
            for (GlBufferAlloc* alloc : buffer->ring)
                Detach(alloc);
            buffer->ring.clear();
        } else if (buffer->cursor > (3 * buffer->size) >> 2 && buffer->live < buffer->size >> 2) {
            // Compaction moves no data. A 262144-byte buffer with its cursor past 196608 and fewer
            // than 65536 live bytes is emptied, and the geometries still living in it are rebuilt
            // at their next draw.
            for (GlBufferAlloc* alloc : buffer->ring)
                Detach(alloc);
            buffer->ring.clear();
            buffer->cursor = buffer->live = 0;
            buffer->memory.reset();
        }
    }
    // The counter skips 0 when it wraps, as 0 is the lastUse of a buffer that was never bound.
    a.frame = a.frame == 0xFFFFFFFF ? 1 : a.frame + 1;
}

// Needs the GL context current. Cached pointers vanish with the tables and are not released one by
// one.
void BufferDestroy(GlContext* context) {
    GlBufferState& state = context->buffers;
    ASSERT(!state.inBatch);
    for (auto* table : {&state.dynasets, &state.geosets}) {
        for (GlGeometry& g : *table)
            if (g.array)
                glDeleteVertexArrays(1, &g.array);
        table->clear();
    }
    if (state.activeArray)
        glBindVertexArray(0);
    state.activeArray = 0;
    if (!state.allocator)
        return;
    GlBufferAllocator& a = *state.allocator;
    for (GlBuffer* buffer : a.buffers) {
        glDeleteBuffers(1, &buffer->name);
        delete buffer;
    }
    // The list holds each allocation from BufferAllocate until Recycle, detached and queued ones
    // included, so each is deleted exactly once.
    for (GlBufferAlloc* alloc : a.allocations)
        delete alloc;
    state.allocator.reset();
}

uint32_t BufferOutputFormat(uint32_t format, uint32_t flags) {
    // Flag 0x80000 asks for a normal only when the format has no diffuse colour; 0x100000 asks for
    // it regardless.
    if (((flags & 0x80000) && !(format & GR_FVF_DIFFUSE)) || (flags & 0x100000))
        format |= GR_FVF_NORMAL;
    if ((flags & 0x200000)) {
        const uint32_t three = GR_FVF_NORMAL | GR_FVF_TANGENT | GR_FVF_BITANGENT;
        // A format without a tangent frame, or with all three vectors, gets the frame in their
        // place; a lone normal is dropped with them. A frame together with only a normal stays as
        // it is.
        if (!(format & GR_FVF_TANGENT_FRAME) || (format & three) == three)
            format = (format & ~three) | GR_FVF_TANGENT_FRAME;
    }
    return format;
}

// The depths must cover every index value used. Indices beyond the last whole triangle stay where
// they are: of 7 indices, 6 are sorted.
void BufferSortTriangles(uint16_t* indices, uint32_t indexCount, const float* depths, uint32_t sortFlags) {
    const uint32_t triangles = indexCount / 3;
    if (indexCount < 6)
        return;
    struct Tri {
        float key;
        uint16_t v[3];
    };
    std::vector<Tri> tris(triangles);
    for (uint32_t t = 0; t < triangles; ++t) {
        Tri& tri = tris[t];
        memcpy(tri.v, indices + 3 * t, 6);
        const float a = depths[tri.v[0]], b = depths[tri.v[1]], c = depths[tri.v[2]];
        // For depths 1, 2 and 6 the key is 1, 9 or 6. The sum orders like the average without a
        // division; 0x80000 is not tested but is the remaining case.
        if (sortFlags & 0x20000)
            tri.key = std::min({a, b, c});
        else if (sortFlags & 0x40000)
            tri.key = a + b + c;
        else
            tri.key = std::max({a, b, c});
    }
    // std::sort is not stable, so ties are settled by the indices to keep the order of equal
    // triangles the same from frame to frame.
    std::sort(tris.begin(), tris.end(), [](const Tri& x, const Tri& y) {
        if (x.key != y.key)
            return x.key > y.key;
        return x.v[0] != y.v[0] ? x.v[0] < y.v[0] : x.v[1] != y.v[1] ? x.v[1] < y.v[1] : x.v[2] < y.v[2];
    });
    // Triangles move as wholes; the order inside each is kept, and with it the winding.
    for (uint32_t t = 0; t < triangles; ++t)
        memcpy(indices + 3 * t, tris[t].v, 6);
}

// Takes vertices and indices from the cache separately, so one can be rebuilt while the other is
// reused. Skinned vertices and sorted indices are valid for one frame only and are never cached.
bool BufferGeometry(GlContext* context, uint32_t shaderInputFlags, const DdiCmdDraw& draw, GlGeometryDraw* out) {
    GlBufferState& state = context->buffers;
    Allocator(context);
    GlGeometry& g = Record(state.geosets, draw.geometryId);
    const uint32_t sortFlags = draw.renderFlags & 0xE0000;
    if (g.cachedVertex) {
        ASSERT(g.cachedVertex->guardValue == BUFFER_GUARD_VALUE && g.cachedVertex->fvf);
        // The buffer was evicted or compacted since the last draw, so the empty record is given up
        // and the vertices are converted again.
        if (!g.cachedVertex->owner)
            ReleaseCached(context, g.cachedVertex);
    }
    if (g.cachedIndex) {
        ASSERT(g.cachedIndex->guardValue == BUFFER_GUARD_VALUE && !g.cachedIndex->fvf);
        // Sorted indices depend on the view, so a sorted draw also gives up the cached unsorted
        // ones.
        if (!g.cachedIndex->owner || sortFlags)
            ReleaseCached(context, g.cachedIndex);
    }
    out->fromDynasets = false;
    out->geometryId = draw.geometryId;
    bool prepared = false;
    GlBufferAlloc* vertex = g.cachedVertex;
    GlBufferAlloc* index = g.cachedIndex;
    uint32_t vertexCount = 0, sourceFormat = 0;
    const void* vertices = nullptr;
    if (!vertex) {
        context->callbacks->geosetGetVertexData(draw.geometryId, &vertexCount, &vertices, &sourceFormat);
        if (!vertexCount || !vertices || !sourceFormat)
            return false;
        uint32_t format = BufferOutputFormat(sourceFormat, shaderInputFlags);
        bool cpuSkinned = false;
        if (format & GR_FVF_GROUP) {
            uint32_t group;
            const auto* last = static_cast<const uint8_t*>(vertices) + size_t(vertexCount - 1) * FvfStride(sourceFormat);
            memcpy(&group, last + FvfOffset(sourceFormat, GR_FVF_GROUP), 4);
            // Only the last vertex's group is tested, so the choice relies on no earlier vertex
            // having a larger one. With a limit of 67, group 66 stays with the shader and 67 means
            // skinning on the processor.
            if (group >= context->boneGroupLimit) {
                cpuSkinned = true;
                format &= ~GR_FVF_GROUP;
            }
        }
        const uint32_t stride = FvfStride(format);
        vertex = BufferAllocate(context, GL_BUFFER_VERTEX, stride, vertexCount, cpuSkinned, format);
        if (!vertex)
            return false;
        std::vector<GrMatrix> transforms;
        if (cpuSkinned) {
            const float (*rows)[4] = nullptr;
            const uint32_t bones = context->callbacks->modelGetMatrixRows(draw.modelId, draw.submodel, &rows);
            transforms.resize(bones);
            for (uint32_t b = 0; b < bones; ++b) {
                // Each bone takes three rows of four floats, so bone 2 starts at row 6.
                memcpy(transforms[b].m, rows + 3 * b, sizeof transforms[b].m);
                transforms[b].flags = GR_MATRIX_ROTATION | GR_MATRIX_SCALE | GR_MATRIX_NON_UNIFORM_SCALE;
            }
        }
        context->callbacks->fvfConvert(BufferLock(context, vertex), format, vertices, sourceFormat, vertexCount,
                                       transforms.empty() ? nullptr : transforms.data(), uint32_t(transforms.size()));
        BufferUnlock(context, vertex);
        if (!cpuSkinned) {
            // The format is stored along with the allocation, because a later hit skips the
            // conversion and has to report the same format.
            g.cachedVertex = vertex;
            g.format = format;
            g.dynamic = 0;
            prepared = true;
        }
        context->callbacks->perfAddCounter(cpuSkinned ? 15 : 14, vertexCount);
        out->format = format;
        out->dynamic = cpuSkinned ? 1 : 0;
    } else {
        out->format = g.format;
        out->dynamic = g.dynamic;
    }
    if (!index) {
        uint32_t indexCount = 0, range = 0;
        const uint16_t* indices = nullptr;
        context->callbacks->geosetGetIndexData(draw.geometryId, &indexCount, &indices, &range);
        if (indexCount && indices) {
            // Without indices the draw continues with a null index. A non-zero sort mode makes the
            // allocation transient.
            index = BufferAllocate(context, GL_BUFFER_INDEX, 2, indexCount, sortFlags != 0, 0);
            if (!index)
                return false;
            uint8_t* bits = BufferLock(context, index);
            memcpy(bits, indices, size_t(indexCount) * 2);
            if (sortFlags) {
                // When the vertices came from the cache, the source data has not been fetched yet,
                // but the depths are computed from it.
                if (!vertices)
                    context->callbacks->geosetGetVertexData(draw.geometryId, &vertexCount, &vertices, &sourceFormat);
                std::vector<float> depths(vertexCount);
                float view[16], projection[16], position[3];
                context->callbacks->transGetView(draw.transformId, view, projection, position);
                // In column-major storage these four elements are the third row, which yields the
                // depth along the view axis.
                const float row[4] = {view[2], view[6], view[10], view[14]};
                context->callbacks->fvfComputeDepths(depths.data(), vertices, sourceFormat, vertexCount, row);
                // Indices past the vertices read as depth 0 instead of past the array.
                std::vector<uint16_t> sorted(indexCount);
                memcpy(sorted.data(), bits, size_t(indexCount) * 2);
                // 65536 entries cover every value a 16-bit index can take.
                depths.resize(65536, 0.0f);
                BufferSortTriangles(sorted.data(), indexCount, depths.data(), sortFlags);
                memcpy(bits, sorted.data(), size_t(indexCount) * 2);
            } else {
                g.cachedIndex = index;
                g.vertexRange = range;
                prepared = true;
            }
            BufferUnlock(context, index);
        }
        out->vertexRange = range;
    } else {
        out->vertexRange = g.vertexRange;
    }
    // Reached with prepared set only when this call put something into the cache.
    if (prepared)
        context->callbacks->idMarkPresent(context->id, 4, draw.geometryId);
    out->vertex = vertex;
    out->index = index;
    return true;
}

// Nothing is cached: each call allocates transient buffers and has them filled anew.
bool BufferDynamic(GlContext* context, const DdiCmdDraw& draw, GlGeometryDraw* out) {
    GlBufferState& state = context->buffers;
    Allocator(context);
    Record(state.dynasets, draw.geometryId);
    const uint32_t format = context->callbacks->dynasetGetFormat(draw.geometryId);
    const uint32_t vertexCount = context->callbacks->dynasetGetVertexCount(draw.geometryId);
    const uint32_t indexCount = context->callbacks->dynasetGetIndexCount(draw.geometryId);
    if (!format || !vertexCount)
        return false;
    GlBufferAlloc* vertex = BufferAllocate(context, GL_BUFFER_VERTEX, FvfStride(format), vertexCount, true, format);
    if (!vertex)
        return false;
    GlBufferAlloc* index = nullptr;
    if (indexCount) {
        index = BufferAllocate(context, GL_BUFFER_INDEX, 2, indexCount, true, 0);
        // The vertex allocation needs no cleanup here, as it is already queued for the frame's
        // end.
        if (!index)
            return false;
    }
    uint8_t* vertexBits = BufferLock(context, vertex);
    // Both buffers are locked together because one dynasetFill call writes vertices and indices;
    // they are of different kinds and so never share memory.
    auto* indexBits = index ? reinterpret_cast<uint16_t*>(BufferLock(context, index)) : nullptr;
    out->worldSpace = context->callbacks->dynasetFill(draw.geometryId, draw.transformId, vertexCount, vertexBits,
                                                      format, indexCount, indexBits, draw.table.Get<const void>(),
                                                      draw.tableCount) != 0;
    BufferUnlock(context, vertex);
    if (index)
        BufferUnlock(context, index);
    out->fromDynasets = true;
    out->geometryId = draw.geometryId;
    out->vertex = vertex;
    out->index = index;
    out->format = format;
    out->vertexRange = vertexCount;
    out->dynamic = 1;
    return true;
}

// Tests the size instead of calling Record, so freeing an unknown id does not grow the table. The
// vertex array object stays with the record for the next use of the id.
void BufferFreeGeometry(GlContext* context, uint32_t geometryId) {
    GlBufferState& state = context->buffers;
    if (geometryId >= state.geosets.size())
        return;
    GlGeometry& g = state.geosets[geometryId];
    ReleaseCached(context, g.cachedVertex);
    ReleaseCached(context, g.cachedIndex);
}

void BufferBind(GlContext* context, const GlGeometryDraw& draw) {
    GlBufferState& state = context->buffers;
    GlGeometry& g = Record(draw.fromDynasets ? state.dynasets : state.geosets, draw.geometryId);
    if (!g.array)
        glGenVertexArrays(1, &g.array);
    // Must come before the buffer bindings, since vertex attributes and the element buffer are
    // stored in the bound vertex array object.
    if (state.activeArray != g.array) {
        glBindVertexArray(g.array);
        state.activeArray = g.array;
    }
    GlBufferAllocator& a = Allocator(context);
    // Renews the buffer's lease against eviction and moves it to the back, which keeps the list
    // ordered by last use.
    auto touch = [&](GlBuffer* buffer) {
        buffer->lastUse = a.frame;
        auto at = std::find(a.buffers.begin(), a.buffers.end(), buffer);
        if (at != a.buffers.end() && at + 1 != a.buffers.end()) {
            a.buffers.erase(at);
            a.buffers.push_back(buffer);
        }
    };
    GlBuffer* vb = draw.vertex->owner;
    ASSERT(vb);
    if (g.boundVertexBuffer != vb->name || g.boundVertexOffset != draw.vertex->offset ||
        g.boundVertexFormat != draw.format) {
        // The attribute setup records whichever array buffer is bound at that moment, so this
        // binding has to precede FvfBindGl.
        glBindBuffer(GL_ARRAY_BUFFER, vb->name);
        FvfBindGl(draw.format, draw.vertex->offset);
        g.boundVertexBuffer = vb->name;
        g.boundVertexOffset = draw.vertex->offset;
        g.boundVertexFormat = draw.format;
    }
    touch(vb);
    if (draw.index) {
        GlBuffer* ib = draw.index->owner;
        ASSERT(ib);
        // No offset is compared, unlike for vertices: the element binding has none, and the start
        // of the indices belongs to the draw call.
        if (g.boundIndexBuffer != ib->name) {
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ib->name);
            g.boundIndexBuffer = ib->name;
        }
        touch(ib);
    }
}

}  // namespace IGles3
