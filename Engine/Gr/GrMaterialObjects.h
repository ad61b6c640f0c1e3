// The objects behind materials, shared by the material units (layered and
// pass materials, program materials): collages, the shader kinds and the
// material itself, with their intern tables.
#pragma once

#include "Base/Rtl/TArray.h"
#include "Engine/Gr/GrId.h"
#include "Engine/Gr/GrMaterial.h"
#include "Engine/Gr/GrTexOp.h"

#include <cstdint>
#include <vector>

class CGrTexture;

// Device object type 0: the ordered textures a material samples.
class CGrCollage final : public CGrIdObject {
public:
    CGrCollage(uint32_t count, CGrTexture* const textures[]);  // adds a reference to each
    ~CGrCollage() override;

    // Refreshes the device texture ids when textures moved to other data.
    void RefreshIds();

    std::vector<CGrTexture*> m_textures;
    std::vector<uint32_t> m_ids;
    uint32_t m_generation = 0;
    uint32_t m_typeMask = 0;  // bit i: texture i is a cube texture
    bool m_allReady = false;
    uint32_t m_hash = 0;
};

// Interned: an equal list of textures gives the same collage (one more
// reference). Null textures are a programming error.
CGrCollage* GrCollageIntern(uint32_t count, CGrTexture* const textures[]);

// Device object type 7: how a collage is drawn.
class CGrShader : public CGrIdObject {
public:
    CGrShader() : CGrIdObject(DDI_ID_SHADER) {}
    ~CGrShader() override;

    // The records of one pass when capacity[pass] holds them (it is set to
    // the number written); false when they do not fit or there is no such pass.
    virtual bool GetStages(uint32_t pass, uint32_t capacity[], GrStage records[], bool* last) = 0;
    virtual uint32_t GetTextureMask(uint32_t usageClass) const;
    virtual bool IsBinary() const { return false; }
    // Equality and hash over the kind's key fields (flags included).
    virtual bool Equals(const CGrShader& other) const = 0;
    virtual void ComputeHash() = 0;  // into m_hash
    virtual uint32_t Kind() const = 0;

    uint32_t m_flags = 0;
    uint32_t m_texArrayRange = 0;
    uint32_t m_texTransformRange = 0;
    uint32_t m_renderTargetMask = 0;
    uint32_t m_hash = 0;
};

// Interned: returns the equal shader already in the table (deleting the new
// one) or enters the new one; either way with one added reference.
CGrShader* GrShaderIntern(CGrShader* shader);

// A pass list of explicit records (pass shaders and program shaders).
class CGrRecordShader : public CGrShader {
public:
    bool GetStages(uint32_t pass, uint32_t capacity[], GrStage records[], bool* last) override;
    void ComputeHash() override;
    // Same kind, flags, pass sizes and records.
    bool RecordsEqual(const CGrRecordShader& other) const;
    uint32_t PassCount() const { return uint32_t(m_passCounts.size()); }

    std::vector<GrStage> m_records;
    std::vector<uint32_t> m_passCounts;  // records of each pass, terminator included
};

class CGrMaterial final : public CHandleObject {
public:
    ~CGrMaterial() override;

    CGrCollage* m_collage = nullptr;
    CGrShader* m_shader = nullptr;
    uint32_t m_flags = 0;
    uint32_t m_sortOrder = 0;
    bool m_resolved = true;
    bool m_valid = true;
    uint32_t m_hash = 0;
};

// The shared material of collage, shader, flags and sort group, taking over
// one reference of each of collage and shader; returns it with one added
// reference.
CGrMaterial* GrMaterialIntern(CGrCollage* collage, CGrShader* shader, uint32_t flags, uint32_t sortOrder);

// Finishes a shader's flags and the material's sort group from the material
// flags and the shader's translucency, then interns shader and material.
CGrMaterial* GrMaterialFinish(CGrCollage* collage, CGrShader* shader, uint32_t flags, uint32_t sortOrder);

// Stored materials (GrMaterialFile.cpp): checks the data against the
// material's textures and transforms at its first query.
void GrMaterialResolve(CGrMaterial* material);
// Swaps the material's shader (taking over one reference of the new one).
void GrMaterialReplaceShader(CGrMaterial* material, CGrShader* shader);

CGrShader* GrShaderDeref(uint32_t shaderId);
// The render-target mask of a list of texture objects.
uint32_t GrMaterialRenderTargetMask(uint32_t count, CGrTexture* const textures[]);
