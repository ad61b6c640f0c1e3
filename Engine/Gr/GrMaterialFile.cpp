// Material data records (shared by content or by file name), material file
// loading, binary shaders and the resolution of stored materials.
#include "Engine/Gr/GrMaterialFile.h"

#include "Base/Rtl/Assert.h"
#include "Base/Rtl/Exe/File.h"
#include "Base/Rtl/FileId.h"
#include "Base/Rtl/Hash.h"
#include "Base/Rtl/Log.h"
#include "Base/Rtl/Prop.h"
#include "Base/Rtl/TList.h"
#include "Engine/Gr/GrDraw.h"
#include "Engine/Gr/GrMatBinary.h"
#include "Engine/Gr/GrMatData.h"
#include "Engine/Gr/GrMaterialFlags.h"
#include "Engine/Gr/GrMaterialObjects.h"
#include "Engine/Gr/GrTextureData.h"
#include "Engine/Gr/GrTextureFile.h"

#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

uint32_t s_dataCount;
const std::vector<uint8_t> s_none;

// The bytes of one material: a blob's copy, or a file's content once read.
class CGrMatDataRecord {
public:
    CGrMatDataRecord() { ++s_dataCount; }
    ~CGrMatDataRecord();

    // The bytes a material draws with: none when the data failed its checks
    // (GrMatBinaryCheck), so its materials are invalid and every back-end
    // draws them with the fallback pass.
    const std::vector<uint8_t>& Usable() const { return m_refused ? s_none : m_bytes; }

    uint32_t m_refCount = 0;
    std::vector<uint8_t> m_bytes;
    bool m_refused = false;
    uint32_t m_hash = 0;
    // Files: the name, the open file while reading, the pending link.
    bool m_isFile = false;
    std::u16string m_name;
    HFile m_openFile = nullptr;
    TLink<CGrMatDataRecord> m_pendingLink;
};

std::unordered_multimap<uint32_t, CGrMatDataRecord*>& Blobs() {
    static auto* const s_table = new std::unordered_multimap<uint32_t, CGrMatDataRecord*>;
    return *s_table;
}
std::unordered_map<std::u16string, CGrMatDataRecord*>& Files() {
    static auto* const s_table = new std::unordered_map<std::u16string, CGrMatDataRecord*>;
    return *s_table;
}
TList<CGrMatDataRecord>& Pending() {
    static auto* const s_list = new TList<CGrMatDataRecord>(LINK_OFFSET(CGrMatDataRecord, m_pendingLink));
    return *s_list;
}

CGrMatDataRecord::~CGrMatDataRecord() {
    if (m_openFile)
        HandleClose(HandleRecOf(m_openFile));
    if (m_isFile) {
        auto it = Files().find(m_name);
        if (it != Files().end() && it->second == this)
            Files().erase(it);
    } else {
        auto [first, last] = Blobs().equal_range(m_hash);
        for (auto it = first; it != last; ++it) {
            if (it->second == this) {
                Blobs().erase(it);
                break;
            }
        }
    }
    --s_dataCount;
}

void ReleaseData(CGrMatDataRecord* data) {
    if (data && !--data->m_refCount)
        delete data;
}

// One load attempt; false only when a disk file cannot be opened.
bool LoadAttempt(CGrMatDataRecord* data, bool wait) {
    if (!data->m_pendingLink.IsLinked())
        return true;
    if (!data->m_openFile) {
        data->m_openFile = FileOpen(data->m_name.c_str(), FILE_OPEN_READ, nullptr);
        if (!data->m_openFile) {
            data->m_pendingLink.Unlink();
            if (FileIdFromPath(data->m_name.c_str()))
                return true;
            LogWrite(LOG_ERROR, "Material '%s' file not found",
                     GrFileShownName(data->m_name.c_str()).c_str());
            return false;
        }
        Pending().LinkTail(data);
    }
    if (!wait && !FileIsReady(data->m_openFile))
        return true;
    uint32_t bytes = 0;
    const void* content = FileLockData(data->m_openFile, &bytes);
    if (const char* reason = GrMatBinaryCheck(content, bytes))
        LogWrite(LOG_ERROR, "Failed to load material from '%s': %s",
                 GrFileShownName(data->m_name.c_str()).c_str(), reason);
    else
        data->m_bytes.assign(static_cast<const uint8_t*>(content),
                             static_cast<const uint8_t*>(content) + bytes);
    FileUnlockData(data->m_openFile, content);
    HandleClose(HandleRecOf(data->m_openFile));
    data->m_openFile = nullptr;
    data->m_pendingLink.Unlink();
    return true;
}

constexpr uint32_t SHADER_KIND_BINARY = 4;

class CGrBinaryShader final : public CGrShader {
public:
    CGrBinaryShader(CGrMatDataRecord* data, uint32_t transformCount, const int32_t transforms[])
        : m_data(data), m_transforms(transforms, transforms + transformCount) {
        ++data->m_refCount;
    }
    ~CGrBinaryShader() override { ReleaseData(m_data); }

    bool GetStages(uint32_t pass, uint32_t capacity[], GrStage records[], bool* last) override {
        LoadAttempt(m_data, true);
        const std::vector<uint8_t>& bytes = m_data->Usable();
        return !bytes.empty() &&
               GrMatBinaryGetStages(bytes.data(), bytes.size(), m_transforms.data(),
                                    uint32_t(m_transforms.size()), pass, capacity, records, last);
    }
    uint32_t GetTextureMask(uint32_t usageClass) const override {
        return usageClass < OMAT_TEXTURE_MASKS ? m_textureMasks[usageClass] : 0xFFFFFFFF;
    }
    bool IsBinary() const override { return true; }
    bool Equals(const CGrShader& other) const override {
        if (other.Kind() != Kind())
            return false;
        const auto& o = static_cast<const CGrBinaryShader&>(other);
        return o.m_data == m_data && o.m_flags == m_flags && o.m_renderTargetMask == m_renderTargetMask &&
               o.m_transforms == m_transforms;
    }
    void ComputeHash() override {
        HashState state;
        state.value = uint32_t(reinterpret_cast<uintptr_t>(m_data)) ^ m_flags ^ m_renderTargetMask;
        HashBytes(&state, m_transforms.data(), 4 * m_transforms.size());
        m_hash = state.value;
    }
    uint32_t Kind() const override { return SHADER_KIND_BINARY; }

    CGrMatDataRecord* m_data;
    std::vector<int32_t> m_transforms;
    uint32_t m_textureMasks[OMAT_TEXTURE_MASKS] = {0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF};
};

CGrBinaryShader* BinaryShaderOf(CGrShader* shader) {
    ASSERTMSG(shader->IsBinary(), "shader->IsBinary()");
    return static_cast<CGrBinaryShader*>(shader);
}

CGrMaterial* CreateStored(CGrMatDataRecord* data, uint32_t textureCount, const HGrTexture texture[],
                          uint32_t texTransformCount, const int32_t texTransform[], uint32_t flags) {
    ASSERTMSG(!textureCount || texture, "!textureCount || texture");
    ASSERTMSG(!texTransformCount || texTransform, "!texTransformCount || texTransform");
    ASSERTMSG(!(flags & 0xFFFFFF & GR_MATERIAL_BINARY_INVALID_FLAGS), "!(materialFlags & invalidFlags)");
    ASSERTMSG(PropIsInteractive(), "PropIsInteractive()");
    std::vector<CGrTexture*> textures(textureCount);
    for (uint32_t i = 0; i < textureCount; ++i) {
        textures[i] = GrTextureLookup(texture[i]);
        ASSERTMSG(textures[i], "tex");
    }
    auto* shader = new CGrBinaryShader(data, texTransformCount, texTransform);
    shader->m_flags = GrMaterialShaderFlags(flags, 0, true) & GR_SHADER_FLAGS_FROM_MATERIAL;
    shader->m_renderTargetMask = GrMaterialRenderTargetMask(textureCount, textures.data());
    CGrCollage* collage = GrCollageIntern(textureCount, textures.data());
    // Placeholder sort group until the data names one.
    return GrMaterialIntern(collage, GrShaderIntern(shader), flags, 2);
}

HGrMaterial HandleOf(CGrMaterial* material) {
    HGrMaterial handle = GrMaterialMakeHandle(material);
    GrMaterialRelease(material);
    return handle;
}

}  // namespace

void GrMaterialResolve(CGrMaterial* material) {
    if (material->m_resolved)
        return;
    CGrBinaryShader* shader = BinaryShaderOf(material->m_shader);
    CGrMatDataRecord* data = shader->m_data;
    LoadAttempt(data, true);
    GrMatBinaryResolution resolution;
    GrMatBinaryResolve(data->Usable().data(), data->Usable().size(),
                       data->m_isFile ? data->m_name.c_str() : nullptr,
                       uint32_t(material->m_collage->m_textures.size()), material->m_collage->m_typeMask,
                       uint32_t(shader->m_transforms.size()), material->m_flags, &resolution);
    material->m_valid = resolution.valid;
    material->m_sortOrder = resolution.sortGroup;
    if (resolution.valid) {
        memcpy(shader->m_textureMasks, resolution.textureMasks, sizeof(shader->m_textureMasks));
        shader->m_texArrayRange = resolution.texArrayRange;
        shader->m_texTransformRange = uint32_t(shader->m_transforms.size());
    }
    if (resolution.shaderFlags != shader->m_flags) {
        // The flags the data adds make another shader of the same data.
        auto* resolved =
            new CGrBinaryShader(data, uint32_t(shader->m_transforms.size()), shader->m_transforms.data());
        resolved->m_flags = resolution.shaderFlags;
        resolved->m_renderTargetMask = shader->m_renderTargetMask;
        memcpy(resolved->m_textureMasks, shader->m_textureMasks, sizeof(resolved->m_textureMasks));
        resolved->m_texArrayRange = shader->m_texArrayRange;
        resolved->m_texTransformRange = shader->m_texTransformRange;
        GrMaterialReplaceShader(material, GrShaderIntern(resolved));
    }
    material->m_resolved = true;
}

HGrMaterial GrMaterialCreateFromData(size_t bytes, const void* data, uint32_t textureCount,
                                     const HGrTexture texture[], uint32_t texTransformCount,
                                     const int32_t texTransform[], uint32_t flags) {
    ASSERTMSG(bytes && data, "bytes && data");
    HashState state;
    HashBytes(&state, data, bytes);
    CGrMatDataRecord* record = nullptr;
    auto [first, last] = Blobs().equal_range(state.value);
    for (auto it = first; it != last && !record; ++it) {
        if (it->second->m_bytes.size() == bytes && !memcmp(it->second->m_bytes.data(), data, bytes))
            record = it->second;
    }
    if (!record) {
        record = new CGrMatDataRecord;
        record->m_bytes.assign(static_cast<const uint8_t*>(data), static_cast<const uint8_t*>(data) + bytes);
        record->m_hash = state.value;
        Blobs().emplace(state.value, record);
        if (const char* reason = GrMatBinaryCheck(data, bytes)) {
            LogWrite(LOG_ERROR, "Embedded material refused: %s", reason);
            record->m_refused = true;
        }
    }
    ++record->m_refCount;
    CGrMaterial* material =
        CreateStored(record, textureCount, texture, texTransformCount, texTransform, flags);
    ReleaseData(record);
    GrMaterialResolve(material);
    return HandleOf(material);
}

HGrMaterial GrMaterialCreateFromFile(const char16_t path[], uint32_t textureCount, const HGrTexture texture[],
                                     uint32_t texTransformCount, const int32_t texTransform[],
                                     uint32_t flags) {
    ASSERTMSG(path, "filename");
    CGrMatDataRecord* record;
    auto it = Files().find(path);
    if (it != Files().end()) {
        record = it->second;
        ++record->m_refCount;
    } else {
        record = new CGrMatDataRecord;
        record->m_isFile = true;
        record->m_name = path;
        record->m_refCount = 1;
        Files().emplace(record->m_name, record);
        Pending().LinkTail(record);
        LoadAttempt(record, false);
    }
    CGrMaterial* material =
        CreateStored(record, textureCount, texture, texTransformCount, texTransform, flags);
    ReleaseData(record);
    return HandleOf(material);
}

void GrMaterialPumpLoads() {
    // Attempts that finish leave the list; the others move to its tail, so
    // each record is tried once.
    std::vector<CGrMatDataRecord*> records;
    for (CGrMatDataRecord* data = Pending().Head(); data; data = Pending().Next(data))
        records.push_back(data);
    for (CGrMatDataRecord* data : records)
        LoadAttempt(data, false);
}

uint32_t GrMaterialGetDataCount() {
    return s_dataCount;
}

const void* GrMaterialDdiGetBinary(uint32_t shaderId, uint32_t chunkId, uint32_t* bytes,
                                   uint32_t* shaderFlags, uint32_t* renderTargetMask,
                                   uint32_t* texTransformCount, const uint32_t** texTransform) {
    CGrBinaryShader* shader = BinaryShaderOf(GrShaderDeref(shaderId));
    LoadAttempt(shader->m_data, true);
    *shaderFlags = shader->m_flags;
    *renderTargetMask = shader->m_renderTargetMask;
    *texTransformCount = uint32_t(shader->m_transforms.size());
    *texTransform = reinterpret_cast<const uint32_t*>(shader->m_transforms.data());
    *bytes = 0;
    GrMatChunk chunk;
    const std::vector<uint8_t>& data = shader->m_data->Usable();
    if (data.empty() || !GrMatDataFindChunk(data.data(), data.size(), chunkId, &chunk))
        return nullptr;
    *bytes = uint32_t(chunk.bytes);
    return chunk.data;
}
