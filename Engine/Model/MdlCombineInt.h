// The shared state of part combining (see MdlCombine.h): combo sets (one
// per distinct material and visibility group), skinning groups, vertex
// runs, seam vertices and the transform remap table. Used by the three
// steps' files: collection and materials (MdlCombine.cpp), skeleton
// remapping (MdlCombineSkeleton.cpp) and geometry (MdlCombineGeometry.cpp).
#pragma once

#include "Engine/Model/MdlCombine.h"

#include <cstdint>
#include <deque>
#include <list>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace MdlCombine {

constexpr uint32_t MAX_TRANSFORM_IDS = 4;
// Skinning groups a combo set may have (a vertex's group number is a byte,
// and combining takes at most 255).
constexpr uint32_t MAX_GROUPS = 255;
constexpr uint32_t MAX_VERTICES = 0x10000;  // indices are 16-bit

struct CopyVertex;
struct SeamVertex;
struct ComboSet;

// One distinct set of up to four transforms of a combo set.
struct GroupData {
    std::list<CopyVertex*> copies;
    uint32_t flags = 0;  // 0x1 used by vertices, 0x2 used by a cloth
    int32_t index = -1;
    uint32_t transformCount = 0;
    uint32_t transforms[MAX_TRANSFORM_IDS] = {};
};

// The group container of a combo set: find-or-add by the sorted transforms,
// creation order kept.
struct GroupContainer {
    std::vector<std::unique_ptr<GroupData>> list;
    std::unordered_multimap<uint32_t, GroupData*> hash;
    uint32_t transformTotal = 0;

    GroupData* FindOrAdd(uint32_t count, const uint32_t transforms[]);
};

// A run of part vertices that share one group.
struct CopyVertex {
    std::list<CopyVertex*>::iterator inGroup;  // its place in its group's copies
    uint32_t vertexCount = 0;
    const uint8_t* source = nullptr;
    uint32_t firstVertex = 0;
    uint32_t geoset = 0;  // within the combo set
    SeamVertex* seamVert = nullptr;
    CopyVertex* nextMerged = nullptr;  // the next seam copy merged into the same master
};

// The seam records live in pools of the combine table and are chained:
// each list keeps the order in which its items were added.
struct SeamCopyCmd {
    CopyVertex* master = nullptr;
    CopyVertex *firstMerged = nullptr, *lastMerged = nullptr;  // copies merged into the master
    GroupData* group = nullptr;
    ComboSet* combo = nullptr;
    SeamCopyCmd* next = nullptr;
};
struct SeamGroup {
    GroupData* group = nullptr;
    SeamGroup* next = nullptr;
};

// One seam key over all parts: the first part vertex's position and normal.
struct SeamVertex {
    uint32_t key1 = 0, key2 = 0;
    float position[3] = {}, normal[3] = {};
    SeamCopyCmd *firstCmd = nullptr, *lastCmd = nullptr;
    SeamGroup *firstGroup = nullptr, *lastGroup = nullptr;
};

// A part geoset as combining reads it.
struct PartGeoset {
    const ModelGeoset* hdr = nullptr;
    std::vector<uint32_t> vertexMap;  // part vertex -> combined vertex
    std::vector<GroupData*> groupRemap;
};
struct PartCloth {
    const uint8_t* record = nullptr;
    uint32_t bytes = 0;
    std::vector<GroupData*> groupRemap;
};

enum : uint32_t { LAYERED_MTL = 0, BINARY_MTL = 1 };

struct ComboSet {
    uint32_t mtlType = LAYERED_MTL;
    const ModelGeometry* part = nullptr;
    uint32_t partMtl = 0;  // index within the part's layered or binary materials
    int32_t finalIndex = -1;
    uint32_t visGroup = 0;
    uint32_t omatPathIndex = 0;
    uint32_t texCount = 0;  // shaders or texture slots
    uint32_t texPathIndex[16] = {};
    uint32_t texWord[16] = {};
    uint32_t hash = 0;
    uint32_t fvf = 0, vertexSize = 0, uvSetCount = 0, vertexCount = 0;
    uint32_t indexCounts[3] = {};
    std::vector<PartGeoset> geosets;
    std::vector<PartCloth> cloths;
    std::vector<std::vector<uint8_t>> clouds;    // 88-byte records
    std::vector<std::vector<uint8_t>> emitters;  // 80-byte records, per cloud in ordinal order
    std::vector<uint32_t> emitterCloud;          // the set's own cloud number of each emitter
    std::vector<std::vector<uint8_t>> obPlanes;  // 16 bytes each
    std::vector<uint32_t> obDrags, obTypes;
    GroupContainer groups;
    bool refused = false;  // too many groups or vertices: no geoset

    bool HasGeoset() const { return !geosets.empty() && !refused; }
};

struct PathTable {
    std::vector<std::u16string> paths;  // by index, insertion order
    std::unordered_map<std::u16string, uint32_t> index;  // lower-cased path -> index
    uint32_t Intern(const std::u16string& path);
};

// Use of a skeleton transform by the result.
enum : uint32_t { BONE_UNUSED = 0, BONE_SKINNED = 1, BONE_HIERARCHY = 2 };
struct TransformRemap {
    float pivot[3] = {};
    uint32_t flags = 0;
    uint32_t boneFlags = BONE_UNUSED;
    int32_t newIndex = -1;
    int32_t transform = -1;  // skinning matrix number
    uint32_t actionPtCount = 0;
};

struct CombineTable {
    std::vector<std::unique_ptr<ComboSet>> combos;  // creation order
    std::unordered_multimap<uint32_t, ComboSet*> comboHash;
    PathTable texPaths, omatPaths;
    bool blitUsed[6] = {};
    int32_t blitPathIndex[6] = {-1, -1, -1, -1, -1, -1};
    uint32_t blitUseCount = 0;
    uint32_t layeredMtlCount = 0, shaderCount = 0;
    uint32_t binaryMtlCount = 0, binaryTextureCount = 0, binaryMtlConstCount = 0, binaryMtlUVAnimCount = 0;
    std::deque<SeamVertex> seams;  // creation order
    std::deque<SeamCopyCmd> seamCmds;
    std::deque<SeamGroup> seamGroups;
    std::unordered_map<uint64_t, SeamVertex*> seamHash;
    std::deque<CopyVertex> copies;  // stable addresses
    std::vector<TransformRemap> remap;
    std::vector<uint32_t> emitterActPtMap;
    uint32_t keptTransforms = 0, skinMatrices = 0;
    const ModelSkeleton* skeleton = nullptr;
    // The merged action points (24 bytes each), kept for the skeleton until
    // its transforms are known to remap.
    std::vector<uint8_t> actionPoints;
};

uint32_t Fold(uint32_t h, uint32_t value);

// Geometry steps (MdlCombineGeometry.cpp).
void MarkTransformsAndGroups(CombineTable* t);
void CopyVerticesAndFindSeams(CombineTable* t);
void BindSeams(CombineTable* t);
// False when a combo set was refused for too many groups.
bool NumberGroups(CombineTable* t);
void WriteGeometry(CombineTable* t, ModelGeometry* dest);

// Skeleton steps (MdlCombineSkeleton.cpp).
void BuildVisibilityLists(CombineTable* t, ModelGeometry* dest, const ModelSkeleton* skeleton);
void MergeActionPoints(CombineTable* t, ModelSkeleton* skeleton, bool blitFilter);
// Rewrites the skeleton (and its lineage); false, leaving it as it was,
// when its hierarchy cannot be re-encoded.
bool RemapTransforms(CombineTable* t, ModelSkeleton* skeleton);

// A new block the skeleton keeps.
uint8_t* SkeletonBlock(ModelSkeleton* skeleton, size_t bytes);

// Cloth record fields.
uint32_t ClothGroupCount(const uint8_t* record);
uint32_t ClothTransformCount(const uint8_t* record);
uint32_t ClothMaterial(const uint8_t* record);
uint32_t ClothColliderCount(const uint8_t* record);
size_t ClothColliderOffset(const uint8_t* record);

}  // namespace MdlCombine
