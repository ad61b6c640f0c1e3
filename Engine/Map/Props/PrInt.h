// The props object's insides, shared by the props module's files.
#pragma once

#include "Engine/Map/Props/PrApi.h"
#include "Engine/Services/Partition.h"

#include "Base/Rtl/Hash.h"
#include "Base/Rtl/THashKeyStr.h"
#include "Base/Rtl/THashTable.h"
#include "Base/Rtl/TPool.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <type_traits>
#include <vector>

// Model data, shared by every prop of one model file.
enum : uint32_t {
    PR_MODEL_BOUNDS_KNOWN = 0x1,
    PR_MODEL_NO_FADE = 0x2,  // the model file carries flag 0x40
};
struct PrModelData : CHashKeyStrIOwnedW {
    explicit PrModelData(const char16_t name[]) : CHashKeyStrIOwnedW(name) {}
    THashLink<PrModelData> link;
    float radius = 0;
    float bound1 = 0;  // the height range below the origin: z - scale x bound1 ...
    float bound2 = 0;  // ... to z - scale x bound2
    uint32_t flags = 0;
};

struct PrKey {
    uint32_t key = 0;
    uint32_t GetHash() const { return HashU32Key(key); }
    bool operator==(const PrKey& other) const { return key == other.key; }
};
struct PrKeyRecord : PrKey {
    THashLink<PrKeyRecord> link;
    uint32_t propIndex = 0;
};

struct PrColorEntry {
    uint32_t check;  // XOR of the five parameters' bits
    float params[5];
};
struct PrCallbackEntry {
    uint32_t param;
    PrTextureCallback callback;
};

struct PrProp {
    uint16_t colorIndex = 0;
    uint16_t callbackIndex = 0;
    PartitionEntry entry;
    uint32_t index = 0;
    MathVec3 position = {};
    MathVec3 forward = {};
    MathVec3 up = {};
    float scale = 1;
    float radius = 0;  // of its partition circle
    PrModelData* modelData = nullptr;
    HModel model = nullptr;
    uint32_t lastFrame = 0;
    uint32_t drawStamp = 0;
    uint32_t grIndex = 0;
    uint32_t grCount = 0;
    uint32_t sequenceId = 0;
    uint32_t sequenceFlags = 0;
    uint32_t flags = 0;
    float opacity = 1.0f;
    float fadeTimer = 1.5f;
    uint32_t outlineCount = 0;
    uint32_t outlineFirst = 0;
    PrKeyRecord* keyRecord = nullptr;
    char16_t* textureName = nullptr;
    uint32_t effectMode = 0;  // of the debug view mode
};

// The prop that embeds a partition entry, found without reading the entry.
inline PrProp* PrPropOfEntry(PartitionEntry* entry) {
    static_assert(std::is_standard_layout_v<PrProp>);
    return reinterpret_cast<PrProp*>(reinterpret_cast<char*>(entry) - offsetof(PrProp, entry));
}
// Asks for the parts of a prop that its update reads.
inline void PrPropPrefetch(const PrProp* prop) {
    __builtin_prefetch(&prop->modelData);
    __builtin_prefetch(&prop->opacity);
}

constexpr uint32_t PR_VIEW_CHAINS = 8;
static_assert(alignof(PartitionEntry) >= 2, "the view marks entries in bit 0");

struct MapProps {
    std::unique_ptr<PrKeyRecord[]> keyRecords;  // sized once per import: the table links into it
    uint32_t keyCount = 0;
    THashTable<PrKeyRecord, PrKey> keyTable{HASH_OFFSET(PrKeyRecord, link)};
    THashTable<PrModelData, CHashKeyStrIW> modelTable{HASH_OFFSET(PrModelData, link)};
    TArray<PrColorEntry> colors{10};
    TArray<PrCallbackEntry> callbacks{32};

    // The view of the latest PrSetView.
    float viewLength = 0;
    MathVec3 eye = {};
    MathVec3 delta = {};
    MathVec3 viewDir = {};

    TArray<MathVec2> outline{32};  // the records' own outline points
    float maxDistance = 0;
    uint32_t fadeDisabled = 0;
    uint32_t visMode = 6;
    TArray<PrProp*> globalProps{64};
    Partition partition;
    TArray<PrProp*> propArray{64};
    TPool<PrProp> propPool{"PrProp"};
    std::vector<HGrModel> grModels;
    TArray<PrProp*> drawLists[2] = {TArray<PrProp*>{64}, TArray<PrProp*>{64}};
    // The view's walk of its cells: each cell's entries, bit 0 set for an
    // entry that other cells hold too.
    TArray<uintptr_t> cellTags[PR_VIEW_CHAINS] = {TArray<uintptr_t>{64}, TArray<uintptr_t>{64}, TArray<uintptr_t>{64},
                                                 TArray<uintptr_t>{64}, TArray<uintptr_t>{64}, TArray<uintptr_t>{64},
                                                 TArray<uintptr_t>{64}, TArray<uintptr_t>{64}};
    static_assert(PR_VIEW_CHAINS == 8, "one growth chunk per chain above");
    uint32_t drawStamp = 1;

    TArray<PrCollisionPoint> collisionPoints{10};
    TArray<uint16_t> collisionGroups{128};
    TArray<MathVec2> portalPoints{32};
    HGrTexture sharedTexture = nullptr;
};

// The start of each name of a double-zero-terminated list (none for null).
void PrNamesIndex(const char16_t names[], TArray<const char16_t*>* index);
// The record of a model file name, found without regard to case or made.
PrModelData* PrModelDataFind(MapProps* props, const char16_t name[]);
// The prop's partition radius: the record's when not 0, else its model's
// radius x scale when known and not 0, else 200.
float PrPropRadius(const PrProp& prop, float recordRadius);
// Puts the prop into the partition, or into the global props (flag 0x02).
void PrPropPlace(MapProps* props, PrProp* prop);
PrProp* PrPropCreate(MapProps* props);

// Re-applies a prop's colour or callback to its model's modifiable blit
// texture (slot 2, else slot 1), resetting the slot first.
enum PrApplyKind { PR_APPLY_COLOR, PR_APPLY_CALLBACK };
void PrPropApplyTexture(MapProps* props, PrProp* prop, PrApplyKind kind);
// Copies the slot's source texture back over the model's modifiable copy.
void PrModelResetBlitTexture(HModel model, uint32_t slot);

// Rotation bytes (units of 2 pi / 256) to the unit forward and up vectors,
// worked in double precision.
void PrAnglesToFrame(uint8_t rx, uint8_t ry, uint8_t rz, MathVec3* forward, MathVec3* up);
// 0.0078125 to 1.992218017578125.
float PrScaleFromCode(uint8_t code);

// One fade step of a prop (dt seconds, whether it blocks the view).
// Returns whether the opacity changed.
bool PrFadeStep(PrProp* prop, float dt, bool occluding);
// Whether the prop can fade at all: fading on, a view with a length, and
// a model taller than 36 whose file does not forbid it.
bool PrMayFade(const MapProps* props, const PrProp* prop);
// The occlusion fade of one prop this frame.
void PrUpdateOpacity(MapProps* props, float dt, PrProp* prop);
// The model effect mode of a debug view mode for a prop's flags.
uint32_t PrVisModeEffect(uint32_t visMode, uint32_t flags);
