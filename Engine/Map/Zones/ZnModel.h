// Ground cover and prop models as the zones see them: the atlas packing of
// the ground-cover pieces' cells, a prop model's size and fade distance from
// its bound records, and the clusters' fade and sway. The ground-cover
// atlas and the clusters' drawing use these. Game thread only.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

struct ZnCellPos {
    uint32_t x = 0, y = 0;
};

struct ZnAtlasLayout {
    uint32_t width = 0, height = 0;  // 0 x 0 without cells
    std::vector<ZnCellPos> cells;    // per input cell
    bool overBudget = false;         // every cell at (0, 0) in a 2048 x 2048 atlas
};

// Packs power-of-two cells (w x h; sizes outside 8 <= h <= w <= 512 with
// w <= 2h count as 8 x 8) into one atlas by binary buddy packing.
ZnAtlasLayout ZnAtlasPack(const std::vector<std::pair<uint32_t, uint32_t>>& sizes);

// A model's bound record as the collision data stores it.
struct ZnBoundRecord {
    uint32_t kind;
    float a, b;
    uint32_t unused;
};

struct ZnModelInfo {
    float radius = 0;
    float height = 0;
    float fadeDistance = 3000;  // 3000 .. 16000
    bool seeThroughOff = false;  // the model never turns see-through
};

// The information of a model from its collision flag word and bound
// records; a model without them keeps the defaults.
ZnModelInfo ZnModelInfoFromBounds(uint32_t flagWord, const std::vector<ZnBoundRecord>& records);

// The ground-cover clusters' alpha at horizontal distance d from the eye:
// full up to 768 units inside the level-0 reach, none at and past it.
uint8_t ZnClusterAlpha(int32_t levelZeroK, float distance);
// The sway phase after elapsed seconds at the wind's sway, kept in [0, 2 pi).
float ZnAdvanceSway(float phase, float elapsed, float windSway);

// Reads a model file's collision flag word and bound records; false when
// the file cannot be read (the model keeps the default information). Null
// puts back the one that reads the model files' collision data.
using ZnBoundReader = bool (*)(const char16_t fileName[], uint32_t* flagWord, std::vector<ZnBoundRecord>* records);
void ZnSetBoundReader(ZnBoundReader reader);

// Model information by file name (case-insensitive), made on first request.
struct ZnModelRegistry {
    std::map<std::u16string, ZnModelInfo> models;
};
const ZnModelInfo& ZnRegistryGetModelInfo(ZnModelRegistry* registry, const std::u16string& fileName);
