// The shared records of a loaded model file: its geometry (what instances
// draw) and its skeleton (how they move), read from the expanded model
// streams, checked section by section, and kept in one cache by kind and
// file name. A record whose data is bad is logged and left empty, so that a
// broken model draws nothing; every index, count and offset read from the
// file is checked before it is used.
//
// Game thread only, except that expansion (which this calls when a stream
// is missing) excludes the download thread per file id.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Base/Rtl/Exe/File.h"
#include "Engine/Gr/GrGeoset.h"

enum : uint32_t {
    MODEL_DATA_SKELETON = 0,
    MODEL_DATA_GEOMETRY = 1,
};

enum : uint32_t {
    MODEL_GEOMETRY_FLAG_ROOT = 0x1,
    MODEL_GEOMETRY_FLAG_EFFECTS = 0x2,
    MODEL_GEOMETRY_FLAG_RESERVE_TEX_IDENTITY_TRANSFORM = 0x4,
    MODEL_GEOMETRY_FLAG_RESERVE_TEX_PROJECTION_TRANSFORM = 0x8,
    MODEL_GEOMETRY_FLAG_CLASS_1000 = 0x20,
    MODEL_GEOMETRY_FLAG_DISK = 0x40,
};

enum : uint32_t {
    MODEL_SKELETON_FLAG_IMPOSTOR = 0x1,
    MODEL_SKELETON_FLAG_ANIMATED = 0x2,
    MODEL_SKELETON_FLAG_COMPOSITED = 0x4,
};

struct ModelDataRecord {
    ModelDataRecord() = default;
    ModelDataRecord(const ModelDataRecord&) = default;
    ModelDataRecord& operator=(const ModelDataRecord&) = default;
    virtual ~ModelDataRecord() = default;

    uint32_t m_kind = 0;
    std::u16string m_name;
    uint32_t m_instanceCount = 0;
    uint32_t m_expiry = 0;
    bool m_idle = false;
    uint32_t m_error = 0;  // the load error, 0 when it loaded
};

// One expanded geoset inside the geometry's copied chunk.
struct ModelGeoset {
    int16_t material;
    uint16_t flagWord;
    uint32_t indexCount, lodIndexCount[2];
    uint32_t vertexCount;
    uint32_t modelFormat, vertexFormat, stride;
    uint32_t groupCount, transformIndexCount, seamCount;
    const uint16_t* indices[3];  // full, first and second reduced lists (into the chunk; unaligned reads only)
    const uint8_t* vertices;
    const uint8_t* groupTransforms;  // u32 each
    const uint8_t* transformIndices;  // u32 each
    const uint8_t* seams;
};

struct ModelCollisionGeoset {
    uint32_t indexCount, vertexCount;
    const uint8_t* indices;    // u16 each
    const uint8_t* positions;  // 12 bytes each
};

struct ModelLayeredMtl {
    uint32_t renderFlags, layerFlags, shaderCount, shadingKind, value, pixelShaderId;
    uint32_t firstShader;
};
struct ModelShader {
    uint32_t blitId, texFlags;
    int32_t texArray;
    uint32_t texTransformHash, texTransformIndex, texOp, texIndex;
};
struct ModelBinaryMtl {
    uint32_t renderFlags, layerFlags, materialFile, texSlotCount, value, firstConst, endConst, transformSlotCount;
    uint32_t firstTexSlot, firstTransformSlot;
};
struct ModelTexSlot {
    uint32_t texFlags, texIndex, blitId;
};
struct ModelConst {
    uint32_t value1, value2, id;
    std::string name;
};
struct ModelTransformSlot {
    uint32_t value1, value2;
    uint32_t transform = 0;  // the texture transform handed to the renderer (set when instances build)
};

struct ModelGeometryMtls;  // MdlMaterialSet.h

// Renderer geosets owned together.
struct ModelGeosetList {
    std::vector<HGrGeoset> handles;
    ModelGeosetList() = default;
    ModelGeosetList(const ModelGeosetList&) = delete;
    ModelGeosetList& operator=(const ModelGeosetList&) = delete;
    ~ModelGeosetList();
};

struct ModelLightAnim {
    uint32_t lightId;
    uint32_t word1;
    std::vector<int32_t> times[4];        // ticks
    std::vector<uint8_t> values[4];       // 3, 4, 4, 4 bytes a key
};

struct ModelGeometry : ModelDataRecord {
    std::vector<uint8_t> m_data;  // the expanded chunk, which the pointers below point into
    uint32_t m_geometryFlags = 0;
    uint32_t m_modelSignature = 0, m_visSignature = 0, m_classFlags = 0;
    uint32_t m_lightCount = 0;
    const uint8_t* m_lights = nullptr;  // 28 bytes each
    std::vector<ModelLightAnim> m_lightAnims;
    uint32_t m_transformCount = 0;
    uint32_t m_cloudCount = 0, m_emitterCount = 0, m_obstacleCount = 0;
    const uint8_t* m_clouds = nullptr;  // 88 bytes each
    const uint8_t* m_emitters = nullptr;  // 80 bytes each, in file order
    std::vector<uint32_t> m_sortedEmitters;  // file emitter numbers in action-point order
    std::vector<uint8_t> m_emitterCloud, m_emitterRank;  // per sorted emitter
    std::vector<uint32_t> m_obstacleTypes;
    uint32_t m_clothCount = 0;
    std::vector<const uint8_t*> m_clothHdrs;
    uint32_t m_lightningSystemCount = 0;
    const uint8_t *m_lightningSystems = nullptr, *m_lightningSources = nullptr, *m_lightningTargets = nullptr;
    uint32_t m_streakSystemCount = 0, m_streakCount = 0;
    const uint8_t *m_streakSystems = nullptr, *m_streaks = nullptr;
    uint32_t m_geoCount = 0;
    std::vector<ModelGeoset> m_geoHdrs;
    uint32_t m_collisionCount = 0;
    std::vector<ModelCollisionGeoset> m_collisions;
    // One renderer geoset per collision geoset (made by the loader), for the
    // collision queries of instances; closed with the last copy of the list.
    std::shared_ptr<ModelGeosetList> m_collisionGeosets;
    std::vector<std::vector<std::pair<uint32_t, uint32_t>>> m_visGroups;
    std::vector<std::u16string> m_baseTexNames;
    std::vector<std::u16string> m_materialFiles;
    std::vector<ModelLayeredMtl> m_layeredMtls;
    std::vector<ModelShader> m_shaders;
    uint32_t m_blitByteFlag = 0;
    std::vector<ModelBinaryMtl> m_binaryMtls;
    std::vector<ModelTexSlot> m_texSlots;
    std::vector<ModelConst> m_consts;
    std::vector<ModelTransformSlot> m_transformSlots;
    // Material sets and textures of this geometry (MdlMaterialSet.h), made
    // on first use and freed with the record.
    std::shared_ptr<ModelGeometryMtls> m_mtls;
    // Renderer geosets, three per geoset: every level-0 geoset, then every
    // level-1, then every level-2 (combining makes them; instances make
    // them for loaded files).
    std::shared_ptr<ModelGeosetList> m_geosets;

    void Reset();
};

struct ModelSequence {
    uint32_t id, skeleton;
    int32_t start, end;
    float value;
    int32_t loop;
    uint32_t markCount, firstMark;
};
struct ModelMark {
    uint8_t value;
    float seconds;
};
struct ModelSoundEvent {
    uint32_t sequence;
    int32_t time;
    uint32_t path;
    float volume;
    int16_t pos[3];
};

struct ModelSkeleton : ModelDataRecord {
    std::vector<uint8_t> m_data;
    uint32_t m_skeletonFlags = 0;
    uint32_t m_modelSignature = 0, m_visSignature = 0, m_classFlags = 0;
    float m_cylinders[3][3] = {{36, 72, 0}, {36, 72, 0}, {36, 72, 0}};  // radius, top, bottom per axis
    std::vector<ModelSequence> m_sequences;
    std::vector<ModelSoundEvent> m_soundEvents;
    uint32_t m_soundExtraCount = 0;
    std::vector<std::u16string> m_soundPaths;
    std::vector<ModelMark> m_marks;
    uint32_t m_spawnCount = 0;
    std::vector<std::u16string> m_spawnFiles;
    uint32_t m_transformSetCount = 0;
    uint32_t m_geoAnimCount = 0, m_stackDepth = 0;
    const uint8_t* m_transformIndex = nullptr;  // 16 bytes each
    std::vector<const uint8_t*> m_keyBlocks;
    std::vector<const uint8_t*> m_visTracks;
    uint32_t m_texAnimCount = 0;
    const uint8_t* m_texAnimIndex = nullptr;  // 20 bytes each, the animation's id at 16
    std::vector<const uint8_t*> m_texAnimBlocks;
    std::vector<const uint8_t*> m_transformSets;  // 16-byte header (count at 12), then the values
    std::vector<const uint8_t*> m_tracks[5];
    uint32_t m_actionPointCount = 0;
    const uint8_t* m_actionPoints = nullptr;
    uint32_t m_value36 = 0;
    float m_value40 = 0;
    float m_impostorDistance = 0;
    std::vector<std::u16string> m_animFiles;
    std::vector<ModelSkeleton*> m_lineage;
    // Arrays that part combining rewrote; the pointers above may point into
    // them instead of m_data.
    std::vector<std::shared_ptr<std::vector<uint8_t>>> m_rewritten;
    // The bone, texture and value tracks decoded and checked at load, which
    // posing evaluates (MdlAnimData.h).
    std::shared_ptr<const struct MdlAnimData> m_anim;

    bool IsValid() const { return !m_sequences.empty(); }
    void Reset();
};

// Finds or loads the requested records (null pointers: not wanted). Records
// found in the cache come back as they are; a record that fails to load is
// empty. openFile: receives the open expanded file when given.
void ModelDataLoad(const char16_t name[], ModelGeometry** geometry, ModelSkeleton** skeleton, HFile* openFile);
bool ModelDataIsLoaded(uint32_t kind, const char16_t name[]);
// Loads the geometry of each file; a geometry without content gets null and
// its record is released. Each other geometry gets a reference.
void ModelDataLoadGeometries(uint32_t count, const char16_t* const names[], ModelGeometry* out[]);

// The open expanded file (stream 2 of a file id, expanded first when missing
// unless flags has MODEL_OPEN_NO_EXPAND; a disk path as it is) or null.
constexpr uint32_t MODEL_OPEN_NO_EXPAND = 0x2;
HFile ModelFileOpenExpanded(const char16_t name[], uint32_t flags);

// References of instances. A record nobody uses waits 1000 ms on the idle
// list before ModelDataSweep destroys it.
void ModelDataAddRef(ModelDataRecord* record);
void ModelDataRelease(ModelDataRecord* record, uint32_t nowMs);
void ModelDataSweep(uint32_t nowMs);
// Destroys every record (shut-down and tests).
void ModelDataShutdown();

// Loaders of one chunk, also used by the fuzz targets: 0 or the load error.
uint32_t ModelGeometryParse(ModelGeometry* geometry, const uint8_t* data, uint32_t bytes);
uint32_t ModelSkeletonParse(ModelSkeleton* skeleton, const uint8_t* data, uint32_t bytes);
// A name list chunk: false (names empty) when a name runs past the end.
bool ModelReadNameList(const uint8_t* data, uint32_t bytes, std::vector<std::u16string>* names);
