/*
 * Stands in for the renderer behind the OpenGL ES device. Tests fill one global fake with
 * textures, geometry, modes and model data, and a table of callbacks answers the device's
 * questions from it; several of those are fixed stubs. GlStream packs command records into a word
 * buffer, and Run hands that buffer to GlDdiExecute; the Create record brings the callback table
 * with it. The fake outlives a single test, so it has to be reset before it is filled again. The
 * last helpers read pixels back through GL and need a current context.
 */
#include "Engine/Gr/Gles3/GlTestUtil.h"

#include "Engine/Gr/Gles3/GlDdi.h"
#include "Engine/Gr/Img/ImgBlt.h"
#include "Engine/Gr/Img/ImgCalc.h"
#include "Engine/Gr/Img/ImgFmt.h"

#include <algorithm>
#include <cstring>
#include <random>

namespace {

// Made on first use and never deleted, so a late call during process exit still finds it. A reset
// assigns a new value to the same object, which keeps this reference good.
GlFakeRenderer& Fake() {
    static GlFakeRenderer* const s_fake = new GlFakeRenderer;
    return *s_fake;
}

// Null for an unknown id. The pointer leads into the map's own element, so it must not be kept
// across a reset.
GlFakeTexture* Find(uint32_t id) {
    auto found = Fake().textures.find(id);
    return found == Fake().textures.end() ? nullptr : &found->second;
}

size_t LevelBytes(uint32_t format, uint32_t width, uint32_t height, uint32_t level) {
    return size_t(ImgCalcFormatLevelSize(format, Coord2u{width, height}, level));
}

// Each side halves per level and stops at 1: an 8x2 texture at level 2 is 2x1, because 2 >> 2
// would be 0.
Coord2u LevelDims(const GlFakeTexture& t, uint32_t level) {
    return Coord2u{std::max(t.width >> level, 1u), std::max(t.height >> level, 1u)};
}

bool BltLevel(const GlFakeTexture& t, uint32_t face, uint32_t level, void* dest, uint32_t destFormat,
              uint32_t pitch) {
    // Levels are stored face by face, so face 2, level 1 of a three-level texture is slot 7. The
    // level needs its own check: one past the end would otherwise land in the next face's first
    // slot. A texture without bits, such as a render target, fails here.
    const size_t slot = size_t(face) * t.levels + level;
    if (level >= t.levels || slot >= t.bits.size() || t.bits[slot].empty())
        return false;
    uint8_t* destBits[1] = {static_cast<uint8_t*>(dest)};
    const uint8_t* sourceBits[1] = {t.bits[slot].data()};
    const uint32_t pitches[1] = {pitch};
    // The arrays have one entry because the level is converted by itself, at its own size rather
    // than the texture's.
    return ImgBltLevels(destBits, nullptr, destFormat, pitches, sourceBits, nullptr, t.storedFormat, nullptr,
                        LevelDims(t, level), 1, 0, nullptr);
}

// The ids stay in the fake's vector: the caller gets a pointer into it, good until that collage is
// changed or the fake is reset.
uint32_t CbCollage(uint32_t collageId, const uint32_t** ids) {
    auto found = Fake().collages.find(collageId);
    if (found == Fake().collages.end()) {
        *ids = nullptr;
        return 0;
    }
    *ids = found->second.data();
    return uint32_t(found->second.size());
}
void CbPerfWarning(const char*, int, const char*) {}
uint32_t CbConstants(uint32_t, const float (**constants)[4]) {
    *constants = nullptr;
    return 0;
}
bool CbQueryMetric(uint32_t, uint32_t metric, uint32_t* value) {
    GlFakeRenderer& f = Fake();
    // CbSetMode stores its mode unchecked, so the range test here is what keeps the array index in
    // bounds. A metric nobody has set gives false and leaves the value unwritten.
    if (f.mode > 2 || metric >= 26 || !(f.metricSet[f.mode] & (1u << metric)))
        return false;
    *value = f.metrics[f.mode][metric];
    return true;
}
bool CbGetMode(uint32_t, uint32_t* mode) {
    *mode = Fake().mode;
    return true;
}
uint32_t CbWindowOption(uint32_t) {
    return 0;
}
const char* CbTitle(uint32_t) {
    return "test";
}
void CbSetModeMetric(uint32_t, uint32_t mode, uint32_t metric, uint32_t value, bool) {
    // Values out of range are dropped silently. The bit set below is what lets CbQueryMetric tell
    // a metric stored as 0 from one never stored.
    if (mode > 2 || metric >= 26)
        return;
    Fake().metrics[mode][metric] = value;
    Fake().metricSet[mode] |= 1u << metric;
}
void CbSetMode(uint32_t, uint32_t mode, bool) {
    Fake().mode = mode;
}
void CbNoteReset(uint32_t) {}
GlFakeGeoset* FindDynaset(uint32_t id) {
    auto found = Fake().dynasets.find(id);
    return found == Fake().dynasets.end() ? nullptr : &found->second;
}
uint32_t CbDynasetFormat(uint32_t id) {
    GlFakeGeoset* d = FindDynaset(id);
    return d ? d->format : 0;
}
uint32_t CbDynasetIndexCount(uint32_t id) {
    GlFakeGeoset* d = FindDynaset(id);
    return d ? uint32_t(d->indices.size()) : 0;
}
// Bytes per vertex, the sum of the elements whose bits are set: 0x109 gives 12 + 4 + 8 = 24. A
// format of 0 has stride 0, so callers that divide by the stride test the format first. The sizes
// must agree with those in CbConvert.
uint32_t FvfStride(uint32_t fvf) {
    uint32_t stride = 0;
    if (fvf & 0x1) stride += 12;
    if (fvf & 0x2) stride += 4;
    if (fvf & 0x4) stride += 12;
    if (fvf & 0x8) stride += 4;
    if (fvf & 0x10) stride += 12;
    if (fvf & 0x20) stride += 12;
    if (fvf & 0x40) stride += 12;
    for (uint32_t bit = 8; bit < 16; ++bit)
        if (fvf & (1u << bit))
            stride += 8;
    return stride;
}
uint32_t CbDynasetVertexCount(uint32_t id) {
    GlFakeGeoset* d = FindDynaset(id);
    return d && d->format ? uint32_t(d->vertices.size() / FvfStride(d->format)) : 0;
}
// The fake's dynasets hold world positions.
uint32_t CbDynasetFill(uint32_t id, uint32_t, uint32_t vertexCount, void* vertices, uint32_t vertexFormat,
                       uint32_t indexCount, uint16_t* indices, const void*, uint32_t) {
    GlFakeGeoset* d = FindDynaset(id);
    if (!d || vertexFormat != d->format)
        return 1;
    // Bounded both by the bytes stored and by the vertices asked for. If the dynaset holds fewer
    // than requested, the rest of the caller's buffer is not written.
    memcpy(vertices, d->vertices.data(), std::min<size_t>(d->vertices.size(), size_t(vertexCount) * FvfStride(vertexFormat)));
    if (indices)
        memcpy(indices, d->indices.data(), std::min<size_t>(d->indices.size(), indexCount) * 2);
    return 1;
}
// Depth of a vertex: its position through the row.
void CbDepths(float* depths, const void* vertices, uint32_t format, uint32_t count, const float* row) {
    const uint32_t stride = FvfStride(format);
    for (uint32_t i = 0; i < count; ++i) {
        float p[3];
        // The position comes first in the layout, so it starts at offset 0 of the vertex; a format
        // without it would have other data read as a position.
        memcpy(p, static_cast<const uint8_t*>(vertices) + size_t(i) * stride, 12);
        // A dot product plus an offset: position (0, 0, 5) with row (0, 0, 1, 2) has depth 7.
        depths[i] = p[0] * row[0] + p[1] * row[1] + p[2] * row[2] + row[3];
    }
}
// The fake's conversion copies the elements both formats have, in layout
// order; elements only the destination has are zero.
bool CbConvert(void* dest, uint32_t destFormat, const void* source, uint32_t sourceFormat, uint32_t count,
               const GrMatrix*, uint32_t) {
    // The layout order: position, group, normal, diffuse, tangent, bitangent, frame.
    static const uint32_t kOrder[7] = {0x1, 0x2, 0x4, 0x8, 0x10, 0x20, 0x40};
    const uint32_t destStride = FvfStride(destFormat), sourceStride = FvfStride(sourceFormat);
    for (uint32_t v = 0; v < count; ++v) {
        auto* d = static_cast<uint8_t*>(dest) + size_t(v) * destStride;
        const auto* s = static_cast<const uint8_t*>(source) + size_t(v) * sourceStride;
        // Clearing the whole vertex first is what makes elements missing from the source read as
        // zero, since the loops below only copy.
        memset(d, 0, destStride);
        // The two offsets advance separately, each only over elements its own format has. From 0x5
        // to 0x9, the position is copied and both stand at 12; 0x4 moves only the source to 24;
        // 0x8 moves only the destination to 16 and its four bytes stay zero.
        uint32_t doff = 0, soff = 0;
        for (uint32_t i = 0; i < 7; ++i) {
            const uint32_t bit = kOrder[i];
            const uint32_t size = bit == 0x2 ? 4 : bit == 0x8 ? 4 : 12;
            if ((destFormat & bit) && (sourceFormat & bit))
                memcpy(d + doff, s + soff, size);
            if (destFormat & bit)
                doff += size;
            if (sourceFormat & bit)
                soff += size;
        }
        // Bits 8 to 15 follow the seven fixed elements, eight bytes each, in the order FvfStride
        // counts them.
        for (uint32_t bit = 8; bit < 16; ++bit) {
            const uint32_t mask = 1u << bit;
            if ((destFormat & mask) && (sourceFormat & mask))
                memcpy(d + doff, s + soff, 8);
            if (destFormat & mask)
                doff += 8;
            if (sourceFormat & mask)
                soff += 8;
        }
    }
    return true;
}
// The vertex range is the geoset's whole vertex count, not the highest index used. An unknown id
// clears all three outputs, so a caller can test the count alone.
void CbGeosetIndices(uint32_t id, uint32_t* indexCount, const uint16_t** indices, uint32_t* vertexRange) {
    auto found = Fake().geosets.find(id);
    if (found == Fake().geosets.end()) {
        *indexCount = 0;
        *indices = nullptr;
        *vertexRange = 0;
        return;
    }
    *indexCount = uint32_t(found->second.indices.size());
    *indices = found->second.indices.data();
    *vertexRange = found->second.format ? uint32_t(found->second.vertices.size() / FvfStride(found->second.format)) : 0;
}
void CbGeosetVertices(uint32_t id, uint32_t* vertexCount, const void** vertices, uint32_t* vertexFormat) {
    auto found = Fake().geosets.find(id);
    // A geoset without a format is treated like an unknown one, because its stride of 0 could not
    // divide the byte count.
    if (found == Fake().geosets.end() || !found->second.format) {
        *vertexCount = 0;
        *vertices = nullptr;
        *vertexFormat = 0;
        return;
    }
    *vertexFormat = found->second.format;
    *vertexCount = uint32_t(found->second.vertices.size() / FvfStride(found->second.format));
    *vertices = found->second.vertices.data();
}
void CbMarkPresent(uint32_t, uint32_t, uint32_t) {}
const void* CbModelValue(uint32_t) {
    return nullptr;
}
void CbPerfCounter(uint32_t, uint32_t) {}
void CbGraphDescribe(uint32_t, GrPerfGraphDesc* desc) {
    *desc = {};
}
void CbGraphHandle(uint32_t, uintptr_t) {}
// The shader lookups from here to CbIsBinary find nothing. Callers get false, zero or null, and
// only CbProgram writes an output, a byte count of 0.
bool CbStages(uint32_t, uint32_t, uint32_t*, uint32_t (*)[9], uint32_t*, uint32_t*, bool*) {
    return false;
}
uint32_t CbConstRegister(const char*, uint32_t) {
    return 0;
}
const char* CbConstName(uint32_t) {
    return nullptr;
}
const void* CbBinary(uint32_t, uint32_t, uint32_t*, uint32_t*, uint32_t*, uint32_t*, const uint32_t**) {
    return nullptr;
}
const void* CbProgram(uint32_t, uint32_t* bytes) {
    *bytes = 0;
    return nullptr;
}
bool CbIsBinary(uint32_t) {
    return false;
}
// Counts the calls per texture so that a test can check how often the device let go of the bits;
// nothing is freed.
void CbReleaseBits(uint32_t id) {
    if (GlFakeTexture* t = Find(id))
        ++t->releases;
}
bool CbBlt(uint32_t id, void* dest, uint32_t format, uint32_t pitch, uint32_t level) {
    GlFakeTexture* t = Find(id);
    // Serves textures of type 0 only, whose single face is face 0. Type 2 goes through CbCubeBlt,
    // which takes the face.
    return t && t->type == 0 && BltLevel(*t, 0, level, dest, format, pitch);
}
bool CbBltRect(uint32_t id, void* const dest[], uint32_t format, const uint32_t pitch[], const uint32_t rect[4],
               uint32_t levels) {
    GlFakeTexture* t = Find(id);
    if (!t || t->type != 0)
        return false;
    // Stops at the smaller of the levels asked for and the levels present. Surplus destination
    // levels are left untouched and the call still succeeds.
    for (uint32_t level = 0; level < levels && level < t->levels; ++level) {
        const Coord2u dims = LevelDims(*t, level);
        // The corners shrink with the level but keep at least one texel. Rectangle 4,4 to 6,6 of
        // an 8x8 texture at level 2 shifts to 1,1 to 1,1, and the max below widens it to 1,1 to
        // 2,2.
        const uint32_t x0 = std::min(rect[0] >> level, dims.x - 1), y0 = std::min(rect[1] >> level, dims.y - 1);
        const uint32_t x1 = std::max(std::min(rect[2] >> level, dims.x), x0 + 1);
        const uint32_t y1 = std::max(std::min(rect[3] >> level, dims.y), y0 + 1);
        // Convert the whole level, then copy the rectangle's rows to where
        // dest points: the rectangle's first texel, as the renderer does.
        const uint32_t bpp = ImgFmtGetBitCount(format) / 8;
        // Rows are addressed by texel, so the destination format must be uncompressed, with whole
        // bytes per texel.
        std::vector<uint8_t> whole(size_t(dims.x) * dims.y * bpp);
        // A level that fails ends the call with false, although the levels before it have already
        // been written.
        if (!BltLevel(*t, 0, level, whole.data(), format, dims.x * bpp))
            return false;
        for (uint32_t y = y0; y < y1; ++y)
            memcpy(static_cast<uint8_t*>(dest[level]) + size_t(y - y0) * pitch[level],
                   whole.data() + (size_t(y) * dims.x + x0) * bpp, size_t(x1 - x0) * bpp);
    }
    return true;
}
bool CbCubeBlt(uint32_t id, uint32_t face, void* dest, uint32_t format, uint32_t pitch, uint32_t level) {
    GlFakeTexture* t = Find(id);
    return t && t->type == 2 && face < 6 && BltLevel(*t, face, level, dest, format, pitch);
}
void CbTextureInfo(uint32_t id, uint32_t* width, uint32_t* height, uint32_t* levels, uint32_t* flags) {
    GlFakeTexture* t = Find(id);
    *width = t ? t->width : 0;
    *height = t ? t->height : 0;
    *levels = t ? t->levels : 0;
    *flags = t ? t->flags : 0;
}
// A caller can count index up from 0 until this returns false. The bit count is that of the
// candidate format, not of the stored one.
bool CbTextureFormat(uint32_t id, uint32_t index, uint32_t* format, uint32_t* bits) {
    GlFakeTexture* t = Find(id);
    if (!t || index >= t->candidates.size()) {
        *format = GR_FORMATS;
        *bits = 0;
        return false;
    }
    *format = t->candidates[index];
    *bits = ImgFmtGetBitCount(*format);
    return true;
}
uint32_t CbTextureType(uint32_t id) {
    GlFakeTexture* t = Find(id);
    return t ? t->type : 0;
}
bool CbTextureExists(uint32_t id) {
    return Find(id) != nullptr;
}
// The same matrices are given whatever view is asked for, and the eye is at the origin.
void CbView(uint32_t, float view[16], float projection[16], float position[3]) {
    memcpy(view, Fake().view, sizeof Fake().view);
    memcpy(projection, Fake().projection, sizeof Fake().projection);
    position[0] = position[1] = position[2] = 0;
}
void CbRelative(uint32_t, uint32_t, uint32_t, GrMatrix*) {}
uint32_t CbMatrixArray(uint32_t modelId, uint32_t, const GrMatrix** matrices) {
    auto found = Fake().modelBones.find(modelId);
    if (found == Fake().modelBones.end() || found->second.empty()) {
        *matrices = nullptr;
        // A model with an empty bone list is answered like an unknown one, so a null pointer goes
        // together with a count of 0.
        return 0;
    }
    *matrices = reinterpret_cast<const GrMatrix*>(found->second.data());
    // Twelve floats make one matrix, so 24 stored floats are 2 matrices. Floats left over after
    // the last full twelve are not counted.
    return uint32_t(found->second.size() / 12);
}
uint32_t CbMatrixRows(uint32_t modelId, uint32_t, const float (**rows)[4]) {
    auto found = Fake().modelBones.find(modelId);
    if (found == Fake().modelBones.end() || found->second.empty()) {
        *rows = nullptr;
        return 0;
    }
    *rows = reinterpret_cast<const float (*)[4]>(found->second.data());
    // The same floats as CbMatrixArray, seen as rows of four. The count is still in matrices,
    // three rows each: 24 floats are 6 rows and the result is 2.
    return uint32_t(found->second.size() / 12);
}
bool CbTexPerturb(uint32_t modelId, uint32_t count, const int32_t values[], float (*out)[4]) {
    const auto& stored = Fake().modelPerturb[modelId];
    bool ok = true;
    for (uint32_t i = 0; i < count; ++i) {
        // An entry of -1 asks for nothing: its output keeps what the caller put there, and it does
        // not make the call fail.
        if (values[i] == -1)
            continue;
        // Only the low byte selects the stored value, so 0x0102 reads entry 2. An index past the
        // end makes the result false, but the other entries are still filled.
        const uint32_t j = uint32_t(values[i]) & 0xFF;
        if (j < stored.size())
            memcpy(out[i], stored[j].data(), 16);
        else
            ok = false;
    }
    return ok;
}
bool CbTexMatrices(uint32_t modelId, uint32_t count, const int32_t values[], const int32_t flags[],
                   float (*out)[16]) {
    // Recorded before any lookup, -1 entries included, so a test can inspect the request even when
    // it fails. Only the latest call is kept, and the flags have no effect on the matrices
    // returned.
    Fake().lastTexValues.assign(values, values + count);
    Fake().lastTexFlags.assign(flags, flags + count);
    const auto& stored = Fake().modelTexMatrices[modelId];
    bool ok = true;
    for (uint32_t i = 0; i < count; ++i) {
        if (values[i] == -1)
            continue;
        const uint32_t j = uint32_t(values[i]) & 0xFF;
        if (j < stored.size())
            memcpy(out[i], stored[j].data(), 64);
        else
            ok = false;
    }
    return ok;
}

// Filled by position, so the order must be that of the fields in GrDdiCallbacks. Neighbours with
// the same signature, such as CbDynasetFormat and CbDynasetIndexCount, would still compile if
// swapped. CbProgram serves two slots.
const GrDdiCallbacks kFakeCallbacks = {
    CbCollage,       CbPerfWarning,    CbConstants,     CbQueryMetric,       CbGetMode,
    CbWindowOption,  CbTitle,          CbSetModeMetric, CbSetMode,           CbNoteReset,
    CbDynasetFormat, CbDynasetIndexCount, CbDynasetVertexCount, CbDynasetFill, CbDepths,
    CbConvert,       CbGeosetIndices,  CbGeosetVertices, CbMarkPresent,      CbModelValue,
    CbPerfCounter,   CbGraphDescribe,  CbGraphHandle,   CbStages,            CbConstRegister,
    CbConstName,     CbBinary,         CbProgram,       CbProgram,           CbIsBinary,
    CbReleaseBits,   CbBlt,            CbBltRect,       CbCubeBlt,           CbTextureInfo,
    CbTextureFormat, CbTextureType,    CbTextureExists, CbView,              CbRelative,
    CbMatrixArray,   CbMatrixRows,     CbTexPerturb,    CbTexMatrices,
};

GLuint Compile(GLenum type, const char* text) {
    GLuint shader = glCreateShader(type);
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    return shader;
}

GLuint FetchProgram() {
    static GLuint s_program;
    // A program goes away with its context, and tests create and destroy contexts. The remembered
    // id is therefore checked, and the program is built again when GL no longer knows it.
    if (s_program && glIsProgram(s_program))
        return s_program;
    // Vertices 0, 1 and 2 become (-1,-1), (3,-1) and (-1,3): one triangle that covers the whole
    // viewport and needs no vertex buffer.
    const char* vs = "#version 300 es\n"
                     "void main() {\n"
                     "  vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);\n"
                     "  gl_Position = vec4(p, 0.0, 1.0);\n"
                     "}\n";
    // texelFetch reads exactly one texel of the chosen level, without filtering. Scale and bias
    // let a test bring values outside 0 to 1 into the range an 8-bit target can hold.
    const char* fs = "#version 300 es\n"
                     "precision highp float;\n"
                     "uniform highp sampler2D s;\n"
                     "uniform int lod;\n"
                     "uniform vec4 scale;\n"
                     "uniform vec4 bias;\n"
                     "out vec4 color;\n"
                     "void main() { color = texelFetch(s, ivec2(gl_FragCoord.xy), lod) * scale + bias; }\n";
    s_program = glCreateProgram();
    GLuint v = Compile(GL_VERTEX_SHADER, vs), f = Compile(GL_FRAGMENT_SHADER, fs);
    glAttachShader(s_program, v);
    glAttachShader(s_program, f);
    glLinkProgram(s_program);
    // The shaders are still attached, so GL only marks them here and frees them together with the
    // program.
    glDeleteShader(v);
    glDeleteShader(f);
    return s_program;
}

}  // namespace

GlFakeRenderer& GlFake() {
    return Fake();
}

// References returned by the functions that add textures end here; the one from GlFake stays
// usable.
void GlFakeReset() {
    Fake() = GlFakeRenderer{};
}

const GrDdiCallbacks* GlFakeCallbacks() {
    return &kFakeCallbacks;
}

// Fills the levels of one face from a generator whose sequence the C++ standard fixes, so equal
// arguments give equal contents. An id already in use is overwritten. The reference lets a test
// change type, flags or bits afterwards.
GlFakeTexture& GlFakeAddTexture(uint32_t id, uint32_t storedFormat, uint32_t width, uint32_t height,
                                uint32_t levels, std::vector<uint32_t> candidates, uint32_t seed) {
    GlFakeTexture& t = Fake().textures[id];
    t = GlFakeTexture{};
    t.width = width;
    t.height = height;
    t.levels = levels;
    t.storedFormat = storedFormat;
    t.candidates = std::move(candidates);
    std::mt19937 rng(seed);
    for (uint32_t level = 0; level < levels; ++level) {
        std::vector<uint8_t> bits(LevelBytes(storedFormat, width, height, level));
        // Random bytes read as floats could be NaN or huge. These values are whole steps of 1/255
        // between 0 and 1, so they can be compared after a trip through an 8-bit target.
        if (storedFormat == GR_FORMAT_R32F) {
            for (size_t i = 0; i + 4 <= bits.size(); i += 4) {
                const float value = float(rng() % 256) / 255.0f;
                memcpy(&bits[i], &value, 4);
            }
        } else {
            for (auto& byte : bits)
                byte = uint8_t(rng());
        }
        if (storedFormat == GR_FORMAT_DXT3 || storedFormat == GR_FORMAT_DXT5 || storedFormat == GR_FORMAT_DXT2 ||
            storedFormat == GR_FORMAT_DXT4) {
            // Colour blocks in four-colour order: drivers decode c0 <= c1 in
            // these formats as four colours too, the image library as three.
            for (size_t block = 0; block + 16 <= bits.size(); block += 16) {
                // In a 16-byte block the first eight bytes hold alpha, and the two end colours sit
                // at offsets 8 and 10. Alpha and the colour indices keep their random values.
                uint16_t c0, c1;
                memcpy(&c0, &bits[block + 8], 2);
                memcpy(&c1, &bits[block + 10], 2);
                if (c0 < c1)
                    std::swap(c0, c1);
                // Equal colours must differ for c0 to be greater. Setting the low bit of one and
                // clearing it in the other does so for any value: 4 and 4, or 5 and 5, both become
                // 5 and 4.
                if (c0 == c1)
                    c0 = uint16_t(c0 | 1), c1 = uint16_t(c1 & ~1);
                memcpy(&bits[block + 8], &c0, 2);
                memcpy(&bits[block + 10], &c1, 2);
            }
        }
        t.bits.push_back(std::move(bits));
    }
    return t;
}

GlFakeTexture& GlFakeAddSolidTexture(uint32_t id, uint32_t width, uint32_t height, uint32_t argb) {
    // The random fill is overwritten at once. The only candidate format differs from the stored
    // one, so the red and blue bytes have to change places on the way to the device.
    GlFakeTexture& t = GlFakeAddTexture(id, GR_FORMAT_A8R8G8B8, width, height, 1, {GR_FORMAT_A8B8G8R8}, 0);
    for (size_t i = 0; i + 4 <= t.bits[0].size(); i += 4)
        memcpy(&t.bits[0][i], &argb, 4);
    return t;
}

// Has no bits of its own, so copying from it through the callbacks fails; its contents can only
// come from drawing.
GlFakeTexture& GlFakeAddRenderTarget(uint32_t id, uint32_t width, uint32_t height) {
    GlFakeTexture& t = Fake().textures[id];
    t = GlFakeTexture{};
    t.width = width;
    t.height = height;
    t.levels = 1;
    t.flags = 0x10000;
    t.storedFormat = GR_FORMAT_A8B8G8R8;
    t.candidates = {GR_FORMAT_A8R8G8B8, GR_FORMAT_A8B8G8R8};
    return t;
}

// Gives the expected pixels in the byte order GL_RGBA reads back, ready to compare with the two
// GlTest helpers. The result is empty for an unknown id, face or level.
std::vector<uint8_t> GlFakeLevelRgba(uint32_t id, uint32_t level, uint32_t face) {
    GlFakeTexture* t = Find(id);
    if (!t)
        return {};
    const Coord2u dims = LevelDims(*t, level);
    std::vector<uint8_t> out(size_t(dims.x) * dims.y * 4);
    if (!BltLevel(*t, face, level, out.data(), GR_FORMAT_A8B8G8R8, dims.x * 4))
        return {};
    return out;
}

// The size must be a nonzero multiple of four: the buffer grows by whole words, while the copy
// takes every byte.
void GlStream::Append(const void* record, uint32_t bytes) {
    const size_t at = m_words.size();
    m_words.resize(at + bytes / 4);
    memcpy(&m_words[at], record, bytes);
}

// The builders share one pattern: zero the record so that unset fields are 0, give its size and
// command, append it and return the stream for chaining. Nothing reaches the device before Run.
// The callback table is static, so it outlives the context made here.
GlStream& GlStream::Create(uint32_t adapter) {
    DdiCmdCreate r{};
    r.bytes = sizeof r;
    r.command = DDI_CMD_CREATE;
    r.adapter = adapter;
    r.callbacks.Set(GlFakeCallbacks());
    Append(&r, sizeof r);
    return *this;
}

GlStream& GlStream::Update(uint32_t mask) {
    DdiCmdUpdate r{};
    r.bytes = sizeof r;
    r.command = DDI_CMD_UPDATE;
    r.mask = mask;
    Append(&r, sizeof r);
    return *this;
}

GlStream& GlStream::Clear(uint32_t flags, uint32_t color) {
    DdiCmdClear r{};
    r.bytes = sizeof r;
    r.command = DDI_CMD_CLEAR;
    r.flags = flags;
    r.color = color;
    Append(&r, sizeof r);
    return *this;
}

GlStream& GlStream::SetRenderTarget(uint32_t colorId, bool useDepth) {
    DdiCmdSetRenderTarget r{};
    r.bytes = sizeof r;
    r.command = DDI_CMD_SET_RENDER_TARGET;
    r.colorId = colorId;
    // No depth texture is named; useDepth only says whether the depth buffer is used.
    r.depthId = DDI_INVALID_ID;
    r.useDepthBuffer = useDepth ? 1 : 0;
    Append(&r, sizeof r);
    return *this;
}

GlStream& GlStream::SetViewport(float x0, float y0, float x1, float y1) {
    DdiCmdSetViewport r{};
    r.bytes = sizeof r;
    r.command = DDI_CMD_SET_VIEWPORT;
    r.x0 = x0;
    r.y0 = y0;
    r.x1 = x1;
    r.y1 = y1;
    r.applyNow = 1;
    Append(&r, sizeof r);
    return *this;
}

GlStream& GlStream::Touch(const std::vector<uint32_t>& ids) {
    // One bit per texture id, in as many words as the highest id needs. Ids 3 and 40 need two
    // words, a record of 20 bytes: bit 3 of the first word and bit 8 of the second. Repeated ids
    // set the same bit, and an empty list leaves just the header.
    uint32_t words = 0;
    for (uint32_t id : ids)
        words = std::max(words, id / 32 + 1);
    std::vector<uint32_t> record(3 + words, 0);
    record[0] = 12 + 4 * words;
    record[1] = DDI_CMD_TOUCH_TEXTURES;
    record[2] = words;
    for (uint32_t id : ids)
        record[3 + id / 32] |= 1u << (id % 32);
    Append(record.data(), record[0]);
    return *this;
}

GlStream& GlStream::Region(uint32_t textureId, uint32_t x0, uint32_t y0, uint32_t x1, uint32_t y1) {
    DdiCmdTextureRegion r{};
    r.bytes = sizeof r;
    r.command = DDI_CMD_TEXTURE_REGION;
    r.textureId = textureId;
    r.x0 = x0;
    r.y0 = y0;
    r.x1 = x1;
    r.y1 = y1;
    Append(&r, sizeof r);
    return *this;
}

GlStream& GlStream::Free(uint32_t type, uint32_t id) {
    DdiCmdFree r{};
    r.bytes = sizeof r;
    r.command = DDI_CMD_FREE;
    r.type = type;
    r.id = id;
    Append(&r, sizeof r);
    return *this;
}

namespace {
void CaptureInto(void* destBits, uint32_t, const uint32_t destSize[2], const void* sourceBits, uint32_t,
                 const uint32_t sourceSize[2], uint32_t sourcePitch) {
    if (!sourceBits || !destBits)
        return;
    // Copies only the area both images share, so a size mismatch cannot overrun either one; the
    // rest of the destination stays as it was.
    const uint32_t width = std::min(destSize[0], sourceSize[0]), height = std::min(destSize[1], sourceSize[1]);
    auto* out = static_cast<uint32_t*>(destBits);
    for (uint32_t y = 0; y < height; ++y) {
        const auto* row = static_cast<const uint8_t*>(sourceBits) + size_t(y) * sourcePitch;
        for (uint32_t x = 0; x < width; ++x) {
            const uint8_t* p = row + 4 * x;
            // Turns R, G, B, A bytes into an ARGB word: 33 66 99 FF becomes 0xFF336699.
            // Destination rows are packed without padding, while the source keeps its own pitch.
            out[size_t(y) * destSize[0] + x] = uint32_t(p[3]) << 24 | uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
        }
    }
}
}  // namespace

GlStream& GlStream::CopyBackBuffer(uint32_t textureId) {
    DdiCmdCopyBackBuffer r{};
    r.bytes = sizeof r;
    r.command = DDI_CMD_COPY_BACKBUFFER;
    r.textureId = textureId;
    Append(&r, sizeof r);
    return *this;
}

GlStream& GlStream::Capture(uint32_t* pixels, uint32_t width, uint32_t height) {
    DdiCmdCapture r{};
    r.bytes = sizeof r;
    r.command = DDI_CMD_CAPTURE;
    // The cast hides the type from the compiler, so CaptureInto's parameters must be kept in step
    // with what the device calls.
    r.callback.Set(reinterpret_cast<void*>(&CaptureInto));
    r.format = GR_FORMAT_A8R8G8B8;
    r.width = width;
    r.height = height;
    // The pixels must have room for width times height words and stay alive until Run has
    // returned.
    r.bits.Set(pixels);
    Append(&r, sizeof r);
    return *this;
}

GlStream& GlStream::EndFrame() {
    DdiCmdEndFrame r{};
    r.bytes = sizeof r;
    r.command = DDI_CMD_END_FRAME;
    Append(&r, sizeof r);
    return *this;
}

GlStream& GlStream::Destroy() {
    // Only the two header words, eight bytes in all; the command has no fields of its own.
    GrDdiCommand r{8, DDI_CMD_DESTROY};
    Append(&r, sizeof r);
    return *this;
}

GlStream& GlStream::SetLight(uint32_t slot, uint32_t type, const float diffuseBgr[3], const float ambientBgr[3],
                             const float position[3], float farDistance) {
    DdiCmdSetLight r{};
    r.bytes = sizeof r;
    r.command = DDI_CMD_SET_LIGHT;
    r.slot = slot;
    r.words[0] = type;
    // Floats are stored as bit patterns in the integer words: diffuse in 1 to 3, ambient in 4 to
    // 6, position in 7 to 9 and the far distance in 11. Word 10 stays zero.
    memcpy(&r.words[1], diffuseBgr, 12);
    memcpy(&r.words[4], ambientBgr, 12);
    memcpy(&r.words[7], position, 12);
    memcpy(&r.words[11], &farDistance, 4);
    Append(&r, sizeof r);
    return *this;
}

GlStream& GlStream::BatchBegin() {
    // Kept as an index because appending may move the buffer. There is only one such index, so
    // batches cannot be nested.
    m_batchStart = m_words.size();
    DdiCmdDrawBatch r{};
    r.bytes = sizeof r;
    r.command = DDI_CMD_DRAW_BATCH;
    Append(&r, sizeof r);
    return *this;
}

GlStream& GlStream::Shader(uint32_t shaderId, uint32_t flags) {
    DdiCmdSelectShader r{};
    r.bytes = sizeof r;
    r.command = DDI_CMD_SELECT_SHADER;
    r.shaderId = shaderId;
    r.shaderFlags = flags;
    Append(&r, sizeof r);
    return *this;
}

GlStream& GlStream::Material(uint32_t collageId, float nearestDepth) {
    DdiCmdSetCollage r{};
    r.bytes = sizeof r;
    r.command = DDI_CMD_SET_COLLAGE;
    r.collageId = collageId;
    r.nearestDepth = nearestDepth;
    Append(&r, sizeof r);
    return *this;
}

GlStream& GlStream::Draw(bool geoset, uint32_t modelId, uint32_t geometryId, uint32_t renderFlags, uint32_t color,
                         uint32_t group, uint32_t lightMask, uint32_t transformId) {
    DdiCmdDraw r{};
    r.bytes = sizeof r;
    // Both draw commands use the same record; the command alone tells a geoset from a dynaset.
    r.command = geoset ? DDI_CMD_DRAW_INDEXED : DDI_CMD_DRAW;
    r.modelId = modelId;
    r.geometryId = geometryId;
    r.transformId = transformId;
    r.renderFlags = renderFlags;
    r.color = color;
    r.run = group;
    r.lightMask = lightMask;
    Append(&r, sizeof r);
    return *this;
}

GlStream& GlStream::BatchEnd() {
    // The length is known only now, so word 3 of the batch record is filled in afterwards. It
    // counts bytes from the start of that record: 30 words since BatchBegin give 120. This must
    // come before Run, which empties the buffer.
    m_words[m_batchStart + 3] = uint32_t((m_words.size() - m_batchStart) * 4);
    return *this;
}

int32_t GlStream::Run(uint32_t contextId) {
    const int32_t result = GlDdiExecute(contextId, uint32_t(m_words.size() * 4), m_words.data());
    // Emptied whatever the result, so the same stream can be filled again after a failure.
    m_words.clear();
    return result;
}

std::vector<uint8_t> GlTestReadPixels(uint32_t width, uint32_t height) {
    std::vector<uint8_t> pixels(size_t(width) * height * 4);
    // Rows of four-byte pixels are always a multiple of four, so this alignment adds no padding
    // and the vector's size is exact.
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(0, 0, GLsizei(width), GLsizei(height), GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

// Draws one level into a temporary RGBA8 target and reads that, which also works for formats
// glReadPixels cannot return. Width and height are those of the level, not of the texture. Null
// scale or bias means 1 or 0. Row 0 of the result is the texture's row 0.
std::vector<uint8_t> GlTestFetchTexture(GLuint texture, uint32_t width, uint32_t height, uint32_t level,
                                        const float scale[4], const float bias[4]) {
    static const float kOne[4] = {1, 1, 1, 1}, kZero[4] = {0, 0, 0, 0};
    GLuint target = 0, framebuffer = 0;
    glGenTextures(1, &target);
    // Unit 14 lies above the eight sampler units and the depth unit, so their bindings are left
    // alone.
    glActiveTexture(GL_TEXTURE0 + 14);
    glBindTexture(GL_TEXTURE_2D, target);
    glTexStorage2D(GL_TEXTURE_2D, 1, GL_RGBA8, GLsizei(width), GLsizei(height));
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, target, 0);
    // Takes the target's place on the unit: a texture must not be sampled while it is being drawn
    // to.
    glBindTexture(GL_TEXTURE_2D, texture);
    // A sampler object on the unit would override the texture's own parameters, which should
    // decide here whether its levels are complete.
    glBindSampler(14, 0);
    GLuint program = FetchProgram();
    glUseProgram(program);
    glUniform1i(glGetUniformLocation(program, "s"), 14);
    glUniform1i(glGetUniformLocation(program, "lod"), GLint(level));
    glUniform4fv(glGetUniformLocation(program, "scale"), 1, scale ? scale : kOne);
    glUniform4fv(glGetUniformLocation(program, "bias"), 1, bias ? bias : kZero);
    // The device's state cache sends only changes, so these three switches must end as they were
    // found or the cache would no longer match GL. The viewport is not put back, and the program
    // and framebuffer end at 0, so later drawing must set them again.
    GLboolean depthTest = glIsEnabled(GL_DEPTH_TEST), blend = glIsEnabled(GL_BLEND), cull = glIsEnabled(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glViewport(0, 0, GLsizei(width), GLsizei(height));
    glDrawArrays(GL_TRIANGLES, 0, 3);
    // Must be read while the temporary framebuffer is still bound, since glReadPixels takes
    // whatever is bound for reading.
    std::vector<uint8_t> pixels = GlTestReadPixels(width, height);
    if (depthTest) glEnable(GL_DEPTH_TEST);
    if (blend) glEnable(GL_BLEND);
    if (cull) glEnable(GL_CULL_FACE);
    glUseProgram(0);
    glBindTexture(GL_TEXTURE_2D, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteFramebuffers(1, &framebuffer);
    glDeleteTextures(1, &target);
    glActiveTexture(GL_TEXTURE0);
    return pixels;
}
