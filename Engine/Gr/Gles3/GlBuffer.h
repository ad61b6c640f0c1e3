// Vertex and index buffers of the OpenGL ES device: an allocator that hands
// out ranges of shared 256 KiB GL buffers (dedicated buffers for large
// requests), one-frame allocations released at the frame's end, eviction of
// buffers unused for 600 frames and compaction of sparse ones; and the
// geometry caches that keep each geoset's converted vertices and indices
// in device buffers behind a vertex array object, rebuilt when their
// buffer went away. Render thread only.
#pragma once

#include "Engine/Gr/GrDdi.h"

#include <GLES3/gl3.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace IGles3 {

struct GlContext;

constexpr uint32_t BUFFER_GUARD_VALUE = 0xBFFBB0F0;
constexpr uint32_t BUFFER_GUARD_FREED = 0xDEADBEEF;
constexpr uint32_t BUFFER_SIZE_CLASS = 0x40000;
constexpr uint32_t BUFFER_SHARED_LIMIT = 2 * BUFFER_SIZE_CLASS / 3;  // 174762
constexpr uint32_t BUFFER_EVICT_FRAMES = 600;
constexpr uint32_t GL_BONE_GROUP_LIMIT = 67;

enum GlBufferKind : uint32_t { GL_BUFFER_INDEX = 0, GL_BUFFER_VERTEX = 1 };

struct GlBuffer;

struct GlBufferAlloc {
    GlBuffer* owner = nullptr;  // null once detached: the contents are gone
    uint32_t fvf = 0;           // vertex format of a vertex allocation, 0 for indices
    uint32_t guardValue = BUFFER_GUARD_VALUE;
    uint32_t offset = 0;  // bytes, a multiple of stride
    uint32_t size = 0;    // bytes taken in the buffer, padding included
    uint32_t stride = 0;
    uint32_t used = 0;  // elements x stride
    bool queued = false;  // on the release list
};

struct GlBuffer {
    GlBufferKind kind = GL_BUFFER_VERTEX;
    GLuint name = 0;
    std::unique_ptr<uint8_t[]> memory;  // copy of the contents, made on the first write
    uint32_t cursor = 0;
    uint32_t live = 0;
    uint32_t transient = 0;
    bool dedicated = false;
    uint32_t lastUse = 0;
    uint32_t lastLock = 0;
    uint32_t size = 0;
    std::vector<GlBufferAlloc*> ring;
};

struct GlBufferAllocator {
    std::vector<GlBufferAlloc*> allocations;
    std::vector<GlBufferAlloc*> releases;
    std::vector<GlBuffer*> shared[2];  // newest first
    std::vector<GlBuffer*> buffers;    // by last use, most recent last
    uint32_t frame = 1;
};

// What the device remembers of one geometry: its vertex array object, the
// allocations bound to it and the cached (persistent) allocations.
struct GlGeometry {
    GLuint array = 0;
    GLuint boundVertexBuffer = 0;
    uint32_t boundVertexOffset = 0;
    uint32_t boundVertexFormat = 0;
    GLuint boundIndexBuffer = 0;
    GlBufferAlloc* cachedVertex = nullptr;
    GlBufferAlloc* cachedIndex = nullptr;
    uint32_t format = 0;
    uint32_t dynamic = 0;
    uint32_t vertexRange = 0;
};

struct GlBufferState {
    std::unique_ptr<GlBufferAllocator> allocator;
    std::vector<GlGeometry> dynasets;
    std::vector<GlGeometry> geosets;
    GLuint activeArray = 0;
    bool inBatch = false;
};

// What the draw code gets for one item.
struct GlGeometryDraw {
    // The geometry's record, by table and id: the tables grow while a
    // batch's items are prepared, so no pointer into them is kept.
    bool fromDynasets = false;
    uint32_t geometryId = DDI_INVALID_ID;
    GlBufferAlloc* vertex = nullptr;
    GlBufferAlloc* index = nullptr;  // null: draw the vertices as a list
    uint32_t format = 0;
    uint32_t vertexRange = 0;
    uint32_t dynamic = 0;  // vertices written this frame (a dynaset, or skinned on the processor)
    // A dynaset whose positions are already in world space (clouds, cloth);
    // the others (lightning, streaks, plain dynasets) lie in their object's
    // own space and are drawn through its transform.
    bool worldSpace = false;
};

GlBufferAlloc* BufferAllocate(GlContext* context, GlBufferKind kind, uint32_t stride, uint32_t count,
                              bool transient, uint32_t fvf);
uint8_t* BufferLock(GlContext* context, GlBufferAlloc* alloc);
void BufferUnlock(GlContext* context, GlBufferAlloc* alloc);
void BufferElementRange(const GlBufferAlloc* alloc, uint32_t* first, uint32_t* count);
void BufferRelease(GlContext* context, GlBufferAlloc* alloc);
void BufferFrameEnd(GlContext* context);
void BufferDestroy(GlContext* context);

// The geoset of a draw record, from the cache or rebuilt; false when it has
// no vertices or a buffer could not be made (the draw is skipped).
bool BufferGeometry(GlContext* context, uint32_t shaderInputFlags, const DdiCmdDraw& draw, GlGeometryDraw* out);
// One-frame buffers of a dynaset, filled by the renderer.
bool BufferDynamic(GlContext* context, const DdiCmdDraw& draw, GlGeometryDraw* out);
void BufferFreeGeometry(GlContext* context, uint32_t geometryId);
// Binds the geometry's vertex array object, vertex and index buffers,
// skipping what is already bound; marks the buffers used this frame.
void BufferBind(GlContext* context, const GlGeometryDraw& draw);

// The output format for a geoset's format under the shader's input flags.
uint32_t BufferOutputFormat(uint32_t format, uint32_t shaderInputFlags);
// Orders the triangles of indices by their depth key, largest first (ties
// by their indices, smaller first); sortFlags holds 0x20000 (nearest
// vertex), 0x40000 (sum) or 0x80000 (farthest).
void BufferSortTriangles(uint16_t* indices, uint32_t indexCount, const float* depths, uint32_t sortFlags);

}  // namespace IGles3
