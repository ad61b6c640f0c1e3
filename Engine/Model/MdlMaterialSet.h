// Model material sets: per geometry, a cache of complete arrays of renderer
// materials, one array for each combination of variant key, blit textures
// and creation flags that an instance asks for. Instances share a set; a
// set nobody uses stays 10 s of model time and is then freed. Also the
// small rules of the instance operations that change which set an instance
// uses: variant ids kept as the descending bytes of the key, creation flags
// from instance flags, the complexity colour of the display mode.
//
// Game thread only.
#pragma once

#include "Engine/Gr/GrMaterial.h"
#include "Engine/Model/MdlData.h"

#include <cstdint>
#include <list>
#include <vector>

constexpr uint32_t MODEL_NUM_TEX_BLITIDS = 6;
// Longest a set stays unreferenced, in model time units of 1e-5 s.
constexpr int32_t MODEL_MTLS_KEEP_UNITS = 1000000;

// Keys that select a special construction; every other key, 0 included, is
// an effect key.
enum : uint32_t {
    MODEL_KEY_TRANSLUCENT = 1,
    MODEL_KEY_OVERLAY = 2,
    MODEL_KEY_MIP = 0xFFFFFFFFu,
    MODEL_KEY_COMPLEXITY = 0xFFFFFFFEu,
};
// Bits a set adds to the flag word of the instances that use it.
enum : uint32_t {
    MODEL_MTLS_FLAG_PROJECTION = 0x800,
    MODEL_MTLS_FLAG_TINT = 0x1000,
    MODEL_MTLS_FLAG_TRANSLUCENT = 0x20000000,
};

struct ModelBinaryEffect;

// One material set.
struct ModelMtls {
    ModelGeometry* geometry = nullptr;
    uint32_t variantKey = 0;
    HGrTexture blitTexs[MODEL_NUM_TEX_BLITIDS] = {};  // compared, not owned
    uint32_t createFlags = 0;
    uint32_t modelFlags = 0;
    uint32_t mtlCount = 0;
    // Per material: layered materials first, then binary ones.
    std::vector<HGrMaterial> mtls;  // owned
    std::vector<uint32_t> animFirst, animEnd;
    std::vector<const uint8_t*> effects;  // the binary effect entry in effectTable, or null
    const struct ModelEffectTable* effectTable = nullptr;
    std::vector<uint32_t> animIndices;
    uint32_t refCount = 0;
    int32_t releaseTime = 0;
    bool unreferenced = false;  // on the global list of unreferenced sets
};

// What a geometry keeps for its materials: its sets (most recently released
// first, new ones at the end) and its textures. Made on first use, freed
// with the geometry record.
struct ModelGeometryMtls {
    std::list<ModelMtls*> sets;
    std::vector<HGrTexture> baseTexs;  // one per base texture name, loaded on demand
    HGrTexture blitTexs[MODEL_NUM_TEX_BLITIDS] = {};        // blit source textures
    HGrTexture blitSecondTexs[MODEL_NUM_TEX_BLITIDS] = {};  // named after a slot's texture (blit id bit 0x20)
    std::vector<HGrTexture> mipTexs;  // tinted, for the mip-level display; empty until asked for
    ModelGeometryMtls() = default;
    ModelGeometryMtls(const ModelGeometryMtls&) = delete;
    ModelGeometryMtls& operator=(const ModelGeometryMtls&) = delete;
    ~ModelGeometryMtls();
};
ModelGeometryMtls* ModelGeometryGetMtls(ModelGeometry* geometry);

// Material creation flags of a set from an instance flag word.
uint32_t ModelMtlsCreateFlags(uint32_t instanceFlags);

// Makes *set the set for (key, blit textures, creation flags), building it
// when absent, and releases the set held before; the instance flag word
// loses the old set's model flags and gains the new one's.
// texAnimCount: the skeleton's texture-animation count.
void ModelMtlsAcquire(ModelGeometry* geometry, uint32_t key, const HGrTexture blitTexs[MODEL_NUM_TEX_BLITIDS],
                      uint32_t texAnimCount, ModelMtls** set, uint32_t* instanceFlags);
void ModelMtlsRelease(ModelGeometry* geometry, ModelMtls* set);
// Advances the material clock by elapsed units and frees sets released at
// least 10 s ago; a clock that would go negative frees every unused set.
void ModelMtlsSweep(int32_t elapsed);
void ModelMtlsFreeUnused();
// Sets alive and sets unreferenced, for tests.
uint32_t ModelMtlsLiveCount();
uint32_t ModelMtlsUnreferencedCount();

// Material-ready references: while any is held every set counts as ready
// and new sets are built without waiting for textures.
void ModelAddMtlReadyRef(bool add);
int32_t ModelGetMtlReadyRefs();
// Whether every material of the set that these submodel material indices
// name is loaded (or a ready reference is held).
bool ModelMtlsAreReady(const ModelMtls* set, uint32_t count, const uint32_t mtlIndex[]);

// Variant ids: four bytes, descending, 0 = empty. True when the bytes
// changed.
bool ModelVariantInsert(uint8_t ids[4], uint8_t id);
bool ModelVariantRemove(uint8_t ids[4], uint8_t id);
uint32_t ModelVariantKey(const uint8_t ids[4]);

// The display-mode complexity colour (ARGB) of a geometry.
uint32_t ModelComplexityColor(const ModelGeometry* geometry);

// The named shader constants an instance's set binds: for each submodel
// (by its material index) and each constant parameter of its material's
// effect entry, the renderer constant id and its value.
struct ModelMtlConstant {
    uint32_t submodel;
    uint32_t constantId;
    float value[4];
};
std::vector<ModelMtlConstant> ModelMtlsGetConstants(const ModelMtls* set, uint32_t submodelCount,
                                                    const uint32_t mtlIndex[]);
