// The content kit's writer of the model effects file ("OMET" version 1):
// per effect key a layered effect (texture layers appended to layered model
// materials) and a row of binary entries (per material key, the material
// file and textures that replace a binary material's), a texture table, a
// colour table, constant names and vectors. Every reference is a
// self-relative offset; the keys are written in ascending order.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct ContentEffectLayer {
    uint32_t op = 0;
    uint32_t texFlags = 0;
    int32_t texArray = 0;
    uint32_t texture = 0;  // index into the texture table (or the colour table)
    uint32_t texType = 1;  // 0 colour, 1 table texture, 2 none
};
struct ContentEffectParam {
    uint32_t name = 0;   // index into the constant names
    uint32_t type = 3;   // 3 named constant, 4 material-constant animation
    uint32_t value = 0;  // vector index (3) or constant index (4)
};
// One binary entry: the replacement and its textures.
struct ContentEffectBinary {
    uint32_t replacementFileId = 0;   // file-id tables (0: no entry)
    std::u16string replacementPath;   // path tables (empty: no entry)
    std::vector<std::pair<uint32_t, uint32_t>> textures;  // {type 1 table / 2 own slot, index}
    std::vector<ContentEffectParam> params;
};
struct ContentEffect {
    uint32_t key = 0;
    uint32_t type = 0;  // the effect's flags: 0x1 tint, 0x2 projection
    std::vector<ContentEffectLayer> layers;
    std::vector<ContentEffectBinary> binary;  // one per material key (missing ones: no entry)
};
struct ContentEffectsTable {
    bool fileIds = true;
    std::vector<ContentEffect> effects;           // any order: written by ascending key
    std::vector<uint32_t> materialFileIds;        // material keys of a file-id table, ascending
    std::vector<std::u16string> materialPaths;    // of a path table: lower case, ascending
    std::vector<uint32_t> textureFileIds;         // file-id tables
    std::vector<std::u16string> texturePaths;     // path tables
    std::vector<uint32_t> colours;
    std::vector<std::string> constantNames;
    std::vector<std::vector<float>> vectors;      // four floats each
};

std::vector<uint8_t> ContentEffectsWriteTable(const ContentEffectsTable& table);
// A file-id table of effects without binary entries.
std::vector<uint8_t> ContentEffectsWrite(const std::vector<ContentEffect>& effects,
                                         const std::vector<uint32_t>& textureFileIds,
                                         const std::vector<uint32_t>& colours);
// The effects file the content archive carries.
std::vector<uint8_t> ContentEffectsDefault();
