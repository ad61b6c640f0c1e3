// A frame's GL work recorded once and drawn again (see BenchGlCapture.h).
#include "BenchGlCapture.h"

#include <EGL/egl.h>
#include <GLES3/gl3.h>
#include <dlfcn.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

// ES 3.0 guarantees at least 16 texture units to a fragment shader. ReadState and ApplyState walk
// units 0 to 15, so a binding on a higher unit is not part of a recorded state.
constexpr GLuint kUnits = 16;
// ES 3.0 guarantees at least 16 vertex attributes, so querying indices 0 to 15 raises no GL error.
// This count also sizes the per-draw attribute tables and the replay's cache of constants.
constexpr GLuint kAttribs = 16;

// Finds the GL library's own function behind a name that this program defines again further down.
// The caller gives the function pointer type, which has to match the real signature because
// nothing checks it.
template <typename Fn>
Fn Real(const char* name) {
    // RTLD_NEXT searches the objects after this one in the lookup order. A plain lookup could find
    // the wrapper of the same name below, which would then call itself without end.
    void* symbol = dlsym(RTLD_NEXT, name);
    Fn fn;
    static_assert(sizeof(fn) == sizeof(symbol));
    // dlsym answers an object pointer. Copying its bits avoids a direct cast from object pointer
    // to function pointer, and the assertion above makes sure both have the same size.
    memcpy(&fn, &symbol, sizeof(fn));
    return fn;
}

using DrawElementsFn = void (*)(GLenum, GLsizei, GLenum, const void*);
using DrawArraysFn = void (*)(GLenum, GLint, GLsizei);
using ClearFn = void (*)(GLbitfield);
using BlitFn = void (*)(GLint, GLint, GLint, GLint, GLint, GLint, GLint, GLint, GLbitfield, GLenum);

// The static is filled on the first call, so the symbol lookup is paid once and later draws cost a
// plain indirect call. The three accessors below work the same way.
DrawElementsFn RealDrawElements() {
    static const DrawElementsFn fn = Real<DrawElementsFn>("glDrawElements");
    return fn;
}
DrawArraysFn RealDrawArrays() {
    static const DrawArraysFn fn = Real<DrawArraysFn>("glDrawArrays");
    return fn;
}
ClearFn RealClear() {
    static const ClearFn fn = Real<ClearFn>("glClear");
    return fn;
}
BlitFn RealBlit() {
    static const BlitFn fn = Real<BlitFn>("glBlitFramebuffer");
    return fn;
}

// The fixed state a draw, clear or blit depends on. Compared whole, set by
// groups that differ.
struct State {
    GLint drawFbo, readFbo;
    GLint viewport[4];
    GLint scissorOn, scissor[4];
    GLint blendOn, blendSrcRgb, blendDstRgb, blendSrcAlpha, blendDstAlpha, blendEqRgb, blendEqAlpha;
    GLfloat blendColor[4];
    GLint depthOn, depthFunc, depthMask;
    GLint cullOn, cullFace, frontFace;
    GLint colorMask[4];
    GLint stencilOn, stencilFunc, stencilRef, stencilValueMask, stencilFail, stencilDepthFail, stencilPass,
        stencilWriteMask;
    GLint offsetOn;
    GLfloat offsetFactor, offsetUnits;
    GLfloat clearColor[4], clearDepth;
    GLint clearStencil;
    GLint program;
    // GL names, not contents. A replay samples whatever these textures hold at that time, so they
    // have to stay alive and unchanged for the replayed frame to match the recorded one.
    GLint textures[kUnits][2];  // 2D, cube map
    GLint samplers[kUnits];
};

// One vertex attribute of a recorded draw. An enabled attribute uses the array fields; a disabled
// one uses just the constant, which every vertex then reads.
struct Attrib {
    bool enabled = false;
    GLint size = 4, type = GL_FLOAT, normalized = 0, stride = 0, integer = 0;
    GLuint buffer = 0;  // the recording's copy
    // Byte offset into the copy, rebased by ReadAttribs. It is signed because it goes below zero
    // when the draw's lowest index is above 0 and the copy leaves out the vertices before it.
    intptr_t offset = 0;
    GLfloat constant[4] = {0, 0, 0, 1};
};

// One settable value of a program. The type picks both the query that reads it and the glUniform
// call that sets it again.
struct Uniform {
    GLint location;
    GLenum type;
    uint32_t words;  // 32-bit components of one element
};

// What has to be read from a program at each draw. The order of the uniforms is the layout of
// Call::uniformWords: each takes its words directly after the one before, so reader and writer
// must walk this list alike.
struct Program {
    std::vector<Uniform> uniforms;  // array elements as uniforms of their own
    // The uniform buffer binding point of each block, by block index, as it stood when the program
    // was first seen in this recording.
    std::vector<GLuint> blockBindings;
    uint32_t words = 0;
};

enum class Kind { Draw, DrawIndexed, Clear, Blit };

// One recorded GL call with all it needs to be issued again. Draws own copies of their vertex,
// index and uniform data, so the client may overwrite its buffers afterwards without changing the
// replay.
struct Call {
    Kind kind;
    State state;
    // Draws.
    GLenum mode = GL_TRIANGLES;
    // Used by unindexed draws; indexed ones are recorded with 0 here.
    GLint first = 0;
    GLsizei count = 0;
    GLenum indexType = GL_UNSIGNED_SHORT;
    // The copied index buffer. It holds just this draw's indices from byte 0, which is why the
    // replay passes a null offset.
    GLuint indices = 0;
    Attrib attribs[kAttribs];
    // Stays 0 until BenchGlCaptureEnd builds the vertex array, and for clears and blits it remains
    // 0.
    GLuint array = 0;
    // The values of the program's uniforms packed one after another, as raw 32-bit words whether
    // float, signed or unsigned.
    std::vector<uint32_t> uniformWords;
    std::vector<std::pair<GLuint, GLuint>> blocks;  // binding, the recording's buffer
    // Runs parallel to blocks: entry b is the byte size to bind for blocks[b].
    std::vector<GLsizeiptr> blockSizes;
    // Clears and blits.
    GLbitfield mask = 0;
    // The source rectangle x0, y0, x1, y1 and then the destination rectangle in the same order.
    GLint blit[8] = {};
    GLenum filter = GL_NEAREST;
};

// All the state shared by the GL wrappers, the capture functions and the replay. A recording is
// filled while `on` is set, gets its vertex arrays when the capture ends, can then be replayed any
// number of times, and is emptied by the release.
struct Recording {
    bool on = false;
    std::vector<Call> calls;
    std::unordered_map<GLuint, Program> programs;
    std::map<std::string, GLuint> blockCopies;  // a uniform buffer's bytes, copied once
    // Every buffer made by CopyBuffer and NewBuffer, so that one call can delete them all. The
    // names held in calls and blockCopies refer to these and do not own them.
    std::vector<GLuint> buffers;
    // What the replay last set: each program's uniforms, the attributes'
    // constant values.
    std::unordered_map<GLuint, std::vector<uint32_t>> setWords;
    GLfloat setConstants[kAttribs][4] = {};
    // Says whether setConstants[i] is known to be in the context. The zeros it starts with are not
    // GL's initial value of (0, 0, 0, 1), so without this flag a recorded constant of four zeros
    // would wrongly count as already set.
    bool constantSet[kAttribs] = {};
};

// The one recording of the process, built on first use, so a wrapper may ask for it at any time,
// even before a capture has begun.
Recording& Rec() {
    static Recording s_rec;
    return s_rec;
}

GLint Int(GLenum name) {
    GLint v = 0;
    glGetIntegerv(name, &v);
    return v;
}

// The number of 32-bit components glGetUniform writes for one element of this type, such as 3 for
// a vec3 or 12 for a mat3x4. A number too small would let the query overwrite the next uniform's
// words. Scalars, booleans and samplers fall to the default of 1.
uint32_t UniformWords(GLenum type) {
    switch (type) {
        case GL_FLOAT_VEC2: case GL_INT_VEC2: case GL_UNSIGNED_INT_VEC2: case GL_BOOL_VEC2: return 2;
        case GL_FLOAT_VEC3: case GL_INT_VEC3: case GL_UNSIGNED_INT_VEC3: case GL_BOOL_VEC3: return 3;
        case GL_FLOAT_VEC4: case GL_INT_VEC4: case GL_UNSIGNED_INT_VEC4: case GL_BOOL_VEC4: case GL_FLOAT_MAT2:
            return 4;
        case GL_FLOAT_MAT2x3: case GL_FLOAT_MAT3x2: return 6;
        case GL_FLOAT_MAT2x4: case GL_FLOAT_MAT4x2: return 8;
        case GL_FLOAT_MAT3: return 9;
        case GL_FLOAT_MAT3x4: case GL_FLOAT_MAT4x3: return 12;
        case GL_FLOAT_MAT4: return 16;
        default: return 1;
    }
}

// Together with UnsignedUniform, picks the glGetUniform variant. Types that neither accepts, such
// as ints, booleans and samplers, are read as signed integers, and ApplyUniforms sets them as
// signed integers too.
bool FloatUniform(GLenum type) {
    switch (type) {
        case GL_FLOAT: case GL_FLOAT_VEC2: case GL_FLOAT_VEC3: case GL_FLOAT_VEC4: case GL_FLOAT_MAT2:
        case GL_FLOAT_MAT3: case GL_FLOAT_MAT4: case GL_FLOAT_MAT2x3: case GL_FLOAT_MAT2x4: case GL_FLOAT_MAT3x2:
        case GL_FLOAT_MAT3x4: case GL_FLOAT_MAT4x2: case GL_FLOAT_MAT4x3:
            return true;
        default:
            return false;
    }
}

bool UnsignedUniform(GLenum type) {
    return type == GL_UNSIGNED_INT || type == GL_UNSIGNED_INT_VEC2 || type == GL_UNSIGNED_INT_VEC3 ||
           type == GL_UNSIGNED_INT_VEC4;
}

// Answers the uniform layout of a program, querying GL the first time a recording meets the name
// and using the stored layout after that. It therefore relies on the program not being relinked
// during a recording. The reference stays valid when further programs are added, since
// unordered_map does not move its elements.
const Program& ProgramOf(GLuint name) {
    Recording& rec = Rec();
    auto found = rec.programs.find(name);
    if (found != rec.programs.end())
        return found->second;
    Program p;
    GLint count = 0, longest = 0;
    glGetProgramiv(name, GL_ACTIVE_UNIFORMS, &count);
    glGetProgramiv(name, GL_ACTIVE_UNIFORM_MAX_LENGTH, &longest);
    // The longest name counts its terminating null. At least 1 is assumed, so the buffer is not
    // empty for a program without uniforms.
    std::vector<char> text(size_t(std::max(longest, 1)) + 16);
    for (GLint i = 0; i < count; ++i) {
        GLint size = 0;
        GLenum type = 0;
        glGetActiveUniform(name, GLuint(i), GLsizei(text.size()), nullptr, &size, &type, text.data());
        std::string base = text.data();
        // GL reports an array under the name of its first element. The suffix is cut so that the
        // loop below can put each index on: "lights[0]" with size 4 becomes "lights" and then
        // "lights[0]" to "lights[3]".
        if (base.size() > 3 && base.compare(base.size() - 3, 3, "[0]") == 0)
            base.resize(base.size() - 3);
        for (GLint e = 0; e < size; ++e) {
            // Each element gets a location query of its own, so elements can later be compared and
            // set one by one. A change to one element of a large array then costs one glUniform
            // call.
            const std::string element = size > 1 ? base + "[" + std::to_string(e) + "]" : base;
            const GLint location = glGetUniformLocation(name, element.c_str());
            if (location < 0)
                continue;  // in a uniform block
            p.uniforms.push_back({location, type, UniformWords(type)});
            p.words += UniformWords(type);
        }
    }
    GLint blocks = 0;
    glGetProgramiv(name, GL_ACTIVE_UNIFORM_BLOCKS, &blocks);
    for (GLint b = 0; b < blocks; ++b) {
        GLint binding = 0;
        glGetActiveUniformBlockiv(name, GLuint(b), GL_UNIFORM_BLOCK_BINDING, &binding);
        p.blockBindings.push_back(GLuint(binding));
    }
    return rec.programs.emplace(name, std::move(p)).first->second;
}

// Reads the context's current state into s. The queries make the driver answer for every field,
// which is slow but happens only while recording, not in the replay.
void ReadState(State* s) {
    // A GL query that fails leaves its destination untouched, so clearing first gives such a field
    // a defined 0.
    memset(s, 0, sizeof(*s));
    s->drawFbo = Int(GL_DRAW_FRAMEBUFFER_BINDING);
    s->readFbo = Int(GL_READ_FRAMEBUFFER_BINDING);
    glGetIntegerv(GL_VIEWPORT, s->viewport);
    s->scissorOn = glIsEnabled(GL_SCISSOR_TEST);
    glGetIntegerv(GL_SCISSOR_BOX, s->scissor);
    s->blendOn = glIsEnabled(GL_BLEND);
    s->blendSrcRgb = Int(GL_BLEND_SRC_RGB);
    s->blendDstRgb = Int(GL_BLEND_DST_RGB);
    s->blendSrcAlpha = Int(GL_BLEND_SRC_ALPHA);
    s->blendDstAlpha = Int(GL_BLEND_DST_ALPHA);
    s->blendEqRgb = Int(GL_BLEND_EQUATION_RGB);
    s->blendEqAlpha = Int(GL_BLEND_EQUATION_ALPHA);
    glGetFloatv(GL_BLEND_COLOR, s->blendColor);
    s->depthOn = glIsEnabled(GL_DEPTH_TEST);
    s->depthFunc = Int(GL_DEPTH_FUNC);
    s->depthMask = Int(GL_DEPTH_WRITEMASK);
    s->cullOn = glIsEnabled(GL_CULL_FACE);
    s->cullFace = Int(GL_CULL_FACE_MODE);
    s->frontFace = Int(GL_FRONT_FACE);
    glGetIntegerv(GL_COLOR_WRITEMASK, s->colorMask);
    s->stencilOn = glIsEnabled(GL_STENCIL_TEST);
    s->stencilFunc = Int(GL_STENCIL_FUNC);
    s->stencilRef = Int(GL_STENCIL_REF);
    s->stencilValueMask = Int(GL_STENCIL_VALUE_MASK);
    s->stencilFail = Int(GL_STENCIL_FAIL);
    s->stencilDepthFail = Int(GL_STENCIL_PASS_DEPTH_FAIL);
    s->stencilPass = Int(GL_STENCIL_PASS_DEPTH_PASS);
    s->stencilWriteMask = Int(GL_STENCIL_WRITEMASK);
    s->offsetOn = glIsEnabled(GL_POLYGON_OFFSET_FILL);
    glGetFloatv(GL_POLYGON_OFFSET_FACTOR, &s->offsetFactor);
    glGetFloatv(GL_POLYGON_OFFSET_UNITS, &s->offsetUnits);
    glGetFloatv(GL_COLOR_CLEAR_VALUE, s->clearColor);
    glGetFloatv(GL_DEPTH_CLEAR_VALUE, &s->clearDepth);
    s->clearStencil = Int(GL_STENCIL_CLEAR_VALUE);
    s->program = Int(GL_CURRENT_PROGRAM);
    // Texture and sampler bindings are read through the active unit, so the loop has to switch it.
    // The client's unit is put back below, or its next glBindTexture would land on unit 15.
    const GLint active = Int(GL_ACTIVE_TEXTURE);
    for (GLuint unit = 0; unit < kUnits; ++unit) {
        glActiveTexture(GL_TEXTURE0 + unit);
        s->textures[unit][0] = Int(GL_TEXTURE_BINDING_2D);
        s->textures[unit][1] = Int(GL_TEXTURE_BINDING_CUBE_MAP);
        s->samplers[unit] = Int(GL_SAMPLER_BINDING);
    }
    glActiveTexture(GLenum(active));
}

// Copies bytes [offset, offset + bytes) of a buffer into a new one of the
// recording's, on the device.
GLuint CopyBuffer(GLuint source, intptr_t offset, GLsizeiptr bytes) {
    GLuint copy = 0;
    glGenBuffers(1, &copy);
    // Entered in the recording at once, so the release will delete it.
    Rec().buffers.push_back(copy);
    glBindBuffer(GL_COPY_READ_BUFFER, source);
    glBindBuffer(GL_COPY_WRITE_BUFFER, copy);
    glBufferData(GL_COPY_WRITE_BUFFER, bytes, nullptr, GL_STATIC_DRAW);
    glCopyBufferSubData(GL_COPY_READ_BUFFER, GL_COPY_WRITE_BUFFER, offset, 0, bytes);
    return copy;
}

// Makes a buffer of the recording's from client memory, with the same binding effects as
// CopyBuffer on the write target.
GLuint NewBuffer(const void* bytes, GLsizeiptr size) {
    GLuint copy = 0;
    glGenBuffers(1, &copy);
    Rec().buffers.push_back(copy);
    glBindBuffer(GL_COPY_WRITE_BUFFER, copy);
    glBufferData(GL_COPY_WRITE_BUFFER, size, bytes, GL_STATIC_DRAW);
    return copy;
}

// Brings a buffer's bytes to the processor. The result is empty when nothing is asked for or the
// mapping fails, so callers go by the size of the string, not by the size they asked for.
std::string ReadBuffer(GLuint buffer, intptr_t offset, GLsizeiptr bytes) {
    std::string out;
    if (bytes <= 0)
        return out;
    glBindBuffer(GL_COPY_READ_BUFFER, buffer);
    if (const void* p = glMapBufferRange(GL_COPY_READ_BUFFER, offset, bytes, GL_MAP_READ_BIT)) {
        out.assign(static_cast<const char*>(p), size_t(bytes));
        glUnmapBuffer(GL_COPY_READ_BUFFER);
    }
    return out;
}

// Serves both index types and the component types of attributes; 4 covers the float and 32-bit
// integer cases.
uint32_t TypeBytes(GLenum type) {
    switch (type) {
        case GL_BYTE: case GL_UNSIGNED_BYTE: return 1;
        case GL_SHORT: case GL_UNSIGNED_SHORT: case GL_HALF_FLOAT: return 2;
        default: return 4;
    }
}

// Fills the call's uniform values and uniform blocks from the context. The words are laid out in
// the order of p.uniforms, which ApplyUniforms walks again with the same running offset.
void ReadUniforms(const Program& p, GLuint program, Call* call) {
    call->uniformWords.resize(p.words);
    uint32_t at = 0;
    for (const Uniform& u : p.uniforms) {
        uint32_t* words = call->uniformWords.data() + at;
        if (FloatUniform(u.type))
            glGetUniformfv(program, u.location, reinterpret_cast<GLfloat*>(words));
        else if (UnsignedUniform(u.type))
            glGetUniformuiv(program, u.location, words);
        else
            glGetUniformiv(program, u.location, reinterpret_cast<GLint*>(words));
        at += u.words;
    }
    Recording& rec = Rec();
    for (GLuint binding : p.blockBindings) {
        GLint buffer = 0;
        glGetIntegeri_v(GL_UNIFORM_BUFFER_BINDING, binding, &buffer);
        // Nothing is bound at this point, so there is no block data to record.
        if (!buffer)
            continue;
        GLint64 start = 0, size = 0;
        glGetInteger64i_v(GL_UNIFORM_BUFFER_START, binding, &start);
        glGetInteger64i_v(GL_UNIFORM_BUFFER_SIZE, binding, &size);
        if (!size) {  // bound whole
            glBindBuffer(GL_COPY_READ_BUFFER, GLuint(buffer));
            glGetBufferParameteri64v(GL_COPY_READ_BUFFER, GL_BUFFER_SIZE, &size);
        }
        const std::string bytes = ReadBuffer(GLuint(buffer), intptr_t(start), GLsizeiptr(size));
        // The bytes themselves are the key, so draws whose blocks have equal contents share one
        // buffer. A block that is the same for 100 draws is stored once, while any changed byte
        // makes a new copy.
        GLuint& copy = rec.blockCopies[bytes];
        if (!copy)
            copy = NewBuffer(bytes.data(), GLsizeiptr(bytes.size()));
        call->blocks.emplace_back(binding, copy);
        call->blockSizes.push_back(GLsizeiptr(bytes.size()));
    }
}

// The vertices of indices [low, high] of every enabled attribute, copied
// buffer by buffer; the copies' offsets are rebased so that the indices
// stay as they are.
void ReadAttribs(Call* call, GLint low, GLint high) {
    std::map<GLuint, std::pair<intptr_t, intptr_t>> ranges;  // source buffer: first byte, end
    struct Source {
        GLuint buffer;
        intptr_t offset;
        GLint stride;
    } sources[kAttribs] = {};
    // First pass: note where each enabled attribute reads and widen the byte range needed of its
    // source buffer. Copying waits until all ranges are known, so attributes interleaved in one
    // buffer share one copy.
    for (GLuint i = 0; i < kAttribs; ++i) {
        Attrib& a = call->attribs[i];
        GLint enabled = 0;
        glGetVertexAttribiv(i, GL_VERTEX_ATTRIB_ARRAY_ENABLED, &enabled);
        if (!enabled) {
            // With the array disabled, the shader reads the context's current value for this
            // attribute, so that is what the draw depends on.
            glGetVertexAttribfv(i, GL_CURRENT_VERTEX_ATTRIB, a.constant);
            continue;
        }
        a.enabled = true;
        GLint buffer = 0, divisor = 0;
        glGetVertexAttribiv(i, GL_VERTEX_ATTRIB_ARRAY_BUFFER_BINDING, &buffer);
        glGetVertexAttribiv(i, GL_VERTEX_ATTRIB_ARRAY_SIZE, &a.size);
        glGetVertexAttribiv(i, GL_VERTEX_ATTRIB_ARRAY_TYPE, &a.type);
        glGetVertexAttribiv(i, GL_VERTEX_ATTRIB_ARRAY_NORMALIZED, &a.normalized);
        glGetVertexAttribiv(i, GL_VERTEX_ATTRIB_ARRAY_STRIDE, &a.stride);
        glGetVertexAttribiv(i, GL_VERTEX_ATTRIB_ARRAY_INTEGER, &a.integer);
        glGetVertexAttribiv(i, GL_VERTEX_ATTRIB_ARRAY_DIVISOR, &divisor);
        void* pointer = nullptr;
        glGetVertexAttribPointerv(i, GL_VERTEX_ATTRIB_ARRAY_POINTER, &pointer);
        const intptr_t offset = reinterpret_cast<intptr_t>(pointer);
        const GLint elementBytes = a.size * GLint(TypeBytes(GLenum(a.type)));
        // A stride of 0 means tightly packed in GL, so three floats give 12. The resolved value is
        // needed for the byte arithmetic here and is stored for the replay.
        const GLint stride = a.stride ? a.stride : elementBytes;
        const GLint from = divisor ? 0 : low, to = divisor ? 0 : high;
        sources[i] = {GLuint(buffer), offset, stride};
        // The end covers just the last element, not a whole stride, so the copy does not run past
        // a buffer that stops right after its last vertex. With stride 20 and indices 0 to 3, a
        // position of 12 bytes at offset 0 needs [0, 72) and a uv of 8 bytes at offset 12 needs
        // [12, 80); joined, 80 bytes are copied.
        const intptr_t begin = offset + intptr_t(from) * stride, end = offset + intptr_t(to) * stride + elementBytes;
        auto [it, inserted] = ranges.emplace(GLuint(buffer), std::make_pair(begin, end));
        if (!inserted) {
            it->second.first = std::min(it->second.first, begin);
            it->second.second = std::max(it->second.second, end);
        }
    }
    std::map<GLuint, GLuint> copies;
    for (const auto& [buffer, range] : ranges) {
        const GLsizeiptr bytes = GLsizeiptr(range.second - range.first);
        // Buffer 0 means the attribute points into client memory. Its range then holds addresses
        // instead of offsets, and the bytes are uploaded from there, so the replay reads from a
        // buffer in both cases.
        copies[buffer] = buffer ? CopyBuffer(buffer, range.first, bytes)
                                : NewBuffer(reinterpret_cast<const void*>(range.first), bytes);
    }
    for (GLuint i = 0; i < kAttribs; ++i) {
        Attrib& a = call->attribs[i];
        if (!a.enabled)
            continue;
        a.buffer = copies[sources[i].buffer];
        // Subtracting the range's start makes the old indices fit the shorter copy. With offset 4,
        // stride 16 and lowest index 10, the range starts at 164 and the new offset is -160; index
        // 10 then reads at -160 + 160 = 0, the copy's first byte.
        a.offset = sources[i].offset - ranges[sources[i].buffer].first;
        a.stride = sources[i].stride;
    }
}

// Records a draw: its state, uniforms, vertices and indices. The buffer
// bindings the copies use are put back, so the client's own tracking of
// them stays right.
void RecordDraw(Kind kind, GLenum mode, GLint first, GLsizei count, GLenum indexType, const void* indices) {
    // Read before anything else, since every helper that copies or reads a buffer rebinds these
    // targets.
    const GLint copyRead = Int(GL_COPY_READ_BUFFER_BINDING), copyWrite = Int(GL_COPY_WRITE_BUFFER_BINDING);
    Call call;
    call.kind = kind;
    ReadState(&call.state);
    call.mode = mode;
    call.first = first;
    call.count = count;
    call.indexType = indexType;
    const GLuint program = GLuint(call.state.program);
    if (program)
        ReadUniforms(ProgramOf(program), program, &call);
    // For an unindexed draw the vertices used are consecutive: first 4 and count 6 use 4 to 9. An
    // indexed draw replaces both bounds below.
    GLint low = first, high = first + count - 1;
    if (kind == Kind::DrawIndexed) {
        const GLint elementBuffer = Int(GL_ELEMENT_ARRAY_BUFFER_BINDING);
        const GLsizeiptr bytes = GLsizeiptr(count) * TypeBytes(indexType);
        // With no element buffer bound, `indices` is a real pointer to client memory; otherwise it
        // is a byte offset into that buffer.
        const std::string data = elementBuffer
                                     ? ReadBuffer(GLuint(elementBuffer), reinterpret_cast<intptr_t>(indices), bytes)
                                     : std::string(static_cast<const char*>(indices), size_t(bytes));
        // The indices are scanned for the range of vertices they use, so ReadAttribs need not copy
        // a whole shared vertex buffer for each draw. The loop is also bounded by the bytes really
        // read, which may be none.
        low = INT32_MAX, high = 0;
        for (GLsizei i = 0; i < count && size_t(i + 1) * TypeBytes(indexType) <= data.size(); ++i) {
            uint32_t index = 0;
            // Copies 1, 2 or 4 bytes into the low end of a zeroed word, which gives the right
            // value on a little-endian machine: the bytes 05 01 of a 16-bit index become 261.
            memcpy(&index, data.data() + size_t(i) * TypeBytes(indexType), TypeBytes(indexType));
            low = std::min(low, GLint(index));
            high = std::max(high, GLint(index));
        }
        // No index was read, so low still has its starting value. A range of vertex 0 alone keeps
        // the size arithmetic in ReadAttribs sensible.
        if (low > high)
            low = high = 0;
        call.indices = NewBuffer(data.data(), GLsizeiptr(data.size()));
    }
    ReadAttribs(&call, low, high);
    glBindBuffer(GL_COPY_READ_BUFFER, GLuint(copyRead));
    glBindBuffer(GL_COPY_WRITE_BUFFER, GLuint(copyWrite));
    Rec().calls.push_back(std::move(call));
}

// Records a clear or a blit, which need the fixed state but no uniforms or vertices. `blit` is
// null for a clear and otherwise points to eight coordinates.
void RecordOther(Kind kind, GLbitfield mask, const GLint* blit, GLenum filter) {
    Call call;
    call.kind = kind;
    ReadState(&call.state);
    call.mask = mask;
    if (blit)
        std::copy(blit, blit + 8, call.blit);
    call.filter = filter;
    Rec().calls.push_back(std::move(call));
}

void Enable(GLenum cap, GLint on) {
    if (on)
        glEnable(cap);
    else
        glDisable(cap);
}

// Compares bit by bit, floats included. Values that are equal but differ in bits, such as 0 and
// -0, count as different, which costs just a redundant GL call.
template <typename T, size_t N>
bool Differ(const T (&a)[N], const T (&b)[N]) {
    return memcmp(a, b, sizeof(a)) != 0;
}

// Sets the state of `to` that differs from `from` (all of it without `from`).
void ApplyState(const State& to, const State* from) {
    // Tested first in each condition below, so the short circuit keeps a null `from` from being
    // read.
    const bool all = !from;
    if (all || to.drawFbo != from->drawFbo)
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, GLuint(to.drawFbo));
    if (all || to.readFbo != from->readFbo)
        glBindFramebuffer(GL_READ_FRAMEBUFFER, GLuint(to.readFbo));
    if (all || Differ(to.viewport, from->viewport))
        glViewport(to.viewport[0], to.viewport[1], to.viewport[2], to.viewport[3]);
    if (all || to.scissorOn != from->scissorOn)
        Enable(GL_SCISSOR_TEST, to.scissorOn);
    if (all || Differ(to.scissor, from->scissor))
        glScissor(to.scissor[0], to.scissor[1], to.scissor[2], to.scissor[3]);
    if (all || to.blendOn != from->blendOn)
        Enable(GL_BLEND, to.blendOn);
    if (all || to.blendSrcRgb != from->blendSrcRgb || to.blendDstRgb != from->blendDstRgb ||
        to.blendSrcAlpha != from->blendSrcAlpha || to.blendDstAlpha != from->blendDstAlpha)
        glBlendFuncSeparate(GLenum(to.blendSrcRgb), GLenum(to.blendDstRgb), GLenum(to.blendSrcAlpha),
                            GLenum(to.blendDstAlpha));
    if (all || to.blendEqRgb != from->blendEqRgb || to.blendEqAlpha != from->blendEqAlpha)
        glBlendEquationSeparate(GLenum(to.blendEqRgb), GLenum(to.blendEqAlpha));
    if (all || Differ(to.blendColor, from->blendColor))
        glBlendColor(to.blendColor[0], to.blendColor[1], to.blendColor[2], to.blendColor[3]);
    if (all || to.depthOn != from->depthOn)
        Enable(GL_DEPTH_TEST, to.depthOn);
    if (all || to.depthFunc != from->depthFunc)
        glDepthFunc(GLenum(to.depthFunc));
    if (all || to.depthMask != from->depthMask)
        glDepthMask(GLboolean(to.depthMask));
    if (all || to.cullOn != from->cullOn)
        Enable(GL_CULL_FACE, to.cullOn);
    if (all || to.cullFace != from->cullFace)
        glCullFace(GLenum(to.cullFace));
    if (all || to.frontFace != from->frontFace)
        glFrontFace(GLenum(to.frontFace));
    if (all || Differ(to.colorMask, from->colorMask))
        glColorMask(GLboolean(to.colorMask[0]), GLboolean(to.colorMask[1]), GLboolean(to.colorMask[2]),
                    GLboolean(to.colorMask[3]));
    if (all || to.stencilOn != from->stencilOn)
        Enable(GL_STENCIL_TEST, to.stencilOn);
    if (all || to.stencilFunc != from->stencilFunc || to.stencilRef != from->stencilRef ||
        to.stencilValueMask != from->stencilValueMask)
        glStencilFunc(GLenum(to.stencilFunc), to.stencilRef, GLuint(to.stencilValueMask));
    if (all || to.stencilFail != from->stencilFail || to.stencilDepthFail != from->stencilDepthFail ||
        to.stencilPass != from->stencilPass)
        glStencilOp(GLenum(to.stencilFail), GLenum(to.stencilDepthFail), GLenum(to.stencilPass));
    if (all || to.stencilWriteMask != from->stencilWriteMask)
        glStencilMask(GLuint(to.stencilWriteMask));
    if (all || to.offsetOn != from->offsetOn)
        Enable(GL_POLYGON_OFFSET_FILL, to.offsetOn);
    if (all || to.offsetFactor != from->offsetFactor || to.offsetUnits != from->offsetUnits)
        glPolygonOffset(to.offsetFactor, to.offsetUnits);
    if (all || Differ(to.clearColor, from->clearColor))
        glClearColor(to.clearColor[0], to.clearColor[1], to.clearColor[2], to.clearColor[3]);
    if (all || to.clearDepth != from->clearDepth)
        glClearDepthf(to.clearDepth);
    if (all || to.clearStencil != from->clearStencil)
        glClearStencil(to.clearStencil);
    // The program has to be current before ApplyUniforms runs, because glUniform calls act on the
    // current program.
    if (all || to.program != from->program)
        glUseProgram(GLuint(to.program));
    for (GLuint unit = 0; unit < kUnits; ++unit) {
        const bool texturesDiffer = all || Differ(to.textures[unit], from->textures[unit]);
        const bool samplerDiffers = all || to.samplers[unit] != from->samplers[unit];
        if (!texturesDiffer && !samplerDiffers)
            continue;
        // Texture binds go to the active unit, so it is switched first, and just for units that
        // change. glBindSampler takes the unit as an argument and does not depend on it.
        glActiveTexture(GL_TEXTURE0 + unit);
        if (texturesDiffer) {
            glBindTexture(GL_TEXTURE_2D, GLuint(to.textures[unit][0]));
            glBindTexture(GL_TEXTURE_CUBE_MAP, GLuint(to.textures[unit][1]));
        }
        if (samplerDiffers)
            glBindSampler(unit, GLuint(to.samplers[unit]));
    }
}

// Sets the uniforms of the call's program whose values differ from those
// the replay last gave that program.
void ApplyUniforms(const Call& call) {
    const GLuint program = GLuint(call.state.program);
    if (!program)
        return;
    // RecordDraw stored the layout for every nonzero program it recorded, so the lookup finds it.
    const Program& p = Rec().programs.at(program);
    std::vector<uint32_t>& set = Rec().setWords[program];
    // The first time a program is replayed its stored words are empty, so the sizes differ and
    // every uniform is set. After that the memory of set values carries over from call to call and
    // from replay to replay, which holds as long as nothing else changes these programs' uniforms
    // in between.
    const bool first = set.size() != call.uniformWords.size();
    uint32_t at = 0;
    for (const Uniform& u : p.uniforms) {
        const uint32_t* words = call.uniformWords.data() + at;
        if (first || memcmp(set.data() + at, words, u.words * 4) != 0) {
            const GLfloat* f = reinterpret_cast<const GLfloat*>(words);
            const GLint* i = reinterpret_cast<const GLint*>(words);
            switch (u.type) {
                case GL_FLOAT: glUniform1fv(u.location, 1, f); break;
                case GL_FLOAT_VEC2: glUniform2fv(u.location, 1, f); break;
                case GL_FLOAT_VEC3: glUniform3fv(u.location, 1, f); break;
                case GL_FLOAT_VEC4: glUniform4fv(u.location, 1, f); break;
                // The values are not transposed, because glGetUniform delivered them in the same
                // column order that these calls expect.
                case GL_FLOAT_MAT2: glUniformMatrix2fv(u.location, 1, GL_FALSE, f); break;
                case GL_FLOAT_MAT3: glUniformMatrix3fv(u.location, 1, GL_FALSE, f); break;
                case GL_FLOAT_MAT4: glUniformMatrix4fv(u.location, 1, GL_FALSE, f); break;
                case GL_FLOAT_MAT2x3: glUniformMatrix2x3fv(u.location, 1, GL_FALSE, f); break;
                case GL_FLOAT_MAT2x4: glUniformMatrix2x4fv(u.location, 1, GL_FALSE, f); break;
                case GL_FLOAT_MAT3x2: glUniformMatrix3x2fv(u.location, 1, GL_FALSE, f); break;
                case GL_FLOAT_MAT3x4: glUniformMatrix3x4fv(u.location, 1, GL_FALSE, f); break;
                case GL_FLOAT_MAT4x2: glUniformMatrix4x2fv(u.location, 1, GL_FALSE, f); break;
                case GL_FLOAT_MAT4x3: glUniformMatrix4x3fv(u.location, 1, GL_FALSE, f); break;
                case GL_UNSIGNED_INT: glUniform1uiv(u.location, 1, words); break;
                case GL_UNSIGNED_INT_VEC2: glUniform2uiv(u.location, 1, words); break;
                case GL_UNSIGNED_INT_VEC3: glUniform3uiv(u.location, 1, words); break;
                case GL_UNSIGNED_INT_VEC4: glUniform4uiv(u.location, 1, words); break;
                case GL_INT_VEC2: case GL_BOOL_VEC2: glUniform2iv(u.location, 1, i); break;
                case GL_INT_VEC3: case GL_BOOL_VEC3: glUniform3iv(u.location, 1, i); break;
                case GL_INT_VEC4: case GL_BOOL_VEC4: glUniform4iv(u.location, 1, i); break;
                default: glUniform1iv(u.location, 1, i); break;  // ints, booleans, samplers
            }
        }
        at += u.words;
    }
    set = call.uniformWords;
    // Blocks are bound again for every draw without a comparison. The range starts at 0 because
    // the copy holds just the bytes that were bound.
    for (size_t b = 0; b < call.blocks.size(); ++b)
        glBindBufferRange(GL_UNIFORM_BUFFER, call.blocks[b].first, call.blocks[b].second, 0, call.blockSizes[b]);
}

// The vertex array of a recorded draw over the recording's copies.
GLuint BuildArray(const Call& call) {
    GLuint array = 0;
    glGenVertexArrays(1, &array);
    glBindVertexArray(array);
    for (GLuint i = 0; i < kAttribs; ++i) {
        const Attrib& a = call.attribs[i];
        if (!a.enabled)
            continue;
        // glVertexAttribPointer takes the buffer bound at that moment into the vertex array, so
        // each attribute's buffer must be bound before its pointer is set.
        glBindBuffer(GL_ARRAY_BUFFER, a.buffer);
        glEnableVertexAttribArray(i);
        const void* offset = reinterpret_cast<const void*>(a.offset);
        if (a.integer)
            glVertexAttribIPointer(i, a.size, GLenum(a.type), a.stride, offset);
        else
            glVertexAttribPointer(i, a.size, GLenum(a.type), GLboolean(a.normalized), a.stride, offset);
    }
    // The element buffer binding belongs to the vertex array, so it has to be made while the new
    // array is bound. The replay then needs no index buffer bind of its own.
    if (call.kind == Kind::DrawIndexed)
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, call.indices);
    return array;
}

}  // namespace

// The client's GL calls pass through these while the program runs.
void GL_APIENTRY glDrawElements(GLenum mode, GLsizei count, GLenum type, const void* indices) {
    if (Rec().on)
        RecordDraw(Kind::DrawIndexed, mode, 0, count, type, indices);
    RealDrawElements()(mode, count, type, indices);
}

void GL_APIENTRY glDrawArrays(GLenum mode, GLint first, GLsizei count) {
    if (Rec().on)
        RecordDraw(Kind::Draw, mode, first, count, 0, nullptr);
    RealDrawArrays()(mode, first, count);
}

void GL_APIENTRY glClear(GLbitfield mask) {
    if (Rec().on)
        RecordOther(Kind::Clear, mask, nullptr, 0);
    RealClear()(mask);
}

void GL_APIENTRY glBlitFramebuffer(GLint srcX0, GLint srcY0, GLint srcX1, GLint srcY1, GLint dstX0, GLint dstY0,
                                   GLint dstX1, GLint dstY1, GLbitfield mask, GLenum filter) {
    if (Rec().on) {
        const GLint blit[8] = {srcX0, srcY0, srcX1, srcY1, dstX0, dstY0, dstX1, dstY1};
        RecordOther(Kind::Blit, mask, blit, filter);
    }
    RealBlit()(srcX0, srcY0, srcX1, srcY1, dstX0, dstY0, dstX1, dstY1, mask, filter);
}

// Drops any earlier recording first, so its buffers are freed and the new one starts with no
// stored program layouts or uniform values. The GL context has to be current.
void BenchGlCaptureBegin() {
    BenchGlCaptureRelease();
    Rec().on = true;
}

// Stops recording and prepares the draws for replay. It answers false when the frame held no draw,
// even if clears or blits were recorded.
bool BenchGlCaptureEnd() {
    Recording& rec = Rec();
    rec.on = false;
    // BuildArray changes both bindings. The client's element buffer needs no saving of its own,
    // since it comes back with its vertex array.
    const GLint array = Int(GL_VERTEX_ARRAY_BINDING), arrayBuffer = Int(GL_ARRAY_BUFFER_BINDING);
    for (Call& call : rec.calls)
        if (call.kind == Kind::Draw || call.kind == Kind::DrawIndexed)
            call.array = BuildArray(call);
    glBindVertexArray(GLuint(array));
    glBindBuffer(GL_ARRAY_BUFFER, GLuint(arrayBuffer));
    return BenchGlCaptureDraws() > 0;
}

// Issues the recorded calls in order with as few state changes as the recording allows, then
// presents. The context is left in the state of the last call, as nothing is put back for the
// client.
void BenchGlReplay() {
    Recording& rec = Rec();
    // Null for the first call, so each replay starts by setting the whole state and does not
    // depend on what the context held before. Later calls set just what differs from the one
    // before.
    const State* previous = nullptr;
    for (const Call& call : rec.calls) {
        ApplyState(call.state, previous);
        previous = &call.state;
        switch (call.kind) {
            case Kind::Clear:
                RealClear()(call.mask);
                break;
            case Kind::Blit:
                RealBlit()(call.blit[0], call.blit[1], call.blit[2], call.blit[3], call.blit[4], call.blit[5],
                           call.blit[6], call.blit[7], call.mask, call.filter);
                break;
            case Kind::Draw:
            case Kind::DrawIndexed:
                // Comes after ApplyState, which has made the call's program current.
                ApplyUniforms(call);
                glBindVertexArray(call.array);
                // Constant attribute values belong to the context and not to the vertex array, so
                // binding the array does not bring them. They are set just for disabled attributes
                // and when they differ from what the replay set last.
                for (GLuint i = 0; i < kAttribs; ++i) {
                    const Attrib& a = call.attribs[i];
                    if (a.enabled || (rec.constantSet[i] && !Differ(a.constant, rec.setConstants[i])))
                        continue;
                    glVertexAttrib4fv(i, a.constant);
                    memcpy(rec.setConstants[i], a.constant, sizeof(a.constant));
                    rec.constantSet[i] = true;
                }
                if (call.kind == Kind::Draw)
                    RealDrawArrays()(call.mode, call.first, call.count);
                else
                    RealDrawElements()(call.mode, call.count, call.indexType, nullptr);
                break;
        }
    }
    // The swap is not among the recorded calls, so the replay ends the frame itself on the current
    // draw surface.
    eglSwapBuffers(eglGetCurrentDisplay(), eglGetCurrentSurface(EGL_DRAW));
}

size_t BenchGlCaptureDraws() {
    size_t draws = 0;
    for (const Call& call : Rec().calls)
        draws += call.kind == Kind::Draw || call.kind == Kind::DrawIndexed;
    return draws;
}

// Counts clears and blits as well as draws.
size_t BenchGlCaptureCalls() {
    return Rec().calls.size();
}

// Deletes the vertex arrays and buffers the recording made, which needs their GL context to be
// current. Textures, programs and framebuffers belong to the client and are left alone. With
// nothing recorded no GL call is made, so releasing twice does no harm.
void BenchGlCaptureRelease() {
    Recording& rec = Rec();
    for (const Call& call : rec.calls)
        if (call.array)
            glDeleteVertexArrays(1, &call.array);
    if (!rec.buffers.empty())
        glDeleteBuffers(GLsizei(rec.buffers.size()), rec.buffers.data());
    // Also clears `on` and the replay's memory of uniforms and constants, so the next recording
    // assumes nothing about what the context holds.
    rec = Recording{};
}
