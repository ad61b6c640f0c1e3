// Zone definitions: what grows in a zone (model entries with their sizes,
// densities, patterns and variants) and the table that holds them by id.
// The Zones payload import adds them; zones take references; population
// reads them. Game thread only.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

constexpr uint32_t ZONE_LEVEL_COUNT = 5;
// A model entry of more variants could not be named by the prop's u8 index.
constexpr uint32_t ZONE_MAX_VARIANTS = 256;
constexpr uint32_t ZONE_PATTERN_COUNT = 5;

enum : uint32_t {
    VARIANT_FLAG_NO_HEIGHT_TEST = 0x1,
    VARIANT_FLAG_NOT_COLLECTED = 0x2,
    VARIANT_FLAG_TILT = 0x4,
    VARIANT_FLAG_STEEP_ONLY = 0x8,
    VARIANT_FLAG_GENTLE_ONLY = 0x10,
    VARIANT_FLAG_TILT_PARTIAL = 0x20,
    VARIANT_FLAG_AT_ZONE_HEIGHT = 0x40,
    VARIANT_FLAG_HEIGHT_MIN_SURFACE = 0x80,
    VARIANT_FLAG_HEIGHT_MIN_DEEP = 0x100,
    VARIANT_FLAG_ALLOW_TILE_BIT_2 = 0x200,
    VARIANT_FLAG_NEED_TILE_BIT_40 = 0x400,
    VARIANT_FLAG_SHRINK_ONLY = 0x800,
};

// One kind of prop that grows in a zone. Its variants are the slice
// [firstVariant, firstVariant + variantCount) of the definition's arrays.
struct ZnDefModel {
    uint32_t level = 0;      // 0 ground cover, 1..4 models
    uint32_t fadeClass = 0;  // as stored
    uint32_t fadeStart = 0;  // derived from the zone detail
    float size = 0;
    float exclusionRadius = 0;
    float density = 0;
    float scaleVariation = 0;  // 0 .. 0.5
    uint32_t pattern = 0;      // 0 .. 4
    uint32_t variantCount = 0;
    uint32_t firstVariant = 0;
};

// The stored fields of one model entry, as the payload gives them.
struct ZnDefModelSource {
    uint32_t fadeClass;
    float size;
    float exclusionRadius;
    float density;
    float scaleVariation;
    uint32_t pattern;
    uint32_t variantCount;
};

struct ZnDef {
    std::u16string name;  // empty for the map's definitions
    uint32_t id = 0;
    uint32_t refCount = 0;
    std::vector<ZnDefModel> models;
    std::vector<float> thresholds;
    std::vector<uint32_t> flags;
    std::vector<std::u16string> variantNames;
    // Filled on first use by population: the variant's model information or
    // ground-cover texture, and its fade distance.
    std::vector<void*> variantInfo;
    std::vector<float> variantFadeDistance;
};

// Definitions keyed by id, so any id costs one entry whatever its value.
struct ZnDefTable {
    std::map<uint32_t, std::unique_ptr<ZnDef>> defs;
    std::vector<uint32_t> freeIds;  // freed ids, reused last-in first-out
};

// The level of an entry of the given radius: the smallest L with
// size < 2^L x 9.6, else 4.
uint32_t ZnDefLevelOfSize(float size);
// The distance at which an entry's props begin to fade, for zone detail D.
uint32_t ZnDefFadeStart(uint32_t level, uint32_t fadeClass, uint32_t detail);

// Adds a definition; id 0 takes a fresh id. Null when the id is taken, the
// entries' variant counts do not add up to the variant arrays, an entry has
// more than 256 variants, a pattern above 4 or a scale variation outside
// 0 .. 0.5 (each logged): such a definition refuses its chunk.
ZnDef* ZnDefAdd(ZnDefTable* table, uint32_t id, const char16_t name[], const std::vector<ZnDefModelSource>& models,
                std::vector<float> thresholds, std::vector<uint32_t> flags,
                std::vector<std::u16string> variantNames, uint32_t detail);
ZnDef* ZnDefFind(const ZnDefTable* table, uint32_t id);
ZnDef* ZnDefFindByName(const ZnDefTable* table, const char16_t name[]);
void ZnDefAddRef(ZnDef* def);
void ZnDefRelease(ZnDef* def);
// Destroys every definition without references; their ids become free.
void ZnDefDeleteUnreferenced(ZnDefTable* table);
// The distinct ground-cover (level-0) variant names of the referenced
// definitions: definitions by id, entries in order, variants in order,
// first appearance kept.
std::vector<std::u16string> ZnDefGroundCoverNames(const ZnDefTable* table);
