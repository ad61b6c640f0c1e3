// Material programs, their shared constant-name lists, program shaders and
// program materials.
#include "Engine/Gr/GrMatProgram.h"

#include "Base/Rtl/Assert.h"
#include "Base/Rtl/Hash.h"
#include "Base/Rtl/Prop.h"
#include "Engine/Gr/GrDraw.h"
#include "Engine/Gr/GrId.h"
#include "Engine/Gr/GrMaterialObjects.h"
#include "Engine/Gr/GrMaterialPasses.h"
#include "Engine/Gr/GrTextureData.h"

#include <atomic>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

// Keeps one object for each distinct program content and builds materials from those objects.
// HashOf continues from its seed, so several pieces can make one hash. GrMaterialProgramCreate
// hashes bytes and kind, then takes an equal program from the Programs() table or adds a new one;
// lists of constant names are shared through a second table in the same way. Both tables hold
// plain pointers without a reference, so an object must take its entry out when it ends.
// GrMaterialCreateProgram turns program handles into referenced objects and ids, and the back end
// later reaches bytes and names by id.
uint32_t HashOf(const void* bytes, size_t count, uint32_t seed = HASH_BYTES_SEED) {
    HashState state;
    state.value = seed;
    HashBytes(&state, bytes, count);
    return state.value;
}

// An ordered list of constant names, shared by the programs naming the same.
class CGrMatConstNames {
public:
    std::atomic<uint32_t> m_refCount{0};
    std::vector<std::string> m_names;
    // Points into the strings of m_names, which must not change once this is filled.
    std::vector<const char*> m_pointers;
    uint32_t m_hash = 0;
};

std::unordered_multimap<uint32_t, CGrMatConstNames*>& NameLists() {
    // Never deleted, so lists released while the process shuts down still find the table they have
    // to leave.
    static auto* const s_table = new std::unordered_multimap<uint32_t, CGrMatConstNames*>;
    return *s_table;
}

// Gives the caller one reference to a list of the same names in the same order, new or already in
// the table; "a", "b" and "b", "a" are two lists.
CGrMatConstNames* InternNames(uint32_t count, const char* const names[]) {
    uint32_t hash = HASH_BYTES_SEED;
    for (uint32_t i = 0; i < count; ++i)
        hash = HashOf(names[i], strlen(names[i]), hash);
    auto [first, last] = NameLists().equal_range(hash);
    for (auto it = first; it != last; ++it) {
        CGrMatConstNames* list = it->second;
        if (list->m_names.size() != count)
            continue;
        bool equal = true;
        for (uint32_t i = 0; i < count && equal; ++i)
            equal = list->m_names[i] == names[i];
        if (equal) {
            ++list->m_refCount;
            return list;
        }
    }
    auto* list = new CGrMatConstNames;
    list->m_names.assign(names, names + count);
    // The pointers are taken only once m_names is complete: a growing vector moves its strings,
    // and c_str() of a short one could then dangle.
    for (const std::string& name : list->m_names)
        list->m_pointers.push_back(name.c_str());
    list->m_hash = hash;
    list->m_refCount = 1;
    NameLists().emplace(hash, list);
    return list;
}

void ReleaseNames(CGrMatConstNames* list) {
    // The decrement yields the new count, so anything but zero means that other programs still
    // hold the list.
    if (!list || --list->m_refCount)
        return;
    auto [first, last] = NameLists().equal_range(list->m_hash);
    for (auto it = first; it != last; ++it) {
        if (it->second == list) {
            NameLists().erase(it);
            break;
        }
    }
    delete list;
}

class CGrMatProgram final : public CGrIdObject {
public:
    ~CGrMatProgram() override;

    uint32_t m_kind = 0;
    std::vector<uint8_t> m_bytes;
    CGrMatConstNames* m_names = nullptr;
    uint32_t m_hash = 0;
};

std::unordered_multimap<uint32_t, CGrMatProgram*>& Programs() {
    static auto* const s_table = new std::unordered_multimap<uint32_t, CGrMatProgram*>;
    return *s_table;
}

// Takes the entry out before the memory goes, or a later create with this hash would compare
// against a dead object. The entry is matched by address, since different programs can share a
// hash.
CGrMatProgram::~CGrMatProgram() {
    auto [first, last] = Programs().equal_range(m_hash);
    for (auto it = first; it != last; ++it) {
        if (it->second == this) {
            Programs().erase(it);
            break;
        }
    }
    ReleaseNames(m_names);
}

// A kind of 7 would get the vertex id type too, yet stay a different program from kind 1, since
// the kind is hashed and compared as given.
uint32_t ProgramIdType(uint32_t kind) {
    return kind == GR_MATERIAL_PROGRAM_PIXEL ? DDI_ID_PIXEL_PROGRAM : DDI_ID_VERTEX_PROGRAM;
}

// Adds no reference: whoever keeps the program beyond its handle must take one.
CGrMatProgram* LookupProgram(HGrMaterialProgram program) {
    return static_cast<CGrMatProgram*>(HandleLookup(HandleRecOf(program), GR_KEY_MATERIAL_PROGRAM));
}

constexpr uint32_t SHADER_KIND_PROGRAM = 3;

// Passes of programs: the records name the programs by their device ids,
// so equal records mean equal programs.
class CGrProgramShader final : public CGrRecordShader {
public:
    ~CGrProgramShader() override {
        for (CGrMatProgram* program : m_programs)
            GrIdObjectRelease(program);
    }
    bool Equals(const CGrShader& other) const override {
        return other.Kind() == Kind() && RecordsEqual(static_cast<const CGrRecordShader&>(other));
    }
    uint32_t Kind() const override { return SHADER_KIND_PROGRAM; }

    // One entry for each use, each with its own reference, so a program used by two passes appears
    // twice and is released twice.
    std::vector<CGrMatProgram*> m_programs;
};

CGrMatProgram* DerefProgram(uint32_t type, uint32_t programId) {
    return static_cast<CGrMatProgram*>(GrIdDeref(type, programId));
}

}  // namespace

HGrMaterialProgram GrMaterialProgramCreate(uint32_t kind, uint32_t size, const void* data,
                                           uint32_t constantCount, const char* const constants[]) {
    ASSERTMSG(size, "size");
    ASSERTMSG(data, "data");
    ASSERTMSG(!constantCount || constants, "!constantCount || constants");
    ASSERTMSG(PropIsInteractive(), "PropIsInteractive()");
    // Lowest byte first whatever the machine's byte order, so kind 1 is hashed as 1, 0, 0, 0 after
    // the program's bytes.
    const uint8_t kindBytes[4] = {uint8_t(kind), uint8_t(kind >> 8), uint8_t(kind >> 16),
                                  uint8_t(kind >> 24)};
    const uint32_t hash = HashOf(kindBytes, 4, HashOf(data, size));
    CGrMatProgram* program = nullptr;
    auto [first, last] = Programs().equal_range(hash);
    for (auto it = first; it != last && !program; ++it) {
        CGrMatProgram* candidate = it->second;
        if (candidate->m_kind == kind && candidate->m_bytes.size() == size &&
            !memcmp(candidate->m_bytes.data(), data, size))
            program = candidate;
    }
    if (!program) {
        program = new CGrMatProgram;
        program->m_kind = kind;
        program->m_bytes.assign(static_cast<const uint8_t*>(data), static_cast<const uint8_t*>(data) + size);
        if (constantCount)
            program->m_names = InternNames(constantCount, constants);
        program->m_hash = hash;
        program->SetType(ProgramIdType(kind));
        Programs().emplace(hash, program);
    }
    // A program that was found gets a handle here as well, so each create needs its own close.
    return HandleFromRec<HGrMaterialProgram>(
        HandleCreate(program, "HGrMaterialProgram", GR_KEY_MATERIAL_PROGRAM));
}

void GrMaterialProgramClose(HGrMaterialProgram program) {
    if (program)
        HandleClose(HandleRecOf(program));
}

uint32_t GrMaterialProgramGetId(HGrMaterialProgram program) {
    CGrMatProgram* object = LookupProgram(program);
    ASSERTMSG(object, "program");
    return object->m_id;
}

uint32_t GrMaterialProgramGetCount() {
    return uint32_t(Programs().size());
}

// Resolves the handles to ids and textures, builds the pass records from them, then wraps the
// records in a material. With textureCount {2, 1} the textures total 3: the first two go to pass 0
// and the third to pass 1.
HGrMaterial GrMaterialCreateProgram(uint32_t passCount, const HGrMaterialProgram pixelProgram[],
                                    const HGrMaterialProgram vertexProgram[], const uint32_t textureCount[],
                                    const HGrTexture texture[], const uint32_t texFlags[],
                                    const int32_t texArray[], const int32_t texTransform[],
                                    const uint32_t frameBlend[], uint32_t flags, uint32_t sortOrder) {
    ASSERTMSG(PropIsInteractive(), "PropIsInteractive()");
    ASSERTMSG(passCount, "passCount");
    ASSERTMSG(pixelProgram, "pixelProgram");
    ASSERTMSG(textureCount, "textureCount");
    ASSERTMSG(frameBlend, "frameBlend");
    ASSERTMSG(sortOrder < GR_SORTS, "sortOrder < GR_SORTS");
    auto* shader = new CGrProgramShader;
    std::vector<int32_t> pixelIds(passCount), vertexIds(passCount, -1);
    uint32_t textureTotal = 0;
    for (uint32_t p = 0; p < passCount; ++p) {
        CGrMatProgram* pixel = LookupProgram(pixelProgram[p]);
        ASSERTMSG(pixel, "pixelProgram");
        // The records name the program only by id, so this reference keeps that id's program alive
        // after the caller closes the handle.
        GrIdObjectAddRef(pixel);
        shader->m_programs.push_back(pixel);
        pixelIds[p] = int32_t(pixel->m_id);
        if (vertexProgram && vertexProgram[p]) {
            CGrMatProgram* vertex = LookupProgram(vertexProgram[p]);
            GrIdObjectAddRef(vertex);
            shader->m_programs.push_back(vertex);
            vertexIds[p] = int32_t(vertex->m_id);
        }
        textureTotal += textureCount[p];
    }
    ASSERTMSG(!textureTotal || texture, "texture");
    std::vector<CGrTexture*> textures(textureTotal);
    for (uint32_t t = 0; t < textureTotal; ++t) {
        textures[t] = GrTextureLookup(texture[t]);
        ASSERTMSG(textures[t], "tex");
    }
    TArray<GrStage> records;
    GrPassShaderInfo info;
    // A missing vertexProgram table is passed on as null, while a null entry in a given table
    // arrives as -1.
    GrMaterialBuildProgramPasses(passCount, textureCount, texFlags, texArray, texTransform, frameBlend,
                                 pixelIds.data(), vertexProgram ? vertexIds.data() : nullptr, &records,
                                 &info);
    shader->m_records.assign(records.begin(), records.end());
    // Each pass has one record per texture and one more for its programs, so {2, 1} gives counts
    // of 3 and 2.
    for (uint32_t p = 0; p < passCount; ++p)
        shader->m_passCounts.push_back(textureCount[p] + 1);
    shader->m_flags = info.shaderFlags;
    shader->m_texArrayRange = info.texArrayRange;
    shader->m_texTransformRange = info.texTransformRange;
    shader->m_renderTargetMask = GrMaterialRenderTargetMask(textureTotal, textures.data());
    CGrCollage* collage = GrCollageIntern(textureTotal, textures.data());
    CGrMaterial* material = GrMaterialFinish(collage, shader, flags, sortOrder);
    HGrMaterial handle = GrMaterialMakeHandle(material);
    // Drops the creator's reference once the handle exists. From then on closing the handle can
    // end the material, and with it the shader's hold on the programs.
    GrMaterialRelease(material);
    return handle;
}

const void* GrMaterialDdiGetPixelProgram(uint32_t programId, uint32_t* bytes) {
    CGrMatProgram* program = DerefProgram(DDI_ID_PIXEL_PROGRAM, programId);
    *bytes = uint32_t(program->m_bytes.size());
    // The pointer leads into the program's own storage and is good only while the program lives.
    return program->m_bytes.data();
}

const void* GrMaterialDdiGetVertexProgram(uint32_t programId, uint32_t* bytes) {
    CGrMatProgram* program = DerefProgram(DDI_ID_VERTEX_PROGRAM, programId);
    *bytes = uint32_t(program->m_bytes.size());
    return program->m_bytes.data();
}

uint32_t GrMaterialProgramGetConstants(uint32_t type, uint32_t programId, const char* const** names) {
    ASSERT(type == DDI_ID_PIXEL_PROGRAM || type == DDI_ID_VERTEX_PROGRAM);
    CGrMatProgram* program = DerefProgram(type, programId);
    *names = program->m_names ? program->m_names->m_pointers.data() : nullptr;
    return program->m_names ? uint32_t(program->m_names->m_pointers.size()) : 0;
}
