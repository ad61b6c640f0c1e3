// Test helpers of model materials (see MdlMtlTestUtil.h).
#include "Engine/Model/MdlMtlTestUtil.h"

#include "Engine/Gr/GrMaterialFile.h"

namespace {

// Records the arguments of each material creation that goes through the installed entry points,
// then hands the call on to the renderer, so a test can inspect what was asked for while the
// caller still gets the renderer's result. The wrappers append to this shared list; constructing
// an MdlMtlRecorder empties it and installs them, and Take empties it again. Preparing and the
// caps query are answered from the recorder's static members instead. The remaining functions
// append hand-built material records to a model geometry's arrays.
std::vector<MdlMtlCall> s_calls;

// A null array becomes n zeros, so the recorded lists keep their full length and can be indexed
// alike; a record can't tell null from an array of zeros.
template <typename T>
std::vector<T> Copy(const T* p, uint32_t n) {
    return p ? std::vector<T>(p, p + n) : std::vector<T>(n, T{});
}

HGrMaterial Create(uint32_t n, const HGrTexture texture[], const uint32_t op[], const uint32_t texFlags[],
                   const int32_t texArray[], const int32_t texTransform[], uint32_t flags, uint32_t sort) {
    MdlMtlCall c;
    c.kind = "layers";
    c.textures = Copy(texture, n);
    c.ops = Copy(op, n);
    c.texFlags = Copy(texFlags, n);
    c.texArrays = Copy(texArray, n);
    c.transforms = Copy(texTransform, n);
    c.flags = flags;
    c.sort = sort;
    // Recorded before the renderer runs, so a call it refuses is on the list too.
    s_calls.push_back(c);
    // Goes to the renderer's own table; the installed table is kRecorder, which would lead
    // straight back here.
    return MdlMtlRendererApi().create(n, texture, op, texFlags, texArray, texTransform, flags, sort);
}

HGrMaterial CreatePasses(uint32_t passCount, const uint32_t bufferOp[], const uint32_t stageCount[], uint32_t total,
                         const uint32_t stageArgs[], const HGrTexture texture[], const uint32_t colorOp[],
                         const uint32_t alphaOp[], const uint32_t texFlags[], const int32_t texArray[],
                         const int32_t texTransform[], uint32_t flags, uint32_t sort) {
    MdlMtlCall c;
    c.kind = "passes";
    // Arrays per pass have passCount entries, arrays per stage have total: stage counts {2, 1} go
    // with a total of 3 and three entries in each stage list.
    c.bufferOps = Copy(bufferOp, passCount);
    c.stageCounts = Copy(stageCount, passCount);
    c.stageArgs = Copy(stageArgs, total);
    c.textures = Copy(texture, total);
    c.ops = Copy(colorOp, total);
    c.alphaOps = Copy(alphaOp, total);
    c.texFlags = Copy(texFlags, total);
    c.texArrays = Copy(texArray, total);
    c.transforms = Copy(texTransform, total);
    c.flags = flags;
    c.sort = sort;
    s_calls.push_back(c);
    return MdlMtlRendererApi().createPasses(passCount, bufferOp, stageCount, total, stageArgs, texture, colorOp,
                                            alphaOp, texFlags, texArray, texTransform, flags, sort);
}

HGrMaterial CreateFromFile(const char16_t path[], uint32_t n, const HGrTexture texture[], uint32_t tn,
                           const int32_t transforms[], uint32_t flags) {
    MdlMtlCall c;
    c.kind = "file";
    c.path = path;
    c.textures = Copy(texture, n);
    c.transforms = Copy(transforms, tn);
    c.flags = flags;
    s_calls.push_back(c);
    return MdlMtlRendererApi().createFromFile(path, n, texture, tn, transforms, flags);
}

HGrMaterial CreateFromData(size_t bytes, const void* data, uint32_t n, const HGrTexture texture[], uint32_t tn,
                           const int32_t transforms[], uint32_t flags) {
    MdlMtlCall c;
    c.kind = "data";
    // Of the data itself just its size is kept, and the transforms are passed on without being
    // recorded.
    c.dataBytes = bytes;
    c.textures = Copy(texture, n);
    c.flags = flags;
    s_calls.push_back(c);
    return MdlMtlRendererApi().createFromData(bytes, data, n, texture, tn, transforms, flags);
}

HGrMaterial CreateProgram(uint32_t passCount, const HGrMaterialProgram pixel[], const HGrMaterialProgram vertex[],
                          const uint32_t textureCount[], const HGrTexture texture[], const uint32_t texFlags[],
                          const int32_t texArray[], const int32_t texTransform[], const uint32_t frameBlend[],
                          uint32_t flags, uint32_t sort) {
    MdlMtlCall c;
    c.kind = "program";
    // Covers the first pass: with texture counts {2, 3} two textures are recorded. With no passes
    // the count array isn't read.
    const uint32_t n = passCount ? textureCount[0] : 0;
    c.textures = Copy(texture, n);
    c.texFlags = Copy(texFlags, n);
    c.bufferOps = Copy(frameBlend, passCount);
    c.flags = flags;
    c.sort = sort;
    s_calls.push_back(c);
    return MdlMtlRendererApi().createProgram(passCount, pixel, vertex, textureCount, texture, texFlags, texArray,
                                             texTransform, frameBlend, flags, sort);
}

bool Prepare(HGrMaterial) {
    return MdlMtlRecorder::s_prepare;
}
uint32_t Caps() {
    return MdlMtlRecorder::s_caps;
}

// Positional, so the order must follow the members of MdlMtlApi.
const MdlMtlApi kRecorder = {Create, CreatePasses, CreateFromFile, CreateFromData, CreateProgram, Prepare, Caps};

}  // namespace

uint32_t MdlMtlRecorder::s_caps = 0;
bool MdlMtlRecorder::s_prepare = true;

MdlMtlRecorder::MdlMtlRecorder() {
    // Clears what an earlier recorder left, so a test has to set s_caps and s_prepare after
    // constructing its recorder.
    s_calls.clear();
    s_caps = 0;
    s_prepare = true;
    MdlMtlSetApi(&kRecorder);
}

MdlMtlRecorder::~MdlMtlRecorder() {
    MdlMtlSetApi(nullptr);
    s_calls.clear();
}

std::vector<MdlMtlCall> MdlMtlRecorder::Take() {
    std::vector<MdlMtlCall> out;
    out.swap(s_calls);
    return out;
}

ModelShader MdlTestShader(uint32_t op, uint32_t texFlags, uint32_t texIndex, uint32_t blitId, int32_t texArray) {
    ModelShader s{};
    s.blitId = blitId;
    s.texFlags = texFlags;
    s.texArray = texArray;
    s.texOp = op;
    s.texIndex = texIndex;
    return s;
}

void MdlTestAddLayered(ModelGeometry* g, uint32_t renderFlags, uint32_t shading, uint32_t pixelShaderId,
                       const std::vector<ModelShader>& shaders) {
    // The last value is the index of the material's first shader, so it must be taken before the
    // shaders are appended: with 3 already stored and 2 added, the material starts at 3.
    ModelLayeredMtl m{renderFlags, 0, uint32_t(shaders.size()), shading, 0, pixelShaderId,
                      uint32_t(g->m_shaders.size())};
    g->m_layeredMtls.push_back(m);
    g->m_shaders.insert(g->m_shaders.end(), shaders.begin(), shaders.end());
}

void MdlTestAddBinary(ModelGeometry* g, uint32_t renderFlags, uint32_t materialFile,
                      const std::vector<std::pair<uint32_t, uint32_t>>& slots, uint32_t constCount,
                      const std::vector<uint32_t>& transforms) {
    // The starts are the array sizes before anything is appended. Constants get a start and an
    // end: 2 stored and 3 added give 2 and 5.
    ModelBinaryMtl m{renderFlags, 0x1, materialFile, uint32_t(slots.size()), 0,
                     uint32_t(g->m_consts.size()), uint32_t(g->m_consts.size() + constCount),
                     uint32_t(transforms.size()), uint32_t(g->m_texSlots.size()),
                     uint32_t(g->m_transformSlots.size())};
    g->m_binaryMtls.push_back(m);
    for (const auto& s : slots)
        g->m_texSlots.push_back({0, s.first, s.second});
    for (uint32_t c = 0; c < constCount; ++c)
        g->m_consts.push_back({0, 0, 0, "c"});
    for (uint32_t t : transforms) {
        ModelTransformSlot slot{0, 1};
        slot.transform = t;
        g->m_transformSlots.push_back(slot);
    }
}
